/*
 * Tests the inverse-kinematics classes, in which an IKController steps a list of IKJoint objects,
 * each moving one Spatial, so that each IKGoal's effector nears its target. The Arm fixture builds
 * a two-hinge chain in the XY plane under a scene node. The Slider fixture builds a single joint
 * that translates along X. With these the tests check reaching, stretching, joint limits, damping,
 * single steps, the choice of joint axes, world-transform refresh, inactive or broken chains, and
 * nodes released while the chain still refers to them. The rest covers the printed text tree and
 * streaming, including hand-built byte records that must fail to load.
 */
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "ZylIKController.h"
#include "ZylMath.h"
#include "ZylNode.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>

using namespace Zyl;

namespace
{

// A joint that may only turn about axis 2 (Z) of its parent.
IKJoint* MakeHinge (Spatial* pkObject)
{
    IKJoint* pkJoint = new IKJoint(pkObject);
    // Both fixtures rely on every freedom starting off, as the printed tree shows, so this joint
    // gets exactly one degree of freedom.
    pkJoint->AllowRot()[2] = true;
    return pkJoint;
}

IKGoal* MakeGoal (Spatial* pkTarget, Spatial* pkEffector, float fWeight = 1.0f)
{
    IKGoal* pkGoal = new IKGoal;
    pkGoal->SetTarget(pkTarget);
    pkGoal->SetEffector(pkEffector);
    // StepTranslation weighs each goal's pull by this weight; weights that sum to zero stop a
    // step, as the translation test shows.
    pkGoal->Weight() = fWeight;
    return pkGoal;
}

float AngleAboutZ (const Spatial* pkObject)
{
    float fZ, fY, fX;
    // GetEulerZYX fills the Z angle first; only Z is kept, because every joint in these tests
    // turns about Z.
    pkObject->LocalRotate().GetEulerZYX(fZ, fY, fX);
    return fZ;
}

void ExpectVectorNear (const Vector3& rkExpected, const Vector3& rkActual, float fTolerance,
    const char* acWhat)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(rkExpected[i], rkActual[i], fTolerance) << acWhat << " [" << i << "]";
}

// Two unit links in the XY plane: the shoulder at the origin turns about
// the world's Z, the elbow one unit out turns about its parent's Z, and
// the hand one unit further is the effector (a joint without freedoms, so
// that it follows every step). The controller hangs on the shoulder; the
// target is a node of its own, ahead of the arm in the scene so that the
// update pass places it before the controller runs.
struct Arm
{
    SmartPointer<Node> spkScene = new Node(2, 1);
    SmartPointer<Node> spkShoulder = new Node(1, 1);
    SmartPointer<Node> spkElbow = new Node(1, 1);
    SmartPointer<Node> spkHand = new Node(1, 1);
    SmartPointer<Node> spkTarget = new Node(1, 1);
    IKController* pkController = new IKController;

    Arm ()
    {
        spkScene->AddChild(spkTarget);
        spkScene->AddChild(spkShoulder);
        spkShoulder->AddChild(spkElbow);
        spkElbow->AddChild(spkHand);
        spkElbow->LocalTranslate() = Vector3(1, 0, 0);
        spkHand->LocalTranslate() = Vector3(1, 0, 0);
        spkShoulder->AttachController(pkController);
        // Joint index 0 is the shoulder, 1 the elbow and 2 the hand, which is what Joint(i) relies
        // on.
        pkController->SetJoints(3, new SmartPointer<IKJoint>[3] { MakeHinge(spkShoulder),
            MakeHinge(spkElbow), new IKJoint(spkHand) });
        pkController->SetGoals(1, new SmartPointer<IKGoal>[1] {
            MakeGoal(spkTarget, spkHand) });
        // The printed tree test expects this value as "iterations = 40".
        pkController->Iterations() = 40;
        // The arm starts straight along X with the hand at (2, 0, 0), so this target at distance
        // √2 is within reach.
        SetTarget(Vector3(1, 1, 0));
    }

    void SetTarget (const Vector3& rkPosition)
    {
        spkTarget->LocalTranslate() = rkPosition;
        // Only the target node is updated, so its world position is current before the controller
        // reads it.
        spkTarget->UpdateSpatial(0.0f, false);
    }

    IKJoint* Joint (int i) const { return pkController->GetJoint(i); }
};

