/*
 * Tests the terrain: building it from a height grid or a raw file, height lookups, the water sheet
 * and its drifting texture, tree placement and the cell grid that holds the trees, radius queries,
 * the live-tree count, water checks along a line, and hooking everything into a scene. The fixture
 * base supplies MakeGround, MakeForest, the camera and the scene root. Local helpers raise
 * rectangles of raw samples and list trees in grid order. Each test builds its own terrain, so no
 * test depends on another's state, except for files written to the working directory.
 */
#include "ForestFixture.h"
#include "HeightGrid.h"
#include "RecordingRenderer.h"
#include "Terrain.h"
#include "Tree.h"
#include "ZylAlphaState.h"
#include "ZylLightState.h"
#include "ZylMaterialState.h"
#include "ZylRandom.h"
#include "ZylTerrainPage.h"
#include "ZylTextureState.h"
#include "ZylTriMesh.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <utility>

using namespace Zyl;
using ForestTest::ForestData;
using ForestTest::HIGH_GROUND;
using ForestTest::LOW_GROUND;

namespace
{

// Water height in world units: the raw sample 600 scaled by 1280 / 65535, about 11.7189. Raw
// values at or above 600 are dry.
constexpr double WATER_LEVEL = 1280.0 * 600.0 / 65535.0;
// What GetHeight answers for any point off the ground, including points on a terrain that was
// never built.
constexpr double NO_GROUND = std::numeric_limits<float>::max();

// Raw samples of a rectangle of the height grid (sample (x, y) lies at world
// (5 x, 5 y)).
void Raise (HeightGrid& rkGrid, int iX0, int iY0, int iX1, int iY1, unsigned short usValue)
{
    // Both bounds are inclusive, so 20..28 sets nine samples per axis, spanning world 100 to 140.
    for (int iX = iX0; iX <= iX1; iX++)
    {
        for (int iY = iY0; iY <= iY1; iY++)
            rkGrid.Set((unsigned short)iX, (unsigned short)iY, usValue);
    }
}

// Every tree of the terrain, cell after cell in grid order.
std::vector<Tree*> AllTrees (const Terrain& rkTerrain)
{
    // Columns form the outer loop and rows the inner one. This is the same order CollectTrees is
    // expected to follow in the radius test.
    std::vector<Tree*> kTrees;
    for (int iCX = 0; iCX < rkTerrain.Columns(); iCX++)
    {
        for (int iCY = 0; iCY < rkTerrain.Rows(); iCY++)
        {
            std::vector<Tree*> kCell = rkTerrain.GetCellTrees(iCX, iCY);
            kTrees.insert(kTrees.end(), kCell.begin(), kCell.end());
        }
    }
    return kTrees;
}

// Turns trees into (x, y) pairs, so placements on different terrains can be compared by value
// rather than by pointer.
std::vector<std::pair<float, float>> Positions (const std::vector<Tree*>& rkTrees)
{
    std::vector<std::pair<float, float>> kPositions;
    for (Tree* pkTree : rkTrees)
        kPositions.emplace_back(pkTree->GetPosition()->X(), pkTree->GetPosition()->Y());
    return kPositions;
}

// Inherits MakeGround, MakeForest, m_spkCamera and m_spkRoot from ForestData.
class TerrainTest : public ForestData
{
protected:
    // Dry ground in the far corner of the world as well as on the test
    // ground's island, so the tree grid has to grow.
    std::unique_ptr<Terrain> MakeTwoIslands () const
    {
        // Island one covers world 100..140 on both axes. Island two covers x 580..620 and y
        // 500..540. Raw 1000 gives about 19.53 units: above the water and under the tree limit of
        // 30.
        HeightGrid kGrid(Terrain::GRID_SIZE, Terrain::GRID_SIZE);
        Raise(kGrid, 20, 20, 28, 28, 1000);
        Raise(kGrid, 116, 100, 124, 108, 1000);
        auto pkTerrain = std::make_unique<Terrain>();
        EXPECT_TRUE(pkTerrain->Build(kGrid, nullptr));
        pkTerrain->PlaceTrees(0, 30);
        return pkTerrain;
    }

