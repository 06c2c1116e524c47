// The game's frame on a level of the build's generated data, over a fixed
// walk with the hose on. Ashvane::RunFrame (world update, preparation,
// drawing, heads-up display, present) is called directly, with a clock that
// advances 1/60 s per frame, so the figures are the frame's own work with
// nothing pacing it. The same walk runs on two renderers: one that issues no
// GL at all (the engine's and the game's own cost) and the real OpenGL
// renderer in a window on the display. Printed per renderer: main-thread CPU
// and wall milliseconds per frame (mean, median, 95th percentile), and the
// state of the level at the end of the walk, which must not depend on the
// build.
//
//   frame_bench [--frames N] [--renderer null|gl|both] [--data FOLDER]
//               [--capture FOLDER]
//
// --capture writes the OpenGL picture of every 50th frame of the walk into
// the folder as frame_NNNN.ppm, so that two builds can be compared byte for
// byte (the reads make those frames slower).
#include "Ashvane.h"
#include "BenchFigures.h"
#include "BenchLevel.h"
#include "HeapPolicy.h"
#include "MessageBoxService.h"
#include "MusicOutput.h"
#include "NullRenderer.h"
#include "ProcessStarter.h"
#include "SoundChannel.h"
#include "World.h"
#include "ZylCamera.h"
#include "ZylOpenGLCamera.h"
#include "ZylRandom.h"
#include "ZylWglRenderer.h"
#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

constexpr int LEVEL_DELTA = 0;
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr int CAPTURE_EVERY = 50;

// The walk: around the first fire start point of Delta, on a circle of this
// radius, turning once while looking a little down; the hose aims at the
// middle of the window.
constexpr float WALK_CENTRE_X = 250.0f, WALK_CENTRE_Y = 250.0f;
constexpr float WALK_RADIUS = 40.0f;
constexpr float WALK_TURNS = 1.0f;
constexpr float LOOK_DOWN = 0.15f;

double gs_dClockSeconds = 0.0;

double BenchClock ()
{
    return gs_dClockSeconds;
}

// Silence: the benchmark measures frames, not the audio threads.
class SilentSoundChannel : public SoundChannel
{
public:
    void Play (const std::string&, bool) override {}
    void Stop () override {}
};

class SilentMusicOutput : public MusicOutput
{
public:
    int GetPortQuantity () const override { return 0; }
    bool GetPort (int, MusicPortCaps&) const override { return false; }
    bool OpenPort (int) override { return false; }
    void ClosePort () override {}
    bool Load (const std::string&) override { return false; }
    void Unload () override {}
    bool Play (bool) override { return false; }
    void Stop () override {}
};

class NoProcessStarter : public ProcessStarter
{
public:
    bool Start (const std::string&, const std::vector<std::string>&) override { return true; }
};

class PrintedMessageBox : public MessageBoxService
{
public:
    void Show (const std::string& rkTitle, const std::string& rkText) override
    {
        std::fprintf(stderr, "%s: %s\n", rkTitle.c_str(), rkText.c_str());
    }
};

// The window's renderer, which can write the picture it is about to present.
class CapturingRenderer : public WglRenderer
{
public:
    CapturingRenderer (GameWindow& rkWindow, int iWidth, int iHeight)
        : WglRenderer(rkWindow, iWidth, iHeight)
    {
    }

    void CaptureNextFrame (const std::string& rkPath)
    {
        m_kCapturePath = rkPath;
    }

    virtual void PresentFrame () override
    {
        if (!m_kCapturePath.empty())
        {
            WriteBackBuffer(m_kCapturePath);
            m_kCapturePath.clear();
        }
        WglRenderer::PresentFrame();
    }

private:
    // A binary PPM, top row first.
    void WriteBackBuffer (const std::string& rkPath) const
    {
        std::vector<unsigned char> kPixels(3 * (size_t)m_iWidth * (size_t)m_iHeight);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_iWidth, m_iHeight, GL_RGB, GL_UNSIGNED_BYTE, kPixels.data());
        std::ofstream kFile(rkPath, std::ios::binary);
        kFile << "P6\n" << m_iWidth << " " << m_iHeight << "\n255\n";
        size_t uiRow = 3 * (size_t)m_iWidth;
        for (int iY = m_iHeight - 1; iY >= 0; iY--)
            kFile.write((const char*)kPixels.data() + uiRow * (size_t)iY, (std::streamsize)uiRow);
    }

    std::string m_kCapturePath;
};

struct Options
{
    int m_iFrames = 600;
    bool m_bNull = true;
    bool m_bGL = true;
    std::string m_kData = BenchLevel::DefaultDataFolder();
    std::string m_kCapture;
};

struct WalkResult
{
    std::vector<double> m_kCpu;
    std::vector<double> m_kWall;
    int m_iFires = 0;
    int m_iLiveTrees = 0;
    int m_iTotalTrees = 0;
    double m_dWater = 0.0;
    bool m_bLevelEnded = false;
};

