#include "ZylTerrainPage.h"
#include "ZylCamera.h"
#include "ZylFactoryMap.h"
#include "ZylMath.h"
#include "ZylPowerOfTwo.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <cmath>
#include <stdexcept>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(TerrainPage, TriMesh)
ZYL_IMPLEMENT_FACTORY(TerrainPage)

namespace
{

// The float nearest 1/65535: the height of one step of a sample.
constexpr float gs_fSampleStep = 1.5259022e-05f;
constexpr unsigned short gs_usNotInMesh = 0xFFFF;

int FullTriangleCount (int iSize)
{
    return 2 * (iSize - 1) * (iSize - 1);
}

}

// The mesh part at its allocated size: saving writes every allocated vertex
// and triangle, whatever the current mesh uses. An empty page's mesh part is
// a mesh like any other, at the size it has.
class TerrainPage::FullMeshScope
{
public:
    explicit FullMeshScope (const TerrainPage& rkPage)
        : m_rkPage(const_cast<TerrainPage&>(rkPage)),
          m_iVertexQuantity(rkPage.m_iVertexQuantity),
          m_iTriangleQuantity(rkPage.m_iTriangleQuantity),
          m_kModelBound(rkPage.m_kModelBound)
    {
        m_rkPage.m_iVertexQuantity = rkPage.GetSavedVertexQuantity();
        m_rkPage.m_iTriangleQuantity = rkPage.GetSavedTriangleQuantity();
        // A load derives the bound from the samples, whatever a controller
        // of the mesh computed since.
        if (rkPage.m_usSize > 0)
            m_rkPage.m_kModelBound = rkPage.GetPageBound();
    }

    ~FullMeshScope ()
    {
        m_rkPage.m_iVertexQuantity = m_iVertexQuantity;
        m_rkPage.m_iTriangleQuantity = m_iTriangleQuantity;
        m_rkPage.m_kModelBound = m_kModelBound;
    }

    FullMeshScope (const FullMeshScope&) = delete;
    FullMeshScope& operator= (const FullMeshScope&) = delete;

private:
    TerrainPage& m_rkPage;
    int m_iVertexQuantity;
    int m_iTriangleQuantity;
    BoundingSphere m_kModelBound;
};

TerrainPage::TerrainPage ()
    : m_usSize(0), m_usCellCount(0), m_ausSample(nullptr), m_kOrigin(0.0f, 0.0f),
      m_fMinHeight(0.0f), m_fMaxHeight(0.0f), m_fSpacing(0.0f), m_fInvSpacing(0.0f),
      m_fUVStep(0.0f), m_fHeightScale(0.0f), m_fScreenTolerance(0.0f),
      m_fSqrWorldTolerance(0.0f), m_bMeshDirty(false), m_ausMeshIndex(nullptr),
      m_iIndexCount(0), m_akTerrainVertex(nullptr), m_usBlockCount(0), m_akBlock(nullptr),
      m_ausBlockQueue(nullptr), m_usQueueCapacity(0), m_usQueueHead(0), m_usQueueTail(0),
      m_usPendingBlocks(0), m_usQueuedBlocks(0)
{
}

TerrainPage::TerrainPage (unsigned short usSize, unsigned short* ausSample,
    const Vector2& rkOrigin, float fMinHeight, float fMaxHeight, float fSpacing)
    : TerrainPage()
{
    if (!IsValidSize(usSize))
    {
        delete[] ausSample;
        throw std::invalid_argument("terrain page size must be 2^n + 1 from 3 to 129");
    }

    // The mesh arrays have room for the full resolution; rebuilds write only
    // the part the current mesh uses.
    int iSamples = (int)usSize * (int)usSize;
    m_iVertexQuantity = iSamples;
    m_akVertex = new Vector3[iSamples]();
    m_akTexture0 = new Vector2[iSamples]();
    m_iTriangleQuantity = FullTriangleCount(usSize);
    m_aiIndex = new int[3 * m_iTriangleQuantity]();

    m_usSize = usSize;
    m_ausSample = ausSample;
    m_kOrigin = rkOrigin;
    m_fMinHeight = fMinHeight;
    m_fMaxHeight = fMaxHeight;
    m_fSpacing = fSpacing;
    PrepareDerivedData();
}

