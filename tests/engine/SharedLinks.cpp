#include "SharedLinks.h"
#include "ZylBezierMesh.h"
#include "ZylBezierRectangle2.h"
#include "ZylConvexRegion.h"
#include "ZylIKController.h"
#include "ZylPlanarReflection.h"
#include "ZylPlanarShadow.h"
#include "ZylScreenPolygon.h"
#include <algorithm>
#include <cmath>

using namespace Zyl;

namespace
{

// A Bezier mesh over the patches and the very mesh of another: its class
// is BezierMesh's as far as any stream can tell.
class BezierMeshSharing : public BezierMesh
{
public:
    explicit BezierMeshSharing (const BezierMesh& rkOther)
    {
        m_iPatchQuantity = rkOther.PatchQuantity();
        m_aspkPatch = new SmartPointer<BezierPatch>[(size_t)m_iPatchQuantity];
        for (int i = 0; i < m_iPatchQuantity; i++)
            m_aspkPatch[i] = rkOther.GetPatch(i);
        m_spkMesh = const_cast<TriMesh*>(rkOther.GetMesh());
        m_iLevel = rkOther.Level();
        m_kModelBound = rkOther.ModelBound();
    }
};

// The holders as the top-level objects, or as the children of one node.
TopLevel Gather (const std::vector<SmartPointer<Object>>& rkHolders, bool bOnTop)
{
    if (bOnTop || !DynamicCast<Spatial>(static_cast<Object*>(rkHolders[0])))
        return rkHolders;
    SmartPointer<Node> spkNode = new Node((int)rkHolders.size(), 1);
    for (const SmartPointer<Object>& rspkHolder : rkHolders)
        spkNode->AddChild(DynamicCast<Spatial>(static_cast<Object*>(rspkHolder)));
    return TopLevel(1, SmartPointer<Object>(spkNode));
}

// A fan of triangles about the origin in z = 1, across the +Z axis, so that
// a ray from the origin along +Z meets each one.
TriMesh* MakeFan (int iTriangles)
{
    int iVertices = iTriangles + 2;
    Vector3* akVertex = new Vector3[(size_t)iVertices];
    for (int i = 0; i < iVertices; i++)
    {
        float fAngle = 6.0f * (float)i / (float)iVertices;
        akVertex[i] = Vector3(std::cos(fAngle), std::sin(fAngle), 1.0f);
    }
    akVertex[0] = Vector3(0.0f, 0.0f, 1.0f);
    int* aiIndex = new int[3 * (size_t)iTriangles];
    for (int t = 0; t < iTriangles; t++)
    {
        aiIndex[3 * t] = 0;
        aiIndex[3 * t + 1] = t + 1;
        aiIndex[3 * t + 2] = t + 2;
    }
    TriMesh* pkMesh = new TriMesh(iVertices, akVertex, nullptr, nullptr, nullptr, iTriangles,
        aiIndex);
    pkMesh->ComputeModelBound();
    return pkMesh;
}

SmartPointer<Object> MakeHolder (MeshHolder eHolder, TriMesh* pkMesh)
{
    switch (eHolder)
    {
    case MeshHolder::SCREEN_POLYGON:
    {
        ScreenPolygon* pkPolygon = new ScreenPolygon;
        pkPolygon->SetMesh(pkMesh);
        return pkPolygon;
    }
    case MeshHolder::MIRROR:
    {
        PlanarReflection* pkMirror = new PlanarReflection;
        pkMirror->SetPlane(pkMesh);
        return pkMirror;
    }
    case MeshHolder::SHADOW:
    {
        PlanarShadow* pkShadow = new PlanarShadow;
        pkShadow->SetPlane(pkMesh);
        return pkShadow;
    }
    case MeshHolder::BEZIER_MESH:
        break;
    }
    return nullptr;
}

}

