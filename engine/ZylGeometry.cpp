/*
 * Base for drawable meshes: a vertex count, up to eight per-vertex arrays, shader handles with the
 * constants built from them, and a model bound fitted to the vertices. The object frees its arrays
 * with delete[] and its constants with delete, so arrays handed to it must come from new[].
 * ReplaceArrays and StreamLoad set the quantity to zero when there is no vertex array, so saving,
 * printing and byte counts can loop over the quantity without further checks. StreamSave and
 * StreamLoad keep one record order, GetDiskSize counts that record, and PrintTree lists each
 * vertex as one line from FormatVertex.
 */
#include "ZylGeometry.h"
#include "ZylFactoryMap.h"
#include "ZylPixelShader.h"
#include "ZylRenderer.h"
#include "ZylRenderStateStack.h"
#include "ZylShaderConstants.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylVertexShader.h"
#include <cstdio>
#include <string>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(Geometry, Spatial)
ZYL_IMPLEMENT_NULL_FACTORY(Geometry)

namespace
{

// One "(label: %f, ...)" group of a vertex line.
void AppendGroup (std::string& rkLine, const char* const* aacLabel, const float* afValue,
    int iQuantity)
{
    rkLine += '(';
    for (int i = 0; i < iQuantity; i++)
    {
        char acValue[64];
        // The buffer cuts each value to 63 characters; a group for x = 1 and y = 2 reads (x:
        // 1.000000, y: 2.000000).
        std::snprintf(acValue, sizeof(acValue), "%s%s: %f", i > 0 ? ", " : "", aacLabel[i],
            (double)afValue[i]);
        rkLine += acValue;
    }
    rkLine += ')';
}

// The packed components of a vector or colour.
template <class T>
const float* Floats (const T* pkValue)
{
    return reinterpret_cast<const float*>(pkValue);
}

// Streams an optional per-vertex array: a presence flag, then the values.
template <class T>
void SaveOptional (Stream& rkStream, int iQuantity, const T* akArray)
{
    // The flag is an int, matching the seven flag ints that GetDiskSize counts.
    rkStream.Write(akArray ? 1 : 0);
    if (akArray)
        rkStream.Write(iQuantity, akArray);
}

template <class T>
T* LoadOptional (Stream& rkStream, int iQuantity)
{
    int iPresent = 0;
    rkStream.Read(iPresent);
    // A zero flag leaves the array null, matching SaveOptional.
    return iPresent != 0 ? rkStream.ReadNewArray<T>(iQuantity) : nullptr;
}

template <class T>
int OptionalBytes (int iQuantity, const T* akArray)
{
    // An absent array counts as zero bytes.
    return akArray ? iQuantity * (int)sizeof(T) : 0;
}

}

Geometry::Geometry ()
    : m_iVertexQuantity(0), m_akVertex(nullptr), m_akNormal(nullptr), m_akColor(nullptr),
      m_akTexture0(nullptr), m_akTexture1(nullptr), m_akTexture2(nullptr),
      m_akTexture3(nullptr), m_akTextureBump(nullptr), m_pkVertexConstants(nullptr),
      m_pkPixelConstants(nullptr)
{
}

// Takes ownership of every array and builds constants from whichever shaders are given; a null
// shader leaves its constants null.
Geometry::Geometry (int iVertexQuantity, Vector3* akVertex, Vector3* akNormal,
    ColorRGB* akColor, Vector2* akTexture0, Vector2* akTexture1, Vector2* akTexture2,
    Vector2* akTexture3, Vector2* akTextureBump, VertexShader* pkVertexShader,
    PixelShader* pkPixelShader)
    : m_iVertexQuantity(iVertexQuantity), m_akVertex(akVertex), m_akNormal(akNormal),
      m_akColor(akColor), m_akTexture0(akTexture0), m_akTexture1(akTexture1),
      m_akTexture2(akTexture2), m_akTexture3(akTexture3), m_akTextureBump(akTextureBump),
      m_spkVertexShader(pkVertexShader), m_spkPixelShader(pkPixelShader),
      m_pkVertexConstants(pkVertexShader ? pkVertexShader->BuildConstants() : nullptr),
      m_pkPixelConstants(pkPixelShader ? pkPixelShader->BuildConstants() : nullptr)
{
    // A bump map writes its light vectors into the colours; zeroed so that
    // the array never holds undefined values.
    if (m_akTextureBump && !m_akColor)
        m_akColor = new ColorRGB[(size_t)m_iVertexQuantity]();
    ComputeModelBound();
}

