/*
 * Makes a new array holding 0 to n-1, or returns null for counts below one.
 */
#include "ZylPointSet.h"
#include <numeric>

namespace Zyl
{

int* NewIndexSequence (int iQuantity)
{
    if (iQuantity < 1)
        return nullptr;
    int* aiIndex = new int[(size_t)iQuantity];
    std::iota(aiIndex, aiIndex + iQuantity, 0);
    return aiIndex;
}

}
