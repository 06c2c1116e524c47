#ifndef ZYLPOINTSET_H
#define ZYLPOINTSET_H

#include <cstddef>

namespace Zyl
{

// Helpers shared by the point-set geometries (particles, polylines,
// polypoints) and their controllers.

// A new array of the quantity with every entry the value, or null for a
// quantity below 1.
template <class T>
T* NewFilledArray (int iQuantity, const T& rkValue)
{
    if (iQuantity < 1)
        return nullptr;
    T* akArray = new T[(size_t)iQuantity];
    for (int i = 0; i < iQuantity; i++)
        akArray[i] = rkValue;
    return akArray;
}

// A new array 0, 1, ..., quantity - 1, or null for a quantity below 1.
int* NewIndexSequence (int iQuantity);

}

#endif
