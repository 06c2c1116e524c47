/*
 * Implements the OpenGL renderer's device setup and basic drawing. DetectCapabilities reads the
 * live context into a DeviceInfo, DetectCapabilitiesFrom turns that into feature flags and entry
 * points, and ApplyCapabilityLimits narrows them by the limits last given to LimitCapabilities.
 * Mesh, point, line and particle drawing all end in DrawGeometryArrays, which loads world or
 * screen matrices, binds vertex, normal, colour and texture-coordinate arrays according to the
 * current vertex shader and bump map, and issues one indexed draw. The erase family clears
 * scissored rectangles, and DrawImageBuffer copies a tightly packed BGR image over the whole
 * window.
 */
#include "ZylOpenGLRenderer.h"
#include "GameWindow.h"
#include "ZylBumpMap.h"
#include "ZylParticles.h"
#include "ZylPolyline.h"
#include "ZylPolypoint.h"
#include "ZylTriMesh.h"
#include "ZylVertexShader.h"
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(OpenGLRenderer, Renderer)

namespace
{

// An entry point by its extension name, else by the name under which a
// later GL version made it core (same signature and behaviour).
template <class Function>
Function LookUp (const OpenGLRenderer::DeviceInfo& rkInfo, const char* acName,
    const char* acCoreName)
{
    // Without a proc-address function nothing can be looked up, so the entry point stays null.
    if (!rkInfo.m_pfnGetProcAddress)
        return nullptr;
    // The extension name is tried first and the core name only if that fails and one was given,
    // e.g. glActiveTextureARB, then glActiveTexture; a null result stays null through the cast.
    void* pvEntry = rkInfo.m_pfnGetProcAddress(acName);
    if (!pvEntry && acCoreName)
        pvEntry = rkInfo.m_pfnGetProcAddress(acCoreName);
    return reinterpret_cast<Function>(pvEntry);
}

// Multitexture comes with GL 1.3 or through the ARB extension; capability detection and the
// unit-count query both use this one test, so they agree.
bool OffersMultitexture (const char* acVersion, const char* acExtensions)
{
    return OpenGLRenderer::GLVersionAtLeast(acVersion, 1, 3, 0)
        || OpenGLRenderer::GLHasExtension(acExtensions, "GL_ARB_multitexture");
}

// The enable state of a capability, taken away for a stretch of drawing and
// given back afterwards.
class SuspendedCapability
{
public:
    // Reads the capability's state from GL itself, not from the renderer's bookkeeping, and
    // switches it off only if it was on.
    explicit SuspendedCapability (GLenum eCapability)
        : m_eCapability(eCapability), m_bWasEnabled(glIsEnabled(eCapability) == GL_TRUE)
    {
        if (m_bWasEnabled)
            glDisable(m_eCapability);
    }

    // Re-enables only a capability that was on, so one that was already off stays off.
    ~SuspendedCapability ()
    {
        if (m_bWasEnabled)
            glEnable(m_eCapability);
    }

    // Copies are forbidden because two objects would each restore the same capability.
    SuspendedCapability (const SuspendedCapability&) = delete;
    SuspendedCapability& operator= (const SuspendedCapability&) = delete;

private:
    GLenum m_eCapability;
    bool m_bWasEnabled;
};

}

// Every entry point starts null and stays so until capabilities are detected; the effect nesting
// depth starts at zero.
OpenGLRenderer::OpenGLRenderer (int iWidth, int iHeight)
    : Renderer(iWidth, iHeight),
      m_pfnActiveTextureARB(nullptr), m_pfnClientActiveTextureARB(nullptr),
      m_pfnBlendColorEXT(nullptr), m_pfnGenProgramsARB(nullptr), m_pfnBindProgramARB(nullptr),
      m_pfnDeleteProgramsARB(nullptr), m_pfnProgramStringARB(nullptr),
      m_pfnProgramLocalParameter4fvARB(nullptr), m_iEffectNesting(0)
{
}

OpenGLRenderer::~OpenGLRenderer ()
{
}

const char* OpenGLRenderer::GetGLVersionString () const
{
    return (const char*)glGetString(GL_VERSION);
}

const char* OpenGLRenderer::GetGLExtensionString () const
{
    return (const char*)glGetString(GL_EXTENSIONS);
}

