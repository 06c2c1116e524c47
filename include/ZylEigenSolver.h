#ifndef ZYLEIGENSOLVER_H
#define ZYLEIGENSOLVER_H

#include "ZylArray2D.h"
#include "ZylVector3.h"
#include <memory>

namespace Zyl
{

// Eigenvalues and eigenvectors of a small symmetric matrix: reduction to
// tridiagonal form, then the implicit QL method with shifts. Fill the
// matrix through operator(), solve, then read the eigenvalues and the
// eigenvectors (the matrix's columns after solving).
class EigenSolver
{
public:
    // A non-positive size gives an empty solver.
    explicit EigenSolver (int iSize);
    EigenSolver (const EigenSolver&) = delete;
    EigenSolver& operator= (const EigenSolver&) = delete;

    int GetSize () const { return m_iSize; }

    // The matrix entry; indices are not validated.
    float& operator() (int iRow, int iColumn) { return m_kMatrix.GetRow(iRow)[iColumn]; }
    float operator() (int iRow, int iColumn) const { return m_kMatrix.GetRow(iRow)[iColumn]; }

    // For size 3 (other sizes are left untouched): read the symmetric input
    // from the upper triangle, solve, and order the eigenvalues, equal ones
    // keeping their order; the eigenvectors then form a rotation.
    void SolveDecreasing3 ();
    void SolveIncreasing3 ();

    // i is not validated.
    float GetEigenvalue (int i) const { return m_afDiagonal[i]; }

    // Column i for size 3; any other size gives the zero vector.
    void GetEigenvector (int i, Vector3& rkVector) const;

    // The QL sweeps on the tridiagonal form, rotations accumulated into the
    // matrix. False when an eigenvalue does not converge within 32 sweeps;
    // the rest are then left as they are.
    bool QLIterate ();

    // Negates column 0 when the eigenvector matrix is a reflection.
    void EnsureRotation ();

    bool IsRotation () const { return m_bIsRotation; }

private:
    void Tridiagonal3 ();
    void SortEigenvalues (bool bDecreasing);
    void SwapColumns (int i0, int i1);

    static constexpr int MAX_SWEEPS = 32;

    int m_iSize;
    Array2D m_kMatrix;
    std::unique_ptr<float[]> m_afDiagonal;
    std::unique_ptr<float[]> m_afSubdiagonal;
    bool m_bIsRotation;
};

}

#endif
