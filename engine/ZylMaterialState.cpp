/*
 * Holds a surface's emissive, ambient, diffuse and specular colours, shininess and alpha. The
 * defaults are black emission and specular, 0.2 grey ambient and 0.8 grey diffuse. Streaming, size
 * and tree methods each run the RenderState part first. The fields follow in one fixed order that
 * StreamLoad and StreamSave must share, and the state holds no links.
 */
#include "ZylMaterialState.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(MaterialState, RenderState)
ZYL_IMPLEMENT_FACTORY(MaterialState)

namespace
{

// Bytes after the RenderState part: four colours and two floats.
constexpr int RECORD_SIZE = 4 * (int)sizeof(ColorRGB) + 2 * (int)sizeof(float);

}

MaterialState::MaterialState ()
    : m_kEmissive(ColorRGB::BLACK), m_kAmbient(0.2f, 0.2f, 0.2f),
      m_kDiffuse(0.8f, 0.8f, 0.8f), m_kSpecular(ColorRGB::BLACK), m_fShininess(1.0f),
      m_fAlpha(1.0f)
{
}

MaterialState::~MaterialState ()
{
}

void MaterialState::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLoad(rkStream, pkLink);
    // Same order as StreamSave; a change to one must be made to the other and to RECORD_SIZE.
    rkStream.Read(m_kEmissive);
    rkStream.Read(m_kAmbient);
    rkStream.Read(m_kDiffuse);
    rkStream.Read(m_kSpecular);
    rkStream.Read(m_fShininess);
    rkStream.Read(m_fAlpha);
}

void MaterialState::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    RenderState::StreamLink(rkStream, pkLink);
}

bool MaterialState::StreamRegister (Stream& rkStream) const
{
    return RenderState::StreamRegister(rkStream);
}

void MaterialState::StreamSave (Stream& rkStream) const
{
    RenderState::StreamSave(rkStream);
    rkStream.Write(m_kEmissive);
    rkStream.Write(m_kAmbient);
    rkStream.Write(m_kDiffuse);
    rkStream.Write(m_kSpecular);
    rkStream.Write(m_fShininess);
    rkStream.Write(m_fAlpha);
}

int MaterialState::GetMemorySize () const
{
    return RenderState::GetMemorySize() + (int)(sizeof(MaterialState) - sizeof(RenderState));
}

int MaterialState::GetDiskSize () const
{
    // RECORD_SIZE matches the four colours and two floats that StreamSave writes.
    return RenderState::GetDiskSize() + RECORD_SIZE;
}

TextTree* MaterialState::PrintTree () const
{
    // Seven text lines and one child, which holds the RenderState part's tree.
    TextTree* pkTree = new TextTree(7, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatColor("emissive =", m_kEmissive));
    pkTree->SetText(2, FormatColor("ambient =", m_kAmbient));
    pkTree->SetText(3, FormatColor("diffuse =", m_kDiffuse));
    pkTree->SetText(4, FormatColor("specular =", m_kSpecular));
    pkTree->SetText(5, FormatFloat("shininess =", m_fShininess));
    pkTree->SetText(6, FormatFloat("alpha =", m_fAlpha));
    pkTree->SetChild(0, RenderState::PrintTree());
    return pkTree;
}

}
