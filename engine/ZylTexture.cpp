/*
 * Holds a texture's sampling, blending and combine settings plus a reference to its image, and
 * saves, loads, sizes and prints them. Loading runs in two passes: StreamLoad reads the settings
 * and records the image link, and StreamLink resolves it in the later pass; StreamRegister
 * registers the image so it is saved along with the texture. Saving always writes the layout with
 * the environment map, border colour and combine terms, while loading reads them only from version
 * 1.3 on, so older data keeps the constructor's defaults. PrintTree turns each setting into a
 * labelled line through the name tables.
 */
#include "ZylPrintMarks.h"
#include "ZylTexture.h"
#include "ZylFactoryMap.h"
#include "ZylNameSearch.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <cassert>
#include <cstdio>
#include <cstring>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(Texture, Object)
ZYL_IMPLEMENT_FACTORY(Texture)

namespace
{

// Each name table is indexed by the enum value, so its order has to follow the enum's.
const char* const gs_aacCorrection[] = { "AFFINE", "PERSPECTIVE" };
const char* const gs_aacApply[] = { "REPLACE", "DECAL", "MODULATE", "BLEND", "ADD", "COMBINE" };
const char* const gs_aacCombineFunction[] =
{
    "REPLACE", "MODULATE", "ADD", "ADD_SIGNED", "SUBTRACT", "INTERPOLATE", "DOT3_RGB", "DOT3_RGBA"
};
const char* const gs_aacCombineSrc[] = { "TEXTURE", "PRIMARY_COLOR", "CONSTANT", "PREVIOUS" };
const char* const gs_aacCombineOperand[] =
{
    "SRC_COLOR", "ONE_MINUS_SRC_COLOR", "SRC_ALPHA", "ONE_MINUS_SRC_ALPHA"
};
const char* const gs_aacCombineScale[] = { "ONE", "TWO", "FOUR" };
const char* const gs_aacWrap[] =
{
    "CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T", "WRAP_S_CLAMP_T", "WRAP_S_WRAP_T",
    "CLAMP_BORDER_S_CLAMP_BORDER_T"
};
const char* const gs_aacFilter[] = { "NEAREST", "LINEAR" };
const char* const gs_aacMipmap[] =
{
    "NONE", "NEAREST", "LINEAR", "NEAREST_NEAREST", "NEAREST_LINEAR", "LINEAR_NEAREST",
    "LINEAR_LINEAR"
};
const char* const gs_aacEnvmap[] = { "NONE", "IGNORE", "SPHERE" };

// "label = NAME", or no text for a value outside the table.
template <int N>
char* FormatEnum (const char* acLabel, int iValue, const char* const (&raacNames)[N])
{
    // For example an apply value of 2 gives "apply = MODULATE"; a value below 0 or at N gives
    // null, so that slot of the tree holds no text.
    return iValue >= 0 && iValue < N ? FormatString(acLabel, raacNames[iValue]) : nullptr;
}

// The same for the labels of the numbered combine terms ("CombineSrc%dRGB =").
template <int N>
char* FormatTerm (const char* acLabelFormat, int iTerm, int iValue,
    const char* const (&raacNames)[N])
{
    // A label longer than the buffer is cut short by snprintf rather than written past it.
    char acLabel[32];
    std::snprintf(acLabel, sizeof(acLabel), acLabelFormat, iTerm);
    return FormatEnum(acLabel, iValue, raacNames);
}

// The layout from stream version 1.3 on adds the environment map, the
// border colour and the combine terms.
constexpr FormatVersion gs_kCombineVersion(1, 3);

// The 16 combine settings, as 32-bit ints.
constexpr int gs_iCombineSettings = 4 + 4 * Texture::COMBINE_TERMS;

}

// The combine term arrays start value-initialised, that is zero for every term.
Texture::Texture ()
    : m_eCorrection(CM_PERSPECTIVE), m_eApply(AM_REPLACE), m_kBlendColor(ColorRGB::BLACK),
      m_eWrap(WM_CLAMP_S_CLAMP_T), m_eFilter(FM_NEAREST), m_eMipmap(MM_NONE),
      m_eEnvmap(EM_NONE), m_fPriority(1.0f), m_aucUserData{},
      m_kBorderColor(ColorRGB::BLACK), m_eCombineFuncRGB(ACF_REPLACE),
      m_eCombineFuncAlpha(ACF_REPLACE), m_aeCombineSrcRGB{}, m_aeCombineSrcAlpha{},
      m_aeCombineOpRGB{}, m_aeCombineOpAlpha{}, m_eCombineScaleRGB(ACSC_ONE),
      m_eCombineScaleAlpha(ACSC_ONE)
{
}