TerrainPage::~TerrainPage ()
{
    DropTerrain();
}

void TerrainPage::DropTerrain ()
{
    delete[] m_ausSample;
    m_ausSample = nullptr;
    delete[] m_akTerrainVertex;
    m_akTerrainVertex = nullptr;
    delete[] m_akBlock;
    m_akBlock = nullptr;
    delete[] m_ausBlockQueue;
    m_ausBlockQueue = nullptr;
    delete[] m_ausMeshIndex;
    m_ausMeshIndex = nullptr;
    m_usSize = 0;
    m_usCellCount = 0;
    m_usBlockCount = 0;
    m_usQueueCapacity = 0;
    m_usQueueHead = 0;
    m_usQueueTail = 0;
    m_usPendingBlocks = 0;
    m_usQueuedBlocks = 0;
    m_iIndexCount = 0;
    m_bMeshDirty = false;
}

void TerrainPage::ForgetOldArrays ()
{
    // Rebuilds write the full resolution into the mesh arrays, which the
    // new ones need not have room for.
    DropTerrain();
}

bool TerrainPage::IsValidSize (int iSize)
{
    return 3 <= iSize && iSize <= 129 && IsPowerOfTwo(iSize - 1);
}

void TerrainPage::PrepareDerivedData ()
{
    m_fScreenTolerance = 1.0f;
    m_fSqrWorldTolerance = -1.0f;
    m_usCellCount = (unsigned short)(m_usSize - 1);
    m_bMeshDirty = true;
    m_fInvSpacing = 1.0f / m_fSpacing;
    m_fUVStep = 1.0f / (float)(m_usSize - 1);
    m_fHeightScale = (m_fMaxHeight - m_fMinHeight) * gs_fSampleStep;

    int iSamples = (int)m_usSize * (int)m_usSize;
    m_ausMeshIndex = new unsigned short[iSamples];
    m_iIndexCount = 0;
    m_akTerrainVertex = new TerrainVertex[iSamples];

    m_usBlockCount = (unsigned short)((int)m_usSize * (m_usSize - 2) / 3);
    m_akBlock = new TerrainBlock[m_usBlockCount]();
    unsigned char ucStride = (unsigned char)(m_usCellCount / 2);
    m_akBlock[0].Initialize(*this, m_akBlock, 0, 0, 0, ucStride, true);
    m_akBlock[0].ComputeBounds(*this, m_akBlock, 0, ucStride);

    m_kModelBound = GetPageBound();

    // The ring holds the cut, which is at most the leaf blocks; at first
    // the root alone. The tail wraps like every other ring position: with
    // one entry (a 3 x 3 page) the root alone fills the ring.
    m_usQueueCapacity = (unsigned short)(m_usBlockCount - m_usBlockCount / 4);
    m_ausBlockQueue = new unsigned short[m_usQueueCapacity]();
    m_ausBlockQueue[0] = 0;
    m_usQueueHead = 0;
    m_usQueueTail = (unsigned short)(1 % m_usQueueCapacity);
    m_usQueuedBlocks = 1;
    m_usPendingBlocks = 0;
}

BoundingSphere TerrainPage::GetPageBound () const
{
    const TerrainBlock& rkRoot = m_akBlock[0];
    return BoundingSphere((rkRoot.BoxMin() + rkRoot.BoxMax()) * 0.5f,
        0.5f * (rkRoot.BoxMax() - rkRoot.BoxMin()).Length());
}

Vector3 TerrainPage::GetSamplePosition (int iSample) const
{
    int iColumn = iSample % m_usSize, iRow = iSample / m_usSize;
    return Vector3(m_kOrigin.X() + (float)iColumn * m_fSpacing,
        m_kOrigin.Y() + (float)iRow * m_fSpacing, GetSampleHeight(iSample));
}

float TerrainPage::GetSampleHeight (int iSample) const
{
    return m_fMinHeight + m_fHeightScale * (float)m_ausSample[iSample];
}

