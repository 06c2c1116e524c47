/*
 * Answers whether a type equals or inherits from another by walking the base chain, starting with
 * itself.
 */
#include "ZylTypeRecord.h"

namespace Zyl
{

bool TypeRecord::IsDerivedFrom (const TypeRecord& rkType) const
{
    for (const TypeRecord* pkRecord = this; pkRecord; pkRecord = pkRecord->m_pkBase)
    {
        if (pkRecord == &rkType)
            return true;
    }
    return false;
}

}
