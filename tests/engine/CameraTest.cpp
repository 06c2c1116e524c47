/*
 * Tests the camera's culling against its frustum planes and against planes pushed after them, its
 * pick rays, the update slots each setter runs, its printed tree, its disk size and the loading of
 * hand-made stream records. Most table tests use a fresh default camera: at the origin with left
 * +x, up +y and direction +z, and a frustum with near 1, far 2 and sides at ±0.5 at unit distance.
 * MakeGameCamera builds a wider view in a different frame for the frame and pick-ray tests.
 * IsCulled both reads and clears bits of ActivePlaneMask, so each case sets the mask before
 * calling it.
 */
#include "StreamSamples.h"
#include "TestObjects.h"
#include "ZylCamera.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <string>

using namespace Zyl;

// Also the portal tests'.
Plane MakePlane (const Vector3& rkNormal, float fConstant)
{
    // Set takes the normal as given and nothing here normalizes it, so the normals the tests pass
    // are already unit length, for example (0.6, 0, 0.8).
    Plane kPlane;
    kPlane.Set(rkNormal, fConstant);
    return kPlane;
}

namespace
{

// Left, up and direction are unit and mutually perpendicular; the frame and pick-ray tests build
// their points and expected rays as offsets along these vectors.
const Vector3 GAME_EYE(10.0f, 20.0f, 30.0f);
const Vector3 GAME_LEFT(0.0f, -1.0f, 0.0f);
const Vector3 GAME_UP(0.0f, 0.0f, 1.0f);
const Vector3 GAME_DIRECTION(-1.0f, 0.0f, 0.0f);

// The game's view: a 1350 x 950 window, looking along -x with z up.
SmartPointer<Camera> MakeGameCamera ()
{
    SmartPointer<Camera> spkCamera = new Camera;
    // The arguments run near, far, left, right, top, bottom, the same order GetFrustum returns
    // them in; at distance 1 the view is 1.1 wide and 0.825 high.
    spkCamera->SetFrustum(1.0f, 1000.0f, -0.55f, 0.55f, 0.4125f, -0.4125f);
    // SetFrame takes the location and then the left, up and direction vectors.
    spkCamera->SetFrame(GAME_EYE, GAME_LEFT, GAME_UP, GAME_DIRECTION);
    return spkCamera;
}

// Checks each component separately so a failure names both the vector and the component; a
// tolerance of 0 asks for exact equality.
void ExpectNear (const Vector3& rkExpected, const Vector3& rkActual, float fTolerance,
    const char* acWhat)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(rkExpected[i], rkActual[i], fTolerance) << acWhat << ", component " << i;
}

// The argument is taken by value, so the caller's vector stays unnormalized.
Vector3 Unit (Vector3 kV)
{
    kV.Normalize();
    return kV;
}

// Records the order in which the update slots run, as a derived graphics
// camera sees them.
class SlotCamera : public Camera
{
public:
    void UpdateFrustum () override
    {
        // Runs the base update first, so the cull planes still follow the new frustum before the
        // slot is logged.
        Camera::UpdateFrustum();
        m_kLog += "frustum ";
    }
    void UpdateViewport () override
    {
        // Logs without calling Camera::UpdateViewport; the test only watches which slots run and
        // in what order.
        m_kLog += "viewport ";
    }
    void UpdateFrame () override
    {
        Camera::UpdateFrame();
        m_kLog += "frame ";
    }

    // Names of the slots run since the last clear, each followed by a space, in call order.
    std::string m_kLog;
};

}

// The name, the narrowed viewport, two planes pushed after the six frustum planes and both flags
// set to values other than their defaults (perspective on, inactive) make every optional part of
// the record differ from a default camera.
ZYL_STREAM_SAMPLE("TavCamera", "game view with two portal planes", [] {
    SmartPointer<Camera> spkCamera = MakeGameCamera();
    spkCamera->SetName("player view");
    spkCamera->SetViewport(0.25f, 0.75f, 1.0f, 0.5f);
    spkCamera->PushCullPlane(MakePlane(Vector3(0.0f, 1.0f, 0.0f), 3.0f));
    spkCamera->PushCullPlane(MakePlane(Vector3(0.6f, 0.0f, 0.8f), -2.5f));
    spkCamera->UsePerspective() = false;
    spkCamera->Active() = true;
    return SmartPointer<Object>(spkCamera);
})

