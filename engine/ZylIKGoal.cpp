#include "ZylIKGoal.h"
#include "ZylController.h"
#include "ZylFactoryMap.h"
#include "ZylSpatial.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylWeakLinks.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(IKGoal, Object)
ZYL_IMPLEMENT_FACTORY(IKGoal)

namespace
{

// A stream refuses goals with controllers, so a save refuses them too.
const char* const WITH_CONTROLLERS = "inverse kinematics goal with controllers";

}

IKGoal::IKGoal ()
    : m_pkTarget(nullptr), m_pkEffector(nullptr), m_fWeight(1.0f)
{
}

IKGoal::~IKGoal ()
{
    WeakLinks::Release(m_pkTarget);
    WeakLinks::Release(m_pkEffector);
}

void IKGoal::SetTarget (Spatial* pkTarget)
{
    WeakLinks::Set(m_pkTarget, pkTarget);
}

void IKGoal::SetEffector (Spatial* pkEffector)
{
    WeakLinks::Set(m_pkEffector, pkEffector);
}

Vector3 IKGoal::GetTargetPosition () const
{
    return m_pkTarget->WorldTranslate();
}

Vector3 IKGoal::GetEffectorPosition () const
{
    return m_pkEffector->WorldTranslate();
}

float IKGoal::GetSquaredError () const
{
    return (GetTargetPosition() - GetEffectorPosition()).SquaredLength();
}

void IKGoal::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);
    rkStream.Read(m_fWeight);
    rkStream.ReadWeakLink(pkLink);
    rkStream.ReadWeakLink(pkLink);
}

void IKGoal::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    // In place of Object's link step, which would hand the goal's
    // controllers to the stream: a goal's only counted links would be its
    // controllers, and without them no cycle can pass through the
    // controller that owns the goal.
    if (rkStream.ResolveLink<Controller>(pkLink))
    {
        rkStream.SetError(WITH_CONTROLLERS);
        return;
    }
    SetTarget(rkStream.ResolveLink<Spatial>(pkLink));
    SetEffector(rkStream.ResolveLink<Spatial>(pkLink));
}

bool IKGoal::StreamRegister (Stream& rkStream) const
{
    if (!Object::StreamRegister(rkStream))
        return false;
    rkStream.RegisterLink(m_pkTarget);
    rkStream.RegisterLink(m_pkEffector);
    return true;
}

void IKGoal::StreamSave (Stream& rkStream) const
{
    if (GetFirstController())
        rkStream.SetLinkError(WITH_CONTROLLERS);
    Object::StreamSave(rkStream);
    rkStream.Write(m_fWeight);
    rkStream.WriteWeakLink(m_pkTarget);
    rkStream.WriteWeakLink(m_pkEffector);
}

int IKGoal::GetMemorySize () const
{
    return Object::GetMemorySize() + (int)(sizeof(IKGoal) - sizeof(Object));
}

int IKGoal::GetDiskSize () const
{
    return Object::GetDiskSize() + 12;
}

TextTree* IKGoal::PrintTree () const
{
    TextTree* pkTree = new TextTree(2, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatFloat("weight =", m_fWeight));
    pkTree->SetChild(0, Object::PrintTree());
    return pkTree;
}

}
