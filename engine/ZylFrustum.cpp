/*
 * Default frustum looking along +Z, with a cached far-over-near ratio.
 */
#include "ZylFrustum.h"

namespace Zyl
{

Frustum::Frustum ()
    : m_kOrigin(Vector3::ZERO), m_kLeft(Vector3::UNIT_X), m_kUp(Vector3::UNIT_Y),
      m_kDirection(Vector3::UNIT_Z), m_fLeftExtent(1.0f), m_fUpExtent(1.0f),
      m_fNear(1.0f), m_fFar(2.0f), m_fFarOverNear(2.0f)
{
}

// Call this after changing near or far.
void Frustum::Update ()
{
    m_fFarOverNear = m_fFar / m_fNear;
}

}
