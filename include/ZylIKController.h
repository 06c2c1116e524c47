#ifndef ZYLIKCONTROLLER_H
#define ZYLIKCONTROLLER_H

#include "ZylController.h"
#include "ZylIKGoal.h"
#include "ZylIKJoint.h"

namespace Zyl
{

// Moves a chain of scene objects so that the goals' effectors approach
// their targets: a fixed number of cyclic-coordinate passes over the
// joints, each trying one step per allowed axis and keeping it only when it
// lowers the total squared distance between effectors and targets.
class IKController : public Controller
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    enum UpdateOrder
    {
        END_TO_ROOT = 0,
        ROOT_TO_END = 1
    };

    IKController ();
    virtual ~IKController ();

    // Always false: the controlled object's world transform is not claimed.
    // A chain with an empty joint or goal, a joint without its object or a
    // goal without its target or effector is left alone.
    virtual bool Update (float fAppTime) override;

    // Each setter takes the array (of iQuantity entries, joints ordered
    // from the root of the chain to its end) and frees the one it replaces.
    // The controller holds a reference to every joint and goal.
    void SetJoints (int iQuantity, SmartPointer<IKJoint>* aspkJoint);
    void SetGoals (int iQuantity, SmartPointer<IKGoal>* aspkGoal);

    int JointQuantity () const { return m_iJointQuantity; }
    IKJoint* GetJoint (int i) const;
    int GoalQuantity () const { return m_iGoalQuantity; }
    IKGoal* GetGoal (int i) const;
    int& Iterations () { return m_iIterations; }
    int Iterations () const { return m_iIterations; }
    UpdateOrder& Order () { return m_eOrder; }
    UpdateOrder Order () const { return m_eOrder; }

protected:
    bool IsComplete () const;
    // The steps one update takes at most with that many joints and goals.
    long long GetUpdateSteps (int iJoints, int iGoals) const;
    // A record error for a count of iterations that is negative, or that
    // takes the update steps of the stream's records beyond
    // Stream::MAX_UPDATE_STEPS.
    void CheckIterations (Stream& rkStream, int iJoints, int iGoals) const;
    // Tries the allowed steps of joint k; after each one taken the joints
    // from k to the end follow.
    void StepJoint (int k, float& rfError);

    int m_iJointQuantity;
    SmartPointer<IKJoint>* m_aspkJoint;
    int m_iGoalQuantity;
    SmartPointer<IKGoal>* m_aspkGoal;
    int m_iIterations;
    UpdateOrder m_eOrder;
};

}

#endif
