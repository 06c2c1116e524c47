/*
 * A node that draws an object with a plane mesh by handing itself to the renderer's
 * DrawPlanarReflection. It keeps two links, the object and the plane, each with a saved force-cull
 * flag. Draw gives both back, renders, then holds them again, and the destructor gives them back
 * for good. Streaming writes the normal, a point on the plane, the stencil value and the
 * reflectance, then the links. StreamLink resolves the links and passes them to the stream's
 * DeferHeldLinks in the order TakeHeldLinks reads them.
 */
#include "ZylPlanarReflection.h"
#include "ZylFactoryMap.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylTriMesh.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(PlanarReflection, Node)
ZYL_IMPLEMENT_FACTORY(PlanarReflection)

PlanarReflection::PlanarReflection ()
    : Node(1, 1), m_fReflectance(0.0f), m_bSavedObjectForceCull(false),
      m_bSavedPlaneForceCull(false), m_kNormal(Vector3::ZERO),
      m_kPointOnPlane(Vector3::ZERO), m_iStencilValue(0)
{
}

PlanarReflection::~PlanarReflection ()
{
    GiveBackBoth();
}

void PlanarReflection::GiveBackBoth ()
{
    // In the reverse order of the holds, so that one object held twice ends
    // with its own flag.
    EffectLinks::GiveBack(m_spkPlane, m_bSavedPlaneForceCull);
    EffectLinks::GiveBack(m_spkObject, m_bSavedObjectForceCull);
}

void PlanarReflection::SetObject (Spatial* pkObject)
{
    EffectLinks::ReplaceChild(*this, m_spkObject, m_bSavedObjectForceCull, pkObject);
}

void PlanarReflection::SetPlane (TriMesh* pkPlane)
{
    EffectLinks::Replace(m_spkPlane, m_bSavedPlaneForceCull, pkPlane);
}

TriMesh* PlanarReflection::GetPlane () const
{
    return m_spkPlane;
}

void PlanarReflection::Draw (Renderer& rkRenderer)
{
    // Both links are given back before any drawing and taken again afterwards, object first and
    // then plane, the reverse of GiveBackBoth. With no object set, the plane alone is drawn
    // through its own visibility check.
    GiveBackBoth();
    if (m_spkObject)
    {
        rkRenderer.DrawPlanarReflection(this);
        EffectLinks::HoldAgain(m_spkObject);
    }
    else if (m_spkPlane)
    {
        m_spkPlane->DrawIfVisible(rkRenderer);
    }
    // Runs whether or not a plane is set, unlike the object's HoldAgain above.
    EffectLinks::HoldAgain(m_spkPlane);
}

void PlanarReflection::ComputeWorldBound ()
{
    // Builds the world bound from the object and the plane together.
    EffectLinks::CoverBoth(m_kWorldBound, m_spkObject, m_spkPlane);
}

EffectLinks::Row PlanarReflection::GetLinks () const
{
    // Index 0 is the object and 1 the plane, the same order StreamLink resolves and TakeHeldLinks
    // reads.
    return { m_spkObject, m_spkPlane };
}

Object* PlanarReflection::FindByName (const char* acName)
{
    Object* pkFound = Node::FindByName(acName);
    // Node's own search wins; the links are searched only when it finds nothing.
    return pkFound ? pkFound : EffectLinks::FindIn(GetLinks(), 1, acName);
}

void PlanarReflection::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Node::CollectByName(acName, rkObjects);
    EffectLinks::CollectIn(GetLinks(), 1, acName, rkObjects);
}

void PlanarReflection::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLoad(rkStream, pkLink);
    // Fields are read in the order StreamSave writes them, then one link per LINK_QUANTITY is
    // read, to be resolved in StreamLink.
    rkStream.Read(m_kNormal);
    rkStream.Read(m_kPointOnPlane);
    rkStream.Read(m_iStencilValue);
    rkStream.Read(m_fReflectance);
    for (int i = 0; i < LINK_QUANTITY; i++)
        rkStream.ReadLink(pkLink);
}

void PlanarReflection::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLink(rkStream, pkLink);
    // Stops when the stream already reports an error, so no links are resolved or deferred from a
    // broken record.
    if (rkStream.HasError())
        return;
    // In record order: the elements of a braced list are evaluated in turn.
    rkStream.DeferHeldLinks(this, {
        rkStream.ResolveOwnChild<Spatial>(pkLink),
        rkStream.ResolveHeldMesh(pkLink) });
}

void PlanarReflection::TakeHeldLinks (Object* const* apkLinks)
{
    // apkLinks follows the braced list in StreamLink: 0 is the object, 1 the plane.
    EffectLinks::Replace(m_spkObject, m_bSavedObjectForceCull,
        static_cast<Spatial*>(apkLinks[0]));
    EffectLinks::Replace(m_spkPlane, m_bSavedPlaneForceCull,
        static_cast<TriMesh*>(apkLinks[1]));
}

bool PlanarReflection::StreamRegister (Stream& rkStream) const
{
    if (!Node::StreamRegister(rkStream))
        return false;
    EffectLinks::RegisterIn(GetLinks(), rkStream);
    return true;
}

void PlanarReflection::StreamSave (Stream& rkStream) const
{
    Node::StreamSave(rkStream);
    rkStream.Write(m_kNormal);
    rkStream.Write(m_kPointOnPlane);
    rkStream.Write(m_iStencilValue);
    rkStream.Write(m_fReflectance);
    EffectLinks::SaveLinks(*this, GetLinks(), rkStream, PLANE_LINK);
}

int PlanarReflection::GetMemorySize () const
{
    return Node::GetMemorySize() + (int)(sizeof(PlanarReflection) - sizeof(Node));
}

int PlanarReflection::GetDiskSize () const
{
    // Node's size plus two vectors (normal and point on plane), the stencil int, the reflectance
    // float and one int per link.
    return Node::GetDiskSize() + 2 * (int)sizeof(Vector3) + (int)sizeof(int)
        + (int)sizeof(float) + LINK_QUANTITY * (int)sizeof(int);
}

TextTree* PlanarReflection::PrintTree () const
{
    EffectLinks::Row kLinks = GetLinks();
    // Five text lines; the children are one plus one for each link that CountPresent finds set.
    TextTree* pkTree = new TextTree(5, 0, 1 + EffectLinks::CountPresent(kLinks), 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatVector("normal =", m_kNormal));
    pkTree->SetText(2, FormatVector("point on plane =", m_kPointOnPlane));
    pkTree->SetText(3, FormatInt("stencil value =", m_iStencilValue));
    pkTree->SetText(4, FormatFloat("reflectance = ", m_fReflectance));
    EffectLinks::AddTrees(*this, pkTree, kLinks);
    return pkTree;
}

}
