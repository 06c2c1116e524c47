/*
 * Tests the application shell. StartUp fills the static window and renderer state, and held camera
 * keys become one step per apply in a fixed key order. Function-key pairs give -1, 0 or 1, steps
 * follow the captured axes, and the injected clock keeps fractions of a second. Every fixture test
 * depends on SetUp installing a renderer and a camera before StartUp, and on TearDown restoring
 * the static clock and quit flag.
 */
#include "RecordingRenderer.h"
#include "ZylApplication.h"
#include <gtest/gtest.h>
#include <string>

using namespace Zyl;

namespace
{

// Records which camera step ran, then takes it.
class StepApplication : public Application
{
public:
    // The first test checks the title, left 3, client width 640 and the background colour from
    // these arguments.
    StepApplication ()
        : Application("Test", 3, 4, 640, 480, ColorRGB(0.5f, 0.0f, 1.0f), false)
    {
    }

    // Each override appends its letter before calling the base, so m_kSteps records which steps
    // ApplyCameraKeys chose and in what order.
    void StepForward () override { m_kSteps += "F"; Application::StepForward(); }
    void StepBack () override { m_kSteps += "B"; Application::StepBack(); }
    void Rise () override { m_kSteps += "R"; Application::Rise(); }
    void Sink () override { m_kSteps += "S"; Application::Sink(); }
    void YawLeft () override { m_kSteps += "<"; Application::YawLeft(); }
    void YawRight () override { m_kSteps += ">"; Application::YawRight(); }
    void TiltUp () override { m_kSteps += "^"; Application::TiltUp(); }
    void TiltDown () override { m_kSteps += "v"; Application::TiltDown(); }

    std::string m_kSteps;
};

// The time read by the clock that FrameClock installs; TearDown puts the default clock back with
// SetClock(nullptr).
double gs_dFakeNow = 0.0;
double FakeClock () { return gs_dFakeNow; }

// A started application with a renderer and a camera at the origin looking
// along +Y with +Z up, its axes captured and camera keys on.
class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp () override
    {
        m_pkRenderer = new RecordingRenderer(640, 480);
        Camera* pkCamera = new Camera;
        pkCamera->SetFrame(Vector3::ZERO, Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0));
        // Both go in before StartUp, which gives the camera to the renderer and makes it active,
        // as the first test checks.
        Application::SetTheRenderer(m_pkRenderer);
        Application::SetTheCamera(pkCamera);
        m_pkCamera = pkCamera;
        ASSERT_TRUE(m_kApp.StartUp());
        // Captured after the frame is set, so steps start with forward along +Y and up along +Z.
        m_kApp.CaptureCameraAxes();
        m_kApp.CameraKeysOn() = true;
        m_kApp.StepSize() = 1.0f;
        // The quit flag is static, so a request left by an earlier test is cleared here.
        Application::ClearQuitRequest();
    }

    void TearDown () override
    {
        m_kApp.ShutDown();
        // Restores the default clock so a fake clock does not outlive the test that set it.
        Application::SetClock(nullptr);
        Application::ClearQuitRequest();
    }

    StepApplication m_kApp;
    RecordingRenderer* m_pkRenderer = nullptr;
    Camera* m_pkCamera = nullptr;
};

}

TEST_F(ApplicationTest, ConstructorAndStartUpFillTheShell)
{
    EXPECT_EQ(&m_kApp, Application::GetInstance());
    EXPECT_STREQ("Test", Application::TitleText());
    EXPECT_EQ(3, Application::Left());
    EXPECT_EQ(640, Application::ClientWidth());
    EXPECT_EQ(m_pkCamera, (Camera*)m_pkRenderer->GetCamera());
    EXPECT_TRUE(m_pkCamera->Active());
    const RecordingRenderer::Call* pkBackground = m_pkRenderer->Find("SetBackgroundColor");
    ASSERT_TRUE(pkBackground);
    EXPECT_EQ(std::vector<float>({ 0.5f, 0.0f, 1.0f }), pkBackground->m_kFloats);
}