// Asks the current context; a null version string makes the static form answer false.
bool OpenGLRenderer::GLVersionAtLeast (int iMajor, int iMinor, int iRelease) const
{
    return GLVersionAtLeast(GetGLVersionString(), iMajor, iMinor, iRelease);
}

bool OpenGLRenderer::GLHasExtension (const char* acName) const
{
    return GLHasExtension(GetGLExtensionString(), acName);
}

// Compares major, then minor, then release, like the digits of one number: "2.1.0 vendor" against
// 1.3.0 is decided true at the major; "1.2" against 1.2.0 leaves release at 0, and 0 >= 0 passes.
// Fields sscanf cannot read stay 0, and a null string never qualifies.
bool OpenGLRenderer::GLVersionAtLeast (const char* acVersion, int iMajor, int iMinor,
    int iRelease)
{
    if (!acVersion)
        return false;
    int iHasMajor = 0, iHasMinor = 0, iHasRelease = 0;
    std::sscanf(acVersion, "%d.%d.%d", &iHasMajor, &iHasMinor, &iHasRelease);
    if (iHasMajor != iMajor)
        return iHasMajor > iMajor;
    if (iHasMinor != iMinor)
        return iHasMinor > iMinor;
    return iHasRelease >= iRelease;
}

// Finds the name with strstr and accepts it only where it ends the string or is followed by a
// space; a null or empty name is never found.
bool OpenGLRenderer::GLHasExtension (const char* acExtensions, const char* acName)
{
    if (!acExtensions || !acName || !acName[0])
        return false;
    // Only the first occurrence counts, as the device's own lookup did.
    const char* acFound = std::strstr(acExtensions, acName);
    if (!acFound)
        return false;
    // e.g. seeking GL_ARB_multitexture in "GL_ARB_multitexture GL_EXT_x" finds it and reads the
    // space after it, so the answer is true.
    char cAfter = acFound[std::strlen(acName)];
    return cAfter == ' ' || cAfter == '\0';
}

// Gathers version, extensions, texture-unit count and stencil depth from the current context, then
// leaves every decision to DetectCapabilitiesFrom.
void OpenGLRenderer::DetectCapabilities ()
{
    DeviceInfo kInfo;
    kInfo.m_acVersion = GetGLVersionString();
    kInfo.m_acExtensions = GetGLExtensionString();
    // The unit count is asked for only where the query exists.
    GLint iUnits = 1;
    if (OffersMultitexture(kInfo.m_acVersion, kInfo.m_acExtensions))
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &iUnits);
    kInfo.m_iMaxTextureUnits = iUnits;
    GLint iStencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &iStencilBits);
    kInfo.m_iStencilBits = iStencilBits;
    kInfo.m_pfnGetProcAddress = &GameWindow::GetProcAddress;
    DetectCapabilitiesFrom(kInfo);
}

