#ifndef ZYLFILEEXISTS_H
#define ZYLFILEEXISTS_H

namespace Zyl
{

// True when the path (a Windows path such as ".\data\x.tvi" is fine) names a
// regular file. A missing file, a folder, a null or empty path: false.
bool FileExists (const char* acPath);

}

#endif
