/*
 * Tests Path::ReadRegularFile and Path::ReadNativeRegularFile, and LevelConfig's reading built on
 * them. Each read gives the whole of a regular file of at most the limit, or it fails with an
 * empty string. Pipes, devices, folders and oversized files are refused without hanging. The
 * native read sets errno to tell why nothing was read: ENOENT, EFBIG or EINVAL, or ELOOP when the
 * name itself is a link under REFUSE_LINK.
 */
#include "HostileFile.h"
#include "LevelConfig.h"
#include "LevelConfigFile.h"
#include "TemporaryFolder.h"
#include "Watchdog.h"
#include "ZylPath.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <stdexcept>

using namespace Zyl;

TEST(RegularFile, ReadsAWholeFileOfAtMostTheLimit)
{
    TemporaryFolder kFolder;
    std::string kPath = kFolder.Write("five.txt", "12345").string();
    kFolder.Write("empty.txt", "");

    std::string kBytes = "left over";
    // The string starts out non-empty to show that a read replaces its content rather than
    // appending to it.
    EXPECT_TRUE(Path::ReadRegularFile(kPath.c_str(), 5, kBytes));
    EXPECT_EQ("12345", kBytes);
    // The five-byte file is over a limit of 4, so the read fails and still clears the string.
    EXPECT_FALSE(Path::ReadRegularFile(kPath.c_str(), 4, kBytes));
    EXPECT_EQ("", kBytes);

    // The programs' own Windows path texts name the same file.
    std::string kWindowsPath = kPath;
    // Backslash separators name the same file.
    std::replace(kWindowsPath.begin(), kWindowsPath.end(), '/', '\\');
    EXPECT_TRUE(Path::ReadRegularFile(kWindowsPath.c_str(), 5, kBytes));
    EXPECT_EQ("12345", kBytes);

    // An empty file with a limit of 0 is within the limit, so the read succeeds with no bytes.
    EXPECT_TRUE(Path::ReadRegularFile((kFolder.Path() / "empty.txt").c_str(), 0, kBytes));
    EXPECT_EQ("", kBytes);
}

TEST(RegularFile, RefusesAnythingElseWithoutBlocking)
{
    // Given 20 seconds because a refused kind such as a pipe must fail rather than block.
    Watchdog kWatchdog("reading pipes, devices, folders and large files", std::chrono::seconds(20));
    TemporaryFolder kFolder;
    std::filesystem::path kPath = kFolder.Path() / "named.dat";
    for (HostileFile eKind : ALL_HOSTILE_FILES)
    {
        MakeHostileFile(kPath, eKind, 5, "12345");
        std::string kBytes = "left over";
        EXPECT_FALSE(Path::ReadRegularFile(kPath.c_str(), 5, kBytes)) << Describe(eKind);
        EXPECT_EQ("", kBytes) << Describe(eKind);
    }
    std::string kBytes;
    EXPECT_FALSE(Path::ReadRegularFile((kFolder.Path() / "missing.dat").c_str(), 5, kBytes));
}

TEST(RegularFile, TheLevelFileIsReadOnlyFromASmallRegularFile)
{
    Watchdog kWatchdog("reading config.dat", std::chrono::seconds(20));
    TemporaryFolder kFolder;
    std::filesystem::path kFile = kFolder.Path() / "config.dat";
    for (HostileFile eKind : ALL_HOSTILE_FILES)
    {
        // Even when given level 0's valid text, a hostile kind must produce the same error as an
        // absent file.
        MakeHostileFile(kFile, eKind, LevelConfigFile::MAX_FILE_SIZE, LevelConfigFile::Compose(0));
        try
        {
            // Reads from the given path instead of the working folder.
            LevelConfig kConfig(kFile.c_str());
            ADD_FAILURE() << "read from " << Describe(eKind);
        }
        catch (const std::runtime_error& rkError)
        {
            EXPECT_STREQ(rkError.what(), "Couldn't find config.dat") << Describe(eKind);
        }
    }
}

