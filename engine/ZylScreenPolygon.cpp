/*
 * Holds a single triangle mesh as a scene object and streams it. Records at MESH_LINK_VERSION or
 * later hold only a link to that mesh, which is resolved in the link step. Older records hold a
 * whole polygon: its vertices, optional normals, colours and texture coordinates, and four or six
 * render state links. StreamLoad turns such a polygon into a triangle fan, and StreamLink then
 * attaches the linked states to the new mesh. Name searches try the object's own name first and
 * then look into the mesh.
 */
#include "ZylPrintMarks.h"
#include "ZylScreenPolygon.h"
#include "ZylFactoryMap.h"
#include "ZylNameSearch.h"
#include "ZylRenderState.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylTriMesh.h"
#include <memory>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(ScreenPolygon, Object)
ZYL_IMPLEMENT_FACTORY(ScreenPolygon)

namespace
{

// From this version on the record holds only the link to a mesh.
constexpr FormatVersion MESH_LINK_VERSION(1, 4);
// Normals, colours and two more render states joined the polygon record.
constexpr FormatVersion NORMALS_AND_COLORS_VERSION(1, 3);

int GetPolygonStateQuantity (Stream& rkStream)
{
    // Older records hold four state links and records at NORMALS_AND_COLORS_VERSION or later hold
    // six. The load and link steps both ask here, so the number of links read always equals the
    // number resolved.
    return rkStream.GetVersion() >= NORMALS_AND_COLORS_VERSION ? 6 : 4;
}

// An optional per-vertex array: a presence flag, then the values.
template <class T>
std::unique_ptr<T[]> LoadOptionalArray (Stream& rkStream, int iQuantity)
{
    int iPresent = 0;
    rkStream.Read(iPresent);
    // A zero flag means the array is absent and the result is null. Any other flag value reads
    // iQuantity values.
    return std::unique_ptr<T[]>(iPresent != 0 ? rkStream.ReadNewArray<T>(iQuantity) : nullptr);
}

}

ScreenPolygon::ScreenPolygon ()
{
}

ScreenPolygon::~ScreenPolygon ()
{
    // Drops the mesh reference here, before the base destructor runs.
    m_spkMesh = nullptr;
}

SmartPointer<TriMesh> ScreenPolygon::GetMesh () const
{
    return m_spkMesh;
}

void ScreenPolygon::SetMesh (TriMesh* pkMesh)
{
    m_spkMesh = pkMesh;
}

Object* ScreenPolygon::FindByName (const char* acName)
{
    Object* pkFound = Object::FindByName(acName);
    // The mesh is searched only when the object's own name gives no match.
    if (!pkFound)
        pkFound = NameSearch::Find(m_spkMesh, acName);
    return pkFound;
}

void ScreenPolygon::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Object::CollectByName(acName, rkObjects);
    NameSearch::Collect(m_spkMesh, acName, rkObjects);
}

void ScreenPolygon::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);
    // The version decides the record's layout. StreamLink branches on the same test, so both steps
    // read the same form.
    if (rkStream.GetVersion() >= MESH_LINK_VERSION)
        rkStream.ReadLink(pkLink);
    else
        LoadPolygonRecord(rkStream, pkLink);
}

void ScreenPolygon::LoadPolygonRecord (Stream& rkStream, LinkRecord* pkLink)
{
    int iQuantity = 0;
    rkStream.ReadCount(iQuantity, (int)sizeof(Vector3));
    // This check runs only when the count itself was read without error, so an earlier error
    // message is kept. Three vertices is the least a fan can use.
    if (!rkStream.HasError() && iQuantity < 3)
        rkStream.SetError("screen polygon with fewer than three vertices");
    std::unique_ptr<Vector3[]> akVertex(rkStream.ReadNewArray<Vector3>(iQuantity));

    std::unique_ptr<Vector3[]> akNormal;
    std::unique_ptr<ColorRGB[]> akColor;
    if (rkStream.GetVersion() >= NORMALS_AND_COLORS_VERSION)
    {
        akNormal = LoadOptionalArray<Vector3>(rkStream, iQuantity);
        akColor = LoadOptionalArray<ColorRGB>(rkStream, iQuantity);
    }
    std::unique_ptr<Vector2[]> akTexture = LoadOptionalArray<Vector2>(rkStream, iQuantity);

    for (int i = GetPolygonStateQuantity(rkStream); i > 0; i--)
        rkStream.ReadLink(pkLink);
    // On any error no mesh is built, and the unique_ptr holders free whatever was read. The arrays
    // leave those holders only after the whole record has been read without error.
    if (rkStream.HasError())
        return;

    // A fan around vertex 0.
    const int iTriangleQuantity = iQuantity - 2;
    // The vertex check above leaves at least one triangle. For 5 vertices the fan has 3 triangles:
    // (0,1,2), (0,2,3) and (0,3,4).
    int* aiIndex = new int[3 * (size_t)iTriangleQuantity];
    for (int k = 0; k < iTriangleQuantity; k++)
    {
        aiIndex[3 * k] = 0;
        aiIndex[3 * k + 1] = k + 1;
        aiIndex[3 * k + 2] = k + 2;
    }
    // The released arrays go to the mesh here; absent normals, colours or texture coordinates go
    // as null.
    m_spkMesh = new TriMesh(iQuantity, akVertex.release(), akNormal.release(),
        akColor.release(), akTexture.release(), iTriangleQuantity, aiIndex);
}

void ScreenPolygon::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLink(rkStream, pkLink);
    if (rkStream.GetVersion() >= MESH_LINK_VERSION)
        m_spkMesh = rkStream.ResolveHeldMesh(pkLink);
    else
        LinkPolygonStates(rkStream, pkLink);
}

void ScreenPolygon::LinkPolygonStates (Stream& rkStream, LinkRecord* pkLink)
{
    // A later state of a kind replaces an earlier one of the same kind; IDs
    // the stream holds no object under are skipped.
    for (int i = GetPolygonStateQuantity(rkStream); i > 0 && !rkStream.HasError(); i--)
    {
        RenderState* pkState = rkStream.ResolveLink<RenderState>(pkLink);
        // For old records the mesh was built in StreamLoad. When there is no mesh, the resolved
        // states are not attached anywhere.
        if (pkState && m_spkMesh)
            m_spkMesh->AttachRenderState(pkState);
    }
}

bool ScreenPolygon::StreamRegister (Stream& rkStream) const
{
    if (!Object::StreamRegister(rkStream))
        return false;
    rkStream.RegisterLink(m_spkMesh);
    return true;
}

void ScreenPolygon::StreamSave (Stream& rkStream) const
{
    Object::StreamSave(rkStream);
    rkStream.WriteHeldMeshLink(m_spkMesh);
}

int ScreenPolygon::GetMemorySize () const
{
    return Object::GetMemorySize() + (int)(sizeof(ScreenPolygon) - sizeof(Object));
}

int ScreenPolygon::GetDiskSize () const
{
    // One int beyond the Object part, for the mesh link written by StreamSave.
    return Object::GetDiskSize() + (int)sizeof(int);
}

TextTree* ScreenPolygon::PrintTree () const
{
    // The second child slot exists only when a mesh is held, and it is filled under the same test
    // below.
    TextTree* pkTree = new TextTree(1, 0, m_spkMesh ? 2 : 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Object::PrintTree());
    if (m_spkMesh)
        pkTree->SetChild(1, PrintMarks::TreeOf(m_spkMesh));
    return pkTree;
}

}
