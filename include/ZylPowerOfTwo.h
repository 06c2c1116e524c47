#ifndef ZYLPOWEROFTWO_H
#define ZYLPOWEROFTWO_H

namespace Zyl
{

// 1, 2, 4, ... give true; zero and negative values false. Done in unsigned
// arithmetic, so the most negative int cannot overflow.
constexpr bool IsPowerOfTwo (int iValue)
{
    return iValue > 0 && (((unsigned int)iValue & ((unsigned int)iValue - 1u)) == 0u);
}

}

#endif
