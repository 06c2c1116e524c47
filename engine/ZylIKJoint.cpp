/*
 * Moves one Spatial, held by a weak link, along and about three axes taken from its parent's world
 * rotation, within per-axis limits and damping. For one axis, StepTranslation and StepRotation
 * work out a step from the goals' weighted target and effector positions, then damp and clamp it.
 * They predict the goals' total squared error with every effector moved by that step and write the
 * new local transform only when that error falls. UpdateWorld rebuilds the world transform from
 * the parent's. StreamLoad and StreamSave keep one field order.
 */
#include "ZylIKJoint.h"
#include "ZylController.h"
#include "ZylFactoryMap.h"
#include "ZylIKGoal.h"
#include "ZylMath.h"
#include "ZylSpatial.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylWeakLinks.h"
#include <cfloat>
#include <string>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(IKJoint, Object)
ZYL_IMPLEMENT_FACTORY(IKJoint, nullptr)

namespace
{

// A stream refuses joints with controllers, so a save refuses them too.
const char* const WITH_CONTROLLERS = "inverse kinematics joint with controllers";

// Moves rfValue by fStep, stopping at a limit, and returns the step taken.
float ClampStep (float& rfValue, float fStep, float fMin, float fMax)
{
    // Example: value 0.8, step 0.5 and limits -1 and 1 make the value 1 and return a step of 0.2.
    // A value that lands strictly between the limits keeps the full step.
    float fOld = rfValue;
    rfValue = fOld + fStep;
    if (rfValue <= fMin)
        rfValue = fMin;
    else if (rfValue >= fMax)
        rfValue = fMax;
    else
        return fStep;
    return rfValue - fOld;
}

// The goals' total squared error with every effector moved by oMove.
template <class F>
float MovedError (int iGoalQuantity, const SmartPointer<IKGoal>* aspkGoal, F oMove)
{
    // The effectors are predicted, not moved: oMove maps each current effector position to where
    // the step would take it.
    float fError = 0.0f;
    for (int g = 0; g < iGoalQuantity; g++)
    {
        Vector3 kDiff = aspkGoal[g]->GetTargetPosition()
            - oMove(aspkGoal[g]->GetEffectorPosition());
        fError += kDiff.SquaredLength();
    }
    return fError;
}

char* FormatAllowed (const char* acLabel, const bool* abAllowed)
{
    std::string kValue = "( ";
    for (int i = 0; i < 3; i++)
        kValue += abAllowed[i] ? "true " : "false ";
    return FormatString(acLabel, (kValue + ")").c_str());
}

char* FormatTriple (const char* acLabel, const float* afValue)
{
    return FormatVector(acLabel, Vector3(afValue[0], afValue[1], afValue[2]));
}

void ReadBools (Stream& rkStream, bool* abValue)
{
    for (int i = 0; i < 3; i++)
        rkStream.ReadBool(abValue[i]);
}

void WriteBools (Stream& rkStream, const bool* abValue)
{
    for (int i = 0; i < 3; i++)
        rkStream.WriteBool(abValue[i]);
}

}

IKJoint::IKJoint (Spatial* pkObject)
    : m_pkObject(nullptr)
{
    SetObject(pkObject);
    // By default no axis may move, translation is unlimited, each rotation angle lies in -π..π,
    // and a damping of 1 leaves steps whole.
    for (int i = 0; i < 3; i++)
    {
        m_abAllowTrn[i] = false;
        m_afMinTrn[i] = -FLT_MAX;
        m_afMaxTrn[i] = FLT_MAX;
        m_afDampTrn[i] = 1.0f;
        m_abAllowRot[i] = false;
        m_afMinRot[i] = -Math::PI;
        m_afMaxRot[i] = Math::PI;
        m_afDampRot[i] = 1.0f;
    }
}

IKJoint::~IKJoint ()
{
    WeakLinks::Release(m_pkObject);
}

void IKJoint::SetObject (Spatial* pkObject)
{
    WeakLinks::Set(m_pkObject, pkObject);
}

