#include "ZylMath.h"
#include "ZylRandom.h"

namespace Zyl
{

float Math::SignedRandom (unsigned int uiSeed)
{
    if (uiSeed > 0)
        Random::Seed(uiSeed);

    // Both ends are exact: 2 * MAX / MAX is 2, so the result never leaves
    // [-1, 1].
    return 2.0f * static_cast<float>(Random::Next())
        / static_cast<float>(Random::MAX) - 1.0f;
}

}
