/*
 * Tests that AtomicFile::Replace swaps a file's whole text in one step. A longer text replaced by
 * a shorter one leaves only the shorter, no other entry stays in the folder, and the result is
 * readable by others. A failing replace throws a runtime_error naming the path and leaves whatever
 * already stood there.
 */
#include "AtomicFile.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Zyl;

namespace
{

// Counts only the entries directly in the folder, not below it. The tests use it to show that
// Replace leaves no temporary file beside its target.
int CountEntries (const std::filesystem::path& rkFolder)
{
    int iCount = 0;
    for (auto kIt = std::filesystem::directory_iterator(rkFolder);
        kIt != std::filesystem::directory_iterator(); ++kIt)
    {
        iCount++;
    }
    return iCount;
}

}

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNothingBeside)
{
    TemporaryFolder kFolder;
    std::string kPath = (kFolder.Path() / "list.dat").string();
    // The longer first text would show through after "short\r\n" if the second write only
    // overwrote the start of the file.
    AtomicFile::Replace(kPath, "a much longer first text\r\n");
    AtomicFile::Replace(kPath, "short\r\n");
    EXPECT_EQ(kFolder.Read("list.dat"), "short\r\n");
    EXPECT_EQ(CountEntries(kFolder.Path()), 1);
    EXPECT_EQ(std::filesystem::status(kPath).permissions()
        & std::filesystem::perms::others_read, std::filesystem::perms::others_read);
}

TEST(AtomicFile, FailureNamesTheFileAndKeepsWhatWasThere)
{
    TemporaryFolder kFolder;
    std::string kMissingFolder = (kFolder.Path() / "none" / "config.dat").string();
    try
    {
        AtomicFile::Replace(kMissingFolder, "x");
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& rkError)
    {
        EXPECT_NE(std::string(rkError.what()).find(kMissingFolder), std::string::npos);
    }

    // A folder in the file's place cannot be renamed over.
    std::filesystem::create_directory(kFolder.Path() / "taken");
    EXPECT_THROW(AtomicFile::Replace((kFolder.Path() / "taken").string(), "x"),
        std::runtime_error);
    EXPECT_TRUE(std::filesystem::is_directory(kFolder.Path() / "taken"));
    EXPECT_EQ(CountEntries(kFolder.Path()), 1);
}
