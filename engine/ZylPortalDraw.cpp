#include "ZylPortalDraw.h"
#include "ZylConvexRegion.h"
#include "ZylRenderer.h"
#include "ZylThreadSpare.h"
#include <algorithm>
#include <atomic>
#include <cmath>

namespace Zyl
{

thread_local PortalDraw* PortalDraw::ms_pkCurrent = nullptr;

namespace
{

// The stamps of all draws on all threads: a region swept by one draw is
// never taken as swept by another, and 64 bits do not run out.
std::atomic<std::uint64_t> gs_uiLastStamp(0);

// The room for views that the draws on a thread use, kept from one draw to
// the next, so that draws of the same world allocate none after the first;
// room for more edges than this is given back.
struct ViewEdges;
struct ViewCut;
struct ViewScratch;
constexpr size_t MOST_EDGES_KEPT = 1024;

// A doorway of more vertices narrows the view by this many of its edges'
// planes, spread round it: to a view wider than the doorway's, never a
// narrower one, and at a cost that does not grow with the vertices.
constexpr int MOST_DOORWAY_PLANES = 32;

// The camera's side planes, its first.
constexpr int SIDE_PLANES = 4;

// Rays are unit directions in double, cut by planes whose normals are
// floats: a ray this near a plane counts as inside it, and two rays this
// near each other as one, so that rounding neither narrows a view nor
// leaves it a face too narrow to hold anything.
constexpr double ON_THE_PLANE = 1e-9;
constexpr double SAME_RAY = 1e-9;
// A corner of the frustum's cone at least this far inside the other side
// planes, and every corner at least this far in front of the eye along the
// cone's mean direction: a cone that a doorway can cut.
constexpr double INSIDE_THE_CONE = 1e-6;
// A ray at least this far inside every plane of a view (the sine of its
// angle to each) has round it a part of the view a thousand times wider
// than the tolerances above and rounding take away: the view worked out
// through those planes holds it, and does not come to nothing.
constexpr double CLEAR_INSIDE = 1e-6;

typedef std::vector<PortalDraw::Edge> View;

double Dot (const double* adRay, const Vector3& rkNormal)
{
    return adRay[0] * rkNormal.X() + adRay[1] * rkNormal.Y() + adRay[2] * rkNormal.Z();
}

void Normalize (double* adRay)
{
    const double dLength = std::sqrt(adRay[0] * adRay[0] + adRay[1] * adRay[1]
        + adRay[2] * adRay[2]);
    if (dLength > 0.0)
    {
        for (int i = 0; i < 3; i++)
            adRay[i] /= dLength;
    }
}

bool SameRay (const double* adA, const double* adB)
{
    double dSquared = 0.0;
    for (int i = 0; i < 3; i++)
        dSquared += (adA[i] - adB[i]) * (adA[i] - adB[i]);
    return dSquared <= SAME_RAY * SAME_RAY;
}

// Appends an edge. One whose ray is the last edge's leaves out the face
// between them, too narrow to hold anything: the last edge takes the new
// edge's face, which leaves the view no narrower.
void Append (View& rkView, const double* adRay, const Plane& rkFace, bool bCameraFace)
{
    if (!rkView.empty() && SameRay(rkView.back().m_adRay, adRay))
    {
        rkView.back().m_kFace = rkFace;
        rkView.back().m_bCameraFace = bCameraFace;
        return;
    }
    PortalDraw::Edge kEdge = { { adRay[0], adRay[1], adRay[2] }, rkFace, bCameraFace };
    rkView.push_back(kEdge);
}

// The view's part on the positive side of the plane through the eye (Cut
// is cleared first). Where the view crosses the plane, an edge on it
// starts the face that the plane makes.
void Cut (const View& rkView, const Plane& rkPlane, View& rkCut)
{
    rkCut.clear();
    const Vector3 kNormal = rkPlane.GetNormal();
    const size_t uiQuantity = rkView.size();
    for (size_t i = 0; i < uiQuantity; i++)
    {
        const PortalDraw::Edge& rkFrom = rkView[i];
        const PortalDraw::Edge& rkTo = rkView[(i + 1) % uiQuantity];
        const double dFrom = Dot(rkFrom.m_adRay, kNormal);
        const double dTo = Dot(rkTo.m_adRay, kNormal);
        // Written so that a ray of no number counts as inside: the view is
        // then kept rather than lost.
        const bool bFromInside = !(dFrom < -ON_THE_PLANE);
        const bool bToInside = !(dTo < -ON_THE_PLANE);
        if (bFromInside)
            Append(rkCut, rkFrom.m_adRay, rkFrom.m_kFace, rkFrom.m_bCameraFace);
        if (bFromInside == bToInside)
            continue;
        const double dT = std::min(std::max(dFrom / (dFrom - dTo), 0.0), 1.0);
        double adCrossing[3];
        for (int j = 0; j < 3; j++)
            adCrossing[j] = rkFrom.m_adRay[j] + dT * (rkTo.m_adRay[j] - rkFrom.m_adRay[j]);
        Normalize(adCrossing);
        if (bFromInside)
            Append(rkCut, adCrossing, rkPlane, false);
        else
            Append(rkCut, adCrossing, rkFrom.m_kFace, rkFrom.m_bCameraFace);
    }
    // The last edge's face runs to the first edge's ray.
    while (rkCut.size() > 1 && SameRay(rkCut.back().m_adRay, rkCut.front().m_adRay))
        rkCut.pop_back();
}

// Whether the cut of the view by the plane is the view as it is: every ray
// counts as inside, and the last is not the first (a view that Cut or
// SideCone made holds no two rays in a row that count as one).
bool LeavesAsItIs (const View& rkView, const Plane& rkPlane)
{
    const Vector3 kNormal = rkPlane.GetNormal();
    for (const PortalDraw::Edge& rkEdge : rkView)
    {
        if (Dot(rkEdge.m_adRay, kNormal) < -ON_THE_PLANE)
            return false;
    }
    return rkView.size() < 2 || !SameRay(rkView.back().m_adRay, rkView.front().m_adRay);
}

// The cone of the camera's side planes: its corners in turn round it, each
// with the face to the next. False where the four planes bound no such
// cone within a half-space.
bool SideCone (const Camera& rkCamera, View& rkCone)
{
    static constexpr int s_aiRound[4] = { Camera::LEFT_PLANE, Camera::BOTTOM_PLANE,
        Camera::RIGHT_PLANE, Camera::TOP_PLANE };
    rkCone.clear();
    double adMean[3] = { 0.0, 0.0, 0.0 };
    for (int i = 0; i < 4; i++)
    {
        const Plane& rkA = rkCamera.GetCullPlane(s_aiRound[i]);
        const Plane& rkB = rkCamera.GetCullPlane(s_aiRound[(i + 1) % 4]);
        const Vector3 kA = rkA.GetNormal(), kB = rkB.GetNormal();
        double adCorner[3] = {
            (double)kA.Y() * kB.Z() - (double)kA.Z() * kB.Y(),
            (double)kA.Z() * kB.X() - (double)kA.X() * kB.Z(),
            (double)kA.X() * kB.Y() - (double)kA.Y() * kB.X() };
        Normalize(adCorner);
        double dC = Dot(adCorner, rkCamera.GetCullPlane(s_aiRound[(i + 2) % 4]).GetNormal());
        double dD = Dot(adCorner, rkCamera.GetCullPlane(s_aiRound[(i + 3) % 4]).GetNormal());
        if (dC + dD < 0.0)
        {
            for (double& rdValue : adCorner)
                rdValue = -rdValue;
            dC = -dC;
            dD = -dD;
        }
        if (!(dC > INSIDE_THE_CONE && dD > INSIDE_THE_CONE))
            return false;
        // From the corner of A and B to that of B and the next, along B.
        Append(rkCone, adCorner, rkB, true);
        for (int j = 0; j < 3; j++)
            adMean[j] += adCorner[j];
    }
    Normalize(adMean);
    for (const PortalDraw::Edge& rkEdge : rkCone)
    {
        double dAlong = 0.0;
        for (int j = 0; j < 3; j++)
            dAlong += rkEdge.m_adRay[j] * adMean[j];
        if (!(dAlong > INSIDE_THE_CONE))
            return false;
    }
    return rkCone.size() == 4;
}

// Normalizes the ray; false where it has no length.
bool MakeUnit (double* adRay)
{
    Normalize(adRay);
    return adRay[0] != 0.0 || adRay[1] != 0.0 || adRay[2] != 0.0;
}

// The unit ray along the direction; false where it has no length.
bool RayAlong (const Vector3& rkDirection, double* adRay)
{
    for (int j = 0; j < 3; j++)
        adRay[j] = rkDirection[j];
    return MakeUnit(adRay);
}

// The unit ray from the eye to the mean of the points; false where that is
// the eye.
bool RayToMean (const Vector3& rkEye, int iQuantity, const Vector3* akPoint, double* adRay)
{
    double adSum[3] = { 0.0, 0.0, 0.0 };
    for (int i = 0; i < iQuantity; i++)
    {
        for (int j = 0; j < 3; j++)
            adSum[j] += akPoint[i][j];
    }
    for (int j = 0; j < 3; j++)
        adRay[j] = adSum[j] / iQuantity - rkEye[j];
    return MakeUnit(adRay);
}

// A plane of no normal (through the eye and a doorway's edge in line with
// it) cuts nothing away.
bool IsClearInside (const double* adRay, const Plane& rkPlane)
{
    const Vector3 kNormal = rkPlane.GetNormal();
    return Dot(adRay, kNormal) >= CLEAR_INSIDE
        || (kNormal.X() == 0.0f && kNormal.Y() == 0.0f && kNormal.Z() == 0.0f);
}

// A polygon of points from the eye, cut down plane by plane, in room for as
// many points as the planes of a view that a camera holds can leave of a
// doorway whose planes it holds.
class Part
{
public:
    static constexpr int MOST_POINTS = 2 * Camera::MAX_PLANES;

