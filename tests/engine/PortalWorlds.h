#ifndef PORTALWORLDS_H
#define PORTALWORLDS_H

// Portal worlds as indoor scenes make them: rooms (convex regions with a
// mesh each) joined by doorways.
#include "ZylConvexRegion.h"
#include "ZylNode.h"
#include <functional>

// An open square doorway of side 2 about the centre, in the plane across
// rkInto (the way it leads) spanned by rkAcross and rkInto x rkAcross,
// wound so that it is seen through from the side it leads away from.
Zyl::Portal* MakeDoorway (const Zyl::Vector3& rkCenter, const Zyl::Vector3& rkInto,
    const Zyl::Vector3& rkAcross, Zyl::ConvexRegion* pkTo);

// Rooms on a grid, the children of one node, room (i, j) being child
// i + j * iColumns: a region spanning [10i, 10i + 10] x [10j, 10j + 10] x
// [0, 10] with a mesh at its centre, and a doorway in the middle of each
// wall into a neighbour for which oHasDoorway (room, neighbour) holds.
Zyl::Node* MakeRoomGrid (int iColumns, int iRows,
    const std::function<bool (int, int)>& oHasDoorway);

// The grid with a doorway each way between any two neighbours.
Zyl::Node* MakeRoomGrid (int iColumns, int iRows);

// Rooms each with a doorway into one hall, the node's last child.
Zyl::Node* MakeDoorwaysIntoOneHall (int iRooms);

#endif
