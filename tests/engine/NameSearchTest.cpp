#include "AllocationFailure.h"
#include "RandomPicks.h"
#include "SceneFixtures.h"
#include "TestObjects.h"
#include "UsedAtDeath.h"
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
#include <new>
#include <random>
#include <set>
#include <thread>
#include <vector>

using namespace Zyl;

namespace
{

// A node that, while it is searched, searches again from the given object
// (not while that search runs): a search nested in the search under way,
// over the objects that search has entered. Keeps what it found; with an
// allocation to fail, that search runs out of memory there.
class SearchingAgain : public Node
{
public:
    SearchingAgain () : Node(1, 1), m_pkFrom(nullptr), m_bAgain(false), m_iFailAt(0),
        m_bRanOut(false) {}

    void SearchFrom (Object* pkFrom) { m_pkFrom = pkFrom; }
    void FailAllocation (int iFailAt) { m_iFailAt = iFailAt; }
    const std::vector<Object*>& FoundAgain () const { return m_kFound; }
    bool RanOut () const { return m_bRanOut; }

    virtual Object* FindByName (const char* acName) override
    {
        Object* pkFound = Node::FindByName(acName);
        Again(acName);
        return pkFound;
    }

    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override
    {
        Node::CollectByName(acName, rkObjects);
        Again(acName);
    }

private:
    void Again (const char* acName)
    {
        if (m_bAgain || !m_pkFrom)
            return;
        m_bAgain = true;
        m_kFound.clear();
        try
        {
            AllocationFailure kOutOfMemory(AllocationFailure::ANY_SIZE, m_iFailAt);
            m_pkFrom->CollectByName(acName, m_kFound);
        }
        catch (const std::bad_alloc&)
        {
            m_bRanOut = true;
        }
        m_bAgain = false;
    }

    Object* m_pkFrom;
    bool m_bAgain;
    int m_iFailAt;
    bool m_bRanOut;
    std::vector<Object*> m_kFound;
};

// A controller on a named node: its searches follow the link to the node,
// which searches again from the controller. Searches again when it dies,
// and ends the process with an error when a search goes wrong, since it may
// die after the test's checks have ended.
class SearchedAtDeath
{
public:
    SearchedAtDeath () : m_spkTarget(new SearchingAgain), m_spkController(new TestController)
    {
        m_spkTarget->SetName("target");
        m_spkTarget->AttachController(m_spkController);
        m_spkTarget->SearchFrom(m_spkController);
    }

    ~SearchedAtDeath ()
    {
        Use();
    }

    void Use ()
    {
        std::vector<Object*> kFound;
        m_spkController->CollectByName("target", kFound);
        const std::vector<Object*> kTarget = { m_spkTarget };
        if (kFound != kTarget || m_spkTarget->FoundAgain() != kTarget
            || m_spkController->FindByName("target") != m_spkTarget
            || m_spkTarget->FoundAgain() != kTarget)
        {
            std::fputs("a search found something else\n", stderr);
            std::_Exit(3);
        }
    }

private:
    SmartPointer<SearchingAgain> m_spkTarget;
    SmartPointer<Controller> m_spkController;
};

}

TEST(NameSearchDeathTest, SearchesRunInStaticAndThreadLocalDestructors)
{
    // Each search nests another, which keeps the words it overwrites in a
    // list that its thread releases when it ends; the searches at death
    // nest after that, and must neither fail nor leak.
    ExpectUseAtDeathToEndCleanly<SearchedAtDeath>();
}

