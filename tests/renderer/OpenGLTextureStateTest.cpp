/*
 * Checks how the OpenGL renderer turns a TextureState into GL state: image uploads, filters, wrap,
 * environment and combine terms, unit enables, and the lifetime of texture objects. The fixture
 * builds Texture objects around Image bytes and pushes them through SetTextureState with Apply. It
 * then reads GL back with queries that act on the active unit's GL_TEXTURE_2D binding. Limit
 * narrows the detected capabilities so fallback paths can be checked. Helpers that look at another
 * unit switch back to unit 0 afterwards, so later queries in a test refer to unit 0.
 */
#include "GLFixture.h"
#include "ZylImage.h"
#include "ZylTexture.h"
#include "ZylTextureState.h"
#include <functional>
#include <vector>

using namespace Zyl;
using ZylTest::GLFixture;

namespace
{

// Each query helper reads GL_TEXTURE_2D state of whatever unit is active, so a test must have unit
// 0 active, or another unit on purpose, before calling them.
class OpenGLTextureState : public GLFixture
{
protected:
    // A texture of an image with a copy of the bytes (none for an empty
    // list).
    static SmartPointer<Texture> MakeTexture (Image::ImageType eType, int iWidth,
        int iHeight, const std::vector<unsigned char>& rkBytes)
    {
        // Stays null for an empty list, giving an Image without pixel data; the empty-texture
        // cases rely on this.
        unsigned char* aucData = nullptr;
        if (!rkBytes.empty())
        {
            aucData = new unsigned char[rkBytes.size()];
            std::copy(rkBytes.begin(), rkBytes.end(), aucData);
        }
        SmartPointer<Texture> spkTexture = new Texture;
        spkTexture->Image() = new Image(eType, iWidth, iHeight, aucData);
        return spkTexture;
    }

    // A one-texel RGB texture.
    static SmartPointer<Texture> MakeTexel ()
    {
        // Three bytes make exactly one RGB888 texel, matching the 1 by 1 size.
        return MakeTexture(Image::RGB888, 1, 1, { 200, 100, 50 });
    }

    // Builds a fresh TextureState on each call with units 0 to 3 taken from the arguments, where
    // null leaves a unit without a texture, and hands it to the renderer.
    void Apply (Texture* pkUnit0, Texture* pkUnit1 = nullptr, Texture* pkUnit2 = nullptr,
        Texture* pkUnit3 = nullptr)
    {
        SmartPointer<TextureState> spkState = new TextureState;
        Texture* apkTexture[4] = { pkUnit0, pkUnit1, pkUnit2, pkUnit3 };
        // All four units are set, nulls included, so nothing from an earlier call is carried into
        // the state.
        for (int i = 0; i < 4; i++)
            spkState->SetTexture(i, apkTexture[i]);
        m_spkRenderer->SetTextureState(spkState);
    }

    // DetectCapabilities runs right after LimitCapabilities, so the narrowed limits are in force
    // before the next Apply.
    void Limit (const OpenGLRenderer::CapabilityLimits& rkLimits)
    {
        m_spkRenderer->LimitCapabilities(rkLimits);
        m_spkRenderer->DetectCapabilities();
    }

    // Level 0 of the texture bound on the active unit, as RGBA bytes.
    static std::vector<int> ReadTexels (int iWidth, int iHeight, int iLevel = 0)
    {
        std::vector<unsigned char> kBytes(4 * iWidth * iHeight);
        // Rows are read with no padding, matching the 4 * width * height buffer size.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, iLevel, GL_RGBA, GL_UNSIGNED_BYTE, kBytes.data());
        return std::vector<int>(kBytes.begin(), kBytes.end());
    }

    static GLint LevelParameter (int iLevel, GLenum eName)
    {
        // Starts at -1 so a query that writes nothing is told apart from a real 0, such as the
        // width 0 of a level that does not exist.
        GLint iValue = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, iLevel, eName, &iValue);
        return iValue;
    }

    static GLint TextureParameter (GLenum eName)
    {
        GLint iValue = -1;
        glGetTexParameteriv(GL_TEXTURE_2D, eName, &iValue);
        return iValue;
    }