    // The game's camera at the location, looking along -X.
    void PlaceCamera (const Vector3& rkLocation)
    {
        // Near plane at 1 and far plane at 1000. The frame's last vector points along -X.
        m_spkCamera->SetFrustum(1.0f, 1000.0f, -0.55f, 0.55f, 0.4125f, -0.4125f);
        m_spkCamera->SetFrame(rkLocation, Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f),
            Vector3(-1.0f, 0.0f, 0.0f));
    }
};

TEST_F(TerrainTest, WithoutGroundThereIsNoHeightAndNoWater)
{
    Terrain kTerrain;
    // An unbuilt terrain must answer every query with its empty value, and AnimateWater must run
    // without water.
    EXPECT_EQ(NO_GROUND, kTerrain.GetHeight(100.0, 100.0));
    EXPECT_EQ(0.0, kTerrain.WaterLevel());
    EXPECT_EQ(0, kTerrain.GetTotalTrees());
    EXPECT_EQ(0, kTerrain.GetLiveTrees());
    EXPECT_EQ(nullptr, kTerrain.WaterTexCoords());
    kTerrain.AnimateWater(1.0);
}

TEST_F(TerrainTest, HeightsFollowTheRawSamplesAndEndAtTheEdgeOfTheWorld)
{
    std::unique_ptr<Terrain> pkTerrain = MakeGround();
    // Checks the fixture's ground yields the level from the formula, both as the rounded number
    // and exactly.
    EXPECT_NEAR(11.7189, pkTerrain->WaterLevel(), 1e-4);
    EXPECT_DOUBLE_EQ(WATER_LEVEL, pkTerrain->WaterLevel());

    struct Case
    {
        double dX, dY, dHeight;
    };
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const Case akCase[] =
    {
        { 100.0, 100.0, LOW_GROUND },           // a sample of the island
        { 120.0, 135.0, LOW_GROUND },
        { 400.0, 460.0, HIGH_GROUND },          // a sample of the plateau
        { 142.5, 120.0, LOW_GROUND / 2.0 },     // halfway down the island's shore
        { 0.0, 0.0, 0.0 },                      // the first sample
        { 639.9, 639.9, 0.0 },                  // just inside the far edges
        { 640.0, 100.0, NO_GROUND },            // the far edges are outside
        { 100.0, 640.0, NO_GROUND },
        { -0.001, 100.0, NO_GROUND },
        { 100.0, -0.001, NO_GROUND },
        { 1e300, 100.0, NO_GROUND },            // beyond the range of a float
        { -1e300, -1e300, NO_GROUND },
        { dNaN, 100.0, NO_GROUND },
        { 100.0, dNaN, NO_GROUND },
    };
    for (const Case& rkCase : akCase)
    {
        // The tolerance scales with the expected height. Zero heights must therefore match
        // exactly, while NO_GROUND gets a relative margin.
        EXPECT_NEAR(rkCase.dHeight, pkTerrain->GetHeight(rkCase.dX, rkCase.dY),
            rkCase.dHeight * 1e-6) << rkCase.dX << ", " << rkCase.dY;
    }
}

TEST_F(TerrainTest, OnlyAGridOfTheGroundsSizeIsBuilt)
{
    const std::pair<int, int> akSize[] =
    {
        { 128, 128 }, { 129, 128 }, { 128, 129 }, { 130, 130 }, { 257, 257 }, { 0, 0 }
    };
    for (const std::pair<int, int>& rkSize : akSize)
    {
        HeightGrid kGrid((unsigned short)rkSize.first, (unsigned short)rkSize.second);
        Terrain kTerrain;
        EXPECT_FALSE(kTerrain.Build(kGrid, nullptr)) << rkSize.first << " x " << rkSize.second;
        // A failed Build must leave neither page nor water behind.
        EXPECT_EQ(nullptr, kTerrain.Page());
        EXPECT_EQ(nullptr, kTerrain.WaterNode());
    }
}

