/*
 * Draws through OpenGLRenderer into the fixture's window and reads pixels and GL state back. The
 * cases cover transformed textured quads, lit scaled quads, camera-facing particles, drawing that
 * ignores the current matrices, client texture arrays, polylines, polypoints, erasing and image
 * buffers. Each test starts from a black window and a pixel view, so world coordinates name window
 * pixels directly. Many tests record GL matrices, colour or enables before a draw and check that
 * the renderer left them as it found them afterwards.
 */
#include "GLFixture.h"
#include "ZylCamera.h"
#include "ZylImage.h"
#include "ZylMath.h"
#include "ZylParticles.h"
#include "ZylPolyline.h"
#include "ZylPolypoint.h"
#include "ZylTexture.h"
#include "ZylTextureState.h"
#include "ZylTriMesh.h"
#include <functional>
#include <vector>

using namespace Zyl;
using ZylTest::GLFixture;

namespace
{

// Fixture adding a black starting window and helpers for quads and matrix checks.
class OpenGLDraw : public GLFixture
{
protected:
    void SetUp () override
    {
        // The base runs first because it provides m_spkRenderer, which the next lines use.
        GLFixture::SetUp();
        m_spkRenderer->SetBackgroundColor(ColorRGB::BLACK);
        // Clearing to black after setting the background makes every undrawn probe read 0, 0, 0.
        m_spkRenderer->EraseAll();
        LoadPixelView();
    }

    // A square from (x0, y0) to (x0 + side, y0 + side) at z = 0, facing +z,
    // with texture coordinates over the whole texture, optional per-vertex
    // colour and normals towards +z.
    static SmartPointer<TriMesh> MakeQuad (float fX0, float fY0, float fSide,
        const ColorRGB* pkColor, bool bNormals)
    {
        // Corners run counterclockwise seen from +z, and both triangles (0, 1, 2) and (0, 2, 3)
        // keep that winding, so the quad faces the viewer of the pixel view.
        Vector3* akVertex = new Vector3[4] {
            Vector3(fX0, fY0, 0.0f), Vector3(fX0 + fSide, fY0, 0.0f),
            Vector3(fX0 + fSide, fY0 + fSide, 0.0f), Vector3(fX0, fY0 + fSide, 0.0f)
        };
        // Texture (0, 0) sits at the (x0, y0) corner and (1, 1) at the opposite one.
        Vector2* akTexture = new Vector2[4] {
            Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(1.0f, 1.0f), Vector2(0.0f, 1.0f)
        };
        // Left null when no colour is given, so the mesh has no colour array.
        ColorRGB* akColor = nullptr;
        if (pkColor)
            akColor = new ColorRGB[4] { *pkColor, *pkColor, *pkColor, *pkColor };
        // Likewise without normals the mesh has no normal array.
        Vector3* akNormal = nullptr;
        if (bNormals)
            akNormal = new Vector3[4] { Vector3::UNIT_Z, Vector3::UNIT_Z, Vector3::UNIT_Z,
                Vector3::UNIT_Z };
        return new TriMesh(4, akVertex, akNormal, akColor, akTexture, 2,
            new int[6] { 0, 1, 2, 0, 2, 3 });
    }

