// What the score program does to a level's list when a player enters a
// score: the check before the name prompt, and the change under the
// list's lock (the lock taken, the list read, the list saved whole, the
// lock let go), of a list that its owner saves in its own folder, without
// an ACL: each 1,000 times, in a fresh folder under the folder given on
// the command line (the machine's temporary folder by default; a folder in
// memory, such as /dev/shm, leaves out the disk's flushes). Each figure is
// the best and the median of seven rounds, in microseconds per call.
// Figures only; nothing is judged.
#include "ScoreListFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

typedef std::chrono::steady_clock Clock;

constexpr int ROUNDS = 7;
constexpr int CALLS = 1000;

void Measure (const char* acLabel, const std::function<void ()>& rkCall)
{
    std::vector<double> kRounds;
    for (int iRound = 0; iRound < ROUNDS; iRound++)
    {
        Clock::time_point kStart = Clock::now();
        for (int i = 0; i < CALLS; i++)
            rkCall();
        kRounds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - kStart)
            .count() / CALLS);
    }
    std::sort(kRounds.begin(), kRounds.end());
    std::printf("%-44s best %8.1f us, median %8.1f us\n", acLabel, kRounds.front(),
        kRounds[ROUNDS / 2]);
}

}

int main (int iArgs, char** aacArgs)
{
    std::filesystem::path kBase = iArgs > 1 ? std::filesystem::path(aacArgs[1])
        : std::filesystem::temp_directory_path();
    std::string kTemplate = (kBase / "score_save_bench.XXXXXX").string();
    if (!mkdtemp(kTemplate.data()))
    {
        std::perror(kTemplate.c_str());
        return 1;
    }
    const std::string kPath = ScoreListFile::PathFor(kTemplate, "Delta");
    int iScore = 0;
    ScoreListFile::Change(kPath, [] (ScoreList&) { return true; }, nullptr);
    Measure("check before the name prompt", [&kPath] { ScoreListFile::CheckSavable(kPath); });
    Measure("change under the lock (lock, read, save)", [&kPath, &iScore]
    {
        ScoreListFile::Change(kPath, [&iScore] (ScoreList& rkList)
        {
            rkList.Insert("Player", 30 + iScore++ % 70);
            return true;
        }, nullptr);
    });
    std::filesystem::remove_all(kTemplate);
    return 0;
}
