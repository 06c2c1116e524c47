/*
 * Shader object owning two program texts, each with a level, plus a fixed user-data buffer and a
 * template of constants. The texts are copied in on construction, freed on destruction and
 * replaced on load. The template is deleted with the shader, and BuildConstants makes a fresh list
 * from it on each call. Only the Object part, the texts and the levels are streamed.
 */
#include "ZylShader.h"
#include "ZylFactoryMap.h"
#include "ZylRenderer.h"
#include "ZylShaderConstants.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <cstring>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(Shader, Object)
ZYL_IMPLEMENT_NULL_FACTORY(Shader)

namespace
{

// A copy of a text, keeping null as null.
char* CopyText (const char* acText)
{
    // Null stays null, so GetProgram and StreamSave still see an absent program as absent.
    return acText ? DuplicateText(acText) : nullptr;
}

int TextMemorySize (const char* acText)
{
    // Counts the terminating null byte, so "abc" takes 4 bytes. An absent text takes none.
    return acText ? (int)std::strlen(acText) + 1 : 0;
}

}

Shader::Shader ()
    : Shader(nullptr, 0, nullptr, 0, nullptr)
{
}

Shader::Shader (const char* acProgram0, int iLevel0, const char* acProgram1, int iLevel1,
    ShaderConstants* pkConstants)
    : m_aacProgram{ CopyText(acProgram0), CopyText(acProgram1) },
      m_aiLevel{ iLevel0, iLevel1 }, m_aucUserData{}, m_pkConstants(pkConstants)
{
}

Shader::~Shader ()
{
    // The renderer is told first, while the texts and constants still exist.
    Renderer::ReleaseShaderEverywhere(this);
    for (char* acProgram : m_aacProgram)
        delete[] acProgram;
    delete m_pkConstants;
}

const char* Shader::GetProgram (int i) const
{
    // Indices outside 0 to PROGRAM_QUANTITY - 1 give null instead of reading past the array.
    // GetLevel gives 0 for the same indices.
    return i >= 0 && i < PROGRAM_QUANTITY ? m_aacProgram[i] : nullptr;
}

int Shader::GetLevel (int i) const
{
    return i >= 0 && i < PROGRAM_QUANTITY ? m_aiLevel[i] : 0;
}

bool Shader::SetUserData (int iSize, const void* pvData)
{
    // Sizes run from 1 to USER_DATA_SIZE. Only the first iSize bytes are copied, and the rest of
    // the buffer keeps its old contents.
    if (iSize < 1 || iSize > USER_DATA_SIZE || !pvData)
        return false;
    std::memcpy(m_aucUserData, pvData, (size_t)iSize);
    return true;
}

bool Shader::GetUserData (int iSize, void* pvData) const
{
    if (iSize < 1 || iSize > USER_DATA_SIZE || !pvData)
        return false;
    std::memcpy(pvData, m_aucUserData, (size_t)iSize);
    return true;
}

ShaderConstants* Shader::BuildConstants () const
{
    // With no template, the ShaderConstants constructor starts the new list empty.
    return new ShaderConstants(m_pkConstants);
}

// The record holds the programs and their levels. The renderer's data is
// its own, and the template constants are not part of a stream (a
// constants list records only its Object part).
void Shader::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);
    for (char*& racProgram : m_aacProgram)
    {
        // Each old text is freed and its slot nulled before the read, so a repeated load does not
        // keep the previous program.
        delete[] racProgram;
        racProgram = nullptr;
        rkStream.ReadString(racProgram);
    }
    rkStream.Read(PROGRAM_QUANTITY, m_aiLevel);
}

void Shader::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLink(rkStream, pkLink);
}

bool Shader::StreamRegister (Stream& rkStream) const
{
    return Object::StreamRegister(rkStream);
}

void Shader::StreamSave (Stream& rkStream) const
{
    Object::StreamSave(rkStream);
    for (const char* acProgram : m_aacProgram)
        rkStream.WriteString(acProgram);
    rkStream.Write(PROGRAM_QUANTITY, m_aiLevel);
}

int Shader::GetMemorySize () const
{
    int iSize = Object::GetMemorySize() + (int)(sizeof(Shader) - sizeof(Object));
    for (const char* acProgram : m_aacProgram)
        iSize += TextMemorySize(acProgram);
    return iSize + (m_pkConstants ? m_pkConstants->GetMemorySize() : 0);
}

int Shader::GetDiskSize () const
{
    // Each level is one int on disk. Each text adds what Stream::GetStringDiskSize gives for it,
    // including absent ones.
    int iSize = Object::GetDiskSize() + PROGRAM_QUANTITY * (int)sizeof(int);
    for (const char* acProgram : m_aacProgram)
        iSize += Stream::GetStringDiskSize(acProgram);
    return iSize;
}

TextTree* Shader::PrintTree () const
{
    TextTree* pkTree = new TextTree(5, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatString("program 0 =", m_aacProgram[0]));
    pkTree->SetText(2, FormatString("program 1 =", m_aacProgram[1]));
    pkTree->SetText(3, FormatInt("level 0 =", m_aiLevel[0]));
    pkTree->SetText(4, FormatInt("level 1 =", m_aiLevel[1]));
    pkTree->SetChild(0, Object::PrintTree());
    return pkTree;
}

}
