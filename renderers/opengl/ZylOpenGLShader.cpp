/*
 * Runs shaders as ARB vertex and fragment programs and feeds them their constants.
 * BindVertexShader and BindPixelShader go through BindShader, which compiles a shader with
 * UploadShaderProgram on its first bind and keeps the GL program name in the shader's user data,
 * where 0 means none. m_pkCurVertexShader and m_pkCurPixelShader record what each target runs, so
 * a repeated bind costs no GL call and ReleaseShader can unbind before it deletes. Constants go
 * through LoadConstantList, which refreshes state-derived values with GetStateConstant and writes
 * them as program-local parameters of the program bound to the target.
 */
#include "ZylOpenGLRenderer.h"
#include "ZylGeometry.h"
#include "ZylPixelShader.h"
#include "ZylShaderConstants.h"
#include "ZylVertexShader.h"
#include <algorithm>
#include <cstring>

namespace Zyl
{

namespace
{

// A program-local parameter is one register of four floats.
constexpr int FLOATS_PER_REGISTER = 4;
// A matrix constant fills four registers of four floats.
constexpr int MATRIX_FLOATS = 16;

GLenum TargetOf (const Shader& rkShader)
{
    // Every kind other than a pixel shader compiles for the vertex target.
    return rkShader.GetShaderKind() == Shader::PIXEL_SHADER
        ? GL_FRAGMENT_PROGRAM_ARB : GL_VERTEX_PROGRAM_ARB;
}

// A shader runs when the device has programs of its kind (a level above 0)
// at its level or higher.
bool CanRun (const Shader* pkShader, int iDeviceLevel)
{
    // A null shader never runs, and a device at level 0 runs none, even a shader whose level is 0.
    return pkShader && iDeviceLevel > 0 && iDeviceLevel >= pkShader->GetLevel(0);
}

// A GL matrix read as a Matrix4: GL's columns become its rows.
Matrix4 ReadMatrix (GLenum eMatrix)
{
    Matrix4 kMatrix;
    glGetFloatv(eMatrix, kMatrix[0]);
    return kMatrix;
}

// Program-local parameters belong to the program bound to the target.
void SetRegisters (PFNGLPROGRAMLOCALPARAMETER4FVARBPROC pfnSetLocal, GLenum eTarget,
    int iFirst, const float* afData, int iQuantity)
{
    if (!pfnSetLocal || !afData)
        return;
    for (int r = 0; r < iQuantity; r++)
        pfnSetLocal(eTarget, (GLuint)(iFirst + r), afData + FLOATS_PER_REGISTER * r);
}

Matrix4 ApplyMatrixOption (const Matrix4& rkMatrix, int iOption)
{
    // The option is the constant's index: 0 transposes, 2 takes the inverse transpose, 3 takes the
    // inverse, and any other value, 1 included, keeps the matrix.
    switch (iOption)
    {
    case 0:
        return rkMatrix.Transpose();
    case 2:
        return rkMatrix.Inverse().Transpose();
    case 3:
        return rkMatrix.Inverse();
    default:
        return rkMatrix;
    }
}

}

bool OpenGLRenderer::CanUseVertexShader (VertexShader* pkShader)
{
    return CanRun(pkShader, m_iVertexShaderLevel);
}

bool OpenGLRenderer::CanUsePixelShader (PixelShader* pkShader)
{
    return CanRun(pkShader, m_iPixelShaderLevel);
}

bool OpenGLRenderer::BindVertexShader (VertexShader* pkShader)
{
    // The device check does not stop a null shader from reaching BindShader, where it unbinds the
    // current one.
    return BindShader(pkShader, m_pkCurVertexShader, GL_VERTEX_PROGRAM_ARB,
        CanUseVertexShader(pkShader));
}

bool OpenGLRenderer::BindPixelShader (PixelShader* pkShader)
{
    return BindShader(pkShader, m_pkCurPixelShader, GL_FRAGMENT_PROGRAM_ARB,
        CanUsePixelShader(pkShader));
}

template <class T>
bool OpenGLRenderer::BindShader (T* pkShader, T*& rpkCurrent, GLenum eTarget, bool bCanUse)
{
    // A null shader switches the target off and returns false, even when a shader was running.
    if (!pkShader)
    {
        if (rpkCurrent)
        {
            glDisable(eTarget);
            rpkCurrent = nullptr;
        }
        return false;
    }
    // A shader the device cannot run leaves the bound program as it was.
    if (!bCanUse)
        return false;
    // Rebinding the running shader makes no GL call.
    if (pkShader == rpkCurrent)
        return true;

    // Name 0 means never compiled or a failed compilation, so a failed shader is compiled again at
    // each bind.
    GLuint uiName = GetProgramName(pkShader);
    if (uiName == 0)
    {
        // Uploading binds the new program to the target and stores its name, or 0 on failure.
        UploadShaderProgram(pkShader);
        uiName = GetProgramName(pkShader);
        if (uiName == 0)
        {
            // Compiling bound the failed program's target away from the
            // current one.
            if (rpkCurrent)
                m_pfnBindProgramARB(eTarget, GetProgramName(rpkCurrent));
            return false;
        }
    }
    // The target is enabled before the bind, and rpkCurrent changes only once the program is
    // bound.
    glEnable(eTarget);
    m_pfnBindProgramARB(eTarget, uiName);
    rpkCurrent = pkShader;
    return true;
}

void OpenGLRenderer::UploadShaderProgram (Shader* pkShader)
{
    // Only the latest upload's error is kept.
    m_kProgramError.clear();
    const char* acProgram = pkShader ? pkShader->GetProgram(0) : nullptr;
    // Without program text or the GenPrograms entry point, no name is created and the shader keeps
    // the name it had.
    if (!acProgram || !m_pfnGenProgramsARB)
    {
        m_kProgramError = "shader without a program to compile";
        return;
    }

    GLenum eTarget = TargetOf(*pkShader);
    GLuint uiName = 0;
    // The name is bound and stored before compiling, because glProgramStringARB loads into the
    // program bound to the target.
    m_pfnGenProgramsARB(1, &uiName);
    m_pfnBindProgramARB(eTarget, uiName);
    SetProgramName(pkShader, uiName);
    m_pfnProgramStringARB(eTarget, GL_PROGRAM_FORMAT_ASCII_ARB, (GLsizei)std::strlen(acProgram),
        acProgram);

    // GL reports an error position of -1 when the string loaded without error. Otherwise the
    // program is deleted and the name reset to 0, which BindShader reads as failure.
    GLint iErrorPosition = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &iErrorPosition);
    if (iErrorPosition != -1)
    {
        const char* acError = (const char*)glGetString(GL_PROGRAM_ERROR_STRING_ARB);
        m_kProgramError = "program does not compile at " + std::to_string(iErrorPosition)
            + ": " + (acError ? acError : "");
        m_pfnDeleteProgramsARB(1, &uiName);
        SetProgramName(pkShader, 0);
    }
}

