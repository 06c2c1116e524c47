#include "MountedFolder.h"
#include "StreamSamples.h"
#include "TestObjects.h"
#include "ZylImage.h"
#include "ZylImageCache.h"
#include "ZylTextTree.h"
#include "ZylTexture.h"
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

using namespace Zyl;

namespace
{

const char* const NOT_POWER_OF_TWO = "ImageNotPowerOfTwo.txt";
const char* const LOAD_FAILED = "ImageLoadFailed.txt";
const char* const LOAD_FAILED_HEADING =
    "Image loading failed.  A likely problem is that the image name is only a\n"
    "partial pathname and the application has changed the working directory.\n"
    "Failed loads:\n\n";

unsigned char* NewPixels (int iBytes, unsigned char ucFirst = 1)
{
    unsigned char* aucData = new unsigned char[iBytes];
    for (int i = 0; i < iBytes; i++)
        aucData[i] = (unsigned char)(ucFirst + 7 * i);
    return aucData;
}

// An image with a pattern of pixels and no name, so a stream carries its
// pixels.
SmartPointer<Image> UnnamedImage (Image::ImageType eType, int iWidth, int iHeight)
{
    SmartPointer<Image> spkImage = new Image(eType, iWidth, iHeight,
        NewPixels(Image::GetBytesPerPixel(eType) * iWidth * iHeight));
    spkImage->SetName(nullptr);
    return spkImage;
}

void WriteFile (const char* acPath, const std::string& rkBytes)
{
    std::ofstream kFile(acPath, std::ios::binary);
    kFile << rkBytes;
}

std::string ReadFile (const char* acPath)
{
    std::ifstream kFile(acPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>());
}

std::string Pixels (const Image* pkImage)
{
    return std::string((const char*)pkImage->Data(),
        (size_t)(pkImage->BytesPerPixel() * pkImage->Quantity()));
}

// What an image holds, as a text that a failed comparison shows: what the
// load of a stream saved with it must give back.
std::string Holding (const Image* pkImage)
{
    if (!pkImage->HasPixels())
        return "no pixels";
    return std::to_string((int)pkImage->Type()) + " " + std::to_string(pkImage->Width()) + "x"
        + std::to_string(pkImage->Height()) + " " + Pixels(pkImage);
}

// The raw file that holds the image's pixels.
std::string RawFileOf (const Image* pkImage)
{
    return "Torva3D Image File#" + std::to_string((int)pkImage->Type()) + "#"
        + std::to_string(pkImage->Width()) + "#" + std::to_string(pkImage->Height()) + "#"
        + Pixels(pkImage);
}

// Every regular file below a folder, with its bytes.
std::map<std::string, std::string> FilesBelow (const std::filesystem::path& rkFolder)
{
    std::map<std::string, std::string> kFiles;
    for (const auto& rkEntry : std::filesystem::recursive_directory_iterator(rkFolder))
    {
        if (rkEntry.is_regular_file())
            kFiles[rkEntry.path().string()] = ReadFile(rkEntry.path().c_str());
    }
    return kFiles;
}

// The image that the first object of a stream's bytes loads as; the stream
// keeps it.
Image* LoadedImage (Stream& rkStream, const char* acBuffer, int iSize)
{
    if (!rkStream.Load(acBuffer, iSize))
        return nullptr;
    return DynamicCast<Image>(rkStream.GetObjectAt(0));
}

bool Loads (const StreamBytes& rkBytes)
{
    Stream kStream;
    return kStream.Load(rkBytes.Data(), rkBytes.Size());
}

// Sets how death tests start their child for one test.
class DeathTestStyle
{
public:
    explicit DeathTestStyle (const char* acStyle) : m_kOld(GTEST_FLAG_GET(death_test_style))
    {
        GTEST_FLAG_SET(death_test_style, acStyle);
    }
    ~DeathTestStyle () { GTEST_FLAG_SET(death_test_style, m_kOld); }

private:
    std::string m_kOld;
};

// Where a part of a test runs: the folder it is in, or a folder on a file
// system of a MountedFolder kind, mounted for it. The working folder is the
// first one again before the second is unmounted.
class Place
{
public:
    static const int HERE = -1;

    explicit Place (int iKind)
        : m_kHome(std::filesystem::current_path()),
          m_pkMount(iKind == HERE ? nullptr
              : std::make_unique<MountedFolder>((MountedFolder::Kind)iKind))
    {
    }

    ~Place ()
    {
        std::error_code kError;
        std::filesystem::current_path(m_kHome, kError);
    }

    // Empty where it can be used; otherwise why not.
    std::string WhyNot () const
    {
        return m_pkMount ? m_pkMount->WhyNot() : std::string();
    }

