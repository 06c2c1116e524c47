/*
 * Pixel shader type layered on Shader that adds no data of its own, so loading, linking,
 * registering, saving and disk size all pass straight to Shader; only the memory size and the
 * printed tree mark the subclass.
 */
#include "ZylPixelShader.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(PixelShader, Shader)
ZYL_IMPLEMENT_NULL_FACTORY(PixelShader)

PixelShader::PixelShader ()
{
}

PixelShader::PixelShader (const char* acProgram0, int iLevel0, const char* acProgram1,
    int iLevel1, ShaderConstants* pkConstants)
    : Shader(acProgram0, iLevel0, acProgram1, iLevel1, pkConstants)
{
}

PixelShader::~PixelShader ()
{
}

void PixelShader::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Shader::StreamLoad(rkStream, pkLink);
}

void PixelShader::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Shader::StreamLink(rkStream, pkLink);
}

bool PixelShader::StreamRegister (Stream& rkStream) const
{
    return Shader::StreamRegister(rkStream);
}

void PixelShader::StreamSave (Stream& rkStream) const
{
    Shader::StreamSave(rkStream);
}

int PixelShader::GetMemorySize () const
{
    // Adds the bytes the PixelShader object takes beyond its Shader part to Shader's own total.
    return Shader::GetMemorySize() + (int)(sizeof(PixelShader) - sizeof(Shader));
}

int PixelShader::GetDiskSize () const
{
    return Shader::GetDiskSize();
}

TextTree* PixelShader::PrintTree () const
{
    // One text line for the type, and one child holding Shader's tree.
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, Shader::PrintTree());
    return pkTree;
}

}
