#ifndef ZYLOPENGLRENDERER_H
#define ZYLOPENGLRENDERER_H

#include "ZylMatrix4.h"
#include "ZylRenderer.h"
#include <GL/gl.h>
#include <GL/glext.h>
#include <string>

namespace Zyl
{

class Image;
class Light;
class Vector3;

// The OpenGL (fixed function, 1.x with extensions) implementation of the
// renderer. It detects what the current context offers, clears the frame
// buffers, sets the renderer-wide default state and draws every kind of
// geometry through one vertex-array routine. The state setters, the texture
// state and the shader and effect operations each live in a source file of
// their own. It knows nothing of windows: a subclass creates the context,
// presents frames and draws text. Every operation expects the renderer's
// context to be current on the calling thread.
class OpenGLRenderer : public Renderer
{
    ZYL_DECLARE_RTTI

public:
    // What capability detection reads from a context. The entry-point
    // lookup returns null for a name the context does not offer.
    struct DeviceInfo
    {
        const char* m_acVersion;
        const char* m_acExtensions;
        int m_iMaxTextureUnits;
        int m_iStencilBits;
        void* (*m_pfnGetProcAddress) (const char* acName);
    };

    // Caps on the detected capabilities, so that tests (and a cautious
    // caller) can take the branches of a lesser device. A limit only ever
    // takes a capability away.
    struct CapabilityLimits
    {
        int m_iMaxTextureUnits = MAX_TEXTURE_UNITS;
        bool m_bSeparateSpecular = true;
        bool m_bBorderClamp = true;
        bool m_bTexEnvAdd = true;
        bool m_bTexEnvCombine = true;
        bool m_bTexEnvDot3 = true;
        bool m_bStencil = true;
        bool m_bShaderPrograms = true;
    };

    virtual ~OpenGLRenderer ();

    // Slots overridden from Renderer.
    virtual void SetBackgroundColor (const ColorRGB& rkColor) override;

    virtual void EraseColor (int iX, int iY, int iWidth, int iHeight) override;
    virtual void EraseColor () override;
    virtual void EraseDepth (int iX, int iY, int iWidth, int iHeight) override;
    virtual void EraseDepth () override;
    virtual void EraseStencil (int iX, int iY, int iWidth, int iHeight) override;
    virtual void EraseStencil () override;
    virtual void EraseAll (int iX, int iY, int iWidth, int iHeight) override;
    virtual void EraseAll () override;

    // Shader programs (ZylOpenGLShader.cpp): ARB vertex and fragment
    // programs, compiled on first bind.
    virtual bool CanUsePixelShader (PixelShader* pkShader) override;
    virtual bool CanUseVertexShader (VertexShader* pkShader) override;

    virtual void DrawTriMesh (TriMesh* pkMesh) override;
    virtual void DrawScreenPolygon (ScreenPolygon* pkPolygon) override;
    virtual void DrawPolypoint (Polypoint* pkPolypoint) override;
    virtual void DrawPolyline (Polyline* pkPolyline) override;
    virtual void DrawParticles (Particles* pkParticles) override;
    virtual void DrawImageBuffer (const unsigned char* aucBuffer) override;

    // Effects that draw their objects in several passes nest this deep at
    // most: one inside as many others under way draws its objects once,
    // plainly, so that however deep a scene nests effects a draw hands over
    // each mesh a bounded number of times. Four lets an object wear every
    // kind at once.
    static constexpr int MAX_EFFECT_NESTING = 4;

    // The multi-pass effects, one source file each (ZylOpenGL<Effect>.cpp).
    // Every flag an effect sets is back at rest when it returns; without the
    // capabilities an effect needs, it draws its objects plainly.
    virtual void DrawTextureProjector (TextureProjector* pkProjector) override;
    virtual void DrawPlanarShadow (PlanarShadow* pkShadow) override;
    virtual void DrawPlanarReflection (PlanarReflection* pkReflection) override;
    virtual void DrawGlossMap (GlossMap* pkGlossMap) override;
    virtual void DrawBumpMap (BumpMap* pkBumpMap) override;

    virtual void ReleaseTexture (Texture* pkTexture) override;
    virtual void SetDefaultStates () override;

