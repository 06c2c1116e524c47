/*
 * Tests the Bezier patch classes (triangle, rectangle and cylinder, each in degrees 2 and 3)
 * against the control arrays they index and the triangle meshes they tessellate into. Helpers
 * build patches whose control value k sits at element iFirst + 2k of the control arrays, a gently
 * curved control net, and a reference that evaluates the Bernstein form directly. GridParameters
 * lists grid points in the patches' local vertex order, so mesh vertex i can be compared with the
 * reference at the i-th (u, v). Each TEST builds its own patches and meshes. The tests cover
 * vertex and triangle counts, which part of a shared mesh a patch writes, exact triangle lists,
 * grid values and normals, flat nets, crack-free shared edges, printed trees, streaming and the
 * loader's checks on records.
 */
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylBezierCylinder2.h"
#include "ZylBezierCylinder3.h"
#include "ZylBezierRectangle2.h"
#include "ZylBezierRectangle3.h"
#include "ZylBezierTriangle2.h"
#include "ZylBezierTriangle3.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace Zyl;

namespace
{

// The numbers must equal what GetPatchKind reports, since the counts test compares the two
// directly.
enum Kind
{
    TRIANGLE = 0,
    RECTANGLE = 1,
    CYLINDER = 2
};

// A concrete patch class as the tests see it.
struct PatchClass
{
    const char* acLabel;
    Kind eKind;
    int iDegree;
    // Rows of the cylinder grid at tessellation are 2^iCylinderLevel apart in v; only cylinder
    // entries use it and the others hold 0.
    int iCylinderLevel;
};

// The stream samples and the stream test pick entries 1 to 5 by position, so the order of this
// table matters to them.
const PatchClass g_akClasses[] = {
    { "BezierTriangle2", TRIANGLE, 2, 0 },
    { "BezierTriangle3", TRIANGLE, 3, 0 },
    { "BezierRectangle2", RECTANGLE, 2, 0 },
    { "BezierRectangle3", RECTANGLE, 3, 0 },
    { "BezierCylinder2", CYLINDER, 2, 2 },
    { "BezierCylinder3", CYLINDER, 3, 1 },
};

// Number of control values in one patch of the kind: a triangle has 6 at degree 2 and 10 at degree
// 3, a rectangle has 9 and 16, and a cylinder has two curves of d + 1, so 6 and 8.
int ControlQuantity (Kind eKind, int iDegree)
{
    switch (eKind)
    {
    case TRIANGLE: return (iDegree + 1) * (iDegree + 2) / 2;
    case RECTANGLE: return (iDegree + 1) * (iDegree + 1);
    // Every value other than TRIANGLE and RECTANGLE lands here, so only CYLINDER should reach it.
    default: return 2 * (iDegree + 1);
    }
}

// Control number (or grid number) of column i, row j of a triangular net
// with n + 1 values in row 0.
int TriangleNumber (int n, int i, int j)
{
    // Rows before j hold (n + 1) + n + ... + (n - j + 2) values, which sum to j(2n + 3 - j) / 2.
    // With n = 3, row 1 starts at 4 and row 2 at 7, and (0, 3) is 9.
    return j * (2 * n + 3 - j) / 2 + i;
}

// Any degree other than 2 gives the cubic class. iCylinderLevel is passed on only for cylinders.
BezierPatch* MakePatch (Kind eKind, int iDegree, int iCylinderLevel, std::vector<int> kIndex)
{
    // The index array is copied into a fresh heap array that goes to the patch constructor and is
    // not freed here.
    int* aiIndex = new int[kIndex.size()];
    std::copy(kIndex.begin(), kIndex.end(), aiIndex);
    switch (eKind)
    {
    case TRIANGLE:
        return iDegree == 2 ? (BezierPatch*)new BezierTriangle2(aiIndex)
            : new BezierTriangle3(aiIndex);
    case RECTANGLE:
        return iDegree == 2 ? (BezierPatch*)new BezierRectangle2(aiIndex)
            : new BezierRectangle3(aiIndex);
    default:
        return iDegree == 2 ? (BezierPatch*)new BezierCylinder2(iCylinderLevel, aiIndex)
            : new BezierCylinder3(iCylinderLevel, aiIndex);
    }
}

// The patch of a class whose control value k is element iFirst + 2k of the
// control arrays, so that the index indirection is exercised.
BezierPatch* MakeSpreadPatch (const PatchClass& rkClass, int iFirst = 1)
{
    std::vector<int> kIndex;
    // For a cubic cylinder with iFirst = 1 the indices are 1, 3, ..., 15. The slots between them
    // hold filler, so a patch that ignored its indices would read wrong values.
    for (int k = 0; k < ControlQuantity(rkClass.eKind, rkClass.iDegree); k++)
        kIndex.push_back(iFirst + 2 * k);
    return MakePatch(rkClass.eKind, rkClass.iDegree, rkClass.iCylinderLevel, kIndex);
}

// A mesh with room for the given counts and the chosen arrays, every value
// preset to a marker so that writes outside a patch's range show.
TriMesh* MakeTarget (int iVertices, int iTriangles, bool bFull)
{
    // Tessellate is expected to overwrite this value inside its range. The counts test checks the
    // first component of each array against it.
    const float fMark = 777.0f;
    Vector3* akVertex = new Vector3[iVertices];
    // Without bFull the mesh gets no normal, colour or texture arrays. The positions-only test
    // relies on these staying null.
    Vector3* akNormal = bFull ? new Vector3[iVertices] : nullptr;
    ColorRGB* akColor = bFull ? new ColorRGB[iVertices] : nullptr;
    Vector2* akTexture = bFull ? new Vector2[iVertices] : nullptr;
    for (int i = 0; i < iVertices; i++)
    {
        akVertex[i] = Vector3(fMark, fMark, fMark);
        if (bFull)
        {
            akNormal[i] = akVertex[i];
            akColor[i] = ColorRGB(fMark, fMark, fMark);
            akTexture[i] = Vector2(fMark, fMark);
        }
    }
    int* aiIndex = new int[3 * (size_t)iTriangles];
    // -7 is never a valid local vertex number, so any index left at it shows that no triangle was
    // written there.
    std::fill(aiIndex, aiIndex + 3 * iTriangles, -7);
    return new TriMesh(iVertices, akVertex, akNormal, akColor, akTexture, iTriangles, aiIndex);
}

// Control arrays of a gently curved sheet over the unit square: value k
// sits above its net's parametric place, moved a little, so that every
// patch is regular and not planar. Colours and texture coordinates vary
// freely.
struct ControlNet
{
    std::vector<Vector3> kPoint;
    std::vector<ColorRGB> kColor;
    std::vector<Vector2> kTexture;
};

// A fixed, repeatable value in [-1, 1] for control value k. Different m give different-looking
// sequences, so each component varies on its own.
float Wobble (int k, int m)
{
    return (float)std::sin(12.9898 * k + 78.233 * m + 0.5);
}

// The parametric place (u, v) of control value k of a class's net.
std::array<double, 2> ControlPlace (Kind eKind, int iDegree, int k)
{
    // Rectangle control k = j(d + 1) + i maps to (i / d, j / d); for example d = 3 and k = 5 give
    // (1/3, 1/3).
    double d = iDegree;
    if (eKind == RECTANGLE)
        return { (k % (iDegree + 1)) / d, (k / (iDegree + 1)) / d };
    // Cylinder curve A (k <= d) lies at v = 0 and curve B at v = 1. For d = 3, k = 5 is (1/3, 1).
    if (eKind == CYLINDER)
        return { (k % (iDegree + 1)) / d, (double)(k / (iDegree + 1)) };
    // Triangle places are found by searching for the (i, j) whose TriangleNumber is k.
    for (int j = 0; j <= iDegree; j++)
    {
        for (int i = 0; i + j <= iDegree; i++)
        {
            if (TriangleNumber(iDegree, i, j) == k)
                return { i / d, j / d };
        }
    }
    // Only reached when k is outside the net.
    return { 0.0, 0.0 };
}

ControlNet MakeCurvedNet (const PatchClass& rkClass, int iFirst = 1)
{
    int iQuantity = ControlQuantity(rkClass.eKind, rkClass.iDegree);
    ControlNet kNet;
    // The size iFirst + 2q holds the last used slot iFirst + 2(q - 1) with one to spare. Slots
    // that no patch should read keep -50, which would visibly spoil any result that read them.
    kNet.kPoint.assign((size_t)(iFirst + 2 * iQuantity), Vector3(-50.0f, -50.0f, -50.0f));
    kNet.kColor.assign(kNet.kPoint.size(), ColorRGB(-50.0f, -50.0f, -50.0f));
    kNet.kTexture.assign(kNet.kPoint.size(), Vector2(-50.0f, -50.0f));
    for (int k = 0; k < iQuantity; k++)
    {
        std::array<double, 2> kPlace = ControlPlace(rkClass.eKind, rkClass.iDegree, k);
        size_t i = (size_t)(iFirst + 2 * k);
        // The point stays within 0.05 of (u, v) in x and y and has a height of at most 0.3. This
        // keeps the sheet regular but not planar, so normals are well defined and vary.
        kNet.kPoint[i] = Vector3((float)kPlace[0] + 0.05f * Wobble(k, 1),
            (float)kPlace[1] + 0.05f * Wobble(k, 2), 0.3f * Wobble(k, 3));
        kNet.kColor[i] = ColorRGB(0.5f + 0.5f * Wobble(k, 4), 0.5f + 0.5f * Wobble(k, 5),
            0.5f + 0.5f * Wobble(k, 6));
        // Texture coordinates range over [-2, 2], which is why the texture tolerance in the grid
        // test is wider than the others.
        kNet.kTexture[i] = Vector2(2.0f * Wobble(k, 7), 2.0f * Wobble(k, 8));
    }
    return kNet;
}

// Computed as a running product so that each step stays exact for the small n used here. For
// Binomial(3, 2): 1·2/1 = 2, then 2·3/2 = 3.
double Binomial (int n, int k)
{
    double dResult = 1.0;
    for (int i = 1; i <= k; i++)
        dResult = dResult * (n - k + i) / i;
    return dResult;
}

double Bernstein (int d, int i, double t)
{
    // std::pow(0, 0) is 1, so the corner values at t = 0 and t = 1 come out as exactly one control
    // value.
    return Binomial(d, i) * std::pow(t, i) * std::pow(1.0 - t, d - i);
}

// The patch polynomial at (u, v) of one component, control value k given
// by the function, evaluated in the Bernstein form.
double Evaluate (Kind eKind, int d, double u, double v, const std::function<double(int)>& rkQ)
{
    // The control numbering matches ControlPlace and TriangleNumber, so rkQ(k) is the value the
    // patch reads as its k-th control value.
    double dSum = 0.0;
    if (eKind == RECTANGLE)
    {
        // Tensor product: control j(d + 1) + i is weighted by B_i(u)·B_j(v).
        for (int j = 0; j <= d; j++)
        {
            for (int i = 0; i <= d; i++)
                dSum += Bernstein(d, i, u) * Bernstein(d, j, v) * rkQ(j * (d + 1) + i);
        }
    }
    else if (eKind == CYLINDER)
    {
        // The cylinder is a degree-d curve in u and linear in v. It blends curve A (controls 0..d)
        // and curve B (controls d + 1..2d + 1).
        for (int i = 0; i <= d; i++)
            dSum += Bernstein(d, i, u) * ((1.0 - v) * rkQ(i) + v * rkQ(d + 1 + i));
    }
    else
    {
        // Barycentric weight of the third corner. Outside the triangle it becomes negative, but
        // the polynomial is still defined there, which Normal relies on.
        double w = 1.0 - u - v;
        for (int j = 0; j <= d; j++)
        {
            for (int i = 0; i + j <= d; i++)
            {
                // The trinomial coefficient d! / (i! j! (d - i - j)!) is written as C(d, j)·C(d -
                // j, i). For d = 3 and i = j = 1 that is 3·2 = 6.
                double dCoefficient = Binomial(d, j) * Binomial(d - j, i);
                dSum += dCoefficient * std::pow(u, i) * std::pow(v, j) * std::pow(w, d - i - j)
                    * rkQ(TriangleNumber(d, i, j));
            }
        }
    }
    return dSum;
}

// The parameters (u, v) of each local grid point at a level.
std::vector<std::array<double, 2>> GridParameters (Kind eKind, int iLevel, int iCylinderLevel)
{
    // n intervals per side at the level, so level 2 gives a 5 × 5 rectangle grid.
    int n = 1 << iLevel;
    std::vector<std::array<double, 2>> kParameters;
    // Triangle rows shrink by one each step, in the same order as TriangleNumber. At level 1 the
    // six points are (0,0), (.5,0), (1,0), (0,.5), (.5,.5) and (0,1).
    if (eKind == TRIANGLE)
    {
        for (int j = 0; j <= n; j++)
        {
            for (int i = 0; i + j <= n; i++)
                kParameters.push_back({ (double)i / n, (double)j / n });
        }
        return kParameters;
    }
    // Cylinder rows depend only on the cylinder level. For c = 0 at level 1 there are (2 + 1)·(1 +
    // 1) = 6 points, as in the counts table.
    int iRows = eKind == CYLINDER ? 1 << iCylinderLevel : n;
    for (int j = 0; j <= iRows; j++)
    {
        for (int i = 0; i <= n; i++)
            kParameters.push_back({ (double)i / n, (double)j / iRows });
    }
    return kParameters;
}

// The reference surface of a class over its control arrays.
struct Reference
{
    // Both members are references, so the class and the net must outlive the Reference.
    const PatchClass& rkClass;
    const ControlNet& rkNet;
    int iFirst;

