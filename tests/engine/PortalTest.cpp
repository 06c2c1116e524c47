#include "AllocationFailure.h"
#include "EveryPass.h"
#include "PortalWorlds.h"
#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "TestObjects.h"
#include "UsedAtDeath.h"
#include "ZylConvexRegion.h"
#include "ZylConvexRegionManager.h"
#include "ZylMath.h"
#include "ZylPortalDraw.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <string>
#include <thread>

using namespace Zyl;

// With the BSP tests.
Camera* MakeCameraAt (const Vector3& rkEye, const Vector3& rkDirection);
// With the camera tests.
Plane MakePlane (const Vector3& rkNormal, float fConstant);

namespace
{

// What a probe saw when it was drawn: its name and the camera's plane count,
// and the camera's planes the last time it was drawn.
std::string gs_kSightings;
std::map<std::string, std::vector<Plane>> gs_kPlanesSeen;

// Stands in a region's contents: reports each draw, then draws its mesh,
// whose bound is the probe's bound.
class Probe : public Node
{
    ZYL_DECLARE_RTTI

public:
    Probe (const char* acName, const Vector3& rkCenter)
        : Node(1, 1)
    {
        SetName(acName);
        AddChild(MakeMeshAround(rkCenter));
    }

    virtual void Draw (Renderer& rkRenderer) override
    {
        const Camera& rkCamera = *rkRenderer.GetCamera();
        gs_kSightings += (gs_kSightings.empty() ? "" : " ") + std::string(GetName()) + ":"
            + std::to_string(rkCamera.GetCullPlaneQuantity());
        std::vector<Plane>& rkPlanes = gs_kPlanesSeen[GetName()];
        rkPlanes.clear();
        for (int i = 0; i < rkCamera.GetCullPlaneQuantity(); i++)
            rkPlanes.push_back(rkCamera.GetCullPlane(i));
        Node::Draw(rkRenderer);
    }
};

ZYL_IMPLEMENT_RTTI(Probe, Node)

// The square |x|, |y| <= h in the plane z, wound counter-clockwise as seen
// from the side the portal is looked through.
Portal* MakeSquarePortal (float fZ, bool bSeenFromBelow, ConvexRegion* pkTo, bool bOpen,
    float fH = 1.0f)
{
    Vector3 akVertex[4] = { Vector3(-fH, -fH, fZ), Vector3(-fH, fH, fZ), Vector3(fH, fH, fZ),
        Vector3(fH, -fH, fZ) };
    if (!bSeenFromBelow)
        std::swap(akVertex[1], akVertex[3]);
    Portal* pkPortal = new Portal;
    pkPortal->SetVertices(4, akVertex);
    pkPortal->SetAdjacentRegion(pkTo);
    pkPortal->Open() = bOpen;
    return pkPortal;
}

// Two rooms split by z = 10, with a square door (|x|, |y| <= 1) in that
// plane open both ways. Room A (below, around the origin) holds a probe
// straight ahead and one off along x; room B holds one in the door's view
// from the origin and one beside it, outside that view.
struct TwoRooms
{
    TwoRooms ()
    {
        m_spkA = new ConvexRegion;
        m_spkB = new ConvexRegion;
        m_spkA->SetName("A");
        m_spkB->SetName("B");
        // Slots 0 and 2 stay empty, or the regions would be no leaves.
        m_spkA->SetChildAt(1, new Probe("a", Vector3(0, 0, 30)));
        m_spkA->SetChildAt(3, new Probe("ax", Vector3(20, 0, 0)));
        m_spkB->SetChildAt(1, new Probe("b", Vector3(0, 0, 20)));
        m_spkB->SetChildAt(3, new Probe("side", Vector3(10, 0, 25)));
        m_spkA->AddPortal(MakeSquarePortal(10.0f, true, m_spkB, true));
        m_spkB->AddPortal(MakeSquarePortal(10.0f, false, m_spkA, true));

        m_spkManager = new ConvexRegionManager(false);
        m_spkManager->ModelPlane().Set(Vector3::UNIT_Z, 10.0f);
        m_spkManager->SetChildAt(0, m_spkB);
        m_spkManager->SetChildAt(2, m_spkA);
        m_spkManager->UpdateSpatial(0.0f, true);
    }

    SmartPointer<ConvexRegion> m_spkA, m_spkB;
    SmartPointer<ConvexRegionManager> m_spkManager;
};

// Draws the scene (directly, so that no caller restores the camera for it)
// through a camera at the eye and returns the sightings; the camera must
// come out of the draw with its planes and mask as before.
std::string DrawFrom (Spatial* pkScene, const Vector3& rkEye, const Vector3& rkDirection)
{
    RecordingRenderer kRenderer;
    SmartPointer<Camera> spkCamera = MakeCameraAt(rkEye, rkDirection);
    kRenderer.SetCamera(spkCamera);
    // Only the frustum planes active, as a walk may leave the mask: the
    // bits a door sets for its planes must be cleared again.
    spkCamera->ActivePlaneMask() = (1u << Camera::FRUSTUM_PLANES) - 1u;
    unsigned int uiMask = spkCamera->ActivePlaneMask();
    gs_kSightings.clear();
    pkScene->Draw(kRenderer);
    EXPECT_EQ((int)Camera::FRUSTUM_PLANES, spkCamera->GetCullPlaneQuantity());
    EXPECT_EQ(uiMask, spkCamera->ActivePlaneMask());
    return gs_kSightings;
}

// Regions 0 .. n-1, each with a probe and an open door into the next in the
// plane z = 10, so that each door is seen through all before it: all the
// same square, or each a square within the one before.
std::vector<SmartPointer<ConvexRegion>> MakeChain (int iQuantity, float fShrink = 0.0f)
{
    std::vector<SmartPointer<ConvexRegion>> kChain;
    for (int i = 0; i < iQuantity; i++)
    {
        kChain.push_back(new ConvexRegion);
        kChain.back()->SetChildAt(1, new Probe(std::to_string(i).c_str(), Vector3(0, 0, 50)));
    }
    for (int i = 0; i + 1 < iQuantity; i++)
    {
        kChain[i]->AddPortal(MakeSquarePortal(10.0f, true, kChain[i + 1], true,
            1.0f - fShrink * (float)i));
    }
    for (const SmartPointer<ConvexRegion>& rspkRegion : kChain)
        rspkRegion->UpdateSpatial(0.0f, true);
    return kChain;
}

bool SamePlane (const Plane& rkA, const Plane& rkB)
{
    const Vector3 kA = rkA.GetNormal(), kB = rkB.GetNormal();
    return kA.X() == kB.X() && kA.Y() == kB.Y() && kA.Z() == kB.Z()
        && rkA.GetConstant() == rkB.GetConstant();
}

// The planes through the eye and each edge of the door, as a draw builds them.
std::vector<Plane> DoorPlanes (const Portal* pkDoor, const Vector3& rkEye)
{
    std::vector<Plane> kPlanes;
    const int iQuantity = pkDoor->GetVertexQuantity();
    const Vector3* akVertex = pkDoor->GetWorldVertices();
    for (int i = 0; i < iQuantity; i++)
        kPlanes.push_back(Plane(rkEye, akVertex[i], akVertex[i > 0 ? i - 1 : iQuantity - 1]));
    return kPlanes;
}

void PortalRecord (StreamBytes& rkBytes, int iLinkID, int iVertices, float fValue,
    int iRegion)
{
    rkBytes.ObjectPart("TavPortal", iLinkID).Int(iVertices);
    for (int i = 0; i < 3 * iVertices; i++)
        rkBytes.Float(i == 0 ? fValue : (float)i);
    rkBytes.Byte(1).Int(iRegion);
}

void RegionRecord (StreamBytes& rkBytes, int iLinkID, std::initializer_list<int> kPortals,
    int iPortalCount = std::numeric_limits<int>::min())
{
    rkBytes.ObjectPart("TavConvexRegion", iLinkID);
    SpatialPart(rkBytes);
    rkBytes.Int(0).Int(3).Int(0).Int(0).Int(0);
    rkBytes.Float(0.0f).Float(0.0f).Float(1.0f).Float(0.0f);
    bool bCountOfTheList = iPortalCount == std::numeric_limits<int>::min();
    rkBytes.Int(bCountOfTheList ? (int)kPortals.size() : iPortalCount);
    for (int iPortal : kPortals)
        rkBytes.Int(iPortal);
}

SmartPointer<Object> MakeSampleTriangle ()
{
    const Vector3 akVertex[3] = { Vector3(0, 0, 1), Vector3(2, 0, 1), Vector3(0, 3.5f, 1) };
    SmartPointer<Portal> spkPortal = new Portal;
    spkPortal->SetName("door");
    spkPortal->SetVertices(3, akVertex);
    spkPortal->Open() = true;
    return SmartPointer<Object>(spkPortal);
}

SmartPointer<Object> MakeSampleHall ()
{
    SmartPointer<ConvexRegion> spkRegion = new ConvexRegion;
    spkRegion->SetName("hall");
    spkRegion->ModelPlane().Set(Vector3::UNIT_Y, 1.0f);
    spkRegion->SetChildAt(1, MakeTriangleMesh());
    spkRegion->AddPortal(MakeSquarePortal(4.0f, true, spkRegion, true));
    spkRegion->AddPortal(MakeSquarePortal(-4.0f, false, nullptr, false));
    return SmartPointer<Object>(spkRegion);
}

SmartPointer<Object> MakeSampleRooms ()
{
    TwoRooms kRooms;
    kRooms.m_spkManager->UseEyePlusNear() = true;
    kRooms.m_spkManager->SetChildAt(1, MakeTriangleMesh());
    // The probes are test classes no stream can build: plain meshes instead.
    for (ConvexRegion* pkRegion : { (ConvexRegion*)kRooms.m_spkA, (ConvexRegion*)kRooms.m_spkB })
    {
        for (int i = 0; i < pkRegion->GetQuantity(); i++)
        {
            if (pkRegion->GetChildAt(i))
                pkRegion->SetChildAt(i, MakeTriangleMesh());
        }
    }
    return SmartPointer<Object>(kRooms.m_spkManager);
}

// Keeps the meshes handed over, in order, without allocating while they
// fit the room reserved, and counts them. A draw that hands over more than
// the most allowed ends there (TooMuchWork), so that one that would go on
// for ages fails at once; one that reaches the mesh numbered m_iRefuseAt
// (from 1) ends there too (Refused), as a renderer whose memory runs out.
class MeshCounter : public RecordingRenderer
{
public:
    struct TooMuchWork {};
    struct Refused {};

    explicit MeshCounter (int iMostMeshes = 1 << 20)
        : m_iMostMeshes(iMostMeshes), m_iRefuseAt(0)
    {
        m_kMeshes.reserve((size_t)iMostMeshes);
    }

