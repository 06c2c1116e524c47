// Saving images into a stream, in a temporary working folder: sixteen
// square RGBA images of a side of 64, 256 and 1024 pixels, named by the
// program with their files holding their pixels (a scene loaded and saved
// again), named by the engine with their files there (every save after the
// first), named by the engine in an empty folder (the first save, which
// writes the files), and without names (the pixels in the stream). An
// image-free save of a node with 200,000 children stands beside them. Then
// the load of the stream of the images named by the program: with the
// images cached from their files, an hour old (which a load after the
// first takes by the files' stamps) and just written (which every load
// compares with the files), and with none cached (every load reads the
// files). The command line may pick the cases: "none" for the image-free
// save, or sides. Each figure is the best and the median of five saves or
// loads, in milliseconds. Figures only; nothing is judged.
#include "ZylImage.h"
#include "ZylNode.h"
#include "ZylStream.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

typedef std::chrono::steady_clock Clock;

constexpr int ROUNDS = 5;
constexpr int IMAGES = 16;

// Each round runs the preparation, then times the save or the load of the
// stream, which tells whether it succeeded.
void Time (const char* acCase, const std::function<void ()>& rkPrepare,
    const std::function<bool (Stream&)>& rkWork)
{
    std::vector<double> kTimes;
    for (int i = 0; i < ROUNDS; i++)
    {
        rkPrepare();
        Stream kStream;
        Clock::time_point kStart = Clock::now();
        bool bDone = rkWork(kStream);
        kTimes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - kStart).count());
        if (!bDone)
        {
            std::printf("%-44s refused: %s\n", acCase, kStream.GetError().c_str());
            return;
        }
    }
    std::sort(kTimes.begin(), kTimes.end());
    std::printf("%-44s best %9.3f ms   median %9.3f ms\n", acCase, kTimes.front(),
        kTimes[kTimes.size() / 2]);
}

void Report (const char* acCase, const std::function<void ()>& rkPrepare,
    const std::function<std::vector<Object*> ()>& rkObjects)
{
    Time(acCase, rkPrepare, [&] (Stream& rkStream) { return rkStream.Save(rkObjects()); });
}

void ReportLoad (const char* acCase, const std::function<void ()>& rkPrepare,
    const std::vector<char>& rkBytes)
{
    Time(acCase, rkPrepare, [&] (Stream& rkStream) {
        return rkStream.Load(rkBytes.data(), (int)rkBytes.size());
    });
}

// Sixteen images of that side, named by the program (by their index),
// named by the engine, or without names.
enum Naming { PROGRAM, ENGINE, NONE };

std::vector<SmartPointer<Image>> MakeImages (int iSide, Naming eNaming)
{
    std::vector<SmartPointer<Image>> kImages;
    for (int i = 0; i < IMAGES; i++)
    {
        int iBytes = 4 * iSide * iSide;
        unsigned char* aucData = new unsigned char[(size_t)iBytes];
        for (int j = 0; j < iBytes; j++)
            aucData[j] = (unsigned char)(i + 7 * j);
        std::string kName = "program" + std::to_string(i) + ".tvi";
        Image* pkImage = new Image(Image::RGBA8888, iSide, iSide, aucData,
            eNaming == PROGRAM ? kName.c_str() : nullptr);
        if (eNaming == NONE)
            pkImage->SetName(nullptr);
        kImages.push_back(pkImage);
    }
    return kImages;
}

std::vector<Object*> Objects (const std::vector<SmartPointer<Image>>& rkImages)
{
    return std::vector<Object*>(rkImages.begin(), rkImages.end());
}

// A save before the timed ones, which writes the images' files; its bytes.
std::vector<char> SaveOnce (const std::vector<SmartPointer<Image>>& rkImages)
{
    Stream kStream;
    if (!kStream.Save(Objects(rkImages)))
        return {};
    return std::vector<char>(kStream.GetBuffer(), kStream.GetBuffer() + kStream.BufferSize());
}

// Sets the times of every file in the folder an hour back.
void AgeFiles ()
{
    struct timespec akTimes[2];
    clock_gettime(CLOCK_REALTIME, &akTimes[0]);
    akTimes[0].tv_sec -= 3600;
    akTimes[1] = akTimes[0];
    for (const auto& rkEntry : std::filesystem::directory_iterator("."))
        utimensat(AT_FDCWD, rkEntry.path().c_str(), akTimes, 0);
}

void EmptyFolder ()
{
    for (const auto& rkEntry : std::filesystem::directory_iterator("."))
        std::filesystem::remove_all(rkEntry.path());
}

}

int main (int iArgc, char** apcArgv)
{
    std::vector<std::string> kPicked(apcArgv + 1, apcArgv + iArgc);
    auto Picked = [&kPicked] (const std::string& rkCase) {
        return kPicked.empty()
            || std::find(kPicked.begin(), kPicked.end(), rkCase) != kPicked.end();
    };

    std::string kFolder = (std::filesystem::temp_directory_path() / "zylimagesaveXXXXXX").string();
    if (!mkdtemp(kFolder.data()))
        return 1;
    std::filesystem::path kHome = std::filesystem::current_path();
    std::filesystem::current_path(kFolder);

    auto Nothing = [] {};
    if (Picked("none"))
    {
        SmartPointer<Node> spkFlat = new Node(200000, 1);
        for (int i = 0; i < 200000; i++)
            spkFlat->AddChild(new Node(0, 1));
        Report("no images: node of 200,000 children", Nothing,
            [&] { return std::vector<Object*>{ spkFlat }; });
    }

    for (int iSide : { 64, 256, 1024 })
    {
        if (!Picked(std::to_string(iSide)))
            continue;
        std::printf("16 images of %d x %d RGBA:\n", iSide, iSide);
        std::vector<SmartPointer<Image>> kImages = MakeImages(iSide, PROGRAM);
        EmptyFolder();
        std::vector<char> kProgramNamed = SaveOnce(kImages);
        Report("  named by the program, files there", Nothing,
            [&] { return Objects(kImages); });
        ReportLoad("  loaded, cached from files just written", Nothing, kProgramNamed);
        AgeFiles();
        ReportLoad("  loaded, cached from old files", Nothing, kProgramNamed);
        kImages.clear();
        ReportLoad("  loaded, none cached", Nothing, kProgramNamed);

        kImages = MakeImages(iSide, ENGINE);
        SaveOnce(kImages);
        Report("  named by the engine, files there", Nothing,
            [&] { return Objects(kImages); });
        Report("  named by the engine, empty folder", [&] {
                kImages.clear();
                EmptyFolder();
                kImages = MakeImages(iSide, ENGINE);
            }, [&] { return Objects(kImages); });

        kImages = MakeImages(iSide, NONE);
        Report("  without names", Nothing, [&] { return Objects(kImages); });
    }

    std::filesystem::current_path(kHome);
    std::filesystem::remove_all(kFolder);
    return 0;
}