    // Reads component c of element iFirst + 2k, the same spreading that MakeSpreadPatch gives the
    // patch's indices.
    template <class T>
    std::function<double(int)> Component (const std::vector<T>& rkValues, int c) const
    {
        // The lambda captures this and rkValues by reference. The returned function is only usable
        // while both live, which holds because each caller passes it straight to Evaluate.
        return [this, &rkValues, c] (int k) {
            return (double)rkValues[(size_t)(iFirst + 2 * k)][c];
        };
    }

    std::array<double, 3> Point (double u, double v) const
    {
        std::array<double, 3> kPoint;
        for (int c = 0; c < 3; c++)
            kPoint[c] = Evaluate(rkClass.eKind, rkClass.iDegree, u, v, Component(rkNet.kPoint, c));
        return kPoint;
    }

    // The unit normal from central differences of the polynomial, which
    // extends past the patch's own domain.
    std::array<double, 3> Normal (double u, double v) const
    {
        // The differences are not divided by 2h, because only their direction matters once the
        // cross product is normalised.
        const double h = 1e-5;
        std::array<double, 3> kU, kV;
        std::array<double, 3> kU0 = Point(u - h, v), kU1 = Point(u + h, v);
        std::array<double, 3> kV0 = Point(u, v - h), kV1 = Point(u, v + h);
        for (int c = 0; c < 3; c++)
        {
            kU[c] = kU1[c] - kU0[c];
            kV[c] = kV1[c] - kV0[c];
        }
        // Cross product of the u and v tangents, so the normal points to the side where u, v turn
        // counter-clockwise.
        std::array<double, 3> kN = { kU[1] * kV[2] - kU[2] * kV[1], kU[2] * kV[0] - kU[0] * kV[2],
            kU[0] * kV[1] - kU[1] * kV[0] };
        double dLength = std::sqrt(kN[0] * kN[0] + kN[1] * kN[1] + kN[2] * kN[2]);
        for (double& rdValue : kN)
            rdValue /= dLength;
        return kN;
    }
};

// T is indexed with int, so the same check serves Vector3, Vector2 and ColorRGB values.
template <class T, size_t N>
void ExpectNear (const std::array<double, N>& rkExpected, const T& rkActual, double dTolerance,
    const char* acWhat, int iVertex)
{
    for (size_t c = 0; c < N; c++)
    {
        EXPECT_NEAR(rkExpected[c], rkActual[(int)c], dTolerance)
            << acWhat << " of vertex " << iVertex << " [" << c << "]";
    }
}

// Tessellates a patch alone into a mesh made for it.
SmartPointer<TriMesh> TessellateAlone (const BezierPatch& rkPatch, int iLevel,
    const ControlNet& rkNet, bool bFullMesh)
{
    // The mesh is sized exactly for the patch at this level and filled from 0. With bFullMesh
    // false the patch still receives the colour and texture arrays, but the mesh has none to
    // write.
    SmartPointer<TriMesh> spkMesh = MakeTarget(rkPatch.GetVertexQuantity(iLevel),
        rkPatch.GetTriangleQuantity(iLevel), bFullMesh);
    int iVertexStart = 0, iTriangleStart = 0;
    rkPatch.Tessellate(iLevel, rkNet.kPoint.data(), rkNet.kColor.data(), rkNet.kTexture.data(),
        spkMesh, iVertexStart, iTriangleStart);
    return spkMesh;
}

}

