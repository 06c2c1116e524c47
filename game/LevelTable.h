#ifndef LEVELTABLE_H
#define LEVELTABLE_H

#include <string>

namespace Zyl
{

// One playable level: what the launcher writes to the level file, the
// picture it shows, and the name the game reports to the score program.
struct LevelInfo
{
    enum { MAX_FIRE_POINTS = 10 };

    const char* m_acName;
    const char* m_acMapFile;
    const char* m_acPreviewFile;
    int m_iStartX, m_iStartY;
    int m_iFireCount;
    int m_aiFireX[MAX_FIRE_POINTS];
    int m_aiFireY[MAX_FIRE_POINTS];
};

// The ten levels, indexed by level index. The launcher, the game and the
// score program all read this one table, so a level's index, files and name
// cannot disagree between them.
class LevelTable
{
public:
    enum { LEVEL_COUNT = 10 };

    static bool IsValidIndex (int iIndex);

    // iIndex must be valid.
    static const LevelInfo& Get (int iIndex);

    // The game's name for a level index; any index outside the table is
    // named "Inlet".
    static const char* GetLevelName (int iIndex);

    // The index of the level with exactly this name, or -1.
    static int FindByName (const std::string& rkName);
};

}

#endif
