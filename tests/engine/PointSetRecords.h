#ifndef POINTSETRECORDS_H
#define POINTSETRECORDS_H

// Hand-made stream records of the point-set classes and their controllers,
// for the tests of their loaders (layouts of stream version 1.3 and later).
#include "TestObjects.h"

// The Object, Spatial and Geometry parts: vertices (i, 0, 0), no optional
// arrays.
void GeometryRecordPart (StreamBytes& rkBytes, const char* acType, int iLinkID,
    int iController, int iVertices);

// A whole Particles record: size adjust 1, every size 1, texture flags off;
// the four later flags only when bLaterFlags (version 1.4 on).
void ParticlesRecord (StreamBytes& rkBytes, int iLinkID, int iController, int iVertices,
    int iActive, bool bLaterFlags = true);

// A whole Polypoint record.
void PolypointRecord (StreamBytes& rkBytes, int iLinkID, int iController, int iVertices,
    int iActive);

// A whole PointController record over iPoints points: the system at rest,
// each point with linear speed 1 along UNIT_X and angular speed 0 about
// UNIT_Z.
void PointControllerRecord (StreamBytes& rkBytes, int iLinkID, int iObject, int iPoints);

// A whole ParticleController record: the point part as above, then system
// size change 0.5, the four unused bytes when bGap (before version 1.4) and
// size change 0.25 for each particle.
void ParticleControllerRecord (StreamBytes& rkBytes, int iLinkID, int iObject, int iPoints,
    bool bGap = false);

#endif
