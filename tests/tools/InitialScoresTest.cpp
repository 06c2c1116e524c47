// The generator makes the score lists that are missing and keeps every
// other as it is: the lists are the players'.
#include "GeneratedFiles.h"

#include "DataTree.h"
#include "LevelTable.h"
#include "ScoreListFile.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

using namespace Zyl;

namespace
{

typedef std::map<std::filesystem::path, std::string> FileTexts;

std::filesystem::path ListPath (const std::filesystem::path& rkFolder, int iLevel)
{
    return ScoreListFile::PathFor(rkFolder.string(), LevelTable::Get(iLevel).m_acName);
}

std::string Read (const std::filesystem::path& rkPath)
{
    std::vector<std::uint8_t> kBytes = ReadBytes(rkPath);
    return std::string(kBytes.begin(), kBytes.end());
}

void Write (const std::filesystem::path& rkPath, const std::string& rkText)
{
    std::ofstream(rkPath, std::ios::binary | std::ios::trunc) << rkText;
}

// The list a missing one is made as.
std::string InitialList ()
{
    TemporaryFolder kFolder;
    WriteInitialScores(kFolder.Path());
    return Read(ListPath(kFolder.Path(), 0));
}

// Leaves the generated lists as players may: one played on, one cut short,
// one emptied, one removed and one replaced by a link to a list kept
// elsewhere. Returns what each list must hold after the generator ran
// again: what it holds now, and the initial list where it was removed.
FileTexts PlayOn (const std::filesystem::path& rkFolder)
{
    ScoreList kPlayed = ScoreListFile::Load(ListPath(rkFolder, 0).string());
    kPlayed.Insert("Newcomer", 95);
    Write(ListPath(rkFolder, 0), kPlayed.Compose());
    Write(ListPath(rkFolder, 1), "\"Alder\",70,\"Bir");
    Write(ListPath(rkFolder, 2), "");
    std::filesystem::remove(ListPath(rkFolder, 3));
    std::filesystem::path kShared = rkFolder / "shared.txt";
    Write(kShared, "\"Shared\",88\r\n");
    std::filesystem::remove(ListPath(rkFolder, 4));
    std::filesystem::create_symlink(kShared, ListPath(rkFolder, 4));

    FileTexts kExpected = { { kShared, Read(kShared) } };
    for (int i = 0; i < LevelTable::LEVEL_COUNT; i++)
        kExpected[ListPath(rkFolder, i)] = i == 3 ? InitialList() : Read(ListPath(rkFolder, i));
    return kExpected;
}

void ExpectFiles (const std::filesystem::path& rkFolder, const FileTexts& rkExpected)
{
    for (const auto& rkFile : rkExpected)
    {
        EXPECT_TRUE(std::filesystem::exists(rkFile.first)) << rkFile.first;
        EXPECT_EQ(rkFile.second, Read(rkFile.first)) << rkFile.first;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(ListPath(rkFolder, 4)));
}

// Runs the data generator program with the arguments; its exit code.
int RunGenerator (std::vector<std::string> kArguments)
{
    kArguments.insert(kArguments.begin(), ZYL_DATAGEN);
    std::vector<char*> kArgv;
    for (std::string& rkArgument : kArguments)
        kArgv.push_back(rkArgument.data());
    kArgv.push_back(nullptr);
    pid_t iChild;
    if (posix_spawn(&iChild, ZYL_DATAGEN, nullptr, nullptr, kArgv.data(), environ) != 0)
        return -1;
    int iStatus;
    while (waitpid(iChild, &iStatus, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

}

TEST(InitialScores, EveryLevelGetsTheListOfFiveWhenItHasNone)
{
    TemporaryFolder kFolder;
    WriteInitialScores(kFolder.Path() / "Ranklet");
    for (int i = 0; i < LevelTable::LEVEL_COUNT; i++)
    {
        ScoreList kList = ScoreListFile::Load(ListPath(kFolder.Path() / "Ranklet", i).string());
        EXPECT_EQ("Alder", kList.Get(0).m_kName);
        EXPECT_EQ(70, kList.Get(0).m_iScore);
        EXPECT_EQ("Rowan", kList.Get(4).m_kName);
        EXPECT_EQ(30, kList.Get(4).m_iScore);
    }
}

TEST(InitialScores, OnlyMissingListsAreMadeAndEveryOtherIsKeptByteForByte)
{
    TemporaryFolder kFolder;
    WriteInitialScores(kFolder.Path());
    FileTexts kExpected = PlayOn(kFolder.Path());
    WriteInitialScores(kFolder.Path());
    ExpectFiles(kFolder.Path(), kExpected);
}

// What the build runs: the whole generation when the generator changed, the
// missing lists alone on every build.
TEST(InitialScores, TheGeneratorProgramKeepsPlayedListsAndRestoresRemovedOnes)
{
    TemporaryFolder kFolder;
    std::filesystem::path kScores = kFolder.Path() / SCORE_FOLDER;
    ASSERT_EQ(0, RunGenerator({ kFolder.Path().string() }));
    FileTexts kExpected = PlayOn(kScores);
    ASSERT_EQ(0, RunGenerator({ kFolder.Path().string() }));
    ExpectFiles(kScores, kExpected);

    kExpected = PlayOn(kScores);
    ASSERT_EQ(0, RunGenerator({ "--missing-scores", kFolder.Path().string() }));
    ExpectFiles(kScores, kExpected);

    TemporaryFolder kEmpty;
    ASSERT_EQ(0, RunGenerator({ "--missing-scores", kEmpty.Path().string() }));
    int iFiles = 0;
    for (const auto& rkEntry : std::filesystem::recursive_directory_iterator(kEmpty.Path()))
        iFiles += rkEntry.is_regular_file();
    EXPECT_EQ(LevelTable::LEVEL_COUNT, iFiles) << "more than the score lists made";
}
