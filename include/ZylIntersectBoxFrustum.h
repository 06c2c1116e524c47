#ifndef ZYLINTERSECTBOXFRUSTUM_H
#define ZYLINTERSECTBOXFRUSTUM_H

#include "ZylFrustum.h"
#include "ZylOrientedBox.h"

namespace Zyl
{

// True when the box and the frustum share a point (touching counts), false
// when one of the 26 candidate axes separates them: the frustum's face
// normals, the box's face normals and the cross products of the box's edge
// directions with the frustum's edge directions. Exact up to rounding; no
// tolerance. The frustum's cached far/near ratio is used as it stands.
bool TestBoxFrustum (const OrientedBox& rkBox, const Frustum& rkFrustum);

}

#endif
