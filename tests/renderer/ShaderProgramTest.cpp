/*
 * Checks how the OpenGL renderer compiles, binds and releases ARB vertex and fragment programs
 * held by Shader objects, and how it fills program local parameters from ShaderConstants before a
 * draw. The fixture fetches the ARB entry points it needs to read GL's side directly. Tests that
 * apply to both kinds run through the KindCase table, so vertex and pixel shaders follow identical
 * steps. A shader's GL program name is read back from its user data, with 0 taken as no program.
 */
#include "GLFixture.h"
#include "ZylPixelShader.h"
#include "ZylShaderConstants.h"
#include "ZylTriMesh.h"
#include "ZylVertexShader.h"
#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace Zyl;
using ZylTest::GLFixture;

namespace
{

// Positions through GL's own matrices, the colour from local parameter 0.
const char* const VERTEX_PROGRAM =
    "!!ARBvp1.0\n"
    "PARAM mvp[4] = { state.matrix.mvp };\n"
    "DP4 result.position.x, mvp[0], vertex.position;\n"
    "DP4 result.position.y, mvp[1], vertex.position;\n"
    "DP4 result.position.z, mvp[2], vertex.position;\n"
    "DP4 result.position.w, mvp[3], vertex.position;\n"
    "MOV result.color, program.local[0];\n"
    "END\n";

// Colours every fragment from local parameter 0, ignoring all inputs.
const char* const FRAGMENT_PROGRAM =
    "!!ARBfp1.0\n"
    "MOV result.color, program.local[0];\n"
    "END\n";

// Reads an undeclared name, so GL must fail to compile it.
const char* const BROKEN_PROGRAM =
    "!!ARBvp1.0\n"
    "MOV result.position, nowhere;\n"
    "END\n";

using Register = std::array<float, 4>;

// Fills iQuantity registers of 4 floats by repeating rkFill: iQuantity 2 with fill 1, 2, 3, 4
// gives 1, 2, 3, 4, 1, 2, 3, 4. The array is passed to ShaderConst.
ShaderConst* MakeConstant (int iRegister, int iQuantity, int iKind, int iIndex,
    const Register& rkFill = { 0.0f, 0.0f, 0.0f, 0.0f })
{
    float* afData = new float[4 * iQuantity];
    for (int i = 0; i < 4 * iQuantity; i++)
        afData[i] = rkFill[i % 4];
    return new ShaderConst(iRegister, iQuantity, iKind, iIndex, afData);
}

// Adds the constants to a new ShaderConstants in list order and returns it raw, ready for a shader
// constructor.
ShaderConstants* MakeConstants (std::vector<ShaderConst*> kConstants)
{
    ShaderConstants* pkConstants = new ShaderConstants;
    for (ShaderConst* pkConstant : kConstants)
        pkConstants->AddConstant(pkConstant);
    return pkConstants;
}

// A 20 x 20 square at (10, 10) in the pixel view.
TriMesh* MakeSquare (VertexShader* pkVertexShader, PixelShader* pkPixelShader)
{
    // Triangles 0-1-2 and 0-2-3 cover the square; there are no normals, colours or texture
    // coordinates, so its colour must come from a program.
    return new TriMesh(4, new Vector3[4] { Vector3(10.0f, 10.0f, 0.0f),
        Vector3(30.0f, 10.0f, 0.0f), Vector3(30.0f, 30.0f, 0.0f), Vector3(10.0f, 30.0f, 0.0f) },
        nullptr, nullptr, nullptr, 2, new int[6] { 0, 1, 2, 0, 2, 3 }, nullptr, nullptr,
        nullptr, nullptr, pkVertexShader, pkPixelShader);
}

// Starts at 0, which the tests read as the shader having no program.
GLuint ProgramName (const Shader* pkShader)
{
    GLuint uiName = 0;
    pkShader->GetUserData((int)sizeof(uiName), &uiName);
    return uiName;
}

class ShaderPrograms : public GLFixture
{
protected:
    void SetUp () override
    {
        GLFixture::SetUp();
        // The levels used below rely on these values: level 1 fits both kinds, and level 11
        // exceeds both 9 and 10.
        ASSERT_EQ(9, m_spkRenderer->VertexShaderLevel());
        ASSERT_EQ(10, m_spkRenderer->PixelShaderLevel());
        // These ARB calls are loaded here because the tests inspect GL directly, outside the
        // renderer.
        m_pfnGetLocal = (PFNGLGETPROGRAMLOCALPARAMETERFVARBPROC)
            GameWindow::GetProcAddress("glGetProgramLocalParameterfvARB");
        m_pfnSetLocal = (PFNGLPROGRAMLOCALPARAMETER4FVARBPROC)
            GameWindow::GetProcAddress("glProgramLocalParameter4fvARB");
        m_pfnIsProgram = (PFNGLISPROGRAMARBPROC)GameWindow::GetProcAddress("glIsProgramARB");
        m_pfnGetProgram = (PFNGLGETPROGRAMIVARBPROC)
            GameWindow::GetProcAddress("glGetProgramivARB");
        ASSERT_TRUE(m_pfnGetLocal && m_pfnSetLocal && m_pfnIsProgram && m_pfnGetProgram);
        m_spkRenderer->SetBackgroundColor(ColorRGB::BLACK);
        m_spkRenderer->EraseAll();
        LoadPixelView();
    }