    const std::filesystem::path& Path () const
    {
        return m_pkMount ? m_pkMount->Path() : m_kHome;
    }

private:
    std::filesystem::path m_kHome;
    std::unique_ptr<MountedFolder> m_pkMount;
};

// Runs each test in a fresh temporary working folder, so the raw files and
// the diagnostic files the loader writes land there; every test must leave
// the image cache as empty as it found it.
class ImageFiles : public ::testing::Test
{
protected:
    void SetUp () override
    {
        m_kHome = std::filesystem::current_path();
        std::string kTemplate = (std::filesystem::temp_directory_path() / "zylimageXXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(kTemplate.data()));
        m_kFolder = kTemplate;
        std::filesystem::current_path(m_kFolder);
    }

    void TearDown () override
    {
        EXPECT_TRUE(ImageCache::GetNames().empty());
        ImageCache::Clear();
        std::error_code kError;
        std::filesystem::current_path(m_kHome, kError);
        std::filesystem::remove_all(m_kFolder, kError);
    }

    std::filesystem::path m_kHome;
    std::filesystem::path m_kFolder;
};

}

ZYL_STREAM_SAMPLE("TavImage", "unnamed, pixels in the stream", [] {
    return SmartPointer<Object>(UnnamedImage(Image::RGBA5551, 3, 2));
})

ZYL_STREAM_SAMPLE("TavImage", "empty, as the factory makes it", [] {
    return SmartPointer<Object>(new Image);
})

TEST_F(ImageFiles, RawHeaders)
{
    const std::string kPixels = "abcdefghijkl";
    struct Case
    {
        const char* acLabel;
        std::string kBytes;
        bool bLoads;
        std::string kPixels;    // what a loaded image holds
    };
    const Case akCases[] = {
        { "2 x 2 RGB888", "Torva3D Image File#1#2#2#" + kPixels, true, kPixels },
        { "one byte short", "Torva3D Image File#1#2#2#" + kPixels.substr(1), false, "" },
        { "trailing bytes", "Torva3D Image File#1#2#2#" + kPixels + "xyz", true, kPixels },
        { "blanks match runs of white space",
          "Torva3D \t\n Image\r\n File#1#2#2#" + kPixels, true, kPixels },
        { "blanks match nothing too", "Torva3DImageFile#1#2#2#" + kPixels, true, kPixels },
        { "white space and signs before numbers",
          "Torva3D Image File# +1#\n2#\t 2#" + kPixels, true, kPixels },
        { "final # missing", "Torva3D Image File#1#2#2" + kPixels, true, kPixels },
        { "pixels start where the final # should be", "Torva3D Image File#1#2#2 " + kPixels,
          true, " " + kPixels.substr(0, 11) },
        { "white space before a #", "Torva3D Image File #1#2#2#" + kPixels, false, "" },
        { "two numbers", "Torva3D Image File#1#2#", false, "" },
        { "wrong text", "Torva3D Image Data#1#2#2#" + kPixels, false, "" },
        { "empty file", "", false, "" },
        { "type 4", "Torva3D Image File#4#2#2#" + kPixels, false, "" },
        { "type -1", "Torva3D Image File#-1#2#2#" + kPixels, false, "" },
        { "width 0", "Torva3D Image File#1#0#2#" + kPixels, false, "" },
        { "negative height", "Torva3D Image File#1#2#-2#" + kPixels, false, "" },
        { "width past the int range", "Torva3D Image File#1#4294967298#1#" + kPixels, false, "" },
        { "type past the int range", "Torva3D Image File#-2147483649#1#1#" + kPixels, false, "" },
        { "width over the cap", "Torva3D Image File#1#16385#1#" + std::string(49155, 'p'),
          false, "" },
        { "huge size, few bytes", "Torva3D Image File#3#16384#16384#" + kPixels, false, "" },
        { "largest int sizes", "Torva3D Image File#3#2147483647#2147483647#" + kPixels,
          false, "" },
    };
    for (const Case& rkCase : akCases)
    {
        WriteFile("case.tvi", rkCase.kBytes);
        SmartPointer<Image> spkImage = Image::LoadRaw("case.tvi", false);
        ASSERT_EQ(rkCase.bLoads, spkImage != nullptr) << rkCase.acLabel;
        if (!spkImage)
        {
            EXPECT_EQ(nullptr, Image::FindCached("case.tvi")) << rkCase.acLabel;
            continue;
        }
        EXPECT_EQ(Image::RGB888, spkImage->Type()) << rkCase.acLabel;
        EXPECT_EQ(2, spkImage->Width()) << rkCase.acLabel;
        EXPECT_EQ(2, spkImage->Height()) << rkCase.acLabel;
        EXPECT_EQ(4, spkImage->Quantity()) << rkCase.acLabel;
        EXPECT_EQ(rkCase.kPixels, Pixels(spkImage)) << rkCase.acLabel;
        EXPECT_STREQ("case.tvi", spkImage->GetName()) << rkCase.acLabel;
        EXPECT_EQ(spkImage, Image::FindCached("case.tvi")) << rkCase.acLabel;
    }
}

TEST_F(ImageFiles, LoadingACachedPathReadsNoFile)
{
    WriteFile("dir.tvi", "Torva3D Image File#3#1#1#RGBA");
    SmartPointer<Image> spkFirst = Image::LoadRaw("dir.tvi", false);
    ASSERT_NE(nullptr, spkFirst);
    std::filesystem::remove("dir.tvi");
    EXPECT_EQ(spkFirst, Image::LoadRaw("dir.tvi", true));

    EXPECT_EQ(nullptr, Image::LoadRaw(nullptr, false));
    EXPECT_EQ(nullptr, Image::LoadRaw("missing.tvi", false));
    std::filesystem::create_directory("folder.tvi");
    EXPECT_EQ(nullptr, Image::LoadRaw("folder.tvi", false));
}

TEST_F(ImageFiles, WindowsPathsOpenWithSlashes)
{
    std::filesystem::create_directories("data/levels");
    WriteFile("data/levels/map.tvi", "Torva3D Image File#3#1#1#RGBA");
    SmartPointer<Image> spkImage = Image::LoadRaw(".\\data\\levels\\map.tvi", false);
    ASSERT_NE(nullptr, spkImage);
    EXPECT_STREQ(".\\data\\levels\\map.tvi", spkImage->GetName());
}

TEST_F(ImageFiles, NotPowerOfTwoReport)
{
    struct Case { int iWidth, iHeight; const char* acReport; };
    const Case akCases[] = {
        { 3, 4, "An image dimension is not power of two.  Width = 3  Height = 4\n" },
        { 4, 3, "An image dimension is not power of two.  Width = 4  Height = 3\n" },
        { 4, 4, nullptr },
        { 1, 1, nullptr },
    };
    for (const Case& rkCase : akCases)
    {
        std::filesystem::remove(NOT_POWER_OF_TWO);
        std::string kHeader = "Torva3D Image File#1#" + std::to_string(rkCase.iWidth) + "#"
            + std::to_string(rkCase.iHeight) + "#";
        WriteFile("sized.tvi", kHeader + std::string(3 * rkCase.iWidth * rkCase.iHeight, 'p'));
        SmartPointer<Image> spkImage = Image::LoadRaw("sized.tvi", true);
        ASSERT_NE(nullptr, spkImage) << rkCase.iWidth << " x " << rkCase.iHeight;
        if (rkCase.acReport)
            EXPECT_EQ(rkCase.acReport, ReadFile(NOT_POWER_OF_TWO));
        else
            EXPECT_FALSE(std::filesystem::exists(NOT_POWER_OF_TWO));
    }
}

TEST_F(ImageFiles, NotPowerOfTwoReportHoldsOnlyTheLatestAndNeedsTheCheck)
{
    WriteFile("a.tvi", "Torva3D Image File#1#3#1#" + std::string(9, 'p'));
    WriteFile("b.tvi", "Torva3D Image File#1#1#5#" + std::string(15, 'p'));
    SmartPointer<Image> spkA = Image::LoadRaw("a.tvi", false);
    EXPECT_FALSE(std::filesystem::exists(NOT_POWER_OF_TWO));
    spkA = nullptr;
    spkA = Image::LoadRaw("a.tvi", true);
    SmartPointer<Image> spkB = Image::LoadRaw("b.tvi", true);
    EXPECT_EQ("An image dimension is not power of two.  Width = 1  Height = 5\n",
        ReadFile(NOT_POWER_OF_TWO));
}

TEST_F(ImageFiles, SaveThenLoadGivesIdenticalBytes)
{
    for (Image::ImageType eType : { Image::RGBA4444, Image::RGB888, Image::RGBA5551,
             Image::RGBA8888 })
    {
        SmartPointer<Image> spkImage = UnnamedImage(eType, 4, 2);
        ASSERT_TRUE(spkImage->SaveRaw("saved.tvi"));
        std::string kHeader = "Torva3D Image File#" + std::to_string((int)eType) + "#4#2#";
        EXPECT_EQ(kHeader + Pixels(spkImage), ReadFile("saved.tvi")) << eType;

        SmartPointer<Image> spkLoaded = Image::LoadRaw("saved.tvi", true);
        ASSERT_NE(nullptr, spkLoaded) << eType;
        EXPECT_EQ(eType, spkLoaded->Type());
        EXPECT_EQ(4, spkLoaded->Width());
        EXPECT_EQ(2, spkLoaded->Height());
        EXPECT_EQ(Pixels(spkImage), Pixels(spkLoaded)) << eType;
    }
}

TEST_F(ImageFiles, SaveFailuresReportFalseAndLeaveNoPartialFile)
{
    SmartPointer<Image> spkImage = UnnamedImage(Image::RGBA8888, 64, 64);
    EXPECT_FALSE(spkImage->SaveRaw(nullptr));
    EXPECT_FALSE(spkImage->SaveRaw("no/such/folder/x.tvi"));

    // A file size limit makes the pixel writes fail part way; in a child
    // process, so the limit and the ignored signal reach no other test.
    DeathTestStyle kStyle("fast");
    EXPECT_EXIT({
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit kLimit;
        getrlimit(RLIMIT_FSIZE, &kLimit);
        kLimit.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &kLimit);
        bool bSaved = spkImage->SaveRaw("partial.tvi");
        std::_Exit((bSaved ? 1 : 0) + (std::filesystem::exists("partial.tvi") ? 2 : 0));
    }, ::testing::ExitedWithCode(0), "");

    // A device that takes no bytes fails at the close, and is left alone.
    if (std::filesystem::exists("/dev/full"))
    {
        EXPECT_FALSE(spkImage->SaveRaw("/dev/full"));
        EXPECT_TRUE(std::filesystem::exists("/dev/full"));
    }
}

