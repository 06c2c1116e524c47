#include "ZylObject.h"
#include "ZylController.h"
#include "ZylFactoryMap.h"
#include "ZylNameSearch.h"
#include "ZylPrintMarks.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include "ZylWeakLinks.h"
#include <cstring>

namespace Zyl
{

const TypeRecord Object::ms_kTypeRecord("TavObject", nullptr);
ZYL_IMPLEMENT_NULL_FACTORY(Object)

unsigned int Object::ms_uiNextObjectID = 0;
int Object::ms_iLiveObjects = 0;

// GetMemorySize reports the size of an instance: the visit word fits in
// the padding that the count and the ID used to leave apart.
static_assert(sizeof(void*) != 8 || sizeof(Object) == 40,
    "an object keeps its size on 64-bit platforms");
// A pointer to an object leaves its low bit to the visit word.
static_assert(alignof(Object) > 1, "objects leave the low bit of their address free");

namespace
{

// The release under way on this thread: the first object waiting for it
// (the others follow through the visit words) and whether one is under
// way at all; the list may be empty while the last object taken from it
// dies. Plain values, so that a release works at any point of a thread's
// or the program's life, thread_local and static destructors included.
thread_local Object* gs_pkFirstWaiting = nullptr;
thread_local bool gs_bReleasing = false;

}

Object::Object ()
    : m_iRefCount(0), m_uiObjectID(ms_uiNextObjectID++), m_acName(nullptr)
{
    ms_iLiveObjects++;
}

Object::~Object ()
{
    // Controllers that outlive this object must not refer to it.
    for (Controller* pkAt = m_spkFirstController; pkAt; pkAt = pkAt->GetNext())
        pkAt->ForgetObject();
    LetGo(m_spkFirstController);
    // Nor may the plain links that others hold to it.
    WeakLinks::TargetDies(this);
    delete[] m_acName;
    ms_iLiveObjects--;
}

const TypeRecord& Object::GetTypeRecord () const
{
    return ms_kTypeRecord;
}

void Object::RemoveReference ()
{
    if (--m_iRefCount == 0)
        delete this;
}

void Object::SetName (const char* acName)
{
    // Copy first: the new name may be the old one.
    char* acCopy = nullptr;
    if (acName)
    {
        size_t uiLength = std::strlen(acName);
        acCopy = new char[uiLength + 1];
        std::memcpy(acCopy, acName, uiLength + 1);
    }
    delete[] m_acName;
    m_acName = acCopy;
}

bool Object::IsDerivedFrom (const TypeRecord& rkType) const
{
    return GetTypeRecord().IsDerivedFrom(rkType);
}

void Object::ReleaseInTurn (Object* pkLast)
{
    pkLast->m_kVisit.Wait(gs_pkFirstWaiting);
    gs_pkFirstWaiting = pkLast;
    if (gs_bReleasing)
        return;
    gs_bReleasing = true;
    while (gs_pkFirstWaiting)
    {
        // Out of the list before it may die: its destructor adds to the list.
        Object* pkNext = gs_pkFirstWaiting;
        gs_pkFirstWaiting = pkNext->m_kVisit.StopWaiting();
        pkNext->RemoveReference();
    }
    gs_bReleasing = false;
}

Object* Object::DynamicCastTo (const TypeRecord& rkType)
{
    return IsDerivedFrom(rkType) ? this : nullptr;
}

bool Object::AttachController (Controller* pkController)
{
    if (!pkController || pkController->GetObject() || pkController->GetNext())
        return false;
    pkController->SetObject(this);
    pkController->SetNext(m_spkFirstController);
    m_spkFirstController = pkController;
    return true;
}

Controller* Object::GetFirstController () const
{
    return m_spkFirstController;
}

bool Object::NameMatches (const char* acName) const
{
    // Most names differ from the one searched for in their first byte,
    // which is compared before the call.
    return m_acName && acName && m_acName[0] == acName[0] && std::strcmp(m_acName, acName) == 0;
}

Object* Object::FindByName (const char* acName)
{
    NameSearch::Begin(this);
    return NameMatches(acName) ? this : nullptr;
}

void Object::CollectByName (const char* acName, std::vector<Object*>& rkObjects)
{
    NameSearch::Begin(this);
    if (NameMatches(acName))
        rkObjects.push_back(this);
}

void Object::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    // The type name has been read by the stream to choose the factory.
    int iLinkID = 0;
    rkStream.Read(iLinkID);
    if (!rkStream.HasError() && (iLinkID == 0 || !rkStream.InsertInMap(iLinkID, pkLink)))
        rkStream.SetError("object link ID that is zero or taken");

    char* acName = nullptr;
    rkStream.ReadString(acName);
    delete[] m_acName;
    m_acName = acName;

    rkStream.ReadLink(pkLink);
}

void Object::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    rkStream.DeferFirstController(this, rkStream.ResolveLink<Controller>(pkLink));
}

bool Object::StreamRegister (Stream& rkStream) const
{
    if (!rkStream.RegisterObject(this))
        return false;
    rkStream.RegisterLink(m_spkFirstController);
    return true;
}

void Object::StreamSave (Stream& rkStream) const
{
    rkStream.WriteString(GetTypeRecord().GetName());
    rkStream.Write(rkStream.GetLinkID(this));
    rkStream.WriteString(m_acName);
    rkStream.WriteLink(m_spkFirstController);
    rkStream.DeferFirstController(this, m_spkFirstController);
}

int Object::GetMemorySize () const
{
    return (int)sizeof(Object) + (m_acName ? (int)std::strlen(m_acName) + 1 : 0);
}

int Object::GetDiskSize () const
{
    return Stream::GetStringDiskSize(GetTypeRecord().GetName())
        + (int)sizeof(int)
        + Stream::GetStringDiskSize(m_acName)
        + (int)sizeof(int);
}

TextTree* Object::PrintTree () const
{
    PrintMarks::Mark(this);
    TextTree* pkTree = new TextTree(4, 0, m_spkFirstController ? 1 : 0, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, m_acName));
    pkTree->SetText(1, FormatPointer("this =", this));
    pkTree->SetText(2, FormatUnsigned("ID   =", m_uiObjectID));
    pkTree->SetText(3, FormatUnsigned("refs =", (unsigned int)m_iRefCount));
    if (m_spkFirstController)
    {
        int iCount = 0;
        for (Controller* pkAt = m_spkFirstController; pkAt; pkAt = pkAt->GetNext())
            iCount++;
        TextTree* pkList = new TextTree(1, 0, iCount, 0);
        pkList->SetText(0, DuplicateText("controllers"));
        int i = 0;
        for (Controller* pkAt = m_spkFirstController; pkAt; pkAt = pkAt->GetNext())
            pkList->SetChild(i++, PrintMarks::TreeOf(pkAt));
        pkTree->SetChild(0, pkList);
    }
    return pkTree;
}

}