    Part (const Vector3& rkEye, int iQuantity, const Vector3* akPoint)
        : m_iQuantity(iQuantity), m_aadPoint(m_aadFirst), m_aadOther(m_aadSecond)
    {
        for (int i = 0; i < iQuantity; i++)
        {
            for (int j = 0; j < 3; j++)
                m_aadPoint[i][j] = (double)akPoint[i][j] - rkEye[j];
        }
    }

    // Keeps the part on the positive side of the plane through the eye;
    // false where nothing is left or it takes more points than there is
    // room for.
    bool CutBy (const Plane& rkPlane)
    {
        const Vector3 kNormal = rkPlane.GetNormal();
        bool bAllInside = true;
        for (int i = 0; i < m_iQuantity; i++)
        {
            m_adSide[i] = Dot(m_aadPoint[i], kNormal);
            bAllInside = bAllInside && m_adSide[i] >= 0.0;
        }
        if (bAllInside)
            return true;
        int iCut = 0;
        for (int i = 0; i < m_iQuantity; i++)
        {
            const int iNext = i + 1 < m_iQuantity ? i + 1 : 0;
            const double dFrom = m_adSide[i], dTo = m_adSide[iNext];
            const bool bCrosses = (dFrom >= 0.0) != (dTo >= 0.0);
            if (iCut + (dFrom >= 0.0 ? 1 : 0) + (bCrosses ? 1 : 0) > MOST_POINTS)
                return false;
            if (dFrom >= 0.0)
                std::copy(m_aadPoint[i], m_aadPoint[i] + 3, m_aadOther[iCut++]);
            if (bCrosses)
            {
                const double dT = dFrom / (dFrom - dTo);
                for (int j = 0; j < 3; j++)
                {
                    m_aadOther[iCut][j] = m_aadPoint[i][j]
                        + dT * (m_aadPoint[iNext][j] - m_aadPoint[i][j]);
                }
                iCut++;
            }
        }
        std::swap(m_aadPoint, m_aadOther);
        m_iQuantity = iCut;
        return iCut > 0;
    }

