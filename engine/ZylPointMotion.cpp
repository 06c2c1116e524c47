/*
 * Holds the motion of a point system: one linear and one angular speed, each with its axis, for
 * the whole object, and the same four values per point in parallel arrays owned here.
 * AdvanceSystem moves and turns a Spatial, and AdvancePoints moves points and turns normals. The
 * stream methods read and write the system values, the count and the four arrays in one fixed
 * order.
 */
#include "ZylPointMotion.h"
#include "ZylMatrix3.h"
#include "ZylPointSet.h"
#include "ZylSpatial.h"
#include "ZylStream.h"

namespace Zyl
{

namespace
{

// Per point: linear and angular speed, linear and angular axis.
constexpr int POINT_BYTES = 2 * (int)sizeof(float) + 2 * (int)sizeof(Vector3);

}

PointMotion::PointMotion ()
    : m_fSystemLinearSpeed(0.0f), m_fSystemAngularSpeed(0.0f),
      m_kSystemLinearAxis(Vector3::UNIT_Z), m_kSystemAngularAxis(Vector3::UNIT_Z),
      m_afPointLinearSpeed(nullptr), m_afPointAngularSpeed(nullptr),
      m_akPointLinearAxis(nullptr), m_akPointAngularAxis(nullptr), m_iQuantity(0)
{
}

PointMotion::~PointMotion ()
{
    FreePoints();
}

void PointMotion::FreePoints ()
{
    delete[] m_afPointLinearSpeed;
    delete[] m_afPointAngularSpeed;
    delete[] m_akPointLinearAxis;
    delete[] m_akPointAngularAxis;
    // Pointers go back to null and the count to zero, so a second FreePoints deletes nothing.
    m_afPointLinearSpeed = nullptr;
    m_afPointAngularSpeed = nullptr;
    m_akPointLinearAxis = nullptr;
    m_akPointAngularAxis = nullptr;
    m_iQuantity = 0;
}

void PointMotion::AllocatePoints (int iQuantity)
{
    FreePoints();
    // Counts below one leave no arrays and a zero count.
    if (iQuantity < 1)
        return;
    m_afPointLinearSpeed = NewFilledArray(iQuantity, 0.0f);
    m_afPointAngularSpeed = NewFilledArray(iQuantity, 0.0f);
    m_akPointLinearAxis = NewFilledArray(iQuantity, Vector3::UNIT_Z);
    m_akPointAngularAxis = NewFilledArray(iQuantity, Vector3::UNIT_Z);
    m_iQuantity = iQuantity;
}

void PointMotion::Reset (int iQuantity)
{
    m_fSystemLinearSpeed = 0.0f;
    m_fSystemAngularSpeed = 0.0f;
    m_kSystemLinearAxis = Vector3::UNIT_Z;
    m_kSystemAngularAxis = Vector3::UNIT_Z;
    AllocatePoints(iQuantity);
}

void PointMotion::AdvanceSystem (Spatial& rkObject, float fTime) const
{
    rkObject.LocalTranslate() += (fTime * m_fSystemLinearSpeed) * m_kSystemLinearAxis;
    // The new turn is multiplied on the left of the current rotation.
    rkObject.LocalRotate() = Matrix3(m_kSystemAngularAxis, fTime * m_fSystemAngularSpeed)
        * rkObject.LocalRotate();
}

void PointMotion::AdvancePoints (int iQuantity, Vector3* akPoint, Vector3* akNormal,
    float fTime) const
{
    // iQuantity must not exceed the array count; PointController clamps it before calling.
    for (int i = 0; i < iQuantity; i++)
    {
        akPoint[i] += (fTime * m_afPointLinearSpeed[i]) * m_akPointLinearAxis[i];
        if (akNormal)
        {
            akNormal[i] = Matrix3(m_akPointAngularAxis[i], fTime * m_afPointAngularSpeed[i])
                * akNormal[i];
            // Each normal is renormalized after its turn. A null normal array leaves only the
            // points moved.
            akNormal[i].Normalize();
        }
    }
}

void PointMotion::StreamLoad (Stream& rkStream, int iExtraPointBytes)
{
    rkStream.Read(m_fSystemLinearSpeed);
    rkStream.Read(m_fSystemAngularSpeed);
    rkStream.Read(m_kSystemLinearAxis);
    rkStream.Read(m_kSystemAngularAxis);

    int iQuantity = 0;
    // ReadCount is given the bytes each point takes: POINT_BYTES plus any extra the caller adds
    // per point.
    rkStream.ReadCount(iQuantity, POINT_BYTES + iExtraPointBytes);
    AllocatePoints(iQuantity);
    // The reads use m_iQuantity, which AllocatePoints left at zero for a count below one.
    rkStream.Read(m_iQuantity, m_afPointLinearSpeed);
    rkStream.Read(m_iQuantity, m_afPointAngularSpeed);
    rkStream.Read(m_iQuantity, m_akPointLinearAxis);
    rkStream.Read(m_iQuantity, m_akPointAngularAxis);
}

void PointMotion::StreamSave (Stream& rkStream) const
{
    rkStream.Write(m_fSystemLinearSpeed);
    rkStream.Write(m_fSystemAngularSpeed);
    rkStream.Write(m_kSystemLinearAxis);
    rkStream.Write(m_kSystemAngularAxis);
    rkStream.Write(m_iQuantity);
    rkStream.Write(m_iQuantity, m_afPointLinearSpeed);
    rkStream.Write(m_iQuantity, m_afPointAngularSpeed);
    rkStream.Write(m_iQuantity, m_akPointLinearAxis);
    rkStream.Write(m_iQuantity, m_akPointAngularAxis);
}

// With 4-byte floats and a 12-byte Vector3, POINT_BYTES is 32, so 10 points take 36 + 320 = 356
// bytes.
int PointMotion::GetDiskSize () const
{
    // Two speeds, two axes and the count.
    return 2 * (int)sizeof(float) + 2 * (int)sizeof(Vector3) + (int)sizeof(int)
        + m_iQuantity * POINT_BYTES;
}

int PointMotion::GetArrayMemorySize () const
{
    return m_iQuantity * POINT_BYTES;
}

}
