/*
 * Tests OpenGLCamera on a live GL context by reading the viewport and matrices back with glGet and
 * comparing them with values worked out here. Construction, SetViewport, the renderer's Resize and
 * Reshape, SetFrustum with both projection kinds, and SetFrame are each checked this way, mostly
 * after ScrambleCameraState, so that only a real load can give the expected state. The stream
 * tests check several things: save, load and save gives equal bytes; a loaded camera leaves GL
 * alone until Refresh; a load cut short at any length fails without leaving objects alive; streams
 * from earlier builds load and save again. The type-record tests check the registered names and
 * the PrintTree output.
 */
#include "EarlierStreams.h"
#include "GLFixture.h"
#include "ZylFactoryMap.h"
#include "ZylFuzzStream.h"
#include "ZylOpenGLCamera.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylWglRenderer.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

using namespace Zyl;
using ZylTest::GLFixture;

namespace
{

using Matrix = std::array<float, 16>;

class OpenGLCameraTest : public GLFixture
{
protected:
    static Matrix GetMatrix (GLenum eName)
    {
        Matrix kMatrix = {};
        glGetFloatv(eName, kMatrix.data());
        return kMatrix;
    }

    static std::array<GLint, 4> GetViewport ()
    {
        std::array<GLint, 4> kViewport = {};
        glGetIntegerv(GL_VIEWPORT, kViewport.data());
        return kViewport;
    }

    // Leaves GL with state no camera would load, so that a load shows.
    static void ScrambleCameraState ()
    {
        // A 1, 2, 3, 4 viewport, an identity projection and a modelview translated by (7, 8, 9)
        // match no camera here, so each test that scrambles first can only pass if the call under
        // test loads the values itself.
        glViewport(1, 2, 3, 4);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(7.0f, 8.0f, 9.0f);
    }

    // GL's column-major matrix applied to a point (w = 1).
    static Vector3 Transform (const Matrix& rkMatrix, const Vector3& rkPoint)
    {
        Vector3 kResult;
        for (int iRow = 0; iRow < 3; iRow++)
        {
            // GL stores element (row, column) at index column * 4 + row, so the translation is in
            // elements 12 to 14 and is added as the w = 1 term.
            kResult[iRow] = rkMatrix[iRow] * rkPoint[0] + rkMatrix[4 + iRow] * rkPoint[1]
                + rkMatrix[8 + iRow] * rkPoint[2] + rkMatrix[12 + iRow];
        }
        return kResult;
    }

