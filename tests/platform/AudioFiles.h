#ifndef AUDIOFILES_H
#define AUDIOFILES_H

#include <string>

// Small sound files written by the tests themselves: a 16-bit mono PCM WAV
// of a square wave, and a standard MIDI file of one note that repeats.
std::string MakeWav (double dSeconds);
std::string MakeMidi ();

#endif
