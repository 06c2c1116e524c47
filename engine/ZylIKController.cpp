/*
 * Solves inverse kinematics by adjusting a chain of joints so that each goal's effector moves
 * toward its target. Update first refreshes world transforms and sums the goals' squared error. It
 * then runs m_iIterations passes over the joints in the chosen order. At each joint, translation
 * and then rotation are tried on each allowed axis, and a step is kept only if it lowers the
 * running error. The stream methods read, resolve, register and write the joints first and then
 * the goals, and every one of them uses that same order.
 */
#include "ZylIKController.h"
#include "ZylFactoryMap.h"
#include "ZylPrintMarks.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(IKController, Controller)
ZYL_IMPLEMENT_FACTORY(IKController)

namespace
{

// A tree titled acTitle with the trees of the objects present.
template <class T>
TextTree* PrintHeldList (const char* acTitle, int iQuantity, const SmartPointer<T>* aspkHeld)
{
    TextTree* pkList = new TextTree(1, 0, 0, 0);
    pkList->SetText(0, DuplicateText(acTitle));
    // Null entries are skipped, so the objects present take consecutive child slots from zero.
    int iChild = 0;
    for (int i = 0; i < iQuantity; i++)
    {
        if (aspkHeld[i])
            pkList->SetChild(iChild++, PrintMarks::TreeOf(aspkHeld[i]));
    }
    return pkList;
}

}

IKController::IKController ()
    : m_iJointQuantity(0), m_aspkJoint(nullptr), m_iGoalQuantity(0), m_aspkGoal(nullptr),
      m_iIterations(0), m_eOrder(END_TO_ROOT)
{
}

IKController::~IKController ()
{
    delete[] m_aspkJoint;
    delete[] m_aspkGoal;
}

// The array, which must come from new[], becomes the controller's own: the previous one is deleted
// here and the last one in the destructor. Every loop indexes up to iQuantity, so it must be the
// array's length.
void IKController::SetJoints (int iQuantity, SmartPointer<IKJoint>* aspkJoint)
{
    delete[] m_aspkJoint;
    m_aspkJoint = aspkJoint;
    m_iJointQuantity = iQuantity;
}

void IKController::SetGoals (int iQuantity, SmartPointer<IKGoal>* aspkGoal)
{
    delete[] m_aspkGoal;
    m_aspkGoal = aspkGoal;
    m_iGoalQuantity = iQuantity;
}

IKJoint* IKController::GetJoint (int i) const
{
    // An index outside 0..count-1 gives null, and so may a present slot.
    return i >= 0 && i < m_iJointQuantity ? (IKJoint*)m_aspkJoint[i] : nullptr;
}

IKGoal* IKController::GetGoal (int i) const
{
    return i >= 0 && i < m_iGoalQuantity ? (IKGoal*)m_aspkGoal[i] : nullptr;
}

bool IKController::IsComplete () const
{
    // StepJoint dereferences every joint, its object, and each goal's target and effector without
    // checks, so Update solves only when this holds.
    for (int k = 0; k < m_iJointQuantity; k++)
    {
        if (!m_aspkJoint[k] || !m_aspkJoint[k]->GetObject())
            return false;
    }
    for (int g = 0; g < m_iGoalQuantity; g++)
    {
        if (!m_aspkGoal[g] || !m_aspkGoal[g]->Target() || !m_aspkGoal[g]->Effector())
            return false;
    }
    return true;
}

void IKController::StepJoint (int k, float& rfError)
{
    IKJoint* pkJoint = m_aspkJoint[k];
    // Pass 0 tries translation along x, y and z, and pass 1 tries rotation about them. The &&
    // skips an axis the joint does not allow before any step is computed.
    for (int iRotate = 0; iRotate < 2; iRotate++)
    {
        for (int i = 0; i < 3; i++)
        {
            bool bTaken = iRotate
                ? pkJoint->AllowRot()[i]
                    && pkJoint->StepRotation(i, m_iGoalQuantity, m_aspkGoal, rfError)
                : pkJoint->AllowTrn()[i]
                    && pkJoint->StepTranslation(i, m_iGoalQuantity, m_aspkGoal, rfError);
            // A step that is taken changes joint k's local transform. Joint k and each later joint
            // then have their world transforms rebuilt in array order, parent data before child,
            // so later steps measure the moved positions.
            for (int j = k; bTaken && j < m_iJointQuantity; j++)
                m_aspkJoint[j]->UpdateWorldNoScale();
        }
    }
}

bool IKController::Update (float)
{
    // Update returns false in every case, including after solving.
    if (!m_bActive || !IsComplete())
        return false;

    // Scale is refreshed once here; the steps change only translation and rotation, so the
    // refreshes inside them skip it.
    for (int k = 0; k < m_iJointQuantity; k++)
        m_aspkJoint[k]->UpdateWorldWithScale();

    // fError carries the total squared error across all steps, and each step must bring it lower
    // to be taken.
    float fError = 0.0f;
    for (int g = 0; g < m_iGoalQuantity; g++)
        fError += m_aspkGoal[g]->GetSquaredError();

    for (int iPass = 0; iPass < m_iIterations; iPass++)
    {
        for (int i = 0; i < m_iJointQuantity; i++)
            StepJoint(m_eOrder == ROOT_TO_END ? i : m_iJointQuantity - 1 - i, fError);
    }
    return false;
}