    static void ExpectMatrix (GLenum eMatrix, const GLfloat afWant[16])
    {
        GLfloat afHave[16] = {};
        glGetFloatv(eMatrix, afHave);
        // Compared as vectors so that a failure prints all sixteen entries; the values must match
        // exactly.
        EXPECT_EQ(std::vector<float>(afWant, afWant + 16), std::vector<float>(afHave, afHave + 16));
    }
};

TEST_F(OpenGLDraw, ATexturedQuadLandsWhereItsWorldTransformPutsIt)
{
    // Texels bottom row red, green; top row blue, white.
    SmartPointer<Texture> spkTexture = new Texture;
    // Twelve bytes: 2 by 2 texels of three bytes each.
    spkTexture->Image() = new Image(Image::RGB888, 2, 2, new unsigned char[12] {
        255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255 });
    SmartPointer<TextureState> spkState = new TextureState;
    spkState->SetTexture(0, spkTexture);
    m_spkRenderer->SetTextureState(spkState);

    // A 32 x 16 rectangle, turned a quarter about z and moved to (40, 10):
    // its s axis runs up the window and its t axis to the left.
    SmartPointer<TriMesh> spkQuad = MakeQuad(0.0f, 0.0f, 32.0f, nullptr, false);
    for (int i = 0; i < 4; i++)
        spkQuad->Vertices()[i].Y() *= 0.5f;
    // The quarter turn sends local (x, y) to (-y, x). After the move, the quad covers x 24 to 40
    // and y 10 to 42.
    spkQuad->WorldRotate() = Matrix3(Vector3::UNIT_Z, (float)Math::HALF_PI);
    spkQuad->WorldTranslate() = Vector3(40.0f, 10.0f, 0.0f);
    m_spkRenderer->DrawTriMesh(spkQuad);

    // Example: window (36, 18) is (-4, 8) from (40, 10), which turns back to local (8, 4). That
    // gives s = 8/32 = 0.25 and t = 4/16 = 0.25, so the red texel. The other probes map the same
    // way, and (44, 18) and (36, 6) fall outside.
    EXPECT_TRUE(PixelNear(36, 18, 255, 0, 0));
    EXPECT_TRUE(PixelNear(36, 34, 0, 255, 0));
    EXPECT_TRUE(PixelNear(28, 18, 0, 0, 255));
    EXPECT_TRUE(PixelNear(28, 34, 255, 255, 255));
    EXPECT_TRUE(PixelNear(44, 18, 0, 0, 0));
    EXPECT_TRUE(PixelNear(36, 6, 0, 0, 0));

    const Matrix4& rkWorld = m_spkRenderer->WorldMatrix();
    // The world matrix keeps the rotated x axis (0, 1, 0) in row 0 and the translation in row 3.
    EXPECT_NEAR(1.0f, rkWorld[0][1], 1e-6f);
    EXPECT_NEAR(-1.0f, rkWorld[1][0], 1e-6f);
    EXPECT_EQ(40.0f, rkWorld[3][0]);
    EXPECT_EQ(1.0f, rkWorld[3][3]);
    // Drawing leaves the modelview matrix current.
    EXPECT_EQ(GL_MODELVIEW, GetInteger(GL_MATRIX_MODE));
}

// The draw scale, whether GL_NORMALIZE is on before the draw, and whether it should be on after.
struct ScaleCase
{
    float fScale;
    bool bNormalizeBefore;
    bool bNormalizeAfter;
};

TEST_F(OpenGLDraw, AScaledLitQuadIsNormalizedForItsDrawOnly)
{
    // One white light from the viewer and a grey material: a unit normal
    // gives half brightness; a normal shrunk by the scale would give less.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat afDirection[4] = { 0.0f, 0.0f, 1.0f, 0.0f };
    const GLfloat afWhite[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    const GLfloat afGrey[4] = { 0.5f, 0.5f, 0.5f, 1.0f };
    const GLfloat afBlack[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    glLightfv(GL_LIGHT0, GL_POSITION, afDirection);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, afWhite);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, afGrey);
    glMaterialfv(GL_FRONT, GL_AMBIENT, afBlack);
    glMaterialfv(GL_FRONT, GL_SPECULAR, afBlack);
    glMaterialfv(GL_FRONT, GL_EMISSION, afBlack);

    // With scale 1 the flag is left as it was. With scale 2 it is off after the draw whichever way
    // it started.
    const ScaleCase akCases[] = {
        { 1.0f, false, false },
        { 1.0f, true, true },
        { 2.0f, false, false },
        { 2.0f, true, false },
    };
    for (const ScaleCase& rkCase : akCases)
    {
        SCOPED_TRACE(::testing::Message() << "scale " << rkCase.fScale << ", normalize "
            << rkCase.bNormalizeBefore);
        m_spkRenderer->EraseAll();
        if (rkCase.bNormalizeBefore)
            glEnable(GL_NORMALIZE);
        else
            glDisable(GL_NORMALIZE);
        // Dividing the side by the scale keeps the drawn quad 20 pixels wide in every case,
        // covering 10 to 30 on both axes.
        SmartPointer<TriMesh> spkQuad = MakeQuad(0.0f, 0.0f, 20.0f / rkCase.fScale,
            nullptr, true);
        spkQuad->WorldScale() = rkCase.fScale;
        spkQuad->WorldTranslate() = Vector3(10.0f, 10.0f, 0.0f);
        m_spkRenderer->DrawTriMesh(spkQuad);

        // Grey diffuse 0.5 times white light at full incidence gives about 128 in each channel.
        EXPECT_TRUE(PixelNear(20, 20, 128, 128, 128));
        EXPECT_TRUE(PixelNear(35, 20, 0, 0, 0));
        // Checked after the probes, since it is the draw that sets the flag.
        EXPECT_EQ(rkCase.bNormalizeAfter, IsEnabled(GL_NORMALIZE));
    }
}

TEST_F(OpenGLDraw, ParticlesAreDrawnAsQuadsFacingTheCamera)
{
    SmartPointer<Camera> spkCamera = new Camera;
    spkCamera->SetFrame(Vector3(0.0f, 0.0f, 5.0f), Vector3(-1.0f, 0.0f, 0.0f),
        Vector3::UNIT_Y, Vector3(0.0f, 0.0f, -1.0f));
    // Sizes 5 and 3, with no normals and red and green colours.
    SmartPointer<Particles> spkParticles = new Particles(2,
        new Vector3[2] { Vector3(15.0f, 25.0f, 0.0f), Vector3(45.0f, 25.0f, 0.0f) }, nullptr,
        new ColorRGB[2] { ColorRGB(1.0f, 0.0f, 0.0f), ColorRGB(0.0f, 1.0f, 0.0f) },
        new float[2] { 5.0f, 3.0f }, false);
    // Quads are built for the camera before drawing; DrawParticles draws what this produced.
    spkParticles->GenerateQuads(*spkCamera);
    m_spkRenderer->DrawParticles(spkParticles);

    EXPECT_TRUE(PixelNear(15, 25, 255, 0, 0));
    // The probes treat each size as a half-width. (11, 29) is 4 from the red centre on each axis
    // and lit. (49, 25) is 4 from the green centre, beyond its size of 3, and stays black.
    EXPECT_TRUE(PixelNear(11, 29, 255, 0, 0));
    EXPECT_TRUE(PixelNear(45, 25, 0, 255, 0));
    EXPECT_TRUE(PixelNear(43, 27, 0, 255, 0));
    EXPECT_TRUE(PixelNear(30, 25, 0, 0, 0));
    EXPECT_TRUE(PixelNear(49, 25, 0, 0, 0));
    EXPECT_TRUE(PixelNear(15, 32, 0, 0, 0));
}

TEST_F(OpenGLDraw, ScreenSpaceDrawingLeavesTheMatricesAndColourAsTheyWere)
{
    // A view that would push any world-space drawing out of the window.
    glTranslatef(1000.0f, 0.0f, 0.0f);
    GLfloat afProjection[16], afModelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, afProjection);
    glGetFloatv(GL_MODELVIEW_MATRIX, afModelview);
    // A current colour the per-vertex yellow must not overwrite once drawing ends.
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);

    ColorRGB kYellow(1.0f, 1.0f, 0.0f);
    SmartPointer<TriMesh> spkQuad = MakeQuad(0.25f, 0.25f, 0.5f, &kYellow, false);
    spkQuad->WorldTranslate() = Vector3(5.0f, 5.0f, 0.0f);
    // Six indices, two triangles. The quad's 0.25 to 0.75 coordinates end up as fractions of the
    // window, as the probes show.
    m_spkRenderer->DrawGeometryArrays(spkQuad, false, GL_TRIANGLES, 6,
        spkQuad->TriangleIndices());

    // The quad covers the middle half of the window, whatever its transform.
    EXPECT_TRUE(PixelNear(WIDTH / 2, HEIGHT / 2, 255, 255, 0));
    // One pixel inside the lower-left corner, then two pixels outside the left and top edges.
    EXPECT_TRUE(PixelNear(WIDTH / 4 + 1, HEIGHT / 4 + 1, 255, 255, 0));
    EXPECT_TRUE(PixelNear(WIDTH / 4 - 2, HEIGHT / 2, 0, 0, 0));
    EXPECT_TRUE(PixelNear(WIDTH / 2, 3 * HEIGHT / 4 + 2, 0, 0, 0));

    EXPECT_EQ(GL_MODELVIEW, GetInteger(GL_MATRIX_MODE));
    ExpectMatrix(GL_PROJECTION_MATRIX, afProjection);
    ExpectMatrix(GL_MODELVIEW_MATRIX, afModelview);
    GLfloat afColor[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, afColor);
    EXPECT_EQ((std::vector<float>{ 0.25f, 0.5f, 0.75f, 1.0f }),
        std::vector<float>(afColor, afColor + 4));
    // The renderer's world matrix ends as identity, not the quad's translation.
    const Matrix4& rkWorld = m_spkRenderer->WorldMatrix();
    for (int iRow = 0; iRow < 4; iRow++)
    {
        for (int iCol = 0; iCol < 4; iCol++)
            EXPECT_EQ(Matrix4::IDENTITY[iRow][iCol], rkWorld[iRow][iCol]);
    }
}

