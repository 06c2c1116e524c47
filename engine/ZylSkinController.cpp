/*
 * Controller that skins a geometry's vertices from bones. Each bone has a node held through
 * WeakLinks and an array of influences, each naming a vertex, a weight and an offset. Update
 * rebuilds every vertex as the weighted sum of its influences, placed by their bones' world
 * transforms, and sets the geometry's world transform to identity. SetBones takes over the arrays
 * it is given and RemoveBones frees them. Loading reads bone links, counts and influences, and
 * StreamLink then resolves the bone nodes.
 */
#include "ZylSkinController.h"
#include "ZylFactoryMap.h"
#include "ZylGeometry.h"
#include "ZylNode.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylTriMesh.h"
#include "ZylWeakLinks.h"
#include <cstdio>
#include <string>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(SkinController, Controller)
ZYL_IMPLEMENT_FACTORY(SkinController)

SkinController::SkinController ()
    : m_iBoneQuantity(0), m_apkBone(nullptr), m_aiInfluenceQuantity(nullptr),
      m_aakInfluence(nullptr)
{
}

SkinController::~SkinController ()
{
    RemoveBones();
}

Geometry* SkinController::GetGeometry () const
{
    // Null when there is no controlled object or when it is not Geometry.
    return DynamicCast<Geometry>(m_pkObject);
}

long long SkinController::GetUpdateSteps () const
{
    Geometry* pkGeometry = GetGeometry();
    if (!pkGeometry)
        return 0;
    TriMesh* pkMesh = DynamicCast<TriMesh>(pkGeometry);
    // Vertices plus triangles, with triangles counted only for a TriMesh. For example, 100
    // vertices and 180 triangles give 280.
    return (long long)pkGeometry->GetSavedVertexQuantity()
        + (pkMesh ? pkMesh->GetSavedTriangleQuantity() : 0);
}

void SkinController::RemoveBones ()
{
    // Each bone's weak link is released along with its influences. The count is reset to 0 at the
    // end, so a second call frees nothing twice.
    for (int b = 0; b < m_iBoneQuantity; b++)
    {
        WeakLinks::Release(m_apkBone[b]);
        delete[] m_aakInfluence[b];
    }
    delete[] m_aakInfluence;
    delete[] m_aiInfluenceQuantity;
    delete[] m_apkBone;
    m_aakInfluence = nullptr;
    m_aiInfluenceQuantity = nullptr;
    m_apkBone = nullptr;
    m_iBoneQuantity = 0;
}

void SkinController::SetBones (int iQuantity, Node** apkBone, int* aiInfluenceQuantity,
    SkinInfluence** aakInfluence)
{
    // The arrays passed here are kept and later freed with delete[] by RemoveBones, so they and
    // every m_aakInfluence entry must come from new[].
    RemoveBones();
    m_iBoneQuantity = iQuantity;
    m_apkBone = apkBone;
    m_aiInfluenceQuantity = aiInfluenceQuantity;
    m_aakInfluence = aakInfluence;
    for (int b = 0; b < m_iBoneQuantity; b++)
    {
        // Tracked from null, so that the slot is tracked for its bone.
        Node* pkBone = m_apkBone[b];
        m_apkBone[b] = nullptr;
        WeakLinks::Set(m_apkBone[b], pkBone);
    }
}

void SkinController::AddBoneInfluences (int b, int iVertexQuantity, Vector3* akVertex) const
{
    const Node* pkBone = m_apkBone[b];
    if (!pkBone)
        return;
    // Each influence adds weight × (scale·rotate·offset + translate). For example, a bone with
    // scale 2, no rotation and translate (1,0,0), with offset (1,0,0) and weight 0.5, adds
    // (1.5,0,0).
    Matrix3 kMatrix = pkBone->WorldScale() * pkBone->WorldRotate();
    const Vector3& rkTranslate = pkBone->WorldTranslate();
    for (int i = 0; i < m_aiInfluenceQuantity[b]; i++)
    {
        const SkinInfluence& rkInfluence = m_aakInfluence[b][i];
        // The geometry's arrays may have been replaced since the influences
        // were made.
        if (rkInfluence.m_iVertex < 0 || rkInfluence.m_iVertex >= iVertexQuantity)
            continue;
        akVertex[rkInfluence.m_iVertex] +=
            rkInfluence.m_fWeight * (kMatrix * rkInfluence.m_kOffset + rkTranslate);
    }
}

bool SkinController::Update (float)
{
    Geometry* pkGeometry = GetGeometry();
    if (!pkGeometry)
        return false;

    // The vertices are written in world coordinates, so the geometry's own world transform is set
    // to identity. Returning true tells Spatial::UpdateWorldTransform that the transform was set
    // here.
    pkGeometry->WorldRotate() = Matrix3::IDENTITY;
    pkGeometry->WorldTranslate() = Vector3::ZERO;
    pkGeometry->WorldScale() = 1.0f;
    Vector3* akVertex = pkGeometry->Vertices();
    // When inactive or without vertex data, the controller still reports that it set the transform
    // but leaves the vertices unchanged.
    if (!m_bActive || !akVertex)
        return true;

    int iVertexQuantity = pkGeometry->VertexQuantity();
    // Vertices start at zero because each bone adds its weighted share into them.
    for (int i = 0; i < iVertexQuantity; i++)
        akVertex[i] = Vector3::ZERO;
    for (int b = 0; b < m_iBoneQuantity; b++)
        AddBoneInfluences(b, iVertexQuantity, akVertex);

    // Normals are recomputed only when the geometry keeps them. The model bound is then refit to
    // the moved vertices.
    if (pkGeometry->Normals())
        pkGeometry->ComputeNormals();
    pkGeometry->ComputeModelBound();
    return true;
}

