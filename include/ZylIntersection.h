#ifndef ZYLINTERSECTION_H
#define ZYLINTERSECTION_H

#include "ZylCapsule.h"
#include "ZylOrientedBox.h"
#include "ZylSphere.h"
#include "ZylSweptRectangle.h"

namespace Zyl
{

// Intersection of two shapes of one kind; touching shapes intersect.
bool TestSphereSphere (const Sphere& rkSphere0, const Sphere& rkSphere1);
bool TestCapsuleCapsule (const Capsule& rkCapsule0, const Capsule& rkCapsule1);

// fEpsilon is added to the squared sum of the radii.
bool TestSweptRectangles (const SweptRectangle& rkSweptRectangle0,
    const SweptRectangle& rkSweptRectangle1, float fEpsilon);

// Separating-axis test over the boxes' face axes and the cross products of
// their axes.
bool TestBoxBox (const OrientedBox& rkBox0, const OrientedBox& rkBox1);

}

#endif