TEST_F(ImageFiles, CacheFollowsNames)
{
    SmartPointer<Image> spkImage = new Image(Image::RGB888, 1, 1, NewPixels(3));
    std::string kDefault = "image" + std::to_string(spkImage->GetID()) + ".tvi";
    EXPECT_EQ(kDefault, spkImage->GetName());
    EXPECT_EQ(spkImage, Image::FindCached(kDefault.c_str()));

    spkImage->SetName("renamed.tvi");
    EXPECT_EQ(nullptr, Image::FindCached(kDefault.c_str()));
    EXPECT_EQ(spkImage, Image::FindCached("renamed.tvi"));
    spkImage->SetName(spkImage->GetName());
    EXPECT_EQ(spkImage, Image::FindCached("renamed.tvi"));

    // A name already cached keeps its image; the second image's renaming or
    // death does not take the first one's entry out.
    SmartPointer<Image> spkSecond = new Image(Image::RGB888, 1, 1, NewPixels(3), "renamed.tvi");
    EXPECT_FALSE(Image::AddToCache("renamed.tvi", spkSecond));
    EXPECT_EQ(spkImage, Image::FindCached("renamed.tvi"));
    spkSecond->SetName("other.tvi");
    spkSecond = nullptr;
    EXPECT_EQ(spkImage, Image::FindCached("renamed.tvi"));

    spkImage->SetName(nullptr);
    EXPECT_TRUE(ImageCache::GetNames().empty());
    EXPECT_EQ(nullptr, spkImage->GetName());

    EXPECT_TRUE(Image::AddToCache("by hand", spkImage));
    EXPECT_TRUE(Image::RemoveFromCache("by hand"));
    EXPECT_TRUE(Image::RemoveFromCache("by hand"));
    EXPECT_FALSE(Image::AddToCache(nullptr, spkImage));
}

TEST_F(ImageFiles, ADeadImageLeavesNoEntryWhateverRenamedIt)
{
    {
        SmartPointer<Image> spkImage = new Image(Image::RGB888, 1, 1, NewPixels(3), "a.tvi");
        // The base class's renaming knows nothing of the cache.
        static_cast<Object*>(spkImage)->SetName("b.tvi");
    }
    EXPECT_EQ(nullptr, Image::FindCached("a.tvi"));
}

TEST(Image, PrintTree)
{
    struct Case { Image::ImageType eType; const char* acTypeLine; };
    const Case akCases[] = {
        { Image::RGBA4444, "type = RGBA4444" },
        { Image::RGB888, "type = RGB888" },
        { Image::RGBA5551, "type = RGBA5551" },
        { Image::RGBA8888, "type = RGBA8888" },
        { Image::NONE, nullptr },
    };
    for (const Case& rkCase : akCases)
    {
        SmartPointer<Image> spkImage = new Image(rkCase.eType, 3, 5, nullptr, "tree.tvi");
        std::unique_ptr<TextTree> pkTree(spkImage->PrintTree());
        ASSERT_EQ(4, pkTree->GetTextCount());
        EXPECT_STREQ("TavImage <tree.tvi>", pkTree->GetText(0));
        EXPECT_STREQ(rkCase.acTypeLine, pkTree->GetText(1));
        EXPECT_STREQ("width = 3", pkTree->GetText(2));
        EXPECT_STREQ("height = 5", pkTree->GetText(3));
        ASSERT_EQ(1, pkTree->GetChildCount());
        EXPECT_STREQ("TavObject <tree.tvi>", pkTree->GetChild(0)->GetText(0));
    }
}

TEST_F(ImageFiles, StreamWritesTheNamedFileOnceAndLoadsTheCachedImage)
{
    SmartPointer<Image> spkImage = new Image(Image::RGBA8888, 2, 1, NewPixels(8), "pic.tvi");
    std::vector<char> kBytes = SaveToBytes({ spkImage });
    ASSERT_FALSE(kBytes.empty());
    StreamBytes kExpected;
    kExpected.Header().Top({ 1 }, 1).ObjectPart("TavImage", 1, "pic.tvi");
    EXPECT_EQ(kExpected.Bytes(), kBytes);
    EXPECT_EQ("Torva3D Image File#3#2#1#" + Pixels(spkImage), ReadFile("pic.tvi"));
    {
        Stream kStream;
        ASSERT_TRUE(kStream.Load(kBytes.data(), (int)kBytes.size())) << kStream.GetError();
        EXPECT_EQ(spkImage, kStream.GetObjectAt(0));
    }

    // A file of other pixels is left as it is, and the save refused.
    WriteFile("pic.tvi", "Torva3D Image File#3#1#1#WXYZ");
    {
        Stream kStream;
        EXPECT_FALSE(kStream.Save({ spkImage }));
        EXPECT_EQ("image file that holds other pixels", kStream.GetError());
    }
    EXPECT_EQ("Torva3D Image File#3#1#1#WXYZ", ReadFile("pic.tvi"));

    // The cached image no longer holds what the file holds; it keeps its
    // name in the cache.
    {
        Stream kStream;
        Image* pkLoaded = LoadedImage(kStream, kBytes.data(), (int)kBytes.size());
        ASSERT_NE(nullptr, pkLoaded) << kStream.GetError();
        EXPECT_NE(spkImage, pkLoaded);
        EXPECT_EQ("WXYZ", Pixels(pkLoaded));
    }
    EXPECT_EQ(spkImage, Image::FindCached("pic.tvi"));

    spkImage = nullptr;
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.data(), (int)kBytes.size())) << kStream.GetError();
    Image* pkLoaded = DynamicCast<Image>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkLoaded);
    EXPECT_EQ("WXYZ", Pixels(pkLoaded));
    EXPECT_EQ(pkLoaded, Image::FindCached("pic.tvi"));
}

