// Writes the data files of the run tree, all made from code at build time;
// with --missing-scores only the score lists that are missing.
#include "DataTree.h"

#include <cstdio>
#include <cstring>
#include <exception>

int main (int iArgc, char** apcArgv)
{
    bool bScoresOnly = iArgc == 3 && std::strcmp(apcArgv[1], "--missing-scores") == 0;
    if (iArgc != 2 && !bScoresOnly)
    {
        std::fprintf(stderr, "usage: %s [--missing-scores] <run tree folder>\n", apcArgv[0]);
        return 2;
    }
    try
    {
        std::filesystem::path kRoot = apcArgv[iArgc - 1];
        if (bScoresOnly)
            Zyl::WriteInitialScores(kRoot / Zyl::SCORE_FOLDER);
        else
            Zyl::GenerateDataTree(kRoot);
    }
    catch (const std::exception& rkError)
    {
        std::fprintf(stderr, "datagen: %s\n", rkError.what());
        return 1;
    }
    return 0;
}
