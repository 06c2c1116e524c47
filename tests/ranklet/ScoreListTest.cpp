#include "ScoreList.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Zyl;

namespace
{

const char gs_acSample[] = "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50\r\n";

std::string Describe (const ScoreList& rkList)
{
    std::string kText;
    for (int i = 0; i < ScoreList::ENTRY_COUNT; i++)
        kText += rkList.Get(i).m_kName + " " + std::to_string(rkList.Get(i).m_iScore) + ";";
    return kText;
}

}

TEST(ScoreList, PlacesANewScoreBelowEqualOnes)
{
    struct Case { int m_iScore; const char* m_acExpected; };
    const Case akCases[] =
    {
        { 80, "A 90;B 80;Z 80;C 70;D 60;" },
        { 95, "Z 95;A 90;B 80;C 70;D 60;" },
        { 90, "A 90;Z 90;B 80;C 70;D 60;" },
        { 55, "A 90;B 80;C 70;D 60;Z 55;" },
        { 51, "A 90;B 80;C 70;D 60;Z 51;" },
    };
    for (const Case& rkCase : akCases)
    {
        ScoreList kList = ScoreList::Parse(gs_acSample);
        ASSERT_TRUE(kList.Enters(rkCase.m_iScore)) << rkCase.m_iScore;
        kList.Insert("Z", rkCase.m_iScore);
        EXPECT_EQ(Describe(kList), rkCase.m_acExpected);
    }
    ScoreList kList = ScoreList::Parse(gs_acSample);
    EXPECT_FALSE(kList.Enters(50));
    EXPECT_FALSE(kList.Enters(10));
}

TEST(ScoreList, WritesQuotedNamesAndScoresOnOneCrLfLine)
{
    EXPECT_EQ(ScoreList::Parse(gs_acSample).Compose(), gs_acSample);
    EXPECT_EQ(ScoreList().Compose(), "\"Anonymous\",0,\"Anonymous\",0,"
        "\"Anonymous\",0,\"Anonymous\",0,\"Anonymous\",0\r\n");
}

TEST(ScoreList, ReadsBlanksAroundItemsAndAnyLineEnd)
{
    for (const char* acText : {
        " \"A\" , 90,\"B\",80,\"C\",70,\"D\",60,\"E\",\t50",
        "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50\n",
        "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50\r\n\r\n" })
    {
        EXPECT_EQ(ScoreList::Parse(acText).Compose(), gs_acSample) << acText;
    }
}

TEST(ScoreList, RefusesMalformedText)
{
    const std::string kLongName(33, 'n');
    const std::string akTexts[] =
    {
        "",
        "\"A\",90,\"B\",80,\"C\",70,\"D\",60",
        "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50,\"F\",40",
        "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50 x",
        "A,90,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"A\",ninety,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"A\",90.5,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"A\",40000,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"A\",90,\"B\",80,\"C\",70,\"D\",60,\"E,50",
        "\"A\"90,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"A\tB\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"A\xFF\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
        "\"" + kLongName + "\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50",
    };
    for (const std::string& rkText : akTexts)
        EXPECT_THROW(ScoreList::Parse(rkText), std::runtime_error) << rkText;
}