    // The state setters, one source file each (ZylOpenGL<Kind>State.cpp).
    virtual void SetAlphaState (AlphaState* pkState) override;
    virtual void SetCullState (CullState* pkState) override;
    virtual void SetDitherState (DitherState* pkState) override;
    virtual void SetFogState (FogState* pkState) override;
    virtual void SetLightState (LightState* pkState) override;
    virtual void SetMaterialState (MaterialState* pkState) override;
    virtual void SetPolygonOffsetState (PolygonOffsetState* pkState) override;
    virtual void SetShadeState (ShadeState* pkState) override;
    virtual void SetTextureState (TextureState* pkState) override;
    virtual void SetVertexColorState (VertexColorState* pkState) override;
    virtual void SetWireframeState (WireframeState* pkState) override;
    virtual void SetZBufferState (ZBufferState* pkState) override;

    virtual bool BindVertexShader (VertexShader* pkShader) override;
    virtual bool BindPixelShader (PixelShader* pkShader) override;
    virtual void ReleaseShader (Shader* pkShader) override;
    virtual void LoadPixelShaderConstants (ShaderConstants* pkConstants,
        Geometry* pkGeometry) override;
    virtual void LoadVertexShaderConstants (ShaderConstants* pkConstants,
        Geometry* pkGeometry) override;
    // The matrix kinds 4 to 7 write 16 floats (a matrix in GL's column-major
    // order); the other kinds are the Renderer's.
    virtual void GetStateConstant (float* afData, Geometry* pkGeometry, int iKind,
        int iIndex) override;

    // Fills the capability fields from the current context, then applies
    // the limits.
    virtual void DetectCapabilities ();

    // Program-local parameters first .. first + quantity - 1 of the bound
    // fragment (vertex) program, 4 floats each.
    virtual void SetPixelShaderRegisters (int iFirst, const float* afData, int iQuantity);
    virtual void SetVertexShaderRegisters (int iFirst, const float* afData, int iQuantity);
    // Compiles the shader's program into a new GL program, bound to its
    // target, whose name the shader keeps. A program that does not compile
    // is deleted again (the shader keeps 0) and its error is kept.
    virtual void UploadShaderProgram (Shader* pkShader);

    // What GL said of the last program compiled; empty when it compiled.
    const std::string& GetProgramError () const { return m_kProgramError; }

    // The mirror image through the plane a x + b y + c z + d = 0 ((a, b, c) of
    // unit length), and the projection from the light onto the plane, as
    // matrices in GL's column-major order.
    static void BuildReflectionMatrix (const double adPlane[4], float afMatrix[16]);
    static void BuildShadowMatrix (const double adPlane[4], Light& rkLight,
        float afMatrix[16]);

    // The capability rules applied to what a context reported; the
    // extension entry points are looked up here, and a capability whose
    // entry point is missing is off.
    void DetectCapabilitiesFrom (const DeviceInfo& rkInfo);
    // Stores the limits and applies them to the capabilities now held.
    void LimitCapabilities (const CapabilityLimits& rkLimits);
    const CapabilityLimits& GetCapabilityLimits () const { return m_kLimits; }

    // Null without a current context.
    const char* GetGLVersionString () const;
    const char* GetGLExtensionString () const;

    bool GLVersionAtLeast (int iMajor, int iMinor, int iRelease) const;
    bool GLHasExtension (const char* acName) const;
    // The same tests on given strings; a null string passes no test.
    static bool GLVersionAtLeast (const char* acVersion, int iMajor, int iMinor,
        int iRelease);
    static bool GLHasExtension (const char* acExtensions, const char* acName);

    // The one path by which geometry reaches GL: the geometry's arrays drawn
    // as the given primitive from iIndexQuantity indices, through its world
    // transform or in screen space (0..1 of the window, origin bottom left).
    void DrawGeometryArrays (Geometry* pkGeometry, bool bWorldSpace, GLenum ePrimitive,
        int iIndexQuantity, const int* aiIndex);

    // The world matrix of the geometry last drawn, in GL's column-major form.
    const Matrix4& WorldMatrix () const { return m_afWorldMatrix; }

    // The effects drawing their passes, one inside the other.
    int EffectNesting () const { return m_iEffectNesting; }

protected:
    // No GL call; the world matrix stays unset until the first draw.
    OpenGLRenderer (int iWidth, int iHeight);

