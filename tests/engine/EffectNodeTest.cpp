/*
 * Tests the effect nodes (bump map, gloss map, planar reflection, planar shadow). While a node
 * holds its objects they are force-culled out of ordinary drawing. They show their own cull flags
 * only during the node's effect slot, and they get those flags back once the node lets them go.
 * RecordingRenderer notes each draw slot and the pointers passed to it, and FlagWatcher adds a
 * sample of the watched objects' flags at each effect slot. Later tests cover bounds, name
 * searches and printed trees over shared and deeply nested links, and the bump map's
 * light-to-colour encoding. Stream tests use hand-built records, with runs of chained bump maps
 * checked against Node::MAX_STREAM_DEPTH and malformed links that must fail to load.
 */
#include "RecordingRenderer.h"
#include "SceneFixtures.h"
#include "StreamSamples.h"
#include "Watchdog.h"
#include "ZylAlphaState.h"
#include "ZylAmbientLight.h"
#include "ZylBumpMap.h"
#include "ZylDirectionalLight.h"
#include "ZylGlossMap.h"
#include "ZylMath.h"
#include "ZylPlanarReflection.h"
#include "ZylPlanarShadow.h"
#include "ZylPointLight.h"
#include "ZylTextTree.h"
#include "ZylTextureState.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>

using namespace Zyl;

namespace
{

// A renderer that notes the force-cull flags of the watched objects at the
// moment an effect slot is called.
class FlagWatcher : public RecordingRenderer
{
public:
    // Objects whose ForceCull flags are sampled; each effect slot call appends one entry per
    // watched object, in this order, to m_kFlagsAtEffect.
    std::vector<Spatial*> m_kWatched;
    std::vector<bool> m_kFlagsAtEffect;

    // Each override samples before forwarding, so the base still records the slot and its pointer
    // for the Slots and PointersOf checks.
    virtual void DrawBumpMap (BumpMap* pkBumpMap) override
    {
        Note();
        RecordingRenderer::DrawBumpMap(pkBumpMap);
    }

    virtual void DrawGlossMap (GlossMap* pkGlossMap) override
    {
        Note();
        RecordingRenderer::DrawGlossMap(pkGlossMap);
    }

    virtual void DrawPlanarReflection (PlanarReflection* pkReflection) override
    {
        Note();
        RecordingRenderer::DrawPlanarReflection(pkReflection);
    }

    virtual void DrawPlanarShadow (PlanarShadow* pkShadow) override
    {
        Note();
        RecordingRenderer::DrawPlanarShadow(pkShadow);
    }

private:
    // Runs inside the slot, the one moment a held object should carry its own flag rather than the
    // hold's.
    void Note ()
    {
        for (Spatial* pkObject : m_kWatched)
            m_kFlagsAtEffect.push_back(pkObject->ForceCull());
    }
};

// The default centre at z = 10 puts the mesh in front of the cameras the draw tests set.
Node* MakeObjectsNode (const Vector3& rkCenter = Vector3(0.0f, 0.0f, 10.0f))
{
    Node* pkObjects = new Node(1, 1);
    pkObjects->AddChild(MakeMeshAround(rkCenter));
    return pkObjects;
}

DirectionalLight* MakeLightFrom (const Vector3& rkDirection)
{
    DirectionalLight* pkLight = new DirectionalLight;
    pkLight->Direction() = rkDirection;
    return pkLight;
}

// An effect node with the objects it holds.
struct HeldScene
{
    // The effect node under test; clearing it releases the hold.
    SmartPointer<Node> m_spkNode;
    // Separate references keep the held objects alive after the node is released, so the test can
    // still read the flags given back to them.
    std::vector<SmartPointer<Spatial>> m_kHeld;
};

struct EffectCase
{
    const char* acLabel;
    std::function<HeldScene()> oMake;
    // The renderer slot the node's effect must call, compared against Slots("Draw") and
    // PointersOf.
    const char* acSlot;
};

// In every case the effect has what it needs to apply. The shadow gets a directional light
// travelling along -Y and a caster 2 units above its plane.
const EffectCase gs_akEffects[] = {
    { "bump map", [] {
        BumpMap* pkNode = new BumpMap;
        HeldScene kScene{ pkNode, {} };
        Node* pkObjects = MakeObjectsNode();
        kScene.m_kHeld = { pkObjects };
        pkNode->SetObjects(pkObjects);
        return kScene; }, "DrawBumpMap" },
    { "gloss map", [] {
        GlossMap* pkNode = new GlossMap;
        HeldScene kScene{ pkNode, {} };
        Node* pkObjects = MakeObjectsNode();
        kScene.m_kHeld = { pkObjects };
        pkNode->SetObjects(pkObjects);
        return kScene; }, "DrawGlossMap" },
    { "planar reflection", [] {
        PlanarReflection* pkNode = new PlanarReflection;
        HeldScene kScene{ pkNode, {} };
        TriMesh* pkObject = MakeMeshAround(Vector3(0.0f, 0.0f, 10.0f));
        TriMesh* pkPlane = MakeMeshAround(Vector3(0.0f, -2.0f, 10.0f));
        kScene.m_kHeld = { pkObject, pkPlane };
        pkNode->SetObject(pkObject);
        pkNode->SetPlane(pkPlane);
        return kScene; }, "DrawPlanarReflection" },
    { "planar shadow", [] {
        PlanarShadow* pkNode = new PlanarShadow;
        HeldScene kScene{ pkNode, {} };
        TriMesh* pkCaster = MakeMeshAround(Vector3(0.0f, 0.0f, 10.0f));
        TriMesh* pkPlane = MakeMeshAround(Vector3(0.0f, -2.0f, 10.0f));
        kScene.m_kHeld = { pkCaster, pkPlane };
        pkNode->SetCaster(pkCaster);
        pkNode->SetPlane(pkPlane);
        pkNode->SetLight(MakeLightFrom(Vector3(0.0f, -1.0f, 0.0f)));
        return kScene; }, "DrawPlanarShadow" },
};

// Flags in the order of the list, so they compare directly with the kHeld and kOwn vectors.
std::vector<bool> FlagsOf (const std::vector<SmartPointer<Spatial>>& rkObjects)
{
    std::vector<bool> kFlags;
    for (const SmartPointer<Spatial>& rspkObject : rkObjects)
        kFlags.push_back(rspkObject->ForceCull());
    return kFlags;
}

}

