/*
 * Tests FireManager on the forest terrain built by the ForestData fixture. StartFires lights fires
 * and lists them in both Fires and Pending. Cleanup hangs each pending fire's frame and smoke
 * puffs under the scene root and takes dead and doused fires out again. Update runs a spread pass
 * each time seven seconds of frame time add up, and each pass raises the stage of every burning
 * tree. DouseHits puts out fires along a hose line. The tests also cover start points that light
 * nothing, destruction order, allocation failures during the start steps, and the freeze once
 * there are too many fires.
 */
#include "AllocationFailure.h"
#include "Fire.h"
#include "FireManager.h"
#include "ForestFixture.h"
#include "HeightGrid.h"
#include "SmokeColumn.h"
#include "TextureCache.h"
#include "Tree.h"
#include "ZylObject.h"
#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <set>

using namespace Zyl;
using ForestTest::ForestData;

namespace
{

// The first fire picture. If TextureCache::Find returns it, at least one Fire has been built.
const char* const FIRST_FIRE_PICTURE = ".\\data\\textures\\fire\\fire32_01.tvi";

class FireManagerTest : public ForestData
{
protected:
    void SetUp () override
    {
        ForestData::SetUp();
        // A fresh forest for each test, so stages and fire marks never carry over.
        m_pkTerrain = MakeForest();
    }

    void TearDown () override
    {
        // The manager goes before the terrain here; ManagerAndTerrainMayBeDestroyedInEitherOrder
        // checks the other order too.
        m_pkManager.reset();
        m_pkTerrain.reset();
        ForestData::TearDown();
    }

    // A manager with the start pattern lit on the island's centre and the
    // new fires attached.
    FireManager& Ignite ()
    {
        m_pkManager = std::make_unique<FireManager>();
        m_pkManager->StartFires(120.0, 120.0, m_pkTerrain.get());
        // Without this Cleanup, the new fires would stay pending with no frame in the scene.
        m_pkManager->Cleanup(m_spkRoot, m_spkCamera);
        EXPECT_FALSE(m_pkManager->Fires().empty());
        return *m_pkManager;
    }

    void Update (double dDt)
    {
        m_pkManager->Update(dDt, m_pkTerrain.get(), m_spkRoot, m_spkCamera);
    }

    // The stage of the tree each listed fire burns.
    std::map<Tree*, int> TargetStages () const
    {
        // Keyed by tree, so two fires on one tree would show up as a single entry.
        std::map<Tree*, int> kStages;
        for (Fire* pkFire : m_pkManager->Fires())
        {
            Tree* pkTree = static_cast<Tree*>(pkFire->Target());
            kStages[pkTree] = pkTree->Stage();
        }
        return kStages;
    }

    std::unique_ptr<Terrain> m_pkTerrain;
    std::unique_ptr<FireManager> m_pkManager;
};

// The picture lookup must still find nothing, which shows that no Fire was built at all; an empty
// fire list alone would not show this.
TEST_F(FireManagerTest, StartPointsInWaterOrAtHeight30OrMoreBuildNoFire)
{
    struct Case
    {
        const char* acName;
        double dX, dY;
    };
    // Each point has island trees within reach over dry ground or none at
    // all, so a fire lit there would show either way: its pictures load.
    const Case akCase[] =
    {
        { "water south of the island", 120.0, 70.0 },
        { "plateau above 30", 430.0, 430.0 },
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.acName);
        FireManager kManager;
        kManager.StartFires(rkCase.dX, rkCase.dY, m_pkTerrain.get());
        EXPECT_TRUE(kManager.Fires().empty());
        EXPECT_TRUE(kManager.Pending().empty());
        EXPECT_EQ(TextureCache::Find(FIRST_FIRE_PICTURE), nullptr);
    }
}

// At this point a fire is built, since the pictures load, but the start steps drop it because no
// tree is in reach. Nothing is listed, and Cleanup hangs nothing.
TEST_F(FireManagerTest, StartFireWithoutATreeInReachDiesInTheStartSteps)
{
    FireManager kManager;
    kManager.StartFires(300.0, 500.0, m_pkTerrain.get());
    EXPECT_NE(TextureCache::Find(FIRST_FIRE_PICTURE), nullptr);
    EXPECT_TRUE(kManager.Fires().empty());
    EXPECT_TRUE(kManager.Pending().empty());
    kManager.Cleanup(m_spkRoot, m_spkCamera);
    EXPECT_EQ(m_spkRoot->Used(), 0);
}

