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
// The view through the doorways of a path is a cone from the eye, kept as
// its edges: rays from the eye, each with the plane of the face to the next.
// A doorway cuts the view down to the part that passes through it. While
// the camera has room for them, the doorway's own planes are pushed on top
// of those of the view it cut, so that the paths of an ordinary world are
// culled as they always were; where it has not, the camera holds the planes
// of the faces that bound what is left in place of the planes of the view
// it cut: however deep the path, it never runs out of planes to narrow the
// view by. Each face is a plane of the camera's frustum or of a doorway of
// the path, so the camera culls no more than it would through every plane
// of every doorway of the path. A doorway through which nothing of the view
// passes leads nowhere.
//
// Where every doorway is in view, the paths through them grow in number
// exponentially with their depth. Once a draw has entered MAX_PATH_DRAWS
// regions along paths, each region it reaches that it has not yet drawn so
// is drawn once more with every region reachable beyond it through open
// doorways in the camera's view, all through the planes the camera held
// when the draw began, and is skipped afterwards: what the draw shows
// through that region can only grow, and its work stays bounded by the
// world's size.
//
// A draw is its thread's own: separate worlds may be drawn on separate
// threads at once, each through its own camera and renderer. One world is
// drawn by one thread at a time: the regions' marks are the world's. A draw
// that an exception ends leaves the marks, the depth and the camera's
// planes and mask as they were before it.
class PortalDraw
{
public:
    // The most regions one draw enters along paths of doorways before it
    // draws each region it reaches at most once more.
    static constexpr int MAX_PATH_DRAWS = 1 << 14;

    // Draws the region, on the path of the draw through the camera under
    // way on this thread, or as the first region of a new draw.
    static void DrawRegion (ConvexRegion& rkRegion, Renderer& rkRenderer, Camera& rkCamera);
    // Draws the region behind a doorway, the world polygon, through the view
    // narrowed to the doorway.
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

    void Enter (ConvexRegion& rkRegion, Renderer& rkRenderer);
    void Through (int iQuantity, const Vector3* akDoorway, ConvexRegion& rkBehind,
        Renderer& rkRenderer);
    // Once the paths are spent: draws the region and every region reachable
    // beyond it that this draw has not swept yet, each once.
    void Sweep (ConvexRegion& rkRegion, Renderer& rkRenderer);
    // Marks the region for the sweep; false where this draw has marked it
    // already.
    bool MarkForSweep (ConvexRegion& rkRegion);

    // The view of the path under way, computed from the camera's side
    // planes at the first doorway; false where they bound no cone that a
    // doorway could cut (a degenerate frame or frustum): the draw then
    // does not narrow the view.
    bool ViewIsKept ();
    // Cuts the view of the path under way down to the doorway's planes into
    // m_kCut; false where nothing of it is left.
    bool CutToDoorway (int iQuantity, const Vector3* akDoorway);
    // Pushes the planes of the view's faces from the edge on that the
    // camera does not hold, as many as it takes.
    void PushFaces (size_t uiFirstEdge);
    void PopPlanesTo (int iQuantity);

    SmartPointer<Camera> m_spkCamera;
    PortalDraw* m_pkOuter;
    std::uint64_t m_uiStamp;
    int m_iDepth;
    int m_iPathDraws;
    bool m_bSweeping;
    bool m_bSweepRunning;
    enum { VIEW_UNKNOWN, VIEW_KEPT, VIEW_NOT_KEPT } m_eView;
    // The camera's planes when the draw began, and those of the view of
    // the path under way.
    int m_iFirstPlanes;
    int m_iViewPlanesBegin, m_iViewPlanesEnd;
    // The views of the path, outermost first, and where the last begins.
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

    static thread_local PortalDraw* ms_pkCurrent;
};

}

#endif
