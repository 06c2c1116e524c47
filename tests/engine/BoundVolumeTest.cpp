/*
 * Checks that every bound-volume kind, reached only through the creator tables indexed by kind,
 * fits a mesh, holds points, copies, moves and intersects as expected. The TriangleMesh fixture
 * supplies what the from-triangles creator reads: the eight corners of a turned box, a far
 * triangle, and an index list whose range picks triangles. Each Create call also writes a center
 * and an axis into the fixture's two output fields. Tests cast to the concrete kind only where
 * they need its shape, and compare points moved by hand against volumes moved by TransformInto.
 */
#include "ZylBoxBoundVolume.h"
#include "ZylCapsuleBoundVolume.h"
#include "ZylMath.h"
#include "ZylSphereBoundVolume.h"
#include "ZylSweptRectangleBoundVolume.h"
#include "ShapeTestSupport.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Zyl;
using namespace ShapeTest;

namespace
{

// Owns each volume the creator functions return, so each test frees what it makes.
typedef std::unique_ptr<BoundVolume> VolumePtr;

// The four kinds every per-kind loop visits; each also serves as an index into both creator
// tables.
const int KINDS[] = { BoundVolume::SPHERE, BoundVolume::CAPSULE,
    BoundVolume::SWEPT_RECTANGLE, BoundVolume::BOX };

// A box-shaped mesh (half-sizes 4, 1.5, 0.5, turned and moved) whose twelve
// triangles are listed, and a far triangle that is not.
class TriangleMesh
{
public:
    TriangleMesh ()
        : m_kTurn(Matrix3(Vector3::UNIT_Z, 0.6f) * Matrix3(Vector3::UNIT_X, -0.3f)),
          m_kCenter(2.0f, -3.0f, 1.0f)
    {
        // Bit 0 of iCorner picks the sign along the long column, bit 1 along the middle one and
        // bit 2 along the thin one; corner 5 (binary 101) is the center + 4 long − 1.5 middle +
        // 0.5 thin.
        for (int iCorner = 0; iCorner < 8; iCorner++)
        {
            m_kVertices.push_back(m_kCenter
                + ((iCorner & 1) ? 4.0f : -4.0f) * m_kTurn.GetColumn(0)
                + ((iCorner & 2) ? 1.5f : -1.5f) * m_kTurn.GetColumn(1)
                + ((iCorner & 4) ? 0.5f : -0.5f) * m_kTurn.GetColumn(2));
        }
        // Vertices 8 to 10 form the far triangle, well over 100 units from the box, so any volume
        // that took it in would also hold vertex 8, which the tests expect to stay out.
        m_kVertices.push_back(Vector3(100, 100, 100));
        m_kVertices.push_back(Vector3(100, 120, 100));
        m_kVertices.push_back(Vector3(120, 100, 100));
        // Two triangles per box face fill indices 0 to 35; the far triangle fills 36 to 38, which
        // the out-of-range test overwrites.
        m_kTriangles = { 0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
            2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3, 8, 9, 10 };
        // The far triangle (12) sits before the listed range.
        m_kList = { 12, 5, 0, 11, 3, 8, 1, 9, 2, 7, 4, 10, 6 };
    }

    // iFirst and iLast are positions in m_kList; the default starts at 1, so list entry 0, the far
    // triangle, stays out while the box triangles are read.
    VolumePtr Create (int iKind, int iFirst = 1, int iLast = 12)
    {
        return VolumePtr(BoundVolume::ms_apfnCreateFromTriangles[iKind](
            (int)m_kVertices.size(), m_kVertices.data(), m_kTriangles.data(), iFirst, iLast,
            m_kList.data(), m_kCenterOut, m_kAxisOut));
    }

    // Its columns are the box's long (half-size 4), middle (1.5) and thin (0.5) axes; tests build
    // points along them.
    Matrix3 m_kTurn;
    Vector3 m_kCenter;
    std::vector<Vector3> m_kVertices;
    std::vector<int> m_kTriangles;
    std::vector<int> m_kList;
    // Written by each Create; one test presets m_kCenterOut to (9, 9, 9) to see the creator
    // overwrite it.
    Vector3 m_kCenterOut = Vector3::ZERO;
    Vector3 m_kAxisOut = Vector3::ZERO;
};

// Slack for points on the surface, such as the box corners, which float rounding may put just
// outside.
constexpr float CONTAIN_EPSILON = 1e-3f;

}