    virtual void DrawTriMesh (TriMesh* pkMesh) override
    {
        if ((int)m_kMeshes.size() + 1 == m_iRefuseAt)
            throw Refused();
        if ((int)m_kMeshes.size() == m_iMostMeshes)
            throw TooMuchWork();
        m_kMeshes.push_back(pkMesh);
    }

    // Draws the scene afresh; false where the draw did too much work.
    bool DrawAfresh (Spatial* pkScene)
    {
        m_kMeshes.clear();
        Restart();
        try
        {
            DrawScene(pkScene);
        }
        catch (const TooMuchWork&)
        {
            return false;
        }
        return true;
    }

    int m_iMostMeshes;
    int m_iRefuseAt;
    std::vector<const void*> m_kMeshes;

protected:
    virtual void Restart () {}
};

// Draws of the scene from its start that end at points all along the way:
// the renderer refuses each iStep-th of the iMeshes meshes an undisturbed
// draw hands over, and each allocation of the draw fails, in turn; after
// each, oExpectWhole (told how the draw ended) checks what it left.
void InterruptDraws (MeshCounter& rkRenderer, Spatial* pkStart, int iMeshes, int iStep,
    const std::function<void (const std::string&)>& oExpectWhole)
{
    for (int iRefuseAt = 1; iRefuseAt <= iMeshes; iRefuseAt += iStep)
    {
        rkRenderer.m_iRefuseAt = iRefuseAt;
        EXPECT_THROW(rkRenderer.DrawAfresh(pkStart), MeshCounter::Refused);
        oExpectWhole("mesh " + std::to_string(iRefuseAt) + " refused");
    }
    for (int iFailAt = 1; ; iFailAt++)
    {
        bool bFailed = false;
        try
        {
            AllocationFailure kOutOfMemory(AllocationFailure::ANY_SIZE, iFailAt);
            rkRenderer.DrawAfresh(pkStart);
        }
        catch (const std::bad_alloc&)
        {
            bFailed = true;
        }
        if (!bFailed)
            break;
        oExpectWhole("allocation " + std::to_string(iFailAt) + " failed");
    }
}

// Every region in the tree below the node (itself included).
void CollectRegions (Spatial* pkSpatial, std::vector<ConvexRegion*>& rkRegions)
{
    if (ConvexRegion* pkRegion = DynamicCast<ConvexRegion>(pkSpatial))
        rkRegions.push_back(pkRegion);
    if (Node* pkNode = DynamicCast<Node>(pkSpatial))
    {
        for (int i = 0; i < pkNode->GetQuantity(); i++)
            CollectRegions(pkNode->GetChildAt(i), rkRegions);
    }
}

// Counts the work of a draw of a portal world whose regions hold meshes:
// the rooms entered (the first mesh a region holds is handed over each
// time its contents are drawn), the doorways tried (a region entered tries
// each of its own) and the meshes handed over. A draw whose work outgrows
// what a draw of the world may do ends there (TooMuchWork): the rooms it
// enters and the doorways it tries are at most the draw's budget and a
// small multiple of the world's size, and each region's contents are drawn
// at most once more than along the most paths into a region.
class WorkCounter : public MeshCounter
{
public:
    explicit WorkCounter (Spatial* pkWorld)
        : m_llRoomsInWorld(0), m_llDoorwaysInWorld(0), m_llRooms(0), m_llDoorways(0)
    {
        std::vector<ConvexRegion*> kRegions;
        CollectRegions(pkWorld, kRegions);
        for (ConvexRegion* pkRegion : kRegions)
        {
            m_llRoomsInWorld++;
            m_llDoorwaysInWorld += pkRegion->GetPortalQuantity();
            bool bFirst = true;
            for (int i = 0; i < pkRegion->GetQuantity(); i++)
            {
                if (TriMesh* pkMesh = DynamicCast<TriMesh>(pkRegion->GetChildAt(i)))
                {
                    m_kDoorwaysTried[pkMesh] = bFirst ? pkRegion->GetPortalQuantity() : -1;
                    bFirst = false;
                }
            }
        }
        const long long llSize = m_llRoomsInWorld + m_llDoorwaysInWorld
            + (long long)m_kDoorwaysTried.size();
        m_llMostPathWork = PortalDraw::MAX_PATH_WORK + 4 * llSize;
        m_iMostMeshes = (PortalDraw::MAX_PATHS_INTO_A_REGION + 1)
            * (int)m_kDoorwaysTried.size();
    }

    virtual void DrawTriMesh (TriMesh* pkMesh) override
    {
        MeshCounter::DrawTriMesh(pkMesh);
        const int iDoorways = m_kDoorwaysTried.at(pkMesh);
        if (iDoorways >= 0)
        {
            m_llRooms++;
            m_llDoorways += iDoorways;
        }
        if (m_llRooms + m_llDoorways > m_llMostPathWork)
            throw TooMuchWork();
    }

    // The work done and the most allowed.
    std::string Work () const
    {
        return std::to_string(m_llRooms) + " rooms entered and " + std::to_string(m_llDoorways)
            + " doorways tried (at most " + std::to_string(m_llMostPathWork) + " in all), "
            + std::to_string(m_kMeshes.size()) + " meshes (at most "
            + std::to_string(m_iMostMeshes) + ")";
    }

    long long m_llRoomsInWorld, m_llDoorwaysInWorld;
    long long m_llRooms, m_llDoorways;

protected:
    virtual void Restart () override
    {
        m_llRooms = 0;
        m_llDoorways = 0;
    }

private:
    // For each mesh, the doorways its region tries when its first mesh is
    // drawn, or -1.
    std::map<const void*, int> m_kDoorwaysTried;
    long long m_llMostPathWork;
};

// A doorway of a random block as Reach sees it: the polygon's vertices in
// the plane of its wall, about the middle of the wall, across it and along
// the wall's other direction.
struct WallDoorway
{
    Vector3 m_kCenter, m_kAcross, m_kAlong;
    std::vector<std::pair<double, double>> m_kVertices;

    // Where the point of the wall's plane lies: inside the polygon at least
    // the margin from each edge.
    bool HoldsClear (const Vector3& rkPoint, double dMargin) const
    {
        const Vector3 kOffset = rkPoint - m_kCenter;
        const double dA = kOffset.Dot(m_kAcross), dB = kOffset.Dot(m_kAlong);
        const size_t uiQuantity = m_kVertices.size();
        for (size_t i = 0; i < uiQuantity; i++)
        {
            const std::pair<double, double>& rkP = m_kVertices[i];
            const std::pair<double, double>& rkQ = m_kVertices[(i + 1) % uiQuantity];
            const double dEdgeA = rkQ.first - rkP.first, dEdgeB = rkQ.second - rkP.second;
            // The vertices turn clockwise: the inside is on the edge's right.
            const double dRight = (dEdgeB * (dA - rkP.first) - dEdgeA * (dB - rkP.second))
                / std::sqrt(dEdgeA * dEdgeA + dEdgeB * dEdgeB);
            if (!(dRight >= dMargin))
                return false;
        }
        return true;
    }
};

// A block of rooms (PortalWorlds) of one or more layers with doorways of
// random sizes and of 3 to 80 vertices, and the rooms that a ray from an
// eye in it reaches through them, found by walking the ray from room to
// room. Some blocks are wide open, others have narrower doorways, some
// missing.
class RandomBlock
{
public:
    RandomBlock (int iColumns, int iRows, int iLayers, std::mt19937& rkRandom)
        : m_aiSize{ iColumns, iRows, iLayers }
    {
        const float afNarrowest[3] = { 4.2f, 2.0f, 0.25f };
        const unsigned int auiOneMissingIn[3] = { 1000000u, 10u, 3u };
        const int aiMostVertices[3] = { 4, 12, 80 };
        const float fNarrowest = afNarrowest[rkRandom() % 3];
        const unsigned int uiOneMissingIn = auiOneMissingIn[rkRandom() % 3];
        const int iMostVertices = aiMostVertices[rkRandom() % 3];
        std::uniform_real_distribution<float> kRadius(fNarrowest, 4.9f), kTurn(0.0f, 1.6f);
        m_spkRooms = MakeRoomBlock(iColumns, iRows, iLayers,
            [&] (int iRoom, int iNeighbour, const GridWall& rkWall) -> Portal* {
                if (rkRandom() % uiOneMissingIn == 0)
                    return nullptr;
                const int iVertices = 3 + (int)(rkRandom() % (unsigned int)(iMostVertices - 2));
                const float fRadius = kRadius(rkRandom);
                Portal* pkDoorway = MakeRoundDoorway(rkWall.m_kCenter, rkWall.m_kInto,
                    rkWall.m_kAcross, nullptr, fRadius, iVertices, kTurn(rkRandom));
                WallDoorway kDoorway = { rkWall.m_kCenter, rkWall.m_kAcross,
                    rkWall.m_kInto.Cross(rkWall.m_kAcross), {} };
                for (int i = 0; i < iVertices; i++)
                {
                    const Vector3 kOffset = pkDoorway->GetModelVertices()[i] - rkWall.m_kCenter;
                    kDoorway.m_kVertices.emplace_back(kOffset.Dot(kDoorway.m_kAcross),
                        kOffset.Dot(kDoorway.m_kAlong));
                }
                m_kDoorways[{ iRoom, iNeighbour }] = kDoorway;
                return pkDoorway;
            });
        m_spkRooms->UpdateSpatial(0.0f, true);
        for (int i = 0; i < m_spkRooms->GetQuantity(); i++)
        {
            Node* pkRoom = DynamicCast<Node>(m_spkRooms->GetChildAt(i));
            m_kRoomOfMesh[pkRoom->GetChildAt(1)] = i;
        }
    }

    ConvexRegion* RoomAt (const Vector3& rkPoint) const
    {
        return ::RoomAt(m_spkRooms, m_aiSize[0], m_aiSize[1], m_aiSize[2], rkPoint);
    }

