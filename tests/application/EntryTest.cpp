/*
 * Runs RunApplication end to end with a real SDL window. A test application records whether the
 * renderer and camera existed at StartUp, counts frames, shutdowns and sizes, and pushes an Escape
 * key event to end the loop. The tests check the exit codes for a normal quit (0), a refused
 * window (-2), a refused start-up (-3), no application (-1) and a program that ends itself (its
 * own code). They also check frame pacing through an injected clock and sleep, and the quote
 * stripping of the command tail. Messages go to a recorder instead of a dialog.
 */
#include "GameWindow.h"
#include "MessageBoxService.h"
#include "ZylApplication.h"
#include "ZylCommandLine.h"
#include "ZylWglApplication.h"
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Zyl;

namespace
{

// Counts what the entry does with it; on its second frame it puts an Escape
// press into the window's event queue, as a player would.
class EntryApplication : public Application
{
public:
    // An iEndOnFrame of 0 never matches, because frames are counted from 1.
    EntryApplication (bool bPrepare, bool bStart, int iEndOnFrame = 0)
        : Application("Entry test", 0, 0, 200, 150, ColorRGB(0, 0, 0), false),
          m_bPrepare(bPrepare), m_bStart(bStart), m_iEndOnFrame(iEndOnFrame)
    {
    }

    bool PrepareWindow () override { return m_bPrepare; }

    bool StartUp () override
    {
        // Read before the base StartUp runs, so it shows that the entry made the renderer and
        // camera beforehand.
        m_bRendererAtStartUp = (ms_spkTheRenderer != nullptr && ms_spkTheCamera != nullptr);
        return Application::StartUp() && m_bStart;
    }

    void ShutDown () override
    {
        m_iShutDowns++;
        Application::ShutDown();
    }

    void WindowResized (int iWidth, int iHeight) override
    {
        // Packs a size into one int as width*10000+height: 200 by 150 gives 2000150.
        m_kSizes.push_back(iWidth * 10000 + iHeight);
        Application::WindowResized(iWidth, iHeight);
    }

    void RunFrame () override
    {
        m_iFrames++;
        ms_spkTheRenderer->EraseAll();
        ms_spkTheRenderer->PresentFrame();
        // On frame 2, the first frame inside the loop, the queued Escape is read on the next pass
        // and quits the loop.
        if (m_iFrames == 2 || m_iFrames == m_iEndOnFrame)
        {
            SDL_Event kEvent = {};
            kEvent.type = SDL_KEYDOWN;
            kEvent.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&kEvent);
        }
        if (m_iFrames == m_iEndOnFrame)
        {
            // Ends itself as a game does at the end of a level; the Escape
            // still waiting must not be handled any more.
            ShutDown();
            RequestExit(7);
        }
    }

    void CharDown (unsigned char ucKey, int iX, int iY) override
    {
        m_iCharsDown++;
        Application::CharDown(ucKey, iX, iY);
    }

    bool m_bPrepare, m_bStart;
    int m_iEndOnFrame;
    int m_iCharsDown = 0;
    bool m_bRendererAtStartUp = false;
    int m_iShutDowns = 0;
    int m_iFrames = 0;
    std::vector<int> m_kSizes;
};

// A fake clock for the loop's frame pacing: frames and sleeps move it on.
double gs_dFakeNow = 0.0;
// Sleeping adds to the fake time, so the pacer's waits show up in the frame start times.
double FakeNow () { return gs_dFakeNow; }
void FakeSleep (double dSeconds) { gs_dFakeNow += dSeconds; }

// Its frames take 4 ms of the fake clock; it notes when each one starts and
// quits after six.
class PacedApplication : public Application
{
public:
    PacedApplication () : Application("Pacing test", 0, 0, 200, 150, ColorRGB(0, 0, 0), false) {}

    void RunFrame () override
    {
        m_kStarts.push_back(gs_dFakeNow);
        ms_spkTheRenderer->EraseAll();
        ms_spkTheRenderer->PresentFrame();
        // Each frame costs 4 ms, less than a display period, so each gap between starts comes from
        // the pacer's wait.
        gs_dFakeNow += 0.004;
        if (m_kStarts.size() == 6)
            RequestQuit();
    }

    std::vector<double> m_kStarts;
};

class SilentMessages : public MessageBoxService
{
public:
    void Show (const std::string& rkTitle, const std::string& rkText) override
    {
        m_kShown.push_back(rkTitle + ": " + rkText);
    }
    std::vector<std::string> m_kShown;
};

// Keeps video initialised for the whole test program, so the GL driver is
// not unloaded between tests (the leak checker could not name its memory).
class EntryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite ()
    {
        std::string kError;
        GameWindow::OpenVideo(kError);
    }

    void SetUp () override
    {
        MessageBoxService::Set(&m_kMessages);
        Application::ClearQuitRequest();
    }

    void TearDown () override
    {
        // Puts back the real clock and sleep after a test that replaced them.
        SetFramePacing(nullptr, nullptr);
        MessageBoxService::Set(nullptr);
        Application::ClearQuitRequest();
    }

    int Run (std::vector<const char*> kArguments = { "entry" })
    {
        // RunApplication takes char**, so the vector's pointers are cast without copying and must
        // outlive the call.
        return RunApplication((int)kArguments.size(), const_cast<char**>(kArguments.data()));
    }

    SilentMessages m_kMessages;
};

}

