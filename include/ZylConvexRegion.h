#ifndef ZYLCONVEXREGION_H
#define ZYLCONVEXREGION_H

#include "ZylBspNode.h"
#include "ZylPortal.h"
#include <vector>

namespace Zyl
{

// A convex cell of space: its children are the cell's contents, drawn
// through the culling planes of the portals by which the cell is seen, and
// it holds the portals that lead out of it. As a leaf of a region manager's
// tree it keeps its slots 0 and 2 empty.
class ConvexRegion : public BspNode
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    // The most regions drawn one inside the other through portals: the
    // draw recurses through them, and a stream must not choose the depth. A
    // load counts a run through portals only as far as the draw can follow
    // it this deep (Stream::MAX_LINK_RUN).
    static constexpr int MAX_DRAW_DEPTH = 64;

    ConvexRegion ();
    virtual ~ConvexRegion ();

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;

    // The regions seen through the portals first, then the contents. A
    // region already being drawn (reached again through a cycle of
    // portals) draws nothing.
    virtual void Draw (Renderer& rkRenderer) override;
    // The contents, then the portals' world polygons; a region's own plane
    // is not used while it is a leaf.
    virtual void UpdateWorldTransform (float fTime) override;

    // Appends a portal leading out of this region; its index, or -1 for
    // null.
    int AddPortal (Portal* pkPortal);
    int GetPortalQuantity () const { return (int)m_kPortals.size(); }
    // The portal at index i; null outside the array.
    Portal* GetPortal (int i) const;

    bool Visited () const { return m_bVisited; }

private:
    friend class Portal;

    void AddIncoming (Portal* pkPortal);
    void RemoveIncoming (Portal* pkPortal);

    // Entries may be empty (from a stream).
    std::vector<SmartPointer<Portal>> m_kPortals;
    bool m_bVisited;
    // The first of the portals that lead into this region, told when it
    // goes. The list runs through the portals themselves, so that a portal
    // joins and leaves it at once and without allocating, however many
    // lead here.
    Portal* m_pkFirstIncoming;

    // Regions being drawn one inside the other at the moment.
    static int ms_iDrawDepth;
};

}

#endif
