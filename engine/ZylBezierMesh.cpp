/*
 * Tessellates patches that share control arrays into one triangle mesh, and draws and picks
 * through it. The constructor tessellates every patch at one level into a single TriMesh and
 * shifts each patch's indices to its own vertex range. Transform and bound updates are copied onto
 * that mesh. Picking maps the mesh's triangle hits back to a patch and its local triangle by
 * walking the patches' triangle counts in order. A stream stores the patch count, the level, the
 * patch links and the mesh link. On linking, the mesh is accepted only if it is a plain TriMesh
 * whose vertex and triangle counts match the patches at that level.
 */
#include "ZylBezierMesh.h"
#include "ZylBezierMeshPickRecord.h"
#include "ZylFactoryMap.h"
#include "ZylNameSearch.h"
#include "ZylPrintMarks.h"
#include "ZylRenderStateStack.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylTriMeshPickRecord.h"

namespace Zyl
{

namespace
{

// The same message is passed when the mesh link is read and when it is written.
const char* const gs_acMeshWithParent = "Bezier mesh whose mesh has a parent";

}

ZYL_IMPLEMENT_RTTI(BezierMesh, Geometry)
ZYL_IMPLEMENT_FACTORY(BezierMesh)

BezierMesh::BezierMesh ()
    : m_iPatchQuantity(0), m_aspkPatch(nullptr), m_iLevel(0)
{
}

// The destructor releases aspkPatch with delete[], so the array must come from new[] and belongs
// to this object afterwards.
BezierMesh::BezierMesh (int iPatchQuantity, SmartPointer<BezierPatch>* aspkPatch,
    const Vector3* akControlPoint, const ColorRGB* akControlColor,
    const Vector2* akControlTexture, bool bNormals, int iLevel)
    : m_iPatchQuantity(iPatchQuantity), m_aspkPatch(aspkPatch), m_iLevel(iLevel)
{
    int iVertexQuantity = 0, iTriangleQuantity = 0;
    for (int i = 0; i < m_iPatchQuantity; i++)
    {
        iVertexQuantity += m_aspkPatch[i]->GetVertexQuantity(iLevel);
        iTriangleQuantity += m_aspkPatch[i]->GetTriangleQuantity(iLevel);
    }
    size_t uiVertices = (size_t)iVertexQuantity;
    // Normal, colour and texture arrays are made only when asked for or when control arrays are
    // given; every array starts zeroed.
    int* aiIndex = new int[3 * (size_t)iTriangleQuantity]();
    m_spkMesh = new TriMesh(iVertexQuantity, new Vector3[uiVertices](),
        bNormals ? new Vector3[uiVertices]() : nullptr,
        akControlColor ? new ColorRGB[uiVertices]() : nullptr,
        akControlTexture ? new Vector2[uiVertices]() : nullptr, iTriangleQuantity, aiIndex);

    int iVertexStart = 0, iTriangleStart = 0;
    for (int i = 0; i < m_iPatchQuantity; i++)
    {
        // The patch numbers its triangles from its own first vertex.
        int iFirstVertex = iVertexStart, iFirstTriangle = iTriangleStart;
        m_aspkPatch[i]->Tessellate(iLevel, akControlPoint, akControlColor, akControlTexture,
            m_spkMesh, iVertexStart, iTriangleStart);
        // A patch numbers its vertices from 0. If patch 0 has 45 vertices, patch 1's indices 0 to
        // 44 become 45 to 89.
        for (int j = 3 * iFirstTriangle; j < 3 * iTriangleStart; j++)
            aiIndex[j] += iFirstVertex;
    }
    // The mesh's bound, computed from the tessellated vertices, becomes this geometry's model
    // bound.
    m_spkMesh->ComputeModelBound();
    m_kModelBound = m_spkMesh->ModelBound();
}

BezierMesh::~BezierMesh ()
{
    delete[] m_aspkPatch;
    m_spkMesh = nullptr;
}

void BezierMesh::UpdateWorldTransform (float fTime)
{
    Spatial::UpdateWorldTransform(fTime);
    // The mesh is drawn and picked with these values, so they are copied after every update.
    m_spkMesh->WorldRotate() = m_kWorldRotate;
    m_spkMesh->WorldTranslate() = m_kWorldTranslate;
    m_spkMesh->WorldScale() = m_fWorldScale;
}

void BezierMesh::ComputeWorldBound ()
{
    Geometry::ComputeWorldBound();
    // The same copying applies to the world bound.
    m_spkMesh->WorldBound() = m_kWorldBound;
}

void BezierMesh::ApplyStateStack (RenderStateStack* pkStack)
{
    m_spkMesh->ApplyStateStack(pkStack);
}

void BezierMesh::Draw (Renderer& rkRenderer)
{
    m_spkMesh->Draw(rkRenderer);
}

Object* BezierMesh::FindByName (const char* acName)
{
    Object* pkFound = Spatial::FindByName(acName);
    for (int i = 0; i < m_iPatchQuantity && !pkFound; i++)
        pkFound = NameSearch::Find(m_aspkPatch[i], acName);
    if (!pkFound)
        pkFound = NameSearch::Find(m_spkMesh, acName);
    return pkFound;
}

void BezierMesh::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Spatial::CollectByName(acName, rkObjects);
    for (int i = 0; i < m_iPatchQuantity; i++)
        NameSearch::Collect(m_aspkPatch[i], acName, rkObjects);
    NameSearch::Collect(m_spkMesh, acName, rkObjects);
}