    static GLint EnvironmentParameter (GLenum eName)
    {
        GLint iValue = -1;
        glGetTexEnviv(GL_TEXTURE_ENV, eName, &iValue);
        return iValue;
    }

    // Switches back to unit 0, not to the unit that was active before, so a caller that chose
    // another active unit loses that choice.
    static bool UnitEnabled (int iUnit)
    {
        glActiveTexture(GL_TEXTURE0 + iUnit);
        bool bEnabled = IsEnabled(GL_TEXTURE_2D);
        glActiveTexture(GL_TEXTURE0);
        return bEnabled;
    }

    static GLint UnitBinding (int iUnit)
    {
        glActiveTexture(GL_TEXTURE0 + iUnit);
        GLint iName = GetInteger(GL_TEXTURE_BINDING_2D);
        glActiveTexture(GL_TEXTURE0);
        return iName;
    }

    // Turns 2D texturing on for units 0 to iCount - 1 so a test can see which units the renderer
    // turns off; unit 0 is left active.
    static void EnableUnits (int iCount)
    {
        for (int i = 0; i < iCount; i++)
        {
            glActiveTexture(GL_TEXTURE0 + i);
            glEnable(GL_TEXTURE_2D);
        }
        glActiveTexture(GL_TEXTURE0);
    }

    // The GL name the renderer holds for the texture; 0 before any object is made and after
    // ReleaseTexture.
    GLuint NameOf (const Texture* pkTexture) const
    {
        return m_spkRenderer->GetTextureName(pkTexture);
    }
};

// One image to upload and what GL should report back: iInternalFormat is the expected internal
// format of level 0, and kTexels holds the expected RGBA bytes, each checked to within 1.
struct UploadCase
{
    const char* acLabel;
    Image::ImageType eType;
    int iWidth, iHeight;
    std::vector<unsigned char> kBytes;
    GLint iInternalFormat;
    std::vector<int> kTexels;
};

TEST_F(OpenGLTextureState, UploadsEveryImageTypeFromTightRows)
{
    // The 2-byte types are little-endian 16-bit values with R in the top bits.
    const UploadCase akCases[] = {
        { "RGBA4444", Image::RGBA4444, 2, 1, { 0x34, 0x12, 0xA5, 0xF0 }, GL_RGBA4,
          { 17, 34, 51, 68, 255, 0, 170, 85 } },
        { "RGBA5551", Image::RGBA5551, 2, 1, { 0x01, 0xF8, 0x3E, 0x00 }, GL_RGB5_A1,
          { 255, 0, 0, 255, 0, 0, 255, 0 } },
        // Rows of 6 bytes: a 4-byte unpack alignment would skew rows 1 and 2.
        { "RGB888 two wide", Image::RGB888, 2, 3,
          { 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180 },
          GL_RGB8,
          { 10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110, 120, 255,
            130, 140, 150, 255, 160, 170, 180, 255 } },
        { "RGBA8888", Image::RGBA8888, 1, 2, { 1, 2, 3, 4, 5, 6, 7, 8 }, GL_RGBA8,
          { 1, 2, 3, 4, 5, 6, 7, 8 } },
    };
    for (const UploadCase& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<Texture> spkTexture = MakeTexture(rkCase.eType, rkCase.iWidth,
            rkCase.iHeight, rkCase.kBytes);
        // Apply leaves unit 0 active, so the level and texel queries below read this texture.
        Apply(spkTexture);
        ASSERT_NE(0u, NameOf(spkTexture));
        // The name the renderer records must be the binding on the active unit.
        EXPECT_EQ((GLint)NameOf(spkTexture), GetInteger(GL_TEXTURE_BINDING_2D));
        EXPECT_EQ(rkCase.iWidth, LevelParameter(0, GL_TEXTURE_WIDTH));
        EXPECT_EQ(rkCase.iHeight, LevelParameter(0, GL_TEXTURE_HEIGHT));
        EXPECT_EQ(rkCase.iInternalFormat, LevelParameter(0, GL_TEXTURE_INTERNAL_FORMAT));
        // No mipmaps were asked for.
        EXPECT_EQ(0, LevelParameter(1, GL_TEXTURE_WIDTH));
        // RGB888 texels come back with alpha 255: in the two-wide case the first row's bytes 10,
        // 20, 30, 40, 50, 60 read as 10, 20, 30, 255, 40, 50, 60, 255.
        std::vector<int> kTexels = ReadTexels(rkCase.iWidth, rkCase.iHeight);
        ASSERT_EQ(rkCase.kTexels.size(), kTexels.size());
        // A tolerance of 1 absorbs rounding when 4- or 5-bit channels are widened to 8 bits.
        for (size_t i = 0; i < kTexels.size(); i++)
            EXPECT_NEAR(rkCase.kTexels[i], kTexels[i], 1) << "byte " << i;
    }
}