TEST(BoundVolume, CreatorTablesAreFilledByKind)
{
    for (int iKind : KINDS)
    {
        ASSERT_NE(nullptr, BoundVolume::ms_apfnCreateEmpty[iKind]) << iKind;
        ASSERT_NE(nullptr, BoundVolume::ms_apfnCreateFromTriangles[iKind]) << iKind;
        VolumePtr pkVolume(BoundVolume::ms_apfnCreateEmpty[iKind]());
        EXPECT_EQ(iKind, pkVolume->GetKind());
        EXPECT_TRUE(pkVolume->IsValid());
        // A freshly made empty volume of any kind holds the origin with no slack.
        EXPECT_TRUE(pkVolume->Contains(Vector3::ZERO, 0.0f)) << iKind;
    }
    EXPECT_EQ(3, BoundVolume::BOX);
    EXPECT_EQ(&BoxBoundVolume::CreateEmpty, BoundVolume::ms_apfnCreateEmpty[3]);

    // Registering the sphere creators again returns 0 and leaves the sphere slot pointing at the
    // same function.
    EXPECT_EQ(0, SphereBoundVolume::RegisterCreators());
    EXPECT_EQ(&SphereBoundVolume::CreateFromTriangles,
        BoundVolume::ms_apfnCreateFromTriangles[BoundVolume::SPHERE]);
}

TEST(BoundVolume, EachKindFromTrianglesHoldsTheirVertices)
{
    TriangleMesh kMesh;
    for (int iKind : KINDS)
    {
        SCOPED_TRACE(iKind);
        VolumePtr pkVolume = kMesh.Create(iKind);
        ASSERT_EQ(iKind, pkVolume->GetKind());
        for (int i = 0; i < 8; i++)
            EXPECT_TRUE(pkVolume->Contains(kMesh.m_kVertices[i], CONTAIN_EPSILON)) << i;
        // The far vertex stays out even with a slack of 1, and so does a point 6 along the long
        // axis, 2 past the box end.
        EXPECT_FALSE(pkVolume->Contains(kMesh.m_kVertices[8], 1.0f));
        EXPECT_FALSE(pkVolume->Contains(kMesh.m_kCenter + 6.0f * kMesh.m_kTurn.GetColumn(0),
            CONTAIN_EPSILON));
    }
}

TEST(BoundVolume, CreatorOutputsPerKind)
{
    TriangleMesh kMesh;
    const Vector3 kLong = kMesh.m_kTurn.GetColumn(0);

    VolumePtr pkSphere = kMesh.Create(BoundVolume::SPHERE);
    const Sphere& rkSphere = static_cast<SphereBoundVolume&>(*pkSphere).Sphere();
    EXPECT_TRUE(VectorNear(rkSphere.Center(), kMesh.m_kCenter, 1e-5f));
    // The sphere is centered on the box with radius equal to its half-diagonal, sqrt(16 + 2.25 +
    // 0.25) ≈ 4.30.
    EXPECT_NEAR(Vector3(4.0f, 1.5f, 0.5f).Length(), rkSphere.Radius(), 1e-5f);
    EXPECT_TRUE(VectorNear(kMesh.m_kCenterOut, kMesh.m_kCenter, 1e-5f));
    EXPECT_TRUE(ParallelUnit(kMesh.m_kAxisOut, kLong, 1e-5f));

    VolumePtr pkCapsule = kMesh.Create(BoundVolume::CAPSULE);
    const Segment& rkSegment = static_cast<CapsuleBoundVolume&>(*pkCapsule).Capsule().Segment();
    // Capsule and swept rectangle take the creator's outputs exactly, at tolerance 0: the center
    // becomes the segment or rectangle origin, the axis its direction or first edge.
    EXPECT_TRUE(VectorNear(kMesh.m_kCenterOut, rkSegment.Origin(), 0.0f));
    EXPECT_TRUE(VectorNear(kMesh.m_kAxisOut, rkSegment.Direction(), 0.0f));

    VolumePtr pkSwept = kMesh.Create(BoundVolume::SWEPT_RECTANGLE);
    const Rectangle& rkRectangle =
        static_cast<SweptRectangleBoundVolume&>(*pkSwept).SweptRectangle().Rectangle();
    EXPECT_TRUE(VectorNear(kMesh.m_kCenterOut, rkRectangle.Origin(), 0.0f));
    EXPECT_TRUE(VectorNear(kMesh.m_kAxisOut, rkRectangle.Edge0(), 0.0f));

    VolumePtr pkBox = kMesh.Create(BoundVolume::BOX);
    const OrientedBox& rkBox = static_cast<BoxBoundVolume&>(*pkBox).Box();
    EXPECT_TRUE(VectorNear(kMesh.m_kCenterOut, kMesh.m_kCenter, 1e-5f));
    EXPECT_TRUE(ParallelUnit(kMesh.m_kAxisOut, kLong, 1e-5f));
    // The box puts the long half-size 4 on axis 2 and the thin 0.5 on axis 0.
    EXPECT_NEAR(4.0f, rkBox.GetExtent(2), 1e-5f);
    EXPECT_NEAR(0.5f, rkBox.GetExtent(0), 1e-5f);
}

