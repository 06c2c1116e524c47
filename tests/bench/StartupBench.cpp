// The game's start-up on a level of the build's generated data, phase by
// phase, as the shell's entry runs it: the window (window, GL context,
// renderer, camera), the world build (the game's StartUp less the music
// calls it makes on its own thread), the audio device and the music (every
// call the game makes to the music output, with the real synthesiser, on
// whichever thread: the game prepares the music while it builds the world,
// so this phase overlaps that one), and the first frame (drawn and
// presented, with the first texture uploads). Each run is a fresh process;
// the figures of every run are printed, then their medians.
//
//   startup_bench [--runs N] [--data FOLDER]
#include "Ashvane.h"
#include "BenchFigures.h"
#include "BenchLevel.h"
#include "HeapPolicy.h"
#include "MusicOutput.h"
#include "ZylOpenGLCamera.h"
#include "ZylWglRenderer.h"
#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using namespace Zyl;

namespace
{

constexpr int LEVEL_DELTA = 0;

enum Phase { BEFORE_MAIN, WINDOW, WORLD, MUSIC, FIRST_FRAME, TOTAL, PHASE_QUANTITY };

const char* const gs_aacPhaseName[PHASE_QUANTITY] = { "process start to main",
    "window", "world build", "audio and music", "first frame", "total" };

// The real music output, with the time its calls take: on any thread, and
// on the thread that runs start-up.
class TimedMusicOutput : public MusicOutput
{
public:
    explicit TimedMusicOutput (MusicOutput& rkReal)
        : m_rkReal(rkReal), m_kMainThread(std::this_thread::get_id()), m_dMilliseconds(0.0),
          m_dMainMilliseconds(0.0)
    {
    }

    int GetPortQuantity () const override
    {
        return Timed([&] { return m_rkReal.GetPortQuantity(); });
    }
    bool GetPort (int iIndex, MusicPortCaps& rkCaps) const override
    {
        return Timed([&] { return m_rkReal.GetPort(iIndex, rkCaps); });
    }
    bool OpenPort (int iIndex) override { return Timed([&] { return m_rkReal.OpenPort(iIndex); }); }
    void ClosePort () override { Timed([&] { m_rkReal.ClosePort(); return 0; }); }
    bool Load (const std::string& rkPath) override
    {
        return Timed([&] { return m_rkReal.Load(rkPath); });
    }
    void Unload () override { Timed([&] { m_rkReal.Unload(); return 0; }); }
    bool Play (bool bLoop) override { return Timed([&] { return m_rkReal.Play(bLoop); }); }
    void Stop () override { Timed([&] { m_rkReal.Stop(); return 0; }); }

    double Milliseconds () const { return m_dMilliseconds; }
    double MainMilliseconds () const { return m_dMainMilliseconds; }

private:
    // The game makes its music calls from one thread at a time.
    template <class Call>
    auto Timed (Call oCall) const -> decltype(oCall())
    {
        double dStart = WallMilliseconds();
        auto kResult = oCall();
        double dTaken = WallMilliseconds() - dStart;
        m_dMilliseconds += dTaken;
        if (std::this_thread::get_id() == m_kMainThread)
            m_dMainMilliseconds += dTaken;
        return kResult;
    }

