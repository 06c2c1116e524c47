#include "ZylStream.h"
#include "ZylController.h"
#include "ZylConvexRegion.h"
#include "ZylFactoryMap.h"
#include "ZylImage.h"
#include "ZylNode.h"
#include "ZylThreadSpare.h"
#include "ZylTriMesh.h"
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <unordered_set>

namespace Zyl
{

namespace
{

// The kinds of arrays a thread keeps for its next save or load: a save or
// load fills arrays of a few words per record, which the allocator hands
// fresh from the system where they are large, each page costing a fault
// on its first touch.
struct SpareRecords;
struct SpareLinkIDs;
struct SpareRecordByID;
struct SpareTrees;
struct SpareParents;

}

Stream::Stream ()
    : m_kVersion(CURRENT), m_iBufferSize(0), m_iBufferNext(0), m_kSaveIDs(m_kOrdered),
      m_bRegistering(false),
      m_iLinking(-1), m_bSaving(false), m_bSavedIDs(false), m_bPortalLinks(false),
      m_acRecordFault(nullptr), m_acLinkFault(nullptr),
      m_lUpdateSteps(0), m_lUnstoredBytes(0), m_lDoorwaySteps(0), m_lSharedMeshElements(0)
{
}

Stream::~Stream ()
{
    RemoveAll();
}

void Stream::RemoveAll ()
{
    m_kTopLevel.clear();
    ClearMaps();
    m_kError.clear();
}

void Stream::ClearMaps ()
{
    ClearChecks();
    m_kLoaded.clear();
    m_kOrdered.clear();
    m_kSaveIDs.Clear();
}

void Stream::ClearChecks ()
{
    ThreadSpare::Keep<SpareRecords>(m_kRecords);
    ThreadSpare::Keep<SpareLinkIDs>(m_kLinkIDs);
    ThreadSpare::Keep<SpareRecordByID>(m_kRecordByID);
    m_kRecordByOtherID.clear();
    m_kControllerLinks.clear();
    m_kWithControllerLinks.clear();
    m_kControllers.clear();
    m_kHeldLinks.clear();
    m_kHeldTargets.clear();
    m_kParentless.clear();
    ThreadSpare::Keep<SpareTrees>(m_kTrees);
    ThreadSpare::Keep<SpareParents>(m_kParents);
    m_acRecordFault = nullptr;
    m_acLinkFault = nullptr;
    m_lUpdateSteps = 0;
    m_lUnstoredBytes = 0;
    std::vector<int>().swap(m_kPlaces);
    m_lDoorwaySteps = 0;
    m_lSharedMeshElements = 0;
    m_kHeldMeshes.clear();
    m_kFileFolders.clear();
    m_iLinking = -1;
    m_bSaving = false;
    m_bSavedIDs = false;
    m_bPortalLinks = false;
}

void Stream::SetError (const char* acMessage)
{
    if (m_kError.empty())
        m_kError = acMessage;
}

void Stream::Allocate (int iSize)
{
    m_acBuffer.reset(new char[iSize > 0 ? iSize : 1]);
    m_iBufferSize = iSize;
    m_iBufferNext = 0;
}

void Stream::CopyOut (void* pvDestination, int iBytes)
{
    std::memcpy(pvDestination, m_acBuffer.get() + m_iBufferNext, (size_t)iBytes);
    m_iBufferNext += iBytes;
}

void Stream::CopyIn (const void* pvSource, int iBytes)
{
    std::memcpy(m_acBuffer.get() + m_iBufferNext, pvSource, (size_t)iBytes);
    m_iBufferNext += iBytes;
}

void Stream::ReadBool (bool& rbValue)
{
    unsigned char ucValue = 0;
    Read(ucValue);
    rbValue = (ucValue != 0);
}

void Stream::WriteBool (bool bValue)
{
    unsigned char ucValue = bValue ? 1 : 0;
    Write(ucValue);
}

void Stream::ReadString (char*& racText)
{
    racText = nullptr;
    int iLength = 0;
    ReadCount(iLength, 1);
    if (iLength < 1)
        return;
    racText = new char[iLength + 1];
    Read(iLength, racText);
    racText[iLength] = 0;
}

std::string_view Stream::ReadTypeName ()
{
    // Looked up where it lies in the buffer: a record's type needs no copy.
    // Like any text read, it ends at a zero byte.
    int iLength = 0;
    ReadCount(iLength, 1);
    if (HasError())
        return std::string_view();
    std::string_view kName(m_acBuffer.get() + m_iBufferNext, (size_t)iLength);
    m_iBufferNext += iLength;
    return kName.substr(0, kName.find('\0'));
}

void Stream::WriteString (const char* acText)
{
    int iLength = acText ? (int)std::strlen(acText) : 0;
    Write(iLength);
    if (iLength > 0)
        Write(iLength, acText);
}

int Stream::GetStringDiskSize (const char* acText)
{
    return (int)sizeof(int) + (acText ? (int)std::strlen(acText) : 0);
}

void Stream::ReadCount (int& riCount, int iElementSize)
{
    riCount = 0;
    int iCount = 0;
    Read(iCount);
    if (HasError())
        return;
    if (iCount < 0 || (long long)iCount * (long long)iElementSize > BytesLeft())
    {
        SetError("count outside what the stream can hold");
        return;
    }
    riCount = iCount;
}

void Stream::ReadLink (LinkRecord* pkLink)
{
    int iLinkID = 0;
    Read(iLinkID);
    pkLink->AddID(iLinkID);
}

void Stream::ReadPortalLink (LinkRecord* pkLink)
{
    int iLinkID = 0;
    Read(iLinkID);
    pkLink->AddID(iLinkID);
    pkLink->MarkPortalLink();
    m_bPortalLinks = true;
}

void Stream::ReadWeakLink (LinkRecord* pkLink)
{
    int iLinkID = 0;
    Read(iLinkID);
    pkLink->AddID(iLinkID);
    pkLink->MarkWeakLink();
}

void Stream::ReadLinks (int iCount, LinkRecord* pkLink)
{
    if (HasError() || iCount <= 0)
        return;
    if ((long long)iCount * (long long)sizeof(int) > BytesLeft())
    {
        SetError("read past the end of the stream");
        return;
    }
    // In one copy: a node may have millions of empty slots, and each should
    // cost no more than its copy.
    size_t uiFirst = m_kLinkIDs.size();
    m_kLinkIDs.resize(uiFirst + (size_t)iCount);
    CopyOut(m_kLinkIDs.data() + uiFirst, iCount * (int)sizeof(int));
    pkLink->m_uiEnd = (unsigned int)m_kLinkIDs.size();
}

int Stream::WriteLinkID (const Object* pkObject)
{
    // Empty links are written as they come: a node may have millions of
    // empty slots.
    int iLinkID = pkObject ? GetLinkID(pkObject) : 0;
    if (pkObject && iLinkID == 0)
        SetError("link to an object that was not registered");
    Write(iLinkID);
    return iLinkID;
}

int Stream::WriteKeptLink (const Object* pkObject)
{
    // The record being saved keeps its links, but for empty ones, which the
    // checks pass.
    int iLinkID = WriteLinkID(pkObject);
    if (iLinkID == 0 || !m_bSaving)
        return -1;
    m_kRecords[(size_t)m_iLinking].AddID(iLinkID);
    return iLinkID - 1;
}

void Stream::WriteLink (const Object* pkObject)
{
    WriteKeptLink(pkObject);
}

void Stream::WritePortalLink (const Object* pkRegion)
{
    if (WriteKeptLink(pkRegion) >= 0)
        m_kRecords[(size_t)m_iLinking].MarkPortalLink();
    m_bPortalLinks = true;
}

void Stream::WriteWeakLink (const Object* pkObject)
{
    if (WriteKeptLink(pkObject) >= 0)
        m_kRecords[(size_t)m_iLinking].MarkWeakLink();
}

void Stream::WriteChildLink (const Spatial* pkChild)
{
    int iChild = WriteKeptLink(pkChild);
    if (iChild >= 0)
        AdoptChild(m_iLinking, iChild);
}

void Stream::WriteOwnChildLink (const Object* pkChild)
{
    int iChild = WriteKeptLink(pkChild);
    if (iChild >= 0)
        CheckOwnChild(m_iLinking, iChild);
}

Portal* Stream::ResolveDoorway (LinkRecord* pkLink)
{
    int iRecord = -1;
    Portal* pkDoorway = static_cast<Portal*>(ResolveRecord(pkLink, Portal::ms_kTypeRecord,
        iRecord));
    if (pkDoorway)
        CountPlace(iRecord, pkDoorway->GetVertexQuantity(), m_lDoorwaySteps);
    return pkDoorway;
}

void Stream::WriteDoorwayLink (const Portal* pkDoorway)
{
    int iRecord = WriteKeptLink(pkDoorway);
    if (iRecord >= 0)
        CountPlace(iRecord, pkDoorway->GetVertexQuantity(), m_lDoorwaySteps);
}

TriMesh* Stream::ResolveHeldMesh (LinkRecord* pkLink, const char* acParentlessFault)
{
    int iRecord = -1;
    TriMesh* pkMesh = static_cast<TriMesh*>(ResolveRecord(pkLink, TriMesh::ms_kTypeRecord,
        iRecord));
    if (pkMesh)
        CountHeldMesh(iRecord, *pkMesh, acParentlessFault);
    return pkMesh;
}

void Stream::WriteHeldMeshLink (const TriMesh* pkMesh, const char* acParentlessFault)
{
    int iRecord = WriteKeptLink(pkMesh);
    if (iRecord >= 0)
        CountHeldMesh(iRecord, *pkMesh, acParentlessFault);
}

void Stream::CountHeldMesh (int iRecord, const TriMesh& rkMesh, const char* acParentlessFault)
{
    if (acParentlessFault)
        m_kParentless.emplace_back(iRecord, acParentlessFault);
    long long lElements = (long long)rkMesh.VertexQuantity() + rkMesh.TriangleQuantity();
    if (CountPlace(iRecord, lElements, m_lSharedMeshElements))
        m_kHeldMeshes.emplace_back(iRecord, lElements);
}

void Stream::MakePlaces ()
{
    // Every record is known by now, a save's too.
    m_kPlaces.assign(m_kParents.size(), 0);
}

bool Stream::CheckLoadable (Factory oFactory)
{
    if (oFactory && oFactory != &FactoryMap::NullFactory)
        return true;
    SetRecordError("record of an unknown or abstract class");
    return false;
}

bool Stream::CheckInTable (int iValue, int iMin, int iMax)
{
    if (iValue >= iMin && iValue <= iMax)
        return true;
    SetRecordError("enumeration value outside its table");
    return false;
}

void Stream::SetRecordError (const char* acFault)
{
    if (!m_bSaving)
        SetError(acFault);
    else if (!m_acRecordFault)
        m_acRecordFault = acFault;
}

bool Stream::IsFirstFileIn (const std::string& rkFolder)
{
    return m_kFileFolders.insert(rkFolder).second;
}

bool Stream::CountUnstoredBytes (long long lBytes)
{
    if (lBytes > m_iBufferSize - m_lUnstoredBytes)
        return false;
    m_lUnstoredBytes += lBytes;
    return true;
}

bool Stream::CountUpdateSteps (long long lSteps)
{
    // The sum never passes the bound, so the difference cannot overflow.
    if (lSteps > MAX_UPDATE_STEPS - m_lUpdateSteps)
        return false;
    m_lUpdateSteps += lSteps;
    return true;
}

void Stream::SetLinkError (const char* acFault)
{
    if (!m_bSaving)
        SetError(acFault);
    else if (!m_acLinkFault)
        m_acLinkFault = acFault;
}

bool Stream::InsertInMap (int iLinkID, LinkRecord* pkLink)
{
    int iRecord = IndexOf(pkLink);
    if (iLinkID > 0 && (size_t)iLinkID < m_kRecordByID.size())
    {
        int& riEntry = m_kRecordByID[(size_t)iLinkID];
        if (riEntry != 0)
            return false;
        riEntry = iRecord + 1;
        return true;
    }
    return m_kRecordByOtherID.emplace(iLinkID, iRecord).second;
}

int Stream::FindRecord (int iLinkID) const
{
    if (m_bSavedIDs)
        return iLinkID - 1;
    if (iLinkID >= 0 && (size_t)iLinkID < m_kRecordByID.size())
        return m_kRecordByID[(size_t)iLinkID] - 1;
    std::unordered_map<int, int>::const_iterator kFound = m_kRecordByOtherID.find(iLinkID);
    return kFound == m_kRecordByOtherID.end() ? -1 : kFound->second;
}

Object* Stream::GetFromMap (int iLinkID) const
{
    int iRecord = FindRecord(iLinkID);
    return iRecord < 0 ? nullptr : m_kRecords[(size_t)iRecord].GetObject();
}

Object* Stream::ResolveRecord (LinkRecord* pkLink, const TypeRecord& rkType, int& riRecord)
{
    int iLinkID = pkLink->NextID();
    riRecord = iLinkID == 0 ? -1 : FindRecord(iLinkID);
    if (riRecord < 0)
        return nullptr;
    Object* pkObject = m_kRecords[(size_t)riRecord].GetObject();
    if (pkObject && !pkObject->IsDerivedFrom(rkType))
    {
        SetError("link to an object of the wrong class");
        return nullptr;
    }
    return pkObject;
}

Object* Stream::LoadObject (Object* pkObject)
{
    m_kLoaded.push_back(pkObject);
    m_kRecords.emplace_back(pkObject, m_kLinkIDs);
    pkObject->StreamLoad(*this, &m_kRecords.back());
    return pkObject;
}

void Stream::DeferFirstController (const Object* pkObject, Controller* pkFirst)
{
    if (pkFirst)
        DeferredLinksOf(pkObject).pkFirst = pkFirst;
}

void Stream::DeferNextController (const Controller* pkController, Controller* pkNext)
{
    m_kControllers.push_back(pkController);
    if (pkNext)
        DeferredLinksOf(pkController).pkNext = pkNext;
}

Stream::ControllerLinks& Stream::DeferredLinksOf (const Object* pkObject)
{
    // Only an object's own link step (or save) defers its links.
    auto kEntry = m_kControllerLinks.emplace(pkObject, ControllerLinks());
    if (kEntry.second)
    {
        kEntry.first->second.iRecord = m_iLinking;
        m_kWithControllerLinks.push_back(pkObject);
    }
    return kEntry.first->second;
}

void Stream::DeferHeldLinks (const Node* pkHolder, const std::vector<Object*>& rkLinks)
{
    m_kHeldLinks.push_back({ pkHolder, m_iLinking, m_kHeldTargets.size(), rkLinks.size() });
    m_kHeldTargets.insert(m_kHeldTargets.end(), rkLinks.begin(), rkLinks.end());
}

void Stream::CheckParentless ()
{
    for (const auto& rkRequired : m_kParentless)
    {
        if (m_kParents[(size_t)rkRequired.first] >= 0)
        {
            SetError(rkRequired.second);
            return;
        }
    }
}

Spatial* Stream::ResolveChild (LinkRecord* pkLink)
{
    int iChild = -1;
    Spatial* pkChild = static_cast<Spatial*>(ResolveRecord(pkLink, Spatial::ms_kTypeRecord,
        iChild));
    return pkChild && AdoptChild(IndexOf(pkLink), iChild) ? pkChild : nullptr;
}

bool Stream::AdoptChild (int iParent, int iChild)
{
    // Children are taken one by one into a forest, so only this link can
    // make a child shared or close a cycle.
    if (m_kParents[(size_t)iChild] >= 0)
    {
        SetLinkError("child that already has a parent");
        return false;
    }
    if (!JoinTrees(iParent, iChild))
        return false;
    m_kParents[(size_t)iChild] = iParent;
    return true;
}

void Stream::CheckOwnChild (int iRecord, int iLinked)
{
    if (m_kParents[(size_t)iLinked] != iRecord)
        SetLinkError("effect object that is not a child of its node");
}

bool Stream::JoinTrees (int iParent, int iChild)
{
    // The child is the root of its tree, so it is the node's ancestor
    // exactly when both are in one tree.
    TreePlace kParent = FindTree(iParent);
    int iChildTree = FindTree(iChild).m_iRepresentative;
    if (iChildTree == kParent.m_iRepresentative)
    {
        SetLinkError("child that is its own ancestor");
        return false;
    }
    TreeEntry& rkParentTree = m_kTrees[(size_t)kParent.m_iRepresentative];
    TreeEntry& rkChildTree = m_kTrees[(size_t)iChildTree];
    int iHeight = kParent.m_iDepth + rkChildTree.m_iHeight;
    if (iHeight > Node::MAX_STREAM_DEPTH)
    {
        SetLinkError("scene nested deeper than a stream may build");
        return false;
    }

    // Every element of the child's tree is now kParent.m_iDepth deeper; the
    // smaller tree's representative hangs from the larger one's.
    iHeight = std::max(iHeight, rkParentTree.m_iHeight);
    int iSize = rkParentTree.m_iSize + rkChildTree.m_iSize;
    rkChildTree.m_iDepth += kParent.m_iDepth;
    int iBelow = iChildTree;
    int iAbove = kParent.m_iRepresentative;
    if (rkChildTree.m_iSize > rkParentTree.m_iSize)
        std::swap(iBelow, iAbove);
    TreeEntry& rkBelow = m_kTrees[(size_t)iBelow];
    TreeEntry& rkAbove = m_kTrees[(size_t)iAbove];
    rkBelow.m_iUp = iAbove;
    rkBelow.m_iDepth -= rkAbove.m_iDepth;
    rkAbove.m_iSize = iSize;
    rkAbove.m_iHeight = iHeight;
    return true;
}

Stream::TreePlace Stream::FindTree (int iRecord)
{
    int iRepresentative = iRecord;
    int iDepth = m_kTrees[(size_t)iRecord].m_iDepth;
    while (m_kTrees[(size_t)iRepresentative].m_iUp >= 0)
    {
        iRepresentative = m_kTrees[(size_t)iRepresentative].m_iUp;
        iDepth += m_kTrees[(size_t)iRepresentative].m_iDepth;
    }
    // Every entry on the way now hangs from the representative.
    int iRepresentativeDepth = m_kTrees[(size_t)iRepresentative].m_iDepth;
    int iAt = iDepth;
    for (int i = iRecord; i != iRepresentative; )
    {
        TreeEntry& rkEntry = m_kTrees[(size_t)i];
        int iUp = rkEntry.m_iUp;
        int iUpAt = iAt - rkEntry.m_iDepth;
        rkEntry.m_iUp = iRepresentative;
        rkEntry.m_iDepth = iAt - iRepresentativeDepth;
        i = iUp;
        iAt = iUpAt;
    }
    return { iRepresentative, iDepth };
}

bool Stream::RegisterObject (const Object* pkObject)
{
    // Link IDs are issued in registration order, so the saved bytes depend
    // only on the objects, never on where they live in memory.
    if (!m_kSaveIDs.Insert(pkObject))
        return false;
    m_kOrdered.push_back(pkObject);
    return true;
}

void Stream::RegisterLink (const Object* pkLinked)
{
    if (!pkLinked)
        return;
    m_kToRegister.push_back(pkLinked);
    if (m_bRegistering)
        return;

    // The outermost link: it and every link named meanwhile, depth first.
    // Whatever ends the loop, even an allocation that fails, ends it whole.
    struct Loop
    {
        explicit Loop (Stream& rkStream) : m_rkStream(rkStream)
        {
            rkStream.m_bRegistering = true;
        }
        ~Loop ()
        {
            m_rkStream.m_bRegistering = false;
            m_rkStream.m_kToRegister.clear();
        }
        Stream& m_rkStream;
    } kLoop(*this);
    while (!m_kToRegister.empty())
    {
        const Object* pkObject = m_kToRegister.back();
        m_kToRegister.pop_back();
        size_t uiFirst = m_kToRegister.size();
        pkObject->StreamRegister(*this);
        // Named first to last, the first link is registered first.
        std::reverse(m_kToRegister.begin() + (std::ptrdiff_t)uiFirst, m_kToRegister.end());
    }
}

int Stream::GetLinkID (const Object* pkObject) const
{
    return m_kSaveIDs.Find(pkObject);
}

bool Stream::Save (const std::vector<Object*>& rkTopLevel)
{
    FormatVersion kVersion = m_kVersion;
    RemoveAll();
    m_kVersion = kVersion;

    // A load refuses a top-level link to no object, so a save must not
    // write one.
    if (std::find(rkTopLevel.begin(), rkTopLevel.end(), nullptr) != rkTopLevel.end())
    {
        SetError("top-level entry that is no object");
        return false;
    }
    for (Object* pkObject : rkTopLevel)
        pkObject->StreamRegister(*this);

    long long lSize = HEADER_SIZE + (long long)sizeof(int) * (2 + (long long)rkTopLevel.size());
    for (const Object* pkObject : m_kOrdered)
        lSize += pkObject->GetDiskSize();
    if (lSize > 0x7fffffff)
    {
        SetError("objects too large for one stream");
        return false;
    }
    Allocate((int)lSize);

    WriteHeader();
    Write((int)rkTopLevel.size());
    std::vector<int> kTopIDs;
    kTopIDs.reserve(rkTopLevel.size());
    for (Object* pkObject : rkTopLevel)
        kTopIDs.push_back(WriteLinkID(pkObject));
    Write((int)m_kOrdered.size());
    WriteRecords();

    if (!HasError() && m_iBufferNext != m_iBufferSize)
        SetError("records are shorter than their disk sizes");
    if (!HasError() && m_acRecordFault)
        SetError(m_acRecordFault);
    if (!HasError() && m_acLinkFault)
        SetError(m_acLinkFault);
    if (!HasError())
        CheckLinks(kTopIDs);
    ClearChecks();
    return !HasError();
}

void Stream::WriteRecords ()
{
    // The saved link IDs are 1 up to the number of records, in order.
    size_t uiRecords = m_kOrdered.size();
    ThreadSpare::Take<SpareRecords>(m_kRecords);
    ThreadSpare::Take<SpareLinkIDs>(m_kLinkIDs);
    m_kRecords.reserve(uiRecords);
    m_bSavedIDs = true;
    PrepareTrees(uiRecords);
    m_bSaving = true;
    // A load takes each record's class by its name; the few classes of a
    // scene found loadable are kept, so that each is looked up once.
    std::vector<const TypeRecord*> kLoadable;
    for (m_iLinking = 0; m_iLinking < (int)uiRecords; m_iLinking++)
    {
        const Object* pkObject = m_kOrdered[(size_t)m_iLinking];
        const TypeRecord* pkType = &pkObject->GetTypeRecord();
        if (std::find(kLoadable.begin(), kLoadable.end(), pkType) == kLoadable.end()
            && CheckLoadable(FactoryMap::Find(pkType->GetName())))
        {
            kLoadable.push_back(pkType);
        }
        // The checks read a record's links, never its object.
        m_kRecords.emplace_back(nullptr, m_kLinkIDs);
        pkObject->StreamSave(*this);
    }
    m_bSaving = false;
    m_iLinking = -1;
}

void Stream::WriteHeader ()
{
    char acHeader[64] = {};
    std::snprintf(acHeader, sizeof(acHeader), "Torva3D Version %u.%02u",
        (unsigned int)m_kVersion.GetMajor() % 10u, (unsigned int)m_kVersion.GetMinor() % 100u);
    Write(HEADER_SIZE, acHeader);
}

bool Stream::ReadHeader ()
{
    char acHeader[HEADER_SIZE];
    Read(HEADER_SIZE, acHeader);
    const int iPrefix = 16;  // "Torva3D Version "
    bool bShape = !HasError() && std::memcmp(acHeader, HEADER, iPrefix) == 0
        && acHeader[17] == '.' && acHeader[HEADER_SIZE - 1] == 0;
    for (int i : { 16, 18, 19 })
        bShape = bShape && acHeader[i] >= '0' && acHeader[i] <= '9';
    if (!bShape)
    {
        SetError("not a stream header");
        return false;
    }
    m_kVersion = FormatVersion(acHeader[16] - '0',
        10 * (acHeader[18] - '0') + (acHeader[19] - '0'));
    if (m_kVersion < OLDEST || CURRENT < m_kVersion)
    {
        SetError("stream version outside 1.0 to 1.8");
        return false;
    }
    return true;
}

bool Stream::Load (const char* acBuffer, int iSize)
{
    RemoveAll();
    Allocate(iSize);
    if (iSize > 0)
        std::memcpy(m_acBuffer.get(), acBuffer, (size_t)iSize);

    std::vector<int> kTopIDs;
    if (ReadHeader())
    {
        int iTopCount = 0;
        ReadCount(iTopCount, (int)sizeof(int));
        kTopIDs.resize((size_t)iTopCount);
        Read(iTopCount, kTopIDs.data());
        ReadRecords();
    }
    if (!HasError())
        LinkRecords();
    if (!HasError())
        CheckLinks(kTopIDs);
    if (!HasError())
    {
        LinkControllers();
        LinkHeldObjects();
    }
    for (int iLinkID : kTopIDs)
    {
        Object* pkObject = HasError() ? nullptr : GetFromMap(iLinkID);
        if (!pkObject)
            SetError("top-level link to no object");
        else
            m_kTopLevel.push_back(pkObject);
    }

    if (HasError())
        m_kTopLevel.clear();
    std::string kError = m_kError;
    ClearMaps();
    m_kError = kError;
    return !HasError();
}

void Stream::ReadRecords ()
{
    // The smallest record is an Object part with empty texts.
    int iRecordCount = 0;
    ReadCount(iRecordCount, 4 * (int)sizeof(int));
    ThreadSpare::Take<SpareRecords>(m_kRecords);
    ThreadSpare::Take<SpareLinkIDs>(m_kLinkIDs);
    ThreadSpare::Take<SpareRecordByID>(m_kRecordByID);
    m_kRecords.reserve((size_t)iRecordCount);
    m_kLoaded.reserve((size_t)iRecordCount);
    m_kRecordByID.assign((size_t)iRecordCount + 1, 0);
    // Records of one class tend to come together: the last class's factory
    // is kept for the next record of that class (none for the empty name,
    // as the map gives).
    std::string_view kLastName;
    Factory oFactory = nullptr;
    for (int i = 0; i < iRecordCount && !HasError(); i++)
    {
        std::string_view kName = ReadTypeName();
        if (kName != kLastName)
        {
            kLastName = kName;
            oFactory = FactoryMap::Find(kName);
        }
        if (CheckLoadable(oFactory) && !oFactory(*this))
            SetError("record that its factory refused");
    }
    if (!HasError() && BytesLeft() != 0)
        SetError("bytes after the last record");
}

void Stream::PrepareTrees (size_t uiRecords)
{
    ThreadSpare::Take<SpareTrees>(m_kTrees);
    ThreadSpare::Take<SpareParents>(m_kParents);
    m_kTrees.assign(uiRecords, TreeEntry());
    m_kParents.assign(uiRecords, -1);
}

void Stream::LinkRecords ()
{
    PrepareTrees(m_kRecords.size());
    for (m_iLinking = 0; m_iLinking < (int)m_kRecords.size(); m_iLinking++)
    {
        LinkRecord& rkRecord = m_kRecords[(size_t)m_iLinking];
        rkRecord.GetObject()->StreamLink(*this, &rkRecord);
        if (HasError())
            break;
    }
    m_iLinking = -1;
}

void Stream::CheckLinks (const std::vector<int>& rkTopIDs)
{
    Components kParts;
    CheckParentless();
    if (!HasError())
        CheckControllerChains();
    if (!HasError())
        CheckControllerLists();
    if (!HasError() && !m_kHeldLinks.empty())
        CheckHeldChains();
    if (!HasError())
        CheckLinkRuns(kParts);
    if (!HasError())
        CheckUpdateSteps();
    if (!HasError())
        CheckSharedMeshes();
    if (!HasError())
        CheckSharedRoots(rkTopIDs, kParts);
}

void Stream::LinkControllers ()
{
    for (const Object* pkListed : m_kWithControllerLinks)
    {
        ControllerLinks kLinks = GetDeferredLinks(pkListed);
        Object* pkObject = m_kRecords[(size_t)kLinks.iRecord].GetObject();
        pkObject->m_spkFirstController = kLinks.pkFirst;
        if (kLinks.pkNext)
            static_cast<Controller*>(pkObject)->SetNext(kLinks.pkNext);
    }
}

Stream::ControllerLinks Stream::GetDeferredLinks (const Object* pkObject) const
{
    auto kFound = m_kControllerLinks.find(pkObject);
    return kFound == m_kControllerLinks.end() ? ControllerLinks() : kFound->second;
}

template <class LinksOf, class Length>
void Stream::CheckRuns (const std::vector<const Object*>& rkRoots, LinksOf oLinksOf,
    Length oLength, int iBound, const char* acTooLong, const char* acCycle,
    std::unordered_map<const Object*, int>& rkRun)
{
    // rkRun keeps OPEN for an object while the walk below it is under way:
    // meeting such an object again closes a cycle. A pending entry is an
    // object and, once its links are pushed, where they start in kLinks;
    // the walks below it end before it does, so kLinks is a stack.
    const int OPEN = -1;
    const size_t NOT_PUSHED = (size_t)-1;
    std::vector<std::pair<const Object*, size_t>> kPending;
    std::vector<const Object*> kLinks;
    for (const Object* pkRoot : rkRoots)
    {
        kPending.push_back({ pkRoot, NOT_PUSHED });
        while (!kPending.empty())
        {
            const Object* pkAt = kPending.back().first;
            size_t uiFirst = kPending.back().second;
            std::unordered_map<const Object*, int>::iterator kSeen = rkRun.find(pkAt);
            if (uiFirst != NOT_PUSHED)
            {
                kPending.pop_back();
                int iRun = 0;
                for (size_t i = uiFirst; i < kLinks.size(); i++)
                    iRun = std::max(iRun, kLinks[i] ? rkRun.at(kLinks[i]) : 0);
                kLinks.resize(uiFirst);
                kSeen->second = iRun + oLength(pkAt);
                if (kSeen->second > iBound)
                {
                    SetError(acTooLong);
                    return;
                }
            }
            else if (kSeen == rkRun.end())
            {
                rkRun[pkAt] = OPEN;
                size_t uiStart = kLinks.size();
                kPending.back().second = uiStart;
                oLinksOf(pkAt, kLinks);
                for (size_t i = uiStart; i < kLinks.size(); i++)
                {
                    if (kLinks[i])
                        kPending.push_back({ kLinks[i], NOT_PUSHED });
                }
            }
            else if (kSeen->second == OPEN)
            {
                SetError(acCycle);
                return;
            }
            else
            {
                kPending.pop_back();
            }
        }
    }
}

void Stream::CheckControllerChains ()
{
    // Every run and every cycle starts at an object with a deferred link.
    std::vector<const Object*> kRoots(m_kWithControllerLinks.begin(),
        m_kWithControllerLinks.end());
    std::unordered_map<const Object*, int> kRun;
    CheckRuns(kRoots,
        [this] (const Object* pkAt, std::vector<const Object*>& rkLinks) {
            ControllerLinks kLinks = GetDeferredLinks(pkAt);
            rkLinks.push_back(kLinks.pkFirst);
            rkLinks.push_back(kLinks.pkNext);
        },
        [] (const Object* pkAt) {
            return pkAt->IsDerivedFrom(Controller::ms_kTypeRecord) ? 1 : 0;
        },
        Controller::MAX_STREAM_CHAIN, "controllers chained longer than a stream may build",
        "controller links that close a cycle", kRun);
}

void Stream::CheckControllerLists ()
{
    // A controller's object is a plain pointer: it must be the object whose
    // list holds the controller, or the controller could outlive it. A
    // controller passes one list walk at most (a second walk reaching it
    // stops there with an error), so the check is linear.
    std::unordered_set<const Controller*> kListed;
    for (const Object* pkObject : m_kWithControllerLinks)
    {
        for (const Controller* pkController = GetDeferredLinks(pkObject).pkFirst;
             pkController; pkController = GetDeferredLinks(pkController).pkNext)
        {
            if (pkController->GetObject() != pkObject)
            {
                SetError("controller in the list of an object it does not control");
                return;
            }
            kListed.insert(pkController);
        }
    }
    for (const Controller* pkController : m_kControllers)
    {
        if (pkController->GetObject() && !kListed.count(pkController))
        {
            SetError("controller missing from the list of its object");
            return;
        }
    }
}

void Stream::CheckUpdateSteps ()
{
    for (const Controller* pkController : m_kControllers)
    {
        if (!CountUpdateSteps(pkController->GetUpdateSteps()))
        {
            SetError("controller updates longer than a stream may give");
            return;
        }
    }
    if (!CountUpdateSteps(m_lDoorwaySteps))
        SetError("doorways listed again, whose updates take longer than a stream may give");
}

void Stream::CheckSharedMeshes ()
{
    // A mesh that is a child is drawn, picked and printed there too.
    long long lElements = m_lSharedMeshElements;
    for (const std::pair<int, long long>& rkMesh : m_kHeldMeshes)
    {
        if (m_kParents[(size_t)rkMesh.first] >= 0)
            lElements += rkMesh.second;
    }
    if (lElements > MAX_SHARED_MESH_ELEMENTS)
        SetError("mesh held in more places than a stream may give");
}

void Stream::CheckSharedRoots (const std::vector<int>& rkTopIDs, Components& rkLinks)
{
    // With one root, or with links from parents to their children alone, no
    // object is reached from two roots: most streams end here.
    if (rkTopIDs.size() < 2 || rkLinks.m_kEntries.empty())
        return;
    // A root is a listed record with none listed above it: there are no
    // more roots than records listed.
    std::vector<char> kListed(m_kRecords.size(), 0);
    long long lListed = 0;
    for (int iLinkID : rkTopIDs)
    {
        int iRecord = FindRecord(iLinkID);
        if (iRecord >= 0 && kListed[(size_t)iRecord] == 0)
        {
            kListed[(size_t)iRecord] = LISTED;
            lListed++;
        }
    }
    if (lListed < 2)
        return;

    // At first every link counts for the prints too, which bounds their
    // work from above and settles most streams in one walk. Where that is
    // above the bound, the searches are counted through every link and the
    // prints again without a controller's link to its object, which they
    // do not follow.
    const long long lBound = MAX_SHARED_ROOT_BYTES + SHARED_ROOT_BYTES_PER_BYTE * m_iBufferSize;
    if (CountReachedAgain(rkLinks, kListed, lListed, SEARCHES | PRINTS, lBound) <= lBound)
        return;
    long long lAgain = CountReachedAgain(rkLinks, kListed, lListed, SEARCHES, lBound);
    if (lAgain <= lBound)
    {
        std::vector<int> kControlled = FindControlledRecords();
        Components kPrinted;
        FindRuns(false, false, kPrinted, &kControlled);
        lAgain += CountReachedAgain(kPrinted, kListed, lListed, PRINTS, lBound - lAgain);
    }
    if (lAgain > lBound)
        SetError("objects shared by more top-level objects than a stream may give");
}

long long Stream::GetWorkAgain (size_t uiRecord, long long lRoots, int iPasses) const
{
    // Each pass enters a record once for each root that reaches it: a
    // record searched again counts one, and its bytes printed again. A
    // doorway's and a held mesh's places after the first count their
    // prints on every pass already.
    if (lRoots <= 1)
        return 0;
    long long lWork = (iPasses & SEARCHES) ? lRoots - 1 : 0;
    int iPlaces = m_kPlaces.empty() ? 1 : std::max(1, m_kPlaces[uiRecord]);
    if ((iPasses & PRINTS) && lRoots > iPlaces)
        lWork += (lRoots - iPlaces) * GetPrintedSize(GetRecordObject(uiRecord));
    return lWork;
}

long long Stream::CountReachedAgain (Components& rkComponents, std::vector<char>& rkListed,
    long long lListed, int iPasses, long long lBound)
{
    // The components from the last that ended to the first: every holder
    // comes before what it holds, a parent before its children. A
    // component's roots are its records that are roots and the roots of
    // what links to it from other components. Those of a tree's records are
    // those of its root and those of what links into the tree above them:
    // the links from one tree to a component count the roots of the tree's
    // root once (kLastTree names the tree that linked to it last), and
    // beyond that the roots that reach into the tree. Each component's
    // roots, its holders' once counted, then each tree's root's by its
    // representative.
    rkComponents.List();
    size_t uiComponents = rkComponents.m_kEnds.size();
    // No more roots than top-level entries, whose count is an int.
    std::vector<int> kRoots(uiComponents, 0);
    std::vector<int> kLastTree(uiComponents, -1);
    std::vector<int> kTreeRoots(m_kRecords.size(), 0);
    long long lAgain = 0;
    for (size_t c = uiComponents; c-- > 0;)
    {
        const int* piFirst = rkComponents.m_kEnded.data() + (c > 0 ? rkComponents.m_kEnds[c - 1] : 0);
        const int* piEnd = rkComponents.m_kEnded.data() + rkComponents.m_kEnds[c];
        for (const int* piRecord = piFirst; piRecord != piEnd; piRecord++)
        {
            size_t r = (size_t)*piRecord;
            int iParent = m_kParents[r];
            if (iParent >= 0 && rkListed[(size_t)iParent] != 0)
                rkListed[r] |= BELOW_LISTED;
            else if (rkListed[r] == LISTED)
                kRoots[c]++;
        }
        int iRoots = kRoots[c];
        for (const int* piRecord = piFirst; piRecord != piEnd; piRecord++)
        {
            size_t r = (size_t)*piRecord;
            int iTree = FindTree((int)r).m_iRepresentative;
            if (m_kParents[r] < 0)
                kTreeRoots[(size_t)iTree] = iRoots;
            lAgain += GetWorkAgain(r, iRoots, iPasses);
            if (lAgain > lBound)
                return lAgain;
            const LinkRecord& rkRecord = m_kRecords[r];
            for (const int* piID = rkRecord.BeginIDs(); piID != rkRecord.EndIDs(); piID++)
            {
                int iLinked = piID == rkRecord.PortalLinkID() ? -1 : FollowedRecord(rkRecord, piID);
                if (iLinked < 0)
                    continue;
                // A link within the component, or one that its walk left
                // out (a controller's to its object, which holds the
                // controller and so was counted before it), adds no roots.
                size_t uiTo = (size_t)rkComponents.m_kEntries[(size_t)iLinked].m_iComponent;
                if (uiTo >= c)
                    continue;
                long long lTo = kRoots[uiTo];
                if (kLastTree[uiTo] != iTree)
                {
                    kLastTree[uiTo] = iTree;
                    lTo += kTreeRoots[(size_t)iTree];
                }
                kRoots[uiTo] = (int)std::min(lTo + iRoots - kTreeRoots[(size_t)iTree], lListed);
            }
        }
    }
    return lAgain;
}

std::vector<int> Stream::FindControlledRecords () const
{
    std::vector<int> kControlled(m_kRecords.size(), -1);
    for (size_t r = 0; r < m_kRecords.size(); r++)
    {
        const Object* pkObject = GetRecordObject(r);
        if (!pkObject->IsDerivedFrom(Controller::ms_kTypeRecord))
            continue;
        const Object* pkControlled = static_cast<const Controller*>(pkObject)->GetObject();
        const LinkRecord& rkRecord = m_kRecords[r];
        for (const int* piID = rkRecord.BeginIDs(); piID != rkRecord.EndIDs(); piID++)
        {
            int iLinked = FollowedRecord(rkRecord, piID);
            if (iLinked >= 0 && GetRecordObject((size_t)iLinked) == pkControlled)
                kControlled[r] = iLinked;
        }
    }
    return kControlled;
}

long long Stream::GetPrintedSize (const Object* pkObject)
{
    // An image's print shows its size, not its pixels.
    if (pkObject->IsDerivedFrom(Image::ms_kTypeRecord))
        return static_cast<const Image*>(pkObject)->GetPrintedSize();
    return pkObject->GetDiskSize();
}

const Object* Stream::GetRecordObject (size_t uiRecord) const
{
    // A save's records name no object.
    return m_bSavedIDs ? m_kOrdered[uiRecord] : m_kRecords[uiRecord].GetObject();
}

void Stream::LinkHeldObjects ()
{
    for (const HeldLinks& rkHeld : m_kHeldLinks)
    {
        Node* pkHolder = static_cast<Node*>(m_kRecords[(size_t)rkHeld.m_iHolderRecord].GetObject());
        pkHolder->TakeHeldLinks(&m_kHeldTargets[rkHeld.m_uiFirst]);
    }
}

void Stream::CheckHeldChains ()
{
    // The searches, registration and printing recurse through both kinds of
    // link, so each object on a run counts as a level of the scene. A run
    // that takes held links comes down its first holder's tree to the
    // holder, and goes on from there down children and held links; every
    // cycle passes a holder.
    const char* acTooLong = "objects nested through effect links deeper than a stream may build";
    std::unordered_map<const Object*, const HeldLinks*> kByHolder;
    kByHolder.reserve(m_kHeldLinks.size());
    std::vector<const Object*> kHolders;
    for (const HeldLinks& rkHeld : m_kHeldLinks)
    {
        kByHolder.emplace(rkHeld.m_pkHolder, &rkHeld);
        kHolders.push_back(rkHeld.m_pkHolder);
    }
    std::unordered_map<const Object*, int> kRun;
    kRun.reserve(kHolders.size());
    CheckRuns(kHolders,
        [&] (const Object* pkAt, std::vector<const Object*>& rkLinks) {
            if (pkAt->IsDerivedFrom(Node::ms_kTypeRecord))
            {
                const Node* pkNode = static_cast<const Node*>(pkAt);
                for (int i = 0; i < pkNode->GetQuantity(); i++)
                    rkLinks.push_back(pkNode->GetChildAt(i));
            }
            auto kFound = kByHolder.find(pkAt);
            if (kFound != kByHolder.end())
            {
                const HeldLinks& rkHeld = *kFound->second;
                Object* const* apkFirst = &m_kHeldTargets[rkHeld.m_uiFirst];
                rkLinks.insert(rkLinks.end(), apkFirst, apkFirst + rkHeld.m_uiCount);
            }
        },
        [] (const Object*) { return 1; },
        Node::MAX_STREAM_DEPTH, acTooLong, "effect links that close a cycle", kRun);

    for (size_t i = 0; i < m_kHeldLinks.size() && !HasError(); i++)
    {
        const HeldLinks& rkHeld = m_kHeldLinks[i];
        if (FindTree(rkHeld.m_iHolderRecord).m_iDepth - 1 + kRun.at(rkHeld.m_pkHolder)
            > Node::MAX_STREAM_DEPTH)
        {
            SetError(acTooLong);
        }
    }
}

void Stream::CheckLinkRuns (Components& rkParts)
{
    // Links from parents to their children only run down the trees, which
    // the children's links have made no deeper than a stream may build.
    static_assert(Node::MAX_STREAM_DEPTH <= MAX_LINK_RUN,
        "a tree a stream may build is no longer a run than a stream may build");
    if (OnlyChildLinks())
        return;

    // Without portals' links every run counts whole, as any pass may follow
    // it to its end.
    if (!FindRuns(false, true, rkParts) || !m_bPortalLinks)
        return;

    // Through portals' links only the draw goes on, and no further than its
    // depth: a run longer than the bound through them is refused when the
    // draw can take it that far too. Between two portals' links a walk takes
    // one run without them at most, so none is too long where a run for
    // each portal and one more fit in the bound; nor where no run through
    // every link is longer than the bound.
    if ((ConvexRegion::MAX_DRAW_DEPTH + 1) * rkParts.m_iLongest <= MAX_LINK_RUN)
        return;
    Components kRings;
    FindRuns(true, false, kRings);
    if (kRings.m_iLongest <= MAX_LINK_RUN)
        return;
    rkParts.List();
    kRings.List();
    if (WalkThroughPortals(kRings, rkParts) > MAX_LINK_RUN)
        SetError("objects linked deeper than a stream may build");
}

int Stream::FollowedRecord (const LinkRecord& rkRecord, const int* piID) const
{
    return *piID == 0 || rkRecord.IsWeakLinkID(piID) ? -1 : FindRecord(*piID);
}

bool Stream::OnlyChildLinks () const
{
    for (size_t r = 0; r < m_kRecords.size(); r++)
    {
        const LinkRecord& rkRecord = m_kRecords[r];
        for (const int* piID = rkRecord.BeginIDs(); piID != rkRecord.EndIDs(); piID++)
        {
            int iLinked = FollowedRecord(rkRecord, piID);
            if (iLinked >= 0 && m_kParents[(size_t)iLinked] != (int)r)
                return false;
        }
    }
    return true;
}

bool Stream::FindRuns (bool bPortalLinks, bool bRefuse, Components& rkComponents,
    const std::vector<int>* pkPassed)
{
    // kWalk holds the records under way, each with its next link ID. A
    // record's place is its order in the walk (0 before it is reached), its
    // low the earliest place it reaches among the records still open
    // (kOpen).
    struct Step
    {
        int m_iRecord;
        const int* m_piNextID;
    };
    std::vector<RunEntry>& rkEntries = rkComponents.m_kEntries;
    rkEntries.assign(m_kRecords.size(), RunEntry());
    std::vector<int> kOpen;
    std::vector<Step> kWalk;
    int iPlaced = 0;
    auto oEnter = [&] (int iRecord)
    {
        RunEntry& rkEntry = rkEntries[(size_t)iRecord];
        rkEntry.m_iPlace = rkEntry.m_iLow = ++iPlaced;
        kOpen.push_back(iRecord);
        kWalk.push_back({ iRecord, m_kRecords[(size_t)iRecord].BeginIDs() });
    };
    for (int iRoot = 0; iRoot < (int)rkEntries.size(); iRoot++)
    {
        if (rkEntries[(size_t)iRoot].m_iPlace != 0)
            continue;
        oEnter(iRoot);
        while (!kWalk.empty())
        {
            Step& rkStep = kWalk.back();
            RunEntry& rkAt = rkEntries[(size_t)rkStep.m_iRecord];
            // Empty links (a node's empty slots) are passed at the speed of
            // a scan, and so are weak links and a portal's link that is not
            // taken.
            const LinkRecord& rkRecord = m_kRecords[(size_t)rkStep.m_iRecord];
            const int* piEnd = rkRecord.EndIDs();
            const int* piPassed = bPortalLinks ? nullptr : rkRecord.PortalLinkID();
            while (rkStep.m_piNextID != piEnd && (*rkStep.m_piNextID == 0
                || rkStep.m_piNextID == piPassed || rkRecord.IsWeakLinkID(rkStep.m_piNextID)))
            {
                rkStep.m_piNextID++;
            }
            if (rkStep.m_piNextID != piEnd)
            {
                int iLinked = FindRecord(*rkStep.m_piNextID++);
                if (iLinked < 0 || (pkPassed && iLinked == (*pkPassed)[(size_t)rkStep.m_iRecord]))
                    continue;
                const RunEntry& rkLinked = rkEntries[(size_t)iLinked];
                if (rkLinked.m_iPlace == 0)
                    oEnter(iLinked);
                else if (rkLinked.m_iRun == RunEntry::OPEN)
                    rkAt.m_iLow = std::min(rkAt.m_iLow, rkLinked.m_iPlace);
                else
                    rkAt.m_iBelow = std::max(rkAt.m_iBelow, rkLinked.m_iRun);
                continue;
            }
            int iAt = rkStep.m_iRecord;
            kWalk.pop_back();
            if (rkAt.m_iLow == rkAt.m_iPlace
                && !CloseComponent(iAt, bRefuse, kOpen, rkComponents))
            {
                return false;
            }
            if (!kWalk.empty())
            {
                RunEntry& rkFrom = rkEntries[(size_t)kWalk.back().m_iRecord];
                if (rkAt.m_iRun == RunEntry::OPEN)
                    rkFrom.m_iLow = std::min(rkFrom.m_iLow, rkAt.m_iLow);
                else
                    rkFrom.m_iBelow = std::max(rkFrom.m_iBelow, rkAt.m_iRun);
            }
        }
    }
    return true;
}

bool Stream::CloseComponent (int iFirst, bool bRefuse, std::vector<int>& rkOpen,
    Components& rkComponents)
{
    // The component is iFirst and the records opened after it; each knows
    // the longest run of what it links to outside.
    std::vector<RunEntry>& rkEntries = rkComponents.m_kEntries;
    size_t uiStart = rkOpen.size();
    int iBelow = 0;
    do
    {
        uiStart--;
        iBelow = std::max(iBelow, rkEntries[(size_t)rkOpen[uiStart]].m_iBelow);
    }
    while (rkOpen[uiStart] != iFirst);
    int iRun = (int)(rkOpen.size() - uiStart) + iBelow;
    if (bRefuse && iRun > MAX_LINK_RUN)
    {
        SetError("objects linked deeper than a stream may build");
        return false;
    }
    rkComponents.m_iLongest = std::max(rkComponents.m_iLongest, iRun);
    int iComponent = rkComponents.m_iCount++;
    for (size_t i = uiStart; i < rkOpen.size(); i++)
    {
        RunEntry& rkEntry = rkEntries[(size_t)rkOpen[i]];
        rkEntry.m_iRun = iRun;
        rkEntry.m_iComponent = iComponent;
    }
    rkOpen.resize(uiStart);
    return true;
}

void Stream::Components::List ()
{
    // Only the walks through portals' links need the components listed:
    // each component's records in order, by counting.
    m_kEnds.assign((size_t)m_iCount, 0);
    for (const RunEntry& rkEntry : m_kEntries)
        m_kEnds[(size_t)rkEntry.m_iComponent]++;
    std::partial_sum(m_kEnds.begin(), m_kEnds.end(), m_kEnds.begin());
    std::vector<int> kNext(m_kEnds);
    m_kEnded.resize(m_kEntries.size());
    for (size_t r = m_kEntries.size(); r-- > 0;)
        m_kEnded[(size_t)--kNext[(size_t)m_kEntries[r].m_iComponent]] = (int)r;
}

int Stream::WalkThroughPortals (const Components& rkRings, const Components& rkParts) const
{
    // The links from each part to other parts, once: the parts they reach,
    // a portal's link as -1 - the part of its region; and the links that
    // leave each ring, the same way.
    size_t uiParts = rkParts.m_kEnds.size(), uiRings = rkRings.m_kEnds.size();
    std::vector<int> kLinks, kLinksEnd(uiParts), kExits, kExitsEnd(uiRings);
    auto oListLinks = [&] (const Components& rkOf, size_t c, std::vector<int>& rkList)
    {
        for (int i = c > 0 ? rkOf.m_kEnds[c - 1] : 0; i < rkOf.m_kEnds[c]; i++)
        {
            const LinkRecord& rkRecord = m_kRecords[(size_t)rkOf.m_kEnded[(size_t)i]];
            for (const int* piID = rkRecord.BeginIDs(); piID != rkRecord.EndIDs(); piID++)
            {
                int iLinked = FollowedRecord(rkRecord, piID);
                if (iLinked < 0 || rkOf.m_kEntries[(size_t)iLinked].m_iComponent == (int)c)
                    continue;
                int iPart = rkParts.m_kEntries[(size_t)iLinked].m_iComponent;
                rkList.push_back(piID == rkRecord.PortalLinkID() ? -1 - iPart : iPart);
            }
        }
    };
    for (size_t c = 0; c < uiParts; c++)
    {
        oListLinks(rkParts, c, kLinks);
        kLinksEnd[c] = (int)kLinks.size();
    }
    for (size_t c = 0; c < uiRings; c++)
    {
        oListLinks(rkRings, c, kExits);
        kExitsEnd[c] = (int)kExits.size();
    }
    // The parts ring by ring, each ring's in their own order; a ring's
    // links lead to rings before it, and so do a part's links to parts
    // before it in the ring.
    auto oRingOf = [&] (size_t c)
    {
        return (size_t)rkRings.m_kEntries[rkParts.RecordOf(c)].m_iComponent;
    };
    std::vector<int> kPartsEnd(uiRings, 0), kInOrder(uiParts);
    for (size_t c = 0; c < uiParts; c++)
        kPartsEnd[oRingOf(c)]++;
    for (size_t r = 1; r < uiRings; r++)
        kPartsEnd[r] += kPartsEnd[r - 1];
    std::vector<int> kNext(uiRings, 0);
    std::copy(kPartsEnd.begin(), kPartsEnd.end() - 1, kNext.begin() + 1);
    for (size_t c = 0; c < uiParts; c++)
        kInOrder[(size_t)kNext[oRingOf(c)]++] = (int)c;

    // The walks through no portal are the runs without them; each round
    // lets the walks through one portal more. A walk may pass a part again,
    // which the draw never does with a region on its way, so the walks bound
    // the draw's; within a ring the draw goes no further than through all
    // its records, and on from there. The longest walk of the last round
    // bounds the draw.
    std::vector<int> kWalk(uiParts), kFewer(uiParts);
    for (size_t c = 0; c < uiParts; c++)
        kWalk[c] = std::min(rkParts.m_kEntries[rkParts.RecordOf(c)].m_iRun, MAX_LINK_RUN + 1);
    auto oFurthest = [&] (const std::vector<int>& rkList, int iFirst, int iEnd)
    {
        int iFurthest = 0;
        for (int i = iFirst; i < iEnd; i++)
        {
            int iTo = rkList[(size_t)i];
            iFurthest = std::max(iFurthest,
                iTo < 0 ? kFewer[(size_t)(-1 - iTo)] : kWalk[(size_t)iTo]);
        }
        return iFurthest;
    };
    for (int iRound = 0; iRound < ConvexRegion::MAX_DRAW_DEPTH; iRound++)
    {
        kFewer.swap(kWalk);
        bool bLonger = false;
        for (size_t r = 0, i = 0; r < uiRings; r++)
        {
            int iRing = rkRings.Size(r) + oFurthest(kExits, r > 0 ? kExitsEnd[r - 1] : 0,
                kExitsEnd[r]);
            for (; i < (size_t)kPartsEnd[r]; i++)
            {
                size_t c = (size_t)kInOrder[i];
                int iWalk = rkParts.Size(c) + oFurthest(kLinks, c > 0 ? kLinksEnd[c - 1] : 0,
                    kLinksEnd[c]);
                kWalk[c] = std::min({ iWalk, iRing, MAX_LINK_RUN + 1 });
                bLonger = bLonger || kWalk[c] != kFewer[c];
            }
        }
        if (!bLonger)
            break;
    }
    return kWalk.empty() ? 0 : *std::max_element(kWalk.begin(), kWalk.end());
}

}
