/*
 * Appends integers and tags byte by byte to a growing vector, then writes the finished vector out
 * as a binary file.
 */
#include "FileBytes.h"

#include <cassert>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace Zyl
{

void PutLittleEndian (std::vector<std::uint8_t>& rkBytes, std::uint32_t uiValue, int iSize)
{
    // Writes the lowest byte first: 0x1234 with size 2 gives 34 12, and any bytes above iSize are
    // dropped.
    for (int i = 0; i < iSize; i++)
        rkBytes.push_back((std::uint8_t)(uiValue >> (8 * i)));
}

void PutBigEndian (std::vector<std::uint8_t>& rkBytes, std::uint32_t uiValue, int iSize)
{
    for (int i = iSize - 1; i >= 0; i--)
        rkBytes.push_back((std::uint8_t)(uiValue >> (8 * i)));
}

void PutTag (std::vector<std::uint8_t>& rkBytes, const char* acTag)
{
    assert(std::strlen(acTag) == 4);
    rkBytes.insert(rkBytes.end(), acTag, acTag + 4);
}

void WriteFile (const std::string& rkPath, const std::vector<std::uint8_t>& rkBytes)
{
    std::ofstream kFile(rkPath, std::ios::binary | std::ios::trunc);
    kFile.write((const char*)rkBytes.data(), (std::streamsize)rkBytes.size());
    // A failed open or a failed write leaves the stream in a failed state, so this one flush test
    // catches both.
    if (!kFile.flush())
        throw std::runtime_error("Couldn't write " + rkPath);
}

}