// Derives every flag and entry point from the DeviceInfo alone, with no GL calls; each member is
// reassigned, so a second call replaces the first call's results rather than adding to them.
void OpenGLRenderer::DetectCapabilitiesFrom (const DeviceInfo& rkInfo)
{
    const char* acVersion = rkInfo.m_acVersion;
    const char* acExtensions = rkInfo.m_acExtensions;
    bool bVersion12 = GLVersionAtLeast(acVersion, 1, 2, 0);
    bool bVersion13 = GLVersionAtLeast(acVersion, 1, 3, 0);

    m_bHasSeparateSpecular = bVersion12
        || GLHasExtension(acExtensions, "GL_EXT_separate_specular_color");

    m_bHasMultitexture = OffersMultitexture(acVersion, acExtensions);
    // Cleared first, so a device without multitexture keeps no pointer from an earlier detection.
    m_pfnActiveTextureARB = nullptr;
    m_pfnClientActiveTextureARB = nullptr;
    if (m_bHasMultitexture)
    {
        m_pfnActiveTextureARB = LookUp<PFNGLACTIVETEXTUREARBPROC>(rkInfo,
            "glActiveTextureARB", "glActiveTexture");
        m_pfnClientActiveTextureARB = LookUp<PFNGLCLIENTACTIVETEXTUREARBPROC>(rkInfo,
            "glClientActiveTextureARB", "glClientActiveTexture");
        // Multitexture counts only if both the server-side and client-side unit selectors were
        // found.
        m_bHasMultitexture = m_pfnActiveTextureARB && m_pfnClientActiveTextureARB;
    }
    // A reported count is forced into 1 to MAX_TEXTURE_UNITS, e.g. 0 becomes 1; without
    // multitexture only unit 0 exists.
    m_iMaxTextureUnits = m_bHasMultitexture
        ? std::clamp(rkInfo.m_iMaxTextureUnits, 1, (int)MAX_TEXTURE_UNITS) : 1;

    m_bHasBorderClamp = bVersion13
        || GLHasExtension(acExtensions, "GL_ARB_texture_border_clamp");
    m_bHasTexEnvAdd = bVersion13 || GLHasExtension(acExtensions, "GL_ARB_texture_env_add");
    m_bHasTexEnvCombine = bVersion13
        || GLHasExtension(acExtensions, "GL_ARB_texture_env_combine");
    // Dot3 is a combine function: without combine it is never offered.
    m_bHasTexEnvDot3 = m_bHasTexEnvCombine
        && (bVersion13 || GLHasExtension(acExtensions, "GL_ARB_texture_env_dot3"));

    // Any stencil bit at all counts as stencil.
    m_bHasStencil = rkInfo.m_iStencilBits > 0;
    m_pfnBlendColorEXT = nullptr;
    // The blend colour is sought only with stencil present, so m_bHasStencilBlendColor is never
    // true without stencil.
    if (m_bHasStencil && GLHasExtension(acExtensions, "GL_EXT_blend_color"))
    {
        m_pfnBlendColorEXT = LookUp<PFNGLBLENDCOLOREXTPROC>(rkInfo, "glBlendColorEXT",
            "glBlendColor");
    }
    m_bHasStencilBlendColor = m_pfnBlendColorEXT != nullptr;

    bool bFragmentPrograms = GLHasExtension(acExtensions, "GL_ARB_fragment_program");
    bool bVertexPrograms = GLHasExtension(acExtensions, "GL_ARB_vertex_program");
    // Entry points are sought if either program extension is listed; each shader level is then
    // non-zero only when its own extension is listed and the whole entry-point set was found.
    LookUpProgramEntryPoints(rkInfo, bFragmentPrograms || bVertexPrograms);
    bool bPrograms = m_pfnGenProgramsARB != nullptr;
    m_iPixelShaderLevel = bPrograms && bFragmentPrograms ? 10 : 0;
    m_iVertexShaderLevel = bPrograms && bVertexPrograms ? 9 : 0;

    // Limits given earlier to LimitCapabilities still apply to this fresh detection.
    ApplyCapabilityLimits();
}

// All five pointers are cleared first and set together, so m_pfnGenProgramsARB alone tells whether
// the whole set exists; no core name is tried for these.
void OpenGLRenderer::LookUpProgramEntryPoints (const DeviceInfo& rkInfo, bool bOffered)
{
    m_pfnGenProgramsARB = nullptr;
    m_pfnBindProgramARB = nullptr;
    m_pfnDeleteProgramsARB = nullptr;
    m_pfnProgramStringARB = nullptr;
    m_pfnProgramLocalParameter4fvARB = nullptr;
    if (!bOffered)
        return;

    auto pfnGen = LookUp<PFNGLGENPROGRAMSARBPROC>(rkInfo, "glGenProgramsARB", nullptr);
    auto pfnBind = LookUp<PFNGLBINDPROGRAMARBPROC>(rkInfo, "glBindProgramARB", nullptr);
    auto pfnDelete = LookUp<PFNGLDELETEPROGRAMSARBPROC>(rkInfo, "glDeleteProgramsARB",
        nullptr);
    auto pfnString = LookUp<PFNGLPROGRAMSTRINGARBPROC>(rkInfo, "glProgramStringARB",
        nullptr);
    auto pfnLocal = LookUp<PFNGLPROGRAMLOCALPARAMETER4FVARBPROC>(rkInfo,
        "glProgramLocalParameter4fvARB", nullptr);
    // Programs are usable only with the whole set.
    if (pfnGen && pfnBind && pfnDelete && pfnString && pfnLocal)
    {
        m_pfnGenProgramsARB = pfnGen;
        m_pfnBindProgramARB = pfnBind;
        m_pfnDeleteProgramsARB = pfnDelete;
        m_pfnProgramStringARB = pfnString;
        m_pfnProgramLocalParameter4fvARB = pfnLocal;
    }
}

