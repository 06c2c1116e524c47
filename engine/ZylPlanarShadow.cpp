/*
 * A node that draws a caster and a plane mesh, through the renderer's DrawPlanarShadow when a
 * non-ambient light is set and directly otherwise. The caster and the plane are held links with
 * saved force-cull flags. They are given back around each Draw and for good in the destructor. The
 * light sits in the link row but is a plain pointer with no flag. Streaming writes the normal, a
 * point on the plane and the stencil value, then three links that StreamLink resolves and hands to
 * TakeHeldLinks.
 */
#include "ZylPlanarShadow.h"
#include "ZylFactoryMap.h"
#include "ZylLight.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylTriMesh.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(PlanarShadow, Node)
ZYL_IMPLEMENT_FACTORY(PlanarShadow)

PlanarShadow::PlanarShadow ()
    : Node(1, 1), m_bSavedCasterForceCull(false), m_bSavedPlaneForceCull(false),
      m_kNormal(Vector3::ZERO), m_kPointOnPlane(Vector3::ZERO), m_iStencilValue(0)
{
}

PlanarShadow::~PlanarShadow ()
{
    GiveBackBoth();
}

void PlanarShadow::GiveBackBoth ()
{
    // In the reverse order of the holds, so that one object held twice ends
    // with its own flag.
    EffectLinks::GiveBack(m_spkPlane, m_bSavedPlaneForceCull);
    EffectLinks::GiveBack(m_spkCaster, m_bSavedCasterForceCull);
}

void PlanarShadow::SetCaster (Spatial* pkCaster)
{
    EffectLinks::ReplaceChild(*this, m_spkCaster, m_bSavedCasterForceCull, pkCaster);
}

void PlanarShadow::SetPlane (TriMesh* pkPlane)
{
    EffectLinks::Replace(m_spkPlane, m_bSavedPlaneForceCull, pkPlane);
}

TriMesh* PlanarShadow::GetPlane () const
{
    return m_spkPlane;
}

void PlanarShadow::SetLight (Light* pkLight)
{
    m_spkLight = pkLight;
}

Light* PlanarShadow::GetLight () const
{
    return m_spkLight;
}

void PlanarShadow::Draw (Renderer& rkRenderer)
{
    GiveBackBoth();
    // The shadow pass needs both a caster and a light that is not ambient. Otherwise the caster
    // and the plane are drawn on their own, each only if set and visible.
    if (m_spkCaster && m_spkLight && m_spkLight->GetLightKind() != Light::AMBIENT)
    {
        rkRenderer.DrawPlanarShadow(this);
    }
    else
    {
        if (m_spkCaster)
            m_spkCaster->DrawIfVisible(rkRenderer);
        if (m_spkPlane)
            m_spkPlane->DrawIfVisible(rkRenderer);
    }
    // Taken again in the order they were held, caster before plane, whichever branch ran.
    EffectLinks::HoldAgain(m_spkCaster);
    EffectLinks::HoldAgain(m_spkPlane);
}

void PlanarShadow::ComputeWorldBound ()
{
    EffectLinks::CoverBoth(m_kWorldBound, m_spkCaster, m_spkPlane);
}

EffectLinks::Row PlanarShadow::GetLinks () const
{
    // Index 0 is the caster, 1 the plane and 2 the light, matching StreamLink's list and
    // TakeHeldLinks.
    return { m_spkCaster, m_spkPlane, m_spkLight };
}

Object* PlanarShadow::FindByName (const char* acName)
{
    Object* pkFound = Node::FindByName(acName);
    // Node's search wins; the links are tried only when it finds nothing.
    return pkFound ? pkFound : EffectLinks::FindIn(GetLinks(), 1, acName);
}

void PlanarShadow::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Node::CollectByName(acName, rkObjects);
    EffectLinks::CollectIn(GetLinks(), 1, acName, rkObjects);
}

void PlanarShadow::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLoad(rkStream, pkLink);
    rkStream.Read(m_kNormal);
    rkStream.Read(m_kPointOnPlane);
    rkStream.Read(m_iStencilValue);
    // One link is read per LINK_QUANTITY, in the order StreamSave wrote them after the three plane
    // fields.
    for (int i = 0; i < LINK_QUANTITY; i++)
        rkStream.ReadLink(pkLink);
}

void PlanarShadow::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLink(rkStream, pkLink);
    // Nothing is resolved or deferred once the stream reports an error.
    if (rkStream.HasError())
        return;
    // In record order: the elements of a braced list are evaluated in turn.
    rkStream.DeferHeldLinks(this, {
        rkStream.ResolveOwnChild<Spatial>(pkLink),
        rkStream.ResolveHeldMesh(pkLink),
        rkStream.ResolveLink<Light>(pkLink) });
}

void PlanarShadow::TakeHeldLinks (Object* const* apkLinks)
{
    // The light has no saved flag, so it is assigned directly. The caster and the plane go through
    // Replace in the same order they are held.
    m_spkLight = static_cast<Light*>(apkLinks[2]);
    EffectLinks::Replace(m_spkCaster, m_bSavedCasterForceCull,
        static_cast<Spatial*>(apkLinks[0]));
    EffectLinks::Replace(m_spkPlane, m_bSavedPlaneForceCull,
        static_cast<TriMesh*>(apkLinks[1]));
}

bool PlanarShadow::StreamRegister (Stream& rkStream) const
{
    if (!Node::StreamRegister(rkStream))
        return false;
    EffectLinks::RegisterIn(GetLinks(), rkStream);
    return true;
}

void PlanarShadow::StreamSave (Stream& rkStream) const
{
    Node::StreamSave(rkStream);
    rkStream.Write(m_kNormal);
    rkStream.Write(m_kPointOnPlane);
    rkStream.Write(m_iStencilValue);
    EffectLinks::SaveLinks(*this, GetLinks(), rkStream, PLANE_LINK);
}

int PlanarShadow::GetMemorySize () const
{
    return Node::GetMemorySize() + (int)(sizeof(PlanarShadow) - sizeof(Node));
}

int PlanarShadow::GetDiskSize () const
{
    // Same layout as the planar reflection's without the reflectance float: two vectors, the
    // stencil int and one int per link.
    return Node::GetDiskSize() + 2 * (int)sizeof(Vector3) + (int)sizeof(int)
        + LINK_QUANTITY * (int)sizeof(int);
}

TextTree* PlanarShadow::PrintTree () const
{
    EffectLinks::Row kLinks = GetLinks();
    // Four text lines; the children are one plus each set link, the light included.
    TextTree* pkTree = new TextTree(4, 0, 1 + EffectLinks::CountPresent(kLinks), 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatVector("normal =", m_kNormal));
    pkTree->SetText(2, FormatVector("point on plane =", m_kPointOnPlane));
    pkTree->SetText(3, FormatInt("stencil value =", m_iStencilValue));
    EffectLinks::AddTrees(*this, pkTree, kLinks);
    return pkTree;
}

}
