/*
 * Builds portal scenes for engine tests: grids and blocks of box rooms, a fan of rooms into one
 * hall, nested chains of regions, and rows and diamonds of rooms, plus an upright camera to view
 * them. Every doorway comes from MakeDoorway or MakeRoundDoorway and is open when made. It gets
 * its target either at once or, in MakeRoomBlock, from the join step after the caller's doorway
 * callback returns. The grid makers stack: MakeRoomGrid turns yes or no into side 2 or 0,
 * MakeRoomGridWithDoorways turns a side into a square doorway, and MakeRoomBlock lays out the
 * rooms and asks for each doorway.
 */
#include "PortalWorlds.h"
#include "SceneFixtures.h"
#include "ZylMath.h"
#include <cmath>
#include <random>
#include <vector>

using namespace Zyl;

Portal* MakeDoorway (const Vector3& rkCenter, const Vector3& rkInto, const Vector3& rkAcross,
    ConvexRegion* pkTo, float fSide)
{
    // Going round the square from -U - V through -U + V, the turns point
    // against the way the doorway leads, as the culling planes need.
    Vector3 kU = 0.5f * fSide * rkAcross, kV = 0.5f * fSide * rkInto.Cross(rkAcross);
    // With centre (0, 0, 10), rkInto +z, rkAcross +x and side 2, kU is (1, 0, 0) and kV is z x x =
    // (0, 1, 0), so the corners are (-1, -1, 10), (-1, 1, 10), (1, 1, 10), (1, -1, 10).
    const Vector3 akVertex[4] = { rkCenter - kU - kV, rkCenter - kU + kV,
        rkCenter + kU + kV, rkCenter + kU - kV };
    Portal* pkPortal = new Portal;
    pkPortal->SetVertices(4, akVertex);
    pkPortal->SetAdjacentRegion(pkTo);
    pkPortal->Open() = true;
    return pkPortal;
}

Portal* MakeRoundDoorway (const Vector3& rkCenter, const Vector3& rkInto,
    const Vector3& rkAcross, ConvexRegion* pkTo, float fRadius, int iVertices, float fTurn)
{
    // Turning from rkAcross away from rkInto x rkAcross, as the square does.
    const Vector3 kV = rkInto.Cross(rkAcross);
    std::vector<Vector3> kVertices;
    for (int i = 0; i < iVertices; i++)
    {
        // The angle falls by 2π / iVertices per vertex, so the points go round the same way as the
        // square's; with fTurn 0 and 4 vertices they sit at 0, -90, -180 and -270 degrees from
        // rkAcross.
        const float fAngle = fTurn - MathConstants<float>::TWO_PI * (float)i / (float)iVertices;
        kVertices.push_back(rkCenter + fRadius * (std::cos(fAngle) * rkAcross
            + std::sin(fAngle) * kV));
    }
    Portal* pkPortal = new Portal;
    pkPortal->SetVertices(iVertices, kVertices.data());
    pkPortal->SetAdjacentRegion(pkTo);
    pkPortal->Open() = true;
    return pkPortal;
}