Texture::~Texture ()
{
    // No renderer may keep graphics-system data of a dead texture.
    Renderer::ReleaseTextureEverywhere(this);
    // The image reference is dropped only after every renderer has let go of this texture.
    m_spkImage = nullptr;
}

// Copies iSize bytes into the fixed user-data buffer; a size outside 1..USER_DATA_SIZE copies
// nothing when asserts are off.
void Texture::SetUserData (int iSize, const void* pvData)
{
    assert(1 <= iSize && iSize <= 8);
    if (1 <= iSize && iSize <= USER_DATA_SIZE)
        std::memcpy(m_aucUserData, pvData, (size_t)iSize);
}

void Texture::GetUserData (int iSize, void* pvData) const
{
    assert(1 <= iSize && iSize <= 8);
    if (1 <= iSize && iSize <= USER_DATA_SIZE)
        std::memcpy(pvData, m_aucUserData, (size_t)iSize);
}

Object* Texture::FindByName (const char* acName)
{
    // The texture's own name is tried first; the image is searched only when that finds nothing.
    Object* pkFound = Object::FindByName(acName);
    if (!pkFound)
        pkFound = NameSearch::Find(m_spkImage, acName);
    return pkFound;
}

void Texture::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Object::CollectByName(acName, rkObjects);
    NameSearch::Collect(m_spkImage, acName, rkObjects);
}

void Texture::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);
    // Fields are read in exactly the order StreamSave writes them, each enum with its range
    // 0..QUANTITY-1.
    rkStream.ReadEnum(m_eCorrection, 0, CM_QUANTITY - 1);
    rkStream.ReadEnum(m_eApply, 0, AM_QUANTITY - 1);
    rkStream.Read(m_kBlendColor);
    rkStream.ReadEnum(m_eWrap, 0, WM_QUANTITY - 1);
    rkStream.ReadEnum(m_eFilter, 0, FM_QUANTITY - 1);
    rkStream.ReadEnum(m_eMipmap, 0, MM_QUANTITY - 1);
    rkStream.Read(m_fPriority);
    // Data written before 1.3 ends the settings here, and the fields below keep their constructor
    // values.
    if (rkStream.GetVersion() >= gs_kCombineVersion)
    {
        rkStream.ReadEnum(m_eEnvmap, 0, EM_QUANTITY - 1);
        rkStream.Read(m_kBorderColor);
        rkStream.ReadEnum(m_eCombineFuncRGB, 0, ACF_QUANTITY - 1);
        rkStream.ReadEnum(m_eCombineFuncAlpha, 0, ACF_QUANTITY - 1);
        for (ApplyCombineSrc& reSrc : m_aeCombineSrcRGB)
            rkStream.ReadEnum(reSrc, 0, ACS_QUANTITY - 1);
        for (ApplyCombineSrc& reSrc : m_aeCombineSrcAlpha)
            rkStream.ReadEnum(reSrc, 0, ACS_QUANTITY - 1);
        for (ApplyCombineOperand& reOp : m_aeCombineOpRGB)
            rkStream.ReadEnum(reOp, 0, ACO_QUANTITY - 1);
        for (ApplyCombineOperand& reOp : m_aeCombineOpAlpha)
            rkStream.ReadEnum(reOp, 0, ACO_QUANTITY - 1);
        rkStream.ReadEnum(m_eCombineScaleRGB, 0, ACSC_QUANTITY - 1);
        rkStream.ReadEnum(m_eCombineScaleAlpha, 0, ACSC_QUANTITY - 1);
    }
    // The link is only recorded here; StreamLink turns it into the image pointer in the later
    // pass.
    rkStream.ReadLink(pkLink);
}

void Texture::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLink(rkStream, pkLink);
    m_spkImage = rkStream.ResolveLink<Zyl::Image>(pkLink);
}

bool Texture::StreamRegister (Stream& rkStream) const
{
    // When the base registration reports false, the image is not registered either.
    if (!Object::StreamRegister(rkStream))
        return false;
    rkStream.RegisterLink(m_spkImage);
    return true;
}