float TerrainPage::GetHeight (const Vector2& rkPoint) const
{
    float fX = (rkPoint.X() - m_kOrigin.X()) * m_fInvSpacing;
    float fY = (rkPoint.Y() - m_kOrigin.Y()) * m_fInvSpacing;
    float fLast = (float)(m_usSize - 1);
    if (!(fX >= 0.0f) || fX >= fLast || !(fY >= 0.0f) || fY >= fLast)
        return Math::MAX_REAL;

    int iX = (int)std::floor(fX), iY = (int)std::floor(fY);
    float fDX = fX - (float)iX, fDY = fY - (float)iY;
    int i = iX + m_usSize * iY;
    float fH00 = GetSampleHeight(i);
    float fH10 = GetSampleHeight(i + 1);
    float fH01 = GetSampleHeight(i + m_usSize);
    float fH11 = GetSampleHeight(i + m_usSize + 1);

    // The cell's diagonal alternates like the fully refined mesh's.
    if ((iX + iY) & 1)
    {
        if (fDX + fDY > 1.0f)
            return (fDX + fDY - 1.0f) * fH11 + (1.0f - fDX) * fH01 + (1.0f - fDY) * fH10;
        return (1.0f - fDX - fDY) * fH00 + fDX * fH10 + fDY * fH01;
    }
    if (fDX > fDY)
        return (1.0f - fDX) * fH00 + (fDX - fDY) * fH10 + fDY * fH11;
    return (1.0f - fDY) * fH00 + (fDY - fDX) * fH01 + fDX * fH11;
}

void TerrainPage::SetScreenTolerance (Renderer& rkRenderer, float fPixels)
{
    m_fScreenTolerance = fPixels;
    SmartPointer<Camera> spkCamera = rkRenderer.GetCamera();
    if (!spkCamera)
    {
        m_fSqrWorldTolerance = -1.0f;
        return;
    }
    float fWorld = 2.0f * fPixels * spkCamera->FrustumRight()
        / (spkCamera->FrustumNear() * (float)rkRenderer.Width());
    m_fSqrWorldTolerance = fWorld * fWorld;
}

void TerrainPage::AdaptToCamera (Renderer& rkRenderer, const Vector3& rkEye,
    const Vector3& rkDirection, bool bUseViewDirection)
{
    SmartPointer<Camera> spkCamera = rkRenderer.GetCamera();
    if (!spkCamera)
        return;
    if (m_fSqrWorldTolerance == -1.0f)
        SetScreenTolerance(rkRenderer, m_fScreenTolerance);
    SimplifyBlocks(*spkCamera, rkEye, rkDirection, bUseViewDirection);
    SelectVertices(rkEye, rkDirection, bUseViewDirection);
    m_bMeshDirty = true;
}

void TerrainPage::Draw (Renderer& rkRenderer)
{
    if (m_bMeshDirty)
    {
        m_bMeshDirty = false;
        BuildMesh();
    }
    if (m_iTriangleQuantity > 0)
        TriMesh::Draw(rkRenderer);
}

int TerrainPage::GetSavedVertexQuantity () const
{
    return m_usSize > 0 ? (int)m_usSize * (int)m_usSize : m_iVertexQuantity;
}

int TerrainPage::GetSavedTriangleQuantity () const
{
    return m_usSize > 0 ? FullTriangleCount(m_usSize) : m_iTriangleQuantity;
}

void TerrainPage::PushBlock (unsigned short usBlock)
{
    // The passes read the block of every entry, and a full ring has no room
    // (an empty page's ring has none at all).
    if (usBlock >= m_usBlockCount || m_usQueuedBlocks >= m_usQueueCapacity)
        return;
    m_ausBlockQueue[m_usQueueTail] = usBlock;
    m_usQueueTail = (unsigned short)((m_usQueueTail + 1) % m_usQueueCapacity);
    m_usQueuedBlocks++;
}

unsigned short TerrainPage::PopBlock ()
{
    unsigned short usBlock = PeekBlock(0);
    if (m_usQueuedBlocks == 0)
        return usBlock;
    m_usQueueHead = (unsigned short)((m_usQueueHead + 1) % m_usQueueCapacity);
    m_usQueuedBlocks--;
    return usBlock;
}