// delete[] and delete do nothing on null, so absent arrays need no check.
Geometry::~Geometry ()
{
    delete[] m_akVertex;
    delete[] m_akNormal;
    delete[] m_akColor;
    delete[] m_akTexture0;
    delete[] m_akTexture1;
    delete[] m_akTexture2;
    delete[] m_akTexture3;
    delete[] m_akTextureBump;
    delete m_pkVertexConstants;
    delete m_pkPixelConstants;
}

void Geometry::ResetData (int iVertexQuantity, Vector3* akVertex, Vector3* akNormal,
    ColorRGB* akColor, Vector2* akTexture0, Vector2* akTexture1, Vector2* akTexture2,
    Vector2* akTexture3, Vector2* akTextureBump)
{
    // The two hooks bracket the swap and do nothing in Geometry itself.
    ForgetOldArrays();
    ReplaceArrays(iVertexQuantity, akVertex, akNormal, akColor, akTexture0, akTexture1,
        akTexture2, akTexture3, akTextureBump);
    FitToArrays();
}

void Geometry::ReplaceArrays (int iVertexQuantity, Vector3* akVertex, Vector3* akNormal,
    ColorRGB* akColor, Vector2* akTexture0, Vector2* akTexture1, Vector2* akTexture2,
    Vector2* akTexture3, Vector2* akTextureBump)
{
    // Saving, printing and drawing read as many vertices as the quantity
    // says.
    m_iVertexQuantity = akVertex ? iVertexQuantity : 0;
    // Decided before the swap, because afterwards m_akVertex already equals akVertex; the bound is
    // refit only for a different, non-null vertex array.
    bool bNewVertices = akVertex && akVertex != m_akVertex;
    ReplaceArray(m_akVertex, akVertex);
    ReplaceArray(m_akNormal, akNormal);
    ReplaceArray(m_akColor, akColor);
    ReplaceArray(m_akTexture0, akTexture0);
    ReplaceArray(m_akTexture1, akTexture1);
    ReplaceArray(m_akTexture2, akTexture2);
    ReplaceArray(m_akTexture3, akTexture3);
    ReplaceArray(m_akTextureBump, akTextureBump);
    if (bNewVertices)
        ComputeModelBound();
}

void Geometry::ForgetOldArrays ()
{
}

void Geometry::FitToArrays ()
{
}

SmartPointer<VertexShader> Geometry::GetVertexShader () const
{
    return m_spkVertexShader;
}

SmartPointer<PixelShader> Geometry::GetPixelShader () const
{
    return m_spkPixelShader;
}

void Geometry::ComputeModelBound ()
{
    m_kModelBound.ComputeFromPoints(m_iVertexQuantity, m_akVertex);
}

void Geometry::ComputeNormals ()
{
}

int Geometry::GetSavedVertexQuantity () const
{
    return m_iVertexQuantity;
}

void Geometry::ComputeWorldBound ()
{
    // The world bound is the model bound moved by the world rotation, translation and scale, so
    // the model bound must be current first.
    m_kWorldBound = m_kModelBound.TransformBy(m_kWorldRotate, m_kWorldTranslate, m_fWorldScale);
}

void Geometry::ApplyStateStack (RenderStateStack* pkStack)
{
    // Copies the current stack into this object's own state slots, which Draw later hands to the
    // renderer.
    pkStack->CopyTo(m_aspkState);
}

void Geometry::Draw (Renderer& rkRenderer)
{
    // Before the first render-state pass there is nothing to hand over.
    if (!m_aspkState[RenderState::ALPHA])
        return;
    rkRenderer.SetShaders(this);
    rkRenderer.SetStates(m_aspkState);
}

void Geometry::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Spatial::StreamLoad(rkStream, pkLink);

    int iQuantity = 0;
    rkStream.ReadCount(iQuantity, (int)sizeof(Vector3));
    m_akVertex = rkStream.ReadNewArray<Vector3>(iQuantity);
    // A null array read forces the quantity to zero, and the optional arrays below are read with
    // that quantity.
    m_iVertexQuantity = m_akVertex ? iQuantity : 0;

    m_akNormal = LoadOptional<Vector3>(rkStream, m_iVertexQuantity);
    m_akColor = LoadOptional<ColorRGB>(rkStream, m_iVertexQuantity);
    m_akTexture0 = LoadOptional<Vector2>(rkStream, m_iVertexQuantity);
    // Older streams stop after the first texture array, so the other four keep the values they had
    // before loading.
    if (rkStream.GetVersion() >= FormatVersion(1, 3))
    {
        m_akTexture1 = LoadOptional<Vector2>(rkStream, m_iVertexQuantity);
        m_akTexture2 = LoadOptional<Vector2>(rkStream, m_iVertexQuantity);
        m_akTexture3 = LoadOptional<Vector2>(rkStream, m_iVertexQuantity);
        m_akTextureBump = LoadOptional<Vector2>(rkStream, m_iVertexQuantity);
    }
    // The model bound is taken from the stream rather than recomputed.
    rkStream.Read(m_kModelBound);
}

