#ifndef ZYLIKGOAL_H
#define ZYLIKGOAL_H

#include "ZylObject.h"
#include "ZylVector3.h"

namespace Zyl
{

class Spatial;

// Pairs a target, whose world translation is to be reached, with the
// effector that should reach it, and weighs the pair in the inverse
// kinematics steps. Both are plain pointers: the scene graph keeps them
// alive, and each becomes null when its object dies.
class IKGoal : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    IKGoal ();
    virtual ~IKGoal ();

    Spatial* Target () const { return m_pkTarget; }
    void SetTarget (Spatial* pkTarget);
    Spatial* Effector () const { return m_pkEffector; }
    void SetEffector (Spatial* pkEffector);
    float& Weight () { return m_fWeight; }
    float Weight () const { return m_fWeight; }

    // Both need their object.
    Vector3 GetTargetPosition () const;
    Vector3 GetEffectorPosition () const;
    // Squared distance between the two, unweighted.
    float GetSquaredError () const;

protected:
    Spatial* m_pkTarget;
    Spatial* m_pkEffector;
    float m_fWeight;
};

}

#endif
