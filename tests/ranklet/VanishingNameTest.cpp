// An open that meets another program's rename on a FUSE passthrough finds
// nothing under the name for a moment, while the name is there before and
// after. This test program's own open stands in for the C library's, so
// that such a moment comes exactly when a test asks for it, on any file
// system; every other open is the kernel's.
#include "ScoreListFile.h"
#include "TemporaryFolder.h"
#include "Watchdog.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

using namespace Zyl;

namespace
{

// The path whose opens fail, how many of its next opens fail (-1: all)
// and how many were tried. Constant-initialised: the program opens files
// before the dynamic initialisation of this file's objects.
std::atomic<const char*> gs_acVanishing(nullptr);
std::atomic<int> gs_iFailing(0);
std::atomic<int> gs_iOpens(0);

// Makes the path's next opens fail for its lifetime; made only while no
// other thread opens that path.
class VanishingName
{
public:
    VanishingName (const std::string& rkPath, int iFailing)
        : m_kPath(rkPath)
    {
        gs_iFailing = iFailing;
        gs_iOpens = 0;
        gs_acVanishing = m_kPath.c_str();
    }

    ~VanishingName ()
    {
        gs_acVanishing = nullptr;
    }

    VanishingName (const VanishingName&) = delete;
    VanishingName& operator= (const VanishingName&) = delete;

    int GetOpens () const
    {
        return gs_iOpens;
    }

private:
    const std::string m_kPath;
};

bool Vanishes (const char* acPath)
{
    const char* acVanishing = gs_acVanishing;
    if (!acVanishing || std::strcmp(acVanishing, acPath) != 0)
        return false;
    gs_iOpens++;
    if (gs_iFailing == 0)
        return false;
    if (gs_iFailing > 0)
        gs_iFailing--;
    return true;
}
}

extern "C" int open (const char* acPath, int iFlags, ...)
{
    mode_t uiMode = 0;
    if ((iFlags & O_CREAT) != 0 || (iFlags & O_TMPFILE) == O_TMPFILE)
    {
        va_list kArguments;
        va_start(kArguments, iFlags);
        uiMode = (mode_t)va_arg(kArguments, int);
        va_end(kArguments);
    }
    if (Vanishes(acPath))
    {
        errno = ENOENT;
        return -1;
    }
    return (int)syscall(SYS_openat, AT_FDCWD, acPath, iFlags, uiMode);
}

// A list whose name seems missing to a few opens is read all the same; one
// that never comes back is refused after a bounded number of looks, not
// waited for without end; a list that is really missing is the empty list
// after one open.
TEST(ScoreListFile, AReadLooksAgainWhereTheListsNameSeemedMissingForAMoment)
{
    Watchdog kWatchdog("reads of a list whose name seems missing", std::chrono::seconds(30));
    TemporaryFolder kFolder;
    ScoreList kList;
    kList.Insert("Kept", 90);
    const std::string kPath = kFolder.Write("Delta.dat", kList.Compose()).string();
    for (int iFailing : { 1, 2, 20 })
    {
        VanishingName kVanishing(kPath, iFailing);
        std::string kRead;
        try
        {
            kRead = ScoreListFile::Load(kPath).Compose();
        }
        catch (const std::runtime_error& rkError)
        {
            kRead = rkError.what();
        }
        EXPECT_EQ(kRead, kList.Compose()) << iFailing << " opens failed";
        EXPECT_EQ(kVanishing.GetOpens(), iFailing + 1);
    }
    {
        VanishingName kVanishing(kPath, -1);
        EXPECT_THROW(ScoreListFile::Load(kPath), std::runtime_error);
    }
    const std::string kMissing = (kFolder.Path() / "Hyrule.dat").string();
    VanishingName kVanishing(kMissing, 0);
    EXPECT_EQ(ScoreListFile::Load(kMissing).Compose(), ScoreList().Compose());
    EXPECT_EQ(kVanishing.GetOpens(), 1);
}
