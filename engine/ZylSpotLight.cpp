/*
 * Cone-shaped light built on PointLight: a vertex is lit only inside a cone about m_kDirection of
 * angle m_fAngle. SetAngle caches that angle's squared cosine and sine, which ConeWeight uses with
 * no trig per vertex. The diffuse and specular passes move the light into model space once, then
 * weight each vertex by cone and surface terms. Streaming appends direction, angle and exponent
 * after the PointLight part.
 */
#include "ZylSpotLight.h"
#include "ZylFactoryMap.h"
#include "ZylMath.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(SpotLight, PointLight)
ZYL_IMPLEMENT_FACTORY(SpotLight)

SpotLight::SpotLight ()
    : m_kDirection(0.0f, 0.0f, -1.0f), m_fExponent(0.0f)
{
    SetAngle(Math::PI);
}

SpotLight::~SpotLight ()
{
}

Light::LightKind SpotLight::GetLightKind () const
{
    return SPOT;
}

void SpotLight::SetAngle (float fAngle)
{
    m_fAngle = fAngle;
    float fCos = Math::Cos(fAngle);
    float fSin = Math::Sin(fAngle);
    m_fCosSqr = fCos * fCos;
    m_fSinSqr = fSin * fSin;
}

bool SpotLight::ConeWeight (const Vector3& rkToLight, const Vector3& rkModelDirection,
    float& rfWeight) const
{
    float fAxial = rkToLight.Dot(rkModelDirection);
    float fSqrLength = rkToLight.SquaredLength();
    // Positive when the vertex lies inside the cone, taking the direction as unit length: with
    // cos² = 0.5, toLight (0,0,2) and direction (0,0,-1), fAxial = -2 and fInside = 4 - 4·0.5 = 2.
    float fInside = fAxial * fAxial - fSqrLength * m_fCosSqr;
    // A negative fAxial puts the vertex ahead of the light; the negated test also rejects NaN.
    if (!(fAxial < 0.0f && fInside > 0.0f))
        return false;
    // Continuing with sin² = 0.5: 2 / (4 · 2 · 0.5) = 0.5; the weight falls to zero at the cone's
    // edge.
    rfWeight = fInside / (fAxial * fAxial * Math::Sqrt(fSqrLength) * m_fSinSqr);
    return true;
}

void SpotLight::ComputeDiffuse (const Matrix3& rkWorldRotate,
    const Vector3& rkWorldTranslate, float fWorldScale, const Vector3* akVertex,
    const Vector3* akNormal, int iQuantity, const bool* abFlag, ColorRGB* akColor) const
{
    // Computed once per call, so each vertex is tested against raw model vertices and normals.
    Vector3 kLocation = ToModelLocation(rkWorldRotate, rkWorldTranslate, fWorldScale,
        m_kLocation);
    Vector3 kDirection = ToModelDirection(rkWorldRotate, m_kDirection);
    AddWeighted(m_fIntensity * m_kDiffuse, iQuantity, abFlag, akColor,
        [&] (int i, float& rfWeight)
        {
            Vector3 kToLight = kLocation - akVertex[i];
            float fCone = 0.0f;
            if (!ConeWeight(kToLight, kDirection, fCone))
                return false;
            float fAlong = kToLight.Dot(akNormal[i]);
            if (!(fAlong > 0.0f))
                return false;
            // kToLight is not normalized, so its length enters the weight along with the cone
            // term.
            rfWeight = fAlong * fCone;
            return true;
        });
}

void SpotLight::ComputeSpecular (const Matrix3& rkWorldRotate,
    const Vector3& rkWorldTranslate, float fWorldScale, const Vector3* akVertex,
    const Vector3* akNormal, int iQuantity, const bool* abFlag, const Vector3& rkModelEye,
    ColorRGB* akColor) const
{
    Vector3 kLocation = ToModelLocation(rkWorldRotate, rkWorldTranslate, fWorldScale,
        m_kLocation);
    Vector3 kDirection = ToModelDirection(rkWorldRotate, m_kDirection);
    AddWeighted(m_fIntensity * m_kSpecular, iQuantity, abFlag, akColor,
        [&] (int i, float& rfWeight)
        {
            Vector3 kToLight = kLocation - akVertex[i];
            float fCone = 0.0f;
            if (!ConeWeight(kToLight, kDirection, fCone))
                return false;
            Vector3 kReflected = Reflect(kToLight, akNormal[i]);
            Vector3 kToEye = rkModelEye - akVertex[i];
            float fAlong = kToEye.Dot(kReflected);
            if (!(fAlong > 0.0f))
                return false;
            // Vertices whose reflection points away from the eye get nothing.
            rfWeight = fAlong * fAlong / kToEye.SquaredLength() * fCone;
            return true;
        });
}

void SpotLight::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    PointLight::StreamLoad(rkStream, pkLink);
    rkStream.Read(m_kDirection);
    float fAngle = 0.0f;
    // Passed through SetAngle so the cached squares match the loaded angle; the read order must
    // match StreamSave.
    rkStream.Read(fAngle);
    SetAngle(fAngle);
    rkStream.Read(m_fExponent);
}

void SpotLight::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    PointLight::StreamLink(rkStream, pkLink);
}

bool SpotLight::StreamRegister (Stream& rkStream) const
{
    return PointLight::StreamRegister(rkStream);
}

void SpotLight::StreamSave (Stream& rkStream) const
{
    PointLight::StreamSave(rkStream);
    rkStream.Write(m_kDirection);
    rkStream.Write(m_fAngle);
    rkStream.Write(m_fExponent);
}

int SpotLight::GetMemorySize () const
{
    return PointLight::GetMemorySize() + (int)(sizeof(SpotLight) - sizeof(PointLight));
}

int SpotLight::GetDiskSize () const
{
    // One Vector3 and two floats: the direction, angle and exponent written by StreamSave.
    return PointLight::GetDiskSize() + (int)sizeof(Vector3) + 2 * (int)sizeof(float);
}

TextTree* SpotLight::PrintTree () const
{
    TextTree* pkTree = new TextTree(4, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatVector("direction =", m_kDirection));
    pkTree->SetText(2, FormatFloat("angle =", m_fAngle));
    pkTree->SetText(3, FormatFloat("exponent =", m_fExponent));
    pkTree->SetChild(0, PointLight::PrintTree());
    return pkTree;
}

}