TEST(BezierPatch, CountsAndStartsByClassAndLevel)
{
    // { vertices, triangles } at levels 0 to 3.
    struct Case
    {
        const char* acLabel;
        Kind eKind;
        int iCylinderLevel;
        // Count formulas with n = 2^level: a triangle has (n+1)(n+2)/2 vertices and n² triangles,
        // a rectangle (n+1)² and 2n², and a cylinder (n+1)(2^c+1) and 2n·2^c. For example, c = 1
        // at level 2 gives 5·3 = 15 and 16.
        int aaiCount[4][2];
    };
    const Case akCases[] = {
        { "triangle", TRIANGLE, 0, { { 3, 1 }, { 6, 4 }, { 15, 16 }, { 45, 64 } } },
        { "rectangle", RECTANGLE, 0, { { 4, 2 }, { 9, 8 }, { 25, 32 }, { 81, 128 } } },
        { "cylinder c = 0", CYLINDER, 0, { { 4, 2 }, { 6, 4 }, { 10, 8 }, { 18, 16 } } },
        { "cylinder c = 1", CYLINDER, 1, { { 6, 4 }, { 9, 8 }, { 15, 16 }, { 27, 32 } } },
    };
    // Non-zero starts put marked slots before the patch's range. Two more slots after it also
    // catch writes past the end.
    const int iVertexStart = 3, iTriangleStart = 2;
    for (const Case& rkCase : akCases)
    {
        // Both degrees share one row of counts, because the grid size does not depend on the
        // degree.
        for (int iDegree = 2; iDegree <= 3; iDegree++)
        {
            PatchClass kClass = { rkCase.acLabel, rkCase.eKind, iDegree, rkCase.iCylinderLevel };
            SmartPointer<BezierPatch> spkPatch = MakeSpreadPatch(kClass);
            ControlNet kNet = MakeCurvedNet(kClass);
            EXPECT_EQ((int)rkCase.eKind, spkPatch->GetPatchKind());
            for (int iLevel = 0; iLevel < 4; iLevel++)
            {
                SCOPED_TRACE(std::string(rkCase.acLabel) + " degree " + std::to_string(iDegree)
                    + " level " + std::to_string(iLevel));
                int iVertices = rkCase.aaiCount[iLevel][0];
                int iTriangles = rkCase.aaiCount[iLevel][1];
                ASSERT_EQ(iVertices, spkPatch->GetVertexQuantity(iLevel));
                ASSERT_EQ(iTriangles, spkPatch->GetTriangleQuantity(iLevel));

                // The patch writes only its own range, after whatever came
                // before it in the mesh.
                SmartPointer<TriMesh> spkMesh = MakeTarget(iVertexStart + iVertices + 2,
                    iTriangleStart + iTriangles + 2, true);
                // Tessellate takes the starts by reference and advances them past what it wrote,
                // as the next two checks confirm.
                int iVertexAt = iVertexStart, iTriangleAt = iTriangleStart;
                spkPatch->Tessellate(iLevel, kNet.kPoint.data(), kNet.kColor.data(),
                    kNet.kTexture.data(), spkMesh, iVertexAt, iTriangleAt);
                EXPECT_EQ(iVertexStart + iVertices, iVertexAt);
                EXPECT_EQ(iTriangleStart + iTriangles, iTriangleAt);
                for (int i = 0; i < spkMesh->VertexQuantity(); i++)
                {
                    bool bInside = i >= iVertexStart && i < iVertexAt;
                    // Only the first component of each vertex, normal, colour and texture is
                    // compared with the marker.
                    for (const float* afValue : { &spkMesh->Vertices()[i][0],
                             &spkMesh->Normals()[i][0], &spkMesh->Colors()[i][0],
                             &spkMesh->Textures0()[i][0] })
                    {
                        EXPECT_EQ(bInside, afValue[0] != 777.0f) << "vertex " << i;
                    }
                }
                const int* aiIndex = spkMesh->TriangleIndices();
                for (int i = 0; i < 3 * spkMesh->TriangleQuantity(); i++)
                {
                    bool bInside = i >= 3 * iTriangleStart && i < 3 * iTriangleAt;
                    if (bInside)
                    {
                        // Triangle indices are local to the patch, in [0, iVertices), and are not
                        // offset by iVertexStart.
                        EXPECT_TRUE(aiIndex[i] >= 0 && aiIndex[i] < iVertices) << "index " << i;
                    }
                    else
                    {
                        EXPECT_EQ(-7, aiIndex[i]) << "index " << i;
                    }
                }
            }
        }
    }
}

