#include "LaunchFiles.h"
#include "AtomicFile.h"
#include "AudioScheme.h"
#include "LevelConfigFile.h"
#include "SoundChoiceFile.h"
#include "ZylPath.h"

#include <filesystem>

namespace Zyl
{

void LaunchFiles::WriteLevelFile (const std::string& rkProgramFolder,
    int iLevelIndex)
{
    AtomicFile::Replace(InFolder(rkProgramFolder, LevelConfigFile::ms_acPath),
        LevelConfigFile::Compose(iLevelIndex));
}

void LaunchFiles::WriteSoundFiles (const std::string& rkProgramFolder,
    const std::string& rkSchemeName)
{
    const AudioScheme& rkScheme = AudioScheme::Find(rkSchemeName);
    AtomicFile::Replace(InFolder(rkProgramFolder, SoundChoiceFile::ms_acMusicPath),
        SoundChoiceFile::Compose(rkScheme.m_acMusicFile));
    AtomicFile::Replace(InFolder(rkProgramFolder, SoundChoiceFile::ms_acWaterPath),
        SoundChoiceFile::Compose(rkScheme.m_acWaterSoundFile));
    AtomicFile::Replace(InFolder(rkProgramFolder, SoundChoiceFile::ms_acRefillPath),
        SoundChoiceFile::Compose(rkScheme.m_acRefillSoundFile));
}

std::string LaunchFiles::InFolder (const std::string& rkProgramFolder,
    const char* acRelativePath)
{
    return (std::filesystem::path(rkProgramFolder) / Path::ToNative(acRelativePath))
        .lexically_normal().string();
}

}