    // Unbinding before the base TearDown keeps a program from staying bound when a test stops
    // early at an ASSERT.
    void TearDown () override
    {
        if (m_spkRenderer)
            m_spkRenderer->SetShaders(nullptr);
        GLFixture::TearDown();
    }

    // Reads a local parameter of the program currently bound to eTarget.
    Register GetLocal (GLenum eTarget, int iRegister) const
    {
        Register kValue = {};
        m_pfnGetLocal(eTarget, (GLuint)iRegister, kValue.data());
        return kValue;
    }

    // The program bound to eTarget in GL, whether or not the target is enabled.
    GLuint BoundProgram (GLenum eTarget) const
    {
        GLint iName = 0;
        m_pfnGetProgram(eTarget, GL_PROGRAM_BINDING_ARB, &iName);
        return (GLuint)iName;
    }

    // SetUp asserts that all four are non-null before any test calls them.
    PFNGLGETPROGRAMLOCALPARAMETERFVARBPROC m_pfnGetLocal = nullptr;
    PFNGLPROGRAMLOCALPARAMETER4FVARBPROC m_pfnSetLocal = nullptr;
    PFNGLISPROGRAMARBPROC m_pfnIsProgram = nullptr;
    PFNGLGETPROGRAMIVARBPROC m_pfnGetProgram = nullptr;
};

// The two kinds of shader through the same steps.
struct KindCase
{
    const char* acLabel;
    GLenum eTarget;
    // oMake builds a shader of this kind from text and level, oBind calls the matching Bind method
    // and returns its result, and oCurrent reports the renderer's current shader of the kind.
    std::function<SmartPointer<Shader>(const char*, int)> oMake;
    std::function<bool(OpenGLRenderer&, Shader*)> oBind;
    std::function<Shader*(const OpenGLRenderer&)> oCurrent;
};

const KindCase gs_akKinds[] = {
    { "vertex", GL_VERTEX_PROGRAM_ARB,
        [] (const char* acProgram, int iLevel) {
            return SmartPointer<Shader>(new VertexShader(acProgram, iLevel, nullptr, 0, nullptr)); },
        [] (OpenGLRenderer& rkRenderer, Shader* pkShader) {
            return rkRenderer.BindVertexShader(static_cast<VertexShader*>(pkShader)); },
        [] (const OpenGLRenderer& rkRenderer) -> Shader* {
            return rkRenderer.CurVertexShader(); } },
    { "pixel", GL_FRAGMENT_PROGRAM_ARB,
        [] (const char* acProgram, int iLevel) {
            return SmartPointer<Shader>(new PixelShader(acProgram, iLevel, nullptr, 0, nullptr)); },
        [] (OpenGLRenderer& rkRenderer, Shader* pkShader) {
            return rkRenderer.BindPixelShader(static_cast<PixelShader*>(pkShader)); },
        [] (const OpenGLRenderer& rkRenderer) -> Shader* {
            return rkRenderer.CurPixelShader(); } },
};

}

