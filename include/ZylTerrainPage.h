#ifndef ZYLTERRAINPAGE_H
#define ZYLTERRAINPAGE_H

#include "ZylTerrainBlock.h"
#include "ZylTerrainVertex.h"
#include "ZylTriMesh.h"
#include "ZylVector2.h"

namespace Zyl
{

class Camera;
class Renderer;

// A square height field of size x size 16-bit samples (size = 2^n + 1,
// 3 to 129) drawn as a triangle mesh with continuous level of detail.
// Before each frame the page is adapted to the camera: a quadtree of blocks
// decides which samples are needed for the screen-space error tolerance and
// which blocks are in view, and the next draw rebuilds the mesh from exactly
// those samples with crack-free triangles. The page also answers height
// queries on its full-resolution surface.
//
// Sample (x, y) with value v lies at (origin.x + x spacing, origin.y +
// y spacing, min height + v (max height - min height) / 65535) in model
// space, z up, with texture coordinate (x, y) / (size - 1) in unit 0.
//
// Per frame: ResetQueuedBlocks, AdaptToCamera with the eye and direction in
// the page's model space, then draw. Everything is allocated once, at
// construction or load; a frame allocates nothing.
//
// A page of size 0 is empty: no samples, no blocks, and a mesh part that is
// a triangle mesh like any other (none at first), saved as it stands.
// Replacing the mesh arrays (ResetData) leaves an empty page, since the
// blocks rebuild the mesh at full resolution into arrays made for it.
class TerrainPage : public TriMesh
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // Takes ownership of the size x size samples (row by row: sample (x, y)
    // at x + size y). Throws std::invalid_argument, after freeing the
    // samples, for a size that is not 2^n + 1 in 3..129.
    TerrainPage (unsigned short usSize, unsigned short* ausSample,
        const Vector2& rkOrigin, float fMinHeight, float fMaxHeight, float fSpacing);
    // An empty page; the stream factory's, which StreamLoad fills.
    TerrainPage ();
    virtual ~TerrainPage ();

    // True for the sizes a page can have: 2^n + 1 with 3 <= size <= 129.
    static bool IsValidSize (int iSize);

    // Height of the full-resolution surface at model-space (x, y); FLT_MAX
    // outside the page (the far edges x or y = (size - 1) spacing included)
    // and for a NaN coordinate.
    float GetHeight (const Vector2& rkPoint) const;

    // The allowed error in pixels. With a camera on the renderer the squared
    // world tolerance is derived at once; otherwise at the next adaptation.
    void SetScreenTolerance (Renderer& rkRenderer, float fPixels);

    // Starts a new simplification: undoes the previous vertex selection and
    // sets the blocks for the next block pass.
    void ResetQueuedBlocks ();
    // Adapts the blocks and vertices to the eye and direction (page model
    // space) and marks the mesh for rebuilding. Does nothing when the
    // renderer has no camera.
    void AdaptToCamera (Renderer& rkRenderer, const Vector3& rkEye,
        const Vector3& rkDirection, bool bUseViewDirection);

    // Rebuilds the mesh when an adaptation changed it, then draws it when it
    // has triangles.
    virtual void Draw (Renderer& rkRenderer) override;

    // Those of the full-resolution mesh, unless the page is empty.
    virtual int GetSavedVertexQuantity () const override;
    virtual int GetSavedTriangleQuantity () const override;

    // The three stages of one adaptation and rebuild, in frame order after
    // ResetQueuedBlocks.
    void SimplifyBlocks (const Camera& rkCamera, const Vector3& rkEye,
        const Vector3& rkDirection, bool bUseViewDirection);
    void SelectVertices (const Vector3& rkEye, const Vector3& rkDirection,
        bool bUseViewDirection);
    void BuildMesh ();

    // The ring queue of the cut's block indices. A block outside the tree
    // and a block for a full ring are refused, and a pop from an empty ring
    // takes nothing; PopBlock then gives what PeekBlock (0) gives. PeekBlock
    // counts any offset, negative ones too, around the ring from the head.
    // An empty page has no room in its ring: the calls change nothing and
    // give 0.
    void PushBlock (unsigned short usBlock);
    unsigned short PopBlock ();
    unsigned short PeekBlock (int iOffset) const;