TEST_F(TerrainTest, TheGroundTextureIsFilteredForNearAndFar)
{
    HeightGrid kGrid(Terrain::GRID_SIZE, Terrain::GRID_SIZE);
    // A 2 x 2 RGB image whose twelve bytes are zeroed.
    SmartPointer<Image> spkImage = new Image(Image::RGB888, 2, 2, new unsigned char[12]());
    Terrain kTerrain;
    ASSERT_TRUE(kTerrain.Build(kGrid, spkImage));

    TextureState* pkState = DynamicCast<TextureState>(
        kTerrain.Page()->FindRenderState(RenderState::TEXTURE));
    ASSERT_NE(nullptr, pkState);
    Texture* pkTexture = pkState->GetTexture(0);
    ASSERT_NE(nullptr, pkTexture);
    EXPECT_EQ(spkImage, pkTexture->Image());
    EXPECT_EQ(Texture::FM_LINEAR, pkTexture->Filter());
    EXPECT_EQ(Texture::MM_LINEAR_LINEAR, pkTexture->Mipmap());

    // A ground built without an image gets no texture state at all.
    EXPECT_EQ(nullptr, MakeGround()->Page()->FindRenderState(RenderState::TEXTURE));
}

TEST_F(TerrainTest, TheWaterIsAHalfTransparentSheetAtTheWaterLevelWhoseTextureDrifts)
{
    std::unique_ptr<Terrain> pkTerrain = MakeGround();
    Node* pkWater = pkTerrain->WaterNode();
    ASSERT_NE(nullptr, pkWater);
    TriMesh* pkMesh = DynamicCast<TriMesh>(pkWater->GetChildAt(0));
    ASSERT_NE(nullptr, pkMesh);
    ASSERT_EQ(4, pkMesh->VertexQuantity());
    ASSERT_EQ(2, pkMesh->TriangleQuantity());
    float fLevel = (float)WATER_LEVEL;
    const Vector3 akCorner[4] =
    {
        Vector3(0.0f, 0.0f, fLevel), Vector3(645.0f, 0.0f, fLevel),
        Vector3(0.0f, 645.0f, fLevel), Vector3(645.0f, 645.0f, fLevel)
    };
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(akCorner[i].X(), pkMesh->Vertices()[i].X()) << i;
        EXPECT_EQ(akCorner[i].Y(), pkMesh->Vertices()[i].Y()) << i;
        EXPECT_EQ(akCorner[i].Z(), pkMesh->Vertices()[i].Z()) << i;
    }
    // Two triangles, (0,1,2) and (3,2,1), share the diagonal from vertex 1 to vertex 2.
    EXPECT_EQ(std::vector<int>({ 0, 1, 2, 3, 2, 1 }),
        std::vector<int>(pkMesh->TriangleIndices(), pkMesh->TriangleIndices() + 6));
    EXPECT_EQ(nullptr, pkMesh->Normals());
    EXPECT_EQ(nullptr, pkMesh->Colors());

    // Drifting moves the mesh's own coordinates along u only.
    ASSERT_EQ(pkMesh->Textures0(), pkTerrain->WaterTexCoords());
    // Drift accumulates across calls. A total of 0.75 shifts u by 0.015 and leaves v unchanged.
    pkTerrain->AnimateWater(0.5);
    pkTerrain->AnimateWater(0.25);
    const float afU[4] = { 0.0f, 5.0f, 0.0f, 5.0f };
    const float afV[4] = { 0.0f, 0.0f, 5.0f, 5.0f };
    for (int i = 0; i < 4; i++)
    {
        // u starts at 0 or 5, so the texture repeats five times across the sheet before drifting.
        EXPECT_FLOAT_EQ(afU[i] + 0.015f, pkMesh->Textures0()[i].X()) << i;
        EXPECT_EQ(afV[i], pkMesh->Textures0()[i].Y()) << i;
    }

    LightState* pkLights = DynamicCast<LightState>(pkWater->FindRenderState(RenderState::LIGHT));
    ASSERT_NE(nullptr, pkLights);
    ASSERT_EQ(1, pkLights->GetLightQuantity());
    EXPECT_EQ(ColorRGB(0.25f, 0.25f, 0.25f), pkLights->GetLight(0)->Ambient());

    TextureState* pkTextures = DynamicCast<TextureState>(
        pkWater->FindRenderState(RenderState::TEXTURE));
    ASSERT_NE(nullptr, pkTextures);
    Texture* pkTexture = pkTextures->GetTexture(0);
    ASSERT_NE(nullptr, pkTexture);
    ASSERT_NE(nullptr, pkTexture->Image());
    EXPECT_STREQ(Terrain::WATER_TEXTURE, pkTexture->Image()->GetName());
    EXPECT_EQ(Texture::AM_REPLACE, pkTexture->Apply());
    EXPECT_EQ(Texture::WM_WRAP_S_WRAP_T, pkTexture->Wrap());
    EXPECT_EQ(Texture::MM_LINEAR_LINEAR, pkTexture->Mipmap());

    AlphaState* pkAlpha = DynamicCast<AlphaState>(pkWater->FindRenderState(RenderState::ALPHA));
    ASSERT_NE(nullptr, pkAlpha);
    EXPECT_TRUE(pkAlpha->Blend());
    MaterialState* pkMaterial = DynamicCast<MaterialState>(
        pkWater->FindRenderState(RenderState::MATERIAL));
    ASSERT_NE(nullptr, pkMaterial);
    EXPECT_EQ(0.5f, pkMaterial->Alpha());
    EXPECT_EQ(ColorRGB(1.0f, 0.85f, 0.75f), pkMaterial->Diffuse());
}