    static void ExpectMatrixNear (const Matrix& rkExpected, const Matrix& rkActual)
    {
        for (int i = 0; i < 16; i++)
            EXPECT_NEAR(rkExpected[i], rkActual[i], 1e-5f) << "element " << i;
    }
};

// glFrustum and glOrtho as the OpenGL reference pages define them, column-major.
Matrix PerspectiveMatrix (float fL, float fR, float fB, float fT, float fN, float fF)
{
    // The parameters run left, right, bottom, top, near, far, unlike SetFrustum's near, far, left,
    // right, top, bottom, so a camera that swapped its own arguments would not match.
    return { 2 * fN / (fR - fL), 0, 0, 0,
             0, 2 * fN / (fT - fB), 0, 0,
             (fR + fL) / (fR - fL), (fT + fB) / (fT - fB), -(fF + fN) / (fF - fN), -1,
             0, 0, -2 * fF * fN / (fF - fN), 0 };
}

Matrix OrthographicMatrix (float fL, float fR, float fB, float fT, float fN, float fF)
{
    return { 2 / (fR - fL), 0, 0, 0,
             0, 2 / (fT - fB), 0, 0,
             0, 0, -2 / (fF - fN), 0,
             -(fR + fL) / (fR - fL), -(fT + fB) / (fT - fB), -(fF + fN) / (fF - fN), 1 };
}

TEST_F(OpenGLCameraTest, ConstructionLoadsProjectionViewportAndView)
{
    ScrambleCameraState();
    SmartPointer<OpenGLCamera> spkCamera = new OpenGLCamera(1350.0f, 950.0f);

    EXPECT_EQ((std::array<GLint, 4>{ 0, 0, 1350, 950 }), GetViewport());
    // With no frustum given, the expected projection is the symmetric one with the near plane at 1
    // and the far plane at 2.
    ExpectMatrixNear(PerspectiveMatrix(-0.5f, 0.5f, -0.5f, 0.5f, 1.0f, 2.0f),
        GetMatrix(GL_PROJECTION_MATRIX));
    // The default frame looks along +z from the origin with +y up.
    const Matrix kView = GetMatrix(GL_MODELVIEW_MATRIX);
    // A point 3 units along +z from the default frame must land 3 units down eye space's -z, so
    // only z is checked.
    const Vector3 kAhead = Transform(kView, Vector3(0.0f, 0.0f, 3.0f));
    EXPECT_NEAR(-3.0f, kAhead.Z(), 1e-5f);
    EXPECT_EQ(GL_MODELVIEW, GetInteger(GL_MATRIX_MODE));
    EXPECT_EQ(1350.0f, spkCamera->WindowWidth());
    EXPECT_EQ(950.0f, spkCamera->WindowHeight());
}

struct ViewportCase
{
    float fLeft, fRight, fTop, fBottom;
    float fWidth, fHeight;
    std::array<GLint, 4> kExpected;
};

TEST_F(OpenGLCameraTest, ViewportIsThePortScaledByTheWindowAndTruncated)
{
    // Case two works out as x = 0.25 * 1350 = 337.5, truncated to 337; y = 0.5 * 950 = 475; width
    // = 0.5 * 1350 = 675; height = (1.0 - 0.5) * 950 = 475.
    const ViewportCase akCases[] = {
        { 0.0f, 1.0f, 1.0f, 0.0f, 1350.0f, 950.0f, { 0, 0, 1350, 950 } },
        { 0.25f, 0.75f, 1.0f, 0.5f, 1350.0f, 950.0f, { 337, 475, 675, 475 } },
        // 999.9 pixels wide: truncated, not rounded.
        { 0.0f, 0.9999f, 1.0f, 0.0f, 1000.0f, 1000.0f, { 0, 0, 999, 1000 } },
    };
    for (const ViewportCase& rkCase : akCases)
    {
        SmartPointer<OpenGLCamera> spkCamera = new OpenGLCamera(rkCase.fWidth, rkCase.fHeight);
        // The viewport is reset before each SetViewport, so a value the constructor loaded cannot
        // pass for the new port.
        glViewport(1, 2, 3, 4);
        spkCamera->SetViewport(rkCase.fLeft, rkCase.fRight, rkCase.fTop, rkCase.fBottom);
        EXPECT_EQ(rkCase.kExpected, GetViewport()) << "port " << rkCase.fLeft << ", "
            << rkCase.fRight << ", " << rkCase.fTop << ", " << rkCase.fBottom;
    }
}

TEST_F(OpenGLCameraTest, ResizingTheRendererResizesTheViewport)
{
    SmartPointer<OpenGLCamera> spkCamera = new OpenGLCamera(1350.0f, 950.0f);
    spkCamera->SetViewport(0.25f, 0.75f, 1.0f, 0.5f);
    m_spkRenderer->SetCamera(spkCamera);

    // The same port on an 800 by 600 window gives x = 0.25 * 800 = 200, y = 0.5 * 600 = 300, width
    // 400 and height 300; the camera's stored window size follows the resize.
    m_spkRenderer->Resize(800, 600);
    EXPECT_EQ((std::array<GLint, 4>{ 200, 300, 400, 300 }), GetViewport());
    EXPECT_EQ(800.0f, spkCamera->WindowWidth());
    EXPECT_EQ(600.0f, spkCamera->WindowHeight());

    // The expected 25, 25, 50, 25 is the same port on a 100 by 50 area, the differences 110 - 10
    // and 70 - 20 of the arguments.
    m_spkRenderer->Reshape(10, 20, 110, 70);
    EXPECT_EQ((std::array<GLint, 4>{ 25, 25, 50, 25 }), GetViewport());
    // The camera is detached before the test ends, as the fixture's own tear-down does for its
    // renderer.
    m_spkRenderer->SetCamera(nullptr);
}

TEST_F(OpenGLCameraTest, WindowSizesNoIntCanHoldGiveBoundedViewports)
{
    // Sizes like these can come from a stream.
    SmartPointer<OpenGLCamera> spkCamera = new OpenGLCamera;
    // Converting a float this large or a NaN to int is undefined in C++, so the expected result
    // pins the width to GL's maximum viewport width and the height to 0.
    spkCamera->WindowWidth() = std::numeric_limits<float>::max();
    spkCamera->WindowHeight() = std::numeric_limits<float>::quiet_NaN();
    spkCamera->UpdateViewport();

    GLint aiMaxSize[2] = {};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, aiMaxSize);
    EXPECT_EQ((std::array<GLint, 4>{ 0, 0, aiMaxSize[0], 0 }), GetViewport());
}

