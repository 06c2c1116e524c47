#ifndef ZYLBILLBOARDNODE_H
#define ZYLBILLBOARDNODE_H

#include "ZylNode.h"

namespace Zyl
{

class Camera;

// A node that turns about its own Y axis, whenever its world transform is
// computed, so that its Z axis faces a camera's position.
class BillboardNode : public Node
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    BillboardNode (Camera* pkCamera, int iQuantity, int iGrowBy);
    virtual ~BillboardNode ();

    virtual void UpdateWorldTransform (float fTime) override;

    void SetCamera (Camera* pkCamera);
    Camera* GetCamera () const;

protected:
    // Turns the world rotation about the model Y axis towards the camera.
    void FaceCamera ();

    // The last turn: what it was computed from and what it gave. The turn
    // depends on these alone, so a pass that finds them as they were (the
    // game updates its scene twice a frame) takes the rotation it gave.
    struct Facing
    {
        bool m_bValid;
        Vector3 m_kEye;
        Matrix3 m_kRotate;
        Vector3 m_kTranslate;
        float m_fScale;
        Matrix3 m_kTurned;
    };

    SmartPointer<Camera> m_spkCamera;
    Facing m_kFacing;
};

}

#endif
