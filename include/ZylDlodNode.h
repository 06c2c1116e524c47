#ifndef ZYLDLODNODE_H
#define ZYLDLODNODE_H

#include "ZylSwitchNode.h"
#include <vector>

namespace Zyl
{

class Camera;

// A switch node that picks its active child at draw time by the distance
// from the camera to a level-of-detail centre: each child slot owns a band
// [near, far) of model distances, and the first band holding the distance
// wins. The node and its children are brought up to date by the update
// pass like any node's, so that its bound covers them all for culling; the
// draw measures the distance from the world transform of that pass.
//
// The band arrays keep one entry per child slot; when the slot array grows,
// the new slots' bands are [0, 0), which holds no distance.
class DlodNode : public SwitchNode
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    DlodNode (int iQuantity, int iGrowBy);
    virtual ~DlodNode ();

    virtual void Draw (Renderer& rkRenderer) override;

    // Makes the first child whose band holds the camera's distance the
    // active one (none when no band does).
    void ChooseChildByDistance (const Camera& rkCamera);

    Vector3& ModelLodCenter () { return m_kModelLodCenter; }
    const Vector3& ModelLodCenter () const { return m_kModelLodCenter; }
    const Vector3& WorldLodCenter () const { return m_kWorldLodCenter; }

    // The band of slot i; 0 for a slot without one. The setters refuse
    // (false) an index outside the child slots.
    float ModelMinDist (int i) const { return BandEntry(m_afModelMinDist, i); }
    float ModelMaxDist (int i) const { return BandEntry(m_afModelMaxDist, i); }
    bool SetModelMinDist (int i, float fDistance);
    bool SetModelMaxDist (int i, float fDistance);
    // The squared world ends of slot i's band at the last choice.
    float WorldMinDistSqr (int i) const { return BandEntry(m_afWorldMinDistSqr, i); }
    float WorldMaxDistSqr (int i) const { return BandEntry(m_afWorldMaxDistSqr, i); }

protected:
    // Brings the four band arrays to one entry per child slot.
    void MatchSlotCount ();
    bool SetBandEntry (std::vector<float>& rafBand, int i, float fValue);
    static float BandEntry (const std::vector<float>& rafBand, int i);
    // Writes one entry per child slot; slots the array has not reached yet
    // carry 0.
    void SaveBand (Stream& rkStream, const std::vector<float>& rafBand) const;
    // Reads a band whose count must be the slot count.
    void LoadBand (Stream& rkStream, std::vector<float>& rafBand);

    Vector3 m_kModelLodCenter;
    Vector3 m_kWorldLodCenter;
    std::vector<float> m_afModelMinDist;
    std::vector<float> m_afModelMaxDist;
    std::vector<float> m_afWorldMinDistSqr;
    std::vector<float> m_afWorldMaxDistSqr;
};

}

#endif