TEST_F(TerrainTest, AWaterPictureThatDoesNotLoadLeavesTheWaterUntextured)
{
    // With the water picture gone from disk, the build must still give the water a texture state
    // and texture, but the texture has no image.
    std::filesystem::remove("data/textures/water/bluewater.tvi");
    std::unique_ptr<Terrain> pkTerrain = MakeGround();
    TextureState* pkTextures = DynamicCast<TextureState>(
        pkTerrain->WaterNode()->FindRenderState(RenderState::TEXTURE));
    ASSERT_NE(nullptr, pkTextures);
    ASSERT_NE(nullptr, pkTextures->GetTexture(0));
    EXPECT_EQ(nullptr, pkTextures->GetTexture(0)->Image());
}

TEST_F(TerrainTest, TreesStandOnlyOnDryGroundNoHigherThanTheLimit)
{
    std::unique_ptr<Terrain> pkTerrain = MakeForest();
    std::vector<Tree*> kTrees = AllTrees(*pkTerrain);
    ASSERT_FALSE(kTrees.empty());
    EXPECT_EQ((int)kTrees.size(), pkTerrain->GetTotalTrees());
    EXPECT_EQ(pkTerrain->GetTotalTrees(), pkTerrain->GetLiveTrees());

    for (Tree* pkTree : kTrees)
    {
        const Vector3& rkFoot = *pkTree->GetPosition();
        SCOPED_TRACE(testing::Message() << rkFoot.X() << ", " << rkFoot.Y());
        // Tree feet lie on whole-number coordinates, and each foot's height is the ground height
        // there.
        EXPECT_EQ(std::floor(rkFoot.X()), rkFoot.X());
        EXPECT_EQ(std::floor(rkFoot.Y()), rkFoot.Y());
        EXPECT_EQ((float)pkTerrain->GetHeight(rkFoot.X(), rkFoot.Y()), rkFoot.Z());
        EXPECT_LE(rkFoot.Z(), 30.0f);
        // Not even the ground around the foot is under water.
        for (int iDX = -5; iDX < 5; iDX++)
        {
            for (int iDY = -5; iDY < 5; iDY++)
            {
                EXPECT_GE(pkTerrain->GetHeight(rkFoot.X() + iDX, rkFoot.Y() + iDY),
                    WATER_LEVEL);
            }
        }
    }

    // Only the island is dry, low and wide enough; each of its 20 x 20
    // placement cells has two trees at most.
    std::map<std::pair<int, int>, int> kPerCell;
    for (const std::pair<float, float>& rkFoot : Positions(kTrees))
    {
        EXPECT_TRUE(100.0f <= rkFoot.first && rkFoot.first <= 140.0f) << rkFoot.first;
        EXPECT_TRUE(100.0f <= rkFoot.second && rkFoot.second <= 140.0f) << rkFoot.second;
        // Keys each foot by its 20 x 20 placement cell using integer division, for example (123,
        // 117) goes to cell (6, 5).
        kPerCell[{ (int)rkFoot.first / 20, (int)rkFoot.second / 20 }]++;
    }
    for (const auto& rkCell : kPerCell)
        EXPECT_LE(rkCell.second, 2);
}

