#include "GLFixture.h"
#include "ZylScreenPolygon.h"
#include "ZylTriMesh.h"
#include <vector>

using namespace Zyl;
using ZylTest::GLFixture;

namespace
{

class ScreenPolygonDraw : public GLFixture
{
protected:
    void SetUp () override
    {
        GLFixture::SetUp();
        m_spkRenderer->SetBackgroundColor(ColorRGB::BLACK);
        m_spkRenderer->EraseAll();
        LoadPixelView();
    }

    static std::vector<float> GetMatrix (GLenum eMatrix)
    {
        std::vector<float> kMatrix(16);
        glGetFloatv(eMatrix, kMatrix.data());
        return kMatrix;
    }
};

// A green right triangle over the window fractions (0.25, 0.2), (0.75, 0.2)
// and (0.25, 0.8): its long side runs from the lower right to the upper left.
SmartPointer<TriMesh> MakeCornerTriangle ()
{
    ColorRGB kGreen(0.0f, 1.0f, 0.0f);
    return new TriMesh(3, new Vector3[3] { Vector3(0.25f, 0.2f, 0.0f),
            Vector3(0.75f, 0.2f, 0.0f), Vector3(0.25f, 0.8f, 0.0f) },
        nullptr, new ColorRGB[3] { kGreen, kGreen, kGreen }, nullptr, 1,
        new int[3] { 0, 1, 2 });
}

}

TEST_F(ScreenPolygonDraw, ThePolygonCoversTheWindowFractionsItsVerticesName)
{
    // A view and a mesh transform that would take any world-space drawing
    // far out of the window.
    glTranslatef(0.0f, 500.0f, 0.0f);
    std::vector<float> kProjection = GetMatrix(GL_PROJECTION_MATRIX);
    std::vector<float> kModelview = GetMatrix(GL_MODELVIEW_MATRIX);
    SmartPointer<TriMesh> spkMesh = MakeCornerTriangle();
    spkMesh->WorldTranslate() = Vector3(3.0f, 3.0f, 0.0f);
    spkMesh->WorldScale() = 4.0f;
    SmartPointer<ScreenPolygon> spkPolygon = new ScreenPolygon;
    spkPolygon->SetMesh(spkMesh);

    m_spkRenderer->DrawScreenPolygon(spkPolygon);

    // The window is 66 x 50: the triangle spans x 16.5 to 49.5, y 10 to 40.
    struct Probe { int iX, iY; bool bInside; };
    const Probe akProbes[] = {
        { 18, 12, true },       // near the right-angle corner
        { 46, 12, true },       // near the lower right corner
        { 18, 37, true },       // near the upper left corner
        { 30, 20, true },
        { 45, 35, false },      // beyond the long side
        { 40, 30, false },
        { 14, 20, false },      // left of the triangle
        { 30, 8, false },       // below it
    };
    for (const Probe& rkProbe : akProbes)
    {
        EXPECT_TRUE(rkProbe.bInside ? PixelNear(rkProbe.iX, rkProbe.iY, 0, 255, 0)
            : PixelNear(rkProbe.iX, rkProbe.iY, 0, 0, 0));
    }

    EXPECT_EQ(GL_MODELVIEW, GetInteger(GL_MATRIX_MODE));
    EXPECT_EQ(kProjection, GetMatrix(GL_PROJECTION_MATRIX));
    EXPECT_EQ(kModelview, GetMatrix(GL_MODELVIEW_MATRIX));
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

TEST_F(ScreenPolygonDraw, APolygonWithoutAMeshDrawsNothing)
{
    SmartPointer<ScreenPolygon> spkPolygon = new ScreenPolygon;
    m_spkRenderer->DrawScreenPolygon(spkPolygon);
    m_spkRenderer->DrawScreenPolygon(nullptr);

    for (int iY = 0; iY < HEIGHT; iY += 7)
    {
        for (int iX = 0; iX < WIDTH; iX += 7)
            EXPECT_TRUE(PixelNear(iX, iY, 0, 0, 0));
    }
    EXPECT_EQ(GL_MODELVIEW, GetInteger(GL_MATRIX_MODE));
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}