void BezierMesh::PickRay (const Vector3& rkOrigin, const Vector3& rkDirection,
    std::vector<PickRecord*>& rkResults)
{
    // A ray that misses the world bound cannot hit any triangle.
    if (!m_kWorldBound.TestRay(rkOrigin, rkDirection))
        return;

    // The mesh carries this object's world transform, so its hits are this
    // object's; they come in triangle order, which is patch order. The mesh
    // is an object of its own that a stream can hand out: a triangle past
    // the patches' triangles belongs to no patch and is not reported.
    std::vector<PickRecord*> kMeshHits;
    m_spkMesh->PickRay(rkOrigin, rkDirection, kMeshHits);
    int iPatch = 0, iPatchStart = 0;
    for (PickRecord* pkHit : kMeshHits)
    {
        const TriMeshPickRecord* pkTriangleHit = static_cast<const TriMeshPickRecord*>(pkHit);
        // Skips whole patches. With patches of 64 and 32 triangles, triangle 70 lands in patch 1
        // as its triangle 6.
        while (iPatch < m_iPatchQuantity && pkTriangleHit->m_iTriangle - iPatchStart
            >= m_aspkPatch[iPatch]->GetTriangleQuantity(m_iLevel))
        {
            iPatchStart += m_aspkPatch[iPatch]->GetTriangleQuantity(m_iLevel);
            iPatch++;
        }
        if (iPatch < m_iPatchQuantity)
        {
            rkResults.push_back(new BezierMeshPickRecord(this, pkTriangleHit->m_fT, iPatch,
                pkTriangleHit->m_iTriangle - iPatchStart, pkTriangleHit->m_fB0,
                pkTriangleHit->m_fB1, pkTriangleHit->m_fB2));
        }
        // Every mesh hit is freed here, whether it was reported or not.
        delete pkHit;
    }
}

const char* BezierMesh::FindMeshFault (const TriMesh& rkMesh) const
{
    // A mesh of a derived class may change its triangles on its own.
    if (&rkMesh.GetTypeRecord() != &TriMesh::ms_kTypeRecord)
        return "Bezier mesh whose mesh is not a plain triangle mesh";
    // Picking walks the mesh's triangles patch by patch.
    long long lVertexQuantity = 0, lTriangleQuantity = 0;
    // The sums are kept in 64 bits, so patch counts too large for an int cannot wrap into a match.
    for (int i = 0; i < m_iPatchQuantity; i++)
    {
        lVertexQuantity += m_aspkPatch[i]->GetVertexQuantity(m_iLevel);
        lTriangleQuantity += m_aspkPatch[i]->GetTriangleQuantity(m_iLevel);
    }
    if (lVertexQuantity != rkMesh.VertexQuantity()
        || lTriangleQuantity != rkMesh.TriangleQuantity())
    {
        return "Bezier mesh whose mesh does not hold its patches";
    }
    return nullptr;
}

bool BezierMesh::CheckLevel (Stream& rkStream) const
{
    if (m_iLevel >= 0 && m_iLevel <= BezierPatch::MAX_LEVEL)
        return true;
    rkStream.SetRecordError("Bezier mesh level outside 0 to 14");
    return false;
}

