namespace Zyl
{

inline Vector3& BoundingSphere::Center ()
{
    return m_kCenter;
}

inline Vector3 BoundingSphere::Center () const
{
    return m_kCenter;
}

inline float& BoundingSphere::Radius ()
{
    return m_fRadius;
}

inline float BoundingSphere::Radius () const
{
    return m_fRadius;
}

}
