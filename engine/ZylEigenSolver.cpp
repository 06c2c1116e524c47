/*
 * Finds the eigenvalues and eigenvectors of a symmetric 3x3 matrix written into the solver.
 * Tridiagonal3 reduces it to diagonal and subdiagonal arrays and puts the reducing transform in
 * m_kMatrix. QLIterate zeroes the subdiagonal while rotating that matrix's columns,
 * SortEigenvalues orders values and columns together, and EnsureRotation fixes the sign of the
 * column set. The Solve methods run these steps in that order and return at once for any size but
 * 3.
 */
#include "ZylEigenSolver.h"
#include "ZylMath.h"
#include <algorithm>
#include <utility>

namespace Zyl
{

// A negative size is clamped to zero, and both work arrays start zeroed.
EigenSolver::EigenSolver (int iSize)
    : m_iSize(std::max(iSize, 0)),
      m_kMatrix(m_iSize, m_iSize),
      m_afDiagonal(new float[m_iSize]()),
      m_afSubdiagonal(new float[m_iSize]()),
      m_bIsRotation(m_iSize % 2 == 0)
{
}

void EigenSolver::SolveDecreasing3 ()
{
    if (m_iSize != 3)
        return;
    Tridiagonal3();
    QLIterate();
    SortEigenvalues(true);
    EnsureRotation();
}

void EigenSolver::SolveIncreasing3 ()
{
    if (m_iSize != 3)
        return;
    Tridiagonal3();
    QLIterate();
    SortEigenvalues(false);
    EnsureRotation();
}

void EigenSolver::GetEigenvector (int i, Vector3& rkVector) const
{
    if (m_iSize != 3)
    {
        rkVector = Vector3::ZERO;
        return;
    }
    // Column i belongs to eigenvalue i, since sorting swaps the columns along with the values.
    rkVector = Vector3((*this)(0, i), (*this)(1, i), (*this)(2, i));
}

// One Householder reflection clears m02. The flag follows the matrix left
// behind: the reflection has determinant -1, the identity +1.
void EigenSolver::Tridiagonal3 ()
{
    EigenSolver& rkM = *this;
    // The entries are copied out first because the copy into m_kMatrix below overwrites the same
    // storage.
    const float fM00 = rkM(0, 0), fM01 = rkM(0, 1), fM02 = rkM(0, 2);
    const float fM11 = rkM(1, 1), fM12 = rkM(1, 2), fM22 = rkM(2, 2);
    float* afD = m_afDiagonal.get();
    float* afE = m_afSubdiagonal.get();

    afD[0] = fM00;
    // afE[k] couples afD[k] and afD[k+1], so afE[2] has no partner and is zeroed.
    afE[2] = 0.0f;
    if (fM02 != 0.0f)
    {
        // fLength is nonzero because fM02 is, so both divisions are defined.
        const float fLength = Math::Sqrt(fM01 * fM01 + fM02 * fM02);
        const float fA = fM01 / fLength;
        const float fB = fM02 / fLength;
        const float fQ = 2.0f * fA * fM12 + fB * (fM22 - fM11);
        afD[1] = fM11 + fB * fQ;
        afD[2] = fM22 - fB * fQ;
        afE[0] = fLength;
        afE[1] = fM12 - fA * fQ;
        const float afRows[9] = { 1.0f, 0.0f, 0.0f, 0.0f, fA, fB, 0.0f, fB, -fA };
        std::copy(afRows, afRows + 9, m_kMatrix.Data());
        m_bIsRotation = false;
    }
    else
    {
        afD[1] = fM11;
        afD[2] = fM22;
        afE[0] = fM01;
        afE[1] = fM12;
        const float afRows[9] = { 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f };
        std::copy(afRows, afRows + 9, m_kMatrix.Data());
        m_bIsRotation = true;
    }
}

bool EigenSolver::QLIterate ()
{
    float* afD = m_afDiagonal.get();
    float* afE = m_afSubdiagonal.get();
    for (int i0 = 0; i0 < m_iSize; i0++)
    {
        for (int iSweep = 0; ; iSweep++)
        {
            // The first negligible off-diagonal entry splits the matrix.
            int i2;
            // When no negligible entry is found, i2 ends at m_iSize - 1. With diagonals 4 and 2,
            // an entry of 1e-8 added to 6 still gives 6 in float, so it counts as zero.
            for (i2 = i0; i2 <= m_iSize - 2; i2++)
            {
                const float fDiagonal = Math::Abs(afD[i2]) + Math::Abs(afD[i2 + 1]);
                if (Math::Abs(afE[i2]) + fDiagonal == fDiagonal)
                    break;
            }
            if (i2 == i0)
                break;
            // Too many sweeps gives false and leaves the arrays only part-way reduced.
            if (iSweep == MAX_SWEEPS)
                return false;

            float fG = (afD[i0 + 1] - afD[i0]) / (2.0f * afE[i0]);
            float fR = Math::Sqrt(fG * fG + 1.0f);
            fG = afD[i2] - afD[i0] + afE[i0] / (fG >= 0.0f ? fG + fR : fG - fR);

            float fSin = 1.0f, fCos = 1.0f, fP = 0.0f;
            for (int i3 = i2 - 1; i3 >= i0; i3--)
            {
                const float fF = fSin * afE[i3];
                const float fB = fCos * afE[i3];
                // Dividing by whichever of fF and fG is larger in magnitude keeps the ratio at
                // most 1, so squaring it cannot overflow.
                if (Math::Abs(fF) >= Math::Abs(fG))
                {
                    fCos = fG / fF;
                    fR = Math::Sqrt(fCos * fCos + 1.0f);
                    afE[i3 + 1] = fF * fR;
                    fSin = 1.0f / fR;
                    fCos *= fSin;
                }
                else
                {
                    fSin = fF / fG;
                    fR = Math::Sqrt(fSin * fSin + 1.0f);
                    afE[i3 + 1] = fG * fR;
                    fCos = 1.0f / fR;
                    fSin *= fCos;
                }
                fG = afD[i3 + 1] - fP;
                fR = (afD[i3] - fG) * fSin + 2.0f * fB * fCos;
                fP = fSin * fR;
                afD[i3 + 1] = fG + fP;
                fG = fCos * fR - fB;

                // Each rotation is applied to columns i3 and i3+1 of every row, which accumulates
                // the eigenvectors.
                for (int k = 0; k < m_iSize; k++)
                {
                    float* afRow = m_kMatrix.GetRow(k);
                    const float fH = afRow[i3 + 1];
                    afRow[i3 + 1] = fSin * afRow[i3] + fCos * fH;
                    afRow[i3] = fCos * afRow[i3] - fSin * fH;
                }
            }
            afD[i0] -= fP;
            afE[i0] = fG;
            afE[i2] = 0.0f;
        }
    }
    return true;
}

// Selection sort; a later value takes the place only when strictly better,
// so equal eigenvalues keep their order. Each swap of two columns flips the
// determinant.
void EigenSolver::SortEigenvalues (bool bDecreasing)
{
    float* afD = m_afDiagonal.get();
    for (int i0 = 0; i0 <= m_iSize - 2; i0++)
    {
        int iBest = i0;
        for (int i1 = i0 + 1; i1 < m_iSize; i1++)
        {
            if (bDecreasing ? afD[i1] > afD[iBest] : afD[i1] < afD[iBest])
                iBest = i1;
        }
        // For {1, 3, 2} sorted decreasing, pass 0 gives {3, 1, 2} and pass 1 gives {3, 2, 1}; the
        // two flips leave the flag unchanged.
        if (iBest != i0)
        {
            std::swap(afD[i0], afD[iBest]);
            SwapColumns(i0, iBest);
            m_bIsRotation = !m_bIsRotation;
        }
    }
}

void EigenSolver::SwapColumns (int i0, int i1)
{
    for (int k = 0; k < m_iSize; k++)
    {
        float* afRow = m_kMatrix.GetRow(k);
        std::swap(afRow[i0], afRow[i1]);
    }
}

void EigenSolver::EnsureRotation ()
{
    if (m_bIsRotation)
        return;
    // Negating column 0 flips the sign of the determinant, and the column stays an eigenvector of
    // the same value.
    for (int k = 0; k < m_iSize; k++)
        m_kMatrix.GetRow(k)[0] = -m_kMatrix.GetRow(k)[0];
    m_bIsRotation = true;
}

}
