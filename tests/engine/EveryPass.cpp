#include "EveryPass.h"
#include "ZylPickRecord.h"
#include "ZylSpatial.h"
#include "ZylTextTree.h"

using namespace Zyl;

Camera* MakeFarAndWideCamera ()
{
    Camera* pkCamera = new Camera;
    pkCamera->SetFrustum(1.0f, 1.0e6f, -4.0f, 4.0f, 4.0f, -4.0f);
    pkCamera->SetFrame(Vector3::ZERO, Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z);
    return pkCamera;
}

std::vector<Object*> RunEveryPass (const std::vector<Object*>& rkTop, Renderer& rkRenderer,
    const char* acName)
{
    std::vector<Object*> kFound;
    for (Object* pkObject : rkTop)
    {
        if (Object* pkFirst = pkObject->FindByName(acName))
            kFound.push_back(pkFirst);
        pkObject->CollectByName(acName, kFound);
        delete pkObject->PrintTree();
        Spatial* pkSpatial = DynamicCast<Spatial>(pkObject);
        if (!pkSpatial)
            continue;
        pkSpatial->UpdateSpatial(0.5f, true);
        pkSpatial->UpdateStates(nullptr);
        std::vector<PickRecord*> kPicks;
        pkSpatial->PickRay(Vector3::ZERO, Vector3::UNIT_Z, kPicks);
        for (PickRecord* pkPick : kPicks)
            delete pkPick;
        rkRenderer.DrawScene(pkSpatial);
    }
    return kFound;
}
