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
    SmartPointer<Camera> m_spkCamera;
};

}

#endif
