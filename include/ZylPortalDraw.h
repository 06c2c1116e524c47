#ifndef ZYLPORTALDRAW_H
#define ZYLPORTALDRAW_H

#include "ZylCamera.h"
#include "ZylSmartPointer.h"
#include <cstdint>
#include <vector>

namespace Zyl
{

class ConvexRegion;
class Renderer;

// What the regions and portals reached by one draw share: the view narrowed
// through the doorways of the path under way, the depth, the work done and
// the regions' marks. A region or portal drawn while no draw through its
// camera is under way on the thread begins one, which ends with that call;
// the regions and portals it reaches join it.
//
// The view through the doorways of a path is a cone from the eye: the
// camera's side planes cut by the planes through the eye and the edges of
// each doorway of the path. A doorway through which nothing of that view
// passes leads nowhere. While the camera has room for them, each doorway's
// planes are pushed on top of those of the doorways before it on the path,
// as they always were: an ordinary world is culled through every plane of
// every doorway of each path. The view itself is worked out only where it
// must be. A doorway lets some of the view through, far beyond what
// rounding could take away, where a ray lies clear inside its planes and
// those of the view before it: the ray found for the view before it, the
// one to the doorway's middle or to the middle of its part in that view,
// or, for the first doorway of a path, the camera's direction. Any other
// doorway has the view through the path worked out, as a cone kept by its
// edges (rays from the eye, each with the plane of the face to the next),
// from the last view kept, and the views through the doorways before it
// are kept on the way for the doorways beyond. A doorway that finds no
// room for its planes has the camera hold the planes of that view's faces
// in place of those of the path's doorways: however deep the path, it
// never runs out of planes to narrow the view by. Each face is a plane of
// the camera's frustum or of a doorway of the path, so the camera culls no
// more than it would through every plane of every doorway of the path.
//
// A draw's work is bounded by the size of the world it draws. Each region
// is drawn along at most MAX_PATHS_INTO_A_REGION paths, and once a draw has
// done MAX_PATH_WORK along paths (a unit for each region entered, each of
// its doorways and each vertex of a doorway looked through), along none.
// A region reached beyond that is drawn once more with every region
// reachable beyond it through open doorways in the camera's view, through
// the planes the camera held when the draw began, each region once, and
// all of them are skipped afterwards: what the draw shows through them can
// only grow. So each region's contents are drawn at most
// MAX_PATHS_INTO_A_REGION + 1 times, and the regions entered and doorways
// tried are at most the budget and a small multiple of the world's size.
// A doorway into a region that the draw would not enter (one on the path,
// one the depth bound keeps out, one drawn with all beyond it) is not
// looked through.
//
// A draw begun inside another, through another camera (a node that draws
// another world, or its own through a camera of its own), is one region
// deeper than the draw it is begun in: however such draws nest, along
// paths or not, they go no deeper than ConvexRegion::MAX_DRAW_DEPTH. Each
// draw counts its own paths into each region. The draws begun inside the
// outermost draw on the thread share one budget of MAX_PATH_WORK, which
// counts the regions they draw with all beyond them too, and a unit for
// each of them; one begun once it is spent draws nothing. So those draws,
// through however many windows into however many worlds, draw regions no
// more often than that budget allows, and each of them still under way
// when it is spent draws its world once more at most. The outermost draw
// keeps its own budget and draws what it would draw alone, but that it
// counts afresh the paths into a region that a draw begun inside it has
// entered.
//
// A draw is its thread's own: separate worlds may be drawn on separate
// threads at once, each through its own camera and renderer. One world is
// drawn by one thread at a time: the regions' marks are the world's. A draw
// that an exception ends leaves the marks, the depth and the camera's
// planes and mask as they were before it.
class PortalDraw
{
public:
    // The most paths along which one draw enters a region; one reached
    // along more (seen through many doorways of one room, or beyond rooms
    // whose paths multiply) is drawn with all beyond it through the
    // draw's first planes instead.
    static constexpr int MAX_PATHS_INTO_A_REGION = 16;
    // The most work one draw does along paths of doorways, in units of
    // regions entered, their doorways and the vertices of the doorways
    // looked through.
    static constexpr int MAX_PATH_WORK = 1 << 16;

    // Draws the region, on the path of the draw through the camera under
    // way on this thread, or as the first region of a new draw.
    static void DrawRegion (ConvexRegion& rkRegion, Renderer& rkRenderer, Camera& rkCamera);
    // Draws the region behind a doorway, the world polygon, through the view
    // narrowed to the doorway, when the camera sees the doorway.
    static void DrawThrough (int iQuantity, const Vector3* akDoorway, ConvexRegion& rkBehind,
        Renderer& rkRenderer, Camera& rkCamera);

    // A ray from the eye along an edge of the view, and the face of the
    // view from it to the next edge's ray. Faces that are the camera's own
    // side planes are held by the camera already.
    struct Edge
    {
        double m_adRay[3];
        Plane m_kFace;
        bool m_bCameraFace;
    };

private:
    class Step;
    class Narrowing;
    class SweepRun;

    explicit PortalDraw (Camera& rkCamera);
    ~PortalDraw ();
    PortalDraw (const PortalDraw&) = delete;
    PortalDraw& operator= (const PortalDraw&) = delete;