// A node on a rail along X (its parent's axis 0) and the target it chases;
// the node itself is the effector.
struct Slider
{
    SmartPointer<Node> spkCar = new Node(1, 1);
    SmartPointer<Node> spkTarget = new Node(1, 1);
    SmartPointer<IKJoint> spkJoint = new IKJoint(spkCar);
    SmartPointer<IKGoal> spkGoal = MakeGoal(spkTarget, spkCar);

    Slider ()
    {
        spkJoint->AllowTrn()[0] = true;
        // These nodes have no parent and no update pass runs, so the world translation set here is
        // what the goal reads.
        spkTarget->WorldTranslate() = Vector3(5, 3, 0);
    }

    // The summed squared distance: for the car at the origin and the target at (5, 3, 0) it is 25
    // + 9 = 34.
    float Error () const { return spkGoal->GetSquaredError(); }
};

}

// A weight of 0.5 differs from the printed default of 1.
ZYL_STREAM_SAMPLE("TavIKGoal", "weighted, without its objects", [] {
    return SmartPointer<Object>(MakeGoal(nullptr, nullptr, 0.5f));
})

ZYL_STREAM_SAMPLE("TavIKJoint", "limited and damped, without its object", [] {
    // Each value set here differs from the printed defaults (freedoms off, translation limits
    // infinite, rotation limit π, damping 1).
    IKJoint* pkJoint = new IKJoint(nullptr);
    pkJoint->AllowTrn()[1] = true;
    pkJoint->MinTrn()[1] = -2.0f;
    pkJoint->DampTrn()[1] = 0.5f;
    pkJoint->AllowRot()[0] = true;
    pkJoint->MaxRot()[0] = 1.0f;
    pkJoint->DampRot()[2] = 0.25f;
    return SmartPointer<Object>(pkJoint);
})

ZYL_STREAM_SAMPLE("TavIKController", "joints and goals without their objects", [] {
    IKController* pkController = new IKController;
    // The second joint slot is stored empty.
    pkController->SetJoints(2, new SmartPointer<IKJoint>[2] { MakeHinge(nullptr), nullptr });
    pkController->SetGoals(1, new SmartPointer<IKGoal>[1] { MakeGoal(nullptr, nullptr) });
    pkController->Iterations() = 7;
    // ROOT_TO_END differs from the default END_TO_ROOT shown in the printed tree.
    pkController->Order() = IKController::ROOT_TO_END;
    return SmartPointer<Object>(pkController);
})

ZYL_STREAM_SAMPLE("TavNode", "an arm reaching with inverse kinematics", [] {
    Arm kArm;
    return SmartPointer<Object>(kArm.spkScene);
})

TEST(IKController, ATwoJointArmReachesAReachableGoal)
{
    // Every target lies within the arm's reach of 2: their distances are about 1.41, 1.5, 1.26 and
    // 1.58.
    const Vector3 akTargets[] = { Vector3(1, 1, 0), Vector3(0, 1.5f, 0), Vector3(-1.2f, -0.4f, 0),
        Vector3(1.5f, 0.5f, 0) };
    for (IKController::UpdateOrder eOrder : { IKController::END_TO_ROOT,
        IKController::ROOT_TO_END })
    {
        for (const Vector3& rkTarget : akTargets)
        {
            // Bent a little: from a straight arm no step can fold it.
            Arm kArm;
            kArm.spkElbow->LocalRotate() = Matrix3(Vector3::UNIT_Z, 0.3f);
            kArm.pkController->Order() = eOrder;
            kArm.SetTarget(rkTarget);
            // Update reports false in every test here, even when the hand reaches its target, so
            // its result is no sign of success.
            EXPECT_FALSE(kArm.pkController->Update(0.0f));
            ExpectVectorNear(rkTarget, kArm.spkHand->WorldTranslate(), 1e-3f,
                eOrder == IKController::END_TO_ROOT ? "end to root" : "root to end");
        }
    }
}

TEST(IKController, AnUnreachableGoalStretchesTheArmTowardIt)
{
    Arm kArm;
    kArm.SetTarget(Vector3(-5, 5, 0));
    kArm.pkController->Update(0.0f);
    // The goal is out of reach, so the arm lies straight toward (-1, 1)/√2, and with length 2 the
    // hand ends at (-√2, √2, 0).
    ExpectVectorNear(Vector3(-std::sqrt(2.0f), std::sqrt(2.0f), 0),
        kArm.spkHand->WorldTranslate(), 1e-3f, "hand");
}

