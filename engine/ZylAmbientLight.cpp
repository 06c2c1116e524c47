/*
 * Gives a light its ambient kind and otherwise defers to Light. Its diffuse and specular passes
 * leave the output colours as they are, so it adds nothing per vertex there. Streaming, sizes and
 * printing pass straight to Light, since the class stores nothing of its own.
 */
#include "ZylAmbientLight.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(AmbientLight, Light)
ZYL_IMPLEMENT_FACTORY(AmbientLight)

AmbientLight::AmbientLight ()
{
}

AmbientLight::~AmbientLight ()
{
}

Light::LightKind AmbientLight::GetLightKind () const
{
    // Callers can tell this light apart by kind, as it has no direction or position to use.
    return AMBIENT;
}

// Writes nothing to the output colours; the same holds for ComputeSpecular below.
void AmbientLight::ComputeDiffuse (const Matrix3&, const Vector3&, float, const Vector3*,
    const Vector3*, int, const bool*, ColorRGB*) const
{
}

void AmbientLight::ComputeSpecular (const Matrix3&, const Vector3&, float, const Vector3*,
    const Vector3*, int, const bool*, const Vector3&, ColorRGB*) const
{
}

void AmbientLight::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Light::StreamLoad(rkStream, pkLink);
}

void AmbientLight::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Light::StreamLink(rkStream, pkLink);
}

bool AmbientLight::StreamRegister (Stream& rkStream) const
{
    return Light::StreamRegister(rkStream);
}

void AmbientLight::StreamSave (Stream& rkStream) const
{
    Light::StreamSave(rkStream);
}

int AmbientLight::GetMemorySize () const
{
    // No bytes beyond Light's are counted, matching a record that carries only Light's fields.
    return Light::GetMemorySize();
}

int AmbientLight::GetDiskSize () const
{
    return Light::GetDiskSize();
}

TextTree* AmbientLight::PrintTree () const
{
    // One line for the type, with the Light tree as its only child.
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Light::PrintTree());
    return pkTree;
}

}