TEST_F(ImageFiles, WhatASaveWritesLoadsWithTheImagesOwnPixelsOrTheSaveIsRefused)
{
    // The working folder is one below the fixture's, so that names leading
    // up out of it stay in the fixture's.
    const std::filesystem::path kWork = m_kFolder / "work";
    const std::string kOther = "Torva3D Image File#3#1#1#WXYZ";
    const std::string kNoImage = "Torva3D Image File#3#2#2#WXYZ";
    const std::string kAbsolute = (m_kFolder / "absolute.tvi").string();
    std::string kRooted = (m_kFolder / "rooted.tvi").string();
    for (char& rcChar : kRooted)
        rcChar = (rcChar == '/') ? '\\' : rcChar;

    auto Named = [] (const char* acName) {
        return SmartPointer<Image>(new Image(Image::RGBA8888, 2, 1, NewPixels(8), acName));
    };
    // A file under the image's name before the save.
    auto Beside = [] (SmartPointer<Image> spkImage, const std::string& rkBytes) {
        WriteFile(spkImage->GetName(), rkBytes);
        return spkImage;
    };
    auto FolderNamed = [] (SmartPointer<Image> spkImage) {
        std::filesystem::create_directory(spkImage->GetName());
        return spkImage;
    };
    auto Loaded = [kOther] () {
        WriteFile("pic.tvi", kOther);
        return SmartPointer<Image>(Image::LoadRaw("pic.tvi", true));
    };
    const char* const acOtherPixels = "image file that holds other pixels";
    const char* const acNoImage = "image file that does not load";
    const char* const acUnread = "image name that a load does not read";
    struct Case
    {
        const char* acLabel;
        std::function<SmartPointer<Image>()> oMake;
        bool bAddsFile;
        const char* acRefusal;      // null where the save must succeed
    };
    const Case akCases[] = {
        { "engine-named, no file", [&] { return Named(nullptr); }, true, nullptr },
        { "engine-named, its file holds other pixels",
          [&] { return Beside(Named(nullptr), kOther); }, true, nullptr },
        { "engine-named, its file holds no image",
          [&] { return Beside(Named(nullptr), kNoImage); }, true, nullptr },
        { "engine-named, its file holds its pixels", [&] {
              SmartPointer<Image> spkImage = Named(nullptr);
              return Beside(spkImage, RawFileOf(spkImage));
          }, false, nullptr },
        { "engine-named, a folder has its name",
          [&] { return FolderNamed(Named(nullptr)); }, true, nullptr },
        { "engine-named, wider than a raw file may be", [] {
              int iWidth = Image::MAX_DIMENSION + 1;
              return SmartPointer<Image>(new Image(Image::RGB888, iWidth, 1,
                  NewPixels(3 * iWidth)));
          }, false, acNoImage },
        { "user-named, no file", [&] { return Named("pic.tvi"); }, true, nullptr },
        { "user-named by a Windows path into a folder", [&] {
              std::filesystem::create_directories("data/levels");
              return Named(".\\data\\levels\\pic.tvi");
          }, true, nullptr },
        { "user-named, its file holds its pixels", [&] {
              SmartPointer<Image> spkImage = Named("pic.tvi");
              return Beside(spkImage, RawFileOf(spkImage));
          }, false, nullptr },
        { "user-named, its file holds its pixels and more bytes", [&] {
              SmartPointer<Image> spkImage = Named("pic.tvi");
              return Beside(spkImage, RawFileOf(spkImage) + "more");
          }, false, nullptr },
        { "user-named, its file holds other pixels",
          [&] { return Beside(Named("pic.tvi"), kOther); }, false, acOtherPixels },
        { "user-named, its file holds a larger image of the same first pixels", [&] {
              SmartPointer<Image> spkImage = Named("pic.tvi");
              return Beside(spkImage, "Torva3D Image File#3#2#2#" + Pixels(spkImage)
                  + Pixels(spkImage));
          }, false, acOtherPixels },
        { "user-named, its file holds no image",
          [&] { return Beside(Named("pic.tvi"), kNoImage); }, false, acNoImage },
        { "user-named, a folder has its name",
          [&] { return FolderNamed(Named("pic.tvi")); }, false,
          "image file that could not be written" },
        { "user-named, 0 x 0 with a block of pixels", [] {
              return SmartPointer<Image>(new Image(Image::RGB888, 0, 0, NewPixels(0),
                  "empty.tvi"));
          }, false, acNoImage },
        { "loaded from its file, unchanged", Loaded, false, nullptr },
        { "loaded from its file, then changed", [&] {
              SmartPointer<Image> spkImage = Loaded();
              spkImage->Data()[0]++;
              return spkImage;
          }, false, acOtherPixels },
        { "absolute name", [&] { return Named(kAbsolute.c_str()); }, false, acUnread },
        { "absolute name with backslashes", [&] { return Named(kRooted.c_str()); }, false,
          acUnread },
        { "name up out of the folder", [&] { return Named("../up.tvi"); }, false, acUnread },
        { "Windows name up out of the folder", [&] { return Named("..\\up.tvi"); }, false,
          acUnread },
        { "name up out of the folder through a folder", [&] {
              std::filesystem::create_directory("data");
              return Named("data/../../up.tvi");
          }, false, acUnread },
        // A load keeps an image without pixels for a name it does not read
        // or that names no file, as it is.
        { "absolute name, no pixels", [&] {
              return SmartPointer<Image>(new Image(Image::RGB888, 3, 5, nullptr,
                  kAbsolute.c_str()));
          }, false, nullptr },
        { "user-named, no pixels, no file", [] {
              return SmartPointer<Image>(new Image(Image::RGB888, 3, 5, nullptr, "pic.tvi"));
          }, false, nullptr },
        { "user-named, no pixels, its file holds an image", [&] {
              return Beside(new Image(Image::RGB888, 3, 5, nullptr, "pic.tvi"), kOther);
          }, false, acOtherPixels },
        { "user-named, no pixels, its file holds no image", [&] {
              return Beside(new Image(Image::RGB888, 3, 5, nullptr, "pic.tvi"), kNoImage);
          }, false, acNoImage },
    };
    for (const Case& rkCase : akCases)
    {
        std::filesystem::current_path(m_kFolder);
        for (const auto& rkEntry : std::filesystem::directory_iterator(m_kFolder))
            std::filesystem::remove_all(rkEntry.path());
        std::filesystem::create_directory(kWork);
        std::filesystem::current_path(kWork);

        SmartPointer<Image> spkImage = rkCase.oMake();
        ASSERT_NE(nullptr, spkImage) << rkCase.acLabel;
        std::string kHeld = Holding(spkImage);
        std::map<std::string, std::string> kBefore = FilesBelow(m_kFolder);
        Stream kSaved;
        bool bSaved = kSaved.Save({ spkImage });

        // No file that was there is ever changed.
        std::map<std::string, std::string> kAfter = FilesBelow(m_kFolder);
        for (const auto& rkFile : kBefore)
        {
            EXPECT_TRUE(kAfter.count(rkFile.first) && kAfter.at(rkFile.first) == rkFile.second)
                << rkCase.acLabel << ": " << rkFile.first;
        }
        EXPECT_EQ(kBefore.size() + (rkCase.bAddsFile ? 1 : 0), kAfter.size()) << rkCase.acLabel;
        if (rkCase.acRefusal)
        {
            EXPECT_FALSE(bSaved) << rkCase.acLabel;
            EXPECT_EQ(rkCase.acRefusal, kSaved.GetError()) << rkCase.acLabel;
            continue;
        }
        EXPECT_TRUE(bSaved) << rkCase.acLabel << ": " << kSaved.GetError();

        // Once the image is gone, its name is no longer cached, and the load
        // reads its file.
        spkImage = nullptr;
        Stream kLoaded;
        Image* pkLoaded = LoadedImage(kLoaded, kSaved.GetBuffer(), kSaved.BufferSize());
        EXPECT_EQ(kHeld, pkLoaded ? Holding(pkLoaded) : kLoaded.GetError()) << rkCase.acLabel;
    }
}

TEST_F(ImageFiles, StreamsSavedBeforeAnEngineNamedImageChangedLoadThePixelsItHadThen)
{
    SmartPointer<Image> spkImage = new Image(Image::RGBA8888, 2, 1, NewPixels(8));
    auto Paint = [&] (unsigned char ucFirst) {
        std::unique_ptr<unsigned char[]> aucPixels(NewPixels(8, ucFirst));
        std::memcpy(spkImage->Data(), aucPixels.get(), 8);
    };
    struct Saved { std::vector<char> kBytes; std::string kHeld, kName; };
    std::vector<Saved> kSaved;
    for (unsigned char ucFirst : { 1, 2, 1 })
    {
        Paint(ucFirst);
        std::vector<char> kBytes = SaveToBytes({ spkImage });
        ASSERT_FALSE(kBytes.empty()) << (int)ucFirst;
        kSaved.push_back({ kBytes, Holding(spkImage), spkImage->GetName() });
    }
    // The third save finds its pixels in the first one's file.
    EXPECT_EQ(kSaved[0].kName, kSaved[2].kName);
    EXPECT_NE(kSaved[0].kName, kSaved[1].kName);

    // Where every name the image may take holds other pixels, the save is
    // refused and writes nothing.
    std::filesystem::create_directory("elsewhere");
    std::filesystem::current_path("elsewhere");
    Paint(2);
    for (const Saved& rkSaved : kSaved)
        WriteFile(rkSaved.kName.c_str(), "Torva3D Image File#3#1#1#WXYZ");
    std::map<std::string, std::string> kBefore = FilesBelow(".");
    {
        Stream kStream;
        EXPECT_FALSE(kStream.Save({ spkImage }));
        EXPECT_EQ("image file that holds other pixels", kStream.GetError());
    }
    EXPECT_EQ(kBefore, FilesBelow("."));
    std::filesystem::current_path(m_kFolder);

    spkImage = nullptr;
    for (const Saved& rkSaved : kSaved)
    {
        Stream kStream;
        Image* pkLoaded = LoadedImage(kStream, rkSaved.kBytes.data(), (int)rkSaved.kBytes.size());
        ASSERT_NE(nullptr, pkLoaded) << kStream.GetError();
        EXPECT_EQ(rkSaved.kHeld, Holding(pkLoaded)) << rkSaved.kName;
    }
}

