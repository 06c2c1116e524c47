#ifndef BILLBOARDBUILDER_H
#define BILLBOARDBUILDER_H

#include <string>

#include "ZylBillboardNode.h"
#include "ZylSpatial.h"
#include "ZylTriMesh.h"

namespace Zyl
{

class Camera;

// Tree and fire pictures: textured quads under a BillboardNode, keyed to
// transparency by a colour, textures shared through the TextureCache.

constexpr int TREE_STAGE_COUNT = 9;
constexpr int FIRE_FRAME_COUNT = 14;

// ".\data\textures\trees\bb_stage%02d.tvi" with stage + 1.
std::string TreePicturePath (int iStage);
// ".\data\textures\fire\fire32_%02d.tvi" for frames 1 to 7 and 9 to 14;
// picture 01 for every other frame (there is no picture 08).
std::string FirePicturePath (int iFrame);

// Gives the spatial a texture state with the picture made see-through where
// all three channels lie within the tolerance of the key, and an alpha
// state (blending SRC_ALPHA / ONE_MINUS_SRC_ALPHA, test GREATER than the
// reference when bAlphaTest). A path already cached keeps the key,
// tolerance and wrap of the call that loaded it. Throws std::runtime_error
// "Error applying alpha texture: <path>" when the picture cannot be loaded
// or is not an RGB888 picture. Returns the spatial.
SmartPointer<Spatial> ApplyAlphaTexture (SmartPointer<Spatial> spkSpatial,
    const char* acPath, int iTolerance, unsigned char ucKeyR,
    unsigned char ucKeyG, unsigned char ucKeyB, bool bWrap, bool bAlphaTest,
    float fAlphaReference);

// Gives the spatial a texture state with the picture as it is. Only the
// call that loads the picture also attaches an ambient light state. Throws
// std::runtime_error "Failed to load texture : <path>". Returns the spatial.
SmartPointer<Spatial> ApplyTexture (SmartPointer<Spatial> spkSpatial,
    const char* acPath, bool bWrap);

// New 2 x 2 quads in the XY plane about the origin with texture
// coordinates: 7 x 10 units for a tree, 9 x 9 for a fire. The caller
// adopts the mesh (hold it in a SmartPointer).
TriMesh* CreateTreeQuad ();
TriMesh* CreateFireQuad ();

// BillboardNode -> Node (lifted along Y, with the texture and alpha states)
// -> quad. With bAlpha false the tree picture is applied without a key.
SmartPointer<BillboardNode> CreateTreeBillboard (Camera* pkCamera, int iStage, bool bAlpha);
// The same for a fire frame, with no camera.
SmartPointer<BillboardNode> CreateFireBillboard (int iFrame);

}

#endif