void IKJoint::UpdateWorld (bool bWithScale)
{
    // Without a parent the world transform is the local one. When bWithScale is false the world
    // scale is left as it was.
    Spatial* pkParent = m_pkObject->Parent();
    if (!pkParent)
    {
        if (bWithScale)
            m_pkObject->WorldScale() = m_pkObject->LocalScale();
        m_pkObject->WorldRotate() = m_pkObject->LocalRotate();
        m_pkObject->WorldTranslate() = m_pkObject->LocalTranslate();
        return;
    }
    if (bWithScale)
        m_pkObject->WorldScale() = pkParent->WorldScale() * m_pkObject->LocalScale();
    m_pkObject->WorldRotate() = pkParent->WorldRotate() * m_pkObject->LocalRotate();
    // This reads the parent's world values, so the parent must be current before its child is
    // rebuilt.
    m_pkObject->WorldTranslate() = pkParent->WorldTranslate()
        + pkParent->WorldScale() * (pkParent->WorldRotate() * m_pkObject->LocalTranslate());
}

void IKJoint::UpdateWorldWithScale ()
{
    UpdateWorld(true);
}

void IKJoint::UpdateWorldNoScale ()
{
    UpdateWorld(false);
}

Vector3 IKJoint::GetJointAxis (int i) const
{
    // Axis i is column i of the parent's world rotation, the axis along which local translation
    // component i acts. A root joint uses the world axes.
    Spatial* pkParent = m_pkObject->Parent();
    if (pkParent)
        return pkParent->WorldRotate().GetColumn(i);
    return i == 0 ? Vector3::UNIT_X : (i == 1 ? Vector3::UNIT_Y : Vector3::UNIT_Z);
}

bool IKJoint::StepTranslation (int i, int iGoalQuantity, const SmartPointer<IKGoal>* aspkGoal,
    float& rfError)
{
    Vector3 kAxis = GetJointAxis(i);
    float fNumer = 0.0f, fDenom = 0.0f;
    // The step is the weighted mean of the target-minus-effector differences projected on the
    // axis. Example: weights 1 and 3 with projections 2 and -2 give (2 - 6) / 4 = -1.
    for (int g = 0; g < iGoalQuantity; g++)
    {
        float fWeight = aspkGoal[g]->Weight();
        fNumer += fWeight * kAxis.Dot(aspkGoal[g]->GetTargetPosition()
            - aspkGoal[g]->GetEffectorPosition());
        fDenom += fWeight;
    }
    // Weights that sum to about zero give no step.
    if (Math::Abs(fDenom) <= Math::EPSILON)
        return false;

    float fStep = fNumer / fDenom;
    // Damping below 1 shrinks the step; a factor of 1 or more leaves it whole.
    if (m_afDampTrn[i] < 1.0f)
        fStep *= m_afDampTrn[i];
    // A copy is clamped and written back only after the error check, so a rejected step leaves the
    // object untouched.
    Vector3 kTranslate = m_pkObject->LocalTranslate();
    fStep = ClampStep(kTranslate[i], fStep, m_afMinTrn[i], m_afMaxTrn[i]);

    float fError = MovedError(iGoalQuantity, aspkGoal,
        [&] (const Vector3& rkEffector) { return rkEffector + fStep * kAxis; });
    // A step that does not lower the running error is dropped, and rfError keeps its value.
    if (fError >= rfError)
        return false;
    rfError = fError;
    m_pkObject->LocalTranslate() = kTranslate;
    return true;
}

bool IKJoint::StepRotation (int i, int iGoalQuantity, const SmartPointer<IKGoal>* aspkGoal,
    float& rfError)
{
    Vector3 kAxis = GetJointAxis(i);
    const Vector3 kJoint = m_pkObject->WorldTranslate();
    float fNumer = 0.0f, fDenom = 0.0f;
    // fNumer sums w·t·(a×e). fDenom sums w times t dotted with e's part across the unit axis,
    // since -(a×(a×e)) is that part. ArcTan2 of the two gives the turn that swings the weighted
    // effector arms toward the target arms.
    for (int g = 0; g < iGoalQuantity; g++)
    {
        float fWeight = aspkGoal[g]->Weight();
        Vector3 kToEffector = aspkGoal[g]->GetEffectorPosition() - kJoint;
        Vector3 kToTarget = aspkGoal[g]->GetTargetPosition() - kJoint;
        Vector3 kCross = kAxis.Cross(kToEffector);
        fNumer += fWeight * kToTarget.Dot(kCross);
        fDenom -= fWeight * kToTarget.Dot(kAxis.Cross(kCross));
    }
    // Both sums near zero, as when every arm lies along the axis, give no turn.
    if (fNumer * fNumer + fDenom * fDenom <= Math::EPSILON)
        return false;

    // Example: axis z and one goal with effector arm (1,0,0) and target arm (0,1,0) give fNumer 1
    // and fDenom 0, so the angle is π/2.
    float fAngle = Math::ArcTan2(fNumer, fDenom);
    if (m_afDampRot[i] < 1.0f)
        fAngle *= m_afDampRot[i];
    // Angles indexed x, y, z as the axes are.
    float afEuler[3];
    m_pkObject->LocalRotate().GetEulerZYX(afEuler[2], afEuler[1], afEuler[0]);
    // The limits bound Euler angle i, and the predicted turn about the joint's world position uses
    // the clamped step.
    fAngle = ClampStep(afEuler[i], fAngle, m_afMinRot[i], m_afMaxRot[i]);

    Matrix3 kTurn(kAxis, fAngle);
    float fError = MovedError(iGoalQuantity, aspkGoal,
        [&] (const Vector3& rkEffector) { return kJoint + kTurn * (rkEffector - kJoint); });
    if (fError >= rfError)
        return false;
    rfError = fError;
    // The object's local rotation changes only here, rebuilt from all three angles.
    m_pkObject->LocalRotate().SetEulerZYX(afEuler[2], afEuler[1], afEuler[0]);
    return true;
}

