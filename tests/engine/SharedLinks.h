#ifndef SHAREDLINKS_H
#define SHAREDLINKS_H

// Scenes in which many links lead to one object whose every pass over it
// works on all of it: a doorway listed by regions again and again, a mesh
// held by many Bezier meshes, screen polygons, mirrors or shadows, nodes
// listed at the top level with every node above them, and objects that
// many roots share. The counts are the caller's, from a test's few to a
// hostile file's hundreds of thousands.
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

// An object that each of iRoots roots reaches, carrying iChain inverse
// kinematics controllers of iJoints joints each, at no iterations (an
// update does nothing with them): a light of light nodes, a camera of
// camera nodes, a light of a light state and the image of a texture of a
// texture state that nodes hold, a mesh without vertices that Bezier meshes
// or screen polygons hold. With bCarrierOnTop the carrying object is at the
// top level too.
enum class Carrier
{
    LIGHT,
    CAMERA,
    LIGHT_STATE,
    TEXTURE_STATE,
    BEZIER_MESHES,
    SCREEN_POLYGONS
};
// What each root may reach of what the roots share: the records that its
// searches may enter, and the bytes of those its print shows but for a
// held mesh's, which its places count.
struct Reached
{
    long long m_lRecords = 0;
    long long m_lBytes = 0;
};
TopLevel MakeCarrierSharedByRoots (Carrier eCarrier, int iRoots, int iChain, int iJoints,
    bool bCarrierOnTop, Reached& rkReached);

// iRoots nodes at the top level whose texture state holds one texture of an
// unnamed image of iSide x iSide pixels, which the stream holds.
TopLevel MakeImageSharedByRoots (int iRoots, int iSide);

// A node of iChildren children, at the top level, whose controller each of
// iRoots bump maps at the top level holds as its extra object: the
// searches go from the controller to its object, the prints do not.
TopLevel MakeTreeHeldThroughItsController (int iChildren, int iRoots, Reached& rkReached);

// A node of iMeshes meshes that share an alpha state and a light state of
// iLights lights, each carrying an inverse kinematics controller of iJoints
// joints, beside iOtherRoots nodes at the top level that hold the alpha
// state too.
TopLevel MakeTreeSharingStates (int iMeshes, int iLights, int iJoints, int iOtherRoots);

#endif