TEST_F(ApplicationTest, HeldKeySequences)
{
    struct Event { char cKind; int iKey; };  // 'd' down, 'u' up, 'a' apply
    struct Case { const char* acWhat; std::vector<Event> kEvents; const char* acSteps; };
    // One apply takes one step even with several keys held: up and left give only F, and page down
    // wins over end, giving S, until end is released and v follows.
    const int iUp = Application::KC_UP, iLeft = Application::KC_LEFT;
    const Case akCases[] = {
        { "up and left move forward only", { { 'd', iUp }, { 'd', iLeft }, { 'a', 0 } }, "F" },
        { "releasing up lets left turn", { { 'd', iUp }, { 'd', iLeft }, { 'a', 0 },
            { 'u', iUp }, { 'a', 0 } }, "F<" },
        { "auto-repeat keeps one held flag", { { 'd', iUp }, { 'd', iUp }, { 'a', 0 },
            { 'u', iUp }, { 'a', 0 } }, "F" },
        { "the order of the keys", { { 'd', Application::KC_PAGE_DOWN },
            { 'd', Application::KC_END }, { 'a', 0 }, { 'u', Application::KC_END },
            { 'a', 0 } }, "Sv" },
        { "F7 and Insert hold nothing", { { 'd', Application::KC_F7 },
            { 'd', Application::KC_INSERT }, { 'a', 0 } }, "" },
    };
    for (const Case& rkCase : akCases)
    {
        m_kApp.m_kSteps.clear();
        for (const Event& rkEvent : rkCase.kEvents)
        {
            if (rkEvent.cKind == 'd')
                m_kApp.SpecialDown(rkEvent.iKey, 0, 0);
            else if (rkEvent.cKind == 'u')
                m_kApp.SpecialUp(rkEvent.iKey, 0, 0);
            else
                m_kApp.ApplyCameraKeys();
        }
        EXPECT_EQ(rkCase.acSteps, m_kApp.m_kSteps) << rkCase.acWhat;
        // Releases the codes 33 to 40 after each case so that held flags of one case do not carry
        // into the next.
        for (int iKey : { 33, 34, 35, 36, 37, 38, 39, 40 })
            m_kApp.SpecialUp(iKey, 0, 0);
    }
}

TEST_F(ApplicationTest, CameraKeysOffChangeNothing)
{
    // A press made while camera keys are off is dropped rather than stored: turning them back on
    // still finds nothing to apply.
    m_kApp.CameraKeysOn() = false;
    m_kApp.SpecialDown(Application::KC_UP, 0, 0);
    m_kApp.SpecialDown(Application::KC_F1, 0, 0);
    EXPECT_FALSE(m_kApp.ApplyCameraKeys());
    EXPECT_EQ(0, m_kApp.GetF1F2State());
    m_kApp.CameraKeysOn() = true;
    EXPECT_FALSE(m_kApp.ApplyCameraKeys()) << "the press while off was not kept";
}

TEST_F(ApplicationTest, FunctionKeyPairs)
{
    // F1 alone gives -1 and F2 pressed with it gives 1, but releasing F1 gives 0 even while F2 is
    // still down.
    m_kApp.SpecialDown(Application::KC_F1, 0, 0);
    EXPECT_EQ(-1, m_kApp.GetF1F2State());
    m_kApp.SpecialDown(Application::KC_F2, 0, 0);
    EXPECT_EQ(1, m_kApp.GetF1F2State());
    m_kApp.SpecialUp(Application::KC_F1, 0, 0);
    EXPECT_EQ(0, m_kApp.GetF1F2State());
    // Each pair keeps its own state: F6 sets the F5/F6 pair to 1 and leaves F3/F4 at 0.
    m_kApp.SpecialDown(Application::KC_F6, 0, 0);
    EXPECT_EQ(1, m_kApp.GetF5F6State());
    EXPECT_EQ(0, m_kApp.GetF3F4State());
}

