#ifndef ZYLTERRAINBLOCK_H
#define ZYLTERRAINBLOCK_H

#include "ZylVector2.h"
#include "ZylVector3.h"

namespace Zyl
{

class Camera;
class TerrainPage;
class TerrainVertex;

// One node of a terrain page's block quadtree: a 3 x 3 grid of sample
// vertices V0..V8 (row by row, V4 the centre) with first corner (x, y) and
// stride s, covering 2s x 2s cells. It knows the squared height errors of
// its five inner vertices, the largest error in its subtree, the model box
// of its samples, and the range of errors that can matter from the current
// eye. A plain record; the page holds the whole tree in one array, block 0
// the root and the children of block i at 4i + 1 .. 4i + 4.
class TerrainBlock
{
public:
    enum
    {
        EVEN = 0x01,        // split along V2-V6 (else along V0-V8)
        PROCESSED = 0x02,   // stays in the cut for this block pass
        VISIBLE = 0x04,     // meets the view frustum
        TESTED = 0x08       // visibility known for this frame
    };

    // Inner vertices in error order: V1, V5, V7, V3, then the centre V4.
    enum { INNER_VERTICES = 5 };

    // The nine grid records V0..V8 of this block in the vertex array of a
    // page of the given size.
    void GatherVertices (unsigned short usSize, TerrainVertex* akVertex,
        TerrainVertex* apkOut[9]) const;

    // Sets up this block (index iIndex of akBlock) and its whole subtree:
    // corner, stride, orientation, a full interval and the dependencies of
    // its grid vertices.
    void Initialize (TerrainPage& rkPage, TerrainBlock* akBlock, int iIndex,
        unsigned char ucX, unsigned char ucY, unsigned char ucStride, bool bEven);
    // Errors and box of this block and its subtree (children first).
    void ComputeBounds (const TerrainPage& rkPage, TerrainBlock* akBlock, int iIndex,
        unsigned char ucStride);

    // The error interval from the eye's distance alone.
    void ComputeDistanceInterval (const Vector3& rkEye, float fTolerance);
    // The error interval from the distance along the horizontal view
    // direction; rkCentre is the block's centre in model space.
    void ComputeViewInterval (const Vector3& rkEye, const Vector3& rkDirection,
        float fTolerance, const Vector2& rkCentre, float fSpacing);
    // The single refinement test of the block pass: an error of this block
    // or below may matter. Splits and merges both use it, so one is always
    // the exact negation of the other.
    bool NeedsRefinement () const { return m_fIntervalMin < m_fMaxSqrDelta; }

    // Marks TESTED and sets VISIBLE when the block's box meets the camera's
    // frustum.
    void TestVisibility (const TerrainPage& rkPage, const Camera& rkCamera);

    // Enables the inner vertices whose error shows from the eye, and the two
    // corners of the diagonal.
    void EnableVertices (TerrainPage& rkPage, const Vector3& rkEye,
        const Vector3& rkDirection, float fTolerance, bool bUseViewDirection);
    // Disables every enabled grid vertex (with its dependents).
    void DisableVertices (TerrainPage& rkPage);

    unsigned char& X () { return m_ucX; }
    unsigned char X () const { return m_ucX; }
    unsigned char& Y () { return m_ucY; }
    unsigned char Y () const { return m_ucY; }
    unsigned char& Stride () { return m_ucStride; }
    unsigned char Stride () const { return m_ucStride; }
    unsigned char& Flags () { return m_ucFlags; }
    unsigned char Flags () const { return m_ucFlags; }
    bool HasFlag (unsigned char ucFlag) const { return (m_ucFlags & ucFlag) != 0; }
    void SetFlag (unsigned char ucFlag) { m_ucFlags |= ucFlag; }
    void ClearFlag (unsigned char ucFlag) { m_ucFlags &= (unsigned char)~ucFlag; }
    float* SqrDelta () { return m_afSqrDelta; }
    const float* SqrDelta () const { return m_afSqrDelta; }
    float& MaxSqrDelta () { return m_fMaxSqrDelta; }
    float MaxSqrDelta () const { return m_fMaxSqrDelta; }
    float& IntervalMin () { return m_fIntervalMin; }
    float IntervalMin () const { return m_fIntervalMin; }
    float& IntervalMax () { return m_fIntervalMax; }
    float IntervalMax () const { return m_fIntervalMax; }
    Vector3& BoxMin () { return m_kBoxMin; }
    const Vector3& BoxMin () const { return m_kBoxMin; }
    Vector3& BoxMax () { return m_kBoxMax; }
    const Vector3& BoxMax () const { return m_kBoxMax; }

    // The sample index of grid vertex k (0..8) in a page of the given size.
    int GetVertexIndex (unsigned short usSize, int k) const;
    // The grid index (0..8) of inner vertex k (0..4) in error order.
    static int GetInnerVertex (int k);

private:
    unsigned char m_ucX;
    unsigned char m_ucY;
    unsigned char m_ucStride;
    unsigned char m_ucFlags;
    float m_afSqrDelta[INNER_VERTICES];
    float m_fMaxSqrDelta;
    float m_fIntervalMin;
    float m_fIntervalMax;
    Vector3 m_kBoxMin;
    Vector3 m_kBoxMax;
};

}

#endif
