/*
 * Draws point particles as camera-facing quads. Each particle has a centre vertex, an optional
 * normal and colour, and a size. CreateQuadMesh builds a TriMesh with four corners and two
 * triangles per particle, copying the per-particle values to the corners, and FitToArrays rebuilds
 * it after resizing the sizes. At draw time GenerateQuads places the active quads around their
 * centres along the camera's diagonals, scaled by the size times the size adjust. Draw then gives
 * the mesh this object's world transform before handing it to the renderer.
 */
#include "ZylParticles.h"
#include "ZylCamera.h"
#include "ZylFactoryMap.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <algorithm>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(Particles, Geometry)
ZYL_IMPLEMENT_FACTORY(Particles)

namespace
{

// The record holds the flags of units 1 to 3 and the bump unit from here on.
constexpr FormatVersion MORE_TEXTURES_VERSION(1, 4);

// Each particle's value repeated at the four corners of its quad.
template <class T>
void CopyToCorners (int iQuantity, const T* akSource, T* akCorner)
{
    for (int i = 0; i < iQuantity; i++)
    {
        for (int c = 0; c < 4; c++)
            akCorner[4 * i + c] = akSource[i];
    }
}

template <class T>
T* NewCornerArray (int iQuantity, const T* akSource)
{
    if (!akSource || iQuantity < 1)
        return nullptr;
    // The count of four corners per particle is formed in size_t, so a large quantity cannot wrap
    // in int.
    T* akCorner = new T[4 * (size_t)iQuantity];
    CopyToCorners(iQuantity, akSource, akCorner);
    return akCorner;
}

Vector2* NewCornerTextures (int iQuantity, bool bUse)
{
    if (!bUse || iQuantity < 1)
        return nullptr;
    // These are listed in the order in which GenerateQuads places corners 0 to 3, so each corner
    // keeps the same texture coordinate every frame.
    static constexpr Vector2 s_akCorner[4] = {
        Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(1.0f, 0.0f) };
    Vector2* akTexture = new Vector2[4 * (size_t)iQuantity];
    for (int i = 0; i < iQuantity; i++)
    {
        for (int c = 0; c < 4; c++)
            akTexture[4 * i + c] = s_akCorner[c];
    }
    return akTexture;
}

}

// afSize is owned from here on and freed by the destructor; a null array is replaced by zeros. All
// particles start active with a size adjust of 1.
Particles::Particles (int iQuantity, Vector3* akCentre, Vector3* akNormal, ColorRGB* akColor,
    float* afSize, bool bUseTexture0, bool bUseTexture1, bool bUseTexture2, bool bUseTexture3,
    bool bUseTextureB)
    : Geometry(iQuantity, akCentre, akNormal, akColor, nullptr, nullptr, nullptr, nullptr,
          nullptr, nullptr, nullptr),
      m_iActiveQuantity(iQuantity), m_afSize(afSize), m_fSizeAdjust(1.0f),
      m_bUseTexture0(bUseTexture0), m_bUseTexture1(bUseTexture1),
      m_bUseTexture2(bUseTexture2), m_bUseTexture3(bUseTexture3), m_bUseTextureB(bUseTextureB),
      m_iOldQuantity(0)
{
    // Every particle needs a size for its quad to be placed.
    if (!m_afSize && m_iVertexQuantity > 0)
        m_afSize = new float[(size_t)m_iVertexQuantity]();
    CreateQuadMesh();
}

Particles::Particles ()
    : m_iActiveQuantity(0), m_afSize(nullptr), m_fSizeAdjust(0.0f), m_bUseTexture0(false),
      m_bUseTexture1(false), m_bUseTexture2(false), m_bUseTexture3(false),
      m_bUseTextureB(false), m_iOldQuantity(0)
{
}

Particles::~Particles ()
{
    delete[] m_afSize;
    m_spkMesh = nullptr;
}

// Clamped to the range from 0 to the vertex count; e.g. 120 with 100 vertices gives 100.
void Particles::SetActiveQuantity (int iQuantity)
{
    m_iActiveQuantity = std::clamp(iQuantity, 0, m_iVertexQuantity);
}

// The count kept here bounds how many old sizes FitToArrays copies, so it is to be taken before
// the vertex count changes.
void Particles::ForgetOldArrays ()
{
    m_iOldQuantity = m_iVertexQuantity;
}