TEST_F(TerrainTest, ThePlacementIsTheSameWhateverTheGeneratorDidBefore)
{
    std::unique_ptr<Terrain> pkFirst = MakeForest();
    // Reseeding and drawing from the shared generator between the two builds must not change the
    // placement. It depends only on the seed given to PlaceTrees.
    Random::Seed(12345);
    Random::Next();
    std::unique_ptr<Terrain> pkSecond = MakeForest();
    EXPECT_EQ(Positions(AllTrees(*pkFirst)), Positions(AllTrees(*pkSecond)));

    std::unique_ptr<Terrain> pkOtherSeed = MakeGround();
    // Seed 7 on the same ground must give a different placement.
    pkOtherSeed->PlaceTrees(7, 30);
    EXPECT_NE(Positions(AllTrees(*pkFirst)), Positions(AllTrees(*pkOtherSeed)));
}

TEST_F(TerrainTest, GroundWithoutRoomForTreesGetsNone)
{
    struct Case
    {
        const char* acName;
        unsigned short usRaw;
        int iMaxHeight;
    };
    const Case akCase[] =
    {
        { "all water", 599, 30 },
        { "all too high", 2000, 30 },
        { "below a lower limit", 1000, 15 },
    };
    for (const Case& rkCase : akCase)
    {
        HeightGrid kGrid(Terrain::GRID_SIZE, Terrain::GRID_SIZE);
        // 0..128 covers the whole grid, so no sample keeps its zero value.
        Raise(kGrid, 0, 0, 128, 128, rkCase.usRaw);
        Terrain kTerrain;
        ASSERT_TRUE(kTerrain.Build(kGrid, nullptr));
        kTerrain.PlaceTrees(0, rkCase.iMaxHeight);
        EXPECT_EQ(0, kTerrain.GetTotalTrees()) << rkCase.acName;
        EXPECT_EQ(0, kTerrain.GetLiveTrees()) << rkCase.acName;
        EXPECT_TRUE(AllTrees(kTerrain).empty()) << rkCase.acName;
    }
}

TEST_F(TerrainTest, TheTreeGridGrowsToHoldTreesFarOut)
{
    std::unique_ptr<Terrain> pkTerrain = MakeTwoIslands();
    // Forty cells of 20 span 800 units, enough to hold the far island at x 580..620 and y
    // 500..540.
    EXPECT_EQ(40, pkTerrain->Columns());
    EXPECT_EQ(40, pkTerrain->Rows());
    EXPECT_EQ(20, pkTerrain->CellSize());

    // Every tree sits in the cell of its position, both before and after
    // the grid grew.
    int iTrees = 0;
    for (int iCX = 0; iCX < pkTerrain->Columns(); iCX++)
    {
        for (int iCY = 0; iCY < pkTerrain->Rows(); iCY++)
        {
            for (Tree* pkTree : pkTerrain->GetCellTrees(iCX, iCY))
            {
                // The cell of a tree is its position divided by the cell size, truncated.
                EXPECT_EQ(iCX, (int)pkTree->GetPosition()->X() / 20);
                EXPECT_EQ(iCY, (int)pkTree->GetPosition()->Y() / 20);
                iTrees++;
            }
        }
    }
    EXPECT_EQ(pkTerrain->GetTotalTrees(), iTrees);
    // 600, 520 lies on the far island, so trees placed after the grid grew must still be found.
    EXPECT_FALSE(pkTerrain->CollectTrees(600.0, 520.0, 30.0).empty());
    EXPECT_FALSE(pkTerrain->CollectTrees(120.0, 120.0, 30.0).empty());

    for (const std::pair<int, int>& rkOutside : std::vector<std::pair<int, int>>
        { { -1, 0 }, { 0, -1 }, { 40, 0 }, { 0, 40 } })
    {
        // Cell indices outside the grid, on either side, answer an empty list rather than fail.
        EXPECT_TRUE(pkTerrain->GetCellTrees(rkOutside.first, rkOutside.second).empty());
    }
}

