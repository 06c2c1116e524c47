#ifndef ZYLFUZZSUPPORT_H
#define ZYLFUZZSUPPORT_H

// Helpers of the fuzz targets whose code under test reads files.
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace ZylFuzz
{

// A file of this process in the temporary folder, so that parallel fuzzing
// processes do not share it; removed when the process ends.
class TempFile
{
public:
    explicit TempFile (const char* acName)
        :
        m_kPath((std::filesystem::temp_directory_path()
            / ("zyl_fuzz_" + std::to_string(getpid()) + "_" + acName)).string())
    {
    }

    ~TempFile () { std::remove(m_kPath.c_str()); }

    TempFile (const TempFile&) = delete;
    TempFile& operator= (const TempFile&) = delete;

    const std::string& Path () const { return m_kPath; }
    const char* c_str () const { return m_kPath.c_str(); }

private:
    std::string m_kPath;
};

inline bool WriteBytes (const std::string& rkPath, const uint8_t* pucData, size_t uiSize)
{
    FILE* pkFile = std::fopen(rkPath.c_str(), "wb");
    if (!pkFile)
        return false;
    bool bWritten = std::fwrite(pucData, 1, uiSize, pkFile) == uiSize;
    return std::fclose(pkFile) == 0 && bWritten;
}

// A broken property is a finding: the fuzzer keeps the input.
inline void Check (bool bCondition)
{
    if (!bCondition)
        std::abort();
}

}

#endif