TEST(IKController, JointLimitsHold)
{
    // The elbow may bend no further than 0.5; the goal asks for more.
    Arm kArm;
    // Reaching (0, 1, 0) at distance 1 needs 2 + 2cosθ = 1, so θ = 2π/3 ≈ 2.09 at the elbow, far
    // past this limit of 0.5.
    kArm.Joint(1)->MinRot()[2] = 0.0f;
    kArm.Joint(1)->MaxRot()[2] = 0.5f;
    kArm.SetTarget(Vector3(0, 1, 0));
    kArm.pkController->Update(0.0f);
    EXPECT_NEAR(0.5f, AngleAboutZ(kArm.spkElbow), 1e-5f);
    float fReach = (kArm.spkHand->WorldTranslate() - kArm.spkTarget->WorldTranslate()).Length();
    // Because the limit holds, the hand stays well short of the target.
    EXPECT_GT(fReach, 0.1f);
}

TEST(IKController, DampingScalesEachStepDown)
{
    // One pass of one hinge: the undamped step turns the hand straight onto
    // the target, a quarter turn away.
    for (float fDamp : { 1.0f, 4.0f, 0.5f, 0.25f })
    {
        Arm kArm;
        // The elbow is locked and moved onto the shoulder, so the hand sits at (1, 0, 0) on a
        // circle of radius 1 about the origin, 90° from the target.
        kArm.Joint(1)->AllowRot()[2] = false;
        kArm.spkElbow->LocalTranslate() = Vector3::ZERO;
        kArm.Joint(0)->DampRot()[2] = fDamp;
        kArm.pkController->Iterations() = 1;
        kArm.SetTarget(Vector3(0, 1, 0));
        kArm.pkController->Update(0.0f);
        // Damping scales the step by min(damp, 1): 0.25 gives π/8 ≈ 0.393, and 4 still gives only
        // π/2.
        float fExpected = Math::HALF_PI * (fDamp < 1.0f ? fDamp : 1.0f);
        EXPECT_NEAR(fExpected, AngleAboutZ(kArm.spkShoulder), 1e-5f) << "damping " << fDamp;
    }

    Slider kSlider;
    kSlider.spkJoint->DampTrn()[0] = 0.25f;
    float fError = kSlider.Error();
    // StepTranslation moves one axis, updates fError in place and returns whether it took the
    // step. Undamped the car would go to x = 5; a quarter of that is 1.25.
    EXPECT_TRUE(kSlider.spkJoint->StepTranslation(0, 1, &kSlider.spkGoal, fError));
    EXPECT_FLOAT_EQ(1.25f, kSlider.spkCar->LocalTranslate().X());
    // The new error is (5 − 1.25)² + 3² = 14.0625 + 9.
    EXPECT_FLOAT_EQ(3.75f * 3.75f + 9.0f, fError);
}

