// A small program on the application shell, not the game: a lit, textured
// ground, a coloured wall, a ring of particles and a line of text, with the
// camera keys on. The smoke tests start it on the display, look at it and
// close it with Escape. "--frames N" ends it by itself after N frames.
#include "ZylApplication.h"
#include "ZylCommandLine.h"
#include "ZylCreateRectangleMesh.h"
#include "ZylDirectionalLight.h"
#include "ZylImage.h"
#include "ZylLightState.h"
#include "ZylMaterialState.h"
#include "ZylNode.h"
#include "ZylParticles.h"
#include "ZylTexture.h"
#include "ZylTextureState.h"
#include "ZylTriMesh.h"
#include "ZylZBufferState.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Zyl;

namespace
{

// Application subclass that builds a three-child scene at start-up, advances and draws it each
// frame, and asks to quit once an optional frame limit is reached.
class ShellDemo : public Application
{
public:
    ShellDemo ()
        : Application("Zyl shell demo", 0, 0, 640, 480, ColorRGB(0.5f, 0.0f, 1.0f), false)
    {
    }

    bool StartUp () override
    {
        // Nothing here runs if the base start-up fails, so the camera and renderer statics are
        // only touched after it succeeds.
        if (!Application::StartUp())
            return false;
        ReadFrameLimit();
        // The top extent over the right extent, 0.4125 / 0.55 = 0.75, equals 480 / 640, so the
        // frustum has the window's aspect.
        ms_spkTheCamera->SetFrustum(1.0f, 100.0f, -0.55f, 0.55f, 0.4125f, -0.4125f);
        // Eye at (0, -12, 4) looking along (0, 0.949, -0.316), tilted down toward the ground. The
        // up vector is perpendicular to it, and up × direction gives (-1, 0, 0), the second
        // argument, the same order TerrainBench passes to SetFrame.
        ms_spkTheCamera->SetFrame(Vector3(0.0f, -12.0f, 4.0f), Vector3(-1.0f, 0.0f, 0.0f),
            Vector3(0.0f, 0.316228f, 0.948683f), Vector3(0.0f, 0.948683f, -0.316228f));
        // Comes after SetFrame so what it captures is the frame just set.
        CaptureCameraAxes();
        m_bCameraKeysOn = true;
        m_fStepSize = 0.2f;
        m_fTurnAngle = 0.02f;

        m_spkScene = new Node(4, 1);
        m_spkScene->AddChild(MakeGround());
        m_spkScene->AddChild(MakeWall());
        m_spkScene->AddChild(MakeParticles());
        // The scene is updated for spatial data and then for states here, before the first
        // RunFrame, so the Z-buffer state on the root reaches the children before anything is
        // drawn.
        m_spkScene->AttachRenderState(new ZBufferState);
        m_spkScene->UpdateSpatial(0.0f, true);
        m_spkScene->UpdateStates(nullptr);
        return true;
    }

    void ShutDown () override
    {
        // Releases the scene held here before the base class shuts down.
        m_spkScene = nullptr;
        Application::ShutDown();
    }

    // The clock and camera keys come first so the update uses this frame's elapsed time and
    // camera. PresentFrame runs even when BeginFrame fails.
    void RunFrame () override
    {
        AdvanceClock();
        ApplyCameraKeys();
        m_spkScene->UpdateSpatial((float)GetElapsed(), true);
        m_spkScene->UpdateStates(nullptr);

        Renderer& rkRenderer = *ms_spkTheRenderer;
        rkRenderer.EraseAll();
        if (rkRenderer.BeginFrame())
        {
            rkRenderer.DrawScene(m_spkScene);
            char acText[64];
            // The text is cut to 63 characters plus the terminator if it is ever longer.
            std::snprintf(acText, sizeof(acText), "Zyl shell demo - frame %d", GetFrames());
            rkRenderer.DrawString(10, 15, ColorRGB(1.0f, 1.0f, 1.0f), acText);
            rkRenderer.EndFrame();
        }
        rkRenderer.PresentFrame();
        CountFrame();
        // CountFrame comes before the check, so "--frames 3" requests the quit after the third
        // frame is presented. A limit of 0 or less never ends the program.
        if (m_iFrameLimit > 0 && GetFrames() >= m_iFrameLimit)
            RequestQuit();
    }

private:
    // Looks at each argument from index 1 that has a value after it. A later "--frames" overrides
    // an earlier one, and a value that atoi cannot read gives 0, which means no limit.
    void ReadFrameLimit ()
    {
        CommandLine* pkArguments = GetArguments();
        for (int i = 1; pkArguments && i + 1 < pkArguments->Quantity(); i++)
        {
            if (std::strcmp(pkArguments->Argument(i), "--frames") == 0)
                m_iFrameLimit = std::atoi(pkArguments->Argument(i + 1));
        }
    }