void SkinController::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLoad(rkStream, pkLink);

    // Each bone takes at least its link and its influence count.
    int iQuantity = 0;
    rkStream.ReadCount(iQuantity, 2 * (int)sizeof(int));
    // A zero count leaves the controller without bones and reads nothing more of this record.
    if (rkStream.HasError() || iQuantity == 0)
        return;
    // The zero-filled arrays leave every bone slot null and every influence count 0 until the
    // reads below fill them.
    SetBones(iQuantity, new Node*[iQuantity](), new int[iQuantity](),
        new SkinInfluence*[iQuantity]());
    // Only the link IDs are read here. StreamLink resolves them in the same bone order.
    for (int b = 0; b < iQuantity; b++)
        rkStream.ReadWeakLink(pkLink);
    rkStream.Read(iQuantity, m_aiInfluenceQuantity);

    for (int b = 0; b < iQuantity; b++)
    {
        m_aakInfluence[b] = rkStream.ReadNewArray<SkinInfluence>(m_aiInfluenceQuantity[b]);
        // A count stays only together with its array.
        if (!m_aakInfluence[b])
            m_aiInfluenceQuantity[b] = 0;
    }
}

const char* SkinController::GetObjectFault () const
{
    Geometry* pkGeometry = GetGeometry();
    // A controlled object that is not Geometry is a fault. Without any object, only the
    // influences' negative indices are checked.
    if (m_pkObject && !pkGeometry)
        return "skin controller over an object that is not geometry";
    for (int b = 0; b < m_iBoneQuantity; b++)
    {
        for (int i = 0; i < m_aiInfluenceQuantity[b]; i++)
        {
            int iVertex = m_aakInfluence[b][i].m_iVertex;
            if (iVertex < 0)
                return "skin influence on a negative vertex index";
            if (pkGeometry && iVertex >= pkGeometry->GetSavedVertexQuantity())
                return "skin influence on a vertex the geometry does not have";
        }
    }
    return nullptr;
}

void SkinController::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLink(rkStream, pkLink);
    // Stops at the first stream error, leaving the remaining bone slots as they are.
    for (int b = 0; b < m_iBoneQuantity && !rkStream.HasError(); b++)
        WeakLinks::Set(m_apkBone[b], rkStream.ResolveLink<Node>(pkLink));
}

bool SkinController::StreamRegister (Stream& rkStream) const
{
    if (!Controller::StreamRegister(rkStream))
        return false;
    for (int b = 0; b < m_iBoneQuantity; b++)
        rkStream.RegisterLink(m_apkBone[b]);
    return true;
}

void SkinController::StreamSave (Stream& rkStream) const
{
    Controller::StreamSave(rkStream);
    // Written in the order StreamLoad reads: the bone count, the bone links, the influence counts,
    // then each bone's influences.
    rkStream.Write(m_iBoneQuantity);
    for (int b = 0; b < m_iBoneQuantity; b++)
        rkStream.WriteWeakLink(m_apkBone[b]);
    rkStream.Write(m_iBoneQuantity, m_aiInfluenceQuantity);
    for (int b = 0; b < m_iBoneQuantity; b++)
        rkStream.Write(m_aiInfluenceQuantity[b], m_aakInfluence[b]);
}

int SkinController::GetMemorySize () const
{
    int iSize = Controller::GetMemorySize()
        + (int)(sizeof(SkinController) - sizeof(Controller))
        + m_iBoneQuantity * (int)(sizeof(Node*) + sizeof(int) + sizeof(SkinInfluence*));
    for (int b = 0; b < m_iBoneQuantity; b++)
        iSize += m_aiInfluenceQuantity[b] * (int)sizeof(SkinInfluence);
    return iSize;
}

int SkinController::GetDiskSize () const
{
    // The bone count, a link and an influence count per bone, the influences.
    int iSize = Controller::GetDiskSize() + 4 + 8 * m_iBoneQuantity;
    for (int b = 0; b < m_iBoneQuantity; b++)
        iSize += 20 * m_aiInfluenceQuantity[b];
    return iSize;
}

TextTree* SkinController::PrintTree () const
{
    TextTree* pkTree = new TextTree(2, 0, 2, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatInt("bone quantity = ", m_iBoneQuantity));
    pkTree->SetChild(0, Controller::PrintTree());

    TextTree* pkBones = new TextTree(1 + m_iBoneQuantity, 0, 0, 0);
    pkBones->SetText(0, DuplicateText("bones"));
    for (int b = 0; b < m_iBoneQuantity; b++)
    {
        const Node* pkBone = m_apkBone[b];
        std::string kLine;
        // A missing or unnamed bone is shown by its pointer value instead of a name.
        if (pkBone && pkBone->GetName())
        {
            kLine = std::string("<") + pkBone->GetName() + ">";
        }
        else
        {
            char acAddress[32];
            std::snprintf(acAddress, sizeof(acAddress), "%p", (const void*)pkBone);
            kLine = acAddress;
        }
        kLine += " (vertices influenced = " + std::to_string(m_aiInfluenceQuantity[b]) + ")";
        pkBones->SetText(1 + b, DuplicateText(kLine.c_str()));
    }
    pkTree->SetChild(1, pkBones);
    return pkTree;
}

}
