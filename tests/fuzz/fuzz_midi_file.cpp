// Checks arbitrary bytes as a music file before the synthesiser would get
// them. The check reads nothing outside the bytes; a file it takes starts
// with a header chunk and at least one track chunk.
#include "MidiFileCheck.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* pucData, size_t uiSize)
{
    std::string kFile(reinterpret_cast<const char*>(pucData), uiSize);
    if (Zyl::MidiFileCheck::IsPlayable(kFile)
        && (kFile.compare(0, 4, "MThd") != 0 || kFile.compare(14, 4, "MTrk") != 0))
    {
        std::abort();
    }
    return 0;
}