TEST_F(OpenGLTextureState, BuildsMipmapsOfPackedPixels)
{
    // Sixteen identical 2-byte texels fill the 4 by 4 image, so every mipmap level should average
    // to the level 0 colour.
    std::vector<unsigned char> kBytes;
    for (int i = 0; i < 16; i++)
        kBytes.insert(kBytes.end(), { 0x0F, 0xF0 });
    SmartPointer<Texture> spkTexture = MakeTexture(Image::RGBA4444, 4, 4, kBytes);
    spkTexture->Mipmap() = Texture::MM_LINEAR_LINEAR;
    Apply(spkTexture);

    EXPECT_EQ(GL_LINEAR_MIPMAP_LINEAR, TextureParameter(GL_TEXTURE_MIN_FILTER));
    // A 4 by 4 base has levels of width 4, 2 and 1, so width 1 at level 2 shows the whole chain
    // was built.
    EXPECT_EQ(1, LevelParameter(2, GL_TEXTURE_WIDTH));
    // Level 2 is 1 by 1, so the read fills just 4 bytes.
    std::vector<int> kTexel = ReadTexels(1, 1, 2);
    EXPECT_EQ((std::vector<int>{ 255, 0, 0, 255 }), kTexel);
}

TEST_F(OpenGLTextureState, AnImageWithoutPixelsGivesAnEmptyTexture)
{
    // Each case lacks something pixels need: a type of NONE, a type value outside the listed ones,
    // a null data pointer, or a zero width or height.
    const UploadCase akCases[] = {
        { "no type", Image::NONE, 2, 2, { 1, 2, 3, 4 }, 0, {} },
        { "unlisted type", (Image::ImageType)7, 1, 1, { 1, 2, 3, 4 }, 0, {} },
        { "no data", Image::RGB888, 2, 2, {}, 0, {} },
        { "no width", Image::RGB888, 0, 2, { 1, 2, 3 }, 0, {} },
        { "no height", Image::RGBA8888, 2, 0, { 1, 2, 3, 4 }, 0, {} },
    };
    for (const UploadCase& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<Texture> spkTexture = MakeTexture(rkCase.eType, rkCase.iWidth,
            rkCase.iHeight, rkCase.kBytes);
        // Linear filtering is checked below to show the object's parameters are set even when no
        // image is uploaded.
        spkTexture->Filter() = Texture::FM_LINEAR;
        Apply(spkTexture);
        // The object exists with its parameters, but holds no image.
        ASSERT_NE(0u, NameOf(spkTexture));
        EXPECT_EQ(GL_LINEAR, TextureParameter(GL_TEXTURE_MAG_FILTER));
        // Width 0 at level 0 means no image was specified for the object.
        EXPECT_EQ(0, LevelParameter(0, GL_TEXTURE_WIDTH));
    }
}

