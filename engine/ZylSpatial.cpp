/*
 * Base scene element with local and world transforms, a world bound, a parent pointer and a linked
 * list of render states, at most one per kind. UpdateSpatial runs controllers, composes the world
 * transform from the parent's and recomputes the bound. When the element started the update, it
 * also refreshes every ancestor's bound. A state pass pushes the path's states onto a
 * RenderStateStack, applies the stack below and pops them again. RenderStateStack's change count
 * lets a pass from outside be skipped when nothing has changed since the last one.
 */
#include "ZylPrintMarks.h"
#include "ZylSpatial.h"
#include "ZylCamera.h"
#include "ZylController.h"
#include "ZylFactoryMap.h"
#include "ZylNameSearch.h"
#include "ZylRenderer.h"
#include "ZylRenderStateStack.h"
#include "ZylStream.h"
#include "ZylTextTree.h"

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(Spatial, Object)
ZYL_IMPLEMENT_NULL_FACTORY(Spatial)

Spatial::Spatial ()
    : m_pkParent(nullptr), m_kLocalRotate(Matrix3::IDENTITY),
      m_kLocalTranslate(Vector3::ZERO), m_fLocalScale(1.0f),
      m_kWorldRotate(Matrix3::IDENTITY), m_kWorldTranslate(Vector3::ZERO),
      m_fWorldScale(1.0f), m_bForceCull(false), m_pkStateList(nullptr), m_ulStatesPassed(0),
      m_iParentSlots(0)
{
}

Spatial::~Spatial ()
{
    DetachAllRenderStates();
}

SmartPointer<RenderState> Spatial::AttachRenderState (RenderState* pkState)
{
    // A null state changes nothing and returns null.
    if (!pkState)
        return nullptr;
    // Counted before the list changes, so a cached state pass on any element is seen as out of
    // date.
    RenderStateStack::CountInputChange();
    for (StateNode* pkNode = m_pkStateList; pkNode; pkNode = pkNode->m_pkNext)
    {
        // A state of the same kind is replaced in place and the old one returned. A new kind goes
        // to the head of the list, so the list never holds two states of one kind.
        if (pkNode->m_spkState->GetStateKind() == pkState->GetStateKind())
        {
            SmartPointer<RenderState> spkOld = pkNode->m_spkState;
            pkNode->m_spkState = pkState;
            return spkOld;
        }
    }
    m_pkStateList = new StateNode{ pkState, m_pkStateList };
    return nullptr;
}

SmartPointer<RenderState> Spatial::FindRenderState (RenderState::StateKind eKind) const
{
    for (StateNode* pkNode = m_pkStateList; pkNode; pkNode = pkNode->m_pkNext)
    {
        if (pkNode->m_spkState->GetStateKind() == eKind)
            return pkNode->m_spkState;
    }
    return nullptr;
}

void Spatial::DetachAllRenderStates ()
{
    // Any state pass cached by an element no longer counts as current after this.
    RenderStateStack::CountInputChange();
    while (m_pkStateList)
    {
        StateNode* pkNode = m_pkStateList;
        m_pkStateList = pkNode->m_pkNext;
        delete pkNode;
    }
}

int Spatial::GetRenderStateQuantity () const
{
    int iQuantity = 0;
    for (StateNode* pkNode = m_pkStateList; pkNode; pkNode = pkNode->m_pkNext)
        iQuantity++;
    return iQuantity;
}

// The base class records no hits for a ray.
void Spatial::PickRay (const Vector3&, const Vector3&, std::vector<PickRecord*>&)
{
}

void Spatial::UpdateWorldTransform (float fTime)
{
    // The controllers of the attached states run first; what they return
    // has no bearing on this element's transform.
    for (StateNode* pkNode = m_pkStateList; pkNode; pkNode = pkNode->m_pkNext)
    {
        for (Controller* pkController = pkNode->m_spkState->GetFirstController();
             pkController; pkController = pkController->GetNext())
        {
            pkController->Update(fTime);
        }
    }

    // Every controller of the element runs, even after one that set the
    // world transform itself.
    bool bSetByController = false;
    for (Controller* pkController = GetFirstController(); pkController;
         pkController = pkController->GetNext())
    {
        if (pkController->Update(fTime))
            bSetByController = true;
    }
    // A true return from any controller skips the composition from local values below.
    // SkinController::Update, for one, returns true after setting an identity transform.
    if (bSetByController)
        return;

    if (m_pkParent)
    {
        // Composes with the parent's world transform. With parent scale 2, no rotation and
        // translate (10,0,0), a local translate of (1,0,0) gives a world translate of (12,0,0).
        m_fWorldScale = m_pkParent->m_fWorldScale * m_fLocalScale;
        m_kWorldRotate = m_pkParent->m_kWorldRotate * m_kLocalRotate;
        m_kWorldTranslate = m_pkParent->m_kWorldTranslate
            + m_pkParent->m_fWorldScale * (m_pkParent->m_kWorldRotate * m_kLocalTranslate);
    }
    else
    {
        m_fWorldScale = m_fLocalScale;
        m_kWorldRotate = m_kLocalRotate;
        m_kWorldTranslate = m_kLocalTranslate;
    }
}

