#ifndef SCORECOMMANDLINE_H
#define SCORECOMMANDLINE_H

#include <string>
#include <vector>

namespace Zyl
{

// What the game hands the score program: the level's name and the score,
// or LOST for a level that burned down.
class ScoreCommandLine
{
public:
    enum { LOST = -1, MAX_SCORE = 100 };

    // The arguments after the program's name. The level name becomes a
    // file name, so only the names of the level table are taken; the score
    // is LOST or 0 to MAX_SCORE. Anything else throws std::runtime_error.
    static ScoreCommandLine Parse (const std::vector<std::string>& rkArguments);

    const std::string& GetLevelName () const;
    int GetScore () const;
    bool IsLost () const;

private:
    ScoreCommandLine (const std::string& rkLevelName, int iScore);

    std::string m_kLevelName;
    int m_iScore;
};

}

#endif
