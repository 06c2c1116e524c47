#ifndef ZYLRANDOM_H
#define ZYLRANDOM_H

#include <cstdint>

namespace Zyl
{

// The one random generator of the engine and the game, with the classic
// 15-bit interface of srand/rand. It is a fixed linear congruential
// generator, so a seed gives the same sequence on every platform and with
// every standard library. At process start it behaves as if seeded with 1.
class Random
{
public:
    static constexpr int MAX = 32767;

    static void Seed (unsigned int uiSeed);

    // A value in 0..MAX.
    static int Next ();

private:
    // Constant-initialised: no static constructor can run before it is set.
    static std::uint32_t ms_uiState;
};

}

#endif