void Spatial::UpdateSpatial (float fTime, bool bInitiator)
{
    UpdateWorldTransform(fTime);
    // The bound follows the new transform. Only the element the update started from refreshes its
    // ancestors' bounds.
    ComputeWorldBound();
    if (bInitiator)
        RefreshBoundsToRoot();
}

void Spatial::RefreshBoundsToRoot ()
{
    // Walks from the nearest parent up, so each ancestor's bound is recomputed after its child's.
    for (Spatial* pkAncestor = m_pkParent; pkAncestor; pkAncestor = pkAncestor->m_pkParent)
        pkAncestor->ComputeWorldBound();
}

void Spatial::PushOwnStates (RenderStateStack* pkStack) const
{
    for (StateNode* pkNode = m_pkStateList; pkNode; pkNode = pkNode->m_pkNext)
        pkStack->Push(pkNode->m_spkState);
}

void Spatial::PopOwnStates (RenderStateStack* pkStack) const
{
    for (StateNode* pkNode = m_pkStateList; pkNode; pkNode = pkNode->m_pkNext)
        pkStack->Pop(pkNode->m_spkState);
}

void Spatial::UpdateStates (RenderStateStack* pkStack)
{
    // A stack comes from a parent's pass. Without one, the pass starts here and gathers the states
    // on the path from the root.
    if (pkStack)
        PassStates(pkStack);
    else
        PassStatesFromOutside();
}

void Spatial::PassStates (RenderStateStack* pkStack)
{
    // Own states go on top for the subtree and come off afterwards, so the caller's stack is as it
    // was before.
    PushOwnStates(pkStack);
    ApplyStateStack(pkStack);
    PopOwnStates(pkStack);
}

void Spatial::PassStatesFromOutside ()
{
    // Nothing the pass reads has changed since this element's last pass,
    // and no other pass has run since: every geometry below holds what the
    // pass would give it.
    if (m_ulStatesPassed != 0 && m_ulStatesPassed == RenderStateStack::InputChanges())
        return;
    // Passes from other elements no longer know what this one gives.
    RenderStateStack::CountInputChange();
    // Read after this pass's own change, so that change is part of what the pass records.
    unsigned long long ulPassing = RenderStateStack::InputChanges();

    // From outside the tree: one stack for the whole subtree, holding the
    // states of the path from the root down to this element. It lives on
    // the call stack: no heap memory comes and goes with each pass.
    RenderStateStack kNewStack(RenderStateStack::PassFromOutside{});
    // The root's states go in first and this element's last, so the nearest state of a kind sits
    // on top. PopStatesToRoot takes them off in the reverse order.
    PushStatesFromRoot(&kNewStack);
    ApplyStateStack(&kNewStack);
    PopStatesToRoot(&kNewStack);
    // A change made while the pass ran may not have reached every geometry.
    m_ulStatesPassed = RenderStateStack::InputChanges() == ulPassing ? ulPassing : 0;
}

void Spatial::PushStatesFromRoot (RenderStateStack* pkStack)
{
    if (m_pkParent)
        m_pkParent->PushStatesFromRoot(pkStack);
    PushOwnStates(pkStack);
}

void Spatial::PopStatesToRoot (RenderStateStack* pkStack)
{
    PopOwnStates(pkStack);
    if (m_pkParent)
        m_pkParent->PopStatesToRoot(pkStack);
}

void Spatial::DrawIfVisible (Renderer& rkRenderer)
{
    if (m_bForceCull)
        return;
    // spkCamera is declared before kSaved, so it is destroyed only after the mask has been
    // restored.
    SmartPointer<Camera> spkCamera = rkRenderer.GetCamera();
    if (!spkCamera)
        return;

    // The planes this bound lies wholly inside are cleared for the subtree
    // only; siblings are tested against every plane active for the parent,
    // and so is the next draw when an exception ends this one.
    struct SavedMask
    {
        Camera& m_rkCamera;
        unsigned int m_uiMask;
        ~SavedMask () { m_rkCamera.ActivePlaneMask() = m_uiMask; }
    } kSaved = { *spkCamera, spkCamera->ActivePlaneMask() };
    if (!spkCamera->IsCulled(m_kWorldBound))
        Draw(rkRenderer);
}

Object* Spatial::FindByName (const char* acName)
{
    Object* pkFound = Object::FindByName(acName);
    // The states are searched in list order, and only while nothing has been found.
    for (StateNode* pkNode = m_pkStateList; pkNode && !pkFound; pkNode = pkNode->m_pkNext)
        pkFound = NameSearch::Find(pkNode->m_spkState, acName);
    return pkFound;
}

