/*
 * Writes one MIDI file per audio scheme into the folder, creating it first; entry i of s_aoPieces
 * is saved under scheme i's music file name, so the table must follow the scheme order.
 */
#include "DataTree.h"

#include "AudioScheme.h"
#include "FileBytes.h"
#include "Music.h"

namespace Zyl
{

void WriteMusic (const std::filesystem::path& rkFolder)
{
    // In the launcher's scheme order.
    using Piece = SongPlan (*)();
    static const Piece s_aoPieces[AudioScheme::SCHEME_COUNT] =
    {
        ForestChase, WoodlandWalk, EmberBattle
    };
    std::filesystem::create_directories(rkFolder);
    for (int i = 0; i < AudioScheme::SCHEME_COUNT; i++)
    {
        WriteFile((rkFolder / AudioScheme::Get(i).m_acMusicFile).string(),
            ComposeSong(s_aoPieces[i]()));
    }
}

}
