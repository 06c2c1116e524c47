#include "Terrain.h"

#include "HeightGrid.h"
#include "TerrainClasses.h"
#include "TerrainGenerator.h"
#include "Tree.h"
#include "ZylAlphaState.h"
#include "ZylAmbientLight.h"
#include "ZylCamera.h"
#include "ZylImage.h"
#include "ZylLightState.h"
#include "ZylMaterialState.h"
#include "ZylRandom.h"
#include "ZylTerrainPage.h"
#include "ZylTexture.h"
#include "ZylTextureState.h"
#include "ZylTriMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace Zyl
{

namespace
{

// Tree placement: the world is planted in square cells of this side, with
// up to PLACEMENT_TRIES candidates and at most TREES_PER_CELL trees each.
constexpr int PLACEMENT_CELL = 20;
constexpr int PLACEMENT_TRIES = 6;
constexpr int TREES_PER_CELL = 2;
// A candidate foot is checked against the ground from SLOPE_REACH units
// before it to SLOPE_REACH - 1 after it on both axes; a height difference
// above MAX_HEIGHT_STEP there is too steep for a tree.
constexpr int SLOPE_REACH = 5;
constexpr double MAX_HEIGHT_STEP = 50.0;

// The tree grid at construction.
constexpr int INITIAL_CELLS = 10;
constexpr int TREE_CELL_SIZE = 20;

// The water texture repeats this often across the world and drifts along X
// by this much per second.
constexpr float WATER_REPEAT = 5.0f;
constexpr double WATER_DRIFT = 0.02;

// WaterBetween samples every half unit and stops this close to the end.
constexpr double WATER_STEP = 0.5;
constexpr double WATER_END_GAP = 2.0;

// The map colour of a class as the image's float channels (0 or 1 each).
ColorRGB KeyColour (const TerrainClassInfo& rkClass)
{
    return ColorRGB(rkClass.m_aucKey[0] / 255.0f, rkClass.m_aucKey[1] / 255.0f,
        rkClass.m_aucKey[2] / 255.0f);
}

// A texture of the image filtered for a ground seen from near and far
// (apply and wrap as constructed).
Texture* MakeFilteredTexture (Image* pkImage)
{
    Texture* pkTexture = new Texture;
    pkTexture->Image() = pkImage;
    pkTexture->Filter() = Texture::FM_LINEAR;
    pkTexture->Mipmap() = Texture::MM_LINEAR_LINEAR;
    return pkTexture;
}

TextureState* MakeTextureState (Texture* pkTexture)
{
    TextureState* pkState = new TextureState;
    pkState->SetTexture(0, pkTexture);
    return pkState;
}

double HorizontalDistance (double dX0, double dY0, double dX1, double dY1)
{
    return std::sqrt((dX1 - dX0) * (dX1 - dX0) + (dY1 - dY0) * (dY1 - dY0));
}

}

Terrain::Terrain ()
    : m_iColumns(INITIAL_CELLS), m_iRows(INITIAL_CELLS), m_iCellSize(TREE_CELL_SIZE),
      m_kBuckets((size_t)(INITIAL_CELLS * INITIAL_CELLS)), m_iTotalTrees(0),
      m_iLiveTrees(0), m_akWaterTexCoords(nullptr), m_bFirstDraw(true)
{
}

Terrain::~Terrain ()
{
    for (const std::vector<TreeEntry>& rkBucket : m_kBuckets)
    {
        for (const TreeEntry& rkEntry : rkBucket)
            delete rkEntry.m_pkTree;
    }
}

bool Terrain::Generate (const std::string& rkMapImagePath)
{
    TerrainGenParams kParams;
    for (const TerrainClassInfo& rkClass : TERRAIN_CLASSES)
    {
        kParams.m_kColorKeys.push_back(KeyColour(rkClass));
        kParams.m_kClassHeights.push_back(rkClass.m_usRawHeight);
        kParams.m_kNoiseAmplitudes.push_back(rkClass.m_usNoiseAmplitude);
    }
    kParams.m_iSmoothingPasses = TERRAIN_SMOOTHING_PASSES;
    kParams.m_kMapImagePath = rkMapImagePath;

    std::vector<int> kClassMap;
    GenerateTerrain(kClassMap, kParams);
    if (!kParams.m_pkHeightGrid || !kParams.m_spkTexture)
    {
        throw std::runtime_error(
            "Error: Terrain generator failed to produce either heightfield or image.");
    }
    return Build(*kParams.m_pkHeightGrid, kParams.m_spkTexture);
}

bool Terrain::LoadRaw (const std::string& rkHeightFilePath)
{
    HeightGrid kGrid(0, 0);
    if (!kGrid.ReadRaw(rkHeightFilePath.c_str()))
        return false;
    SmartPointer<Image> spkTexture = Image::LoadRaw(RAW_GROUND_TEXTURE, true);
    return Build(kGrid, spkTexture);
}

bool Terrain::Build (const HeightGrid& rkGrid, Image* pkTexture)
{
    // The page is always GRID_SIZE samples a side and copies that many
    // samples; a grid of another size would be read past its end.
    if (rkGrid.GetSizeX() != rkGrid.GetSizeY() || rkGrid.GetSizeX() != GRID_SIZE)
        return false;

    BuildPage(rkGrid, pkTexture);
    BuildWater(rkGrid.GetSizeX(), rkGrid.GetSizeY());
    AttachWaterStates();
    return true;
}

void Terrain::BuildPage (const HeightGrid& rkGrid, Image* pkTexture)
{
    m_spkPage = new TerrainPage((unsigned short)GRID_SIZE, rkGrid.CloneSamples(),
        Vector2(0.0f, 0.0f), 0.0f, MAX_ELEVATION, (float)SAMPLE_SPACING);
    if (pkTexture)
        m_spkPage->AttachRenderState(MakeTextureState(MakeFilteredTexture(pkTexture)));
}

void Terrain::BuildWater (int iWidth, int iHeight)
{
    float fLevel = (float)WaterLevel();
    float fX = (float)(SAMPLE_SPACING * iWidth);
    float fY = (float)(SAMPLE_SPACING * iHeight);
    Vector3* akVertex = new Vector3[4]
    {
        Vector3(0.0f, 0.0f, fLevel), Vector3(fX, 0.0f, fLevel),
        Vector3(0.0f, fY, fLevel), Vector3(fX, fY, fLevel)
    };
    Vector2* akTexCoord = new Vector2[4]
    {
        Vector2(0.0f, 0.0f), Vector2(WATER_REPEAT, 0.0f),
        Vector2(0.0f, WATER_REPEAT), Vector2(WATER_REPEAT, WATER_REPEAT)
    };
    int* aiIndex = new int[6] { 0, 1, 2, 3, 2, 1 };
    TriMesh* pkMesh = new TriMesh(4, akVertex, nullptr, nullptr, akTexCoord, 2, aiIndex);

    m_spkWater = new Node(1, 1);
    m_spkWater->AddChild(pkMesh);
    m_akWaterTexCoords = pkMesh->Textures0();
}

void Terrain::AttachWaterStates ()
{
    AmbientLight* pkLight = new AmbientLight;
    pkLight->Ambient() = ColorRGB(0.25f, 0.25f, 0.25f);
    pkLight->Diffuse() = ColorRGB(0.5f, 0.5f, 0.5f);
    pkLight->Specular() = ColorRGB(0.1f, 0.1f, 0.1f);
    LightState* pkLights = new LightState;
    pkLights->AttachLight(pkLight);
    m_spkWater->AttachRenderState(pkLights);

    // A water picture that does not load leaves the surface untextured.
    Texture* pkTexture = MakeFilteredTexture(Image::LoadRaw(WATER_TEXTURE, true));
    pkTexture->Apply() = Texture::AM_REPLACE;
    pkTexture->Wrap() = Texture::WM_WRAP_S_WRAP_T;
    m_spkWater->AttachRenderState(MakeTextureState(pkTexture));

    AlphaState* pkAlpha = new AlphaState;
    pkAlpha->Blend() = true;
    m_spkWater->AttachRenderState(pkAlpha);

    MaterialState* pkMaterial = new MaterialState;
    pkMaterial->Emissive() = ColorRGB(0.0f, 0.0f, 0.0f);
    pkMaterial->Ambient() = ColorRGB(0.5f, 0.5f, 0.5f);
    pkMaterial->Diffuse() = ColorRGB(1.0f, 0.85f, 0.75f);
    pkMaterial->Specular() = ColorRGB(0.8f, 0.8f, 0.8f);
    pkMaterial->Shininess() = 1.0f;
    pkMaterial->Alpha() = 0.5f;
    m_spkWater->AttachRenderState(pkMaterial);
}

void Terrain::PlaceTrees (int iSeed, int iMaxHeight)
{
    Random::Seed((unsigned int)iSeed);
    int iCells = WorldExtent / PLACEMENT_CELL;
    int iPlaced = 0;
    for (int iColumn = 0; iColumn < iCells; iColumn++)
    {
        for (int iRow = 0; iRow < iCells; iRow++)
        {
            int iInCell = 0;
            for (int iTry = 0; iTry < PLACEMENT_TRIES && iInCell < TREES_PER_CELL; iTry++)
            {
                // Two separate statements: x is drawn before y.
                int iX = PLACEMENT_CELL * iColumn + Random::Next() % PLACEMENT_CELL;
                int iY = PLACEMENT_CELL * iRow + Random::Next() % PLACEMENT_CELL;
                Vector3 kSpot((float)iX, (float)iY, (float)GetHeight(iX, iY));
                if (!IsGoodTreeSpot(kSpot) || kSpot.Z() > (float)iMaxHeight)
                    continue;

                std::unique_ptr<Tree> pkTree(new Tree(this));
                pkTree->SetPosition(kSpot);
                AddTree(pkTree.get(), kSpot.X(), kSpot.Y());
                pkTree.release();
                iInCell++;
                iPlaced++;
            }
        }
    }
    m_iTotalTrees = iPlaced;
    m_iLiveTrees = iPlaced;
}

bool Terrain::IsGoodTreeSpot (const Vector3& rkSpot) const
{
    double dWater = WaterLevel();
    double dGround = GetHeight(rkSpot.X(), rkSpot.Y());
    double dSteepest = 0.0;
    for (int iDX = -SLOPE_REACH; iDX < SLOPE_REACH; iDX++)
    {
        for (int iDY = -SLOPE_REACH; iDY < SLOPE_REACH; iDY++)
        {
            double dHeight = GetHeight(rkSpot.X() + iDX, rkSpot.Y() + iDY);
            if (dHeight < dWater)
                return false;
            // Beyond the edge of the ground there is nothing to be steep.
            if (dHeight != NO_GROUND)
                dSteepest = std::max(dSteepest, std::fabs(std::trunc(dGround - dHeight)));
        }
    }
    return dSteepest <= MAX_HEIGHT_STEP;
}

void Terrain::AddTree (Tree* pkTree, double dX, double dY)
{
    // Placement keeps every position within the world, so the cells are
    // never negative.
    int iCX = (int)std::floor(dX / m_iCellSize);
    int iCY = (int)std::floor(dY / m_iCellSize);
    if (iCX >= m_iColumns - 1 || iCY >= m_iRows - 1)
        GrowGrid(iCX, iCY);
    m_kBuckets[(size_t)(iCX * m_iRows + iCY)].push_back(TreeEntry{pkTree, dX, dY});
}

void Terrain::GrowGrid (int iCX, int iCY)
{
    int iColumns = m_iColumns;
    while (iColumns <= iCX)
        iColumns *= 2;
    int iRows = m_iRows;
    while (iRows <= iCY)
        iRows *= 2;
    if (iColumns == m_iColumns && iRows == m_iRows)
        return;

    std::vector<std::vector<TreeEntry>> kBuckets((size_t)(iColumns * iRows));
    for (int iColumn = 0; iColumn < m_iColumns; iColumn++)
    {
        for (int iRow = 0; iRow < m_iRows; iRow++)
        {
            kBuckets[(size_t)(iColumn * iRows + iRow)] =
                std::move(m_kBuckets[(size_t)(iColumn * m_iRows + iRow)]);
        }
    }
    m_kBuckets = std::move(kBuckets);
    m_iColumns = iColumns;
    m_iRows = iRows;
}

void Terrain::PrepareDraw (SmartPointer<Renderer> spkRenderer, SmartPointer<Node> spkRoot)
{
    SmartPointer<Camera> spkCamera = spkRenderer->GetCamera();
    if (m_spkPage && spkCamera)
    {
        m_spkPage->ResetQueuedBlocks();
        AdaptPage(*spkRenderer, *spkCamera);
    }

    if (m_bFirstDraw)
    {
        m_bFirstDraw = false;
        HangIntoScene(spkRoot, spkCamera);
        spkRoot->UpdateSpatial(0.0f, true);
        spkRoot->UpdateStates(nullptr);
    }
    spkRoot->UpdateSpatial(0.0f, true);
}

void Terrain::AdaptPage (Renderer& rkRenderer, const Camera& rkCamera)
{
    // The camera in the page's model space: R^T (E - T) / s and R^T D.
    const Matrix3& rkRotate = m_spkPage->WorldRotate();
    Vector3 kEye = ((rkCamera.GetLocation() - m_spkPage->WorldTranslate()) * rkRotate)
        / m_spkPage->WorldScale();
    Vector3 kDirection = rkCamera.GetDirection() * rkRotate;
    m_spkPage->AdaptToCamera(rkRenderer, kEye, kDirection, false);
}

void Terrain::HangIntoScene (Node* pkRoot, SmartPointer<Camera> spkCamera)
{
    pkRoot->AddChild(m_spkPage);
    pkRoot->AddChild(m_spkWater);
    for (const std::vector<TreeEntry>& rkBucket : m_kBuckets)
    {
        for (const TreeEntry& rkEntry : rkBucket)
            rkEntry.m_pkTree->Attach(pkRoot, spkCamera);
    }
}

double Terrain::GetHeight (double dX, double dY) const
{
    if (!m_spkPage)
        return NO_GROUND;
    // Anything beyond the ground stays beyond it, and stays within float
    // range for the page.
    double dLimit = WorldExtent + 1.0;
    float fX = (float)std::clamp(dX, -1.0, dLimit);
    float fY = (float)std::clamp(dY, -1.0, dLimit);
    return m_spkPage->GetHeight(Vector2(fX, fY));
}

double Terrain::WaterLevel () const
{
    if (!m_spkPage)
        return 0.0;
    double dMin = m_spkPage->MinHeight();
    double dMax = m_spkPage->MaxHeight();
    return dMin + (dMax - dMin) * WATER_SAMPLE / 65535.0;
}

bool Terrain::WaterBetween (const Vector3& rkA, const Vector3& rkB) const
{
    double dStartX = rkA.X(), dStartY = rkA.Y();
    double dEndX = rkB.X(), dEndY = rkB.Y();
    double dDistance = HorizontalDistance(dStartX, dStartY, dEndX, dEndY);
    // Also false for positions that are not numbers.
    if (!(dDistance > WATER_END_GAP))
        return false;

    // The step follows the way in three dimensions, so a steep way is
    // sampled more finely along the ground.
    double dDX = dEndX - dStartX;
    double dDY = dEndY - dStartY;
    double dDZ = (double)rkB.Z() - rkA.Z();
    double dLength = std::sqrt(dDX * dDX + dDY * dDY + dDZ * dDZ);
    if (!std::isfinite(dLength))
        return false;
    double dStepX = WATER_STEP * dDX / dLength;
    double dStepY = WATER_STEP * dDY / dLength;

    // Each sample is taken from the start, not from the previous sample, so
    // however short the step the way comes to its end.
    double dWater = WaterLevel();
    double dX = dStartX, dY = dStartY;
    for (double dStep = 1.0; HorizontalDistance(dX, dY, dEndX, dEndY) > WATER_END_GAP;
        dStep += 1.0)
    {
        if (dWater > GetHeight(dX, dY))
            return true;
        dX = dStartX + dStep * dStepX;
        dY = dStartY + dStep * dStepY;
    }
    return false;
}

void Terrain::QueryTrees (Tree** apkOut, int iCount, const Vector3& rkPosition,
    double dRadius) const
{
    if (iCount <= 0)
        return;
    std::vector<Tree*> kTrees = CollectTrees(rkPosition.X(), rkPosition.Y(), dRadius);
    for (int i = 0; i < iCount; i++)
        apkOut[i] = i < (int)kTrees.size() ? kTrees[(size_t)i] : nullptr;
}

std::vector<Tree*> Terrain::CollectTrees (double dX, double dY, double dRadius) const
{
    std::vector<Tree*> kTrees;
    int iFirstColumn, iLastColumn, iFirstRow, iLastRow;
    if (!CellSpan(dX, dRadius, m_iColumns, iFirstColumn, iLastColumn)
        || !CellSpan(dY, dRadius, m_iRows, iFirstRow, iLastRow))
    {
        return kTrees;
    }
    for (int iColumn = iFirstColumn; iColumn <= iLastColumn; iColumn++)
    {
        for (int iRow = iFirstRow; iRow <= iLastRow; iRow++)
        {
            for (const TreeEntry& rkEntry : Bucket(iColumn, iRow))
            {
                if (HorizontalDistance(dX, dY, rkEntry.m_dX, rkEntry.m_dY) < dRadius)
                    kTrees.push_back(rkEntry.m_pkTree);
            }
        }
    }
    return kTrees;
}

bool Terrain::CellSpan (double dCoordinate, double dRadius, int iCount, int& riFirst,
    int& riLast) const
{
    // Worked out in double and cut to the grid before any conversion, so a
    // far or huge query cannot overflow an int.
    double dCell = std::floor(dCoordinate / m_iCellSize);
    double dReach = std::ceil(dRadius / m_iCellSize);
    double dFirst = std::max(dCell - dReach, 0.0);
    double dLast = std::min(dCell + dReach, iCount - 1.0);
    if (!(dFirst <= dLast))
        return false;
    riFirst = (int)dFirst;
    riLast = (int)dLast;
    return true;
}

std::vector<Tree*> Terrain::GetCellTrees (int iCX, int iCY) const
{
    std::vector<Tree*> kTrees;
    if (0 <= iCX && iCX < m_iColumns && 0 <= iCY && iCY < m_iRows)
    {
        for (const TreeEntry& rkEntry : Bucket(iCX, iCY))
            kTrees.push_back(rkEntry.m_pkTree);
    }
    return kTrees;
}

const std::vector<Terrain::TreeEntry>& Terrain::Bucket (int iCX, int iCY) const
{
    return m_kBuckets[(size_t)(iCX * m_iRows + iCY)];
}

void Terrain::DecLiveTrees ()
{
    if (m_iLiveTrees > 0)
        m_iLiveTrees--;
}

void Terrain::AnimateWater (double dDt)
{
    if (!m_akWaterTexCoords)
        return;
    for (int i = 0; i < 4; i++)
        m_akWaterTexCoords[i].X() += (float)(WATER_DRIFT * dDt);
}

}