TEST_F(TerrainTest, RadiusQueriesGoByCellColumnThenRowThenPlacement)
{
    std::unique_ptr<Terrain> pkTerrain = MakeTwoIslands();
    std::vector<Tree*> kAll = AllTrees(*pkTerrain);

    struct Case
    {
        double dX, dY, dRadius;
    };
    const Case akCase[] =
    {
        { 120.0, 120.0, 50.0 },
        { 118.0, 131.0, 9.5 },
        { 0.0, 0.0, 200.0 },        // reaches past the grid's low edges
        { 630.0, 630.0, 150.0 },    // and past its high edges
        { 320.0, 320.0, 1000.0 },   // every cell
        { 120.0, 120.0, 0.0 },
    };
    for (const Case& rkCase : akCase)
    {
        // The expected list comes from a brute-force scan in AllTrees order. Comparing whole
        // vectors therefore checks the order too, not just membership.
        std::vector<Tree*> kExpected;
        for (Tree* pkTree : kAll)
        {
            double dX = pkTree->GetPosition()->X() - rkCase.dX;
            double dY = pkTree->GetPosition()->Y() - rkCase.dY;
            // Strictly less than the radius, so a radius of 0 expects nothing.
            if (std::sqrt(dX * dX + dY * dY) < rkCase.dRadius)
                kExpected.push_back(pkTree);
        }
        EXPECT_EQ(kExpected, pkTerrain->CollectTrees(rkCase.dX, rkCase.dY, rkCase.dRadius))
            << rkCase.dX << ", " << rkCase.dY << " within " << rkCase.dRadius;
    }

    // A tree exactly at the radius is outside.
    const Vector3& rkFoot = *kAll.front()->GetPosition();
    // The first tree lies exactly 3 units from the query point along x, so a radius of 3 must
    // leave it out.
    std::vector<Tree*> kAtRadius = pkTerrain->CollectTrees(rkFoot.X() + 3.0, rkFoot.Y(), 3.0);
    EXPECT_EQ(kAtRadius.end(), std::find(kAtRadius.begin(), kAtRadius.end(), kAll.front()));

    // Queries from anywhere at all answer nothing rather than fail.
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(pkTerrain->CollectTrees(1e300, -1e300, 50.0).empty());
    EXPECT_TRUE(pkTerrain->CollectTrees(dNaN, 100.0, 50.0).empty());
    EXPECT_TRUE(pkTerrain->CollectTrees(100.0, 100.0, dNaN).empty());
    // A negative radius finds nothing.
    EXPECT_TRUE(pkTerrain->CollectTrees(100.0, 100.0, -5.0).empty());
    // A radius beyond float range must still return every tree, not overflow into an empty answer.
    EXPECT_EQ(kAll.size(), pkTerrain->CollectTrees(320.0, 320.0, 1e300).size());
}

TEST_F(TerrainTest, QueryTreesFillsTheGivenEntriesAndNullsTheRest)
{
    std::unique_ptr<Terrain> pkTerrain = MakeForest();
    const Vector3 kCentre(120.0f, 120.0f, 0.0f);
    std::vector<Tree*> kInRange = pkTerrain->CollectTrees(120.0, 120.0, 50.0);
    ASSERT_GE(kInRange.size(), 3u);

    // Entries past the count keep what they held.
    Tree kOutsider(nullptr);
    Tree* pkMarker = &kOutsider;
    for (int iCount : { 0, 2, (int)kInRange.size(), (int)kInRange.size() + 3 })
    {
        // One more slot than the count. The extra slot must keep the marker, which shows
        // QueryTrees writes exactly iCount entries.
        std::vector<Tree*> kOut((size_t)iCount + 1, pkMarker);
        pkTerrain->QueryTrees(kOut.data(), iCount, kCentre, 50.0);
        for (int i = 0; i < iCount; i++)
        {
            // Slots past the trees in range must be set to null. With count 3 more than the trees
            // in range, the last three slots are null.
            Tree* pkExpected = i < (int)kInRange.size() ? kInRange[(size_t)i] : nullptr;
            EXPECT_EQ(pkExpected, kOut[(size_t)i]) << iCount << ": " << i;
        }
        EXPECT_EQ(pkMarker, kOut[(size_t)iCount]) << iCount;
    }
}