TEST(Camera, CullTable)
{
    struct Case
    {
        const char* acWhat;
        Vector3 kCenter;
        float fRadius;
        unsigned int uiMaskBefore;
        bool bCulled;
        unsigned int uiMaskAfter;
    };
    // IsCulled walks the planes from the highest index down to 0. It clears the bit of each plane
    // the sphere lies wholly inside, and it returns culled at the first plane the sphere lies
    // wholly outside, leaving the bits of planes it never reached untouched. Bit 5 is the near
    // plane and bit 4 is the far plane.
    const unsigned int ALL = ~0u;
    // Worked case: at z = 1.5 the side planes are 0.75 from the axis along x and y, about 0.67
    // away along each plane's normal, so a sphere of radius 0.6 stays inside all four sides (bits
    // 0 to 3 cleared) while crossing near (z = 1) and far (z = 2). A sphere that only touches the
    // near plane from outside counts as culled.
    const Case akCases[] = {
        { "behind the eye", Vector3(0, 0, -5), 1.0f, ALL, true, ALL },
        { "small, inside", Vector3(0, 0, 1.5f), 0.1f, ALL, false, ~0x3Fu },
        { "within the sides, crossing near and far", Vector3(0, 0, 1.5f), 0.6f, ALL, false,
            ~0x0Fu },
        { "touching the near plane from before it", Vector3(0, 0, 0.5f), 0.5f, ALL, true, ALL },
        { "out along L: planes 5 to 2 cleared on the way", Vector3(3, 0, 1.5f), 0.1f, ALL,
            true, ~0x3Cu },
        { "beyond the far plane, far plane already passed", Vector3(0, 0, 5), 0.1f, ~0x10u,
            false, ~0x3Fu },
        { "behind the eye, no plane left to test", Vector3(0, 0, -5), 1.0f, ~0x3Fu, false,
            ~0x3Fu },
    };
    for (const Case& rkCase : akCases)
    {
        // Each case gets a new default camera, so no plane state carries over from the case
        // before.
        SmartPointer<Camera> spkCamera = new Camera;
        spkCamera->ActivePlaneMask() = rkCase.uiMaskBefore;
        EXPECT_EQ(rkCase.bCulled, spkCamera->IsCulled(BoundingSphere(rkCase.kCenter,
            rkCase.fRadius))) << rkCase.acWhat;
        EXPECT_EQ(rkCase.uiMaskAfter, spkCamera->ActivePlaneMask()) << rkCase.acWhat;
    }
}

