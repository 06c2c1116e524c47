#ifndef SOUNDEFFECTS_H
#define SOUNDEFFECTS_H

#include "Synth.h"

namespace Zyl
{

// The game's sound effects. Each draws its noise from the engine generator
// seeded anew, so it comes out the same whatever was made before it.

// Hose sounds, played in a loop while the hose sprays: a water hiss of
// exactly one second that runs on without a seam, in the three audio
// schemes' flavours.
Samples HoseBlaster ();     // with quick falling zaps
Samples HoseSwish ();       // swelling and sweeping like a swung blade
Samples HoseShimmer ();     // with a glittering arpeggio

// Refill sounds, started again every few hundredths of a second while the
// tank fills, so each is over in about a tenth of a second.
Samples RefillChirp ();     // a rising square-wave chirp
Samples RefillChime ();     // two bell notes
Samples RefillSparkle ();   // a soft rising sweep

// Two seconds of a crackling fire; the low one has fewer crackles.
Samples FireCrackle (double dCracklesPerSecond, unsigned int uiSeed);

}

#endif