TEST_F(ShaderPrograms, BindingCompilesOnceAndUnbindingSwitchesTheProgramOff)
{
    for (const KindCase& rkKind : gs_akKinds)
    {
        SCOPED_TRACE(rkKind.acLabel);
        const char* acProgram = rkKind.eTarget == GL_VERTEX_PROGRAM_ARB
            ? VERTEX_PROGRAM : FRAGMENT_PROGRAM;
        // Level 1 fits both kinds and both shader levels the fixture asserts.
        SmartPointer<Shader> spkShader = rkKind.oMake(acProgram, 1);

        ASSERT_TRUE(rkKind.oBind(*m_spkRenderer, spkShader)) << m_spkRenderer->GetProgramError();
        GLuint uiName = ProgramName(spkShader);
        EXPECT_NE(0u, uiName);
        EXPECT_TRUE(m_pfnIsProgram(uiName));
        EXPECT_EQ(uiName, BoundProgram(rkKind.eTarget));
        EXPECT_TRUE(IsEnabled(rkKind.eTarget));
        EXPECT_EQ(spkShader, rkKind.oCurrent(*m_spkRenderer));

        // Binding it again touches nothing in GL.
        glDisable(rkKind.eTarget);
        // Rebinding the current shader returns true but leaves the target disabled, so no GL call
        // was made.
        EXPECT_TRUE(rkKind.oBind(*m_spkRenderer, spkShader));
        EXPECT_FALSE(IsEnabled(rkKind.eTarget));
        EXPECT_EQ(uiName, ProgramName(spkShader));
        glEnable(rkKind.eTarget);

        // Binding null returns false, disables the target and clears the current shader.
        EXPECT_FALSE(rkKind.oBind(*m_spkRenderer, nullptr));
        EXPECT_FALSE(IsEnabled(rkKind.eTarget));
        EXPECT_EQ(nullptr, rkKind.oCurrent(*m_spkRenderer));

        // With nothing bound, unbinding touches nothing either.
        glEnable(rkKind.eTarget);
        // A second null bind leaves the target enabled: with nothing current, the renderer makes
        // no GL call.
        EXPECT_FALSE(rkKind.oBind(*m_spkRenderer, nullptr));
        EXPECT_TRUE(IsEnabled(rkKind.eTarget));
        glDisable(rkKind.eTarget);

        // ReleaseShader deletes the program and resets the stored name to 0.
        m_spkRenderer->ReleaseShader(spkShader);
        EXPECT_FALSE(m_pfnIsProgram(uiName));
        EXPECT_EQ(0u, ProgramName(spkShader));
    }
}

