/*
 * Puts a texture state's textures on GL's texture units. SetTextureState visits each unit.
 * BindTexture creates a texture object on first use (CreateTextureObject with UploadImage), then
 * sets the perspective hint, the environment and coordinate generation at every bind. Each
 * enumeration maps to GL through a table whose length a static_assert ties to the enumeration's
 * count; Entry reads it and sends an unlisted value to the first entry. A texture's GL name is
 * kept in its user data, and ReleaseTexture deletes the object so the next bind builds it again.
 */
#include "ZylOpenGLRenderer.h"
#include "ZylImage.h"
#include "ZylTexture.h"
#include "ZylTextureState.h"
#include <GL/glu.h>
#include <algorithm>
#include <cassert>
#include <cstddef>

namespace Zyl
{

namespace
{

// A table's entry for an enumeration value; a value outside the table (a
// texture field set to something unlisted) takes the first entry.
template <class T, std::size_t N>
T Entry (const T (&atTable)[N], int iValue)
{
    // For a table of 4 entries, an index of -1 or 4 reads entry 0.
    return 0 <= iValue && iValue < (int)N ? atTable[iValue] : atTable[0];
}

// By image type. The 2-byte types are uploaded as the packed 16-bit values
// they are, R in the highest bits.
const GLint gs_aiInternalFormat[] = { GL_RGBA4, GL_RGB8, GL_RGB5_A1, GL_RGBA8 };
const GLenum gs_aePixelFormat[] = { GL_RGBA, GL_RGB, GL_RGBA, GL_RGBA };
// The three tables are read at the same image type: type 0 uploads packed 4-4-4-4 shorts into
// GL_RGBA4.
const GLenum gs_aePixelType[] = {
    GL_UNSIGNED_SHORT_4_4_4_4, GL_UNSIGNED_BYTE, GL_UNSIGNED_SHORT_5_5_5_1, GL_UNSIGNED_BYTE
};
constexpr int IMAGE_TYPES = sizeof(gs_aiInternalFormat) / sizeof(gs_aiInternalFormat[0]);
// Image::NONE and any type past it fall outside the tables, and IsUploadable refuses them.
static_assert(IMAGE_TYPES == Image::NONE, "one upload format per image type");

const GLint gs_aiMagFilter[] = { GL_NEAREST, GL_LINEAR };
static_assert(sizeof(gs_aiMagFilter) / sizeof(gs_aiMagFilter[0]) == Texture::FM_QUANTITY,
    "one magnification filter per filter mode");

// By mipmap mode alone: the filter mode does not enter minification.
const GLint gs_aiMinFilter[] = {
    GL_NEAREST, GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR,
    GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR
};
// The first three entries use no mipmaps and the rest read mipmap levels. BuildsMipmaps must start
// at the mode of the fourth entry, or a texture would be minified from levels never uploaded.
static_assert(sizeof(gs_aiMinFilter) / sizeof(gs_aiMinFilter[0]) == Texture::MM_QUANTITY,
    "one minification filter per mipmap mode");

const GLenum gs_aeCorrectionHint[] = { GL_FASTEST, GL_NICEST };
static_assert(sizeof(gs_aeCorrectionHint) / sizeof(gs_aeCorrectionHint[0])
    == Texture::CM_QUANTITY, "one hint per correction mode");

// AM_ADD and AM_COMBINE go through the switch in SetTextureEnvironment. The other modes read this
// table, and an unlisted mode gets GL_REPLACE.
const GLint gs_aiApplyMode[] = {
    GL_REPLACE, GL_DECAL, GL_MODULATE, GL_BLEND, GL_ADD, GL_COMBINE_ARB
};
static_assert(sizeof(gs_aiApplyMode) / sizeof(gs_aiApplyMode[0]) == Texture::AM_QUANTITY,
    "one environment mode per apply mode");

const GLint gs_aiCombineFunction[] = {
    GL_REPLACE, GL_MODULATE, GL_ADD, GL_ADD_SIGNED_ARB, GL_SUBTRACT_ARB, GL_INTERPOLATE_ARB,
    GL_DOT3_RGB_ARB, GL_DOT3_RGBA_ARB
};
static_assert(sizeof(gs_aiCombineFunction) / sizeof(gs_aiCombineFunction[0])
    == Texture::ACF_QUANTITY, "one GL function per combine function");

const GLint gs_aiCombineSource[] = {
    GL_TEXTURE, GL_PRIMARY_COLOR_ARB, GL_CONSTANT_ARB, GL_PREVIOUS_ARB
};
static_assert(sizeof(gs_aiCombineSource) / sizeof(gs_aiCombineSource[0])
    == Texture::ACS_QUANTITY, "one GL source per combine source");

const GLint gs_aiCombineOperand[] = {
    GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
};
static_assert(sizeof(gs_aiCombineOperand) / sizeof(gs_aiCombineOperand[0])
    == Texture::ACO_QUANTITY, "one GL operand per combine operand");

// GL accepts only 1, 2 and 4 as combine scales.
const GLfloat gs_afCombineScale[] = { 1.0f, 2.0f, 4.0f };
static_assert(sizeof(gs_afCombineScale) / sizeof(gs_afCombineScale[0])
    == Texture::ACSC_QUANTITY, "one factor per combine scale");

// S and T wrapping by wrap mode; the border entry falls back to plain
// clamping on a device without border clamping.
struct WrapPair
{
    GLint m_iS, m_iT;
};
// Pairs are (S, T), so the second wrap mode clamps S and repeats T.
const WrapPair gs_akWrap[] = {
    { GL_CLAMP, GL_CLAMP }, { GL_CLAMP, GL_REPEAT }, { GL_REPEAT, GL_CLAMP },
    { GL_REPEAT, GL_REPEAT }, { GL_CLAMP_TO_BORDER_ARB, GL_CLAMP_TO_BORDER_ARB }
};
static_assert(sizeof(gs_akWrap) / sizeof(gs_akWrap[0]) == Texture::WM_QUANTITY,
    "one wrap pair per wrap mode");

// These are the three combine arguments' GL names, by term index.
const GLenum gs_aeSourceRGB[Texture::COMBINE_TERMS] = {
    GL_SOURCE0_RGB_ARB, GL_SOURCE1_RGB_ARB, GL_SOURCE2_RGB_ARB
};
const GLenum gs_aeSourceAlpha[Texture::COMBINE_TERMS] = {
    GL_SOURCE0_ALPHA_ARB, GL_SOURCE1_ALPHA_ARB, GL_SOURCE2_ALPHA_ARB
};
const GLenum gs_aeOperandRGB[Texture::COMBINE_TERMS] = {
    GL_OPERAND0_RGB_ARB, GL_OPERAND1_RGB_ARB, GL_OPERAND2_RGB_ARB
};
const GLenum gs_aeOperandAlpha[Texture::COMBINE_TERMS] = {
    GL_OPERAND0_ALPHA_ARB, GL_OPERAND1_ALPHA_ARB, GL_OPERAND2_ALPHA_ARB
};

bool IsDot3 (Texture::ApplyCombineFunction eFunction)
{
    return eFunction == Texture::ACF_DOT3_RGB || eFunction == Texture::ACF_DOT3_RGBA;
}

bool BuildsMipmaps (Texture::MipmapMode eMipmap)
{
    // Only modes from MM_NEAREST_NEAREST up to the count build mipmaps; an unlisted value on
    // either side builds none.
    return Texture::MM_NEAREST_NEAREST <= eMipmap && eMipmap < Texture::MM_QUANTITY;
}

// An image with pixels to upload: a listed type, data and a size.
bool IsUploadable (const Image* pkImage)
{
    // The type is checked as an int, so a negative value is refused too.
    int iType = (int)pkImage->Type();
    return 0 <= iType && iType < IMAGE_TYPES && pkImage->Data()
        && pkImage->Width() > 0 && pkImage->Height() > 0;
}

}

void OpenGLRenderer::SetTextureState (TextureState* pkState)
{
    // A missing state holds no texture.
    bool bHasTextures = pkState && pkState->GetTextureQuantity() > 0;
    // Units past the device's count or past MAX_TEXTURE_UNITS are left alone.
    int iUnits = std::min(m_iMaxTextureUnits, (int)MAX_TEXTURE_UNITS);
    for (int iUnit = 0; iUnit < iUnits; iUnit++)
    {
        SelectTextureUnit(iUnit);
        // A null or empty state leaves every unit without a texture.
        Texture* pkTexture = bHasTextures ? pkState->GetTexture(iUnit) : nullptr;
        // A unit without a texture is switched off unless IsTextureUnitUsed reports it taken.
        if (pkTexture)
            BindTexture(pkTexture);
        else if (!IsTextureUnitUsed(iUnit))
            glDisable(GL_TEXTURE_2D);
    }
    // Unit 0 is left active for the calls that follow.
    SelectTextureUnit(0);
}

void OpenGLRenderer::BindTexture (Texture* pkTexture)
{
    // Texturing is switched on first, because SetTextureEnvironment may switch it off again for an
    // apply mode the device lacks.
    glEnable(GL_TEXTURE_2D);
    GLuint uiName = GetTextureName(pkTexture);
    // Name 0 means there is no object yet; CreateTextureObject makes one and binds it.
    if (uiName == 0)
        CreateTextureObject(pkTexture);
    else
        glBindTexture(GL_TEXTURE_2D, uiName);
    // The perspective hint is global GL state, so among the textures bound, the last one's
    // correction mode holds.
    glHint(GL_PERSPECTIVE_CORRECTION_HINT,
        Entry(gs_aeCorrectionHint, pkTexture->Correction()));
    SetTextureEnvironment(pkTexture);
    SetTextureGeneration(pkTexture);
}

void OpenGLRenderer::CreateTextureObject (Texture* pkTexture)
{
    GLuint uiName = 0;
    glGenTextures(1, &uiName);
    // The name is stored before the upload, so an image that cannot be uploaded still leaves an
    // object without pixels, and the next bind does not try again.
    SetTextureName(pkTexture, uiName);
    glBindTexture(GL_TEXTURE_2D, uiName);

    // The object's parameters are set once, here: later changes of the
    // texture reach GL only after a release.
    if (pkTexture->Image())
        UploadImage(pkTexture->Image(), BuildsMipmaps(pkTexture->Mipmap()));
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, pkTexture->Priority());

