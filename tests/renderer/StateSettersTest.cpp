// The state setters checked by the GL state they leave, read back with
// glGet*. Each table runs in one context from top to bottom, and the cases
// of a kind change every value from one case to the next, so a setter that
// forgets a call shows the value left over from the case before. That
// leftover is also what a case expects where a setter must leave GL alone:
// an enumeration value outside its table, fog parameters with fog off,
// offsets with every offset off, an ambient light's position.
#include "GLFixture.h"
#include "ZylAlphaState.h"
#include "ZylAmbientLight.h"
#include "ZylCullState.h"
#include "ZylDirectionalLight.h"
#include "ZylDitherState.h"
#include "ZylFogState.h"
#include "ZylLightState.h"
#include "ZylMaterialState.h"
#include "ZylMath.h"
#include "ZylPolygonOffsetState.h"
#include "ZylShadeState.h"
#include "ZylSpotLight.h"
#include "ZylWireframeState.h"
#include "ZylZBufferState.h"
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using namespace Zyl;
using ZylTest::GLFixture;
using ZylTest::TestGLRenderer;

namespace
{

// One piece of GL state and the values it must hold.
struct ReadBack
{
    // Label streamed after each failing element, together with its index, so a failure names the
    // piece of state and which of its values differs.
    std::string m_kWhat;
    // Writes the current GL values into the buffer it is given; Run passes a zeroed array of 16
    // floats, so a reader must write no more than 16.
    std::function<void(GLfloat*)> m_oRead;
    // Only this many leading floats of the buffer are compared, so a reader may write more values
    // than are listed and the rest go unchecked.
    std::vector<float> m_kWant;
};

// One step of a table: the setter calls to make, and the state that must hold right after them;
// steps run in order and share one context.
struct SetterCase
{
    // Passed to SCOPED_TRACE, so every failure inside the step reports which step it came from.
    const char* m_acName;
    // May call several setters in a row; only the state after the last call is checked, which is
    // how the out-of-table steps chain a valid call with invalid ones.
    std::function<void(TestGLRenderer&)> m_oApply;
    // State not listed here is not checked in this step, so a step lists just the values it
    // changes or must keep.
    std::vector<ReadBack> m_kWant;
};

// Turns an enumeration into the float that glGetFloatv reports for it, so enumerations and plain
// numbers share one expected vector. A float holds every integer up to 2^24 exactly, and the
// enumerations used here are below that, so the comparison is exact.
constexpr float E (GLenum eValue)
{
    return (float)eValue;
}

// glGetFloatv converts integer, enumeration and boolean state to float, so this one reader serves
// GL_DEPTH_FUNC, GL_DEPTH_WRITEMASK (1 or 0) and colours alike. eName is captured by value so the
// reader outlives the call.
ReadBack Get (const char* acWhat, GLenum eName, std::vector<float> kWant)
{
    return { acWhat, [eName](GLfloat* afValue) { glGetFloatv(eName, afValue); }, kWant };
}

// Capabilities are read with glIsEnabled and mapped to 1 or 0, with a single expected value.
ReadBack On (const char* acWhat, GLenum eCapability, bool bOn)
{
    return { acWhat,
        [eCapability](GLfloat* afValue) { afValue[0] = glIsEnabled(eCapability) ? 1.0f : 0.0f; },
        { bOn ? 1.0f : 0.0f } };
}

// iLight counts from GL_LIGHT0 and also prefixes the label: GetLight(7, "GL_POSITION", ...) reads
// GL_LIGHT0 + 7 and reports as "light 7 GL_POSITION".
ReadBack GetLight (int iLight, const char* acWhat, GLenum eName, std::vector<float> kWant)
{
    return { "light " + std::to_string(iLight) + " " + acWhat,
        [iLight, eName](GLfloat* afValue) { glGetLightfv(GL_LIGHT0 + iLight, eName, afValue); },
        kWant };
}

// Reads the front face's material only; the back face is never checked.
ReadBack GetMaterial (const char* acWhat, GLenum eName, std::vector<float> kWant)
{
    return { acWhat,
        [eName](GLfloat* afValue) { glGetMaterialfv(GL_FRONT, eName, afValue); }, kWant };
}

// Which of GL_LIGHT0 to GL_LIGHT7 are on, one bit per light.
ReadBack LightsOn (unsigned int uiMask)
{
    // Bit i of the mask becomes the expectation for GL_LIGHT0 + i, e.g. 0x07 gives 1, 1, 1, 0, 0,
    // 0, 0, 0: lights 0 to 2 on, the other five off.
    std::vector<float> kWant;
    for (int i = 0; i < 8; i++)
        kWant.push_back((uiMask >> i) & 1 ? 1.0f : 0.0f);
    // All eight lights are read into one buffer, so a single entry checks that lights outside the
    // state were switched off, not only that the given ones were switched on.
    return { "GL_LIGHT0 to GL_LIGHT7 enabled",
        [](GLfloat* afValue) {
            for (int i = 0; i < 8; i++)
                afValue[i] = glIsEnabled(GL_LIGHT0 + i) ? 1.0f : 0.0f;
        },
        kWant };
}

// GLFixture supplies the context and m_spkRenderer; this fixture adds the identity modelview and
// the table runner that every test here uses.
class StateSetters : public GLFixture
{
protected:
    // The base SetUp runs first so that a context exists before the matrix calls below.
    void SetUp () override
    {
        GLFixture::SetUp();
        // Light positions and spot directions are stored through the
        // modelview; with the identity they read back as given.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // No state is reset between steps: each step's expectations may rely on what the steps above
    // it left, so reordering or removing a step changes what later steps test.
    void Run (const std::vector<SetterCase>& rkCases)
    {
        // glGetError reports one pending flag per call, so it is called until it returns
        // GL_NO_ERROR; otherwise an error left by setup, or by setter calls made before Run, would
        // be blamed on the first step.
        while (glGetError() != GL_NO_ERROR)
        {
        }
        for (const SetterCase& rkCase : rkCases)
        {
            SCOPED_TRACE(rkCase.m_acName);
            // The renderer is the fixture's, so state it keeps itself, such as the reverse-culling
            // flag, the lighting pass or capability limits, also carries from step to step.
            rkCase.m_oApply(*m_spkRenderer);
            // A value GL refuses keeps the previous one: never send one.
            EXPECT_EQ(GL_NO_ERROR, (int)glGetError());
            // Each read starts from a fresh buffer, so one read's values never show up in the
            // next.
            for (const ReadBack& rkRead : rkCase.m_kWant)
            {
                // Zeroed so that an element a reader leaves unwritten compares as 0 rather than as
                // whatever the stack held.
                GLfloat afValue[16] = {};
                rkRead.m_oRead(afValue);
                for (size_t i = 0; i < rkRead.m_kWant.size(); i++)
                {
                    // An absolute tolerance of 1e-5 covers float round trips of values such as
                    // 0.1f, while the enumerations compare exactly.
                    EXPECT_NEAR(rkRead.m_kWant[i], afValue[i], 1e-5f)
                        << rkRead.m_kWhat << " [" << i << "]";
                }
            }
        }
    }
};

// Builds a new AlphaState with all six values given and hands it to the renderer, so every step
// states its whole alpha setup.
void ApplyAlpha (TestGLRenderer& rkRenderer, bool bBlend, AlphaState::SrcBlend eSrc,
    AlphaState::DstBlend eDst, bool bTest, AlphaState::TestFunction eFunction, float fRef)
{
    SmartPointer<AlphaState> spkState = new AlphaState;
    spkState->Blend() = bBlend;
    spkState->SrcBlendFactor() = eSrc;
    spkState->DstBlendFactor() = eDst;
    spkState->Test() = bTest;
    spkState->TestFunc() = eFunction;
    spkState->TestRef() = fRef;
    rkRenderer.SetAlphaState(spkState);
}

// Each of the first four steps moves the source factor, destination factor, function and reference
// to values different from the step before, so a value the setter skips shows up as the previous
// step's.
TEST_F(StateSetters, AlphaBlendAndTestMapEveryFactorAndFunction)
{
    using Src = AlphaState::SrcBlend;
    using Dst = AlphaState::DstBlend;
    using Test = AlphaState::TestFunction;
    Run({
        { "the usual transparency",
          [](TestGLRenderer& r) {
              // Both blending and the alpha test are switched on here, and neither is switched off
              // again until the "both off" step, so the steps in between check only factors,
              // functions and references.
              ApplyAlpha(r, true, Src::SRC_ALPHA, Dst::ONE_MINUS_SRC_ALPHA, true,
                  Test::GREATER, 0.5f);
          },
          { On("GL_BLEND", GL_BLEND, true),
            Get("GL_BLEND_SRC", GL_BLEND_SRC, { E(GL_SRC_ALPHA) }),
            Get("GL_BLEND_DST", GL_BLEND_DST, { E(GL_ONE_MINUS_SRC_ALPHA) }),
            On("GL_ALPHA_TEST", GL_ALPHA_TEST, true),
            Get("GL_ALPHA_TEST_FUNC", GL_ALPHA_TEST_FUNC, { E(GL_GREATER) }),
            Get("GL_ALPHA_TEST_REF", GL_ALPHA_TEST_REF, { 0.5f }) } },
        // Values 2 and 3 are colour factors of the other buffer on each side.
        { "source and destination colour factors",
          [](TestGLRenderer& r) {
              // Every one of the four values differs from the first step: ONE_MINUS_DST_COLOR
              // replaces SRC_ALPHA, SRC_COLOR replaces ONE_MINUS_SRC_ALPHA, LEQUAL replaces
              // GREATER, 0.25 replaces 0.5.
              ApplyAlpha(r, true, Src::ONE_MINUS_DST_COLOR, Dst::SRC_COLOR, true,
                  Test::LEQUAL, 0.25f);
          },
          { Get("GL_BLEND_SRC", GL_BLEND_SRC, { E(GL_ONE_MINUS_DST_COLOR) }),
            Get("GL_BLEND_DST", GL_BLEND_DST, { E(GL_SRC_COLOR) }),
            Get("GL_ALPHA_TEST_FUNC", GL_ALPHA_TEST_FUNC, { E(GL_LEQUAL) }),
            Get("GL_ALPHA_TEST_REF", GL_ALPHA_TEST_REF, { 0.25f }) } },
        { "the last entries of each table",
          [](TestGLRenderer& r) {
              // The reference is not read in this step.
              ApplyAlpha(r, true, Src::SRC_ALPHA_SATURATE, Dst::ONE_MINUS_DST_ALPHA, true,
                  Test::ALWAYS, 0.75f);
          },
          { Get("GL_BLEND_SRC", GL_BLEND_SRC, { E(GL_SRC_ALPHA_SATURATE) }),
            Get("GL_BLEND_DST", GL_BLEND_DST, { E(GL_ONE_MINUS_DST_ALPHA) }),
            Get("GL_ALPHA_TEST_FUNC", GL_ALPHA_TEST_FUNC, { E(GL_ALWAYS) }) } },
        { "first entries: ZERO, ONE, NEVER",
          [](TestGLRenderer& r) {
              // This step sets the reference to 0, the value the last step of the table relies on.
              ApplyAlpha(r, true, Src::ZERO, Dst::ONE, true, Test::NEVER, 0.0f);
          },
          { Get("GL_BLEND_SRC", GL_BLEND_SRC, { E(GL_ZERO) }),
            Get("GL_BLEND_DST", GL_BLEND_DST, { E(GL_ONE) }),
            Get("GL_ALPHA_TEST_FUNC", GL_ALPHA_TEST_FUNC, { E(GL_NEVER) }) } },
        { "both off",
          [](TestGLRenderer& r) {
              // ONE, ZERO and LESS are passed, yet ZERO and NEVER from the step before are
              // expected: with blending and testing off, the factors and the function are left as
              // they were.
              ApplyAlpha(r, false, Src::ONE, Dst::ZERO, false, Test::LESS, 1.0f);
          },
          { On("GL_BLEND", GL_BLEND, false),
            On("GL_ALPHA_TEST", GL_ALPHA_TEST, false),
            Get("GL_BLEND_SRC", GL_BLEND_SRC, { E(GL_ZERO) }),
            Get("GL_ALPHA_TEST_FUNC", GL_ALPHA_TEST_FUNC, { E(GL_NEVER) }) } },
        // Switched on, but the factors and the function stay as they were.
        { "values outside the tables",
          [](TestGLRenderer& r) {
              // Each call pairs one factor inside its table with one outside it, and both factors
              // are expected at ZERO and ONE from before: neither factor is written when either is
              // out of range. The reference of 0.5 is expected to stay 0 as well, since both calls
              // carry an out-of-table function.
              ApplyAlpha(r, true, (Src)9, Dst::SRC_ALPHA, true, (Test)-1, 0.5f);
              ApplyAlpha(r, true, Src::SRC_ALPHA, (Dst)8, true, (Test)8, 0.5f);
          },
          { On("GL_BLEND", GL_BLEND, true),
            Get("GL_BLEND_SRC", GL_BLEND_SRC, { E(GL_ZERO) }),
            Get("GL_BLEND_DST", GL_BLEND_DST, { E(GL_ONE) }),
            On("GL_ALPHA_TEST", GL_ALPHA_TEST, true),
            Get("GL_ALPHA_TEST_FUNC", GL_ALPHA_TEST_FUNC, { E(GL_NEVER) }),
            Get("GL_ALPHA_TEST_REF", GL_ALPHA_TEST_REF, { 0.0f }) } },
    });
}

// The reverse flag is set on the renderer, not on the state, and before SetCullState, so it takes
// effect in that call and stays set for every later step.
void ApplyCull (TestGLRenderer& rkRenderer, bool bReverse, bool bEnabled,
    CullState::FrontFace eFront, CullState::CullFace eCull)
{
    SmartPointer<CullState> spkState = new CullState;
    spkState->Enabled() = bEnabled;
    spkState->FrontFaceMode() = eFront;
    spkState->CullFaceMode() = eCull;
    rkRenderer.ReverseCulling() = bReverse;
    rkRenderer.SetCullState(spkState);
}

// The first step gives CCW and BACK; each later step changes at least one of them, so a mode the
// setter skips reads back as the previous step's.
TEST_F(StateSetters, CullingSetsBothFacesAndReversesForMirroredViews)
{
    using Front = CullState::FrontFace;
    using Cull = CullState::CullFace;
    // Reversal swaps the cull mode, BACK for FRONT and FRONT for BACK, while the front face is
    // written as given; culling off still writes both modes.
    Run({
        { "back faces of counter-clockwise fronts",
          [](TestGLRenderer& r) { ApplyCull(r, false, true, Front::CCW, Cull::BACK); },
          { On("GL_CULL_FACE", GL_CULL_FACE, true),
            Get("GL_FRONT_FACE", GL_FRONT_FACE, { E(GL_CCW) }),
            Get("GL_CULL_FACE_MODE", GL_CULL_FACE_MODE, { E(GL_BACK) }) } },
        { "disabled still sets the faces",
          [](TestGLRenderer& r) { ApplyCull(r, false, false, Front::CW, Cull::FRONT); },
          { On("GL_CULL_FACE", GL_CULL_FACE, false),
            Get("GL_FRONT_FACE", GL_FRONT_FACE, { E(GL_CW) }),
            Get("GL_CULL_FACE_MODE", GL_CULL_FACE_MODE, { E(GL_FRONT) }) } },
        { "reversed: BACK removes front faces",
          [](TestGLRenderer& r) { ApplyCull(r, true, true, Front::CCW, Cull::BACK); },
          { On("GL_CULL_FACE", GL_CULL_FACE, true),
            Get("GL_FRONT_FACE", GL_FRONT_FACE, { E(GL_CCW) }),
            Get("GL_CULL_FACE_MODE", GL_CULL_FACE_MODE, { E(GL_FRONT) }) } },
        { "reversed: FRONT removes back faces",
          [](TestGLRenderer& r) { ApplyCull(r, true, true, Front::CW, Cull::FRONT); },
          { Get("GL_FRONT_FACE", GL_FRONT_FACE, { E(GL_CW) }),
            Get("GL_CULL_FACE_MODE", GL_CULL_FACE_MODE, { E(GL_BACK) }) } },
        { "values outside the tables, reversed or not",
          [](TestGLRenderer& r) {
              // Front face 2 or -1 and cull mode -1 or 2 leave CW and BACK from the step before,
              // while GL_CULL_FACE still turns off: the switch is written even when the modes are
              // not.
              ApplyCull(r, true, false, (Front)2, (Cull)-1);
              ApplyCull(r, false, false, (Front)-1, (Cull)2);
          },
          { On("GL_CULL_FACE", GL_CULL_FACE, false),
            Get("GL_FRONT_FACE", GL_FRONT_FACE, { E(GL_CW) }),
            Get("GL_CULL_FACE_MODE", GL_CULL_FACE_MODE, { E(GL_BACK) }) } },
    });
}

// Builds a new DitherState with only the switch set.
void ApplyDither (TestGLRenderer& rkRenderer, bool bEnabled)
{
    SmartPointer<DitherState> spkState = new DitherState;
    spkState->Enabled() = bEnabled;
    rkRenderer.SetDitherState(spkState);
}

// Builds a new ShadeState with only the mode set; out-of-range modes reach the setter through
// casts in the tables.
void ApplyShade (TestGLRenderer& rkRenderer, ShadeState::ShadeMode eShade)
{
    SmartPointer<ShadeState> spkState = new ShadeState;
    spkState->Shade() = eShade;
    rkRenderer.SetShadeState(spkState);
}

// Builds a new WireframeState with only the switch set.
void ApplyWireframe (TestGLRenderer& rkRenderer, bool bEnabled)
{
    SmartPointer<WireframeState> spkState = new WireframeState;
    spkState->Enabled() = bEnabled;
    rkRenderer.SetWireframeState(spkState);
}

// Dithering, shading and wireframe touch different GL state, so their steps share one table
// without reading each other's values.
TEST_F(StateSetters, DitherShadeAndWireframe)
{
    using Shade = ShadeState::ShadeMode;
    // Dither on, then off, and smooth after flat, so each switch is seen moving away from its
    // previous value.
    Run({
        { "dither on", [](TestGLRenderer& r) { ApplyDither(r, true); },
          { On("GL_DITHER", GL_DITHER, true) } },
        { "dither off", [](TestGLRenderer& r) { ApplyDither(r, false); },
          { On("GL_DITHER", GL_DITHER, false) } },
        { "flat", [](TestGLRenderer& r) { ApplyShade(r, Shade::FLAT); },
          { Get("GL_SHADE_MODEL", GL_SHADE_MODEL, { E(GL_FLAT) }) } },
        { "smooth", [](TestGLRenderer& r) { ApplyShade(r, Shade::SMOOTH); },
          { Get("GL_SHADE_MODEL", GL_SHADE_MODEL, { E(GL_SMOOTH) }) } },
        { "shade outside the table",
          [](TestGLRenderer& r) {
              // FLAT is set first because the step before left SMOOTH; the expected FLAT then
              // shows that the following calls with 2 and -1 left the shade model alone.
              ApplyShade(r, Shade::FLAT);
              ApplyShade(r, (Shade)2);
              ApplyShade(r, (Shade)-1);
          },
          { Get("GL_SHADE_MODEL", GL_SHADE_MODEL, { E(GL_FLAT) }) } },
        { "wireframe", [](TestGLRenderer& r) { ApplyWireframe(r, true); },
          { Get("GL_POLYGON_MODE", GL_POLYGON_MODE, { E(GL_LINE), E(GL_LINE) }) } },
        { "filled", [](TestGLRenderer& r) { ApplyWireframe(r, false); },
          { Get("GL_POLYGON_MODE", GL_POLYGON_MODE, { E(GL_FILL), E(GL_FILL) }) } },
    });
}

// Builds a new FogState with every parameter given, including the two functions.
void ApplyFog (TestGLRenderer& rkRenderer, bool bEnabled, float fStart, float fEnd,
    float fDensity, const ColorRGB& rkColor, FogState::DensityFunction eDensity,
    FogState::ApplyFunction eApply)
{
    SmartPointer<FogState> spkState = new FogState;
    spkState->Enabled() = bEnabled;
    spkState->Start() = fStart;
    spkState->End() = fEnd;
    spkState->Density() = fDensity;
    spkState->Color() = rkColor;
    spkState->DensityFunc() = eDensity;
    spkState->ApplyFunc() = eApply;
    rkRenderer.SetFogState(spkState);
}

// GL_FOG_COLOR reads back as four floats, the RGB given plus an alpha of 1. The apply function
// picks the hint: PIXEL gives GL_NICEST, VERTEX gives GL_FASTEST.
TEST_F(StateSetters, FogSetsEveryParameterOnlyWhenOn)
{
    using Density = FogState::DensityFunction;
    using Apply = FogState::ApplyFunction;
    // Each of the first two steps changes start, end, density, colour, mode and hint, so the third
    // can tell a parameter written while fog is off from one left over.
    Run({
        { "exponential per pixel",
          [](TestGLRenderer& r) {
              // EXP density maps to GL_EXP; start 10, end 100 and density 0.25 read back as given.
              ApplyFog(r, true, 10.0f, 100.0f, 0.25f, ColorRGB(0.2f, 0.4f, 0.6f),
                  Density::EXP, Apply::PIXEL);
          },
          { On("GL_FOG", GL_FOG, true),
            Get("GL_FOG_START", GL_FOG_START, { 10.0f }),
            Get("GL_FOG_END", GL_FOG_END, { 100.0f }),
            Get("GL_FOG_DENSITY", GL_FOG_DENSITY, { 0.25f }),
            Get("GL_FOG_COLOR", GL_FOG_COLOR, { 0.2f, 0.4f, 0.6f, 1.0f }),
            Get("GL_FOG_MODE", GL_FOG_MODE, { E(GL_EXP) }),
            Get("GL_FOG_HINT", GL_FOG_HINT, { E(GL_NICEST) }) } },
        { "squared exponential per vertex",
          [](TestGLRenderer& r) {
              // EXPSQR maps to GL_EXP2; every parameter differs from the step before.
              ApplyFog(r, true, 2.0f, 50.0f, 0.5f, ColorRGB(1.0f, 0.5f, 0.0f),
                  Density::EXPSQR, Apply::VERTEX);
          },
          { Get("GL_FOG_START", GL_FOG_START, { 2.0f }),
            Get("GL_FOG_END", GL_FOG_END, { 50.0f }),
            Get("GL_FOG_DENSITY", GL_FOG_DENSITY, { 0.5f }),
            Get("GL_FOG_COLOR", GL_FOG_COLOR, { 1.0f, 0.5f, 0.0f, 1.0f }),
            Get("GL_FOG_MODE", GL_FOG_MODE, { E(GL_EXP2) }),
            Get("GL_FOG_HINT", GL_FOG_HINT, { E(GL_FASTEST) }) } },
        { "off keeps the parameters",
          [](TestGLRenderer& r) {
              // Start 7, LINEAR and PIXEL are passed, but 2, GL_EXP2 and GL_FASTEST from the step
              // before are expected: with fog off none of its parameters is written.
              ApplyFog(r, false, 7.0f, 8.0f, 0.75f, ColorRGB(0.0f, 0.0f, 1.0f),
                  Density::LINEAR, Apply::PIXEL);
          },
          { On("GL_FOG", GL_FOG, false),
            Get("GL_FOG_START", GL_FOG_START, { 2.0f }),
            Get("GL_FOG_COLOR", GL_FOG_COLOR, { 1.0f, 0.5f, 0.0f, 1.0f }),
            Get("GL_FOG_MODE", GL_FOG_MODE, { E(GL_EXP2) }),
            Get("GL_FOG_HINT", GL_FOG_HINT, { E(GL_FASTEST) }) } },
        { "functions outside the tables keep mode and hint",
          [](TestGLRenderer& r) {
              // Start, end, density and colour are written, while density 3 and apply -1 leave
              // GL_EXP2 and GL_FASTEST: each function is checked against its own table and a
              // failing one keeps only its own GL value.
              ApplyFog(r, true, 3.0f, 30.0f, 0.125f, ColorRGB(0.0f, 1.0f, 0.0f),
                  (Density)3, (Apply)-1);
          },
          { On("GL_FOG", GL_FOG, true),
            Get("GL_FOG_START", GL_FOG_START, { 3.0f }),
            Get("GL_FOG_END", GL_FOG_END, { 30.0f }),
            Get("GL_FOG_DENSITY", GL_FOG_DENSITY, { 0.125f }),
            Get("GL_FOG_COLOR", GL_FOG_COLOR, { 0.0f, 1.0f, 0.0f, 1.0f }),
            Get("GL_FOG_MODE", GL_FOG_MODE, { E(GL_EXP2) }),
            Get("GL_FOG_HINT", GL_FOG_HINT, { E(GL_FASTEST) }) } },
        { "linear",
          [](TestGLRenderer& r) {
              // The same numbers as the step before, so only the mode and the hint are checked;
              // LINEAR maps to GL_LINEAR, and PIXEL brings back GL_NICEST.
              ApplyFog(r, true, 3.0f, 30.0f, 0.125f, ColorRGB(0.0f, 1.0f, 0.0f),
                  Density::LINEAR, Apply::PIXEL);
          },
          { Get("GL_FOG_MODE", GL_FOG_MODE, { E(GL_LINEAR) }),
            Get("GL_FOG_HINT", GL_FOG_HINT, { E(GL_NICEST) }) } },
    });
}

// Builds a new PolygonOffsetState: Scale becomes GL's offset factor and Bias its units, as the
// tables' reads show.
void ApplyOffset (TestGLRenderer& rkRenderer, bool bFill, bool bLine, bool bPoint,
    float fScale, float fBias)
{
    SmartPointer<PolygonOffsetState> spkState = new PolygonOffsetState;
    spkState->FillEnabled() = bFill;
    spkState->LineEnabled() = bLine;
    spkState->PointEnabled() = bPoint;
    spkState->Scale() = fScale;
    spkState->Bias() = fBias;
    rkRenderer.SetPolygonOffsetState(spkState);
}

// Each of the three primitive switches is written on its own, so any mix of fill, line and point
// can be on.
TEST_F(StateSetters, PolygonOffsetPerPrimitiveAndValuesOnlyWhenUsed)
{
    // Factor and units move from 2 and 3 to -1 and -2, and then stay at -1 and -2 when all three
    // switches are off even though 5 and 6 are passed.
    Run({
        { "filled polygons",
          [](TestGLRenderer& r) { ApplyOffset(r, true, false, false, 2.0f, 3.0f); },
          { On("FILL", GL_POLYGON_OFFSET_FILL, true),
            On("LINE", GL_POLYGON_OFFSET_LINE, false),
            On("POINT", GL_POLYGON_OFFSET_POINT, false),
            Get("GL_POLYGON_OFFSET_FACTOR", GL_POLYGON_OFFSET_FACTOR, { 2.0f }),
            Get("GL_POLYGON_OFFSET_UNITS", GL_POLYGON_OFFSET_UNITS, { 3.0f }) } },
        { "lines and points",
          [](TestGLRenderer& r) { ApplyOffset(r, false, true, true, -1.0f, -2.0f); },
          { On("FILL", GL_POLYGON_OFFSET_FILL, false),
            On("LINE", GL_POLYGON_OFFSET_LINE, true),
            On("POINT", GL_POLYGON_OFFSET_POINT, true),
            Get("GL_POLYGON_OFFSET_FACTOR", GL_POLYGON_OFFSET_FACTOR, { -1.0f }),
            Get("GL_POLYGON_OFFSET_UNITS", GL_POLYGON_OFFSET_UNITS, { -2.0f }) } },
        { "none keeps the values",
          [](TestGLRenderer& r) { ApplyOffset(r, false, false, false, 5.0f, 6.0f); },
          { On("FILL", GL_POLYGON_OFFSET_FILL, false),
            On("LINE", GL_POLYGON_OFFSET_LINE, false),
            On("POINT", GL_POLYGON_OFFSET_POINT, false),
            Get("GL_POLYGON_OFFSET_FACTOR", GL_POLYGON_OFFSET_FACTOR, { -1.0f }),
            Get("GL_POLYGON_OFFSET_UNITS", GL_POLYGON_OFFSET_UNITS, { -2.0f }) } },
    });
}

// Builds a new ZBufferState; the switch, the write mask and the compare function are set
// separately.
void ApplyDepth (TestGLRenderer& rkRenderer, bool bEnabled, bool bWritable,
    ZBufferState::CompareFunction eCompare)
{
    SmartPointer<ZBufferState> spkState = new ZBufferState;
    spkState->Enabled() = bEnabled;
    spkState->Writable() = bWritable;
    spkState->Compare() = eCompare;
    rkRenderer.SetZBufferState(spkState);
}

// Writes follow Writable whether or not the test is on, so a depth buffer can be written without
// testing or tested without writing.
TEST_F(StateSetters, DepthTestFunctionAndWritesAreSeparate)
{
    using Compare = ZBufferState::CompareFunction;
    // With the test off, GL_ALWAYS is expected although LESS is passed and LEQUAL was left before:
    // a disabled state writes ALWAYS rather than leaving the function alone.
    Run({
        { "the game's depth buffering",
          [](TestGLRenderer& r) { ApplyDepth(r, true, true, Compare::LEQUAL); },
          { On("GL_DEPTH_TEST", GL_DEPTH_TEST, true),
            Get("GL_DEPTH_FUNC", GL_DEPTH_FUNC, { E(GL_LEQUAL) }),
            Get("GL_DEPTH_WRITEMASK", GL_DEPTH_WRITEMASK, { 1.0f }) } },
        { "disabled with writes on",
          [](TestGLRenderer& r) { ApplyDepth(r, false, true, Compare::LESS); },
          { On("GL_DEPTH_TEST", GL_DEPTH_TEST, false),
            Get("GL_DEPTH_FUNC", GL_DEPTH_FUNC, { E(GL_ALWAYS) }),
            Get("GL_DEPTH_WRITEMASK", GL_DEPTH_WRITEMASK, { 1.0f }) } },
        { "test without writes",
          [](TestGLRenderer& r) { ApplyDepth(r, true, false, Compare::GREATER); },
          { On("GL_DEPTH_TEST", GL_DEPTH_TEST, true),
            Get("GL_DEPTH_FUNC", GL_DEPTH_FUNC, { E(GL_GREATER) }),
            Get("GL_DEPTH_WRITEMASK", GL_DEPTH_WRITEMASK, { 0.0f }) } },
        { "compare outside the table keeps the function",
          [](TestGLRenderer& r) {
              // Compares 8 and -1 leave GREATER from the step before, while the switch and the
              // write mask (back to 1 from 0) are still written.
              ApplyDepth(r, true, true, (Compare)8);
              ApplyDepth(r, true, true, (Compare)-1);
          },
          { On("GL_DEPTH_TEST", GL_DEPTH_TEST, true),
            Get("GL_DEPTH_FUNC", GL_DEPTH_FUNC, { E(GL_GREATER) }),
            Get("GL_DEPTH_WRITEMASK", GL_DEPTH_WRITEMASK, { 1.0f }) } },
        { "NOTEQUAL",
          [](TestGLRenderer& r) { ApplyDepth(r, true, false, Compare::NOTEQUAL); },
          { Get("GL_DEPTH_FUNC", GL_DEPTH_FUNC, { E(GL_NOTEQUAL) }) } },
    });
}

void ApplyMaterial (TestGLRenderer& rkRenderer, float fAlpha, float fShininess)
{
    SmartPointer<MaterialState> spkState = new MaterialState;
    spkState->Emissive() = ColorRGB(0.1f, 0.2f, 0.3f);
    spkState->Ambient() = ColorRGB(0.4f, 0.5f, 0.6f);
    spkState->Diffuse() = ColorRGB(0.7f, 0.8f, 0.9f);
    spkState->Specular() = ColorRGB(1.0f, 0.5f, 0.25f);
    spkState->Alpha() = fAlpha;
    spkState->Shininess() = fShininess;
    rkRenderer.SetMaterialState(spkState);
}

// The four colours are fixed and only alpha and shininess vary: emission keeps an alpha of 1,
// while ambient, diffuse and specular all carry the state's alpha.
TEST_F(StateSetters, MaterialAlphaGoesWithTheLitColoursNotTheEmission)
{
    // Shininess is clamped into GL's range before it is sent: 200 reads back as 128, and -3 as 0.
    Run({
        { "alpha one half",
          [](TestGLRenderer& r) { ApplyMaterial(r, 0.5f, 20.0f); },
          { GetMaterial("GL_EMISSION", GL_EMISSION, { 0.1f, 0.2f, 0.3f, 1.0f }),
            GetMaterial("GL_AMBIENT", GL_AMBIENT, { 0.4f, 0.5f, 0.6f, 0.5f }),
            GetMaterial("GL_DIFFUSE", GL_DIFFUSE, { 0.7f, 0.8f, 0.9f, 0.5f }),
            GetMaterial("GL_SPECULAR", GL_SPECULAR, { 1.0f, 0.5f, 0.25f, 0.5f }),
            GetMaterial("GL_SHININESS", GL_SHININESS, { 20.0f }) } },
        // GL takes exponents of 0 to 128 only.
        { "shininess above GL's range",
          [](TestGLRenderer& r) { ApplyMaterial(r, 0.25f, 200.0f); },
          { GetMaterial("GL_DIFFUSE", GL_DIFFUSE, { 0.7f, 0.8f, 0.9f, 0.25f }),
            GetMaterial("GL_SHININESS", GL_SHININESS, { 128.0f }) } },
        { "shininess below GL's range",
          [](TestGLRenderer& r) { ApplyMaterial(r, 1.0f, -3.0f); },
          { GetMaterial("GL_SHININESS", GL_SHININESS, { 0.0f }) } },
    });
}

// The lights in slots 0, 1, ... of one state, drawn in the given pass.
void ApplyLights (TestGLRenderer& rkRenderer, Renderer::LightingPassType ePass,
    std::initializer_list<Light*> kLights)
{
    // A new LightState per call; lights are attached in list order, and that order gives each
    // light its GL slot.
    SmartPointer<LightState> spkState = new LightState;
    for (Light* pkLight : kLights)
        spkState->AttachLight(pkLight);
    // The pass is set on the renderer before SetLightState, so the setter applies it to these
    // lights; it stays set for later steps.
    rkRenderer.LightingPass() = ePass;
    rkRenderer.SetLightState(spkState);
}

// A point light of grey diffuse at the given location; bOn false gives a light that is attached
// but off.
SmartPointer<PointLight> MakePointLight (const Vector3& rkLocation, bool bOn = true)
{
    SmartPointer<PointLight> spkLight = new PointLight;
    spkLight->Location() = rkLocation;
    spkLight->Diffuse() = ColorRGB(0.5f, 0.5f, 0.5f);
    spkLight->On() = bOn;
    return spkLight;
}

// Always at (4, 5, 6), pointing along +y; the angle is in radians, and the exponent is passed as
// given so out-of-range values reach the setter.
SmartPointer<SpotLight> MakeSpotLight (float fAngle, float fExponent)
{
    SmartPointer<SpotLight> spkLight = new SpotLight;
    spkLight->Location() = Vector3(4.0f, 5.0f, 6.0f);
    spkLight->Direction() = Vector3(0.0f, 1.0f, 0.0f);
    spkLight->SetAngle(fAngle);
    spkLight->Exponent() = fExponent;
    return spkLight;
}

// Ambient, diffuse and specular of one colour each, for the pass cases.
SmartPointer<DirectionalLight> MakeColouredLight (bool bSpecularAfterTexture = false)
{
    // Each of ambient, diffuse and specular has its own colour, so a pass that drops one term
    // shows which one it dropped.
    SmartPointer<DirectionalLight> spkLight = new DirectionalLight;
    spkLight->Direction() = Vector3(1.0f, 2.0f, 3.0f);
    spkLight->Ambient() = ColorRGB(0.1f, 0.2f, 0.3f);
    spkLight->Diffuse() = ColorRGB(0.4f, 0.5f, 0.6f);
    spkLight->Specular() = ColorRGB(0.7f, 0.8f, 0.9f);
    spkLight->SpecularAfterTexture() = bSpecularAfterTexture;
    return spkLight;
}

// The lights' x coordinates (0 to 7, 10 to 12, 21, 40, 50) tell which step wrote a slot, so a
// position read back names the step that last touched it.
TEST_F(StateSetters, LightSlotsSwitchExactlyTheLightsThatAreOn)
{
    // A point light on the x axis at fX, on, with w of 1 in GL_POSITION.
    const auto kPoint = [](float fX) { return MakePointLight(Vector3(fX, 0.0f, 0.0f)); };
    Run({
        { "eight lights",
          [&](TestGLRenderer& r) {
              // Eight lights fill GL_LIGHT0 to GL_LIGHT7; light 7 reads (7, 0, 0, 1).
              ApplyLights(r, Renderer::LIGHTING_NORMAL, { kPoint(0), kPoint(1), kPoint(2),
                  kPoint(3), kPoint(4), kPoint(5), kPoint(6), kPoint(7) });
          },
          { On("GL_LIGHTING", GL_LIGHTING, true), LightsOn(0xff),
            GetLight(7, "GL_POSITION", GL_POSITION, { 7.0f, 0.0f, 0.0f, 1.0f }) } },
        { "three lights switch the other five off",
          [&](TestGLRenderer& r) {
              // Slots 3 to 7 held lights from the step before and must be switched off; the three
              // new lights take slots 0 to 2.
              ApplyLights(r, Renderer::LIGHTING_NORMAL, { kPoint(10), kPoint(11), kPoint(12) });
          },
          { On("GL_LIGHTING", GL_LIGHTING, true), LightsOn(0x07),
            GetLight(0, "GL_POSITION", GL_POSITION, { 10.0f, 0.0f, 0.0f, 1.0f }),
            GetLight(2, "GL_POSITION", GL_POSITION, { 12.0f, 0.0f, 0.0f, 1.0f }) } },
        { "of two lights only the second is on",
          [&](TestGLRenderer& r) {
              // An off light keeps its slot without switching it on: the second light stays in
              // slot 1, and slot 0 is switched off.
              ApplyLights(r, Renderer::LIGHTING_NORMAL,
                  { MakePointLight(Vector3(20, 0, 0), false), kPoint(21) });
          },
          { On("GL_LIGHTING", GL_LIGHTING, true), LightsOn(0x02),
            GetLight(1, "GL_POSITION", GL_POSITION, { 21.0f, 0.0f, 0.0f, 1.0f }) } },
        // Lighting off; the GL lights stay as they were.
        { "every light off",
          [&](TestGLRenderer& r) {
              // The light in slot 0 is off, so no light is on; lighting is switched off, while
              // slot 1's enable and position remain from the step before.
              ApplyLights(r, Renderer::LIGHTING_NORMAL,
                  { MakePointLight(Vector3(30, 0, 0), false) });
          },
          { On("GL_LIGHTING", GL_LIGHTING, false), LightsOn(0x02),
            GetLight(1, "GL_POSITION", GL_POSITION, { 21.0f, 0.0f, 0.0f, 1.0f }) } },
        { "lights on again",
          [&](TestGLRenderer& r) {
              // One light in slot 0 switches slot 1 off.
              ApplyLights(r, Renderer::LIGHTING_NORMAL, { kPoint(40) });
          },
          { On("GL_LIGHTING", GL_LIGHTING, true), LightsOn(0x01) } },
        { "no light at all",
          [&](TestGLRenderer& r) { ApplyLights(r, Renderer::LIGHTING_NORMAL, {}); },
          { On("GL_LIGHTING", GL_LIGHTING, false), LightsOn(0x01) } },
        { "lights on again",
          [&](TestGLRenderer& r) {
              // The light moves slot 0's position to 50, the value the lighting-off pass must
              // leave alone.
              ApplyLights(r, Renderer::LIGHTING_NORMAL, { kPoint(50) });
          },
          { On("GL_LIGHTING", GL_LIGHTING, true) } },
        { "the lighting-off pass",
          [&](TestGLRenderer& r) {
              // In the lighting-off pass the two lights given are ignored: lighting goes off, slot
              // 0 keeps its position of 50, and no light is switched on.
              ApplyLights(r, Renderer::LIGHTING_OFF, { kPoint(60), kPoint(61) });
          },
          { On("GL_LIGHTING", GL_LIGHTING, false), LightsOn(0x01),
            GetLight(0, "GL_POSITION", GL_POSITION, { 50.0f, 0.0f, 0.0f, 1.0f }) } },
    });
}

// Each step writes slot 0 with a different kind of light, so a shape value the setter does not
// write for a kind reads back as the previous kind's.
TEST_F(StateSetters, EachKindOfLightIsPlacedAndShaped)
{
    Run({
        { "a spot light of a quarter turn's half",
          [](TestGLRenderer& r) {
              // The angle goes from radians to GL degrees: PI / 4 becomes 45.
              ApplyLights(r, Renderer::LIGHTING_NORMAL, { MakeSpotLight(Math::PI / 4, 10.0f) });
          },
          { GetLight(0, "GL_POSITION", GL_POSITION, { 4.0f, 5.0f, 6.0f, 1.0f }),
            GetLight(0, "GL_SPOT_CUTOFF", GL_SPOT_CUTOFF, { 45.0f }),
            GetLight(0, "GL_SPOT_DIRECTION", GL_SPOT_DIRECTION, { 0.0f, 1.0f, 0.0f }),
            GetLight(0, "GL_SPOT_EXPONENT", GL_SPOT_EXPONENT, { 10.0f }) } },
        { "a point light has no cone",
          [](TestGLRenderer& r) {
              // The point light's cutoff 180, direction (0, 0, -1) and exponent 0 all differ from
              // the spot light left in slot 0, so they show the setter writes them for a point
              // light too.
              SmartPointer<PointLight> spkLight = MakePointLight(Vector3(1, 2, 3));
              spkLight->Attenuate() = true;
              spkLight->Constant() = 2.0f;
              spkLight->Linear() = 0.5f;
              spkLight->Quadratic() = 0.25f;
              // The three attenuation terms read back as given.
              ApplyLights(r, Renderer::LIGHTING_NORMAL, { spkLight });
          },
          { GetLight(0, "GL_POSITION", GL_POSITION, { 1.0f, 2.0f, 3.0f, 1.0f }),
            GetLight(0, "GL_SPOT_CUTOFF", GL_SPOT_CUTOFF, { 180.0f }),
            GetLight(0, "GL_SPOT_DIRECTION", GL_SPOT_DIRECTION, { 0.0f, 0.0f, -1.0f }),
            GetLight(0, "GL_SPOT_EXPONENT", GL_SPOT_EXPONENT, { 0.0f }),
            GetLight(0, "GL_CONSTANT_ATTENUATION", GL_CONSTANT_ATTENUATION, { 2.0f }),
            GetLight(0, "GL_LINEAR_ATTENUATION", GL_LINEAR_ATTENUATION, { 0.5f }),
            GetLight(0, "GL_QUADRATIC_ATTENUATION", GL_QUADRATIC_ATTENUATION, { 0.25f }) } },
        // Position (-direction, 0): the light comes from where it shines from.
        { "a directional light without attenuation",
          [](TestGLRenderer& r) {
              // Constant 3 and linear 4 are set on the light, yet GL reads constant 1 with no
              // linear or quadratic term, replacing the point light's 2, 0.5 and 0.25 from the
              // step before.
              SmartPointer<DirectionalLight> spkLight = MakeColouredLight();
              spkLight->Constant() = 3.0f;
              spkLight->Linear() = 4.0f;
              ApplyLights(r, Renderer::LIGHTING_NORMAL, { spkLight });
          },
          { GetLight(0, "GL_POSITION", GL_POSITION, { -1.0f, -2.0f, -3.0f, 0.0f }),
            GetLight(0, "GL_CONSTANT_ATTENUATION", GL_CONSTANT_ATTENUATION, { 1.0f }),
            GetLight(0, "GL_LINEAR_ATTENUATION", GL_LINEAR_ATTENUATION, { 0.0f }),
            GetLight(0, "GL_QUADRATIC_ATTENUATION", GL_QUADRATIC_ATTENUATION, { 0.0f }) } },
        // Scaled by the intensity and clamped; no position of its own.
        { "an ambient light of intensity 2",
          [](TestGLRenderer& r) {
              // Ambient 0.6 times intensity 2 is 1.2, which reads back clamped to 1. Diffuse and
              // specular of 1 read back as 0, and the position is still the directional light's
              // from the step before.
              SmartPointer<AmbientLight> spkLight = new AmbientLight;
              spkLight->Ambient() = ColorRGB(0.6f, 0.6f, 0.6f);
              spkLight->Diffuse() = ColorRGB(1.0f, 1.0f, 1.0f);
              spkLight->Specular() = ColorRGB(1.0f, 1.0f, 1.0f);
              spkLight->Intensity() = 2.0f;
              ApplyLights(r, Renderer::LIGHTING_NORMAL, { spkLight });
          },
          { GetLight(0, "GL_AMBIENT", GL_AMBIENT, { 1.0f, 1.0f, 1.0f, 1.0f }),
            GetLight(0, "GL_DIFFUSE", GL_DIFFUSE, { 0.0f, 0.0f, 0.0f, 1.0f }),
            GetLight(0, "GL_SPECULAR", GL_SPECULAR, { 0.0f, 0.0f, 0.0f, 1.0f }),
            GetLight(0, "GL_POSITION", GL_POSITION, { -1.0f, -2.0f, -3.0f, 0.0f }) } },
        { "intensity below 1 and colours above 1",
          [](TestGLRenderer& r) {
              // Diffuse (1, 0.4, 3) times 0.5 is (0.5, 0.2, 1.5), and clamping gives the expected
              // (0.5, 0.2, 1).
              SmartPointer<PointLight> spkLight = MakePointLight(Vector3(0, 0, 0));
              spkLight->Diffuse() = ColorRGB(1.0f, 0.4f, 3.0f);
              spkLight->Intensity() = 0.5f;
              ApplyLights(r, Renderer::LIGHTING_NORMAL, { spkLight });
          },
          { GetLight(0, "GL_DIFFUSE", GL_DIFFUSE, { 0.5f, 0.2f, 1.0f, 1.0f }) } },
        // GL takes cutoffs of 0 to 90 and 180 only: a wider cone lights all
        // round, and GL's exponent limit holds.
        { "a spot light of the default angle PI",
          [](TestGLRenderer& r) {
              // PI / 6 becomes 30 degrees; PI would be 180 and reads back as 180; exponent 300
              // reads back at the limit of 128.
              ApplyLights(r, Renderer::LIGHTING_NORMAL, { MakeSpotLight(Math::PI / 6, 5.0f),
                  MakeSpotLight(Math::PI, 300.0f) });
          },
          { GetLight(0, "GL_SPOT_CUTOFF", GL_SPOT_CUTOFF, { 30.0f }),
            GetLight(1, "GL_SPOT_CUTOFF", GL_SPOT_CUTOFF, { 180.0f }),
            GetLight(1, "GL_SPOT_EXPONENT", GL_SPOT_EXPONENT, { 128.0f }) } },
        { "spot light cones wider than a right angle",
          [](TestGLRenderer& r) {
              // PI / 2 gives exactly 90, the widest cone GL keeps; 2 radians is about 114.6
              // degrees and reads back as 180. Exponent -1 reads back as 0.
              ApplyLights(r, Renderer::LIGHTING_NORMAL, { MakeSpotLight(Math::PI / 2, -1.0f),
                  MakeSpotLight(2.0f, 1.0f) });
          },
          { GetLight(0, "GL_SPOT_CUTOFF", GL_SPOT_CUTOFF, { 90.0f }),
            GetLight(0, "GL_SPOT_EXPONENT", GL_SPOT_EXPONENT, { 0.0f }),
            GetLight(1, "GL_SPOT_CUTOFF", GL_SPOT_CUTOFF, { 180.0f }) } },
    });
}

// Two identical lights, so each pass must change both slots alike; reading slot 1 as well as slot
// 0 shows a pass is not applied to the first light only.
TEST_F(StateSetters, LightingPassesDropTermsOfEveryLight)
{
    // New lights on every call, so no step depends on light objects from another.
    const auto kApply = [](TestGLRenderer& rkRenderer, Renderer::LightingPassType ePass) {
        ApplyLights(rkRenderer, ePass, { MakeColouredLight(), MakeColouredLight() });
    };
    // Normal keeps all three terms; specular only zeroes ambient and diffuse; no specular zeroes
    // specular alone. Each step zeroes a term the step before kept, so a skipped term reads back
    // nonzero.
    Run({
        { "normal",
          [&](TestGLRenderer& r) { kApply(r, Renderer::LIGHTING_NORMAL); },
          { GetLight(1, "GL_AMBIENT", GL_AMBIENT, { 0.1f, 0.2f, 0.3f, 1.0f }),
            GetLight(1, "GL_DIFFUSE", GL_DIFFUSE, { 0.4f, 0.5f, 0.6f, 1.0f }),
            GetLight(1, "GL_SPECULAR", GL_SPECULAR, { 0.7f, 0.8f, 0.9f, 1.0f }) } },
        { "specular only",
          [&](TestGLRenderer& r) { kApply(r, Renderer::LIGHTING_SPECULAR_ONLY); },
          { On("GL_LIGHTING", GL_LIGHTING, true),
            GetLight(0, "GL_AMBIENT", GL_AMBIENT, { 0.0f, 0.0f, 0.0f, 1.0f }),
            GetLight(0, "GL_DIFFUSE", GL_DIFFUSE, { 0.0f, 0.0f, 0.0f, 1.0f }),
            GetLight(0, "GL_SPECULAR", GL_SPECULAR, { 0.7f, 0.8f, 0.9f, 1.0f }),
            GetLight(1, "GL_AMBIENT", GL_AMBIENT, { 0.0f, 0.0f, 0.0f, 1.0f }),
            GetLight(1, "GL_DIFFUSE", GL_DIFFUSE, { 0.0f, 0.0f, 0.0f, 1.0f }) } },
        { "no specular",
          [&](TestGLRenderer& r) { kApply(r, Renderer::LIGHTING_NO_SPECULAR); },
          { On("GL_LIGHTING", GL_LIGHTING, true),
            GetLight(0, "GL_AMBIENT", GL_AMBIENT, { 0.1f, 0.2f, 0.3f, 1.0f }),
            GetLight(0, "GL_DIFFUSE", GL_DIFFUSE, { 0.4f, 0.5f, 0.6f, 1.0f }),
            GetLight(0, "GL_SPECULAR", GL_SPECULAR, { 0.0f, 0.0f, 0.0f, 1.0f }),
            GetLight(1, "GL_SPECULAR", GL_SPECULAR, { 0.0f, 0.0f, 0.0f, 1.0f }) } },
    });
}

// Whether the lights ask for separate specular decides GL_LIGHT_MODEL_COLOR_CONTROL, and only
// while the renderer reports the capability.
TEST_F(StateSetters, SpecularAfterTextureNeedsALitLightAndTheCapability)
{
    // Sets the global ambient directly on GL, past the renderer, so a read of black afterwards can
    // only come from the light setter.
    const auto kGlobalAmbientGrey = [] {
        const GLfloat afGrey[4] = { 0.5f, 0.5f, 0.5f, 1.0f };
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, afGrey);
    };
    // The first three steps need the capability; without it the test stops here rather than
    // failing on every step.
    ASSERT_TRUE(m_spkRenderer->HasSeparateSpecular());
    Run({
        { "one lit light asks for it",
          [&](TestGLRenderer& r) {
              // The grey must go in before the lights, so the black read back shows that setting
              // the lights writes the global ambient to zero.
              kGlobalAmbientGrey();
              // One light asks for specular after texture and one does not; a single lit light
              // asking is enough for GL_SEPARATE_SPECULAR_COLOR.
              ApplyLights(r, Renderer::LIGHTING_NORMAL,
                  { MakeColouredLight(true), MakeColouredLight(false) });
          },
          { Get("GL_LIGHT_MODEL_COLOR_CONTROL", GL_LIGHT_MODEL_COLOR_CONTROL,
                { E(GL_SEPARATE_SPECULAR_COLOR) }),
            Get("GL_LIGHT_MODEL_AMBIENT", GL_LIGHT_MODEL_AMBIENT,
                { 0.0f, 0.0f, 0.0f, 1.0f }) } },
        { "only a light that is off asks for it",
          [](TestGLRenderer& r) {
              SmartPointer<DirectionalLight> spkOff = MakeColouredLight(true);
              // A light that asks but is off does not count, so the control goes back to
              // GL_SINGLE_COLOR.
              spkOff->On() = false;
              ApplyLights(r, Renderer::LIGHTING_NORMAL, { spkOff, MakeColouredLight(false) });
          },
          { Get("GL_LIGHT_MODEL_COLOR_CONTROL", GL_LIGHT_MODEL_COLOR_CONTROL,
                { E(GL_SINGLE_COLOR) }) } },
        { "asked for again",
          [](TestGLRenderer& r) {
              // Back to separate, the value the last step expects to survive.
              ApplyLights(r, Renderer::LIGHTING_NORMAL, { MakeColouredLight(true) });
          },
          { Get("GL_LIGHT_MODEL_COLOR_CONTROL", GL_LIGHT_MODEL_COLOR_CONTROL,
                { E(GL_SEPARATE_SPECULAR_COLOR) }) } },
        // Without the capability the colour control is never touched.
        { "a device without separate specular",
          [&](TestGLRenderer& r) {
              // The light asks for single colour, which with the capability would write
              // GL_SINGLE_COLOR; GL_SEPARATE_SPECULAR_COLOR from the step before is expected
              // instead, while the global ambient is still set to black.
              OpenGLRenderer::CapabilityLimits kLimits;
              kLimits.m_bSeparateSpecular = false;
              r.LimitCapabilities(kLimits);
              kGlobalAmbientGrey();
              ApplyLights(r, Renderer::LIGHTING_NORMAL, { MakeColouredLight(false) });
          },
          { Get("GL_LIGHT_MODEL_COLOR_CONTROL", GL_LIGHT_MODEL_COLOR_CONTROL,
                { E(GL_SEPARATE_SPECULAR_COLOR) }),
            Get("GL_LIGHT_MODEL_AMBIENT", GL_LIGHT_MODEL_AMBIENT,
                { 0.0f, 0.0f, 0.0f, 1.0f }) } },
    });
    // The limit set inside the last step stays on the fixture's renderer after Run returns.
    EXPECT_FALSE(m_spkRenderer->HasSeparateSpecular());
}

// The renderer's default states, applied over a context in which every
// kind was set otherwise.
TEST_F(StateSetters, DefaultStatesGiveTheDefaultsOfEveryKind)
{
    // Each kind is first set to differ from its default: blending and testing on, culling off with
    // CW and FRONT, fog, one light, offsets, flat, wireframe and LESS depth. Errors from these
    // calls are drained by Run, not checked.
    ApplyAlpha(*m_spkRenderer, true, AlphaState::SrcBlend::ONE, AlphaState::DstBlend::ONE,
        true, AlphaState::TestFunction::LESS, 0.5f);
    ApplyCull(*m_spkRenderer, false, false, CullState::FrontFace::CW,
        CullState::CullFace::FRONT);
    ApplyDither(*m_spkRenderer, true);
    ApplyFog(*m_spkRenderer, true, 1.0f, 2.0f, 0.5f, ColorRGB(1, 1, 1),
        FogState::DensityFunction::EXP, FogState::ApplyFunction::PIXEL);
    ApplyLights(*m_spkRenderer, Renderer::LIGHTING_NORMAL,
        { MakePointLight(Vector3(0, 0, 0)) });
    ApplyMaterial(*m_spkRenderer, 0.5f, 20.0f);
    ApplyOffset(*m_spkRenderer, true, true, true, 1.0f, 1.0f);
    ApplyShade(*m_spkRenderer, ShadeState::ShadeMode::FLAT);
    ApplyWireframe(*m_spkRenderer, true);
    ApplyDepth(*m_spkRenderer, true, true, ZBufferState::CompareFunction::LESS);

    // One step only: the expected GL_ALWAYS with the depth test off matches what a disabled
    // ZBufferState gave in the depth table, and the material reads a diffuse of 0.8 with alpha 1
    // in place of 0.5.
    Run({
        { "defaults",
          [](TestGLRenderer& r) { r.SetDefaultStates(); },
          { On("GL_BLEND", GL_BLEND, false),
            On("GL_ALPHA_TEST", GL_ALPHA_TEST, false),
            On("GL_CULL_FACE", GL_CULL_FACE, true),
            Get("GL_FRONT_FACE", GL_FRONT_FACE, { E(GL_CCW) }),
            Get("GL_CULL_FACE_MODE", GL_CULL_FACE_MODE, { E(GL_BACK) }),
            On("GL_DITHER", GL_DITHER, false),
            On("GL_FOG", GL_FOG, false),
            On("GL_LIGHTING", GL_LIGHTING, false),
            GetMaterial("GL_DIFFUSE", GL_DIFFUSE, { 0.8f, 0.8f, 0.8f, 1.0f }),
            On("GL_POLYGON_OFFSET_FILL", GL_POLYGON_OFFSET_FILL, false),
            On("GL_POLYGON_OFFSET_LINE", GL_POLYGON_OFFSET_LINE, false),
            On("GL_POLYGON_OFFSET_POINT", GL_POLYGON_OFFSET_POINT, false),
            Get("GL_SHADE_MODEL", GL_SHADE_MODEL, { E(GL_SMOOTH) }),
            Get("GL_POLYGON_MODE", GL_POLYGON_MODE, { E(GL_FILL), E(GL_FILL) }),
            On("GL_DEPTH_TEST", GL_DEPTH_TEST, false),
            Get("GL_DEPTH_FUNC", GL_DEPTH_FUNC, { E(GL_ALWAYS) }),
            Get("GL_DEPTH_WRITEMASK", GL_DEPTH_WRITEMASK, { 0.0f }) } },
    });
}

}