TEST(NameSearch, ANestedSearchThatRunsOutOfMemoryLeavesTheSearchUnderItExact)
{
    // The root holds leaves named x, then a node that searches the root
    // again, then bump maps holding the leaves, which the search from the
    // root reaches again after the nested one. The nested search overwrites
    // the marks of more objects than the first array of its list of kept
    // words holds. Each of its allocations fails in turn, on a fresh thread
    // whose list has yet to grow, until none is left to fail.
    const int iLeaves = 100;
    bool bRanOut = true;
    for (int iFailAt = 1; bRanOut; iFailAt++)
    {
        SCOPED_TRACE("allocation " + std::to_string(iFailAt));
        std::thread([&] {
            SmartPointer<Node> spkRoot = new Node(2 * iLeaves + 1, 1);
            std::vector<Object*> kLeaves;
            for (int i = 0; i < iLeaves; i++)
            {
                Node* pkLeaf = new Node(0, 1);
                pkLeaf->SetName("x");
                spkRoot->AddChild(pkLeaf);
                kLeaves.push_back(pkLeaf);
            }
            SearchingAgain* pkAgain = new SearchingAgain;
            pkAgain->SearchFrom(spkRoot);
            pkAgain->FailAllocation(iFailAt);
            spkRoot->AddChild(pkAgain);
            for (Object* pkLeaf : kLeaves)
            {
                BumpMap* pkBump = new BumpMap;
                pkBump->SetExtraObject(pkLeaf);
                spkRoot->AddChild(pkBump);
            }
            std::vector<Object*> kFound;
            spkRoot->CollectByName("x", kFound);
            bRanOut = pkAgain->RanOut();
            EXPECT_EQ(kLeaves, kFound);
            pkAgain->FailAllocation(0);
            kFound.clear();
            spkRoot->CollectByName("x", kFound);
            EXPECT_EQ(kLeaves, kFound);
            EXPECT_EQ(kLeaves, pkAgain->FoundAgain());
        }).join();
    }
}