TEST_F(OpenGLCameraTest, ProjectionFollowsTheFrustumAndTheProjectionKind)
{
    SmartPointer<OpenGLCamera> spkCamera = new OpenGLCamera(1350.0f, 950.0f);
    // Asymmetric, so that swapped arguments show.
    const float fNear = 1.5f, fFar = 300.0f, fLeft = -0.3f, fRight = 0.5f,
        fTop = 0.4f, fBottom = -0.2f;

    spkCamera->SetFrustum(fNear, fFar, fLeft, fRight, fTop, fBottom);
    ExpectMatrixNear(PerspectiveMatrix(fLeft, fRight, fBottom, fTop, fNear, fFar),
        GetMatrix(GL_PROJECTION_MATRIX));
    // The test pins which matrix mode each call leaves behind: the projection after SetFrustum,
    // the modelview after Refresh.
    EXPECT_EQ(GL_PROJECTION, GetInteger(GL_MATRIX_MODE));

    spkCamera->UsePerspective() = false;
    spkCamera->Refresh();
    ExpectMatrixNear(OrthographicMatrix(fLeft, fRight, fBottom, fTop, fNear, fFar),
        GetMatrix(GL_PROJECTION_MATRIX));
    EXPECT_EQ(GL_MODELVIEW, GetInteger(GL_MATRIX_MODE));
}

TEST_F(OpenGLCameraTest, ViewMatrixTakesTheFrameToEyeSpace)
{
    SmartPointer<OpenGLCamera> spkCamera = new OpenGLCamera(1350.0f, 950.0f);
    const Vector3 kLocation(1.0f, 2.0f, 3.0f);
    // Left is +y, up is +z and the direction is +x, three different axes, so a mixed-up row in the
    // view matrix shows in the points below.
    const Vector3 kLeft(0.0f, 1.0f, 0.0f), kUp(0.0f, 0.0f, 1.0f), kDirection(1.0f, 0.0f, 0.0f);
    ScrambleCameraState();
    spkCamera->SetFrame(kLocation, kLeft, kUp, kDirection);
    EXPECT_EQ(GL_MODELVIEW, GetInteger(GL_MATRIX_MODE));

    // Eye space looks down -z with +y up and +x to the right, which is the
    // camera's -left.
    struct { Vector3 kWorld, kEye; } akPoints[] = {
        { kLocation, Vector3(0.0f, 0.0f, 0.0f) },
        { kLocation + 5.0f * kDirection, Vector3(0.0f, 0.0f, -5.0f) },
        { kLocation + kUp, Vector3(0.0f, 1.0f, 0.0f) },
        { kLocation + kLeft, Vector3(-1.0f, 0.0f, 0.0f) },
    };
    // Each world point must land on its eye point within 1e-5 on every axis; the point one unit to
    // the camera's left lands at eye x = -1.
    const Matrix kView = GetMatrix(GL_MODELVIEW_MATRIX);
    for (const auto& rkPoint : akPoints)
    {
        const Vector3 kEye = Transform(kView, rkPoint.kWorld);
        for (int i = 0; i < 3; i++)
            EXPECT_NEAR(rkPoint.kEye[i], kEye[i], 1e-5f) << "axis " << i;
    }
}

