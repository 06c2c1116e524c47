/*
 * Tests three engine helpers: that Array2D keeps its rows in one zero-filled block, that
 * FileExists accepts only regular files, and that IsPowerOfTwo gives the right answer on a table
 * of edge values.
 */
#include "ZylArray2D.h"
#include "ZylFileExists.h"
#include "ZylPowerOfTwo.h"
#include <gtest/gtest.h>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

using namespace Zyl;

TEST(Array2D, RowsShareOneZeroFilledBlock)
{
    Array2D kArray(2, 3);
    ASSERT_EQ(6, kArray.Count());
    EXPECT_EQ(kArray.Data(), kArray.GetRow(0));
    EXPECT_EQ(kArray.GetRow(0) + 3, kArray.GetRow(1));
    for (int i = 0; i < kArray.Count(); i++)
        EXPECT_EQ(0.0f, kArray.Data()[i]);
    kArray.GetRow(1)[2] = 5.0f;
    EXPECT_EQ(5.0f, kArray.Data()[5]);
}

TEST(Array2D, NonPositiveSizesAreEmpty)
{
    // A size of zero or below on either side gives an empty array with no storage at all.
    const int aaiSizes[][2] = { { 0, 5 }, { 5, 0 }, { -1, 3 }, { 3, -2 } };
    for (const int* aiSize : aaiSizes)
    {
        Array2D kArray(aiSize[0], aiSize[1]);
        EXPECT_EQ(0, kArray.Rows());
        EXPECT_EQ(0, kArray.Columns());
        EXPECT_EQ(0, kArray.Count());
        EXPECT_EQ(nullptr, kArray.Data());
    }
}

TEST(Array2D, MoreEntriesThanAnIntCountsThrow)
{
    // INT_MAX * 2 entries cannot be counted in an int, so the constructor must throw instead of
    // allocating a wrapped size.
    EXPECT_THROW(Array2D(INT_MAX, 2), std::bad_array_new_length);
}

TEST(FileExists, OnlyRegularFiles)
{
    namespace fs = std::filesystem;
    // The process id in the folder name keeps separate test runs from sharing files.
    const fs::path kFolder = fs::temp_directory_path()
        / ("zyl-file-exists-" + std::to_string(getpid()));
    fs::create_directories(kFolder / "sub");
    const fs::path kFile = kFolder / "sub" / "present.txt";
    std::ofstream(kFile) << "kept";
    // The same file spelled with backslashes must also be found.
    const std::string kWindows = kFolder.string() + "\\sub\\present.txt";

    struct Case { const char* acWhat; std::string kPath; bool bExists; };
    const Case akCases[] = {
        { "a file", kFile.string(), true },
        { "a file by a Windows path", kWindows, true },
        { "a missing file", (kFolder / "sub" / "absent.txt").string(), false },
        { "a folder", (kFolder / "sub").string(), false },
        { "an empty path", "", false },
    };
    for (const Case& rkCase : akCases)
        EXPECT_EQ(rkCase.bExists, FileExists(rkCase.kPath.c_str())) << rkCase.acWhat;
    EXPECT_FALSE(FileExists(nullptr));

    // The file still holds what was written, after every FileExists call above.
    std::ifstream kIn(kFile);
    EXPECT_EQ("kept", std::string(std::istreambuf_iterator<char>(kIn), {}));
    fs::remove_all(kFolder);
}

TEST(PowerOfTwo, Table)
{
    struct Case { int iValue; bool bPower; };
    const Case akCases[] = {
        { 0, false }, { 1, true }, { 2, true }, { 3, false }, { 6, false }, { 64, true },
        { 96, false }, { 1 << 30, true }, { INT_MAX, false }, { -4, false }, { INT_MIN, false },
    };
    for (const Case& rkCase : akCases)
        EXPECT_EQ(rkCase.bPower, IsPowerOfTwo(rkCase.iValue)) << rkCase.iValue;
}