TEST_F(ShaderPrograms, RefusedShadersLeaveTheBoundProgramInPlace)
{
    for (const KindCase& rkKind : gs_akKinds)
    {
        SCOPED_TRACE(rkKind.acLabel);
        const char* acProgram = rkKind.eTarget == GL_VERTEX_PROGRAM_ARB
            ? VERTEX_PROGRAM : FRAGMENT_PROGRAM;
        SmartPointer<Shader> spkGood = rkKind.oMake(acProgram, 1);
        ASSERT_TRUE(rkKind.oBind(*m_spkRenderer, spkGood));
        GLuint uiGood = ProgramName(spkGood);

        struct Refusal
        {
            const char* acLabel;
            SmartPointer<Shader> spkShader;
            bool bReported;
        };
        // In this order: a refusal by level compiles nothing, so it finds
        // the good program's empty report.
        const Refusal akRefusals[] = {
            { "a level above the device's", rkKind.oMake(acProgram, 11), false },
            { "a program that does not compile", rkKind.oMake(BROKEN_PROGRAM, 1), true },
            { "no program text", rkKind.oMake(nullptr, 1), true },
        };
        for (const Refusal& rkRefusal : akRefusals)
        {
            SCOPED_TRACE(rkRefusal.acLabel);
            // Every refusal must leave the refused shader without a name and keep the good program
            // current, bound and enabled.
            EXPECT_FALSE(rkKind.oBind(*m_spkRenderer, rkRefusal.spkShader));
            EXPECT_EQ(0u, ProgramName(rkRefusal.spkShader));
            // Only the compile and no-text refusals write an error report.
            EXPECT_EQ(rkRefusal.bReported, !m_spkRenderer->GetProgramError().empty())
                << m_spkRenderer->GetProgramError();
            EXPECT_EQ(spkGood, rkKind.oCurrent(*m_spkRenderer));
            EXPECT_EQ(uiGood, BoundProgram(rkKind.eTarget));
            EXPECT_TRUE(IsEnabled(rkKind.eTarget));
        }
        // Unbinding first returns the renderer to no program before the good shader is released.
        EXPECT_FALSE(rkKind.oBind(*m_spkRenderer, nullptr));
        m_spkRenderer->ReleaseShader(spkGood);
    }
}

TEST_F(ShaderPrograms, WithoutProgramsEveryShaderIsRefused)
{
    OpenGLRenderer::CapabilityLimits kLimits;
    kLimits.m_bShaderPrograms = false;
    // Capabilities are only limited here, not redetected, and every bind must still be refused.
    m_spkRenderer->LimitCapabilities(kLimits);
    for (const KindCase& rkKind : gs_akKinds)
    {
        SCOPED_TRACE(rkKind.acLabel);
        // Level 0 and vertex text are used for both kinds, so the refusal must come from the
        // capability rather than from a level or compile check.
        SmartPointer<Shader> spkShader = rkKind.oMake(VERTEX_PROGRAM, 0);
        EXPECT_FALSE(rkKind.oBind(*m_spkRenderer, spkShader));
        EXPECT_EQ(0u, ProgramName(spkShader));
        EXPECT_FALSE(IsEnabled(rkKind.eTarget));
    }
}

TEST_F(ShaderPrograms, EachKindOfProgramDrawsWithItsUserConstant)
{
    struct Case
    {
        const char* acLabel;
        bool bVertex;
        Register kColor;
        int iR, iG, iB;
    };
    const Case akCases[] = {
        { "vertex program", true, { 0.0f, 1.0f, 0.0f, 1.0f }, 0, 255, 0 },
        { "fragment program", false, { 1.0f, 0.0f, 1.0f, 1.0f }, 255, 0, 255 },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        m_spkRenderer->EraseAll();
        // The user constant at register 0 holds the colour that both programs read as local
        // parameter 0.
        ShaderConstants* pkConstants = MakeConstants({
            MakeConstant(0, 1, ShaderConst::USER_VALUES, 0, rkCase.kColor) });
        // Each case gives the square one kind of shader, so its colour comes from that one
        // program.
        VertexShader* pkVertex = rkCase.bVertex
            ? new VertexShader(VERTEX_PROGRAM, 1, nullptr, 0, pkConstants) : nullptr;
        PixelShader* pkPixel = rkCase.bVertex
            ? nullptr : new PixelShader(FRAGMENT_PROGRAM, 1, nullptr, 0, pkConstants);
        SmartPointer<TriMesh> spkSquare = MakeSquare(pkVertex, pkPixel);

        m_spkRenderer->SetShaders(spkSquare);
        m_spkRenderer->DrawTriMesh(spkSquare);

        // (20, 20) lies inside the square from (10, 10) to (30, 30), and (40, 40) lies outside it.
        EXPECT_TRUE(PixelNear(20, 20, rkCase.iR, rkCase.iG, rkCase.iB));
        EXPECT_TRUE(PixelNear(40, 40, 0, 0, 0));
        m_spkRenderer->SetShaders(nullptr);
    }
}