    // An eye anywhere in a room, or in the plane of a doorway: inside it,
    // on an edge or at a vertex; or just beside a doorway on either side.
    Vector3 PickEye (std::mt19937& rkRandom) const
    {
        auto oUniform = [&] (float fLow, float fHigh) {
            return std::uniform_real_distribution<float>(fLow, fHigh)(rkRandom);
        };
        const unsigned int uiKind = rkRandom() % 8;
        if (uiKind < 3 || m_kDoorways.empty())
        {
            Vector3 kEye;
            for (int i = 0; i < 3; i++)
            {
                const float fRoom = 10.0f * (float)(rkRandom() % (unsigned int)m_aiSize[i]);
                kEye[i] = fRoom + oUniform(0.5f, 9.5f);
            }
            return kEye;
        }
        auto oAny = m_kDoorways.begin();
        std::advance(oAny, (long)(rkRandom() % m_kDoorways.size()));
        const WallDoorway& rkDoorway = oAny->second;
        const size_t uiQuantity = rkDoorway.m_kVertices.size();
        const size_t uiFirst = rkRandom() % uiQuantity;
        // A point of an edge, of the vertex that begins it, or of the
        // polygon drawn in towards its middle.
        const std::pair<double, double>& rkP = rkDoorway.m_kVertices[uiFirst];
        const std::pair<double, double>& rkQ = rkDoorway.m_kVertices[(uiFirst + 1) % uiQuantity];
        const double dT = uiKind == 6 ? 0.0 : oUniform(0.0f, 1.0f);
        const double dScale = uiKind == 5 || uiKind == 6 ? 1.0 : oUniform(0.0f, 0.95f);
        const float fA = (float)(dScale * ((1.0 - dT) * rkP.first + dT * rkQ.first));
        const float fB = (float)(dScale * ((1.0 - dT) * rkP.second + dT * rkQ.second));
        Vector3 kEye = rkDoorway.m_kCenter + fA * rkDoorway.m_kAcross + fB * rkDoorway.m_kAlong;
        if (uiKind == 7)
            kEye += (rkRandom() % 2 ? 1e-3f : -1e-3f) * rkDoorway.m_kAlong.Cross(rkDoorway.m_kAcross);
        return kEye;
    }

    // Adds the rooms that the ray from the camera's eye reaches through
    // doorways: rooms it runs through between the near and far planes, no
    // more than the depth bound from the eye's, passing each doorway clear
    // of its edges.
    void Reach (const Camera& rkCamera, const Vector3& rkRay, std::set<int>& rkReached) const
    {
        const double dMargin = 0.01;
        const Vector3& rkEye = rkCamera.GetLocation();
        const double dDepthPerUnit = rkRay.Dot(rkCamera.GetDirection());
        int aiCell[3];
        for (int i = 0; i < 3; i++)
            aiCell[i] = (int)std::floor(rkEye[i] / 10.0f);
        double dEnter = 0.0;
        for (int iDepth = 1; iDepth <= ConvexRegion::MAX_DRAW_DEPTH; iDepth++)
        {
            // Where the ray leaves the room, and across which axis.
            double adLeave[3];
            for (int i = 0; i < 3; i++)
            {
                const double dLow = 10.0 * aiCell[i];
                adLeave[i] = rkRay[i] > 0.0f ? (dLow + 10.0 - rkEye[i]) / rkRay[i]
                    : rkRay[i] < 0.0f ? (dLow - rkEye[i]) / rkRay[i]
                    : std::numeric_limits<double>::max();
            }
            const int iAxis = (int)(std::min_element(adLeave, adLeave + 3) - adLeave);
            const double dLeave = adLeave[iAxis];
            const int iRoom = Index(aiCell);
            if (dEnter * dDepthPerUnit < rkCamera.FrustumFar() - dMargin
                && dLeave * dDepthPerUnit > rkCamera.FrustumNear() + dMargin)
            {
                rkReached.insert(iRoom);
            }
            aiCell[iAxis] += rkRay[iAxis] > 0.0f ? 1 : -1;
            if (aiCell[iAxis] < 0 || aiCell[iAxis] >= m_aiSize[iAxis])
                return;
            const auto oDoorway = m_kDoorways.find({ iRoom, Index(aiCell) });
            if (oDoorway == m_kDoorways.end())
                return;
            const Vector3 kCrossing = rkEye + (float)dLeave * rkRay;
            if (!oDoorway->second.HoldsClear(kCrossing, dMargin))
                return;
            dEnter = dLeave;
        }
    }

    int m_aiSize[3];
    SmartPointer<Node> m_spkRooms;
    std::map<std::pair<int, int>, WallDoorway> m_kDoorways;
    std::map<const void*, int> m_kRoomOfMesh;

private:
    int Index (const int aiCell[3]) const
    {
        return aiCell[0] + m_aiSize[0] * (aiCell[1] + m_aiSize[1] * aiCell[2]);
    }
};

// A camera at the eye looking any way in a block of more than one layer,
// and across a block of one (up or down a little at most), through a
// random frustum.
Camera* MakeRandomCamera (const Vector3& rkEye, bool bAnyWay, std::mt19937& rkRandom)
{
    auto oUniform = [&] (float fLow, float fHigh) {
        return std::uniform_real_distribution<float>(fLow, fHigh)(rkRandom);
    };
    const float fYaw = oUniform(0.0f, MathConstants<float>::TWO_PI);
    const float fRise = bAnyWay ? oUniform(-3.0f, 3.0f)
        : rkRandom() % 2 ? 0.0f : oUniform(-0.1f, 0.1f);
    const float fFar = oUniform(50.0f, 1000.0f);
    const float fLeft = oUniform(-1.5f, -0.3f), fRight = oUniform(0.3f, 1.5f);
    const float fTop = oUniform(0.3f, 1.5f), fBottom = oUniform(-1.5f, -0.3f);
    return MakeUprightCamera(rkEye, Vector3(std::cos(fYaw), std::sin(fYaw), fRise), fFar,
        fLeft, fRight, fTop, fBottom);
}

// A view from the eye as the plane at distance 1 along the camera's
// direction cuts it: a convex outline in coordinates along the camera's left
// and up vectors.
typedef std::vector<std::pair<double, double>> Outline;

// The outline's part on the positive side of the plane through the eye,
// moved by dShift along the plane's normal (in the measure of the outline's
// plane: a ray of it that far inside lies at least dShift / 2.4 inside in
// angle, where its frustum spreads at most 1.5 each way from the direction).
Outline Clip (const Outline& rkOutline, const Camera& rkCamera, const Plane& rkPlane,
    double dShift)
{
    const Vector3 kNormal = rkPlane.GetNormal();
    auto oAlong = [&kNormal] (const Vector3& rkAxis) {
        return (double)kNormal.X() * rkAxis.X() + (double)kNormal.Y() * rkAxis.Y()
            + (double)kNormal.Z() * rkAxis.Z();
    };
    const double dAlong = oAlong(rkCamera.GetDirection()) + dShift;
    const double dLeft = oAlong(rkCamera.GetLeft()), dUp = oAlong(rkCamera.GetUp());
    auto oInside = [&] (const std::pair<double, double>& rkPoint) {
        return dAlong + dLeft * rkPoint.first + dUp * rkPoint.second;
    };
    Outline kClipped;
    for (size_t i = 0; i < rkOutline.size(); i++)
    {
        const std::pair<double, double>& rkP = rkOutline[i];
        const std::pair<double, double>& rkQ = rkOutline[(i + 1) % rkOutline.size()];
        const double dP = oInside(rkP), dQ = oInside(rkQ);
        if (dP >= 0.0)
            kClipped.push_back(rkP);
        if ((dP >= 0.0) != (dQ >= 0.0))
        {
            const double dT = dP / (dP - dQ);
            kClipped.emplace_back(rkP.first + dT * (rkQ.first - rkP.first),
                rkP.second + dT * (rkQ.second - rkP.second));
        }
    }
    return kClipped;
}

// The draw of an ordinary world through its doorways, worked out by
// clipping outlines of the view. Each open doorway in view through which
// some of the view of the path passes pushes the planes through the eye
// and its edges on top of those before, and the region behind is drawn
// through them, before the contents of the region that leads to it; a
// doorway through which none of the view passes leads nowhere, and a region
// on the path or beyond the depth bound is left out. The view is followed
// narrowed and widened by a margin far beyond rounding: a doorway that the
// narrowed view passes lets some of the view through, one that the widened
// view does not pass lets none, and one between is too close to call.
class DrawThroughTheView
{
public:
    explicit DrawThroughTheView (ConvexRegion* pkStart, Camera& rkCamera)
        : m_bFits(true), m_bCalled(true), m_iLeadingNowhere(0), m_rkCamera(rkCamera)
    {
        Outline kNarrowed = { { -100.0, -100.0 }, { 100.0, -100.0 }, { 100.0, 100.0 },
            { -100.0, 100.0 } };
        Outline kWidened = kNarrowed;
        for (int i = Camera::LEFT_PLANE; i <= Camera::TOP_PLANE; i++)
        {
            kNarrowed = Clip(kNarrowed, m_rkCamera, m_rkCamera.GetCullPlane(i), -MARGIN);
            kWidened = Clip(kWidened, m_rkCamera, m_rkCamera.GetCullPlane(i), MARGIN);
        }
        Draw(pkStart, kNarrowed, kWidened);
    }

    // Whether each path's doorways leave the camera room for their planes,
    // whether no doorway was too close to call, the doorways in view that
    // led nowhere and the meshes handed over, in order.
    bool m_bFits, m_bCalled;
    int m_iLeadingNowhere;
    std::vector<const void*> m_kMeshes;

private:
    static constexpr double MARGIN = 1e-6;

    void Draw (ConvexRegion* pkRegion, const Outline& rkNarrowed, const Outline& rkWidened)
    {
        m_kPath.push_back(pkRegion);
        for (int i = 0; i < pkRegion->GetPortalQuantity(); i++)
        {
            const Portal* pkDoorway = pkRegion->GetPortal(i);
            ConvexRegion* pkBehind = pkDoorway->GetAdjacentRegion();
            if (!pkDoorway->Open() || !pkBehind
                || std::find(m_kPath.begin(), m_kPath.end(), pkBehind) != m_kPath.end()
                || (int)m_kPath.size() >= ConvexRegion::MAX_DRAW_DEPTH
                || m_rkCamera.ArePointsCulled(pkDoorway->GetVertexQuantity(),
                    pkDoorway->GetWorldVertices(), true))
            {
                continue;
            }
            const std::vector<Plane> kPlanes = DoorPlanes(pkDoorway, m_rkCamera.GetLocation());
            if ((int)kPlanes.size() > Camera::MAX_PLANES - m_rkCamera.GetCullPlaneQuantity())
            {
                m_bFits = false;
                continue;
            }
            Outline kNarrowed = rkNarrowed, kWidened = rkWidened;
            for (const Plane& rkPlane : kPlanes)
            {
                kNarrowed = Clip(kNarrowed, m_rkCamera, rkPlane, -MARGIN);
                kWidened = Clip(kWidened, m_rkCamera, rkPlane, MARGIN);
            }
            if (kNarrowed.empty())
            {
                m_iLeadingNowhere += kWidened.empty() ? 1 : 0;
                m_bCalled = m_bCalled && kWidened.empty();
                continue;
            }
            for (const Plane& rkPlane : kPlanes)
                m_rkCamera.PushCullPlane(rkPlane);
            Draw(pkBehind, kNarrowed, kWidened);
            for (size_t j = 0; j < kPlanes.size(); j++)
                m_rkCamera.PopCullPlane();
        }
        for (int i = 0; i < pkRegion->GetQuantity(); i++)
        {
            const unsigned int uiMask = m_rkCamera.ActivePlaneMask();
            Spatial* pkChild = pkRegion->GetChildAt(i);
            if (pkChild && !m_rkCamera.IsCulled(pkChild->WorldBound()))
                m_kMeshes.push_back(pkChild);
            m_rkCamera.ActivePlaneMask() = uiMask;
        }
        m_kPath.pop_back();
    }