    WrapPair kWrap = Entry(gs_akWrap, pkTexture->Wrap());
    // Only the border pair uses GL_CLAMP_TO_BORDER_ARB, on both axes, so checking S is enough.
    if (kWrap.m_iS == GL_CLAMP_TO_BORDER_ARB && !m_bHasBorderClamp)
        kWrap = { GL_CLAMP, GL_CLAMP };
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, kWrap.m_iS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, kWrap.m_iT);

    // Magnification follows the filter mode and minification the mipmap mode, matching the levels
    // UploadImage built.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
        Entry(gs_aiMagFilter, pkTexture->Filter()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
        Entry(gs_aiMinFilter, pkTexture->Mipmap()));

    const ColorRGB& rkBorder = pkTexture->BorderColor();
    // The border colour's alpha is 0.
    GLfloat afBorder[4] = { rkBorder.R(), rkBorder.G(), rkBorder.B(), 0.0f };
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, afBorder);
}

void OpenGLRenderer::UploadImage (const Image* pkImage, bool bMipmaps)
{
    // Anything else is a texture without an image.
    if (!IsUploadable(pkImage))
        return;

    int iType = (int)pkImage->Type();
    GLint iInternalFormat = gs_aiInternalFormat[iType];
    GLenum ePixelFormat = gs_aePixelFormat[iType];
    GLenum ePixelType = gs_aePixelType[iType];
    // PushTightUnpacking and PopUnpacking bracket both upload paths and must stay paired, so every
    // path from here has to reach PopUnpacking.
    PushTightUnpacking();
    if (bMipmaps)
    {
        // GLU scales an image whose sides are not powers of two before it builds the levels.
        gluBuild2DMipmaps(GL_TEXTURE_2D, iInternalFormat, pkImage->Width(),
            pkImage->Height(), ePixelFormat, ePixelType, pkImage->Data());
    }
    else
    {
        // Only level 0 is uploaded, which is the only level a non-mipmap minification filter
        // reads.
        glTexImage2D(GL_TEXTURE_2D, 0, iInternalFormat, pkImage->Width(), pkImage->Height(),
            0, ePixelFormat, ePixelType, pkImage->Data());
    }
    PopUnpacking();
}

