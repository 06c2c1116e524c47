/*
 * Holds the fixed table of audio schemes and hands out entries by position or by exact name.
 */
#include "AudioScheme.h"

#include <cassert>

namespace Zyl
{

namespace
{

// This order is the order of the launcher's list and what Get indexes.
constexpr AudioScheme gs_akSchemes[AudioScheme::SCHEME_COUNT] =
{
    { "Mega Fire Man", "wood_man.mid", "mega_man_blaster.wav",
        "mega_man_refill.wav" },
    { "Lost Woods", "zelda_overworld.mid", "zelda_sword.wav",
        "zelda_heart.wav" },
    { "Coneria Forest", "final_fantasy_battle.mid", "final_fantasy_magic.wav",
        "final_fantasy_heal.wav" },
};

}

const AudioScheme& AudioScheme::Get (int iIndex)
{
    assert(iIndex >= 0 && iIndex < SCHEME_COUNT);
    return gs_akSchemes[iIndex];
}

const AudioScheme& AudioScheme::Find (const std::string& rkName)
{
    for (const AudioScheme& rkScheme : gs_akSchemes)
    {
        // Compares the std::string with each C-string name, so matching is case-sensitive.
        if (rkName == rkScheme.m_acName)
            return rkScheme;
    }
    return gs_akSchemes[0];
}

}
