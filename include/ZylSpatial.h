#ifndef ZYLSPATIAL_H
#define ZYLSPATIAL_H

#include "ZylBoundingSphere.h"
#include "ZylMatrix3.h"
#include "ZylObject.h"
#include "ZylRenderState.h"
#include "ZylVector3.h"
#include <vector>

namespace Zyl
{

class Node;
class PickRecord;
class Renderer;
class RenderStateStack;

// The element of the scene graph: a transform relative to its parent and one
// relative to the world, a world bound, the render states attached to it, and
// the three passes that keep a tree consistent and draw it.
class Spatial : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    virtual ~Spatial ();

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;

    // Slot 11: appends a new record for each hit below this element.
    virtual void PickRay (const Vector3& rkOrigin, const Vector3& rkDirection,
        std::vector<PickRecord*>& rkResults);
    // Slot 12: reached only through DrawIfVisible.
    virtual void Draw (Renderer& rkRenderer) = 0;
    // Slot 13: runs the controllers and derives the world transform.
    virtual void UpdateWorldTransform (float fTime);
    // Slot 14
    virtual void ComputeWorldBound () = 0;
    // Slot 15: takes the effective states from the stack.
    virtual void ApplyStateStack (RenderStateStack* pkStack) = 0;

    // The parent is set only by Node.
    Spatial* Parent () const { return m_pkParent; }
    // The node slots that hold this element: 1 while it sits in one slot of
    // its parent, as callers are to keep it, 0 outside any node.
    int ParentSlots () const { return m_iParentSlots; }
    Matrix3& LocalRotate () { return m_kLocalRotate; }
    const Matrix3& LocalRotate () const { return m_kLocalRotate; }
    Vector3& LocalTranslate () { return m_kLocalTranslate; }
    const Vector3& LocalTranslate () const { return m_kLocalTranslate; }
    float& LocalScale () { return m_fLocalScale; }
    float LocalScale () const { return m_fLocalScale; }
    Matrix3& WorldRotate () { return m_kWorldRotate; }
    const Matrix3& WorldRotate () const { return m_kWorldRotate; }
    Vector3& WorldTranslate () { return m_kWorldTranslate; }
    const Vector3& WorldTranslate () const { return m_kWorldTranslate; }
    float& WorldScale () { return m_fWorldScale; }
    float WorldScale () const { return m_fWorldScale; }
    BoundingSphere& WorldBound () { return m_kWorldBound; }
    const BoundingSphere& WorldBound () const { return m_kWorldBound; }
    bool& ForceCull () { return m_bForceCull; }
    bool ForceCull () const { return m_bForceCull; }

    // Attaches a non-null state; returns the state of its kind that it
    // replaced, or null.
    SmartPointer<RenderState> AttachRenderState (RenderState* pkState);
    SmartPointer<RenderState> FindRenderState (RenderState::StateKind eKind) const;
    void DetachAllRenderStates ();
    int GetRenderStateQuantity () const;

    // The geometric pass: world transforms down, world bounds up. The
    // element where the pass starts (the initiator) refreshes the bounds of
    // its ancestors.
    void UpdateSpatial (float fTime, bool bInitiator);
    void RefreshBoundsToRoot ();

    // The render-state pass; callers outside the tree pass null.
    void UpdateStates (RenderStateStack* pkStack);
    void PushStatesFromRoot (RenderStateStack* pkStack);
    void PopStatesToRoot (RenderStateStack* pkStack);

    // The draw walk: culls against the renderer's camera and draws what is
    // visible; the camera's plane mask is the same afterwards.
    void DrawIfVisible (Renderer& rkRenderer);

protected:
    Spatial ();

    // The render-state pass on the stack of a pass under way. A node passes
    // each child on through this, never through UpdateStates, whose stack
    // for a pass from outside the tree would otherwise sit in the frame of
    // every level of a deep tree.
    void PassStates (RenderStateStack* pkStack);
    void PassStatesFromOutside ();

    // Pushes (or pops) the states attached to this element alone.
    void PushOwnStates (RenderStateStack* pkStack) const;
    void PopOwnStates (RenderStateStack* pkStack) const;

    // One entry of the list of attached states.
    struct StateNode
    {
        SmartPointer<RenderState> m_spkState;
        StateNode* m_pkNext;
    };

    friend class Node;

    Spatial* m_pkParent;
    Matrix3 m_kLocalRotate;
    Vector3 m_kLocalTranslate;
    float m_fLocalScale;
    Matrix3 m_kWorldRotate;
    Vector3 m_kWorldTranslate;
    float m_fWorldScale;
    BoundingSphere m_kWorldBound;
    bool m_bForceCull;
    StateNode* m_pkStateList;
    // RenderStateStack::InputChanges as this element's last render-state
    // pass from outside the tree left it; 0 before the first.
    unsigned long long m_ulStatesPassed;
    // Node slots holding this element, kept by Node.
    int m_iParentSlots;
};

}

#endif
