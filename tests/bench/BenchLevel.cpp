/*
 * Builds a throwaway game folder for a benchmark: a fresh temporary folder with links to the real
 * textures, to one level's map and to three sounds. It also holds the level and sound choice files
 * the game reads. A ready level becomes the working folder until destruction, which restores the
 * old folder and removes the temporary one.
 */
#include "BenchLevel.h"
#include "LevelConfigFile.h"
#include "LevelTable.h"
#include "SoundChoiceFile.h"
#include "ZylPath.h"
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

// The launcher's first audio scheme.
const char gs_acMusic[] = "wood_man.mid";
const char gs_acWater[] = "mega_man_blaster.wav";
const char gs_acRefill[] = "mega_man_refill.wav";

// The path is one of the game's own texts.
void WriteFile (const char* acGamePath, const std::string& rkText)
{
    std::ofstream kFile(Zyl::Path::ToNative(acGamePath), std::ios::binary);
    kFile << rkText;
}

}

const char* BenchLevel::DefaultDataFolder ()
{
    return ZYL_BENCH_DATA_FOLDER;
}

BenchLevel::BenchLevel (const std::string& rkDataFolder, int iLevelIndex)
    : m_kOldWorkingFolder(fs::current_path())
{
    // mkdtemp fills in the six X's in place, so the string's own buffer is passed.
    std::string kTemplate = (fs::temp_directory_path() / "ashvane_bench.XXXXXX").string();
    if (!mkdtemp(kTemplate.data()))
    {
        m_kError = "no temporary folder";
        return;
    }
    m_kFolder = kTemplate;
    Build(fs::absolute(rkDataFolder), iLevelIndex);
    // Only a ready level becomes the working folder; after an error the old one stays current.
    if (IsReady())
        fs::current_path(m_kFolder);
}

BenchLevel::~BenchLevel ()
{
    std::error_code kIgnored;
    // Errors are ignored so the destructor does not throw; the old folder comes back before the
    // temporary one is removed.
    fs::current_path(m_kOldWorkingFolder, kIgnored);
    if (!m_kFolder.empty())
        fs::remove_all(m_kFolder, kIgnored);
}

void BenchLevel::Build (const fs::path& rkData, int iLevelIndex)
{
    const Zyl::LevelInfo& rkLevel = Zyl::LevelTable::Get(iLevelIndex);
    fs::path kMap = rkData / "levels" / rkLevel.m_acMapFile;
    // A missing map stops the build before anything is made inside the temporary folder.
    if (!fs::exists(kMap))
    {
        m_kError = "no map " + kMap.string() + " (build the project first)";
        return;
    }
    fs::path kData = m_kFolder / "data";
    fs::create_directories(kData / "levels");
    fs::create_directories(kData / "sound");
    // Links rather than copies, so the textures, map and sounds are not duplicated.
    fs::create_directory_symlink(rkData / "textures", kData / "textures");
    fs::create_symlink(kMap, kData / "levels" / rkLevel.m_acMapFile);
    for (const char* acSound : { gs_acMusic, gs_acWater, gs_acRefill })
        fs::create_symlink(rkData / "sound" / acSound, kData / "sound" / acSound);

    // The game paths are relative, so the temporary folder is made current while writing them and
    // then switched back.
    fs::current_path(m_kFolder);
    WriteFile(Zyl::LevelConfigFile::ms_acPath,
        Zyl::LevelConfigFile::Compose(iLevelIndex));
    WriteFile(Zyl::SoundChoiceFile::ms_acMusicPath,
        Zyl::SoundChoiceFile::Compose(gs_acMusic));
    WriteFile(Zyl::SoundChoiceFile::ms_acWaterPath,
        Zyl::SoundChoiceFile::Compose(gs_acWater));
    WriteFile(Zyl::SoundChoiceFile::ms_acRefillPath,
        Zyl::SoundChoiceFile::Compose(gs_acRefill));
    fs::current_path(m_kOldWorkingFolder);
}