TEST(EffectNode, HoldsItsObjectsOutOfOrdinaryDrawingExceptDuringTheEffect)
{
    for (const EffectCase& rkCase : gs_akEffects)
    {
        SCOPED_TRACE(rkCase.acLabel);
        HeldScene kScene = rkCase.oMake();
        // kHeld is the flag a hold forces on every object; kOwn is the flag each object carries on
        // its own, false for these fresh meshes and nodes.
        std::vector<bool> kHeld(kScene.m_kHeld.size(), true);
        std::vector<bool> kOwn(kScene.m_kHeld.size(), false);
        EXPECT_EQ(kHeld, FlagsOf(kScene.m_kHeld));

        // Everything lies in front of the camera: the effect slot is the
        // only drawing call.
        FlagWatcher kRenderer;
        kRenderer.SetCamera(MakeWideCamera());
        // Held objects that are not children, such as the plane, get no bound from the node's
        // update, so each is updated before the node.
        for (const SmartPointer<Spatial>& rspkObject : kScene.m_kHeld)
        {
            kRenderer.m_kWatched.push_back(rspkObject);
            rspkObject->UpdateSpatial(0.0f, true);
        }
        kScene.m_spkNode->UpdateSpatial(0.0f, true);
        kScene.m_spkNode->DrawIfVisible(kRenderer);
        // A single slot means none of the held objects was drawn as an ordinary mesh.
        EXPECT_EQ(std::vector<std::string>{ rkCase.acSlot }, kRenderer.Slots("Draw"));
        EXPECT_EQ(std::vector<const void*>{ kScene.m_spkNode }, kRenderer.PointersOf(rkCase.acSlot));
        // One slot call with n watched objects gives n samples, e.g. two false entries for the
        // reflection's object and plane: they are released for the effect only.
        EXPECT_EQ(kOwn, kRenderer.m_kFlagsAtEffect);
        // Once the slot returns, the hold is back on.
        EXPECT_EQ(kHeld, FlagsOf(kScene.m_kHeld));

        kRenderer.SetCamera(nullptr);
        // With the node gone and the held references still alive, each object must have its own
        // flag back.
        kScene.m_spkNode = nullptr;
        EXPECT_EQ(kOwn, FlagsOf(kScene.m_kHeld));
    }
}

TEST(EffectNode, AnObjectThatCullsItselfKeepsItsOwnFlagThroughTheHold)
{
    SmartPointer<Node> spkFirst = MakeObjectsNode();
    SmartPointer<Node> spkSecond = MakeObjectsNode();
    // The object culls itself before any hold, so its own flag is true.
    spkFirst->ForceCull() = true;
    SmartPointer<GlossMap> spkGloss = new GlossMap;
    spkGloss->SetObjects(spkFirst);
    // Setting the same objects again is accepted; the checks below show the flag given back is
    // still the one the object had before the first hold.
    spkGloss->SetObjects(spkFirst);
    FlagWatcher kRenderer;
    kRenderer.m_kWatched.push_back(spkFirst);
    // Draw is called directly with no camera; the slot still runs, and the sample is true, the
    // object's own flag.
    spkGloss->Draw(kRenderer);
    EXPECT_EQ(std::vector<bool>{ true }, kRenderer.m_kFlagsAtEffect);

    // Taking other objects gives the first ones back, out of the children.
    spkFirst->ForceCull() = false;
    // The false written during the hold is not kept: taking other objects gives the first back the
    // true it had when taken, and detaches it. Used() then counts the one child, the second node,
    // now force-culled.
    spkGloss->SetObjects(spkSecond);
    EXPECT_TRUE(spkFirst->ForceCull());
    EXPECT_EQ(nullptr, spkFirst->Parent());
    EXPECT_EQ(spkGloss, spkSecond->Parent());
    EXPECT_EQ(1, spkGloss->Used());
    EXPECT_TRUE(spkSecond->ForceCull());
    // Setting null releases the second node without taking anything, so its own false returns and
    // no children remain.
    spkGloss->SetObjects(nullptr);
    EXPECT_FALSE(spkSecond->ForceCull());
    EXPECT_EQ(0, spkGloss->Used());
}

