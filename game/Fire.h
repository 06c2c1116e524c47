#ifndef FIRE_H
#define FIRE_H

#include "ChildSlot.h"
#include "SceneItem.h"
#include "ZylBillboardNode.h"
#include <memory>
#include <vector>

namespace Zyl
{

class Burnable;
class SmokeColumn;
class Terrain;

// One burning fire: an animated billboard with its column of smoke. It
// burns its target tree one step per spread pass and lights fires on the
// nearest reachable trees.
class Fire : public SceneItem
{
public:
    static constexpr int FRAME_QUANTITY = 14;
    // Seconds each animation frame shows.
    static constexpr double FRAME_DURATION = 0.08;
    // Trees within this horizontal distance are candidates for a new fire.
    static constexpr double SPREAD_RADIUS = 50.0;
    // The most candidates one spread step considers.
    static constexpr int SPREAD_CANDIDATES = 50;
    // A burning fire lights a new one on every this many burn steps.
    static constexpr int BURNS_PER_NEW_FIRE = 4;

    // Builds the frame billboards and the smoke at the position; starts on
    // a random frame, with no target and not attached.
    explicit Fire (const Vector3& rkPosition);
    // Releases the target if one is still set (the fire manager clears it
    // first on every path of play).
    virtual ~Fire ();

    virtual Vector3* GetPosition () override;
    virtual void SetPosition (const Vector3& rkPosition) override;

    // Moves the smoke; advances the animation by at most one frame.
    virtual void Update (double dDt) override;

    virtual void Detach (SmartPointer<Node> spkParent) override;
    virtual void AttachNew (SmartPointer<Node> spkParent, SmartPointer<Camera> spkCamera) override;
    virtual void Attach (SmartPointer<Node> spkParent, SmartPointer<Camera> spkCamera) override;

    // Unmarks the target tree and forgets it; nothing without a target.
    virtual void ReleaseTarget ();
    // Marks the tree as burning under this fire and takes it as target.
    virtual void SetTarget (Burnable* pkTree);
    // One spread step: burns the target, and may append a new fire on the
    // nearest reachable tree to pkBorn. False when the fire has nothing
    // left to burn (the caller retires it).
    virtual bool Spread (Terrain* pkTerrain, std::vector<Fire*>* pkBorn, bool bStep);

    int FrameIndex () const { return m_iFrameIndex; }
    double FrameTime () const { return m_dFrameTime; }
    int BurnCount () const { return m_iBurnCount; }
    Burnable* Target () const { return m_pkTarget; }
    // The frame billboard now in the parent, or null when detached.
    BillboardNode* CurrentFrame () const { return m_spkCurrentFrame; }
    // The billboard of frame i, 0..13; null for any other i.
    BillboardNode* GetFrame (int i) const;
    SmokeColumn* Smoke () const { return m_pkSmoke.get(); }

private:
    // The tree the next fire goes to, or null: the nearest unburnt tree
    // without a fire and without water on the way.
    Burnable* ChooseNextTree (Terrain* pkTerrain) const;

    SmartPointer<BillboardNode> m_spkCurrentFrame;
    ChildSlot m_kFrameSlot;
    SmartPointer<BillboardNode> m_aspkFrame[FRAME_QUANTITY];
    Vector3 m_kPosition;
    int m_iFrameIndex;
    double m_dFrameTime;
    int m_iBurnCount;
    Burnable* m_pkTarget;
    std::unique_ptr<SmokeColumn> m_pkSmoke;
};

}

#endif
