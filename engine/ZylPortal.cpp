/*
 * Represents a doorway as a polygon of model-space vertices with a world-space copy, an open flag
 * and the convex region it leads into. The portal owns both vertex arrays: AdoptVertices takes an
 * array over, and SetVertices copies one before handing it to AdoptVertices. SetAdjacentRegion
 * keeps the region's incoming list in step, and the destructor detaches before freeing. An open
 * portal with a region draws by handing its world vertices, the region and the renderer's camera
 * to PortalDraw. The stream record holds the model vertices, the open flag and a link to the
 * region, which StreamLink resolves.
 */
#include "ZylPortal.h"
#include "ZylBspNode.h"
#include "ZylCamera.h"
#include "ZylConvexRegion.h"
#include "ZylFactoryMap.h"
#include "ZylPortalDraw.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <algorithm>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(Portal, Object)
ZYL_IMPLEMENT_FACTORY(Portal)

Portal::Portal ()
    : m_iVertexQuantity(0), m_akModelVertex(nullptr), m_akWorldVertex(nullptr),
      m_pkAdjacentRegion(nullptr), m_bOpen(false), m_pkPrevIncoming(nullptr),
      m_pkNextIncoming(nullptr)
{
}

Portal::~Portal ()
{
    // Detaching first removes this portal from the region's incoming list before the portal goes
    // away.
    SetAdjacentRegion(nullptr);
    FreeVertices();
}

void Portal::FreeVertices ()
{
    delete[] m_akModelVertex;
    delete[] m_akWorldVertex;
    m_akModelVertex = nullptr;
    m_akWorldVertex = nullptr;
    m_iVertexQuantity = 0;
}

void Portal::AdoptVertices (int iQuantity, Vector3* akModelVertex)
{
    FreeVertices();
    // The given array is consumed either way: on a non-positive count or a null array it is
    // deleted and the portal is left with no vertices.
    if (iQuantity <= 0 || !akModelVertex)
    {
        delete[] akModelVertex;
        return;
    }
    m_akModelVertex = akModelVertex;
    // The world vertices start as copies of the model ones until UpdateWorldVertices places them.
    m_akWorldVertex = new Vector3[(size_t)iQuantity];
    std::copy(akModelVertex, akModelVertex + iQuantity, m_akWorldVertex);
    m_iVertexQuantity = iQuantity;
}

void Portal::SetVertices (int iQuantity, const Vector3* akModelVertex)
{
    Vector3* akCopy = nullptr;
    if (iQuantity > 0 && akModelVertex)
    {
        akCopy = new Vector3[(size_t)iQuantity];
        std::copy(akModelVertex, akModelVertex + iQuantity, akCopy);
    }
    AdoptVertices(iQuantity, akCopy);
}

void Portal::SetAdjacentRegion (ConvexRegion* pkRegion)
{
    // Returning early here stops a repeated call from adding the portal to the same region's
    // incoming list twice.
    if (pkRegion == m_pkAdjacentRegion)
        return;
    if (m_pkAdjacentRegion)
        m_pkAdjacentRegion->RemoveIncoming(this);
    m_pkAdjacentRegion = pkRegion;
    if (m_pkAdjacentRegion)
        m_pkAdjacentRegion->AddIncoming(this);
}

void Portal::UpdateWorldVertices (const Matrix3& rkRotate, const Vector3& rkTranslate,
    float fScale)
{
    for (int i = 0; i < m_iVertexQuantity; i++)
        m_akWorldVertex[i] = fScale * (rkRotate * m_akModelVertex[i]) + rkTranslate;
}

void Portal::Draw (Renderer& rkRenderer)
{
    if (!m_bOpen || !m_pkAdjacentRegion)
        return;
    SmartPointer<Camera> spkCamera = rkRenderer.GetCamera();
    if (spkCamera)
    {
        PortalDraw::DrawThrough(m_iVertexQuantity, m_akWorldVertex, *m_pkAdjacentRegion,
            rkRenderer, *spkCamera);
    }
}

void Portal::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);

    int iQuantity = 0;
    rkStream.ReadCount(iQuantity, (int)sizeof(Vector3));
    AdoptVertices(iQuantity, rkStream.ReadNewArray<Vector3>(iQuantity));
    // The vertices are checked after they are adopted, and a non-finite one records an error on
    // the stream.
    CheckVertices(rkStream);

    rkStream.ReadBool(m_bOpen);
    rkStream.ReadPortalLink(pkLink);
}

void Portal::CheckVertices (Stream& rkStream) const
{
    if (!BspNode::AreFinite(reinterpret_cast<const float*>(m_akModelVertex),
        3 * m_iVertexQuantity))
    {
        rkStream.SetRecordError("portal vertex that is not finite");
    }
}

void Portal::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLink(rkStream, pkLink);
    SetAdjacentRegion(rkStream.ResolveLink<ConvexRegion>(pkLink));
}

bool Portal::StreamRegister (Stream& rkStream) const
{
    if (!Object::StreamRegister(rkStream))
        return false;
    rkStream.RegisterLink(m_pkAdjacentRegion);
    return true;
}

void Portal::StreamSave (Stream& rkStream) const
{
    Object::StreamSave(rkStream);
    // The same check runs on save, so non-finite vertices are reported both when written and when
    // read.
    CheckVertices(rkStream);
    rkStream.Write(m_iVertexQuantity);
    rkStream.Write(m_iVertexQuantity, m_akModelVertex);
    rkStream.WriteBool(m_bOpen);
    rkStream.WritePortalLink(m_pkAdjacentRegion);
}

int Portal::GetMemorySize () const
{
    // Both the model and the world arrays count here, hence the factor of two.
    return Object::GetMemorySize() + (int)(sizeof(Portal) - sizeof(Object))
        + 2 * m_iVertexQuantity * (int)sizeof(Vector3);
}

int Portal::GetDiskSize () const
{
    // This is the count, the model vertices, one byte for the open flag and an int for the region
    // link; the world vertices are not stored.
    return Object::GetDiskSize() + (int)sizeof(int) + m_iVertexQuantity * (int)sizeof(Vector3)
        + 1 + (int)sizeof(int);
}

TextTree* Portal::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Object::PrintTree());
    return pkTree;
}

}