    // Makes unit i the active texture unit, or the client-active one; with a
    // single unit no multitexture entry point is called.
    void SelectTextureUnit (int iUnit);
    void SelectClientTextureUnit (int iUnit);

    // Pixel transfers from client memory read rows packed tightly (no row
    // padding, no skips) until the matching PopUnpacking.
    static void PushTightUnpacking ();
    static void PopUnpacking ();

    // The texture's GL name (0 while it has none) in its renderer data.
    static GLuint GetTextureName (const Texture* pkTexture);
    static void SetTextureName (Texture* pkTexture, GLuint uiName);

    Matrix4 m_afWorldMatrix;

    // Extension entry points, looked up by DetectCapabilities; null where
    // the capability that needs them is off.
    PFNGLACTIVETEXTUREARBPROC m_pfnActiveTextureARB;
    PFNGLCLIENTACTIVETEXTUREARBPROC m_pfnClientActiveTextureARB;
    PFNGLBLENDCOLOREXTPROC m_pfnBlendColorEXT;
    PFNGLGENPROGRAMSARBPROC m_pfnGenProgramsARB;
    PFNGLBINDPROGRAMARBPROC m_pfnBindProgramARB;
    PFNGLDELETEPROGRAMSARBPROC m_pfnDeleteProgramsARB;
    PFNGLPROGRAMSTRINGARBPROC m_pfnProgramStringARB;
    PFNGLPROGRAMLOCALPARAMETER4FVARBPROC m_pfnProgramLocalParameter4fvARB;

    CapabilityLimits m_kLimits;
    std::string m_kProgramError;
    int m_iEffectNesting;

private:
    void LookUpProgramEntryPoints (const DeviceInfo& rkInfo, bool bOffered);
    void ApplyCapabilityLimits ();

    // The erase sequence shared by the eight erase operations.
    void Erase (int iX, int iY, int iWidth, int iHeight, GLbitfield uiMask);
    // Steps of DrawGeometryArrays.
    void LoadWorldMatrix (const Geometry* pkGeometry);
    void LoadScreenMatrices ();
    void SetNormalAndColorArrays (Geometry* pkGeometry, bool bHasVertexShader);
    void SetTextureCoordinateArrays (Geometry* pkGeometry, bool bHasVertexShader);

    // Steps of SetTextureState, on the selected unit.
    void BindTexture (Texture* pkTexture);
    void CreateTextureObject (Texture* pkTexture);
    void UploadImage (const Image* pkImage, bool bMipmaps);
    void SetTextureEnvironment (const Texture* pkTexture);
    bool SetCombineTerms (const Texture* pkTexture);
    void SetTextureGeneration (const Texture* pkTexture);

    // Shader binding, shared by the two kinds: makes the shader the current
    // one of its kind (rpkCurrent) when it can be used and compiles.
    template <class T>
    bool BindShader (T* pkShader, T*& rpkCurrent, GLenum eTarget, bool bCanUse);
    static GLuint GetProgramName (const Shader* pkShader);
    static void SetProgramName (Shader* pkShader, GLuint uiName);
    void LoadConstantList (ShaderConstants* pkConstants, Geometry* pkGeometry,
        void (OpenGLRenderer::*oSetRegisters) (int, const float*, int));

    // An effect's passes under way, counted in m_iEffectNesting while the
    // object lives, however the passes end.
    class EffectPasses
    {
    public:
        explicit EffectPasses (int& riNesting) : m_riNesting(riNesting) { m_riNesting++; }
        ~EffectPasses () { m_riNesting--; }
        EffectPasses (const EffectPasses&) = delete;
        EffectPasses& operator= (const EffectPasses&) = delete;

    private:
        int& m_riNesting;
    };
    // Whether an effect may draw its passes: fewer than MAX_EFFECT_NESTING
    // effects' passes are under way.
    bool CanNestPasses () const { return m_iEffectNesting < MAX_EFFECT_NESTING; }

    // What the stencil effects share: the world plane (a, b, c, d) of a
    // plane mesh with the plane's normal and point in the mesh's model space,
    // and the mesh's own states applied (once the render-state pass has
    // given it some).
    static void ComputeWorldPlane (const TriMesh* pkPlane, const Vector3& rkNormal,
        const Vector3& rkPoint, double adPlane[4]);
    void SetMeshStates (TriMesh* pkMesh);
};

}

#endif