TEST(IKJoint, TranslationStepsStopAtTheirLimitsAndAreRefusedWhenTheyDoNotHelp)
{
    // The car at the origin chases (5, 3, 0); a second goal, when there is
    // one, pulls the car toward (-1, 0, 0).
    struct Case
    {
        const char* acLabel;
        std::function<void(Slider&)> oSetUp;
        bool bSecondGoal;
        bool bTaken;
        float fPosition;
    };
    const Case akCases[] = {
        { "free", [] (Slider&) {}, false, true, 5.0f },
        { "stops at its limit", [] (Slider& rkSlider) {
            rkSlider.spkJoint->MaxTrn()[0] = 2.0f;
        }, false, true, 2.0f },
        { "limit at the current value", [] (Slider& rkSlider) {
            // The car already sits at its limit of 0, so the step would not move it and is
            // refused.
            rkSlider.spkJoint->MaxTrn()[0] = 0.0f;
        }, false, false, 0.0f },
        { "weights that sum to zero", [] (Slider& rkSlider) {
            rkSlider.spkGoal->Weight() = 0.0f;
        }, false, false, 0.0f },
        { "a heavy goal overshoots the unweighted error", [] (Slider& rkSlider) {
            // Weights 3 and 1 for targets at x = 1 and x = -1: the step of
            // 0.5 raises the error from 2 to 2.5.
            rkSlider.spkTarget->WorldTranslate() = Vector3(1, 0, 0);
            rkSlider.spkGoal->Weight() = 3.0f;
        }, true, false, 0.0f },
    };
    for (const Case& rkCase : akCases)
    {
        Slider kSlider;
        rkCase.oSetUp(kSlider);
        SmartPointer<Node> spkOther = new Node(1, 1);
        spkOther->WorldTranslate() = Vector3(-1, 0, 0);
        // The second goal is always built but is counted only when iGoals is 2.
        SmartPointer<IKGoal> aspkGoal[2] = { kSlider.spkGoal, MakeGoal(spkOther, kSlider.spkCar) };
        int iGoals = rkCase.bSecondGoal ? 2 : 1;
        // The error before the step is the unweighted sum of the goals' squared errors.
        float fBefore = 0.0f;
        for (int g = 0; g < iGoals; g++)
            fBefore += aspkGoal[g]->GetSquaredError();

        float fError = fBefore;
        bool bTaken = kSlider.spkJoint->StepTranslation(0, iGoals, aspkGoal, fError);
        EXPECT_EQ(rkCase.bTaken, bTaken) << rkCase.acLabel;
        EXPECT_EQ(rkCase.fPosition, kSlider.spkCar->LocalTranslate().X()) << rkCase.acLabel;
        // A taken step must lower the error; a refused one leaves it exactly as it was.
        if (bTaken)
            EXPECT_LT(fError, fBefore) << rkCase.acLabel;
        else
            EXPECT_EQ(fBefore, fError) << rkCase.acLabel;
    }
}

TEST(IKJoint, NoRotationStepForATargetOnTheAxisLine)
{
    Arm kArm;
    // The target lies on the shoulder's Z axis line, so turning about Z leaves the hand's distance
    // to it unchanged.
    kArm.SetTarget(Vector3(0, 0, 3));
    // With zero iterations, Update only places the joints, so the error below is measured on the
    // unmoved chain.
    kArm.pkController->Iterations() = 0;
    kArm.pkController->Update(0.0f);
    float fError = kArm.pkController->GetGoal(0)->GetSquaredError();
    float fBefore = fError;
    SmartPointer<IKGoal> spkGoal = kArm.pkController->GetGoal(0);
    EXPECT_FALSE(kArm.Joint(0)->StepRotation(2, 1, &spkGoal, fError));
    EXPECT_EQ(fBefore, fError);
    EXPECT_EQ(0.0f, AngleAboutZ(kArm.spkShoulder));
}

TEST(IKJoint, AxesComeFromTheParentOrTheWorld)
{
    SmartPointer<Node> spkParent = new Node(1, 1);
    SmartPointer<Node> spkChild = new Node(1, 1);
    spkParent->AddChild(spkChild);
    // The child's joint axes come from the columns of this parent world rotation.
    spkParent->WorldRotate() = Matrix3(Vector3::UNIT_Z, 0.6f);
    SmartPointer<IKJoint> spkJoint = new IKJoint(spkChild);
    SmartPointer<IKJoint> spkRootJoint = new IKJoint(spkParent);
    const Vector3 akWorld[] = { Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z,
        Vector3::UNIT_Z };
    for (int i = 0; i < 4; i++)
    {
        if (i < 3)
            ExpectVectorNear(spkParent->WorldRotate().GetColumn(i), spkJoint->GetJointAxis(i),
                0.0f, "parent axis");
        // A joint whose object has no parent uses the world's unit axes; an axis index past 2,
        // here 7, still gives Z.
        ExpectVectorNear(akWorld[i], spkRootJoint->GetJointAxis(i == 3 ? 7 : i), 0.0f,
            "world axis");
    }
}

TEST(IKJoint, WorldUpdatesRunNeitherControllersNorChildren)
{
    Arm kArm;
    kArm.spkShoulder->LocalScale() = 2.0f;
    kArm.spkShoulder->LocalTranslate() = Vector3(0, 0, 1);
    // This update leaves out the local scale of 2, so the world scale stays 1.
    kArm.Joint(0)->UpdateWorldNoScale();
    EXPECT_EQ(1.0f, kArm.spkShoulder->WorldScale());
    ExpectVectorNear(Vector3(0, 0, 1), kArm.spkShoulder->WorldTranslate(), 0.0f, "shoulder");
    kArm.Joint(0)->UpdateWorldWithScale();
    // With scale, the elbow lands at the shoulder's (0, 0, 1) plus 2 · (1, 0, 0) = (2, 0, 1).
    kArm.Joint(1)->UpdateWorldWithScale();
    EXPECT_EQ(2.0f, kArm.spkShoulder->WorldScale());
    ExpectVectorNear(Vector3(2, 0, 1), kArm.spkElbow->WorldTranslate(), 0.0f, "elbow");
    // The hand was never updated, because these calls touch only their own joint's node.
    ExpectVectorNear(Vector3::ZERO, kArm.spkHand->WorldTranslate(), 0.0f, "hand not run");
}