    Camera& m_rkCamera;
    std::vector<ConvexRegion*> m_kPath;
};

}

ZYL_STREAM_SAMPLE("TavPortal", "open triangle, no region yet", &MakeSampleTriangle)

ZYL_STREAM_SAMPLE("TavPortal", "empty, as constructed", [] {
    return SmartPointer<Object>(new Portal);
})

ZYL_STREAM_SAMPLE("TavConvexRegion", "contents, a door into itself and a closed one",
    &MakeSampleHall)

ZYL_STREAM_SAMPLE("TavConvexRegionManager", "two rooms and an outside scene", &MakeSampleRooms)

TEST(ConvexRegion, DoorsShowTheRoomBehindThroughTheirPlanes)
{
    const Vector3 kAhead(0, 0, 1);
    struct Case
    {
        const char* acLabel;
        Vector3 kEye;
        Vector3 kDirection;
        bool bDoorsOpen;
        bool bUseEyePlusNear;
        const char* acSightings;
    };
    // B is drawn before A's contents, with the four planes of the door; the
    // door back from B finds A already being drawn.
    const Case akCases[] = {
        { "a closed door hides B", Vector3(0, 0, 0), kAhead, false, false, "a:6" },
        { "an open door shows what of B lies in its view", Vector3(0, 0, 0), kAhead, true,
          false, "b:10 a:6" },
        { "a door out of view shows nothing", Vector3(0, 0, 0), Vector3(1, 0, 0), true, false,
          "ax:6" },
        { "a door nearer than the near plane is still looked through", Vector3(0, 0, 9.5f),
          kAhead, true, false, "b:10 side:10 a:6" },
        { "from B, the door behind leads nowhere", Vector3(0, 0, 12), kAhead, true, false,
          "b:6 side:6" },
        { "the eye behind the door starts in A", Vector3(0, 0, 9.5f), kAhead, false, false,
          "a:6" },
        { "its near point beyond the door starts in B", Vector3(0, 0, 9.5f), kAhead, false, true,
          "b:6 side:6" },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        TwoRooms kRooms;
        kRooms.m_spkA->GetPortal(0)->Open() = rkCase.bDoorsOpen;
        kRooms.m_spkB->GetPortal(0)->Open() = rkCase.bDoorsOpen;
        kRooms.m_spkManager->UseEyePlusNear() = rkCase.bUseEyePlusNear;

        EXPECT_EQ(rkCase.acSightings,
            DrawFrom(kRooms.m_spkManager, rkCase.kEye, rkCase.kDirection));
        EXPECT_FALSE(kRooms.m_spkA->Visited());
        EXPECT_FALSE(kRooms.m_spkB->Visited());
    }
}

