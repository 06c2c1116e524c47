#ifndef ZYLPOINTMOTION_H
#define ZYLPOINTMOTION_H

#include "ZylVector3.h"

namespace Zyl
{

class Spatial;
class Stream;

// The motion the point-set controllers share: the whole set moves along one
// axis and turns about another, and each point moves along its own axis
// while its normal turns about its own axis, each at its own speed. The
// per-point arrays hold Quantity entries each (none for a quantity of 0).
class PointMotion
{
public:
    // The system at rest and no points.
    PointMotion ();
    ~PointMotion ();
    PointMotion (const PointMotion&) = delete;
    PointMotion& operator= (const PointMotion&) = delete;

    // Puts the system at rest and makes quantity points at rest (speeds 0,
    // axes UNIT_Z); none for a quantity below 1.
    void Reset (int iQuantity);

    // Moves and turns the object by speed x time.
    void AdvanceSystem (Spatial& rkObject, float fTime) const;
    // Moves the first quantity points (at most Quantity) and turns their
    // normals, when there are normals; the normals stay unit length.
    void AdvancePoints (int iQuantity, Vector3* akPoint, Vector3* akNormal, float fTime) const;

    // The record part: the system speeds and axes, the point count and the
    // four per-point arrays. The holder's record goes on with
    // iExtraPointBytes more per point, which the count must leave room for
    // too before anything is allocated.
    void StreamLoad (Stream& rkStream, int iExtraPointBytes);
    void StreamSave (Stream& rkStream) const;
    int GetDiskSize () const;
    // The per-point arrays; the fields themselves count with the holder.
    int GetArrayMemorySize () const;

    int Quantity () const { return m_iQuantity; }
    float& SystemLinearSpeed () { return m_fSystemLinearSpeed; }
    float SystemLinearSpeed () const { return m_fSystemLinearSpeed; }
    float& SystemAngularSpeed () { return m_fSystemAngularSpeed; }
    float SystemAngularSpeed () const { return m_fSystemAngularSpeed; }
    Vector3& SystemLinearAxis () { return m_kSystemLinearAxis; }
    const Vector3& SystemLinearAxis () const { return m_kSystemLinearAxis; }
    Vector3& SystemAngularAxis () { return m_kSystemAngularAxis; }
    const Vector3& SystemAngularAxis () const { return m_kSystemAngularAxis; }
    float* PointLinearSpeed () const { return m_afPointLinearSpeed; }
    float* PointAngularSpeed () const { return m_afPointAngularSpeed; }
    Vector3* PointLinearAxis () const { return m_akPointLinearAxis; }
    Vector3* PointAngularAxis () const { return m_akPointAngularAxis; }

private:
    // Replaces the per-point arrays by quantity points at rest; the system
    // values stay.
    void AllocatePoints (int iQuantity);
    void FreePoints ();

    float m_fSystemLinearSpeed;
    float m_fSystemAngularSpeed;
    Vector3 m_kSystemLinearAxis;
    Vector3 m_kSystemAngularAxis;
    float* m_afPointLinearSpeed;
    float* m_afPointAngularSpeed;
    Vector3* m_akPointLinearAxis;
    Vector3* m_akPointAngularAxis;
    int m_iQuantity;
};

}

#endif
