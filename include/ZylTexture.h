#ifndef ZYLTEXTURE_H
#define ZYLTEXTURE_H

#include "ZylColorRGB.h"
#include "ZylImage.h"

namespace Zyl
{

// An image with the settings a renderer applies it with: perspective
// correction, apply mode and texture-combine terms, blend colour, wrapping,
// filtering, mipmapping, environment mapping, priority and border colour.
// A renderer keeps its graphics-system name for the texture in the 8 bytes
// of renderer data (0 while it has none); a dying texture is released from
// every live renderer. Enumerations are stored as 32-bit ints; any int is a
// valid value of them, and one outside its table prints as no text.
class Texture : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    enum CorrectionMode : int
    {
        CM_AFFINE, CM_PERSPECTIVE,
        CM_QUANTITY
    };

    enum ApplyMode : int
    {
        AM_REPLACE, AM_DECAL, AM_MODULATE, AM_BLEND, AM_ADD, AM_COMBINE,
        AM_QUANTITY
    };

    enum ApplyCombineFunction : int
    {
        ACF_REPLACE, ACF_MODULATE, ACF_ADD, ACF_ADD_SIGNED, ACF_SUBTRACT, ACF_INTERPOLATE,
        ACF_DOT3_RGB, ACF_DOT3_RGBA,
        ACF_QUANTITY
    };

    enum ApplyCombineSrc : int
    {
        ACS_TEXTURE, ACS_PRIMARY_COLOR, ACS_CONSTANT, ACS_PREVIOUS,
        ACS_QUANTITY
    };

    enum ApplyCombineOperand : int
    {
        ACO_SRC_COLOR, ACO_ONE_MINUS_SRC_COLOR, ACO_SRC_ALPHA, ACO_ONE_MINUS_SRC_ALPHA,
        ACO_QUANTITY
    };

    enum ApplyCombineScale : int
    {
        ACSC_ONE, ACSC_TWO, ACSC_FOUR,
        ACSC_QUANTITY
    };

    enum WrapMode : int
    {
        WM_CLAMP_S_CLAMP_T, WM_CLAMP_S_WRAP_T, WM_WRAP_S_CLAMP_T, WM_WRAP_S_WRAP_T,
        WM_CLAMP_BORDER_S_CLAMP_BORDER_T,
        WM_QUANTITY
    };

    enum FilterMode : int
    {
        FM_NEAREST, FM_LINEAR,
        FM_QUANTITY
    };

    // The two-word modes name the filter within a level first and the
    // filter between levels second.
    enum MipmapMode : int
    {
        MM_NONE, MM_NEAREST, MM_LINEAR, MM_NEAREST_NEAREST, MM_NEAREST_LINEAR,
        MM_LINEAR_NEAREST, MM_LINEAR_LINEAR,
        MM_QUANTITY
    };

    enum EnvmapMode : int
    {
        EM_NONE, EM_IGNORE, EM_SPHERE,
        EM_QUANTITY
    };

    // Three sources and three operands per combine channel.
    static constexpr int COMBINE_TERMS = 3;
    static constexpr int USER_DATA_SIZE = 8;

    Texture ();
    virtual ~Texture ();

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;

    // Copy iSize bytes (1 to 8) into or out of the renderer data.
    void SetUserData (int iSize, const void* pvData);
    void GetUserData (int iSize, void* pvData) const;

    // The member Image() hides the class's name in here; the class is
    // Zyl::Image.
    SmartPointer<Zyl::Image>& Image () { return m_spkImage; }
    Zyl::Image* Image () const { return m_spkImage; }
    CorrectionMode& Correction () { return m_eCorrection; }
    CorrectionMode Correction () const { return m_eCorrection; }
    ApplyMode& Apply () { return m_eApply; }
    ApplyMode Apply () const { return m_eApply; }
    ColorRGB& BlendColor () { return m_kBlendColor; }
    const ColorRGB& BlendColor () const { return m_kBlendColor; }
    WrapMode& Wrap () { return m_eWrap; }
    WrapMode Wrap () const { return m_eWrap; }
    FilterMode& Filter () { return m_eFilter; }
    FilterMode Filter () const { return m_eFilter; }
    MipmapMode& Mipmap () { return m_eMipmap; }
    MipmapMode Mipmap () const { return m_eMipmap; }
    EnvmapMode& Envmap () { return m_eEnvmap; }
    EnvmapMode Envmap () const { return m_eEnvmap; }
    float& Priority () { return m_fPriority; }
    float Priority () const { return m_fPriority; }
    ColorRGB& BorderColor () { return m_kBorderColor; }
    const ColorRGB& BorderColor () const { return m_kBorderColor; }

    // The combine terms; i is 0 to 2 and not validated.
    ApplyCombineFunction& CombineFuncRGB () { return m_eCombineFuncRGB; }
    ApplyCombineFunction CombineFuncRGB () const { return m_eCombineFuncRGB; }
    ApplyCombineFunction& CombineFuncAlpha () { return m_eCombineFuncAlpha; }
    ApplyCombineFunction CombineFuncAlpha () const { return m_eCombineFuncAlpha; }
    ApplyCombineSrc& CombineSrcRGB (int i) { return m_aeCombineSrcRGB[i]; }
    ApplyCombineSrc CombineSrcRGB (int i) const { return m_aeCombineSrcRGB[i]; }
    ApplyCombineSrc& CombineSrcAlpha (int i) { return m_aeCombineSrcAlpha[i]; }
    ApplyCombineSrc CombineSrcAlpha (int i) const { return m_aeCombineSrcAlpha[i]; }
    ApplyCombineOperand& CombineOpRGB (int i) { return m_aeCombineOpRGB[i]; }
    ApplyCombineOperand CombineOpRGB (int i) const { return m_aeCombineOpRGB[i]; }
    ApplyCombineOperand& CombineOpAlpha (int i) { return m_aeCombineOpAlpha[i]; }
    ApplyCombineOperand CombineOpAlpha (int i) const { return m_aeCombineOpAlpha[i]; }
    ApplyCombineScale& CombineScaleRGB () { return m_eCombineScaleRGB; }
    ApplyCombineScale CombineScaleRGB () const { return m_eCombineScaleRGB; }
    ApplyCombineScale& CombineScaleAlpha () { return m_eCombineScaleAlpha; }
    ApplyCombineScale CombineScaleAlpha () const { return m_eCombineScaleAlpha; }

protected:
    SmartPointer<Zyl::Image> m_spkImage;
    CorrectionMode m_eCorrection;
    ApplyMode m_eApply;
    ColorRGB m_kBlendColor;
    WrapMode m_eWrap;
    FilterMode m_eFilter;
    MipmapMode m_eMipmap;
    EnvmapMode m_eEnvmap;
    float m_fPriority;
    unsigned char m_aucUserData[USER_DATA_SIZE];
    ColorRGB m_kBorderColor;
    ApplyCombineFunction m_eCombineFuncRGB;
    ApplyCombineFunction m_eCombineFuncAlpha;
    ApplyCombineSrc m_aeCombineSrcRGB[COMBINE_TERMS];
    ApplyCombineSrc m_aeCombineSrcAlpha[COMBINE_TERMS];
    ApplyCombineOperand m_aeCombineOpRGB[COMBINE_TERMS];
    ApplyCombineOperand m_aeCombineOpAlpha[COMBINE_TERMS];
    ApplyCombineScale m_eCombineScaleRGB;
    ApplyCombineScale m_eCombineScaleAlpha;
};

}

#endif
