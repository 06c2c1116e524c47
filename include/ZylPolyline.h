#ifndef ZYLPOLYLINE_H
#define ZYLPOLYLINE_H

#include "ZylGeometry.h"

namespace Zyl
{

// Vertices drawn as line segments: one connected strip (open, or closed
// back to the first vertex) or independent pairs. Only a prefix of the
// vertices, the active quantity, is drawn, so a line can grow and shrink
// without new arrays. The index array 0 .. n - 1 is what the renderer draws
// from. New vertices (Geometry's ResetData) get their own index array and
// keep the active quantity as far as they reach.
class Polyline : public Geometry
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // No vertices, open, contiguous, nothing active.
    Polyline ();
    // Takes ownership of the arrays; every vertex is active.
    Polyline (int iVertexQuantity, Vector3* akVertex, Vector3* akNormal, ColorRGB* akColor,
        bool bClosed, bool bContiguous);
    virtual ~Polyline ();

    virtual void Draw (Renderer& rkRenderer) override;
    // Each normal points away from the inside of the bend at its vertex, in
    // the plane of the two segments; zero along a straight run.
    virtual void ComputeNormals () override;

    bool& Closed () { return m_bClosed; }
    bool Closed () const { return m_bClosed; }
    bool& Contiguous () { return m_bContiguous; }
    bool Contiguous () const { return m_bContiguous; }
    const int* Indices () const { return m_aiIndex; }
    int ActiveQuantity () const { return m_iActiveQuantity; }
    // Clamped to 0 .. vertex quantity.
    void SetActiveQuantity (int iQuantity);

protected:
    // The index array 0 .. n - 1 for the current vertices.
    void BuildIndices ();
    // New vertices get their index array, and the active quantity is
    // clamped to them.
    virtual void FitToArrays () override;

    bool m_bClosed;
    bool m_bContiguous;
    int* m_aiIndex;
    int m_iActiveQuantity;
};

}

#endif
