#include "SoundChoiceFile.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace Zyl;

TEST(SoundChoiceFile, WritesTheSoundFolderAndOneCrLfLine)
{
    EXPECT_EQ(SoundChoiceFile::Compose("wood_man.mid"),
        ".\\data\\sound\\wood_man.mid\r\n");
}

TEST(SoundChoiceFile, ReadsTheFirstWordOfAtMost99Characters)
{
    struct Case { std::string m_kText, m_kExpected; };
    const std::string kLong(150, 'w');
    const Case akCases[] =
    {
        { ".\\data\\sound\\wood_man.mid\r\n", ".\\data\\sound\\wood_man.mid" },
        { " \r\n\t a.wav b.wav", "a.wav" },
        { "", "" },
        { " \r\n ", "" },
        { kLong, kLong.substr(0, 99) },
    };
    for (const Case& rkCase : akCases)
    {
        std::istringstream kInput(rkCase.m_kText);
        EXPECT_EQ(SoundChoiceFile::Read(kInput), rkCase.m_kExpected) << rkCase.m_kText;
    }
}

TEST(SoundChoiceFile, MissingFileGivesAnEmptyPath)
{
    TemporaryFolder kFolder;
    EXPECT_EQ(SoundChoiceFile::Read((kFolder.Path() / "music.dat").c_str()), "");
    std::filesystem::path kFile = kFolder.Write("music.dat", SoundChoiceFile::Compose("x.mid"));
    EXPECT_EQ(SoundChoiceFile::Read(kFile.c_str()), ".\\data\\sound\\x.mid");
}