TEST_F(ShaderPrograms, StateConstantsAreRefilledBeforeEachDraw)
{
    // The square moved by (5, 6, 7); the view itself is the identity.
    const Register kUntouched = { 9.0f, 9.0f, 9.0f, 9.0f };
    // Constants start at registers 0, 1, 5, 9, 10, 11 and 15; the four-register ones span 1 to 4,
    // 5 to 8, 11 to 14 and 15 to 18.
    ShaderConstants* pkConstants = MakeConstants({
        MakeConstant(0, 1, ShaderConst::USER_VALUES, 0, { 0.0f, 1.0f, 0.0f, 1.0f }),
        MakeConstant(1, 4, 6, 1),
        MakeConstant(5, 4, 6, 0),
        MakeConstant(9, 1, ShaderConst::NOT_LOADED, 0, { 1.0f, 2.0f, 3.0f, 4.0f }),
        // A matrix given one register takes its first column only.
        MakeConstant(10, 1, 6, 1),
        MakeConstant(11, 4, 5, 1),
        MakeConstant(15, 4, 6, 3),
    });
    SmartPointer<VertexShader> spkShader = new VertexShader(VERTEX_PROGRAM, 1, nullptr, 0,
        pkConstants);
    SmartPointer<TriMesh> spkSquare = MakeSquare(spkShader, nullptr);
    spkSquare->WorldTranslate() = Vector3(5.0f, 6.0f, 7.0f);
    ASSERT_TRUE(m_spkRenderer->BindVertexShader(spkShader));
    // Register 9 holds a NOT_LOADED constant; filling it with 9s beforehand shows the draw leaves
    // it alone.
    m_pfnSetLocal(GL_VERTEX_PROGRAM_ARB, 9, kUntouched.data());

    m_spkRenderer->DrawTriMesh(spkSquare);

    struct Expected
    {
        int iRegister;
        Register kValue;
    };
    // With a move of (5, 6, 7), registers 4 and 14 read (5, 6, 7, 1), registers 5 and 7 carry 5
    // and 7 in w, and register 18 reads (-5, -6, -7, 1).
    const Expected akExpected[] = {
        { 0, { 0.0f, 1.0f, 0.0f, 1.0f } },
        { 1, { 1.0f, 0.0f, 0.0f, 0.0f } },
        { 4, { 5.0f, 6.0f, 7.0f, 1.0f } },
        { 5, { 1.0f, 0.0f, 0.0f, 5.0f } },
        { 7, { 0.0f, 0.0f, 1.0f, 7.0f } },
        { 9, kUntouched },
        { 10, { 1.0f, 0.0f, 0.0f, 0.0f } },
        { 14, { 5.0f, 6.0f, 7.0f, 1.0f } },
        { 18, { -5.0f, -6.0f, -7.0f, 1.0f } },
    };
    for (const Expected& rkExpected : akExpected)
    {
        EXPECT_EQ(rkExpected.kValue, GetLocal(GL_VERTEX_PROGRAM_ARB, rkExpected.iRegister))
            << "register " << rkExpected.iRegister;
    }
    // Moved by 5 and 6, the square covers (15, 16) to (35, 36), so (25, 26) lies inside it.
    EXPECT_TRUE(PixelNear(25, 26, 0, 255, 0));
}

namespace
{

// A vertex program that carries the vertex through the matrix bound to
// acFirst and then through the one bound to acSecond, each given by its
// rows, and colours it by local parameter 0.
std::string TwoMatrixProgram (const char* acFirst, const char* acSecond)
{
    // Each matrix is declared as a PARAM array of four rows. The position is dotted with the first
    // matrix's rows into p, then p is dotted with the second matrix's rows.
    std::string kProgram = std::string("!!ARBvp1.0\n")
        + "PARAM a[4] = { " + acFirst + " };\n"
        + "PARAM b[4] = { " + acSecond + " };\n"
        + "TEMP p;\n";
    for (const char* acRow : { "x, a[0]", "y, a[1]", "z, a[2]", "w, a[3]" })
        kProgram += std::string("DP4 p.") + acRow + ", vertex.position;\n";
    for (const char* acRow : { "x, b[0]", "y, b[1]", "z, b[2]", "w, b[3]" })
        kProgram += std::string("DP4 result.position.") + acRow + ", p;\n";
    return kProgram + "MOV result.color, program.local[0];\nEND\n";
}

}

