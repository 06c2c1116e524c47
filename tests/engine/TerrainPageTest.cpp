#include "RecordingRenderer.h"
#include "StreamSamples.h"
#include "TestObjects.h"
#include "Watchdog.h"
#include "ZylCamera.h"
#include "ZylMath.h"
#include "ZylRandom.h"
#include "ZylSkinController.h"
#include "ZylTerrainPage.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

using namespace Zyl;

namespace
{

typedef std::function<unsigned short(int, int)> SampleFunction;

// A page whose sample (x, y) is oSample(x, y).
TerrainPage* MakePage (int iSize, const SampleFunction& oSample, float fSpacing = 1.0f,
    const Vector2& rkOrigin = Vector2(0.0f, 0.0f), float fMinHeight = 0.0f,
    float fMaxHeight = 65535.0f)
{
    unsigned short* ausSample = new unsigned short[iSize * iSize];
    for (int y = 0; y < iSize; y++)
    {
        for (int x = 0; x < iSize; x++)
            ausSample[x + iSize * y] = oSample(x, y);
    }
    return new TerrainPage((unsigned short)iSize, ausSample, rkOrigin, fMinHeight,
        fMaxHeight, fSpacing);
}

unsigned short Flat (int, int)
{
    return 30000;
}

// Strictly convex: every inner vertex of every block lies below the line
// between its end points, so every error is non-zero.
unsigned short Bowl (int x, int y)
{
    return (unsigned short)(x * x + y * y);
}

// Random heights from the engine generator, seeded once per page.
SampleFunction Rough (unsigned int uiSeed, int iRange = 20000)
{
    Random::Seed(uiSeed);
    return [iRange] (int, int) { return (unsigned short)(Random::Next() % iRange); };
}

// Rolling hills: smooth, so that distance decides the level of detail.
unsigned short Hills (int x, int y)
{
    double dHeight = 20000.0 + 9000.0 * std::sin(0.21 * x) * std::cos(0.17 * y)
        + 4000.0 * std::sin(0.05 * (x + 2 * y));
    return (unsigned short)dHeight;
}

// A camera at the eye looking at the target with z up: near 1, a view of
// about 53 by 39 degrees.
Camera* LookAt (const Vector3& rkEye, const Vector3& rkTarget, float fFar = 50000.0f)
{
    Vector3 kDirection = rkTarget - rkEye;
    kDirection.Normalize();
    Vector3 kUp = Vector3::UNIT_Z - kDirection * kDirection.Z();
    if (kUp.Normalize() == 0.0f)
        kUp = Vector3::UNIT_Y;
    Camera* pkCamera = new Camera;
    pkCamera->SetFrustum(1.0f, fFar, -0.5f, 0.5f, 0.36f, -0.36f);
    pkCamera->SetFrame(rkEye, kUp.Cross(kDirection), kUp, kDirection);
    return pkCamera;
}

// A renderer of the game's window size with a camera, and a page to adapt.
struct TerrainScene
{
    explicit TerrainScene (TerrainPage* pkPage)
        : m_spkRenderer(new RecordingRenderer(1350, 950)), m_spkPage(pkPage)
    {
    }

    void Look (const Vector3& rkEye, const Vector3& rkTarget)
    {
        m_spkRenderer->SetCamera(LookAt(rkEye, rkTarget));
    }

    // One frame in the game's order: reset, adapt to the renderer's camera
    // (brought into the page's model space), draw. The calls given, if any,
    // come after the reset and after the adaptation.
    void Frame (bool bUseViewDirection = false,
        const std::function<void(TerrainPage&)>& oAfterReset = nullptr,
        const std::function<void(TerrainPage&)>& oAfterAdapting = nullptr)
    {
        const Camera& rkCamera = *m_spkRenderer->GetCamera();
        const TerrainPage& rkPage = *m_spkPage;
        Vector3 kEye = ((rkCamera.GetLocation() - rkPage.WorldTranslate())
            * rkPage.WorldRotate()) / rkPage.WorldScale();
        Vector3 kDirection = rkCamera.GetDirection() * rkPage.WorldRotate();
        m_spkPage->ResetQueuedBlocks();
        if (oAfterReset)
            oAfterReset(*m_spkPage);
        m_spkPage->AdaptToCamera(*m_spkRenderer, kEye, kDirection, bUseViewDirection);
        if (oAfterAdapting)
            oAfterAdapting(*m_spkPage);
        m_spkPage->Draw(*m_spkRenderer);
    }

    SmartPointer<RecordingRenderer> m_spkRenderer;
    SmartPointer<TerrainPage> m_spkPage;
};

// The blocks of the cut in ring order from the head.
std::vector<int> GetCut (const TerrainPage& rkPage)
{
    std::vector<int> kCut;
    for (int k = 0; k < rkPage.QueuedBlocks(); k++)
        kCut.push_back(rkPage.PeekBlock(k));
    return kCut;
}

int Gcd (int a, int b)
{
    return b == 0 ? a : Gcd(b, a % b);
}

// Checks the current mesh against the samples: each vertex is its sample's
// position and texture coordinate and is enabled (but for the two page
// corners off the root's diagonal, which no block enables), the vertices
// are numbered in the order the triangles first name them (each triangle
// appends its new corners in its own index order), every triangle is
// counter-clockwise seen from above, and no mesh vertex lies inside another
// triangle's edge (a T-junction, where the surface would crack). Returns
// twice the area covered, in cells.
int CheckMesh (const TerrainPage& rkPage)
{
    const int iSize = rkPage.Size();
    const unsigned short* ausMeshIndex = rkPage.MeshIndices();
    std::vector<int> kSampleOf(rkPage.VertexQuantity(), -1);
    for (int s = 0; s < iSize * iSize; s++)
    {
        if (ausMeshIndex[s] == 0xFFFF)
            continue;
        int iVertex = ausMeshIndex[s];
        EXPECT_LT(iVertex, rkPage.VertexQuantity());
        if (iVertex >= rkPage.VertexQuantity())
            return 0;
        kSampleOf[iVertex] = s;
        Vector3 kExpected = rkPage.GetSamplePosition(s);
        const Vector3& rkVertex = rkPage.Vertices()[iVertex];
        EXPECT_TRUE(rkVertex.X() == kExpected.X() && rkVertex.Y() == kExpected.Y()
            && rkVertex.Z() == kExpected.Z()) << "sample " << s;
        EXPECT_EQ((float)(s % iSize) * rkPage.UVStep(), rkPage.Textures0()[iVertex].X());
        EXPECT_EQ((float)(s / iSize) * rkPage.UVStep(), rkPage.Textures0()[iVertex].Y());
        if (s != 0 && s != iSize * iSize - 1)
        {
            EXPECT_TRUE(rkPage.TerrainVertices()[s].Enabled()) << "sample " << s;
        }
    }
    for (int iSample : kSampleOf)
        EXPECT_GE(iSample, 0) << "a mesh vertex no sample maps to";
    EXPECT_EQ(3 * rkPage.TriangleQuantity(), rkPage.IndexCount());
    int iNextVertex = 0;
    for (int i = 0; i < rkPage.IndexCount(); i++)
    {
        int iVertex = rkPage.TriangleIndices()[i];
        EXPECT_LE(iVertex, iNextVertex) << "index " << i << " names a vertex appended later";
        iNextVertex = std::max(iNextVertex, iVertex + 1);
    }

    int iArea = 0;
    for (int t = 0; t < rkPage.TriangleQuantity(); t++)
    {
        int aiVertex[3];
        rkPage.GetTriangle(t, aiVertex[0], aiVertex[1], aiVertex[2]);
        int aiX[3], aiY[3];
        for (int j = 0; j < 3; j++)
        {
            int iSample = kSampleOf[aiVertex[j]];
            aiX[j] = iSample % iSize;
            aiY[j] = iSample / iSize;
        }
        int iTwiceArea = (aiX[1] - aiX[0]) * (aiY[2] - aiY[0])
            - (aiY[1] - aiY[0]) * (aiX[2] - aiX[0]);
        EXPECT_GT(iTwiceArea, 0) << "triangle " << t << " is not counter-clockwise";
        iArea += iTwiceArea;
        for (int j = 0; j < 3; j++)
        {
            int iDX = aiX[(j + 1) % 3] - aiX[j], iDY = aiY[(j + 1) % 3] - aiY[j];
            int iSteps = Gcd(std::abs(iDX), std::abs(iDY));
            for (int k = 1; k < iSteps; k++)
            {
                int iX = aiX[j] + k * iDX / iSteps, iY = aiY[j] + k * iDY / iSteps;
                EXPECT_EQ(0xFFFF, ausMeshIndex[iX + iSize * iY]) << "T-junction at ("
                    << iX << ", " << iY << ") in triangle " << t;
            }
        }
    }
    return iArea;
}

// A copy of the block with its interval measured from the eye, so that the
// page's own intervals stay as the passes left them.
TerrainBlock MeasuredBlock (const TerrainPage& rkPage, int iBlock, const Vector3& rkEye,
    const Vector3& rkDirection, bool bUseViewDirection)
{
    TerrainBlock kBlock = rkPage.Blocks()[iBlock];
    if (bUseViewDirection)
    {
        float fStride = (float)kBlock.Stride();
        Vector2 kCentre(rkPage.Origin().X() + ((float)kBlock.X() + fStride) * rkPage.Spacing(),
            rkPage.Origin().Y() + ((float)kBlock.Y() + fStride) * rkPage.Spacing());
        kBlock.ComputeViewInterval(rkEye, rkDirection, rkPage.SqrWorldTolerance(), kCentre,
            rkPage.Spacing());
    }
    else
    {
        kBlock.ComputeDistanceInterval(rkEye, rkPage.SqrWorldTolerance());
    }
    return kBlock;
}

bool NeedsRefinement (const TerrainPage& rkPage, int iBlock, const Vector3& rkEye,
    const Vector3& rkDirection, bool bUseViewDirection)
{
    return MeasuredBlock(rkPage, iBlock, rkEye, rkDirection, bUseViewDirection)
        .NeedsRefinement();
}

// The cut covers every cell once: its blocks' areas add up to the page and
// none lies inside another.
void ExpectCutCoversThePage (const TerrainPage& rkPage)
{
    std::vector<int> kCut = GetCut(rkPage);
    std::set<int> kInCut(kCut.begin(), kCut.end());
    ASSERT_EQ(kCut.size(), kInCut.size()) << "a block twice in the cut";
    int iArea = 0;
    for (int iBlock : kCut)
    {
        int iWidth = 2 * rkPage.Blocks()[iBlock].Stride();
        iArea += iWidth * iWidth;
        for (int iAncestor = iBlock; iAncestor > 0; )
        {
            iAncestor = (iAncestor - 1) / 4;
            EXPECT_EQ(0u, kInCut.count(iAncestor)) << iBlock << " inside " << iAncestor;
        }
    }
    EXPECT_EQ(rkPage.CellCount() * rkPage.CellCount(), iArea);
}

// Every sample inside or on the edge of a block, as (column, row).
template <class F>
void ForEachBlockSample (const TerrainBlock& rkBlock, F oFunction)
{
    int iWidth = 2 * rkBlock.Stride();
    for (int y = rkBlock.Y(); y <= rkBlock.Y() + iWidth; y++)
    {
        for (int x = rkBlock.X(); x <= rkBlock.X() + iWidth; x++)
            oFunction(x, y);
    }
}

}