    MusicOutput& m_rkReal;
    std::thread::id m_kMainThread;
    mutable double m_dMilliseconds;
    mutable double m_dMainMilliseconds;
};

// Milliseconds from the start of this process to now, at the resolution of
// the kernel's process start time (one clock tick).
double SinceProcessStart ()
{
    std::ifstream kStat("/proc/self/stat");
    std::string kText((std::istreambuf_iterator<char>(kStat)), std::istreambuf_iterator<char>());
    // Field 22, counted after the command name, which may hold blanks.
    std::istringstream kFields(kText.substr(kText.rfind(')') + 2));
    std::string kField;
    for (int i = 3; i <= 22 && (kFields >> kField); i++)
    {
    }
    timespec kBoot;
    clock_gettime(CLOCK_BOOTTIME, &kBoot);
    double dNow = 1e3 * (double)kBoot.tv_sec + 1e-6 * (double)kBoot.tv_nsec;
    return dNow - 1e3 * std::atof(kField.c_str()) / (double)sysconf(_SC_CLK_TCK);
}

// One start-up in this process; false when it failed.
bool MeasureOnce (const std::string& rkData, double adPhase[PHASE_QUANTITY])
{
    adPhase[BEFORE_MAIN] = SinceProcessStart();
    double dStart = WallMilliseconds();
    BenchLevel kLevel(rkData, LEVEL_DELTA);
    if (!kLevel.IsReady())
    {
        std::fprintf(stderr, "startup_bench: %s\n", kLevel.GetError().c_str());
        return false;
    }
    TimedMusicOutput kMusic(MusicOutput::Get());
    MusicOutput::Set(&kMusic);

    Ashvane kGame;
    bool bStarted = false;
    {
        // The shell's entry, step by step.
        double dAt = WallMilliseconds();
        GameWindow kWindow;
        if (!kWindow.Create(Application::TitleText(), Application::Left(), Application::Top(),
                Application::ClientWidth(), Application::ClientHeight()))
        {
            std::fprintf(stderr, "startup_bench: no window (%s); run it on a display\n",
                kWindow.GetError().c_str());
            return false;
        }
        Application::SetWindowHandle(kWindow.GetHandle());
        kGame.WindowMoved(Application::Left(), Application::Top());
        kGame.WindowResized(Application::ClientWidth(), Application::ClientHeight());
        WglRenderer* pkRenderer = new WglRenderer(kWindow, Application::ClientWidth(),
            Application::ClientHeight());
        Application::SetTheRenderer(pkRenderer);
        Application::SetTheCamera(new OpenGLCamera((float)Application::ClientWidth(),
            (float)Application::ClientHeight()));
        adPhase[WINDOW] = WallMilliseconds() - dAt;

        dAt = WallMilliseconds();
        bStarted = pkRenderer->HasContext() && kGame.StartUp();
        double dStartUp = WallMilliseconds() - dAt;
        adPhase[MUSIC] = kMusic.Milliseconds();
        adPhase[WORLD] = dStartUp - kMusic.MainMilliseconds();

        if (bStarted)
        {
            dAt = WallMilliseconds();
            kWindow.Show();
            kGame.Redraw();
            adPhase[FIRST_FRAME] = WallMilliseconds() - dAt;
            adPhase[TOTAL] = adPhase[BEFORE_MAIN] + WallMilliseconds() - dStart;
            kGame.ShutDown();
        }
        Application::SetTheCamera(nullptr);
        Application::SetTheRenderer(nullptr);
        Application::SetWindowHandle(nullptr);
    }
    MusicOutput::Set(nullptr);
    return bStarted;
}

// Runs this program once per run in a fresh process and reads its figures.
bool RunChild (const std::string& rkData, std::vector<double> akPhase[PHASE_QUANTITY])
{
    std::string kOut = (std::filesystem::temp_directory_path() / "startup_bench.XXXXXX").string();
    int iFile = mkstemp(kOut.data());
    if (iFile < 0)
        return false;
    close(iFile);
    std::string kSelf = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> kArguments = { kSelf, "--once", kOut, "--data", rkData };
    std::vector<char*> kArgv;
    for (std::string& rkArgument : kArguments)
        kArgv.push_back(rkArgument.data());
    kArgv.push_back(nullptr);

    pid_t iChild = 0;
    int iStatus = -1;
    bool bOk = posix_spawn(&iChild, kSelf.c_str(), nullptr, nullptr, kArgv.data(), environ) == 0
        && waitpid(iChild, &iStatus, 0) == iChild && WIFEXITED(iStatus)
        && WEXITSTATUS(iStatus) == 0;
    std::ifstream kFile(kOut);
    double adValue[PHASE_QUANTITY];
    for (double& rdValue : adValue)
        bOk = bOk && (kFile >> rdValue);
    std::filesystem::remove(kOut);
    if (!bOk)
        return false;
    for (int i = 0; i < PHASE_QUANTITY; i++)
        akPhase[i].push_back(adValue[i]);
    return true;
}

}

int main (int iArgc, char** apcArgv)
{
    int iRuns = 5;
    std::string kData = BenchLevel::DefaultDataFolder();
    std::string kOnceOutput;
    for (int i = 1; i + 1 < iArgc; i += 2)
    {
        if (!std::strcmp(apcArgv[i], "--runs"))
            iRuns = std::max(1, std::atoi(apcArgv[i + 1]));
        else if (!std::strcmp(apcArgv[i], "--data"))
            kData = apcArgv[i + 1];
        else if (!std::strcmp(apcArgv[i], "--once"))
            kOnceOutput = apcArgv[i + 1];
    }

    if (!kOnceOutput.empty())
    {
        // As the shell's entry does for the game.
        HeapPolicy::KeepFreedMemory();
        double adPhase[PHASE_QUANTITY] = {};
        if (!MeasureOnce(kData, adPhase))
            return 1;
        std::ofstream kFile(kOnceOutput);
        for (double dValue : adPhase)
            kFile << dValue << "\n";
        return kFile ? 0 : 1;
    }

    std::vector<double> akPhase[PHASE_QUANTITY];
    std::printf("start-up benchmark: level Delta, %d runs, milliseconds per phase\n", iRuns);
    std::printf("%-22s", "run");
    for (int i = 0; i < iRuns; i++)
        std::printf(" %8d", i + 1);
    std::printf(" %8s %8s %8s\n", "median", "min", "max");
    for (int iRun = 0; iRun < iRuns; iRun++)
    {
        if (!RunChild(kData, akPhase))
        {
            std::fprintf(stderr, "startup_bench: run %d failed\n", iRun + 1);
            return 1;
        }
    }
    for (int iPhase = 0; iPhase < PHASE_QUANTITY; iPhase++)
    {
        std::printf("%-22s", gs_aacPhaseName[iPhase]);
        for (double dValue : akPhase[iPhase])
            std::printf(" %8.1f", dValue);
        Summary kSummary = Summarise(akPhase[iPhase]);
        std::printf(" %8.1f %8.1f %8.1f\n", kSummary.m_dMedian, kSummary.m_dMin,
            kSummary.m_dMax);
    }
    return 0;
}
