#ifndef HOSTILEFILE_H
#define HOSTILEFILE_H

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

// What a path taken from an outside file may name in place of a small
// regular file. None of them may be read: a pipe nobody writes blocks an
// ordinary open forever, a device may never end, and an oversized file may
// be anything.
enum class HostileFile
{
    PIPE,
    DEVICE,
    FOLDER,
    OVERSIZED
};

constexpr HostileFile ALL_HOSTILE_FILES[] =
{
    HostileFile::PIPE, HostileFile::DEVICE, HostileFile::FOLDER, HostileFile::OVERSIZED
};

inline const char* Describe (HostileFile eKind)
{
    switch (eKind)
    {
    case HostileFile::PIPE: return "a named pipe";
    case HostileFile::DEVICE: return "a link to /dev/zero";
    case HostileFile::FOLDER: return "a folder";
    case HostileFile::OVERSIZED: return "a file one byte over the limit";
    }
    return "";
}

// Makes the thing at rkPath (whose folder must exist); an oversized file
// holds uiLimit + 1 bytes, starting with rkStart, the rest a hole.
inline void MakeHostileFile (const std::filesystem::path& rkPath, HostileFile eKind,
    std::uintmax_t uiLimit, const std::string& rkStart = std::string())
{
    std::filesystem::remove_all(rkPath);
    switch (eKind)
    {
    case HostileFile::PIPE:
        mkfifo(rkPath.c_str(), 0600);
        break;
    case HostileFile::DEVICE:
        std::filesystem::create_symlink("/dev/zero", rkPath);
        break;
    case HostileFile::FOLDER:
        std::filesystem::create_directory(rkPath);
        break;
    case HostileFile::OVERSIZED:
        std::ofstream(rkPath, std::ios::binary) << rkStart;
        std::filesystem::resize_file(rkPath, uiLimit + 1);
        break;
    }
}

#endif