TEST(TerrainPage, SizesFixTheBlockTreeTheQueueAndTheMeshRoom)
{
    struct Case { int iSize, iBlocks, iCapacity; };
    const Case akCases[] = {
        { 3, 1, 1 }, { 5, 5, 4 }, { 17, 85, 64 }, { 129, 5461, 4096 },
    };
    for (const Case& rkCase : akCases)
    {
        SmartPointer<TerrainPage> spkPage = MakePage(rkCase.iSize, Flat);
        int iCells = rkCase.iSize - 1;
        EXPECT_EQ(rkCase.iBlocks, spkPage->BlockCount()) << rkCase.iSize;
        EXPECT_EQ(rkCase.iCapacity, spkPage->QueueCapacity()) << rkCase.iSize;
        EXPECT_EQ(rkCase.iSize * rkCase.iSize, spkPage->VertexQuantity()) << rkCase.iSize;
        EXPECT_EQ(2 * iCells * iCells, spkPage->TriangleQuantity()) << rkCase.iSize;
        EXPECT_EQ(iCells, spkPage->CellCount());
        EXPECT_EQ(std::vector<int>{ 0 }, GetCut(*spkPage)) << rkCase.iSize;
        EXPECT_EQ(1.0f, spkPage->ScreenTolerance());
        EXPECT_EQ(-1.0f, spkPage->SqrWorldTolerance());
        EXPECT_FLOAT_EQ(1.0f / (float)iCells, spkPage->UVStep());
    }
}

TEST(TerrainPage, RefusesSizesThatAreNotAPowerOfTwoPlusOne)
{
    for (int iSize : { 0, 1, 2, 4, 6, 16, 131, 257 })
    {
        int iLive = Object::ms_iLiveObjects;
        unsigned short* ausSample = new unsigned short[iSize > 0 ? iSize * iSize : 1]();
        EXPECT_THROW(TerrainPage((unsigned short)iSize, ausSample, Vector2(0.0f, 0.0f),
            0.0f, 1.0f, 1.0f), std::invalid_argument) << iSize;
        EXPECT_EQ(iLive, Object::ms_iLiveObjects);
        EXPECT_FALSE(TerrainPage::IsValidSize(iSize));
    }
    for (int iSize : { 3, 5, 9, 33, 65, 129 })
        EXPECT_TRUE(TerrainPage::IsValidSize(iSize)) << iSize;
}

TEST(TerrainPage, GetHeightFollowsTheFullResolutionTriangles)
{
    // Heights in units of the sample value: max height 65535 makes the
    // scale the float nearest 1.
    SmartPointer<TerrainPage> spkPage = MakePage(5, [] (int x, int y) {
        return (unsigned short)(x == 1 && y == 1 ? 1000 : (x == 2 && y == 0 ? 2000 : 0));
    }, 2.0f, Vector2(10.0f, 20.0f));
    const float fScale = spkPage->HeightScale();
    const float fMax = Math::MAX_REAL;

    struct Case { float fX, fY, fHeight; const char* acLabel; };
    const Case akCases[] = {
        { 10.0f, 20.0f, 0.0f, "at the origin sample" },
        { 12.0f, 22.0f, 1000.0f * fScale, "at sample (1, 1)" },
        { 14.0f, 20.0f, 2000.0f * fScale, "at sample (2, 0)" },
        // Cell (0, 0) has ix + iy even: diagonal (0, 0)-(1, 1).
        { 11.5f, 20.5f, 250.0f * fScale, "(0.75, 0.25) of an even cell" },
        { 10.5f, 21.5f, 250.0f * fScale, "(0.25, 0.75) of an even cell" },
        // Cell (1, 0) is odd: diagonal (1, 0)-(0, 1), here from (2, 0) to (1, 1).
        { 13.0f, 20.2f, 1100.0f * fScale, "odd cell, below the diagonal" },
        { 13.2f, 21.4f, 1000.0f * fScale, "odd cell, above the diagonal" },
        { 10.0f + 8.0f, 21.0f, fMax, "on the far x edge" },
        { 11.0f, 20.0f + 8.0f, fMax, "on the far y edge" },
        { std::nextafter(10.0f, 0.0f), 21.0f, fMax, "a hair left of the origin" },
        { 11.0f, std::nextafter(20.0f, 0.0f), fMax, "a hair below the origin" },
        { std::nanf(""), 21.0f, fMax, "not a number" },
        { 11.0f, HUGE_VALF, fMax, "infinity" },
    };
    for (const Case& rkCase : akCases)
    {
        EXPECT_NEAR(rkCase.fHeight, spkPage->GetHeight(Vector2(rkCase.fX, rkCase.fY)),
            rkCase.fHeight == fMax ? 0.0f : 1e-2f) << rkCase.acLabel;
    }

    SmartPointer<TerrainPage> spkGame = MakePage(3, [] (int x, int) {
        return (unsigned short)(x == 0 ? 0 : 65535);
    }, 5.0f, Vector2(0.0f, 0.0f), 0.0f, 1280.0f);
    EXPECT_EQ(0.0f, spkGame->GetHeight(Vector2(0.0f, 5.0f)));
    EXPECT_NEAR(1280.0f, spkGame->GetHeight(Vector2(5.0f, 5.0f)), 1e-3f);
}