TEST(IKController, ZeroIterationsOnlyRefreshTheJointsWorldTransforms)
{
    Arm kArm;
    kArm.pkController->Iterations() = 0;
    EXPECT_FALSE(kArm.pkController->Update(0.0f));
    // Unlike the broken cases below, zero iterations still refresh the world transforms: the
    // straight arm puts the hand at (2, 0, 0).
    ExpectVectorNear(Vector3(2, 0, 0), kArm.spkHand->WorldTranslate(), 0.0f, "hand");
    EXPECT_EQ(0.0f, AngleAboutZ(kArm.spkShoulder));
}

TEST(IKController, AnInactiveOrIncompleteControllerChangesNothing)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(Arm&)> oBreak;
    };
    const Case akCases[] = {
        { "inactive", [] (Arm& rkArm) { rkArm.pkController->Active() = false; } },
        { "a goal without its target", [] (Arm& rkArm) {
            rkArm.pkController->GetGoal(0)->SetTarget(nullptr);
        } },
        { "a joint without its object", [] (Arm& rkArm) {
            rkArm.pkController->GetJoint(1)->SetObject(nullptr);
        } },
        { "an empty joint slot", [] (Arm& rkArm) {
            rkArm.pkController->SetJoints(2, new SmartPointer<IKJoint>[2] {
                MakeHinge(rkArm.spkShoulder), nullptr });
        } },
    };
    for (const Case& rkCase : akCases)
    {
        Arm kArm;
        rkCase.oBreak(kArm);
        EXPECT_FALSE(kArm.pkController->Update(0.0f)) << rkCase.acLabel;
        // Here not even the world refresh runs, so the hand keeps its initial zero world
        // translation.
        ExpectVectorNear(Vector3::ZERO, kArm.spkHand->WorldTranslate(), 0.0f, rkCase.acLabel);
        EXPECT_EQ(0.0f, AngleAboutZ(kArm.spkShoulder)) << rkCase.acLabel;
    }
}

TEST(IKController, ObjectsThatDieFirstLeaveTheChainIncomplete)
{
    // The scene lets go of a node the chain refers to; no one else holds it.
    struct Case
    {
        const char* acLabel;
        std::function<void(Arm&)> oKill;
        std::function<bool(const Arm&)> oEmptied;
    };
    const Case akCases[] = {
        { "the target", [] (Arm& rkArm) {
            rkArm.spkScene->RemoveChild(rkArm.spkTarget);
            // Dropping the last SmartPointer destroys the node; the goal's reference reads null
            // afterward instead of keeping it alive.
            rkArm.spkTarget = nullptr;
        }, [] (const Arm& rkArm) { return !rkArm.pkController->GetGoal(0)->Target(); } },
        { "the hand, joint object and effector at once", [] (Arm& rkArm) {
            rkArm.spkElbow->RemoveChild(rkArm.spkHand);
            rkArm.spkHand = nullptr;
        }, [] (const Arm& rkArm) {
            // One released node empties both the hand joint and the goal's effector, while the
            // elbow joint keeps its object.
            return !rkArm.Joint(2)->GetObject() && !rkArm.pkController->GetGoal(0)->Effector()
                && rkArm.Joint(1)->GetObject() == rkArm.spkElbow;
        } },
    };
    for (const Case& rkCase : akCases)
    {
        Arm kArm;
        kArm.spkElbow->LocalRotate() = Matrix3(Vector3::UNIT_Z, 0.3f);
        rkCase.oKill(kArm);
        EXPECT_TRUE(rkCase.oEmptied(kArm)) << rkCase.acLabel;
        EXPECT_FALSE(kArm.pkController->Update(0.0f)) << rkCase.acLabel;
        EXPECT_EQ(0.0f, AngleAboutZ(kArm.spkShoulder)) << rkCase.acLabel;
        // The elbow keeps its starting bend of 0.3, so no step ran.
        EXPECT_NEAR(0.3f, AngleAboutZ(kArm.spkElbow), 1e-6f) << rkCase.acLabel;
    }
}