TEST_F(OpenGLTextureState, UnlistedSettingsTakeTheFirstTableEntry)
{
    SmartPointer<Texture> spkTexture = MakeTexture(Image::RGB888, 2, 2,
        std::vector<unsigned char>(12, 7));
    // Every setting gets its QUANTITY value, and the checks below show each one falls to the first
    // entry: replace, nearest, no mipmaps, clamp, fastest and no generated coordinates.
    spkTexture->Apply() = Texture::AM_QUANTITY;
    spkTexture->Filter() = Texture::FM_QUANTITY;
    spkTexture->Mipmap() = Texture::MM_QUANTITY;
    spkTexture->Wrap() = Texture::WM_QUANTITY;
    spkTexture->Correction() = Texture::CM_QUANTITY;
    spkTexture->Envmap() = Texture::EM_QUANTITY;
    // Generation is switched on by hand so its being off afterwards shows the renderer turned it
    // off.
    glEnable(GL_TEXTURE_GEN_S);
    Apply(spkTexture);

    EXPECT_TRUE(IsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(GL_REPLACE, EnvironmentParameter(GL_TEXTURE_ENV_MODE));
    EXPECT_EQ(GL_NEAREST, TextureParameter(GL_TEXTURE_MAG_FILTER));
    EXPECT_EQ(GL_NEAREST, TextureParameter(GL_TEXTURE_MIN_FILTER));
    // No level 1 exists, so no mipmaps were built.
    EXPECT_EQ(0, LevelParameter(1, GL_TEXTURE_WIDTH));
    EXPECT_EQ(GL_CLAMP, TextureParameter(GL_TEXTURE_WRAP_S));
    EXPECT_EQ(GL_CLAMP, TextureParameter(GL_TEXTURE_WRAP_T));
    EXPECT_EQ(GL_FASTEST, GetInteger(GL_PERSPECTIVE_CORRECTION_HINT));
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_GEN_S));

    // A second texture checks the combine tables; its apply mode is set to combine so the combine
    // terms come into play.
    SmartPointer<Texture> spkCombine = MakeTexel();
    spkCombine->Apply() = Texture::AM_COMBINE;
    spkCombine->CombineFuncRGB() = Texture::ACF_QUANTITY;
    spkCombine->CombineSrcRGB(1) = Texture::ACS_QUANTITY;
    spkCombine->CombineOpRGB(2) = Texture::ACO_QUANTITY;
    spkCombine->CombineScaleRGB() = Texture::ACSC_QUANTITY;
    Apply(spkCombine);
    EXPECT_TRUE(IsEnabled(GL_TEXTURE_2D));
    // First-entry results: replace as the function, the texture as source 1, source colour as
    // operand 2, and a scale of 1.
    EXPECT_EQ(GL_REPLACE, EnvironmentParameter(GL_COMBINE_RGB));
    EXPECT_EQ(GL_TEXTURE, EnvironmentParameter(GL_SOURCE1_RGB));
    EXPECT_EQ(GL_SRC_COLOR, EnvironmentParameter(GL_OPERAND2_RGB));
    GLfloat fScale = 0.0f;
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &fScale);
    EXPECT_EQ(1.0f, fScale);
}

TEST_F(OpenGLTextureState, BindsUnitsZeroAndTwoAndSwitchesTheOthersOffUnlessReserved)
{
    // The unit checks below assume the context reports exactly four units.
    ASSERT_EQ(4, m_spkRenderer->MaxTextureUnits());
    SmartPointer<Texture> spkFirst = MakeTexel(), spkThird = MakeTexel();
    EnableUnits(4);
    // Unit 3 is reserved, so the renderer must leave its enable alone; the call returns the unit
    // it reserved.
    ASSERT_EQ(3, m_spkRenderer->AllocateTextureUnit(3));
    // Unit 2 is made active so the test can see the renderer return to unit 0 afterwards.
    glActiveTexture(GL_TEXTURE2);

    // Units 0 and 2 get textures, unit 1 gets null, and unit 3 is reserved: 0 and 2 end up bound
    // and enabled, 1 is switched off, and 3 stays as EnableUnits left it.
    Apply(spkFirst, nullptr, spkThird);
    EXPECT_EQ(GL_TEXTURE0, GetInteger(GL_ACTIVE_TEXTURE));
    EXPECT_TRUE(UnitEnabled(0));
    EXPECT_FALSE(UnitEnabled(1));
    EXPECT_TRUE(UnitEnabled(2));
    EXPECT_TRUE(UnitEnabled(3));
    EXPECT_EQ((GLint)NameOf(spkFirst), UnitBinding(0));
    EXPECT_EQ((GLint)NameOf(spkThird), UnitBinding(2));
    // Two textures with equal contents still get separate GL objects.
    EXPECT_NE(NameOf(spkFirst), NameOf(spkThird));

    // A state without textures, or none at all, empties every free unit.
    for (bool bNullState : { false, true })
    {
        // All four units are re-enabled so each pass starts from the same state.
        EnableUnits(4);
        if (bNullState)
            m_spkRenderer->SetTextureState(nullptr);
        else
            Apply(nullptr);
        EXPECT_FALSE(UnitEnabled(0));
        EXPECT_FALSE(UnitEnabled(1));
        EXPECT_FALSE(UnitEnabled(2));
        EXPECT_TRUE(UnitEnabled(3));
        EXPECT_EQ(GL_TEXTURE0, GetInteger(GL_ACTIVE_TEXTURE));
    }
    // Frees the reserved unit before the test ends.
    m_spkRenderer->ReleaseTextureUnit(3);
}