TEST(TerrainPage, BlockTreeCoversThePageLevelByLevel)
{
    SmartPointer<TerrainPage> spkPage = MakePage(17, Rough(7));
    const TerrainPage& rkPage = *spkPage;
    const TerrainBlock* akBlock = rkPage.Blocks();

    const TerrainBlock& rkRoot = akBlock[0];
    EXPECT_EQ(0, rkRoot.X());
    EXPECT_EQ(0, rkRoot.Y());
    EXPECT_EQ(8, rkRoot.Stride());
    EXPECT_EQ(TerrainBlock::EVEN, rkRoot.Flags());

    for (int i = 0; i < rkPage.BlockCount(); i++)
    {
        const TerrainBlock& rkBlock = akBlock[i];
        int iWidth = 2 * rkBlock.Stride();
        float fLow = Math::MAX_REAL, fHigh = -Math::MAX_REAL;
        ForEachBlockSample(rkBlock, [&] (int x, int y) {
            float fHeight = rkPage.GetSampleHeight(x + 17 * y);
            fLow = std::min(fLow, fHeight);
            fHigh = std::max(fHigh, fHeight);
        });
        EXPECT_EQ((float)rkBlock.X(), rkBlock.BoxMin().X()) << i;
        EXPECT_EQ((float)rkBlock.Y(), rkBlock.BoxMin().Y()) << i;
        EXPECT_EQ((float)(rkBlock.X() + iWidth), rkBlock.BoxMax().X()) << i;
        EXPECT_EQ((float)(rkBlock.Y() + iWidth), rkBlock.BoxMax().Y()) << i;
        EXPECT_EQ(fLow, rkBlock.BoxMin().Z()) << i;
        EXPECT_EQ(fHigh, rkBlock.BoxMax().Z()) << i;
        float fOwnMax = *std::max_element(rkBlock.SqrDelta(), rkBlock.SqrDelta() + 5);
        if (rkBlock.Stride() == 1)
        {
            EXPECT_EQ(fOwnMax, rkBlock.MaxSqrDelta()) << i;
            EXPECT_GT(4 * i + 1, rkPage.BlockCount() - 1) << "a leaf with children";
            continue;
        }
        int s = rkBlock.Stride();
        const int aaiCorner[4][2] = { { 0, 0 }, { s, 0 }, { 0, s }, { s, s } };
        float fChildMax = 0.0f;
        for (int c = 0; c < 4; c++)
        {
            const TerrainBlock& rkChild = akBlock[4 * i + 1 + c];
            EXPECT_EQ(rkBlock.X() + aaiCorner[c][0], rkChild.X()) << i << " child " << c;
            EXPECT_EQ(rkBlock.Y() + aaiCorner[c][1], rkChild.Y()) << i << " child " << c;
            EXPECT_EQ(s / 2, rkChild.Stride());
            EXPECT_EQ(c == 0 || c == 3, rkChild.HasFlag(TerrainBlock::EVEN)) << c;
            fChildMax = std::max(fChildMax, rkChild.MaxSqrDelta());
        }
        EXPECT_EQ(std::max(fOwnMax, fChildMax), rkBlock.MaxSqrDelta()) << i;
    }

    // The page's bound is the sphere around the root's box.
    Vector3 kDiagonal = rkRoot.BoxMax() - rkRoot.BoxMin();
    EXPECT_FLOAT_EQ(0.5f * kDiagonal.Length(), rkPage.ModelBound().Radius());
    EXPECT_FLOAT_EQ(8.0f, rkPage.ModelBound().Center().X());
}

TEST(TerrainPage, ErrorsMeasureEachInnerVertexAgainstItsEnds)
{
    // A 3 x 3 page is one even block; one raised sample at a time.
    struct Case { int iX, iY; float afExpected[5]; };
    const Case akCases[] = {
        { 1, 0, { 100.0f, 0, 0, 0, 0 } },           // V1 between V0 and V2
        { 2, 1, { 0, 100.0f, 0, 0, 0 } },           // V5 between V2 and V8
        { 1, 2, { 0, 0, 100.0f, 0, 0 } },           // V7 between V6 and V8
        { 0, 1, { 0, 0, 0, 100.0f, 0 } },           // V3 between V0 and V6
        { 1, 1, { 0, 0, 0, 0, 100.0f } },           // V4 on the diagonal V2-V6
        { 2, 0, { 25.0f, 25.0f, 0, 0, 25.0f } },    // V2 ends V1, V5 and the diagonal
        { 0, 0, { 25.0f, 0, 0, 25.0f, 0 } },        // V0 is off an even diagonal
    };
    for (const Case& rkCase : akCases)
    {
        SmartPointer<TerrainPage> spkPage = MakePage(3, [&] (int x, int y) {
            return (unsigned short)(x == rkCase.iX && y == rkCase.iY ? 10 : 0);
        }, 1.0f, Vector2(0.0f, 0.0f), 0.0f, 65535.0f);
        const TerrainBlock& rkRoot = spkPage->Blocks()[0];
        for (int k = 0; k < 5; k++)
        {
            EXPECT_NEAR(rkCase.afExpected[k], rkRoot.SqrDelta()[k], 1e-3f)
                << "(" << rkCase.iX << ", " << rkCase.iY << ") error " << k;
        }
    }
}

TEST(TerrainPage, WorldToleranceComesFromTheCameraAtTheFirstAdaptation)
{
    TerrainScene kScene(MakePage(5, Flat));
    TerrainPage& rkPage = *kScene.m_spkPage;

    // No camera: nothing can be derived or adapted.
    rkPage.SetScreenTolerance(*kScene.m_spkRenderer, 2.0f);
    EXPECT_EQ(2.0f, rkPage.ScreenTolerance());
    EXPECT_EQ(-1.0f, rkPage.SqrWorldTolerance());
    rkPage.ResetQueuedBlocks();
    rkPage.AdaptToCamera(*kScene.m_spkRenderer, Vector3(2, 2, 5), -Vector3::UNIT_Z, false);
    EXPECT_EQ(-1.0f, rkPage.SqrWorldTolerance());
    EXPECT_FALSE(rkPage.Blocks()[0].HasFlag(TerrainBlock::TESTED));

    Camera* pkCamera = new Camera;
    pkCamera->SetFrustum(1.0f, 100.0f, -0.5f, 0.5f, 0.5f, -0.5f);
    kScene.m_spkRenderer->SetCamera(pkCamera);
    rkPage.SetScreenTolerance(*kScene.m_spkRenderer, 1.0f);
    EXPECT_FLOAT_EQ((1.0f / 1350.0f) * (1.0f / 1350.0f), rkPage.SqrWorldTolerance());

    // Derived once: a changed frustum counts only after SetScreenTolerance.
    SmartPointer<TerrainPage> spkFresh = MakePage(5, Flat);
    pkCamera->SetFrustum(2.0f, 100.0f, -0.5f, 0.5f, 0.5f, -0.5f);
    spkFresh->ResetQueuedBlocks();
    spkFresh->AdaptToCamera(*kScene.m_spkRenderer, Vector3(2, 2, 5), -Vector3::UNIT_Z, false);
    float fFirst = spkFresh->SqrWorldTolerance();
    EXPECT_FLOAT_EQ((0.5f / 1350.0f) * (0.5f / 1350.0f), fFirst);
    pkCamera->SetFrustum(1.0f, 100.0f, -0.5f, 0.5f, 0.5f, -0.5f);
    spkFresh->ResetQueuedBlocks();
    spkFresh->AdaptToCamera(*kScene.m_spkRenderer, Vector3(2, 2, 5), -Vector3::UNIT_Z, false);
    EXPECT_EQ(fFirst, spkFresh->SqrWorldTolerance());
}

TEST(TerrainPage, APageNeverAdaptedDrawsNothing)
{
    TerrainScene kScene(MakePage(9, Rough(3)));
    kScene.m_spkPage->Draw(*kScene.m_spkRenderer);
    EXPECT_EQ(0, kScene.m_spkPage->TriangleQuantity());
    EXPECT_EQ(0, kScene.m_spkPage->VertexQuantity());
    EXPECT_EQ(0, kScene.m_spkRenderer->Count("DrawTriMesh"));
}

TEST(TerrainPage, AFlatPageKeepsTheRootAndDrawsItsTwoTriangles)
{
    TerrainScene kScene(MakePage(17, Flat, 5.0f, Vector2(0.0f, 0.0f), 0.0f, 10.0f));
    kScene.Look(Vector3(40.0f, -60.0f, 80.0f), Vector3(40.0f, 40.0f, 0.0f));
    for (int iFrame = 0; iFrame < 2; iFrame++)
        kScene.Frame();

    TerrainPage& rkPage = *kScene.m_spkPage;
    EXPECT_EQ(std::vector<int>{ 0 }, GetCut(rkPage));
    ASSERT_EQ(2, rkPage.TriangleQuantity());
    EXPECT_EQ(4, rkPage.VertexQuantity());
    // Sample indices of V0, V2, V6, V8 in emitted order: (V0, V2, V6), (V8, V6, V2).
    const int aiExpected[6] = { 0, 16, 16 * 17, 16 * 17 + 16, 16 * 17, 16 };
    for (int i = 0; i < 6; i++)
    {
        Vector3 kVertex = rkPage.Vertices()[rkPage.TriangleIndices()[i]];
        Vector3 kSample = rkPage.GetSamplePosition(aiExpected[i]);
        EXPECT_EQ(kSample.X(), kVertex.X()) << i;
        EXPECT_EQ(kSample.Y(), kVertex.Y()) << i;
    }
    // Each triangle appends its new corners in that order: V0, V2, V6, then V8.
    EXPECT_EQ(std::vector<int>({ 0, 1, 2, 3, 2, 1 }), std::vector<int>(rkPage.TriangleIndices(),
        rkPage.TriangleIndices() + 6));
    EXPECT_EQ(2 * 16 * 16, CheckMesh(rkPage));
    EXPECT_EQ(2, kScene.m_spkRenderer->Count("DrawTriMesh"));
}