// Before Cleanup, Pending equals Fires in the same order. Each fire has its own tree, which points
// back to it, and no frame yet.
TEST_F(FireManagerTest, StartStepsLeaveOneFirePerTreeAndCleanupAttachesThem)
{
    m_pkManager = std::make_unique<FireManager>();
    m_pkManager->StartFires(120.0, 120.0, m_pkTerrain.get());
    const std::vector<Fire*>& rkFires = m_pkManager->Fires();
    ASSERT_FALSE(rkFires.empty());
    EXPECT_EQ(m_pkManager->Pending(), rkFires);
    std::set<Burnable*> kTargets;
    for (Fire* pkFire : rkFires)
    {
        ASSERT_NE(pkFire->Target(), nullptr);
        EXPECT_EQ(pkFire->Target()->GetFire(), pkFire);
        kTargets.insert(pkFire->Target());
        EXPECT_EQ(pkFire->CurrentFrame(), nullptr);
    }
    EXPECT_EQ(kTargets.size(), rkFires.size());
    // The step flag is not flipped by the start steps: no tree has burnt yet.
    for (const auto& rkTarget : TargetStages())
        EXPECT_EQ(rkTarget.second, 0);

    m_pkManager->Cleanup(m_spkRoot, m_spkCamera);
    EXPECT_TRUE(m_pkManager->Pending().empty());
    for (Fire* pkFire : rkFires)
    {
        EXPECT_TRUE(IsChildOf(m_spkRoot, pkFire->CurrentFrame()));
        EXPECT_TRUE(IsChildOf(m_spkRoot, pkFire->Smoke()->Puffs()));
    }
    // Each attached fire adds exactly two children to the root: its frame and its smoke puffs.
    EXPECT_EQ(m_spkRoot->Used(), 2 * (int)rkFires.size());
}

// Thirteen frames of 0.5 s make 6.5 s, short of seven, so no pass runs. The fourteenth frame
// reaches 7.0, which runs a pass, resets the timer to 0, flips StepFlag to true and moves every
// target from stage 0 to 1.
TEST_F(FireManagerTest, SpreadPassComesOnceEverySevenSecondsOfFrames)
{
    Ignite();
    std::vector<Fire*> kBefore = m_pkManager->Fires();
    std::map<Tree*, int> kStages = TargetStages();

    for (int iFrame = 0; iFrame < 13; iFrame++)
        Update(0.5);
    EXPECT_EQ(m_pkManager->SpreadTimer(), 6.5);
    EXPECT_FALSE(m_pkManager->StepFlag());
    EXPECT_EQ(m_pkManager->Fires(), kBefore);
    EXPECT_EQ(TargetStages(), kStages);

    Update(0.5);
    EXPECT_EQ(m_pkManager->SpreadTimer(), 0.0);
    EXPECT_TRUE(m_pkManager->StepFlag());
    for (const auto& rkTarget : kStages)
        EXPECT_EQ(rkTarget.first->Stage(), 1);

    // A slow frame brings one pass, and the timer starts again from 0.
    Update(100.0);
    EXPECT_EQ(m_pkManager->SpreadTimer(), 0.0);
    EXPECT_FALSE(m_pkManager->StepFlag());
    for (const auto& rkTarget : kStages)
        EXPECT_EQ(rkTarget.first->Stage(), 2);
}

