#ifndef SHAREDLINKS_H
#define SHAREDLINKS_H

// Scenes in which many links lead to one object whose every pass over it
// works on all of it: a doorway listed by regions again and again, a mesh
// held by many Bezier meshes, screen polygons, mirrors or shadows, and
// nodes listed at the top level with every node above them. The counts are
// the caller's, from a test's few to a hostile file's hundreds of
// thousands.
#include "ZylNode.h"
#include <vector>

typedef std::vector<Zyl::SmartPointer<Zyl::Object>> TopLevel;

// One closed doorway of iVertices vertices, listed iLinks times in all by
// iRegions regions (the first regions list it once more where the links do
// not share out evenly), the regions the children of one node.
TopLevel MakeDoorwayLinkedAgain (int iVertices, int iLinks, int iRegions);

// A mesh held by iHolders objects of one kind, and by a node as its child
// too when bAlsoChild. The holders are each at the top level when
// bHoldersOnTop, else the children of one node (screen polygons, which are
// no spatials, are always at the top level).
enum class MeshHolder
{
    BEZIER_MESH,
    SCREEN_POLYGON,
    MIRROR,
    SHADOW
};
// The mesh of a Bezier mesh over one biquadratic rectangle at the level:
// (2^level + 1)^2 vertices, 2 x 4^level triangles.
TopLevel MakeBezierMeshesSharingAMesh (int iLevel, int iHolders, bool bHoldersOnTop);
// Any other holder: a mesh of iTriangles triangles in a fan, two vertices
// more.
TopLevel MakeMeshHeldBy (MeshHolder eHolder, int iTriangles, int iHolders, bool bHoldersOnTop,
    bool bAlsoChild = false);

// A chain of iNodes nodes, each a child of the one before and every one of
// them at the top level too, the deepest under an inverse kinematics
// controller of a joint for every node and one goal that takes that many
// iterations.
TopLevel MakeNestedTopLevelChain (int iNodes, int iIterations);

#endif
