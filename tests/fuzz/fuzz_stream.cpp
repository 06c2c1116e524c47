// Loads arbitrary bytes as a stream. Whatever loads must save again, load
// from its own bytes and leave no engine object alive afterwards.
#include "ZylStream.h"
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* pucData, size_t uiSize)
{
    if (uiSize > 1 << 20)
        return 0;
    int iLive = Zyl::Object::ms_iLiveObjects;
    {
        Zyl::Stream kStream;
        if (kStream.Load(reinterpret_cast<const char*>(pucData), (int)uiSize))
        {
            std::vector<Zyl::Object*> kObjects;
            for (int i = 0; i < kStream.GetObjectCount(); i++)
                kObjects.push_back(kStream.GetObjectAt(i));
            Zyl::Stream kSaved;
            if (!kSaved.Save(kObjects))
                std::abort();
            Zyl::Stream kReloaded;
            if (!kReloaded.Load(kSaved.GetBuffer(), kSaved.BufferSize()))
                std::abort();
        }
    }
    if (Zyl::Object::ms_iLiveObjects != iLive)
        std::abort();
    return 0;
}
