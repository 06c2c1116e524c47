/*
 * List of shader constant objects, started empty or from a shader's template list. AddConstant
 * skips null, so null entries never enter the list, and GetConstant gives null for an index out of
 * range. Streaming and the size methods cover only the Object part; the entries are not part of
 * the record.
 */
#include "ZylShaderConstants.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(ShaderConstants, Object)
ZYL_IMPLEMENT_NULL_FACTORY(ShaderConstants)

ShaderConstants::ShaderConstants ()
{
}

ShaderConstants::ShaderConstants (const ShaderConstants* pkTemplate)
{
    // A null template leaves the list empty.
    if (pkTemplate)
        m_kConstants = pkTemplate->m_kConstants;
}

ShaderConstants::~ShaderConstants ()
{
}

void ShaderConstants::AddConstant (ShaderConst* pkConstant)
{
    if (pkConstant)
        m_kConstants.push_back(pkConstant);
}

SmartPointer<ShaderConst> ShaderConstants::GetConstant (int i) const
{
    // Valid indices run from 0 to GetQuantity() - 1.
    if (i < 0 || i >= GetQuantity())
        return nullptr;
    return m_kConstants[i];
}

// The constants themselves are not part of the record: a list is rebuilt
// from its shader's template, never read back.
void ShaderConstants::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);
}

void ShaderConstants::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLink(rkStream, pkLink);
}

bool ShaderConstants::StreamRegister (Stream& rkStream) const
{
    return Object::StreamRegister(rkStream);
}

void ShaderConstants::StreamSave (Stream& rkStream) const
{
    Object::StreamSave(rkStream);
}

int ShaderConstants::GetMemorySize () const
{
    return Object::GetMemorySize();
}

int ShaderConstants::GetDiskSize () const
{
    return Object::GetDiskSize();
}

TextTree* ShaderConstants::PrintTree () const
{
    return nullptr;
}

}
