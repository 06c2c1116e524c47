#include "FileBytes.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace Zyl
{

void PutLittleEndian (std::vector<std::uint8_t>& rkBytes, std::uint32_t uiValue, int iSize)
{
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
    if (!kFile.flush())
        throw std::runtime_error("Couldn't write " + rkPath);
}

namespace
{

[[noreturn]] void Fail (const std::string& rkPath, int iError)
{
    throw std::runtime_error("Couldn't write " + rkPath + ": " + std::strerror(iError));
}

bool WriteAll (int iFile, const std::string& rkText)
{
    std::size_t uiDone = 0;
    while (uiDone < rkText.size())
    {
        ssize_t iWritten = write(iFile, rkText.data() + uiDone, rkText.size() - uiDone);
        if (iWritten < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        uiDone += (std::size_t)iWritten;
    }
    return true;
}

}

bool WriteNewFile (const std::string& rkPath, const std::string& rkText)
{
    // O_EXCL makes the test for the name and the making of the file one
    // step, so nothing that appears under the name meanwhile is replaced.
    int iFile = open(rkPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (iFile < 0)
    {
        if (errno == EEXIST)
            return false;
        Fail(rkPath, errno);
    }
    // The text reaches the disk at once: a file that a power cut left empty
    // would be there, and so be kept.
    bool bWritten = WriteAll(iFile, rkText) && fsync(iFile) == 0;
    int iError = errno;
    close(iFile);
    if (!bWritten)
    {
        unlink(rkPath.c_str());
        Fail(rkPath, iError);
    }
    return true;
}

}