TEST(TerrainPage, ZeroToleranceRefinesFullyAlongTheDiagonalsOfGetHeight)
{
    for (int iSize : { 5, 17, 129 })
    {
        // Low heights, so that the whole page is in view from above.
        TerrainScene kScene(MakePage(iSize, Bowl, 1.0f, Vector2(-3.0f, 2.0f), 0.0f, 6.5535f));
        float fMiddle = 0.5f * (float)(iSize - 1);
        kScene.Look(Vector3(fMiddle - 3.0f + 0.3f, fMiddle + 2.0f + 0.7f - (float)iSize,
            3.0f * (float)iSize), Vector3(fMiddle - 3.0f, fMiddle + 2.0f, 0.0f));
        TerrainPage& rkPage = *kScene.m_spkPage;
        rkPage.SetScreenTolerance(*kScene.m_spkRenderer, 0.0f);
        kScene.Frame();

        int iCells = iSize - 1;
        EXPECT_EQ(iSize * iSize, rkPage.VertexQuantity()) << iSize;
        ASSERT_EQ(2 * iCells * iCells, rkPage.TriangleQuantity()) << iSize;
        EXPECT_EQ(2 * iCells * iCells, CheckMesh(rkPage)) << iSize;
        // The full ring: every leaf block is in the cut.
        EXPECT_EQ(rkPage.QueueCapacity(), rkPage.QueuedBlocks());

        // Each triangle's plane gives GetHeight's answer at its centroid.
        for (int t = 0; t < rkPage.TriangleQuantity(); t++)
        {
            int i0, i1, i2;
            rkPage.GetTriangle(t, i0, i1, i2);
            Vector3 kCentroid = (rkPage.Vertices()[i0] + rkPage.Vertices()[i1]
                + rkPage.Vertices()[i2]) / 3.0f;
            ASSERT_NEAR(kCentroid.Z(), rkPage.GetHeight(Vector2(kCentroid.X(), kCentroid.Y())),
                1e-3f * (float)iSize) << iSize << " triangle " << t;
        }

        // The next frame starts over from the same cut and gives the same mesh.
        std::vector<int> kIndices(rkPage.TriangleIndices(), rkPage.TriangleIndices() + rkPage.IndexCount());
        kScene.Frame();
        EXPECT_EQ(kIndices, std::vector<int>(rkPage.TriangleIndices(),
            rkPage.TriangleIndices() + rkPage.IndexCount()));
    }
}

TEST(TerrainPage, FarAwayGivesFewerTrianglesAndNeverCracks)
{
    // The game's page: 129 samples 5 apart, heights 0 to 1280.
    TerrainScene kScene(MakePage(129, Hills, 5.0f, Vector2(0.0f, 0.0f), 0.0f, 1280.0f));
    TerrainPage& rkPage = *kScene.m_spkPage;
    const Vector3 kCentre(320.0f, 320.0f, 0.0f);

    // Straight down on the whole page, from 1000 and from 12000 units.
    int aiTriangles[2];
    for (int v = 0; v < 2; v++)
    {
        kScene.Look(Vector3(320.3f, 320.7f, v == 0 ? 1000.0f : 12000.0f), kCentre);
        // The cut changes by one level per merge or split: a few frames
        // settle it.
        for (int iFrame = 0; iFrame < 8; iFrame++)
            kScene.Frame();
        aiTriangles[v] = rkPage.TriangleQuantity();
        EXPECT_GT(aiTriangles[v], 2) << v;
        CheckMesh(rkPage);
    }
    EXPECT_LT(2 * aiTriangles[1], aiTriangles[0]);
    ASSERT_FALSE(HasFailure());

    // A camera path over and around the page, each frame checked.
    for (bool bUseViewDirection : { false, true })
    {
        for (int iFrame = 0; iFrame < 24; iFrame++)
        {
            float fAngle = 0.26f * (float)iFrame;
            Vector3 kEye(320.0f + 500.0f * std::cos(fAngle), 320.0f + 500.0f * std::sin(fAngle),
                60.0f + 15.0f * (float)iFrame);
            kScene.Look(kEye, Vector3(320.0f, 320.0f, 100.0f));
            kScene.Frame(bUseViewDirection);
            CheckMesh(rkPage);
            ExpectCutCoversThePage(rkPage);
            ASSERT_FALSE(HasFailure()) << "frame " << iFrame << " view " << bUseViewDirection;
        }
    }
}

TEST(TerrainPage, AnyVertexPullsInWhatKeepsTheMeshWhole)
{
    // The root alone in the cut (a huge tolerance), all in view; then each
    // sample in turn is enabled with its dependents.
    TerrainScene kScene(MakePage(9, Rough(11), 1.0f, Vector2(0.0f, 0.0f), 0.0f, 10.0f));
    TerrainPage& rkPage = *kScene.m_spkPage;
    kScene.Look(Vector3(4.0f, 4.0f, 40.0f), Vector3(4.0f, 4.5f, 0.0f));
    rkPage.SetScreenTolerance(*kScene.m_spkRenderer, 1e6f);
    kScene.Frame();
    ASSERT_EQ(std::vector<int>{ 0 }, GetCut(rkPage));

    for (int iSample = 0; iSample < 81; iSample++)
    {
        rkPage.ResetQueuedBlocks();
        rkPage.AdaptToCamera(*kScene.m_spkRenderer, Vector3(4.0f, 4.0f, 40.0f),
            -Vector3::UNIT_Z, false);
        rkPage.TerrainVertices()[iSample].Enable();
        rkPage.BuildMesh();
        EXPECT_EQ(2 * 8 * 8, CheckMesh(rkPage)) << "sample " << iSample;
        // The reset disables what grows from the cut's grid; the sample
        // itself may lie below it.
        for (int i = 0; i < 81; i++)
            rkPage.TerrainVertices()[i].Enabled() = false;
    }

    // An edge midpoint shared by two blocks of the second level: (4, 2) is
    // V5 of block 1 and V3 of block 2.
    rkPage.ResetQueuedBlocks();
    for (int i = 0; i < 81; i++)
        ASSERT_FALSE(rkPage.TerrainVertices()[i].Enabled()) << i;
    rkPage.TerrainVertices()[4 + 9 * 2].Enable();
    const TerrainVertex* akVertex = rkPage.TerrainVertices();
    EXPECT_TRUE(akVertex[2 + 9 * 2].Enabled());     // centre of block 1
    EXPECT_TRUE(akVertex[6 + 9 * 2].Enabled());     // centre of block 2
    EXPECT_TRUE(akVertex[4 + 9 * 0].Enabled());     // diagonal ends of block 1 (even)
    EXPECT_TRUE(akVertex[0 + 9 * 4].Enabled());
    EXPECT_TRUE(akVertex[8 + 9 * 4].Enabled());     // the other end of block 2's (odd)
}

TEST(TerrainPage, SplitsAndMergesAreExactNegationsSoEveryEyeSettles)
{
    // Eyes and tolerances that put values on the boxes' faces and corners as
    // well as between them; each must settle to a cut from which no block
    // splits and no group of siblings merges. The flat half has errors of
    // exactly 0, which a tolerance of 0 meets exactly.
    SampleFunction oRough = Rough(5, 3000);
    SmartPointer<TerrainPage> spkPage = MakePage(33, [&] (int x, int y) {
        return x < 16 ? (unsigned short)1000 : oRough(x, y);
    }, 2.0f);
    TerrainScene kScene(spkPage);
    TerrainPage& rkPage = *spkPage;
    const float fBoxTop = rkPage.Blocks()[0].BoxMax().Z();

    Random::Seed(99);
    int iRefined = 0;
    for (int iCase = 0; iCase < 40; iCase++)
    {
        bool bUseViewDirection = iCase % 3 == 0;
        Vector3 kEye((float)(Random::Next() % 17) * 4.0f, (float)(Random::Next() % 17) * 4.0f,
            iCase % 4 == 0 ? fBoxTop : (float)(Random::Next() % 200));
        Vector3 kDirection(0.6f, 0.8f, 0.0f);
        kScene.Look(kEye, kEye + Vector3(0.6f, 0.8f, -0.3f));
        rkPage.SetScreenTolerance(*kScene.m_spkRenderer,
            iCase % 5 == 0 ? 0.0f : (float)(1 + Random::Next() % 40));

        std::vector<int> kCut;
        int iPass = 0;
        for (; iPass < 16 && kCut != GetCut(rkPage); iPass++)
        {
            kCut = GetCut(rkPage);
            rkPage.ResetQueuedBlocks();
            rkPage.AdaptToCamera(*kScene.m_spkRenderer, kEye, kDirection, bUseViewDirection);
        }
        ASSERT_LT(iPass, 16) << "case " << iCase << " never settles";
        ExpectCutCoversThePage(rkPage);

        kCut = GetCut(rkPage);
        iRefined += kCut.size() > 16 ? 1 : 0;
        for (size_t k = 0; k < kCut.size(); k++)
        {
            int iBlock = kCut[k];
            const TerrainBlock& rkBlock = rkPage.Blocks()[iBlock];
            EXPECT_TRUE(rkBlock.HasFlag(TerrainBlock::PROCESSED));
            if (rkBlock.Stride() > 1 && rkBlock.HasFlag(TerrainBlock::VISIBLE))
            {
                for (int c = 4 * iBlock + 1; c <= 4 * iBlock + 4; c++)
                {
                    EXPECT_FALSE(NeedsRefinement(rkPage, c, kEye, kDirection, bUseViewDirection))
                        << "case " << iCase << ": block " << iBlock << " should have split";
                }
            }
            bool bGroup = iBlock > 0 && (iBlock - 1) % 4 == 0 && k + 3 < kCut.size()
                && kCut[k + 3] == iBlock + 3;
            if (bGroup)
            {
                bool bAny = false;
                for (int c = iBlock; c < iBlock + 4; c++)
                    bAny = bAny || NeedsRefinement(rkPage, c, kEye, kDirection, bUseViewDirection);
                EXPECT_TRUE(bAny) << "case " << iCase << ": siblings from " << iBlock
                    << " should have merged";
            }
        }
        ASSERT_FALSE(HasFailure()) << "case " << iCase;
    }
    EXPECT_GT(iRefined, 20) << "too few cases reach below the second level";
}

