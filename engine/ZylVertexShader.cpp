/*
 * Records which vertex input registers a shader reads: normal, colour and one per
 * texture-coordinate unit, each -1 by default. The registers are streamed after the Shader part in
 * a fixed order and checked on load. They are also counted for disk size and printed one per line
 * beneath the type line, with the Shader tree as child.
 */
#include "ZylVertexShader.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <string>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(VertexShader, Shader)
ZYL_IMPLEMENT_NULL_FACTORY(VertexShader)

namespace
{

// Normal, colour and the texture-coordinate registers, as stored.
constexpr int REGISTER_FIELDS = 2 + VertexShader::TEXCOORD_UNITS;

}

// Delegates with no programs, levels 0 and no constants, so both constructors start every register
// at -1.
VertexShader::VertexShader ()
    : VertexShader(nullptr, 0, nullptr, 0, nullptr)
{
}

VertexShader::VertexShader (const char* acProgram0, int iLevel0, const char* acProgram1,
    int iLevel1, ShaderConstants* pkConstants)
    : Shader(acProgram0, iLevel0, acProgram1, iLevel1, pkConstants),
      m_iNormalRegister(-1), m_iColorRegister(-1), m_aiTexCoordRegister{ -1, -1, -1, -1 }
{
}

VertexShader::~VertexShader ()
{
}

int VertexShader::GetTexCoordRegister (int iUnit) const
{
    // A unit outside 0 to TEXCOORD_UNITS - 1 reads as -1, the same value as an unset register.
    return iUnit >= 0 && iUnit < TEXCOORD_UNITS ? m_aiTexCoordRegister[iUnit] : -1;
}

void VertexShader::SetTexCoordRegister (int iUnit, int iRegister)
{
    // Out-of-range units are ignored without any report.
    if (iUnit >= 0 && iUnit < TEXCOORD_UNITS)
        m_aiTexCoordRegister[iUnit] = iRegister;
}

void VertexShader::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Shader::StreamLoad(rkStream, pkLink);
    // Pointers in the order StreamSave writes the fields (normal, colour, then units from 0 up),
    // so one loop reads them all.
    int* apiRegister[REGISTER_FIELDS] = { &m_iNormalRegister, &m_iColorRegister };
    for (int iUnit = 0; iUnit < TEXCOORD_UNITS; iUnit++)
        apiRegister[2 + iUnit] = &m_aiTexCoordRegister[iUnit];
    for (int* piRegister : apiRegister)
    {
        rkStream.Read(*piRegister);
        // A bad value sets the stream's error, but the loop still reads the remaining fields.
        if (*piRegister < -1)
            rkStream.SetError("vertex input register below -1");
    }
}

void VertexShader::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Shader::StreamLink(rkStream, pkLink);
}

bool VertexShader::StreamRegister (Stream& rkStream) const
{
    return Shader::StreamRegister(rkStream);
}

void VertexShader::StreamSave (Stream& rkStream) const
{
    Shader::StreamSave(rkStream);
    rkStream.Write(m_iNormalRegister);
    rkStream.Write(m_iColorRegister);
    rkStream.Write(TEXCOORD_UNITS, m_aiTexCoordRegister);
}

int VertexShader::GetMemorySize () const
{
    return Shader::GetMemorySize() + (int)(sizeof(VertexShader) - sizeof(Shader));
}

int VertexShader::GetDiskSize () const
{
    // One int per register field; with four units that is 6 ints, 24 bytes for a 4-byte int.
    return Shader::GetDiskSize() + REGISTER_FIELDS * (int)sizeof(int);
}

TextTree* VertexShader::PrintTree () const
{
    TextTree* pkTree = new TextTree(3 + TEXCOORD_UNITS, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatInt("normal register =", m_iNormalRegister));
    pkTree->SetText(2, FormatInt("color register =", m_iColorRegister));
    for (int iUnit = 0; iUnit < TEXCOORD_UNITS; iUnit++)
    {
        std::string kLabel = "texcoord register " + std::to_string(iUnit) + " =";
        pkTree->SetText(3 + iUnit, FormatInt(kLabel.c_str(), m_aiTexCoordRegister[iUnit]));
    }
    pkTree->SetChild(0, Shader::PrintTree());
    return pkTree;
}

}