TEST(EffectNode, DrawsPlainlyWhereNoEffectApplies)
{
    // Every mesh lies in front of the camera; the plane is no child, so it
    // gets its bound on its own.
    SmartPointer<TriMesh> spkCaster = MakeMeshAround(Vector3(0.0f, 0.0f, 10.0f));
    SmartPointer<TriMesh> spkPlane = MakeMeshAround(Vector3(0.0f, -2.0f, 10.0f));
    SmartPointer<TriMesh> spkOther = MakeMeshAround(Vector3(1.0f, 0.0f, 10.0f));
    // kDrawn is the meshes expected at DrawTriMesh, in call order.
    struct Case
    {
        const char* acLabel;
        std::function<SmartPointer<Node>()> oMake;
        std::vector<const void*> kDrawn;
    };
    // Each case lacks one thing the effect needs: an object, a directional light, any light, or a
    // caster. The node then draws only its held meshes with DrawTriMesh; the ambient light gives
    // the same result as no light.
    const Case akCases[] = {
        { "a reflection without an object", [&] {
            SmartPointer<PlanarReflection> spkNode = new PlanarReflection;
            spkNode->SetPlane(spkPlane);
            return SmartPointer<Node>(spkNode); }, { spkPlane } },
        { "a shadow from an ambient light", [&] {
            SmartPointer<PlanarShadow> spkNode = new PlanarShadow;
            spkNode->SetCaster(spkCaster);
            spkNode->SetPlane(spkPlane);
            spkNode->SetLight(new AmbientLight);
            return SmartPointer<Node>(spkNode); }, { spkCaster, spkPlane } },
        { "a shadow without a light", [&] {
            SmartPointer<PlanarShadow> spkNode = new PlanarShadow;
            spkNode->SetCaster(spkCaster);
            spkNode->SetPlane(spkPlane);
            return SmartPointer<Node>(spkNode); }, { spkCaster, spkPlane } },
        { "a shadow without a caster", [&] {
            SmartPointer<PlanarShadow> spkNode = new PlanarShadow;
            spkNode->SetPlane(spkPlane);
            spkNode->SetLight(MakeLightFrom(Vector3(0.0f, -1.0f, 0.0f)));
            return SmartPointer<Node>(spkNode); }, { spkPlane } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        RecordingRenderer kRenderer;
        kRenderer.SetCamera(MakeWideCamera());
        SmartPointer<Node> spkNode = rkCase.oMake();
        // spkOther is an ordinary child, yet it appears in no kDrawn list and keeps its false
        // flag, so the fallback draws only the held meshes.
        spkNode->AddChild(spkOther);
        // The plane is no child, so its bound is updated before the node's own update reads it.
        spkPlane->UpdateSpatial(0.0f, true);
        spkNode->UpdateSpatial(0.0f, true);

        spkNode->DrawIfVisible(kRenderer);
        EXPECT_EQ(std::vector<std::string>(rkCase.kDrawn.size(), "DrawTriMesh"),
            kRenderer.Slots("Draw"));
        EXPECT_EQ(rkCase.kDrawn, kRenderer.PointersOf("DrawTriMesh"));
        // Drawing plainly does not lift the hold: the plane is still force-culled afterwards.
        EXPECT_TRUE(spkPlane->ForceCull());
        EXPECT_FALSE(spkOther->ForceCull());
        kRenderer.SetCamera(nullptr);
        // Removing the child lets the next case's node take spkOther. Each case's node is released
        // at the end of its iteration, which is why caster and plane end with their own false
        // flags.
        spkNode->RemoveChild(spkOther);
    }
    EXPECT_FALSE(spkCaster->ForceCull());
    EXPECT_FALSE(spkPlane->ForceCull());
}

TEST(EffectNode, BoundsFollowTheDrawnObjectsOnly)
{
    // The objects sit at x = 5 and the extra child at x = -50. The expected centre 5 and radius 1
    // are the objects mesh's bound alone, so the child is left out.
    SmartPointer<Node> spkObjects = MakeObjectsNode(Vector3(5.0f, 0.0f, 0.0f));
    SmartPointer<BumpMap> spkBump = new BumpMap;
    spkBump->SetObjects(spkObjects);
    spkBump->AddChild(MakeMeshAround(Vector3(-50.0f, 0.0f, 0.0f)));
    spkBump->UpdateSpatial(0.0f, true);
    EXPECT_EQ(5.0f, spkBump->WorldBound().Center().X());
    EXPECT_EQ(1.0f, spkBump->WorldBound().Radius());

    // A reflection covers its object and a plane far from it.
    SmartPointer<TriMesh> spkPlane = MakeMeshAround(Vector3(0.0f, 100.0f, 0.0f));
    // The plane is no child, so it is updated here; the reflection's update only reads its bound.
    spkPlane->UpdateSpatial(0.0f, true);
    SmartPointer<PlanarReflection> spkReflection = new PlanarReflection;
    spkReflection->SetObject(MakeMeshAround(Vector3(0.0f, -100.0f, 0.0f)));
    spkReflection->SetPlane(spkPlane);
    spkReflection->UpdateSpatial(0.0f, true);
    // The object at y = -100 and the plane at y = 100, each of radius 1, together span -101 to
    // 101. That gives centre 0 and radius 101, with small tolerances for rounding in the merge.
    EXPECT_NEAR(0.0f, spkReflection->WorldBound().Center().Y(), 1e-4f);
    EXPECT_NEAR(101.0f, spkReflection->WorldBound().Radius(), 1e-3f);

    // With the plane alone, its bound.
    SmartPointer<PlanarShadow> spkShadow = new PlanarShadow;
    // With no object or caster set, the shadow's bound is the plane's own: centre y = 100, radius
    // 1.
    spkShadow->SetPlane(spkPlane);
    spkShadow->UpdateSpatial(0.0f, true);
    EXPECT_EQ(100.0f, spkShadow->WorldBound().Center().Y());
    EXPECT_EQ(1.0f, spkShadow->WorldBound().Radius());
}

TEST(EffectNode, NameSearchesReachEveryLinkOnce)
{
    SmartPointer<BumpMap> spkBump = new BumpMap;
    SmartPointer<Node> spkObjects = MakeObjectsNode();
    spkObjects->SetName("shared");
    spkBump->SetObjects(spkObjects);
    SmartPointer<DirectionalLight> spkLight = new DirectionalLight;
    spkLight->SetName("shared");
    spkBump->SetLight(spkLight);
    SmartPointer<AlphaState> spkAlpha = new AlphaState;
    spkAlpha->SetName("blend");
    spkBump->SetAlphaState(spkAlpha);

    // The objects node and the light share the name "shared". FindByName returns the objects node,
    // so the objects link is searched before the light, and CollectByName must list each of them
    // once, in that order.
    EXPECT_EQ(spkObjects, spkBump->FindByName("shared"));
    EXPECT_EQ(spkAlpha, spkBump->FindByName("blend"));
    std::vector<Object*> kFound;
    spkBump->CollectByName("shared", kFound);
    EXPECT_EQ((std::vector<Object*>{ spkObjects, spkLight }), kFound);

    // The shadow's search must also reach the plane, which is no child, and the light, which
    // spkBump holds too.
    SmartPointer<PlanarShadow> spkShadow = new PlanarShadow;
    SmartPointer<TriMesh> spkPlane = MakeTriangleMesh();
    spkPlane->SetName("plane");
    spkShadow->SetPlane(spkPlane);
    spkShadow->SetLight(spkLight);
    EXPECT_EQ(spkPlane, spkShadow->FindByName("plane"));
    EXPECT_EQ(spkLight, spkShadow->FindByName("shared"));
}

TEST(EffectNode, NameSearchesEnterSharedHeldObjectsOnce)
{
    // Each level's bump map holds the level below as its extra object, and
    // so does an inner bump map among its objects: 2^60 paths lead from the
    // top to the bottom, and a search along each of them would never end.
    const int iLevels = 60;
    Watchdog kWatchdog("name searches over bump maps sharing what they hold",
        std::chrono::seconds(60));
    // spkTop starts as the bottom map; each pass wraps the current top in a new level.
    SmartPointer<BumpMap> spkTop = new BumpMap;
    spkTop->SetName("bottom");
    Object* pkBottom = spkTop;
    std::vector<Object*> kInner;
    for (int i = 0; i < iLevels; i++)
    {
        BumpMap* pkInner = new BumpMap;
        pkInner->SetName("inner");
        // The inner map and the map above both hold the old top as their extra object: two ways
        // into each level, doubling per level.
        pkInner->SetExtraObject(spkTop);
        Node* pkObjects = new Node(1, 1);
        pkObjects->AddChild(pkInner);
        SmartPointer<BumpMap> spkAbove = new BumpMap;
        spkAbove->SetObjects(pkObjects);
        spkAbove->SetExtraObject(spkTop);
        spkTop = spkAbove;
        // Inserting at the front lists the inner maps from the top level down, the order in which
        // CollectByName must find them, each once.
        kInner.insert(kInner.begin(), pkInner);
    }
    EXPECT_EQ(pkBottom, spkTop->FindByName("bottom"));
    EXPECT_EQ(nullptr, spkTop->FindByName("missing"));
    std::vector<Object*> kFound;
    spkTop->CollectByName("inner", kFound);
    EXPECT_EQ(kInner, kFound);
}

TEST(EffectNode, AChainOfAnyLengthIsReleasedWithoutNesting)
{
    // Bump maps each holding the next as its extra object, far more than a
    // stream may chain, as a program may build them.
    const int iLength = 50000;
    int iLive = Object::ms_iLiveObjects;
    // All the maps are released when spkFirst leaves the lambda on the small stack; a release that
    // recursed into the next map 50000 deep would overflow it.
    OnSmallStack([iLength, iLive] {
        SmartPointer<BumpMap> spkFirst = new BumpMap;
        BumpMap* pkAt = spkFirst;
        for (int i = 1; i < iLength; i++)
        {
            BumpMap* pkNext = new BumpMap;
            pkAt->SetExtraObject(pkNext);
            pkAt = pkNext;
        }
        // Every map is still alive, each held only through the extra link of the one before it.
        EXPECT_EQ(iLive + iLength, Object::ms_iLiveObjects);
    });
    EXPECT_EQ(iLive, Object::ms_iLiveObjects);
}

namespace
{

// Counts this tree and every descendant, skipping null children; the print test bounds the printed
// size with it.
int CountTrees (const TextTree* pkTree)
{
    int iCount = 1;
    for (int i = 0; i < pkTree->GetChildCount(); i++)
        iCount += pkTree->GetChild(i) ? CountTrees(pkTree->GetChild(i)) : 0;
    return iCount;
}

}

TEST(EffectNode, NestedEffectNodesPrintEachObjectInFullOnce)
{
    // Bump maps nested through their objects nodes, and, in the second
    // case, each holding the one below as its extra object too. Shown in
    // full at every link, each level would print the levels below two or
    // three times over.
    struct Case { int iLevels; bool bExtra; };
    // At 16 plain levels a doubling print would reach 2^16 = 65536 trees against the limit 20 * 17
    // = 340. At 12 levels with extras, tripling reaches 3^12 = 531441 against 260.
    for (const Case& rkCase : { Case{ 16, false }, Case{ 12, true } })
    {
        SCOPED_TRACE(std::to_string(rkCase.iLevels) + (rkCase.bExtra ? " levels, extras"
            : " levels"));
        SmartPointer<Node> spkTop = new Node(1, 1);
        for (int i = 0; i < rkCase.iLevels; i++)
        {
            SmartPointer<BumpMap> spkAbove = new BumpMap;
            Node* pkObjects = new Node(1, 1);
            // The previous top becomes the only child of a fresh objects node for the new level.
            pkObjects->AddChild(spkTop);
            spkAbove->SetObjects(pkObjects);
            if (rkCase.bExtra)
                spkAbove->SetExtraObject(spkTop);
            spkTop = spkAbove;
        }
        std::unique_ptr<TextTree> kTree(spkTop->PrintTree());
        // A bump map's own tree is its Node part, with the objects node as
        // a child, then a tree per link: the objects node is shown above.
        ASSERT_EQ(rkCase.bExtra ? 3 : 2, kTree->GetChildCount());
        // The second child is the objects link, shown only by its type and "printed above" because
        // the Node part already printed it in full.
        ASSERT_EQ(2, kTree->GetChild(1)->GetTextCount());
        EXPECT_STREQ("TavNode", kTree->GetChild(1)->GetText(0));
        EXPECT_STREQ("printed above", kTree->GetChild(1)->GetText(1));
        EXPECT_LT(CountTrees(kTree.get()), 20 * (rkCase.iLevels + 1));
    }
}

TEST(EffectNode, PrintTreesShowTheValuesAndEveryLink)
{
    SmartPointer<PlanarReflection> spkReflection = new PlanarReflection;
    spkReflection->SetPlane(MakeTriangleMesh());
    spkReflection->StencilValue() = 3;
    std::unique_ptr<TextTree> kTree(spkReflection->PrintTree());
    // Five texts, with the stencil value at index 3 and the reflectance at index 4. The object
    // link is unset, so the only children are Node's tree and the plane.
    ASSERT_EQ(5, kTree->GetTextCount());
    EXPECT_STREQ("stencil value = 3", kTree->GetText(3));
    EXPECT_EQ(0, std::string(kTree->GetText(4)).find("reflectance =  "));
    ASSERT_EQ(2, kTree->GetChildCount());
    EXPECT_STREQ("TavTriMesh", kTree->GetChild(1)->GetText(0));

    SmartPointer<GlossMap> spkGloss = new GlossMap;
    spkGloss->TextureUnit() = 2;
    spkGloss->SetObjects(MakeObjectsNode());
    spkGloss->SetAlphaState(new AlphaState);
    kTree.reset(spkGloss->PrintTree());
    // A gloss map's texture unit is its first text after the type.
    EXPECT_STREQ("texture unit = 2", kTree->GetText(1));
    // Node's tree, then the objects node and the alpha state.
    EXPECT_EQ(3, kTree->GetChildCount());

    SmartPointer<BumpMap> spkBump = new BumpMap;
    spkBump->Modulated() = true;
    kTree.reset(spkBump->PrintTree());
    // With no link set, a bump map's only child is Node's tree.
    EXPECT_STREQ("modulated = true", kTree->GetText(1));
    EXPECT_EQ(1, kTree->GetChildCount());
}

namespace
{

// A mesh with normals +Z, colours all 0.25 and the given texture
// coordinates; the last vertex is used by no triangle.
SmartPointer<TriMesh> MakeBumpMesh (std::vector<Vector3> kVertices,
    std::vector<Vector2> kCoordinates, std::vector<int> kIndices)
{
    // An extra vertex that no triangle uses, to show what the encoding writes to unused vertices.
    kVertices.push_back(Vector3(9.0f, 9.0f, 0.0f));
    kCoordinates.push_back(Vector2(0.0f, 0.0f));
    // The count includes that extra vertex; the triangle count is the index count over 3, two for
    // the square.
    int iQuantity = (int)kVertices.size();
    Vector3* akVertex = new Vector3[iQuantity];
    Vector3* akNormal = new Vector3[iQuantity];
    ColorRGB* akColor = new ColorRGB[iQuantity];
    Vector2* akUV = new Vector2[iQuantity];
    for (int i = 0; i < iQuantity; i++)
    {
        akVertex[i] = kVertices[i];
        akNormal[i] = Vector3::UNIT_Z;
        akColor[i] = ColorRGB(0.25f, 0.25f, 0.25f);
        akUV[i] = kCoordinates[i];
    }
    int* aiIndex = new int[kIndices.size()];
    std::copy(kIndices.begin(), kIndices.end(), aiIndex);
    return new TriMesh(iQuantity, akVertex, akNormal, akColor, akUV,
        (int)kIndices.size() / 3, aiIndex);
}

// The unit square with u along x and v along y.
SmartPointer<TriMesh> MakeBumpSquare ()
{
    // Corners counter-clockwise from the origin, each with its own position as (u, v), split into
    // triangles 0-1-2 and 0-2-3.
    return MakeBumpMesh({ Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f),
        Vector3(1.0f, 1.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f) },
        { Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(1.0f, 1.0f), Vector2(0.0f, 1.0f) },
        { 0, 1, 2, 0, 2, 3 });
}

// The colour MakeBumpMesh gives every vertex; an expected value equal to it means the encoding did
// not write there.
const ColorRGB gs_kUntouched(0.25f, 0.25f, 0.25f);
// A unit vector v is encoded as 0.5 + 0.5 * v per channel, so +Z, the normal, gives (0.5, 0.5, 1).
const ColorRGB gs_kAlongNormal(0.5f, 0.5f, 1.0f);

}

