#include "ZylRandom.h"

namespace Zyl
{

std::uint32_t Random::ms_uiState = 1u;

void Random::Seed (unsigned int uiSeed)
{
    ms_uiState = static_cast<std::uint32_t>(uiSeed);
}

int Random::Next ()
{
    // Unsigned 32-bit arithmetic wraps by definition; the bits kept below
    // (16..30) depend only on the low 31 bits, so a wider state would give
    // the same values.
    ms_uiState = ms_uiState * 1103515245u + 12345u;
    return static_cast<int>((ms_uiState / 65536u) % 32768u);
}

}
