#ifndef ZYLARRAY2D_H
#define ZYLARRAY2D_H

#include <memory>

namespace Zyl
{

// A rectangular float array, zero-filled, with a table of row pointers so
// that entry (r, c) is GetRow(r)[c]. A non-positive size gives an empty
// array that holds no storage; more entries than an int counts throw
// std::bad_array_new_length.
class Array2D
{
public:
    Array2D (int iRows, int iColumns);
    Array2D (const Array2D&) = delete;
    Array2D& operator= (const Array2D&) = delete;

    int Rows () const { return m_iRows; }
    int Columns () const { return m_iColumns; }
    int Count () const { return m_iCount; }
    float* Data () { return m_afData.get(); }
    const float* Data () const { return m_afData.get(); }

    // r is not validated.
    float* GetRow (int r) { return m_aafRow[r]; }
    const float* GetRow (int r) const { return m_aafRow[r]; }

private:
    int m_iRows;
    int m_iColumns;
    int m_iCount;
    std::unique_ptr<float[]> m_afData;
    std::unique_ptr<float*[]> m_aafRow;
};

}

#endif
