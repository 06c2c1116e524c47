/*
 * Builds the table of engine passes that follow object links and runs them over the top-level
 * objects of a loaded scene. GetRoots first drops repeated entries and any spatial that hangs
 * below another listed object, so each tree is walked once from its top. RunEveryPass then applies
 * every pass of GetEveryPass, in table order, to each root in turn. The name searches append to
 * one shared vector that the caller receives.
 */
#include "EveryPass.h"
#include "ZylPickRecord.h"
#include "ZylSpatial.h"
#include "ZylTextTree.h"
#include <unordered_map>
#include <unordered_set>

using namespace Zyl;

Camera* MakeFarAndWideCamera ()
{
    Camera* pkCamera = new Camera;
    // The frustum extents of 4 at the near distance of 1 give a half-angle of atan 4, about 76
    // degrees, on each side.
    pkCamera->SetFrustum(1.0f, 1.0e6f, -4.0f, 4.0f, 4.0f, -4.0f);
    pkCamera->SetFrame(Vector3::ZERO, Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z);
    return pkCamera;
}

const std::vector<Pass>& GetEveryPass ()
{
    // Built once, on the first call. Each lambda captures nothing, so it converts to the plain
    // function pointer m_oRun.
    static const std::vector<Pass> s_kPasses = {
        { "find", [] (Object* pkObject, Renderer&, const char* acName,
            std::vector<Object*>& rkFound) {
            if (Object* pkFirst = pkObject->FindByName(acName))
                rkFound.push_back(pkFirst);
        } },
        { "collect", [] (Object* pkObject, Renderer&, const char* acName,
            std::vector<Object*>& rkFound) {
            pkObject->CollectByName(acName, rkFound);
        } },
        { "print", [] (Object* pkObject, Renderer&, const char*, std::vector<Object*>&) {
            // PrintTree hands back a tree that the caller owns, so the pass frees it at once.
            delete pkObject->PrintTree();
        } },
        { "update", [] (Object* pkObject, Renderer&, const char*, std::vector<Object*>&) {
            if (Spatial* pkSpatial = DynamicCast<Spatial>(pkObject))
                pkSpatial->UpdateSpatial(0.5f, true);
        } },
        { "states", [] (Object* pkObject, Renderer&, const char*, std::vector<Object*>&) {
            if (Spatial* pkSpatial = DynamicCast<Spatial>(pkObject))
                pkSpatial->UpdateStates(nullptr);
        } },
        { "pick", [] (Object* pkObject, Renderer&, const char*, std::vector<Object*>&) {
            Spatial* pkSpatial = DynamicCast<Spatial>(pkObject);
            if (!pkSpatial)
                return;
            std::vector<PickRecord*> kPicks;
            // Each record the pick appends belongs to the caller and is freed right after.
            pkSpatial->PickRay(Vector3::ZERO, Vector3::UNIT_Z, kPicks);
            for (PickRecord* pkPick : kPicks)
                delete pkPick;
        } },
        { "draw", [] (Object* pkObject, Renderer& rkRenderer, const char*,
            std::vector<Object*>&) {
            if (Spatial* pkSpatial = DynamicCast<Spatial>(pkObject))
                rkRenderer.DrawScene(pkSpatial);
        } },
    };
    return s_kPasses;
}

std::vector<Object*> GetRoots (const std::vector<Object*>& rkTop)
{
    std::unordered_set<const Object*> kListed(rkTop.begin(), rkTop.end());
    // Whether a listed object is above the spatial, kept for each one met on
    // the way up, so that every node is climbed past once.
    std::unordered_map<const Spatial*, bool> kBelowListed;
    // Climbs from the spatial's parent until it meets a listed object or an ancestor whose answer
    // is already cached, then stores that answer for every spatial on the way. A later spatial in
    // the same chain therefore stops at the first cached node.
    auto oBelowListed = [&] (const Spatial* pkSpatial)
    {
        std::vector<const Spatial*> kWay(1, pkSpatial);
        bool bBelow = false;
        for (const Spatial* pkAbove = pkSpatial->Parent(); pkAbove; pkAbove = pkAbove->Parent())
        {
            auto kKnown = kBelowListed.find(pkAbove);
            if (kListed.count(pkAbove) || kKnown != kBelowListed.end())
            {
                // The short-circuit keeps kKnown from being read when only the listed test
                // matched, because kKnown may then be end().
                bBelow = kListed.count(pkAbove) || kKnown->second;
                break;
            }
            kWay.push_back(pkAbove);
        }
        for (const Spatial* pkOnWay : kWay)
            kBelowListed[pkOnWay] = bBelow;
        return bBelow;
    };

    std::vector<Object*> kRoots;
    std::unordered_set<const Object*> kTaken;
    for (Object* pkObject : rkTop)
    {
        const Spatial* pkSpatial = DynamicCast<Spatial>(pkObject);
        // For the list {A, B, A, C}, with A a parent of B and C a child of B, the result is {A}. B
        // and C each find a listed object above them, and the second A fails the insert. Objects
        // that are not spatials are dropped only when they repeat.
        if (kTaken.insert(pkObject).second && !(pkSpatial && oBelowListed(pkSpatial)))
            kRoots.push_back(pkObject);
    }
    return kRoots;
}

std::vector<Object*> RunEveryPass (const std::vector<Object*>& rkTop, Renderer& rkRenderer,
    const char* acName)
{
    std::vector<Object*> kFound;
    // kFound keeps growing across roots: root 1's find and collect results come before root 2's.
    for (Object* pkRoot : GetRoots(rkTop))
    {
        for (const Pass& rkPass : GetEveryPass())
            rkPass.m_oRun(pkRoot, rkRenderer, acName, kFound);
    }
    return kFound;
}