    // Builds an 8 × 8 RGB checker of two greens chosen by the parity of x + y. Nearest filtering
    // and nearest mipmapping keep the squares' edges hard.
    static Texture* MakeCheckerTexture ()
    {
        const int iSize = 8;
        unsigned char* aucPixels = new unsigned char[iSize * iSize * 3];
        for (int iY = 0; iY < iSize; iY++)
        {
            for (int iX = 0; iX < iSize; iX++)
            {
                bool bLight = ((iX + iY) & 1) != 0;
                unsigned char* aucAt = aucPixels + 3 * (iY * iSize + iX);
                aucAt[0] = bLight ? 60 : 30;
                aucAt[1] = bLight ? 200 : 120;
                aucAt[2] = bLight ? 60 : 30;
            }
        }
        Texture* pkTexture = new Texture;
        pkTexture->Image() = new Image(Image::RGB888, iSize, iSize, aucPixels, "checker.tvi");
        pkTexture->Filter() = Texture::FM_NEAREST;
        pkTexture->Mipmap() = Texture::MM_NEAREST;
        return pkTexture;
    }

    static TriMesh* MakeGround ()
    {
        TriMesh* pkGround = nullptr;
        // A 10 by 10 rectangle in the z = 0 plane around the origin, with Z as its normal.
        CreateRectangleMesh(pkGround, Vector3::ZERO, Vector3::UNIT_X, Vector3::UNIT_Y,
            Vector3::UNIT_Z, 10.0f, 10.0f, true, false, true, 2, 2);
        TextureState* pkTextures = new TextureState;
        pkTextures->SetTexture(0, MakeCheckerTexture());
        pkGround->AttachRenderState(pkTextures);

        DirectionalLight* pkLight = new DirectionalLight;
        // A unit direction (0.36 + 0.64 = 1) that points down and toward +y, away from the camera.
        pkLight->Direction() = Vector3(0.0f, 0.6f, -0.8f);
        pkLight->Ambient() = ColorRGB(0.3f, 0.3f, 0.3f);
        LightState* pkLights = new LightState;
        pkLights->AttachLight(pkLight);
        pkGround->AttachRenderState(pkLights);
        MaterialState* pkMaterial = new MaterialState;
        // White diffuse and ambient material, so the lit ground shows the light's colours
        // unscaled.
        pkMaterial->Diffuse() = ColorRGB(1.0f, 1.0f, 1.0f);
        pkMaterial->Ambient() = ColorRGB(1.0f, 1.0f, 1.0f);
        pkGround->AttachRenderState(pkMaterial);
        return pkGround;
    }

    static TriMesh* MakeWall ()
    {
        TriMesh* pkWall = nullptr;
        // Centred at (0, 4, 2), spanning X and Z, and facing -Y, toward the camera at y = -12.
        CreateRectangleMesh(pkWall, Vector3(0.0f, 4.0f, 2.0f), Vector3::UNIT_X, Vector3::UNIT_Z,
            -Vector3::UNIT_Y, 3.0f, 2.0f, false, true, false, 2, 2);
        const ColorRGB akCorner[4] = { ColorRGB(1, 0, 0), ColorRGB(1, 1, 0),
            ColorRGB(0, 0, 1), ColorRGB(1, 1, 1) };
        // Writes colours 0 to 3 of the wall's colour array, one per corner colour listed above.
        for (int i = 0; i < 4; i++)
            pkWall->Colors()[i] = akCorner[i];
        return pkWall;
    }

    static Particles* MakeParticles ()
    {
        const int iQuantity = 12;
        Vector3* akCentre = new Vector3[iQuantity];
        ColorRGB* akColor = new ColorRGB[iQuantity];
        float* afSize = new float[iQuantity];
        for (int i = 0; i < iQuantity; i++)
        {
            // Twelve particles 30 degrees apart on a circle of radius 6 at z = 1. Their green
            // rises from 0.5 for i = 0 to 0.94 for i = 11.
            float fAngle = 6.2831853f * i / iQuantity;
            akCentre[i] = Vector3(6.0f * std::cos(fAngle), 6.0f * std::sin(fAngle), 1.0f);
            akColor[i] = ColorRGB(1.0f, 0.5f + 0.04f * i, 0.0f);
            afSize[i] = 0.5f;
        }
        return new Particles(iQuantity, akCentre, nullptr, akColor, afSize, false);
    }

    SmartPointer<Node> m_spkScene;
    // 0 means no frame limit; ReadFrameLimit sets it from "--frames".
    int m_iFrameLimit = 0;
};

// A namespace-scope object, so it is constructed before main runs.
ShellDemo gs_kDemo;

}