// The round kinds are then a point at the origin; the box has zero axes
// as well, which hold every point.
TEST(BoundVolume, NoListedTriangleGivesTheDefaultShape)
{
    TriangleMesh kMesh;
    for (int iKind : KINDS)
    {
        SCOPED_TRACE(iKind);
        kMesh.m_kCenterOut = Vector3(9, 9, 9);
        // The range 5 to 4 is empty, so no triangle is read and the creator writes zero over the
        // preset center.
        VolumePtr pkVolume = kMesh.Create(iKind, 5, 4);
        EXPECT_TRUE(pkVolume->Contains(Vector3::ZERO, 0.0f));
        EXPECT_EQ(iKind == BoundVolume::BOX, pkVolume->Contains(Vector3(0.0f, 0.1f, 0.0f), 0.0f));
        EXPECT_TRUE(VectorNear(kMesh.m_kCenterOut, Vector3::ZERO, 0.0f));
    }
}

TEST(BoundVolume, VertexIndicesOutsideTheMeshAreSkipped)
{
    TriangleMesh kMesh;
    // Triangle 12 now names vertices -1, 11 and 1 << 30, none of them among the 11 vertices; the
    // range 0 to 12 reaches it, and the box corners must still be held.
    kMesh.m_kTriangles[36] = -1;
    kMesh.m_kTriangles[37] = 11;
    kMesh.m_kTriangles[38] = 1 << 30;
    for (int iKind : KINDS)
    {
        VolumePtr pkVolume = kMesh.Create(iKind, 0, 12);
        for (int i = 0; i < 8; i++)
            EXPECT_TRUE(pkVolume->Contains(kMesh.m_kVertices[i], CONTAIN_EPSILON)) << iKind;
    }
}

TEST(BoundVolume, InvalidateAndCopyRestore)
{
    TriangleMesh kMesh;
    for (int iKind : KINDS)
    {
        SCOPED_TRACE(iKind);
        VolumePtr pkFitted = kMesh.Create(iKind);
        VolumePtr pkTarget(BoundVolume::ms_apfnCreateEmpty[iKind]());
        // Invalidating first shows that CopyTo restores validity as well as the shape.
        pkTarget->Invalidate();
        EXPECT_FALSE(pkTarget->IsValid());
        pkFitted->CopyTo(*pkTarget);
        EXPECT_TRUE(pkTarget->IsValid());
        for (int i = 0; i < 8; i++)
            EXPECT_TRUE(pkTarget->Contains(kMesh.m_kVertices[i], CONTAIN_EPSILON));
        // The copy must also intersect its source.
        EXPECT_TRUE(pkTarget->TestIntersection(*pkFitted));
    }
}

