#ifndef ZYLPORTAL_H
#define ZYLPORTAL_H

#include "ZylMatrix3.h"
#include "ZylObject.h"
#include "ZylVector3.h"

namespace Zyl
{

class ConvexRegion;
class Renderer;

// A polygon in the model space of the region that holds it, opening onto an
// adjacent region. While it is open and in view it narrows the camera's
// culling volume to the cone from the eye through its edges and draws the
// region behind it. The vertices wind so that the opening lies on the
// positive side of each plane through the eye, V[i] and V[i-1].
//
// The adjacent region is not held: a portal never keeps a region alive, so
// regions that lead into each other form no ownership cycle. The region
// tells its portals when it goes, and the link then reads null. Setting the
// region never allocates, so it is never left half done.
class Portal : public Object
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    Portal ();
    virtual ~Portal ();

    // Copies the polygon; the world vertices start equal to the model ones
    // until the region's next update.
    void SetVertices (int iQuantity, const Vector3* akModelVertex);
    int GetVertexQuantity () const { return m_iVertexQuantity; }
    const Vector3* GetModelVertices () const { return m_akModelVertex; }
    const Vector3* GetWorldVertices () const { return m_akWorldVertex; }

    ConvexRegion* GetAdjacentRegion () const { return m_pkAdjacentRegion; }
    void SetAdjacentRegion (ConvexRegion* pkRegion);

    bool& Open () { return m_bOpen; }
    bool Open () const { return m_bOpen; }

    // Every world vertex becomes s * (R * model vertex) + T.
    void UpdateWorldVertices (const Matrix3& rkRotate, const Vector3& rkTranslate,
        float fScale);

    // Draws the adjacent region through the opening when the portal is open
    // and the camera sees it, through the view of the draw under way
    // narrowed to the opening (PortalDraw). The camera's planes and plane
    // mask are as they were afterwards, whatever ends the draw.
    void Draw (Renderer& rkRenderer);

private:
    // A record error for a vertex that is not finite.
    void CheckVertices (Stream& rkStream) const;

    friend class ConvexRegion;

    // Takes over the array as the model polygon (null with a quantity of 0).
    void AdoptVertices (int iQuantity, Vector3* akModelVertex);
    void FreeVertices ();

    int m_iVertexQuantity;
    Vector3* m_akModelVertex;
    Vector3* m_akWorldVertex;
    ConvexRegion* m_pkAdjacentRegion;
    bool m_bOpen;
    // The portals before and after this one in the adjacent region's list
    // of the portals leading into it.
    Portal* m_pkPrevIncoming;
    Portal* m_pkNextIncoming;
};

}

#endif
