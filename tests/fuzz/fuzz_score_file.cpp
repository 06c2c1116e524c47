// Reads arbitrary bytes as a score list. A list that reads must write the
// same text again when read from its own text.
#include "ScoreList.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* pucData, size_t uiSize)
{
    std::string kText(reinterpret_cast<const char*>(pucData), uiSize);
    try
    {
        std::string kWritten = Zyl::ScoreList::Parse(kText).Compose();
        if (Zyl::ScoreList::Parse(kWritten).Compose() != kWritten)
            std::abort();
    }
    catch (const std::runtime_error&)
    {
    }

    // Whatever a player types is stored so that it reads back.
    Zyl::ScoreList kList;
    kList.Insert(kText, 1);
    std::string kWritten = kList.Compose();
    if (Zyl::ScoreList::Parse(kWritten).Compose() != kWritten)
        std::abort();
    return 0;
}
