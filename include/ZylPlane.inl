namespace Zyl
{

inline Plane::Plane (const Vector3& rkP0, const Vector3& rkP1,
    const Vector3& rkP2)
    : m_kNormal((rkP1 - rkP0).NormalizedCross(rkP2 - rkP0)),
    m_fConstant(m_kNormal.Dot(rkP0))
{
}

inline void Plane::SetNormal (const Vector3& rkNormal)
{
    m_kNormal = rkNormal;
}

inline Vector3 Plane::GetNormal () const
{
    return m_kNormal;
}

inline void Plane::SetConstant (float fConstant)
{
    m_fConstant = fConstant;
}

inline float Plane::GetConstant () const
{
    return m_fConstant;
}

inline void Plane::Set (const Vector3& rkNormal, float fConstant)
{
    m_kNormal = rkNormal;
    m_fConstant = fConstant;
}

inline float Plane::DistanceTo (const Vector3& rkPoint) const
{
    return m_kNormal.Dot(rkPoint) - m_fConstant;
}

inline PlaneSide Plane::WhichSide (const Vector3& rkPoint) const
{
    const float fDistance = DistanceTo(rkPoint);
    if (fDistance > 0.0f)
        return POSITIVE;
    if (fDistance < 0.0f)
        return NEGATIVE;
    return STRADDLING;
}

}
