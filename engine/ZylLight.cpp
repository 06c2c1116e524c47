/*
 * Holds the colour, attenuation, intensity and switch settings of a light, plus static helpers
 * that carry a world direction or location into a model's frame and reflect a vector about a
 * normal. Each streaming, size and tree method runs the Object part first, then handles the
 * light's own fields. StreamLoad must read those fields in the same order StreamSave writes them.
 * A light holds no links, so StreamLink and StreamRegister only pass through to Object.
 */
#include "ZylLight.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <string>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(Light, Object)
ZYL_IMPLEMENT_NULL_FACTORY(Light)

// The specular-after-texture switch joined the record in this version.
static constexpr FormatVersion SPECULAR_AFTER_TEXTURE_VERSION(1, 3);

Light::Light ()
    : m_kAmbient(ColorRGB::BLACK), m_kDiffuse(ColorRGB::BLACK), m_kSpecular(ColorRGB::BLACK),
      m_fConstant(1.0f), m_fLinear(0.0f), m_fQuadratic(0.0f), m_fIntensity(1.0f),
      m_bAttenuate(false), m_bOn(true), m_bSpecularAfterTexture(false)
{
}

Light::~Light ()
{
}

Vector3 Light::ToModelDirection (const Matrix3& rkWorldRotate, const Vector3& rkDirection)
{
    // D * R is R^T D: the inverse of the world rotation.
    return rkDirection * rkWorldRotate;
}

Vector3 Light::ToModelLocation (const Matrix3& rkWorldRotate, const Vector3& rkWorldTranslate,
    float fWorldScale, const Vector3& rkLocation)
{
    // Undoes the world transform in reverse order: it removes the translation, applies the inverse
    // rotation, then removes the scale. With identity rotation, translation (0,0,5) and scale 2,
    // location (0,0,9) becomes (0,0,2).
    return ((rkLocation - rkWorldTranslate) * rkWorldRotate) / fWorldScale;
}

Vector3 Light::Reflect (const Vector3& rkW, const Vector3& rkNormal)
{
    // Mirrors W about the normal, which is taken as unit length: W (1,1,0) about N (0,1,0) gives
    // 2*(0,1,0) - (1,1,0) = (-1,1,0).
    return rkNormal * (2.0f * rkW.Dot(rkNormal)) - rkW;
}

void Light::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);
    rkStream.Read(m_kAmbient);
    rkStream.Read(m_kDiffuse);
    rkStream.Read(m_kSpecular);
    rkStream.Read(m_fConstant);
    rkStream.Read(m_fLinear);
    rkStream.Read(m_fQuadratic);
    rkStream.Read(m_fIntensity);
    rkStream.ReadBool(m_bAttenuate);
    rkStream.ReadBool(m_bOn);
    // Records older than 1.3 lack this flag, so it keeps the constructor's false; StreamSave
    // always writes it.
    if (rkStream.GetVersion() >= SPECULAR_AFTER_TEXTURE_VERSION)
        rkStream.ReadBool(m_bSpecularAfterTexture);
}

void Light::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLink(rkStream, pkLink);
}

bool Light::StreamRegister (Stream& rkStream) const
{
    return Object::StreamRegister(rkStream);
}

void Light::StreamSave (Stream& rkStream) const
{
    Object::StreamSave(rkStream);
    rkStream.Write(m_kAmbient);
    rkStream.Write(m_kDiffuse);
    rkStream.Write(m_kSpecular);
    rkStream.Write(m_fConstant);
    rkStream.Write(m_fLinear);
    rkStream.Write(m_fQuadratic);
    rkStream.Write(m_fIntensity);
    rkStream.WriteBool(m_bAttenuate);
    rkStream.WriteBool(m_bOn);
    rkStream.WriteBool(m_bSpecularAfterTexture);
}

int Light::GetMemorySize () const
{
    return Object::GetMemorySize() + (int)(sizeof(Light) - sizeof(Object));
}

int Light::GetDiskSize () const
{
    // Three colours, four floats, and one byte for each of the three flags that StreamSave writes.
    return Object::GetDiskSize() + 3 * (int)sizeof(ColorRGB) + 4 * (int)sizeof(float) + 3;
}

TextTree* Light::PrintTree () const
{
    // std::to_string of a float is its "%f" text.
    std::string kAttenuation = "constant: " + std::to_string(m_fConstant)
        + ", linear: " + std::to_string(m_fLinear)
        + ", quadratic: " + std::to_string(m_fQuadratic);

    // Nine text lines and one child, which holds the Object part's tree.
    TextTree* pkTree = new TextTree(9, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatColor("ambient =", m_kAmbient));
    pkTree->SetText(2, FormatColor("diffuse =", m_kDiffuse));
    pkTree->SetText(3, FormatColor("specular =", m_kSpecular));
    pkTree->SetText(4, FormatString("attenuation =", kAttenuation.c_str()));
    pkTree->SetText(5, FormatFloat("intensity =", m_fIntensity));
    pkTree->SetText(6, FormatBool("attenuate enabled =", m_bAttenuate));
    pkTree->SetText(7, FormatBool("light on =", m_bOn));
    pkTree->SetText(8, FormatBool("specular after texture =", m_bSpecularAfterTexture));
    pkTree->SetChild(0, Object::PrintTree());
    return pkTree;
}

}