TEST_F(FireManagerTest, FireOfABurntOutTreeDiesAndCleanupTakesItOutOfTheScene)
{
    Ignite();
    Fire* pkFire = m_pkManager->Fires().front();
    Tree* pkTree = static_cast<Tree*>(pkFire->Target());
    int iLive = m_pkTerrain->GetLiveTrees();
    // Each 7 s Update runs exactly one pass, so BURNED_OUT_STAGE passes take the tree to burnt
    // out. The fire still names it as its target.
    for (int iPass = 0; iPass < Tree::BURNED_OUT_STAGE; iPass++)
    {
        Update(7.0);
        m_pkManager->Cleanup(m_spkRoot, m_spkCamera);
    }
    ASSERT_TRUE(pkTree->IsBurnedOut());
    EXPECT_EQ(pkFire->Target(), pkTree);
    EXPECT_LT(m_pkTerrain->GetLiveTrees(), iLive);

    // One more pass moves the burnt-out fire to Dead, drops it from Fires and clears the tree's
    // fire mark.
    Update(7.0);
    const std::vector<Fire*>& rkDead = m_pkManager->Dead();
    ASSERT_NE(std::find(rkDead.begin(), rkDead.end(), pkFire), rkDead.end());
    const std::vector<Fire*>& rkFires = m_pkManager->Fires();
    EXPECT_EQ(std::find(rkFires.begin(), rkFires.end(), pkFire), rkFires.end());
    EXPECT_EQ(pkTree->GetFire(), nullptr);
    // Still in the scene until Cleanup.
    SmartPointer<BillboardNode> spkFrame = pkFire->CurrentFrame();
    SmartPointer<Particles> spkPuffs = pkFire->Smoke()->Puffs();
    EXPECT_TRUE(IsChildOf(m_spkRoot, spkFrame));
    EXPECT_TRUE(IsChildOf(m_spkRoot, spkPuffs));

    m_pkManager->Cleanup(m_spkRoot, m_spkCamera);
    EXPECT_TRUE(m_pkManager->Dead().empty());
    EXPECT_EQ(spkFrame->Parent(), nullptr);
    EXPECT_EQ(spkPuffs->Parent(), nullptr);
    EXPECT_FALSE(IsChildOf(m_spkRoot, spkFrame));
    // Only the fires still listed keep their two children under the root.
    EXPECT_EQ(m_spkRoot->Used(), 2 * (int)m_pkManager->Fires().size());
}

TEST_F(FireManagerTest, HoseLineHitsFiresWithinReachAndRadius)
{
    // The nozzle is 20 above the origin. The cases show that the hit radius lies between 1.9 and
    // 2.1 off the line, that the line runs both ways from the nozzle, and that reach is measured
    // horizontally: 29.5 hits, 30 does not, and a fire 220 below a downward hose still hits.
    const Vector3 kNozzle(0.0f, 0.0f, 20.0f);
    struct Case
    {
        const char* acName;
        Vector3 kDirection;
        Vector3 kFire;
        bool bHit;
    };
    const Case akCase[] =
    {
        { "on the line", Vector3(1, 0, 0), Vector3(20, 0, 20), true },
        { "direction of any length", Vector3(8, 0, 0), Vector3(20, 0, 20), true },
        { "inside the radius", Vector3(1, 0, 0), Vector3(20, 1.9f, 20), true },
        { "outside the radius", Vector3(1, 0, 0), Vector3(20, 2.1f, 20), false },
        { "behind the nozzle", Vector3(1, 0, 0), Vector3(-20, 0, 20), true },
        { "just within reach", Vector3(1, 0, 0), Vector3(29.5f, 0, 20), true },
        { "at the reach", Vector3(1, 0, 0), Vector3(30, 0, 20), false },
        { "reach is horizontal", Vector3(0, 0, -1), Vector3(0, 0, -200), true },
        { "aimed past", Vector3(0, 1, 0), Vector3(20, 0, 20), false },
        { "no direction", Vector3(0, 0, 0), Vector3(0, 0, 20), false },
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.acName);
        // Each case lights fresh fires, because a hit fire leaves its tree and the list.
        FireManager& rkManager = Ignite();
        std::vector<Fire*> kFires = rkManager.Fires();
        ASSERT_GE(kFires.size(), 2u);
        Fire* pkFire = kFires.front();
        Tree* pkTree = static_cast<Tree*>(pkFire->Target());
        for (Fire* pkOther : kFires)
            pkOther->SetPosition(Vector3(600.0f, 600.0f, 0.0f));
        pkFire->SetPosition(rkCase.kFire);

        rkManager.DouseHits(kNozzle, rkCase.kDirection);
        std::vector<Fire*> kLeft = kFires;
        if (rkCase.bHit)
        {
            kLeft.erase(kLeft.begin());
            // A hit leaves Fires at once, is listed in Doused, and loses its link to its tree in
            // both directions.
            EXPECT_EQ(rkManager.Doused(), std::vector<Fire*>{ pkFire });
            EXPECT_EQ(pkFire->Target(), nullptr);
            EXPECT_EQ(pkTree->GetFire(), nullptr);
        }
        else
        {
            EXPECT_TRUE(rkManager.Doused().empty());
            EXPECT_EQ(pkTree->GetFire(), pkFire);
        }
        EXPECT_EQ(rkManager.Fires(), kLeft);
        // The manager is dropped before the next case builds a new one.
        m_pkManager.reset();
    }
}

