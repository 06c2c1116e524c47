// Terrain adaptation along a fixed camera path over the game's page (129 x
// 129 samples 5 units apart, heights 0 to 1280): for every frame the time of
// one adaptation (reset, block pass, vertex pass), the time of the mesh
// rebuild and the triangles emitted, then a summary. Figures only; nothing
// is judged.
#include "RecordingRenderer.h"
#include "ZylCamera.h"
#include "ZylTerrainPage.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

using namespace Zyl;

namespace
{

constexpr int PAGE_SIZE = 129;
constexpr float SPACING = 5.0f;
constexpr int FRAMES = 90;
constexpr int WIDTH = 1350, HEIGHT = 950;

typedef std::chrono::steady_clock Clock;

double MicrosecondsSince (Clock::time_point kStart)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - kStart).count();
}

// Hills and valleys of a few wavelengths, like a generated level.
TerrainPage* MakeGamePage ()
{
    unsigned short* ausSample = new unsigned short[PAGE_SIZE * PAGE_SIZE];
    for (int y = 0; y < PAGE_SIZE; y++)
    {
        for (int x = 0; x < PAGE_SIZE; x++)
        {
            double dHeight = 12000.0 + 7000.0 * std::sin(0.07 * x) * std::cos(0.05 * y)
                + 3000.0 * std::sin(0.23 * x + 0.31 * y) + 900.0 * std::cos(0.71 * x - 0.53 * y);
            ausSample[x + PAGE_SIZE * y] = (unsigned short)std::max(0.0, dHeight);
        }
    }
    return new TerrainPage(PAGE_SIZE, ausSample, Vector2(0.0f, 0.0f), 0.0f, 1280.0f, SPACING);
}

// Frame i of the path: a climbing circle around the middle of the level,
// looking ahead and down.
void PlaceCamera (Camera& rkCamera, int iFrame)
{
    float fAngle = 6.2831853f * (float)iFrame / (float)FRAMES;
    Vector3 kEye(320.0f + 260.0f * std::cos(fAngle), 320.0f + 260.0f * std::sin(fAngle),
        120.0f + 1.5f * (float)iFrame);
    Vector3 kTarget(320.0f + 120.0f * std::cos(fAngle + 1.2f),
        320.0f + 120.0f * std::sin(fAngle + 1.2f), 60.0f);
    Vector3 kDirection = kTarget - kEye;
    kDirection.Normalize();
    Vector3 kUp = Vector3::UNIT_Z - kDirection * kDirection.Z();
    kUp.Normalize();
    rkCamera.SetFrame(kEye, kUp.Cross(kDirection), kUp, kDirection);
}

}

int main ()
{
    SmartPointer<RecordingRenderer> spkRenderer = new RecordingRenderer(WIDTH, HEIGHT);
    Camera* pkCamera = new Camera;
    float fRight = std::tan(0.5f * 0.785398f);
    pkCamera->SetFrustum(1.0f, 2000.0f, -fRight, fRight, fRight * HEIGHT / WIDTH,
        -fRight * HEIGHT / WIDTH);
    spkRenderer->SetCamera(pkCamera);
    SmartPointer<TerrainPage> spkPage = MakeGamePage();

    std::printf("terrain page %d x %d, window %d x %d, tolerance 1 pixel\n", PAGE_SIZE, PAGE_SIZE,
        WIDTH, HEIGHT);
    std::printf("%5s %10s %10s %10s %9s %8s\n", "frame", "adapt us", "rebuild us", "blocks",
        "vertices", "triangles");
    double dAdaptSum = 0.0, dAdaptMax = 0.0, dRebuildSum = 0.0;
    long lTriangleSum = 0;
    int iTriangleMin = 1 << 30, iTriangleMax = 0;
    for (int iFrame = 0; iFrame < FRAMES; iFrame++)
    {
        PlaceCamera(*pkCamera, iFrame);
        Clock::time_point kStart = Clock::now();
        spkPage->ResetQueuedBlocks();
        spkPage->AdaptToCamera(*spkRenderer, pkCamera->GetLocation(), pkCamera->GetDirection(),
            false);
        double dAdapt = MicrosecondsSince(kStart);
        kStart = Clock::now();
        spkPage->Draw(*spkRenderer);
        double dRebuild = MicrosecondsSince(kStart);
        spkRenderer->Clear();

        int iTriangles = spkPage->TriangleQuantity();
        std::printf("%5d %10.1f %10.1f %10d %9d %8d\n", iFrame, dAdapt, dRebuild,
            spkPage->QueuedBlocks(), spkPage->VertexQuantity(), iTriangles);
        // The first frame grows the cut from the root alone.
        if (iFrame > 0)
        {
            dAdaptSum += dAdapt;
            dAdaptMax = std::max(dAdaptMax, dAdapt);
            dRebuildSum += dRebuild;
            lTriangleSum += iTriangles;
            iTriangleMin = std::min(iTriangleMin, iTriangles);
            iTriangleMax = std::max(iTriangleMax, iTriangles);
        }
    }
    int iCounted = FRAMES - 1;
    std::printf("frames 1-%d: adaptation mean %.1f us, max %.1f us; rebuild mean %.1f us; "
        "triangles mean %ld, min %d, max %d (full resolution %d)\n", FRAMES - 1,
        dAdaptSum / iCounted, dAdaptMax, dRebuildSum / iCounted, lTriangleSum / iCounted,
        iTriangleMin, iTriangleMax, 2 * (PAGE_SIZE - 1) * (PAGE_SIZE - 1));
    return 0;
}
