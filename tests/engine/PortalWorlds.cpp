#include "PortalWorlds.h"
#include "SceneFixtures.h"

using namespace Zyl;

Portal* MakeDoorway (const Vector3& rkCenter, const Vector3& rkInto, const Vector3& rkAcross,
    ConvexRegion* pkTo)
{
    // Going round the square from -U - V through -U + V, the turns point
    // against the way the doorway leads, as the culling planes need.
    Vector3 kU = rkAcross, kV = rkInto.Cross(rkAcross);
    const Vector3 akVertex[4] = { rkCenter - kU - kV, rkCenter - kU + kV,
        rkCenter + kU + kV, rkCenter + kU - kV };
    Portal* pkPortal = new Portal;
    pkPortal->SetVertices(4, akVertex);
    pkPortal->SetAdjacentRegion(pkTo);
    pkPortal->Open() = true;
    return pkPortal;
}

Node* MakeRoomGrid (int iColumns, int iRows, const std::function<bool (int, int)>& oHasDoorway)
{
    Node* pkRooms = new Node(iColumns * iRows, 1);
    for (int j = 0; j < iRows; j++)
    {
        for (int i = 0; i < iColumns; i++)
        {
            ConvexRegion* pkRoom = new ConvexRegion;
            pkRoom->SetChildAt(1, MakeMeshAround(Vector3(10.0f * i + 5.0f, 10.0f * j + 5.0f,
                5.0f)));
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
        if (oHasDoorway(iRoom, iNeighbour))
            pkRoom->AddPortal(MakeDoorway(rkWall, rkInto, rkAcross, pkNeighbour));
        if (oHasDoorway(iNeighbour, iRoom))
            pkNeighbour->AddPortal(MakeDoorway(rkWall, -rkInto, rkAcross, pkRoom));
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