TEST(Camera, PlanesFollowTheFrame)
{
    struct Case { const char* acWhat; Vector3 kOffset; bool bCulled; };
    const Vector3 kAhead = 5.0f * GAME_DIRECTION;
    // At 5 ahead the view reaches 2.75 along left and 2.0625 along up, so offsets of 2.5 and 1.9
    // stay inside, while offsets of 3.0 and 2.3 fall outside. The far plane lies 1000 along the
    // direction and the near plane 1 along it.
    const Case akCases[] = {
        { "ahead", kAhead, false },
        { "ahead, near the upper left corner", kAhead + 2.5f * GAME_LEFT + 1.9f * GAME_UP, false },
        { "past the left side", kAhead + 3.0f * GAME_LEFT, true },
        { "past the right side", kAhead - 3.0f * GAME_LEFT, true },
        { "past the top", kAhead + 2.3f * GAME_UP, true },
        { "past the bottom", kAhead - 2.3f * GAME_UP, true },
        { "just before the far plane", 999.0f * GAME_DIRECTION, false },
        { "beyond the far plane", 1001.0f * GAME_DIRECTION, true },
        { "before the near plane", 0.5f * GAME_DIRECTION, true },
        { "behind the eye", -5.0f * GAME_DIRECTION, true },
    };
    SmartPointer<Camera> spkCamera = MakeGameCamera();
    for (const Case& rkCase : akCases)
    {
        // The previous call cleared bits, so each case starts again with every plane active.
        spkCamera->ActivePlaneMask() = ~0u;
        EXPECT_EQ(rkCase.bCulled, spkCamera->IsCulled(BoundingSphere(GAME_EYE + rkCase.kOffset,
            0.1f))) << rkCase.acWhat;
    }

    // The same frame given as the columns of a matrix.
    SmartPointer<Camera> spkByAxes = MakeGameCamera();
    // Given by rows, the matrix's columns are left (0, -1, 0), up (0, 0, 1) and direction (-1, 0,
    // 0), which is the same frame as MakeGameCamera's.
    spkByAxes->SetFrame(GAME_EYE, Matrix3(0, 0, -1, -1, 0, 0, 0, 1, 0));
    // A tolerance of 0 and exact constants require both SetFrame forms to produce bit-identical
    // planes.
    for (int i = 0; i < Camera::FRUSTUM_PLANES; i++)
    {
        ExpectNear(spkCamera->GetCullPlane(i).GetNormal(),
            spkByAxes->GetCullPlane(i).GetNormal(), 0.0f, "normal");
        EXPECT_EQ(spkCamera->GetCullPlane(i).GetConstant(),
            spkByAxes->GetCullPlane(i).GetConstant()) << "plane " << i;
    }
}

TEST(Camera, PushedPlanesAreTestedFirstAndPopOnlyWhatWasPushed)
{
    SmartPointer<Camera> spkCamera = new Camera;
    // Keeps x < 0.
    ASSERT_TRUE(spkCamera->PushCullPlane(MakePlane(Vector3(-1, 0, 0), 0.0f)));
    // The pushed plane sits at index 6 and is tested before the frustum planes, so the sphere is
    // culled before any bit is cleared and the mask stays ~0.
    EXPECT_TRUE(spkCamera->IsCulled(BoundingSphere(Vector3(0.2f, 0, 1.5f), 0.1f)));
    EXPECT_EQ(~0u, spkCamera->ActivePlaneMask());
    EXPECT_FALSE(spkCamera->IsCulled(BoundingSphere(Vector3(-0.2f, 0, 1.5f), 0.1f)));
    // Inside all seven planes, so bits 0 to 6 are cleared.
    EXPECT_EQ(~0x7Fu, spkCamera->ActivePlaneMask());

    // A plane pushed into a slot whose bit an earlier plane had cleared is
    // tested all the same.
    spkCamera->PopCullPlane();
    ASSERT_TRUE(spkCamera->PushCullPlane(MakePlane(Vector3(1, 0, 0), 0.0f)));
    // The mask still has bit 6 cleared from the check above, yet the new plane, which keeps x > 0,
    // culls the sphere at x = -0.2.
    EXPECT_TRUE(spkCamera->IsCulled(BoundingSphere(Vector3(-0.2f, 0, 1.5f), 0.1f)));

    // Fills slots 7 up to MAX_PLANES - 1, each plane with its own slot number as its constant; the
    // checks below show the push past the last slot is refused and leaves the count at MAX_PLANES.
    for (int i = 7; i < Camera::MAX_PLANES; i++)
        EXPECT_TRUE(spkCamera->PushCullPlane(MakePlane(Vector3(0, 0, 1), (float)i))) << i;
    EXPECT_FALSE(spkCamera->PushCullPlane(MakePlane(Vector3(0, 1, 0), 99.0f)));
    EXPECT_EQ(Camera::MAX_PLANES, spkCamera->GetCullPlaneQuantity());
    EXPECT_EQ(31.0f, spkCamera->GetCullPlane(31).GetConstant());

    // Forty pops are more than were pushed; popping stops at the six frustum planes and leaves
    // them intact.
    for (int i = 0; i < 40; i++)
        spkCamera->PopCullPlane();
    EXPECT_EQ(Camera::FRUSTUM_PLANES, spkCamera->GetCullPlaneQuantity());
    // The default far plane, 2 along +z, keeps its constant of -2.
    EXPECT_EQ(-2.0f, spkCamera->GetCullPlane(Camera::FAR_PLANE).GetConstant());
}

