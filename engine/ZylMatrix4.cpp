/*
 * Multiplies, transposes and inverts 4x4 matrices stored row by row, with entry (row, col) at
 * 4*row + col. The inverse is the adjugate scaled by 1/det, and it is ZERO when |det| is at most
 * EPSILON.
 */
#include "ZylMatrix4.h"
#include "ZylMath.h"

namespace Zyl
{

Matrix4 Matrix4::operator* (const Matrix4& rkM) const
{
    Matrix4 kProduct;
    for (int iRow = 0; iRow < 4; iRow++)
    {
        for (int iCol = 0; iCol < 4; iCol++)
        {
            float fSum = 0.0f;
            for (int iMid = 0; iMid < 4; iMid++)
                fSum += m_afEntry[4 * iRow + iMid] * rkM.m_afEntry[4 * iMid + iCol];
            kProduct.m_afEntry[4 * iRow + iCol] = fSum;
        }
    }
    return kProduct;
}

Matrix4 Matrix4::Transpose () const
{
    Matrix4 kTranspose;
    for (int iRow = 0; iRow < 4; iRow++)
    {
        for (int iCol = 0; iCol < 4; iCol++)
            kTranspose.m_afEntry[4 * iCol + iRow] = m_afEntry[4 * iRow + iCol];
    }
    return kTranspose;
}

Matrix4 Matrix4::Inverse () const
{
    const float* afM = m_afEntry;

    // The 2x2 determinants of the first two rows (fA*) and of the last two
    // rows (fB*); every cofactor and the determinant are built from them.
    const float fA0 = afM[0] * afM[5] - afM[1] * afM[4];
    const float fA1 = afM[0] * afM[6] - afM[2] * afM[4];
    const float fA2 = afM[0] * afM[7] - afM[3] * afM[4];
    const float fA3 = afM[1] * afM[6] - afM[2] * afM[5];
    const float fA4 = afM[1] * afM[7] - afM[3] * afM[5];
    const float fA5 = afM[2] * afM[7] - afM[3] * afM[6];
    const float fB0 = afM[8] * afM[13] - afM[9] * afM[12];
    const float fB1 = afM[8] * afM[14] - afM[10] * afM[12];
    const float fB2 = afM[8] * afM[15] - afM[11] * afM[12];
    const float fB3 = afM[9] * afM[14] - afM[10] * afM[13];
    const float fB4 = afM[9] * afM[15] - afM[11] * afM[13];
    const float fB5 = afM[10] * afM[15] - afM[11] * afM[14];

    // Laplace expansion over the first two rows: each 2x2 minor of those rows times its
    // complementary minor of the last two, with signs.
    const float fDet = fA0 * fB5 - fA1 * fB4 + fA2 * fB3 + fA3 * fB2
        - fA4 * fB1 + fA5 * fB0;
    // A near-singular matrix gives ZERO instead of a division by a tiny determinant.
    if (Math::Abs(fDet) <= Math::EPSILON)
        return ZERO;

    // The adjugate (transposed cofactors), scaled by 1/det.
    const Matrix4 kAdjugate(
        afM[5] * fB5 - afM[6] * fB4 + afM[7] * fB3,
        -afM[1] * fB5 + afM[2] * fB4 - afM[3] * fB3,
        afM[13] * fA5 - afM[14] * fA4 + afM[15] * fA3,
        -afM[9] * fA5 + afM[10] * fA4 - afM[11] * fA3,

        -afM[4] * fB5 + afM[6] * fB2 - afM[7] * fB1,
        afM[0] * fB5 - afM[2] * fB2 + afM[3] * fB1,
        -afM[12] * fA5 + afM[14] * fA2 - afM[15] * fA1,
        afM[8] * fA5 - afM[10] * fA2 + afM[11] * fA1,

        afM[4] * fB4 - afM[5] * fB2 + afM[7] * fB0,
        -afM[0] * fB4 + afM[1] * fB2 - afM[3] * fB0,
        afM[12] * fA4 - afM[13] * fA2 + afM[15] * fA0,
        -afM[8] * fA4 + afM[9] * fA2 - afM[11] * fA0,

        -afM[4] * fB3 + afM[5] * fB1 - afM[6] * fB0,
        afM[0] * fB3 - afM[1] * fB1 + afM[2] * fB0,
        -afM[12] * fA3 + afM[13] * fA1 - afM[14] * fA0,
        afM[8] * fA3 - afM[9] * fA1 + afM[10] * fA0);

    // For diag(2,2,2,2), fA0 and fB5 are 4 and det is 16; the adjugate's diagonal entries are 8,
    // so the inverse is diag(0.5,0.5,0.5,0.5).
    const float fInvDet = 1.0f / fDet;
    Matrix4 kInverse;
    for (int i = 0; i < 16; i++)
        kInverse.m_afEntry[i] = fInvDet * kAdjugate.m_afEntry[i];
    return kInverse;
}

}
