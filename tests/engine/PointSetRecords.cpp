/*
 * Hand-writes stream records for point-set tests. Each geometry record is an object part, a
 * spatial part, a vertex count with centres (i,0,0), seven zero ints and four floats; particle and
 * polypoint records then add an active count, and particles also add a size adjust, one flag byte,
 * sizes of 1.0 and optionally four later flag bytes. Both controller records share a motion part
 * of fixed floats, a point count and four per-point arrays.
 */
#include "PointSetRecords.h"
#include "SceneFixtures.h"

namespace
{

void PointMotionPart (StreamBytes& rkBytes, int iPoints)
{
    // Eight fixed floats precede the count, matching what the count tests in ParticlesTest write
    // by hand.
    rkBytes.Float(0.0f).Float(0.0f);
    rkBytes.Float(0.0f).Float(0.0f).Float(1.0f);
    rkBytes.Float(0.0f).Float(0.0f).Float(1.0f);
    rkBytes.Int(iPoints);
    for (int i = 0; i < iPoints; i++)
        rkBytes.Float(1.0f);
    for (int i = 0; i < iPoints; i++)
        rkBytes.Float(0.0f);
    for (int i = 0; i < iPoints; i++)
        rkBytes.Float(1.0f).Float(0.0f).Float(0.0f);
    for (int i = 0; i < iPoints; i++)
        rkBytes.Float(0.0f).Float(0.0f).Float(1.0f);
}

}

void GeometryRecordPart (StreamBytes& rkBytes, const char* acType, int iLinkID,
    int iController, int iVertices)
{
    rkBytes.ObjectPart(acType, iLinkID, "", iController);
    SpatialPart(rkBytes);
    rkBytes.Int(iVertices);
    for (int i = 0; i < iVertices; i++)
        rkBytes.Float((float)i).Float(0.0f).Float(0.0f);
    for (int i = 0; i < 7; i++)
        rkBytes.Int(0);
    rkBytes.Float(0.0f).Float(0.0f).Float(0.0f).Float(1.0f);
}

void ParticlesRecord (StreamBytes& rkBytes, int iLinkID, int iController, int iVertices,
    int iActive, bool bLaterFlags)
{
    GeometryRecordPart(rkBytes, "TavParticles", iLinkID, iController, iVertices);
    // The sizes follow a single flag byte; the four later flag bytes appear only when bLaterFlags
    // is set, as 1.03 streams need.
    rkBytes.Int(iActive).Float(1.0f).Byte(0);
    for (int i = 0; i < iVertices; i++)
        rkBytes.Float(1.0f);
    if (bLaterFlags)
        rkBytes.Byte(0).Byte(0).Byte(0).Byte(0);
}

void PolypointRecord (StreamBytes& rkBytes, int iLinkID, int iController, int iVertices,
    int iActive)
{
    GeometryRecordPart(rkBytes, "TavPolypoint", iLinkID, iController, iVertices);
    rkBytes.Int(iActive);
}

void PointControllerRecord (StreamBytes& rkBytes, int iLinkID, int iObject, int iPoints)
{
    rkBytes.ControllerRecord("TavPointController", iLinkID, iObject, 0);
    PointMotionPart(rkBytes, iPoints);
}

void ParticleControllerRecord (StreamBytes& rkBytes, int iLinkID, int iObject, int iPoints,
    bool bGap)
{
    rkBytes.ControllerRecord("TavParticleController", iLinkID, iObject, 0);
    PointMotionPart(rkBytes, iPoints);
    // Then the system size change of 0.5, the gap int only when bGap, and one size change of 0.25
    // per point.
    rkBytes.Float(0.5f);
    if (bGap)
        rkBytes.Int(0x7f7f7f7f);
    for (int i = 0; i < iPoints; i++)
        rkBytes.Float(0.25f);
}
