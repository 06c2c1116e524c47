/*
 * Checks the game's two arguments and keeps the level name and the score. The constructor is
 * private, so Parse is the only way to make one. Every instance therefore holds a level name from
 * the level table and a score of LOST or 0 to MAX_SCORE.
 */
#include "ScoreCommandLine.h"
#include "LevelTable.h"
#include "ScoreList.h"

#include <charconv>
#include <stdexcept>

namespace Zyl
{

ScoreCommandLine::ScoreCommandLine (const std::string& rkLevelName, int iScore)
    :
    m_kLevelName(rkLevelName),
    m_iScore(iScore)
{
}

ScoreCommandLine ScoreCommandLine::Parse (
    const std::vector<std::string>& rkArguments)
{
    if (rkArguments.size() != 2)
    {
        throw std::runtime_error(
            "Ranklet needs two arguments: the level name and the score.");
    }

    const std::string& rkLevelName = rkArguments[0];
    // A negative index means the level table has no level of that name.
    if (LevelTable::FindByName(rkLevelName) < 0)
    {
        throw std::runtime_error(ScoreList::Quote(rkLevelName)
            + " is not the name of a level.");
    }

    const std::string& rkScore = rkArguments[1];
    const char* acEnd = rkScore.data() + rkScore.size();
    int iScore = 0;
    // from_chars takes no leading blank or plus sign and reports overflow as an error. The ptr
    // check refuses trailing text such as "12x". "-1" passes as LOST, while "-2" fails the range
    // check.
    std::from_chars_result kResult = std::from_chars(rkScore.data(), acEnd, iScore);
    if (kResult.ec != std::errc() || kResult.ptr != acEnd || rkScore.empty()
        || iScore < LOST || iScore > MAX_SCORE)
    {
        throw std::runtime_error(ScoreList::Quote(rkScore) + " is not a score: a score is "
            + std::to_string(LOST) + " or 0 to " + std::to_string(MAX_SCORE) + ".");
    }
    return ScoreCommandLine(rkLevelName, iScore);
}

const std::string& ScoreCommandLine::GetLevelName () const
{
    return m_kLevelName;
}

int ScoreCommandLine::GetScore () const
{
    return m_iScore;
}

bool ScoreCommandLine::IsLost () const
{
    return m_iScore == LOST;
}

}
