/*
 * Helpers for engine tests. StreamBytes builds stream input by hand: each method appends raw bytes
 * and returns itself, so calls chain. SaveToBytes copies what Stream saves for a given list of
 * objects. OnStack and OnSmallStack run a function on a thread with a chosen stack size and wait
 * for it. StackUsedOn runs a function on a painted stack and reports how deep it wrote.
 */
#include "TestObjects.h"
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cstring>

using namespace Zyl;

ZYL_IMPLEMENT_RTTI(TestObject, Object)
ZYL_IMPLEMENT_FACTORY(TestObject)
ZYL_IMPLEMENT_RTTI(TestController, Controller)
ZYL_IMPLEMENT_FACTORY(TestController)

StreamBytes& StreamBytes::Header (const char* acVersion)
{
    // The version text is followed by a zero byte that ends the header.
    std::string kHeader = std::string("Torva3D Version ") + acVersion;
    m_kBytes.insert(m_kBytes.end(), kHeader.begin(), kHeader.end());
    m_kBytes.push_back(0);
    return *this;
}

StreamBytes& StreamBytes::Top (std::initializer_list<int> kLinkIDs, int iRecords)
{
    // The link count comes first, then each link ID, then the record count; Top({3, 5}, 2) writes
    // the ints 2, 3, 5, 2.
    Int((int)kLinkIDs.size());
    for (int iLinkID : kLinkIDs)
        Int(iLinkID);
    return Int(iRecords);
}

StreamBytes& StreamBytes::Int (int iValue)
{
    const char* acBytes = reinterpret_cast<const char*>(&iValue);
    // Copies the int's four bytes in host byte order, with no conversion.
    m_kBytes.insert(m_kBytes.end(), acBytes, acBytes + 4);
    return *this;
}

StreamBytes& StreamBytes::Float (float fValue)
{
    const char* acBytes = reinterpret_cast<const char*>(&fValue);
    m_kBytes.insert(m_kBytes.end(), acBytes, acBytes + 4);
    return *this;
}

StreamBytes& StreamBytes::Byte (unsigned char ucValue)
{
    m_kBytes.push_back((char)ucValue);
    return *this;
}

StreamBytes& StreamBytes::Text (const char* acText)
{
    // The text is prefixed by its length and gets no terminator; "ab" becomes the int 2 followed
    // by 'a' and 'b'.
    int iLength = (int)std::strlen(acText);
    Int(iLength);
    m_kBytes.insert(m_kBytes.end(), acText, acText + iLength);
    return *this;
}

StreamBytes& StreamBytes::ObjectPart (const char* acType, int iLinkID, const char* acName,
    int iController)
{
    return Text(acType).Int(iLinkID).Text(acName).Int(iController);
}

StreamBytes& StreamBytes::ControllerRecord (const char* acType, int iLinkID, int iObject,
    int iNext, int iRepeat)
{
    ObjectPart(acType, iLinkID);
    // After the object part come the repeat value, four floats and then the object and next links.
    Int(iRepeat).Float(0.0f).Float(1.0f).Float(0.0f).Float(1.0f);
    return Int(iObject).Int(iNext);
}

std::vector<char> SaveToBytes (const std::vector<Object*>& rkObjects)
{
    Stream kStream;
    bool bSaved = kStream.Save(rkObjects);
    // A failed save yields an empty vector.
    if (!bSaved)
        return {};
    return std::vector<char>(kStream.GetBuffer(), kStream.GetBuffer() + kStream.BufferSize());
}

void OnSmallStack (const std::function<void()>& rkFunction)
{
    OnStack(256 * 1024, rkFunction);
}

namespace
{

// Runs the function on a new thread of those attributes and waits for it.
void RunOnThread (pthread_attr_t& rkAttributes, const std::function<void()>& rkFunction)
{
    pthread_t kThread;
    auto Run = [] (void* pvFunction) -> void* {
        (*static_cast<const std::function<void()>*>(pvFunction))();
        return nullptr;
    };
    // On failure ASSERT_EQ returns at once, so no thread is joined.
    ASSERT_EQ(0, pthread_create(&kThread, &rkAttributes, Run,
        const_cast<std::function<void()>*>(&rkFunction)));
    // Joining keeps rkFunction alive for the whole run and makes its effects visible to the
    // caller.
    pthread_join(kThread, nullptr);
}

}

void OnStack (size_t uiBytes, const std::function<void()>& rkFunction)
{
    pthread_attr_t kAttributes;
    pthread_attr_init(&kAttributes);
    pthread_attr_setstacksize(&kAttributes, uiBytes);
    RunOnThread(kAttributes, rkFunction);
    pthread_attr_destroy(&kAttributes);
}

size_t StackUsedOn (size_t uiBytes, const std::function<void()>& rkFunction)
{
    // A page below the stack that nothing may touch, so that an overflow
    // stops the program instead of writing where nothing is measured.
    const size_t uiPage = (size_t)sysconf(_SC_PAGESIZE);
    // One extra page is mapped below the stack to serve as the guard page.
    void* pvMapped = mmap(nullptr, uiPage + uiBytes, PROT_READ | PROT_WRITE,
        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(MAP_FAILED, pvMapped);
    if (pvMapped == MAP_FAILED)
        return 0;
    mprotect(pvMapped, uiPage, PROT_NONE);
    unsigned char* pucStack = static_cast<unsigned char*>(pvMapped) + uiPage;
    const unsigned char ucPaint = 0xA5;
    // Every stack byte gets the same paint, so any byte the thread writes can be told apart.
    std::memset(pucStack, ucPaint, uiBytes);

    pthread_attr_t kAttributes;
    pthread_attr_init(&kAttributes);
    pthread_attr_setstack(&kAttributes, pucStack, uiBytes);
    RunOnThread(kAttributes, rkFunction);
    pthread_attr_destroy(&kAttributes);

    // The stack grows down from its end, where the thread's own data lies.
    size_t uiUntouched = 0;
    // Paint is counted up from the lowest address; with 65536 bytes and 60000 still painted, 5536
    // are reported used.
    while (uiUntouched < uiBytes && pucStack[uiUntouched] == ucPaint)
        uiUntouched++;
    munmap(pvMapped, uiPage + uiBytes);
    return uiBytes - uiUntouched;
}

