// Splits arbitrary bytes at NUL bytes into program arguments. A command line
// that is taken names a level of the table and a score the list can hold.
#include "LevelTable.h"
#include "ScoreCommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* pucData, size_t uiSize)
{
    std::vector<std::string> kArguments(1);
    for (size_t i = 0; i < uiSize; i++)
    {
        if (pucData[i] == 0)
            kArguments.emplace_back();
        else
            kArguments.back().push_back((char)pucData[i]);
    }
    try
    {
        Zyl::ScoreCommandLine kLine = Zyl::ScoreCommandLine::Parse(kArguments);
        if (Zyl::LevelTable::FindByName(kLine.GetLevelName()) < 0
            || kLine.GetScore() < Zyl::ScoreCommandLine::LOST
            || kLine.GetScore() > Zyl::ScoreCommandLine::MAX_SCORE)
        {
            std::abort();
        }
    }
    catch (const std::runtime_error&)
    {
    }
    return 0;
}