Node* MakeRoomBlock (int iColumns, int iRows, int iLayers,
    const std::function<Portal* (int, int, const GridWall&)>& oDoorway)
{
    Node* pkRooms = new Node(iColumns * iRows * iLayers, 1);
    for (int k = 0; k < iLayers; k++)
    {
        for (int j = 0; j < iRows; j++)
        {
            // Rooms are appended with i fastest, then j, then k, the same order in which iRoom
            // counts below, so child index and grid position agree.
            for (int i = 0; i < iColumns; i++)
            {
                // Its bound is the box of its corners, the room.
                const Vector3 kCorner(10.0f * i, 10.0f * j, 10.0f * k);
                ConvexRegion* pkRoom = new ConvexRegion;
                pkRoom->SetChildAt(1, MakeTriangleMesh(kCorner, kCorner + Vector3(10.0f, 10.0f,
                    10.0f), kCorner + Vector3(5.0f, 5.0f, 5.0f)));
                pkRooms->AddChild(pkRoom);
            }
        }
    }
    // Each wall between neighbours has its doorways, one for each way
    // allowed: the room's into the neighbour first.
    auto oJoin = [&] (int iRoom, int iNeighbour, const GridWall& rkWall)
    {
        ConvexRegion* pkRoom = DynamicCast<ConvexRegion>(pkRooms->GetChildAt(iRoom));
        ConvexRegion* pkNeighbour = DynamicCast<ConvexRegion>(pkRooms->GetChildAt(iNeighbour));
        // The callback may return null to leave this side of the wall without a doorway; whatever
        // target the doorway was made with is replaced by the neighbour here.
        if (Portal* pkDoorway = oDoorway(iRoom, iNeighbour, rkWall))
        {
            pkRoom->AddPortal(pkDoorway);
            pkDoorway->SetAdjacentRegion(pkNeighbour);
        }
        // The way back keeps the centre and rkAcross but negates the direction, so rkInto x
        // rkAcross flips too, and a square made from it is wound the other way, seen through from
        // the neighbour's side.
        const GridWall kBack = { rkWall.m_kCenter, -rkWall.m_kInto, rkWall.m_kAcross };
        if (Portal* pkDoorway = oDoorway(iNeighbour, iRoom, kBack))
        {
            pkNeighbour->AddPortal(pkDoorway);
            pkDoorway->SetAdjacentRegion(pkRoom);
        }
    };
    const int iLayer = iColumns * iRows;
    for (int k = 0; k < iLayers; k++)
    {
        for (int j = 0; j < iRows; j++)
        {
            for (int i = 0; i < iColumns; i++)
            {
                // For a 3 x 2 x 2 block, room (1, 1, 1) is 1 + 3 + 6 = 10, and its +x, +y and +z
                // neighbours are 11, 13 and 16.
                const int iRoom = i + j * iColumns + k * iLayer;
                const Vector3 kMiddle(10.0f * i + 5.0f, 10.0f * j + 5.0f, 10.0f * k + 5.0f);
                // Only the +x, +y and +z walls are joined from each room, so each shared wall is
                // visited once and both directions come from that single oJoin call; rooms on the
                // far faces of the block have no neighbour there.
                if (i + 1 < iColumns)
                {
                    oJoin(iRoom, iRoom + 1, { kMiddle + Vector3(5.0f, 0.0f, 0.0f),
                        Vector3::UNIT_X, Vector3::UNIT_Z });
                }
                if (j + 1 < iRows)
                {
                    oJoin(iRoom, iRoom + iColumns, { kMiddle + Vector3(0.0f, 5.0f, 0.0f),
                        Vector3::UNIT_Y, Vector3::UNIT_Z });
                }
                if (k + 1 < iLayers)
                {
                    // The z wall uses +x as its across vector because it must lie in the wall's
                    // plane; z x x gives +y as the square's other side.
                    oJoin(iRoom, iRoom + iLayer, { kMiddle + Vector3(0.0f, 0.0f, 5.0f),
                        Vector3::UNIT_Z, Vector3::UNIT_X });
                }
            }
        }
    }
    return pkRooms;
}

Node* MakeRoomGridWithDoorways (int iColumns, int iRows,
    const std::function<float (int, int)>& oDoorwaySide)
{
    return MakeRoomBlock(iColumns, iRows, 1,
        [&] (int iRoom, int iNeighbour, const GridWall& rkWall) -> Portal* {
            // Side 0 means no doorway; any other side makes a square with no target, which oJoin
            // then points at the neighbour.
            const float fSide = oDoorwaySide(iRoom, iNeighbour);
            return fSide != 0.0f ? MakeDoorway(rkWall.m_kCenter, rkWall.m_kInto,
                rkWall.m_kAcross, nullptr, fSide) : nullptr;
        });
}

Node* MakeRoomGrid (int iColumns, int iRows, const std::function<bool (int, int)>& oHasDoorway)
{
    return MakeRoomGridWithDoorways(iColumns, iRows, [&] (int iRoom, int iNeighbour) {
        // True becomes side 2, the default size of MakeDoorway, and false becomes 0, which drops
        // the doorway.
        return oHasDoorway(iRoom, iNeighbour) ? 2.0f : 0.0f;
    });
}

