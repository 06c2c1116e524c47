/*
 * Tests the fire's animation, its place in the scene graph and its spread step, on the test forest
 * of ForestData. A Fire picks one of Fire::FRAME_QUANTITY billboard frames and advances it in
 * Update. Attach or AttachNew hangs the current frame and its smoke puffs under a root node, and
 * Detach takes them off. Spread asks the terrain for trees near the fire, lights a new Fire on the
 * chosen one and appends it to the caller's list; the caller owns and deletes the fires in that
 * list. Spread's result tells whether the fire's own tree burned that step. SpreadTest moves the
 * island's trees into place for each case and parks the rest far away.
 */
#include "AllocationFailure.h"
#include "Fire.h"
#include "ForestFixture.h"
#include "SmokeColumn.h"
#include "TextureCache.h"
#include "Tree.h"
#include "ZylObject.h"
#include <memory>
#include <new>

using namespace Zyl;
using ForestTest::ForestData;

namespace
{

// The island's centre, which is also the point IslandTrees queries around, so a tree placed near
// it falls within the radius of 50.
const Vector3 FIRE_POSITION(120.0f, 120.0f, 20.0f);
// Far from the island and from every fire of these tests.
const Vector3 PARKED(600.0f, 600.0f, 0.0f);

class FireTest : public ForestData
{
};

TEST_F(FireTest, FramesShowThePicturesOfTheirNumbersWithoutPicture08)
{
    Fire kFire(FIRE_POSITION);
    // Frame 8 shows picture 01 again and no frame uses picture 08, so this table is indexed by
    // frame number, not by picture number.
    const char* const aacPicture[Fire::FRAME_QUANTITY] =
    {
        "01", "01", "02", "03", "04", "05", "06", "07",
        "01", "09", "10", "11", "12", "13"
    };
    for (int iFrame = 0; iFrame < Fire::FRAME_QUANTITY; iFrame++)
    {
        std::string kPath = std::string(".\\data\\textures\\fire\\fire32_")
            + aacPicture[iFrame] + ".tvi";
        Texture* pkPicture = TextureCache::Find(kPath);
        ASSERT_NE(pkPicture, nullptr) << kPath;
        EXPECT_EQ(ShownTexture(kFire.GetFrame(iFrame)), pkPicture) << iFrame;
    }
    // The fixture writes fire32_14 to disk, so a null here shows that the fire never loaded it,
    // not that the file is missing.
    EXPECT_EQ(TextureCache::Find(".\\data\\textures\\fire\\fire32_14.tvi"), nullptr);
    // Indices outside 0 to FRAME_QUANTITY - 1 give null rather than a frame.
    EXPECT_EQ(kFire.GetFrame(-1), nullptr);
    EXPECT_EQ(kFire.GetFrame(Fire::FRAME_QUANTITY), nullptr);
}

TEST_F(FireTest, AnimationAdvancesOneFrameAtMostPerUpdate)
{
    Fire kFire(FIRE_POSITION);
    // The starting frame only has to lie in range; the test then follows whatever index it gets.
    int iFrame = kFire.FrameIndex();
    ASSERT_GE(iFrame, 0);
    ASSERT_LT(iFrame, Fire::FRAME_QUANTITY);
    EXPECT_EQ(kFire.FrameTime(), 0.0);

    // 0.0625 is below the frame period of 0.08, so the index stays. The next call brings the total
    // to 0.125, one frame is shown, and 0.125 - 0.08 = 0.045 carries over.
    kFire.Update(0.0625);
    EXPECT_EQ(kFire.FrameIndex(), iFrame);
    kFire.Update(0.0625);
    iFrame = (iFrame + 1) % Fire::FRAME_QUANTITY;
    EXPECT_EQ(kFire.FrameIndex(), iFrame);
    EXPECT_DOUBLE_EQ(kFire.FrameTime(), 0.125 - 0.08);

    // A slow frame, and enough frames to wrap from 13 to 0 at least once.
    kFire.Update(16.0);
    // Even 16 seconds, enough time for 200 frames at 0.08 each, moves the animation by one frame
    // only.
    iFrame = (iFrame + 1) % Fire::FRAME_QUANTITY;
    EXPECT_EQ(kFire.FrameIndex(), iFrame);
    // Each of the 28 steps of 0.125 exceeds one period and so moves exactly one frame, which
    // passes from 13 back to 0 twice.
    for (int i = 0; i < 2 * Fire::FRAME_QUANTITY; i++)
    {
        kFire.Update(0.125);
        iFrame = (iFrame + 1) % Fire::FRAME_QUANTITY;
        ASSERT_EQ(kFire.FrameIndex(), iFrame);
    }
}

TEST_F(FireTest, AttachShowsTheFrameOfTheMomentStoodUpAtTheFire)
{
    Fire kFire(FIRE_POSITION);
    // AttachNew adds two children to the root: the billboard of the current frame and the smoke
    // column's puffs.
    kFire.AttachNew(m_spkRoot, m_spkCamera);

    SmartPointer<BillboardNode> spkShown = kFire.CurrentFrame();
    ASSERT_EQ(spkShown, kFire.GetFrame(kFire.FrameIndex()));
    EXPECT_TRUE(IsChildOf(m_spkRoot, spkShown));
    EXPECT_TRUE(IsChildOf(m_spkRoot, kFire.Smoke()->Puffs()));
    EXPECT_EQ(m_spkRoot->Used(), 2);
    EXPECT_EQ(spkShown->GetCamera(), m_spkCamera);
    EXPECT_EQ(spkShown->LocalTranslate().X(), FIRE_POSITION.X());
    EXPECT_EQ(spkShown->LocalTranslate().Y(), FIRE_POSITION.Y());
    EXPECT_EQ(spkShown->LocalTranslate().Z(), FIRE_POSITION.Z());
    // The rotation carries the billboard's local Y axis onto world Z, so the flat picture stands
    // upright.
    Vector3 kUp = spkShown->LocalRotate() * Vector3::UNIT_Y;
    EXPECT_NEAR(kUp.Z(), 1.0f, 1e-6f);

    // The manager's frame: out, on one frame, in again.
    kFire.Detach(m_spkRoot);
    EXPECT_EQ(kFire.CurrentFrame(), nullptr);
    EXPECT_EQ(m_spkRoot->Used(), 0);
    // After one frame period the index has moved on, so Attach has to pick a different billboard
    // from the one that was detached.
    kFire.Update(0.125);
    kFire.Attach(m_spkRoot, m_spkCamera);
    EXPECT_EQ(kFire.CurrentFrame(), kFire.GetFrame(kFire.FrameIndex()));
    EXPECT_NE(kFire.CurrentFrame(), spkShown);
    // The detached billboard keeps no parent, so it is not left hanging in the scene.
    EXPECT_EQ(spkShown->Parent(), nullptr);
    EXPECT_EQ(m_spkRoot->Used(), 2);

    kFire.Detach(m_spkRoot);
    EXPECT_EQ(m_spkRoot->Used(), 0);
}

// The spread step's choice of the next tree, with the trees of the island
// moved to chosen places (the terrain still finds them all within the
// radius) and the rest parked far away.
class SpreadTest : public FireTest
{
protected:
    // A fresh forest with every island tree parked.
    void MakeScene ()
    {
        // Each case builds its own forest, because cases move trees, light them or burn them out.
        m_pkTerrain = MakeForest();
        m_kTrees = IslandTrees(*m_pkTerrain);
        // At least two island trees are needed, since every case places trees 0 and 1.
        ASSERT_GE(m_kTrees.size(), 2u);
        for (Tree* pkTree : m_kTrees)
            pkTree->SetPosition(PARKED);
    }

