#ifndef LINKRUNS_H
#define LINKRUNS_H

// Scenes whose runs of links are as long as a stream may build them, or
// longer, through every kind of link: the run tests load them and run every
// pass over them, and the stack benchmark measures what each pass takes.
#include "ZylCamera.h"
#include "ZylNode.h"
#include <functional>
#include <vector>

// A run of objects linked one behind the other, iLength long as the load
// counts it, from seed uiSeed; the seeds favour each kind of link in turn,
// or none. Its top-level objects, and its length as built.
struct BuiltRun
{
    std::vector<Zyl::SmartPointer<Zyl::Object>> m_kTop;
    int m_iLength;
};
BuiltRun BuildRun (unsigned int uiSeed, int iLength);

// A scene that a stream may hold, its top-level objects made by the
// function.
struct LinkedScene
{
    const char* m_acLabel;
    std::function<std::vector<Zyl::SmartPointer<Zyl::Object>> ()> m_oBuild;
};

// Worlds of rooms of any size, which load as the draw goes through at most
// ConvexRegion::MAX_DRAW_DEPTH doorways one inside the other; each is one
// node of rooms.
const std::vector<LinkedScene>& GetRoomWorlds ();

// The scenes on which each pass nests deepest, all of them as deep and as
// long as a stream may build them, seen through a wide camera at the
// origin looking along +Z (MakeWideCamera): every pass over anything a
// stream loads takes at most the stack the deepest of them takes.
const std::vector<LinkedScene>& GetDeepestScenes ();

// A wide camera in the first room of those worlds, looking along their
// first row: the draw goes through the doorways in view as deep as it may.
Zyl::Camera* MakeRoomWorldCamera ();

#endif
