#ifndef ZYLLIGHTSTATE_H
#define ZYLLIGHTSTATE_H

#include "ZylLight.h"
#include "ZylRenderState.h"

namespace Zyl
{

// Up to eight lights. The lights of every state on the path from the root
// to a geometry accumulate, root first. The lights always fill slots 0 to
// n-1 with no gap and no light twice: the renderer walks the first n slots.
class LightState : public RenderState
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    static constexpr int MAX_LIGHTS = 8;

    // Eight empty slots.
    LightState ();
    virtual ~LightState ();

    virtual StateKind GetStateKind () const override { return LIGHT; }
    // A new state with the distinct lights of the whole row, root first,
    // the first eight only.
    virtual RenderState* SelectFromStack (int iDepth,
        RenderState* const* apkEntry) const override;
    virtual bool IsSelectionOf (int iDepth, RenderState* const* apkEntry) const override;

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;

    // The slot that now holds the light, or MAX_LIGHTS when it was refused:
    // a null light, a light already held, or no empty slot.
    int AttachLight (Light* pkLight);
    void DetachAllLights ();
    int GetLightQuantity () const;
    // Null for an empty slot and for a slot outside 0 .. MAX_LIGHTS - 1.
    Light* GetLight (int i) const;

protected:
    bool HoldsLight (const Light* pkLight) const;
    // The lights the row combines into, in slot order, as AttachLight takes
    // them one by one into an empty state; returns how many.
    static int CombineRow (int iDepth, RenderState* const* apkEntry, Light* apkLight[MAX_LIGHTS]);

    SmartPointer<Light> m_aspkLight[MAX_LIGHTS];
    // Made by SelectFromStack.
    bool m_bSelection;
};

}

#endif
