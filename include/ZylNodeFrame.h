#ifndef ZYLNODEFRAME_H
#define ZYLNODEFRAME_H

#include "ZylFormatVersion.h"
#include "ZylMatrix3.h"
#include "ZylVector3.h"

namespace Zyl
{

class Spatial;
class Stream;

// What the nodes that carry an object (a camera, a light) share: the object
// sits at a fixed rotation and offset in the node's space and follows the
// node's world transform.

// Records older than this carry neither the rotation nor the offset.
constexpr FormatVersion NODE_FRAME_VERSION(1, 8);
// The rotation (9 floats by rows) and the offset (3 floats) on disk.
constexpr int NODE_FRAME_DISK_SIZE = 12 * (int)sizeof(float);

// Reads the rotation and the offset, or sets identity and zero for a record
// that predates them.
void LoadNodeFrame (Stream& rkStream, Matrix3& rkNodeRotate, Vector3& rkNodeOffset);
void SaveNodeFrame (Stream& rkStream, const Matrix3& rkNodeRotate,
    const Vector3& rkNodeOffset);

// The carried frame in the world: the node's world rotation times the node
// rotation, and the offset taken through the node's world transform.
Matrix3 GetNodeFrameRotate (const Spatial& rkNode, const Matrix3& rkNodeRotate);
Vector3 GetNodeFrameLocation (const Spatial& rkNode, const Vector3& rkNodeOffset);

}

#endif