void Particles::FitToArrays ()
{
    // Saving, printing and placing the quads read one size per particle.
    int n = m_iVertexQuantity;
    // Sizes past the copied ones start at zero: with 50 old and 80 new particles, 50 are copied
    // and 30 are zero.
    float* afSize = n > 0 ? new float[(size_t)n]() : nullptr;
    if (afSize && m_afSize)
        std::copy_n(m_afSize, std::min(m_iOldQuantity, n), afSize);
    delete[] m_afSize;
    m_afSize = afSize;
    // The vertex count may have shrunk, so the active count is clamped again before the mesh is
    // rebuilt.
    SetActiveQuantity(m_iActiveQuantity);
    CreateQuadMesh();
}

void Particles::CreateQuadMesh ()
{
    int n = m_iVertexQuantity;

    // Until their first placement the quads sit collapsed on their centres.
    Vector3* akCorner = NewCornerArray(n, m_akVertex);
    Vector3* akNormal = NewCornerArray(n, m_akNormal);
    ColorRGB* akColor = NewCornerArray(n, m_akColor);

    // Quad i uses corners 4i to 4i+3 as the triangles (0,1,2) and (0,2,3); e.g. i = 2 gives 8,9,10
    // and 8,10,11.
    int* aiIndex = n > 0 ? new int[6 * (size_t)n] : nullptr;
    for (int i = 0; i < n; i++)
    {
        int* aiQuad = aiIndex + 6 * i;
        aiQuad[0] = 4 * i;
        aiQuad[1] = 4 * i + 1;
        aiQuad[2] = 4 * i + 2;
        aiQuad[3] = 4 * i;
        aiQuad[4] = 4 * i + 2;
        aiQuad[5] = 4 * i + 3;
    }

    // The mesh has 4n corners and 2n triangles, and a texture array is built only for each unit
    // whose flag is set.
    m_spkMesh = new TriMesh(4 * n, akCorner, akNormal, akColor,
        NewCornerTextures(n, m_bUseTexture0), 2 * n, aiIndex,
        NewCornerTextures(n, m_bUseTexture1), NewCornerTextures(n, m_bUseTexture2),
        NewCornerTextures(n, m_bUseTexture3), NewCornerTextures(n, m_bUseTextureB));
}

void Particles::GenerateQuads (const Camera& rkCamera)
{
    if (!m_spkMesh)
        return;

    // The camera's diagonals in model space: v R is the transpose of the
    // world rotation applied to v.
    Vector3 kUpLeft = (rkCamera.GetUp() + rkCamera.GetLeft()) * m_kWorldRotate;
    Vector3 kUpRight = (rkCamera.GetUp() - rkCamera.GetLeft()) * m_kWorldRotate;

    // The mesh is handed out, and a caller may have given it other arrays:
    // only the quads it has room for are placed.
    int iPlaced = std::min(m_iActiveQuantity, m_spkMesh->VertexQuantity() / 4);
    Vector3* akCorner = m_spkMesh->Vertices();
    for (int i = 0; i < iPlaced; i++)
    {
        const Vector3& rkCentre = m_akVertex[i];
        // With a size of 2 and an adjust of 0.5, each corner sits one whole camera diagonal away
        // from the centre.
        float fSize = m_afSize[i] * m_fSizeAdjust;
        Vector3 kUpLeftSized = fSize * kUpLeft;
        Vector3 kUpRightSized = fSize * kUpRight;
        // Corners 0 and 2 lie opposite each other along one diagonal, and corners 1 and 3 along
        // the other.
        akCorner[4 * i] = rkCentre - kUpLeftSized;
        akCorner[4 * i + 1] = rkCentre + kUpRightSized;
        akCorner[4 * i + 2] = rkCentre + kUpLeftSized;
        akCorner[4 * i + 3] = rkCentre - kUpRightSized;
    }

    // Controllers turn the normals and recolour the particles between draws.
    if (m_akNormal && m_spkMesh->Normals())
        CopyToCorners(iPlaced, m_akNormal, m_spkMesh->Normals());
    if (m_akColor && m_spkMesh->Colors())
        CopyToCorners(iPlaced, m_akColor, m_spkMesh->Colors());
}

