#ifndef ZYLCONVEXREGION_H
#define ZYLCONVEXREGION_H

#include "ZylBspNode.h"
#include "ZylPortal.h"
#include <cstdint>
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
    // The most regions drawn one inside the other by one draw, through
    // portals or as contents: the draw recurses through them, and a stream
    // must not choose the depth. A load counts a run through portals only as
    // far as the draw can follow it this deep (Stream::MAX_LINK_RUN). The
    // bound is each draw's own (PortalDraw), whatever other threads draw.
    static constexpr int MAX_DRAW_DEPTH = 64;

    ConvexRegion ();
    virtual ~ConvexRegion ();

    virtual Object* FindByName (const char* acName) override;
    virtual void CollectByName (const char* acName, std::vector<Object*>& rkObjects) override;

    // The regions seen through the portals first, then the contents. A
    // region already being drawn (reached again through a cycle of
    // portals) draws nothing. Regions and portals are drawn by PortalDraw,
    // which says what may be drawn on several threads at once.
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
    friend class PortalDraw;

    void AddIncoming (Portal* pkPortal);
    void RemoveIncoming (Portal* pkPortal);

    // Entries may be empty (from a stream).
    std::vector<SmartPointer<Portal>> m_kPortals;
    // Set while the region is on the path of the draw under way.
    bool m_bVisited;
    // The stamp of the last draw that swept the region, and of the last
    // that counted the paths along which it entered the region, with their
    // count (PortalDraw).
    std::uint64_t m_uiSweepStamp;
    std::uint64_t m_uiPathStamp;
    int m_iPaths;
    // The first of the portals that lead into this region, told when it
    // goes. The list runs through the portals themselves, so that a portal
    // joins and leaves it at once and without allocating, however many
    // lead here.
    Portal* m_pkFirstIncoming;
};

}

#endif