TEST_F(ApplicationTest, StepsFollowTheCapturedAxes)
{
    // With StepSize 1 a forward step moves Y from 0 to 1.
    m_kApp.SpecialDown(Application::KC_UP, 0, 0);
    m_kApp.ApplyCameraKeys();
    EXPECT_NEAR(1.0f, m_pkCamera->GetLocation().Y(), 1e-6f);

    // A tilt turns the view but not the captured axes: the next step still
    // moves along +Y, level with the ground.
    m_kApp.TurnAngle() = 0.5f;
    m_kApp.TiltUp();
    EXPECT_GT(m_pkCamera->GetDirection().Z(), 0.4f);
    m_kApp.StepForward();
    EXPECT_NEAR(2.0f, m_pkCamera->GetLocation().Y(), 1e-6f);
    EXPECT_NEAR(0.0f, m_pkCamera->GetLocation().Z(), 1e-6f);

    // A yaw turns about the captured up axis and turns the captured axes.
    m_kApp.TurnAngle() = 1.5707964f;
    m_kApp.YawLeft();
    EXPECT_NEAR(-1.0f, m_kApp.FrameAxis(2).X(), 1e-5f);
    m_kApp.StepForward();
    EXPECT_NEAR(-1.0f, m_pkCamera->GetLocation().X(), 1e-5f);
    m_kApp.Rise();
    EXPECT_NEAR(1.0f, m_pkCamera->GetLocation().Z(), 1e-5f);
}

TEST_F(ApplicationTest, FrameClock)
{
    Application::SetClock(&FakeClock);
    // The first AdvanceClock only sets the start, so elapsed stays 0; later calls measure from it:
    // 1000.75 - 1000 = 0.75.
    gs_dFakeNow = 1000.0;
    m_kApp.AdvanceClock();
    EXPECT_EQ(0.0, m_kApp.GetElapsed());
    gs_dFakeNow = 1000.5;
    m_kApp.AdvanceClock();
    gs_dFakeNow = 1000.75;
    m_kApp.AdvanceClock();
    EXPECT_EQ(0.75, m_kApp.GetElapsed());
    // Days of running keep the fraction.
    gs_dFakeNow = 1000.75 + 3.0 * 86400.0 + 0.125;
    m_kApp.AdvanceClock();
    EXPECT_EQ(0.75 + 3.0 * 86400.0 + 0.125, m_kApp.GetElapsed());
    m_kApp.CountFrame();
    EXPECT_EQ(1, m_kApp.GetFrames());
}

TEST_F(ApplicationTest, WindowChangesReachTheRenderer)
{
    m_kApp.WindowResized(800, 600);
    EXPECT_EQ(800, Application::ClientWidth());
    // A resize updates both the static client width and the renderer's own width.
    EXPECT_EQ(800, m_pkRenderer->Width());
    m_kApp.WindowMoved(20, 30);
    EXPECT_EQ(30, Application::Top());
}

TEST_F(ApplicationTest, EscapeRequestsTheQuit)
{
    m_kApp.CharDown('w', 0, 0);
    EXPECT_FALSE(Application::IsQuitRequested());
    // Escape requests the quit, while an ordinary character such as 'w' does not.
    m_kApp.CharDown(Application::KC_ESCAPE, 0, 0);
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(ApplicationTest, ShutDownReleasesRendererAndCamera)
{
    // ShutDown leaves two fewer live objects, the renderer and the camera that SetUp created.
    int iLive = Object::ms_iLiveObjects;
    m_kApp.ShutDown();
    EXPECT_EQ(iLive - 2, Object::ms_iLiveObjects);
}

TEST(ApplicationMetrics, TextMeasuresWithTheSystemFont)
{
    // Not started and without the fixture, a bare Application still measures text: "WW" is exactly
    // two 'W' glyph widths, and the line height is within 1 of 16.
    Application kApp("Metrics", 0, 0, 10, 10, ColorRGB(0, 0, 0), false);
    EXPECT_GT(kApp.TextWidth("WW"), kApp.TextWidth("ii"));
    EXPECT_EQ(kApp.GlyphWidth('W') * 2.0f, kApp.TextWidth("WW"));
    EXPECT_NEAR(16.0f, kApp.TextHeight(), 1.0f);
}
