/*
 * Writes every generated part in turn; the sounds and music share data/sound, and the score lists
 * come last.
 */
#include "DataTree.h"

namespace Zyl
{

void GenerateDataTree (const std::filesystem::path& rkRoot)
{
    std::filesystem::path kData = rkRoot / "data";
    WriteLevels(kData / "levels");
    WriteTextures(kData / "textures");
    WriteSounds(kData / "sound");
    WriteMusic(kData / "sound");
    WriteInitialScores(rkRoot / SCORE_FOLDER);
}

}