namespace
{

// How many pixels inner vertex k of the block shows from the eye, by the
// chosen measure (the squared error against the squared distance along the
// view, or against the eye's slant distance), in double so that the float
// arithmetic of the page is not graded by itself.
double ScreenError (const TerrainPage& rkPage, const TerrainBlock& rkBlock, int k,
    const Vector3& rkEye, const Vector3& rkDirection, bool bUseViewDirection)
{
    double dDelta = rkBlock.SqrDelta()[k];
    if (dDelta == 0.0)
        return 0.0;
    int iSample = rkBlock.GetVertexIndex(rkPage.Size(), TerrainBlock::GetInnerVertex(k));
    Vector3 kDiff = rkEye - rkPage.GetSamplePosition(iSample);
    double dX = kDiff.X(), dY = kDiff.Y(), dZ = kDiff.Z();
    double dMeasure;
    if (bUseViewDirection)
    {
        double dAlong = rkDirection.X() * dX + rkDirection.Y() * dY;
        dMeasure = dDelta / (dAlong * dAlong);
    }
    else
    {
        double dR = dX * dX + dY * dY, dS = dR + dZ * dZ;
        dMeasure = dDelta * dR / (dS * dS);
    }
    return rkPage.ScreenTolerance() * std::sqrt(dMeasure / rkPage.SqrWorldTolerance());
}

}

TEST(TerrainPage, AfterTheCameraMovesTheSettledCutEnablesEveryVertexThatShows)
{
    // The game's page, window and frustum. The eye stays far away for a few
    // frames, then comes close and stays still until the cut settles: the
    // vertex pass must judge each block from the new eye, also the blocks
    // that the block pass kept without measuring them again.
    TerrainScene kScene(MakePage(129, Hills, 5.0f, Vector2(0.0f, 0.0f), 0.0f, 1280.0f));
    TerrainPage& rkPage = *kScene.m_spkPage;
    auto Look = [&] (const Vector3& rkEye, const Vector3& rkTarget) {
        kScene.Look(rkEye, rkTarget);
        kScene.m_spkRenderer->GetCamera()->SetFrustum(1.0f, 1000.0f, -0.55f, 0.55f,
            0.4125f, -0.4125f);
    };

    Random::Seed(23);
    for (bool bUseViewDirection : { false, true })
    {
        int iMissedCases = 0;
        double dWorst = 0.0;
        for (int iCase = 0; iCase < 40; iCase++)
        {
            Look(Vector3(320.3f, -300.0f, 700.0f), Vector3(320.0f, 320.0f, 0.0f));
            for (int iFrame = 0; iFrame < 6; iFrame++)
                kScene.Frame(bUseViewDirection);

            Vector2 kGround(20.0f + (float)(Random::Next() % 600),
                20.0f + (float)(Random::Next() % 600));
            float fAngle = 0.001f * (float)(Random::Next() % 6283);
            Vector3 kEye(kGround.X(), kGround.Y(),
                rkPage.GetHeight(kGround) + 10.0f + (float)(Random::Next() % 150));
            Look(kEye, Vector3(kEye.X() + 200.0f * std::cos(fAngle),
                kEye.Y() + 200.0f * std::sin(fAngle), kEye.Z() - 120.0f));
            std::vector<int> kCut;
            int iFrame = 0;
            for (; iFrame < 16 && kCut != GetCut(rkPage); iFrame++)
            {
                kCut = GetCut(rkPage);
                kScene.Frame(bUseViewDirection);
            }
            ASSERT_LT(iFrame, 16) << "case " << iCase << " never settles";

            const Vector3& rkDirection = kScene.m_spkRenderer->GetCamera()->GetDirection();
            double dCaseWorst = 0.0;
            for (int iBlock : kCut)
            {
                const TerrainBlock& rkBlock = rkPage.Blocks()[iBlock];
                if (!rkBlock.HasFlag(TerrainBlock::VISIBLE))
                    continue;
                for (int k = 0; k < TerrainBlock::INNER_VERTICES; k++)
                {
                    int iSample = rkBlock.GetVertexIndex(rkPage.Size(),
                        TerrainBlock::GetInnerVertex(k));
                    double dOver = ScreenError(rkPage, rkBlock, k, kEye, rkDirection,
                        bUseViewDirection) - rkPage.ScreenTolerance();
                    if (dOver > 1e-3 && !rkPage.TerrainVertices()[iSample].Enabled())
                        dCaseWorst = std::max(dCaseWorst, dOver);
                }
            }
            iMissedCases += dCaseWorst > 0.0 ? 1 : 0;
            dWorst = std::max(dWorst, dCaseWorst);
        }
        EXPECT_EQ(0, iMissedCases) << "view direction " << bUseViewDirection
            << ": cases that miss vertices, the worst by " << dWorst << " pixels";
    }
}

TEST(TerrainPage, ViewIntervalSpansTheViewTestOverTheBlock)
{
    // In the view mode a vertex shows when its squared error exceeds t d^2,
    // d its distance from the eye along the horizontal view direction. A
    // block's interval must hold t d^2 of each of its samples between its
    // ends and reach them, or vertices are skipped or enabled unmeasured.
    TerrainScene kScene(MakePage(17, Rough(8), 2.0f, Vector2(-10.0f, 5.0f)));
    TerrainPage& rkPage = *kScene.m_spkPage;
    kScene.Look(Vector3(0.0f, 0.0f, 50.0f), Vector3(0.0f, 1.0f, 0.0f));
    rkPage.SetScreenTolerance(*kScene.m_spkRenderer, 3.0f);
    const double dTolerance = rkPage.SqrWorldTolerance();

    struct Case { Vector3 kEye, kDirection; const char* acLabel; };
    const Case akCases[] = {
        { Vector3(-60.0f, -40.0f, 20.0f), Vector3(0.6f, 0.8f, 0.0f), "far, looking level" },
        { Vector3(-60.0f, -40.0f, 20.0f), Vector3(0.3f, 0.4f, -0.8660254f),
            "far, looking down: a horizontal part shorter than 1" },
        { Vector3(-10.3f, 4.6f, 3.0f), Vector3(0.03f, 0.04f, -0.9987492f),
            "close, looking almost straight down: distances below 1" },
        { Vector3(7.0f, 21.0f, 10.0f), Vector3(0.6f, -0.8f, 0.0f),
            "above the page: the blocks around the eye lie on both sides" },
    };
    for (const Case& rkCase : akCases)
    {
        for (int iBlock = 0; iBlock < rkPage.BlockCount(); iBlock++)
        {
            TerrainBlock kBlock = MeasuredBlock(rkPage, iBlock, rkCase.kEye, rkCase.kDirection,
                true);
            double dLow = HUGE_VAL, dHigh = 0.0, dNearest = HUGE_VAL, dFarthest = -HUGE_VAL;
            ForEachBlockSample(kBlock, [&] (int x, int y) {
                Vector3 kDiff = rkCase.kEye - rkPage.GetSamplePosition(x + 17 * y);
                double dAlong = (double)rkCase.kDirection.X() * kDiff.X()
                    + (double)rkCase.kDirection.Y() * kDiff.Y();
                dLow = std::min(dLow, dTolerance * dAlong * dAlong);
                dHigh = std::max(dHigh, dTolerance * dAlong * dAlong);
                dNearest = std::min(dNearest, dAlong);
                dFarthest = std::max(dFarthest, dAlong);
            });
            if (dNearest < 0.0 && dFarthest > 0.0)
                dLow = 0.0;
            EXPECT_NEAR(dLow, kBlock.IntervalMin(), 1e-5 * dHigh)
                << rkCase.acLabel << ", block " << iBlock;
            EXPECT_NEAR(dHigh, kBlock.IntervalMax(), 1e-5 * dHigh)
                << rkCase.acLabel << ", block " << iBlock;
        }
        ASSERT_FALSE(HasFailure()) << rkCase.acLabel;
    }
}

TEST(TerrainPage, MergesBringAFullyRefinedCutBackToTheRoot)
{
    TerrainScene kScene(MakePage(17, Rough(21), 1.0f, Vector2(0.0f, 0.0f), 0.0f, 10.0f));
    TerrainPage& rkPage = *kScene.m_spkPage;
    kScene.Look(Vector3(8.2f, 8.7f, 60.0f), Vector3(8.0f, 8.0f, 0.0f));
    rkPage.SetScreenTolerance(*kScene.m_spkRenderer, 0.0f);
    kScene.Frame();
    ASSERT_EQ(64, rkPage.QueuedBlocks());

    rkPage.SetScreenTolerance(*kScene.m_spkRenderer, 1e9f);
    size_t uiBefore = GetCut(rkPage).size();
    for (int iFrame = 0; iFrame < 4 && GetCut(rkPage).size() > 1; iFrame++)
    {
        kScene.Frame();
        EXPECT_LT(GetCut(rkPage).size(), uiBefore);
        uiBefore = GetCut(rkPage).size();
        ExpectCutCoversThePage(rkPage);
        CheckMesh(rkPage);
    }
    EXPECT_EQ(std::vector<int>{ 0 }, GetCut(rkPage));
    EXPECT_EQ(2, rkPage.TriangleQuantity());
}

