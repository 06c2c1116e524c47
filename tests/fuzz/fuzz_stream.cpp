// Loads arbitrary bytes as a stream. Whatever loads must save again, load
// from its own bytes, save those as they are and leave no engine object
// alive afterwards.
#include "ZylFuzzStream.h"
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* pucData, size_t uiSize)
{
    if (uiSize > 1 << 20)
        return 0;
    int iLive = Zyl::Object::ms_iLiveObjects;
    {
        Zyl::Stream kStream;
        if (kStream.Load(reinterpret_cast<const char*>(pucData), (int)uiSize))
            ZylFuzz::Check(ZylFuzz::SavesAndLoadsAgain(ZylFuzz::TopLevel(kStream)));
    }
    ZylFuzz::Check(Zyl::Object::ms_iLiveObjects == iLive);
    return 0;
}