struct ArrayCase
{
    const char* acLabel;
    // Upper bound on texture units, applied as a limit before detection.
    int iUnitLimit;
    // Client texture-coordinate arrays of units 0 to 3 before and after.
    bool bEnabledBefore;
    bool abEnabled[4];
    GLint iClientActiveAfter;
    // The unit whose pointer is the geometry's unit-2 coordinates (else its
    // unit-0 coordinates).
    int iPointerUnit;
    bool bPointerIsUnit2;
};

TEST_F(OpenGLDraw, ClientArraysFollowTheGeometryExceptOnReservedUnits)
{
    // Four units: units 0 and 2 get their coordinates, unit 1 has none and is switched off, and
    // reserved unit 3 keeps its earlier enabled state. One unit: unit 1, which is client-active,
    // takes the unit-0 coordinates.
    const ArrayCase akCases[] = {
        // Coordinates in units 0 and 2; unit 3 is reserved.
        { "four units", 4, true, { true, false, true, true }, GL_TEXTURE0, 2, true },
        // One unit: only the client-active unit is touched, and stays active.
        { "one unit", 1, false, { false, true, false, false }, GL_TEXTURE1, 1, false },
    };
    for (const ArrayCase& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        OpenGLRenderer::CapabilityLimits kLimits;
        kLimits.m_iMaxTextureUnits = rkCase.iUnitLimit;
        // Limit, then detect, so the unit count is the lower of the limit and the device.
        m_spkRenderer->LimitCapabilities(kLimits);
        m_spkRenderer->DetectCapabilities();
        // Reserving unit 3 must succeed in each case; ReleaseTextureUnit at the end of the loop
        // makes that possible.
        ASSERT_EQ(3, m_spkRenderer->AllocateTextureUnit(3));
        // Puts all four units' coordinate arrays in the "before" state.
        for (int i = 0; i < 4; i++)
        {
            glClientActiveTexture(GL_TEXTURE0 + i);
            if (rkCase.bEnabledBefore)
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            else
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        glClientActiveTexture(GL_TEXTURE1);
        // A stray normal array: the mesh has no normals, so the draw must switch it off.
        glEnableClientState(GL_NORMAL_ARRAY);

        ColorRGB kWhite = ColorRGB::WHITE;
        SmartPointer<TriMesh> spkQuad = MakeQuad(0.0f, 0.0f, 8.0f, &kWhite, false);
        Vector2* akUnit2 = new Vector2[4] {};
        // Rebuilds the mesh with unit-0 coordinates and the zeroed array as unit 2, and no
        // normals.
        spkQuad->Geometry::ResetData(4, spkQuad->Vertices(), nullptr, spkQuad->Colors(),
            spkQuad->Textures0(), nullptr, akUnit2, nullptr, nullptr);
        m_spkRenderer->DrawTriMesh(spkQuad);

        EXPECT_EQ(rkCase.iClientActiveAfter, GetInteger(GL_CLIENT_ACTIVE_TEXTURE));
        EXPECT_FALSE(IsEnabled(GL_NORMAL_ARRAY));
        // The mesh has colours, so the colour array stays on.
        EXPECT_TRUE(IsEnabled(GL_COLOR_ARRAY));
        for (int i = 0; i < 4; i++)
        {
            glClientActiveTexture(GL_TEXTURE0 + i);
            EXPECT_EQ(rkCase.abEnabled[i], IsEnabled(GL_TEXTURE_COORD_ARRAY)) << "unit " << i;
        }
        glClientActiveTexture(GL_TEXTURE0 + rkCase.iPointerUnit);
        GLvoid* pvPointer = nullptr;
        glGetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &pvPointer);
        // Compares addresses: the renderer must point GL at the geometry's own arrays.
        EXPECT_EQ(rkCase.bPointerIsUnit2 ? (GLvoid*)akUnit2 : (GLvoid*)spkQuad->Textures0(),
            pvPointer);
        // Resets the client-active unit and frees unit 3 for the next case.
        glClientActiveTexture(GL_TEXTURE0);
        m_spkRenderer->ReleaseTextureUnit(3);
    }
}