TEST_F(OpenGLTextureState, OneUnitUsesWhateverUnitIsActive)
{
    OpenGLRenderer::CapabilityLimits kLimits;
    kLimits.m_iMaxTextureUnits = 1;
    // With a single unit, the texture meant for unit 2 has nowhere to go.
    Limit(kLimits);
    SmartPointer<Texture> spkFirst = MakeTexel(), spkThird = MakeTexel();
    EnableUnits(1);
    // Never switched by the renderer: no multitexture entry point is called.
    glActiveTexture(GL_TEXTURE1);

    // Only unit 0's texture is applied, and it lands on the active unit 1; unit 2's texture is
    // never made into a GL object, as its name of 0 shows.
    Apply(spkFirst, nullptr, spkThird);
    EXPECT_EQ(GL_TEXTURE1, GetInteger(GL_ACTIVE_TEXTURE));
    EXPECT_EQ((GLint)NameOf(spkFirst), GetInteger(GL_TEXTURE_BINDING_2D));
    EXPECT_TRUE(IsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(0u, NameOf(spkThird));
    // Unit 0 keeps the enable set by EnableUnits because the renderer never switched to it.
    EXPECT_TRUE(UnitEnabled(0));
}

// oLimit switches capabilities off before a case and oSetUp picks the apply mode. bEnabled is
// whether 2D texturing should end up on, and iMode is the expected environment mode, where 0 means
// it should stay at the GL_MODULATE set before each case.
struct EnvironmentCase
{
    const char* acLabel;
    std::function<void (OpenGLRenderer::CapabilityLimits&)> oLimit;
    std::function<void (Texture&)> oSetUp;
    bool bEnabled;
    GLint iMode;
};

TEST_F(OpenGLTextureState, SetsTheEnvironmentOrSwitchesTheUnitOff)
{
    auto NoLimit = [] (OpenGLRenderer::CapabilityLimits&) {};
    // Returns a setup that selects combine mode with the given RGB and alpha functions.
    auto Combine = [] (Texture::ApplyCombineFunction eRGB,
        Texture::ApplyCombineFunction eAlpha)
    {
        return [=] (Texture& rkTexture)
        {
            rkTexture.Apply() = Texture::AM_COMBINE;
            rkTexture.CombineFuncRGB() = eRGB;
            rkTexture.CombineFuncAlpha() = eAlpha;
        };
    };
    // In the dot3 cases, dot3 used as the alpha function or without the dot3 capability turns the
    // unit off, yet the mode still reads GL_COMBINE.
    const EnvironmentCase akCases[] = {
        { "decal", NoLimit, [] (Texture& rk) { rk.Apply() = Texture::AM_DECAL; }, true,
          GL_DECAL },
        { "add", NoLimit, [] (Texture& rk) { rk.Apply() = Texture::AM_ADD; }, true, GL_ADD },
        { "add without the capability",
          [] (OpenGLRenderer::CapabilityLimits& rk) { rk.m_bTexEnvAdd = false; },
          [] (Texture& rk) { rk.Apply() = Texture::AM_ADD; }, false, 0 },
        { "combine", NoLimit, Combine(Texture::ACF_MODULATE, Texture::ACF_ADD), true,
          GL_COMBINE },
        { "combine without the capability",
          [] (OpenGLRenderer::CapabilityLimits& rk) { rk.m_bTexEnvCombine = false; },
          Combine(Texture::ACF_MODULATE, Texture::ACF_ADD), false, 0 },
        { "dot3 as the alpha function", NoLimit,
          Combine(Texture::ACF_MODULATE, Texture::ACF_DOT3_RGB), false, GL_COMBINE },
        { "dot3 RGB", NoLimit, Combine(Texture::ACF_DOT3_RGBA, Texture::ACF_REPLACE), true,
          GL_COMBINE },
        { "dot3 RGB without dot3",
          [] (OpenGLRenderer::CapabilityLimits& rk) { rk.m_bTexEnvDot3 = false; },
          Combine(Texture::ACF_DOT3_RGB, Texture::ACF_REPLACE), false, GL_COMBINE },
    };
    for (const EnvironmentCase& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        OpenGLRenderer::CapabilityLimits kLimits;
        rkCase.oLimit(kLimits);
        Limit(kLimits);
        // Reset before each case so a case that leaves the mode alone can be told from one that
        // wrote it.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        SmartPointer<Texture> spkTexture = MakeTexel();
        // ColorRGB carries no alpha, so the read-back below expects alpha 0.
        spkTexture->BlendColor() = ColorRGB(0.25f, 0.5f, 0.75f);
        rkCase.oSetUp(*spkTexture);
        Apply(spkTexture);

        EXPECT_EQ(rkCase.bEnabled, IsEnabled(GL_TEXTURE_2D));
        // An iMode of 0 means the renderer must leave the environment mode at GL_MODULATE.
        EXPECT_EQ(rkCase.iMode ? rkCase.iMode : GL_MODULATE,
            EnvironmentParameter(GL_TEXTURE_ENV_MODE));
        // The colour is set also on a unit switched off.
        GLfloat afColor[4] = { -1.0f, -1.0f, -1.0f, -1.0f };
        glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, afColor);
        EXPECT_EQ(0.25f, afColor[0]);
        EXPECT_EQ(0.5f, afColor[1]);
        EXPECT_EQ(0.75f, afColor[2]);
        EXPECT_EQ(0.0f, afColor[3]);
    }
}