void BezierMesh::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Geometry::StreamLoad(rkStream, pkLink);

    int iQuantity = 0;
    rkStream.ReadCount(iQuantity, (int)sizeof(int));
    // Storage is made only for a positive count read without error; otherwise the count stays 0
    // and no patch links are read.
    if (iQuantity > 0 && !rkStream.HasError())
    {
        m_aspkPatch = new SmartPointer<BezierPatch>[(size_t)iQuantity];
        m_iPatchQuantity = iQuantity;
    }

    // Streams up to 1.1 carried 12 bytes here that nothing reads.
    if (rkStream.GetVersion() <= FormatVersion(1, 1))
    {
        // The values are read only to move past them.
        int aiSkipped[3];
        rkStream.Read(3, aiSkipped);
    }

    rkStream.Read(m_iLevel);
    // A rejected level is reset to 0, as in BezierCylinder.
    if (!CheckLevel(rkStream))
        m_iLevel = 0;
    // One link per patch, then the mesh's link: the order StreamSave writes them.
    for (int i = 0; i < m_iPatchQuantity; i++)
        rkStream.ReadLink(pkLink);
    rkStream.ReadLink(pkLink);
}

void BezierMesh::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Geometry::StreamLink(rkStream, pkLink);

    for (int i = 0; i < m_iPatchQuantity; i++)
    {
        BezierPatch* pkPatch = rkStream.ResolveLink<BezierPatch>(pkLink);
        if (rkStream.HasError())
            return;
        if (!pkPatch)
        {
            // A patch left unresolved would be dereferenced by tessellation-size queries and
            // picking.
            rkStream.SetError("Bezier mesh with a missing patch");
            return;
        }
        m_aspkPatch[i] = pkPatch;
    }

    // A node recorded after this mesh may still take its mesh as a child.
    TriMesh* pkMesh = rkStream.ResolveHeldMesh(pkLink, gs_acMeshWithParent);
    if (rkStream.HasError())
        return;
    if (!pkMesh)
    {
        rkStream.SetError("Bezier mesh without its mesh");
        return;
    }
    // The mesh is refused before it is stored, so m_spkMesh only ever takes a mesh that passed
    // these checks.
    const char* acFault = FindMeshFault(*pkMesh);
    if (acFault)
    {
        rkStream.SetError(acFault);
        return;
    }
    // The render-state pass reaches the new mesh through this geometry.
    RenderStateStack::CountInputChange();
    m_spkMesh = pkMesh;
}

bool BezierMesh::StreamRegister (Stream& rkStream) const
{
    if (!Geometry::StreamRegister(rkStream))
        return false;
    for (int i = 0; i < m_iPatchQuantity; i++)
        rkStream.RegisterLink(m_aspkPatch[i]);
    rkStream.RegisterLink(m_spkMesh);
    return true;
}

void BezierMesh::StreamSave (Stream& rkStream) const
{
    Geometry::StreamSave(rkStream);
    // The count comes before the level, matching the read order in StreamLoad for current
    // versions.
    rkStream.Write(m_iPatchQuantity);
    CheckLevel(rkStream);
    rkStream.Write(m_iLevel);
    for (int i = 0; i < m_iPatchQuantity; i++)
        rkStream.WriteLink(m_aspkPatch[i]);
    rkStream.WriteHeldMeshLink(m_spkMesh, gs_acMeshWithParent);
    // The mesh can be changed through a handle from a stream or the name
    // search; it is not saved in a form the loader refuses.
    if (const char* acFault = FindMeshFault(*m_spkMesh))
        rkStream.SetLinkError(acFault);
}

int BezierMesh::GetMemorySize () const
{
    // Includes the patch array, which is separate from the object.
    return Geometry::GetMemorySize() + (int)(sizeof(BezierMesh) - sizeof(Geometry))
        + m_iPatchQuantity * (int)sizeof(SmartPointer<BezierPatch>);
}

int BezierMesh::GetDiskSize () const
{
    // The count, the level and the mesh link, plus one int per patch link.
    return Geometry::GetDiskSize() + 3 * (int)sizeof(int)
        + m_iPatchQuantity * (int)sizeof(int);
}

TextTree* BezierMesh::PrintTree () const
{
    // Three lines of text; the children are the Geometry tree, the mesh and a node listing the
    // patches.
    TextTree* pkTree = new TextTree(3, 0, 3, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatInt("patch quantity =", m_iPatchQuantity));
    pkTree->SetText(2, FormatInt("tessellation level =", m_iLevel));
    pkTree->SetChild(0, Geometry::PrintTree());
    pkTree->SetChild(1, PrintMarks::TreeOf(m_spkMesh));

    // One line of text, with one child per patch.
    TextTree* pkPatches = new TextTree(1, 0, m_iPatchQuantity, 0);
    pkPatches->SetText(0, DuplicateText("patches"));
    for (int i = 0; i < m_iPatchQuantity; i++)
        pkPatches->SetChild(i, PrintMarks::TreeOf(m_aspkPatch[i]));
    pkTree->SetChild(2, pkPatches);
    return pkTree;
}

}
