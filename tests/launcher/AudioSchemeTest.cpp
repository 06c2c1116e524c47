/*
 * Checks that AudioScheme::Find matches names exactly and falls back to the first scheme.
 */
#include "AudioScheme.h"

#include <gtest/gtest.h>

using namespace Zyl;

TEST(AudioScheme, FindsByExactNameAndFallsBackToTheFirst)
{
    struct Case { const char* m_acName; const char* m_acMusic; };
    const Case akCases[] =
    {
        { "Mega Fire Man", "wood_man.mid" },
        { "Lost Woods", "zelda_overworld.mid" },
        { "Coneria Forest", "final_fantasy_battle.mid" },
        { "", "wood_man.mid" },
        { "lost woods", "wood_man.mid" },
        { "Lost Woods ", "wood_man.mid" },
    };
    for (const Case& rkCase : akCases)
    {
        EXPECT_STREQ(AudioScheme::Find(rkCase.m_acName).m_acMusicFile, rkCase.m_acMusic)
            << rkCase.m_acName;
    }
}