TEST(BoundVolume, TransformIntoMovesTheShape)
{
    SphereBoundVolume kSphere;
    kSphere.Sphere() = Sphere(Vector3(1, 0, 0), 1.0f);
    SphereBoundVolume kMoved;
    kSphere.TransformInto(kMoved, Matrix3(Vector3::UNIT_Z, Math::HALF_PI), Vector3(0, 0, 5),
        2.0f);
    // Center (1, 0, 0) turned a quarter about z is (0, 1, 0), scaled by 2 is (0, 2, 0), moved by
    // (0, 0, 5) is (0, 2, 5); the radius scales from 1 to 2.
    EXPECT_TRUE(VectorNear(kMoved.Sphere().Center(), Vector3(0, 2, 5), 1e-6f));
    EXPECT_FLOAT_EQ(2.0f, kMoved.Sphere().Radius());

    TriangleMesh kMesh;
    VolumePtr pkBox = kMesh.Create(BoundVolume::BOX);
    BoxBoundVolume kScaled;
    pkBox->TransformInto(kScaled, Matrix3::IDENTITY, Vector3::ZERO, 3.0f);
    const OrientedBox& rkBox = static_cast<BoxBoundVolume&>(*pkBox).Box();
    for (int i = 0; i < 3; i++)
    {
        // Scaling keeps the box axes at unit length and puts the factor 3 into each extent.
        EXPECT_NEAR(1.0f, kScaled.Box().GetAxis(i).Length(), 1e-6f);
        EXPECT_FLOAT_EQ(3.0f * rkBox.GetExtent(i), kScaled.Box().GetExtent(i));
    }

    // Every kind: the moved volume holds the moved vertices and still leaves
    // out the moved outside point.
    const Matrix3 kRotate(Vector3(0.0f, 0.6f, 0.8f), 2.1f);
    const Vector3 kTranslate(-4.0f, 7.0f, 0.5f);
    const float fScale = 1.75f;
    // Same order as the TransformInto arguments: rotate, then scale, then translate.
    auto Move = [&] (const Vector3& rkPoint) {
        return fScale * (kRotate * rkPoint) + kTranslate;
    };
    // Just past the corner (4, 1.5, 0.5) in the box frame, at sqrt(20.5025) ≈ 4.53 from the
    // center, beyond the sphere radius 4.30; the ASSERT confirms each kind leaves it out before
    // the moved volume is checked.
    const Vector3 kOutside = kMesh.m_kCenter + 4.2f * kMesh.m_kTurn.GetColumn(0)
        + 1.6f * kMesh.m_kTurn.GetColumn(1) + 0.55f * kMesh.m_kTurn.GetColumn(2);
    for (int iKind : KINDS)
    {
        SCOPED_TRACE(iKind);
        VolumePtr pkVolume = kMesh.Create(iKind);
        VolumePtr pkMoved(BoundVolume::ms_apfnCreateEmpty[iKind]());
        pkVolume->TransformInto(*pkMoved, kRotate, kTranslate, fScale);
        for (int i = 0; i < 8; i++)
            EXPECT_TRUE(pkMoved->Contains(Move(kMesh.m_kVertices[i]), 1e-2f)) << i;
        ASSERT_FALSE(pkVolume->Contains(kOutside, 0.0f));
        EXPECT_FALSE(pkMoved->Contains(Move(kOutside), 0.0f));
    }
}

TEST(BoundVolume, IntersectionWithTheSameKindOnly)
{
    TriangleMesh kMesh;
    const Vector3 kLong = kMesh.m_kTurn.GetColumn(0);
    const Vector3 kThin = kMesh.m_kTurn.GetColumn(2);
    for (int iKind : KINDS)
    {
        SCOPED_TRACE(iKind);
        VolumePtr pkVolume = kMesh.Create(iKind);
        VolumePtr pkOther(BoundVolume::ms_apfnCreateEmpty[iKind]());

        struct Case { const char* acWhat; Vector3 kShift; bool bExpected; };
        // With half-length 4 each, a shift of 6 makes the copies share 2 units along the long
        // axis; 30 along it or 20 across the thin axis leaves them apart.
        const Case akCases[] = {
            { "overlapping along the long axis", 6.0f * kLong, true },
            { "far along the long axis", 30.0f * kLong, false },
            { "far across the thin axis", 20.0f * kThin, false },
        };
        for (const Case& rkCase : akCases)
        {
            pkVolume->TransformInto(*pkOther, Matrix3::IDENTITY, rkCase.kShift, 1.0f);
            EXPECT_EQ(rkCase.bExpected, pkVolume->TestIntersection(*pkOther)) << rkCase.acWhat;
            // Each case is checked both ways, so the answer must not depend on which volume asks.
            EXPECT_EQ(rkCase.bExpected, pkOther->TestIntersection(*pkVolume)) << rkCase.acWhat;
        }

        // A volume of another kind is ignored: no intersection, and an
        // invalid target stays as it was.
        for (int iOtherKind : KINDS)
        {
            if (iOtherKind == iKind)
                continue;
            VolumePtr pkForeign = kMesh.Create(iOtherKind);
            EXPECT_FALSE(pkVolume->TestIntersection(*pkForeign)) << iOtherKind;
            // Copying or transforming into a volume of another kind must leave it invalid, showing
            // neither call writes across kinds.
            pkForeign->Invalidate();
            pkVolume->CopyTo(*pkForeign);
            pkVolume->TransformInto(*pkForeign, Matrix3::IDENTITY, Vector3::ZERO, 1.0f);
            EXPECT_FALSE(pkForeign->IsValid()) << iOtherKind;
        }
    }
}
