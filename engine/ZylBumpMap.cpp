/*
 * Node effect that draws a set of objects through the renderer's bump-map pass. It links the
 * objects, an extra object, two texture states chosen by the modulated flag, a light and an alpha
 * state, and EffectLinks registers, saves, prints and searches them in one fixed order.
 * EncodeLightVectors writes into each mesh vertex colour the light direction in that vertex's
 * tangent frame, scaled from -1..1 into 0..1.
 */
#include "ZylBumpMap.h"
#include "ZylAlphaState.h"
#include "ZylDirectionalLight.h"
#include "ZylEffectLinks.h"
#include "ZylFactoryMap.h"
#include "ZylPointLight.h"
#include "ZylRenderer.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylTextureState.h"
#include "ZylTriMesh.h"
#include <cmath>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(BumpMap, Node)
ZYL_IMPLEMENT_FACTORY(BumpMap)

namespace
{

// Edge lengths, texture-coordinate differences and determinants below this count as zero in the
// tangent computation.
constexpr float DEGENERATE = 1e-5f;
// The colour given to a corner whose tangent cannot be found.
const ColorRGB gs_kDegenerateColor(0.0f, 0.0f, 1.0f);

// The light in the mesh's model space, as a position or a direction.
struct ModelLight
{
    Vector3 m_kValue;
    bool m_bPosition;
};

bool GetModelLight (Light& rkLight, const TriMesh& rkMesh, ModelLight& rkModel)
{
    // Multiplying as v * R applies the transpose of R, which undoes the world rotation.
    const Matrix3& rkRotate = rkMesh.WorldRotate();
    switch (rkLight.GetLightKind())
    {
    case Light::DIRECTIONAL:
        if (const DirectionalLight* pkLight = DynamicCast<DirectionalLight>(&rkLight))
        {
            // Negated so the value points from the surface toward the light.
            rkModel = { (-pkLight->Direction()) * rkRotate, false };
            return true;
        }
        return false;
    case Light::POINT:
    case Light::SPOT:
        if (const PointLight* pkLight = DynamicCast<PointLight>(&rkLight))
        {
            Vector3 kLocal = (pkLight->Location() - rkMesh.WorldTranslate()) * rkRotate;
            // Undoes world = s·R·m + T in reverse order: subtract T, undo R, then divide by s.
            rkModel = { kLocal / rkMesh.WorldScale(), true };
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The unit tangent at corner j of the triangle from the change of its
// texture coordinates along its edges; false for a degenerate corner.
bool ComputeTangent (const Vector3 akP[3], const Vector2 akUV[3], int j, Vector3& rkTangent)
{
    // Both edges leave corner j; e.g. for j = 2 they go to corners 0 and 1.
    int iNext = (j + 1) % 3, iPrev = (j + 2) % 3;
    Vector3 kE1 = akP[iNext] - akP[j];
    Vector3 kE2 = akP[iPrev] - akP[j];
    if (kE1.Length() < DEGENERATE || kE2.Length() < DEGENERATE)
        return false;

    float fDU1 = akUV[iNext].X() - akUV[j].X();
    float fDV1 = akUV[iNext].Y() - akUV[j].Y();
    // When v does not change along the first edge, the tangent (the direction of growing u) is
    // that edge divided by its change in u.
    if (std::fabs(fDV1) < DEGENERATE)
    {
        if (std::fabs(fDU1) < DEGENERATE)
            return false;
        rkTangent = kE1 / fDU1;
        return true;
    }

    float fDU2 = akUV[iPrev].X() - akUV[j].X();
    float fDV2 = akUV[iPrev].Y() - akUV[j].Y();
    // Solves E1 = dU1·T + dV1·B and E2 = dU2·T + dV2·B for T by eliminating B, which gives (dV1·E2
    // - dV2·E1) / det.
    float fDet = fDU2 * fDV1 - fDV2 * fDU1;
    if (std::fabs(fDet) < DEGENERATE)
        return false;
    rkTangent = (fDV1 * kE2 - fDV2 * kE1) / fDet;
    return true;
}

// The light vector at corner j in the corner's tangent frame (rows T, -B,
// N), mapped to a colour.
ColorRGB EncodeCorner (const Vector3 akP[3], const Vector2 akUV[3], int j,
    const Vector3& rkNormal, const ModelLight& rkLight)
{
    Vector3 kTangent;
    if (!ComputeTangent(akP, akUV, j, kTangent))
        return gs_kDegenerateColor;
    // Removes the normal's component so the tangent lies in the vertex's tangent plane; this needs
    // a unit normal.
    kTangent -= rkNormal.Dot(kTangent) * rkNormal;
    kTangent.Normalize();
    // The binormal N × T completes the frame; the encoding below uses its negative as the second
    // axis.
    Vector3 kBinormal = rkNormal.NormalizedCross(kTangent);

    // A point light gives each corner its own direction, while a directional light gives every
    // corner the same one.
    Vector3 kLight = rkLight.m_bPosition ? rkLight.m_kValue - akP[j] : rkLight.m_kValue;
    kLight.Normalize();
    Vector3 kW(kTangent.Dot(kLight), -kBinormal.Dot(kLight), rkNormal.Dot(kLight));
    // Each component maps from -1..1 to 0..1; e.g. a light straight along the normal encodes as
    // (0.5, 0.5, 1).
    return ColorRGB(0.5f * (kW.X() + 1.0f), 0.5f * (kW.Y() + 1.0f), 0.5f * (kW.Z() + 1.0f));
}

}

BumpMap::BumpMap ()
    : Node(1, 1), m_bModulated(false), m_bSavedForceCull(false)
{
}

BumpMap::~BumpMap ()
{
    EffectLinks::GiveBack(m_spkObjects, m_bSavedForceCull);
    // The extra object may be a bump map holding another, and so on.
    LetGo(m_spkExtraObject);
}

void BumpMap::SetObjects (Node* pkObjects)
{
    EffectLinks::ReplaceChild(*this, m_spkObjects, m_bSavedForceCull, pkObjects);
}

void BumpMap::SetExtraObject (Object* pkObject)
{
    m_spkExtraObject = pkObject;
}

void BumpMap::SetTextureState (TextureState* pkState)
{
    m_spkTextureState = pkState;
}

TextureState* BumpMap::GetTextureState () const
{
    return m_spkTextureState;
}

void BumpMap::SetModulatedTextureState (TextureState* pkState)
{
    m_spkModulatedTextureState = pkState;
}

TextureState* BumpMap::GetModulatedTextureState () const
{
    return m_spkModulatedTextureState;
}

void BumpMap::SetLight (Light* pkLight)
{
    m_spkLight = pkLight;
}

Light* BumpMap::GetLight () const
{
    return m_spkLight;
}

void BumpMap::SetAlphaState (AlphaState* pkState)
{
    m_spkAlphaState = pkState;
}

AlphaState* BumpMap::GetAlphaState () const
{
    return m_spkAlphaState;
}

TextureState* BumpMap::GetEffectTextureState () const
{
    // The modulated flag, which is saved and loaded with the node, chooses which texture state the
    // effect uses.
    return m_bModulated ? m_spkModulatedTextureState : m_spkTextureState;
}

void BumpMap::Draw (Renderer& rkRenderer)
{
    // The renderer's pass runs while the objects are given back, and they are held again once it
    // returns.
    EffectLinks::GiveBack(m_spkObjects, m_bSavedForceCull);
    rkRenderer.DrawBumpMap(this);
    EffectLinks::HoldAgain(m_spkObjects);
}

void BumpMap::ComputeWorldBound ()
{
    // With no objects set, the world bound keeps its previous value.
    if (m_spkObjects)
        m_kWorldBound = m_spkObjects->WorldBound();
}

void BumpMap::EncodeLightVectors (TriMesh* pkMesh) const
{
    // A null mesh leaves every array null, so the one check below covers it.
    ColorRGB* akColor = pkMesh ? pkMesh->Colors() : nullptr;
    const Vector3* akNormal = pkMesh ? pkMesh->Normals() : nullptr;
    const Vector2* akUV = pkMesh ? pkMesh->Textures0() : nullptr;
    ModelLight kLight;
    // Nothing is written when the mesh lacks colours, normals or texture coordinates, when no
    // light is set, or when the light is not a directional, point or spot light of the matching
    // class.
    if (!akColor || !akNormal || !akUV || !m_spkLight
    ||  !GetModelLight(*m_spkLight, *pkMesh, kLight))
    {
        return;
    }

    const Vector3* akVertex = pkMesh->Vertices();
    // Black marks a vertex that has not been encoded yet.
    for (int i = 0; i < pkMesh->VertexQuantity(); i++)
        akColor[i] = ColorRGB::BLACK;

    const int* aiIndex = pkMesh->TriangleIndices();
    for (int t = 0; t < pkMesh->TriangleQuantity(); t++)
    {
        const int* aiCorner = aiIndex + 3 * t;
        // Copies of the triangle's three corners, indexed 0 to 2, let ComputeTangent address a
        // corner by its place in the triangle.
        const Vector3 akP[3] = { akVertex[aiCorner[0]], akVertex[aiCorner[1]],
            akVertex[aiCorner[2]] };
        const Vector2 akCornerUV[3] = { akUV[aiCorner[0]], akUV[aiCorner[1]],
            akUV[aiCorner[2]] };
        for (int j = 0; j < 3; j++)
        {
            // A vertex shared by several triangles takes the first one's.
            int i = aiCorner[j];
            if (akColor[i] == ColorRGB::BLACK)
                akColor[i] = EncodeCorner(akP, akCornerUV, j, akNormal[i], kLight);
        }
    }
}

EffectLinks::Row BumpMap::GetLinks () const
{
    // This is the stream order as well: objects, extra object, texture state, modulated texture
    // state, light, alpha state; StreamLink and TakeHeldLinks use the same indices.
    return { m_spkObjects, m_spkExtraObject, m_spkTextureState, m_spkModulatedTextureState,
        m_spkLight, m_spkAlphaState };
}

Object* BumpMap::FindByName (const char* acName)
{
    Object* pkFound = Node::FindByName(acName);
    // The search starts at link 1 and skips the objects, which are set as a child and so fall
    // within Node's own search.
    return pkFound ? pkFound : EffectLinks::FindIn(GetLinks(), 1, acName);
}

void BumpMap::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Node::CollectByName(acName, rkObjects);
    EffectLinks::CollectIn(GetLinks(), 1, acName, rkObjects);
}

void BumpMap::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLoad(rkStream, pkLink);
    // Read in the order StreamSave writes them: Node's data, the flag, then the six links.
    rkStream.ReadBool(m_bModulated);
    for (int i = 0; i < LINK_QUANTITY; i++)
        rkStream.ReadLink(pkLink);
}

void BumpMap::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Node::StreamLink(rkStream, pkLink);
    // Once an earlier error has occurred, no links are resolved.
    if (rkStream.HasError())
        return;
    // In record order: the elements of a braced list are evaluated in turn.
    rkStream.DeferHeldLinks(this, {
        rkStream.ResolveOwnChild<Node>(pkLink),
        rkStream.ResolveLink<Object>(pkLink),
        rkStream.ResolveLink<TextureState>(pkLink),
        rkStream.ResolveLink<TextureState>(pkLink),
        rkStream.ResolveLink<Light>(pkLink),
        rkStream.ResolveLink<AlphaState>(pkLink) });
}