void Particles::Draw (Renderer& rkRenderer)
{
    if (!m_spkMesh)
        return;
    // Without a camera the quads keep their last placement, which is collapsed on the centres if
    // they were never placed.
    SmartPointer<Camera> spkCamera = rkRenderer.GetCamera();
    if (spkCamera)
        GenerateQuads(*spkCamera);

    // The renderer draws the mesh with the mesh's own world transform, and
    // its corners are in this object's model space.
    m_spkMesh->WorldRotate() = m_kWorldRotate;
    m_spkMesh->WorldTranslate() = m_kWorldTranslate;
    m_spkMesh->WorldScale() = m_fWorldScale;

    // The base draw runs first, then the renderer receives this object to draw its quads.
    Geometry::Draw(rkRenderer);
    rkRenderer.DrawParticles(this);
}

void Particles::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Geometry::StreamLoad(rkStream, pkLink);

    int iActiveQuantity = 0;
    // The count is read into a local and set through SetActiveQuantity, so a stored value outside
    // the vertex count is clamped.
    rkStream.Read(iActiveQuantity);
    rkStream.Read(m_fSizeAdjust);
    rkStream.ReadBool(m_bUseTexture0);
    // One size is read per vertex. In older records the other four flags are absent and keep their
    // constructed values of false.
    m_afSize = rkStream.ReadNewArray<float>(m_iVertexQuantity);
    if (rkStream.GetVersion() >= MORE_TEXTURES_VERSION)
    {
        rkStream.ReadBool(m_bUseTexture1);
        rkStream.ReadBool(m_bUseTexture2);
        rkStream.ReadBool(m_bUseTexture3);
        rkStream.ReadBool(m_bUseTextureB);
    }
    SetActiveQuantity(iActiveQuantity);

    // The mesh is built only from a record read without error, so a failed read builds no mesh
    // here.
    if (!rkStream.HasError())
        CreateQuadMesh();
}

void Particles::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Geometry::StreamLink(rkStream, pkLink);
}

bool Particles::StreamRegister (Stream& rkStream) const
{
    return Geometry::StreamRegister(rkStream);
}

void Particles::StreamSave (Stream& rkStream) const
{
    Geometry::StreamSave(rkStream);
    rkStream.Write(m_iActiveQuantity);
    rkStream.Write(m_fSizeAdjust);
    rkStream.WriteBool(m_bUseTexture0);
    // All five flags are always written, so a save produces the newer layout whatever version was
    // loaded.
    rkStream.Write(m_iVertexQuantity, m_afSize);
    rkStream.WriteBool(m_bUseTexture1);
    rkStream.WriteBool(m_bUseTexture2);
    rkStream.WriteBool(m_bUseTexture3);
    rkStream.WriteBool(m_bUseTextureB);
}

int Particles::GetMemorySize () const
{
    return Geometry::GetMemorySize() + (int)(sizeof(Particles) - sizeof(Geometry))
        + (m_spkMesh ? m_spkMesh->GetMemorySize() : 0)
        + (m_afSize ? m_iVertexQuantity * (int)sizeof(float) : 0);
}

int Particles::GetDiskSize () const
{
    // Active quantity, size adjust, five flag bytes and the sizes.
    return Geometry::GetDiskSize() + 2 * (int)sizeof(int) + 5
        + m_iVertexQuantity * (int)sizeof(float);
}

TextTree* Particles::PrintTree () const
{
    TextTree* pkTree = new TextTree(8, 0, 2, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatInt("active quantity =", m_iActiveQuantity));
    pkTree->SetText(2, FormatFloat("size adjust =", m_fSizeAdjust));
    pkTree->SetText(3, FormatBool("use texture0 =", m_bUseTexture0));
    pkTree->SetText(4, FormatBool("use texture1 =", m_bUseTexture1));
    pkTree->SetText(5, FormatBool("use texture2 =", m_bUseTexture2));
    pkTree->SetText(6, FormatBool("use texture3 =", m_bUseTexture3));
    pkTree->SetText(7, FormatBool("use textureB =", m_bUseTextureB));
    pkTree->SetChild(0, Geometry::PrintTree());

    // One line is printed per vertex, inactive particles included.
    TextTree* pkSizes = new TextTree(1 + m_iVertexQuantity, 0, 0, 0);
    pkSizes->SetText(0, DuplicateText("sizes"));
    for (int i = 0; i < m_iVertexQuantity; i++)
        pkSizes->SetText(1 + i, FloatToText(m_afSize[i]));
    pkTree->SetChild(1, pkSizes);
    return pkTree;
}

}
