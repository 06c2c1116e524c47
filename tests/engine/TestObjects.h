#ifndef TESTOBJECTS_H
#define TESTOBJECTS_H

// Small concrete engine classes for the tests of the object model and the
// streams: the engine's own Object and Controller are never built from a
// stream.
#include "ZylController.h"
#include "ZylFactoryMap.h"
#include "ZylStream.h"
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class TestObject : public Zyl::Object
{
    ZYL_DECLARE_RTTI
public:
    static Zyl::Object* Factory (Zyl::Stream& rkStream);
    static bool RegisterFactory ();
};

class TestController : public Zyl::Controller
{
    ZYL_DECLARE_RTTI
public:
    static Zyl::Object* Factory (Zyl::Stream& rkStream);
    static bool RegisterFactory ();
    bool Update (float) override { return false; }
};

// Builds stream buffers byte by byte, for hand-made and malformed input.
class StreamBytes
{
public:
    StreamBytes& Header (const char* acVersion = "1.08");
    // The top-level link IDs and the count of records that follow.
    StreamBytes& Top (std::initializer_list<int> kLinkIDs, int iRecords);
    StreamBytes& Int (int iValue);
    StreamBytes& Float (float fValue);
    StreamBytes& Byte (unsigned char ucValue);
    StreamBytes& Text (const char* acText);
    // An Object part: type name, own link ID, name, first controller.
    StreamBytes& ObjectPart (const char* acType, int iLinkID, const char* acName = "",
        int iController = 0);
    // A whole controller record of the given class.
    StreamBytes& ControllerRecord (const char* acType, int iLinkID, int iObject, int iNext,
        int iRepeat = 0);

    const char* Data () const { return m_kBytes.data(); }
    int Size () const { return (int)m_kBytes.size(); }
    std::vector<char>& Bytes () { return m_kBytes; }

private:
    std::vector<char> m_kBytes;
};

// Saves objects into a stream and returns the bytes.
std::vector<char> SaveToBytes (const std::vector<Zyl::Object*>& rkObjects);

// Runs the function on a thread with a stack of that many bytes.
void OnStack (size_t uiBytes, const std::function<void()>& rkFunction);

// Runs the function on a thread with a stack of that many bytes, and gives
// how many of them it used: the bytes from the stack's end (where the
// thread keeps its own data) down to the deepest one written.
size_t StackUsedOn (size_t uiBytes, const std::function<void()>& rkFunction);

// Runs the function on a thread with a stack far smaller than the
// program's, so that a call nested once per link of a chain shows at a
// modest length.
void OnSmallStack (const std::function<void()>& rkFunction);

#endif