// Each grid square becomes (a, a+1, c) then (a+1, c+1, c), where c is the point above a. The
// triangle grid adds the up-pointing triangle and then, where there is room, the down-pointing
// one. For the level-1 triangle, rows (0,1,2), (3,4), (5) give 0,1,3; 1,4,3; 1,2,4; 3,4,5.
TEST(BezierPatch, TriangleListsOfSmallGrids)
{
    struct Case
    {
        const char* acLabel;
        Kind eKind;
        int iLevel;
        int iCylinderLevel;
        std::vector<int> kTriangles;
    };
    const Case akCases[] = {
        { "triangle, level 0", TRIANGLE, 0, 0, { 0, 1, 2 } },
        { "triangle, level 1", TRIANGLE, 1, 0, { 0, 1, 3, 1, 4, 3, 1, 2, 4, 3, 4, 5 } },
        { "rectangle, level 0", RECTANGLE, 0, 0, { 0, 1, 2, 1, 3, 2 } },
        { "rectangle, level 1", RECTANGLE, 1, 0,
          { 0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4, 3, 4, 6, 4, 7, 6, 4, 5, 7, 5, 8, 7 } },
        { "cylinder, level 0, cylinder level 1", CYLINDER, 0, 1,
          { 0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4 } },
        { "cylinder, level 1, cylinder level 0", CYLINDER, 1, 0,
          { 0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4 } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        // Every case uses degree 3; the triangle lists depend only on the kind and levels.
        PatchClass kClass = { rkCase.acLabel, rkCase.eKind, 3, rkCase.iCylinderLevel };
        SmartPointer<BezierPatch> spkPatch = MakeSpreadPatch(kClass);
        SmartPointer<TriMesh> spkMesh = TessellateAlone(*spkPatch, rkCase.iLevel,
            MakeCurvedNet(kClass), false);
        const int* aiIndex = spkMesh->TriangleIndices();
        // Compares the whole list, so both the order of the triangles and the order of their
        // vertices are fixed.
        EXPECT_EQ(rkCase.kTriangles,
            std::vector<int>(aiIndex, aiIndex + 3 * spkMesh->TriangleQuantity()));
    }
}

// Compares every grid point of every class at levels 0 to 3 with the Bernstein reference.
// Tolerances are 2e-5 for positions and colours, 1e-4 for finite-difference normals, and 5e-5 for
// textures whose values reach ±2.
TEST(BezierPatch, GridPointsAreThePolynomialWithItsNormalsColoursAndTextures)
{
    for (const PatchClass& rkClass : g_akClasses)
    {
        ControlNet kNet = MakeCurvedNet(rkClass);
        Reference kReference = { rkClass, kNet, 1 };
        SmartPointer<BezierPatch> spkPatch = MakeSpreadPatch(rkClass);
        for (int iLevel = 0; iLevel <= 3; iLevel++)
        {
            SCOPED_TRACE(std::string(rkClass.acLabel) + " level " + std::to_string(iLevel));
            SmartPointer<TriMesh> spkMesh = TessellateAlone(*spkPatch, iLevel, kNet, true);
            std::vector<std::array<double, 2>> kParameters =
                GridParameters(rkClass.eKind, iLevel, rkClass.iCylinderLevel);
            // Equal counts, with vertex i compared to the i-th parameter, require the patch to
            // number its grid row by row in GridParameters order.
            ASSERT_EQ((int)kParameters.size(), spkMesh->VertexQuantity());
            for (int i = 0; i < spkMesh->VertexQuantity(); i++)
            {
                double u = kParameters[(size_t)i][0], v = kParameters[(size_t)i][1];
                ExpectNear(kReference.Point(u, v), spkMesh->Vertices()[i], 2e-5, "position", i);
                ExpectNear(kReference.Normal(u, v), spkMesh->Normals()[i], 1e-4, "normal", i);
                std::array<double, 3> kColor;
                for (int c = 0; c < 3; c++)
                {
                    kColor[c] = Evaluate(rkClass.eKind, rkClass.iDegree, u, v,
                        kReference.Component(kNet.kColor, c));
                }
                ExpectNear(kColor, spkMesh->Colors()[i], 2e-5, "colour", i);
                std::array<double, 2> kTexture;
                for (int c = 0; c < 2; c++)
                {
                    kTexture[c] = Evaluate(rkClass.eKind, rkClass.iDegree, u, v,
                        kReference.Component(kNet.kTexture, c));
                }
                ExpectNear(kTexture, spkMesh->Textures0()[i], 5e-5, "texture", i);
            }

            // Every triangle faces the side its vertex normals point to.
            for (int t = 0; t < spkMesh->TriangleQuantity(); t++)
            {
                int i0, i1, i2;
                spkMesh->GetTriangle(t, i0, i1, i2);
                const Vector3* akV = spkMesh->Vertices();
                Vector3 kFace = (akV[i1] - akV[i0]).Cross(akV[i2] - akV[i0]);
                for (int i : { i0, i1, i2 })
                    EXPECT_GT(kFace.Dot(spkMesh->Normals()[i]), 0.0f) << "triangle " << t;
            }
        }
    }
}

// Level 2 only. Tessellate must write positions and leave a mesh without other arrays as it is.
TEST(BezierPatch, MeshWithPositionsOnlyGetsPositionsOnly)
{
    for (const PatchClass& rkClass : g_akClasses)
    {
        SCOPED_TRACE(rkClass.acLabel);
        ControlNet kNet = MakeCurvedNet(rkClass);
        Reference kReference = { rkClass, kNet, 1 };
        SmartPointer<BezierPatch> spkPatch = MakeSpreadPatch(rkClass);
        SmartPointer<TriMesh> spkMesh = TessellateAlone(*spkPatch, 2, kNet, false);
        EXPECT_EQ(nullptr, spkMesh->Normals());
        EXPECT_EQ(nullptr, spkMesh->Colors());
        EXPECT_EQ(nullptr, spkMesh->Textures0());
        std::vector<std::array<double, 2>> kParameters =
            GridParameters(rkClass.eKind, 2, rkClass.iCylinderLevel);
        for (int i = 0; i < spkMesh->VertexQuantity(); i++)
        {
            ExpectNear(kReference.Point(kParameters[(size_t)i][0], kParameters[(size_t)i][1]),
                spkMesh->Vertices()[i], 2e-5, "position", i);
        }
    }
}

// A control net placed at the affine image O + u·E1 + v·E2 of its parametric places reproduces
// that affine map. Every grid point must therefore lie at the map of its (u, v) and share the
// normal E1 × E2 normalised.
TEST(BezierPatch, FlatNetGivesPointsInItsPlaneAndOneNormal)
{
    // The plane through O spanned by E1 (along u) and E2 (along v).
    const Vector3 kOrigin(1.0f, -2.0f, 0.5f);
    const Vector3 kE1(2.0f, 0.5f, 1.0f), kE2(-0.5f, 1.5f, 0.25f);
    Vector3 kUnitNormal = kE1.NormalizedCross(kE2);
    for (const PatchClass& rkClass : g_akClasses)
    {
        int iQuantity = ControlQuantity(rkClass.eKind, rkClass.iDegree);
        ControlNet kNet;
        // Sized 1 + 2q so that the spread indices with iFirst = 1 land on set points. The unused
        // slots stay at zero.
        kNet.kPoint.assign((size_t)(1 + 2 * iQuantity), Vector3::ZERO);
        for (int k = 0; k < iQuantity; k++)
        {
            std::array<double, 2> kPlace = ControlPlace(rkClass.eKind, rkClass.iDegree, k);
            kNet.kPoint[(size_t)(1 + 2 * k)] = kOrigin + (float)kPlace[0] * kE1
                + (float)kPlace[1] * kE2;
        }
        SmartPointer<BezierPatch> spkPatch = MakeSpreadPatch(rkClass);
        for (int iLevel = 0; iLevel <= 3; iLevel++)
        {
            SCOPED_TRACE(std::string(rkClass.acLabel) + " level " + std::to_string(iLevel));
            SmartPointer<TriMesh> spkMesh = MakeTarget(spkPatch->GetVertexQuantity(iLevel),
                spkPatch->GetTriangleQuantity(iLevel), false);
            // The mesh gets a normal array but no colours or textures. Tessellate is also given
            // null colour and texture inputs, so normals are computed with neither.
            spkMesh->ResetData(spkMesh->VertexQuantity(), spkMesh->Vertices(),
                new Vector3[(size_t)spkMesh->VertexQuantity()], nullptr, nullptr,
                spkMesh->TriangleQuantity(), spkMesh->TriangleIndices(), nullptr, nullptr,
                nullptr, nullptr);
            int iVertexStart = 0, iTriangleStart = 0;
            spkPatch->Tessellate(iLevel, kNet.kPoint.data(), nullptr, nullptr, spkMesh,
                iVertexStart, iTriangleStart);

            std::vector<std::array<double, 2>> kParameters =
                GridParameters(rkClass.eKind, iLevel, rkClass.iCylinderLevel);
            for (int i = 0; i < spkMesh->VertexQuantity(); i++)
            {
                Vector3 kExpected = kOrigin + (float)kParameters[(size_t)i][0] * kE1
                    + (float)kParameters[(size_t)i][1] * kE2;
                for (int c = 0; c < 3; c++)
                {
                    // The 1e-5 tolerance is tight for unit normals, so the flat net must give
                    // nearly the same normal at every vertex.
                    EXPECT_NEAR(kExpected[c], spkMesh->Vertices()[i][c], 1e-5f) << "vertex " << i;
                    EXPECT_NEAR(kUnitNormal[c], spkMesh->Normals()[i][c], 1e-5f) << "vertex " << i;
                }
            }
        }
    }
}

// Edges are listed in each patch's local grid numbers. A reversed edge is read from its far end,
// so the i-th points of both edges should be the same point.
TEST(BezierPatch, NeighboursSharingAnEdgeMeetWithoutCracks)
{
    // Two patches over one control array; an edge of each runs over the
    // same control points, in the same or the opposite direction. Edges:
    // the local grid numbers along them at the level.
    typedef std::function<std::vector<int>(int n)> Edge;
    auto Reversed = [] (Edge oEdge) {
        return Edge([oEdge] (int n) {
            std::vector<int> kEdge = oEdge(n);
            return std::vector<int>(kEdge.rbegin(), kEdge.rend());
        });
    };
    // Line builds the n + 1 numbers along an edge at n intervals from a rule oAt(n, k).
    auto Line = [] (std::function<int(int n, int k)> oAt) {
        return Edge([oAt] (int n) {
            std::vector<int> kEdge;
            for (int k = 0; k <= n; k++)
                kEdge.push_back(oAt(n, k));
            return kEdge;
        });
    };
    Edge kBottom = Line([] (int, int k) { return k; });
    // For an (n+1) × (n+1) grid, the top row starts at n(n + 1). The right column is k(n + 1) + n
    // and the left column is k(n + 1).
    Edge kTop = Line([] (int n, int k) { return n * (n + 1) + k; });
    Edge kRight = Line([] (int n, int k) { return k * (n + 1) + n; });
    Edge kLeft = Line([] (int n, int k) { return k * (n + 1); });
    // The third triangle edge runs from (n, 0) to (0, n). With n = 2 it gives 2, 4, 5.
    Edge kTriangleS = Line([] (int n, int k) { return TriangleNumber(n, n - k, k); });
    // The triangle's i = 0 side, along v from (0, 0) to (0, n).
    Edge kTriangleV = Line([] (int n, int k) { return TriangleNumber(n, 0, k); });

    struct Case
    {
        const char* acLabel;
        Kind eKindA;
        std::vector<int> kIndexA;
        Edge oEdgeA;
        Kind eKindB;
        std::vector<int> kIndexB;
        Edge oEdgeB;
        int iDegree;
    };
    // Control points 0 to 15 form a 4 x 4 net; 16 and up are extra points.
    const Case akCases[] = {
        { "bicubic right edge, bicubic left edge", RECTANGLE,
          { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }, kRight, RECTANGLE,
          { 3, 16, 17, 18, 7, 19, 20, 21, 11, 22, 23, 24, 15, 25, 26, 27 }, kLeft, 3 },
        { "bicubic top edge, bicubic bottom edge reversed", RECTANGLE,
          { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }, kTop, RECTANGLE,
          { 15, 14, 13, 12, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27 },
          Reversed(kBottom), 3 },
        { "cubic triangles across their third edges, reversed", TRIANGLE,
          { 0, 1, 2, 3, 4, 5, 6, 8, 9, 12 }, kTriangleS, TRIANGLE,
          { 12, 9, 6, 3, 16, 17, 18, 19, 20, 21 }, Reversed(Line([] (int, int k) { return k; })),
          3 },
        { "cubic triangle's v edge, bicubic left edge", TRIANGLE,
          { 0, 1, 2, 3, 4, 5, 6, 8, 9, 12 }, kTriangleV, RECTANGLE,
          { 0, 16, 17, 18, 4, 19, 20, 21, 8, 22, 23, 24, 12, 25, 26, 27 }, kLeft, 3 },
        { "biquadratic bottom edge, quadratic triangle", RECTANGLE,
          { 0, 1, 2, 4, 5, 6, 8, 9, 10 }, kBottom, TRIANGLE, { 0, 1, 2, 16, 17, 18 }, kBottom, 2 },
        { "cubic cylinder's curve B, bicubic bottom edge", CYLINDER,
          { 16, 17, 18, 19, 0, 1, 2, 3 }, Line([] (int n, int k) { return 2 * (n + 1) + k; }),
          RECTANGLE, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }, kBottom, 3 },
    };

    // With iFirst = 0 and 16 values the array has 32 slots. Elements 0 to 15 keep what the net put
    // there, and the cases only need both patches to read the same elements.
    ControlNet kNet = MakeCurvedNet({ "net", RECTANGLE, 3, 0 }, 0);
    // Slots 16 to 27 get independent points with heights up to 1, so the parts of the two patches
    // that are not shared clearly differ.
    for (int k = 16; k < 28; k++)
        kNet.kPoint[(size_t)k] = Vector3(0.3f * Wobble(k, 1), 0.3f * Wobble(k, 2), Wobble(k, 3));
    for (const Case& rkCase : akCases)
    {
        // Every patch gets cylinder level 1, but only the cylinder case uses it. That puts curve B
        // in grid row 2, which starts at 2(n + 1).
        SmartPointer<BezierPatch> spkA = MakePatch(rkCase.eKindA, rkCase.iDegree, 1,
            rkCase.kIndexA);
        SmartPointer<BezierPatch> spkB = MakePatch(rkCase.eKindB, rkCase.iDegree, 1,
            rkCase.kIndexB);
        for (int iLevel = 0; iLevel <= 3; iLevel++)
        {
            SCOPED_TRACE(std::string(rkCase.acLabel) + " level " + std::to_string(iLevel));
            SmartPointer<TriMesh> spkMeshA = TessellateAlone(*spkA, iLevel, kNet, false);
            SmartPointer<TriMesh> spkMeshB = TessellateAlone(*spkB, iLevel, kNet, false);
            // Both edges have n + 1 points at n = 2^level, so the size check only fails if an edge
            // rule is wrong.
            std::vector<int> kEdgeA = rkCase.oEdgeA(1 << iLevel);
            std::vector<int> kEdgeB = rkCase.oEdgeB(1 << iLevel);
            ASSERT_EQ(kEdgeA.size(), kEdgeB.size());
            for (size_t i = 0; i < kEdgeA.size(); i++)
            {
                const Vector3& rkA = spkMeshA->Vertices()[kEdgeA[i]];
                const Vector3& rkB = spkMeshB->Vertices()[kEdgeB[i]];
                // Exact float equality is required, so the points along a shared edge must depend
                // only on that edge's control points. The same values must also come out when the
                // edge is traversed in the opposite direction.
                for (int c = 0; c < 3; c++)
                    EXPECT_EQ(rkA[c], rkB[c]) << "edge point " << i;
            }
        }
    }
}

