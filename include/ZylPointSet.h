#ifndef ZYLPOINTSET_H
#define ZYLPOINTSET_H

#include "ZylVector3.h"

namespace Zyl
{

class Spatial;

// Helpers shared by the point-set geometries (particles, polylines,
// polypoints) and their controllers.

// Moves the object along the linear axis and turns it about the angular
// axis, each by speed x time.
void AdvanceSystemMotion (Spatial& rkObject, float fLinearSpeed, float fAngularSpeed,
    const Vector3& rkLinearAxis, const Vector3& rkAngularAxis, float fTime);

// Moves each of the points along its own linear axis and turns its normal
// (when there are normals) about its own angular axis, each by speed x time;
// the normals stay unit length.
void AdvancePointMotion (int iQuantity, Vector3* akPoint, Vector3* akNormal,
    const float* afLinearSpeed, const float* afAngularSpeed, const Vector3* akLinearAxis,
    const Vector3* akAngularAxis, float fTime);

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
