// Drawing portal worlds: grids of rooms of side 10 with doorways of side 9
// both ways between neighbours, seen from near the grid's corner looking
// across it (90 degrees each way, far plane 1000); and a chain
// 990 levels deep with a region every 15 levels, each with doorways into a
// region above it, one below it and itself, all in view. For each the rooms
// drawn by one draw and the best of three draws. Figures only; nothing is
// judged. The cases to run may be named on the command line: grid sides
// and "nested" (all of them when none is named).
#include "NullRenderer.h"
#include "PortalWorlds.h"
#include "SceneFixtures.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

typedef std::chrono::steady_clock Clock;

constexpr int ROUNDS = 3;

// Counts the meshes it is handed: one per room drawn.
class CountingRenderer : public NullRenderer
{
public:
    CountingRenderer () : NullRenderer(640, 480), m_iMeshes(0) {}

    virtual void DrawTriMesh (TriMesh*) override { m_iMeshes++; }

    int m_iMeshes;
};

// The best of three draws of the region and the rooms the last one drew.
void Measure (const char* acLabel, ConvexRegion* pkStart, Camera* pkCamera)
{
    CountingRenderer kRenderer;
    kRenderer.SetCamera(pkCamera);
    double dBest = std::numeric_limits<double>::max();
    for (int i = 0; i < ROUNDS; i++)
    {
        kRenderer.m_iMeshes = 0;
        Clock::time_point kStart = Clock::now();
        pkStart->Draw(kRenderer);
        dBest = std::min(dBest, std::chrono::duration<double>(Clock::now() - kStart).count());
    }
    std::printf("%-44s %10d rooms drawn %11.6f s\n", acLabel, kRenderer.m_iMeshes, dBest);
}

void MeasureGrid (int iSide)
{
    SmartPointer<Node> spkGrid = MakeRoomGridWithDoorways(iSide, iSide,
        [] (int, int) { return 9.0f; });
    spkGrid->UpdateSpatial(0.0f, true);
    const Vector3 kEye(1.0f, 1.0f, 5.0f);
    std::string kLabel = std::to_string(iSide) + " x " + std::to_string(iSide) + " rooms";
    Measure(kLabel.c_str(), RoomAt(spkGrid, iSide, iSide, kEye),
        MakeUprightCamera(kEye, Vector3(1.0f, 1.0f, 0.0f), 1000.0f));
}

void MeasureNested ()
{
    SmartPointer<ConvexRegion> spkFirst = MakeNestedRegions(990, 15, 1);
    Measure("990 levels, a region every 15, all in view", spkFirst,
        MakeUprightCamera(Vector3::ZERO, Vector3::UNIT_Z, 1000.0f));
}

}

int main (int iArgs, char** aacArg)
{
    std::vector<std::string> kCases(aacArg + 1, aacArg + iArgs);
    if (kCases.empty())
        kCases = { "10", "12", "14", "16", "20", "60", "nested" };
    for (const std::string& rkCase : kCases)
    {
        if (rkCase == "nested")
        {
            MeasureNested();
            continue;
        }
        const int iSide = std::atoi(rkCase.c_str());
        if (iSide <= 0)
        {
            std::fprintf(stderr, "not a case: %s\n", rkCase.c_str());
            return 1;
        }
        MeasureGrid(iSide);
    }
    return 0;
}