TEST_F(OpenGLTextureState, SetsEveryCombineTerm)
{
    SmartPointer<Texture> spkTexture = MakeTexel();
    spkTexture->Apply() = Texture::AM_COMBINE;
    spkTexture->CombineFuncRGB() = Texture::ACF_INTERPOLATE;
    spkTexture->CombineFuncAlpha() = Texture::ACF_ADD_SIGNED;
    // Sources and operands differ per slot, so a swap between slots, or between RGB and alpha,
    // would show.
    const Texture::ApplyCombineSrc aeSource[3] = {
        Texture::ACS_CONSTANT, Texture::ACS_PREVIOUS, Texture::ACS_PRIMARY_COLOR
    };
    const Texture::ApplyCombineOperand aeOperand[3] = {
        Texture::ACO_ONE_MINUS_SRC_COLOR, Texture::ACO_SRC_ALPHA,
        Texture::ACO_ONE_MINUS_SRC_ALPHA
    };
    for (int i = 0; i < 3; i++)
    {
        spkTexture->CombineSrcRGB(i) = aeSource[i];
        // Alpha sources run in reverse: slot 0 gets the primary colour and slot 2 the constant.
        spkTexture->CombineSrcAlpha(i) = aeSource[2 - i];
        spkTexture->CombineOpRGB(i) = aeOperand[i];
        spkTexture->CombineOpAlpha(i) = i == 0 ? Texture::ACO_ONE_MINUS_SRC_ALPHA
            : Texture::ACO_SRC_ALPHA;
    }
    // Scales of two and four read back as the floats 2 and 4.
    spkTexture->CombineScaleRGB() = Texture::ACSC_TWO;
    spkTexture->CombineScaleAlpha() = Texture::ACSC_FOUR;
    Apply(spkTexture);

    EXPECT_TRUE(IsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(GL_INTERPOLATE, EnvironmentParameter(GL_COMBINE_RGB));
    EXPECT_EQ(GL_ADD_SIGNED, EnvironmentParameter(GL_COMBINE_ALPHA));
    const GLint aiSource[3] = { GL_CONSTANT, GL_PREVIOUS, GL_PRIMARY_COLOR };
    const GLenum aeSourceRGB[3] = { GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_SOURCE2_RGB };
    const GLenum aeSourceAlpha[3] = { GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_SOURCE2_ALPHA };
    const GLint aiOperand[3] = { GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
        GL_ONE_MINUS_SRC_ALPHA };
    const GLenum aeOperandRGB[3] = { GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB };
    const GLenum aeOperandAlpha[3] = { GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA,
        GL_OPERAND2_ALPHA };
    for (int i = 0; i < 3; i++)
    {
        EXPECT_EQ(aiSource[i], EnvironmentParameter(aeSourceRGB[i])) << i;
        EXPECT_EQ(aiSource[2 - i], EnvironmentParameter(aeSourceAlpha[i])) << i;
        EXPECT_EQ(aiOperand[i], EnvironmentParameter(aeOperandRGB[i])) << i;
        EXPECT_EQ(i == 0 ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA,
            EnvironmentParameter(aeOperandAlpha[i])) << i;
    }
    GLfloat fRGBScale = 0.0f, fAlphaScale = 0.0f;
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE, &fRGBScale);
    glGetTexEnvfv(GL_TEXTURE_ENV, GL_ALPHA_SCALE, &fAlphaScale);
    EXPECT_EQ(2.0f, fRGBScale);
    EXPECT_EQ(4.0f, fAlphaScale);
}

