#ifndef CARRIERNODERECORDS_H
#define CARRIERNODERECORDS_H

// Hand-made records of the nodes that carry a camera or a light, and the
// stream checks both carriers share.
#include "TestObjects.h"
#include "ZylMatrix3.h"
#include "ZylNode.h"
#include "ZylStream.h"
#include "ZylVector3.h"
#include <gtest/gtest.h>
#include <vector>

// A whole record of the given node class without children: the Node part,
// the frame floats as given (12 for the current layout: the rotation by
// rows, then the offset; none for a record older than the frame), then the
// carried object's link ID.
void CarrierNodeRecord (StreamBytes& rkBytes, const char* acType, int iLinkID,
    const std::vector<float>& rkFrame, int iCarried);

// The frame floats of a quarter turn about z (x to y) and the offset (1, 2, 3).
std::vector<float> QuarterTurnFrame ();

// Writes the carried object's record under the given link ID.
typedef void (*CarriedRecordWriter) (StreamBytes& rkBytes, int iLinkID);

// A carrier node record of one stream version and the frame it should load
// to: the record's frame floats are only there from 1.08 on.
struct CarrierFrameCase
{
    const char* acVersion;
    std::vector<float> kFrame;
    Zyl::Matrix3 kRotate;
    Zyl::Vector3 kOffset;
};
std::vector<CarrierFrameCase> CarrierFrameCases ();

// The case's bytes: the carrier node record with link ID 1 over the carried
// record with link ID 2.
StreamBytes CarrierNodeStream (const CarrierFrameCase& rkCase, const char* acType,
    CarriedRecordWriter oCarriedRecord);

void ExpectCarrierFrame (const CarrierFrameCase& rkCase, const Zyl::Matrix3& rkRotate,
    const Zyl::Vector3& rkOffset);

// Every frame case loads into a TNode with the case's frame, carrying the
// object of the carried record (named acCarriedName) through pfnCarried.
template <class TNode, class TCarried>
void ExpectCarrierFrameByVersion (const char* acType, CarriedRecordWriter oCarriedRecord,
    TCarried* (TNode::*pfnCarried) () const, const char* acCarriedName)
{
    for (const CarrierFrameCase& rkCase : CarrierFrameCases())
    {
        SCOPED_TRACE(rkCase.acVersion);
        StreamBytes kBytes = CarrierNodeStream(rkCase, acType, oCarriedRecord);

        Zyl::Stream kStream;
        ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
        TNode* pkNode = Zyl::DynamicCast<TNode>(kStream.GetObjectAt(0));
        ASSERT_NE(nullptr, pkNode);
        ExpectCarrierFrame(rkCase, pkNode->NodeRotate(), pkNode->NodeOffset());
        ASSERT_NE(nullptr, (pkNode->*pfnCarried)());
        EXPECT_STREQ(acCarriedName, (pkNode->*pfnCarried)()->GetName());
    }
}

// A carrier whose carried link names a plain node fails to load.
void ExpectCarriedLinkToANodeFails (const char* acType);

// The tree of a carrier node: its own line, the Spatial part, then the
// carried object's tree.
void ExpectCarrierTree (const Zyl::Node& rkNode, const char* acNodeLine,
    const char* acSpatialLine, const char* acCarriedLine);

// The tree of a carrier node that carries nothing: the Spatial part alone.
void ExpectBareCarrierTree (const Zyl::Node& rkNode, const char* acSpatialLine);

#endif