TEST(IKController, TheUpdatePassRunsTheControllerOnItsObject)
{
    Arm kArm;
    kArm.SetTarget(Vector3(0, 1.5f, 0));
    // This full scene pass updates the target first, because it was added first, and then runs the
    // controller attached to the shoulder.
    kArm.spkScene->UpdateSpatial(0.0f, true);
    ExpectVectorNear(Vector3(0, 1.5f, 0), kArm.spkHand->WorldTranslate(), 1e-3f, "hand");
}

TEST(IKController, PrintTrees)
{
    Arm kArm;
    kArm.Joint(1)->MaxRot()[2] = 0.5f;
    std::unique_ptr<TextTree> pkTree(kArm.pkController->PrintTree());
    // Text 0 is the header, followed by the four fields checked below.
    ASSERT_EQ(5, pkTree->GetTextCount());
    EXPECT_STREQ("joint quantity = 3", pkTree->GetText(1));
    EXPECT_STREQ("goal quantity = 1", pkTree->GetText(2));
    EXPECT_STREQ("iterations = 40", pkTree->GetText(3));
    EXPECT_STREQ("order = END_TO_ROOT", pkTree->GetText(4));
    ASSERT_EQ(3, pkTree->GetChildCount());
    // Child 0 holds the base controller's fields, child 1 the joints and child 2 the goals.
    EXPECT_STREQ("TavController", pkTree->GetChild(0)->GetText(0));
    TextTree* pkJoints = pkTree->GetChild(1);
    EXPECT_STREQ("joints", pkJoints->GetText(0));
    ASSERT_EQ(3, pkJoints->GetChildCount());
    TextTree* pkElbow = pkJoints->GetChild(1);
    // The header, then allow, min, max and damp for translation and again for rotation: 1 + 4 + 4
    // = 9.
    ASSERT_EQ(9, pkElbow->GetTextCount());
    EXPECT_STREQ("TavIKJoint", pkElbow->GetText(0));
    EXPECT_STREQ("allow trn = ( false false false )", pkElbow->GetText(1));
    // Translation limits that were never set print as infinite.
    EXPECT_STREQ("min trn = (x: -INFINITY, y: -INFINITY, z: -INFINITY)", pkElbow->GetText(2));
    EXPECT_STREQ("allow rot = ( false false true )", pkElbow->GetText(5));
    // Rotation limits default to π, and only the Z limit set above differs.
    EXPECT_STREQ("max rot = (x: 3.141593, y: 3.141593, z: 0.500000)", pkElbow->GetText(7));
    EXPECT_STREQ("damp rot = (x: 1.000000, y: 1.000000, z: 1.000000)", pkElbow->GetText(8));
    EXPECT_STREQ("TavObject", pkElbow->GetChild(0)->GetText(0));
    TextTree* pkGoals = pkTree->GetChild(2);
    EXPECT_STREQ("goals", pkGoals->GetText(0));
    ASSERT_EQ(1, pkGoals->GetChildCount());
    EXPECT_STREQ("weight = 1.000000", pkGoals->GetChild(0)->GetText(1));
}

TEST(IKStream, ALoadedArmStillReaches)
{
    Arm kArm;
    kArm.SetTarget(Vector3(-1, 1, 0));
    Stream kSaved;
    ASSERT_TRUE(kSaved.Save({ kArm.spkScene })) << kSaved.GetError();
    Stream kLoaded;
    ASSERT_TRUE(kLoaded.Load(kSaved.GetBuffer(), kSaved.BufferSize())) << kLoaded.GetError();
    // The scene is object 0 of the loaded stream.
    Node* pkScene = DynamicCast<Node>(kLoaded.GetObjectAt(0));
    ASSERT_NE(nullptr, pkScene);
    pkScene->UpdateSpatial(0.0f, true);
    IKController* pkController = DynamicCast<IKController>(
        pkScene->GetChildAt(1)->GetFirstController());
    ASSERT_NE(nullptr, pkController);
    ExpectVectorNear(Vector3(-1, 1, 0),
        pkController->GetGoal(0)->GetEffectorPosition(), 1e-3f, "hand");
    // After loading, the goal's effector and the hand joint point to the same node object.
    EXPECT_EQ(pkController->GetGoal(0)->Effector(), pkController->GetJoint(2)->GetObject());
}

