/*
 * Light whose rays all travel along one direction, +Z by default. Both lighting passes turn that
 * direction into model space once per call. They then hand AddWeighted a per-vertex callback that
 * sets a weight and returns whether the vertex gets colour. The position and float arguments go
 * unused, since the light has no location. Streaming adds the direction after the Light part, and
 * the disk size adds one Vector3 to match.
 */
#include "ZylDirectionalLight.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(DirectionalLight, Light)
ZYL_IMPLEMENT_FACTORY(DirectionalLight)

DirectionalLight::DirectionalLight ()
    : m_kDirection(Vector3::UNIT_Z)
{
}

DirectionalLight::~DirectionalLight ()
{
}

Light::LightKind DirectionalLight::GetLightKind () const
{
    return DIRECTIONAL;
}

void DirectionalLight::ComputeDiffuse (const Matrix3& rkWorldRotate, const Vector3&, float,
    const Vector3*, const Vector3* akNormal, int iQuantity, const bool* abFlag,
    ColorRGB* akColor) const
{
    // The direction is converted once per call, outside the per-vertex callback, into the space
    // the normals are given in.
    Vector3 kDirection = ToModelDirection(rkWorldRotate, m_kDirection);
    AddWeighted(m_fIntensity * m_kDiffuse, iQuantity, abFlag, akColor,
        [&] (int i, float& rfWeight)
        {
            // Lit when the light travels against the normal.
            rfWeight = -kDirection.Dot(akNormal[i]);
            // For example, light travelling along (0,0,-1) onto normal (0,0,1) gives weight 1. A
            // normal facing along the light gives zero or less, and that vertex gets nothing.
            return rfWeight > 0.0f;
        });
}

void DirectionalLight::ComputeSpecular (const Matrix3& rkWorldRotate, const Vector3&, float,
    const Vector3* akVertex, const Vector3* akNormal, int iQuantity, const bool* abFlag,
    const Vector3& rkModelEye, ColorRGB* akColor) const
{
    Vector3 kDirection = ToModelDirection(rkWorldRotate, m_kDirection);
    AddWeighted(m_fIntensity * m_kSpecular, iQuantity, abFlag, akColor,
        [&] (int i, float& rfWeight)
        {
            // The travelling light bounces off the surface towards the eye.
            Vector3 kReflected = Reflect(-kDirection, akNormal[i]);
            Vector3 kToEye = rkModelEye - akVertex[i];
            float fAlong = kToEye.Dot(kReflected);
            // The negated test also rejects a NaN product, which a plain fAlong <= 0 would let
            // through.
            if (!(fAlong > 0.0f))
                return false;
            // Dividing by the eye distance squared removes that distance. For example, kToEye =
            // (0,0,2) and kReflected = (0,0,1) give fAlong = 2 and weight 4 / 4 = 1.
            rfWeight = fAlong * fAlong / kToEye.SquaredLength();
            return true;
        });
}

void DirectionalLight::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Light::StreamLoad(rkStream, pkLink);
    // Must stay in the same place as the Write in StreamSave.
    rkStream.Read(m_kDirection);
}

void DirectionalLight::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Light::StreamLink(rkStream, pkLink);
}

bool DirectionalLight::StreamRegister (Stream& rkStream) const
{
    return Light::StreamRegister(rkStream);
}

void DirectionalLight::StreamSave (Stream& rkStream) const
{
    Light::StreamSave(rkStream);
    rkStream.Write(m_kDirection);
}

int DirectionalLight::GetMemorySize () const
{
    return Light::GetMemorySize() + (int)(sizeof(DirectionalLight) - sizeof(Light));
}

int DirectionalLight::GetDiskSize () const
{
    return Light::GetDiskSize() + (int)sizeof(Vector3);
}

TextTree* DirectionalLight::PrintTree () const
{
    TextTree* pkTree = new TextTree(2, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatVector("direction =", m_kDirection));
    pkTree->SetChild(0, Light::PrintTree());
    return pkTree;
}

}
