#ifndef CARRIERNODERECORDS_H
#define CARRIERNODERECORDS_H

// Hand-made records of the nodes that carry a camera or a light.
#include "TestObjects.h"
#include <vector>

// A whole record of the given node class without children: the Node part,
// the frame floats as given (12 for the current layout: the rotation by
// rows, then the offset; none for a record older than the frame), then the
// carried object's link ID.
void CarrierNodeRecord (StreamBytes& rkBytes, const char* acType, int iLinkID,
    const std::vector<float>& rkFrame, int iCarried);

// The frame floats of a quarter turn about z (x to y) and the offset (1, 2, 3).
std::vector<float> QuarterTurnFrame ();

#endif
