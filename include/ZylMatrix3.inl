namespace Zyl
{

inline Matrix3::Matrix3 (const Vector3& rkAxis, float fAngle)
{
    FromAxisAngle(rkAxis, fAngle);
}

inline float* Matrix3::operator[] (int iRow)
{
    return &m_afEntry[3 * iRow];
}

inline const float* Matrix3::operator[] (int iRow) const
{
    return &m_afEntry[3 * iRow];
}

inline float& Matrix3::operator() (int iRow, int iCol)
{
    return m_afEntry[3 * iRow + iCol];
}

inline constexpr float Matrix3::operator() (int iRow, int iCol) const
{
    return m_afEntry[3 * iRow + iCol];
}

inline Vector3 Matrix3::GetColumn (int iCol) const
{
    return Vector3(m_afEntry[iCol], m_afEntry[3 + iCol], m_afEntry[6 + iCol]);
}

inline Vector3 Matrix3::operator* (const Vector3& rkV) const
{
    Vector3 kProduct;
    for (int iRow = 0; iRow < 3; iRow++)
    {
        kProduct[iRow] = m_afEntry[3 * iRow] * rkV[0]
            + m_afEntry[3 * iRow + 1] * rkV[1]
            + m_afEntry[3 * iRow + 2] * rkV[2];
    }
    return kProduct;
}

inline Matrix3 Matrix3::operator* (const Matrix3& rkM) const
{
    Matrix3 kProduct;
    for (int iRow = 0; iRow < 3; iRow++)
    {
        for (int iCol = 0; iCol < 3; iCol++)
        {
            kProduct(iRow, iCol) = (*this)(iRow, 0) * rkM(0, iCol)
                + (*this)(iRow, 1) * rkM(1, iCol)
                + (*this)(iRow, 2) * rkM(2, iCol);
        }
    }
    return kProduct;
}

inline Matrix3 operator* (float fScalar, const Matrix3& rkM)
{
    Matrix3 kProduct;
    for (int iRow = 0; iRow < 3; iRow++)
    {
        for (int iCol = 0; iCol < 3; iCol++)
            kProduct(iRow, iCol) = fScalar * rkM(iRow, iCol);
    }
    return kProduct;
}

inline Vector3 operator* (const Vector3& rkV, const Matrix3& rkM)
{
    Vector3 kProduct;
    for (int iCol = 0; iCol < 3; iCol++)
    {
        kProduct[iCol] = rkV[0] * rkM(0, iCol) + rkV[1] * rkM(1, iCol)
            + rkV[2] * rkM(2, iCol);
    }
    return kProduct;
}

}
