/*
 * Tests how CommandLine splits a text. Tokens break only at blanks and tabs, and quotes, newlines
 * and carriage returns stay inside tokens. Argument 0 is the text up to the end of its first
 * token, a null or empty text gives no arguments at all, and the text is copied. Used flags exist
 * per argument, and there is no length limit.
 */
#include "ZylCommandLine.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Zyl;

TEST(CommandLine, SplitsAtBlanksAndTabsOnly)
{
    struct Case
    {
        const char* acText;
        std::string kFirst;                 // what argument 0 reads
        std::vector<std::string> kTokens;
    };
    // Argument 0 keeps the leading blanks and runs to the end of the first token; an all-blank
    // text has only argument 0, the whole text.
    const Case akCases[] = {
        { "a b", "a", { "a", "b" } },
        { " \tx", " \tx", { "x" } },
        { " \t ", " \t ", {} },
        { "level", "level", { "level" } },
        { "  one\t\t two  three ", "  one", { "one", "two", "three" } },
        { "\"two words\" 'x y'", "\"two", { "\"two", "words\"", "'x", "y'" } },
        { "a\nb\rc", "a\nb\rc", { "a\nb\rc" } },
        { "-w=1\t/x:2", "-w=1", { "-w=1", "/x:2" } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(testing::PrintToString(std::string(rkCase.acText)));
        CommandLine kLine(rkCase.acText);
        // Quantity counts argument 0 plus the tokens.
        ASSERT_EQ((int)rkCase.kTokens.size() + 1, kLine.Quantity());
        EXPECT_EQ(rkCase.kFirst, kLine.Argument(0));
        for (int i = 0; i < (int)rkCase.kTokens.size(); i++)
            EXPECT_EQ(rkCase.kTokens[i], kLine.Argument(i + 1)) << "argument " << i + 1;
        // An index past the end or below zero gives null.
        EXPECT_EQ(nullptr, kLine.Argument(kLine.Quantity()));
        EXPECT_EQ(nullptr, kLine.Argument(-1));
    }
}

TEST(CommandLine, NullAndEmptyTextsGiveNothing)
{
    for (const char* acText : { (const char*)nullptr, "" })
    {
        CommandLine kLine(acText);
        EXPECT_EQ(0, kLine.Quantity());
        EXPECT_EQ(nullptr, kLine.Argument(0));
        EXPECT_FALSE(kLine.Used(0));
        // With no arguments, setting flag 0 is ignored, and PrepareFlags leaves it false.
        kLine.SetUsed(0, true);
        kLine.PrepareFlags();
        EXPECT_FALSE(kLine.Used(0));
    }
}

TEST(CommandLine, KeepsItsOwnCopyOfTheText)
{
    char acText[] = "alpha beta";
    CommandLine kLine(acText);
    EXPECT_STREQ("alpha beta", acText);
    // Changing the caller's buffer after construction does not reach the parsed arguments.
    acText[0] = 'X';
    EXPECT_STREQ("alpha", kLine.Argument(1));
}

TEST(CommandLine, UsedFlagsStartFalseAndPrepareFlagsClearsThem)
{
    CommandLine kLine("-a -b");
    ASSERT_EQ(3, kLine.Quantity());
    for (int i = 0; i < kLine.Quantity(); i++)
        EXPECT_FALSE(kLine.Used(i)) << i;

    kLine.SetUsed(2, true);
    kLine.SetUsed(3, true);
    // Flags outside 0 to Quantity()-1, here 3 and -1, are ignored, and Used reports false for
    // them.
    kLine.SetUsed(-1, true);
    EXPECT_TRUE(kLine.Used(2));
    EXPECT_FALSE(kLine.Used(1));
    EXPECT_FALSE(kLine.Used(3));

    kLine.PrepareFlags();
    EXPECT_FALSE(kLine.Used(2));
}

TEST(CommandLine, LongTextsHaveNoLimit)
{
    std::string kText;
    for (int i = 0; i < 5000; i++)
        kText += std::to_string(i) + (i % 2 ? "\t" : "   ");
    // 5000 number tokens and one 100000-character token make 5002 arguments, counting argument 0;
    // token "4999" is argument 5000.
    kText += std::string(100000, 'q');
    CommandLine kLine(kText.c_str());
    ASSERT_EQ(5002, kLine.Quantity());
    EXPECT_STREQ("4999", kLine.Argument(5000));
    EXPECT_EQ(std::string(100000, 'q'), kLine.Argument(5001));
}
