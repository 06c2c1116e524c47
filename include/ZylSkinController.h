#ifndef ZYLSKINCONTROLLER_H
#define ZYLSKINCONTROLLER_H

#include "ZylController.h"
#include "ZylVector3.h"
#include <type_traits>

namespace Zyl
{

class Geometry;
class Node;

// One bone's pull on one vertex: the vertex index, the weight and the
// vertex position in the bone's model space.
struct SkinInfluence
{
    int m_iVertex;
    float m_fWeight;
    Vector3 m_kOffset;
};

static_assert(sizeof(SkinInfluence) == 20 && std::is_trivially_copyable_v<SkinInfluence>,
    "an influence is copied as its 20 stream bytes");

// Deforms the Geometry it controls by bones: every update rebuilds the
// vertices in world space as weighted sums of the bone-transformed offsets
// and fixes the geometry's world transform to the identity, so that the
// parent-based world update does not move the skin again. The bones are
// Nodes of the scene, held by plain pointers: the scene graph keeps them
// alive, and a bone's slot becomes empty when the bone dies.
class SkinController : public Controller
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    SkinController ();
    virtual ~SkinController ();

    // True: the geometry's world transform has been set here. False only
    // when the controlled object is not a Geometry (nothing is set then).
    virtual bool Update (float fAppTime) override;

    // Takes ownership of the arrays (each of iQuantity entries; influence
    // array b of aiInfluenceQuantity[b] entries) and frees the ones it
    // replaces. An empty bone or an influence whose vertex is not in the
    // geometry is skipped.
    void SetBones (int iQuantity, Node** apkBone, int* aiInfluenceQuantity,
        SkinInfluence** aakInfluence);

    int BoneQuantity () const { return m_iBoneQuantity; }
    Node* const* Bones () const { return m_apkBone; }
    const int* InfluenceQuantities () const { return m_aiInfluenceQuantity; }
    const SkinInfluence* const* Influences () const { return m_aakInfluence; }

    // The controlled object as a Geometry, or null.
    Geometry* GetGeometry () const;

    // One step for each vertex and each triangle of the geometry's record
    // (its full detail, the most that an update rewrites): the geometry's
    // bytes pay for them once, and any number of skin controllers may share
    // it.
    virtual long long GetUpdateSteps () const override;

protected:
    void RemoveBones ();
    // Adds every influence of bone b to the vertices.
    void AddBoneInfluences (int b, int iVertexQuantity, Vector3* akVertex) const;
    // What makes the record refused on load: an object that is not a
    // Geometry, or an influence on a vertex it does not have (null when
    // none).
    virtual const char* GetObjectFault () const override;

    int m_iBoneQuantity;
    Node** m_apkBone;
    int* m_aiInfluenceQuantity;
    SkinInfluence** m_aakInfluence;
};

}

#endif