TEST(BumpMap, EncodesTheLightInEachVertexTangentFrame)
{
    struct Case
    {
        const char* acLabel;
        std::function<SmartPointer<TriMesh>()> oMesh;
        std::function<SmartPointer<Light>()> oLight;
        // Vertex index and its expected colour.
        std::vector<std::pair<int, ColorRGB>> kExpected;
    };
    // A directional light's direction is where the light travels, and the encoded vector points
    // back toward it. A light along -X gives +X in the tangent frame, (1, 0.5, 0.5); one along -Y
    // gives a y component of -1, so green is 0.5 + 0.5 * -1 = 0.
    const Case akCases[] = {
        { "an ambient light changes nothing", MakeBumpSquare,
            [] { return SmartPointer<Light>(new AmbientLight); },
            { { 0, gs_kUntouched }, { 2, gs_kUntouched }, { 4, gs_kUntouched } } },
        { "a light along the normal; the unused vertex is cleared", MakeBumpSquare,
            [] { return SmartPointer<Light>(MakeLightFrom(-Vector3::UNIT_Z)); },
            { { 0, gs_kAlongNormal }, { 1, gs_kAlongNormal }, { 2, gs_kAlongNormal },
              { 3, gs_kAlongNormal }, { 4, ColorRGB::BLACK } } },
        { "a light along the tangent", MakeBumpSquare,
            [] { return SmartPointer<Light>(MakeLightFrom(-Vector3::UNIT_X)); },
            { { 0, ColorRGB(1.0f, 0.5f, 0.5f) }, { 3, ColorRGB(1.0f, 0.5f, 0.5f) } } },
        { "a light along the binormal lands on the negated row", MakeBumpSquare,
            [] { return SmartPointer<Light>(MakeLightFrom(-Vector3::UNIT_Y)); },
            { { 0, ColorRGB(0.5f, 0.0f, 0.5f) }, { 2, ColorRGB(0.5f, 0.0f, 0.5f) } } },
        { "texture coordinates that do not vary", [] {
            // Texture coordinates that are all equal give no tangent, and the expected (0, 0, 1)
            // differs from the along-normal (0.5, 0.5, 1).
            return MakeBumpMesh({ Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f),
                Vector3(0.0f, 1.0f, 0.0f) }, { Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
                Vector2(0.5f, 0.5f) }, { 0, 1, 2 }); },
            [] { return SmartPointer<Light>(MakeLightFrom(-Vector3::UNIT_Z)); },
            { { 0, ColorRGB(0.0f, 0.0f, 1.0f) }, { 2, ColorRGB(0.0f, 0.0f, 1.0f) } } },
        // Vertex 0 is in both triangles; the second one's texture
        // coordinates run the other way along x.
        { "a shared vertex takes the first triangle's frame", [] {
            // Vertex 3 is only in the second triangle, where u grows toward -x, so its tangent is
            // -X. The light's +X direction has component -1 there, which gives red 0; vertex 0
            // keeps the first triangle's +X tangent.
            return MakeBumpMesh({ Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f),
                Vector3(0.0f, 1.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f),
                Vector3(0.0f, -1.0f, 0.0f) }, { Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f),
                Vector2(0.0f, 1.0f), Vector2(1.0f, 0.0f), Vector2(0.0f, 1.0f) },
                { 0, 1, 2, 0, 3, 4 }); },
            [] { return SmartPointer<Light>(MakeLightFrom(-Vector3::UNIT_X)); },
            { { 0, ColorRGB(1.0f, 0.5f, 0.5f) }, { 3, ColorRGB(0.0f, 0.5f, 0.5f) } } },
        // The mesh is turned a quarter about z, moved and doubled; the light
        // stands 5 units above the corner at its origin.
        { "a point light is brought into model space", [] {
            // Vertex 0, at the model origin, lands at (10, 0, 0) in the world, 5 below the light.
            // A quarter turn about z leaves z alone, so the direction in model space is +Z, along
            // the normal.
            SmartPointer<TriMesh> spkMesh = MakeBumpSquare();
            spkMesh->WorldRotate() = Matrix3(Vector3::UNIT_Z, (float)Math::HALF_PI);
            spkMesh->WorldTranslate() = Vector3(10.0f, 0.0f, 0.0f);
            spkMesh->WorldScale() = 2.0f;
            return spkMesh; },
            [] {
                PointLight* pkLight = new PointLight;
                pkLight->Location() = Vector3(10.0f, 0.0f, 5.0f);
                return SmartPointer<Light>(pkLight); },
            { { 0, gs_kAlongNormal } } },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acLabel);
        SmartPointer<TriMesh> spkMesh = rkCase.oMesh();
        SmartPointer<BumpMap> spkBump = new BumpMap;
        spkBump->SetLight(rkCase.oLight());
        // The encoding is written into the mesh's own colour array, which the loop reads back per
        // vertex.
        spkBump->EncodeLightVectors(spkMesh);
        for (const std::pair<int, ColorRGB>& rkExpected : rkCase.kExpected)
        {
            // Each channel must match within 1e-5.
            const ColorRGB& rkHave = spkMesh->Colors()[rkExpected.first];
            for (int i = 0; i < 3; i++)
                EXPECT_NEAR(rkExpected.second[i], rkHave[i], 1e-5f) << "vertex " << rkExpected.first;
        }
    }
}

