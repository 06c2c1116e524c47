/*
 * Writes and reads the one-line sound-choice files: Compose makes the line for a sound file name,
 * and Read loads a file whole and returns its first word.
 */
#include "SoundChoiceFile.h"
#include "WordReader.h"
#include "ZylPath.h"

#include <sstream>

namespace Zyl
{

const char SoundChoiceFile::ms_acMusicPath[] = ".\\data\\sound\\music.dat";
const char SoundChoiceFile::ms_acWaterPath[] = ".\\data\\sound\\water_sound.dat";
const char SoundChoiceFile::ms_acRefillPath[] = ".\\data\\sound\\refill_sound.dat";
const char SoundChoiceFile::ms_acSoundFolder[] = ".\\data\\sound\\";

std::string SoundChoiceFile::Compose (const char* acSoundFile)
{
    // For example "rain.wav" becomes the sound folder, then "rain.wav", then CR LF.
    return std::string(ms_acSoundFolder) + acSoundFile + "\r\n";
}

std::string SoundChoiceFile::Read (const char* acPath)
{
    std::string kText;
    // An unreadable, irregular or oversized file gives an empty name, with nothing parsed.
    if (!Path::ReadRegularFile(acPath, MAX_FILE_SIZE, kText))
        return std::string();
    std::istringstream kInput(kText);
    return Read(kInput);
}

std::string SoundChoiceFile::Read (std::istream& rkInput)
{
    std::string kWord;
    // The word is cut at MAX_PATH_LENGTH characters, the longest path the game takes.
    WordReader::Next(rkInput, MAX_PATH_LENGTH, kWord);
    return kWord;
}

}
