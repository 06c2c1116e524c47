#ifndef EVERYPASS_H
#define EVERYPASS_H

// Every pass of the engine that follows links, run as a program runs them
// over a scene it loaded; the run tests and the stream passes' fuzz target
// judge what they give. None of them needs a test framework.
#include "ZylCamera.h"
#include "ZylRenderer.h"
#include <cstddef>
#include <vector>

// Frames of a build with AddressSanitizer are larger: the stack a pass
// takes there is up to four times what it takes in a plain optimised build.
#if defined(__SANITIZE_ADDRESS__)
#define EVERYPASS_STACK_FACTOR 4
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EVERYPASS_STACK_FACTOR 4
#endif
#endif
#ifndef EVERYPASS_STACK_FACTOR
#define EVERYPASS_STACK_FACTOR 1
#endif

// The stack on which every pass over anything a stream loads finishes, as
// the README states: half as much again as the deepest scenes take
// (LinkRuns.h; tests/bench/stack_bench measures them).
constexpr size_t PASS_STACK = (size_t)768 * 1024 * EVERYPASS_STACK_FACTOR;

// At the origin looking along +Z (left +X, up +Y), seeing everything ahead
// within a million units over 150 degrees each way.
Zyl::Camera* MakeFarAndWideCamera ();

// One of the passes over one object; a search appends what it finds to
// rkFound.
struct Pass
{
    const char* m_acName;
    void (*m_oRun) (Zyl::Object* pkObject, Zyl::Renderer& rkRenderer, const char* acName,
        std::vector<Zyl::Object*>& rkFound);
};

// In the order a program runs them over an object: the name searches for
// the name (find, then collect), the print tree and, for a spatial, the
// geometric and render-state updates, a pick from the origin along +Z and
// a draw through the renderer.
const std::vector<Pass>& GetEveryPass ();

// The roots of what the list holds, in list order: each object of the list
// once, but for the spatials inside the tree of another (a node of the list
// above them). A stream's top-level list may name an object many times,
// four bytes an entry, and name every node of a chain; a program passes over
// what it loaded, not over each entry.
std::vector<Zyl::Object*> GetRoots (const std::vector<Zyl::Object*>& rkTop);

// Every pass over each root of the list (GetRoots) in turn. What the
// searches found, find's answers first.
std::vector<Zyl::Object*> RunEveryPass (const std::vector<Zyl::Object*>& rkTop,
    Zyl::Renderer& rkRenderer, const char* acName);

#endif
