// Writes the data files of the run tree, all made from code at build time.
#include "DataTree.h"

#include <cstdio>
#include <exception>

int main (int iArgc, char** apcArgv)
{
    if (iArgc != 2)
    {
        std::fprintf(stderr, "usage: %s <run tree folder>\n", apcArgv[0]);
        return 2;
    }
    try
    {
        Zyl::GenerateDataTree(apcArgv[1]);
    }
    catch (const std::exception& rkError)
    {
        std::fprintf(stderr, "datagen: %s\n", rkError.what());
        return 1;
    }
    return 0;
}