// Two runs of a program: processes forked from this one at the same point,
// so that their objects take the same IDs, as a program's runs do.
TEST_F(ImageFiles, RunsThatSaveInOneFolderEachLoadTheirOwnPixels)
{
    // A run waits until every writer of the go pipe has closed it, then
    // saves an image the engine names, of pixels of its own, and writes the
    // stream's bytes to a file.
    int aiGo[2] = { -1, -1 };
    auto StartRun = [&aiGo] (unsigned char ucFirst, const std::string& rkStreamFile) {
        pid_t iRun = fork();
        if (iRun != 0)
            return iRun;
        if (aiGo[1] >= 0)
            close(aiGo[1]);
        char cByte;
        while (read(aiGo[0], &cByte, 1) > 0)
            ;
        SmartPointer<Image> spkImage = new Image(Image::RGBA8888, 4, 4, NewPixels(64, ucFirst));
        Stream kStream;
        bool bSaved = kStream.Save({ spkImage });
        if (bSaved)
            WriteFile(rkStreamFile.c_str(), std::string(kStream.GetBuffer(), kStream.BufferSize()));
        std::_Exit(bSaved ? 0 : 1);
    };
    auto Finished = [] (pid_t iRun) {
        int iStatus = 0;
        return waitpid(iRun, &iStatus, 0) == iRun && WIFEXITED(iStatus)
            && WEXITSTATUS(iStatus) == 0;
    };
    // One after the other, then at the same moment, in a fresh folder each
    // time.
    for (int iRound = 0; iRound < 21; iRound++)
    {
        bool bAtOnce = iRound > 0;
        std::filesystem::path kRound = m_kFolder / ("round" + std::to_string(iRound));
        std::filesystem::create_directory(kRound);
        std::filesystem::current_path(kRound);
        ASSERT_EQ(0, pipe(aiGo));
        auto Go = [&aiGo] {
            close(aiGo[1]);
            aiGo[1] = -1;
        };
        if (!bAtOnce)
            Go();
        pid_t iFirst = StartRun(1, "first.stream");
        ASSERT_GT(iFirst, 0);
        ASSERT_TRUE(bAtOnce || Finished(iFirst));
        pid_t iSecond = StartRun(2, "second.stream");
        ASSERT_GT(iSecond, 0);
        if (bAtOnce)
            Go();
        close(aiGo[0]);
        ASSERT_TRUE(!bAtOnce || Finished(iFirst)) << iRound;
        ASSERT_TRUE(Finished(iSecond)) << iRound;

        for (unsigned char ucFirst : { 1, 2 })
        {
            std::string kBytes = ReadFile(ucFirst == 1 ? "first.stream" : "second.stream");
            Stream kStream;
            Image* pkLoaded = LoadedImage(kStream, kBytes.data(), (int)kBytes.size());
            ASSERT_NE(nullptr, pkLoaded) << iRound << ": " << kStream.GetError();
            std::unique_ptr<unsigned char[]> aucPixels(NewPixels(64, ucFirst));
            EXPECT_EQ(std::string((const char*)aucPixels.get(), 64), Pixels(pkLoaded))
                << "round " << iRound << ", run " << (int)ucFirst;
        }
    }
}

// Runs of a program, forked from this one while it makes no object, so that
// their first images take the same ID: one saves a stream of an image the
// engine names, which writes the image's file; then, for each case, another
// holds an image under that name, or none, and loads the stream beside a
// copy of the file. The load gives the file's pixels, and gives the image
// the loading run held only where that came from the file (read from it, or
// written to it or found there by a save, under that name) and still holds
// what the file holds.
TEST_F(ImageFiles, AStreamLoadsItsImageFileUnlessTheCachedImageCameFromItAndHoldsItStill)
{
    const std::string kHeader = "Torva3D Image File#3#2#2#";
    auto SavedPixels = [] { return NewPixels(16, 1); };
    auto OtherPixels = [] { return NewPixels(16, 100); };
    auto RawFile = [&kHeader] (unsigned char* aucPixels) {
        std::unique_ptr<unsigned char[]> aucOwned(aucPixels);
        return kHeader + std::string((const char*)aucPixels, 16);
    };
    auto Image2x2 = [] (unsigned char* aucPixels, const char* acName = nullptr) {
        return SmartPointer<Image>(new Image(Image::RGBA8888, 2, 2, aucPixels, acName));
    };
    // An hour old: so old that any change of the file changes its time.
    auto Age = [] (const std::string& rkName) {
        struct timespec akTimes[2];
        clock_gettime(CLOCK_REALTIME, &akTimes[0]);
        akTimes[0].tv_sec -= 3600;
        akTimes[1] = akTimes[0];
        utimensat(AT_FDCWD, rkName.c_str(), akTimes, 0);
    };
    auto ModifiedAt = [] (const std::string& rkName) {
        struct stat kStatus;
        stat(rkName.c_str(), &kStatus);
        return kStatus.st_mtim;
    };
    auto SetModified = [] (const std::string& rkName, const struct timespec& rkTime) {
        struct timespec akTimes[2] = { rkTime, rkTime };
        utimensat(AT_FDCWD, rkName.c_str(), akTimes, 0);
    };
    auto RewriteInPlace = [&] (const std::string& rkName) {
        std::fstream kFile(rkName, std::ios::in | std::ios::out | std::ios::binary);
        kFile << RawFile(OtherPixels());
    };
    auto Loaded = [] (const std::string& rkName) {
        return SmartPointer<Image>(Image::LoadRaw(rkName.c_str(), true));
    };
    auto LoadedAged = [&] (const std::string& rkName) {
        Age(rkName);
        return Loaded(rkName);
    };
    auto SavedByItsStream = [] (SmartPointer<Image> spkImage) {
        Stream kStream;
        return kStream.Save({ spkImage }) ? spkImage : nullptr;
    };

    typedef std::function<SmartPointer<Image> (const std::string& rkName)> Hold;
    typedef std::function<void (Image* pkHeld, const std::string& rkName)> Change;
    struct Case
    {
        const char* acLabel;
        // What the loading run holds under the name before it loads.
        Hold oHold;
        // Where not null, what happens after a first load of the stream.
        Change oThen;
        bool bHeldStandsIn;
        bool bFileReplaced;     // the file then holds the other pixels
    };
    const Case akCases[] = {
        { "nothing", nullptr, nullptr, false, false },
        { "an image the engine named, never saved",
          [&] (const std::string&) { return Image2x2(OtherPixels()); }, nullptr, false, false },
        { "an image the engine named of the file's pixels, never saved",
          [&] (const std::string&) { return Image2x2(SavedPixels()); }, nullptr, false, false },
        { "an image the program named, never saved", [&] (const std::string& rkName) {
              return Image2x2(OtherPixels(), rkName.c_str());
          }, nullptr, false, false },
        { "an image the engine named of the file's pixels, saved where its file is", [&] (
              const std::string&) { return SavedByItsStream(Image2x2(SavedPixels())); },
          nullptr, true, false },
        { "an image that its own stream's save wrote the file of", [&] (
              const std::string& rkName) {
              std::filesystem::remove(rkName);
              return SavedByItsStream(Image2x2(SavedPixels()));
          }, nullptr, true, false },
        { "loaded from the file", Loaded, nullptr, true, false },
        { "loaded from the file, then changed", [&] (const std::string& rkName) {
              SmartPointer<Image> spkImage = Loaded(rkName);
              spkImage->Data()[5]++;
              return spkImage;
          }, nullptr, false, false },
        { "loaded from a file of the name in another folder", [&] (const std::string& rkName) {
              std::filesystem::create_directory("other");
              WriteFile(("other/" + rkName).c_str(), RawFile(OtherPixels()));
              std::filesystem::current_path("other");
              SmartPointer<Image> spkImage = Loaded(rkName);
              std::filesystem::current_path("..");
              return spkImage;
          }, nullptr, false, false },
        { "loaded from a copy of the file under another name, then renamed", [&] (
              const std::string& rkName) {
              std::filesystem::copy_file(rkName, "copy.tvi");
              SmartPointer<Image> spkImage = Loaded("copy.tvi");
              spkImage->SetName(rkName.c_str());
              return spkImage;
          }, nullptr, false, false },
        // An old file: the second load looks at its stamp and the pixels.
        { "loaded from an old file, unchanged", LoadedAged,
          [] (Image*, const std::string&) {}, true, false },
        { "loaded from an old file, then changed", LoadedAged,
          [] (Image* pkHeld, const std::string&) { pkHeld->Data()[5]++; }, false, false },
        { "loaded from an old file, then the file rewritten", LoadedAged,
          [&] (Image*, const std::string& rkName) { RewriteInPlace(rkName); }, false, true },
        { "loaded from an old file, then the file replaced by one of its size and time",
          LoadedAged, [&] (Image*, const std::string& rkName) {
              WriteFile("new.tvi", RawFile(OtherPixels()));
              SetModified("new.tvi", ModifiedAt(rkName));
              std::filesystem::rename("new.tvi", rkName);
          }, false, true },
        // A new file's time may not change with a change made at once.
        { "loaded from a new file, then the file rewritten with its time kept", Loaded,
          [&] (Image*, const std::string& rkName) {
              struct timespec kModified = ModifiedAt(rkName);
              RewriteInPlace(rkName);
              SetModified(rkName, kModified);
          }, false, true },
    };

    auto Run = [] (const std::function<void ()>& rkRun) {
        pid_t iRun = fork();
        if (iRun == 0)
        {
            rkRun();
            std::_Exit(0);
        }
        int iStatus = 0;
        return iRun > 0 && waitpid(iRun, &iStatus, 0) == iRun && WIFEXITED(iStatus)
            && WEXITSTATUS(iStatus) == 0;
    };
    ASSERT_TRUE(Run([&] {
        SmartPointer<Image> spkImage = Image2x2(SavedPixels());
        Stream kStream;
        if (!kStream.Save({ spkImage }))
            std::_Exit(1);
        WriteFile("saved.stream", std::string(kStream.GetBuffer(), kStream.BufferSize()));
        WriteFile("name.txt", spkImage->GetName());
    }));
    const std::string kName = ReadFile("name.txt");
    ASSERT_EQ(RawFile(SavedPixels()), ReadFile(kName.c_str()));
    const std::filesystem::path kSaved = m_kFolder / "saved";
    std::filesystem::create_directory(kSaved);
    for (const std::string& rkFile : { kName, std::string("saved.stream") })
        std::filesystem::rename(rkFile, kSaved / rkFile);

    // Where the files' stamps decide, the loads run on file systems of other
    // kinds as well.
    for (int iPlace : { Place::HERE, (int)MountedFolder::BINDFS, (int)MountedFolder::EXFAT })
    {
        std::filesystem::current_path(m_kFolder);
        Place kPlace(iPlace);
        if (!kPlace.WhyNot().empty())
        {
            std::printf("Not run on a mounted file system: %s\n", kPlace.WhyNot().c_str());
            continue;
        }
        for (const Case& rkCase : akCases)
        {
            if (iPlace != Place::HERE && !rkCase.oThen)
                continue;
            std::filesystem::path kLoads = kPlace.Path() / "loads";
            std::filesystem::current_path(kPlace.Path());
            std::filesystem::remove_all(kLoads);
            std::filesystem::copy(kSaved, kLoads);
            std::filesystem::current_path(kLoads);
            ASSERT_TRUE(Run([&] {
                SmartPointer<Image> spkHeld = rkCase.oHold ? rkCase.oHold(kName) : nullptr;
                std::string kBytes = ReadFile("saved.stream");
                std::string kReport;
                if (spkHeld && kName != spkHeld->GetName())
                    kReport = "held an image named " + std::string(spkHeld->GetName());
                for (int iLoad = rkCase.oThen ? 0 : 1; iLoad < 2 && kReport.empty(); iLoad++)
                {
                    Stream kStream;
                    Image* pkLoaded = LoadedImage(kStream, kBytes.data(), (int)kBytes.size());
                    if (!pkLoaded)
                        kReport = "refused: " + kStream.GetError();
                    else if (iLoad == 1)
                        kReport = (pkLoaded == spkHeld ? "held " : "read ") + Holding(pkLoaded);
                    else if (pkLoaded != spkHeld)
                        kReport = "the first load did not take the held image";
                    else
                        rkCase.oThen(spkHeld, kName);
                }
                WriteFile("report.txt", kReport);
            })) << rkCase.acLabel << " in " << kPlace.Path();

            std::string kExpected = RawFile(rkCase.bFileReplaced ? OtherPixels()
                : SavedPixels());
            kExpected.replace(0, kHeader.size(), "3 2x2 ");
            EXPECT_EQ((rkCase.bHeldStandsIn ? "held " : "read ") + kExpected,
                ReadFile("report.txt")) << rkCase.acLabel << " in " << kPlace.Path();
        }
    }
}

