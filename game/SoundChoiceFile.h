#ifndef SOUNDCHOICEFILE_H
#define SOUNDCHOICEFILE_H

#include <istream>
#include <string>

namespace Zyl
{

// One of the three files naming the sounds of the chosen audio scheme: one
// line, ended by CR LF, holding ".\data\sound\" and a sound file name.
class SoundChoiceFile
{
public:
    // Relative to the game's working folder, which is the launcher's folder.
    static const char ms_acMusicPath[];
    static const char ms_acWaterPath[];
    static const char ms_acRefillPath[];

    // The folder of the sound files, which a sound file name is joined to.
    static const char ms_acSoundFolder[];

    // The longest path the game takes from a sound-choice file.
    enum { MAX_PATH_LENGTH = 99 };
    // The file holds one line; a larger file is refused unread.
    enum { MAX_FILE_SIZE = 65536 };

    static std::string Compose (const char* acSoundFile);

    // The first word of the file, cut to MAX_PATH_LENGTH characters; empty
    // when the file holds no word or is no regular file of at most
    // MAX_FILE_SIZE bytes.
    static std::string Read (const char* acPath);
    static std::string Read (std::istream& rkInput);
};

}

#endif