    // The unit ray to the mean of the points.
    void RayToMean (double* adRay) const
    {
        for (int j = 0; j < 3; j++)
        {
            adRay[j] = 0.0;
            for (int i = 0; i < m_iQuantity; i++)
                adRay[j] += m_aadPoint[i][j];
        }
        Normalize(adRay);
    }

private:
    int m_iQuantity;
    double (*m_aadPoint)[3];
    double (*m_aadOther)[3];
    double m_aadFirst[MOST_POINTS][3], m_aadSecond[MOST_POINTS][3];
    double m_adSide[MOST_POINTS];
};

}

// A region on the path under way, marked visited and counted in the depth
// until it is drawn, whatever ends its draw.
class PortalDraw::Step
{
public:
    Step (PortalDraw& rkDraw, ConvexRegion& rkRegion)
        : m_rkDraw(rkDraw), m_rkRegion(rkRegion)
    {
        m_rkRegion.m_bVisited = true;
        m_rkDraw.m_iDepth++;
    }

    ~Step ()
    {
        m_rkDraw.m_iDepth--;
        m_rkRegion.m_bVisited = false;
    }

private:
    PortalDraw& m_rkDraw;
    ConvexRegion& m_rkRegion;
};

// The view through a doorway while the region behind it is drawn. Where
// the camera has room for them, the doorway's own planes are pushed on top
// of those of the doorways before it, as they always were; where it has
// not, the planes of the faces of the view through it take the place of
// the planes of the view it narrows, which come back afterwards, whatever
// ends the draw. The view through it is worked out unless its planes fit
// and a ray clear inside that view is found.
class PortalDraw::Narrowing
{
public:
    Narrowing (PortalDraw& rkDraw, int iQuantity, const Vector3* akDoorway);
    ~Narrowing ();

    // False where no part of the view passes through the doorway.
    bool LeavesAView () const { return m_bLeavesAView; }

private:
    friend class PortalDraw;

