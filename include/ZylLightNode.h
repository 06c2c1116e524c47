#ifndef ZYLLIGHTNODE_H
#define ZYLLIGHTNODE_H

#include "ZylNode.h"

namespace Zyl
{

class Light;

// A node that carries a light: whenever its world transform is updated it
// writes the light's location and direction from its own world frame, so a
// lamp follows what it belongs to. The light still reaches geometry only
// through the light states that hold it.
class LightNode : public Node
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // Rotation identity, offset zero; the light (may be null) is held.
    LightNode (Light* pkLight, int iQuantity, int iGrowBy);
    virtual ~LightNode ();

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;

    // The light shines along the node's +z axis turned by the node rotation.
    virtual void UpdateWorldTransform (float fTime) override;

    void SetLight (Light* pkLight);
    Light* GetLight () const;

    // The light's orientation and position in the node's space.
    Matrix3& NodeRotate () { return m_kNodeRotate; }
    const Matrix3& NodeRotate () const { return m_kNodeRotate; }
    Vector3& NodeOffset () { return m_kNodeOffset; }
    const Vector3& NodeOffset () const { return m_kNodeOffset; }

protected:
    SmartPointer<Light> m_spkLight;
    Matrix3 m_kNodeRotate;
    Vector3 m_kNodeOffset;
};

}

#endif