TEST_F(OpenGLTextureState, ObjectParametersAreSetOnceUntilReleased)
{
    SmartPointer<Texture> spkTexture = MakeTexel();
    spkTexture->Filter() = Texture::FM_LINEAR;
    spkTexture->Mipmap() = Texture::MM_LINEAR;
    // Shows as GL_REPEAT on S and GL_CLAMP on T below.
    spkTexture->Wrap() = Texture::WM_WRAP_S_CLAMP_T;
    spkTexture->Priority() = 0.5f;
    // The border alpha reads back as 0 since ColorRGB has no alpha.
    spkTexture->BorderColor() = ColorRGB(1.0f, 0.5f, 0.0f);
    spkTexture->Correction() = Texture::CM_AFFINE;
    Apply(spkTexture);
    // Kept to check that the second Apply reuses the same object.
    GLuint uiFirstName = NameOf(spkTexture);

    auto ExpectFirstParameters = [&] ()
    {
        EXPECT_EQ(GL_LINEAR, TextureParameter(GL_TEXTURE_MAG_FILTER));
        EXPECT_EQ(GL_LINEAR, TextureParameter(GL_TEXTURE_MIN_FILTER));
        EXPECT_EQ(GL_REPEAT, TextureParameter(GL_TEXTURE_WRAP_S));
        EXPECT_EQ(GL_CLAMP, TextureParameter(GL_TEXTURE_WRAP_T));
        GLfloat fPriority = 0.0f, afBorder[4] = {};
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, &fPriority);
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, afBorder);
        EXPECT_EQ(0.5f, fPriority);
        EXPECT_EQ((std::vector<float>{ 1.0f, 0.5f, 0.0f, 0.0f }),
            std::vector<float>(afBorder, afBorder + 4));
    };
    ExpectFirstParameters();
    EXPECT_EQ(GL_FASTEST, GetInteger(GL_PERSPECTIVE_CORRECTION_HINT));

    // Bound again: the hint follows, the object's parameters do not.
    spkTexture->Filter() = Texture::FM_NEAREST;
    spkTexture->Mipmap() = Texture::MM_NONE;
    spkTexture->Wrap() = Texture::WM_CLAMP_BORDER_S_CLAMP_BORDER_T;
    spkTexture->Correction() = Texture::CM_PERSPECTIVE;
    Apply(spkTexture);
    // Same name, old parameters: object parameters are set only when the object is made, while the
    // perspective hint, which is context state, follows every Apply.
    EXPECT_EQ(uiFirstName, NameOf(spkTexture));
    ExpectFirstParameters();
    EXPECT_EQ(GL_NICEST, GetInteger(GL_PERSPECTIVE_CORRECTION_HINT));

    // Released, it is made again from its present settings.
    m_spkRenderer->ReleaseTexture(spkTexture);
    EXPECT_EQ(0u, NameOf(spkTexture));
    // ReleaseTexture deletes the GL object, not just the renderer's record of it.
    EXPECT_FALSE(glIsTexture(uiFirstName));
    // The new object is made from the texture's present settings.
    Apply(spkTexture);
    EXPECT_NE(0u, NameOf(spkTexture));
    EXPECT_EQ(GL_NEAREST, TextureParameter(GL_TEXTURE_MAG_FILTER));
    EXPECT_EQ(GL_NEAREST, TextureParameter(GL_TEXTURE_MIN_FILTER));
    EXPECT_EQ(GL_CLAMP_TO_BORDER, TextureParameter(GL_TEXTURE_WRAP_S));
    EXPECT_EQ(GL_CLAMP_TO_BORDER, TextureParameter(GL_TEXTURE_WRAP_T));

    // Without border clamping the border mode falls back to plain clamping.
    OpenGLRenderer::CapabilityLimits kLimits;
    kLimits.m_bBorderClamp = false;
    // Limiting alone does not change an existing object, so the texture is released to make the
    // next Apply build one under the new limits.
    Limit(kLimits);
    m_spkRenderer->ReleaseTexture(spkTexture);
    Apply(spkTexture);
    EXPECT_EQ(GL_CLAMP, TextureParameter(GL_TEXTURE_WRAP_S));
    EXPECT_EQ(GL_CLAMP, TextureParameter(GL_TEXTURE_WRAP_T));
}