    unsigned short Size () const { return m_usSize; }
    unsigned short CellCount () const { return m_usCellCount; }
    const unsigned short* Samples () const { return m_ausSample; }
    const Vector2& Origin () const { return m_kOrigin; }
    float MinHeight () const { return m_fMinHeight; }
    float MaxHeight () const { return m_fMaxHeight; }
    float Spacing () const { return m_fSpacing; }
    float InvSpacing () const { return m_fInvSpacing; }
    float UVStep () const { return m_fUVStep; }
    float HeightScale () const { return m_fHeightScale; }
    float ScreenTolerance () const { return m_fScreenTolerance; }
    float SqrWorldTolerance () const { return m_fSqrWorldTolerance; }
    bool MeshDirty () const { return m_bMeshDirty; }
    const unsigned short* MeshIndices () const { return m_ausMeshIndex; }
    int IndexCount () const { return m_iIndexCount; }
    TerrainVertex* TerrainVertices () { return m_akTerrainVertex; }
    const TerrainVertex* TerrainVertices () const { return m_akTerrainVertex; }
    unsigned short BlockCount () const { return m_usBlockCount; }
    TerrainBlock* Blocks () { return m_akBlock; }
    const TerrainBlock* Blocks () const { return m_akBlock; }
    const unsigned short* BlockQueue () const { return m_ausBlockQueue; }
    unsigned short QueueCapacity () const { return m_usQueueCapacity; }
    unsigned short QueueHead () const { return m_usQueueHead; }
    unsigned short QueueTail () const { return m_usQueueTail; }
    unsigned short PendingBlocks () const { return m_usPendingBlocks; }
    unsigned short QueuedBlocks () const { return m_usQueuedBlocks; }

    // Model-space position and height of sample i (x + size y).
    Vector3 GetSamplePosition (int iSample) const;
    float GetSampleHeight (int iSample) const;

protected:
    // Writes the mesh part with the full-resolution counts and the page's
    // bound for as long as it lives, then restores the current mesh's.
    class FullMeshScope;

    // The sphere around the whole height field.
    BoundingSphere GetPageBound () const;

    // Everything that follows from the size, samples and heights.
    void PrepareDerivedData ();
    // Frees the samples and everything made from them: the page is empty.
    void DropTerrain ();
    // The new mesh arrays leave the page empty.
    virtual void ForgetOldArrays () override;
    // The block's error interval from the eye, by the chosen measure.
    void ComputeInterval (TerrainBlock& rkBlock, const Vector3& rkEye,
        const Vector3& rkDirection, bool bUseViewDirection) const;
    // The block's interval from the eye, and whether the block then needs
    // refinement.
    bool NeedsRefinement (TerrainBlock& rkBlock, const Vector3& rkEye,
        const Vector3& rkDirection, bool bUseViewDirection);
    // Calls the function on every queued block in ring order from the head.
    template <class F> void ForEachQueuedBlock (F oFunction);

    void TriangulateBlock (const TerrainBlock& rkBlock);
    void AddTriangle (int iA, int iB, int iC);
    // The mesh index of a sample, appending its vertex on first use.
    int AddMeshVertex (int iSample);

    unsigned short m_usSize;
    unsigned short m_usCellCount;
    unsigned short* m_ausSample;
    Vector2 m_kOrigin;
    float m_fMinHeight;
    float m_fMaxHeight;
    float m_fSpacing;
    float m_fInvSpacing;
    float m_fUVStep;
    float m_fHeightScale;
    float m_fScreenTolerance;
    float m_fSqrWorldTolerance;
    bool m_bMeshDirty;
    unsigned short* m_ausMeshIndex;
    int m_iIndexCount;
    TerrainVertex* m_akTerrainVertex;
    unsigned short m_usBlockCount;
    TerrainBlock* m_akBlock;
    unsigned short* m_ausBlockQueue;
    unsigned short m_usQueueCapacity;
    unsigned short m_usQueueHead;
    unsigned short m_usQueueTail;
    unsigned short m_usPendingBlocks;
    unsigned short m_usQueuedBlocks;
};

}

#endif