TEST(OpenGLCameraRecord, IsRegisteredUnderItsStreamName)
{
    EXPECT_STREQ("TavOpenGLCamera", OpenGLCamera::ms_kTypeRecord.GetName());
    EXPECT_EQ(&Camera::ms_kTypeRecord, OpenGLCamera::ms_kTypeRecord.GetBase());
    const Factory oFactory = FactoryMap::Find("TavOpenGLCamera");
    ASSERT_NE(nullptr, oFactory);
    EXPECT_NE(&FactoryMap::NullFactory, oFactory);

    // The renderers have records but are never streamed.
    EXPECT_STREQ("TavWglRenderer", WglRenderer::ms_kTypeRecord.GetName());
    EXPECT_EQ(&OpenGLRenderer::ms_kTypeRecord, WglRenderer::ms_kTypeRecord.GetBase());
    // A renderer has a type record, but no factory is found under its name.
    EXPECT_EQ(nullptr, FactoryMap::Find("TavWglRenderer"));
}

class OpenGLCameraStreamTest : public OpenGLCameraTest
{
protected:
    static SmartPointer<OpenGLCamera> MakeSample ()
    {
        SmartPointer<OpenGLCamera> spkCamera = new OpenGLCamera(1350.0f, 950.0f);
        spkCamera->SetName("eye");
        spkCamera->SetFrustum(1.0f, 500.0f, -0.4f, 0.4f, 0.3f, -0.3f);
        spkCamera->SetViewport(0.0f, 0.5f, 1.0f, 0.25f);
        spkCamera->SetLocation(Vector3(10.0f, 20.0f, 30.0f));
        return spkCamera;
    }
};

TEST_F(OpenGLCameraStreamTest, SaveLoadSaveGivesEqualBytesWithoutTouchingGL)
{
    SmartPointer<OpenGLCamera> spkCamera = MakeSample();
    Stream kFirst;
    ASSERT_TRUE(kFirst.Save({ spkCamera })) << kFirst.GetError();
    // The saved buffer is expected to hold the stream header, twelve more bytes, and exactly the
    // camera's reported disk size.
    EXPECT_EQ(Stream::HEADER_SIZE + 12 + spkCamera->GetDiskSize(), kFirst.BufferSize());

    ScrambleCameraState();
    const Matrix kProjection = GetMatrix(GL_PROJECTION_MATRIX);
    const Matrix kView = GetMatrix(GL_MODELVIEW_MATRIX);
    Stream kLoaded;
    ASSERT_TRUE(kLoaded.Load(kFirst.GetBuffer(), kFirst.BufferSize())) << kLoaded.GetError();
    ASSERT_EQ(1, kLoaded.GetObjectCount());
    OpenGLCamera* pkLoaded = DynamicCast<OpenGLCamera>(kLoaded.GetObjectAt(0));
    ASSERT_NE(nullptr, pkLoaded);
    EXPECT_EQ(1350.0f, pkLoaded->WindowWidth());
    EXPECT_EQ(950.0f, pkLoaded->WindowHeight());
    EXPECT_STREQ("eye", pkLoaded->GetName());
    // A loaded camera reaches GL only when asked to.
    EXPECT_EQ((std::array<GLint, 4>{ 1, 2, 3, 4 }), GetViewport());
    EXPECT_EQ(kProjection, GetMatrix(GL_PROJECTION_MATRIX));
    EXPECT_EQ(kView, GetMatrix(GL_MODELVIEW_MATRIX));

    Stream kSecond;
    ASSERT_TRUE(kSecond.Save({ pkLoaded })) << kSecond.GetError();
    ASSERT_EQ(kFirst.BufferSize(), kSecond.BufferSize());
    // Equal sizes are asserted first, so the memcmp never reads past the end of the shorter
    // buffer.
    EXPECT_EQ(0, std::memcmp(kFirst.GetBuffer(), kSecond.GetBuffer(), kFirst.BufferSize()));

    pkLoaded->Refresh();
    // The sample port on 1350 by 950 gives y = 0.25 * 950 = 237.5, truncated to 237, width 0.5 *
    // 1350 = 675, and height 0.75 * 950 = 712.5, truncated to 712.
    EXPECT_EQ((std::array<GLint, 4>{ 0, 237, 675, 712 }), GetViewport());
}

