#ifndef ZYLSWITCHNODE_H
#define ZYLSWITCHNODE_H

#include "ZylNode.h"

namespace Zyl
{

// A node that draws and picks one of its children only, the active one.
class SwitchNode : public Node
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    static constexpr int NO_ACTIVE_CHILD = -1;

    SwitchNode (int iQuantity, int iGrowBy);
    virtual ~SwitchNode ();

    virtual void PickRay (const Vector3& rkOrigin, const Vector3& rkDirection,
        std::vector<PickRecord*>& rkResults) override;
    virtual void Draw (Renderer& rkRenderer) override;

    // A slot index, or NO_ACTIVE_CHILD for none. Any other value is refused
    // (false) and the active child stays as it was, so that what is stored
    // can always be saved and loaded again.
    bool SetActiveChild (int iActiveChild);
    int ActiveChild () const { return m_iActiveChild; }

protected:
    // The active slot's child; null for none or an empty slot.
    SmartPointer<Spatial> GetActiveSpatial () const;

    int m_iActiveChild;
};

}

#endif