unsigned short TerrainPage::PeekBlock (int iOffset) const
{
    if (m_usQueueCapacity == 0)
        return 0;
    // Any offset wraps around the ring, before the head as well as after it.
    int iCapacity = m_usQueueCapacity;
    return m_ausBlockQueue[(m_usQueueHead + iOffset % iCapacity + iCapacity) % iCapacity];
}

template <class F>
void TerrainPage::ForEachQueuedBlock (F oFunction)
{
    for (int k = 0; k < m_usQueuedBlocks; k++)
        oFunction(m_akBlock[PeekBlock(k)]);
}

void TerrainPage::ResetQueuedBlocks ()
{
    static constexpr unsigned char ucFrameFlags =
        TerrainBlock::PROCESSED | TerrainBlock::VISIBLE | TerrainBlock::TESTED;
    m_usPendingBlocks = m_usQueuedBlocks;
    ForEachQueuedBlock([this] (TerrainBlock& rkBlock) {
        if (rkBlock.HasFlag(ucFrameFlags))
        {
            rkBlock.DisableVertices(*this);
            rkBlock.ClearFlag(ucFrameFlags);
        }
    });
}

bool TerrainPage::NeedsRefinement (TerrainBlock& rkBlock, const Vector3& rkEye,
    const Vector3& rkDirection, bool bUseViewDirection)
{
    ComputeInterval(rkBlock, rkEye, rkDirection, bUseViewDirection);
    return rkBlock.NeedsRefinement();
}

void TerrainPage::ComputeInterval (TerrainBlock& rkBlock, const Vector3& rkEye,
    const Vector3& rkDirection, bool bUseViewDirection) const
{
    if (bUseViewDirection)
    {
        float fReach = (float)rkBlock.Stride();
        Vector2 kCentre(m_kOrigin.X() + ((float)rkBlock.X() + fReach) * m_fSpacing,
            m_kOrigin.Y() + ((float)rkBlock.Y() + fReach) * m_fSpacing);
        rkBlock.ComputeViewInterval(rkEye, rkDirection, m_fSqrWorldTolerance, kCentre,
            m_fSpacing);
    }
    else
    {
        rkBlock.ComputeDistanceInterval(rkEye, m_fSqrWorldTolerance);
    }
}

void TerrainPage::SimplifyBlocks (const Camera& rkCamera, const Vector3& rkEye,
    const Vector3& rkDirection, bool bUseViewDirection)
{
    static constexpr unsigned char ucFrameFlags =
        TerrainBlock::PROCESSED | TerrainBlock::VISIBLE | TerrainBlock::TESTED;
    // Whether one of the four blocks from iFirst on needs refinement; the
    // same test decides splits and merges, so a group that caused a split
    // never merges back in the same pass.
    auto AnyNeedsRefinement = [&] (int iFirst) {
        for (int i = iFirst; i < iFirst + 4; i++)
        {
            if (NeedsRefinement(m_akBlock[i], rkEye, rkDirection, bUseViewDirection))
                return true;
        }
        return false;
    };

    // Ring calls from outside can leave the count of pending blocks above
    // the blocks left to process: the pass also ends when a whole round of
    // the ring finds none.
    int iPassedOver = 0;
    while (m_usPendingBlocks > 0 && iPassedOver < m_usQueuedBlocks)
    {
        unsigned short usIndex = PopBlock();
        TerrainBlock& rkBlock = m_akBlock[usIndex];
        if (rkBlock.HasFlag(TerrainBlock::PROCESSED))
        {
            PushBlock(usIndex);
            iPassedOver++;
            continue;
        }
        iPassedOver = 0;
        m_usPendingBlocks--;

        int iParent = (usIndex - 1) / 4;
        if (usIndex > 0 && (usIndex - 1) % 4 == 0 && (PeekBlock(2) - 1) / 4 == iParent
            && !AnyNeedsRefinement(usIndex))
        {
            rkBlock.ClearFlag(ucFrameFlags);
            for (int iSibling = 0; iSibling < 3; iSibling++)
            {
                TerrainBlock& rkSibling = m_akBlock[PopBlock()];
                if (!rkSibling.HasFlag(TerrainBlock::PROCESSED))
                    m_usPendingBlocks--;
                rkSibling.ClearFlag(ucFrameFlags);
            }
            PushBlock((unsigned short)iParent);
            m_usPendingBlocks++;
            continue;
        }

        if (!rkBlock.HasFlag(TerrainBlock::TESTED))
            rkBlock.TestVisibility(*this, rkCamera);

        int iFirstChild = 4 * usIndex + 1;
        if (rkBlock.Stride() > 1 && rkBlock.HasFlag(TerrainBlock::VISIBLE)
            && AnyNeedsRefinement(iFirstChild))
        {
            for (int iChild = iFirstChild; iChild < iFirstChild + 4; iChild++)
            {
                PushBlock((unsigned short)iChild);
                m_usPendingBlocks++;
            }
            continue;
        }

        rkBlock.SetFlag(TerrainBlock::PROCESSED);
        PushBlock(usIndex);
    }
    m_usPendingBlocks = 0;
}

