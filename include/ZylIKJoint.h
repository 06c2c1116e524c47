#ifndef ZYLIKJOINT_H
#define ZYLIKJOINT_H

#include "ZylObject.h"
#include "ZylVector3.h"

namespace Zyl
{

class IKGoal;
class Spatial;

// One link of an inverse kinematics chain: the Spatial it moves (a plain
// pointer, the scene graph keeps it alive; null once the object dies) and, per axis of the parent's
// frame, whether the object may translate along and rotate about it,
// within which limits and with which damping. A damping below 1 scales
// each step down; steps are never enlarged.
class IKJoint : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    explicit IKJoint (Spatial* pkObject);
    virtual ~IKJoint ();

    Spatial* GetObject () const { return m_pkObject; }
    void SetObject (Spatial* pkObject);
    bool* AllowTrn () { return m_abAllowTrn; }
    const bool* AllowTrn () const { return m_abAllowTrn; }
    float* MinTrn () { return m_afMinTrn; }
    const float* MinTrn () const { return m_afMinTrn; }
    float* MaxTrn () { return m_afMaxTrn; }
    const float* MaxTrn () const { return m_afMaxTrn; }
    float* DampTrn () { return m_afDampTrn; }
    const float* DampTrn () const { return m_afDampTrn; }
    bool* AllowRot () { return m_abAllowRot; }
    const bool* AllowRot () const { return m_abAllowRot; }
    float* MinRot () { return m_afMinRot; }
    const float* MinRot () const { return m_afMinRot; }
    float* MaxRot () { return m_afMaxRot; }
    const float* MaxRot () const { return m_afMaxRot; }
    float* DampRot () { return m_afDampRot; }
    const float* DampRot () const { return m_afDampRot; }

    // The object's world transform from its parent's and its local one;
    // neither its controllers nor its children run.
    void UpdateWorldWithScale ();
    // The same for the world rotation and translation only.
    void UpdateWorldNoScale ();
    // Axis i of the parent's world frame, or of the world without a parent.
    Vector3 GetJointAxis (int i) const;

    // One step along (about) axis i, 0 to 2, that lowers the total squared
    // error rfError of the goals, each of which has its target and
    // effector; true, with rfError lowered and the local translation
    // (rotation) changed, when the step is taken. The object needs to be
    // set.
    bool StepTranslation (int i, int iGoalQuantity, const SmartPointer<IKGoal>* aspkGoal,
        float& rfError);
    bool StepRotation (int i, int iGoalQuantity, const SmartPointer<IKGoal>* aspkGoal,
        float& rfError);

protected:
    void UpdateWorld (bool bWithScale);

    Spatial* m_pkObject;
    bool m_abAllowTrn[3];
    float m_afMinTrn[3];
    float m_afMaxTrn[3];
    float m_afDampTrn[3];
    bool m_abAllowRot[3];
    float m_afMinRot[3];
    float m_afMaxRot[3];
    float m_afDampRot[3];
};

}

#endif
