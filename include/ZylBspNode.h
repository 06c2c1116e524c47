#ifndef ZYLBSPNODE_H
#define ZYLBSPNODE_H

#include "ZylNode.h"
#include "ZylPlane.h"

namespace Zyl
{

// A node that splits space by one plane. Its positive child (slot 0) holds
// what lies where N.X > c, its negative child (slot 2) what lies where
// N.X < c; slot 1 is left to derived classes. It draws the side the eye is
// on last, so that a tree of such nodes draws back to front, and it finds
// the leaf of its tree that holds a point.
class BspNode : public Node
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // Called between the two side draws, when both are drawn.
    typedef void (*CallbackFunction) ();

    BspNode ();
    virtual ~BspNode ();

    virtual void Draw (Renderer& rkRenderer) override;
    virtual void UpdateWorldTransform (float fTime) override;

    SmartPointer<Spatial> GetPositiveChild () const { return GetChildAt(POSITIVE_SLOT); }
    SmartPointer<Spatial> GetNegativeChild () const { return GetChildAt(NEGATIVE_SLOT); }

    // The leaf below this node whose cell holds the world point: a node
    // with both side children empty. Null when the path ends at an empty
    // slot or at a child that is no BspNode. Reads the world planes, so it
    // is meaningful after an update pass.
    BspNode* GetContainingLeaf (const Vector3& rkPoint);

    Plane& ModelPlane () { return m_kModelPlane; }
    const Plane& ModelPlane () const { return m_kModelPlane; }
    const Plane& WorldPlane () const { return m_kWorldPlane; }
    CallbackFunction& Callback () { return m_pfnCallback; }
    CallbackFunction Callback () const { return m_pfnCallback; }

    // Whether every one of the values is a finite number, as the geometry
    // read from a stream must be.
    static bool AreFinite (const float* afValue, int iCount);

protected:
    // A record error for a plane that is not finite.
    void CheckPlane (Stream& rkStream) const;

    enum
    {
        POSITIVE_SLOT = 0,
        OUTSIDE_SLOT = 1,
        NEGATIVE_SLOT = 2
    };

    Plane m_kModelPlane;
    Plane m_kWorldPlane;
    CallbackFunction m_pfnCallback;
};

}

#endif
