#include "SceneFixtures.h"
#include "TestObjects.h"
#include "ZylBumpMap.h"
#include "ZylCamera.h"
#include "ZylCameraNode.h"
#include "ZylConvexRegion.h"
#include "ZylDirectionalLight.h"
#include "ZylImage.h"
#include "ZylLightNode.h"
#include "ZylLightState.h"
#include "ZylNode.h"
#include "ZylPortal.h"
#include "ZylScreenPolygon.h"
#include "ZylTexture.h"
#include "ZylTextureState.h"
#include "ZylTriMesh.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

using namespace Zyl;

namespace
{

// A controller on a named object: its searches follow the link to the
// object. Searches again when it dies, and ends the process with an error
// when a search goes wrong, since it may die after the test's checks have
// ended.
class SearchedAtDeath
{
public:
    SearchedAtDeath () : m_spkTarget(new TestObject), m_spkController(new TestController)
    {
        m_spkTarget->SetName("target");
        m_spkTarget->AttachController(m_spkController);
    }

    ~SearchedAtDeath ()
    {
        Search();
    }

    void Search ()
    {
        std::vector<Object*> kFound;
        m_spkController->CollectByName("target", kFound);
        if (m_spkController->FindByName("target") != m_spkTarget
            || kFound != std::vector<Object*>{ m_spkTarget })
        {
            std::fputs("a search found something else\n", stderr);
            std::_Exit(3);
        }
    }

private:
    SmartPointer<Object> m_spkTarget;
    SmartPointer<Controller> m_spkController;
};

}

TEST(NameSearchDeathTest, SearchesRunInStaticAndThreadLocalDestructors)
{
    struct Case
    {
        const char* acLabel;
        std::function<void()> oRun;
    };
    const Case akCases[] = {
        // Statics die after the thread's thread_local objects.
        { "static, after the thread searched", [] {
            static SearchedAtDeath s_kAtExit;
            s_kAtExit.Search();
            std::exit(0);
        } },
        // Made before the thread's first search, so it dies after whatever
        // that search left on the thread.
        { "thread_local, after its thread searched", [] {
            std::thread kThread([] {
                thread_local SearchedAtDeath tl_kAtThreadEnd;
                tl_kAtThreadEnd.Search();
            });
            kThread.join();
            std::exit(0);
        } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        EXPECT_EXIT(rkCase.oRun(), ::testing::ExitedWithCode(0), "");
    }
}

TEST(NameSearch, AnObjectReachedAlongTwoLinksIsFoundAndListedOnce)
{
    // Each case hangs under the root an object named "S" that two links
    // lead to, one of them the link of the class under test, and returns it.
    struct Case
    {
        const char* acLabel;
        std::function<Object*(Node&)> oBuild;
    };
    const Case akCases[] = {
        { "texture to image", [] (Node& rkRoot) {
            Image* pkImage = new Image;
            pkImage->SetName("S");
            SmartPointer<TextureState> spkState = new TextureState;
            for (int iUnit = 0; iUnit < 2; iUnit++)
            {
                Texture* pkTexture = new Texture;
                pkTexture->Image() = pkImage;
                spkState->SetTexture(iUnit, pkTexture);
            }
            rkRoot.AttachRenderState(spkState);
            return (Object*)pkImage;
        } },
        { "light node to light", [] (Node& rkRoot) {
            Light* pkLight = new DirectionalLight;
            pkLight->SetName("S");
            LightNode* pkNode = new LightNode(pkLight, 1, 1);
            SmartPointer<LightState> spkState = new LightState;
            spkState->AttachLight(pkLight);
            pkNode->AttachRenderState(spkState);
            rkRoot.AddChild(pkNode);
            return (Object*)pkLight;
        } },
        { "camera node to camera", [] (Node& rkRoot) {
            Camera* pkCamera = new Camera;
            pkCamera->SetName("S");
            rkRoot.AddChild(new CameraNode(pkCamera, 1, 1));
            rkRoot.AddChild(new CameraNode(pkCamera, 1, 1));
            return (Object*)pkCamera;
        } },
        { "convex region to portal", [] (Node& rkRoot) {
            Portal* pkPortal = new Portal;
            pkPortal->SetName("S");
            for (int i = 0; i < 2; i++)
            {
                ConvexRegion* pkRegion = new ConvexRegion;
                pkRegion->AddPortal(pkPortal);
                rkRoot.AddChild(pkRegion);
            }
            return (Object*)pkPortal;
        } },
        { "screen polygon to mesh", [] (Node& rkRoot) {
            TriMesh* pkMesh = MakeTriangleMesh();
            pkMesh->SetName("S");
            ScreenPolygon* pkPolygon = new ScreenPolygon;
            pkPolygon->SetMesh(pkMesh);
            Object* apkExtra[2] = { pkPolygon, pkMesh };
            for (Object* pkExtra : apkExtra)
            {
                BumpMap* pkBump = new BumpMap;
                pkBump->SetExtraObject(pkExtra);
                rkRoot.AddChild(pkBump);
            }
            return (Object*)pkMesh;
        } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<Node> spkRoot = new Node(2, 1);
        Object* pkShared = rkCase.oBuild(*spkRoot);
        EXPECT_EQ(pkShared, spkRoot->FindByName("S"));
        std::vector<Object*> kFound;
        spkRoot->CollectByName("S", kFound);
        EXPECT_EQ(std::vector<Object*>{ pkShared }, kFound);
    }
}