void TerrainPage::SelectVertices (const Vector3& rkEye, const Vector3& rkDirection,
    bool bUseViewDirection)
{
    // The block pass measures a block only until one of its group needs
    // refinement, so a block it kept may still hold the interval of an
    // earlier eye; each block is measured again from this eye first.
    ForEachQueuedBlock([&] (TerrainBlock& rkBlock) {
        if (rkBlock.HasFlag(TerrainBlock::VISIBLE))
        {
            ComputeInterval(rkBlock, rkEye, rkDirection, bUseViewDirection);
            rkBlock.EnableVertices(*this, rkEye, rkDirection, m_fSqrWorldTolerance,
                bUseViewDirection);
        }
    });
}

void TerrainPage::BuildMesh ()
{
    int iSamples = (int)m_usSize * (int)m_usSize;
    for (int i = 0; i < iSamples; i++)
        m_ausMeshIndex[i] = gs_usNotInMesh;
    m_iVertexQuantity = 0;
    m_iTriangleQuantity = 0;
    m_iIndexCount = 0;
    ForEachQueuedBlock([this] (TerrainBlock& rkBlock) {
        if (rkBlock.HasFlag(TerrainBlock::VISIBLE))
            TriangulateBlock(rkBlock);
    });
}

void TerrainPage::TriangulateBlock (const TerrainBlock& rkBlock)
{
    int iV0 = rkBlock.GetVertexIndex(m_usSize, 0);
    int iV2 = rkBlock.GetVertexIndex(m_usSize, 2);
    int iV6 = rkBlock.GetVertexIndex(m_usSize, 6);
    int iV8 = rkBlock.GetVertexIndex(m_usSize, 8);
    if (rkBlock.HasFlag(TerrainBlock::EVEN))
    {
        AddTriangle(iV0, iV6, iV2);
        AddTriangle(iV8, iV2, iV6);
    }
    else
    {
        AddTriangle(iV2, iV0, iV8);
        AddTriangle(iV6, iV8, iV0);
    }
}

void TerrainPage::AddTriangle (int iA, int iB, int iC)
{
    // a is the right-angle corner, b and c the ends of the long edge. The
    // triangle is halved at the long edge's midpoint while that vertex is
    // enabled and the legs are longer than one cell.
    for (;;)
    {
        int iLeg;
        if (iC > iA)
            iLeg = iB > iA ? iC - iA : iA - iB;
        else
            iLeg = iB > iA ? iB - iA : iA - iC;
        int iMiddle = (iB + iC) / 2;
        if (iLeg <= 1 || !m_akTerrainVertex[iMiddle].Enabled())
            break;
        AddTriangle(iMiddle, iA, iB);
        int iOldA = iA;
        iA = iMiddle;
        iB = iC;
        iC = iOldA;
    }

    // A block that ring calls from outside put into the ring twice, or with
    // one of its descendants, covers its cells again: the index array has
    // room for the full-resolution mesh and no more.
    if (m_iTriangleQuantity >= FullTriangleCount(m_usSize))
        return;

    // Emitted as (a, c, b), counter-clockwise from above; new vertices are
    // appended in that order too.
    int* aiTriangle = m_aiIndex + m_iIndexCount;
    aiTriangle[0] = AddMeshVertex(iA);
    aiTriangle[1] = AddMeshVertex(iC);
    aiTriangle[2] = AddMeshVertex(iB);
    m_iIndexCount += 3;
    m_iTriangleQuantity++;
}