// Stores the limits and narrows the current flags at once. Limits only take capabilities away: a
// looser limit than the last one restores nothing until DetectCapabilitiesFrom runs again.
void OpenGLRenderer::LimitCapabilities (const CapabilityLimits& rkLimits)
{
    m_kLimits = rkLimits;
    ApplyCapabilityLimits();
}

// Each flag is ANDed with its limit, and flags built from others are recomputed from the narrowed
// ones in dependency order: dot3 after combine, bump mapping after both and after the unit count,
// stencil blend colour after stencil.
void OpenGLRenderer::ApplyCapabilityLimits ()
{
    // e.g. four detected units and a limit of 2 give 2 units; a limit of 0 is read as 1.
    int iUnits = std::clamp(m_kLimits.m_iMaxTextureUnits, 1, (int)MAX_TEXTURE_UNITS);
    m_iMaxTextureUnits = std::min(m_iMaxTextureUnits, iUnits);
    // Held to one unit, the device is one without multitexture.
    if (iUnits == 1)
        m_bHasMultitexture = false;
    m_bHasSeparateSpecular = m_bHasSeparateSpecular && m_kLimits.m_bSeparateSpecular;
    m_bHasBorderClamp = m_bHasBorderClamp && m_kLimits.m_bBorderClamp;
    m_bHasTexEnvAdd = m_bHasTexEnvAdd && m_kLimits.m_bTexEnvAdd;
    m_bHasTexEnvCombine = m_bHasTexEnvCombine && m_kLimits.m_bTexEnvCombine;
    m_bHasTexEnvDot3 = m_bHasTexEnvDot3 && m_bHasTexEnvCombine && m_kLimits.m_bTexEnvDot3;
    // Bump mapping needs the dot3 combiner and a second texture unit.
    m_bCanBumpMap = m_bHasTexEnvCombine && m_bHasTexEnvDot3 && m_iMaxTextureUnits > 1;
    m_bHasStencil = m_bHasStencil && m_kLimits.m_bStencil;
    m_bHasStencilBlendColor = m_bHasStencilBlendColor && m_bHasStencil;
    // Only the levels are zeroed; the program entry points stay looked up.
    if (!m_kLimits.m_bShaderPrograms)
    {
        m_iPixelShaderLevel = 0;
        m_iVertexShaderLevel = 0;
    }
}

// More than one unit arises only when both selectors were found, so the pointer is non-null
// whenever it is called; with a single unit there is nothing to select.
void OpenGLRenderer::SelectTextureUnit (int iUnit)
{
    if (m_iMaxTextureUnits > 1)
        m_pfnActiveTextureARB(GL_TEXTURE0_ARB + iUnit);
}

// Same rule for the client-side unit that texture-coordinate arrays are bound to.
void OpenGLRenderer::SelectClientTextureUnit (int iUnit)
{
    if (m_iMaxTextureUnits > 1)
        m_pfnClientActiveTextureARB(GL_TEXTURE0_ARB + iUnit);
}

// The clear colour's alpha is always 1.
void OpenGLRenderer::SetBackgroundColor (const ColorRGB& rkColor)
{
    Renderer::SetBackgroundColor(rkColor);
    glClearColor(rkColor.R(), rkColor.G(), rkColor.B(), 1.0f);
}

// Clears the masked buffers inside the rectangle only, by scissoring; dithering is off during the
// clear.
void OpenGLRenderer::Erase (int iX, int iY, int iWidth, int iHeight, GLbitfield uiMask)
{
    glDisable(GL_DITHER);
    glEnable(GL_SCISSOR_TEST);
    glScissor(iX, iY, iWidth, iHeight);
    // With the depth write mask off, glClear would leave the depth buffer untouched; the test
    // stays enabled and the mask stays on afterwards.
    if (uiMask & GL_DEPTH_BUFFER_BIT)
    {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }
    // Every stencil bit is made writable, so the clear reaches all of them.
    if (uiMask & GL_STENCIL_BUFFER_BIT)
        glStencilMask(~0u);
    glClear(uiMask);
    // Scissor is always left off and dither on, whatever they were before.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DITHER);
}

void OpenGLRenderer::EraseColor (int iX, int iY, int iWidth, int iHeight)
{
    Erase(iX, iY, iWidth, iHeight, GL_COLOR_BUFFER_BIT);
}

