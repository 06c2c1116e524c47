#include "SceneFixtures.h"
#include "TestObjects.h"
#include "ZylAlphaState.h"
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
#include "ZylTextTree.h"
#include "ZylTexture.h"
#include "ZylTextureState.h"
#include "ZylTriMesh.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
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

namespace
{

// What the searches must give, walked without their code: from the start,
// each object at most once, itself first and then what its links lead to,
// in the order that each class's public calls show them (states newest
// first, children in slot order, a bump map's extra object after its
// children, textures in unit order, a controller's object before the next
// controller).
class SearchModel
{
public:
    // Attaches the state and keeps the order of the spatial's states: a new
    // kind comes first, a kind attached again keeps its place.
    void Attach (Spatial* pkSpatial, RenderState* pkState)
    {
        pkSpatial->AttachRenderState(pkState);
        std::vector<RenderState*>& rkStates = m_kStates[pkSpatial];
        for (RenderState*& rpkAt : rkStates)
        {
            if (rpkAt->GetStateKind() == pkState->GetStateKind())
            {
                rpkAt = pkState;
                return;
            }
        }
        rkStates.insert(rkStates.begin(), pkState);
    }

    std::vector<Object*> Collect (Object* pkStart, const char* acName) const
    {
        std::set<Object*> kEntered;
        std::vector<Object*> kFound;
        Visit(pkStart, acName, kEntered, kFound);
        return kFound;
    }

private:
    std::vector<Object*> Links (Object* pkObject) const
    {
        std::vector<Object*> kLinks;
        if (Controller* pkController = DynamicCast<Controller>(pkObject))
            kLinks = { pkController->GetObject(), pkController->GetNext() };
        if (Spatial* pkSpatial = DynamicCast<Spatial>(pkObject))
        {
            std::map<Spatial*, std::vector<RenderState*>>::const_iterator kAt =
                m_kStates.find(pkSpatial);
            if (kAt != m_kStates.end())
                kLinks.insert(kLinks.end(), kAt->second.begin(), kAt->second.end());
        }
        if (Node* pkNode = DynamicCast<Node>(pkObject))
        {
            for (int i = 0; i < pkNode->GetQuantity(); i++)
                kLinks.push_back(pkNode->GetChildAt(i));
        }
        if (BumpMap* pkBump = DynamicCast<BumpMap>(pkObject))
            kLinks.push_back(pkBump->GetExtraObject());
        if (TextureState* pkState = DynamicCast<TextureState>(pkObject))
        {
            for (int i = 0; i < TextureState::MAX_TEXTURES; i++)
                kLinks.push_back(pkState->GetTexture(i));
        }
        if (Texture* pkTexture = DynamicCast<Texture>(pkObject))
            kLinks.push_back(pkTexture->Image());
        return kLinks;
    }

    void Visit (Object* pkObject, const char* acName, std::set<Object*>& rkEntered,
        std::vector<Object*>& rkFound) const
    {
        rkEntered.insert(pkObject);
        if (pkObject->GetName() && std::strcmp(pkObject->GetName(), acName) == 0)
            rkFound.push_back(pkObject);
        for (Object* pkLinked : Links(pkObject))
        {
            if (pkLinked && rkEntered.count(pkLinked) == 0)
                Visit(pkLinked, acName, rkEntered, rkFound);
        }
    }

    std::map<Spatial*, std::vector<RenderState*>> m_kStates;
};

// A node that runs the other pass while one runs over it, as a class may
// (to log what it finds, say): when searched, once its own search is done,
// it calls ms_oWhileSearched; when printed, once its own tree is made,
// ms_oWhilePrinted.
class CrossingNode : public Node
{
    ZYL_DECLARE_RTTI

public:
    CrossingNode () : Node(1, 1) {}

    virtual Object* FindByName (const char* acName) override
    {
        Object* pkFound = Node::FindByName(acName);
        ms_oWhileSearched();
        return pkFound;
    }

    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override
    {
        Node::CollectByName(acName, rkObjects);
        ms_oWhileSearched();
    }

    virtual TextTree* PrintTree () const override
    {
        TextTree* pkTree = Node::PrintTree();
        ms_oWhilePrinted();
        return pkTree;
    }