TEST(BezierPatch, PrintTreeShowsEachClassLevel)
{
    // The cylinder level is 1 and the eight indices are deliberately unordered so that their
    // printed order can be checked.
    SmartPointer<BezierPatch> spkPatch =
        new BezierCylinder3(1, new int[8] { 2, 7, 11, 0, 1, 3, 4, 5 });
    spkPatch->SetName("tube");
    std::unique_ptr<TextTree> pkTree(spkPatch->PrintTree());
    ASSERT_EQ(1, pkTree->GetTextCount());
    EXPECT_STREQ("TavBezierCylinder3 <tube>", pkTree->GetText(0));
    ASSERT_EQ(1, pkTree->GetChildCount());

    const TextTree* pkCylinder = pkTree->GetChild(0);
    ASSERT_EQ(2, pkCylinder->GetTextCount());
    EXPECT_STREQ("TavBezierCylinder <tube>", pkCylinder->GetText(0));
    EXPECT_STREQ("cyln level = 1", pkCylinder->GetText(1));
    ASSERT_EQ(1, pkCylinder->GetChildCount());

    const TextTree* pkPatch = pkCylinder->GetChild(0);
    ASSERT_EQ(4, pkPatch->GetTextCount());
    EXPECT_STREQ("TavBezierPatch <tube>", pkPatch->GetText(0));
    EXPECT_STREQ("degree = 3", pkPatch->GetText(1));
    EXPECT_STREQ("index quantity = 8", pkPatch->GetText(2));
    // Indices are printed one after another with no separator, so 2, 7, 11, 0, 1, 3, 4, 5 reads
    // "271101345".
    EXPECT_STREQ("indices = 271101345", pkPatch->GetText(3));
    ASSERT_EQ(1, pkPatch->GetChildCount());
    EXPECT_STREQ("TavObject <tube>", pkPatch->GetChild(0)->GetText(0));

    SmartPointer<BezierPatch> spkTriangle = new BezierTriangle2(new int[6] { 0, 1, 2, 3, 4, 5 });
    std::unique_ptr<TextTree> pkTriangleTree(spkTriangle->PrintTree());
    // Without a name the text is the class label alone, with no "<...>" suffix.
    EXPECT_STREQ("TavBezierTriangle2", pkTriangleTree->GetText(0));
    EXPECT_STREQ("TavBezierTriangle", pkTriangleTree->GetChild(0)->GetText(0));
    EXPECT_STREQ("indices = 012345", pkTriangleTree->GetChild(0)->GetChild(0)->GetText(3));
}

