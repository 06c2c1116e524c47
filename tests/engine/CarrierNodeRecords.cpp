/*
 * Builds hand-made stream records for nodes that carry a camera or a light, and checks how they
 * load and print. CarrierNodeRecord writes the object part, the Spatial part, the two ints 1 and
 * 0, the given frame floats and the carried link ID. CarrierNodeStream places one such record
 * under link ID 1 ahead of the carried record under ID 2, with the version taken from the case.
 * The Expect helpers then compare the loaded frame or the printed tree with the case.
 */
#include "CarrierNodeRecords.h"
#include "SceneFixtures.h"
#include "ZylMath.h"
#include "ZylTextTree.h"
#include <memory>

using namespace Zyl;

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

std::vector<CarrierFrameCase> CarrierFrameCases ()
{
    return {
        { "1.08", QuarterTurnFrame(), Matrix3(Vector3::UNIT_Z, Math::HALF_PI),
          Vector3(1.0f, 2.0f, 3.0f) },
        { "1.07", {}, Matrix3::IDENTITY, Vector3::ZERO },
    };
}

StreamBytes CarrierNodeStream (const CarrierFrameCase& rkCase, const char* acType,
    CarriedRecordWriter oCarriedRecord)
{
    StreamBytes kBytes;
    kBytes.Header(rkCase.acVersion).Top({ 1 }, 2);
    CarrierNodeRecord(kBytes, acType, 1, rkCase.kFrame, 2);
    oCarriedRecord(kBytes, 2);
    return kBytes;
}

void ExpectCarrierFrame (const CarrierFrameCase& rkCase, const Matrix3& rkRotate,
    const Vector3& rkOffset)
{
    for (int iRow = 0; iRow < 3; iRow++)
    {
        for (int iCol = 0; iCol < 3; iCol++)
        {
            // cos(HALF_PI) is not exactly 0 in floats, so the rotation is compared within 1e-6.
            EXPECT_NEAR(rkCase.kRotate(iRow, iCol), rkRotate(iRow, iCol), 1e-6f)
                << iRow << ", " << iCol;
        }
    }
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(rkCase.kOffset[i], rkOffset[i], 1e-5f) << "offset, component " << i;
}

void ExpectCarriedLinkToANodeFails (const char* acType)
{
    StreamBytes kBytes;
    kBytes.Header().Top({ 1 }, 2);
    CarrierNodeRecord(kBytes, acType, 1, QuarterTurnFrame(), 2);
    // The carried link names this plain node record, which must make the whole load fail.
    NodeRecord(kBytes, 2, 1, {});
    EXPECT_FALSE(LoadsCleanly(kBytes));
}

void ExpectCarrierTree (const Node& rkNode, const char* acNodeLine, const char* acSpatialLine,
    const char* acCarriedLine)
{
    std::unique_ptr<TextTree> pkTree(rkNode.PrintTree());
    ASSERT_EQ(1, pkTree->GetTextCount());
    EXPECT_STREQ(acNodeLine, pkTree->GetText(0));
    ASSERT_EQ(2, pkTree->GetChildCount());
    EXPECT_STREQ(acSpatialLine, pkTree->GetChild(0)->GetText(0));
    EXPECT_STREQ(acCarriedLine, pkTree->GetChild(1)->GetText(0));
}

void ExpectBareCarrierTree (const Node& rkNode, const char* acSpatialLine)
{
    std::unique_ptr<TextTree> pkTree(rkNode.PrintTree());
    ASSERT_EQ(1, pkTree->GetChildCount());
    EXPECT_STREQ(acSpatialLine, pkTree->GetChild(0)->GetText(0));
}