    static std::function<void()> ms_oWhileSearched;
    static std::function<void()> ms_oWhilePrinted;
};

ZYL_IMPLEMENT_RTTI(CrossingNode, Node)
std::function<void()> CrossingNode::ms_oWhileSearched = [] {};
std::function<void()> CrossingNode::ms_oWhilePrinted = [] {};

// The texts of a print tree, depth first.
void Flatten (const TextTree* pkTree, std::string& rkText)
{
    for (int i = 0; i < pkTree->GetTextCount(); i++)
        rkText += std::string(pkTree->GetText(i) ? pkTree->GetText(i) : "") + "\n";
    for (int i = 0; i < pkTree->GetChildCount(); i++)
    {
        if (pkTree->GetChild(i))
            Flatten(pkTree->GetChild(i), rkText);
    }
}

// A random scene built and changed through public calls: trees of nodes,
// meshes and bump maps, alpha and texture states shared among them,
// textures and images shared among the states, controllers on any object
// (controllers too), and bump maps holding objects of earlier trees or
// shared ones, so that searches meet objects along many paths and, through
// the controllers, cycles. Some nodes print a bump map of the scene when
// searched, or search the scene from any object when printed. Every object
// is kept, so nothing dies while the scene changes.
class RandomScene
{
public:
    explicit RandomScene (unsigned int uiSeed) : m_kRandom(uiSeed) {}

    // One random change, or (one time in four) a search from a random
    // object compared with the model, now and then on a thread of its own,
    // which must not mistake the marks that other threads' searches left;
    // or the print of a bump map.
    void Step ()
    {
        switch (Pick(10))
        {
        case 9: CheckPrint(); break;
        case 0: NewTree(); break;
        case 1: case 2: AddSpatial(); break;
        case 3: AttachState(); break;
        case 4: AttachController(); break;
        case 5: HoldInBumpMap(); break;
        case 6: Rename(); break;
        case 7: RemoveChild(); break;
        default: CheckSearch(); break;
        }
    }

private:
    static constexpr const char* NAMES[3] = { "a", "b", nullptr };

    int Pick (int iCount)
    {
        return std::uniform_int_distribution<int>(0, iCount - 1)(m_kRandom);
    }

    template <class T>
    T Any (const std::vector<T>& rkFrom)
    {
        return rkFrom[(size_t)Pick((int)rkFrom.size())];
    }

    template <class T>
    T* Keep (T* pkObject, int iTree)
    {
        m_kAll.push_back(pkObject);
        m_kTree[pkObject] = iTree;
        pkObject->SetName(NAMES[Pick(3)]);
        return pkObject;
    }

    void NewTree ()
    {
        m_kParents.push_back({ Keep(new Node(1, 1), (int)m_kParents.size()) });
    }

    void AddSpatial ()
    {
        if (m_kParents.empty())
            NewTree();
        int iTree = Pick((int)m_kParents.size());
        Node* pkParent = Any(m_kParents[(size_t)iTree]);
        switch (Pick(3))
        {
        case 0:
            m_kParents[(size_t)iTree].push_back(Keep(Pick(3) == 0 ? new CrossingNode
                : new Node(1, 1), iTree));
            pkParent->AddChild(m_kParents[(size_t)iTree].back());
            break;
        case 1:
            pkParent->AddChild(Keep(MakeTriangleMesh(), iTree));
            break;
        default:
        {
            BumpMap* pkBump = Keep(new BumpMap, iTree);
            m_kParents[(size_t)iTree].push_back(Keep(new Node(1, 1), iTree));
            pkBump->SetObjects(m_kParents[(size_t)iTree].back());
            m_kBumpMaps.push_back(pkBump);
            pkParent->AddChild(pkBump);
            break;
        }
        }
    }

    // Images, textures and states are shared: a new one half the time.
    Image* SharedImage ()
    {
        if (m_kImages.empty() || Pick(2) == 0)
            m_kImages.push_back(Keep(new Image, -1));
        return Any(m_kImages);
    }

    Texture* SharedTexture ()
    {
        if (m_kTextures.empty() || Pick(2) == 0)
        {
            Texture* pkTexture = Keep(new Texture, -1);
            pkTexture->Image() = SharedImage();
            m_kTextures.push_back(pkTexture);
        }
        return Any(m_kTextures);
    }

    RenderState* SharedState ()
    {
        if (m_kStates.empty() || Pick(2) == 0)
        {
            if (Pick(2) == 0)
            {
                m_kStates.push_back(Keep(new AlphaState, -1));
            }
            else
            {
                TextureState* pkState = Keep(new TextureState, -1);
                for (int i = 0; i < TextureState::MAX_TEXTURES; i++)
                    pkState->SetTexture(i, Pick(2) == 0 ? SharedTexture() : nullptr);
                m_kStates.push_back(pkState);
            }
        }
        return Any(m_kStates);
    }