void BumpMap::TakeHeldLinks (Object* const* apkLinks)
{
    // Indices follow GetLinks' order; each cast relies on StreamLink having resolved that slot
    // with the matching type.
    m_spkExtraObject = apkLinks[1];
    m_spkTextureState = static_cast<TextureState*>(apkLinks[2]);
    m_spkModulatedTextureState = static_cast<TextureState*>(apkLinks[3]);
    m_spkLight = static_cast<Light*>(apkLinks[4]);
    m_spkAlphaState = static_cast<AlphaState*>(apkLinks[5]);
    // The objects go through Replace with the saved force-cull flag rather than by plain
    // assignment.
    EffectLinks::Replace(m_spkObjects, m_bSavedForceCull, static_cast<Node*>(apkLinks[0]));
}

bool BumpMap::StreamRegister (Stream& rkStream) const
{
    if (!Node::StreamRegister(rkStream))
        return false;
    // The links are registered only when Node's own registration returns true.
    EffectLinks::RegisterIn(GetLinks(), rkStream);
    return true;
}

void BumpMap::StreamSave (Stream& rkStream) const
{
    Node::StreamSave(rkStream);
    rkStream.WriteBool(m_bModulated);
    EffectLinks::SaveLinks(*this, GetLinks(), rkStream);
}

int BumpMap::GetMemorySize () const
{
    return Node::GetMemorySize() + (int)(sizeof(BumpMap) - sizeof(Node));
}

int BumpMap::GetDiskSize () const
{
    // One byte for the flag and one int for each link.
    return Node::GetDiskSize() + 1 + LINK_QUANTITY * (int)sizeof(int);
}

TextTree* BumpMap::PrintTree () const
{
    EffectLinks::Row kLinks = GetLinks();
    // One child beyond the links that are present.
    TextTree* pkTree = new TextTree(2, 0, 1 + EffectLinks::CountPresent(kLinks), 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatBool("modulated =", m_bModulated));
    EffectLinks::AddTrees(*this, pkTree, kLinks);
    return pkTree;
}

}