TEST(TerrainPage, BlocksOutsideTheViewAreCulled)
{
    // A page moved, turned and scaled in the world: the blocks' boxes are
    // tested where the page really is.
    TerrainScene kScene(MakePage(33, Hills, 1.0f, Vector2(0.0f, 0.0f), 0.0f, 2.0f));
    TerrainPage& rkPage = *kScene.m_spkPage;
    rkPage.WorldTranslate() = Vector3(100.0f, -50.0f, 3.0f);
    rkPage.WorldRotate() = Matrix3(Vector3::UNIT_Z, 0.7f);
    rkPage.WorldScale() = 2.0f;
    rkPage.SetScreenTolerance(*kScene.m_spkRenderer, 0.0f);
    auto WorldPoint = [&] (const Vector3& rkModel) {
        return (rkPage.WorldRotate() * rkModel) * rkPage.WorldScale() + rkPage.WorldTranslate();
    };
    Vector3 kPageCentre = WorldPoint(Vector3(16.0f, 16.0f, 0.0f));

    // Looking away from the page: no block in view, nothing drawn.
    kScene.Look(kPageCentre + Vector3(0.0f, 0.0f, 30.0f), kPageCentre + Vector3(0.0f, 0.0f, 60.0f));
    kScene.Frame();
    EXPECT_EQ(0, rkPage.TriangleQuantity());
    EXPECT_EQ(0, kScene.m_spkRenderer->Count("DrawTriMesh"));
    EXPECT_EQ(std::vector<int>{ 0 }, GetCut(rkPage));

    // Looking at one corner from close by: part of the page is in view.
    Vector3 kCorner = WorldPoint(Vector3(4.0f, 4.0f, 0.0f));
    kScene.Look(kCorner + Vector3(-3.0f, -2.0f, 6.0f), kCorner);
    for (int iFrame = 0; iFrame < 6; iFrame++)
        kScene.Frame();
    const Camera& rkCamera = *kScene.m_spkRenderer->GetCamera();
    int aiCount[2] = { 0, 0 };
    std::set<int> kMeshSamples;
    for (int s = 0; s < 33 * 33; s++)
    {
        if (rkPage.MeshIndices()[s] != 0xFFFF)
            kMeshSamples.insert(s);
    }
    std::set<int> kVisibleSamples;
    for (int iBlock : GetCut(rkPage))
    {
        const TerrainBlock& rkBlock = rkPage.Blocks()[iBlock];
        bool bVisible = rkBlock.HasFlag(TerrainBlock::VISIBLE);
        aiCount[bVisible]++;
        Vector3 akCorner[8];
        bool bCornerInside = false;
        for (int c = 0; c < 8; c++)
        {
            Vector3 kModel((c & 1 ? rkBlock.BoxMax() : rkBlock.BoxMin()).X(),
                (c & 2 ? rkBlock.BoxMax() : rkBlock.BoxMin()).Y(),
                (c & 4 ? rkBlock.BoxMax() : rkBlock.BoxMin()).Z());
            akCorner[c] = WorldPoint(kModel);
            bool bInside = true;
            for (int p = 0; p < Camera::FRUSTUM_PLANES; p++)
                bInside = bInside && rkCamera.GetCullPlane(p).DistanceTo(akCorner[c]) > 1e-3f;
            bCornerInside = bCornerInside || bInside;
        }
        if (rkCamera.ArePointsCulled(8, akCorner, false))
        {
            EXPECT_FALSE(bVisible) << "block " << iBlock << " lies outside a plane";
        }
        if (bCornerInside)
        {
            EXPECT_TRUE(bVisible) << "block " << iBlock << " has a corner in view";
        }
        if (bVisible)
            ForEachBlockSample(rkBlock, [&] (int x, int y) { kVisibleSamples.insert(x + 33 * y); });
    }
    EXPECT_GT(aiCount[0], 0);
    EXPECT_GT(aiCount[1], 0);
    for (int iSample : kMeshSamples)
        EXPECT_EQ(1u, kVisibleSamples.count(iSample)) << "sample " << iSample << " drawn out of view";
    CheckMesh(rkPage);
}

namespace
{

// The ring holds no more than its room, from the head and the tail within
// it, and only blocks of the tree.
void ExpectRingWithinItsRoom (const TerrainPage& rkPage)
{
    int iCapacity = rkPage.QueueCapacity();
    EXPECT_LE(rkPage.QueuedBlocks(), iCapacity);
    EXPECT_LE(rkPage.QueueHead(), std::max(iCapacity - 1, 0));
    EXPECT_LE(rkPage.QueueTail(), std::max(iCapacity - 1, 0));
    for (int iBlock : GetCut(rkPage))
        EXPECT_LT(iBlock, rkPage.BlockCount());
}

}

TEST(TerrainPage, RingCallsRefuseWhatTheRingCannotHold)
{
    struct Case
    {
        const char* acLabel;
        int iSize;      // 0: an empty page
        std::function<void(TerrainPage&)> oCalls;
        std::vector<int> kCut;
    };
    // A 5 x 5 page has 5 blocks and room for 4 in its ring, a 3 x 3 page one
    // block and room for it alone; either starts with the root in its ring.
    // An empty page has neither blocks nor room.
    const Case akCases[] = {
        { "an empty page", 0, [] (TerrainPage& rkPage) {
              rkPage.PushBlock(0);
              EXPECT_EQ(0, rkPage.PopBlock());
              EXPECT_EQ(0, rkPage.PeekBlock(0));
              EXPECT_EQ(0, rkPage.PeekBlock(-3)); }, {} },
        { "blocks past the tree", 5, [] (TerrainPage& rkPage) {
              rkPage.PushBlock(5);
              rkPage.PushBlock(0xFFFF); }, { 0 } },
        { "a block into a full ring", 3, [] (TerrainPage& rkPage) {
              rkPage.PushBlock(0); }, { 0 } },
        { "pops from an empty ring", 3, [] (TerrainPage& rkPage) {
              EXPECT_EQ(0, rkPage.PopBlock());
              EXPECT_EQ(0, rkPage.PopBlock());
              rkPage.PushBlock(0); }, { 0 } },
        { "peeks before the head and far after it", 5, [] (TerrainPage& rkPage) {
              // The head at ring position 1: the four children at positions
              // 1, 2, 3 and 0.
              rkPage.PopBlock();
              for (unsigned short usChild = 1; usChild <= 4; usChild++)
                  rkPage.PushBlock(usChild);
              EXPECT_EQ(3, rkPage.PeekBlock(-2));
              EXPECT_EQ(4, rkPage.PeekBlock(-1));
              EXPECT_EQ(2, rkPage.PeekBlock(5));
              EXPECT_EQ(4, rkPage.PeekBlock(std::numeric_limits<int>::max()));
              EXPECT_EQ(1, rkPage.PeekBlock(std::numeric_limits<int>::min())); },
          { 1, 2, 3, 4 } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<TerrainPage> spkPage = rkCase.iSize > 0 ? MakePage(rkCase.iSize, Bowl)
            : new TerrainPage;
        rkCase.oCalls(*spkPage);
        EXPECT_EQ(rkCase.kCut, GetCut(*spkPage));
        ExpectRingWithinItsRoom(*spkPage);
    }
}

TEST(TerrainPage, FramesAfterStrayRingCallsEndAndDrawWithinTheMeshArrays)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(TerrainPage&)> oAfterReset;
        std::function<void(TerrainPage&)> oAfterAdapting;
    };
    // The root left the ring by a split and keeps the flags it had then:
    // pushed after an adaptation, it is drawn with every vertex its
    // descendants enabled, on top of the cut.
    const Case akCases[] = {
        { "a block popped after the reset", [] (TerrainPage& rkPage) {
              rkPage.PopBlock(); }, nullptr },
        { "every block popped after the reset, and one more", [] (TerrainPage& rkPage) {
              for (int iBlock = rkPage.QueuedBlocks(); iBlock >= 0; iBlock--)
                  rkPage.PopBlock(); }, nullptr },
        { "a block of the cut pushed again after the reset", [] (TerrainPage& rkPage) {
              rkPage.PushBlock(rkPage.PeekBlock(0)); }, nullptr },
        { "the last leaf pushed after the reset", [] (TerrainPage& rkPage) {
              rkPage.PushBlock((unsigned short)(rkPage.BlockCount() - 1)); }, nullptr },
        { "a block past the tree pushed after the reset", [] (TerrainPage& rkPage) {
              rkPage.PushBlock(rkPage.BlockCount()); }, nullptr },
        { "the root pushed after the adaptation", nullptr, [] (TerrainPage& rkPage) {
              rkPage.PushBlock(0); } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        // A 17 x 17 page seen from above one corner: fine near the eye,
        // coarse far from it.
        TerrainScene kScene(MakePage(17, Hills, 5.0f, Vector2(0.0f, 0.0f), 0.0f, 1280.0f));
        TerrainPage& rkPage = *kScene.m_spkPage;
        kScene.Look(Vector3(-5.0f, -5.0f, 480.0f), Vector3(40.0f, 40.0f, 390.0f));
        for (int iFrame = 0; iFrame < 4; iFrame++)
            kScene.Frame();
        ASSERT_GT(rkPage.QueuedBlocks(), 1);
        ASSERT_LT(rkPage.QueuedBlocks(), rkPage.QueueCapacity());

        // The stray calls in one frame, then frames as usual.
        Watchdog kWatchdog(std::string("frames after ") + rkCase.acLabel,
            std::chrono::seconds(60));
        kScene.Frame(false, rkCase.oAfterReset, rkCase.oAfterAdapting);
        for (int iFrame = 0; iFrame < 3; iFrame++)
        {
            SCOPED_TRACE(testing::Message() << "frame " << iFrame);
            ExpectRingWithinItsRoom(rkPage);
            EXPECT_EQ(0, rkPage.PendingBlocks());
            EXPECT_LE(rkPage.VertexQuantity(), 17 * 17);
            EXPECT_LE(rkPage.TriangleQuantity(), 2 * 16 * 16);
            ASSERT_EQ(3 * rkPage.TriangleQuantity(), rkPage.IndexCount());
            for (int i = 0; i < rkPage.IndexCount(); i++)
                ASSERT_LT(rkPage.TriangleIndices()[i], rkPage.VertexQuantity()) << i;
            kScene.Frame();
        }
    }
}