    static PortalDraw* Current (const Camera& rkCamera);
    static void Begin (ConvexRegion& rkRegion, Renderer& rkRenderer, Camera& rkCamera,
        int iQuantity, const Vector3* akDoorway);

    // False for a region on the path, one that the depth bound keeps out
    // and one this draw has swept: entering it would draw nothing.
    bool MayEnter (const ConvexRegion& rkRegion) const;
    void Enter (ConvexRegion& rkRegion, Renderer& rkRenderer);
    void Through (int iQuantity, const Vector3* akDoorway, ConvexRegion& rkBehind,
        Renderer& rkRenderer);
    // The count of the work of the draws begun inside this one: that of
    // this draw where it is begun inside another itself.
    std::uint64_t& NestedWork () { return m_pkOuter ? m_uiPathWork : m_uiNestedWork; }
    // Counts the region's entry along a path and the work it takes; false
    // where the region is to be swept instead.
    bool CountPath (ConvexRegion& rkRegion);
    // Draws the region and every region reachable beyond it that this draw
    // has not swept yet, each once.
    void Sweep (ConvexRegion& rkRegion, Renderer& rkRenderer);
    // Marks the region for the sweep; false where this draw has marked it
    // already.
    bool MarkForSweep (ConvexRegion& rkRegion);

    // The cone of the camera's side planes, worked out at the first doorway
    // that needs it; false where they bound no cone that a doorway could
    // cut (a degenerate frame or frustum): the draw then does not narrow
    // the view beyond the planes the camera has room for.
    bool ConeIsKept ();
    // Whether the ray is clear inside each of the camera's planes from the
    // first given on.
    bool IsClearInsidePlanes (const double* adRay, int iFirstPlane, int iQuantity) const;
    // Visits every plane of the view of the path through the narrowing
    // (none: the first view) until the visit returns false, and tells
    // whether none did: the planes it and the narrowings before it back to
    // the last view kept pushed, and that view's faces (the camera's side
    // planes where none is kept).
    template <class Visit>
    bool EveryViewPlane (const Narrowing* pkNarrowing, Visit oVisit) const;
    bool IsClearInsideView (const double* adRay, const Narrowing* pkNarrowing) const;
    // The unit ray to the middle of the doorway's part in the view of the
    // path through the narrowing, the doorway cut by the view's planes;
    // false where none of it is left, or it takes more points than the
    // room kept for them.
    bool RayToPartInView (int iQuantity, const Vector3* akDoorway,
        const Narrowing* pkNarrowing, double* adRay) const;
    // The view of the path through the doorway into m_kCut: the view
    // through the outer narrowing, kept first (KeepViewThrough), cut by the
    // doorway's planes; false where nothing of it is left.
    bool CutPathTo (Narrowing* pkOuter, int iQuantity, const Vector3* akDoorway);
    // Keeps the view of the path through the narrowing, and those through
    // the narrowings before it, where they are not kept yet: the last view
    // kept cut by the planes each narrowing since pushed.
    void KeepViewThrough (Narrowing* pkNarrowing);
    void CutBy (const Plane& rkPlane);
    // Pushes the planes of the view's faces from the edge on that the
    // camera does not hold, as many as it takes.
    void PushFaces (size_t uiFirstEdge);
    void PopPlanesTo (int iQuantity);

    SmartPointer<Camera> m_spkCamera;
    // The draw this one is begun inside, or null.
    PortalDraw* m_pkOuter;
    // This draw's mark of the regions it has swept and of those whose
    // paths it counts.
    std::uint64_t m_uiStamp;
    int m_iDepth;
    // The work done: by this draw along paths where it is the outermost,
    // and otherwise by all the draws begun inside the outermost so far, a
    // count taken from the draw it is begun in and given back when it ends;
    // once it is past MAX_PATH_WORK every region reached is swept. The
    // outermost draw keeps the count of the draws begun inside it apart.
    // And whether a sweep is under way.
    std::uint64_t m_uiPathWork, m_uiNestedWork;
    bool m_bSweeping;
    bool m_bSweepRunning;
    enum { CONE_UNKNOWN, CONE_KEPT, CONE_NOT_KEPT } m_eCone;
    // The camera's planes when the draw began, and those of the view of
    // the path under way.
    int m_iFirstPlanes;
    int m_iViewPlanesBegin, m_iViewPlanesEnd;
    // The narrowing of the last doorway of the path under way.
    Narrowing* m_pkNarrowing;
    // The views kept along the path, the side cone first, and where the
    // last begins.
    std::vector<Edge> m_kEdges;
    size_t m_uiView;
    std::vector<Edge> m_kCut, m_kScratch;
    // The planes of outer views that the views of the path under way took
    // the place of, outermost first.
    std::vector<Plane> m_kTakenPlanes;
    // The regions marked for the sweep under way and not drawn yet, each
    // with whether the regions beyond it are marked too (it is drawn when
    // it comes up again).
    struct ToSweep
    {
        ConvexRegion* m_pkRegion;
        bool m_bBeyondMarked;
    };
    std::vector<ToSweep> m_kToSweep;
    // The planes the camera held above those it held when the draw began,
    // while a sweep is under way.
    std::vector<Plane> m_kHeldPlanes;

    static thread_local PortalDraw* ms_pkCurrent;
};

}

#endif
