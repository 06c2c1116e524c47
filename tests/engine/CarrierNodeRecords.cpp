#include "CarrierNodeRecords.h"
#include "SceneFixtures.h"

void CarrierNodeRecord (StreamBytes& rkBytes, const char* acType, int iLinkID,
    const std::vector<float>& rkFrame, int iCarried)
{
    rkBytes.ObjectPart(acType, iLinkID);
    SpatialPart(rkBytes);
    rkBytes.Int(1).Int(0);
    for (float fValue : rkFrame)
        rkBytes.Float(fValue);
    rkBytes.Int(iCarried);
}

std::vector<float> QuarterTurnFrame ()
{
    return {
        0.0f, -1.0f, 0.0f,
        1.0f, 0.0f, 0.0f,
        0.0f, 0.0f, 1.0f,
        1.0f, 2.0f, 3.0f
    };
}