void OpenGLRenderer::SetTextureEnvironment (const Texture* pkTexture)
{
    // A unit whose apply mode the device cannot do is switched off: the
    // geometry is drawn without that texture.
    switch (pkTexture->Apply())
    {
    case Texture::AM_ADD:
        if (m_bHasTexEnvAdd)
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
        else
            glDisable(GL_TEXTURE_2D);
        break;
    case Texture::AM_COMBINE:
        if (m_bHasTexEnvCombine)
        {
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
            // Combine terms the device cannot run switch the unit off.
            if (!SetCombineTerms(pkTexture))
                glDisable(GL_TEXTURE_2D);
        }
        else
        {
            glDisable(GL_TEXTURE_2D);
        }
        break;
    default:
        // Replace, decal, modulate, blend and any unlisted mode (as GL_REPLACE) go through the
        // table.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
            Entry(gs_aiApplyMode, pkTexture->Apply()));
        break;
    }

    const ColorRGB& rkBlend = pkTexture->BlendColor();
    // This is set at every bind. GL_BLEND and the GL_CONSTANT_ARB combine source read this colour,
    // with alpha 0.
    GLfloat afBlend[4] = { rkBlend.R(), rkBlend.G(), rkBlend.B(), 0.0f };
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, afBlend);
}

bool OpenGLRenderer::SetCombineTerms (const Texture* pkTexture)
{
    // A dot product is never an alpha function, and an RGB one needs the
    // device's dot3.
    if (IsDot3(pkTexture->CombineFuncAlpha())
    ||  (IsDot3(pkTexture->CombineFuncRGB()) && !m_bHasTexEnvDot3))
    {
        // No combine parameter is set, and the caller switches the unit off.
        return false;
    }

    // An unlisted combine function becomes GL_REPLACE through Entry.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB,
        Entry(gs_aiCombineFunction, pkTexture->CombineFuncRGB()));
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB,
        Entry(gs_aiCombineFunction, pkTexture->CombineFuncAlpha()));
    // Each of the three terms gets a source and an operand for RGB and for alpha. Unlisted values
    // take the first entries, GL_TEXTURE and GL_SRC_COLOR.
    for (int i = 0; i < Texture::COMBINE_TERMS; i++)
    {
        glTexEnvi(GL_TEXTURE_ENV, gs_aeSourceRGB[i],
            Entry(gs_aiCombineSource, pkTexture->CombineSrcRGB(i)));
    }
    for (int i = 0; i < Texture::COMBINE_TERMS; i++)
    {
        glTexEnvi(GL_TEXTURE_ENV, gs_aeSourceAlpha[i],
            Entry(gs_aiCombineSource, pkTexture->CombineSrcAlpha(i)));
    }
    for (int i = 0; i < Texture::COMBINE_TERMS; i++)
    {
        glTexEnvi(GL_TEXTURE_ENV, gs_aeOperandRGB[i],
            Entry(gs_aiCombineOperand, pkTexture->CombineOpRGB(i)));
    }
    for (int i = 0; i < Texture::COMBINE_TERMS; i++)
    {
        glTexEnvi(GL_TEXTURE_ENV, gs_aeOperandAlpha[i],
            Entry(gs_aiCombineOperand, pkTexture->CombineOpAlpha(i)));
    }
    // A scale value indexes gs_afCombineScale, so index 1 doubles the result.
    glTexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB,
        Entry(gs_afCombineScale, pkTexture->CombineScaleRGB()));
    glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE,
        Entry(gs_afCombineScale, pkTexture->CombineScaleAlpha()));
    return true;
}

