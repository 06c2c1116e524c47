/*
 * Builds a zero-filled rows-by-columns float grid in one block, with a table of row pointers into
 * that block.
 */
#include "ZylArray2D.h"
#include <climits>
#include <new>

namespace Zyl
{

Array2D::Array2D (int iRows, int iColumns)
    : m_iRows(0), m_iColumns(0), m_iCount(0)
{
    // A non-positive size leaves an empty array with all counts zero and no storage.
    if (iRows <= 0 || iColumns <= 0)
        return;
    // The product is formed in 64 bits first: 50000 by 50000 gives 2.5e9, which throws instead of
    // wrapping m_iCount.
    if ((long long)iRows * (long long)iColumns > INT_MAX)
        throw std::bad_array_new_length();
    m_iRows = iRows;
    m_iColumns = iColumns;
    m_iCount = iRows * iColumns;
    m_afData.reset(new float[m_iCount]());
    m_aafRow.reset(new float*[m_iRows]);
    for (int r = 0; r < m_iRows; r++)
        m_aafRow[r] = m_afData.get() + r * m_iColumns;
}

}
