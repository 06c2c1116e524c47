// Drawing portal worlds. Grids of rooms of side 10 seen from near a corner
// looking across (90 degrees each way, far plane 1000): "narrowN" has
// doorways of side 2 between neighbours, an ordinary world whose paths fit
// the camera's planes, "wideN" doorways of side 9 both ways, through which
// paths run deep. Worlds whose doorways are all straight ahead of the eye
// and in view: "nested", a chain 990 levels deep with a region every 15
// levels, each with doorways into a region above it, one below it and
// itself; "diamond", a room leading into both rooms of a stage, each room
// of a stage into both of the next, 62 stages on to a hall of 1,000
// meshes; "pair" and "row", two and three rooms in a row with 8,000 and
// 1,000 doorways each way between neighbours. For each the meshes one draw
// hands over and the time of a draw, the best of three runs of as many
// draws as take 20 ms (or of the number given by --draws). Figures only;
// nothing is judged. The cases to run may be named on the command line
// (all of them when none is named).
#include "NullRenderer.h"
#include "PortalWorlds.h"
#include "SceneFixtures.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

typedef std::chrono::steady_clock Clock;

constexpr int ROUNDS = 3;
constexpr double LEAST_RUN = 0.02;

// Counts the meshes it is handed.
class CountingRenderer : public NullRenderer
{
public:
    CountingRenderer () : NullRenderer(640, 480), m_llMeshes(0) {}

    virtual void DrawTriMesh (TriMesh*) override { m_llMeshes++; }

    long long m_llMeshes;
};

// Draws of the region through the camera, iDraws of them, or as many as
// take LEAST_RUN where that is 0: the meshes of one draw and the time of
// a draw, the best of ROUNDS runs.
void Measure (const std::string& rkLabel, ConvexRegion* pkStart, Camera* pkCamera, int iDraws)
{
    CountingRenderer kRenderer;
    kRenderer.SetCamera(pkCamera);
    auto oRun = [&] (int iRunDraws) {
        Clock::time_point kStart = Clock::now();
        for (int i = 0; i < iRunDraws; i++)
            pkStart->Draw(kRenderer);
        return std::chrono::duration<double>(Clock::now() - kStart).count();
    };
    kRenderer.m_llMeshes = 0;
    const double dFirst = oRun(1);
    const long long llMeshes = kRenderer.m_llMeshes;
    int iRunDraws = iDraws;
    if (iRunDraws <= 0)
    {
        iRunDraws = 1;
        if (dFirst < LEAST_RUN)
            iRunDraws = (int)std::min(LEAST_RUN / std::max(dFirst, 1e-9), 1e7) + 1;
    }
    double dBest = std::numeric_limits<double>::max();
    for (int i = 0; i < ROUNDS; i++)
        dBest = std::min(dBest, oRun(iRunDraws) / iRunDraws);
    std::printf("%-28s %10lld meshes drawn %14.3f us a draw (%d draws a run)\n",
        rkLabel.c_str(), llMeshes, 1e6 * dBest, iRunDraws);
}

void MeasureGrid (const std::string& rkLabel, int iSide, float fDoorwaySide, int iDraws)
{
    SmartPointer<Node> spkGrid = MakeRoomGridWithDoorways(iSide, iSide,
        [fDoorwaySide] (int, int) { return fDoorwaySide; });
    spkGrid->UpdateSpatial(0.0f, true);
    const Vector3 kEye(1.0f, 1.0f, 5.0f);
    Measure(rkLabel, RoomAt(spkGrid, iSide, iSide, 1, kEye),
        MakeUprightCamera(kEye, Vector3(1.0f, 1.0f, 0.0f), 1000.0f), iDraws);
}

// A world whose doorways are all straight ahead, from its first room.
void MeasureAhead (const std::string& rkLabel, Node* pkRooms, int iDraws)
{
    SmartPointer<Node> spkRooms = pkRooms;
    Measure(rkLabel, DynamicCast<ConvexRegion>(spkRooms->GetChildAt(0)),
        MakeUprightCamera(Vector3::ZERO, Vector3::UNIT_Z, 1000.0f), iDraws);
}

// Runs the case; false where there is no such case.
bool MeasureCase (const std::string& rkCase, int iDraws)
{
    struct GridKind
    {
        const char* acName;
        float fDoorwaySide;
    };
    for (const GridKind& rkKind : { GridKind{ "narrow", 2.0f }, GridKind{ "wide", 9.0f } })
    {
        const size_t uiLength = std::strlen(rkKind.acName);
        if (rkCase.compare(0, uiLength, rkKind.acName) != 0)
            continue;
        const int iSide = std::atoi(rkCase.c_str() + uiLength);
        if (iSide <= 0)
            return false;
        MeasureGrid(rkCase, iSide, rkKind.fDoorwaySide, iDraws);
        return true;
    }
    if (rkCase == "nested")
    {
        SmartPointer<ConvexRegion> spkFirst = MakeNestedRegions(990, 15, 1);
        Measure(rkCase, spkFirst, MakeUprightCamera(Vector3::ZERO, Vector3::UNIT_Z, 1000.0f),
            iDraws);
    }
    else if (rkCase == "diamond")
    {
        MeasureAhead(rkCase, MakeDiamond(62, 1000), iDraws);
    }
    else if (rkCase == "pair")
    {
        MeasureAhead(rkCase, MakeRoomsInARow(2, 8000), iDraws);
    }
    else if (rkCase == "row")
    {
        MeasureAhead(rkCase, MakeRoomsInARow(3, 1000), iDraws);
    }
    else
    {
        return false;
    }
    return true;
}

}

int main (int iArgs, char** aacArg)
{
    int iDraws = 0;
    std::vector<std::string> kCases;
    for (int i = 1; i < iArgs; i++)
    {
        if (std::strcmp(aacArg[i], "--draws") == 0 && i + 1 < iArgs)
            iDraws = std::atoi(aacArg[++i]);
        else
            kCases.push_back(aacArg[i]);
    }
    if (kCases.empty())
    {
        kCases = { "narrow2", "narrow4", "narrow8", "narrow16", "narrow30", "narrow60",
            "wide10", "wide12", "wide14", "wide16", "wide20", "wide60", "nested", "diamond",
            "pair", "row" };
    }
    for (const std::string& rkCase : kCases)
    {
        if (!MeasureCase(rkCase, iDraws))
        {
            std::fprintf(stderr, "not a case: %s\n", rkCase.c_str());
            return 1;
        }
    }
    return 0;
}