void OpenGLRenderer::SetTextureGeneration (const Texture* pkTexture)
{
    // This runs at every bind, after the texture object is bound.
    switch (pkTexture->Envmap())
    {
    case Texture::EM_IGNORE:
        // An effect (the texture projector) drives generation.
        break;
    case Texture::EM_SPHERE:
        // Sphere mapping generates S and T only; R and Q keep their state.
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        break;
    default:
        // EM_NONE, and any unlisted value as the first one.
        glDisable(GL_TEXTURE_GEN_Q);
        glDisable(GL_TEXTURE_GEN_R);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        break;
    }
}

void OpenGLRenderer::ReleaseTexture (Texture* pkTexture)
{
    // The assert stops a null texture in debug builds; other builds simply return.
    assert(pkTexture);
    if (!pkTexture)
        return;
    GLuint uiName = GetTextureName(pkTexture);
    // After deletion the name is 0, so the next bind creates the object again from the texture's
    // current image and parameters.
    if (uiName != 0)
    {
        glDeleteTextures(1, &uiName);
        SetTextureName(pkTexture, 0);
    }
}

GLuint OpenGLRenderer::GetTextureName (const Texture* pkTexture)
{
    GLuint uiName = 0;
    // The name is kept in the texture's user data, and 0 means no object.
    pkTexture->GetUserData((int)sizeof(uiName), &uiName);
    return uiName;
}

void OpenGLRenderer::SetTextureName (Texture* pkTexture, GLuint uiName)
{
    pkTexture->SetUserData((int)sizeof(uiName), &uiName);
}

}
