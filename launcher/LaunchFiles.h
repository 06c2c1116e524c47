#ifndef LAUNCHFILES_H
#define LAUNCHFILES_H

#include <string>

namespace Zyl
{

// The four files the launcher leaves for the game under its program folder
// (the level file and the three sound-choice files). Each is replaced
// whole, so a game that is starting never reads half a file. A file that
// cannot be written throws std::runtime_error.
class LaunchFiles
{
public:
    // iLevelIndex must be a valid index of the level table.
    static void WriteLevelFile (const std::string& rkProgramFolder,
        int iLevelIndex);

    // The files of the scheme with this name (the first scheme for any
    // other text), written in the order music, hose sound, refill sound.
    static void WriteSoundFiles (const std::string& rkProgramFolder,
        const std::string& rkSchemeName);

    // Where a file the game names by a path relative to its working folder
    // lies under the program folder.
    static std::string InFolder (const std::string& rkProgramFolder,
        const char* acRelativePath);
};

}

#endif
