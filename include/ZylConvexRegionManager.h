#ifndef ZYLCONVEXREGIONMANAGER_H
#define ZYLCONVEXREGIONMANAGER_H

#include "ZylBspNode.h"

namespace Zyl
{

class ConvexRegion;

// The root of a portal scene: its BSP tree (slots 0 and 2) has the regions
// as leaves, and slot 1 holds the outside scene. It draws the region that
// holds the eye, which draws what it sees through its portals, or the
// outside scene when the eye is in no region.
class ConvexRegionManager : public BspNode
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // With bUseEyePlusNear the region search starts from the point on the
    // view direction at the near distance rather than from the eye.
    explicit ConvexRegionManager (bool bUseEyePlusNear);
    virtual ~ConvexRegionManager ();

    virtual void Draw (Renderer& rkRenderer) override;

    SmartPointer<Spatial> GetOutsideScene () const { return GetChildAt(OUTSIDE_SLOT); }

    // The region of the tree whose cell holds the world point, or null.
    ConvexRegion* FindContainingRegion (const Vector3& rkPoint);

    bool& UseEyePlusNear () { return m_bUseEyePlusNear; }
    bool UseEyePlusNear () const { return m_bUseEyePlusNear; }

protected:
    bool m_bUseEyePlusNear;
};

}

#endif
