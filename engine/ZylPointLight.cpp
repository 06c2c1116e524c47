/*
 * A light at a location that adds diffuse and specular contributions to per-vertex colors. Each
 * compute method first moves the location into model space with the world rotation, translation
 * and scale. AddWeighted then scales the light's intensity-weighted color by a per-vertex weight
 * from a lambda, which skips vertices that face away. Streaming adds only the location to Light's
 * record.
 */
#include "ZylPointLight.h"
#include "ZylFactoryMap.h"
#include "ZylMath.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(PointLight, Light)
ZYL_IMPLEMENT_FACTORY(PointLight)

PointLight::PointLight ()
    : m_kLocation(Vector3::ZERO)
{
}

PointLight::~PointLight ()
{
}

Light::LightKind PointLight::GetLightKind () const
{
    return POINT;
}

void PointLight::ComputeDiffuse (const Matrix3& rkWorldRotate,
    const Vector3& rkWorldTranslate, float fWorldScale, const Vector3* akVertex,
    const Vector3* akNormal, int iQuantity, const bool* abFlag, ColorRGB* akColor) const
{
    Vector3 kLocation = ToModelLocation(rkWorldRotate, rkWorldTranslate, fWorldScale,
        m_kLocation);
    AddWeighted(m_fIntensity * m_kDiffuse, iQuantity, abFlag, akColor,
        [&] (int i, float& rfWeight)
        {
            Vector3 kToLight = kLocation - akVertex[i];
            float fAlong = kToLight.Dot(akNormal[i]);
            // The negated test also skips a NaN product.
            if (!(fAlong > 0.0f))
                return false;
            // Cosine of the angle to the light times the normal's length: a light at (0,0,2), a
            // vertex at the origin and normal (0,0,1) give 2/2 = 1.
            rfWeight = fAlong / kToLight.Length();
            return true;
        });
}

void PointLight::ComputeSpecular (const Matrix3& rkWorldRotate,
    const Vector3& rkWorldTranslate, float fWorldScale, const Vector3* akVertex,
    const Vector3* akNormal, int iQuantity, const bool* abFlag, const Vector3& rkModelEye,
    ColorRGB* akColor) const
{
    Vector3 kLocation = ToModelLocation(rkWorldRotate, rkWorldTranslate, fWorldScale,
        m_kLocation);
    AddWeighted(m_fIntensity * m_kSpecular, iQuantity, abFlag, akColor,
        [&] (int i, float& rfWeight)
        {
            Vector3 kReflected = Reflect(kLocation - akVertex[i], akNormal[i]);
            Vector3 kToEye = rkModelEye - akVertex[i];
            float fAlong = kToEye.Dot(kReflected);
            // Skips vertices whose eye direction lies against the reflected direction, NaN
            // included.
            if (!(fAlong > 0.0f))
                return false;
            // Cosine between the eye direction and the reflected one, taken with a single square
            // root of the product of the squared lengths.
            rfWeight = fAlong / Math::Sqrt(kReflected.SquaredLength() * kToEye.SquaredLength());
            return true;
        });
}

void PointLight::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Light::StreamLoad(rkStream, pkLink);
    rkStream.Read(m_kLocation);
}

void PointLight::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Light::StreamLink(rkStream, pkLink);
}

bool PointLight::StreamRegister (Stream& rkStream) const
{
    return Light::StreamRegister(rkStream);
}

void PointLight::StreamSave (Stream& rkStream) const
{
    Light::StreamSave(rkStream);
    // Written after Light's fields; StreamLoad reads it back in the same place.
    rkStream.Write(m_kLocation);
}

int PointLight::GetMemorySize () const
{
    return Light::GetMemorySize() + (int)(sizeof(PointLight) - sizeof(Light));
}

int PointLight::GetDiskSize () const
{
    return Light::GetDiskSize() + (int)sizeof(Vector3);
}

TextTree* PointLight::PrintTree () const
{
    TextTree* pkTree = new TextTree(2, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatVector("location =", m_kLocation));
    pkTree->SetChild(0, Light::PrintTree());
    return pkTree;
}

}