void IKJoint::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);
    // The fields are read in the order StreamSave writes them: the translation flags, minima,
    // maxima and damping, then the same four for rotation, then the object's link.
    ReadBools(rkStream, m_abAllowTrn);
    rkStream.Read(3, m_afMinTrn);
    rkStream.Read(3, m_afMaxTrn);
    rkStream.Read(3, m_afDampTrn);
    ReadBools(rkStream, m_abAllowRot);
    rkStream.Read(3, m_afMinRot);
    rkStream.Read(3, m_afMaxRot);
    rkStream.Read(3, m_afDampRot);
    rkStream.ReadWeakLink(pkLink);
}

void IKJoint::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    // In place of Object's link step, which would hand the joint's
    // controllers to the stream: a joint's only counted links would be its
    // controllers, and without them no cycle can pass through the
    // controller that owns the joint.
    if (rkStream.ResolveLink<Controller>(pkLink))
    {
        // On a joint with controllers the object stays unset.
        rkStream.SetError(WITH_CONTROLLERS);
        return;
    }
    SetObject(rkStream.ResolveLink<Spatial>(pkLink));
}

bool IKJoint::StreamRegister (Stream& rkStream) const
{
    if (!Object::StreamRegister(rkStream))
        return false;
    rkStream.RegisterLink(m_pkObject);
    return true;
}

void IKJoint::StreamSave (Stream& rkStream) const
{
    if (GetFirstController())
        rkStream.SetLinkError(WITH_CONTROLLERS);
    Object::StreamSave(rkStream);
    WriteBools(rkStream, m_abAllowTrn);
    rkStream.Write(3, m_afMinTrn);
    rkStream.Write(3, m_afMaxTrn);
    rkStream.Write(3, m_afDampTrn);
    WriteBools(rkStream, m_abAllowRot);
    rkStream.Write(3, m_afMinRot);
    rkStream.Write(3, m_afMaxRot);
    rkStream.Write(3, m_afDampRot);
    rkStream.WriteWeakLink(m_pkObject);
}

int IKJoint::GetMemorySize () const
{
    return Object::GetMemorySize() + (int)(sizeof(IKJoint) - sizeof(Object));
}

int IKJoint::GetDiskSize () const
{
    // Per motion: 3 one-byte flags and three float triples; then the link.
    return Object::GetDiskSize() + 2 * (3 + 36) + 4;
}

TextTree* IKJoint::PrintTree () const
{
    // Nine text lines, with the type line first, and the base object's tree as the only child.
    TextTree* pkTree = new TextTree(9, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatAllowed("allow trn =", m_abAllowTrn));
    pkTree->SetText(2, FormatTriple("min trn =", m_afMinTrn));
    pkTree->SetText(3, FormatTriple("max trn =", m_afMaxTrn));
    pkTree->SetText(4, FormatTriple("damp trn =", m_afDampTrn));
    pkTree->SetText(5, FormatAllowed("allow rot =", m_abAllowRot));
    pkTree->SetText(6, FormatTriple("min rot =", m_afMinRot));
    pkTree->SetText(7, FormatTriple("max rot =", m_afMaxRot));
    pkTree->SetText(8, FormatTriple("damp rot =", m_afDampRot));
    pkTree->SetChild(0, Object::PrintTree());
    return pkTree;
}

}
