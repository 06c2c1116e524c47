#ifndef ZYLPOLYPOINT_H
#define ZYLPOLYPOINT_H

#include "ZylGeometry.h"

namespace Zyl
{

// Vertices drawn as single points. Only a prefix of the vertices, the
// active quantity, is drawn; the index array 0 .. n - 1 is what the renderer
// draws from. New vertices (Geometry's ResetData) get their own index array
// and keep the active quantity as far as they reach.
class Polypoint : public Geometry
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // No vertices, nothing active.
    Polypoint ();
    // Takes ownership of the arrays; every vertex is active.
    Polypoint (int iVertexQuantity, Vector3* akVertex, Vector3* akNormal, ColorRGB* akColor);
    virtual ~Polypoint ();

    virtual void Draw (Renderer& rkRenderer) override;

    int ActiveQuantity () const { return m_iActiveQuantity; }
    // Clamped to 0 .. vertex quantity.
    void SetActiveQuantity (int iQuantity);
    const int* Indices () const { return m_aiIndex; }

protected:
    // The index array 0 .. n - 1 for the current vertices.
    void BuildIndices ();
    // New vertices get their index array, and the active quantity is
    // clamped to them.
    virtual void FitToArrays () override;

    int m_iActiveQuantity;
    int* m_aiIndex;
};

}

#endif
