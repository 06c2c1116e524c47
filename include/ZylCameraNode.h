#ifndef ZYLCAMERANODE_H
#define ZYLCAMERANODE_H

#include "ZylNode.h"

namespace Zyl
{

class Camera;

// A node that carries a camera: whenever its world transform is updated it
// places the camera at a fixed rotation and offset in its own space, so the
// camera rides along with whatever moves the node. It places the camera
// only while that camera is a renderer's current one.
class CameraNode : public Node
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // Rotation identity, offset zero; the camera (may be null) is held.
    CameraNode (Camera* pkCamera, int iQuantity, int iGrowBy);
    virtual ~CameraNode ();

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;

    virtual void UpdateWorldTransform (float fTime) override;

    void SetCamera (Camera* pkCamera);
    Camera* GetCamera () const;

    // The camera frame's axes (left, up, direction as columns) and its
    // position, both in the node's space.
    Matrix3& NodeRotate () { return m_kNodeRotate; }
    const Matrix3& NodeRotate () const { return m_kNodeRotate; }
    Vector3& NodeOffset () { return m_kNodeOffset; }
    const Vector3& NodeOffset () const { return m_kNodeOffset; }

protected:
    SmartPointer<Camera> m_spkCamera;
    Matrix3 m_kNodeRotate;
    Vector3 m_kNodeOffset;
};

}

#endif
