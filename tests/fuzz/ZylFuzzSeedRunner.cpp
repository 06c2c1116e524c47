// Runs a fuzz target's entry point over every file of its seed folder, so
// that the seeds are a regression test in ordinary builds.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* pucData, size_t uiSize);

int main (int iArgc, char** apcArgv)
{
    if (iArgc != 2)
    {
        std::fprintf(stderr, "usage: %s <seed folder>\n", apcArgv[0]);
        return 2;
    }
    int iCount = 0;
    for (const auto& rkEntry : std::filesystem::directory_iterator(apcArgv[1]))
    {
        if (!rkEntry.is_regular_file())
            continue;
        std::ifstream kFile(rkEntry.path(), std::ios::binary);
        std::vector<uint8_t> kBytes((std::istreambuf_iterator<char>(kFile)),
            std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(kBytes.data(), kBytes.size());
        ++iCount;
    }
    std::printf("%d seeds ran\n", iCount);
    return iCount > 0 ? 0 : 1;
}