TEST(Camera, ArePointsCulled)
{
    struct Case
    {
        const char* acWhat;
        std::vector<Vector3> kPoints;
        bool bIgnoreNear;
        bool bCulled;
    };
    // The points are culled only when all of them lie outside one common plane. Points outside
    // different planes are kept, an empty set counts as culled, a point lying on a plane is not
    // outside it, and bIgnoreNear leaves the near plane out of the test.
    const Case akCases[] = {
        { "between the eye and the near plane", { Vector3(0, 0, 0.5f), Vector3(0.1f, 0, 0.5f) },
            false, true },
        { "the same, near plane ignored", { Vector3(0, 0, 0.5f), Vector3(0.1f, 0, 0.5f) },
            true, false },
        { "beyond the far plane", { Vector3(0, 0, 3), Vector3(0.1f, 0.1f, 3) }, true, true },
        { "one inside", { Vector3(0, 0, 1.5f), Vector3(0, 0, 3) }, false, false },
        { "outside two different planes", { Vector3(3, 0, 1.5f), Vector3(-3, 0, 1.5f) },
            false, false },
        { "no points", {}, false, true },
        { "on a plane is not outside it", { Vector3(0, 0, 2) }, false, false },
    };
    SmartPointer<Camera> spkCamera = new Camera;
    spkCamera->ActivePlaneMask() = 0u;  // the mask plays no part here
    for (const Case& rkCase : akCases)
    {
        EXPECT_EQ(rkCase.bCulled, spkCamera->ArePointsCulled((int)rkCase.kPoints.size(),
            rkCase.kPoints.data(), rkCase.bIgnoreNear)) << rkCase.acWhat;
    }
}

TEST(Camera, PickRayTable)
{
    struct Case
    {
        const char* acWhat;
        int iX, iY, iWidth, iHeight;
        bool bNarrowViewport;
        bool bHit;
        Vector3 kDirection;
        float fTolerance;
    };
    const Vector3 kNone(7, 7, 7);
    // Pixel (0, 0) maps to the full right extent 0.55 along left and the full top 0.4125 along up;
    // pixel (1349, 949) maps to the opposite corner exactly, hence its tight tolerance. The centre
    // pixel 675 is half a pixel off the true middle, hence the looser 1e-3.
    const Vector3 kTopLeft = Unit(GAME_DIRECTION + 0.55f * GAME_LEFT + 0.4125f * GAME_UP);
    const Vector3 kBottomRight = Unit(GAME_DIRECTION - 0.55f * GAME_LEFT - 0.4125f * GAME_UP);
    // Viewport (0.25, 0.75, 1.0, 0.5) keeps only the middle half across and the top half of the
    // window, so x = 0 lies left of it and y = 900 below it.
    const Case akCases[] = {
        { "centre pixel", 675, 475, 1350, 950, false, true, GAME_DIRECTION, 1e-3f },
        { "top left pixel: right extent along L", 0, 0, 1350, 950, false, true, kTopLeft, 1e-3f },
        { "bottom right pixel", 1349, 949, 1350, 950, false, true, kBottomRight, 1e-6f },
        { "narrowed viewport, inside", 675, 100, 1350, 950, true, true,
            Unit(GAME_DIRECTION + 0.3248f * GAME_UP), 1e-3f },
        { "narrowed viewport, left of it", 0, 0, 1350, 950, true, false, kNone, 0 },
        { "narrowed viewport, below it", 675, 900, 1350, 950, true, false, kNone, 0 },
        { "outside the window", -2000, 475, 1350, 950, false, false, kNone, 0 },
        { "zero width", 0, 0, 0, 950, false, false, kNone, 0 },
        { "zero height", 0, 0, 1350, 0, false, false, kNone, 0 },
        { "negative width", 0, 0, -5, 950, false, false, kNone, 0 },
    };
    for (const Case& rkCase : akCases)
    {
        SmartPointer<Camera> spkCamera = MakeGameCamera();
        if (rkCase.bNarrowViewport)
            spkCamera->SetViewport(0.25f, 0.75f, 1.0f, 0.5f);
        // Both outputs start as (7, 7, 7), so a miss must leave them untouched, and a hit must set
        // the origin exactly to the eye.
        Vector3 kOrigin = kNone, kDirection = kNone;
        EXPECT_EQ(rkCase.bHit, spkCamera->ComputePickRay(rkCase.iX, rkCase.iY, rkCase.iWidth,
            rkCase.iHeight, kOrigin, kDirection)) << rkCase.acWhat;
        ExpectNear(rkCase.bHit ? GAME_EYE : kNone, kOrigin, 0.0f, rkCase.acWhat);
        ExpectNear(rkCase.kDirection, kDirection, rkCase.fTolerance, rkCase.acWhat);
    }
}