void Spatial::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    Object::CollectByName(acName, rkObjects);
    for (StateNode* pkNode = m_pkStateList; pkNode; pkNode = pkNode->m_pkNext)
        NameSearch::Collect(pkNode->m_spkState, acName, rkObjects);
}

void Spatial::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLoad(rkStream, pkLink);
    rkStream.Read(m_kLocalRotate);
    rkStream.Read(m_kLocalTranslate);
    rkStream.Read(m_fLocalScale);

    // The list entries stay empty until the link step; their order is the
    // order of the link IDs.
    int iQuantity = 0;
    rkStream.ReadCount(iQuantity, (int)sizeof(int));
    // The list grows here, so any cached state pass is marked out of date.
    RenderStateStack::CountInputChange();
    for (int i = 0; i < iQuantity; i++)
    {
        rkStream.ReadLink(pkLink);
        // Entries go on at the head, and their states stay null until StreamLink.
        m_pkStateList = new StateNode{ nullptr, m_pkStateList };
    }
}

void Spatial::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Object::StreamLink(rkStream, pkLink);
    RenderStateStack::CountInputChange();
    for (StateNode* pkNode = m_pkStateList; pkNode; pkNode = pkNode->m_pkNext)
    {
        RenderState* pkState = rkStream.ResolveLink<RenderState>(pkLink);
        // A resolve error ends linking at once and leaves the later entries null.
        if (rkStream.HasError())
            return;
        if (!pkState)
        {
            rkStream.SetError("render state list with an empty entry");
            return;
        }
        // Only the entries before pkNode are linked so far, so only they are compared. A null
        // state or a repeated kind stops linking with an error.
        for (StateNode* pkLinked = m_pkStateList; pkLinked != pkNode; pkLinked = pkLinked->m_pkNext)
        {
            if (pkLinked->m_spkState->GetStateKind() == pkState->GetStateKind())
            {
                rkStream.SetError("render state list with two states of one kind");
                return;
            }
        }
        pkNode->m_spkState = pkState;
    }
}

bool Spatial::StreamRegister (Stream& rkStream) const
{
    if (!Object::StreamRegister(rkStream))
        return false;
    for (StateNode* pkNode = m_pkStateList; pkNode; pkNode = pkNode->m_pkNext)
        rkStream.RegisterLink(pkNode->m_spkState);
    return true;
}

void Spatial::StreamSave (Stream& rkStream) const
{
    Object::StreamSave(rkStream);
    rkStream.Write(m_kLocalRotate);
    rkStream.Write(m_kLocalTranslate);
    rkStream.Write(m_fLocalScale);
    // The count is taken from the list, so it matches the number of links written below.
    rkStream.Write(GetRenderStateQuantity());
    for (StateNode* pkNode = m_pkStateList; pkNode; pkNode = pkNode->m_pkNext)
        rkStream.WriteLink(pkNode->m_spkState);
}

int Spatial::GetMemorySize () const
{
    return Object::GetMemorySize() + (int)(sizeof(Spatial) - sizeof(Object))
        + GetRenderStateQuantity() * (int)sizeof(StateNode);
}

int Spatial::GetDiskSize () const
{
    // Rotate, translate and scale, then the state count and one int for each state link.
    return Object::GetDiskSize() + (int)(sizeof(Matrix3) + sizeof(Vector3) + sizeof(float))
        + (int)sizeof(int) + GetRenderStateQuantity() * (int)sizeof(int);
}

TextTree* Spatial::PrintTree () const
{
    // Nine text lines, plus one child for the Object part and one for each attached state.
    TextTree* pkTree = new TextTree(9, 0, 1 + GetRenderStateQuantity(), 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatMatrix("local rotate =", m_kLocalRotate));
    pkTree->SetText(2, FormatVector("local translate =", m_kLocalTranslate));
    pkTree->SetText(3, FormatFloat("local scale =", m_fLocalScale));
    pkTree->SetText(4, FormatMatrix("world rotate =", m_kWorldRotate));
    pkTree->SetText(5, FormatVector("world translate =", m_kWorldTranslate));
    pkTree->SetText(6, FormatFloat("world scale =", m_fWorldScale));
    pkTree->SetText(7, FormatSphere("world bound =", m_kWorldBound));
    pkTree->SetText(8, FormatBool("force cull =", m_bForceCull));
    pkTree->SetChild(0, Object::PrintTree());
    int i = 1;
    for (StateNode* pkNode = m_pkStateList; pkNode; pkNode = pkNode->m_pkNext)
        pkTree->SetChild(i++, PrintMarks::TreeOf(pkNode->m_spkState));
    return pkTree;
}

}
