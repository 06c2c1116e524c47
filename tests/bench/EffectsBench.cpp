// Drawing effect nodes nested one inside the other, as a scene built by
// code may nest them (tests/renderer/EffectScenes.h): each kind alone and
// all five in turn, on the OpenGL renderer in a window on the display. For
// each depth: the scene's meshes, the meshes one draw hands over, the best
// and the median of up to five draws (each finished with glFinish) and a
// checksum of the picture, so that two builds can be compared. Figures
// only; nothing is judged. A draw that would hand over more than ten
// million meshes is stopped and reported as such.
//
//   effects_bench [depth...]     (1 2 3 4 5 6 8 12 16 when none is given)
#include "EffectScenes.h"
#include "GLFixture.h"
#include <GL/gl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Zyl;
using ZylTest::TestGLRenderer;

namespace
{

typedef std::chrono::steady_clock Clock;

constexpr int WIDTH = 320;
constexpr int HEIGHT = 240;
constexpr int ROUNDS = 5;
constexpr int MESH_LIMIT = 10000000;
// A case whose draw takes longer than this is not drawn again.
constexpr double LONG_DRAW_SECONDS = 2.0;

// FNV-1a over the window's RGBA pixels.
unsigned long long PictureChecksum ()
{
    std::vector<unsigned char> kPixels((size_t)WIDTH * HEIGHT * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, kPixels.data());
    unsigned long long ullHash = 14695981039346656037ull;
    for (unsigned char ucByte : kPixels)
        ullHash = (ullHash ^ ucByte) * 1099511628211ull;
    return ullHash;
}

// One draw of the scene on a cleared window; false when it was stopped.
bool Draw (TestGLRenderer& rkRenderer, Spatial* pkScene, double& rdSeconds)
{
    rkRenderer.EraseAll();
    LoadViewFromAbove(WIDTH, HEIGHT);
    rkRenderer.m_iMeshesDrawn = 0;
    rkRenderer.m_iMeshLimit = MESH_LIMIT;
    Clock::time_point kStart = Clock::now();
    bool bWhole = true;
    try
    {
        rkRenderer.DrawScene(pkScene);
    }
    catch (const TestGLRenderer::MeshLimitReached&)
    {
        bWhole = false;
    }
    glFinish();
    rdSeconds = std::chrono::duration<double>(Clock::now() - kStart).count();
    return bWhole;
}

// Each case on a renderer of its own: a stopped draw leaves its flags set.
void Measure (GameWindow& rkWindow, const std::vector<NestedEffects::Kind>& rkKinds,
    int iDepth)
{
    SmartPointer<TestGLRenderer> spkRenderer = new TestGLRenderer(rkWindow, WIDTH, HEIGHT);
    TestGLRenderer& rkRenderer = *spkRenderer;
    rkRenderer.DetectCapabilities();
    rkRenderer.SetDefaultStates();
    rkRenderer.SetBackgroundColor(ColorRGB::BLACK);
    rkRenderer.SetCamera(MakeCameraAbove(WIDTH, HEIGHT));

    std::string kLabel;
    for (NestedEffects::Kind eKind : rkKinds)
        kLabel += (kLabel.empty() ? "" : " / ") + std::string(NestedEffects::GetName(eKind));
    NestedEffects kScene(rkKinds, iDepth, WIDTH, HEIGHT);
    std::vector<double> kSeconds;
    bool bWhole = true;
    for (int i = 0; i < ROUNDS && bWhole; i++)
    {
        double dSeconds = 0.0;
        bWhole = Draw(rkRenderer, kScene.GetRoot(), dSeconds);
        kSeconds.push_back(dSeconds);
        if (dSeconds > LONG_DRAW_SECONDS)
            break;
    }
    std::sort(kSeconds.begin(), kSeconds.end());
    if (!bWhole)
    {
        std::printf("%-70s %3d deep %5d meshes: stopped after %d meshes, %.3f s\n",
            kLabel.c_str(), iDepth, kScene.GetMeshQuantity(), MESH_LIMIT, kSeconds.back());
    }
    else
    {
        std::printf("%-70s %3d deep %5d meshes %9d drawn %10.6f s best %10.6f s median  "
            "picture %016llx\n", kLabel.c_str(), iDepth, kScene.GetMeshQuantity(),
            rkRenderer.m_iMeshesDrawn, kSeconds.front(), kSeconds[kSeconds.size() / 2],
            PictureChecksum());
    }
    rkRenderer.SetCamera(nullptr);
}

}

int main (int iArgc, char** apcArgv)
{
    std::vector<int> kDepths;
    for (int i = 1; i < iArgc; i++)
        kDepths.push_back(std::atoi(apcArgv[i]));
    if (kDepths.empty())
        kDepths = { 1, 2, 3, 4, 5, 6, 8, 12, 16 };

    std::string kError;
    GameWindow kWindow;
    if (!GameWindow::OpenVideo(kError) || !kWindow.Create("effects_bench", 0, 0, WIDTH, HEIGHT))
    {
        std::fprintf(stderr, "no window: %s%s\n", kError.c_str(), kWindow.GetError().c_str());
        return 1;
    }
    kWindow.Show();
    SDL_GLContext pkContext = kWindow.CreateContext();
    if (!pkContext)
    {
        std::fprintf(stderr, "no GL context: %s\n", kWindow.GetError().c_str());
        return 1;
    }
    const std::vector<std::vector<NestedEffects::Kind>> kChains = {
        { NestedEffects::BUMP_MAP }, { NestedEffects::GLOSS_MAP },
        { NestedEffects::PLANAR_REFLECTION }, { NestedEffects::PLANAR_SHADOW },
        { NestedEffects::TEXTURE_PROJECTOR },
        { NestedEffects::PLANAR_SHADOW, NestedEffects::PLANAR_REFLECTION,
          NestedEffects::GLOSS_MAP, NestedEffects::TEXTURE_PROJECTOR,
          NestedEffects::BUMP_MAP },
    };
    for (const std::vector<NestedEffects::Kind>& rkChain : kChains)
    {
        for (int iDepth : kDepths)
            Measure(kWindow, rkChain, iDepth);
    }
    kWindow.DestroyContext(pkContext);
    return 0;
}