void Geometry::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Spatial::StreamLink(rkStream, pkLink);
}

bool Geometry::StreamRegister (Stream& rkStream) const
{
    return Spatial::StreamRegister(rkStream);
}

void Geometry::StreamSave (Stream& rkStream) const
{
    Spatial::StreamSave(rkStream);
    // Always writes all seven flags, the layout with four texture arrays after the first one.
    rkStream.Write(m_iVertexQuantity);
    rkStream.Write(m_iVertexQuantity, m_akVertex);
    SaveOptional(rkStream, m_iVertexQuantity, m_akNormal);
    SaveOptional(rkStream, m_iVertexQuantity, m_akColor);
    SaveOptional(rkStream, m_iVertexQuantity, m_akTexture0);
    SaveOptional(rkStream, m_iVertexQuantity, m_akTexture1);
    SaveOptional(rkStream, m_iVertexQuantity, m_akTexture2);
    SaveOptional(rkStream, m_iVertexQuantity, m_akTexture3);
    SaveOptional(rkStream, m_iVertexQuantity, m_akTextureBump);
    rkStream.Write(m_kModelBound);
}

int Geometry::GetArrayBytes () const
{
    // Sums all eight arrays, the vertices included; absent ones add nothing.
    return OptionalBytes(m_iVertexQuantity, m_akVertex)
        + OptionalBytes(m_iVertexQuantity, m_akNormal)
        + OptionalBytes(m_iVertexQuantity, m_akColor)
        + OptionalBytes(m_iVertexQuantity, m_akTexture0)
        + OptionalBytes(m_iVertexQuantity, m_akTexture1)
        + OptionalBytes(m_iVertexQuantity, m_akTexture2)
        + OptionalBytes(m_iVertexQuantity, m_akTexture3)
        + OptionalBytes(m_iVertexQuantity, m_akTextureBump);
}

int Geometry::GetMemorySize () const
{
    return Spatial::GetMemorySize() + (int)(sizeof(Geometry) - sizeof(Spatial))
        + GetArrayBytes();
}

int Geometry::GetDiskSize () const
{
    // The quantity, seven presence flags, the model bound and the arrays.
    return Spatial::GetDiskSize() + (int)sizeof(int) + 7 * (int)sizeof(int)
        + (int)sizeof(BoundingSphere) + GetArrayBytes();
}

std::string Geometry::FormatVertex (int i) const
{
    // Every texture set uses the labels tx and ty, so the sets are told apart only by their order
    // on the line.
    static const char* const s_aacPosition[] = { "x", "y", "z" };
    static const char* const s_aacNormal[] = { "nx", "ny", "nz" };
    static const char* const s_aacColor[] = { "r", "g", "b" };
    static const char* const s_aacTexture[] = { "tx", "ty" };

    std::string kLine;
    // Position always comes first; the caller must keep i below the vertex quantity.
    AppendGroup(kLine, s_aacPosition, Floats(m_akVertex + i), 3);
    if (m_akNormal)
        AppendGroup(kLine, s_aacNormal, Floats(m_akNormal + i), 3);
    if (m_akColor)
        AppendGroup(kLine, s_aacColor, Floats(m_akColor + i), 3);
    for (const Vector2* akTexture : { m_akTexture0, m_akTexture1, m_akTexture2,
             m_akTexture3, m_akTextureBump })
    {
        if (akTexture)
            AppendGroup(kLine, s_aacTexture, Floats(akTexture + i), 2);
    }
    return kLine;
}

TextTree* Geometry::PrintTree () const
{
    // Three lines and two children: the Spatial tree, then a vertex list with a header line and
    // one line per vertex.
    TextTree* pkTree = new TextTree(3, 0, 2, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatSphere("model bound =", m_kModelBound));
    pkTree->SetText(2, FormatInt("vertex quantity =", m_iVertexQuantity));
    pkTree->SetChild(0, Spatial::PrintTree());

    TextTree* pkVertices = new TextTree(1 + m_iVertexQuantity, 0, 0, 0);
    pkVertices->SetText(0, DuplicateText("vertices"));
    for (int i = 0; i < m_iVertexQuantity; i++)
        pkVertices->SetText(1 + i, DuplicateText(FormatVertex(i).c_str()));
    pkTree->SetChild(1, pkVertices);
    return pkTree;
}

}