TEST_F(OpenGLTextureState, ADyingTextureLeavesNoGLObject)
{
    SmartPointer<Texture> spkTexture = MakeTexel();
    Apply(spkTexture);
    GLuint uiName = NameOf(spkTexture);
    ASSERT_TRUE(glIsTexture(uiName));

    // Clearing the test's pointer must delete the GL object, which glIsTexture on the old name
    // confirms.
    spkTexture = nullptr;
    EXPECT_FALSE(glIsTexture(uiName));
}

TEST_F(OpenGLTextureState, SphereMappingGeneratesCoordinatesAndIgnoreLeavesThem)
{
    SmartPointer<Texture> spkTexture = MakeTexel();
    spkTexture->Envmap() = Texture::EM_SPHERE;
    // R generation is turned on beforehand; sphere mapping sets S and T and leaves R as it was, so
    // all three read enabled.
    glEnable(GL_TEXTURE_GEN_R);
    Apply(spkTexture);
    EXPECT_TRUE(IsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_TRUE(IsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_TRUE(IsEnabled(GL_TEXTURE_GEN_R));
    GLint iMode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &iMode);
    EXPECT_EQ(GL_SPHERE_MAP, iMode);
    glGetTexGeniv(GL_T, GL_TEXTURE_GEN_MODE, &iMode);
    EXPECT_EQ(GL_SPHERE_MAP, iMode);

    // EM_IGNORE leaves coordinate generation as it is, so S stays on.
    spkTexture->Envmap() = Texture::EM_IGNORE;
    Apply(spkTexture);
    EXPECT_TRUE(IsEnabled(GL_TEXTURE_GEN_S));

    // EM_NONE turns off S, T and R, including the R the test enabled itself.
    spkTexture->Envmap() = Texture::EM_NONE;
    Apply(spkTexture);
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_GEN_T));
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_GEN_R));
}

}