TEST_F(TerrainTest, TheLiveCountFallsToZeroAndNoFurther)
{
    std::unique_ptr<Terrain> pkTerrain = MakeForest();
    int iTotal = pkTerrain->GetTotalTrees();
    ASSERT_GT(iTotal, 1);
    pkTerrain->DecLiveTrees();
    EXPECT_EQ(iTotal - 1, pkTerrain->GetLiveTrees());
    // Further decrements stop at zero. The total is never touched.
    for (int i = 0; i < iTotal + 3; i++)
        pkTerrain->DecLiveTrees();
    EXPECT_EQ(0, pkTerrain->GetLiveTrees());
    EXPECT_EQ(iTotal, pkTerrain->GetTotalTrees());

    // A tree that burns out lowers the count of its terrain.
    std::unique_ptr<Terrain> pkOther = MakeForest();
    Tree* pkTree = AllTrees(*pkOther).front();
    // Burning stage by stage, with the flag alternating, up to BURNED_OUT_STAGE passes burns the
    // tree out.
    for (int iPass = 1; iPass <= Tree::BURNED_OUT_STAGE; iPass++)
        pkTree->Burn(iPass % 2 == 1);
    EXPECT_TRUE(pkTree->IsBurnedOut());
    // A tree burning out lowers its own terrain's live count by one.
    EXPECT_EQ(pkOther->GetTotalTrees() - 1, pkOther->GetLiveTrees());
}

TEST_F(TerrainTest, WaterBetweenLooksAtTheWayButNotItsLastTwoUnits)
{
    std::unique_ptr<Terrain> pkTerrain = MakeGround();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        Vector3 kA, kB;
        bool bWater;
    };
    // The island's shore along y = 120 falls below the water level at
    // x = 142.
    const Case akCase[] =
    {
        { Vector3(110, 110, 20), Vector3(135, 130, 20), false },   // all dry
        { Vector3(120, 120, 20), Vector3(430, 430, 40), true },    // across the lake
        { Vector3(430, 430, 40), Vector3(120, 120, 20), true },
        { Vector3(120, 120, 20), Vector3(145, 120, 0), true },
        { Vector3(120, 120, 20), Vector3(143.5f, 120, 0), false }, // its end is not looked at
        { Vector3(200, 200, 0), Vector3(201, 201, 0), false },     // close: not even the start
        { Vector3(200, 200, 0), Vector3(200, 202, 50), false },
        { Vector3(200, 200, 0), Vector3(200, 202.5f, 0), true },
        { Vector3(fNaN, 120, 20), Vector3(130, 120, 20), false },
        { Vector3(120, 120, 20), Vector3(130, 120, fNaN), false },
    };
    for (const Case& rkCase : akCase)
    {
        EXPECT_EQ(rkCase.bWater, pkTerrain->WaterBetween(rkCase.kA, rkCase.kB))
            << rkCase.kA.X() << ", " << rkCase.kA.Y() << " to "
            << rkCase.kB.X() << ", " << rkCase.kB.Y();
    }

    // Without ground every height is far above the water.
    Terrain kEmpty;
    // An unbuilt terrain's heights are NO_GROUND and its water level is 0, so nothing counts as
    // water.
    EXPECT_FALSE(kEmpty.WaterBetween(Vector3(0, 0, 0), Vector3(100, 0, 0)));
}