namespace
{

// The pipes of a run whose save waits in the middle of writing a file.
int gs_iStoppedPipe = -1;
int gs_iGoPipe = -1;

void WaitToGoOn (int)
{
    char cByte = 1;
    if (write(gs_iStoppedPipe, &cByte, 1) != 1)
        return;
    while (read(gs_iGoPipe, &cByte, 1) > 0)
        ;
}

// Makes this run's writes past 4 KiB wait in the middle, in the signal of
// the file size limit: it reports to the stopped pipe and goes on once the
// go pipe is closed (the write then fails, and a save with it).
void StopWritesPastTheLimit (int iStopped, int iGo)
{
    gs_iStoppedPipe = iStopped;
    gs_iGoPipe = iGo;
    std::signal(SIGXFSZ, WaitToGoOn);
    struct rlimit kLimit;
    getrlimit(RLIMIT_FSIZE, &kLimit);
    kLimit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &kLimit);
}

// A stream of an image of that name whose file is larger than that limit.
bool SaveLargeImage (const std::string& rkName)
{
    SmartPointer<Image> spkImage = new Image(Image::RGBA8888, 64, 64, NewPixels(16384),
        rkName.c_str());
    Stream kStream;
    return kStream.Save({ spkImage });
}

// A run whose save of a large image stopped in the middle of writing its
// file, with its temporary beside the file, until iGo is closed.
struct StoppedSave
{
    pid_t iRun;
    int iGo;
};

StoppedSave StartStoppedSave (const std::string& rkName)
{
    int aiStopped[2] = { -1, -1 }, aiGo[2] = { -1, -1 };
    if (pipe(aiStopped) != 0 || pipe(aiGo) != 0)
        return { -1, -1 };
    pid_t iRun = fork();
    if (iRun == 0)
    {
        close(aiStopped[0]);
        close(aiGo[1]);
        StopWritesPastTheLimit(aiStopped[1], aiGo[0]);
        SaveLargeImage(rkName);
        std::_Exit(0);
    }
    close(aiStopped[1]);
    close(aiGo[0]);
    char cByte;
    bool bStopped = iRun > 0 && read(aiStopped[0], &cByte, 1) == 1;
    close(aiStopped[0]);
    if (!bStopped)
    {
        close(aiGo[1]);
        return { -1, -1 };
    }
    return { iRun, aiGo[1] };
}

// The hidden files in the folder whose names say that a save writes them.
std::set<std::string> SavingFiles (const std::filesystem::path& rkFolder)
{
    std::set<std::string> kNames;
    for (const auto& rkEntry : std::filesystem::directory_iterator(rkFolder))
    {
        std::string kName = rkEntry.path().filename().string();
        if (kName[0] == '.' && kName.find(".saving-") != std::string::npos)
            kNames.insert(kName);
    }
    return kNames;
}

}