// Whatever has the name, a read that follows links and one that refuses
// them give the whole of a small regular file or nothing, and errno tells
// why nothing: what the score list's reader tells apart (a missing list, a
// planted link) rests on it. Only the name's own link is refused, not a
// link among the folders above it.
TEST(RegularFile, EveryKindOfNameIsReadOrToldWhyNotUnderEitherLinkRule)
{
    Watchdog kWatchdog("reading every kind of name", std::chrono::seconds(20));
    TemporaryFolder kFolder;
    const std::filesystem::path kData = kFolder.Write("data.txt", "12345");
    const std::filesystem::path kLarger = kFolder.Write("larger.txt", "123456");
    const std::filesystem::path kPipe = kFolder.Path() / "pipe";
    const std::filesystem::path kInner = kFolder.Path() / "inner";
    // The pipe is the target of the case for a link to a pipe; mkfifo returns 0 on success.
    ASSERT_EQ(mkfifo(kPipe.c_str(), 0600), 0);
    kFolder.Write("inner/data.txt", "12345");
    // Link and Copy return makers: each builds its kind of file at whatever name a case hands it.
    auto Link = [] (const std::filesystem::path& rkTarget)
    {
        return [rkTarget] (const std::filesystem::path& rkName)
        {
            std::filesystem::create_symlink(rkTarget, rkName);
        };
    };
    auto Copy = [] (const std::filesystem::path& rkFile)
    {
        return [rkFile] (const std::filesystem::path& rkName)
        {
            std::filesystem::copy(rkFile, rkName);
        };
    };
    using Make = std::function<void (const std::filesystem::path&)>;
    // 0 where the read gives "12345".
    struct Case { const char* m_acWhat; Make m_kMake; int m_iFollowing, m_iRefusing; };
    // Each case gives the expected errno when following links and when refusing them. Under
    // REFUSE_LINK any link gives ELOOP, whatever it points at or even when it leads nowhere.
    const Case akCases[] =
    {
        { "a regular file", Copy(kData), 0, 0 },
        { "nothing", [] (const std::filesystem::path&) {}, ENOENT, ENOENT },
        { "a larger file", Copy(kLarger), EFBIG, EFBIG },
        { "a named pipe", [] (const std::filesystem::path& rkName) { mkfifo(rkName.c_str(), 0600); },
            EINVAL, EINVAL },
        { "a folder", [] (const std::filesystem::path& rkName)
            { std::filesystem::create_directory(rkName); }, EINVAL, EINVAL },
        { "a link to a regular file", Link(kData), 0, ELOOP },
        { "a link to a link to a regular file", Link("link-to-data"), 0, ELOOP },
        { "a link to a larger file", Link(kLarger), EFBIG, ELOOP },
        { "a link to a named pipe", Link(kPipe), EINVAL, ELOOP },
        { "a link to a folder", Link(kInner), EINVAL, ELOOP },
        { "a link to /dev/zero", Link("/dev/zero"), EINVAL, ELOOP },
        { "a link that leads nowhere", Link("missing"), ENOENT, ELOOP },
    };
    // This is the relative target of the two-level link case. It is made before the loop, which
    // removes and remakes only "named".
    std::filesystem::create_symlink(kData, kFolder.Path() / "link-to-data");
    for (const Case& rkCase : akCases)
    {
        std::filesystem::path kName = kFolder.Path() / "named";
        // remove_all clears whatever the previous case left, including a folder, and removes a
        // link itself rather than its target.
        std::filesystem::remove_all(kName);
        rkCase.m_kMake(kName);
        for (Path::LinkRule eLink : { Path::FOLLOW_LINK, Path::REFUSE_LINK })
        {
            int iExpected = eLink == Path::FOLLOW_LINK ? rkCase.m_iFollowing : rkCase.m_iRefusing;
            std::string kBytes = "left over";
            // errno is cleared before the call so that any value after it comes from the read.
            errno = 0;
            bool bRead = Path::ReadNativeRegularFile(kName.string(), 5, kBytes, eLink);
            int iError = errno;
            EXPECT_EQ(bRead, iExpected == 0) << rkCase.m_acWhat << ", rule " << eLink;
            EXPECT_EQ(kBytes, iExpected == 0 ? "12345" : "") << rkCase.m_acWhat << ", rule " << eLink;
            // errno is checked only on failure, because a successful read need not leave it
            // untouched.
            if (iExpected != 0)
            {
                EXPECT_EQ(iError, iExpected) << rkCase.m_acWhat << ", rule " << eLink;
            }
        }
    }
    // A link among the folders above the name is followed under either rule.
    std::filesystem::create_directory_symlink(kInner, kFolder.Path() / "linked");
    // The path runs through a linked folder, yet REFUSE_LINK still reads the file, because only
    // the last name's own link counts.
    for (Path::LinkRule eLink : { Path::FOLLOW_LINK, Path::REFUSE_LINK })
    {
        std::string kBytes;
        EXPECT_TRUE(Path::ReadNativeRegularFile((kFolder.Path() / "linked" / "data.txt").string(),
            5, kBytes, eLink)) << "rule " << eLink;
        EXPECT_EQ(kBytes, "12345") << "rule " << eLink;
    }
}