TEST_F(FireManagerTest, DousedFireLeavesItsTreeAtItsStageFreeToBurnAgain)
{
    Ignite();
    // Three passes bring the tree to stage 3 before the douse.
    for (int iPass = 0; iPass < 3; iPass++)
    {
        Update(7.0);
        m_pkManager->Cleanup(m_spkRoot, m_spkCamera);
    }
    Fire* pkFire = m_pkManager->Fires().front();
    Tree* pkTree = static_cast<Tree*>(pkFire->Target());
    ASSERT_EQ(pkTree->Stage(), 3);
    SmartPointer<BillboardNode> spkFrame = pkFire->CurrentFrame();
    Vector3 kAt = *pkFire->GetPosition();

    // Straight down onto the fire from above.
    m_pkManager->DouseHits(kAt + Vector3(0, 0, 10), Vector3(0, 0, -1));
    ASSERT_FALSE(m_pkManager->Doused().empty());
    // A doused fire's frame stays in the scene until Cleanup, just as a dead fire's does.
    EXPECT_TRUE(IsChildOf(m_spkRoot, spkFrame));
    m_pkManager->Cleanup(m_spkRoot, m_spkCamera);
    EXPECT_TRUE(m_pkManager->Doused().empty());
    EXPECT_FALSE(IsChildOf(m_spkRoot, spkFrame));
    EXPECT_EQ(pkTree->GetFire(), nullptr);
    EXPECT_EQ(pkTree->Stage(), 3);
    // The tree keeps stage 3 and shows the picture of that stage, not a burning one.
    EXPECT_EQ(ShownTexture(pkTree->Billboard()), pkTree->StageState(3)->GetTexture(0));

    // A fire right at the tree takes it again.
    Fire kNeighbour(kAt);
    std::vector<Fire*> kBorn;
    kNeighbour.Spread(m_pkTerrain.get(), &kBorn, m_pkManager->StepFlag());
    ASSERT_EQ(kBorn.size(), 1u);
    EXPECT_EQ(kBorn[0]->Target(), pkTree);
    delete kBorn[0];
}

// A fire put out before its first attachment is destroyed by Cleanup and
// must not be attached afterwards.
TEST_F(FireManagerTest, FireDousedBeforeItsFirstAttachmentIsNeverAttached)
{
    // No Cleanup runs before the douse, so every fire is still pending when the one at (10, 0, 0)
    // is hit by the line along the X axis from the origin.
    m_pkManager = std::make_unique<FireManager>();
    m_pkManager->StartFires(120.0, 120.0, m_pkTerrain.get());
    std::vector<Fire*> kFires = m_pkManager->Fires();
    ASSERT_GE(kFires.size(), 2u);
    Fire* pkFire = kFires.front();
    for (Fire* pkOther : kFires)
        pkOther->SetPosition(Vector3(600.0f, 600.0f, 0.0f));
    pkFire->SetPosition(Vector3(10.0f, 0.0f, 0.0f));

    m_pkManager->DouseHits(Vector3::ZERO, Vector3::UNIT_X);
    EXPECT_EQ(m_pkManager->Pending().size(), kFires.size() - 1);
    m_pkManager->Cleanup(m_spkRoot, m_spkCamera);
    // Only the fires that were not doused are attached, two children each.
    EXPECT_EQ(m_spkRoot->Used(), 2 * ((int)kFires.size() - 1));
}

// The world deletes its terrain (and trees) before its fire manager; a
// manager on its own may also go first.
TEST_F(FireManagerTest, ManagerAndTerrainMayBeDestroyedInEitherOrder)
{
    Ignite();
    // Terrain first, then manager; the second round reverses this and checks that no tree is left
    // marked with a fire.
    m_pkTerrain.reset();
    m_pkManager.reset();

    m_pkTerrain = MakeForest();
    Ignite();
    std::vector<Tree*> kTrees = IslandTrees(*m_pkTerrain);
    m_pkManager.reset();
    for (Tree* pkTree : kTrees)
        EXPECT_EQ(pkTree->GetFire(), nullptr);
}

