/*
 * Overlap tests for pairs of bounding volumes. Spheres, capsules and swept rectangles each compare
 * a gap measure against the square of their summed radii, so touching counts as overlap. Oriented
 * boxes use a separating-axis test over up to fifteen candidate axes.
 */
#include "ZylIntersection.h"
#include "ZylDistance.h"
#include "ZylMath.h"

namespace Zyl
{

namespace
{

// Lets TestSphereSphere compare against SquaredLength without taking a square root.
float SquaredSum (float fRadius0, float fRadius1)
{
    const float fSum = fRadius0 + fRadius1;
    return fSum * fSum;
}

}

bool TestSphereSphere (const Sphere& rkSphere0, const Sphere& rkSphere1)
{
    return (rkSphere1.Center() - rkSphere0.Center()).SquaredLength()
        <= SquaredSum(rkSphere0.Radius(), rkSphere1.Radius());
}

bool TestCapsuleCapsule (const Capsule& rkCapsule0, const Capsule& rkCapsule1)
{
    return DistanceSegmentSegment(rkCapsule0.Segment(), rkCapsule1.Segment())
        <= SquaredSum(rkCapsule0.Radius(), rkCapsule1.Radius());
}

bool TestSweptRectangles (const SweptRectangle& rkSweptRectangle0,
    const SweptRectangle& rkSweptRectangle1, float fEpsilon)
{
    // fEpsilon raises the threshold above the squared radius sum, so near misses within that
    // amount still count as contact.
    return DistanceRectangleRectangle(rkSweptRectangle0.Rectangle(),
        rkSweptRectangle1.Rectangle())
        <= SquaredSum(rkSweptRectangle0.Radius(), rkSweptRectangle1.Radius()) + fEpsilon;
}

bool TestBoxBox (const OrientedBox& rkBox0, const OrientedBox& rkBox1)
{
    const Vector3* akA = rkBox0.Axes();
    const Vector3* akB = rkBox1.Axes();
    const float* afA = rkBox0.Extents();
    const float* afB = rkBox1.Extents();
    const Vector3 kD = rkBox1.Center() - rkBox0.Center();

    // c[i][j] = Ai.Bj; nearly parallel axes make the cross-product axes
    // degenerate, and then every one of them is parallel to a face axis.
    float aafC[3][3], aafAbsC[3][3], afAD[3];
    bool bParallelPair = false;
    for (int i = 0; i < 3; i++)
    {
        for (int j = 0; j < 3; j++)
        {
            aafC[i][j] = akA[i].Dot(akB[j]);
            aafAbsC[i][j] = Math::Abs(aafC[i][j]);
            if (aafAbsC[i][j] > 0.999999f)
                bParallelPair = true;
        }
    }

    // On A's face axes, box 0 projects to radius afA[i], box 1 to fR1, and the centre gap is
    // |Ai.D|. Example: two axis-aligned boxes with extents 1 and centres 3 apart on x give 3 > 1 +
    // 1, so they are separated. At 2 apart, 2 > 2 fails and the test goes on.
    for (int i = 0; i < 3; i++)
    {
        afAD[i] = akA[i].Dot(kD);
        const float fR1 = afB[0] * aafAbsC[i][0] + afB[1] * aafAbsC[i][1]
            + afB[2] * aafAbsC[i][2];
        if (Math::Abs(afAD[i]) > afA[i] + fR1)
            return false;
    }

    for (int j = 0; j < 3; j++)
    {
        const float fR0 = afA[0] * aafAbsC[0][j] + afA[1] * aafAbsC[1][j]
            + afA[2] * aafAbsC[2][j];
        if (Math::Abs(akB[j].Dot(kD)) > afB[j] + fR0)
            return false;
    }

    if (bParallelPair)
        return true;

    // Ai x Bj, with (i, i1, i2) and (j, j1, j2) in cyclic order.
    for (int i = 0; i < 3; i++)
    {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; j++)
        {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // This is (Ai x Bj).D, up to sign, expanded through A's cyclic basis into c and Ai.D
            // terms, so no cross product is ever formed.
            const float fCenter = aafC[i2][j] * afAD[i1] - aafC[i1][j] * afAD[i2];
            const float fRadius = afA[i1] * aafAbsC[i2][j] + afA[i2] * aafAbsC[i1][j]
                + afB[j1] * aafAbsC[i][j2] + afB[j2] * aafAbsC[i][j1];
            if (Math::Abs(fCenter) > fRadius)
                return false;
        }
    }
    // No axis separated the boxes, so they overlap.
    return true;
}

}
