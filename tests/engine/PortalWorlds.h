#ifndef PORTALWORLDS_H
#define PORTALWORLDS_H

// Portal worlds as indoor scenes make them: rooms (convex regions with a
// mesh each) joined by doorways.
#include "ZylCamera.h"
#include "ZylConvexRegion.h"
#include "ZylNode.h"
#include <functional>

// An open square doorway of the given side about the centre, in the plane
// across rkInto (the way it leads) spanned by rkAcross (a unit vector) and
// rkInto x rkAcross, wound so that it is seen through from the side it
// leads away from.
Zyl::Portal* MakeDoorway (const Zyl::Vector3& rkCenter, const Zyl::Vector3& rkInto,
    const Zyl::Vector3& rkAcross, Zyl::ConvexRegion* pkTo, float fSide = 2.0f);

// Rooms on a grid, the children of one node, room (i, j) being child
// i + j * iColumns: a region spanning [10i, 10i + 10] x [10j, 10j + 10] x
// [0, 10] with a mesh whose bound holds the whole room (so it is drawn
// wherever any of the room is in view), and in the middle of each wall a
// square doorway from the room into the neighbour of side oDoorwaySide
// (room, neighbour), none where that is 0.
Zyl::Node* MakeRoomGridWithDoorways (int iColumns, int iRows,
    const std::function<float (int, int)>& oDoorwaySide);

// The grid with doorways of side 2 from each room into the neighbours for
// which oHasDoorway (room, neighbour) holds.
Zyl::Node* MakeRoomGrid (int iColumns, int iRows,
    const std::function<bool (int, int)>& oHasDoorway);

// The grid with a doorway each way between any two neighbours.
Zyl::Node* MakeRoomGrid (int iColumns, int iRows);

// The room of the grid that holds the point, or null outside the grid.
Zyl::ConvexRegion* RoomAt (Zyl::Node* pkGrid, int iColumns, int iRows,
    const Zyl::Vector3& rkPoint);

// Rooms each with a doorway into one hall, the node's last child.
Zyl::Node* MakeDoorwaysIntoOneHall (int iRooms);

// A camera at the eye looking along the direction, upright (its up vector in
// the plane of the direction and +z, or of +y where it looks along z),
// through a frustum with near 1 and the far plane and extents given.
Zyl::Camera* MakeUprightCamera (const Zyl::Vector3& rkEye, const Zyl::Vector3& rkDirection,
    float fFar, float fLeft = -1.0f, float fRight = 1.0f, float fTop = 1.0f,
    float fBottom = -1.0f);

// A chain of iDepth nodes with a region every iEvery levels from the first:
// each region holds a mesh in view and the rest of the chain, and has open
// doorways into a region above it (but the first), one below it (but the
// last) and itself, the first two chosen at random from the seed. All doorways are the same square, straight ahead of an eye at the
// origin looking along +z, and cover its whole view when it sees 90
// degrees each way: every doorway is in view of every region.
Zyl::ConvexRegion* MakeNestedRegions (int iDepth, int iEvery, unsigned int uiSeed);

#endif