TEST_F(FireManagerTest, CountFiresCountsEveryListedFire)
{
    Ignite();
    int iFires = (int)m_pkManager->Fires().size();
    // A zero radius at the origin and a wide radius both return the full list size, so the point
    // and the radius do not narrow the count.
    EXPECT_EQ(m_pkManager->CountFires(Vector3(0, 0, 0), 0.0), iFires);
    EXPECT_EQ(m_pkManager->CountFires(Vector3(120, 120, 20), 100.0), iFires);
}


// Every tree marked as burning burns under a listed fire that has it as its
// target, and every listed fire's target is marked as burning under it.
void ExpectMarksMatchTheFires (const FireManager& rkManager, const std::vector<Tree*>& rkTrees)
{
    const std::vector<Fire*>& rkFires = rkManager.Fires();
    std::set<Fire*> kListed(rkFires.begin(), rkFires.end());
    for (Tree* pkTree : rkTrees)
    {
        Fire* pkFire = pkTree->GetFire();
        if (!pkFire)
            continue;
        // ASSERT returns only from this helper, so the caller goes on to check the trees and the
        // live count.
        ASSERT_EQ(kListed.count(pkFire), 1u) << "a tree burns under a fire nobody holds";
        EXPECT_EQ(pkFire->Target(), pkTree);
    }
    for (Fire* pkFire : rkFires)
    {
        if (pkFire->Target())
        {
            EXPECT_EQ(pkFire->Target()->GetFire(), pkFire);
        }
    }
    // Pending may hold only listed fires, so a failure partway through must not leave an unlisted
    // fire waiting to be attached.
    for (Fire* pkFire : rkManager.Pending())
        EXPECT_EQ(kListed.count(pkFire), 1u);
}

// The start steps on the island make several fires in one spread step; the
// allocation of each fire in turn fails.
TEST_F(FireManagerTest, AFireThatCannotBeMadeLeavesNoFireOfItsSpreadStepBehind)
{
    // The seam: once the first fire has put the fire pictures into the
    // texture cache, a fire allocates nothing of its own size, so the
    // allocations of that size are exactly the fires.
    const Vector3 kSomewhere(120.0f, 120.0f, 20.0f);
    {
        // The first Fire loads the pictures into the cache, so later fires allocate nothing of
        // sizeof(Fire) apart from themselves.
        Fire kFirst(kSomewhere);
    }
    {
        // A fail point of 0 only counts allocations; the stack Fire makes none of its size, as the
        // count of 0 confirms.
        AllocationFailure kCount(sizeof(Fire), 0);
        Fire kSecond(kSomewhere);
        ASSERT_EQ(kCount.Count(), 0);
    }
    int iMade = 0;
    {
        AllocationFailure kCount(sizeof(Fire), 0);
        FireManager kManager;
        kManager.StartFires(120.0, 120.0, m_pkTerrain.get());
        // This is the number of fires one full start makes, which sets the loop bound for the
        // failure runs.
        iMade = kCount.Count();
        ASSERT_GT(iMade, 6) << "the spread steps make fires";
    }
    const std::vector<Tree*> kTrees = IslandTrees(*m_pkTerrain);
    // The baseline is taken with the trees already built, so any difference after a run is a
    // leaked fire or part of one.
    const int iLive = Object::ms_iLiveObjects;
    for (int iFailAt = 1; iFailAt <= iMade; iFailAt++)
    {
        SCOPED_TRACE(testing::Message() << "fire " << iFailAt << " of " << iMade);
        {
            FireManager kManager;
            {
                // Allocation number iFailAt of sizeof(Fire) throws. The marks must agree even
                // while the manager still lives, and after it is destroyed no tree may be marked
                // and nothing may leak.
                AllocationFailure kFailure(sizeof(Fire), iFailAt);
                EXPECT_THROW(kManager.StartFires(120.0, 120.0, m_pkTerrain.get()),
                    std::bad_alloc);
            }
            ExpectMarksMatchTheFires(kManager, kTrees);
        }
        for (Tree* pkTree : kTrees)
            EXPECT_EQ(pkTree->GetFire(), nullptr);
        EXPECT_EQ(Object::ms_iLiveObjects, iLive) << "fires leaked";
    }
}