void Texture::StreamSave (Stream& rkStream) const
{
    Object::StreamSave(rkStream);
    rkStream.WriteEnum(m_eCorrection, 0, CM_QUANTITY - 1);
    rkStream.WriteEnum(m_eApply, 0, AM_QUANTITY - 1);
    rkStream.Write(m_kBlendColor);
    rkStream.WriteEnum(m_eWrap, 0, WM_QUANTITY - 1);
    rkStream.WriteEnum(m_eFilter, 0, FM_QUANTITY - 1);
    rkStream.WriteEnum(m_eMipmap, 0, MM_QUANTITY - 1);
    rkStream.Write(m_fPriority);
    // Written unconditionally, so saved data always has the 1.3 layout that StreamLoad reads for
    // newer versions.
    rkStream.WriteEnum(m_eEnvmap, 0, EM_QUANTITY - 1);
    rkStream.Write(m_kBorderColor);
    rkStream.WriteEnum(m_eCombineFuncRGB, 0, ACF_QUANTITY - 1);
    rkStream.WriteEnum(m_eCombineFuncAlpha, 0, ACF_QUANTITY - 1);
    for (ApplyCombineSrc eSrc : m_aeCombineSrcRGB)
        rkStream.WriteEnum(eSrc, 0, ACS_QUANTITY - 1);
    for (ApplyCombineSrc eSrc : m_aeCombineSrcAlpha)
        rkStream.WriteEnum(eSrc, 0, ACS_QUANTITY - 1);
    for (ApplyCombineOperand eOp : m_aeCombineOpRGB)
        rkStream.WriteEnum(eOp, 0, ACO_QUANTITY - 1);
    for (ApplyCombineOperand eOp : m_aeCombineOpAlpha)
        rkStream.WriteEnum(eOp, 0, ACO_QUANTITY - 1);
    rkStream.WriteEnum(m_eCombineScaleRGB, 0, ACSC_QUANTITY - 1);
    rkStream.WriteEnum(m_eCombineScaleAlpha, 0, ACSC_QUANTITY - 1);
    rkStream.WriteLink(m_spkImage);
}

int Texture::GetMemorySize () const
{
    // Adds the texture's own fields to the base size; the image's memory is not counted.
    return Object::GetMemorySize() + (int)(sizeof(Texture) - sizeof(Object));
}

// Mirrors StreamSave: 8 ints, 2 colours and 16 combine ints, whatever version the texture was
// loaded from.
int Texture::GetDiskSize () const
{
    // Correction, apply, wrap, filter, mipmap, priority, environment map and
    // the image link; two colours; the combine settings.
    return Object::GetDiskSize() + 8 * (int)sizeof(int) + 2 * (int)sizeof(ColorRGB)
        + gs_iCombineSettings * (int)sizeof(int);
}

TextTree* Texture::PrintTree () const
{
    // 26 text slots for the type line and 25 settings, and 2 child slots for the base tree and the
    // image tree.
    TextTree* pkTree = new TextTree(26, 0, 2, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatEnum("correction =", m_eCorrection, gs_aacCorrection));
    pkTree->SetText(2, FormatEnum("apply =", m_eApply, gs_aacApply));
    pkTree->SetText(3, FormatEnum("CombFuncRGB =", m_eCombineFuncRGB, gs_aacCombineFunction));
    pkTree->SetText(4, FormatEnum("CombineFuncAlpha =", m_eCombineFuncAlpha,
        gs_aacCombineFunction));
    // COMBINE_TERMS is 3 here (4 + 4·3 = 16 combine settings), so the four term groups fill slots
    // 5–7, 8–10, 11–13 and 14–16, and slot 17 follows.
    for (int i = 0; i < COMBINE_TERMS; i++)
    {
        pkTree->SetText(5 + i, FormatTerm("CombineSrc%dRGB =", i, m_aeCombineSrcRGB[i],
            gs_aacCombineSrc));
        pkTree->SetText(8 + i, FormatTerm("CombineSrc%dAlpha =", i, m_aeCombineSrcAlpha[i],
            gs_aacCombineSrc));
        pkTree->SetText(11 + i, FormatTerm("CombineOp%dRGB =", i, m_aeCombineOpRGB[i],
            gs_aacCombineOperand));
        pkTree->SetText(14 + i, FormatTerm("CombineOp%dAlpha =", i, m_aeCombineOpAlpha[i],
            gs_aacCombineOperand));
    }
    pkTree->SetText(17, FormatEnum("CombineScaleRGB =", m_eCombineScaleRGB, gs_aacCombineScale));
    pkTree->SetText(18, FormatEnum("CombineScaleAlpha =", m_eCombineScaleAlpha,
        gs_aacCombineScale));
    pkTree->SetText(19, FormatEnum("uv mode =", m_eWrap, gs_aacWrap));
    pkTree->SetText(20, FormatEnum("filter =", m_eFilter, gs_aacFilter));
    pkTree->SetText(21, FormatEnum("mipmap =", m_eMipmap, gs_aacMipmap));
    pkTree->SetText(22, FormatEnum("envmap =", m_eEnvmap, gs_aacEnvmap));
    pkTree->SetText(23, FormatColor("blend color =", m_kBlendColor));
    pkTree->SetText(24, FormatFloat("priority =", m_fPriority));
    pkTree->SetText(25, FormatColor("border color =", m_kBorderColor));
    pkTree->SetChild(0, Object::PrintTree());
    // With no image the second child slot stays null.
    if (m_spkImage)
        pkTree->SetChild(1, PrintMarks::TreeOf(m_spkImage));
    return pkTree;
}

}