struct LineCase
{
    const char* acLabel;
    bool bContiguous, bClosed;
    int iActive;
    // Lit midpoints of the sides bottom, right, top, left.
    bool abLit[4];
};

TEST_F(OpenGLDraw, PolylinesDrawSegmentsStripsAndLoopsOfTheirActiveVertices)
{
    // Segments pair vertices (0, 1) and (2, 3): bottom and top. A strip adds the right side and a
    // loop the left. A loop of three closes 2 to 0 along the diagonal, leaving top and left dark.
    // One active vertex draws nothing.
    const LineCase akCases[] = {
        { "segments", false, false, 4, { true, false, true, false } },
        { "strip", true, false, 4, { true, true, true, false } },
        { "loop", true, true, 4, { true, true, true, true } },
        { "loop of three", true, true, 3, { true, true, false, false } },
        { "one active vertex", true, true, 1, { false, false, false, false } },
    };
    // Midpoints of the sides of the rectangle 10 to 50 by 10 to 40.
    const int aiMidpoint[4][2] = { { 30, 10 }, { 50, 25 }, { 30, 40 }, { 10, 25 } };
    for (const LineCase& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        m_spkRenderer->EraseAll();
        SmartPointer<Polyline> spkLine = new Polyline(4, new Vector3[4] {
            // The half-pixel offsets put the lines on pixel centres.
            Vector3(10.5f, 10.5f, 0.0f), Vector3(50.5f, 10.5f, 0.0f),
            Vector3(50.5f, 40.5f, 0.0f), Vector3(10.5f, 40.5f, 0.0f) }, nullptr,
            new ColorRGB[4] { ColorRGB::WHITE, ColorRGB::WHITE, ColorRGB::WHITE,
            ColorRGB::WHITE }, rkCase.bClosed, rkCase.bContiguous);
        // Only the first iActive vertices take part.
        spkLine->SetActiveQuantity(rkCase.iActive);
        m_spkRenderer->DrawPolyline(spkLine);
        for (int i = 0; i < 4; i++)
        {
            int iWant = rkCase.abLit[i] ? 255 : 0;
            EXPECT_TRUE(PixelNear(aiMidpoint[i][0], aiMidpoint[i][1], iWant, iWant, iWant))
                << "side " << i;
        }
    }
}

