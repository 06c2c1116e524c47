/*
 * Returns true only when a non-empty path, converted by Path::ToNative, names an existing regular
 * file.
 */
#include "ZylFileExists.h"
#include "ZylPath.h"
#include <sys/stat.h>

namespace Zyl
{

bool FileExists (const char* acPath)
{
    if (!acPath || !acPath[0])
        return false;
    struct stat kStatus;
    return stat(Path::ToNative(acPath).c_str(), &kStatus) == 0 && S_ISREG(kStatus.st_mode);
}

}
