#ifndef TREE_H
#define TREE_H

#include "Burnable.h"
#include "ZylBillboardNode.h"
#include "ZylTextureState.h"

namespace Zyl
{

class Terrain;

// One billboard tree of the forest. It burns through the stages 0 (healthy)
// to 8 (burnt out), at most one stage for each spread pass under fire, and
// tells its terrain when it burns out.
class Tree : public Burnable
{
public:
    static constexpr int STAGE_QUANTITY = 9;
    static constexpr int BURNED_OUT_STAGE = STAGE_QUANTITY - 1;

    // The texture states of the nine stages are taken from billboards built
    // through the texture cache, so every tree shares the nine textures.
    // The terrain sets the position afterwards.
    explicit Tree (Terrain* pkTerrain);
    virtual ~Tree ();

    virtual Vector3* GetPosition () override;
    virtual void SetPosition (const Vector3& rkPosition) override;

    // Trees do not animate.
    virtual void Update (double dDt) override;

    virtual void Detach (SmartPointer<Node> spkParent) override;
    virtual void AttachNew (SmartPointer<Node> spkParent, SmartPointer<Camera> spkCamera) override;
    virtual void Attach (SmartPointer<Node> spkParent, SmartPointer<Camera> spkCamera) override;

    // Advances one stage when bStep differs from the flag seen at the last
    // advance and the tree is not burnt out.
    virtual void Burn (bool bStep) override;
    virtual bool IsBurnedOut () const override;

    // Stands the billboard up at the tree's foot and adds it to the parent;
    // nothing when it is already attached.
    void AttachBillboard (SmartPointer<Node> spkParent, SmartPointer<Camera> spkCamera);

    int Stage () const { return m_iStage; }
    bool BurnFlag () const { return m_bBurnFlag; }
    bool IsAttached () const { return m_bAttached; }
    BillboardNode* Billboard () const { return m_spkBillboard; }
    // The texture state of stage i, 0..8; null for any other i.
    TextureState* StageState (int i) const;

private:
    SmartPointer<BillboardNode> m_spkBillboard;
    bool m_bAttached;
    SmartPointer<TextureState> m_aspkStageState[STAGE_QUANTITY];
    Terrain* m_pkTerrain;
    Vector3 m_kPosition;
    int m_iStage;
    bool m_bBurnFlag;
};

}

#endif
