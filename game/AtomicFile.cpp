#include "AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace Zyl
{

namespace
{

[[noreturn]] void Fail (const std::string& rkPath, int iError)
{
    throw std::runtime_error("Couldn't write " + rkPath + ": "
        + std::strerror(iError));
}

bool WriteAll (int iFile, const std::string& rkText)
{
    const char* acNext = rkText.data();
    std::size_t uiLeft = rkText.size();
    while (uiLeft > 0)
    {
        ssize_t iWritten = write(iFile, acNext, uiLeft);
        if (iWritten < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        acNext += iWritten;
        uiLeft -= (std::size_t)iWritten;
    }
    return true;
}

}

void AtomicFile::Replace (const std::string& rkPath, const std::string& rkText)
{
    std::string kTemporary = rkPath + ".XXXXXX";
    int iFile = mkstemp(kTemporary.data());
    if (iFile < 0)
        Fail(rkPath, errno);

    // mkstemp makes the file private; these files are ordinary data.
    bool bWritten = fchmod(iFile, 0644) == 0 && WriteAll(iFile, rkText);
    int iError = errno;
    if (close(iFile) != 0 && bWritten)
    {
        bWritten = false;
        iError = errno;
    }
    if (bWritten && std::rename(kTemporary.c_str(), rkPath.c_str()) != 0)
    {
        bWritten = false;
        iError = errno;
    }
    if (!bWritten)
    {
        unlink(kTemporary.c_str());
        Fail(rkPath, iError);
    }
}

}