TEST_F(TerrainTest, TheFirstPreparationHangsGroundWaterAndTreesIntoTheScene)
{
    std::unique_ptr<Terrain> pkTerrain = MakeForest();
    std::vector<Tree*> kTrees = AllTrees(*pkTerrain);
    SmartPointer<RecordingRenderer> spkRenderer = new RecordingRenderer(1350, 950);
    PlaceCamera(Vector3(200.0f, 120.0f, 40.0f));
    spkRenderer->SetCamera(m_spkCamera);

    // The first call adds the page, then the water node, then each tree's billboard in AllTrees
    // order, and marks each tree attached.
    pkTerrain->PrepareDraw(SmartPointer<Renderer>(spkRenderer), m_spkRoot);
    ASSERT_EQ(2 + (int)kTrees.size(), m_spkRoot->Used());
    EXPECT_EQ(pkTerrain->Page(), m_spkRoot->GetChildAt(0));
    EXPECT_EQ(pkTerrain->WaterNode(), m_spkRoot->GetChildAt(1));
    for (size_t i = 0; i < kTrees.size(); i++)
    {
        EXPECT_TRUE(kTrees[i]->IsAttached()) << i;
        EXPECT_EQ(kTrees[i]->Billboard(), m_spkRoot->GetChildAt(2 + (int)i)) << i;
    }
    // The scene's states and bounds are ready to draw: the water's mesh has
    // its effective states and the root's bound covers the island.
    TriMesh* pkWaterMesh = DynamicCast<TriMesh>(pkTerrain->WaterNode()->GetChildAt(0));
    // The water mesh's states array is filled by the preparation, so the renderer can draw it
    // straight away.
    EXPECT_NE(nullptr, pkWaterMesh->States()[RenderState::MATERIAL]);
    EXPECT_GT(m_spkRoot->WorldBound().Radius(), 0.0f);

    // The page was adapted to the camera: drawing it now emits triangles.
    spkRenderer->DrawScene(m_spkRoot);
    // Collects the objects the renderer was asked to draw as tri meshes. The page must be among
    // them, with triangles.
    std::vector<const void*> kDrawn = spkRenderer->PointersOf("DrawTriMesh");
    EXPECT_NE(kDrawn.end(), std::find(kDrawn.begin(), kDrawn.end(), pkTerrain->Page()));
    EXPECT_GT(pkTerrain->Page()->TriangleQuantity(), 0);

    // Later preparations adapt the page again but add nothing.
    pkTerrain->PrepareDraw(SmartPointer<Renderer>(spkRenderer), m_spkRoot);
    // A second preparation adapts the page again and flags its mesh, but the child count stays the
    // same.
    EXPECT_TRUE(pkTerrain->Page()->MeshDirty());
    EXPECT_EQ(2 + (int)kTrees.size(), m_spkRoot->Used());
}

TEST_F(TerrainTest, ARawHeightFileBuildsTheGround)
{
    // A 129 x 129 file whose sample (x, y) is 100 x, and the image the
    // raw path gives its ground.
    {
        std::ofstream kFile("heights.raw", std::ios::binary);
        // Writes 16-bit values low byte first. The file holds width, height, then rows of samples
        // with x running fastest.
        auto Put = [&kFile] (unsigned int uiValue)
        {
            kFile.put((char)(uiValue & 0xFF)).put((char)(uiValue >> 8));
        };
        Put(129);
        Put(129);
        for (int iY = 0; iY < 129; iY++)
        {
            for (int iX = 0; iX < 129; iX++)
                Put((unsigned int)(100 * iX));
        }
    }
    // A small image file after the header text, with twelve bytes of 0x40 as its pixels.
    std::ofstream("texture.tvi", std::ios::binary) << "Torva3D Image File#1#2#2#"
        << std::string(12, '\x40');

    Terrain kTerrain;
    ASSERT_TRUE(kTerrain.LoadRaw("heights.raw"));
    // x = 150 is exactly sample 30, whose raw value is 3000. Every row is the same, so y does not
    // matter. The scale gives 1280 × 3000 / 65535.
    EXPECT_FLOAT_EQ(1280.0f * 3000.0f / 65535.0f, (float)kTerrain.GetHeight(150.0, 77.0));
    TextureState* pkState = DynamicCast<TextureState>(
        kTerrain.Page()->FindRenderState(RenderState::TEXTURE));
    ASSERT_NE(nullptr, pkState);
    // The raw path gives the ground the image named texture.tvi from the working directory.
    EXPECT_STREQ("texture.tvi", pkState->GetTexture(0)->Image()->GetName());

    // A file of another size or none at all builds nothing.
    {
        std::ofstream kSmall("small.raw", std::ios::binary);
        // A 3 x 3 header followed by 18 bytes, which is nine 16-bit samples. It is well formed but
        // the wrong size.
        kSmall.write("\x03\x00\x03\x00", 4).write(std::string(18, '\x01').data(), 18);
    }
    for (const char* acPath : { "small.raw", "missing.raw" })
    {
        Terrain kOther;
        EXPECT_FALSE(kOther.LoadRaw(acPath)) << acPath;
        EXPECT_EQ(nullptr, kOther.Page()) << acPath;
    }
}

}
