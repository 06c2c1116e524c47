#ifndef EFFECTSCENES_H
#define EFFECTSCENES_H

// The scenes of the effect tests and of effects_bench: seen from above, one
// world unit per pixel, z towards the viewer, through a camera that culls
// nothing in the window.
#include "ZylCamera.h"
#include "ZylLightState.h"
#include "ZylNode.h"
#include "ZylTexture.h"
#include "ZylTriMesh.h"
#include <vector>

// A quad (two triangles, counter-clockwise seen from its front) with
// normals +z and texture coordinates over the whole texture, a colour per
// vertex when one is given, and the same coordinates for a bump map when
// asked (a mesh with bump coordinates always has colours, black unless
// given).
Zyl::TriMesh* MakeQuad (const Zyl::Vector3& rkA, const Zyl::Vector3& rkB,
    const Zyl::Vector3& rkC, const Zyl::Vector3& rkD, const Zyl::ColorRGB* pkColor = nullptr,
    bool bBump = false);

// An axis-aligned quad facing +z at height z.
Zyl::TriMesh* MakeFlatQuad (float fX0, float fY0, float fX1, float fY1, float fZ,
    const Zyl::ColorRGB* pkColor = nullptr, bool bBump = false);

// A texture of RGB888 pixels, bottom row first.
Zyl::Texture* MakeTexture (int iWidth, int iHeight, const std::vector<unsigned char>& rkRGB);

// A bump map's texture: one normal straight along +z, combined by dot3
// with the light vectors in the vertex colours.
Zyl::Texture* MakeNormalMap ();

// A white light straight down towards the quads, whose diffuse and
// specular terms are then whole.
Zyl::LightState* MakeLightFromAbove ();

// Depth tested and written, as a scene would set it, then the passes that
// give a tree its bounds and states.
void Prepare (Zyl::Spatial* pkRoot);

// High above the middle of a window of that size, looking down.
Zyl::Camera* MakeCameraAbove (int iWidth, int iHeight);

// GL's projection and view for such scenes: one unit a pixel, origin at the
// lower left, z from -100 to 100; the matrix mode is left at the modelview.
void LoadViewFromAbove (int iWidth, int iHeight);

// Effect nodes one inside the other, as a scene built by code may nest
// them: iDepth effects, their kinds taken in turn from the list, the first
// outermost. The objects each effect draws are a node with a quad of its
// own and the next effect; a reflection and a shadow each have a plane of
// their own, below every quad, and a shadow's light shines down at a slant.
// The scene has its bounds and states, and a light.
class NestedEffects
{
public:
    enum Kind
    {
        BUMP_MAP,
        GLOSS_MAP,
        PLANAR_REFLECTION,
        PLANAR_SHADOW,
        TEXTURE_PROJECTOR
    };

    NestedEffects (const std::vector<Kind>& rkKinds, int iDepth, int iWidth, int iHeight);

    Zyl::Node* GetRoot () const { return m_spkRoot; }
    // The meshes of the scene, planes included.
    int GetMeshQuantity () const { return m_iMeshes; }

    static const char* GetName (Kind eKind);

private:
    Zyl::Spatial* MakeEffect (Kind eKind, Zyl::Node* pkObjects, float fPlaneZ);
    // A white plane over the whole window at height z, counted among the
    // scene's meshes.
    Zyl::TriMesh* MakePlane (float fZ);

    Zyl::SmartPointer<Zyl::Node> m_spkRoot;
    int m_iMeshes;
    int m_iWidth, m_iHeight;
};

#endif
