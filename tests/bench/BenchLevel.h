#ifndef BENCHLEVEL_H
#define BENCHLEVEL_H

// A working folder in which the game runs one level of the build's
// generated data: the pictures, sounds and map are linked from the data
// folder, and the files the launcher would write (the level configuration
// and the first audio scheme's sound choices) are written as it writes them.
// The process works in the folder while the object lives.
#include <filesystem>
#include <string>

class BenchLevel
{
public:
    // The data folder of the build (build/dist/data) unless given.
    static const char* DefaultDataFolder ();

    BenchLevel (const std::string& rkDataFolder, int iLevelIndex);
    ~BenchLevel ();
    BenchLevel (const BenchLevel&) = delete;
    BenchLevel& operator= (const BenchLevel&) = delete;

    // False, with the reason, when the data folder lacks the level.
    bool IsReady () const { return m_kError.empty(); }
    const std::string& GetError () const { return m_kError; }

private:
    void Build (const std::filesystem::path& rkData, int iLevelIndex);

    std::filesystem::path m_kOldWorkingFolder;
    std::filesystem::path m_kFolder;
    std::string m_kError;
};

#endif