// A save killed in the middle of writing an image's file leaves the
// temporary it wrote; the next save that writes an image file in that
// folder, in another run (of another account too), removes it, but leaves
// the temporary of a save under way in a third run, and every other file.
TEST_F(ImageFiles, TheNextSaveInAFolderClearsTheTemporariesOfKilledSaves)
{
    struct Case
    {
        const char* acLabel;
        int iPlace;                 // the working folder's
        const char* acFolder;       // where the saves write, below the working folder
        bool bOtherAccount;         // the next save's run
        bool bElsewhereFirst = false;   // the next save writes a file into another folder first
    };
    const Case akCases[] = {
        { "the working folder", Place::HERE, ".", false },
        { "a folder below", Place::HERE, "data", false },
        { "the next save writing into another folder first", Place::HERE, "data", false, true },
        { "the next save by another account", Place::HERE, ".", true },
        { "a FUSE passthrough", MountedFolder::BINDFS, ".", false },
        { "an exFAT drive", MountedFolder::EXFAT, ".", false },
    };
    // Files whose names look like a save's temporaries, which no image save
    // wrote or which an earlier build wrote without a lock, whose save may
    // be under way: they stay.
    const char* const aacBystanders[] = { ".Delta.dat.saving-a1B2c3",
        ".x.tvi.saving-4242-0", ".x.tvi.saving-0123456789abcdeg", ".saving-0123456789abcdef" };
    const char* const acFolderBystander = ".folder.saving-0123456789abcdef";
    const char* const acLinkBystander = ".link.tvi.saving-0123456789abcdef";

    for (const Case& rkCase : akCases)
    {
        if (rkCase.bOtherAccount && geteuid() != 0)
            continue;   // only the superuser may run as another account
        std::filesystem::current_path(m_kFolder);
        for (const auto& rkEntry : std::filesystem::directory_iterator(m_kFolder))
            std::filesystem::remove_all(rkEntry.path());
        Place kPlace(rkCase.iPlace);
        if (!kPlace.WhyNot().empty())
        {
            std::printf("%s: not run: %s\n", rkCase.acLabel, kPlace.WhyNot().c_str());
            continue;
        }
        std::filesystem::current_path(kPlace.Path());
        std::filesystem::path kFolder = rkCase.acFolder;
        std::filesystem::create_directories(kFolder);
        chmod(m_kFolder.c_str(), 0755);
        chmod(kFolder.c_str(), 0777);

        StoppedSave kKilled = StartStoppedSave((kFolder / "killed.tvi").string());
        ASSERT_GT(kKilled.iRun, 0) << rkCase.acLabel;
        std::set<std::string> kKilledFiles = SavingFiles(kFolder);
        // Its save, while the other is under way, leaves that one's.
        StoppedSave kLive = StartStoppedSave((kFolder / "live.tvi").string());
        ASSERT_GT(kLive.iRun, 0) << rkCase.acLabel;
        std::set<std::string> kLiveFiles = SavingFiles(kFolder);
        ASSERT_EQ(1u, kKilledFiles.size()) << rkCase.acLabel;
        ASSERT_EQ(2u, kLiveFiles.size()) << rkCase.acLabel;
        kLiveFiles.erase(*kKilledFiles.begin());
        kill(kKilled.iRun, SIGKILL);
        waitpid(kKilled.iRun, nullptr, 0);

        std::set<std::string> kStaying = kLiveFiles;
        for (const char* acName : aacBystanders)
        {
            WriteFile((kFolder / acName).c_str(), "not a temporary of an image save");
            kStaying.insert(acName);
        }
        std::filesystem::create_directory(kFolder / acFolderBystander);
        kStaying.insert(acFolderBystander);
        // Where the file system has links.
        std::error_code kNoLinks;
        WriteFile((kFolder / "Delta.dat").c_str(), "a file a link leads to");
        std::filesystem::create_symlink("Delta.dat", kFolder / acLinkBystander, kNoLinks);
        if (!kNoLinks)
            kStaying.insert(acLinkBystander);

        pid_t iNext = fork();
        if (iNext == 0)
        {
            if (rkCase.bOtherAccount && (setgid(65534) != 0 || setuid(65534) != 0))
                std::_Exit(2);
            std::vector<SmartPointer<Image>> kImages;
            if (rkCase.bElsewhereFirst)
            {
                std::filesystem::create_directory(kFolder / "elsewhere");
                kImages.push_back(new Image(Image::RGBA8888, 1, 1, NewPixels(4),
                    (kFolder / "elsewhere" / "first.tvi").c_str()));
            }
            kImages.push_back(new Image(Image::RGBA8888, 1, 1, NewPixels(4),
                (kFolder / "next.tvi").c_str()));
            Stream kStream;
            std::_Exit(kStream.Save(std::vector<Object*>(kImages.begin(), kImages.end())) ? 0 : 1);
        }
        int iStatus = -1;
        waitpid(iNext, &iStatus, 0);
        EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << rkCase.acLabel;
        EXPECT_EQ(kStaying, SavingFiles(kFolder)) << rkCase.acLabel;
        EXPECT_TRUE(std::filesystem::exists(kFolder / "next.tvi")) << rkCase.acLabel;

        // The save under way goes on, fails, and takes its temporary away.
        close(kLive.iGo);
        waitpid(kLive.iRun, nullptr, 0);
        for (const std::string& rkName : kLiveFiles)
            kStaying.erase(rkName);
        EXPECT_EQ(kStaying, SavingFiles(kFolder)) << rkCase.acLabel;
        EXPECT_FALSE(std::filesystem::exists(kFolder / "killed.tvi")) << rkCase.acLabel;
        EXPECT_FALSE(std::filesystem::exists(kFolder / "live.tvi")) << rkCase.acLabel;
    }
}

// A save under way holds its temporary against the saves of its own run's
// other threads as well.
TEST_F(ImageFiles, ASaveLeavesTheTemporaryOfASaveUnderWayInAnotherThread)
{
    // In a run of its own, for the file size limit and the signal.
    pid_t iRun = fork();
    if (iRun == 0)
    {
        int aiStopped[2] = { -1, -1 }, aiGo[2] = { -1, -1 };
        if (pipe(aiStopped) != 0 || pipe(aiGo) != 0)
            std::_Exit(2);
        StopWritesPastTheLimit(aiStopped[1], aiGo[0]);
        std::thread kUnderWay([] { SaveLargeImage("live.tvi"); });
        char cByte;
        bool bStopped = read(aiStopped[0], &cByte, 1) == 1;
        std::set<std::string> kUnderWayFiles = SavingFiles(".");
        SmartPointer<Image> spkImage = new Image(Image::RGBA8888, 1, 1, NewPixels(4),
            "next.tvi");
        Stream kStream;
        bool bSaved = kStream.Save({ spkImage });
        bool bLeft = kUnderWayFiles.size() == 1 && SavingFiles(".") == kUnderWayFiles;
        close(aiGo[1]);
        kUnderWay.join();
        std::_Exit(bStopped && bSaved && bLeft && SavingFiles(".").empty() ? 0 : 1);
    }
    int iStatus = -1;
    ASSERT_EQ(iRun, waitpid(iRun, &iStatus, 0));
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
}

TEST_F(ImageFiles, StreamNamedImagesShareTheirFileImage)
{
    std::vector<char> kBytes;
    {
        SmartPointer<Image> spkImage = new Image(Image::RGBA8888, 1, 1, NewPixels(4),
            "shared.tvi");
        SmartPointer<Texture> spkFirst = new Texture, spkSecond = new Texture;
        spkFirst->Image() = spkImage;
        spkSecond->Image() = spkImage;
        kBytes = SaveToBytes({ spkFirst, spkSecond });
    }
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.data(), (int)kBytes.size())) << kStream.GetError();
    Texture* pkFirst = DynamicCast<Texture>(kStream.GetObjectAt(0));
    Texture* pkSecond = DynamicCast<Texture>(kStream.GetObjectAt(1));
    ASSERT_TRUE(pkFirst && pkSecond);
    ASSERT_NE(nullptr, pkFirst->Image());
    EXPECT_EQ(pkFirst->Image(), pkSecond->Image());
    EXPECT_EQ(pkFirst->Image(), Image::FindCached("shared.tvi"));
    std::unique_ptr<unsigned char[]> aucExpected(NewPixels(4));
    EXPECT_EQ(std::string((const char*)aucExpected.get(), 4), Pixels(pkFirst->Image()));
}