TEST(Camera, FrustumAndViewportSetters)
{
    SmartPointer<Camera> spkCamera = new Camera;
    spkCamera->SetFrustum(1.0f, 10.0f, -1.0f, 1.0f, 2.0f, -2.0f);
    float afFrustum[6];
    spkCamera->GetFrustum(afFrustum[0], afFrustum[1], afFrustum[2], afFrustum[3],
        afFrustum[4], afFrustum[5]);
    const float afExpected[6] = { 1.0f, 10.0f, -1.0f, 1.0f, 2.0f, -2.0f };
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(afExpected[i], afFrustum[i]) << i;
    // Near 1, right 1 and top 2 give 1 / (1 + 1 + 4) = 1/6.
    EXPECT_FLOAT_EQ(1.0f / 6.0f, spkCamera->GetFrustumCosSqr());

    // The world planes change only with the next frame update.
    const BoundingSphere kWide(Vector3(4, 0, 5), 0.1f);
    EXPECT_TRUE(spkCamera->IsCulled(kWide));
    // Resets the mask before culling again, since each IsCulled call may clear bits.
    spkCamera->ActivePlaneMask() = ~0u;
    spkCamera->Refresh();
    EXPECT_FALSE(spkCamera->IsCulled(kWide));

    spkCamera->SetViewport(0.25f, 0.75f, 1.0f, 0.5f);
    float afPort[4];
    spkCamera->GetViewport(afPort[0], afPort[1], afPort[2], afPort[3]);
    EXPECT_EQ(0.25f, afPort[0]);
    EXPECT_EQ(0.75f, afPort[1]);
    EXPECT_EQ(1.0f, afPort[2]);
    EXPECT_EQ(0.5f, afPort[3]);
}

TEST(Camera, UpdatesRunThroughTheSlots)
{
    SmartPointer<SlotCamera> spkCamera = new SlotCamera;
    // The constructor runs the base updates only.
    EXPECT_EQ("", spkCamera->m_kLog);
    // The far plane at 2 along +z shows that the base updates did build the default planes, even
    // though no override logged anything.
    EXPECT_EQ(-2.0f, spkCamera->GetCullPlane(Camera::FAR_PLANE).GetConstant());

    struct Step { const char* acWhat; void (*oRun) (Camera&); const char* acLog; };
    // Each setter runs exactly its own slot, once; Refresh runs all three slots in the order
    // frustum, viewport, frame.
    const Step akSteps[] = {
        { "SetFrustum", [] (Camera& rkC) { rkC.SetFrustum(1, 3, -1, 1, 1, -1); }, "frustum " },
        { "SetViewport", [] (Camera& rkC) { rkC.SetViewport(0, 0.5f, 0.5f, 0); }, "viewport " },
        { "SetFrame", [] (Camera& rkC) {
            rkC.SetFrame(GAME_EYE, GAME_LEFT, GAME_UP, GAME_DIRECTION); }, "frame " },
        { "SetFrame by axes", [] (Camera& rkC) {
            rkC.SetFrame(GAME_EYE, Matrix3::IDENTITY); }, "frame " },
        { "SetLocation", [] (Camera& rkC) { rkC.SetLocation(Vector3::ZERO); }, "frame " },
        { "SetAxes", [] (Camera& rkC) {
            rkC.SetAxes(Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z); }, "frame " },
        { "Refresh", [] (Camera& rkC) { rkC.Refresh(); }, "frustum viewport frame " },
    };
    for (const Step& rkStep : akSteps)
    {
        spkCamera->m_kLog.clear();
        rkStep.oRun(*spkCamera);
        EXPECT_EQ(rkStep.acLog, spkCamera->m_kLog) << rkStep.acWhat;
    }
    // Refresh used the frustum set above: far plane 3 along +z from the origin.
    EXPECT_EQ(-3.0f, spkCamera->GetCullPlane(Camera::FAR_PLANE).GetConstant());
}