int TerrainPage::AddMeshVertex (int iSample)
{
    if (m_ausMeshIndex[iSample] == gs_usNotInMesh)
    {
        int iColumn = iSample % m_usSize, iRow = iSample / m_usSize;
        m_akVertex[m_iVertexQuantity] = GetSamplePosition(iSample);
        m_akTexture0[m_iVertexQuantity] = Vector2((float)iColumn * m_fUVStep,
            (float)iRow * m_fUVStep);
        m_ausMeshIndex[iSample] = (unsigned short)m_iVertexQuantity++;
    }
    return m_ausMeshIndex[iSample];
}

void TerrainPage::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    TriMesh::StreamLoad(rkStream, pkLink);

    unsigned short usSize = 0;
    rkStream.Read(usSize);
    if (rkStream.HasError())
        return;
    // A page without samples is empty: its mesh part is a mesh like any
    // other, and nothing rebuilds it.
    bool bEmpty = usSize == 0;
    if (!bEmpty && !IsValidSize(usSize))
    {
        rkStream.SetError("terrain page size that is not 2^n + 1 from 3 to 129");
        return;
    }
    // The mesh part must be the page's full-resolution mesh: rebuilds write
    // positions and texture coordinates into it and nothing else.
    int iSamples = (int)usSize * (int)usSize;
    if (!bEmpty && (m_iVertexQuantity != iSamples
            || m_iTriangleQuantity != FullTriangleCount(usSize) || !m_akTexture0 || m_akNormal
            || m_akColor || m_akTexture1 || m_akTexture2 || m_akTexture3 || m_akTextureBump))
    {
        rkStream.SetError("terrain page mesh that does not match its size");
        return;
    }

    m_ausSample = rkStream.ReadNewArray<unsigned short>(iSamples);
    rkStream.Read(m_kOrigin);
    rkStream.Read(m_fMinHeight);
    rkStream.Read(m_fMaxHeight);
    rkStream.Read(m_fSpacing);
    if (rkStream.HasError() || bEmpty)
        return;
    m_usSize = usSize;
    PrepareDerivedData();
}

void TerrainPage::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    TriMesh::StreamLink(rkStream, pkLink);
}

bool TerrainPage::StreamRegister (Stream& rkStream) const
{
    return TriMesh::StreamRegister(rkStream);
}

void TerrainPage::StreamSave (Stream& rkStream) const
{
    {
        FullMeshScope kFull(*this);
        TriMesh::StreamSave(rkStream);
    }
    rkStream.Write(m_usSize);
    rkStream.Write((int)m_usSize * (int)m_usSize, m_ausSample);
    rkStream.Write(m_kOrigin);
    rkStream.Write(m_fMinHeight);
    rkStream.Write(m_fMaxHeight);
    rkStream.Write(m_fSpacing);
}

int TerrainPage::GetMemorySize () const
{
    int iMesh;
    {
        FullMeshScope kFull(*this);
        iMesh = TriMesh::GetMemorySize();
    }
    int iSamples = (int)m_usSize * (int)m_usSize;
    int iPerSample = 2 * (int)sizeof(unsigned short) + (int)sizeof(TerrainVertex);
    return iMesh + (int)(sizeof(TerrainPage) - sizeof(TriMesh))
        + m_usQueueCapacity * (int)sizeof(unsigned short)
        + m_usBlockCount * (int)sizeof(TerrainBlock) + iSamples * iPerSample;
}

int TerrainPage::GetDiskSize () const
{
    int iMesh;
    {
        FullMeshScope kFull(*this);
        iMesh = TriMesh::GetDiskSize();
    }
    int iSamples = (int)m_usSize * (int)m_usSize;
    return iMesh + (int)sizeof(unsigned short) + iSamples * (int)sizeof(unsigned short)
        + (int)sizeof(Vector2) + 3 * (int)sizeof(float);
}

TextTree* TerrainPage::PrintTree () const
{
    TextTree* pkTree = new TextTree(1, 0, 1, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetChild(0, TriMesh::PrintTree());
    return pkTree;
}

}
