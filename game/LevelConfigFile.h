#ifndef LEVELCONFIGFILE_H
#define LEVELCONFIGFILE_H

#include <string>

namespace Zyl
{

// The level file the launcher writes for the game: map file name, start x,
// start y, number of fire points, each point's x and y, level index; one
// value per line, lines ended by CR LF.
class LevelConfigFile
{
public:
    // Relative to the game's working folder, which is the launcher's folder.
    static const char ms_acPath[];

    // The folder of the map images, which the map file name is joined to.
    static const char ms_acLevelFolder[];

    // The file holds a few short lines; a larger file is refused unread.
    enum { MAX_FILE_SIZE = 65536 };

    // The file's text for the level of the level table with this index,
    // which must be valid.
    static std::string Compose (int iLevelIndex);
};

}

#endif