TEST(TerrainPage, PrintTreeShowsThePageAndItsCurrentMesh)
{
    TerrainScene kScene(MakePage(3, Flat, 1.0f, Vector2(0.0f, 0.0f), 0.0f, 1.0f));
    kScene.m_spkPage->SetName("ground");
    kScene.Look(Vector3(1.0f, -3.0f, 4.0f), Vector3(1.0f, 1.0f, 0.0f));
    kScene.Frame();
    TextTree* pkTree = kScene.m_spkPage->PrintTree();
    ASSERT_EQ(1, pkTree->GetTextCount());
    EXPECT_NE(nullptr, std::strstr(pkTree->GetText(0), "TavTerrainPage"));
    EXPECT_NE(nullptr, std::strstr(pkTree->GetText(0), "ground"));
    ASSERT_EQ(1, pkTree->GetChildCount());
    EXPECT_NE(nullptr, std::strstr(pkTree->GetChild(0)->GetText(0), "TavTriMesh"));
    EXPECT_STREQ("triangle quantity = 2", pkTree->GetChild(0)->GetText(1));
    delete pkTree;
}

namespace
{

// Three vertices of a triangle, in a new array.
Vector3* MakeTriangleVertices ()
{
    return new Vector3[3] { Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f),
        Vector3(0.0f, 1.0f, 0.0f) };
}

// Hands the page a mesh of one triangle through the triangle mesh's reset.
void ResetToTriangle (TerrainPage& rkPage)
{
    TriMesh& rkMesh = rkPage;
    rkMesh.ResetData(3, MakeTriangleVertices(), nullptr, nullptr, nullptr, 1,
        new int[3] { 0, 1, 2 }, nullptr, nullptr, nullptr, nullptr);
}

}

TEST(TerrainPage, NewMeshArraysLeaveAnEmptyPage)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(TerrainPage&)> oReset;
    };
    // Either way the page is left with three vertices and one triangle: the
    // one handed over, or the first of its mesh, which names the first three
    // vertices.
    const Case akCases[] = {
        { "a triangle, as a triangle mesh", ResetToTriangle },
        { "three vertices, as a geometry", [] (TerrainPage& rkPage) {
              Geometry& rkGeometry = rkPage;
              rkGeometry.ResetData(3, MakeTriangleVertices(), nullptr, nullptr, nullptr, nullptr,
                  nullptr, nullptr, nullptr); } },
    };
    // Each case on its own, so that a failed assertion ends only that case.
    auto oCheck = [] (const Case& rkCase) {
        TerrainScene kScene(MakePage(5, Rough(4), 3.0f, Vector2(-6.0f, 1.0f), -10.0f, 90.0f));
        TerrainPage& rkPage = *kScene.m_spkPage;
        kScene.Look(Vector3(0.0f, 7.0f, 5.0f), Vector3(-20.0f, 7.0f, 0.0f));
        rkPage.SetScreenTolerance(*kScene.m_spkRenderer, 0.0f);
        kScene.Frame();
        ASSERT_GT(rkPage.TriangleQuantity(), 1);

        // The samples, blocks and queue were made for the old arrays.
        rkCase.oReset(rkPage);
        ASSERT_EQ(0, rkPage.Size());
        EXPECT_EQ(nullptr, rkPage.Samples());
        EXPECT_EQ(0, rkPage.BlockCount());
        EXPECT_EQ(0, rkPage.QueuedBlocks());
        EXPECT_EQ(nullptr, rkPage.MeshIndices());
        EXPECT_EQ(3, rkPage.VertexQuantity());
        ASSERT_EQ(1, rkPage.TriangleQuantity());
        int i0, i1, i2;
        rkPage.GetTriangle(0, i0, i1, i2);
        EXPECT_EQ((std::vector<int>{ 0, 1, 2 }), (std::vector<int>{ i0, i1, i2 }));
        EXPECT_EQ(Math::MAX_REAL, rkPage.GetHeight(Vector2(0.0f, 5.0f)));

        // An empty page adapts to nothing: its rebuilt mesh is empty.
        kScene.Frame();
        EXPECT_EQ(0, rkPage.TriangleQuantity());
        EXPECT_EQ(1, kScene.m_spkRenderer->Count("DrawTriMesh"));
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        oCheck(rkCase);
    }
}

namespace
{

// A 5 x 5 page adapted and drawn once with only its half x < 0 in view, so
// that its mesh arrays are partly in use.
SmartPointer<Object> MakeAdaptedPage ()
{
    TerrainScene kScene(MakePage(5, Rough(4), 3.0f, Vector2(-6.0f, 1.0f), -10.0f, 90.0f));
    kScene.m_spkPage->SetName("adapted");
    kScene.Look(Vector3(0.0f, 7.0f, 5.0f), Vector3(-20.0f, 7.0f, 0.0f));
    kScene.m_spkPage->SetScreenTolerance(*kScene.m_spkRenderer, 0.0f);
    kScene.Frame();
    return SmartPointer<Object>(kScene.m_spkPage);
}

}

ZYL_STREAM_SAMPLE("TavTerrainPage", "3 x 3 as built", [] {
    return SmartPointer<Object>(MakePage(3, Bowl));
})

ZYL_STREAM_SAMPLE("TavTerrainPage", "5 x 5 adapted", MakeAdaptedPage)

ZYL_STREAM_SAMPLE("TavTerrainPage", "empty, as the factory makes it", [] {
    return SmartPointer<Object>(new TerrainPage);
})

ZYL_STREAM_SAMPLE("TavTerrainPage", "emptied by a triangle mesh's reset", [] {
    SmartPointer<TerrainPage> spkPage = MakePage(3, Bowl);
    ResetToTriangle(*spkPage);
    return SmartPointer<Object>(spkPage);
})

TEST(TerrainPageStream, SavesTheWholeMeshAndLoadsAPageThatStartsFromTheRoot)
{
    SmartPointer<Object> spkObject = MakeAdaptedPage();
    TerrainPage* pkPage = DynamicCast<TerrainPage>(spkObject);
    ASSERT_NE(nullptr, pkPage);
    int iVertices = pkPage->VertexQuantity(), iTriangles = pkPage->TriangleQuantity();
    ASSERT_LT(iVertices, 25);

    Stream kSaved;
    ASSERT_TRUE(kSaved.Save({ pkPage })) << kSaved.GetError();
    EXPECT_EQ(iVertices, pkPage->VertexQuantity());
    EXPECT_EQ(iTriangles, pkPage->TriangleQuantity());

    Stream kLoaded;
    ASSERT_TRUE(kLoaded.Load(kSaved.GetBuffer(), kSaved.BufferSize())) << kLoaded.GetError();
    TerrainPage* pkLoaded = DynamicCast<TerrainPage>(kLoaded.GetObjectAt(0));
    ASSERT_NE(nullptr, pkLoaded);
    EXPECT_EQ(25, pkLoaded->VertexQuantity());
    EXPECT_EQ(32, pkLoaded->TriangleQuantity());
    EXPECT_EQ(std::vector<int>{ 0 }, GetCut(*pkLoaded));
    EXPECT_EQ(-1.0f, pkLoaded->SqrWorldTolerance());
    EXPECT_EQ(0, std::memcmp(pkPage->Samples(), pkLoaded->Samples(), 25 * sizeof(unsigned short)));
    EXPECT_EQ(-6.0f, pkLoaded->Origin().X());
    EXPECT_EQ(1.0f, pkLoaded->Origin().Y());
    EXPECT_EQ(-10.0f, pkLoaded->MinHeight());
    EXPECT_EQ(90.0f, pkLoaded->MaxHeight());
    EXPECT_EQ(3.0f, pkLoaded->Spacing());
    for (float fX : { -6.0f, -2.5f, 0.25f, 5.9f })
    {
        Vector2 kPoint(fX, 1.0f + 0.37f * (fX + 6.0f));
        EXPECT_EQ(pkPage->GetHeight(kPoint), pkLoaded->GetHeight(kPoint));
    }
    EXPECT_EQ(pkPage->Blocks()[0].MaxSqrDelta(), pkLoaded->Blocks()[0].MaxSqrDelta());

    // The loaded page draws nothing until it is adapted.
    SmartPointer<RecordingRenderer> spkRenderer = new RecordingRenderer;
    pkLoaded->Draw(*spkRenderer);
    EXPECT_EQ(0, spkRenderer->Count("DrawTriMesh"));
}