TEST(BumpMap, LeavesMeshesWithoutWhatTheFrameNeedsAlone)
{
    SmartPointer<BumpMap> spkBump = new BumpMap;
    SmartPointer<TriMesh> spkMesh = MakeBumpSquare();
    // Without a light nothing is written.
    spkBump->EncodeLightVectors(spkMesh);
    EXPECT_EQ(gs_kUntouched, spkMesh->Colors()[0]);

    spkBump->SetLight(MakeLightFrom(-Vector3::UNIT_Z));
    // The data is reset with no normals, keeping the vertices, colours and first texture
    // coordinates.
    spkMesh->Geometry::ResetData(spkMesh->VertexQuantity(), spkMesh->Vertices(), nullptr,
        spkMesh->Colors(), spkMesh->Textures0(), nullptr, nullptr, nullptr, nullptr);
    // Without normals the frame cannot be built, so the colours stay as they were.
    spkBump->EncodeLightVectors(spkMesh);
    EXPECT_EQ(gs_kUntouched, spkMesh->Colors()[0]);
    // A null mesh is accepted; the test only needs the call to return.
    spkBump->EncodeLightVectors(nullptr);
}

// Stream samples: every link set, shared objects among the links, and the
// empty nodes.

ZYL_STREAM_SAMPLE("TavBumpMap", "every link, the light also the extra object", [] {
    // The light also serves as the extra object, so one object sits under two links of the same
    // record.
    SmartPointer<BumpMap> spkBump = new BumpMap;
    spkBump->SetObjects(MakeObjectsNode());
    SmartPointer<DirectionalLight> spkLight = new DirectionalLight;
    spkBump->SetLight(spkLight);
    spkBump->SetExtraObject(spkLight);
    spkBump->SetTextureState(new TextureState);
    spkBump->SetModulatedTextureState(new TextureState);
    spkBump->SetAlphaState(new AlphaState);
    spkBump->Modulated() = true;
    return SmartPointer<Object>(spkBump);
})

