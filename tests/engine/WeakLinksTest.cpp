/*
 * Tests the weak-link registry behind IKGoal, IKJoint and SkinController. Each of these holders
 * puts a slot on the node it points at. When that node dies, every slot on it is set to null. A
 * holder that relinks, replaces its links or dies first must take its slots off the old node, and
 * CountSlots gives the number a node still carries.
 */
#include "ZylIKGoal.h"
#include "ZylIKJoint.h"
#include "ZylNode.h"
#include "ZylSkinController.h"
#include "ZylWeakLinks.h"
#include <gtest/gtest.h>

using namespace Zyl;

TEST(WeakLinks, EveryLinkToADyingObjectBecomesNull)
{
    // Three slots in two holders on one node, one on another that lives.
    SmartPointer<Node> spkDying = new Node(1, 1);
    SmartPointer<Node> spkLiving = new Node(1, 1);
    SmartPointer<IKGoal> spkGoal = new IKGoal;
    // Target and effector on the same node are two separate slots.
    spkGoal->SetTarget(spkDying);
    spkGoal->SetEffector(spkDying);
    SmartPointer<IKJoint> spkJoint = new IKJoint(spkDying);
    SmartPointer<IKJoint> spkOther = new IKJoint(spkLiving);
    // Two slots come from the goal and one from the joint.
    EXPECT_EQ(3, WeakLinks::CountSlots(spkDying));

    spkDying = nullptr;
    EXPECT_EQ(nullptr, spkGoal->Target());
    EXPECT_EQ(nullptr, spkGoal->Effector());
    EXPECT_EQ(nullptr, spkJoint->GetObject());
    EXPECT_EQ(spkLiving, spkOther->GetObject());
}

TEST(WeakLinks, ARelinkedSlotNoLongerFollowsItsOldTarget)
{
    SmartPointer<Node> spkOld = new Node(1, 1);
    SmartPointer<Node> spkNew = new Node(1, 1);
    SmartPointer<IKGoal> spkGoal = new IKGoal;
    SmartPointer<IKJoint> spkJoint = new IKJoint(spkOld);
    spkGoal->SetTarget(spkOld);
    spkGoal->SetTarget(spkNew);
    // Relinking both holders takes their slots off the old node, so its death touches neither of
    // them.
    spkJoint->SetObject(spkNew);
    EXPECT_EQ(0, WeakLinks::CountSlots(spkOld));

    spkOld = nullptr;
    EXPECT_EQ(spkNew, spkGoal->Target());
    EXPECT_EQ(spkNew, spkJoint->GetObject());
    spkJoint->SetObject(nullptr);
    // Once the joint is unlinked, only the goal's target slot is left on the new node.
    EXPECT_EQ(1, WeakLinks::CountSlots(spkNew));
}

TEST(WeakLinks, AHolderThatDiesFirstLeavesNoSlotBehind)
{
    // Under the sanitizers a slot left behind is a write into freed memory
    // when the target dies.
    SmartPointer<Node> aspkBone[2] = { new Node(1, 1), new Node(1, 1) };
    SmartPointer<IKGoal> spkGoal = new IKGoal;
    spkGoal->SetTarget(aspkBone[0]);
    spkGoal->SetEffector(aspkBone[1]);
    SmartPointer<IKJoint> spkJoint = new IKJoint(aspkBone[0]);
    SmartPointer<SkinController> spkSkin = new SkinController;
    // SetBones takes arrays allocated with new[]. Bone 0 gains its third slot here, after the
    // goal's target and the joint.
    spkSkin->SetBones(2, new Node*[2] { aspkBone[0], aspkBone[1] }, new int[2](),
        new SkinInfluence*[2]());
    EXPECT_EQ(3, WeakLinks::CountSlots(aspkBone[0]));

    // Replaced bones are let go as well as those of a dying controller.
    spkSkin->SetBones(1, new Node*[1] { aspkBone[1] }, new int[1](), new SkinInfluence*[1]());
    // Replacing the bones drops the skin's slot on bone 0, so 3 becomes 2.
    EXPECT_EQ(2, WeakLinks::CountSlots(aspkBone[0]));
    spkGoal = nullptr;
    spkJoint = nullptr;
    spkSkin = nullptr;
    for (const SmartPointer<Node>& rspkBone : aspkBone)
        EXPECT_EQ(0, WeakLinks::CountSlots(rspkBone));
}
