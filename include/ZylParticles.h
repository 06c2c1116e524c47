#ifndef ZYLPARTICLES_H
#define ZYLPARTICLES_H

#include "ZylGeometry.h"
#include "ZylTriMesh.h"

namespace Zyl
{

class Camera;

// A set of particles drawn as squares that face the camera. The vertices are
// the particle centres (with optional normals and colours); each particle has
// a size, half the side of its square. The squares live in a quad mesh of
// four vertices and two triangles per particle whose corners are placed
// again, in place, at every draw. New centres (Geometry's ResetData) get a
// size each, those of the particles that stay and 0 for new ones, and a new
// quad mesh; the active quantity is clamped to them.
class Particles : public Geometry
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // Takes ownership of every array; the centres must not be null for a
    // positive quantity. Null sizes start every particle at size 0.
    Particles (int iQuantity, Vector3* akCentre, Vector3* akNormal, ColorRGB* akColor,
        float* afSize, bool bUseTexture0, bool bUseTexture1 = false,
        bool bUseTexture2 = false, bool bUseTexture3 = false, bool bUseTextureB = false);
    // No particles and no mesh, for the stream factory.
    Particles ();
    virtual ~Particles ();

    virtual void Draw (Renderer& rkRenderer) override;

    // Builds the quad mesh for the current particles.
    void CreateQuadMesh ();
    // Places the corners of the active particles' quads so that they face
    // the camera, and gives the corners the particles' normals and colours.
    void GenerateQuads (const Camera& rkCamera);

    int ActiveQuantity () const { return m_iActiveQuantity; }
    // Clamped to 0 .. vertex quantity.
    void SetActiveQuantity (int iQuantity);
    float* Sizes () const { return m_afSize; }
    float& SizeAdjust () { return m_fSizeAdjust; }
    float SizeAdjust () const { return m_fSizeAdjust; }
    TriMesh* Mesh () const { return m_spkMesh; }
    bool UseTexture0 () const { return m_bUseTexture0; }
    bool UseTexture1 () const { return m_bUseTexture1; }
    bool UseTexture2 () const { return m_bUseTexture2; }
    bool UseTexture3 () const { return m_bUseTexture3; }
    bool UseTextureB () const { return m_bUseTextureB; }

protected:
    // Keeps the particle count that the sizes were made for.
    virtual void ForgetOldArrays () override;
    // Fits the sizes, the active quantity and the quads to new centres.
    virtual void FitToArrays () override;

    int m_iActiveQuantity;
    float* m_afSize;
    float m_fSizeAdjust;
    SmartPointer<TriMesh> m_spkMesh;
    bool m_bUseTexture0;
    bool m_bUseTexture1;
    bool m_bUseTexture2;
    bool m_bUseTexture3;
    bool m_bUseTextureB;
    // The particle count before a reset, for FitToArrays.
    int m_iOldQuantity;
};

}

#endif
