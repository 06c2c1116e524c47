#ifndef ZYLGEOMETRY_H
#define ZYLGEOMETRY_H

#include "ZylColorRGB.h"
#include "ZylSpatial.h"
#include "ZylVector2.h"
#include <string>

namespace Zyl
{

class PixelShader;
class ShaderConstants;
class VertexShader;

// The leaf of the scene graph that carries drawable data: per-vertex arrays
// (owned, each of the vertex quantity), a model bound, the effective render
// states resolved by the render-state pass, and optional shaders with their
// constants. Concrete classes draw their own primitive after the hand-off of
// shaders and states.
class Geometry : public Spatial
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    virtual ~Geometry ();

    virtual void Draw (Renderer& rkRenderer) override;
    virtual void ComputeWorldBound () override;
    virtual void ApplyStateStack (RenderStateStack* pkStack) override;

    // Slot 16
    virtual void ComputeModelBound ();
    // Slot 17: does nothing here.
    virtual void ComputeNormals ();

    // Replaces the arrays; each replaced array is freed, and a new vertex
    // array recomputes the model bound. Without a vertex array there are no
    // vertices, whatever the quantity says. What a derived class made for
    // the old arrays is let go first (ForgetOldArrays), and what no longer
    // fits the new ones is dropped last (FitToArrays).
    void ResetData (int iVertexQuantity, Vector3* akVertex, Vector3* akNormal,
        ColorRGB* akColor, Vector2* akTexture0, Vector2* akTexture1,
        Vector2* akTexture2, Vector2* akTexture3, Vector2* akTextureBump);

    int VertexQuantity () const { return m_iVertexQuantity; }
    // The vertices that the geometry's stream record holds, which the
    // records of its controllers must fit: its own, but for a mesh whose
    // draws change its detail, which is saved at full detail.
    virtual int GetSavedVertexQuantity () const;
    Vector3* Vertices () const { return m_akVertex; }
    Vector3* Normals () const { return m_akNormal; }
    ColorRGB* Colors () const { return m_akColor; }
    Vector2* Textures0 () const { return m_akTexture0; }
    Vector2* Textures1 () const { return m_akTexture1; }
    Vector2* Textures2 () const { return m_akTexture2; }
    Vector2* Textures3 () const { return m_akTexture3; }
    Vector2* TexturesBump () const { return m_akTextureBump; }
    BoundingSphere& ModelBound () { return m_kModelBound; }
    const BoundingSphere& ModelBound () const { return m_kModelBound; }
    // The effective states, indexed by StateKind.
    const SmartPointer<RenderState>* States () const { return m_aspkState; }
    SmartPointer<VertexShader> GetVertexShader () const;
    SmartPointer<PixelShader> GetPixelShader () const;
    ShaderConstants* VertexConstants () const { return m_pkVertexConstants; }
    ShaderConstants* PixelConstants () const { return m_pkPixelConstants; }

protected:
    // Takes ownership of every array (null allowed but for the vertices).
    Geometry (int iVertexQuantity, Vector3* akVertex, Vector3* akNormal,
        ColorRGB* akColor, Vector2* akTexture0, Vector2* akTexture1,
        Vector2* akTexture2, Vector2* akTexture3, Vector2* akTextureBump,
        VertexShader* pkVertexShader, PixelShader* pkPixelShader);
    // No arrays and no shaders, for the stream factories.
    Geometry ();

    // Called first in a reset, while the old arrays are still held: a class
    // that keeps data made for them lets it go here. Nothing here.
    virtual void ForgetOldArrays ();
    // Called last in a reset: a class whose data refers into the arrays
    // drops what lies past the new ones. Nothing here.
    virtual void FitToArrays ();
    // The array replacement of ResetData, without the two calls around it.
    void ReplaceArrays (int iVertexQuantity, Vector3* akVertex, Vector3* akNormal,
        ColorRGB* akColor, Vector2* akTexture0, Vector2* akTexture1,
        Vector2* akTexture2, Vector2* akTexture3, Vector2* akTextureBump);

    // Frees the held array when the new one differs and stores the new one.
    template <class T>
    static void ReplaceArray (T*& rakHeld, T* akNew);
    // Bytes of the arrays present.
    int GetArrayBytes () const;
    // Vertex i's line of the print tree.
    std::string FormatVertex (int i) const;

    int m_iVertexQuantity;
    Vector3* m_akVertex;
    Vector3* m_akNormal;
    ColorRGB* m_akColor;
    Vector2* m_akTexture0;
    Vector2* m_akTexture1;
    Vector2* m_akTexture2;
    Vector2* m_akTexture3;
    Vector2* m_akTextureBump;
    BoundingSphere m_kModelBound;
    SmartPointer<RenderState> m_aspkState[RenderState::MAX_STATE];
    SmartPointer<VertexShader> m_spkVertexShader;
    SmartPointer<PixelShader> m_spkPixelShader;
    ShaderConstants* m_pkVertexConstants;
    ShaderConstants* m_pkPixelConstants;
};

template <class T>
void Geometry::ReplaceArray (T*& rakHeld, T* akNew)
{
    if (rakHeld != akNew)
    {
        delete[] rakHeld;
        rakHeld = akNew;
    }
}

}

#endif
