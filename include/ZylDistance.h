#ifndef ZYLDISTANCE_H
#define ZYLDISTANCE_H

#include "ZylRectangle.h"
#include "ZylSegment.h"

namespace Zyl
{

// Squared distances. Each returns the square of the smallest distance
// between the two objects; the parameters it writes (any out-pointer may be
// null) locate a closest point on each object. The rectangle functions rely
// on perpendicular edges.

// The segment read as a line; its direction must not be zero. *pfT: the
// closest point is origin + t direction.
float DistancePointLine (const Vector3& rkPoint, const Segment& rkLine,
    float* pfT = nullptr);

// *pfR in [0, 1].
float DistancePointSegment (const Vector3& rkPoint, const Segment& rkSegment,
    float* pfR = nullptr);

// *pfR0, *pfR1 in [0, 1].
float DistanceSegmentSegment (const Segment& rkSegment0, const Segment& rkSegment1,
    float* pfR0 = nullptr, float* pfR1 = nullptr);

// *pfS, *pfT in [0, 1].
float DistancePointRectangle (const Vector3& rkPoint, const Rectangle& rkRectangle,
    float* pfS = nullptr, float* pfT = nullptr);

// *pfR on the segment, *pfS, *pfT on the rectangle, all in [0, 1].
float DistanceSegmentRectangle (const Segment& rkSegment, const Rectangle& rkRectangle,
    float* pfR = nullptr, float* pfS = nullptr, float* pfT = nullptr);

// (*pfS0, *pfT0) on the first rectangle, (*pfS1, *pfT1) on the second.
float DistanceRectangleRectangle (const Rectangle& rkRectangle0,
    const Rectangle& rkRectangle1, float* pfS0 = nullptr, float* pfT0 = nullptr,
    float* pfS1 = nullptr, float* pfT1 = nullptr);

}

#endif