void OpenGLRenderer::ReleaseShader (Shader* pkShader)
{
    // A null shader, or one never compiled, has nothing to delete.
    GLuint uiName = pkShader ? GetProgramName(pkShader) : 0;
    if (uiName == 0 || !m_pfnDeleteProgramsARB)
        return;
    // A deleted program leaves its target bound to no program: the shader
    // stops being the current one.
    if (pkShader == m_pkCurVertexShader)
        BindVertexShader(nullptr);
    if (pkShader == m_pkCurPixelShader)
        BindPixelShader(nullptr);
    m_pfnDeleteProgramsARB(1, &uiName);
    SetProgramName(pkShader, 0);
}

GLuint OpenGLRenderer::GetProgramName (const Shader* pkShader)
{
    GLuint uiName = 0;
    // The name lives in the shader's user data as sizeof(GLuint) bytes, and 0 stands for no
    // program.
    pkShader->GetUserData((int)sizeof(uiName), &uiName);
    return uiName;
}

void OpenGLRenderer::SetProgramName (Shader* pkShader, GLuint uiName)
{
    pkShader->SetUserData((int)sizeof(uiName), &uiName);
}

void OpenGLRenderer::LoadVertexShaderConstants (ShaderConstants* pkConstants,
    Geometry* pkGeometry)
{
    // The member pointer picks the target's register setter, so one loop serves both kinds.
    LoadConstantList(pkConstants, pkGeometry, &OpenGLRenderer::SetVertexShaderRegisters);
}