// A named quadratic triangle with reversed indices, to set it apart from the spread-index samples
// below.
ZYL_STREAM_SAMPLE("TavBezierTriangle2", "named", [] {
    SmartPointer<BezierPatch> spkPatch = new BezierTriangle2(new int[6] { 5, 4, 3, 2, 1, 0 });
    spkPatch->SetName("corner");
    return SmartPointer<Object>(spkPatch);
})

ZYL_STREAM_SAMPLE("TavBezierTriangle3", "spread indices", [] {
    // g_akClasses[1] is the cubic triangle. Its indices are 1, 3, ..., 19.
    return SmartPointer<Object>(MakeSpreadPatch(g_akClasses[1]));
})

ZYL_STREAM_SAMPLE("TavBezierRectangle2", "spread indices", [] {
    return SmartPointer<Object>(MakeSpreadPatch(g_akClasses[2]));
})

ZYL_STREAM_SAMPLE("TavBezierRectangle3", "spread indices", [] {
    return SmartPointer<Object>(MakeSpreadPatch(g_akClasses[3]));
})

ZYL_STREAM_SAMPLE("TavBezierCylinder2", "cylinder level 2", [] {
    // Entries 4 and 5 carry cylinder levels 2 and 1, matching the labels.
    return SmartPointer<Object>(MakeSpreadPatch(g_akClasses[4]));
})

