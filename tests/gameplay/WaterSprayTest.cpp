/*
 * Drives WaterSpray directly and checks its state and its particle set. The spray emits droplets
 * at 300 a second, keeps the unspent fraction of an interval as emission time, moves droplets in
 * flight, and drops any older than one second. Its SprayController copies the droplet arrays into
 * the particle vertices and sizes when the particles' spatial update runs. ShowDroplets triggers
 * that update, and ExpectParticlesShowDroplets compares the two sides. Droplets gives an
 * age-sorted copy, because expiry reorders the spray's own arrays.
 */
#include "SprayController.h"
#include "WaterSpray.h"
#include "ZylTexture.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>

using namespace Zyl;

namespace
{

const Vector3 NOZZLE(100.0f, 50.0f, 10.0f);
// A unit aim along X makes each droplet's travel read directly off its X coordinate.
const Vector3 AIM(1.0f, 0.0f, 0.0f);

// The droplets' ages with their positions along the aim, by age.
struct Droplet
{
    double m_dAge;
    Vector3 m_kPosition;
};

// Pairs the parallel Ages and Positions arrays for the first Count entries, then sorts youngest
// first. Ages differ by at least one emission interval, so the order is well defined.
std::vector<Droplet> Droplets (const WaterSpray& rkSpray)
{
    std::vector<Droplet> kDroplets;
    for (int i = 0; i < rkSpray.Count(); i++)
        kDroplets.push_back({ rkSpray.Ages()[i], rkSpray.Positions()[i] });
    std::sort(kDroplets.begin(), kDroplets.end(),
        [] (const Droplet& rkA, const Droplet& rkB) { return rkA.m_dAge < rkB.m_dAge; });
    return kDroplets;
}

// The scene update that runs the controller.
void ShowDroplets (WaterSpray& rkSpray)
{
    rkSpray.GetParticles()->UpdateSpatial(0.0f, true);
}

// Live droplets must appear in the same slot with size age * 3; for example, age 0.5 gives size
// 1.5. Slots past Count must have size 0.
void ExpectParticlesShowDroplets (const WaterSpray& rkSpray)
{
    Particles* pkParticles = rkSpray.GetParticles();
    for (int i = 0; i < WaterSpray::MAX_DROPLETS; i++)
    {
        if (i < rkSpray.Count())
        {
            EXPECT_EQ(rkSpray.Positions()[i].X(), pkParticles->Vertices()[i].X()) << i;
            EXPECT_EQ(rkSpray.Positions()[i].Z(), pkParticles->Vertices()[i].Z()) << i;
            EXPECT_FLOAT_EQ((float)(rkSpray.Ages()[i] * 3.0), pkParticles->Sizes()[i]) << i;
        }
        else
        {
            EXPECT_EQ(0.0f, pkParticles->Sizes()[i]) << i;
        }
    }
    const BoundingSphere& rkBound = pkParticles->ModelBound();
    // Every vertex, used or not, must fall inside the model bound; the relative and absolute 1e-4
    // slack absorb float rounding.
    for (int i = 0; i < pkParticles->VertexQuantity(); i++)
    {
        Vector3 kOffset = pkParticles->Vertices()[i] - rkBound.Center();
        EXPECT_LE(kOffset.Length(), rkBound.Radius() * 1.0001f + 1e-4f) << i;
    }
}

}

