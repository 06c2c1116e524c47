#include "ScoreListFile.h"
#include "../game/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Zyl;

TEST(ScoreListFile, IsNamedAfterTheLevelInTheProgramsFolder)
{
    EXPECT_EQ(ScoreListFile::PathFor("/opt/ashvane/Ranklet", "Hyrule"),
        "/opt/ashvane/Ranklet/Hyrule.dat");
}

TEST(ScoreListFile, AMissingFileIsAnEmptyList)
{
    TemporaryFolder kFolder;
    ScoreList kList = ScoreListFile::Load((kFolder.Path() / "Delta.dat").string());
    EXPECT_EQ(kList.Compose(), ScoreList().Compose());
}

TEST(ScoreListFile, SavesAndLoadsTheList)
{
    TemporaryFolder kFolder;
    std::string kPath = (kFolder.Path() / "Delta.dat").string();
    ScoreList kList;
    kList.Insert("Smith, John", 77);
    ScoreListFile::Save(kPath, kList);
    EXPECT_EQ(kFolder.Read("Delta.dat"), "\"Smith, John\",77,\"Anonymous\",0,"
        "\"Anonymous\",0,\"Anonymous\",0,\"Anonymous\",0\r\n");
    EXPECT_EQ(ScoreListFile::Load(kPath).Compose(), kList.Compose());
}

TEST(ScoreListFile, AMalformedOrOversizedFileIsReportedAndLeftAlone)
{
    TemporaryFolder kFolder;
    std::string kFile = ScoreList().Compose() + std::string(ScoreListFile::MAX_FILE_SIZE, ' ');
    for (const std::string& rkText : { std::string("\"A\",90,garbage"), kFile })
    {
        std::string kPath = kFolder.Write("Delta.dat", rkText).string();
        try
        {
            ScoreListFile::Load(kPath);
            ADD_FAILURE() << "no error";
        }
        catch (const std::runtime_error& rkError)
        {
            EXPECT_NE(std::string(rkError.what()).find(kPath), std::string::npos);
        }
        EXPECT_EQ(kFolder.Read("Delta.dat"), rkText);
    }
}