TEST(IKStream, JointsAreSavedAfterTheRestOfTheControllerList)
{
    // Each controller of the list in order, then what each holds, from the
    // last controller back to the first.
    SmartPointer<Node> spkNode = new Node(1, 1);
    IKController* apkController[2] = { new IKController, new IKController };
    IKJoint* apkJoint[2] = { new IKJoint(nullptr), new IKJoint(nullptr) };
    // Attaching controller 1 and then controller 0 leaves 0 at the head of the list, as the
    // expected order shows.
    for (int i : { 1, 0 })
    {
        apkController[i]->SetJoints(1, new SmartPointer<IKJoint>[1] { apkJoint[i] });
        ASSERT_TRUE(spkNode->AttachController(apkController[i]));
    }
    Stream kStream;
    ASSERT_TRUE(kStream.Save({ spkNode })) << kStream.GetError();
    std::vector<const Object*> kExpected = { spkNode, apkController[0], apkController[1],
        apkJoint[1], apkJoint[0] };
    // Joint 1 is written before joint 0, because held objects follow from the last controller back
    // to the first.
    EXPECT_EQ(kExpected, kStream.GetOrdered());
}

TEST(IKStream, AControllerLoadedWithoutItsSceneUpdatesAsAnIncompleteChain)
{
    // The stream alone holds the arm's nodes, so they die when it lets them
    // go and only the controller, its joints and its goal stay.
    Arm kArm;
    Stream kSaved;
    ASSERT_TRUE(kSaved.Save({ kArm.pkController })) << kSaved.GetError();
    Stream kLoaded;
    ASSERT_TRUE(kLoaded.Load(kSaved.GetBuffer(), kSaved.BufferSize())) << kLoaded.GetError();
    IKController* pkController = DynamicCast<IKController>(kLoaded.GetObjectAt(0));
    ASSERT_NE(nullptr, pkController);
    // Neither the controller's own object nor any node the chain refers to survives the load.
    EXPECT_EQ(nullptr, pkController->GetObject());
    for (int k = 0; k < 3; k++)
        EXPECT_EQ(nullptr, pkController->GetJoint(k)->GetObject()) << "joint " << k;
    EXPECT_EQ(nullptr, pkController->GetGoal(0)->Target());
    EXPECT_EQ(nullptr, pkController->GetGoal(0)->Effector());
    EXPECT_FALSE(pkController->Update(0.0f));
}

namespace
{

void IKJointRecord (StreamBytes& rkBytes, int iLinkID, int iObject, int iController = 0)
{
    // Each of the two motions gets three allow flags, only the first one set, then nine floats;
    // the link to the moved object comes last.
    rkBytes.ObjectPart("TavIKJoint", iLinkID, "", iController);
    for (int iMotion = 0; iMotion < 2; iMotion++)
    {
        rkBytes.Byte(1).Byte(0).Byte(0);
        for (int i = 0; i < 3; i++)
            rkBytes.Float(-1.0f).Float(1.0f).Float(0.5f);
    }
    rkBytes.Int(iObject);
}

void IKGoalRecord (StreamBytes& rkBytes, int iLinkID, int iTarget, int iEffector,
    int iController = 0)
{
    rkBytes.ObjectPart("TavIKGoal", iLinkID, "", iController);
    // Weight 1, then the links to the target and the effector.
    rkBytes.Float(1.0f).Int(iTarget).Int(iEffector);
}

void IKControllerRecord (StreamBytes& rkBytes, int iLinkID, int iObject,
    std::initializer_list<int> kJoints, std::initializer_list<int> kGoals,
    int iIterations = 3, int iOrder = 0)
{
    rkBytes.ControllerRecord("TavIKController", iLinkID, iObject, 0);
    // Joint count, goal count, iterations and order come first, then the joint links and then the
    // goal links.
    rkBytes.Int((int)kJoints.size()).Int((int)kGoals.size()).Int(iIterations).Int(iOrder);
    for (int iJoint : kJoints)
        rkBytes.Int(iJoint);
    for (int iGoal : kGoals)
        rkBytes.Int(iGoal);
}

}

