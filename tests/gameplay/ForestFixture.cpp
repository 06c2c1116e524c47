/*
 * Builds the shared world for the gameplay tests. It sets up a temporary working folder holding
 * tiny pictures at the paths the game loads, along with the smoke states, a root node and a
 * camera, and on request a terrain with an island of trees. SetUp writes the pictures and then
 * moves the process into the folder, so the game's relative paths resolve there. TearDown undoes
 * these steps in reverse order: it drops the nodes, releases the smoke states and the texture
 * cache, and switches back to the old folder last. The terrain helpers fill a height grid by hand
 * and hand it to Terrain to build.
 */
#include "ForestFixture.h"
#include "HeightGrid.h"
#include "SmokeColumn.h"
#include "TextureCache.h"
#include "Tree.h"
#include "ZylTextureState.h"
#include <fstream>

namespace ForestTest
{

using namespace Zyl;

namespace
{

// Each picture the tree, fire and water code loads, given relative to the working folder. Fire
// picture 08 is absent because no fire frame shows it.
const char* const s_aacPicture[] =
{
    "data/textures/trees/bb_stage01.tvi", "data/textures/trees/bb_stage02.tvi",
    "data/textures/trees/bb_stage03.tvi", "data/textures/trees/bb_stage04.tvi",
    "data/textures/trees/bb_stage05.tvi", "data/textures/trees/bb_stage06.tvi",
    "data/textures/trees/bb_stage07.tvi", "data/textures/trees/bb_stage08.tvi",
    "data/textures/trees/bb_stage09.tvi",
    "data/textures/fire/fire32_01.tvi", "data/textures/fire/fire32_02.tvi",
    "data/textures/fire/fire32_03.tvi", "data/textures/fire/fire32_04.tvi",
    "data/textures/fire/fire32_05.tvi", "data/textures/fire/fire32_06.tvi",
    "data/textures/fire/fire32_07.tvi", "data/textures/fire/fire32_09.tvi",
    "data/textures/fire/fire32_10.tvi", "data/textures/fire/fire32_11.tvi",
    "data/textures/fire/fire32_12.tvi", "data/textures/fire/fire32_13.tvi",
    "data/textures/fire/fire32_14.tvi",
    "data/textures/water/bluewater.tvi"
};

// Raw samples of the test ground, one sample every 5 units.
void Raise (HeightGrid& rkGrid, int iFirst, int iLast, unsigned short usValue)
{
    // Fills a square of samples on both axes, both ends included. For example, 20 to 28 is nine
    // samples a side, covering 100 to 140 units at 5 units per sample.
    for (int iX = iFirst; iX <= iLast; iX++)
    {
        for (int iY = iFirst; iY <= iLast; iY++)
            rkGrid.Set((unsigned short)iX, (unsigned short)iY, usValue);
    }
}

}

void ForestData::SetUp ()
{
    // Taken before the folder changes, so that TearDown can switch back.
    m_kOldWorkingFolder = std::filesystem::current_path();
    for (const char* acPicture : s_aacPicture)
        WritePicture(m_kFolder.Path() / acPicture);
    // Switched only after the pictures are written, since their paths are built from the folder's
    // own path.
    std::filesystem::current_path(m_kFolder.Path());
    BuildSmokeStates();
    m_spkRoot = new Node(1, 1);
    m_spkCamera = new Camera();
}

void ForestData::TearDown ()
{
    m_spkRoot = nullptr;
    m_spkCamera = nullptr;
    ReleaseSmokeStates();
    TextureCache::Clear();
    std::filesystem::current_path(m_kOldWorkingFolder);
}

void ForestData::WritePicture (const std::filesystem::path& rkFile)
{
    // Creates any missing folders along the way, because the list spans three data folders.
    std::filesystem::create_directories(rkFile.parent_path());
    // Grey texels: neither white nor black, so no colour key clears them.
    std::ofstream(rkFile, std::ios::binary) << "Torva3D Image File#1#2#2#"
        << std::string(12, '\x80');
}

std::unique_ptr<Terrain> ForestData::MakeGround () const
{
    // Every sample starts at 0, which is water.
    HeightGrid kGrid(Terrain::GRID_SIZE, Terrain::GRID_SIZE);
    Raise(kGrid, 20, 28, 1000);
    Raise(kGrid, 80, 92, 2000);
    // A single sample; 60 and 100 times 5 units put it at (300, 500).
    kGrid.Set(60, 100, 1000);
    auto pkTerrain = std::make_unique<Terrain>();
    // A failed build is reported but the terrain is still returned, so later checks report their
    // own failures.
    EXPECT_TRUE(pkTerrain->Build(kGrid, nullptr));
    return pkTerrain;
}

std::unique_ptr<Terrain> ForestData::MakeForest () const
{
    std::unique_ptr<Terrain> pkTerrain = MakeGround();
    pkTerrain->PlaceTrees(0, 30);
    return pkTerrain;
}

std::vector<Tree*> ForestData::IslandTrees (const Terrain& rkTerrain)
{
    // A radius of 50 around the island's centre reaches its farthest corner, about 28.3 away,
    // while the plateau and the peak lie well outside it.
    return rkTerrain.CollectTrees(120.0, 120.0, 50.0);
}

Texture* ForestData::ShownTexture (Node* pkBillboard)
{
    // Expects the billboard to have a first child holding the quad. If that child has no texture
    // state, the result is null.
    SmartPointer<Spatial> spkHolder = pkBillboard->GetChildAt(0);
    TextureState* pkState = DynamicCast<TextureState>(
        spkHolder->FindRenderState(RenderState::TEXTURE));
    return pkState ? pkState->GetTexture(0) : nullptr;
}

bool ForestData::IsChildOf (const Node* pkRoot, const Spatial* pkChild)
{
    // Only direct children count, and they are compared by pointer.
    for (int i = 0; i < pkRoot->GetQuantity(); i++)
    {
        if (pkRoot->GetChildAt(i) == pkChild)
            return true;
    }
    return false;
}

}
