#ifndef EVERYPASS_H
#define EVERYPASS_H

// Every pass of the engine that follows links, run as a program runs them
// over a scene it loaded; the run tests and the stream passes' fuzz target
// judge what they give. None of them needs a test framework.
#include "ZylCamera.h"
#include "ZylRenderer.h"
#include <vector>

// At the origin looking along +Z (left +X, up +Y), seeing everything ahead
// within a million units over 150 degrees each way.
Zyl::Camera* MakeFarAndWideCamera ();

// Over each object in turn: the name searches for the name (find and
// collect), the print tree and, for a spatial, the geometric and
// render-state updates, a pick from the origin along +Z and a draw through
// the renderer. What the searches found, find's answers first.
std::vector<Zyl::Object*> RunEveryPass (const std::vector<Zyl::Object*>& rkTop,
    Zyl::Renderer& rkRenderer, const char* acName);

#endif