namespace
{

// An object whose class tests its name itself, without Object's part of
// the search.
class OwnSearch : public TestObject
{
public:
    virtual Object* FindByName (const char* acName) override
    {
        return NameMatches(acName) ? this : nullptr;
    }

    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override
    {
        if (NameMatches(acName))
            rkObjects.push_back(this);
    }
};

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
        { "bump maps to an object searched by its class alone", [] (Node& rkRoot) {
            Object* pkObject = new OwnSearch;
            pkObject->SetName("S");
            for (int i = 0; i < 2; i++)
            {
                BumpMap* pkBump = new BumpMap;
                pkBump->SetExtraObject(pkObject);
                rkRoot.AddChild(pkBump);
            }
            return pkObject;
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

// A pass as a hook starts it: the first or every object of a name from an
// object, or an object's print; and what it gave, as text.
struct HookPass
{
    enum Kind { FIND, COLLECT, PRINT };

    Kind eKind;
    Object* pkFrom;
    const char* acName;

    std::string Run () const
    {
        std::string kText;
        if (eKind == FIND)
        {
            Object* pkFound = pkFrom->FindByName(acName);
            kText = pkFound ? std::to_string(pkFound->GetID()) : "none";
        }
        else if (eKind == COLLECT)
        {
            std::vector<Object*> kFound;
            pkFrom->CollectByName(acName, kFound);
            for (Object* pkObject : kFound)
                kText += std::to_string(pkObject->GetID()) + " ";
        }
        else
        {
            std::unique_ptr<TextTree> kTree(pkFrom->PrintTree());
            Flatten(kTree.get(), kText);
        }
        return kText;
    }
};

// What the hooks of this thread may do: whether they run, how many passes
// they may still start, and how many of their passes run one inside the
// other now (the pass a test starts is level 0); and every pass they ran to
// its end, with what it gave.
struct Hooks
{
    static constexpr int MAX_LEVEL = 3;

    bool bOn = false;
    int iBudget = 0;
    int iLevel = 0;
    std::vector<std::pair<HookPass, std::string>> kRan;
};

thread_local Hooks tl_kHooks;

// Thrown by a hook inside a pass that a hook started; the hook that started
// that pass catches it.
struct HookThrow {};

// A node that starts a pass of its own while it is searched or printed, as
// a class may (to log what it finds, say), before or after its Node part;
// or, searched inside a pass that a hook started, throws instead (not when
// printed: a print that an exception ends loses the trees it has made).
class HookNode : public Node
{
    ZYL_DECLARE_RTTI

public:
    HookNode (bool bBefore, bool bThrows) : Node(1, 1), m_bBefore(bBefore), m_bThrows(bThrows),
        m_kPass{ HookPass::FIND, nullptr, nullptr } {}

    bool Before () const { return m_bBefore; }
    void SetPass (const HookPass& rkPass) { m_kPass = rkPass; }

    virtual Object* FindByName (const char* acName) override
    {
        if (m_bBefore)
            Fire(true);
        Object* pkFound = Node::FindByName(acName);
        if (!m_bBefore)
            Fire(true);
        return pkFound;
    }

    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override
    {
        if (m_bBefore)
            Fire(true);
        Node::CollectByName(acName, rkObjects);
        if (!m_bBefore)
            Fire(true);
    }

    virtual TextTree* PrintTree () const override
    {
        if (m_bBefore)
            Fire(false);
        TextTree* pkTree = Node::PrintTree();
        if (!m_bBefore)
            Fire(false);
        return pkTree;
    }

private:
    void Fire (bool bSearched) const
    {
        Hooks& rkHooks = tl_kHooks;
        if (!rkHooks.bOn || !m_kPass.pkFrom || rkHooks.iLevel == Hooks::MAX_LEVEL
            || rkHooks.iBudget == 0)
        {
            return;
        }
        rkHooks.iBudget--;
        if (m_bThrows && bSearched && rkHooks.iLevel > 0)
            throw HookThrow();
        rkHooks.iLevel++;
        try
        {
            std::string kResult = m_kPass.Run();
            rkHooks.kRan.push_back({ m_kPass, kResult });
        }
        catch (const HookThrow&)
        {
        }
        rkHooks.iLevel--;
    }

    bool m_bBefore;
    bool m_bThrows;
    HookPass m_kPass;
};

ZYL_IMPLEMENT_RTTI(HookNode, Node)

// Runs the function with this thread's hooks on and returns the passes
// they ran.
std::vector<std::pair<HookPass, std::string>> WithHooks (const std::function<void()>& rkRun)
{
    tl_kHooks.bOn = true;
    tl_kHooks.iBudget = 12;
    rkRun();
    tl_kHooks.bOn = false;
    return std::move(tl_kHooks.kRan);
}

// A random scene built and changed through public calls: trees of nodes,
// meshes and bump maps, alpha and texture states shared among them,
// textures and images shared among the states, controllers on any object
// (controllers too), and bump maps holding objects of earlier trees or
// shared ones, so that searches meet objects along many paths and, through
// the controllers, cycles. Some nodes are hooks that search or print any
// object of the scene, itself too, while they are searched or printed, so
// that passes nest in passes to several levels in any order, and some of
// them throw inside a hook's pass. Every object is kept, so nothing dies
// while the scene changes.
class RandomScene : private RandomPicks
{
public:
    explicit RandomScene (unsigned int uiSeed) : RandomPicks(uiSeed) {}

    // One random change, or (one time in four) a check.
    void Step ()
    {
        if (Pick(4) == 0)
            Check();
        else
            Change();
    }

    void Change ()
    {
        switch (Pick(9))
        {
        case 0: NewTree(); break;
        case 1: case 2: AddSpatial(); break;
        case 3: AttachState(); break;
        case 4: AttachController(); break;
        case 5: HoldInBumpMap(); break;
        case 6: Rename(); break;
        case 7: RemoveChild(); break;
        default: AimHook(); break;
        }
    }

    // A search from a random object compared with the model, now and then
    // on a thread of its own, which must not mistake the marks that other
    // threads' searches left; or a print. Either checks every pass its
    // hooks ran against the same call made alone. Makes no objects.
    void Check ()
    {
        if (Pick(3) == 0)
            CheckPrint();
        else
            CheckSearch();
    }

private:
    static constexpr const char* NAMES[3] = { "a", "b", nullptr };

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

    Node* NewNode ()
    {
        if (Pick(2) == 0)
            return new Node(1, 1);
        HookNode* pkHook = new HookNode(Pick(3) == 0, Pick(4) == 0);
        Aim(pkHook);
        m_kHooks.push_back(pkHook);
        return pkHook;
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
            m_kParents[(size_t)iTree].push_back(Keep(NewNode(), iTree));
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

    // A hook's pass starts from any object, most often one of the trees'
    // nodes, which lead to other hooks; a hook that runs before its Node
    // part starts it from another object.
    void AimHook ()
    {
        if (!m_kHooks.empty())
            Aim(Any(m_kHooks));
    }

    void Aim (HookNode* pkHook)
    {
        Object* pkFrom = Pick(4) == 0 ? (Object*)Any(m_kAll) : Any(Any(m_kParents));
        if (pkHook->Before() && pkFrom == pkHook)
            return;
        pkHook->SetPass({ (HookPass::Kind)Pick(3), pkFrom, NAMES[Pick(2)] });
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

    // Each pass the hooks ran gave what the same call gives alone.
    static void CheckHookPasses (const std::vector<std::pair<HookPass, std::string>>& rkRan)
    {
        for (const std::pair<HookPass, std::string>& rkPass : rkRan)
        {
            EXPECT_EQ(rkPass.first.Run(), rkPass.second)
                << "kind " << rkPass.first.eKind << " from " << rkPass.first.pkFrom->GetID();
        }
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
        std::vector<std::pair<HookPass, std::string>> kRan;
        auto oSearch = [&] {
            kRan = WithHooks([&] {
                pkFound = pkStart->FindByName(acName);
                pkStart->CollectByName(acName, kFound);
            });
        };
        if (Pick(8) == 0)
            std::thread(oSearch).join();
        else
            oSearch();
        EXPECT_EQ(kExpected.empty() ? nullptr : kExpected.front(), pkFound);
        EXPECT_EQ(kExpected, kFound);
        CheckHookPasses(kRan);
    }

    // A print, of a bump map most of the time, is the same whether or not
    // the hooks it shows search and print while it runs.
    void CheckPrint ()
    {
        if (m_kAll.empty())
            return;
        HookPass kPrint{ HookPass::PRINT,
            m_kBumpMaps.empty() || Pick(3) == 0 ? Any(m_kAll) : Any(m_kBumpMaps), nullptr };
        std::string kNested;
        std::vector<std::pair<HookPass, std::string>> kRan = WithHooks([&] {
            kNested = kPrint.Run();
        });
        EXPECT_EQ(kPrint.Run(), kNested);
        CheckHookPasses(kRan);
    }

    SearchModel m_kModel;
    std::vector<SmartPointer<Object>> m_kAll;
    std::map<Object*, int> m_kTree;          // -1 outside the trees
    std::vector<std::vector<Node*>> m_kParents;
    std::vector<BumpMap*> m_kBumpMaps;
    std::vector<HookNode*> m_kHooks;
    std::vector<Image*> m_kImages;
    std::vector<Texture*> m_kTextures;
    std::vector<RenderState*> m_kStates;
};

void RunScene (unsigned int uiSeed, int iSteps)
{
    RandomScene kScene(uiSeed);
    for (int i = 0; i < iSteps && !::testing::Test::HasFailure(); i++)
        kScene.Step();
}

}

TEST(NameSearch, RandomScenesAreSearchedAndPrintedExactlyWhilePassesNestInThem)
{
    for (unsigned int uiSeed = 1; uiSeed <= 60; uiSeed++)
    {
        SCOPED_TRACE("seed " + std::to_string(uiSeed));
        RunScene(uiSeed, 400);
    }
}

TEST(NameSearch, NestedPassesOnTwoThreadsOverSeparateScenesAreExact)
{
    // The scenes are built first: objects are made and counted on one
    // thread at a time.
    for (unsigned int uiSeed = 1; uiSeed <= 10; uiSeed++)
    {
        SCOPED_TRACE("seeds " + std::to_string(uiSeed) + " and " + std::to_string(uiSeed + 100));
        RandomScene kFirst(uiSeed), kSecond(uiSeed + 100);
        for (int i = 0; i < 300; i++)
        {
            kFirst.Change();
            kSecond.Change();
        }
        auto oCheck = [] (RandomScene& rkScene) {
            for (int i = 0; i < 100 && !::testing::Test::HasFailure(); i++)
                rkScene.Check();
        };
        std::thread kOther(oCheck, std::ref(kSecond));
        oCheck(kFirst);
        kOther.join();
    }
}

namespace
{

// A node that, once armed, takes the given children out of their parent
// when it is searched.
class Dropper : public Node
{
public:
    Dropper () : Node(1, 1), m_pkParent(nullptr) {}

    void Arm (Node* pkParent, std::vector<Spatial*> kChildren)
    {
        m_pkParent = pkParent;
        m_kChildren = std::move(kChildren);
    }

    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override
    {
        Node::CollectByName(acName, rkObjects);
        Node* pkParent = m_pkParent;
        m_pkParent = nullptr;
        for (Spatial* pkChild : pkParent ? m_kChildren : std::vector<Spatial*>())
            pkParent->RemoveChild(pkChild);
    }

private:
    Node* m_pkParent;
    std::vector<Spatial*> m_kChildren;
};

// A controller that, as it dies, arms a dropper (if given one) and lists
// what a search from an object finds.
class SearchedAtRelease : public TestController
{
public:
    SearchedAtRelease (Object* pkFrom, Dropper* pkDropper)
        : m_pkFrom(pkFrom), m_pkDropper(pkDropper) {}

    ~SearchedAtRelease ()
    {
        if (m_pkDropper)
            m_pkDropper->Arm(m_pkArmParent, m_kArmChildren);
        std::vector<Object*> kFound;
        m_pkFrom->CollectByName("x", kFound);
    }

    void ArmWith (Node* pkParent, std::vector<Spatial*> kChildren)
    {
        m_pkArmParent = pkParent;
        m_kArmChildren = std::move(kChildren);
    }

private:
    Object* m_pkFrom;
    Dropper* m_pkDropper;
    Node* m_pkArmParent = nullptr;
    std::vector<Spatial*> m_kArmChildren;
};

}

TEST(NameSearch, ObjectsLetGoOfInANestedSearchLeaveTheSearchUnderItAndTheReleaseWhole)
{
    // A search from the root takes the node K out of the root at its end
    // (the dropper D1); K's controller dies in a release, and its death
    // searches R2 (nested in the first search, which has entered all of
    // R2), taking G and W out of R2 at that search's end (D2). G dies, and
    // its controller C, which the nested search entered through C2's link
    // to its object, waits to be released meanwhile; so does W's
    // controller, newer, whose death searches R2 again while C waits. The
    // words that the nested search kept belong to dead and waiting objects.
    int iLive = Object::ms_iLiveObjects;
    {
        SmartPointer<Node> spkRoot = new Node(3, 1);
        Node* pkR2 = new Node(4, 1);
        BumpMap* pkBX = new BumpMap;
        Controller* pkC2 = new TestController;
        Controller* pkC = new TestController;
        Node* pkG = new Node(1, 1);
        Node* pkW = new Node(1, 1);
        Node* pkK = new Node(1, 1);
        Dropper* pkD1 = new Dropper;
        Dropper* pkD2 = new Dropper;
        SearchedAtRelease* pkSC1 = new SearchedAtRelease(pkR2, pkD2);
        SearchedAtRelease* pkSC2 = new SearchedAtRelease(pkR2, nullptr);
        pkSC1->ArmWith(pkR2, { pkG, pkW });
        pkG->AttachController(pkC);
        pkC->AttachController(pkC2);
        pkBX->SetExtraObject(pkC2);
        pkW->AttachController(pkSC2);
        pkK->AttachController(pkSC1);
        for (Spatial* pkChild : { (Spatial*)pkBX, (Spatial*)pkG, (Spatial*)pkW, (Spatial*)pkD2 })
            pkR2->AddChild(pkChild);
        for (Spatial* pkChild : { (Spatial*)pkR2, (Spatial*)pkK, (Spatial*)pkD1 })
            spkRoot->AddChild(pkChild);
        for (Object* pkObject : std::vector<Object*>{ spkRoot, pkR2, pkBX, pkC2, pkC, pkG, pkW,
            pkK, pkD1, pkD2, pkSC1, pkSC2 })
        {
            pkObject->SetName("x");
        }

        std::vector<Object*> kAlone;
        spkRoot->CollectByName("x", kAlone);
        pkD1->Arm(spkRoot, { pkK });
        std::vector<Object*> kFound;
        spkRoot->CollectByName("x", kFound);
        EXPECT_EQ(kAlone, kFound);
        EXPECT_EQ(iLive + 6, Object::ms_iLiveObjects) << "the root, R2, BX, C2, D2 and D1 are left";

        kFound.clear();
        spkRoot->CollectByName("x", kFound);
        EXPECT_EQ((std::vector<Object*>{ spkRoot, pkR2, pkBX, pkC2, pkD2, pkD1 }), kFound);
    }
    EXPECT_EQ(iLive, Object::ms_iLiveObjects);
}