TEST_F(OpenGLDraw, PolypointsDrawTheirActivePoints)
{
    for (int iActive : { 0, 2, 3 })
    {
        SCOPED_TRACE(::testing::Message() << iActive << " active");
        m_spkRenderer->EraseAll();
        SmartPointer<Polypoint> spkPoints = new Polypoint(3, new Vector3[3] {
            Vector3(5.5f, 5.5f, 0.0f), Vector3(60.5f, 45.5f, 0.0f),
            Vector3(33.5f, 20.5f, 0.0f) }, nullptr,
            new ColorRGB[3] { ColorRGB::WHITE, ColorRGB::WHITE, ColorRGB::WHITE });
        spkPoints->SetActiveQuantity(iActive);
        m_spkRenderer->DrawPolypoint(spkPoints);
        const int aiPoint[3][2] = { { 5, 5 }, { 60, 45 }, { 33, 20 } };
        for (int i = 0; i < 3; i++)
        {
            // Only the first iActive points are drawn; the rest stay black.
            int iWant = i < iActive ? 255 : 0;
            EXPECT_TRUE(PixelNear(aiPoint[i][0], aiPoint[i][1], iWant, iWant, iWant));
        }
    }
}

struct EraseCase
{
    const char* acLabel;
    // The erase call under test; the flags give whether it spans the whole window and which
    // buffers it clears.
    std::function<void (OpenGLRenderer&)> oErase;
    bool bWhole;
    bool bColor, bDepth, bStencil;
};