TEST(WaterSpray, StartsOffWithThreeHundredEmptyParticlesAndTheDropletPicture)
{
    WaterSpray kSpray;
    EXPECT_FALSE(kSpray.Spraying());
    EXPECT_EQ(0, kSpray.Count());
    Particles* pkParticles = kSpray.GetParticles();
    // The particle set is sized for MAX_DROPLETS up front, and all of it is active even when
    // empty; zero sizes hide the unused ones.
    ASSERT_EQ(300, pkParticles->VertexQuantity());
    EXPECT_EQ(300, pkParticles->ActiveQuantity());
    EXPECT_EQ(nullptr, pkParticles->Colors());
    EXPECT_EQ(nullptr, pkParticles->Normals());
    EXPECT_TRUE(pkParticles->UseTexture0());
    for (int i = 0; i < 300; i++)
        EXPECT_EQ(0.0f, pkParticles->Sizes()[i]);
    EXPECT_NE(nullptr, dynamic_cast<SprayController*>(pkParticles->GetFirstController()));
    // operator-> turns the smart pointer into a raw pointer to compare with the spray's own state.
    EXPECT_EQ(kSpray.GetTextureState(), pkParticles->FindRenderState(RenderState::TEXTURE).operator->());
    EXPECT_EQ(kSpray.GetAlphaState(), pkParticles->FindRenderState(RenderState::ALPHA).operator->());

    Texture* pkTexture = kSpray.GetTextureState()->GetTexture(0);
    ASSERT_NE(nullptr, pkTexture);
    EXPECT_EQ(Texture::FM_LINEAR, pkTexture->Filter());
    EXPECT_EQ(Texture::MM_LINEAR, pkTexture->Mipmap());
    EXPECT_EQ(Texture::WM_CLAMP_S_CLAMP_T, pkTexture->Wrap());
    EXPECT_EQ(Texture::AM_REPLACE, pkTexture->Apply());
    const Image* pkImage = pkTexture->Image();
    EXPECT_STREQ("bb_stage06.tvi", pkImage->GetName());
    // Mid grey at the centre (the noise is 0 there): blue 127 % 100 + 100.
    const unsigned char aucCentre[] = { 0, 0, 127, 255 };
    // 4 * (32 * 16 + 16) is the byte offset of the RGBA texel at row 16, column 16 of the 32 x 32
    // image.
    EXPECT_EQ(0, std::memcmp(aucCentre, pkImage->Data() + 4 * (32 * 16 + 16), 4));
    for (int i = 0; i < 32 * 32; i++)
    {
        const unsigned char* aucTexel = pkImage->Data() + 4 * i;
        // Only the blue channel varies, always within 100 to 199.
        EXPECT_TRUE(aucTexel[0] == 0 && aucTexel[1] == 0) << i;
        EXPECT_TRUE(100 <= aucTexel[2] && aucTexel[2] < 200) << i;
    }
    // Byte 3 is the alpha of the first texel, the top-left corner.
    EXPECT_EQ(0, pkImage->Data()[3]) << "the corners are clear";

    AlphaState* pkAlpha = kSpray.GetAlphaState();
    EXPECT_TRUE(pkAlpha->Blend());
    EXPECT_EQ(AlphaState::SrcBlend::SRC_ALPHA, pkAlpha->SrcBlendFactor());
    EXPECT_EQ(AlphaState::DstBlend::ONE_MINUS_SRC_ALPHA, pkAlpha->DstBlendFactor());
    EXPECT_TRUE(pkAlpha->Test());
    EXPECT_EQ(AlphaState::TestFunction::GREATER, pkAlpha->TestFunc());
    // With the GREATER test at 0.2, fragments whose alpha is at most 0.2 are discarded, which
    // removes the clear corners.
    EXPECT_EQ(0.2f, pkAlpha->TestRef());
}

TEST(WaterSpray, AFrameEmitsThreeHundredASecondTheEarliestFurthestAlong)
{
    WaterSpray kSpray;
    EXPECT_TRUE(kSpray.SetSpraying(true));
    kSpray.Update(0.125, NOZZLE, AIM);

    // 0.125 s holds 37.5 emission intervals.
    ASSERT_EQ(37, kSpray.Count());
    // 37 intervals use 37 / 300 s of the 0.125 s, leaving about 0.00167 s, half an interval, saved
    // for the next frame.
    EXPECT_NEAR(0.125 - 37.0 / 300.0, kSpray.EmissionTime(), 1e-12);
    for (int i = 0; i < kSpray.Count(); i++)
    {
        // Droplet i was emitted (i + 1) / 300 s into the frame, so slot 0 is the oldest at about
        // 0.1217 s and slot 36 the youngest at about 0.0017 s.
        double dAge = 0.125 - (i + 1) / 300.0;
        EXPECT_NEAR(dAge, kSpray.Ages()[i], 1e-12) << i;
        const Vector3& rkAt = kSpray.Positions()[i];
        EXPECT_FLOAT_EQ(NOZZLE.X() + (float)dAge, rkAt.X()) << i;
        EXPECT_EQ(NOZZLE.Y(), rkAt.Y()) << i;
        // Droplets start 0.3 below the nozzle height.
        EXPECT_FLOAT_EQ(NOZZLE.Z() - 0.3f, rkAt.Z()) << i;
        EXPECT_EQ(AIM.X(), kSpray.Velocities()[i].X()) << i;
    }
    ShowDroplets(kSpray);
    ExpectParticlesShowDroplets(kSpray);

    // Droplets in flight move 40 times the aim a second; the saved half
    // interval makes 38 new ones.
    std::vector<Droplet> kBefore = Droplets(kSpray);
    kSpray.Update(0.125, NOZZLE, AIM);
    // 0.125 s plus the saved half interval is about 0.1267 s, which holds exactly 38 intervals: 37
    // + 38 = 75.
    ASSERT_EQ(75, kSpray.Count());
    std::vector<Droplet> kAfter = Droplets(kSpray);
    for (size_t i = 0; i < kBefore.size(); i++)
    {
        // The old droplets are now the oldest, so they sit at the end of the age-sorted list,
        // shifted by the 38 new ones.
        const Droplet& rkMoved = kAfter[kAfter.size() - kBefore.size() + i];
        EXPECT_NEAR(kBefore[i].m_dAge + 0.125, rkMoved.m_dAge, 1e-12) << i;
        // 40 units a second for 0.125 s is 5 units along X.
        EXPECT_FLOAT_EQ(kBefore[i].m_kPosition.X() + 5.0f, rkMoved.m_kPosition.X()) << i;
    }
}