    // The terrain and its trees are destroyed before the base tear-down releases the smoke states,
    // clears the texture cache and restores the working folder.
    void TearDown () override
    {
        m_pkTerrain.reset();
        FireTest::TearDown();
    }

    void Place (int iTree, float fDX, float fDY)
    {
        // The tree keeps the fire's height of 20; only X and Y are offset.
        m_kTrees[iTree]->SetPosition(FIRE_POSITION + Vector3(fDX, fDY, 0.0f));
    }

    static void BurnOut (Tree* pkTree)
    {
        // Burns with true on odd passes and false on even ones, matching Spread's alternating step
        // flag, until the tree reports that it is burnt out.
        for (int iPass = 1; !pkTree->IsBurnedOut(); iPass++)
            pkTree->Burn(iPass % 2 == 1);
    }

    std::unique_ptr<Terrain> m_pkTerrain;
    std::vector<Tree*> m_kTrees;
};

TEST_F(SpreadTest, StartFireLightsTheNearestReachableTreeAndDies)
{
    struct Case
    {
        const char* acName;
        float afOffset[2][2];   // trees 0 and 1, from the fire
        int iPrepare;           // 1: tree 0 burns, 2: tree 0 is burnt out
        int iChosen;            // -1: none
    };
    // Distances from the fire: in 'nearer wins' 10 against 5, and in 'nearer first' 5 from (3, 4)
    // against 8. Both ties are 5 against 5, and the tree that comes later in IslandTrees order
    // wins. In 'water between' tree 1 is about 25.46 away (18 times the root of 2), just beyond
    // tree 0's 25. The last case puts both trees past 50.
    const Case akCase[] =
    {
        { "nearer wins", { { 10, 0 }, { 0, -5 } }, 0, 1 },
        { "nearer first", { { 3, 4 }, { 0, 8 } }, 0, 0 },
        { "tie: later in query order", { { 5, 0 }, { -5, 0 } }, 0, 1 },
        { "tie, sides swapped", { { -5, 0 }, { 0, 5 } }, 0, 1 },
        // Tree 0 (25 away) stands beyond the water south of the island;
        // tree 1 is a little farther, over dry ground.
        { "water between", { { 0, -25 }, { 18, 18 } }, 0, 1 },
        { "burning tree skipped", { { 1, 0 }, { 9, 0 } }, 1, 1 },
        { "burnt-out tree skipped", { { 1, 0 }, { 9, 0 } }, 2, 1 },
        { "nothing within 50", { { 50.5f, 0 }, { 0, -60 } }, 0, -1 },
    };
    for (const Case& rkCase : akCase)
    {
        SCOPED_TRACE(rkCase.acName);
        ASSERT_NO_FATAL_FAILURE(MakeScene());
        Place(0, rkCase.afOffset[0][0], rkCase.afOffset[0][1]);
        Place(1, rkCase.afOffset[1][0], rkCase.afOffset[1][1]);
        // Keeps tree 0's fire alive through the Spread call, so that tree 0 counts as burning.
        std::unique_ptr<Fire> pkBurning;
        if (rkCase.iPrepare == 1)
        {
            pkBurning = std::make_unique<Fire>(*m_kTrees[0]->GetPosition());
            pkBurning->SetTarget(m_kTrees[0]);
        }
        else if (rkCase.iPrepare == 2)
        {
            BurnOut(m_kTrees[0]);
        }

        // A fire with no tree of its own lights at most one tree and returns false; this is the
        // 'dies' of the test's name.
        Fire kFire(FIRE_POSITION);
        std::vector<Fire*> kBorn;
        EXPECT_FALSE(kFire.Spread(m_pkTerrain.get(), &kBorn, false));
        if (rkCase.iChosen < 0)
        {
            EXPECT_TRUE(kBorn.empty());
        }
        else
        {
            ASSERT_EQ(kBorn.size(), 1u);
            Tree* pkChosen = m_kTrees[rkCase.iChosen];
            EXPECT_EQ(kBorn[0]->Target(), pkChosen);
            EXPECT_EQ(pkChosen->GetFire(), kBorn[0]);
            // A new fire stands one unit above its tree.
            Vector3 kExpected = *pkChosen->GetPosition() + Vector3::UNIT_Z;
            EXPECT_EQ(kBorn[0]->GetPosition()->X(), kExpected.X());
            EXPECT_EQ(kBorn[0]->GetPosition()->Y(), kExpected.Y());
            EXPECT_EQ(kBorn[0]->GetPosition()->Z(), kExpected.Z());
            EXPECT_EQ(kBorn[0]->BurnCount(), 0);
        }
        // The caller owns every fire that Spread appends.
        for (Fire* pkFire : kBorn)
            delete pkFire;
    }
}

TEST_F(SpreadTest, BurningFireLightsANewFireEveryFourthStepUntilItsTreeIsGone)
{
    struct Step
    {
        bool bBurned;
        bool bLights;
    };
    const Step akStep[] =
    {
        { true, false }, { true, false }, { true, false }, { true, true },
        { true, false }, { true, false }, { true, false }, { true, true },
        // The tree is burnt out: one last fire, and this one dies.
        { false, true },
    };
    ASSERT_NO_FATAL_FAILURE(MakeScene());
    Place(0, 0, 0);
    Place(1, 6, 8);
    Tree* pkOwn = m_kTrees[0];
    // The own tree stands one unit below the fire, as it would for a spread-born fire. Tree 1 at
    // (6, 8) is 10 away and is the only other tree in reach.
    Fire kFire(*pkOwn->GetPosition() + Vector3::UNIT_Z);
    kFire.SetTarget(pkOwn);

    bool bStep = false;
    int iStep = 0;
    for (const Step& rkStep : akStep)
    {
        SCOPED_TRACE(++iStep);
        // The step flag alternates true, false, true and so on, starting with true.
        bStep = !bStep;
        std::vector<Fire*> kBorn;
        EXPECT_EQ(kFire.Spread(m_pkTerrain.get(), &kBorn, bStep), rkStep.bBurned);
        ASSERT_EQ(kBorn.size(), rkStep.bLights ? 1u : 0u);
        if (rkStep.bLights)
        {
            EXPECT_EQ(kBorn[0]->Target(), m_kTrees[1]);
        }
        // The neighbour is free again for the next fire.
        for (Fire* pkFire : kBorn)
            delete pkFire;
        // The tree advances one stage per step until it reaches BURNED_OUT_STAGE, and then stays
        // there.
        EXPECT_EQ(pkOwn->Stage(), std::min(iStep, Tree::BURNED_OUT_STAGE));
    }
    EXPECT_EQ(kFire.Target(), nullptr);
    EXPECT_EQ(pkOwn->GetFire(), nullptr);
    EXPECT_EQ(kFire.BurnCount(), Tree::BURNED_OUT_STAGE);
}


// The born list must grow to take the new fire, and its growth fails: the
// new fire goes and the tree it was meant for stays free.
TEST_F(SpreadTest, ANewFireThatCannotBeListedLeavesItsTreeFree)
{
    ASSERT_NO_FATAL_FAILURE(MakeScene());
    Place(0, 5, 0);
    {
        // Built and dropped at once, so the frame pictures are already in the texture cache before
        // the live-object count is read.
        Fire kPicturesCached(FIRE_POSITION);
    }
    Fire kFire(FIRE_POSITION);
    const int iLive = Object::ms_iLiveObjects;
    // Thirty-seven slots with no spare capacity, so appending the new fire has to reallocate the
    // list.
    std::vector<Fire*> kBorn(37);
    ASSERT_EQ(kBorn.capacity(), kBorn.size());
    {
        // Aimed at an allocation of twice the current pointers, 74 of them, which is the size the
        // list asks for when it grows; Count confirms that exactly one allocation was refused.
        AllocationFailure kFailure(2 * kBorn.size() * sizeof(Fire*), 1);
        EXPECT_THROW(kFire.Spread(m_pkTerrain.get(), &kBorn, false), std::bad_alloc);
        EXPECT_EQ(kFailure.Count(), 1);
    }
    EXPECT_EQ(kBorn.size(), 37u);
    EXPECT_EQ(m_kTrees[0]->GetFire(), nullptr);
    EXPECT_EQ(Object::ms_iLiveObjects, iLive) << "the new fire leaked";
}
}