ZYL_STREAM_SAMPLE("TavBumpMap", "no links", [] {
    // Every link is left null.
    return SmartPointer<Object>(new BumpMap);
})

ZYL_STREAM_SAMPLE("TavGlossMap", "every link", [] {
    SmartPointer<GlossMap> spkGloss = new GlossMap;
    spkGloss->SetObjects(MakeObjectsNode());
    spkGloss->SetTextureState(new TextureState);
    spkGloss->SetAlphaState(new AlphaState);
    spkGloss->TextureUnit() = 3;
    return SmartPointer<Object>(spkGloss);
})

ZYL_STREAM_SAMPLE("TavPlanarReflection", "object and mirror", [] {
    // Both the object and the mirror are set, with every plane field away from its default.
    SmartPointer<PlanarReflection> spkReflection = new PlanarReflection;
    spkReflection->SetObject(MakeObjectsNode());
    spkReflection->SetPlane(MakeTriangleMesh());
    spkReflection->Normal() = Vector3::UNIT_Y;
    spkReflection->PointOnPlane() = Vector3(0.0f, -1.0f, 0.0f);
    spkReflection->StencilValue() = 7;
    spkReflection->Reflectance() = 0.25f;
    return SmartPointer<Object>(spkReflection);
})

ZYL_STREAM_SAMPLE("TavPlanarReflection", "mirror only", [] {
    SmartPointer<PlanarReflection> spkReflection = new PlanarReflection;
    spkReflection->SetPlane(MakeTriangleMesh());
    return SmartPointer<Object>(spkReflection);
})

ZYL_STREAM_SAMPLE("TavPlanarShadow", "caster, receiver and light", [] {
    SmartPointer<PlanarShadow> spkShadow = new PlanarShadow;
    spkShadow->SetCaster(MakeTriangleMesh());
    spkShadow->SetPlane(MakeTriangleMesh());
    PointLight* pkLight = new PointLight;
    pkLight->Location() = Vector3(0.0f, 10.0f, 0.0f);
    spkShadow->SetLight(pkLight);
    spkShadow->Normal() = Vector3::UNIT_Y;
    spkShadow->StencilValue() = 1;
    return SmartPointer<Object>(spkShadow);
})

