/*
 * Tests the sound-choice file. Compose writes a name under the sound folder as one CRLF line. Read
 * takes the first whitespace-separated word cut to 99 characters. Reading by path gives an empty
 * string for a missing file or any hostile kind.
 */
#include "HostileFile.h"
#include "SoundChoiceFile.h"
#include "TemporaryFolder.h"
#include "Watchdog.h"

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
    // Leading spaces and line breaks are skipped, and only the first of two words is kept. A
    // 150-character word is cut rather than refused.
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

TEST(SoundChoiceFile, AnythingButASmallRegularFileGivesAnEmptyPath)
{
    Watchdog kWatchdog("reading sound-choice files", std::chrono::seconds(20));
    TemporaryFolder kFolder;
    std::filesystem::path kFile = kFolder.Path() / "music.dat";
    EXPECT_EQ(SoundChoiceFile::Read(kFile.c_str()), "") << "a missing file";
    for (HostileFile eKind : ALL_HOSTILE_FILES)
    {
        MakeHostileFile(kFile, eKind, SoundChoiceFile::MAX_FILE_SIZE,
            SoundChoiceFile::Compose("x.mid"));
        EXPECT_EQ(SoundChoiceFile::Read(kFile.c_str()), "") << Describe(eKind);
    }

    // The hostile kind left at the name is removed so that a regular file can be written there.
    std::filesystem::remove(kFile);
    kFolder.Write("music.dat", SoundChoiceFile::Compose("x.mid"));
    EXPECT_EQ(SoundChoiceFile::Read(kFile.c_str()), ".\\data\\sound\\x.mid");
}