TopLevel MakeDoorwayLinkedAgain (int iVertices, int iLinks, int iRegions)
{
    std::vector<Vector3> kVertices((size_t)iVertices);
    for (int i = 0; i < iVertices; i++)
    {
        float fAngle = 6.283185f * (float)i / (float)iVertices;
        kVertices[(size_t)i] = Vector3(std::cos(fAngle), std::sin(fAngle), 5.0f);
    }
    SmartPointer<Node> spkRooms = new Node(iRegions, 1);
    std::vector<ConvexRegion*> kRegions;
    for (int r = 0; r < iRegions; r++)
    {
        kRegions.push_back(new ConvexRegion);
        spkRooms->AddChild(kRegions.back());
    }
    Portal* pkDoorway = new Portal;
    pkDoorway->SetVertices(iVertices, kVertices.data());
    pkDoorway->SetAdjacentRegion(kRegions[0]);
    for (int i = 0; i < iLinks; i++)
        kRegions[(size_t)(i % iRegions)]->AddPortal(pkDoorway);
    return TopLevel(1, SmartPointer<Object>(spkRooms));
}

TopLevel MakeBezierMeshesSharingAMesh (int iLevel, int iHolders, bool bHoldersOnTop)
{
    const Vector3 akControl[9] = {
        Vector3(-1.0f, -1.0f, 1.0f), Vector3(0.0f, -1.0f, 1.0f), Vector3(1.0f, -1.0f, 1.0f),
        Vector3(-1.0f, 0.0f, 1.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(1.0f, 0.0f, 1.0f),
        Vector3(-1.0f, 1.0f, 1.0f), Vector3(0.0f, 1.0f, 1.0f), Vector3(1.0f, 1.0f, 1.0f) };
    SmartPointer<BezierMesh> spkFirst = new BezierMesh(1,
        new SmartPointer<BezierPatch>[1] { new BezierRectangle2(
            new int[9] { 0, 1, 2, 3, 4, 5, 6, 7, 8 }) },
        akControl, nullptr, nullptr, false, iLevel);
    std::vector<SmartPointer<Object>> kHolders(1, SmartPointer<Object>(spkFirst));
    for (int i = 1; i < iHolders; i++)
        kHolders.push_back(new BezierMeshSharing(*spkFirst));
    return Gather(kHolders, bHoldersOnTop);
}

TopLevel MakeMeshHeldBy (MeshHolder eHolder, int iTriangles, int iHolders, bool bHoldersOnTop,
    bool bAlsoChild)
{
    SmartPointer<TriMesh> spkMesh = MakeFan(iTriangles);
    std::vector<SmartPointer<Object>> kHolders;
    for (int i = 0; i < iHolders; i++)
        kHolders.push_back(MakeHolder(eHolder, spkMesh));
    TopLevel kTop = Gather(kHolders, bHoldersOnTop);
    if (bAlsoChild)
    {
        SmartPointer<Node> spkParent = new Node(1, 1);
        spkParent->AddChild(spkMesh);
        kTop.push_back(SmartPointer<Object>(spkParent));
    }
    return kTop;
}

TopLevel MakeNestedTopLevelChain (int iNodes, int iIterations)
{
    TopLevel kTop;
    Node* pkAbove = nullptr;
    SmartPointer<IKJoint>* aspkJoint = new SmartPointer<IKJoint>[(size_t)iNodes];
    for (int i = 0; i < iNodes; i++)
    {
        Node* pkNode = new Node(1, 1);
        pkNode->LocalTranslate() = i % 2 ? Vector3::UNIT_X : Vector3::UNIT_Y;
        if (pkAbove)
            pkAbove->AddChild(pkNode);
        kTop.push_back(SmartPointer<Object>(pkNode));
        aspkJoint[i] = new IKJoint(pkNode);
        std::fill(aspkJoint[i]->AllowRot(), aspkJoint[i]->AllowRot() + 3, true);
        std::fill(aspkJoint[i]->MinRot(), aspkJoint[i]->MinRot() + 3, -4.0f);
        std::fill(aspkJoint[i]->MaxRot(), aspkJoint[i]->MaxRot() + 3, 4.0f);
        pkAbove = pkNode;
    }
    // The end of the zigzag reaches for its start.
    IKController* pkController = new IKController;
    pkController->SetJoints(iNodes, aspkJoint);
    IKGoal* pkGoal = new IKGoal;
    pkGoal->SetTarget(DynamicCast<Spatial>(static_cast<Object*>(kTop[0])));
    pkGoal->SetEffector(pkAbove);
    pkController->SetGoals(1, new SmartPointer<IKGoal>[1] { pkGoal });
    pkController->Iterations() = iIterations;
    pkAbove->AttachController(pkController);
    return kTop;
}
