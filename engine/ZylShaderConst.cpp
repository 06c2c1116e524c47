/*
 * Block of shader constant registers, each holding four floats, starting at m_iRegister, together
 * with a state kind and an index. The constructor takes an optional data array and allocates a
 * zeroed one when given none; the destructor frees it. StreamLoad replaces the data with what it
 * reads, and PrintTree shows one line per register.
 */
#include "ZylShaderConst.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <climits>
#include <memory>
#include <string>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(ShaderConst, Object)
ZYL_IMPLEMENT_NULL_FACTORY(ShaderConst)

namespace
{

constexpr int FLOATS_PER_REGISTER = 4;
constexpr int REGISTER_BYTES = FLOATS_PER_REGISTER * (int)sizeof(float);

// "(a, b, c, d)" of one register's values.
char* FormatRegister (const float* afValue)
{
    std::string kText = "(";
    for (int i = 0; i < FLOATS_PER_REGISTER; i++)
    {
        std::unique_ptr<char[]> kValue(FloatToText(afValue[i]));
        // Each float goes through FloatToText, and the unique_ptr frees that text once it has been
        // appended.
        kText += (i > 0 ? ", " : "") + std::string(kValue.get());
    }
    return DuplicateText((kText + ")").c_str());
}

}

ShaderConst::ShaderConst ()
    : m_iRegister(0), m_afData(nullptr), m_iRegisterQuantity(0), m_iStateKind(0), m_iIndex(0)
{
}

ShaderConst::ShaderConst (int iRegister, int iRegisterQuantity, int iStateKind, int iIndex,
    float* afData)
    : m_iRegister(iRegister), m_afData(afData),
      m_iRegisterQuantity(iRegisterQuantity > 0 ? iRegisterQuantity : 0),
      m_iStateKind(iStateKind), m_iIndex(iIndex)
{
    // A negative register count has already been taken as 0. An array is allocated only when the
    // caller gave none and there is at least one register.
    if (!m_afData && m_iRegisterQuantity > 0)
        m_afData = new float[FLOATS_PER_REGISTER * m_iRegisterQuantity]();
}

ShaderConst::~ShaderConst ()
{
    delete[] m_afData;
}

void ShaderConst::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);
    rkStream.Read(m_iRegister);
    int iQuantity = 0;
    rkStream.ReadCount(iQuantity, REGISTER_BYTES);
    // Rejects a block whose last register would pass INT_MAX. A start of INT_MAX - 1 with 2
    // registers is refused, while with 1 register it passes.
    if (m_iRegister < 0 || m_iRegister > INT_MAX - iQuantity)
        rkStream.SetError("shader register block outside the register range");
    float* afData = rkStream.ReadNewArray<float>(FLOATS_PER_REGISTER * iQuantity);
    delete[] m_afData;
    m_afData = afData;
    // The count follows the array. When no array was read, the block is left with zero registers,
    // so loops over the registers never index null data.
    m_iRegisterQuantity = afData ? iQuantity : 0;
    // State kinds run from 0 to USER_VALUES inclusive.
    rkStream.ReadEnum(m_iStateKind, 0, (int)USER_VALUES);
    rkStream.Read(m_iIndex);
}

void ShaderConst::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLink(rkStream, pkLink);
}

bool ShaderConst::StreamRegister (Stream& rkStream) const
{
    return Object::StreamRegister(rkStream);
}

void ShaderConst::StreamSave (Stream& rkStream) const
{
    Object::StreamSave(rkStream);
    rkStream.Write(m_iRegister);
    rkStream.Write(m_iRegisterQuantity);
    rkStream.Write(FLOATS_PER_REGISTER * m_iRegisterQuantity, m_afData);
    rkStream.Write(m_iStateKind);
    rkStream.Write(m_iIndex);
}

int ShaderConst::GetMemorySize () const
{
    return Object::GetMemorySize() + (int)(sizeof(ShaderConst) - sizeof(Object))
        + REGISTER_BYTES * m_iRegisterQuantity;
}

int ShaderConst::GetDiskSize () const
{
    // Four ints (register, count, state kind, index) come before the data. With four-byte floats,
    // 3 registers add 3 × 16 = 48 bytes.
    return Object::GetDiskSize() + 4 * (int)sizeof(int) + REGISTER_BYTES * m_iRegisterQuantity;
}

TextTree* ShaderConst::PrintTree () const
{
    TextTree* pkTree = new TextTree(5, 0, 2, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatInt("register =", m_iRegister));
    pkTree->SetText(2, FormatInt("register quantity =", m_iRegisterQuantity));
    pkTree->SetText(3, FormatInt("state kind =", m_iStateKind));
    pkTree->SetText(4, FormatInt("index =", m_iIndex));
    pkTree->SetChild(0, Object::PrintTree());

    // One text line for the heading plus one per register.
    TextTree* pkData = new TextTree(1 + m_iRegisterQuantity, 0, 0, 0);
    pkData->SetText(0, DuplicateText("data"));
    for (int i = 0; i < m_iRegisterQuantity; i++)
        pkData->SetText(1 + i, FormatRegister(m_afData + FLOATS_PER_REGISTER * i));
    pkTree->SetChild(1, pkData);
    return pkTree;
}

}
