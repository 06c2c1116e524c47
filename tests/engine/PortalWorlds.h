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

// The same with iVertices vertices on the circle of the given radius about
// the centre, the first at the angle fTurn from rkAcross.
Zyl::Portal* MakeRoundDoorway (const Zyl::Vector3& rkCenter, const Zyl::Vector3& rkInto,
    const Zyl::Vector3& rkAcross, Zyl::ConvexRegion* pkTo, float fRadius, int iVertices,
    float fTurn);

// The wall between two neighbouring rooms of a grid, as a doorway through
// it is made: its middle, the way from the room into the neighbour and a
// unit vector across.
struct GridWall
{
    Zyl::Vector3 m_kCenter, m_kInto, m_kAcross;
};

// Rooms on a grid of columns, rows and layers, the children of one node,
// room (i, j, k) being child i + j * iColumns + k * iColumns * iRows: a
// region spanning [10i, 10i + 10] x [10j, 10j + 10] x [10k, 10k + 10] with
// a mesh whose bound holds the whole room (so it is drawn wherever any of
// the room is in view), and on each wall between neighbours the doorway
// that oDoorway (room, neighbour, wall) makes for the room, set to lead
// into the neighbour; none where that is null.
Zyl::Node* MakeRoomBlock (int iColumns, int iRows, int iLayers,
    const std::function<Zyl::Portal* (int, int, const GridWall&)>& oDoorway);

// The block of one layer with a square doorway in the middle of each wall
// from the room into the neighbour of side oDoorwaySide (room, neighbour),
// none where that is 0.
Zyl::Node* MakeRoomGridWithDoorways (int iColumns, int iRows,
    const std::function<float (int, int)>& oDoorwaySide);

// The grid with doorways of side 2 from each room into the neighbours for
// which oHasDoorway (room, neighbour) holds.
Zyl::Node* MakeRoomGrid (int iColumns, int iRows,
    const std::function<bool (int, int)>& oHasDoorway);

// The grid with a doorway each way between any two neighbours.
Zyl::Node* MakeRoomGrid (int iColumns, int iRows);

// The room of the block that holds the point, or null outside the block.
Zyl::ConvexRegion* RoomAt (Zyl::Node* pkBlock, int iColumns, int iRows, int iLayers,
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
// last) and itself, the first two chosen at random from the seed. All the
// doorways of these worlds are the same square, straight ahead of an eye
// at the origin looking along +z, and cover its whole view when it sees 90
// degrees each way: every doorway is in view of every region.
Zyl::ConvexRegion* MakeNestedRegions (int iDepth, int iEvery, unsigned int uiSeed);

// Rooms in a row, the children of one node, the first first, each with a
// mesh in view, iDoorways doorways into the next room and as many back
// into the room before.
Zyl::Node* MakeRoomsInARow (int iRooms, int iDoorways);

// A diamond: the first room leads into both rooms of a stage, each room of
// a stage into both rooms of the next, and the rooms of the last of
// iStages stages into a hall. The hall holds iHallMeshes meshes in view,
// every room before it one. The children of one node, the first room
// first.
Zyl::Node* MakeDiamond (int iStages, int iHallMeshes);

#endif
