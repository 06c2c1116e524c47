#ifndef ZYLNODE_H
#define ZYLNODE_H

#include "ZylSpatial.h"
#include <vector>

namespace Zyl
{

// The grouping element of the scene graph: an array of child slots, any of
// which may be empty. It carries the passes down to its children and its
// world bound is the merge of theirs.
class Node : public Spatial
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // The deepest tree a stream may build: the passes and destruction
    // recurse through the levels, so a stream must not choose the depth.
    // The objects that effect nodes hold besides their children continue a
    // run of levels as children do (the searches, registration and print
    // trees recurse through them), so the bound holds for such runs too.
    static constexpr int MAX_STREAM_DEPTH = 1000;
    // The largest grow step a stream may give. A stream pays 4 bytes for
    // each slot it stores but nothing for the step, which sizes the next
    // growth (8 bytes a slot): 1024 slots is far beyond the steps scenes use
    // (1 for the stream's own nodes, 0 for the BSP node) and keeps a growth
    // at 8 KiB.
    static constexpr int MAX_STREAM_GROW_BY = 1024;

    // That many empty slots; the array grows by iGrowBy slots when full (by
    // one at least, so a node built with step 0 or less still takes a child).
    Node (int iQuantity, int iGrowBy);
    virtual ~Node ();

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;

    virtual void PickRay (const Vector3& rkOrigin, const Vector3& rkDirection,
        std::vector<PickRecord*>& rkResults) override;
    virtual void Draw (Renderer& rkRenderer) override;
    virtual void UpdateWorldTransform (float fTime) override;
    virtual void ComputeWorldBound () override;
    virtual void ApplyStateStack (RenderStateStack* pkStack) override;

    int GetQuantity () const { return (int)m_kChildren.size(); }
    int Used () const { return m_iUsed; }
    int GrowBy () const { return m_iGrowBy; }

    // Puts a non-null child into the lowest empty slot and returns its index
    // (-1 for a null child). A previous parent is not told.
    int AddChild (Spatial* pkChild);
    // Empties the slot holding the child; its index, or -1.
    int RemoveChild (Spatial* pkChild);
    // Empties slot i; what it held (null past the end or for an empty slot).
    SmartPointer<Spatial> RemoveChildAt (int i);
    // Puts the child into slot i (growing the array past the end) and
    // returns the child it replaced.
    SmartPointer<Spatial> SetChildAt (int i, Spatial* pkChild);
    // The child in slot i; null past the end or for an empty slot.
    SmartPointer<Spatial> GetChildAt (int i) const;

protected:
    // A stream hands over the links of the node's record that it checked
    // after every record was linked (Stream::DeferHeldLinks).
    friend class Stream;

    // Takes those links: as many as the node deferred, in that order (a
    // plain node defers none).
    virtual void TakeHeldLinks (Object* const* apkLinks);

    // Children updated after the node's own world transform.
    void UpdateChildren (float fTime);
    // A record error for a grow step that a stream may not give.
    void CheckGrowBy (Stream& rkStream) const;
    // Grows the slot array so that index i exists. Slots are counted and
    // indexed by ints: a growth past what an int counts throws
    // std::length_error, as the array itself does past its own limit.
    void GrowToHold (int i);
    // Empties slot i (which exists) and hands back what it held.
    SmartPointer<Spatial> ReleaseSlot (int i);
    // Makes this node the parent of a child being put into a slot, and
    // counts the slot for the child.
    void Adopt (Spatial* pkChild);

    std::vector<SmartPointer<Spatial>> m_kChildren;
    int m_iGrowBy;
    int m_iUsed;
    // Every slot below this index holds a child, so the search for the
    // lowest empty slot starts here rather than at 0.
    int m_iFirstFree;
};

}

#endif
