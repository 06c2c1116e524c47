#ifndef DATATREE_H
#define DATATREE_H

#include <filesystem>

namespace Zyl
{

// Writes every generated file of the run tree under rkRoot: the level maps
// and previews in data/levels, the fire, tree and water pictures in
// data/textures, the sounds and music in data/sound and the initial score
// lists in Ranklet (only the missing ones, see WriteInitialScores). The same
// bytes on every run. Throws std::runtime_error when a file cannot be
// written.
void GenerateDataTree (const std::filesystem::path& rkRoot);

// The parts, each writing into its own folder (created when missing).
void WriteLevels (const std::filesystem::path& rkFolder);
// The score lists belong to the players: this makes the initial list of
// each level that has none, and leaves whatever has a list's name (a
// player's list, a damaged one) as it is.
void WriteInitialScores (const std::filesystem::path& rkFolder);
// rkFolder is data/textures: the pictures go into its fire, trees and
// water folders.
void WriteTextures (const std::filesystem::path& rkFolder);
// The hose and refill sounds the audio schemes name and the two fire
// sounds.
void WriteSounds (const std::filesystem::path& rkFolder);
// The music files the audio schemes name.
void WriteMusic (const std::filesystem::path& rkFolder);

// The score program's folder in the run tree, which holds its lists.
constexpr const char* SCORE_FOLDER = "Ranklet";

// The fire sounds' file names.
constexpr const char* FIRE_SOUND = "fire.wav";
constexpr const char* LOW_FIRE_SOUND = "fire_low.wav";

}

#endif