namespace
{

// The Object, Spatial and Node parts of an effect node's record.
void EffectHead (StreamBytes& rkBytes, const char* acType, int iLinkID,
    std::initializer_list<int> kChildren)
{
    // The object part, the Spatial part and the Node part's children, in the order a node record
    // is read.
    rkBytes.ObjectPart(acType, iLinkID);
    SpatialPart(rkBytes);
    // The child count written is the list's size, so an empty list gives a node with no children.
    rkBytes.Int(1).Int((int)kChildren.size());
    for (int iChild : kChildren)
        rkBytes.Int(iChild);
}

// Link IDs in the class's link order; 0 leaves a link unset.
void Links (StreamBytes& rkBytes, std::initializer_list<int> kLinks)
{
    for (int iLink : kLinks)
        rkBytes.Int(iLink);
}

// Six links follow. Going by the cases below, objects come first, the extra object second and the
// light fifth. The byte before them loads as Modulated() being true.
void BumpMapRecord (StreamBytes& rkBytes, int iLinkID, std::initializer_list<int> kChildren,
    std::initializer_list<int> kLinks)
{
    EffectHead(rkBytes, "TavBumpMap", iLinkID, kChildren);
    rkBytes.Byte(1);
    Links(rkBytes, kLinks);
}

// Three links follow, with the objects first and the texture state second.
void GlossMapRecord (StreamBytes& rkBytes, int iLinkID, std::initializer_list<int> kChildren,
    std::initializer_list<int> kLinks)
{
    EffectHead(rkBytes, "TavGlossMap", iLinkID, kChildren);
    rkBytes.Int(1);
    Links(rkBytes, kLinks);
}

// Normal +Y through the origin, stencil value 1.
void PlaneFields (StreamBytes& rkBytes)
{
    rkBytes.Float(0.0f).Float(1.0f).Float(0.0f).Float(0.0f).Float(0.0f).Float(0.0f).Int(1);
}

// Plane fields, a reflectance that loads as 0.5, then the links: the reflected object, then the
// mirror.
void ReflectionRecord (StreamBytes& rkBytes, int iLinkID,
    std::initializer_list<int> kChildren, std::initializer_list<int> kLinks)
{
    EffectHead(rkBytes, "TavPlanarReflection", iLinkID, kChildren);
    PlaneFields(rkBytes);
    rkBytes.Float(0.5f);
    Links(rkBytes, kLinks);
}

// Three links follow, with the caster first and the light third.
void ShadowRecord (StreamBytes& rkBytes, int iLinkID, std::initializer_list<int> kChildren,
    std::initializer_list<int> kLinks)
{
    EffectHead(rkBytes, "TavPlanarShadow", iLinkID, kChildren);
    PlaneFields(rkBytes);
    Links(rkBytes, kLinks);
}

// A small mesh record under the given link ID.
void Mesh (StreamBytes& rkBytes, int iLinkID)
{
    TriMeshRecord(rkBytes, iLinkID, 3, { 0, 1, 2 });
}

}

namespace
{

// A run of iObjects objects: a chain of iNodes nodes (link IDs 1 to
// iNodes, each the child of the one before), then bump maps, each holding
// the next as its extra object, the first of them the last node's child.
// The records come from the top down, or from the far end up.
StreamBytes HeldRun (int iObjects, int iNodes, bool bFarEndFirst)
{
    // Every run has the single top-level object 1 and iObjects records.
    StreamBytes kBytes;
    kBytes.Header().Top({ 1 }, iObjects);
    for (int i = 0; i < iObjects; i++)
    {
        // With 4 objects, 2 nodes and far end first, the records are written as IDs 4, 3, 2, 1.
        // Map 4 has no extra object, map 3 holds 4, node 2 has child 3 and node 1 has child 2.
        int iID = bFarEndFirst ? iObjects - i : i + 1;
        int iNext = iID < iObjects ? iID + 1 : 0;
        // The first iNodes IDs are nodes, each with the next ID as its child; the rest are bump
        // maps linking the next through their extra-object slot.
        if (iID <= iNodes)
            NodeRecord(kBytes, iID, 1, { iNext });
        else
            BumpMapRecord(kBytes, iID, {}, { 0, iNext, 0, 0, 0, 0 });
    }
    return kBytes;
}

}

TEST(EffectNodeStream, HeldChainsUpToTheBoundLoadAndLongerOnesAreRefused)
{
    // The longest chains here are ten times the bound: checking each link
    // over all it reaches, or releasing the chain from inside its links,
    // would overflow the small stack. Below a tree, a chain continues the
    // run that comes down the tree.
    const int iBound = Node::MAX_STREAM_DEPTH;
    Watchdog kWatchdog("loading chains of bump maps", std::chrono::seconds(60));
    // Either a bare chain of maps, or one that continues under a chain of nodes half the bound
    // long.
    for (int iNodes : { 0, iBound / 2 })
    {
        for (bool bFarEndFirst : { false, true })
        {
            SCOPED_TRACE(std::to_string(iNodes) + " nodes above, "
                + (bFarEndFirst ? "far end first" : "top first"));
            int iLive = Object::ms_iLiveObjects;
            // A run of exactly the bound must load in either record order.
            StreamBytes kBound = HeldRun(iBound, iNodes, bFarEndFirst);
            SmartPointer<Object> spkTop;
            {
                Stream kStream;
                ASSERT_TRUE(kStream.Load(kBound.Data(), kBound.Size())) << kStream.GetError();
                // The stream lives only in this block, so once the block ends the top alone holds
                // the run.
                spkTop = kStream.GetObjectAt(0);
            }
            // The top alone holds the run now; it saves from the top down.
            EXPECT_EQ(HeldRun(iBound, iNodes, false).Bytes(), SaveToBytes({ spkTop }));
            spkTop = nullptr;
            // Releasing the top frees the whole run.
            EXPECT_EQ(iLive, Object::ms_iLiveObjects);

            // One past the bound and ten times it must both be refused on the small stack with an
            // error message, leaving no object alive.
            for (int iObjects : { iBound + 1, 10 * iBound })
            {
                StreamBytes kLonger = HeldRun(iObjects, iNodes, bFarEndFirst);
                OnSmallStack([&kLonger] {
                    Stream kStream;
                    EXPECT_FALSE(kStream.Load(kLonger.Data(), kLonger.Size()));
                    EXPECT_FALSE(kStream.GetError().empty());
                });
                EXPECT_EQ(iLive, Object::ms_iLiveObjects) << iObjects;
            }
        }
    }
}