Node* MakeRoomGrid (int iColumns, int iRows)
{
    return MakeRoomGrid(iColumns, iRows, [] (int, int) { return true; });
}

Node* MakeDoorwaysIntoOneHall (int iRooms)
{
    // Room for the iRooms rooms plus the hall, which is added last and so is child iRooms.
    Node* pkNode = new Node(iRooms + 1, 1);
    ConvexRegion* pkHall = new ConvexRegion;
    for (int i = 0; i < iRooms; i++)
    {
        ConvexRegion* pkRoom = new ConvexRegion;
        // Every room's doorway is the same side-2 square at z = 10 facing +z, with the hall as
        // target; the hall itself gets no doorways.
        pkRoom->AddPortal(MakeDoorway(Vector3(0.0f, 0.0f, 10.0f), Vector3::UNIT_Z,
            Vector3::UNIT_X, pkHall));
        pkNode->AddChild(pkRoom);
    }
    pkNode->AddChild(pkHall);
    return pkNode;
}

ConvexRegion* RoomAt (Node* pkBlock, int iColumns, int iRows, int iLayers,
    const Vector3& rkPoint)
{
    // Flooring gives each room its lower faces: x = 10 falls in column 1, and x = -0.5 gives -1
    // and so null. In a 3 x 2 x 1 block, the point (25, 3, 0) is room 2.
    const int i = (int)std::floor(rkPoint.X() / 10.0f), j = (int)std::floor(rkPoint.Y() / 10.0f),
        k = (int)std::floor(rkPoint.Z() / 10.0f);
    if (i < 0 || i >= iColumns || j < 0 || j >= iRows || k < 0 || k >= iLayers)
        return nullptr;
    return DynamicCast<ConvexRegion>(pkBlock->GetChildAt(i + j * iColumns
        + k * iColumns * iRows));
}

Camera* MakeUprightCamera (const Vector3& rkEye, const Vector3& rkDirection, float fFar,
    float fLeft, float fRight, float fTop, float fBottom)
{
    Vector3 kDirection = rkDirection;
    kDirection.Normalize();
    // For nearly vertical directions (|z| ≥ 0.9), +z would be almost parallel to the view and its
    // cross product near zero, so +y is the reference instead.
    const Vector3& rkUpward = std::fabs(kDirection.Z()) < 0.9f ? Vector3::UNIT_Z : Vector3::UNIT_Y;
    // For direction +x with +z as reference, kLeft is z x x = +y, and the third axis, direction x
    // left, is x x y = +z.
    Vector3 kLeft = rkUpward.Cross(kDirection);
    kLeft.Normalize();
    Camera* pkCamera = new Camera;
    pkCamera->SetFrustum(1.0f, fFar, fLeft, fRight, fTop, fBottom);
    pkCamera->SetFrame(rkEye, kLeft, kDirection.Cross(kLeft), kDirection);
    return pkCamera;
}

namespace
{

// The square that covers the whole view of an eye at the origin looking
// along +z, at most 90 degrees each way.
Portal* MakeDoorwayAhead (ConvexRegion* pkTo)
{
    return MakeDoorway(Vector3::UNIT_Z, Vector3::UNIT_Z, Vector3::UNIT_X, pkTo, 1000.0f);
}

// Its meshes are in slots 3 on: a region keeps slots 0 and 2 empty.
ConvexRegion* MakeRoomInView (int iMeshes = 1)
{
    ConvexRegion* pkRoom = new ConvexRegion;
    for (int i = 0; i < iMeshes; i++)
        pkRoom->SetChildAt(3 + i, MakeMeshAround(Vector3(0.0f, 0.0f, 5.0f)));
    return pkRoom;
}

}

