/*
 * Checks ScoreCommandLine::Parse, which takes exactly a level name and a score and yields the
 * name, the score and whether the level was lost, which a score of -1 marks. Any other input
 * throws std::runtime_error with a short message on one line.
 */
#include "ScoreCommandLine.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Zyl;

TEST(ScoreCommandLine, TakesALevelNameAndAScore)
{
    struct Case { std::vector<std::string> m_kArguments; int m_iScore; bool m_bLost; };
    const Case akCases[] =
    {
        { { "Delta", "87" }, 87, false },
        { { "Delta", "-1" }, -1, true },
        { { "Hyrule", "0" }, 0, false },
        { { "USA", "100" }, 100, false },
    };
    for (const Case& rkCase : akCases)
    {
        ScoreCommandLine kLine = ScoreCommandLine::Parse(rkCase.m_kArguments);
        EXPECT_EQ(kLine.GetLevelName(), rkCase.m_kArguments[0]);
        EXPECT_EQ(kLine.GetScore(), rkCase.m_iScore);
        EXPECT_EQ(kLine.IsLost(), rkCase.m_bLost);
    }
}

// The level name becomes a file name and the score goes into the list.
TEST(ScoreCommandLine, RefusesAnythingElse)
{
    // Scores run from -1 to 100 in plain digits only: a sign, a space, a decimal point, trailing
    // newlines and values out of range are refused. So are names that are lowercase, empty, hold a
    // path or are very long, and argument counts other than two.
    const std::vector<std::string> akCases[] =
    {
        { "../x", "5" },
        { "delta", "5" },
        { "", "5" },
        { "Delta/../Delta", "5" },
        { "Delta", "abc" },
        { "Delta", "40000" },
        { "Delta", "101" },
        { "Delta", "-2" },
        { "Delta", "" },
        { "Delta", " 5" },
        { "Delta", "5.0" },
        { "Delta", "+5" },
        { "Delta" },
        { },
        { "Delta", "5", "extra" },
        { std::string(5000, 'D'), "5" },
        { "Delta", std::string(5000, '9') },
        { "Delta", "5\n\n\n" },
    };
    for (const std::vector<std::string>& rkArguments : akCases)
    {
        std::string kShown;
        // Brackets keep empty and missing arguments apart in the failure text, which is cut to 40
        // characters for the 5000-character cases.
        for (const std::string& rkArgument : rkArguments)
            kShown += "[" + rkArgument + "]";
        try
        {
            ScoreCommandLine::Parse(rkArguments);
            ADD_FAILURE() << "took " << kShown.substr(0, 40);
        }
        catch (const std::runtime_error& rkError)
        {
            // The message box that shows it stays small.
            std::string kMessage = rkError.what();
            EXPECT_LT(kMessage.size(), 200u) << kShown.substr(0, 40);
            EXPECT_EQ(kMessage.find('\n'), std::string::npos) << kShown.substr(0, 40);
        }
    }
}