ZYL_STREAM_SAMPLE("TavBezierCylinder3", "cylinder level 1", [] {
    return SmartPointer<Object>(MakeSpreadPatch(g_akClasses[5]));
})

TEST(BezierPatch, StreamKeepsTheControlNetAndCylinderLevel)
{
    // iFirst = 4 gives the indices 4, 6, ..., 18, which the loop at the end checks one by one.
    SmartPointer<BezierPatch> spkPatch = MakeSpreadPatch(g_akClasses[5], 4);
    std::vector<char> kBytes = SaveToBytes({ spkPatch });
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.data(), (int)kBytes.size())) << kStream.GetError();
    BezierCylinder3* pkLoaded = DynamicCast<BezierCylinder3>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkLoaded);
    EXPECT_EQ(3, pkLoaded->Degree());
    EXPECT_EQ(1, pkLoaded->CylinderLevel());
    ASSERT_EQ(8, pkLoaded->IndexQuantity());
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(4 + 2 * k, pkLoaded->Indices()[k]);
}

// Record layout as written here: degree, index count, the indices, and for cylinder types a final
// cylinder level. A record loads only if its degree matches the class, its count equals the
// class's control quantity, its indices are non-negative and its cylinder level lies in 0..14.
TEST(BezierPatch, LoaderRefusesRecordsItsClassCannotTessellate)
{
    struct Case
    {
        const char* acLabel;
        const char* acType;
        int iDegree;
        std::vector<int> kIndex;
        int iCylinderLevel;     // written for cylinders only
        bool bLoads;
    };
    const std::vector<int> kSix = { 0, 1, 2, 3, 4, 5 };
    const Case akCases[] = {
        { "quadratic triangle", "TavBezierTriangle2", 2, kSix, 0, true },
        { "quadratic triangle of degree 3", "TavBezierTriangle2", 3, kSix, 0, false },
        { "quadratic triangle with five indices", "TavBezierTriangle2", 2, { 0, 1, 2, 3, 4 }, 0,
          false },
        { "cubic triangle with six indices", "TavBezierTriangle3", 3, kSix, 0, false },
        { "negative index", "TavBezierTriangle2", 2, { 0, 1, 2, -3, 4, 5 }, 0, false },
        { "biquadratic rectangle with six indices", "TavBezierRectangle2", 2, kSix, 0, false },
        { "quadratic cylinder", "TavBezierCylinder2", 2, kSix, 14, true },
        { "cylinder level 15", "TavBezierCylinder2", 2, kSix, 15, false },
        { "negative cylinder level", "TavBezierCylinder2", 2, kSix, -1, false },
        { "cubic cylinder with six indices", "TavBezierCylinder3", 3, kSix, 0, false },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        kBytes.Header().Top({ 1 }, 1).ObjectPart(rkCase.acType, 1);
        kBytes.Int(rkCase.iDegree).Int((int)rkCase.kIndex.size());
        for (int iIndex : rkCase.kIndex)
            kBytes.Int(iIndex);
        // Cylinder types are told apart by name, which is why only they get the cylinder level
        // field.
        if (std::string(rkCase.acType).find("Cylinder") != std::string::npos)
            kBytes.Int(rkCase.iCylinderLevel);
        EXPECT_EQ(rkCase.bLoads, LoadsCleanly(kBytes)) << rkCase.acLabel;
    }

    // A count of -1 and a count of 2^28 are both rejected. Only six indices follow, so the large
    // count would run far past the data.
    for (int iCount : { -1, 1 << 28 })
    {
        StreamBytes kBytes;
        kBytes.Header().Top({ 1 }, 1).ObjectPart("TavBezierTriangle2", 1).Int(2).Int(iCount);
        for (int iIndex : kSix)
            kBytes.Int(iIndex);
        EXPECT_FALSE(LoadsCleanly(kBytes)) << "index count " << iCount;
    }
}
