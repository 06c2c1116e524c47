// Loads arbitrary bytes as a stream and runs every pass over the roots of
// what loads (EveryPass), on a thread with a small stack, as a program would
// over a scene it loaded: the name searches (find and collect), the print
// tree, the updates, picking, a draw through a recording renderer whose
// camera sees far and wide, a save, its reload and a save of what
// reloaded, byte for byte the first, and the release. Inputs may be as large as
// scenes whose runs of links are longer than a stream may build, which the
// load takes only where the runs go through portals. Whatever loads must
// come through every pass and leave no engine object alive.
#include "EveryPass.h"
#include "RecordingRenderer.h"
#include "ZylFuzzStream.h"
#include <cstdint>

namespace
{

constexpr size_t MAX_INPUT = 1 << 20;

void LoadAndRunEveryPass (const uint8_t* pucData, size_t uiSize)
{
    Zyl::Stream kStream;
    if (!kStream.Load(reinterpret_cast<const char*>(pucData), (int)uiSize))
        return;
    std::vector<Zyl::Object*> kTop = ZylFuzz::TopLevel(kStream);
    // A name the input gives, so that the searches find something.
    const char* acName = kTop.empty() || !kTop[0]->GetName() ? "a" : kTop[0]->GetName();
    {
        RecordingRenderer kRenderer;
        kRenderer.SetCamera(MakeFarAndWideCamera());
        RunEveryPass(kTop, kRenderer, acName);
    }
    ZylFuzz::Check(ZylFuzz::SavesAndLoadsAgain(kTop));
}

}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* pucData, size_t uiSize)
{
    if (uiSize > MAX_INPUT)
        return 0;
    // The stack the engine's own run tests give every pass.
    static ZylFuzz::StackThread s_kSmallStack(PASS_STACK);
    int iLive = Zyl::Object::ms_iLiveObjects;
    s_kSmallStack.Run([&] { LoadAndRunEveryPass(pucData, uiSize); });
    ZylFuzz::Check(Zyl::Object::ms_iLiveObjects == iLive);
    return 0;
}