TEST(IKStream, MalformedRecordsFailCleanly)
{
    // Node 1 carries controller 2 with joint 3 and goal 4.
    struct Case
    {
        const char* acLabel;
        std::function<void(StreamBytes&)> oBuild;
        bool bLoads;
    };
    auto oNode = [] (StreamBytes& rkBytes) {
        rkBytes.ObjectPart("TavNode", 1, "", 2);
        SpatialPart(rkBytes);
        rkBytes.Int(1).Int(0);
    };
    const Case akCases[] = {
        { "a joint and a goal on the node", [&] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 4);
            oNode(rkBytes);
            IKControllerRecord(rkBytes, 2, 1, { 3 }, { 4 });
            IKJointRecord(rkBytes, 3, 1);
            IKGoalRecord(rkBytes, 4, 1, 1);
        }, true },
        { "a goal in the joint list", [&] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 4);
            oNode(rkBytes);
            // Link 4 is a goal, so the joint list names an object of the wrong class.
            IKControllerRecord(rkBytes, 2, 1, { 4 }, { 4 });
            IKJointRecord(rkBytes, 3, 1);
            IKGoalRecord(rkBytes, 4, 1, 1);
        }, false },
        { "a joint in the goal list", [&] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 4);
            oNode(rkBytes);
            // Link 3 is a joint, so the goal list names an object of the wrong class.
            IKControllerRecord(rkBytes, 2, 1, { 3 }, { 3 });
            IKJointRecord(rkBytes, 3, 1);
            IKGoalRecord(rkBytes, 4, 1, 1);
        }, false },
        { "a joint moving an object that is not spatial", [&] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 4);
            oNode(rkBytes);
            IKControllerRecord(rkBytes, 2, 1, { 3 }, { 4 });
            // The joint's object link points to the goal, which is not a Spatial.
            IKJointRecord(rkBytes, 3, 4);
            IKGoalRecord(rkBytes, 4, 1, 1);
        }, false },
        { "a goal whose effector is not spatial", [&] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 1 }, 4);
            oNode(rkBytes);
            IKControllerRecord(rkBytes, 2, 1, { 3 }, { 4 });
            IKJointRecord(rkBytes, 3, 1);
            // The effector link 2 points to the controller, which is not a Spatial.
            IKGoalRecord(rkBytes, 4, 1, 2);
        }, false },
        { "a joint holding the controller that holds it", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 3 }, 2);
            // The controller's object is the joint, while the joint lists that same controller,
            // which makes a cycle.
            IKControllerRecord(rkBytes, 2, 3, { 3 }, {});
            IKJointRecord(rkBytes, 3, 0, 2);
        }, false },
        { "the same, linked the other way round", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 3 }, 2);
            IKJointRecord(rkBytes, 3, 0, 2);
            // The same cycle, with the records in the opposite order, must also fail.
            IKControllerRecord(rkBytes, 2, 3, { 3 }, {});
        }, false },
        { "a goal holding the controller that holds it", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 4 }, 2);
            IKControllerRecord(rkBytes, 2, 4, {}, { 4 });
            // A goal carrying the controller that lists it makes a cycle, as with the joint above.
            IKGoalRecord(rkBytes, 4, 0, 0, 2);
        }, false },
        { "negative iterations", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            IKControllerRecord(rkBytes, 2, 0, {}, {}, -1);
        }, false },
        { "an order outside its table", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            // Order value 2 lies past the table of update orders.
            IKControllerRecord(rkBytes, 2, 0, {}, {}, 3, 2);
        }, false },
        { "joint count past the stream", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavIKController", 2, 0, 0);
            // A joint count this large promises far more links than the bytes that follow, so the
            // load must fail rather than read on.
            rkBytes.Int(0x20000000).Int(0).Int(1).Int(0);
        }, false },
        { "negative goal count", [] (StreamBytes& rkBytes) {
            rkBytes.Header().Top({ 2 }, 1);
            rkBytes.ControllerRecord("TavIKController", 2, 0, 0);
            // A negative count is rejected.
            rkBytes.Int(0).Int(-2).Int(1).Int(0);
        }, false },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        rkCase.oBuild(kBytes);
        EXPECT_EQ(rkCase.bLoads, LoadsCleanly(kBytes)) << rkCase.acLabel;
    }
}