ConvexRegion* MakeNestedRegions (int iDepth, int iEvery, unsigned int uiSeed)
{
    std::vector<ConvexRegion*> kRegions;
    Node* pkAbove = nullptr;
    ConvexRegion* pkFirst = nullptr;
    for (int iLevel = 0; iLevel < iDepth; iLevel++)
    {
        Node* pkNode;
        // iEvery must be positive. Level 0 is always a region, so pkFirst is a region whenever
        // iDepth is positive and null otherwise; with iDepth 7 and iEvery 3, the regions are at
        // levels 0, 3 and 6, with plain nodes between.
        if (iLevel % iEvery == 0)
        {
            kRegions.push_back(MakeRoomInView());
            pkNode = kRegions.back();
        }
        else
        {
            pkNode = new Node(1, 1);
        }
        if (pkAbove)
            pkAbove->SetChildAt(1, pkNode);
        else
            pkFirst = DynamicCast<ConvexRegion>(pkNode);
        pkAbove = pkNode;
    }

    std::mt19937 kRandom(uiSeed);
    const int iRegions = (int)kRegions.size();
    auto oDoorway = [&] (int iRegion, int iTo)
    {
        kRegions[(size_t)iRegion]->AddPortal(MakeDoorwayAhead(kRegions[(size_t)iTo]));
    };
    for (int iRegion = 0; iRegion < iRegions; iRegion++)
    {
        // A region above (a lower index) is drawn from [0, iRegion - 1] and one below from
        // [iRegion + 1, iRegions - 1]. The draws happen in this order, region by region, so a seed
        // always gives the same doorways; each modulus is at least 1 where it is used.
        if (iRegion > 0)
            oDoorway(iRegion, (int)(kRandom() % (unsigned int)iRegion));
        if (iRegion + 1 < iRegions)
        {
            oDoorway(iRegion, iRegion + 1
                + (int)(kRandom() % (unsigned int)(iRegions - iRegion - 1)));
        }
        oDoorway(iRegion, iRegion);
    }
    if (pkFirst)
        pkFirst->UpdateSpatial(0.0f, true);
    return pkFirst;
}

Node* MakeRoomsInARow (int iRooms, int iDoorways)
{
    Node* pkRooms = new Node(iRooms, 1);
    for (int i = 0; i < iRooms; i++)
        pkRooms->AddChild(MakeRoomInView());
    // Doorways are added in pairs, forward then back, so an inner room ends with 2 * iDoorways
    // doorways and each end room with iDoorways; with fewer than two rooms there are none.
    for (int i = 0; i + 1 < iRooms; i++)
    {
        ConvexRegion* pkRoom = DynamicCast<ConvexRegion>(pkRooms->GetChildAt(i));
        ConvexRegion* pkNext = DynamicCast<ConvexRegion>(pkRooms->GetChildAt(i + 1));
        for (int j = 0; j < iDoorways; j++)
        {
            pkRoom->AddPortal(MakeDoorwayAhead(pkNext));
            pkNext->AddPortal(MakeDoorwayAhead(pkRoom));
        }
    }
    pkRooms->UpdateSpatial(0.0f, true);
    return pkRooms;
}

Node* MakeDiamond (int iStages, int iHallMeshes)
{
    // The first room, two per stage and the hall: 2 * iStages + 2 children.
    Node* pkRooms = new Node(2 * iStages + 2, 1);
    std::vector<ConvexRegion*> kStage = { MakeRoomInView() };
    pkRooms->AddChild(kStage[0]);
    // The loop runs iStages + 1 times, and its last pass makes the hall; with iStages 0 the first
    // room leads straight into the hall.
    for (int iStage = 0; iStage <= iStages; iStage++)
    {
        std::vector<ConvexRegion*> kNext;
        if (iStage < iStages)
            kNext = { MakeRoomInView(), MakeRoomInView() };
        else
            kNext = { MakeRoomInView(iHallMeshes) };
        // Each room of a stage gets one doorway into each room of the next, so with iStages 2
        // there are 2 x 2 = 4 distinct paths from the first room into the hall, and 2^iStages in
        // general.
        for (ConvexRegion* pkRoom : kStage)
        {
            for (ConvexRegion* pkNext : kNext)
                pkRoom->AddPortal(MakeDoorwayAhead(pkNext));
        }
        for (ConvexRegion* pkNext : kNext)
            pkRooms->AddChild(pkNext);
        kStage = kNext;
    }
    pkRooms->UpdateSpatial(0.0f, true);
    return pkRooms;
}