void OpenGLRenderer::LoadPixelShaderConstants (ShaderConstants* pkConstants,
    Geometry* pkGeometry)
{
    LoadConstantList(pkConstants, pkGeometry, &OpenGLRenderer::SetPixelShaderRegisters);
}

void OpenGLRenderer::LoadConstantList (ShaderConstants* pkConstants, Geometry* pkGeometry,
    void (OpenGLRenderer::*oSetRegisters) (int, const float*, int))
{
    if (!pkConstants)
        return;
    for (int i = 0; i < pkConstants->GetQuantity(); i++)
    {
        SmartPointer<ShaderConst> spkConstant = pkConstants->GetConstant(i);
        int iKind = spkConstant->GetStateKind();
        // A NOT_LOADED constant sends nothing.
        if (iKind == ShaderConst::NOT_LOADED)
            continue;

        int iQuantity = spkConstant->GetRegisterQuantity();
        float* afData = spkConstant->GetData();
        // USER_VALUES constants are sent as stored. The others are refreshed from renderer state
        // through a scratch matrix and written back into their data before sending.
        if (iKind != ShaderConst::USER_VALUES && afData)
        {
            // A matrix fills four registers; a constant with fewer takes
            // as much of it as it holds.
            float afValue[MATRIX_FLOATS] = {};
            // For a quantity of 1 the copy covers 4 floats, for 4 it covers all 16, and for 6 it
            // is still 16, so registers past the fourth are sent as they were stored.
            int iFloats = std::min(FLOATS_PER_REGISTER * iQuantity, MATRIX_FLOATS);
            std::copy(afData, afData + iFloats, afValue);
            // The constant's index travels as iIndex; for the matrix kinds it picks the option of
            // ApplyMatrixOption.
            GetStateConstant(afValue, pkGeometry, iKind, spkConstant->GetIndex());
            std::copy(afValue, afValue + iFloats, afData);
        }
        (this->*oSetRegisters)(spkConstant->GetRegister(), afData, iQuantity);
    }
}

void OpenGLRenderer::GetStateConstant (float* afData, Geometry* pkGeometry, int iKind,
    int iIndex)
{
    Matrix4 kMatrix;
    // Kinds 4 to 7 are matrices this renderer reads itself. Every other kind is left to
    // Renderer::GetStateConstant, and no matrix option is applied to it here.
    switch (iKind)
    {
    case 4:
        kMatrix = ReadMatrix(GL_MODELVIEW_MATRIX) * ReadMatrix(GL_PROJECTION_MATRIX);
        break;
    case 5:
        kMatrix = ReadMatrix(GL_MODELVIEW_MATRIX);
        break;
    case 6:
        // The world matrix comes from the renderer's own copy, not from GL.
        kMatrix = m_afWorldMatrix;
        break;
    case 7:
        kMatrix = ReadMatrix(GL_PROJECTION_MATRIX);
        break;
    default:
        Renderer::GetStateConstant(afData, pkGeometry, iKind, iIndex);
        return;
    }
    kMatrix = ApplyMatrixOption(kMatrix, iIndex);
    // All 16 floats are written, but LoadConstantList copies back only as many as the constant
    // holds.
    std::copy(kMatrix[0], kMatrix[0] + MATRIX_FLOATS, afData);
}

void OpenGLRenderer::SetVertexShaderRegisters (int iFirst, const float* afData, int iQuantity)
{
    // Both setters use one entry point; the target decides whether the vertex or the fragment
    // program's parameters change.
    SetRegisters(m_pfnProgramLocalParameter4fvARB, GL_VERTEX_PROGRAM_ARB, iFirst, afData,
        iQuantity);
}

void OpenGLRenderer::SetPixelShaderRegisters (int iFirst, const float* afData, int iQuantity)
{
    SetRegisters(m_pfnProgramLocalParameter4fvARB, GL_FRAGMENT_PROGRAM_ARB, iFirst, afData,
        iQuantity);
}

}
