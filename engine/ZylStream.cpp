#include "ZylStream.h"
#include "ZylController.h"
#include "ZylFactoryMap.h"
#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace Zyl
{

Stream::Stream ()
    : m_kVersion(CURRENT), m_iBufferSize(0), m_iBufferNext(0)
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
    m_kLinkMap.clear();
    m_kRecords.clear();
    m_kControllerLinks.clear();
    m_kLoaded.clear();
    m_kOrdered.clear();
    m_kSaveIDs.clear();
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

void Stream::WriteLink (const Object* pkObject)
{
    int iLinkID = GetLinkID(pkObject);
    if (pkObject && iLinkID == 0)
        SetError("link to an object that was not registered");
    Write(iLinkID);
}

bool Stream::InsertInMap (int iLinkID, LinkRecord* pkLink)
{
    return m_kLinkMap.emplace(iLinkID, pkLink).second;
}

Object* Stream::GetFromMap (int iLinkID) const
{
    std::map<int, LinkRecord*>::const_iterator kIter = m_kLinkMap.find(iLinkID);
    return kIter == m_kLinkMap.end() ? nullptr : kIter->second->GetObject();
}

Object* Stream::LoadObject (Object* pkObject)
{
    m_kLoaded.push_back(pkObject);
    m_kRecords.emplace_back(new LinkRecord(pkObject));
    pkObject->StreamLoad(*this, m_kRecords.back().get());
    return pkObject;
}

void Stream::DeferFirstController (Object* pkObject, Controller* pkFirst)
{
    if (pkFirst)
        m_kControllerLinks[pkObject].pkFirst = pkFirst;
}

void Stream::DeferNextController (Controller* pkController, Controller* pkNext)
{
    if (pkNext)
        m_kControllerLinks[pkController].pkNext = pkNext;
}

bool Stream::RegisterObject (const Object* pkObject)
{
    // Link IDs are issued in registration order, so the saved bytes depend
    // only on the objects, never on where they live in memory.
    int iLinkID = (int)m_kOrdered.size() + 1;
    if (!m_kSaveIDs.emplace(pkObject, iLinkID).second)
        return false;
    m_kOrdered.push_back(pkObject);
    return true;
}

bool Stream::IsRegistered (const Object* pkObject) const
{
    return m_kSaveIDs.count(pkObject) > 0;
}

int Stream::GetLinkID (const Object* pkObject) const
{
    std::map<const Object*, int>::const_iterator kIter = m_kSaveIDs.find(pkObject);
    return kIter == m_kSaveIDs.end() ? 0 : kIter->second;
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
    for (Object* pkObject : rkTopLevel)
        WriteLink(pkObject);
    Write((int)m_kOrdered.size());
    for (const Object* pkObject : m_kOrdered)
        pkObject->StreamSave(*this);

    if (!HasError() && m_iBufferNext != m_iBufferSize)
        SetError("records are shorter than their disk sizes");
    return !HasError();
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
        LinkControllers();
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
    for (int i = 0; i < iRecordCount && !HasError(); i++)
    {
        char* acName = nullptr;
        ReadString(acName);
        Factory oFactory = FactoryMap::Find(acName);
        delete[] acName;
        if (!oFactory || oFactory == &FactoryMap::NullFactory)
            SetError("record of an unknown or abstract class");
        else if (!oFactory(*this))
            SetError("record that its factory refused");
    }
    if (!HasError() && BytesLeft() != 0)
        SetError("bytes after the last record");
}

void Stream::LinkRecords ()
{
    for (const std::unique_ptr<LinkRecord>& rkRecord : m_kRecords)
    {
        rkRecord->GetObject()->StreamLink(*this, rkRecord.get());
        if (HasError())
            return;
    }
}

void Stream::LinkControllers ()
{
    CheckControllerChains();
    if (HasError())
        return;
    for (const std::unique_ptr<LinkRecord>& rkRecord : m_kRecords)
    {
        Object* pkObject = rkRecord->GetObject();
        auto kFound = m_kControllerLinks.find(pkObject);
        if (kFound == m_kControllerLinks.end())
            continue;
        pkObject->m_spkFirstController = kFound->second.pkFirst;
        if (kFound->second.pkNext)
            static_cast<Controller*>(pkObject)->SetNext(kFound->second.pkNext);
    }
    CheckControllerLists();
}

Stream::ControllerLinks Stream::GetDeferredLinks (const Object* pkObject) const
{
    auto kFound = m_kControllerLinks.find(pkObject);
    return kFound == m_kControllerLinks.end() ? ControllerLinks() : kFound->second;
}

void Stream::CheckControllerChains ()
{
    // Depth first over the deferred links, in a loop so that a long chain
    // cannot overflow the stack. kRun keeps for each object the longest run
    // of controllers from it, or OPEN while the walk below it is under way:
    // meeting such an object again closes a cycle. A pending entry is an
    // object and whether its links have been pushed.
    const int OPEN = -1;
    std::unordered_map<const Object*, int> kRun;
    std::vector<std::pair<const Object*, bool>> kPending;
    for (const SmartPointer<Object>& rspkRoot : m_kLoaded)
    {
        kPending.push_back({ rspkRoot, false });
        while (!kPending.empty())
        {
            const Object* pkAt = kPending.back().first;
            bool bPushed = kPending.back().second;
            ControllerLinks kLinks = GetDeferredLinks(pkAt);
            std::unordered_map<const Object*, int>::iterator kSeen = kRun.find(pkAt);
            if (bPushed)
            {
                kPending.pop_back();
                int iRun = 0;
                for (const Controller* pkNext : { kLinks.pkFirst, kLinks.pkNext })
                    iRun = std::max(iRun, pkNext ? kRun.at(pkNext) : 0);
                kSeen->second = iRun + (pkAt->IsDerivedFrom(Controller::ms_kTypeRecord) ? 1 : 0);
                if (kSeen->second > Controller::MAX_STREAM_CHAIN)
                {
                    SetError("controllers chained longer than a stream may build");
                    return;
                }
            }
            else if (kSeen == kRun.end())
            {
                kRun[pkAt] = OPEN;
                kPending.back().second = true;
                for (const Controller* pkNext : { kLinks.pkFirst, kLinks.pkNext })
                {
                    if (pkNext)
                        kPending.push_back({ pkNext, false });
                }
            }
            else if (kSeen->second == OPEN)
            {
                SetError("controller links that close a cycle");
                return;
            }
            else
            {
                kPending.pop_back();
            }
        }
    }
}

void Stream::CheckControllerLists ()
{
    // A controller's object is a plain pointer: it must be the object whose
    // list holds the controller, or the controller could outlive it. A
    // controller passes one list walk at most (a second walk reaching it
    // stops there with an error), so the check is linear.
    std::unordered_set<const Controller*> kListed;
    for (const SmartPointer<Object>& rspkObject : m_kLoaded)
    {
        for (Controller* pkController = rspkObject->GetFirstController();
             pkController; pkController = pkController->GetNext())
        {
            if (pkController->GetObject() != rspkObject)
            {
                SetError("controller in the list of an object it does not control");
                return;
            }
            kListed.insert(pkController);
        }
    }
    for (const SmartPointer<Object>& rspkObject : m_kLoaded)
    {
        Controller* pkController = DynamicCast<Controller>(rspkObject);
        if (pkController && pkController->GetObject() && !kListed.count(pkController))
        {
            SetError("controller missing from the list of its object");
            return;
        }
    }
}

}