TEST(ConvexRegion, DoorsPushTheirPlanesWhileTheyFitAndTheViewsFacesOnceTheyDoNot)
{
    // Each door lies within the one before. While the camera has room, each
    // door's four planes go on top of those before; the door that finds no
    // room has the planes of the view through it, its own four, take the
    // place of the doors' planes before it, and the doors beyond push
    // theirs on top again. The rooms before get their planes back, as
    // their contents are drawn after the doors beyond them close. With room
    // for two planes left, each view takes two of its door's planes and
    // leaves the planes under it as they were.
    const int iRooms = 10;
    std::vector<SmartPointer<ConvexRegion>> kChain = MakeChain(iRooms, 0.05f);
    struct Case
    {
        int iTaken;
        // For each room, the doors whose planes it is drawn through, in
        // the order the camera holds them.
        std::vector<std::vector<int>> kDoorsOfRoom;
    };
    const Case akCases[] = {
        { 0, { {}, { 0 }, { 0, 1 }, { 0, 1, 2 }, { 0, 1, 2, 3 }, { 0, 1, 2, 3, 4 },
            { 0, 1, 2, 3, 4, 5 }, { 6 }, { 6, 7 }, { 6, 7, 8 } } },
        { Camera::MAX_PLANES - Camera::FRUSTUM_PLANES - 2,
            { {}, { 0 }, { 1 }, { 2 }, { 3 }, { 4 }, { 5 }, { 6 }, { 7 }, { 8 } } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(std::to_string(rkCase.iTaken) + " planes taken");
        RecordingRenderer kRenderer;
        SmartPointer<Camera> spkCamera = MakeCameraAt(Vector3::ZERO, Vector3::UNIT_Z);
        kRenderer.SetCamera(spkCamera);
        for (int i = 0; i < rkCase.iTaken; i++)
            spkCamera->PushCullPlane(MakePlane(Vector3::UNIT_Z, -1000.0f - (float)i));
        std::vector<Plane> kBefore;
        for (int i = 0; i < spkCamera->GetCullPlaneQuantity(); i++)
            kBefore.push_back(spkCamera->GetCullPlane(i));
        gs_kPlanesSeen.clear();
        kChain[0]->Draw(kRenderer);

        ASSERT_EQ(kBefore.size(), (size_t)spkCamera->GetCullPlaneQuantity());
        for (size_t i = 0; i < kBefore.size(); i++)
            EXPECT_TRUE(SamePlane(kBefore[i], spkCamera->GetCullPlane((int)i))) << i;
        for (int iRoom = 0; iRoom < iRooms; iRoom++)
        {
            SCOPED_TRACE("room " + std::to_string(iRoom));
            std::vector<Plane> kExpected = kBefore;
            for (int iDoor : rkCase.kDoorsOfRoom[(size_t)iRoom])
            {
                std::vector<Plane> kDoor = DoorPlanes(kChain[iDoor]->GetPortal(0), Vector3::ZERO);
                kExpected.insert(kExpected.end(), kDoor.begin(), kDoor.end());
            }
            const std::vector<Plane>& rkSeen = gs_kPlanesSeen[std::to_string(iRoom)];
            ASSERT_EQ(std::min(kExpected.size(), (size_t)Camera::MAX_PLANES), rkSeen.size());
            for (size_t i = 0; i < rkSeen.size(); i++)
            {
                // A view's faces come in the order of its edges, not the door's.
                const size_t uiDoorStart = kBefore.size() + (i - kBefore.size()) / 4 * 4;
                EXPECT_TRUE(i < kBefore.size() ? SamePlane(kBefore[i], rkSeen[i])
                    : std::any_of(kExpected.begin() + (std::ptrdiff_t)uiDoorStart,
                        kExpected.begin() + (std::ptrdiff_t)uiDoorStart + 4,
                        [&] (const Plane& rkDoor) { return SamePlane(rkDoor, rkSeen[i]); }))
                    << i;
            }
        }
    }
}

TEST(ConvexRegion, TheWayBackIntoARegionBeingDrawnIsNotTaken)
{
    // The door back faces the same way, so the first region is in its view.
    std::vector<SmartPointer<ConvexRegion>> kChain = MakeChain(2);
    kChain[1]->AddPortal(MakeSquarePortal(10.0f, true, kChain[0], true));
    kChain[1]->UpdateSpatial(0.0f, true);
    EXPECT_EQ("1:10 0:6", DrawFrom(kChain[0], Vector3::ZERO, Vector3::UNIT_Z));
    EXPECT_FALSE(kChain[0]->Visited());
    EXPECT_FALSE(kChain[1]->Visited());
}

TEST(ConvexRegion, DrawingThroughDoorsStopsAtTheDepthLimit)
{
    const int iLimit = ConvexRegion::MAX_DRAW_DEPTH;
    std::vector<SmartPointer<ConvexRegion>> kChain = MakeChain(iLimit + 5);
    std::string kSightings = DrawFrom(kChain[0], Vector3::ZERO, Vector3::UNIT_Z);
    EXPECT_EQ(0u, kSightings.find(std::to_string(iLimit - 1) + ":")) << kSightings;

    // The count is back at zero: a second draw goes as deep again.
    EXPECT_EQ(kSightings, DrawFrom(kChain[0], Vector3::ZERO, Vector3::UNIT_Z));
}

TEST(ConvexRegion, EveryRoomThatARayReachesThroughDoorwaysIsDrawnWithBoundedWork)
{
    // Blocks of rooms of several sizes, of one layer and of several, with
    // doorways of random sizes and vertices, seen from random places (in
    // rooms, in the planes of doorways: inside them, on their edges and
    // vertices, and just beside them) in random directions through random
    // frustums. Every room that a ray from the eye reaches through
    // doorways, within the frustum and the depth bound, is drawn, and the
    // draw's work is bounded by the block's size.
    struct Size
    {
        int iColumns, iRows, iLayers;
    };
    for (const Size& rkSize : { Size{ 3, 3, 1 }, Size{ 12, 5, 1 }, Size{ 20, 20, 1 },
        Size{ 40, 40, 1 }, Size{ 3, 3, 3 }, Size{ 6, 5, 4 }, Size{ 10, 10, 10 } })
    {
        for (unsigned int uiSeed = 1; uiSeed <= 12; uiSeed++)
        {
            const std::string kTrace = std::to_string(rkSize.iColumns) + " x "
                + std::to_string(rkSize.iRows) + " x " + std::to_string(rkSize.iLayers)
                + ", seed " + std::to_string(uiSeed);
            SCOPED_TRACE(kTrace);
            std::mt19937 kRandom(uiSeed);
            RandomBlock kBlock(rkSize.iColumns, rkSize.iRows, rkSize.iLayers, kRandom);
            const Vector3 kEye = kBlock.PickEye(kRandom);
            SmartPointer<Camera> spkCamera = MakeRandomCamera(kEye, rkSize.iLayers > 1, kRandom);

            WorkCounter kRenderer(kBlock.m_spkRooms);
            kRenderer.SetCamera(spkCamera);
            ASSERT_TRUE(kRenderer.DrawAfresh(kBlock.RoomAt(kEye))) << kRenderer.Work();
            std::set<int> kDrawn;
            for (const void* pvMesh : kRenderer.m_kMeshes)
                kDrawn.insert(kBlock.m_kRoomOfMesh.at(pvMesh));

            float fNear, fFar, fLeft, fRight, fTop, fBottom;
            spkCamera->GetFrustum(fNear, fFar, fLeft, fRight, fTop, fBottom);
            auto oUniform = [&] (float fLow, float fHigh) {
                return std::uniform_real_distribution<float>(fLow, fHigh)(kRandom);
            };
            std::set<int> kReached;
            for (int iRay = 0; iRay < 2000; iRay++)
            {
                const float fU = oUniform(0.98f * fLeft, 0.98f * fRight);
                const float fV = oUniform(0.98f * fBottom, 0.98f * fTop);
                Vector3 kRay = fNear * spkCamera->GetDirection() + fU * spkCamera->GetLeft()
                    + fV * spkCamera->GetUp();
                kRay.Normalize();
                kBlock.Reach(*spkCamera, kRay, kReached);
            }
            for (int iRoom : kReached)
                EXPECT_EQ(1u, kDrawn.count(iRoom)) << "room " << iRoom << " not drawn";
        }
    }
}

TEST(ConvexRegion, OrdinaryWorldsAreDrawnThroughEveryDoorwayOfThePathThatSomeOfTheViewPasses)
{
    // Where each path's doorways leave the camera room for their planes,
    // the draw hands over the meshes that a draw through the planes of
    // every doorway of the path does, in the same order, a doorway through
    // which none of the view of the path passes leading nowhere: blocks of
    // one layer and of several with doorways of random sizes and vertices,
    // seen from random places; those whose paths need more planes than the
    // camera holds are left out, and so are the few with a doorway too
    // close to call.
    int iOrdinary = 0, iNotCalled = 0, iLeadingNowhere = 0;
    for (unsigned int uiSeed = 1; uiSeed <= 300; uiSeed++)
    {
        SCOPED_TRACE("seed " + std::to_string(uiSeed));
        std::mt19937 kRandom(uiSeed);
        const bool bLayers = uiSeed % 2 == 0;
        const int iColumns = 2 + (int)(kRandom() % (bLayers ? 8u : 20u));
        const int iRows = 2 + (int)(kRandom() % (unsigned int)iColumns);
        const int iLayers = bLayers ? 2 + (int)(kRandom() % 6u) : 1;
        RandomBlock kBlock(iColumns, iRows, iLayers, kRandom);
        const Vector3 kEye = kBlock.PickEye(kRandom);
        std::mt19937 kOtherRandom = kRandom;
        SmartPointer<Camera> spkCamera = MakeRandomCamera(kEye, bLayers, kRandom);
        SmartPointer<Camera> spkOther = MakeRandomCamera(kEye, bLayers, kOtherRandom);

        const DrawThroughTheView kExpected(kBlock.RoomAt(kEye), *spkOther);
        if (!kExpected.m_bFits)
            continue;
        if (!kExpected.m_bCalled)
        {
            iNotCalled++;
            continue;
        }
        iOrdinary++;
        iLeadingNowhere += kExpected.m_iLeadingNowhere;
        MeshCounter kRenderer(1 << 16);
        kRenderer.SetCamera(spkCamera);
        // Only the frustum planes active, as a walk may leave the mask: the
        // bits a doorway sets for its planes must be cleared again.
        const unsigned int uiMask = (1u << Camera::FRUSTUM_PLANES) - 1u;
        spkCamera->ActivePlaneMask() = uiMask;
        kBlock.RoomAt(kEye)->Draw(kRenderer);
        EXPECT_TRUE(kExpected.m_kMeshes == kRenderer.m_kMeshes);
        EXPECT_EQ(Camera::FRUSTUM_PLANES, spkCamera->GetCullPlaneQuantity());
        EXPECT_EQ(uiMask, spkCamera->ActivePlaneMask());
    }
    EXPECT_GE(iOrdinary, 120);
    EXPECT_LE(iNotCalled, iOrdinary / 5);
    EXPECT_GE(iLeadingNowhere, 30);
}

TEST(ConvexRegion, ADrawsWorkIsBoundedByTheSizeOfTheWorldItDraws)
{
    // Worlds whose draws through their doorways would take ever more work:
    // paths that multiply with their depth (a diamond of stages of two
    // rooms before a hall of many meshes; an open grid of rooms, of one
    // layer or many, seen across; regions nested deep, every doorway in
    // view) and doorways by the thousand between a few rooms. Each draw
    // enters rooms and tries doorways no more than the draw's budget and a
    // small multiple of the world's size allow, hands over a bounded number
    // of meshes (at most 40,000 for the diamond's 1,125), and draws every
    // room in view.
    struct World
    {
        const char* acLabel;
        SmartPointer<Node> spkWorld;
        Vector3 kEye, kDirection;
        bool bAllInView;
    };
    auto oOpenBlock = [] (int iSide, int iLayers, int iVertices) {
        SmartPointer<Node> spkBlock = MakeRoomBlock(iSide, iSide, iLayers,
            [iVertices] (int, int, const GridWall& rkWall) {
                return MakeRoundDoorway(rkWall.m_kCenter, rkWall.m_kInto, rkWall.m_kAcross,
                    nullptr, 4.8f, iVertices, 0.1f);
            });
        spkBlock->UpdateSpatial(0.0f, true);
        return spkBlock;
    };
    SmartPointer<ConvexRegion> spkNested = MakeNestedRegions(990, 15, 1);
    SmartPointer<Node> spkNestedHolder = new Node(1, 1);
    spkNestedHolder->AddChild(spkNested);
    const World akWorlds[] = {
        { "a diamond of 62 stages before a hall of 1,000 meshes", MakeDiamond(62, 1000),
          Vector3::ZERO, Vector3::UNIT_Z, true },
        { "two rooms with 8,000 doorways each way", MakeRoomsInARow(2, 8000), Vector3::ZERO,
          Vector3::UNIT_Z, true },
        { "three rooms in a row with 1,000 doorways each way", MakeRoomsInARow(3, 1000),
          Vector3::ZERO, Vector3::UNIT_Z, true },
        { "regions nested 990 levels deep", spkNestedHolder, Vector3::ZERO, Vector3::UNIT_Z,
          true },
        { "60 x 60 rooms with wide square doorways", oOpenBlock(60, 1, 4),
          Vector3(1.0f, 1.0f, 5.0f), Vector3(1.0f, 1.0f, 0.0f), false },
        { "12 x 12 x 12 rooms with wide doorways of 40 vertices", oOpenBlock(12, 12, 40),
          Vector3(1.0f, 1.0f, 1.0f), Vector3(1.0f, 1.0f, 1.0f), false },
    };
    for (const World& rkWorld : akWorlds)
    {
        SCOPED_TRACE(rkWorld.acLabel);
        WorkCounter kRenderer(rkWorld.spkWorld);
        kRenderer.SetCamera(MakeUprightCamera(rkWorld.kEye, rkWorld.kDirection, 1000.0f));
        ConvexRegion* pkStart = DynamicCast<ConvexRegion>(rkWorld.spkWorld->GetChildAt(0));
        const bool bBounded = kRenderer.DrawAfresh(pkStart);
        EXPECT_TRUE(bBounded) << kRenderer.Work();
        EXPECT_LE(kRenderer.m_kMeshes.size(), 40000u);
        if (bBounded && rkWorld.bAllInView)
        {
            std::vector<ConvexRegion*> kRegions;
            CollectRegions(rkWorld.spkWorld, kRegions);
            std::set<const void*> kDrawn(kRenderer.m_kMeshes.begin(), kRenderer.m_kMeshes.end());
            for (ConvexRegion* pkRegion : kRegions)
                EXPECT_EQ(1u, kDrawn.count(pkRegion->GetChildAt(3)));
        }
    }
}

TEST(ConvexRegion, ARegionEnteredAlongTooManyPathsIsDrawnOnceMoreWithAllBeyondItThenSkipped)
{
    // A room with 40 doorways into a hall, which leads on through a
    // corridor of three rooms, every doorway straight ahead. The hall and
    // the corridor are drawn along as many paths as a draw takes into a
    // region; then once more, the rooms seen beyond a room before it as
    // along the paths; and the hall's other doorways lead nowhere.
    SmartPointer<Node> spkRooms = MakeRoomsInARow(5, 1);
    ConvexRegion* apkRoom[5];
    for (int i = 0; i < 5; i++)
        apkRoom[i] = DynamicCast<ConvexRegion>(spkRooms->GetChildAt(i));
    // Only the ways on.
    for (int i = 1; i < 5; i++)
        apkRoom[i]->GetPortal(0)->Open() = false;
    for (int i = 1; i < 40; i++)
        apkRoom[0]->AddPortal(MakeDoorway(Vector3::UNIT_Z, Vector3::UNIT_Z, Vector3::UNIT_X,
            apkRoom[1], 1000.0f));
    MeshCounter kRenderer;
    kRenderer.SetCamera(MakeUprightCamera(Vector3::ZERO, Vector3::UNIT_Z, 1000.0f));
    kRenderer.DrawAfresh(apkRoom[0]);

    const void* apvMesh[5];
    for (int i = 0; i < 5; i++)
        apvMesh[i] = apkRoom[i]->GetChildAt(3);
    const size_t uiDraws = PortalDraw::MAX_PATHS_INTO_A_REGION + 1;
    for (int i = 1; i < 5; i++)
    {
        EXPECT_EQ(uiDraws, (size_t)std::count(kRenderer.m_kMeshes.begin(),
            kRenderer.m_kMeshes.end(), apvMesh[i])) << i;
    }
    ASSERT_EQ(4 * uiDraws + 1, kRenderer.m_kMeshes.size());
    EXPECT_TRUE(std::equal(kRenderer.m_kMeshes.end() - 5, kRenderer.m_kMeshes.end(),
        std::vector<const void*>{ apvMesh[4], apvMesh[3], apvMesh[2], apvMesh[1],
            apvMesh[0] }.begin()));
}

// A corridor drawn when asked and again when the object dies, through
// enough doorways that the camera runs out of planes and the draw keeps its
// views in the room its thread keeps; it ends the process with an error
// when a draw goes otherwise than the first, since it may die after the
// test's checks have ended.
class DrawnAtDeath
{
public:
    DrawnAtDeath ()
        : m_spkRooms(MakeRoomGrid(100, 1, [] (int iRoom, int iNeighbour) {
              return iRoom < iNeighbour; }))
    {
        m_spkRooms->UpdateSpatial(0.0f, true);
        m_kRenderer.SetCamera(MakeUprightCamera(Vector3(5.0f, 5.0f, 5.0f), Vector3::UNIT_X,
            1000.0f));
    }

    ~DrawnAtDeath ()
    {
        Use();
    }

    // The first draw is made here, not when the object is made, so that
    // what the thread keeps for its draws is made after the object.
    void Use ()
    {
        bool bDrawn = m_kRenderer.DrawAfresh(m_spkRooms->GetChildAt(0));
        if (m_kFirst.empty())
            m_kFirst = m_kRenderer.m_kMeshes;
        if (!bDrawn || m_kFirst.empty() || m_kRenderer.m_kMeshes != m_kFirst)
        {
            std::fputs("a draw at death went otherwise\n", stderr);
            std::_Exit(3);
        }
    }

private:
    SmartPointer<Node> m_spkRooms;
    MeshCounter m_kRenderer;
    std::vector<const void*> m_kFirst;
};

TEST(ConvexRegionDeathTest, DrawsRunInStaticAndThreadLocalDestructors)
{
    // A thread keeps the room of its draws' views for the next; a draw in
    // an object that dies once the thread has let it go must neither touch
    // it nor leak.
    ExpectUseAtDeathToEndCleanly<DrawnAtDeath>();
}

TEST(ConvexRegion, DrawsOfSeparateWorldsOnSeparateThreadsKeepTheirDepthBoundsApart)
{
    // Two threads draw corridors of their own again and again while a third,
    // on a small stack, draws a corridor of 3,600 rooms meanwhile and after
    // them: each of its draws goes exactly as deep as the bound lets it.
    struct Corridor
    {
        explicit Corridor (int iRooms)
            : m_spkRooms(MakeRoomGrid(iRooms, 1, [] (int iRoom, int iNeighbour) {
                  return iRoom < iNeighbour; }))
        {
            m_spkRooms->UpdateSpatial(0.0f, true);
            m_kRenderer.SetCamera(MakeUprightCamera(Vector3(5.0f, 5.0f, 5.0f), Vector3::UNIT_X,
                1000.0f));
        }

        size_t Draw ()
        {
            EXPECT_TRUE(m_kRenderer.DrawAfresh(m_spkRooms->GetChildAt(0)));
            return m_kRenderer.m_kMeshes.size();
        }

        SmartPointer<Node> m_spkRooms;
        MeshCounter m_kRenderer;
    };
    // Built here: objects and renderers are counted and listed unlocked.
    Corridor kLong(3600);
    std::vector<std::unique_ptr<Corridor>> kOthers;
    for (int i = 0; i < 2; i++)
        kOthers.emplace_back(new Corridor(100));

    std::atomic<int> kDrawing(2);
    std::vector<std::thread> kThreads;
    for (std::unique_ptr<Corridor>& rkOther : kOthers)
    {
        Corridor* pkOther = rkOther.get();
        kThreads.emplace_back([pkOther, &kDrawing] {
            for (int i = 0; i < 2000; i++)
                EXPECT_EQ((size_t)ConvexRegion::MAX_DRAW_DEPTH, pkOther->Draw());
            kDrawing--;
        });
    }
    OnStack(512 * 1024, [&] {
        int iDraws = 0;
        while (kDrawing > 0 && iDraws++ < 100000)
            ASSERT_EQ((size_t)ConvexRegion::MAX_DRAW_DEPTH, kLong.Draw()) << "draw " << iDraws;
    });
    for (std::thread& rkThread : kThreads)
        rkThread.join();
    OnStack(512 * 1024, [&] {
        EXPECT_EQ((size_t)ConvexRegion::MAX_DRAW_DEPTH, kLong.Draw());
    });
}

TEST(ConvexRegion, ADrawThatAnExceptionEndsLeavesTheNextDrawWhole)
{
    // A renderer refusing a mesh, or an allocation failing, ends draws of an
    // open grid (narrowed through its doorways), of a diamond of rooms and
    // of nested regions (regions reached along too many paths, or once the
    // budget is spent, drawn once more with all beyond them) at points all
    // along the way.
    // No region is left marked, the camera holds the planes and mask it held,
    // and the next draw hands over what an undisturbed one does.
    struct World
    {
        const char* acLabel;
        SmartPointer<Spatial> spkStart;
        SmartPointer<Camera> spkCamera;
        SmartPointer<Spatial> spkAll;
    };
    SmartPointer<Node> spkGrid = MakeRoomGridWithDoorways(6, 6, [] (int, int) { return 9.0f; });
    spkGrid->UpdateSpatial(0.0f, true);
    SmartPointer<Node> spkDiamond = MakeDiamond(8, 20);
    SmartPointer<ConvexRegion> spkNested = MakeNestedRegions(990, 15, 2);
    const World akWorlds[] = {
        { "an open grid", RoomAt(spkGrid, 6, 6, 1, Vector3(1.0f, 1.0f, 5.0f)),
          MakeUprightCamera(Vector3(1.0f, 1.0f, 5.0f), Vector3(1.0f, 1.0f, 0.0f), 1000.0f),
          (Node*)spkGrid },
        { "a diamond", spkDiamond->GetChildAt(0),
          MakeUprightCamera(Vector3::ZERO, Vector3::UNIT_Z, 1000.0f), (Node*)spkDiamond },
        { "nested regions", (ConvexRegion*)spkNested,
          MakeUprightCamera(Vector3::ZERO, Vector3::UNIT_Z, 1000.0f), (ConvexRegion*)spkNested },
    };
    for (const World& rkWorld : akWorlds)
    {
        SCOPED_TRACE(rkWorld.acLabel);
        std::vector<ConvexRegion*> kRegions;
        CollectRegions(rkWorld.spkAll, kRegions);
        MeshCounter kRenderer;
        kRenderer.SetCamera(rkWorld.spkCamera);
        rkWorld.spkCamera->ActivePlaneMask() = 0x5Au;
        ASSERT_TRUE(kRenderer.DrawAfresh(rkWorld.spkStart));
        const std::vector<const void*> kUndisturbed = kRenderer.m_kMeshes;
        auto oExpectWhole = [&] (const std::string& rkHow) {
            EXPECT_EQ(Camera::FRUSTUM_PLANES, rkWorld.spkCamera->GetCullPlaneQuantity()) << rkHow;
            EXPECT_EQ(0x5Au, rkWorld.spkCamera->ActivePlaneMask()) << rkHow;
            EXPECT_TRUE(std::none_of(kRegions.begin(), kRegions.end(),
                [] (ConvexRegion* pkRegion) { return pkRegion->Visited(); })) << rkHow;
            kRenderer.m_iRefuseAt = 0;
            ASSERT_TRUE(kRenderer.DrawAfresh(rkWorld.spkStart));
            EXPECT_TRUE(kUndisturbed == kRenderer.m_kMeshes) << rkHow;
        };

        InterruptDraws(kRenderer, rkWorld.spkStart, (int)kUndisturbed.size(), 1, oExpectWhole);
    }
}

namespace
{

// A window into a world, as a program's monitor is: drawn, it draws the
// world through a camera of its own, at the origin looking along +z, then
// gives the renderer its camera back, whatever ends that draw; then it
// draws its screen, a mesh in view, which is its bound.
class Window : public Node
{
    ZYL_DECLARE_RTTI

public:
    explicit Window (Spatial* pkWorld)
        : Node(1, 1), m_pkWorld(pkWorld),
          m_spkCamera(MakeUprightCamera(Vector3::ZERO, Vector3::UNIT_Z, 1000.0f))
    {
        AddChild(MakeMeshAround(Vector3(0.0f, 0.0f, 5.0f)));
    }

    virtual void Draw (Renderer& rkRenderer) override
    {
        {
            struct CameraBack
            {
                Renderer& m_rkRenderer;
                SmartPointer<Camera> m_spkCamera;
                ~CameraBack () { m_rkRenderer.SetCamera(m_spkCamera); }
            } kBack = { rkRenderer, rkRenderer.SetCamera(m_spkCamera) };
            rkRenderer.DrawScene(m_pkWorld);
        }
        Node::Draw(rkRenderer);
    }

    Camera* GetCamera () const { return m_spkCamera; }

private:
    // Not held: worlds show each other.
    Spatial* m_pkWorld;
    SmartPointer<Camera> m_spkCamera;
};

ZYL_IMPLEMENT_RTTI(Window, Node)

// Worlds of rooms in a row (MakeRoomsInARow), each with windows into the
// next world, the last into the first (a single world into itself), in its
// first room or in every room.
struct ShowingWorlds
{
    ShowingWorlds (int iWorlds, int iRooms, bool bWindowInEveryRoom)
        : m_iRooms(iRooms)
    {
        for (int i = 0; i < iWorlds; i++)
            m_kWorlds.push_back(MakeRoomsInARow(iRooms, 1));
        for (int i = 0; i < iWorlds; i++)
        {
            for (int j = 0; j < (bWindowInEveryRoom ? iRooms : 1); j++)
            {
                m_kWindows.push_back(new Window(m_kWorlds[(size_t)(i + 1) % m_kWorlds.size()]));
                Room(i, j)->SetChildAt(4, m_kWindows.back());
            }
            m_kWorlds[(size_t)i]->UpdateSpatial(0.0f, true);
        }
    }

    ConvexRegion* Room (int iWorld, int iRoom) const
    {
        return DynamicCast<ConvexRegion>(m_kWorlds[(size_t)iWorld]->GetChildAt(iRoom));
    }

    int m_iRooms;
    std::vector<SmartPointer<Node>> m_kWorlds;
    std::vector<Window*> m_kWindows;
};


// A row of rooms (MakeRoomsInARow) whose first room has one doorway more
// into the second than a draw takes paths into a region: a draw from the
// first room enters the rooms beyond along as many paths as it may, then
// sweeps them all.
Node* MakeRowThatDrawsSweep (int iRooms)
{
    Node* pkRow = MakeRoomsInARow(iRooms, 1);
    ConvexRegion* pkFirst = DynamicCast<ConvexRegion>(pkRow->GetChildAt(0));
    for (int i = 0; i < PortalDraw::MAX_PATHS_INTO_A_REGION; i++)
    {
        pkFirst->AddPortal(MakeDoorway(Vector3::UNIT_Z, Vector3::UNIT_Z, Vector3::UNIT_X,
            DynamicCast<ConvexRegion>(pkRow->GetChildAt(1)), 1000.0f));
    }
    pkRow->UpdateSpatial(0.0f, true);
    return pkRow;
}

// A room with windows side by side into the world.
ConvexRegion* MakeHallOfWindows (Spatial* pkWorld, int iWindows)
{
    ConvexRegion* pkHall = new ConvexRegion;
    for (int i = 0; i < iWindows; i++)
        pkHall->SetChildAt(3 + i, new Window(pkWorld));
    pkHall->UpdateSpatial(0.0f, true);
    return pkHall;
}

}

TEST(ConvexRegion, DrawsWithinDrawsEndOnThePassesStackWithBoundedWork)
{
    // Windows into worlds of rooms, drawn from the first room of the first
    // world: two worlds that show each other, and one that shows itself,
    // with a window in the first room or in every room. The draw finishes
    // on the stack every pass finishes on and draws every room and window
    // of each world. Each room drawn hands over at most two meshes; the
    // first draw draws each of its rooms along at most
    // MAX_PATHS_INTO_A_REGION paths and once more; the draws begun inside
    // it share one budget, of which each room they draw takes at least two
    // units, and beyond it draw no more than each draw still under way (as
    // many as the depth bound lets nest) draws each room once more.
    struct Case
    {
        const char* acLabel;
        int iWorlds, iRooms;
        bool bWindowInEveryRoom;
    };
    const Case akCases[] = {
        { "two worlds of four rooms that show each other, a window in the first room", 2, 4,
          false },
        { "two worlds of four rooms that show each other, a window in every room", 2, 4, true },
        { "two worlds of 16 rooms that show each other, a window in every room", 2, 16, true },
        { "a world of four rooms that shows itself, a window in the first room", 1, 4, false },
        { "a world of four rooms that shows itself, a window in every room", 1, 4, true },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        ShowingWorlds kWorlds(rkCase.iWorlds, rkCase.iRooms, rkCase.bWindowInEveryRoom);
        const int iRooms = rkCase.iWorlds * rkCase.iRooms;
        MeshCounter kRenderer(2 * (PortalDraw::MAX_PATH_WORK / 2
            + ConvexRegion::MAX_DRAW_DEPTH * iRooms
            + (PortalDraw::MAX_PATHS_INTO_A_REGION + 1) * rkCase.iRooms));
        kRenderer.SetCamera(MakeUprightCamera(Vector3::ZERO, Vector3::UNIT_Z, 1000.0f));
        bool bFinished = false;
        OnStack(PASS_STACK, [&] { bFinished = kRenderer.DrawAfresh(kWorlds.Room(0, 0)); });
        EXPECT_TRUE(bFinished);
        std::set<const void*> kDrawn(kRenderer.m_kMeshes.begin(), kRenderer.m_kMeshes.end());
        for (int i = 0; i < iRooms; i++)
        {
            EXPECT_EQ(1u, kDrawn.count(kWorlds.Room(i / rkCase.iRooms,
                i % rkCase.iRooms)->GetChildAt(3))) << "room " << i;
        }
        for (Window* pkWindow : kWorlds.m_kWindows)
            EXPECT_EQ(1u, kDrawn.count(pkWindow->GetChildAt(0)));
    }
}

TEST(ConvexRegion, ADrawWithinADrawThatAnExceptionEndsLeavesTheNextDrawWhole)
{
    // Windows into worlds: two worlds of four rooms that show each other,
    // and a room with windows into a row whose draws sweep it, drawn from
    // their first room. A renderer refusing a mesh, or an allocation
    // failing, ends the draw inside draws through the windows at points
    // all along the way. No region is left marked, every camera holds the
    // planes and mask it held, and the next draw hands over what an
    // undisturbed one does.
    struct Scene
    {
        std::vector<SmartPointer<Node>> kWorlds;
        ConvexRegion* pkStart;
    };
    struct Case
    {
        const char* acLabel;
        std::function<Scene ()> oBuild;
        // Every mesh is refused in turn, or ten spread over the draw.
        bool bEveryMesh;
    };
    auto oShowingEachOther = [] (bool bWindowInEveryRoom) -> Scene {
        ShowingWorlds kWorlds(2, 4, bWindowInEveryRoom);
        return Scene{ kWorlds.m_kWorlds, kWorlds.Room(0, 0) };
    };
    const Case akCases[] = {
        { "two worlds that show each other, a window in the first room",
          [&] { return oShowingEachOther(false); }, true },
        { "two worlds that show each other, a window in every room",
          [&] { return oShowingEachOther(true); }, false },
        { "three windows into a row whose draws sweep it", [] () -> Scene {
              SmartPointer<Node> spkRow = MakeRowThatDrawsSweep(100);
              ConvexRegion* pkHall = MakeHallOfWindows(spkRow->GetChildAt(0), 3);
              return Scene{ { spkRow, SmartPointer<Node>(pkHall) }, pkHall };
          }, false },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        const Scene kScene = rkCase.oBuild();
        std::vector<ConvexRegion*> kRegions;
        std::vector<SmartPointer<Camera>> kCameras = {
            MakeUprightCamera(Vector3::ZERO, Vector3::UNIT_Z, 1000.0f) };
        for (const SmartPointer<Node>& rspkWorld : kScene.kWorlds)
            CollectRegions(rspkWorld, kRegions);
        for (ConvexRegion* pkRegion : kRegions)
        {
            for (int i = 0; i < pkRegion->GetQuantity(); i++)
            {
                if (Window* pkWindow = DynamicCast<Window>(pkRegion->GetChildAt(i)))
                    kCameras.push_back(pkWindow->GetCamera());
            }
        }
        for (const SmartPointer<Camera>& rspkCamera : kCameras)
            rspkCamera->ActivePlaneMask() = 0x5Au;
        MeshCounter kRenderer;
        kRenderer.SetCamera(kCameras[0]);
        ASSERT_TRUE(kRenderer.DrawAfresh(kScene.pkStart));
        const std::vector<const void*> kUndisturbed = kRenderer.m_kMeshes;
        auto oExpectWhole = [&] (const std::string& rkHow) {
            EXPECT_EQ(kCameras[0], kRenderer.GetCamera()) << rkHow;
            for (const SmartPointer<Camera>& rspkCamera : kCameras)
            {
                EXPECT_EQ(Camera::FRUSTUM_PLANES, rspkCamera->GetCullPlaneQuantity()) << rkHow;
                EXPECT_EQ(0x5Au, rspkCamera->ActivePlaneMask()) << rkHow;
            }
            EXPECT_TRUE(std::none_of(kRegions.begin(), kRegions.end(),
                [] (ConvexRegion* pkRegion) { return pkRegion->Visited(); })) << rkHow;
            kRenderer.m_iRefuseAt = 0;
            ASSERT_TRUE(kRenderer.DrawAfresh(kScene.pkStart));
            EXPECT_TRUE(kUndisturbed == kRenderer.m_kMeshes) << rkHow;
        };

        const int iMeshes = (int)kUndisturbed.size();
        InterruptDraws(kRenderer, kScene.pkStart, iMeshes, rkCase.bEveryMesh ? 1 : iMeshes / 10,
            oExpectWhole);
    }
}

TEST(ConvexRegion, DrawsBegunInsideADrawShareOneBudgetForTheirPathsAndSweeps)
{
    // A room with 40 windows into a row of 8,000 rooms whose draws sweep
    // it: each window's draw enters the rooms of the row along 16 paths,
    // then sweeps every room. Each room the windows' draws draw takes at
    // least three units of the budget they share (itself and its two
    // doorways); once it is spent, the draw under way sweeps each room
    // once more and the windows after it draw nothing.
    const int iRooms = 8000;
    SmartPointer<Node> spkRow = MakeRowThatDrawsSweep(iRooms);
    SmartPointer<ConvexRegion> spkHall = MakeHallOfWindows(spkRow->GetChildAt(0), 40);
    MeshCounter kRenderer;
    kRenderer.SetCamera(MakeUprightCamera(Vector3::ZERO, Vector3::UNIT_Z, 1000.0f));
    ASSERT_TRUE(kRenderer.DrawAfresh(spkHall));
    std::set<const void*> kRowMeshes;
    for (int i = 0; i < iRooms; i++)
        kRowMeshes.insert(DynamicCast<Node>(spkRow->GetChildAt(i))->GetChildAt(3));
    EXPECT_LE(std::count_if(kRenderer.m_kMeshes.begin(), kRenderer.m_kMeshes.end(),
        [&] (const void* pvMesh) { return kRowMeshes.count(pvMesh) > 0; }),
        PortalDraw::MAX_PATH_WORK / 3 + iRooms);
    // The first window shows the whole row.
    const void* pvLast = DynamicCast<Node>(spkRow->GetChildAt(iRooms - 1))->GetChildAt(3);
    EXPECT_NE(kRenderer.m_kMeshes.end(),
        std::find(kRenderer.m_kMeshes.begin(), kRenderer.m_kMeshes.end(), pvLast));
}

TEST(ConvexRegionManager, FindsTheRegionOfALeafOnly)
{
    TwoRooms kRooms;
    struct Case
    {
        const char* acLabel;
        Vector3 kPoint;
        ConvexRegion* pkRegion;
    };
    const Case akCases[] = {
        { "below the split", Vector3(3, 0, 5), kRooms.m_spkA },
        { "above the split", Vector3(3, 0, 15), kRooms.m_spkB },
        { "on the split", Vector3(3, 0, 10), kRooms.m_spkB },
    };
    for (const Case& rkCase : akCases)
    {
        EXPECT_EQ(rkCase.pkRegion, kRooms.m_spkManager->FindContainingRegion(rkCase.kPoint))
            << rkCase.acLabel;
    }

    // A region holding a child in slot 0 is no leaf; a plain BSP leaf is no
    // region.
    kRooms.m_spkB->SetChildAt(0, MakeTriangleMesh());
    kRooms.m_spkManager->SetChildAt(2, new BspNode);
    kRooms.m_spkManager->UpdateSpatial(0.0f, true);
    EXPECT_EQ(nullptr, kRooms.m_spkManager->FindContainingRegion(Vector3(3, 0, 15)));
    EXPECT_EQ(nullptr, kRooms.m_spkManager->FindContainingRegion(Vector3(3, 0, 5)));
}

TEST(ConvexRegionManager, DrawsTheOutsideSceneWhenTheEyeIsInNoRegion)
{
    SmartPointer<ConvexRegionManager> spkManager = new ConvexRegionManager(false);
    spkManager->UpdateSpatial(0.0f, true);
    EXPECT_EQ(nullptr, spkManager->FindContainingRegion(Vector3::ZERO));
    EXPECT_EQ(nullptr, (Spatial*)spkManager->GetOutsideScene());
    EXPECT_EQ("", DrawFrom(spkManager, Vector3::ZERO, Vector3::UNIT_Z));

    spkManager->SetChildAt(1, new Probe("outside", Vector3(0, 0, 20)));
    spkManager->UpdateSpatial(0.0f, true);
    EXPECT_EQ("outside:6", DrawFrom(spkManager, Vector3::ZERO, Vector3::UNIT_Z));

    // With a region at the eye the outside scene is not drawn.
    TwoRooms kRooms;
    kRooms.m_spkManager->SetChildAt(1, new Probe("outside", Vector3(0, 0, 20)));
    kRooms.m_spkManager->UpdateSpatial(0.0f, true);
    EXPECT_EQ("b:10 a:6", DrawFrom(kRooms.m_spkManager, Vector3::ZERO, Vector3::UNIT_Z));
}

TEST(ConvexRegion, NameSearchesReachThePortalsButNotTheRoomsBehind)
{
    TwoRooms kRooms;
    Portal* pkDoor = kRooms.m_spkA->GetPortal(0);
    pkDoor->SetName("door");
    kRooms.m_spkB->GetPortal(0)->SetName("door");

    EXPECT_EQ(pkDoor, kRooms.m_spkA->FindByName("door"));
    EXPECT_EQ(nullptr, kRooms.m_spkA->FindByName("b"));
    EXPECT_EQ(nullptr, kRooms.m_spkA->FindByName("B"));
    EXPECT_EQ(nullptr, pkDoor->FindByName("B"));

    std::vector<Object*> kFound;
    kRooms.m_spkA->CollectByName("door", kFound);
    EXPECT_EQ(std::vector<Object*>{ pkDoor }, kFound);
    kFound.clear();
    kRooms.m_spkManager->CollectByName("door", kFound);
    EXPECT_EQ(2u, kFound.size());
}

TEST(ConvexRegion, UpdateCarriesThePortalsIntoTheWorld)
{
    SmartPointer<Node> spkParent = new Node(1, 1);
    spkParent->LocalTranslate() = Vector3(1.0f, 2.0f, 3.0f);
    ConvexRegion* pkRegion = new ConvexRegion;
    spkParent->AddChild(pkRegion);
    pkRegion->LocalRotate() = Matrix3(Vector3::UNIT_Z, MathConstants<float>::HALF_PI);
    pkRegion->LocalScale() = 2.0f;
    const Vector3 akVertex[2] = { Vector3(1, 0, 0), Vector3(0, 0, -1) };
    Portal* pkPortal = new Portal;
    pkPortal->SetVertices(2, akVertex);
    pkRegion->AddPortal(pkPortal);

    // Until the first update the world polygon is the model polygon.
    EXPECT_EQ(0.0f, pkPortal->GetWorldVertices()[1].X());
    EXPECT_EQ(-1.0f, pkPortal->GetWorldVertices()[1].Z());

    spkParent->UpdateSpatial(0.0f, true);
    const Vector3 akExpected[2] = { Vector3(1, 4, 3), Vector3(1, 2, 1) };
    for (int i = 0; i < 2; i++)
    {
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(akExpected[i][j], pkPortal->GetWorldVertices()[i][j], 1e-5f) << i;
    }
}

TEST(Portal, LinkToARegionThatIsGoneReadsNull)
{
    SmartPointer<Portal> spkPortal = new Portal;
    SmartPointer<ConvexRegion> spkRegion = new ConvexRegion;
    spkPortal->SetAdjacentRegion(spkRegion);
    spkPortal->Open() = true;
    spkRegion = nullptr;
    EXPECT_EQ(nullptr, spkPortal->GetAdjacentRegion());

    // A region outliving one of the portals that led into it tells only
    // the others when it goes.
    spkRegion = new ConvexRegion;
    spkPortal->SetAdjacentRegion(spkRegion);
    SmartPointer<Portal> spkOther = new Portal;
    spkOther->SetAdjacentRegion(spkRegion);
    spkPortal = nullptr;
    spkRegion = nullptr;
    EXPECT_EQ(nullptr, spkOther->GetAdjacentRegion());
}

TEST(Portal, DoorwaysMovedAndDroppedInAnyOrderLeaveEveryRegionItsOwn)
{
    // Portals leading into a few regions are moved, dropped and the regions
    // let go of at random; whenever a region goes, exactly the portals that
    // still lead into it read null.
    for (unsigned int uiSeed = 1; uiSeed <= 20; uiSeed++)
    {
        SCOPED_TRACE("seed " + std::to_string(uiSeed));
        std::mt19937 kRandom(uiSeed);
        std::vector<SmartPointer<ConvexRegion>> kRegions;
        for (int i = 0; i < 4; i++)
            kRegions.push_back(new ConvexRegion);
        std::vector<SmartPointer<Portal>> kPortals;
        std::vector<ConvexRegion*> kLeadsTo;
        auto oAnyRegion = [&] {
            return kRegions[kRandom() % kRegions.size()].operator ConvexRegion*();
        };
        for (int iStep = 0; iStep < 400; iStep++)
        {
            size_t uiPortal = kPortals.empty() ? 0 : kRandom() % kPortals.size();
            switch (kRandom() % 8)
            {
            case 0:
                if (!kPortals.empty())
                {
                    kPortals.erase(kPortals.begin() + (long)uiPortal);
                    kLeadsTo.erase(kLeadsTo.begin() + (long)uiPortal);
                }
                break;
            case 1:
            {
                size_t uiRegion = kRandom() % kRegions.size();
                ConvexRegion* pkGone = kRegions[uiRegion];
                kRegions[uiRegion] = new ConvexRegion;
                std::replace(kLeadsTo.begin(), kLeadsTo.end(), pkGone, (ConvexRegion*)nullptr);
                break;
            }
            case 2:
            case 3:
                if (!kPortals.empty())
                {
                    ConvexRegion* pkTo = kRandom() % 4 == 0 ? nullptr : oAnyRegion();
                    kPortals[uiPortal]->SetAdjacentRegion(pkTo);
                    kLeadsTo[uiPortal] = pkTo;
                }
                break;
            default:
                kPortals.push_back(new Portal);
                kLeadsTo.push_back(oAnyRegion());
                kPortals.back()->SetAdjacentRegion(kLeadsTo.back());
                break;
            }
            for (size_t i = 0; i < kPortals.size(); i++)
                ASSERT_EQ(kLeadsTo[i], kPortals[i]->GetAdjacentRegion()) << "step " << iStep;
        }
    }
}

TEST(Portal, ADoorwaySetWhileMemoryIsOutIsSetWholeOrNotAtAll)
{
    // A portal that led into no region or into another one is set to lead
    // into a region that other portals lead into, while the next allocation
    // fails. Whatever the call did, the portal must not lead into the region
    // once the region has gone.
    for (bool bLedElsewhere : { false, true })
    {
        SCOPED_TRACE(bLedElsewhere ? "led into another region" : "led nowhere");
        SmartPointer<ConvexRegion> spkRegion = new ConvexRegion;
        SmartPointer<ConvexRegion> spkElsewhere = new ConvexRegion;
        std::vector<SmartPointer<Portal>> kOthers;
        for (int i = 0; i < 4; i++)
        {
            kOthers.push_back(new Portal);
            kOthers.back()->SetAdjacentRegion(spkRegion);
        }
        SmartPointer<Portal> spkPortal = new Portal;
        if (bLedElsewhere)
            spkPortal->SetAdjacentRegion(spkElsewhere);
        try
        {
            AllocationFailure kOutOfMemory(AllocationFailure::ANY_SIZE, 1);
            spkPortal->SetAdjacentRegion(spkRegion);
        }
        catch (const std::bad_alloc&)
        {
        }
        spkRegion = nullptr;
        EXPECT_EQ(nullptr, spkPortal->GetAdjacentRegion());
        for (const SmartPointer<Portal>& rspkOther : kOthers)
            EXPECT_EQ(nullptr, rspkOther->GetAdjacentRegion());
    }
}

TEST(Portal, APortalWorldLoadedWhileMemoryRunsOutIsReleasedWhole)
{
    // Rooms in a row, each with doorways both ways and a doorway into a
    // hall; every allocation of the load fails in turn.
    std::vector<SmartPointer<ConvexRegion>> kRooms;
    SmartPointer<ConvexRegion> spkHall = new ConvexRegion;
    for (int i = 0; i < 6; i++)
    {
        kRooms.push_back(new ConvexRegion);
        kRooms.back()->AddPortal(MakeSquarePortal(10.0f, true, spkHall, true));
    }
    for (int i = 0; i + 1 < (int)kRooms.size(); i++)
    {
        kRooms[i]->AddPortal(MakeSquarePortal(10.0f, true, kRooms[i + 1], true));
        kRooms[i + 1]->AddPortal(MakeSquarePortal(10.0f, false, kRooms[i], true));
    }
    std::vector<Object*> kTop(kRooms.begin(), kRooms.end());
    kTop.push_back(spkHall);
    std::vector<char> kBytes = SaveToBytes(kTop);
    ASSERT_FALSE(kBytes.empty());

    int iLive = Object::ms_iLiveObjects;
    for (int iFailAt = 1; ; iFailAt++)
    {
        bool bLoaded = false;
        bool bFailed = false;
        {
            AllocationFailure kOutOfMemory(AllocationFailure::ANY_SIZE, iFailAt);
            try
            {
                Stream kStream;
                bLoaded = kStream.Load(kBytes.data(), (int)kBytes.size());
            }
            catch (const std::bad_alloc&)
            {
            }
            bFailed = kOutOfMemory.Count() >= iFailAt;
        }
        ASSERT_EQ(iLive, Object::ms_iLiveObjects) << "allocation " << iFailAt;
        if (!bFailed)
        {
            EXPECT_TRUE(bLoaded);
            break;
        }
    }
}

TEST(Portal, RegionNotKeptByTheStreamIsDroppedFromTheLink)
{
    // A portal alone at the top level: the region it leads into is read
    // but held by nothing.
    StreamBytes kBytes;
    kBytes.Header().Top({ 1 }, 2);
    PortalRecord(kBytes, 1, 3, 0.0f, 2);
    RegionRecord(kBytes, 2, { 1 });
    int iLive = Object::ms_iLiveObjects;
    {
        Stream kStream;
        ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
        Portal* pkPortal = DynamicCast<Portal>(kStream.GetObjectAt(0));
        ASSERT_NE(nullptr, pkPortal);
        EXPECT_EQ(nullptr, pkPortal->GetAdjacentRegion());
        EXPECT_TRUE(pkPortal->Open());
        EXPECT_EQ(3, pkPortal->GetVertexQuantity());
    }
    EXPECT_EQ(iLive, Object::ms_iLiveObjects);
}

TEST(ConvexRegion, LoadRefusesMalformedPortalsAndLinks)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* acLabel;
        std::function<void(StreamBytes&)> oRecords;
        bool bLoads;
    };
    const Case akCases[] = {
        { "a region with its door into the other", [](StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 3);
            RegionRecord(rkBytes, 1, { 2 });
            PortalRecord(rkBytes, 2, 4, 1.0f, 3);
            RegionRecord(rkBytes, 3, {});
          }, true },
        { "a region with an empty portal entry", [](StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            RegionRecord(rkBytes, 1, { 0 });
          }, true },
        { "a negative vertex count", [](StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            rkBytes.ObjectPart("TavPortal", 1).Int(-1).Byte(0).Int(0);
          }, false },
        { "more vertices than the stream holds", [](StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            rkBytes.ObjectPart("TavPortal", 1).Int(0x10000000).Byte(0).Int(0);
          }, false },
        { "a vertex that is not a number", [fNaN](StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            PortalRecord(rkBytes, 1, 3, fNaN, 0);
          }, false },
        { "a door into a plain node", [](StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            PortalRecord(rkBytes, 1, 3, 0.0f, 2);
            NodeRecord(rkBytes, 2, 1, {});
          }, false },
        { "a door into a plain BSP node", [](StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            PortalRecord(rkBytes, 1, 3, 0.0f, 2);
            rkBytes.ObjectPart("TavBspNode", 2);
            SpatialPart(rkBytes);
            rkBytes.Int(0).Int(0).Float(0.0f).Float(0.0f).Float(1.0f).Float(0.0f);
          }, false },
        { "a portal entry that is a node", [](StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            RegionRecord(rkBytes, 1, { 2 });
            NodeRecord(rkBytes, 2, 1, {});
          }, false },
        { "a negative portal count", [](StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            RegionRecord(rkBytes, 1, {}, -2);
          }, false },
        { "more portals than the stream holds", [](StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            RegionRecord(rkBytes, 1, {}, 0x40000000);
          }, false },
    };
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        kBytes.Header();
        rkCase.oRecords(kBytes);
        EXPECT_EQ(rkCase.bLoads, LoadsCleanly(kBytes)) << rkCase.acLabel;
    }
}
