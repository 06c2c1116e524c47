#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "ZylAmbientLight.h"
#include "ZylDirectionalLight.h"
#include "ZylFogState.h"
#include "ZylLightState.h"
#include "ZylMaterialState.h"
#include "ZylNode.h"
#include "ZylSpotLight.h"
#include <gtest/gtest.h>
#include <cmath>
#include <string>

using namespace Zyl;

namespace
{

// What a kind leaves alone keeps this value.
constexpr float UNSET = -99.0f;

// A mesh under a node with fog, a material and four lights (point, spot,
// directional, and an ambient light that is off) in slots 0 to 3, and a
// mesh with the default states only.
struct StateScene
{
    StateScene ()
        : m_spkRoot(new Node(1, 1)), m_spkLit(MakeTriangleMesh()), m_spkBare(MakeTriangleMesh())
    {
        SmartPointer<FogState> spkFog = new FogState;
        spkFog->Enabled() = true;
        spkFog->Start() = 2.0f;
        spkFog->End() = 50.0f;
        spkFog->Density() = 0.5f;
        spkFog->Color() = ColorRGB(0.1f, 0.2f, 0.3f);

        SmartPointer<MaterialState> spkMaterial = new MaterialState;
        spkMaterial->Emissive() = ColorRGB(0.01f, 0.02f, 0.03f);
        spkMaterial->Ambient() = ColorRGB(0.11f, 0.12f, 0.13f);
        spkMaterial->Diffuse() = ColorRGB(0.21f, 0.22f, 0.23f);
        spkMaterial->Specular() = ColorRGB(0.31f, 0.32f, 0.33f);
        spkMaterial->Shininess() = 16.0f;

        SmartPointer<PointLight> spkPoint = new PointLight;
        spkPoint->Location() = Vector3(1.0f, 2.0f, 3.0f);
        spkPoint->Ambient() = ColorRGB(0.4f, 0.5f, 0.6f);
        spkPoint->Diffuse() = ColorRGB(0.7f, 0.8f, 0.9f);
        spkPoint->Specular() = ColorRGB(1.0f, 0.5f, 0.25f);
        spkPoint->Constant() = 2.0f;
        spkPoint->Linear() = 0.5f;
        spkPoint->Quadratic() = 0.25f;
        spkPoint->Intensity() = 3.0f;

        SmartPointer<SpotLight> spkSpot = new SpotLight;
        spkSpot->Location() = Vector3(4.0f, 5.0f, 6.0f);
        spkSpot->Direction() = Vector3(0.0f, 0.0f, -1.0f);
        spkSpot->SetAngle(SPOT_ANGLE);
        spkSpot->Exponent() = 2.0f;

        SmartPointer<DirectionalLight> spkDirectional = new DirectionalLight;
        spkDirectional->Direction() = Vector3(0.0f, 1.0f, 0.0f);

        SmartPointer<AmbientLight> spkOff = new AmbientLight;
        spkOff->Ambient() = ColorRGB(1.0f, 1.0f, 1.0f);
        spkOff->On() = false;

        SmartPointer<LightState> spkLights = new LightState;
        spkLights->AttachLight(spkPoint);
        spkLights->AttachLight(spkSpot);
        spkLights->AttachLight(spkDirectional);
        spkLights->AttachLight(spkOff);

        m_spkRoot->AttachRenderState(spkFog);
        m_spkRoot->AttachRenderState(spkMaterial);
        m_spkRoot->AttachRenderState(spkLights);
        m_spkRoot->AddChild(m_spkLit);
        m_spkRoot->UpdateStates(nullptr);
        m_spkBare->UpdateStates(nullptr);
    }

    static constexpr float SPOT_ANGLE = 1.0471976f;

    SmartPointer<Node> m_spkRoot;
    SmartPointer<TriMesh> m_spkLit, m_spkBare;
};

enum Target { LIT, BARE, NONE };

}