// More than MAX_FIRES fires freeze the fires (no animation, no spread
// clock) until the hose brings them down to MAX_FIRES. No level grows that
// many, so a flat dry world, which grows two trees in nearly every
// placement cell, is set alight all over.
TEST_F(FireManagerTest, MoreThanTwoThousandFiresFreezeTheFiresUntilTheHoseBringsThemDown)
{
    // Every cell gets the same value, so the ground is flat everywhere.
    HeightGrid kGrid(Terrain::GRID_SIZE, Terrain::GRID_SIZE);
    for (int iX = 0; iX < Terrain::GRID_SIZE; iX++)
    {
        for (int iY = 0; iY < Terrain::GRID_SIZE; iY++)
            kGrid.Set((unsigned short)iX, (unsigned short)iY, 1000);
    }
    m_pkTerrain = std::make_unique<Terrain>();
    ASSERT_TRUE(m_pkTerrain->Build(kGrid, nullptr));
    m_pkTerrain->PlaceTrees(0, 30);
    ASSERT_GT(m_pkTerrain->GetTotalTrees(), FireManager::MAX_FIRES + 1);

    m_pkManager = std::make_unique<FireManager>();
    const std::vector<Fire*>& rkFires = m_pkManager->Fires();
    // Starts lie on a grid 160 apart from 80, up to sixteen points. The count is checked only
    // before each column, so it can end well above 2001.
    for (double dX = 80.0; dX < 640.0 && rkFires.size() <= 2001u; dX += 160.0)
    {
        for (double dY = 80.0; dY < 640.0; dY += 160.0)
            m_pkManager->StartFires(dX, dY, m_pkTerrain.get());
    }
    ASSERT_GT(rkFires.size(), 2001u);

    // Fires with no other fire within the hit radius, put out one at a time
    // by a hose held straight down over them.
    std::vector<Vector3> kLone;
    // A fire counts as lone if no other fire is within a horizontal distance of 2 (squared
    // distance 4). Dousing it therefore puts out only that one fire.
    for (Fire* pkFire : rkFires)
    {
        const Vector3& rkAt = *pkFire->GetPosition();
        bool bLone = std::none_of(rkFires.begin(), rkFires.end(), [&] (Fire* pkOther)
        {
            Vector3 kApart = *pkOther->GetPosition() - rkAt;
            return pkOther != pkFire && kApart.X() * kApart.X() + kApart.Y() * kApart.Y() <= 4.0f;
        });
        if (bLone)
            kLone.push_back(rkAt);
    }
    // Lone fires are doused from 10 above, straight down, until the count is reached or none are
    // left. Cleanup then takes the doused fires out.
    auto DouseDownTo = [&] (std::size_t uiCount)
    {
        while (rkFires.size() > uiCount && !kLone.empty())
        {
            m_pkManager->DouseHits(kLone.back() + 10.0f * Vector3::UNIT_Z, -Vector3::UNIT_Z);
            kLone.pop_back();
        }
        m_pkManager->Cleanup(m_spkRoot, m_spkCamera);
    };

    DouseDownTo(2001);
    // That is 2001 fires, one more than the two thousand the test name gives. Neither the 0.5 s
    // nor the 7 s frame moves the spread clock or the animation.
    ASSERT_EQ(rkFires.size(), 2001u);
    Fire* pkFire = rkFires.front();
    double dFrameTime = pkFire->FrameTime();
    std::vector<Fire*> kBefore = rkFires;
    Update(0.5);
    Update(7.0);
    EXPECT_EQ(m_pkManager->SpreadTimer(), 0.0);
    EXPECT_EQ(pkFire->FrameTime(), dFrameTime) << "no animation";
    EXPECT_EQ(rkFires, kBefore) << "no spreading";

    // At 2000 the clock advances by exactly 0.5 and the sample fire's frame time changes.
    DouseDownTo(2000);
    ASSERT_EQ(rkFires.size(), 2000u);
    pkFire = rkFires.front();
    dFrameTime = pkFire->FrameTime();
    Update(0.5);
    EXPECT_EQ(m_pkManager->SpreadTimer(), 0.5);
    EXPECT_NE(pkFire->FrameTime(), dFrameTime);
}

}
