/*
 * Parses the level file into a LevelConfig: map name, start x and y, a fire point count, that many
 * x/y pairs, and the level index, in the order LevelConfigFile::Compose writes them. Words come
 * through WordReader with a length limit, so an oversized token is refused before conversion. Any
 * missing, overlong, non-numeric or out-of-range value throws std::runtime_error prefixed
 * "config.dat: ". The path constructor first reads the whole file into memory, bounded by
 * LevelConfigFile::MAX_FILE_SIZE, and parses it from a string stream.
 */
#include "LevelConfig.h"
#include "LevelConfigFile.h"
#include "WordReader.h"
#include "ZylPath.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace Zyl
{

namespace
{

// Long enough for any number a level file holds, short enough that a
// runaway word is refused before it is converted.
constexpr std::size_t gs_uiMaxNumberLength = 32;

// Fail is [[noreturn]], so the switch cases in NextWord that call it never fall through to the
// next case.
[[noreturn]] void Fail (const std::string& rkWhat)
{
    throw std::runtime_error("config.dat: " + rkWhat);
}

std::string NextWord (std::istream& rkInput, std::size_t uiMaxLength,
    const char* acWhat)
{
    std::string kWord;
    switch (WordReader::Next(rkInput, uiMaxLength, kWord))
    {
    case WordReader::WORD_NONE:
        Fail(std::string("the ") + acWhat + " is missing");
    case WordReader::WORD_TOO_LONG:
        Fail(std::string("the ") + acWhat + " is longer than "
            + std::to_string(uiMaxLength) + " characters");
    case WordReader::WORD_OK:
        break;
    }
    return kWord;
}

template <class Number>
Number NextNumber (std::istream& rkInput, const char* acWhat)
{
    std::string kWord = NextWord(rkInput, gs_uiMaxNumberLength, acWhat);
    Number kValue{};
    const char* acEnd = kWord.data() + kWord.size();
    // The whole word must be consumed, so "12abc" fails, and so does a leading '+', which
    // from_chars does not accept. A value outside the type's range sets ec and fails too.
    std::from_chars_result kResult = std::from_chars(kWord.data(), acEnd, kValue);
    if (kResult.ec != std::errc() || kResult.ptr != acEnd)
        Fail(std::string("the ") + acWhat + " '" + kWord + "' is not a valid number");
    return kValue;
}

double NextCoordinate (std::istream& rkInput, const char* acWhat)
{
    double dValue = NextNumber<double>(rkInput, acWhat);
    // from_chars for double accepts "inf" and "nan", which pass the number check; this refuses
    // them.
    if (!std::isfinite(dValue))
        Fail(std::string("the ") + acWhat + " is not a finite number");
    return dValue;
}

// The map is looked up in the levels folder only.
bool IsBareFileName (const std::string& rkName)
{
    // For example, "delta.tvi" passes, while "..\\x.tvi", "a/b.tvi" and "x..y" are all refused.
    return rkName.find_first_of("/\\") == std::string::npos
        && rkName.find("..") == std::string::npos;
}

}

LevelConfig::LevelConfig ()
    :
    LevelConfig(LevelConfigFile::ms_acPath)
{
}

LevelConfig::LevelConfig (const char* acPath)
{
    std::string kText;
    // A false result, whatever its cause, gives the same "Couldn't find" message.
    if (!Path::ReadRegularFile(acPath, LevelConfigFile::MAX_FILE_SIZE, kText))
        throw std::runtime_error("Couldn't find config.dat");
    std::istringstream kFile(kText);
    Read(kFile);
}

LevelConfig::LevelConfig (std::istream& rkInput)
{
    Read(rkInput);
}

void LevelConfig::Read (std::istream& rkInput)
{
    std::string kMapName = NextWord(rkInput, MAX_MAP_NAME_LENGTH, "map file name");
    if (!IsBareFileName(kMapName))
        Fail("the map file name '" + kMapName + "' is not a plain file name");
    m_kTerrainPath = LevelConfigFile::ms_acLevelFolder + kMapName;
    m_dStartX = NextCoordinate(rkInput, "start x");
    m_dStartY = NextCoordinate(rkInput, "start y");

    int iQuantity = NextNumber<int>(rkInput, "number of fire points");
    if (iQuantity < 0 || iQuantity > MAX_FIRE_POINTS)
    {
        Fail("the number of fire points must be 0 to "
            + std::to_string(MAX_FIRE_POINTS) + ", not " + std::to_string(iQuantity));
    }
    // The count was checked to be 0..MAX_FIRE_POINTS above, so the resize is bounded by 10.
    m_aiFireX.resize(iQuantity);
    m_aiFireY.resize(iQuantity);
    for (int i = 0; i < iQuantity; i++)
    {
        m_aiFireX[i] = NextNumber<int>(rkInput, "fire point x");
        m_aiFireY[i] = NextNumber<int>(rkInput, "fire point y");
    }
    // This is set only after every pair has been read; a throw before this point means the object
    // is never constructed.
    m_iFireQuantity = iQuantity;

    m_iLevelIndex = NextNumber<int>(rkInput, "level index");
}

bool LevelConfig::IsTerrainFromImage () const
{
    return m_bTerrainFromImage;
}

const std::string& LevelConfig::GetTerrainPath () const
{
    return m_kTerrainPath;
}

int LevelConfig::GetLevelIndex () const
{
    return m_iLevelIndex;
}

void LevelConfig::GetStartPosition (double& rdX, double& rdY) const
{
    rdX = m_dStartX;
    rdY = m_dStartY;
}

void LevelConfig::GetFirePoints (std::vector<Vector2>& rkPoints) const
{
    // Points are appended after whatever the vector already holds, and the integer coordinates are
    // converted to float.
    for (int i = 0; i < m_iFireQuantity; i++)
        rkPoints.push_back(Vector2((float)m_aiFireX[i], (float)m_aiFireY[i]));
}

}