// The eye of frame i: on the ground (or above the water) and two units up,
// as the game places a walking player.
void PlaceEye (const World& rkWorld, Camera& rkCamera, int iFrame, int iFrames)
{
    float fTurn = 6.2831853f * WALK_TURNS * (float)iFrame / (float)iFrames;
    float fX = WALK_CENTRE_X + WALK_RADIUS * std::cos(fTurn);
    float fY = WALK_CENTRE_Y + WALK_RADIUS * std::sin(fTurn);
    double dGround = std::max(rkWorld.GetHeight(fX, fY), rkWorld.WaterLevel());
    Vector3 kEye(fX, fY, (float)(dGround + Ashvane::EYE_HEIGHT));

    // Facing along the circle, towards the middle a little.
    Vector3 kDirection(-std::sin(fTurn + 0.4f), std::cos(fTurn + 0.4f), -LOOK_DOWN);
    kDirection.Normalize();
    Vector3 kUp = Vector3::UNIT_Z - kDirection * kDirection.Z();
    kUp.Normalize();
    rkCamera.SetFrame(kEye, kUp.Cross(kDirection), kUp, kDirection);
    rkCamera.Refresh();
}

std::string CapturePath (const std::string& rkFolder, int iFrame)
{
    char acName[32];
    std::snprintf(acName, sizeof(acName), "frame_%04d.ppm", iFrame);
    return rkFolder + "/" + acName;
}

// Start-up (untimed), the first frame, then the walk's frames, each timed.
bool RunWalk (Renderer* pkRenderer, Camera* pkCamera, const Options& rkOptions,
    CapturingRenderer* pkCapture, WalkResult& rkResult)
{
    BenchLevel kLevel(rkOptions.m_kData, LEVEL_DELTA);
    if (!kLevel.IsReady())
    {
        std::fprintf(stderr, "frame_bench: %s\n", kLevel.GetError().c_str());
        return false;
    }
    // The same level and the same fires on every run.
    Random::Seed(1);
    gs_dClockSeconds = 0.0;
    Application::SetClock(&BenchClock);
    Application::ClearQuitRequest();
    Application::SetTheRenderer(pkRenderer);
    Application::SetTheCamera(pkCamera);

    bool bRan = false;
    {
        Ashvane kGame;
        if (kGame.StartUp())
        {
            kGame.RunFrame();
            kGame.MouseHover(Ashvane::WINDOW_WIDTH / 2, Ashvane::WINDOW_HEIGHT / 2);
            kGame.MouseButton(Application::BTN_LEFT, Application::BTN_DOWN,
                Ashvane::WINDOW_WIDTH / 2, Ashvane::WINDOW_HEIGHT / 2, 0);
            for (int iFrame = 1; iFrame <= rkOptions.m_iFrames; iFrame++)
            {
                PlaceEye(*kGame.GetWorld(), *pkCamera, iFrame, rkOptions.m_iFrames);
                gs_dClockSeconds = FRAME_SECONDS * iFrame;
                if (pkCapture && iFrame % CAPTURE_EVERY == 0)
                    pkCapture->CaptureNextFrame(CapturePath(rkOptions.m_kCapture, iFrame));

                double dWall = WallMilliseconds(), dCpu = ThreadCpuMilliseconds();
                kGame.RunFrame();
                rkResult.m_kCpu.push_back(ThreadCpuMilliseconds() - dCpu);
                rkResult.m_kWall.push_back(WallMilliseconds() - dWall);
                if (Application::IsQuitRequested())
                {
                    rkResult.m_bLevelEnded = true;
                    break;
                }
            }
            if (World* pkWorld = kGame.GetWorld())
            {
                rkResult.m_iFires = pkWorld->GetFireCount();
                rkResult.m_iLiveTrees = pkWorld->GetLiveTrees();
                rkResult.m_iTotalTrees = pkWorld->GetTotalTrees();
            }
            rkResult.m_dWater = kGame.Water();
            bRan = true;
        }
        if (kGame.GetWorld())
            kGame.ShutDown();
    }
    Application::SetTheCamera(nullptr);
    Application::SetTheRenderer(nullptr);
    Application::SetClock(nullptr);
    Application::ClearQuitRequest();
    return bRan;
}

void PrintRow (const char* acRenderer, const WalkResult& rkResult)
{
    Summary kCpu = Summarise(rkResult.m_kCpu);
    Summary kWall = Summarise(rkResult.m_kWall);
    std::printf("%-8s %6zu %9.3f %9.3f %9.3f   %9.3f %9.3f %9.3f\n", acRenderer,
        rkResult.m_kCpu.size(), kCpu.m_dMean, kCpu.m_dMedian, kCpu.m_dP95, kWall.m_dMean,
        kWall.m_dMedian, kWall.m_dP95);
    std::printf("         end of the walk: %d fires, %d of %d trees alive, water %.4f%s\n",
        rkResult.m_iFires, rkResult.m_iLiveTrees, rkResult.m_iTotalTrees, rkResult.m_dWater,
        rkResult.m_bLevelEnded ? ", the level ended" : "");
    std::fflush(stdout);
}

