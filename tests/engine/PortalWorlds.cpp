#include "PortalWorlds.h"
#include "SceneFixtures.h"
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
    const Vector3 akVertex[4] = { rkCenter - kU - kV, rkCenter - kU + kV,
        rkCenter + kU + kV, rkCenter + kU - kV };
    Portal* pkPortal = new Portal;
    pkPortal->SetVertices(4, akVertex);
    pkPortal->SetAdjacentRegion(pkTo);
    pkPortal->Open() = true;
    return pkPortal;
}

Node* MakeRoomGridWithDoorways (int iColumns, int iRows,
    const std::function<float (int, int)>& oDoorwaySide)
{
    Node* pkRooms = new Node(iColumns * iRows, 1);
    for (int j = 0; j < iRows; j++)
    {
        for (int i = 0; i < iColumns; i++)
        {
            // Its bound is the box of its corners, the room.
            const Vector3 kCorner(10.0f * i, 10.0f * j, 0.0f);
            ConvexRegion* pkRoom = new ConvexRegion;
            pkRoom->SetChildAt(1, MakeTriangleMesh(kCorner, kCorner + Vector3(10.0f, 10.0f,
                10.0f), kCorner + Vector3(5.0f, 5.0f, 5.0f)));
            pkRooms->AddChild(pkRoom);
        }
    }
    // Each wall between neighbours (i, j) and (i + 1, j) or (i, j + 1) has
    // its doorways, one for each way allowed.
    auto oJoin = [&] (int iRoom, int iNeighbour, const Vector3& rkWall, const Vector3& rkInto,
        const Vector3& rkAcross)
    {
        ConvexRegion* pkRoom = DynamicCast<ConvexRegion>(pkRooms->GetChildAt(iRoom));
        ConvexRegion* pkNeighbour = DynamicCast<ConvexRegion>(pkRooms->GetChildAt(iNeighbour));
        if (float fSide = oDoorwaySide(iRoom, iNeighbour))
            pkRoom->AddPortal(MakeDoorway(rkWall, rkInto, rkAcross, pkNeighbour, fSide));
        if (float fSide = oDoorwaySide(iNeighbour, iRoom))
            pkNeighbour->AddPortal(MakeDoorway(rkWall, -rkInto, rkAcross, pkRoom, fSide));
    };
    for (int j = 0; j < iRows; j++)
    {
        for (int i = 0; i < iColumns; i++)
        {
            int iRoom = i + j * iColumns;
            if (i + 1 < iColumns)
            {
                oJoin(iRoom, iRoom + 1, Vector3(10.0f * i + 10.0f, 10.0f * j + 5.0f, 5.0f),
                    Vector3::UNIT_X, Vector3::UNIT_Z);
            }
            if (j + 1 < iRows)
            {
                oJoin(iRoom, iRoom + iColumns, Vector3(10.0f * i + 5.0f, 10.0f * j + 10.0f,
                    5.0f), Vector3::UNIT_Y, Vector3::UNIT_Z);
            }
        }
    }
    return pkRooms;
}

Node* MakeRoomGrid (int iColumns, int iRows, const std::function<bool (int, int)>& oHasDoorway)
{
    return MakeRoomGridWithDoorways(iColumns, iRows, [&] (int iRoom, int iNeighbour) {
        return oHasDoorway(iRoom, iNeighbour) ? 2.0f : 0.0f;
    });
}

Node* MakeRoomGrid (int iColumns, int iRows)
{
    return MakeRoomGrid(iColumns, iRows, [] (int, int) { return true; });
}

Node* MakeDoorwaysIntoOneHall (int iRooms)
{
    Node* pkNode = new Node(iRooms + 1, 1);
    ConvexRegion* pkHall = new ConvexRegion;
    for (int i = 0; i < iRooms; i++)
    {
        ConvexRegion* pkRoom = new ConvexRegion;
        pkRoom->AddPortal(MakeDoorway(Vector3(0.0f, 0.0f, 10.0f), Vector3::UNIT_Z,
            Vector3::UNIT_X, pkHall));
        pkNode->AddChild(pkRoom);
    }
    pkNode->AddChild(pkHall);
    return pkNode;
}

ConvexRegion* RoomAt (Node* pkGrid, int iColumns, int iRows, const Vector3& rkPoint)
{
    const int i = (int)std::floor(rkPoint.X() / 10.0f), j = (int)std::floor(rkPoint.Y() / 10.0f);
    if (i < 0 || i >= iColumns || j < 0 || j >= iRows)
        return nullptr;
    return DynamicCast<ConvexRegion>(pkGrid->GetChildAt(i + j * iColumns));
}

Camera* MakeUprightCamera (const Vector3& rkEye, const Vector3& rkDirection, float fFar,
    float fLeft, float fRight, float fTop, float fBottom)
{
    Vector3 kDirection = rkDirection;
    kDirection.Normalize();
    const Vector3& rkUpward = std::fabs(kDirection.Z()) < 0.9f ? Vector3::UNIT_Z : Vector3::UNIT_Y;
    Vector3 kLeft = rkUpward.Cross(kDirection);
    kLeft.Normalize();
    Camera* pkCamera = new Camera;
    pkCamera->SetFrustum(1.0f, fFar, fLeft, fRight, fTop, fBottom);
    pkCamera->SetFrame(rkEye, kLeft, kDirection.Cross(kLeft), kDirection);
    return pkCamera;
}

ConvexRegion* MakeNestedRegions (int iDepth, int iEvery, unsigned int uiSeed)
{
    std::vector<ConvexRegion*> kRegions;
    Node* pkAbove = nullptr;
    ConvexRegion* pkFirst = nullptr;
    for (int iLevel = 0; iLevel < iDepth; iLevel++)
    {
        Node* pkNode;
        if (iLevel % iEvery == 0)
        {
            kRegions.push_back(new ConvexRegion);
            pkNode = kRegions.back();
            pkNode->SetChildAt(3, MakeMeshAround(Vector3(0.0f, 0.0f, 5.0f)));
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
        kRegions[(size_t)iRegion]->AddPortal(MakeDoorway(Vector3(0.0f, 0.0f, 1.0f),
            Vector3::UNIT_Z, Vector3::UNIT_X, kRegions[(size_t)iTo], 1000.0f));
    };
    for (int iRegion = 0; iRegion < iRegions; iRegion++)
    {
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