TEST(StateConstants, FogMaterialAndLightKinds)
{
    const float fAngle = StateScene::SPOT_ANGLE;
    const float U = UNSET;
    struct Case
    {
        int iKind, iIndex;
        Target eTarget;
        float afValue[4];
    };
    const Case akCases[] = {
        // Fog: colour, then start, end, density and the switch.
        { 8, 0, LIT, { 0.1f, 0.2f, 0.3f, 1.0f } },
        { 9, 0, LIT, { 2.0f, 50.0f, 0.5f, 1.0f } },
        { 8, 0, BARE, { 0.0f, 0.0f, 0.0f, 1.0f } },
        { 9, 0, BARE, { 0.0f, 1.0f, 1.0f, 0.0f } },
        // Material: colours leave the fourth value, the shininess all but
        // the first.
        { 10, 0, LIT, { 0.01f, 0.02f, 0.03f, U } },
        { 11, 0, LIT, { 0.11f, 0.12f, 0.13f, U } },
        { 12, 0, LIT, { 0.21f, 0.22f, 0.23f, U } },
        { 13, 0, LIT, { 0.31f, 0.32f, 0.33f, U } },
        { 14, 0, LIT, { 16.0f, U, U, U } },
        { 11, 0, BARE, { 0.2f, 0.2f, 0.2f, U } },
        { 14, 0, BARE, { 1.0f, U, U, U } },
        // Light positions: point and spot lights only.
        { 15, 0, LIT, { 1.0f, 2.0f, 3.0f, 1.0f } },
        { 15, 1, LIT, { 4.0f, 5.0f, 6.0f, 1.0f } },
        { 15, 2, LIT, { 0.0f, 0.0f, 0.0f, 1.0f } },
        { 15, 4, LIT, { 0.0f, 0.0f, 0.0f, 1.0f } },
        // Directions: spot and directional lights only.
        { 16, 0, LIT, { 1.0f, 0.0f, 0.0f, 0.0f } },
        { 16, 1, LIT, { 0.0f, 0.0f, -1.0f, 0.0f } },
        { 16, 2, LIT, { 0.0f, 1.0f, 0.0f, 0.0f } },
        { 16, 7, LIT, { 1.0f, 0.0f, 0.0f, 0.0f } },
        // Colours of a light that is on; black for one that is off or absent.
        { 17, 0, LIT, { 0.4f, 0.5f, 0.6f, 1.0f } },
        { 18, 0, LIT, { 0.7f, 0.8f, 0.9f, 1.0f } },
        { 19, 0, LIT, { 1.0f, 0.5f, 0.25f, 1.0f } },
        { 17, 3, LIT, { 0.0f, 0.0f, 0.0f, 1.0f } },
        { 18, 5, LIT, { 0.0f, 0.0f, 0.0f, 1.0f } },
        // The cone of a spot light.
        { 20, 1, LIT, { fAngle, std::cos(fAngle), std::sin(fAngle), 2.0f } },
        { 20, 0, LIT, { 0.0f, 1.0f, 0.0f, 1.0f } },
        { 20, 6, LIT, { 0.0f, 1.0f, 0.0f, 1.0f } },
        // Attenuation and intensity.
        { 21, 0, LIT, { 2.0f, 0.5f, 0.25f, 3.0f } },
        { 21, 3, LIT, { 1.0f, 0.0f, 0.0f, 1.0f } },
        { 21, 4, LIT, { 0.0f, 0.0f, 0.0f, 0.0f } },
        // Slots outside the state are empty.
        { 15, -1, LIT, { 0.0f, 0.0f, 0.0f, 1.0f } },
        { 21, 8, LIT, { 0.0f, 0.0f, 0.0f, 0.0f } },
        // The default light state holds no light.
        { 15, 0, BARE, { 0.0f, 0.0f, 0.0f, 1.0f } },
        { 19, 0, BARE, { 0.0f, 0.0f, 0.0f, 1.0f } },
        // Without a geometry there is no fog or material, and no light.
        { 8, 0, NONE, { U, U, U, U } },
        { 9, 0, NONE, { U, U, U, U } },
        { 12, 0, NONE, { U, U, U, U } },
        { 16, 0, NONE, { 1.0f, 0.0f, 0.0f, 0.0f } },
        { 20, 0, NONE, { 0.0f, 1.0f, 0.0f, 1.0f } },
        // Past the table nothing is written.
        { 22, 0, LIT, { U, U, U, U } },
    };

    StateScene kScene;
    RecordingRenderer kRenderer;
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE("kind " + std::to_string(rkCase.iKind) + ", index "
            + std::to_string(rkCase.iIndex) + ", target " + std::to_string(rkCase.eTarget));
        Geometry* pkGeometry = rkCase.eTarget == LIT ? (Geometry*)kScene.m_spkLit
            : (rkCase.eTarget == BARE ? (Geometry*)kScene.m_spkBare : nullptr);
        float afData[4] = { U, U, U, U };
        kRenderer.GetStateConstant(afData, pkGeometry, rkCase.iKind, rkCase.iIndex);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(rkCase.afValue[i], afData[i]) << "value " << i;
    }
}

TEST(StateConstants, GeometryWhoseStatesWereNeverResolvedGivesNoFogOrMaterial)
{
    SmartPointer<TriMesh> spkMesh = MakeTriangleMesh();
    RecordingRenderer kRenderer;
    for (int iKind : { 8, 9, 10, 14 })
    {
        float afData[4] = { UNSET, UNSET, UNSET, UNSET };
        kRenderer.GetStateConstant(afData, spkMesh, iKind, 0);
        for (float fValue : afData)
            EXPECT_EQ(UNSET, fValue) << "kind " << iKind;
    }
    float afData[4] = { UNSET, UNSET, UNSET, UNSET };
    kRenderer.GetStateConstant(afData, spkMesh, 17, 0);
    EXPECT_EQ((std::vector<float>{ 0.0f, 0.0f, 0.0f, 1.0f }),
        std::vector<float>(afData, afData + 4));
}
