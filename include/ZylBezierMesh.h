#ifndef ZYLBEZIERMESH_H
#define ZYLBEZIERMESH_H

#include "ZylBezierPatch.h"
#include "ZylGeometry.h"
#include "ZylTriMesh.h"

namespace Zyl
{

// A surface made of Bezier patches, with the triangle mesh that holds their
// tessellation at one level. In the scene graph it stands for that mesh: its
// world transform, world bound and effective states are handed to the mesh,
// which has no parent of its own and does the drawing, and pick rays report
// the patch and the triangle within it. The mesh holds the patches'
// vertices and triangles patch after patch, in patch order.
class BezierMesh : public Geometry
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // Tessellates the patches, in order, at the level into a new mesh: with
    // normals when asked, with colours and unit-0 texture coordinates when
    // their control arrays are given. Takes ownership of the patch array;
    // every patch must be set.
    BezierMesh (int iPatchQuantity, SmartPointer<BezierPatch>* aspkPatch,
        const Vector3* akControlPoint, const ColorRGB* akControlColor,
        const Vector2* akControlTexture, bool bNormals, int iLevel);
    virtual ~BezierMesh ();

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;
    virtual void PickRay (const Vector3& rkOrigin, const Vector3& rkDirection,
        std::vector<PickRecord*>& rkResults) override;
    virtual void Draw (Renderer& rkRenderer) override;
    virtual void UpdateWorldTransform (float fTime) override;
    virtual void ComputeWorldBound () override;
    virtual void ApplyStateStack (RenderStateStack* pkStack) override;

    // The patches, the level and the mesh belong together and are fixed
    // when the object is made. The mesh is handed out read-only: picking
    // walks its triangles patch by patch, so its counts must stay those of
    // the patches.
    int PatchQuantity () const { return m_iPatchQuantity; }
    BezierPatch* GetPatch (int i) const { return m_aspkPatch[i]; }
    const TriMesh* GetMesh () const { return m_spkMesh; }
    int Level () const { return m_iLevel; }

protected:
    // For the factory: the record fills the object.
    BezierMesh ();

    // What the loader refuses in a mesh besides a parent: a class other
    // than TriMesh, or counts other than the patches' at the level. The
    // message of the first fault, or null.
    const char* FindMeshFault (const TriMesh& rkMesh) const;
    // Whether the level is one a stream may hold; a record error if not.
    bool CheckLevel (Stream& rkStream) const;

    int m_iPatchQuantity;
    SmartPointer<BezierPatch>* m_aspkPatch;
    SmartPointer<TriMesh> m_spkMesh;
    int m_iLevel;
};

}

#endif
