#ifndef ZYLPATH_H
#define ZYLPATH_H

#include <cstdio>
#include <string>

namespace Zyl
{

// The programs name their files with Windows paths such as
// ".\data\levels\config.dat", in the files they write and in cache keys.
// Those texts are kept as they are; only at the moment a file is opened is
// the separator turned into the one this system uses.
class Path
{
public:
    static std::string ToNative (const char* acPath);
    static FILE* Open (const char* acPath, const char* acMode);
};

}

#endif
