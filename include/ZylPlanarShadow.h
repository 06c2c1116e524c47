#ifndef ZYLPLANARSHADOW_H
#define ZYLPLANARSHADOW_H

#include "ZylEffectLinks.h"

namespace Zyl
{

class Light;
class TriMesh;

// A shadow cast by one light from a subtree, the caster, onto the plane of
// a receiving mesh: the renderer draws the caster and the receiver, then
// the caster flattened onto the plane in translucent black, confined to the
// receiver's pixels through the stencil buffer. The node keeps both the
// caster (its child) and the receiver out of ordinary drawing.
class PlanarShadow : public Node
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // No caster, receiver or light, everything zero; one child slot.
    PlanarShadow ();
    // Gives the caster and the receiver back their own force-cull flags.
    virtual ~PlanarShadow ();

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;
    // An ambient light, or none, casts no shadow: the caster and the
    // receiver are then drawn as they are.
    virtual void Draw (Renderer& rkRenderer) override;
    // The caster's bound merged with the receiver's.
    virtual void ComputeWorldBound () override;

    // The caster becomes a child of this node and is held out of ordinary
    // drawing; the one it replaces leaves the children with its own flag
    // given back.
    void SetCaster (Spatial* pkCaster);
    Spatial* GetCaster () const { return m_spkCaster; }
    // The receiver is held out of ordinary drawing; it is not a child.
    void SetPlane (TriMesh* pkPlane);
    TriMesh* GetPlane () const;
    void SetLight (Light* pkLight);
    Light* GetLight () const;

    // The receiving plane in the receiver mesh's model space.
    Vector3& Normal () { return m_kNormal; }
    const Vector3& Normal () const { return m_kNormal; }
    Vector3& PointOnPlane () { return m_kPointOnPlane; }
    const Vector3& PointOnPlane () const { return m_kPointOnPlane; }
    // The stencil value that marks the receiver's pixels.
    int& StencilValue () { return m_iStencilValue; }
    int StencilValue () const { return m_iStencilValue; }

protected:
    static constexpr int LINK_QUANTITY = 3;
    // The plane's place among the links.
    static constexpr size_t PLANE_LINK = 1;

    // The links of the node's record, in record order, once the stream that
    // loads the node has checked them.
    virtual void TakeHeldLinks (Object* const* apkLinks) override;

    // The links in record order, the caster first.
    EffectLinks::Row GetLinks () const;
    // Both held objects get their own force-cull flags back.
    void GiveBackBoth ();

    SmartPointer<Spatial> m_spkCaster;
    SmartPointer<TriMesh> m_spkPlane;
    SmartPointer<Light> m_spkLight;
    bool m_bSavedCasterForceCull;
    bool m_bSavedPlaneForceCull;
    Vector3 m_kNormal;
    Vector3 m_kPointOnPlane;
    int m_iStencilValue;
};

}

#endif
