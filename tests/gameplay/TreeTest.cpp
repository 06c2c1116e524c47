/*
 * Exercises the Tree object through the ForestData fixture. The checks cover its per-stage
 * pictures, and how it advances one burn stage each time the step flag it is given changes,
 * stopping at the burnt-out stage. They also cover the single drop in the terrain's live tree
 * count when a tree burns out, attaching its billboard under the fixture's root and camera, and
 * the two-way link with a Fire, which each side clears when it is destroyed.
 */
#include "Fire.h"
#include "ForestFixture.h"
#include "TextureCache.h"
#include "Tree.h"
#include "ZylMath.h"
#include <cstdio>

using namespace Zyl;
using ForestTest::ForestData;

namespace
{

// Adds only a lookup of the expected picture for a stage to the shared forest fixture.
class TreeTest : public ForestData
{
protected:
    // Stage numbers are zero-based but the file names count from one with two digits, so stage 0
    // looks up bb_stage01.tvi and stage 8 looks up bb_stage09.tvi.
    static Texture* StagePicture (int iStage)
    {
        char acPath[64];
        std::snprintf(acPath, sizeof(acPath), ".\\data\\textures\\trees\\bb_stage%02d.tvi",
            iStage + 1);
        // The cache can answer null, so callers assert a non-null result before comparing against
        // it.
        return TextureCache::Find(acPath);
    }
};

TEST_F(TreeTest, EachStageShowsItsOwnPicture)
{
    // Built with nullptr instead of a terrain, so no forest count is involved here.
    Tree kTree(nullptr);
    for (int iStage = 0; iStage < Tree::STAGE_QUANTITY; iStage++)
    {
        ASSERT_NE(StagePicture(iStage), nullptr) << iStage;
        // Each stage's render state holds its own picture in texture unit 0.
        EXPECT_EQ(kTree.StageState(iStage)->GetTexture(0), StagePicture(iStage)) << iStage;
    }
    // Indices just outside 0 to STAGE_QUANTITY - 1 on either side give null rather than a state.
    EXPECT_EQ(kTree.StageState(-1), nullptr);
    EXPECT_EQ(kTree.StageState(Tree::STAGE_QUANTITY), nullptr);
    // A fresh tree shows the stage 0 picture and is not burnt out.
    EXPECT_EQ(ShownTexture(kTree.Billboard()), StagePicture(0));
    EXPECT_EQ(kTree.Stage(), 0);
    EXPECT_FALSE(kTree.IsBurnedOut());
}

// The fire manager hands every burn of one spread pass the same flag and
// flips it between passes, so a tree advances once per pass at most.
TEST_F(TreeTest, BurnAdvancesOnlyWhenTheStepFlagChanges)
{
    struct Case
    {
        bool bStep;
        int iStage;
    };
    // Traced from a new tree: false matches the flag it starts with, so stage stays 0. Each change
    // (false to true, true to false) moves one stage, and a repeat leaves it. Once stage 8 is
    // reached, further changes no longer advance it.
    const Case akCase[] =
    {
        { false, 0 },   // the flag a new tree has seen
        { true, 1 },
        { true, 1 },    // a second burn in the same pass
        { false, 2 },
        { true, 3 },
        { false, 4 },
        { false, 4 },
        { true, 5 },
        { false, 6 },
        { true, 7 },
        { false, 8 },
        { true, 8 },    // burnt out is final
        { false, 8 },
    };
    Tree kTree(nullptr);
    for (const Case& rkCase : akCase)
    {
        kTree.Burn(rkCase.bStep);
        ASSERT_EQ(kTree.Stage(), rkCase.iStage);
        // The billboard's shown texture must follow the stage after every burn, not only the stage
        // number.
        EXPECT_EQ(ShownTexture(kTree.Billboard()), StagePicture(rkCase.iStage));
    }
    EXPECT_TRUE(kTree.IsBurnedOut());
    // Both the flag that burnt the tree out and the last flag passed are false.
    EXPECT_FALSE(kTree.BurnFlag());
}

TEST_F(TreeTest, BurningOutLowersTheLiveCountOnce)
{
    std::unique_ptr<Terrain> pkTerrain = MakeForest();
    std::vector<Tree*> kTrees = IslandTrees(*pkTerrain);
    ASSERT_FALSE(kTrees.empty());
    int iLive = pkTerrain->GetLiveTrees();
    ASSERT_EQ(iLive, pkTerrain->GetTotalTrees());

    Tree* pkTree = kTrees.front();
    bool bStep = false;
    // Flipping before each burn starts with true, which differs from a new tree's false, so every
    // pass advances exactly one stage and BURNED_OUT_STAGE passes reach it.
    for (int iPass = 0; iPass < Tree::BURNED_OUT_STAGE; iPass++)
    {
        // Checked before each burn, so the count must hold until the final pass.
        EXPECT_EQ(pkTerrain->GetLiveTrees(), iLive);
        bStep = !bStep;
        pkTree->Burn(bStep);
    }
    EXPECT_TRUE(pkTree->IsBurnedOut());
    EXPECT_EQ(pkTerrain->GetLiveTrees(), iLive - 1);
    // Two more flag changes after burning out must not lower the count a second time.
    pkTree->Burn(!bStep);
    pkTree->Burn(bStep);
    EXPECT_EQ(pkTerrain->GetLiveTrees(), iLive - 1);
}

TEST_F(TreeTest, AttachStandsTheBillboardUpOnceAndDetachTakesItOut)
{
    Tree kTree(nullptr);
    kTree.SetPosition(Vector3(105.0f, 110.0f, 19.5f));
    // Three attach calls of different kinds still leave a single child under the root.
    kTree.Attach(m_spkRoot, m_spkCamera);
    kTree.AttachNew(m_spkRoot, m_spkCamera);
    kTree.AttachBillboard(m_spkRoot, m_spkCamera);

    EXPECT_TRUE(kTree.IsAttached());
    EXPECT_EQ(m_spkRoot->Used(), 1);
    EXPECT_TRUE(IsChildOf(m_spkRoot, kTree.Billboard()));
    EXPECT_EQ(kTree.Billboard()->GetCamera(), m_spkCamera);
    // The billboard is placed at the tree's position exactly, with no offset.
    const Vector3& rkTranslate = kTree.Billboard()->LocalTranslate();
    EXPECT_EQ(rkTranslate.X(), 105.0f);
    EXPECT_EQ(rkTranslate.Y(), 110.0f);
    EXPECT_EQ(rkTranslate.Z(), 19.5f);
    // A quarter turn about X takes the quad's Y axis (its up) to Z.
    Vector3 kUp = kTree.Billboard()->LocalRotate() * Vector3::UNIT_Y;
    EXPECT_NEAR(kUp.X(), 0.0f, 1e-6f);
    EXPECT_NEAR(kUp.Y(), 0.0f, 1e-6f);
    EXPECT_NEAR(kUp.Z(), 1.0f, 1e-6f);

    kTree.Detach(m_spkRoot);
    // A second Detach has nothing left to remove; the root stays at zero children.
    kTree.Detach(m_spkRoot);
    EXPECT_FALSE(kTree.IsAttached());
    EXPECT_EQ(m_spkRoot->Used(), 0);
    EXPECT_EQ(kTree.Billboard()->Parent(), nullptr);
}

// Fire and tree point at each other; whichever goes first must take its
// link out of the other.
TEST_F(TreeTest, FireAndTreeForgetEachOtherWhicheverDiesFirst)
{
    const Vector3 kPosition(120.0f, 120.0f, 20.0f);
    {
        Tree kTree(nullptr);
        auto pkFire = std::make_unique<Fire>(kPosition);
        pkFire->SetTarget(&kTree);
        // SetTarget on the fire also stores the fire in the tree.
        EXPECT_EQ(kTree.GetFire(), pkFire.get());
        // First block: the fire dies first and the tree must drop its pointer. Second block: the
        // tree dies first and the fire's target must become null.
        pkFire.reset();
        EXPECT_EQ(kTree.GetFire(), nullptr);
    }
    {
        Fire kFire(kPosition);
        auto pkTree = std::make_unique<Tree>(nullptr);
        kFire.SetTarget(pkTree.get());
        pkTree.reset();
        EXPECT_EQ(kFire.Target(), nullptr);
    }
}

}