// A refusal shows the bad name in a message box: only its start, with
// control characters and bytes that are not UTF-8 written out.
TEST(ScoreList, ARefusalQuotesAShortEscapedStartOfTheBadName)
{
    std::string kLines;
    for (int i = 0; i < 700; i++)
        kLines += "line\n";
    struct Case { std::string m_kName, m_kQuoted; };
    const Case akCases[] =
    {
        { kLines, "\"line\\nline\\nline\\nline\\nline\\nline\\nli...\"" },
        { std::string(40, 'n'), "\"" + std::string(32, 'n') + "...\"" },
        { "A\x01\tB\r\x7F", "\"A\\x01\\tB\\r\\x7F\"" },
        { "c1\xC2\x85\\", "\"c1\\xC2\\x85\\\\\"" },
        { "\xFFx\xC3\xA9", "\"\\xFFx\xC3\xA9\"" },
        // A right-to-left override would turn the rest of the message around.
        { "\x01" "ab\xE2\x80\xAE" "cd", "\"\\x01ab\\xE2\\x80\\xAEcd\"" },
        // Zero-width space and joiner, byte order mark, soft hyphen, a tag.
        { "\x01" "a\xE2\x80\x8B" "b\xE2\x80\x8D" "c\xEF\xBB\xBF" "d\xC2\xAD" "e\xF3\xA0\x81\x81",
            "\"\\x01a\\xE2\\x80\\x8Bb\\xE2\\x80\\x8Dc\\xEF\\xBB\\xBFd\\xC2\\xADe"
            "\\xF3\\xA0\\x81\\x81\"" },
        // Line and paragraph separators and spaces other than the blank;
        // a hyphen, a per mille sign and an ideograph show as they are.
        { "\x01" "a\xE2\x80\xA8" "b\xE2\x80\xA9" "c\xC2\xA0" "d\xE3\x80\x80" "e f"
            "\xE2\x80\x90\xE2\x80\xB0\xE4\xB8\xAD",
            "\"\\x01a\\xE2\\x80\\xA8b\\xE2\\x80\\xA9c\\xC2\\xA0d\\xE3\\x80\\x80e f"
            "\xE2\x80\x90\xE2\x80\xB0\xE4\xB8\xAD\"" },
    };
    for (const Case& rkCase : akCases)
    {
        std::string kText = "\"" + rkCase.m_kName + "\",90,\"B\",80,\"C\",70,\"D\",60,\"E\",50";
        try
        {
            ScoreList::Parse(kText);
            ADD_FAILURE() << "read " << rkCase.m_kQuoted;
        }
        catch (const std::runtime_error& rkError)
        {
            EXPECT_EQ(std::string(rkError.what()), "the name " + rkCase.m_kQuoted
                + " is too long or holds control characters");
        }
    }
}

// Every character of Unicode, quoted on its own: what the message shows
// holds no character that turns text around, hides or looks blank or
// breaks the line, by the categories of Qt's own Unicode tables.
TEST(ScoreList, AQuotedCharacterNeverChangesHowTheMessageShows)
{
    for (char32_t uiCode = 0; uiCode <= 0x10FFFF; uiCode++)
    {
        if (uiCode >= 0xD800 && uiCode <= 0xDFFF)
            continue;
        std::string kQuoted = ScoreList::Quote(QString::fromUcs4(&uiCode, 1).toStdString());
        for (char32_t uiShown : QString::fromStdString(kQuoted).toUcs4())
        {
            QChar::Category eCategory = QChar::category(uiShown);
            bool bShowsOddly = eCategory == QChar::Other_Format
                || eCategory == QChar::Other_Control || eCategory == QChar::Separator_Line
                || eCategory == QChar::Separator_Paragraph
                || (eCategory == QChar::Separator_Space && uiShown != U' ');
            if (bShowsOddly)
            {
                ADD_FAILURE() << "U+" << std::hex << (unsigned)uiCode << " shows as "
                    << kQuoted;
            }
        }
    }
}

TEST(ScoreList, StoresNamesWithoutQuotesOrControlsAndAtMost32Characters)
{
    const std::string kE = "\xC3\xA9";     // e acute, two bytes
    std::string kManyE, kThirtyTwoE;
    for (int i = 0; i < 40; i++)
        kManyE += kE;
    for (int i = 0; i < 32; i++)
        kThirtyTwoE += kE;

    struct Case { std::string m_kName, m_kStored; };
    const Case akCases[] =
    {
        { "Zed", "Zed" },
        { "Smith, John", "Smith, John" },
        { "\"The\" Kid", "The Kid" },
        { "  two  blanks  ", "two  blanks" },
        { "tab\there\r\nline\x7F", "tabhereline" },
        { "c1\xC2\x85" "control", "c1control" },
        { "\xFF\"x\xA8y\xC3", "xy" },
        { "", "Anonymous" },
        { " \"\" ", "Anonymous" },
        { std::string(40, 'x'), std::string(32, 'x') },
        { kManyE, kThirtyTwoE },
    };
    for (const Case& rkCase : akCases)
        EXPECT_EQ(ScoreList::SanitiseName(rkCase.m_kName), rkCase.m_kStored) << rkCase.m_kName;
}

// Whatever a player types, the list written reads back as the same list.
TEST(ScoreList, StoredNamesRoundTrip)
{
    ScoreList kList;
    const char* aacNames[] = { "Smith, John", "say \"hi\"", " , ", "a\nb", "<b>x</b>" };
    for (const char* acName : aacNames)
        kList.Insert(acName, 40);
    std::string kText = kList.Compose();
    ScoreList kRead = ScoreList::Parse(kText);
    EXPECT_EQ(Describe(kRead), "Smith, John 40;say hi 40;, 40;ab 40;<b>x</b> 40;");
    EXPECT_EQ(kRead.Compose(), kText);
}