    // Pushes the planes through the eye and each edge of the doorway.
    void PushDoorway (int iQuantity, const Vector3* akDoorway);
    // Finds a ray clear inside the view through the doorway, whose planes
    // are pushed; false where none is found.
    bool FindClearRay (int iQuantity, const Vector3* akDoorway);
    // Keeps the view worked out into m_kCut as the view through the
    // doorway; where no ray clear inside it was found, the ray to its
    // middle is taken if it is.
    void KeepView ();
    // Puts the faces of the view through the doorway, the last view kept,
    // in place of the outer view's planes, which are kept to be given back.
    void PushFacesInPlace ();

    PortalDraw& m_rkDraw;
    Narrowing* m_pkOuter;
    // Where the last view kept before this one's begins, once it is kept.
    size_t m_uiOuterView;
    int m_iOuterPlanesBegin, m_iOuterPlanesEnd;
    unsigned int m_uiMask;
    // The camera's planes below this doorway's, and where the outer view's
    // planes taken away for it are kept (m_kTakenPlanes), if they were.
    int m_iKept;
    size_t m_uiTakenPlanes;
    // The planes pushed for the doorway's edges: they follow m_iKept.
    int m_iPushed;
    // A ray clear inside every plane of the view through the doorway (this
    // narrowing's own or an outer one's), or null.
    const double* m_pdClearRay;
    double m_adClearRay[3];
    bool m_bOuterTaken;
    bool m_bViewKept;
    bool m_bLeavesAView;
};

PortalDraw::Narrowing::Narrowing (PortalDraw& rkDraw, int iQuantity, const Vector3* akDoorway)
    : m_rkDraw(rkDraw), m_pkOuter(rkDraw.m_pkNarrowing), m_uiOuterView(rkDraw.m_uiView),
      m_iOuterPlanesBegin(rkDraw.m_iViewPlanesBegin), m_iOuterPlanesEnd(rkDraw.m_iViewPlanesEnd),
      m_uiMask(rkDraw.m_spkCamera->ActivePlaneMask()),
      m_iKept(rkDraw.m_spkCamera->GetCullPlaneQuantity()),
      m_uiTakenPlanes(rkDraw.m_kTakenPlanes.size()), m_iPushed(0), m_pdClearRay(nullptr),
      m_bOuterTaken(false), m_bViewKept(false), m_bLeavesAView(true)
{
    // Planes pushed on top of the outer view by something drawn since stay
    // where they are, under the new view's.
    const bool bOnTheView = m_iKept == m_iOuterPlanesEnd;
    const bool bFits = iQuantity <= Camera::MAX_PLANES - m_iKept;
    bool bPushed = false;
    if (bFits)
    {
        PushDoorway(iQuantity, akDoorway);
        bPushed = true;
    }
    // Where the cone is not kept, the view is not narrowed beyond the
    // planes the camera has room for.
    if (!(bFits && FindClearRay(iQuantity, akDoorway)) && rkDraw.ConeIsKept())
    {
        // Off again until the view is kept, which may throw: nothing is
        // changed before that.
        if (bPushed)
        {
            rkDraw.PopPlanesTo(m_iKept);
            rkDraw.m_spkCamera->ActivePlaneMask() = m_uiMask;
            m_iPushed = 0;
            bPushed = false;
        }
        if (!rkDraw.CutPathTo(m_pkOuter, iQuantity, akDoorway))
        {
            m_bLeavesAView = false;
            return;
        }
        // The last steps that may throw: nothing has changed before them
        // but views of the path kept for the doorways beyond.
        if (!bFits && bOnTheView)
        {
            rkDraw.m_kTakenPlanes.reserve(m_uiTakenPlanes
                + (size_t)(m_iKept - m_iOuterPlanesBegin));
        }
        KeepView();
    }
    if (!bFits && m_bViewKept)
    {
        PushFacesInPlace();
    }
    else
    {
        if (!bPushed)
            PushDoorway(iQuantity, akDoorway);
        rkDraw.m_iViewPlanesBegin = bOnTheView ? m_iOuterPlanesBegin : m_iKept;
    }
    rkDraw.m_iViewPlanesEnd = rkDraw.m_spkCamera->GetCullPlaneQuantity();
    rkDraw.m_pkNarrowing = this;
}

PortalDraw::Narrowing::~Narrowing ()
{
    if (!m_bLeavesAView)
        return;
    Camera& rkCamera = *m_rkDraw.m_spkCamera;
    m_rkDraw.PopPlanesTo(m_iKept);
    if (m_bOuterTaken)
    {
        for (size_t i = m_uiTakenPlanes; i < m_rkDraw.m_kTakenPlanes.size(); i++)
            rkCamera.PushCullPlane(m_rkDraw.m_kTakenPlanes[i]);
        m_rkDraw.m_kTakenPlanes.resize(m_uiTakenPlanes);
    }
    if (m_bViewKept)
    {
        m_rkDraw.m_kEdges.resize(m_rkDraw.m_uiView);
        m_rkDraw.m_uiView = m_uiOuterView;
    }
    m_rkDraw.m_iViewPlanesBegin = m_iOuterPlanesBegin;
    m_rkDraw.m_iViewPlanesEnd = m_iOuterPlanesEnd;
    m_rkDraw.m_pkNarrowing = m_pkOuter;
    rkCamera.ActivePlaneMask() = m_uiMask;
}

void PortalDraw::Narrowing::PushDoorway (int iQuantity, const Vector3* akDoorway)
{
    Camera& rkCamera = *m_rkDraw.m_spkCamera;
    const Vector3& rkEye = rkCamera.GetLocation();
    for (int i = 0; i < iQuantity; i++)
    {
        // A camera whose planes are all in use takes no more (where the
        // cone is not kept): the view it culls by is then wider, never
        // narrower.
        const Vector3& rkPrevious = akDoorway[i > 0 ? i - 1 : iQuantity - 1];
        if (!rkCamera.PushCullPlane(Plane(rkEye, akDoorway[i], rkPrevious)))
            return;
        m_iPushed++;
    }
}

bool PortalDraw::Narrowing::FindClearRay (int iQuantity, const Vector3* akDoorway)
{
    const double* adOuter = m_pkOuter ? m_pkOuter->m_pdClearRay : nullptr;
    if (adOuter && m_rkDraw.IsClearInsidePlanes(adOuter, m_iKept, m_iPushed))
    {
        m_pdClearRay = adOuter;
        return true;
    }
    // The ray to the doorway's middle; where that is out of the view, the
    // ray to the middle of the doorway's part in the view; and for the
    // first doorway of a path, the camera's direction, which passes the
    // doorway that an eye in its plane stands in.
    const Camera& rkCamera = *m_rkDraw.m_spkCamera;
    if ((RayToMean(rkCamera.GetLocation(), iQuantity, akDoorway, m_adClearRay)
            && m_rkDraw.IsClearInsideView(m_adClearRay, this))
        || (m_rkDraw.RayToPartInView(iQuantity, akDoorway, m_pkOuter, m_adClearRay)
            && m_rkDraw.IsClearInsideView(m_adClearRay, this))
        || (!m_pkOuter && RayAlong(rkCamera.GetDirection(), m_adClearRay)
            && m_rkDraw.IsClearInsideView(m_adClearRay, this)))
    {
        m_pdClearRay = m_adClearRay;
        return true;
    }
    return false;
}

void PortalDraw::Narrowing::KeepView ()
{
    std::vector<Edge>& rkEdges = m_rkDraw.m_kEdges;
    rkEdges.insert(rkEdges.end(), m_rkDraw.m_kCut.begin(), m_rkDraw.m_kCut.end());
    m_uiOuterView = m_rkDraw.m_uiView;
    m_rkDraw.m_uiView = rkEdges.size() - m_rkDraw.m_kCut.size();
    m_bViewKept = true;
    if (m_pdClearRay)
        return;
    for (int j = 0; j < 3; j++)
        m_adClearRay[j] = 0.0;
    for (size_t i = m_rkDraw.m_uiView; i < rkEdges.size(); i++)
    {
        for (int j = 0; j < 3; j++)
            m_adClearRay[j] += rkEdges[i].m_adRay[j];
    }
    Normalize(m_adClearRay);
    if (m_rkDraw.IsClearInsideView(m_adClearRay, this))
        m_pdClearRay = m_adClearRay;
}

void PortalDraw::Narrowing::PushFacesInPlace ()
{
    if (m_iKept == m_iOuterPlanesEnd)
    {
        const Camera& rkCamera = *m_rkDraw.m_spkCamera;
        for (int i = m_iOuterPlanesBegin; i < m_iKept; i++)
            m_rkDraw.m_kTakenPlanes.push_back(rkCamera.GetCullPlane(i));
        m_bOuterTaken = true;
        m_iKept = m_iOuterPlanesBegin;
        m_rkDraw.PopPlanesTo(m_iKept);
    }
    m_rkDraw.PushFaces(m_rkDraw.m_uiView);
    m_rkDraw.m_iViewPlanesBegin = m_iKept;
}

// The sweep under way: the camera holds only the planes it held when the
// draw began, and gets the others back afterwards, whatever ends the sweep.
class PortalDraw::SweepRun
{
public:
    explicit SweepRun (PortalDraw& rkDraw);
    ~SweepRun ();

private:
    PortalDraw& m_rkDraw;
    unsigned int m_uiMask;
};

PortalDraw::SweepRun::SweepRun (PortalDraw& rkDraw)
    : m_rkDraw(rkDraw), m_uiMask(rkDraw.m_spkCamera->ActivePlaneMask())
{
    const Camera& rkCamera = *rkDraw.m_spkCamera;
    rkDraw.m_kHeldPlanes.assign(&rkCamera.GetCullPlane(0) + rkDraw.m_iFirstPlanes,
        &rkCamera.GetCullPlane(0) + rkCamera.GetCullPlaneQuantity());
    rkDraw.PopPlanesTo(rkDraw.m_iFirstPlanes);
    rkDraw.m_bSweepRunning = true;
}

PortalDraw::SweepRun::~SweepRun ()
{
    m_rkDraw.m_kToSweep.clear();
    m_rkDraw.m_bSweepRunning = false;
    m_rkDraw.PopPlanesTo(m_rkDraw.m_iFirstPlanes);
    for (const Plane& rkPlane : m_rkDraw.m_kHeldPlanes)
        m_rkDraw.m_spkCamera->PushCullPlane(rkPlane);
    m_rkDraw.m_spkCamera->ActivePlaneMask() = m_uiMask;
}

PortalDraw::PortalDraw (Camera& rkCamera)
    : m_spkCamera(&rkCamera), m_pkOuter(ms_pkCurrent),
      m_uiStamp(gs_uiLastStamp.fetch_add(1, std::memory_order_relaxed) + 1),
      m_iDepth(m_pkOuter ? m_pkOuter->m_iDepth + 1 : 0),
      m_uiPathWork(m_pkOuter ? m_pkOuter->NestedWork() : 0), m_uiNestedWork(0),
      m_bSweeping(false),
      m_bSweepRunning(false), m_eCone(CONE_UNKNOWN),
      m_iFirstPlanes(rkCamera.GetCullPlaneQuantity()), m_iViewPlanesBegin(m_iFirstPlanes),
      m_iViewPlanesEnd(m_iFirstPlanes), m_pkNarrowing(nullptr), m_uiView(0)
{
    ms_pkCurrent = this;
}

PortalDraw::~PortalDraw ()
{
    // The room taken with the cone goes back.
    if (!m_pkOuter && m_eCone != CONE_UNKNOWN)
    {
        ThreadSpare::Keep<ViewEdges>(m_kEdges, MOST_EDGES_KEPT);
        ThreadSpare::Keep<ViewCut>(m_kCut, MOST_EDGES_KEPT);
        ThreadSpare::Keep<ViewScratch>(m_kScratch, MOST_EDGES_KEPT);
    }
    if (m_pkOuter)
        m_pkOuter->NestedWork() = m_uiPathWork;
    ms_pkCurrent = m_pkOuter;
}

PortalDraw* PortalDraw::Current (const Camera& rkCamera)
{
    if (ms_pkCurrent && ms_pkCurrent->m_spkCamera == &rkCamera)
        return ms_pkCurrent;
    return nullptr;
}

void PortalDraw::DrawRegion (ConvexRegion& rkRegion, Renderer& rkRenderer, Camera& rkCamera)
{
    if (PortalDraw* pkDraw = Current(rkCamera))
        pkDraw->Enter(rkRegion, rkRenderer);
    else
        Begin(rkRegion, rkRenderer, rkCamera, 0, nullptr);
}

void PortalDraw::DrawThrough (int iQuantity, const Vector3* akDoorway, ConvexRegion& rkBehind,
    Renderer& rkRenderer, Camera& rkCamera)
{
    if (PortalDraw* pkDraw = Current(rkCamera))
        pkDraw->Through(iQuantity, akDoorway, rkBehind, rkRenderer);
    else
        Begin(rkBehind, rkRenderer, rkCamera, iQuantity, akDoorway);
}

// Kept out of the two calls above: the draw's state lives in the frame of
// the call that begins it, not in the frame of every region and doorway of
// every path.
[[gnu::noinline]] void PortalDraw::Begin (ConvexRegion& rkRegion, Renderer& rkRenderer,
    Camera& rkCamera, int iQuantity, const Vector3* akDoorway)
{
    PortalDraw kDraw(rkCamera);
    // Each draw begun inside another takes a unit of their budget, so that
    // however few regions each draws, they are begun a bounded number of
    // times; none is begun once it is spent.
    if (kDraw.m_pkOuter && ++kDraw.m_uiPathWork > (std::uint64_t)MAX_PATH_WORK)
        return;
    if (akDoorway)
        kDraw.Through(iQuantity, akDoorway, rkRegion, rkRenderer);
    else
        kDraw.Enter(rkRegion, rkRenderer);
}

bool PortalDraw::MayEnter (const ConvexRegion& rkRegion) const
{
    return !rkRegion.m_bVisited && m_iDepth < ConvexRegion::MAX_DRAW_DEPTH
        && rkRegion.m_uiSweepStamp != m_uiStamp;
}

void PortalDraw::Enter (ConvexRegion& rkRegion, Renderer& rkRenderer)
{
    if (!MayEnter(rkRegion))
        return;
    if (m_bSweeping || m_bSweepRunning || !CountPath(rkRegion))
    {
        Sweep(rkRegion, rkRenderer);
        return;
    }

    Step kStep(*this, rkRegion);
    for (int i = 0; i < rkRegion.GetPortalQuantity(); i++)
    {
        if (Portal* pkPortal = rkRegion.GetPortal(i))
            pkPortal->Draw(rkRenderer);
    }
    rkRegion.Node::Draw(rkRenderer);
}

void PortalDraw::Through (int iQuantity, const Vector3* akDoorway, ConvexRegion& rkBehind,
    Renderer& rkRenderer)
{
    if (!MayEnter(rkBehind))
        return;
    m_uiPathWork += (std::uint64_t)iQuantity;
    // A doorway the eye is about to step through crosses the near plane and
    // must still be seen through.
    if (m_spkCamera->ArePointsCulled(iQuantity, akDoorway, true))
        return;
    if (m_bSweeping || m_bSweepRunning)
    {
        rkBehind.Draw(rkRenderer);
        return;
    }
    Narrowing kNarrowing(*this, iQuantity, akDoorway);
    if (kNarrowing.LeavesAView())
        rkBehind.Draw(rkRenderer);
}

bool PortalDraw::CountPath (ConvexRegion& rkRegion)
{
    m_uiPathWork += 1 + (std::uint64_t)rkRegion.GetPortalQuantity();
    if (m_uiPathWork > (std::uint64_t)MAX_PATH_WORK)
    {
        m_bSweeping = true;
        return false;
    }
    if (rkRegion.m_uiPathStamp != m_uiStamp)
    {
        rkRegion.m_uiPathStamp = m_uiStamp;
        rkRegion.m_iPaths = 0;
    }
    return ++rkRegion.m_iPaths <= MAX_PATHS_INTO_A_REGION;
}

void PortalDraw::Sweep (ConvexRegion& rkRegion, Renderer& rkRenderer)
{
    if (!MarkForSweep(rkRegion) || m_bSweepRunning)
        return;

    // Marked regions wait in a list rather than on the stack: a sweep
    // reaches regions however far apart. As along the paths, the regions
    // seen beyond a region are drawn before its contents.
    SweepRun kRun(*this);
    while (!m_kToSweep.empty())
    {
        const ToSweep kNext = m_kToSweep.back();
        if (kNext.m_bBeyondMarked)
        {
            m_kToSweep.pop_back();
            kNext.m_pkRegion->Node::Draw(rkRenderer);
            continue;
        }
        m_kToSweep.back().m_bBeyondMarked = true;
        // The outermost draw sweeps each region once at most; the draws
        // begun inside it, as many times as they are begun.
        if (m_pkOuter)
            m_uiPathWork += 1 + (std::uint64_t)kNext.m_pkRegion->GetPortalQuantity();
        for (int i = 0; i < kNext.m_pkRegion->GetPortalQuantity(); i++)
        {
            Portal* pkPortal = kNext.m_pkRegion->GetPortal(i);
            if (pkPortal && pkPortal->Open() && pkPortal->GetAdjacentRegion()
                && !m_spkCamera->ArePointsCulled(pkPortal->GetVertexQuantity(),
                    pkPortal->GetWorldVertices(), true))
            {
                MarkForSweep(*pkPortal->GetAdjacentRegion());
            }
        }
    }
}

bool PortalDraw::MarkForSweep (ConvexRegion& rkRegion)
{
    if (rkRegion.m_uiSweepStamp == m_uiStamp)
        return false;
    m_kToSweep.push_back({ &rkRegion, false });
    rkRegion.m_uiSweepStamp = m_uiStamp;
    return true;
}

bool PortalDraw::ConeIsKept ()
{
    if (m_eCone == CONE_UNKNOWN)
    {
        // Views are kept in the room the draws before on the thread left;
        // a draw nested in another has room of its own.
        if (!m_pkOuter)
        {
            ThreadSpare::Take<ViewEdges>(m_kEdges);
            ThreadSpare::Take<ViewCut>(m_kCut);
            ThreadSpare::Take<ViewScratch>(m_kScratch);
        }
        if (SideCone(*m_spkCamera, m_kCut))
        {
            m_kEdges = m_kCut;
            m_uiView = 0;
            m_eCone = CONE_KEPT;
        }
        else
        {
            m_eCone = CONE_NOT_KEPT;
        }
    }
    return m_eCone == CONE_KEPT;
}

bool PortalDraw::IsClearInsidePlanes (const double* adRay, int iFirstPlane, int iQuantity) const
{
    for (int i = iFirstPlane; i < iFirstPlane + iQuantity; i++)
    {
        if (!IsClearInside(adRay, m_spkCamera->GetCullPlane(i)))
            return false;
    }
    return true;
}

template <class Visit>
bool PortalDraw::EveryViewPlane (const Narrowing* pkNarrowing, Visit oVisit) const
{
    // Innermost first: those planes are the likeliest to matter.
    for (; pkNarrowing && !pkNarrowing->m_bViewKept; pkNarrowing = pkNarrowing->m_pkOuter)
    {
        for (int i = pkNarrowing->m_iKept; i < pkNarrowing->m_iKept + pkNarrowing->m_iPushed; i++)
        {
            if (!oVisit(m_spkCamera->GetCullPlane(i)))
                return false;
        }
    }
    if (!pkNarrowing)
    {
        for (int i = Camera::LEFT_PLANE; i < SIDE_PLANES; i++)
        {
            if (!oVisit(m_spkCamera->GetCullPlane(i)))
                return false;
        }
        return true;
    }
    for (size_t i = m_uiView; i < m_kEdges.size(); i++)
    {
        if (!oVisit(m_kEdges[i].m_kFace))
            return false;
    }
    return true;
}

bool PortalDraw::IsClearInsideView (const double* adRay, const Narrowing* pkNarrowing) const
{
    return EveryViewPlane(pkNarrowing, [adRay] (const Plane& rkPlane) {
        return IsClearInside(adRay, rkPlane);
    });
}

bool PortalDraw::RayToPartInView (int iQuantity, const Vector3* akDoorway,
    const Narrowing* pkNarrowing, double* adRay) const
{
    if (iQuantity > Part::MOST_POINTS)
        return false;
    Part kPart(m_spkCamera->GetLocation(), iQuantity, akDoorway);
    if (!EveryViewPlane(pkNarrowing, [&kPart] (const Plane& rkPlane) {
            return kPart.CutBy(rkPlane); }))
    {
        return false;
    }
    kPart.RayToMean(adRay);
    return true;
}

bool PortalDraw::CutPathTo (Narrowing* pkOuter, int iQuantity, const Vector3* akDoorway)
{
    KeepViewThrough(pkOuter);
    m_kCut.assign(m_kEdges.begin() + (std::ptrdiff_t)m_uiView, m_kEdges.end());
    const Vector3& rkEye = m_spkCamera->GetLocation();
    const int iPlanes = std::min(iQuantity, MOST_DOORWAY_PLANES);
    for (int j = 0; j < iPlanes && m_kCut.size() >= 3; j++)
    {
        const int i = (int)((long long)j * iQuantity / iPlanes);
        CutBy(Plane(rkEye, akDoorway[i], akDoorway[i > 0 ? i - 1 : iQuantity - 1]));
    }
    return m_kCut.size() >= 3;
}

void PortalDraw::KeepViewThrough (Narrowing* pkNarrowing)
{
    // The last view kept was cut by the doorways before it; those since
    // pushed their planes, which the camera still holds.
    if (!pkNarrowing || pkNarrowing->m_bViewKept)
        return;
    KeepViewThrough(pkNarrowing->m_pkOuter);
    m_kCut.assign(m_kEdges.begin() + (std::ptrdiff_t)m_uiView, m_kEdges.end());
    for (int i = 0; i < pkNarrowing->m_iPushed && m_kCut.size() >= 3; i++)
        CutBy(m_spkCamera->GetCullPlane(pkNarrowing->m_iKept + i));
    pkNarrowing->KeepView();
}

void PortalDraw::CutBy (const Plane& rkPlane)
{
    if (!LeavesAsItIs(m_kCut, rkPlane))
    {
        Cut(m_kCut, rkPlane, m_kScratch);
        m_kCut.swap(m_kScratch);
    }
}

void PortalDraw::PushFaces (size_t uiFirstEdge)
{
    for (size_t i = uiFirstEdge; i < m_kEdges.size(); i++)
    {
        // A camera whose planes are all in use takes no more: the view it
        // culls by is then wider, never narrower.
        if (!m_kEdges[i].m_bCameraFace && !m_spkCamera->PushCullPlane(m_kEdges[i].m_kFace))
            return;
    }
}

void PortalDraw::PopPlanesTo (int iQuantity)
{
    for (int i = m_spkCamera->GetCullPlaneQuantity(); i > iQuantity; i--)
        m_spkCamera->PopCullPlane();
}

}
