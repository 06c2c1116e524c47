#include "LaunchFiles.h"
#include "AtomicFile.h"
#include "AudioScheme.h"
#include "LevelConfigFile.h"
#include "SoundChoiceFile.h"
#include "StickyFolder.h"
#include "ZylPath.h"

#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace Zyl
{

namespace
{

// The rename that replaces a file fails in a sticky folder where another
// account owns the file, and the kernel says no more than "Operation not
// permitted": the player is told why, before anything is written.
void Replace (const std::string& rkPath, const std::string& rkText)
{
    struct stat kFile;
    std::string kRefusal = lstat(rkPath.c_str(), &kFile) == 0
        ? StickyFolder::WhyNotReplace(rkPath, kFile) : std::string();
    if (!kRefusal.empty())
        throw std::runtime_error("Couldn't write " + rkPath + ": " + kRefusal);
    AtomicFile::Replace(rkPath, rkText);
}

}

void LaunchFiles::WriteLevelFile (const std::string& rkProgramFolder,
    int iLevelIndex)
{
    Replace(InFolder(rkProgramFolder, LevelConfigFile::ms_acPath),
        LevelConfigFile::Compose(iLevelIndex));
}

void LaunchFiles::WriteSoundFiles (const std::string& rkProgramFolder,
    const std::string& rkSchemeName)
{
    const AudioScheme& rkScheme = AudioScheme::Find(rkSchemeName);
    Replace(InFolder(rkProgramFolder, SoundChoiceFile::ms_acMusicPath),
        SoundChoiceFile::Compose(rkScheme.m_acMusicFile));
    Replace(InFolder(rkProgramFolder, SoundChoiceFile::ms_acWaterPath),
        SoundChoiceFile::Compose(rkScheme.m_acWaterSoundFile));
    Replace(InFolder(rkProgramFolder, SoundChoiceFile::ms_acRefillPath),
        SoundChoiceFile::Compose(rkScheme.m_acRefillSoundFile));
}

std::string LaunchFiles::InFolder (const std::string& rkProgramFolder,
    const char* acRelativePath)
{
    return (std::filesystem::path(rkProgramFolder) / Path::ToNative(acRelativePath))
        .lexically_normal().string();
}

}