TEST_F(ShaderPrograms, MatrixConstantsPlaceTheSquareAsGLsOwnMatricesDo)
{
    // The matrix constant fills local parameters 1 to 4; the programs read
    // them as rows. The square is moved by (5, 6, 7) in the pixel view, so
    // it covers (15, 16) to (35, 36) when the constant is right; undoing
    // the move puts it back at (10, 10) to (30, 30).
    const char* const LOCAL = "program.local[1..4]";
    const char* const IDENTITY = "{ 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 }";
    struct Case
    {
        const char* acLabel;
        std::string kProgram;
        int iKind, iOption;
        int iLitX, iLitY, iDarkX, iDarkY;
    };
    // The first two cases expect the moved square, lit at (33, 34) and dark at (12, 12), a point
    // only the unmoved square covers; the third case swaps the two probes.
    const Case akCases[] = {
        { "projection times modelview, transposed", TwoMatrixProgram(LOCAL, IDENTITY), 4, 0,
            33, 34, 12, 12 },
        { "projection, transposed, after GL's modelview",
            TwoMatrixProgram("state.matrix.modelview", LOCAL), 7, 0, 33, 34, 12, 12 },
        { "modelview inverted and transposed, before GL's own transform",
            TwoMatrixProgram(LOCAL, "state.matrix.mvp"), 5, 2, 12, 12, 33, 34 },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        m_spkRenderer->EraseAll();
        ShaderConstants* pkConstants = MakeConstants({
            MakeConstant(0, 1, ShaderConst::USER_VALUES, 0, { 0.0f, 1.0f, 0.0f, 1.0f }),
            MakeConstant(1, 4, rkCase.iKind, rkCase.iOption) });
        SmartPointer<VertexShader> spkShader = new VertexShader(rkCase.kProgram.c_str(), 1,
            nullptr, 0, pkConstants);
        SmartPointer<TriMesh> spkSquare = MakeSquare(spkShader, nullptr);
        spkSquare->WorldTranslate() = Vector3(5.0f, 6.0f, 7.0f);
        // Prints the compile report if the generated text fails.
        ASSERT_TRUE(m_spkRenderer->BindVertexShader(spkShader))
            << m_spkRenderer->GetProgramError();

        m_spkRenderer->DrawTriMesh(spkSquare);

        EXPECT_TRUE(PixelNear(rkCase.iLitX, rkCase.iLitY, 0, 255, 0));
        EXPECT_TRUE(PixelNear(rkCase.iDarkX, rkCase.iDarkY, 0, 0, 0));
        // Unbinds so the next case's shader is bound afresh.
        m_spkRenderer->SetShaders(nullptr);
    }
}

TEST_F(ShaderPrograms, ReleasingTheBoundShaderUnbindsIt)
{
    SmartPointer<VertexShader> spkShader = new VertexShader(VERTEX_PROGRAM, 1, nullptr, 0,
        nullptr);
    ASSERT_TRUE(m_spkRenderer->BindVertexShader(spkShader));
    GLuint uiName = ProgramName(spkShader);

    // Releasing the current shader must delete its program and unbind it.
    m_spkRenderer->ReleaseShader(spkShader);

    EXPECT_FALSE(m_pfnIsProgram(uiName));
    EXPECT_EQ(nullptr, m_spkRenderer->CurVertexShader());
    EXPECT_FALSE(IsEnabled(GL_VERTEX_PROGRAM_ARB));
    // The next bind compiles it afresh.
    EXPECT_TRUE(m_spkRenderer->BindVertexShader(spkShader));
    EXPECT_NE(0u, ProgramName(spkShader));
    m_spkRenderer->ReleaseShader(spkShader);
}
