/*
 * Builds the text of the level file from a level table entry. Values are written in the order
 * LevelConfig::Read expects them: map file name, start x, start y, fire count, each fire x/y pair,
 * and level index. Each value goes on its own CR LF line.
 */
#include "LevelConfigFile.h"
#include "LevelTable.h"

namespace Zyl
{

const char LevelConfigFile::ms_acPath[] = ".\\data\\levels\\config.dat";
const char LevelConfigFile::ms_acLevelFolder[] = ".\\data\\levels\\";

namespace
{

// The reader splits on whitespace, so the CR LF endings only keep one value per line.
void AddLine (std::string& rkText, const std::string& rkValue)
{
    rkText += rkValue;
    rkText += "\r\n";
}

}

std::string LevelConfigFile::Compose (int iLevelIndex)
{
    // Get asserts the index is valid; an invalid index is the caller's error.
    const LevelInfo& rkLevel = LevelTable::Get(iLevelIndex);
    std::string kText;
    AddLine(kText, rkLevel.m_acMapFile);
    // The start is written as an integer, which Read parses as a double without loss.
    AddLine(kText, std::to_string(rkLevel.m_iStartX));
    AddLine(kText, std::to_string(rkLevel.m_iStartY));
    AddLine(kText, std::to_string(rkLevel.m_iFireCount));
    for (int i = 0; i < rkLevel.m_iFireCount; i++)
    {
        AddLine(kText, std::to_string(rkLevel.m_aiFireX[i]));
        AddLine(kText, std::to_string(rkLevel.m_aiFireY[i]));
    }
    AddLine(kText, std::to_string(iLevelIndex));
    return kText;
}

}
