#ifndef FORESTFIXTURE_H
#define FORESTFIXTURE_H

#include "Terrain.h"
#include "TemporaryFolder.h"
#include "ZylCamera.h"
#include "ZylNode.h"
#include "ZylTexture.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ForestTest
{

// Heights of the test ground, in world units (the map's raw samples of 1000
// and 2000): dry ground below the highest start height and a plateau above
// it. Everything else is water at height 0.
constexpr double LOW_GROUND = 1280.0 * 1000.0 / 65535.0;
constexpr double HIGH_GROUND = 1280.0 * 2000.0 / 65535.0;

// A working folder with a tiny data tree (tree, fire and water pictures of
// 2 x 2 texels), the shared smoke states, a root node and a camera. Every
// engine object the test makes through them is released in TearDown.
class ForestData : public ::testing::Test
{
protected:
    void SetUp () override;
    void TearDown () override;

    // The ground of 640 x 640 units, all water but for:
    // - the island, dry at LOW_GROUND, X and Y from 100 to 140, where the
    //   trees stand once PlaceTrees has run;
    // - the plateau at HIGH_GROUND, X and Y from 400 to 460;
    // - the peak, one dry sample at (300, 500), too small for a tree.
    std::unique_ptr<Zyl::Terrain> MakeGround () const;
    // The ground with its trees placed (seed 0, highest ground 30).
    std::unique_ptr<Zyl::Terrain> MakeForest () const;

    // Every tree of the terrain in the order the fires query them around
    // the island's centre.
    static std::vector<Zyl::Tree*> IslandTrees (const Zyl::Terrain& rkTerrain);

    // The texture the first child of a billboard shows (the node holding
    // the quad carries the texture state).
    static Zyl::Texture* ShownTexture (Zyl::Node* pkBillboard);
    // Whether the spatial sits in one of the root's slots.
    static bool IsChildOf (const Zyl::Node* pkRoot, const Zyl::Spatial* pkChild);

    Zyl::SmartPointer<Zyl::Node> m_spkRoot;
    Zyl::SmartPointer<Zyl::Camera> m_spkCamera;

private:
    static void WritePicture (const std::filesystem::path& rkFile);

    TemporaryFolder m_kFolder;
    std::filesystem::path m_kOldWorkingFolder;
};

}

#endif