TEST(TerrainPageStream, SavesTheBoundItsLoadDerivesWhateverAControllerComputedSince)
{
    // A skin without bones puts every vertex at the origin and computes the
    // bound of that.
    SmartPointer<TerrainPage> spkPage = MakePage(3, Bowl);
    const BoundingSphere kPageBound = spkPage->ModelBound();
    spkPage->AttachController(new SkinController);
    spkPage->UpdateSpatial(0.0f, true);
    ASSERT_EQ(0.0f, spkPage->ModelBound().Radius());

    std::vector<char> kSaved = SaveToBytes({ spkPage });
    EXPECT_EQ(0.0f, spkPage->ModelBound().Radius());
    Stream kLoaded;
    ASSERT_TRUE(kLoaded.Load(kSaved.data(), (int)kSaved.size())) << kLoaded.GetError();
    TerrainPage* pkLoaded = DynamicCast<TerrainPage>(kLoaded.GetObjectAt(0));
    ASSERT_NE(nullptr, pkLoaded);
    EXPECT_EQ(kPageBound.Radius(), pkLoaded->ModelBound().Radius());
    EXPECT_EQ(kSaved, SaveToBytes({ pkLoaded }));
}

namespace
{

// A hand-made page record: the mesh part (positions, optional normals and
// texture coordinates, triangles of index 0) and then the page's fields.
struct PageRecord
{
    int iVertices = 9;
    int iTriangles = 8;
    bool bTextures = true;
    bool bNormals = false;
    int iSize = 3;
    int iSamples = 9;
};

StreamBytes MakePageRecord (const PageRecord& rkRecord)
{
    StreamBytes kBytes;
    kBytes.Header().Top({ 1 }, 1);
    kBytes.ObjectPart("TavTerrainPage", 1);
    for (int i = 0; i < 9; i++)
        kBytes.Float(i % 4 == 0 ? 1.0f : 0.0f);
    kBytes.Float(0.0f).Float(0.0f).Float(0.0f).Float(1.0f).Int(0);
    kBytes.Int(rkRecord.iVertices);
    for (int i = 0; i < 3 * rkRecord.iVertices; i++)
        kBytes.Float(0.0f);
    kBytes.Int(rkRecord.bNormals ? 1 : 0);
    for (int i = 0; rkRecord.bNormals && i < 3 * rkRecord.iVertices; i++)
        kBytes.Float(0.0f);
    kBytes.Int(0).Int(rkRecord.bTextures ? 1 : 0);
    for (int i = 0; rkRecord.bTextures && i < 2 * rkRecord.iVertices; i++)
        kBytes.Float(0.0f);
    kBytes.Int(0).Int(0).Int(0).Int(0);
    kBytes.Float(0.0f).Float(0.0f).Float(0.0f).Float(1.0f);
    kBytes.Int(rkRecord.iTriangles);
    for (int i = 0; i < 3 * rkRecord.iTriangles; i++)
        kBytes.Int(0);
    kBytes.Byte((unsigned char)(rkRecord.iSize & 0xFF)).Byte((unsigned char)(rkRecord.iSize >> 8));
    for (int i = 0; i < rkRecord.iSamples; i++)
        kBytes.Byte((unsigned char)i).Byte(0);
    kBytes.Float(0.0f).Float(0.0f).Float(0.0f).Float(10.0f).Float(1.0f);
    return kBytes;
}

}

TEST(TerrainPageStream, MalformedRecordsFailCleanly)
{
    struct Case { const char* acLabel; PageRecord kRecord; };
    auto With = [] (std::function<void(PageRecord&)> oChange) {
        PageRecord kRecord;
        oChange(kRecord);
        return kRecord;
    };
    const Case akCases[] = {
        { "size 4", With([] (PageRecord& r) { r.iSize = 4; r.iSamples = 16; }) },
        { "size 131", With([] (PageRecord& r) { r.iSize = 131; }) },
        { "size 257", With([] (PageRecord& r) { r.iSize = 257; }) },
        { "size 65535", With([] (PageRecord& r) { r.iSize = 65535; }) },
        { "size 5 on a 3 x 3 mesh", With([] (PageRecord& r) { r.iSize = 5; r.iSamples = 25; }) },
        { "fewer vertices than samples", With([] (PageRecord& r) { r.iVertices = 8; }) },
        { "fewer triangles than cells make", With([] (PageRecord& r) { r.iTriangles = 7; }) },
        { "no texture coordinates", With([] (PageRecord& r) { r.bTextures = false; }) },
        { "normals", With([] (PageRecord& r) { r.bNormals = true; }) },
        { "samples cut short", With([] (PageRecord& r) { r.iSamples = 8; }) },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes = MakePageRecord(rkCase.kRecord);
        int iLive = Object::ms_iLiveObjects;
        Stream kStream;
        EXPECT_FALSE(kStream.Load(kBytes.Data(), kBytes.Size())) << rkCase.acLabel;
        EXPECT_EQ(iLive, Object::ms_iLiveObjects) << rkCase.acLabel;
    }

    StreamBytes kGood = MakePageRecord(PageRecord());
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kGood.Data(), kGood.Size())) << kStream.GetError();
    TerrainPage* pkPage = DynamicCast<TerrainPage>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkPage);
    EXPECT_EQ(3, pkPage->Size());
    EXPECT_EQ(1, pkPage->BlockCount());

    // Without samples the page is empty, and its mesh part is a mesh like
    // any other.
    PageRecord kEmpty;
    kEmpty.iSize = 0;
    kEmpty.iSamples = 0;
    StreamBytes kEmptyBytes = MakePageRecord(kEmpty);
    Stream kEmptyStream;
    ASSERT_TRUE(kEmptyStream.Load(kEmptyBytes.Data(), kEmptyBytes.Size()))
        << kEmptyStream.GetError();
    TerrainPage* pkEmpty = DynamicCast<TerrainPage>(kEmptyStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkEmpty);
    EXPECT_EQ(0, pkEmpty->Size());
    EXPECT_EQ(0, pkEmpty->BlockCount());
    EXPECT_EQ(9, pkEmpty->VertexQuantity());
    EXPECT_EQ(8, pkEmpty->TriangleQuantity());
}

TEST(TerrainPageStream, AnEmptyPageSavesLoadsSizesAndPrintsAsEmpty)
{
    // The stream factory's page before a load fills it: no samples, no mesh.
    SmartPointer<TerrainPage> spkPage = new TerrainPage;
    const TerrainPage& rkPage = *spkPage;
    EXPECT_EQ(rkPage.TriMesh::GetDiskSize() + 22, rkPage.GetDiskSize());
    EXPECT_EQ(rkPage.TriMesh::GetMemorySize() + (int)(sizeof(TerrainPage) - sizeof(TriMesh)),
        rkPage.GetMemorySize());

    Stream kSaved;
    ASSERT_TRUE(kSaved.Save({ spkPage })) << kSaved.GetError();
    EXPECT_EQ(Stream::HEADER_SIZE + 12 + rkPage.GetDiskSize(), kSaved.BufferSize());
    EXPECT_EQ(0, rkPage.VertexQuantity());
    EXPECT_EQ(0, rkPage.TriangleQuantity());

    Stream kLoaded;
    ASSERT_TRUE(kLoaded.Load(kSaved.GetBuffer(), kSaved.BufferSize())) << kLoaded.GetError();
    TerrainPage* pkLoaded = DynamicCast<TerrainPage>(kLoaded.GetObjectAt(0));
    ASSERT_NE(nullptr, pkLoaded);
    EXPECT_EQ(0, pkLoaded->Size());
    EXPECT_EQ(0, pkLoaded->VertexQuantity());
    EXPECT_EQ(Math::MAX_REAL, pkLoaded->GetHeight(Vector2(0.0f, 0.0f)));

    TextTree* pkTree = rkPage.PrintTree();
    ASSERT_EQ(1, pkTree->GetChildCount());
    EXPECT_STREQ("triangle quantity = 0", pkTree->GetChild(0)->GetText(1));
    delete pkTree;
}