void IKController::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLoad(rkStream, pkLink);
    int iJoints = 0, iGoals = 0;
    rkStream.ReadCount(iJoints, (int)sizeof(int));
    rkStream.ReadCount(iGoals, (int)sizeof(int));
    rkStream.Read(m_iIterations);
    // The counts and iterations are checked before any array is made, so a stream asking for too
    // much work fails without allocating.
    CheckIterations(rkStream, iJoints, iGoals);
    rkStream.ReadEnum(m_eOrder, END_TO_ROOT, ROOT_TO_END);
    if (rkStream.HasError())
        return;

    // A zero count keeps the array already held. The links are read joints first and then goals,
    // the same order StreamLink resolves them.
    if (iJoints > 0)
        SetJoints(iJoints, new SmartPointer<IKJoint>[iJoints]);
    if (iGoals > 0)
        SetGoals(iGoals, new SmartPointer<IKGoal>[iGoals]);
    for (int i = 0; i < iJoints + iGoals; i++)
        rkStream.ReadLink(pkLink);
}

void IKController::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLink(rkStream, pkLink);
    for (int k = 0; k < m_iJointQuantity && !rkStream.HasError(); k++)
        m_aspkJoint[k] = rkStream.ResolveLink<IKJoint>(pkLink);
    for (int g = 0; g < m_iGoalQuantity && !rkStream.HasError(); g++)
        m_aspkGoal[g] = rkStream.ResolveLink<IKGoal>(pkLink);
}

bool IKController::StreamRegister (Stream& rkStream) const
{
    if (!Controller::StreamRegister(rkStream))
        return false;
    for (int k = 0; k < m_iJointQuantity; k++)
        rkStream.RegisterLink(m_aspkJoint[k]);
    for (int g = 0; g < m_iGoalQuantity; g++)
        rkStream.RegisterLink(m_aspkGoal[g]);
    return true;
}

long long IKController::GetUpdateSteps (int iJoints, int iGoals) const
{
    // Each pass visits every joint; a joint tries six steps at most, each
    // over every goal, and one it takes moves the joints after it.
    if (m_iIterations <= 0)
        return 0;
    // Example: 3 joints and 2 goals give 1 + 3 × (1 + 3 + 2) = 19 per pass, or 190 over 10
    // iterations. A per-pass count above the cap returns one past it, so the stream refuses it
    // before any multiplication.
    long long lPerPass = 1 + (long long)iJoints * (1 + (long long)iJoints + iGoals);
    if (lPerPass > Stream::MAX_UPDATE_STEPS)
        return Stream::MAX_UPDATE_STEPS + 1;
    return lPerPass * m_iIterations;
}

void IKController::CheckIterations (Stream& rkStream, int iJoints, int iGoals) const
{
    if (m_iIterations < 0)
        rkStream.SetRecordError("negative inverse kinematics iterations");
    else if (!rkStream.CountUpdateSteps(GetUpdateSteps(iJoints, iGoals)))
        rkStream.SetRecordError("inverse kinematics updates longer than a stream may give");
}

void IKController::StreamSave (Stream& rkStream) const
{
    Controller::StreamSave(rkStream);
    rkStream.Write(m_iJointQuantity);
    rkStream.Write(m_iGoalQuantity);
    // The save makes the same check a load makes, so it never writes work that a load would
    // refuse.
    CheckIterations(rkStream, m_iJointQuantity, m_iGoalQuantity);
    rkStream.Write(m_iIterations);
    rkStream.WriteEnum(m_eOrder, END_TO_ROOT, ROOT_TO_END);
    for (int k = 0; k < m_iJointQuantity; k++)
        rkStream.WriteLink(m_aspkJoint[k]);
    for (int g = 0; g < m_iGoalQuantity; g++)
        rkStream.WriteLink(m_aspkGoal[g]);
}

int IKController::GetMemorySize () const
{
    return Controller::GetMemorySize() + (int)(sizeof(IKController) - sizeof(Controller))
        + m_iJointQuantity * (int)sizeof(SmartPointer<IKJoint>)
        + m_iGoalQuantity * (int)sizeof(SmartPointer<IKGoal>);
}

int IKController::GetDiskSize () const
{
    // Four ints, then a link per joint and per goal.
    return Controller::GetDiskSize() + 16 + 4 * (m_iJointQuantity + m_iGoalQuantity);
}

TextTree* IKController::PrintTree () const
{
    // The tree has five text lines and three children: the base controller's tree, then the
    // joints, then the goals.
    TextTree* pkTree = new TextTree(5, 0, 3, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatInt("joint quantity =", m_iJointQuantity));
    pkTree->SetText(2, FormatInt("goal quantity =", m_iGoalQuantity));
    pkTree->SetText(3, FormatInt("iterations =", m_iIterations));
    pkTree->SetText(4, DuplicateText(m_eOrder == ROOT_TO_END
        ? "order = ROOT_TO_END" : "order = END_TO_ROOT"));
    pkTree->SetChild(0, Controller::PrintTree());

    pkTree->SetChild(1, PrintHeldList("joints", m_iJointQuantity, m_aspkJoint));
    pkTree->SetChild(2, PrintHeldList("goals", m_iGoalQuantity, m_aspkGoal));
    return pkTree;
}

}
