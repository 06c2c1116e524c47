/*
 * Checks how the OpenGL renderer works out what the device can do. The version and extension
 * string helpers are run against tables of cases. Detection is run on a renderer that never
 * touches GL, fed device facts and a fake entry-point lookup. Further tests cover how capability
 * limits combine with detection, and what a real context reports through GLFixture. The detection
 * test sets a global name prefix just before each DetectCapabilitiesFrom call and clears it just
 * after. Only that one detection then sees the matching entry points as missing.
 */
#include "GLFixture.h"
#include <algorithm>
#include <cstring>
#include <vector>

using namespace Zyl;
using ZylTest::GLFixture;
using ZylTest::TestGLRenderer;

namespace
{

// One row: a version string, the major.minor.release it is compared against, and the expected
// answer.
struct VersionCase
{
    const char* acVersion;
    int iMajor, iMinor, iRelease;
    bool bAtLeast;
};

// The rows show a missing release counting as 0 ("1.2" meets 1.2.0 but not 1.2.1) and text after
// the numbers being ignored ("1.3 Vendor 7.1" meets 1.3.0). An empty string meets 0.0.0 but not
// 1.0.0, while null fails even 0.0.0.
TEST(GLVersionAtLeast, ComparesMajorMinorReleaseInTurn)
{
    const VersionCase akCases[] = {
        { "1.2", 1, 2, 0, true },
        { "1.2", 1, 2, 1, false },
        { "1.2", 1, 3, 0, false },
        { "1.2.1", 1, 2, 1, true },
        { "1.2.1", 1, 3, 0, false },
        { "1.3 Vendor 7.1", 1, 3, 0, true },
        { "2.0", 1, 9, 9, true },
        { "0.9", 1, 0, 0, false },
        { "4.5 (Compatibility Profile) Mesa 22.3.6", 1, 3, 0, true },
        { "4.5 (Compatibility Profile) Mesa 22.3.6", 4, 6, 0, false },
        { "", 1, 0, 0, false },
        { "", 0, 0, 0, true },
        { nullptr, 0, 0, 0, false },
    };
    for (const VersionCase& rkCase : akCases)
    {
        // A null char pointer is printed as "(null)" because streaming a null const char* into an
        // ostream is undefined.
        EXPECT_EQ(rkCase.bAtLeast, OpenGLRenderer::GLVersionAtLeast(rkCase.acVersion,
            rkCase.iMajor, rkCase.iMinor, rkCase.iRelease))
            << (rkCase.acVersion ? rkCase.acVersion : "(null)") << " against "
            << rkCase.iMajor << "." << rkCase.iMinor << "." << rkCase.iRelease;
    }
}

struct ExtensionCase
{
    const char* acExtensions;
    const char* acName;
    bool bHas;
};

// The name is looked for as a substring, and only its first hit is tested for ending at a space or
// at the end of the list. "GL_AB GL_A" therefore lacks GL_A, while "XGL_A" has it. An empty name,
// a null name and a null list are all absent.
TEST(GLHasExtension, LooksAtTheFirstOccurrenceOnly)
{
    const ExtensionCase akCases[] = {
        { "GL_A GL_B", "GL_A", true },
        { "GL_A GL_B", "GL_B", true },
        { "GL_A GL_B ", "GL_B", true },
        { "GL_A GL_B", "GL_C", false },
        // The first occurrence starts a longer name: absent, even though the
        // name is listed later on its own.
        { "GL_ARB_texture_env_combine_x GL_ARB_texture_env_combine",
          "GL_ARB_texture_env_combine", false },
        { "GL_AB GL_A", "GL_A", false },
        // The character before the name is not looked at.
        { "XGL_A", "GL_A", true },
        { "GL_A", "", false },
        { "GL_A", nullptr, false },
        { nullptr, "GL_A", false },
    };
    for (const ExtensionCase& rkCase : akCases)
    {
        // Null strings are printed as "(null)" for the same reason as in the version test.
        EXPECT_EQ(rkCase.bHas, OpenGLRenderer::GLHasExtension(rkCase.acExtensions,
            rkCase.acName))
            << (rkCase.acName ? rkCase.acName : "(null)") << " in "
            << (rkCase.acExtensions ? rkCase.acExtensions : "(null)");
    }
}

// Entry-point lookups for detection without a context: every name found
// (the pointers are never called), none found, or all but those that start
// with a given text.
const char* gs_acMissingEntry = nullptr;

// Every name gets the address of one static int, which is enough for detection to see the entry as
// present. A name is reported missing when it starts with the whole prefix; strncmp only compares
// the prefix's length. Example: the prefix "glClientActiveTexture" also hides
// "glClientActiveTextureARB", but the prefix "glClientActiveTextureARB" leaves
// "glClientActiveTexture" found.
void* FindAnyEntry (const char* acName)
{
    // Static so the returned pointer is non-null and the same on every call.
    static int s_iEntry;
    if (gs_acMissingEntry
    &&  std::strncmp(acName, gs_acMissingEntry, std::strlen(gs_acMissingEntry)) == 0)
    {
        return nullptr;
    }
    return &s_iEntry;
}

// Plays a device where no entry point resolves.
void* FindNoEntry (const char*)
{
    return nullptr;
}

// One snapshot of every capability query. CapabilitiesOf, Fields and the brace rows in the tables
// must all list the fields in this order.
struct Capabilities
{
    bool bMultitexture;
    int iUnits;
    bool bSeparateSpecular, bBorderClamp, bAdd, bCombine, bDot3, bBumpMap;
    bool bStencil, bStencilBlendColor;
    int iPixelLevel, iVertexLevel;
};

struct DetectionCase
{
    const char* acLabel;
    OpenGLRenderer::DeviceInfo kInfo;
    // Prefix for FindAnyEntry to report missing during this case; null hides nothing.
    const char* acMissingEntry;
    Capabilities kExpected;
};

// A renderer that never touches GL: detection from given device facts only.
class OffscreenRenderer : public OpenGLRenderer
{
public:
    // Gives the base a 64 by 64 size; detection from DeviceInfo needs no context.
    OffscreenRenderer () : OpenGLRenderer(64, 64) {}
    // Nothing is ever rendered, so presenting does nothing.
    virtual void PresentFrame () override {}
};

// Reads each query into the snapshot in field order.
Capabilities CapabilitiesOf (const OpenGLRenderer& rkRenderer)
{
    return { rkRenderer.HasMultitexture(), rkRenderer.MaxTextureUnits(),
        rkRenderer.HasSeparateSpecular(), rkRenderer.HasBorderClamp(),
        rkRenderer.HasTexEnvAdd(), rkRenderer.HasTexEnvCombine(), rkRenderer.HasTexEnvDot3(),
        rkRenderer.CanBumpMap(), rkRenderer.HasStencil(), rkRenderer.HasStencilBlendColor(),
        rkRenderer.PixelShaderLevel(), rkRenderer.VertexShaderLevel() };
}

// Flattens a snapshot to ints, with bools becoming 0 or 1, so that two snapshots compare with ==
// and print as lists.
std::vector<int> Fields (const Capabilities& rk)
{
    return { rk.bMultitexture, rk.iUnits, rk.bSeparateSpecular, rk.bBorderClamp, rk.bAdd,
        rk.bCombine, rk.bDot3, rk.bBumpMap, rk.bStencil, rk.bStencilBlendColor,
        rk.iPixelLevel, rk.iVertexLevel };
}

::testing::AssertionResult SameCapabilities (const Capabilities& rkWant,
    const Capabilities& rkHave)
{
    // Returning an AssertionResult lets a mismatch print both full lists, not just "false".
    if (Fields(rkWant) == Fields(rkHave))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected "
        << ::testing::PrintToString(Fields(rkWant)) << ", got "
        << ::testing::PrintToString(Fields(rkHave));
}

TEST(OpenGLCapabilities, FollowTheVersionTheExtensionsAndTheEntryPoints)
{
    // Lists every extension the detection rows rely on, so that one row can switch them all on at
    // once.
    const char* acAll = "GL_ARB_multitexture GL_EXT_separate_specular_color "
        "GL_ARB_texture_border_clamp GL_ARB_texture_env_add GL_ARB_texture_env_combine "
        "GL_ARB_texture_env_dot3 GL_EXT_blend_color GL_ARB_fragment_program "
        "GL_ARB_vertex_program";
    // Traced from the rows: units are held to 4 ("1.2 with multitexture" reports 8 and gets 4). A
    // zero last count gives no stencil ("blend colour without stencil"). Dot3 needs combine. Bump
    // mapping needs more than one unit ("1.3 with one unit"). Version 1.3 brings border clamp,
    // add, combine and dot3 without their extensions. The shader levels 10 and 9 need
    // glProgramStringARB. A null lookup acts like FindNoEntry.
    const DetectionCase akCases[] = {
        { "bare 1.1", { "1.1", "", 8, 0, FindAnyEntry }, nullptr,
          { false, 1, false, false, false, false, false, false, false, false, 0, 0 } },
        { "1.2 with multitexture", { "1.2", "GL_ARB_multitexture", 8, 0, FindAnyEntry },
          nullptr,
          { true, 4, true, false, false, false, false, false, false, false, 0, 0 } },
        { "1.1 with every extension", { "1.1", acAll, 2, 8, FindAnyEntry }, nullptr,
          { true, 2, true, true, true, true, true, true, true, true, 10, 9 } },
        { "dot3 without combine", { "1.2", "GL_ARB_multitexture GL_ARB_texture_env_dot3",
          4, 0, FindAnyEntry }, nullptr,
          { true, 4, true, false, false, false, false, false, false, false, 0, 0 } },
        { "combine first seen inside a longer name",
          { "1.2", "GL_ARB_texture_env_combine_x GL_ARB_texture_env_combine "
            "GL_ARB_texture_env_dot3", 1, 0, FindAnyEntry }, nullptr,
          { false, 1, true, false, false, false, false, false, false, false, 0, 0 } },
        { "1.3 with one unit", { "1.3.0", "", 1, 0, FindAnyEntry }, nullptr,
          { true, 1, true, true, true, true, true, false, false, false, 0, 0 } },
        { "blend colour without stencil", { "1.3", "GL_EXT_blend_color", 4, 0,
          FindAnyEntry }, nullptr,
          { true, 4, true, true, true, true, true, true, false, false, 0, 0 } },
        { "no entry points at all", { "1.3", acAll, 4, 8, FindNoEntry }, nullptr,
          { false, 1, true, true, true, true, true, false, true, false, 0, 0 } },
        { "client-active texture under its core name only", { "1.3", "", 4, 8,
          FindAnyEntry }, "glClientActiveTextureARB",
          { true, 4, true, true, true, true, true, true, true, false, 0, 0 } },
        { "no client-active texture", { "1.3", "", 4, 8, FindAnyEntry },
          "glClientActiveTexture",
          { false, 1, true, true, true, true, true, false, true, false, 0, 0 } },
        { "no blend colour", { "1.3", "GL_EXT_blend_color", 4, 8, FindAnyEntry },
          "glBlendColor",
          { true, 4, true, true, true, true, true, true, true, false, 0, 0 } },
        { "no program string", { "1.1", "GL_ARB_vertex_program GL_ARB_fragment_program",
          1, 0, FindAnyEntry }, "glProgramStringARB",
          { false, 1, false, false, false, false, false, false, false, false, 0, 0 } },
        { "no lookup", { "1.3", acAll, 4, 8, nullptr }, nullptr,
          { false, 1, true, true, true, true, true, false, true, false, 0, 0 } },
    };
    // A new renderer per row, so that neither detected values nor limits carry over between rows.
    for (const DetectionCase& rkCase : akCases)
    {
        SmartPointer<OffscreenRenderer> spkRenderer = new OffscreenRenderer;
        // Set only around the detection, so that later rows and tests see every entry point again.
        gs_acMissingEntry = rkCase.acMissingEntry;
        spkRenderer->DetectCapabilitiesFrom(rkCase.kInfo);
        gs_acMissingEntry = nullptr;
        // The row label names the failing case, since the assertion itself only shows the two
        // lists.
        EXPECT_TRUE(SameCapabilities(rkCase.kExpected, CapabilitiesOf(*spkRenderer)))
            << rkCase.acLabel;
    }
}

TEST(OpenGLCapabilities, LimitsOnlyTakeCapabilitiesAwayAndOutliveDetection)
{
    SmartPointer<OffscreenRenderer> spkRenderer = new OffscreenRenderer;
    // The device reports two units, below the limit set next.
    OpenGLRenderer::DeviceInfo kTwoUnits = { "1.3", "GL_EXT_blend_color", 2, 8, FindAnyEntry };
    spkRenderer->DetectCapabilitiesFrom(kTwoUnits);

    OpenGLRenderer::CapabilityLimits kLimits;
    kLimits.m_iMaxTextureUnits = 4;
    // A limit of 4 above the detected 2 leaves 2: limits lower capabilities and never raise them.
    spkRenderer->LimitCapabilities(kLimits);
    EXPECT_EQ(2, spkRenderer->MaxTextureUnits());
    EXPECT_TRUE(spkRenderer->CanBumpMap());

    kLimits.m_bStencil = false;
    kLimits.m_bTexEnvDot3 = false;
    // Turning off stencil and dot3 also clears what depends on them: bump mapping and stencil with
    // blend colour both read false in the expected row.
    spkRenderer->LimitCapabilities(kLimits);
    EXPECT_TRUE(SameCapabilities(
        { true, 2, true, true, true, true, false, false, false, false, 0, 0 },
        CapabilitiesOf(*spkRenderer)));

    // Detection again keeps the limits.
    spkRenderer->DetectCapabilitiesFrom(kTwoUnits);
    // The limits are kept across detections, so a fresh detection still reports them off.
    EXPECT_FALSE(spkRenderer->HasStencil());
    EXPECT_FALSE(spkRenderer->HasTexEnvDot3());

    // Out-of-range unit limits hold at least one unit.
    kLimits.m_iMaxTextureUnits = -3;
    // A negative limit is clamped to one unit, and with one unit multitexture reads false.
    spkRenderer->LimitCapabilities(kLimits);
    EXPECT_EQ(1, spkRenderer->MaxTextureUnits());
    EXPECT_FALSE(spkRenderer->HasMultitexture());
}

using OpenGLCapabilitiesOnDevice = GLFixture;

TEST_F(OpenGLCapabilitiesOnDevice, DetectsTheContextAndTakesTheLimitsOnTop)
{
    // Mesa offers everything the renderer asks for.
    EXPECT_TRUE(m_spkRenderer->GLVersionAtLeast(1, 3, 0));
    EXPECT_TRUE(m_spkRenderer->HasMultitexture());
    // The unit count is the context's own maximum, held to 4.
    EXPECT_EQ(std::min(4, GetInteger(GL_MAX_TEXTURE_UNITS)), m_spkRenderer->MaxTextureUnits());
    EXPECT_TRUE(m_spkRenderer->HasTexEnvCombine());
    EXPECT_TRUE(m_spkRenderer->HasStencil());
    EXPECT_TRUE(m_spkRenderer->HasSeparateSpecular());
    // The pixel shader level is 10 only when the context lists the fragment program extension, and
    // 0 otherwise.
    EXPECT_EQ(m_spkRenderer->GLHasExtension("GL_ARB_fragment_program") ? 10 : 0,
        m_spkRenderer->PixelShaderLevel());

    OpenGLRenderer::CapabilityLimits kLimits;
    kLimits.m_iMaxTextureUnits = 1;
    kLimits.m_bTexEnvCombine = false;
    kLimits.m_bStencil = false;
    kLimits.m_bSeparateSpecular = false;
    // The limits are set before DetectCapabilities and still apply once it has run.
    m_spkRenderer->LimitCapabilities(kLimits);
    m_spkRenderer->DetectCapabilities();
    EXPECT_FALSE(m_spkRenderer->HasMultitexture());
    EXPECT_EQ(1, m_spkRenderer->MaxTextureUnits());
    EXPECT_FALSE(m_spkRenderer->HasTexEnvCombine());
    // Dot3, bump mapping and stencil with blend colour go off with the limited combine, stencil
    // and unit count, though none of them was limited directly.
    EXPECT_FALSE(m_spkRenderer->HasTexEnvDot3());
    EXPECT_FALSE(m_spkRenderer->CanBumpMap());
    EXPECT_FALSE(m_spkRenderer->HasStencil());
    EXPECT_FALSE(m_spkRenderer->HasStencilBlendColor());
    EXPECT_FALSE(m_spkRenderer->HasSeparateSpecular());
    // Add was not limited, so it survives.
    EXPECT_TRUE(m_spkRenderer->HasTexEnvAdd());
}

TEST_F(OpenGLCapabilitiesOnDevice, DefaultStatesSetTheRendererWideState)
{
    // Filled with values unlike the expected ones, so that a read that writes nothing still fails.
    GLfloat afAmbient[4] = { 1.0f, 1.0f, 1.0f, 0.0f };
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, afAmbient);
    EXPECT_EQ(0.0f, afAmbient[0]);
    EXPECT_EQ(0.0f, afAmbient[1]);
    EXPECT_EQ(0.0f, afAmbient[2]);
    EXPECT_EQ(1.0f, afAmbient[3]);
    // After setup the vertex array is on and line stipple off; these are renderer-wide defaults,
    // not per draw.
    EXPECT_TRUE(IsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(IsEnabled(GL_LINE_STIPPLE));

    // Setting the background updates the GL clear colour at once, with alpha 1, and the stored
    // colour.
    m_spkRenderer->SetBackgroundColor(ColorRGB(0.25f, 0.5f, 1.0f));
    GLfloat afClear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, afClear);
    EXPECT_EQ(0.25f, afClear[0]);
    EXPECT_EQ(0.5f, afClear[1]);
    EXPECT_EQ(1.0f, afClear[2]);
    EXPECT_EQ(1.0f, afClear[3]);
    EXPECT_EQ(0.5f, m_spkRenderer->BackgroundColor().G());
}

}