TEST(EffectNodeStream, LoadedNodesHoldTheirObjects)
{
    StreamBytes kBytes;
    // Top-level objects 1 and 3 out of five. Bump map 1 has node 2 as child and objects;
    // reflection 3 has mesh 4 as child and object, and mesh 5 as mirror, which is no child.
    kBytes.Header().Top({ 1, 3 }, 5);
    BumpMapRecord(kBytes, 1, { 2 }, { 2, 0, 0, 0, 0, 0 });
    NodeRecord(kBytes, 2, 1, {});
    ReflectionRecord(kBytes, 3, { 4 }, { 4, 5 });
    Mesh(kBytes, 4);
    Mesh(kBytes, 5);
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
    BumpMap* pkBump = DynamicCast<BumpMap>(kStream.GetObjectAt(0));
    PlanarReflection* pkReflection = DynamicCast<PlanarReflection>(kStream.GetObjectAt(1));
    ASSERT_TRUE(pkBump && pkReflection);
    ASSERT_TRUE(pkBump->GetObjects() && pkReflection->GetObject() && pkReflection->GetPlane());
    EXPECT_TRUE(pkBump->Modulated());
    // Loading puts the hold on the held objects, as the setters do.
    EXPECT_TRUE(pkBump->GetObjects()->ForceCull());
    EXPECT_TRUE(pkReflection->GetObject()->ForceCull());
    EXPECT_TRUE(pkReflection->GetPlane()->ForceCull());
    // The reflectance written by ReflectionRecord comes back.
    EXPECT_EQ(0.5f, pkReflection->Reflectance());
}

TEST(EffectNodeStream, StrayWrongOrCyclicLinksFailCleanly)
{
    struct Case
    {
        const char* acLabel;
        std::function<void(StreamBytes&)> oWrite;
    };
    // Each case breaks one rule: a held object that is not a child, a link to the wrong class, or
    // an extra-object link that leads back to the map. The cycles run through the map itself, its
    // parent, its grandparent or a second map, with the map's record written both before and after
    // its parents.
    const Case akCases[] = {
        { "bump map objects that are not its child", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            BumpMapRecord(rkBytes, 1, {}, { 2, 0, 0, 0, 0, 0 });
            NodeRecord(rkBytes, 2, 1, {}); } },
        { "bump map objects that are a mesh", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            BumpMapRecord(rkBytes, 1, { 2 }, { 2, 0, 0, 0, 0, 0 });
            Mesh(rkBytes, 2); } },
        { "a bump map that is its own extra object", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 1);
            BumpMapRecord(rkBytes, 1, {}, { 0, 1, 0, 0, 0, 0 }); } },
        { "a bump map whose extra object is its parent", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 2 }, 2);
            NodeRecord(rkBytes, 2, 1, { 1 });
            BumpMapRecord(rkBytes, 1, {}, { 0, 2, 0, 0, 0, 0 }); } },
        { "a bump map holding its parent, linked before it", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 2 }, 2);
            BumpMapRecord(rkBytes, 1, {}, { 0, 2, 0, 0, 0, 0 });
            NodeRecord(rkBytes, 2, 1, { 1 }); } },
        { "a bump map holding its grandparent, linked before it", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 3 }, 3);
            BumpMapRecord(rkBytes, 1, {}, { 0, 3, 0, 0, 0, 0 });
            NodeRecord(rkBytes, 2, 1, { 1 });
            NodeRecord(rkBytes, 3, 1, { 2 }); } },
        { "two bump maps that are each other's extra object", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            BumpMapRecord(rkBytes, 1, {}, { 0, 2, 0, 0, 0, 0 });
            BumpMapRecord(rkBytes, 2, {}, { 0, 1, 0, 0, 0, 0 }); } },
        { "a bump map light that is a mesh", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            BumpMapRecord(rkBytes, 1, {}, { 0, 0, 0, 0, 2, 0 });
            Mesh(rkBytes, 2); } },
        { "gloss map objects that are not its child", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1, 2 }, 2);
            GlossMapRecord(rkBytes, 1, {}, { 2, 0, 0 });
            NodeRecord(rkBytes, 2, 1, {}); } },
        { "a gloss map texture state that is a node", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            GlossMapRecord(rkBytes, 1, {}, { 0, 2, 0 });
            NodeRecord(rkBytes, 2, 1, {}); } },
        { "a reflected object that is not its child", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 3);
            ReflectionRecord(rkBytes, 1, {}, { 2, 3 });
            Mesh(rkBytes, 2);
            Mesh(rkBytes, 3); } },
        { "a mirror that is a node", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            ReflectionRecord(rkBytes, 1, {}, { 0, 2 });
            NodeRecord(rkBytes, 2, 1, {}); } },
        { "a shadow caster that is not its child", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 2);
            ShadowRecord(rkBytes, 1, {}, { 2, 0, 0 });
            Mesh(rkBytes, 2); } },
        { "a shadow light that is a mesh", [] (StreamBytes& rkBytes) {
            rkBytes.Top({ 1 }, 3);
            ShadowRecord(rkBytes, 1, { 2 }, { 2, 0, 3 });
            Mesh(rkBytes, 2);
            Mesh(rkBytes, 3); } },
    };
    // Each writer begins with Top, so the header goes in first.
    for (const Case& rkCase : akCases)
    {
        StreamBytes kBytes;
        kBytes.Header();
        rkCase.oWrite(kBytes);
        // Every case must fail to load in LoadsCleanly's sense.
        EXPECT_FALSE(LoadsCleanly(kBytes)) << rkCase.acLabel;
    }
}