    void AttachState ()
    {
        std::vector<Spatial*> kSpatials;
        for (Object* pkObject : m_kAll)
        {
            if (Spatial* pkSpatial = DynamicCast<Spatial>(pkObject))
                kSpatials.push_back(pkSpatial);
        }
        if (!kSpatials.empty())
            m_kModel.Attach(Any(kSpatials), SharedState());
    }

    void AttachController ()
    {
        if (!m_kAll.empty())
            Any(m_kAll)->AttachController(Keep(new TestController, -1));
    }

    // Held objects come from earlier trees or from outside the trees (what
    // they hold never leads back to a later tree), so no holding cycle
    // keeps objects alive.
    void HoldInBumpMap ()
    {
        if (m_kBumpMaps.empty())
            return;
        BumpMap* pkBump = Any(m_kBumpMaps);
        std::vector<Object*> kHeld = { nullptr };
        for (Object* pkObject : m_kAll)
        {
            if (m_kTree[pkObject] < m_kTree[pkBump])
                kHeld.push_back(pkObject);
        }
        pkBump->SetExtraObject(Any(kHeld));
    }

    void Rename ()
    {
        if (!m_kAll.empty())
            Any(m_kAll)->SetName(NAMES[Pick(3)]);
    }

    void RemoveChild ()
    {
        if (m_kParents.empty())
            return;
        Node* pkNode = Any(Any(m_kParents));
        if (pkNode->GetQuantity() > 0)
            pkNode->RemoveChildAt(Pick(pkNode->GetQuantity()));
    }

    void CheckSearch ()
    {
        if (m_kAll.empty())
            return;
        Object* pkStart = Any(m_kAll);
        const char* acName = NAMES[Pick(2)];
        std::vector<Object*> kExpected = m_kModel.Collect(pkStart, acName);
        Object* pkFound = nullptr;
        std::vector<Object*> kFound;
        auto oSearch = [&] {
            CrossingNode::ms_oWhileSearched = [&] {
                if (!m_kBumpMaps.empty())
                    delete Any(m_kBumpMaps)->PrintTree();
            };
            pkFound = pkStart->FindByName(acName);
            pkStart->CollectByName(acName, kFound);
            CrossingNode::ms_oWhileSearched = [] {};
        };
        if (Pick(8) == 0)
            std::thread(oSearch).join();
        else
            oSearch();
        EXPECT_EQ(kExpected.empty() ? nullptr : kExpected.front(), pkFound);
        EXPECT_EQ(kExpected, kFound);
    }

    // The print of a bump map is the same whether or not the nodes it shows
    // search while they print.
    void CheckPrint ()
    {
        if (m_kBumpMaps.empty())
            return;
        BumpMap* pkBump = Any(m_kBumpMaps);
        std::string kPlain, kCrossed;
        std::unique_ptr<TextTree> kTree(pkBump->PrintTree());
        Flatten(kTree.get(), kPlain);
        CrossingNode::ms_oWhilePrinted = [&] { Any(m_kAll)->FindByName(NAMES[Pick(2)]); };
        kTree.reset(pkBump->PrintTree());
        CrossingNode::ms_oWhilePrinted = [] {};
        Flatten(kTree.get(), kCrossed);
        EXPECT_EQ(kPlain, kCrossed);
    }

    std::mt19937 m_kRandom;
    SearchModel m_kModel;
    std::vector<SmartPointer<Object>> m_kAll;
    std::map<Object*, int> m_kTree;          // -1 outside the trees
    std::vector<std::vector<Node*>> m_kParents;
    std::vector<BumpMap*> m_kBumpMaps;
    std::vector<Image*> m_kImages;
    std::vector<Texture*> m_kTextures;
    std::vector<RenderState*> m_kStates;
};

}

TEST(NameSearch, RandomScenesAreSearchedAsAWalkThatEntersEachObjectOnceAndPrintedAlike)
{
    for (unsigned int uiSeed = 1; uiSeed <= 60; uiSeed++)
    {
        SCOPED_TRACE("seed " + std::to_string(uiSeed));
        RandomScene kScene(uiSeed);
        for (int i = 0; i < 400 && !::testing::Test::HasFailure(); i++)
            kScene.Step();
    }
}
