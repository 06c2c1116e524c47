/*
 * Keeps one tree's billboard and burn stage. The constructor builds a billboard for each stage
 * only to keep its texture state, then builds the one billboard that is shown. Burn attaches the
 * next stage's state to that billboard's quad. Attaching and detaching add it to or remove it from
 * a parent node, and m_bAttached keeps either from happening twice.
 */
#include "Tree.h"
#include "BillboardBuilder.h"
#include "Terrain.h"
#include "ZylMath.h"

namespace Zyl
{

namespace
{

// The node under a tree billboard that holds the quad and its states.
Spatial* QuadHolder (BillboardNode* pkBillboard)
{
    return pkBillboard->GetChildAt(0);
}

SmartPointer<BillboardNode> BuildBillboard (int iStage)
{
    SmartPointer<BillboardNode> spkBillboard = CreateTreeBillboard(nullptr, iStage, true);
    spkBillboard->UpdateStates(nullptr);
    return spkBillboard;
}

}

Tree::Tree (Terrain* pkTerrain)
    : m_bAttached(false),
      m_pkTerrain(pkTerrain),
      m_kPosition(Vector3::ZERO),
      m_iStage(0),
      m_bBurnFlag(false)
{
    for (int iStage = 0; iStage < STAGE_QUANTITY; iStage++)
    {
        SmartPointer<BillboardNode> spkStage = BuildBillboard(iStage);
        // The stage billboard is released at the end of each pass; only its texture state lives
        // on, held by the array.
        m_aspkStageState[iStage] = DynamicCast<TextureState>(
            QuadHolder(spkStage)->FindRenderState(RenderState::TEXTURE));
    }
    // The shown billboard starts with the stage-0 picture, matching m_iStage.
    m_spkBillboard = BuildBillboard(0);
}

Tree::~Tree () = default;

Vector3* Tree::GetPosition ()
{
    return &m_kPosition;
}

void Tree::SetPosition (const Vector3& rkPosition)
{
    m_kPosition = rkPosition;
}

void Tree::Update (double)
{
}

void Tree::Detach (SmartPointer<Node> spkParent)
{
    if (m_bAttached)
    {
        spkParent->RemoveChild(m_spkBillboard);
        m_bAttached = false;
    }
}

void Tree::AttachNew (SmartPointer<Node> spkParent, SmartPointer<Camera> spkCamera)
{
    // AttachNew and Attach do the same thing for a tree.
    AttachBillboard(spkParent, spkCamera);
}

void Tree::Attach (SmartPointer<Node> spkParent, SmartPointer<Camera> spkCamera)
{
    AttachBillboard(spkParent, spkCamera);
}

void Tree::AttachBillboard (SmartPointer<Node> spkParent, SmartPointer<Camera> spkCamera)
{
    if (m_bAttached)
        return;
    m_spkBillboard->SetCamera(spkCamera);
    // The quad is built in the XY plane; a quarter turn about X stands it up
    // in the Z-up world.
    m_spkBillboard->LocalRotate() = Matrix3(Vector3::UNIT_X, Math::HALF_PI);
    m_spkBillboard->LocalTranslate() = m_kPosition;
    spkParent->AddChild(m_spkBillboard);
    m_bAttached = true;
}

void Tree::Burn (bool bStep)
{
    // A caller that flips bStep on each spread pass advances one stage per pass, and repeating a
    // value does nothing. Example: flag false, Burn(true) gives stage 1, Burn(true) again is
    // ignored, Burn(false) gives stage 2.
    if (bStep == m_bBurnFlag || IsBurnedOut())
        return;
    m_iStage++;
    m_bBurnFlag = bStep;
    // Attaching the next stage's shared state changes the picture; the states are then updated, as
    // after building.
    QuadHolder(m_spkBillboard)->AttachRenderState(m_aspkStageState[m_iStage]);
    m_spkBillboard->UpdateStates(nullptr);
    // Only the step into stage 8 gets here with IsBurnedOut true, so each tree lowers the
    // terrain's count once.
    if (IsBurnedOut() && m_pkTerrain)
        m_pkTerrain->DecLiveTrees();
}

bool Tree::IsBurnedOut () const
{
    return m_iStage == BURNED_OUT_STAGE;
}

TextureState* Tree::StageState (int i) const
{
    return i >= 0 && i < STAGE_QUANTITY ? m_aspkStageState[i] : nullptr;
}

}