bool RunNull (const Options& rkOptions)
{
    SmartPointer<NullRenderer> spkRenderer =
        new NullRenderer(Ashvane::WINDOW_WIDTH, Ashvane::WINDOW_HEIGHT);
    SmartPointer<Camera> spkCamera = new Camera;
    WalkResult kResult;
    if (!RunWalk(spkRenderer, spkCamera, rkOptions, nullptr, kResult))
        return false;
    PrintRow("null", kResult);
    return true;
}

bool RunGL (const Options& rkOptions)
{
    GameWindow kWindow;
    if (!kWindow.Create("Ashvane frame benchmark", 0, 0, Ashvane::WINDOW_WIDTH,
            Ashvane::WINDOW_HEIGHT))
    {
        std::fprintf(stderr, "frame_bench: no window (%s); run it on a display, e.g. under "
            "xvfb-run\n", kWindow.GetError().c_str());
        return false;
    }
    bool bRan = false;
    {
        SmartPointer<CapturingRenderer> spkRenderer =
            new CapturingRenderer(kWindow, Ashvane::WINDOW_WIDTH, Ashvane::WINDOW_HEIGHT);
        if (!spkRenderer->HasContext())
        {
            std::fprintf(stderr, "frame_bench: %s\n", spkRenderer->GetError().c_str());
            return false;
        }
        // Unpaced, whatever the window's default.
        SDL_GL_SetSwapInterval(0);
        SmartPointer<Camera> spkCamera =
            new OpenGLCamera((float)Ashvane::WINDOW_WIDTH, (float)Ashvane::WINDOW_HEIGHT);
        kWindow.Show();
        WalkResult kResult;
        bRan = RunWalk(spkRenderer, spkCamera, rkOptions,
            rkOptions.m_kCapture.empty() ? nullptr : (CapturingRenderer*)spkRenderer, kResult);
        if (bRan)
            PrintRow("opengl", kResult);
    }
    return bRan;
}

bool ParseOptions (int iArgc, char** apcArgv, Options& rkOptions)
{
    for (int i = 1; i < iArgc; i++)
    {
        std::string kName = apcArgv[i];
        const char* acValue = i + 1 < iArgc ? apcArgv[i + 1] : nullptr;
        if (!acValue)
            return false;
        i++;
        if (kName == "--frames")
            rkOptions.m_iFrames = std::max(1, std::atoi(acValue));
        else if (kName == "--renderer")
        {
            rkOptions.m_bNull = !std::strcmp(acValue, "null") || !std::strcmp(acValue, "both");
            rkOptions.m_bGL = !std::strcmp(acValue, "gl") || !std::strcmp(acValue, "both");
        }
        else if (kName == "--data")
            rkOptions.m_kData = acValue;
        else if (kName == "--capture")
            rkOptions.m_kCapture = acValue;
        else
            return false;
    }
    return rkOptions.m_bNull || rkOptions.m_bGL;
}

}

int main (int iArgc, char** apcArgv)
{
    Options kOptions;
    if (!ParseOptions(iArgc, apcArgv, kOptions))
    {
        std::fprintf(stderr, "usage: frame_bench [--frames N] [--renderer null|gl|both] "
            "[--data FOLDER] [--capture FOLDER]\n");
        return 2;
    }
    // As the shell's entry does for the game.
    HeapPolicy::KeepFreedMemory();
    SilentSoundChannel kSound;
    SilentMusicOutput kMusic;
    NoProcessStarter kStarter;
    PrintedMessageBox kMessages;
    SoundChannel::Set(&kSound);
    MusicOutput::Set(&kMusic);
    ProcessStarter::Set(&kStarter);
    MessageBoxService::Set(&kMessages);

    std::printf("frame benchmark: level Delta, %d frames of 1/60 s after the first, window "
        "%d x %d, hose on\n", kOptions.m_iFrames, Ashvane::WINDOW_WIDTH, Ashvane::WINDOW_HEIGHT);
    std::printf("%-8s %6s %29s   %29s\n", "", "", "main-thread CPU ms per frame",
        "wall ms per frame");
    std::printf("%-8s %6s %9s %9s %9s   %9s %9s %9s\n", "renderer", "frames", "mean", "median",
        "p95", "mean", "median", "p95");
    bool bOk = (!kOptions.m_bNull || RunNull(kOptions)) && (!kOptions.m_bGL || RunGL(kOptions));
    return bOk ? 0 : 1;
}