TEST_F(ImageFiles, StreamLogsNamedFilesThatCannotBeOpened)
{
    // An absolute path is refused even though the file is there.
    std::string kAbsolute = (m_kFolder / "real.tvi").string();
    WriteFile("real.tvi", "Torva3D Image File#3#1#1#WXYZ");
    const char* aacNames[] = { "missing.tvi", kAbsolute.c_str(), "..\\up.tvi",
        "data/../../up.tvi", "\\rooted.tvi" };

    std::string kLog = LOAD_FAILED_HEADING;
    for (const char* acName : aacNames)
    {
        StreamBytes kBytes;
        kBytes.Header().Top({ 1 }, 1).ObjectPart("TavImage", 1, acName);
        Stream kStream;
        ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << acName;
        Image* pkImage = DynamicCast<Image>(kStream.GetObjectAt(0));
        ASSERT_NE(nullptr, pkImage);
        EXPECT_EQ(Image::NONE, pkImage->Type()) << acName;
        EXPECT_EQ(0, pkImage->Width());
        EXPECT_EQ(nullptr, pkImage->Data());
        EXPECT_STREQ(acName, pkImage->GetName());
        kLog += std::string(acName) + "\n";
        EXPECT_EQ(kLog, ReadFile(LOAD_FAILED)) << acName;
    }
    EXPECT_TRUE(ImageCache::GetNames().empty());
}

TEST_F(ImageFiles, TheFailureLogWritesEachNameAsOnePrintableLineAndStopsGrowing)
{
    auto LogName = [] (const std::string& rkName)
    {
        StreamBytes kBytes;
        kBytes.Header().Top({ 1 }, 1).ObjectPart("TavImage", 1, rkName.c_str());
        Stream kStream;
        EXPECT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size()));
    };
    // No name may start a line of its own or carry a terminal's control
    // sequence; a long one is cut.
    const struct { std::string kName, kLine; } akCases[] = {
        { "a.tvi\nforged.tvi", "a.tvi\\x0Aforged.tvi" },
        { "red\x1b[31m\r\t.tvi", "red\\x1B[31m\\x0D\\x09.tvi" },
        { "caf\xc3\xa9\x7f.tvi", "caf\\xC3\\xA9\\x7F.tvi" },
        { "plain\\path name.tvi", "plain\\path name.tvi" },
        { std::string(5000, 'n'), std::string(1024, 'n') + "..." },
    };
    std::string kLog = LOAD_FAILED_HEADING;
    for (const auto& rkCase : akCases)
    {
        LogName(rkCase.kName);
        kLog += rkCase.kLine + "\n";
        EXPECT_EQ(kLog, ReadFile(LOAD_FAILED)) << rkCase.kLine;
    }

    // Names are written until the log holds 64 KiB; then it stays as it is.
    for (int i = 0; i < 100; i++)
        LogName(std::string(1000, 'm'));
    std::uintmax_t uiFull = std::filesystem::file_size(LOAD_FAILED);
    EXPECT_GE(uiFull, 64u * 1024u);
    EXPECT_LT(uiFull, 64u * 1024u + 1001u);
    LogName("one more.tvi");
    EXPECT_EQ(uiFull, std::filesystem::file_size(LOAD_FAILED));
}

TEST_F(ImageFiles, StreamRecordsThatFailToLoad)
{
    WriteFile("broken.tvi", "Torva3D Image File#3#2#2#WXYZ");
    struct Case { const char* acLabel; StreamBytes kBytes; };
    auto Unnamed = [] (int iType, int iWidth, int iHeight, int iQuantity, int iHasData) {
        StreamBytes kBytes;
        kBytes.Header().Top({ 1 }, 1).ObjectPart("TavImage", 1).Int(iType).Int(iWidth)
            .Int(iHeight).Int(iQuantity).Int(iHasData);
        return kBytes;
    };
    StreamBytes kBroken;
    kBroken.Header().Top({ 1 }, 1).ObjectPart("TavImage", 1, "broken.tvi");
    const Case akCases[] = {
        { "named file too short", kBroken },
        { "type 5", Unnamed(5, 1, 1, 1, 0) },
        { "type -1", Unnamed(-1, 1, 1, 1, 0) },
        { "type 4 with a size", Unnamed(4, 1, 1, 1, 0) },
        { "quantity not width x height", Unnamed(1, 2, 2, 3, 0) },
        { "negative width", Unnamed(1, -2, -2, 4, 0) },
        { "width over the cap", Unnamed(1, 16385, 1, 16385, 0) },
        { "data flag without pixels", Unnamed(1, 0, 0, 0, 1) },
        { "pixels missing", Unnamed(1, 1, 1, 1, 1) },
        { "pixels short", Unnamed(1, 1, 1, 1, 1).Byte(1).Byte(2) },
        { "huge pixel count", Unnamed(3, 16384, 16384, 16384 * 16384, 1).Int(0) },
    };
    int iLive = Object::ms_iLiveObjects;
    for (const Case& rkCase : akCases)
    {
        EXPECT_FALSE(Loads(rkCase.kBytes)) << rkCase.acLabel;
        EXPECT_EQ(iLive, Object::ms_iLiveObjects) << rkCase.acLabel;
    }
    EXPECT_TRUE(Loads(Unnamed(4, 0, 0, 0, 0)));
    EXPECT_TRUE(Loads(Unnamed(1, 1, 1, 1, 1).Byte(1).Byte(2).Byte(3)));
    EXPECT_TRUE(Loads(Unnamed(1, 1, 1, 1, 0)));
}

TEST_F(ImageFiles, AnImageStandingInKeepsItsOwnControllers)
{
    WriteFile("held.tvi", "Torva3D Image File#3#1#1#WXYZ");
    SmartPointer<Image> spkHeld = Image::LoadRaw("held.tvi", false);
    Controller* pkOwn = new TestController;
    ASSERT_TRUE(spkHeld->AttachController(pkOwn));

    StreamBytes kBytes;
    kBytes.Header().Top({ 1 }, 2).ObjectPart("TavImage", 1, "held.tvi", 2)
        .ControllerRecord("TavTestController", 2, 1, 0);
    EXPECT_FALSE(Loads(kBytes));
    EXPECT_EQ(pkOwn, spkHeld->GetFirstController());
    EXPECT_EQ(nullptr, pkOwn->GetNext());
}

TEST(Image, ANameEmptyAsATextCarriesThePixelsInTheStream)
{
    // A name whose first byte is zero is saved with length 0, which reads
    // back as no name, so it must be loaded and saved as an unnamed image.
    StreamBytes kBytes;
    kBytes.Header().Top({ 1 }, 1).Text("TavImage").Int(1).Int(2).Byte(0).Byte('x').Int(0)
        .Int(Image::RGB888).Int(1).Int(1).Int(1).Int(1).Byte(7).Byte(8).Byte(9);
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
    Image* pkImage = DynamicCast<Image>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkImage);
    ASSERT_TRUE(pkImage->HasPixels());
    EXPECT_EQ(8, pkImage->Data()[1]);

    std::vector<char> kSaved = SaveToBytes({ pkImage });
    Stream kReloaded;
    EXPECT_TRUE(kReloaded.Load(kSaved.data(), (int)kSaved.size())) << kReloaded.GetError();
}

TEST(ImageCacheDeathTest, ImagesThatDieAfterTheCacheAtExitAreSafe)
{
    // A fresh process, so the cache is made after the handle below and so
    // destroyed before it at exit.
    DeathTestStyle kStyle("threadsafe");
    EXPECT_EXIT({
        static SmartPointer<Image> s_spkLate;
        s_spkLate = new Image(Image::RGB888, 1, 1, NewPixels(3), "late.tvi");
        std::exit(0);
    }, ::testing::ExitedWithCode(0), "");
}

TEST(Image, RenamingToAPartOfItsOwnNameCachesTheNewName)
{
    SmartPointer<Image> spkImage = new Image(Image::RGB888, 1, 1, NewPixels(3), "xx.tvi");
    spkImage->SetName(spkImage->GetName() + 1);
    EXPECT_STREQ("x.tvi", spkImage->GetName());
    EXPECT_EQ((std::vector<std::string>{ "x.tvi" }), ImageCache::GetNames());
}