TEST_F(OpenGLCameraStreamTest, TruncationAtEveryOffsetFailsCleanly)
{
    Stream kSaved;
    ASSERT_TRUE(kSaved.Save({ MakeSample() })) << kSaved.GetError();
    // Each failed load must free every object it built, so the live count must return to this
    // value.
    const int iLive = Object::ms_iLiveObjects;
    // Every length from 0 up to one byte short of the whole buffer is tried, so a cut at any field
    // boundary or inside one is covered.
    for (int iSize = 0; iSize < kSaved.BufferSize(); iSize++)
    {
        Stream kStream;
        EXPECT_FALSE(kStream.Load(kSaved.GetBuffer(), iSize)) << "size " << iSize;
        ASSERT_EQ(iLive, Object::ms_iLiveObjects) << "size " << iSize;
    }
}

TEST(OpenGLCameraRecord, ScenesThatEarlierBuildsSavedWithOneLoadAndSaveAgain)
{
    for (const std::string& rkBuild : GetEarlierBuilds())
    {
        std::filesystem::path kFolder = GetEarlierStreamFolder(rkBuild, "opengl");
        std::vector<EarlierStream> kStreams = ReadEarlierStreams(kFolder);
        EXPECT_FALSE(kStreams.empty()) << rkBuild;
        WorkingFolder kWorking(kFolder);
        for (const EarlierStream& rkStream : kStreams)
        {
            SCOPED_TRACE(rkBuild + "/opengl/" + rkStream.kName);
            int iLive = Object::ms_iLiveObjects;
            {
                // The Stream and everything it loaded are scoped so that they are destroyed before
                // the live-object count is compared below.
                Stream kLoaded;
                ASSERT_TRUE(kLoaded.Load(rkStream.kBytes.data(), (int)rkStream.kBytes.size()))
                    << kLoaded.GetError();
                std::vector<Object*> kTop = ZylFuzz::TopLevel(kLoaded);
                // At least one top-level object must be an OpenGLCamera, so each stream in this
                // folder really exercises the camera's loader.
                EXPECT_NE(kTop.end(), std::find_if(kTop.begin(), kTop.end(),
                    [] (Object* pkObject) { return DynamicCast<OpenGLCamera>(pkObject); }));
                EXPECT_TRUE(ZylFuzz::SavesAndLoadsAgain(kTop));
            }
            EXPECT_EQ(iLive, Object::ms_iLiveObjects);
        }
    }
}

TEST(OpenGLCameraRecord, PrintTreeHasItsTypeLineAndTheCameraTree)
{
    SmartPointer<OpenGLCamera> spkCamera = new OpenGLCamera;
    spkCamera->SetName("eye");
    // The caller owns the tree PrintTree returns, so it is held in a unique_ptr.
    std::unique_ptr<TextTree> pkTree(spkCamera->PrintTree());
    ASSERT_EQ(1, pkTree->GetTextCount());
    EXPECT_STREQ("TavOpenGLCamera <eye>", pkTree->GetText(0));
    ASSERT_EQ(1, pkTree->GetChildCount());
    // The class's own line comes first, and the base camera's tree is its single child, under the
    // same name.
    EXPECT_STREQ("TavCamera <eye>", pkTree->GetChild(0)->GetText(0));
}

}