TEST_F(EntryTest, OpensTheWindowRunsFramesAndQuitsOnEscape)
{
    EntryApplication kApp(true, true);
    EXPECT_EQ(0, Run());
    EXPECT_TRUE(kApp.m_bRendererAtStartUp);
    EXPECT_EQ(2, kApp.m_iFrames) << "the first paint, then one frame that pressed Escape";
    EXPECT_EQ(1, kApp.m_iShutDowns);
    ASSERT_FALSE(kApp.m_kSizes.empty());
    EXPECT_EQ(200 * 10000 + 150, kApp.m_kSizes.front()) << "the first size arrives before the loop";
    EXPECT_TRUE(m_kMessages.m_kShown.empty());
    EXPECT_EQ(nullptr, Application::GetWindowHandle());
}

TEST_F(EntryTest, AProgramThatEndsItselfIsNotShutDownAgainAndGivesItsExitCode)
{
    // Frame 1 is the first paint, before the loop; frame 2 runs in the loop.
    for (int iEndOnFrame : { 1, 2 })
    {
        EntryApplication kApp(true, true, iEndOnFrame);
        EXPECT_EQ(7, Run()) << "ends on frame " << iEndOnFrame;
        EXPECT_EQ(1, kApp.m_iShutDowns);
        EXPECT_EQ(iEndOnFrame, kApp.m_iFrames) << "no frame after the end";
        EXPECT_EQ(0, kApp.m_iCharsDown) << "no input after the end";
        EXPECT_EQ(nullptr, Application::GetWindowHandle());
        // Clears the quit and drops the Escape still queued, so the next round starts with an
        // empty queue.
        Application::ClearQuitRequest();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    EntryApplication kApp(true, true);
    // A fresh application that quits on Escape returns 0, so the 7 of the rounds above was not
    // kept.
    EXPECT_EQ(0, Run()) << "a later run starts from a cleared exit code";
}

TEST_F(EntryTest, FramesArePacedToTheDisplay)
{
    SetFramePacing(&FakeNow, &FakeSleep);
    PacedApplication kApp;
    EXPECT_EQ(0, Run());
    ASSERT_EQ(6u, kApp.m_kStarts.size());
    for (size_t i = 1; i < kApp.m_kStarts.size(); i++)
    {
        // Six starts give five gaps, each one display period.
        EXPECT_NEAR(FramePacer::DISPLAY_PERIOD, kApp.m_kStarts[i] - kApp.m_kStarts[i - 1], 1e-9)
            << "frame " << i << ", the first paint and redraws included";
    }
}

TEST_F(EntryTest, RefusalsEndWithTheirExitCodes)
{
    {
        EntryApplication kApp(false, true);
        // PrepareWindow refusing ends with -2 before any frame; StartUp refusing ends with -3 and
        // no ShutDown.
        EXPECT_EQ(-2, Run());
        EXPECT_EQ(0, kApp.m_iFrames);
    }
    {
        EntryApplication kApp(true, false);
        EXPECT_EQ(-3, Run());
        EXPECT_EQ(0, kApp.m_iShutDowns) << "a refused start-up is not shut down";
        EXPECT_EQ(0, kApp.m_iFrames);
    }
    // With both scoped applications gone there is no instance, which gives -1.
    EXPECT_EQ(-1, Run()) << "no application object";
}

TEST_F(EntryTest, TheCommandTailLosesItsQuotesAndIsSplit)
{
    EntryApplication kApp(false, true);
    // The tail "a b" is stripped of its quotes and split, giving three arguments with "b" as
    // argument 2.
    EXPECT_EQ(-2, Run({ "entry", "\"a", "b\"" }));
    CommandLine* pkArguments = Application::GetArguments();
    ASSERT_TRUE(pkArguments);
    EXPECT_EQ(3, pkArguments->Quantity());
    EXPECT_STREQ("b", pkArguments->Argument(2));
}

TEST(StripQuotes, Table)
{
    // A leading quote is removed, along with a trailing one if present; a trailing quote alone
    // stays, and one or two quotes give empty text.
    const struct { const char* acIn; const char* acOut; } akCases[] = {
        { "\"a b\"", "a b" }, { "\"a b", "a b" }, { "a b\"", "a b\"" },
        { "\"", "" }, { "\"\"", "" }, { "", "" }, { "plain", "plain" },
    };
    for (const auto& rkCase : akCases)
    {
        // StripQuotes returns a new array, freed here with delete[].
        std::unique_ptr<char[]> kOut(StripQuotes(rkCase.acIn));
        EXPECT_STREQ(rkCase.acOut, kOut.get()) << rkCase.acIn;
    }
}
