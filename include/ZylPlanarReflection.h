#ifndef ZYLPLANARREFLECTION_H
#define ZYLPLANARREFLECTION_H

#include "ZylEffectLinks.h"

namespace Zyl
{

class TriMesh;

// A flat mirror: the renderer draws the object reflected in the plane of
// the mirror mesh, confined to the mirror's pixels through the stencil
// buffer, blends the mirror over the reflection by the reflectance, and
// draws the object itself. The node keeps both the object (its child) and
// the mirror mesh out of ordinary drawing.
class PlanarReflection : public Node
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // No object and no mirror, everything zero; one child slot.
    PlanarReflection ();
    // Gives the object and the mirror back their own force-cull flags.
    virtual ~PlanarReflection ();

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;
    virtual void Draw (Renderer& rkRenderer) override;
    // The object's bound merged with the mirror's.
    virtual void ComputeWorldBound () override;

    // The object becomes a child of this node and is held out of ordinary
    // drawing; the one it replaces leaves the children with its own flag
    // given back.
    void SetObject (Spatial* pkObject);
    Spatial* GetObject () const { return m_spkObject; }
    // The mirror is held out of ordinary drawing; it is not a child.
    void SetPlane (TriMesh* pkPlane);
    TriMesh* GetPlane () const;

    float& Reflectance () { return m_fReflectance; }
    float Reflectance () const { return m_fReflectance; }
    // The mirror's plane in the mirror mesh's model space.
    Vector3& Normal () { return m_kNormal; }
    const Vector3& Normal () const { return m_kNormal; }
    Vector3& PointOnPlane () { return m_kPointOnPlane; }
    const Vector3& PointOnPlane () const { return m_kPointOnPlane; }
    // The stencil value that marks the mirror's pixels.
    int& StencilValue () { return m_iStencilValue; }
    int StencilValue () const { return m_iStencilValue; }

protected:
    static constexpr int LINK_QUANTITY = 2;
    // The plane's place among the links.
    static constexpr size_t PLANE_LINK = 1;

    // The links of the node's record, in record order, once the stream that
    // loads the node has checked them.
    virtual void TakeHeldLinks (Object* const* apkLinks) override;

    // The links in record order, the object first.
    EffectLinks::Row GetLinks () const;
    // Both held objects get their own force-cull flags back.
    void GiveBackBoth ();

    SmartPointer<Spatial> m_spkObject;
    SmartPointer<TriMesh> m_spkPlane;
    float m_fReflectance;
    bool m_bSavedObjectForceCull;
    bool m_bSavedPlaneForceCull;
    Vector3 m_kNormal;
    Vector3 m_kPointOnPlane;
    int m_iStencilValue;
};

}

#endif