TEST(Camera, PrintTree)
{
    SmartPointer<Camera> spkCamera = new Camera;
    spkCamera->SetName("eye");
    std::unique_ptr<TextTree> pkTree(spkCamera->PrintTree());
    const char* aacExpected[] = {
        "TavCamera <eye>",
        "frustum = n: 1.000000, f:2.000000, l:-0.500000, r:0.500000, t:0.500000, b:-0.500000",
        "viewport = l: 0.000000, r:1.000000, t:1.000000, b:0.000000",
        "location = (x: 0.000000, y: 0.000000, z: 0.000000)",
        "left vec = (x: 1.000000, y: 0.000000, z: 0.000000)",
        "up vec = (x: 0.000000, y: 1.000000, z: 0.000000)",
        "direction vec = (x: 0.000000, y: 0.000000, z: 1.000000)",
        "use perspective = true",
        "active = false",
    };
    // Expects nine text lines for the camera part in the order listed, then a single child holding
    // the Object part's tree.
    ASSERT_EQ(9, pkTree->GetTextCount());
    for (int i = 0; i < 9; i++)
        EXPECT_STREQ(aacExpected[i], pkTree->GetText(i));
    ASSERT_EQ(1, pkTree->GetChildCount());
    EXPECT_STREQ("TavObject <eye>", pkTree->GetChild(0)->GetText(0));
}

TEST(Camera, DiskSizeGrowsWithThePlanes)
{
    SmartPointer<Camera> spkCamera = new Camera;
    // The camera part is 22 floats (88 bytes) plus the plane count (4 bytes) plus the two flag
    // bytes, giving 94, plus 16 bytes per plane; subtracting Object::GetDiskSize leaves just that
    // part.
    EXPECT_EQ(94 + 16 * 6, spkCamera->GetDiskSize() - spkCamera->Object::GetDiskSize());
    spkCamera->PushCullPlane(Plane());
    EXPECT_EQ(94 + 16 * 7, spkCamera->GetDiskSize() - spkCamera->Object::GetDiskSize());
}

namespace
{

// A camera record with the default values, q zero planes and, when asked,
// the two flag bytes.
StreamBytes CameraStream (const char* acVersion, int iPlanes, bool bFlags,
    unsigned char ucPerspective = 1, unsigned char ucActive = 0)
{
    StreamBytes kBytes;
    // Link ID 1 is the only top-level object, so GetObjectAt(0) is this camera.
    kBytes.Header(acVersion).Top({ 1 }, 1).ObjectPart("TavCamera", 1);
    // The 22 default floats: the frustum (6), the viewport (4), the location (3), then the left,
    // up and direction vectors (3 each).
    for (float fValue : { 1.0f, 2.0f, -0.5f, 0.5f, 0.5f, -0.5f, 0.0f, 1.0f, 1.0f, 0.0f,
        0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f })
    {
        kBytes.Float(fValue);
    }
    kBytes.Int(iPlanes);
    // A count outside 1 to 32 still gets six planes' worth of floats, so a refused count fails on
    // the count itself rather than on the stream running short.
    for (int i = 0; i < 4 * (iPlanes > 0 && iPlanes <= 32 ? iPlanes : 6); i++)
        kBytes.Float(0.25f);
    // Version 1.06 records end after the planes; from 1.07 on, the perspective and active bytes
    // follow.
    if (bFlags)
        kBytes.Byte(ucPerspective).Byte(ucActive);
    return kBytes;
}

}