// The whole window, by the renderer's stored size; the other parameterless erases do the same.
void OpenGLRenderer::EraseColor ()
{
    EraseColor(0, 0, m_iWidth, m_iHeight);
}

void OpenGLRenderer::EraseDepth (int iX, int iY, int iWidth, int iHeight)
{
    Erase(iX, iY, iWidth, iHeight, GL_DEPTH_BUFFER_BIT);
}

void OpenGLRenderer::EraseDepth ()
{
    EraseDepth(0, 0, m_iWidth, m_iHeight);
}

void OpenGLRenderer::EraseStencil (int iX, int iY, int iWidth, int iHeight)
{
    Erase(iX, iY, iWidth, iHeight, GL_STENCIL_BUFFER_BIT);
}

void OpenGLRenderer::EraseStencil ()
{
    EraseStencil(0, 0, m_iWidth, m_iHeight);
}

void OpenGLRenderer::EraseAll (int iX, int iY, int iWidth, int iHeight)
{
    Erase(iX, iY, iWidth, iHeight,
        GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void OpenGLRenderer::EraseAll ()
{
    EraseAll(0, 0, m_iWidth, m_iHeight);
}

// Vertex arrays stay enabled because every draw here passes its vertices through glVertexPointer.
void OpenGLRenderer::SetDefaultStates ()
{
    Renderer::SetDefaultStates();
    glEnableClientState(GL_VERTEX_ARRAY);
    // Ambient light comes from the lights alone.
    static const GLfloat s_afBlack[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, s_afBlack);
    glDisable(GL_LINE_STIPPLE);
}

// Three indices per triangle, e.g. 10 triangles draw 30 indices, in world space.
void OpenGLRenderer::DrawTriMesh (TriMesh* pkMesh)
{
    if (pkMesh)
    {
        DrawGeometryArrays(pkMesh, true, GL_TRIANGLES, 3 * pkMesh->TriangleQuantity(),
            pkMesh->TriangleIndices());
    }
}

void OpenGLRenderer::DrawPolypoint (Polypoint* pkPolypoint)
{
    if (!pkPolypoint)
        return;
    // The index array has one entry per vertex.
    int iActive = std::min(pkPolypoint->ActiveQuantity(), pkPolypoint->VertexQuantity());
    // Nothing is left to draw once the count, clamped to the vertex count, is zero or negative.
    if (iActive <= 0)
        return;
    // Points carry no bump coordinates: a current bump map is hidden from
    // them.
    BumpMap* pkBumpMap = m_pkCurBumpMap;
    // Restored afterwards, so the bump map still applies to the next mesh.
    m_pkCurBumpMap = nullptr;
    DrawGeometryArrays(pkPolypoint, true, GL_POINTS, iActive, pkPolypoint->Indices());
    m_pkCurBumpMap = pkBumpMap;
}

void OpenGLRenderer::DrawPolyline (Polyline* pkPolyline)
{
    if (!pkPolyline)
        return;
    int iActive = std::min(pkPolyline->ActiveQuantity(), pkPolyline->VertexQuantity());
    // A segment needs two vertices, so fewer draw nothing.
    if (iActive < 2)
        return;
    // With 4 active vertices, separate pairs give 2 segments, an open strip 3 and a closed loop 4.
    GLenum ePrimitive = GL_LINES;
    if (pkPolyline->Contiguous())
        ePrimitive = pkPolyline->Closed() ? GL_LINE_LOOP : GL_LINE_STRIP;
    BumpMap* pkBumpMap = m_pkCurBumpMap;
    m_pkCurBumpMap = nullptr;
    DrawGeometryArrays(pkPolyline, true, ePrimitive, iActive, pkPolyline->Indices());
    m_pkCurBumpMap = pkBumpMap;
}

void OpenGLRenderer::DrawParticles (Particles* pkParticles)
{
    // Every quad of the mesh is drawn; the inactive ones keep their last
    // corners.
    if (pkParticles)
        DrawTriMesh(pkParticles->Mesh());
}

// Draws one indexed primitive from the geometry's arrays. A null geometry, vertex or index pointer
// or a non-positive count draws nothing and changes no state; otherwise the modelview matrix and
// current vertex values are saved first and restored last.
void OpenGLRenderer::DrawGeometryArrays (Geometry* pkGeometry, bool bWorldSpace,
    GLenum ePrimitive, int iIndexQuantity, const int* aiIndex)
{
    if (!pkGeometry || !pkGeometry->Vertices() || iIndexQuantity <= 0 || !aiIndex)
        return;

    // Drawing from colour or texture-coordinate arrays can leave the current colour and
    // coordinates changed; this push brings them back.
    glPushAttrib(GL_CURRENT_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    bool bNormalize = false;
    if (bWorldSpace)
    {
        LoadWorldMatrix(pkGeometry);
        // A scaled model scales its normals too.
        bNormalize = pkGeometry->WorldScale() != 1.0f;
        if (bNormalize)
            glEnable(GL_NORMALIZE);
    }
    else
    {
        // Leaves the projection matrix selected and pushed; the pops below rely on that.
        LoadScreenMatrices();
    }

    LoadShaderConstants(pkGeometry);
    // Each array is bound only if the current vertex shader, where there is one, asks for it.
    bool bHasVertexShader = m_pkCurVertexShader != nullptr;
    glVertexPointer(3, GL_FLOAT, 0, pkGeometry->Vertices());
    SetNormalAndColorArrays(pkGeometry, bHasVertexShader);
    SetTextureCoordinateArrays(pkGeometry, bHasVertexShader);
    if (m_pkCurBumpMap)
        SetTextureState(m_pkCurBumpMap->GetEffectTextureState());

    // The int indices are read as GL_UNSIGNED_INT, so each must be non-negative and below the
    // vertex count.
    glDrawElements(ePrimitive, iIndexQuantity, GL_UNSIGNED_INT, aiIndex);

    if (bNormalize)
        glDisable(GL_NORMALIZE);
    // Screen space pops the projection pushed by LoadScreenMatrices, which is still the selected
    // matrix; the modelview pushed above is popped after it.
    if (!bWorldSpace)
        glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// Multiplies onto the current modelview rather than loading it, and keeps the product's factor in
// m_afWorldMatrix.
void OpenGLRenderer::LoadWorldMatrix (const Geometry* pkGeometry)
{
    // GL's column-major [sR | T; 0 0 0 1]: row i here is column i of sR.
    const Matrix3& rkRotate = pkGeometry->WorldRotate();
    const Vector3& rkTranslate = pkGeometry->WorldTranslate();
    float fScale = pkGeometry->WorldScale();
    // e.g. scale 2 with identity rotation puts 2 on the diagonal, and the translation fills the
    // last column.
    for (int i = 0; i < 3; i++)
    {
        for (int j = 0; j < 3; j++)
            m_afWorldMatrix[i][j] = fScale * rkRotate(j, i);
        m_afWorldMatrix[i][3] = 0.0f;
    }
    m_afWorldMatrix[3][0] = rkTranslate.X();
    m_afWorldMatrix[3][1] = rkTranslate.Y();
    m_afWorldMatrix[3][2] = rkTranslate.Z();
    m_afWorldMatrix[3][3] = 1.0f;
    glMultMatrixf(m_afWorldMatrix[0]);
}

// Replaces the modelview with identity and pushes an orthographic projection over the unit square,
// so vertex (0.5, 0.5) lands in the window's centre.
void OpenGLRenderer::LoadScreenMatrices ()
{
    // The projection stays selected until the draw has been made.
    glLoadIdentity();
    // The stored world matrix then matches what GL holds.
    m_afWorldMatrix = Matrix4::IDENTITY;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 1.0, 0.0, 1.0, 0.0, 1.0);
}

// Normals are bound only without a bump map and when any vertex shader needs them; colours
// whenever present and wanted. The asserts check that a vertex shader is never left without an
// array it asks for.
void OpenGLRenderer::SetNormalAndColorArrays (Geometry* pkGeometry, bool bHasVertexShader)
{
    const Vector3* akNormal = pkGeometry->Normals();
    if (akNormal && !m_pkCurBumpMap
    &&  (!bHasVertexShader || m_pkCurVertexShader->NeedsNormals()))
    {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, akNormal);
    }
    else
    {
        glDisableClientState(GL_NORMAL_ARRAY);
        assert(!bHasVertexShader || !m_pkCurVertexShader->NeedsNormals());
    }

    const ColorRGB* afColors = pkGeometry->Colors();
    if (afColors && (!bHasVertexShader || m_pkCurVertexShader->NeedsColor()))
    {
        // The bump map's first pass feeds the light vectors to the dot3
        // combiner as the vertex colours.
        if (m_pkCurBumpMap)
            m_pkCurBumpMap->EncodeLightVectors(DynamicCast<TriMesh>(pkGeometry));
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(3, GL_FLOAT, 0, afColors);
    }
    else
    {
        glDisableClientState(GL_COLOR_ARRAY);
        assert(!bHasVertexShader || !m_pkCurVertexShader->NeedsColor() || afColors);
    }
}

// Unit 0 takes bump coordinates while a bump map is current, else the first set; units from
// m_iMaxTextureUnits up are not touched.
void OpenGLRenderer::SetTextureCoordinateArrays (Geometry* pkGeometry,
    bool bHasVertexShader)
{
    const Vector2* aakCoords[MAX_TEXTURE_UNITS] = {
        m_pkCurBumpMap ? pkGeometry->TexturesBump() : pkGeometry->Textures0(),
        pkGeometry->Textures1(), pkGeometry->Textures2(), pkGeometry->Textures3()
    };
    int iUnits = std::min(m_iMaxTextureUnits, (int)MAX_TEXTURE_UNITS);
    for (int iUnit = 0; iUnit < iUnits; iUnit++)
    {
        SelectClientTextureUnit(iUnit);
        // Only unit 0 is drawn while a bump map is current; a geometry
        // without bump coordinates then has no coordinates to give it.
        bool bEnable = aakCoords[iUnit] && (iUnit == 0 || !m_pkCurBumpMap)
            && (!bHasVertexShader || m_pkCurVertexShader->NeedsTexCoords(iUnit));
        if (bEnable)
        {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, 0, aakCoords[iUnit]);
        }
        else if (!IsTextureUnitUsed(iUnit))
        {
            // A reserved unit's coordinates belong to the effect that holds it.
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            assert(!bHasVertexShader || !m_pkCurVertexShader->NeedsTexCoords(iUnit));
        }
    }
    // Unit 0 is left selected for later client-state calls.
    SelectClientTextureUnit(0);
}

// Copies a window-sized BGR image over the whole window with shaders, depth test, lighting and
// texturing off; the three suspended capabilities come back on return, after the unpacking is
// popped.
void OpenGLRenderer::DrawImageBuffer (const unsigned char* aucBuffer)
{
    if (!aucBuffer || m_iWidth <= 0 || m_iHeight <= 0)
        return;

    SetShaders(nullptr);
    SuspendedCapability kDepthTest(GL_DEPTH_TEST);
    SuspendedCapability kLighting(GL_LIGHTING);
    SuspendedCapability kTexturing(GL_TEXTURE_2D);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit per pixel, with the origin at the bottom left.
    glOrtho(0.0, (GLdouble)m_iWidth, 0.0, (GLdouble)m_iHeight, 0.0, 1.0);
    // An empty bitmap moves the raster position to the top edge, where no
    // vertex inside the view volume could put it.
    static const GLubyte s_ucEmpty = 0;
    // The bottom-left corner lies inside the view volume, so this raster position is valid.
    glRasterPos3f(0.0f, 0.0f, 0.0f);
    glBitmap(0, 0, 0.0f, 0.0f, 0.0f, (GLfloat)m_iHeight, &s_ucEmpty);
    // The raster position set above outlives these matrix pops.
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();

    // The buffer's rows are packed tightly, whatever the width.
    PushTightUnpacking();
    // Rows go downward from the top edge, so the buffer's first row becomes the window's top row.
    glPixelZoom(1.0f, -1.0f);
    // Each pixel is three bytes, blue first.
    glDrawPixels(m_iWidth, m_iHeight, GL_BGR_EXT, GL_UNSIGNED_BYTE, aucBuffer);
    glPixelZoom(1.0f, 1.0f);
    PopUnpacking();
}

// Saves the client pixel-store state and makes rows be read back to back: at width 101, rows are
// 303 bytes apart, where the default alignment of 4 would expect 304. PopUnpacking must follow.
void OpenGLRenderer::PushTightUnpacking ()
{
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
}

// Restores the pixel-store state saved by PushTightUnpacking; each push needs exactly one pop.
void OpenGLRenderer::PopUnpacking ()
{
    glPopClientAttrib();
}

}
