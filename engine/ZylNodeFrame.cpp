/*
 * Reads, writes and applies a frame given in a node's model space: a rotation and an offset that
 * are combined with the node's world transform. Records older than NODE_FRAME_VERSION hold no
 * frame and load as identity and zero.
 */
#include "ZylNodeFrame.h"
#include "ZylSpatial.h"
#include "ZylStream.h"

namespace Zyl
{

static_assert(sizeof(Matrix3) + sizeof(Vector3) == NODE_FRAME_DISK_SIZE,
    "the frame is streamed as packed floats");

void LoadNodeFrame (Stream& rkStream, Matrix3& rkNodeRotate, Vector3& rkNodeOffset)
{
    if (rkStream.GetVersion() >= NODE_FRAME_VERSION)
    {
        rkStream.Read(rkNodeRotate);
        rkStream.Read(rkNodeOffset);
    }
    else
    {
        rkNodeRotate = Matrix3::IDENTITY;
        rkNodeOffset = Vector3::ZERO;
    }
}

void SaveNodeFrame (Stream& rkStream, const Matrix3& rkNodeRotate,
    const Vector3& rkNodeOffset)
{
    rkStream.Write(rkNodeRotate);
    rkStream.Write(rkNodeOffset);
}

Matrix3 GetNodeFrameRotate (const Spatial& rkNode, const Matrix3& rkNodeRotate)
{
    return rkNode.WorldRotate() * rkNodeRotate;
}

Vector3 GetNodeFrameLocation (const Spatial& rkNode, const Vector3& rkNodeOffset)
{
    // The offset is rotated, then scaled, then translated, the same order the world transform
    // applies to a point.
    return rkNode.WorldTranslate() + rkNode.WorldScale() * (rkNode.WorldRotate() * rkNodeOffset);
}

}