TEST(Camera, LoaderTable)
{
    struct Case
    {
        const char* acWhat;
        StreamBytes kBytes;
        bool bLoads;
        bool bPerspective;
        bool bActive;
        int iPlanes;
    };
    // A record loads only if its flag bytes are present exactly when its version calls for them
    // and its plane count lies between 6 and 32.
    const Case akCases[] = {
        { "1.6 record: no flags", CameraStream("1.06", 6, false), true, true, false, 6 },
        { "1.7 record: flags read", CameraStream("1.07", 6, true, 0, 1), true, false, true, 6 },
        { "32 planes", CameraStream("1.08", 32, true), true, true, false, 32 },
        { "1.6 record with flags", CameraStream("1.06", 6, true), false, false, false, 0 },
        { "1.7 record without flags", CameraStream("1.07", 6, false), false, false, false, 0 },
        { "5 planes", CameraStream("1.08", 5, true), false, false, false, 0 },
        { "33 planes", CameraStream("1.08", 33, true), false, false, false, 0 },
        { "negative plane count", CameraStream("1.08", -1, true), false, false, false, 0 },
        { "huge plane count", CameraStream("1.08", 0x40000000, true), false, false, false, 0 },
    };
    // A refused load must leave no object alive and no object in the stream.
    const int iLive = Object::ms_iLiveObjects;
    for (const Case& rkCase : akCases)
    {
        Stream kStream;
        ASSERT_EQ(rkCase.bLoads, kStream.Load(rkCase.kBytes.Data(), rkCase.kBytes.Size()))
            << rkCase.acWhat << ": " << kStream.GetError();
        if (!rkCase.bLoads)
        {
            EXPECT_EQ(0, kStream.GetObjectCount()) << rkCase.acWhat;
            EXPECT_EQ(iLive, Object::ms_iLiveObjects) << rkCase.acWhat;
            continue;
        }
        Camera* pkCamera = DynamicCast<Camera>(kStream.GetObjectAt(0));
        ASSERT_NE(nullptr, pkCamera) << rkCase.acWhat;
        EXPECT_EQ(rkCase.bPerspective, pkCamera->UsePerspective()) << rkCase.acWhat;
        EXPECT_EQ(rkCase.bActive, pkCamera->Active()) << rkCase.acWhat;
        EXPECT_EQ(rkCase.iPlanes, pkCamera->GetCullPlaneQuantity()) << rkCase.acWhat;
        // Every plane was written with 0.25 as its constant, so the last loaded plane shows that
        // all of them were read.
        EXPECT_EQ(0.25f, pkCamera->GetCullPlane(rkCase.iPlanes - 1).GetConstant());
    }
}

TEST(Camera, LoadedFrustumShapesTheNextPlanes)
{
    SmartPointer<Camera> spkSaved = new Camera;
    spkSaved->SetFrustum(1.0f, 10.0f, -1.0f, 1.0f, 1.0f, -1.0f);
    std::vector<char> kBytes = SaveToBytes({ spkSaved });
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.data(), (int)kBytes.size())) << kStream.GetError();
    Camera* pkCamera = DynamicCast<Camera>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkCamera);
    // SetLocation runs the frame update, which rebuilds the world planes from the loaded frustum,
    // whose sides lie at ±1 at unit distance. At z = 5 that reaches 5, so x = 4 is inside, where
    // the default frustum (2.5 at z = 5) would cull it.
    pkCamera->SetLocation(Vector3::ZERO);
    EXPECT_FALSE(pkCamera->IsCulled(BoundingSphere(Vector3(4, 0, 5), 0.1f)));
}
