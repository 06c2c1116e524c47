#include "ZylPath.h"

namespace Zyl
{

std::string Path::ToNative (const char* acPath)
{
    std::string kNative(acPath ? acPath : "");
    for (char& rcChar : kNative)
    {
        if (rcChar == '\\')
            rcChar = '/';
    }
    return kNative;
}

FILE* Path::Open (const char* acPath, const char* acMode)
{
    return std::fopen(ToNative(acPath).c_str(), acMode);
}

}