TEST(WaterSpray, DropletsExpireAfterASecondAndLeaveTheRestIntact)
{
    WaterSpray kSpray;
    kSpray.SetSpraying(true);
    kSpray.Update(0.125, NOZZLE, AIM);
    kSpray.SetSpraying(false);
    kSpray.Update(0.875, NOZZLE, AIM);
    // After 0.875 s more, ages run from about 0.8767 to 0.9967, all still at most one second.
    ASSERT_EQ(37, kSpray.Count()) << "ages at most 1 stay";

    // Eighteen droplets pass a second in one frame, from the front of the
    // arrays: the survivors are exactly the younger ones, moved on.
    std::vector<Droplet> kBefore = Droplets(kSpray);
    // Anything older than 0.9375 before this frame passes one second in it.
    kSpray.Update(0.0625, NOZZLE, AIM);
    std::vector<Droplet> kAfter = Droplets(kSpray);
    std::vector<Droplet> kExpected;
    for (const Droplet& rkDroplet : kBefore)
    {
        if (rkDroplet.m_dAge + 0.0625 <= 1.0)
            kExpected.push_back(rkDroplet);
    }
    // 37 - 18 = 19 survivors.
    ASSERT_EQ(19u, kExpected.size());
    ASSERT_EQ(kExpected.size(), kAfter.size());
    for (size_t i = 0; i < kAfter.size(); i++)
    {
        EXPECT_NEAR(kExpected[i].m_dAge + 0.0625, kAfter[i].m_dAge, 1e-12) << i;
        // 40 units a second for 0.0625 s is 2.5 units.
        EXPECT_FLOAT_EQ(kExpected[i].m_kPosition.X() + 2.5f, kAfter[i].m_kPosition.X()) << i;
    }

    // Switched off, the spray is empty within the second.
    kSpray.Update(0.0625, NOZZLE, AIM);
    // The youngest was about 0.939 s old, and another 0.0625 s takes it past one second.
    EXPECT_EQ(0, kSpray.Count());
    ShowDroplets(kSpray);
    ExpectParticlesShowDroplets(kSpray);
}

TEST(WaterSpray, AtThreeHundredDropletsTheEmissionTimeIsSavedAndSpentAsTheyExpire)
{
    WaterSpray kSpray;
    kSpray.SetSpraying(true);
    kSpray.Update(1.25, NOZZLE, AIM);
    EXPECT_EQ(300, kSpray.Count());
    // 1.25 s holds 375 intervals, but only 300 droplets fit, so the time of the other 75, 0.25 s,
    // is kept.
    EXPECT_NEAR(0.25, kSpray.EmissionTime(), 1e-9);
    ShowDroplets(kSpray);
    ExpectParticlesShowDroplets(kSpray);
    const float fCentreX = kSpray.GetParticles()->ModelBound().Center().X();

    // The oldest quarter expires without time passing and is replaced at
    // once from the saved time.
    kSpray.Update(0.0, NOZZLE, AIM);
    EXPECT_EQ(300, kSpray.Count());
    // At least 70 intervals' worth of saved time must have been spent refilling the expired slots.
    EXPECT_LT(kSpray.EmissionTime(), 0.25 - 70 / 300.0);
    ShowDroplets(kSpray);
    ExpectParticlesShowDroplets(kSpray);
    EXPECT_NE(fCentreX, kSpray.GetParticles()->ModelBound().Center().X())
        << "the bound follows the droplets with all 300 alive";

    // Switching on again starts the emission time afresh.
    kSpray.SetSpraying(true);
    // The reset applies even though the spray was already on, and it leaves the live droplets
    // alone.
    EXPECT_EQ(0.0, kSpray.EmissionTime());
    EXPECT_EQ(300, kSpray.Count());
}

TEST(WaterSpray, ParticlesHeldPastTheirSprayStopFollowingIt)
{
    SmartPointer<Particles> spkParticles;
    {
        WaterSpray kSpray;
        // The smart pointer keeps the particles alive after the spray is destroyed at the end of
        // the block.
        spkParticles = kSpray.GetParticles();
        kSpray.SetSpraying(true);
        kSpray.Update(0.125, NOZZLE, AIM);
        ShowDroplets(kSpray);
    }
    float fSize = spkParticles->Sizes()[0];
    spkParticles->UpdateSpatial(0.0f, true);
    // The size written before the spray was destroyed stays unchanged, so nothing copies into the
    // particles any more.
    EXPECT_EQ(fSize, spkParticles->Sizes()[0]);
}
