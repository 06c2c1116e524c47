#include "ZylIntersectBoxFrustum.h"
#include <cmath>

namespace Zyl
{

namespace
{

// The box expressed in the frustum's frame, and the projections of both
// solids on a candidate axis M given by its components (mL, mU, mD) there.
class BoxFrustumAxes
{
public:
    BoxFrustumAxes (const OrientedBox& rkBox, const Frustum& rkFrustum)
        : m_fL(rkFrustum.LeftExtent()), m_fU(rkFrustum.UpExtent()),
          m_fN(rkFrustum.Near()), m_fRatio(rkFrustum.GetFarOverNear())
    {
        const Vector3 kDiff = rkBox.Center() - rkFrustum.Origin();
        m_afD[0] = kDiff.Dot(rkFrustum.Left());
        m_afD[1] = kDiff.Dot(rkFrustum.Up());
        m_afD[2] = kDiff.Dot(rkFrustum.Direction());
        for (int i = 0; i < 3; i++)
        {
            const Vector3& rkAxis = rkBox.GetAxis(i);
            m_afA[i] = rkAxis.Dot(rkFrustum.Left());
            m_afB[i] = rkAxis.Dot(rkFrustum.Up());
            m_afC[i] = rkAxis.Dot(rkFrustum.Direction());
            m_afE[i] = rkBox.GetExtent(i);
        }
    }

    // Sum over the box axes of e_j |mL a_j + mU b_j + mD c_j|.
    float Radius (float fML, float fMU, float fMD) const
    {
        float fRadius = 0.0f;
        for (int j = 0; j < 3; j++)
            fRadius += m_afE[j] * std::fabs(fML * m_afA[j] + fMU * m_afB[j] + fMD * m_afC[j]);
        return fRadius;
    }

    float Center (float fML, float fMU, float fMD) const
    {
        return fML * m_afD[0] + fMU * m_afD[1] + fMD * m_afD[2];
    }

    // The frustum's interval on M: its near rectangle projects to
    // [lo, hi]; the ends the apex side does not bound stretch to the far
    // rectangle.
    bool Separates (float fML, float fMU, float fMD, float fRadius) const
    {
        const float fSpread = m_fL * std::fabs(fML) + m_fU * std::fabs(fMU);
        float fLow = m_fN * fMD - fSpread;
        float fHigh = m_fN * fMD + fSpread;
        if (fLow < 0.0f)
            fLow *= m_fRatio;
        if (fHigh > 0.0f)
            fHigh *= m_fRatio;
        const float fCenter = Center(fML, fMU, fMD);
        return fCenter + fRadius < fLow || fCenter - fRadius > fHigh;
    }

    bool Separates (float fML, float fMU, float fMD) const
    {
        return Separates(fML, fMU, fMD, Radius(fML, fMU, fMD));
    }

    float m_fL, m_fU, m_fN, m_fRatio;
    float m_afA[3], m_afB[3], m_afC[3], m_afD[3], m_afE[3];
};

// A lateral face's normal: the frustum's interval on it is [lo, 0].
bool SeparatesFromSide (float fCenter, float fRadius, float fLow)
{
    return fCenter + fRadius < fLow || fCenter - fRadius > 0.0f;
}

}

bool TestBoxFrustum (const OrientedBox& rkBox, const Frustum& rkFrustum)
{
    const BoxFrustumAxes kAxes(rkBox, rkFrustum);
    const float* afA = kAxes.m_afA;
    const float* afB = kAxes.m_afB;
    const float* afC = kAxes.m_afC;
    const float* afD = kAxes.m_afD;
    const float* afE = kAxes.m_afE;
    const float fN = kAxes.m_fN, fL = kAxes.m_fL, fU = kAxes.m_fU;

    // D: the near and far planes.
    const float fDepthRadius = kAxes.Radius(0.0f, 0.0f, 1.0f);
    if (afD[2] + fDepthRadius < fN || afD[2] - fDepthRadius > rkFrustum.Far())
        return false;

    float afNA[3], afNB[3], afLC[3], afUC[3];
    for (int i = 0; i < 3; i++)
    {
        afNA[i] = fN * afA[i];
        afNB[i] = fN * afB[i];
        afLC[i] = fL * afC[i];
        afUC[i] = fU * afC[i];
    }

    // The four lateral faces: n L - l D, -n L - l D, n U - u D, -n U - u D.
    float afRadius[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    for (int j = 0; j < 3; j++)
    {
        afRadius[0] += afE[j] * std::fabs(afNA[j] - afLC[j]);
        afRadius[1] += afE[j] * std::fabs(afNA[j] + afLC[j]);
        afRadius[2] += afE[j] * std::fabs(afNB[j] - afUC[j]);
        afRadius[3] += afE[j] * std::fabs(afNB[j] + afUC[j]);
    }
    const float fLeftLow = rkFrustum.GetMinusTwoLeftFar();
    const float fUpLow = rkFrustum.GetMinusTwoUpFar();
    if (SeparatesFromSide(fN * afD[0] - fL * afD[2], afRadius[0], fLeftLow)
        || SeparatesFromSide(-(fN * afD[0] + fL * afD[2]), afRadius[1], fLeftLow)
        || SeparatesFromSide(fN * afD[1] - fU * afD[2], afRadius[2], fUpLow)
        || SeparatesFromSide(-(fN * afD[1] + fU * afD[2]), afRadius[3], fUpLow))
    {
        return false;
    }

    // The box's face normals.
    for (int i = 0; i < 3; i++)
    {
        if (kAxes.Separates(afA[i], afB[i], afC[i], afE[i]))
            return false;
    }

    // The box's edges crossed with the frustum's edges along L, then U.
    for (int i = 0; i < 3; i++)
    {
        if (kAxes.Separates(0.0f, -afC[i], afB[i]))
            return false;
    }
    for (int i = 0; i < 3; i++)
    {
        if (kAxes.Separates(afC[i], 0.0f, -afA[i]))
            return false;
    }

    // The box's edges crossed with the four lateral edges (sl l, su u, n).
    const float afEdgeSign[4][2] = { { 1.0f, 1.0f }, { 1.0f, -1.0f },
        { -1.0f, 1.0f }, { -1.0f, -1.0f } };
    for (const float* afSign : afEdgeSign)
    {
        const float fSL = afSign[0], fSU = afSign[1];
        for (int i = 0; i < 3; i++)
        {
            if (kAxes.Separates(fSU * afUC[i] - afNB[i], afNA[i] - fSL * afLC[i],
                fSL * fL * afB[i] - fSU * fU * afA[i]))
            {
                return false;
            }
        }
    }
    return true;
}

}