TEST_F(OpenGLDraw, EraseClearsItsBuffersInsideItsRectangle)
{
    const EraseCase akCases[] = {
        { "colour", [] (OpenGLRenderer& rk) { rk.EraseColor(10, 10, 20, 20); }, false,
          true, false, false },
        { "whole colour", [] (OpenGLRenderer& rk) { rk.EraseColor(); }, true,
          true, false, false },
        { "depth", [] (OpenGLRenderer& rk) { rk.EraseDepth(10, 10, 20, 20); }, false,
          false, true, false },
        { "whole depth", [] (OpenGLRenderer& rk) { rk.EraseDepth(); }, true,
          false, true, false },
        { "stencil", [] (OpenGLRenderer& rk) { rk.EraseStencil(10, 10, 20, 20); }, false,
          false, false, true },
        { "whole stencil", [] (OpenGLRenderer& rk) { rk.EraseStencil(); }, true,
          false, false, true },
        { "all", [] (OpenGLRenderer& rk) { rk.EraseAll(10, 10, 20, 20); }, false,
          true, true, true },
        { "whole all", [] (OpenGLRenderer& rk) { rk.EraseAll(); }, true,
          true, true, true },
    };
    for (const EraseCase& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        // Red, depth 0.25 and stencil 3 everywhere; then writes switched off.
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(0.25);
        glClearStencil(3);
        glDepthMask(GL_TRUE);
        glStencilMask(~0u);
        // Masks are opened just for this fill.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // The clear values, masks, depth test and dither are then left unlike what the erase
        // needs. The checks below show the erase sets its own and restores what it should.
        glClearDepth(1.0);
        glClearStencil(0);
        glDepthMask(GL_FALSE);
        glStencilMask(0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_DITHER);
        // The erase colour is the background colour, blue.
        m_spkRenderer->SetBackgroundColor(ColorRGB(0.0f, 0.0f, 1.0f));

        rkCase.oErase(*m_spkRenderer);

        for (bool bInside : { true, false })
        {
            // (15, 15) lies inside the erased rectangle and (40, 40) outside it.
            int iX = bInside ? 15 : 40, iY = bInside ? 15 : 40;
            bool bErased = bInside || rkCase.bWhole;
            bool bBlue = bErased && rkCase.bColor;
            // Blue where the colour was erased, otherwise still the red fill.
            EXPECT_TRUE(PixelNear(iX, iY, bBlue ? 0 : 255, 0, bBlue ? 255 : 0));
            GLfloat fDepth = -1.0f;
            glReadPixels(iX, iY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &fDepth);
            EXPECT_NEAR(bErased && rkCase.bDepth ? 1.0f : 0.25f, fDepth, 1e-3f);
            GLubyte ucStencil = 99;
            glReadPixels(iX, iY, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &ucStencil);
            // Stencil reads 0 where erased and keeps 3 elsewhere.
            EXPECT_EQ(bErased && rkCase.bStencil ? 0 : 3, ucStencil);
        }
        // The scissor is off afterwards, and dither is on even though it was disabled before the
        // erase.
        EXPECT_FALSE(IsEnabled(GL_SCISSOR_TEST));
        EXPECT_TRUE(IsEnabled(GL_DITHER));
        // The depth test and depth writes end on after a depth erase and stay off otherwise.
        EXPECT_EQ(rkCase.bDepth, IsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(rkCase.bDepth ? GL_TRUE : GL_FALSE, GetInteger(GL_DEPTH_WRITEMASK));
        // Only the low eight bits are checked, enough for an 8-bit stencil buffer.
        EXPECT_EQ(rkCase.bStencil ? 0xFF : 0, GetInteger(GL_STENCIL_WRITEMASK) & 0xFF);
    }
}

TEST_F(OpenGLDraw, AnImageBufferFillsTheWindowTopRowFirst)
{
    // Red rises to the right, green downwards from the top row.
    std::vector<unsigned char> kBuffer(3 * WIDTH * HEIGHT);
    // Buffer row 0 is the top of the window.
    for (int iRow = 0; iRow < HEIGHT; iRow++)
    {
        for (int iX = 0; iX < WIDTH; iX++)
        {
            unsigned char* aucPixel = &kBuffer[3 * (iRow * WIDTH + iX)];
            // The byte order per pixel is blue, green, red, as the probe below reads it.
            aucPixel[0] = 77;
            aucPixel[1] = (unsigned char)(5 * iRow);
            aucPixel[2] = (unsigned char)(3 * iX);
        }
    }

    // A depth test that fails every fragment, and lighting: both are off for
    // the image and back on afterwards.
    glEnable(GL_DEPTH_TEST);
    // Depth cleared to 0 with GL_LESS rejects every fragment. The image still shows, so the image
    // draw bypasses the depth test.
    glDepthFunc(GL_LESS);
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    GLfloat afProjection[16], afModelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, afProjection);
    glGetFloatv(GL_MODELVIEW_MATRIX, afModelview);

    m_spkRenderer->DrawImageBuffer(kBuffer.data());

    const int aiProbe[][2] = { { 0, HEIGHT - 1 }, { WIDTH - 1, 0 }, { 33, 20 }, { 1, 1 } };
    for (const auto& riProbe : aiProbe)
    {
        // Window rows count from the bottom, so buffer row = HEIGHT - 1 - y. Example: (0, HEIGHT -
        // 1) is buffer row 0.
        int iRow = HEIGHT - 1 - riProbe[1];
        EXPECT_TRUE(PixelNear(riProbe[0], riProbe[1], 3 * riProbe[0], 5 * iRow, 77, 0));
    }
    // The depth test and lighting are back on, and texturing is still off.
    EXPECT_TRUE(IsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(IsEnabled(GL_LIGHTING));
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(GL_MODELVIEW, GetInteger(GL_MATRIX_MODE));
    ExpectMatrix(GL_PROJECTION_MATRIX, afProjection);
    ExpectMatrix(GL_MODELVIEW_MATRIX, afModelview);
    // The pixel zoom is left at 1 on both axes.
    GLfloat afZoom[2] = {};
    glGetFloatv(GL_ZOOM_X, &afZoom[0]);
    glGetFloatv(GL_ZOOM_Y, &afZoom[1]);
    EXPECT_EQ(1.0f, afZoom[0]);
    EXPECT_EQ(1.0f, afZoom[1]);

    // No buffer, no drawing.
    m_spkRenderer->EraseColor();
    m_spkRenderer->DrawImageBuffer(nullptr);
    EXPECT_TRUE(PixelNear(33, 20, 0, 0, 0));
}

}
