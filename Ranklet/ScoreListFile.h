#ifndef SCORELISTFILE_H
#define SCORELISTFILE_H

#include "ScoreList.h"

#include <string>

namespace Zyl
{

// A level's score list on disk: "<level name>.dat" in the score program's
// own folder.
class ScoreListFile
{
public:
    static std::string PathFor (const std::string& rkFolder,
        const std::string& rkLevelName);

    // A missing file gives the empty list (ScoreList ()); a file that cannot
    // be read or is malformed throws std::runtime_error and is left as it is.
    static ScoreList Load (const std::string& rkPath);

    // Replaces the file whole; throws std::runtime_error when it cannot.
    static void Save (const std::string& rkPath, const ScoreList& rkList);

    // Far more than the longest list the program writes.
    enum { MAX_FILE_SIZE = 4096 };
};

}

#endif
