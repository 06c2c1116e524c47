#ifndef LEVELCONFIG_H
#define LEVELCONFIG_H

#include "ZylVector2.h"

#include <istream>
#include <string>
#include <vector>

namespace Zyl
{

// The game's reading of the level file the launcher wrote: the map image,
// the player's start, the fire start points and the level index.
class LevelConfig
{
public:
    // Reads LevelConfigFile::ms_acPath in the working folder. A file that
    // cannot be opened throws std::runtime_error "Couldn't find config.dat";
    // a malformed one throws std::runtime_error naming what is wrong.
    LevelConfig ();
    explicit LevelConfig (const char* acPath);
    explicit LevelConfig (std::istream& rkInput);

    bool IsTerrainFromImage () const;
    const std::string& GetTerrainPath () const;
    int GetLevelIndex () const;
    void GetStartPosition (double& rdX, double& rdY) const;

    // Appends the fire points in file order.
    void GetFirePoints (std::vector<Vector2>& rkPoints) const;

    enum { MAX_FIRE_POINTS = 10, MAX_MAP_NAME_LENGTH = 99 };

private:
    void Read (std::istream& rkInput);

    bool m_bTerrainFromImage = true;
    std::string m_kTerrainPath;
    int m_iLevelIndex = 0;
    std::vector<int> m_aiFireX, m_aiFireY;
    int m_iFireQuantity = 0;
    double m_dStartX = 0.0, m_dStartY = 0.0;
};

}

#endif
