#include "Ashvane.h"
#include "AudioDevice.h"
#include "LevelConfig.h"
#include "LevelTable.h"
#include "MessageBoxService.h"
#include "ProcessStarter.h"
#include "SmokeColumn.h"
#include "SoundChannel.h"
#include "SoundChoiceFile.h"
#include "Terrain.h"
#include "TextureCache.h"
#include "World.h"
#include "ZylMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <new>
#include <system_error>

namespace Zyl
{

namespace
{

// Started from the working folder with the level name and the score (or -1
// for a lost level).
const char gs_acScoreProgram[] = "./Ranklet/Ranklet";
const char gs_acLostScore[] = "-1";

const ColorRGB gs_kFiresColor(1.0f, 0.0f, 0.0f);
const ColorRGB gs_kTreeBarColor(0.0f, 1.0f, 0.0f);
const ColorRGB gs_kWaterBarColor(0.0f, 0.0f, 0.6f);

std::string Bar (int iLength)
{
    return std::string((size_t)std::max(iLength, 0), '|');
}

std::string PlaceText (double dX, double dY)
{
    char acPlace[64];
    std::snprintf(acPlace, sizeof(acPlace), "(%g, %g)", dX, dY);
    return acPlace;
}

}

Ashvane::Ashvane ()
    :
    Application("Ashvane", 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, ColorRGB(0.5f, 0.0f, 1.0f), true),
    m_pkWorld(nullptr),
    m_bWireframe(false),
    m_bSpraying(false),
    m_iAimX(0),
    m_iAimY(0),
    m_dWater(0.0),
    m_dRefillTime(0.0),
    m_dCameraPeriods(0.0),
    m_iLevelIndex(0),
    m_iPortIndex(0),
    m_kPortInfo(),
    m_bPortOpened(0),
    m_pkMusic(nullptr)
{
}

Ashvane::~Ashvane ()
{
    // ShutDown has normally released these; this only covers a game that
    // never ran its shut-down.
    delete m_pkWorld;
    delete m_pkMusic;
}

bool Ashvane::StartUp ()
{
    try
    {
        if (!Application::StartUp())
            return false;
        // The music's device and synthesiser are made ready while the level
        // is built; only the start of the music waits for the level.
        ReadSoundChoices();
        std::future<void> kMusic;
        try
        {
            kMusic = std::async(std::launch::async, [this] { PrepareMusic(); });
        }
        catch (const std::system_error&)
        {
        }
        bool bLoaded = LoadLevel();
        if (kMusic.valid())
            kMusic.get();
        else
            PrepareMusic();
        if (bLoaded)
        {
            m_pkMusic->PlayMusic();
            return true;
        }
    }
    catch (const std::runtime_error& rkError)
    {
        ShowRuntimeError(rkError);
    }
    catch (const std::bad_alloc&)
    {
        // A level too large for the memory left fails like a damaged one,
        // not by ending the process.
        ShowRuntimeError(std::runtime_error("Error: Not enough memory to build the level."));
    }
    // The shell does not shut down a game whose start-up failed; let go of
    // the half-built level here, while the GL context is current.
    ShutDown();
    return false;
}

bool Ashvane::LoadLevel ()
{
    m_pkWorld = new World;
    LevelConfig kConfig;
    if (!m_pkWorld->Load(kConfig))
        return false;
    m_pkWorld->PreRender(ms_spkTheRenderer);

    m_fStepSize = 0.85f;
    m_fTurnAngle = 0.15f;
    double dX = 100.0, dY = 100.0;
    kConfig.GetStartPosition(dX, dY);
    CheckPlayable(kConfig, dX, dY);
    m_iLevelIndex = kConfig.GetLevelIndex();

    Camera& rkCamera = *ms_spkTheCamera;
    rkCamera.SetFrustum(1.0f, 1000.0f, -0.55f, 0.55f, 0.4125f, -0.4125f);
    double dGround = m_pkWorld->GetHeight(dX, dY);
    rkCamera.SetFrame(Vector3((float)dX, (float)dY, (float)(dGround + 1.0)),
        Vector3(0.0f, -1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), Vector3(-1.0f, 0.0f, 0.0f));
    rkCamera.Refresh();

    m_dWater = FULL_TANK;
    m_dRefillTime = 0.0;
    m_bSpraying = false;
    m_bCameraKeysOn = true;
    CaptureCameraAxes();
    // The first frame steps at once. Counting whole periods from the middle
    // of one keeps every frame of a 60 Hz display at one step, even when it
    // reads the clock a little early or late.
    m_dCameraPeriods = 1.5;
    return true;
}

void Ashvane::CheckPlayable (const LevelConfig& rkConfig, double dX, double dY) const
{
    // Without trees the first frame would end the level as lost.
    if (m_pkWorld->GetTotalTrees() == 0)
    {
        throw std::runtime_error("Error: The level's map " + rkConfig.GetTerrainPath()
            + " has no ground where trees grow.");
    }
    if (m_pkWorld->GetHeight(dX, dY) == Terrain::NO_GROUND)
    {
        throw std::runtime_error("Error: The start position " + PlaceText(dX, dY)
            + " lies outside the map.");
    }
    if (!CanStepFrom(dX, dY))
    {
        throw std::runtime_error("Error: The start position " + PlaceText(dX, dY)
            + " is on ground where the player cannot take a step.");
    }
}

bool Ashvane::CanStepFrom (double dX, double dY) const
{
    // The player starts looking along -X and turns by whole turn angles;
    // forward and back steps are as long as m_fStepSize.
    int iTurns = (int)std::ceil(Math::TWO_PI / m_fTurnAngle);
    for (int i = 0; i < iTurns; i++)
    {
        double dAngle = i * (double)m_fTurnAngle;
        double dStepX = -m_fStepSize * std::cos(dAngle);
        double dStepY = -m_fStepSize * std::sin(dAngle);
        if (IsWalkable(m_pkWorld->GetHeight(dX + dStepX, dY + dStepY))
            || IsWalkable(m_pkWorld->GetHeight(dX - dStepX, dY - dStepY)))
        {
            return true;
        }
    }
    return false;
}

void Ashvane::ReadSoundChoices ()
{
    m_kWaterSoundFile = SoundChoiceFile::Read(SoundChoiceFile::ms_acWaterPath);
    m_kRefillSoundFile = SoundChoiceFile::Read(SoundChoiceFile::ms_acRefillPath);
    m_kMusicFile = SoundChoiceFile::Read(SoundChoiceFile::ms_acMusicPath);
}

void Ashvane::PrepareMusic ()
{
    // The music is a pleasure, not a need: no result of the player matters.
    m_pkMusic = new MidiMusicPlayer;
    m_pkMusic->InitPerformance(false);
    m_bPortOpened = 0;
    for (m_iPortIndex = 0; m_pkMusic->GetPortInfo(m_iPortIndex, m_kPortInfo) == 0;
        m_iPortIndex++)
    {
        if (!m_bPortOpened && m_kPortInfo.IsHardwareOutput())
        {
            m_pkMusic->OpenPort(m_kPortInfo);
            m_bPortOpened = 1;
        }
    }
    m_pkMusic->LoadMidiFile(m_kMusicFile.c_str(), true);
    m_pkMusic->SetLooping(1);
}

void Ashvane::ShutDown ()
{
    delete m_pkWorld;
    m_pkWorld = nullptr;
    SoundChannel::Get().Stop();
    if (m_pkMusic)
    {
        m_pkMusic->StopMusic();
        m_pkMusic->ShutDownMusic();
        delete m_pkMusic;
        m_pkMusic = nullptr;
    }
    // The shared textures go now, while the renderer that holds their GL
    // names is alive, and the audio device before SDL goes.
    ReleaseSmokeStates();
    TextureCache::Clear();
    AudioDevice::Close();
}

void Ashvane::RunFrame ()
{
    try
    {
        double dPrevious = m_dElapsed;
        AdvanceClock();
        double dDt = m_dElapsed - dPrevious;

        UpdateWater(dDt);
        if (CheckLevelEnd())
            return;
        ApplyCameraSteps(dDt);
        Vector3 kAim = ComputeAim();
        m_pkWorld->Update(dDt, ms_spkTheRenderer, &kAim);
        m_pkWorld->PreRender(ms_spkTheRenderer);

        Renderer& rkRenderer = *ms_spkTheRenderer;
        rkRenderer.EraseAll();
        if (rkRenderer.BeginFrame())
        {
            m_pkWorld->Render(ms_spkTheRenderer, m_bWireframe);
            DrawHud();
            rkRenderer.EndFrame();
        }
        rkRenderer.PresentFrame();
        CountFrame();
    }
    catch (const std::runtime_error& rkError)
    {
        ShowRuntimeError(rkError);
    }
}

void Ashvane::UpdateWater (double dDt)
{
    if (m_bSpraying)
    {
        m_dWater -= DRAIN_RATE * dDt;
        if (m_dWater <= 0.0)
        {
            // The hose sound keeps playing until the button is released.
            m_bSpraying = false;
            m_pkWorld->SetSpraying(false);
        }
    }

    const Vector3& rkEye = ms_spkTheCamera->GetLocation();
    if (m_pkWorld->GetHeight(rkEye.X(), rkEye.Y()) < m_pkWorld->WaterLevel())
    {
        if (m_dWater < REFILL_SOUND_BELOW)
        {
            m_dRefillTime += dDt;
            if (m_dRefillTime > REFILL_SOUND_INTERVAL)
            {
                SoundChannel::Get().Play(m_kRefillSoundFile, false);
                m_dRefillTime = 0.0;
            }
        }
        m_dWater = std::min(m_dWater + REFILL_RATE * dDt, FULL_TANK);
    }
}

int Ashvane::TreePercent (int iLive, int iTotal)
{
    if (iTotal <= 0)
        return 0;
    return (int)((double)iLive / (double)iTotal * 100.0);
}

bool Ashvane::IsWalkable (double dGround)
{
    return dGround > LOWEST_WALKABLE && dGround < HIGHEST_WALKABLE;
}

int Ashvane::CurrentTreePercent () const
{
    return TreePercent(m_pkWorld->GetLiveTrees(), m_pkWorld->GetTotalTrees());
}

bool Ashvane::CheckLevelEnd ()
{
    // A level that loses its last fire and too many trees in one frame is
    // lost.
    int iPercent = CurrentTreePercent();
    if (iPercent < LOSE_BELOW_PERCENT)
    {
        EndLevel(gs_acLostScore);
        return true;
    }
    if (m_pkWorld->GetFireCount() < 1)
    {
        EndLevel(std::to_string(iPercent));
        return true;
    }
    return false;
}

void Ashvane::EndLevel (const std::string& rkScore)
{
    ShutDown();
    ProcessStarter::Get().Start(gs_acScoreProgram, { GetLevelName(), rkScore });
    RequestExit(LEVEL_END_EXIT_CODE);
}

void Ashvane::ApplyCameraSteps (double dDt)
{
    m_dCameraPeriods += dDt * CAMERA_STEP_RATE;
    double dWhole = std::floor(m_dCameraPeriods);
    m_dCameraPeriods -= dWhole;
    // Each call is one step with its own ground check, as at 60 Hz.
    int iSteps = (int)std::min(dWhole, (double)MOST_CAMERA_STEPS);
    for (int i = 0; i < iSteps; i++)
        ApplyCameraKeys();
}

Vector3 Ashvane::ComputeAim () const
{
    // The hose aims as if the window still had its first size.
    Vector3 kOrigin = Vector3::ZERO;
    Vector3 kAim = ms_spkTheCamera->GetDirection();
    ms_spkTheCamera->ComputePickRay(m_iAimX, m_iAimY, WINDOW_WIDTH, WINDOW_HEIGHT, kOrigin, kAim);
    return kAim;
}

void Ashvane::CharDown (unsigned char ucKey, int, int)
{
    // Escape does not end the game; only the window's close box does.
    if (ucKey == 'w')
        m_bWireframe = !m_bWireframe;
}

void Ashvane::MouseButton (int, int iState, int, int, unsigned int)
{
    SetSpraying(iState == BTN_DOWN);
}

void Ashvane::MouseDrag (int iX, int iY, unsigned int)
{
    SetAimPoint(iX, iY);
}

void Ashvane::MouseHover (int iX, int iY)
{
    SetAimPoint(iX, iY);
}

void Ashvane::SetAimPoint (int iX, int iY)
{
    m_iAimX = iX;
    m_iAimY = iY;
}

void Ashvane::SetSpraying (bool bDown)
{
    // A tank that ran dry during a frame (below 0) keeps the hose off
    // without a stop: the player must release and press again.
    if (bDown && m_dWater > 0.0)
    {
        m_bSpraying = true;
        SoundChannel::Get().Play(m_kWaterSoundFile, true);
        m_pkWorld->ResetSoundTimer();
    }
    else if (!bDown || m_dWater == 0.0)
    {
        m_bSpraying = false;
        SoundChannel::Get().Stop();
    }
    m_pkWorld->SetSpraying(m_bSpraying);
}

void Ashvane::StepForward ()
{
    WalkStep(true);
}

void Ashvane::StepBack ()
{
    WalkStep(false);
}

void Ashvane::WalkStep (bool bForward)
{
    if (m_bSpraying)
        return;
    Camera& rkCamera = *ms_spkTheCamera;
    Vector3 kOld = rkCamera.GetLocation();
    if (bForward)
        Application::StepForward();
    else
        Application::StepBack();

    Vector3 kNew = rkCamera.GetLocation();
    double dGround = m_pkWorld->GetHeight(kNew.X(), kNew.Y());
    // In a river or lake the eye stays above the water.
    kNew.Z() = (float)(std::max(dGround, m_pkWorld->WaterLevel()) + EYE_HEIGHT);
    rkCamera.SetLocation(IsWalkable(dGround) ? kNew : kOld);
    rkCamera.Refresh();
}

void Ashvane::Rise ()
{
    HoldCameraHeight();
}

void Ashvane::Sink ()
{
    HoldCameraHeight();
}

void Ashvane::HoldCameraHeight ()
{
    // The player walks on the ground; Home and End do not lift him off it.
    Vector3 kLocation = ms_spkTheCamera->GetLocation();
    ms_spkTheCamera->SetLocation(kLocation);
    ms_spkTheCamera->Refresh();
}

const char* Ashvane::GetLevelName () const
{
    return LevelTable::GetLevelName(m_iLevelIndex);
}

void Ashvane::DrawHud ()
{
    Renderer& rkRenderer = *ms_spkTheRenderer;
    int iHeight = ms_iClientHeight;
    char acFires[32];
    std::snprintf(acFires, sizeof(acFires), "Fires: %d", m_pkWorld->GetFireCount());
    rkRenderer.DrawString(11, iHeight - 65, gs_kFiresColor, acFires);
    rkRenderer.DrawString(10, iHeight - 40, gs_kTreeBarColor, Bar(CurrentTreePercent()).c_str());
    int iWaterBar = m_dWater > 0.0 ? (int)std::ceil(m_dWater) : 0;
    rkRenderer.DrawString(10, iHeight - 15, gs_kWaterBarColor, Bar(iWaterBar).c_str());
}

void Ashvane::ShowRuntimeError (const std::runtime_error& rkError)
{
    MessageBoxService::Get().Show("Runtime Error", rkError.what());
}

}
