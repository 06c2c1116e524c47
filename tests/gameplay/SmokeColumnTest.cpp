/*
 * Tests SmokeColumn, a stack of particle puffs above a base point, together with the shared smoke
 * render states made by BuildSmokeStates and freed by ReleaseSmokeStates. The fixture builds those
 * states and seeds Random with 0 before every test and releases them afterwards, so puff placement
 * repeats and each test gets a fresh texture and alpha state. The tests follow a column from
 * construction (positions, sizes, colours, states, controller) through Update, which drives its
 * SmokeController to lift, grow and darken the puffs and restart them at the bottom, then
 * attaching to a node and outliving its owner.
 */
#include "ParticleSprite.h"
#include "SmokeColumn.h"
#include "SmokeController.h"
#include "ZylMath.h"
#include "ZylRandom.h"
#include "ZylTexture.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <memory>

using namespace Zyl;

namespace
{

class SmokeColumnTest : public ::testing::Test
{
protected:
    void SetUp () override
    {
        BuildSmokeStates();
        // Seeding after the states are built means a column made first in a test starts from seed
        // 0's sequence.
        Random::Seed(0);
    }

    void TearDown () override
    {
        // Pairs with BuildSmokeStates in SetUp, so each test starts with its own set.
        ReleaseSmokeStates();
    }
};

// Fire position used by most tests; its z of 100 is added to every expected height.
const Vector3 BASE(10.0f, 20.0f, 100.0f);

// Each puff centre must lie within the particles' model bound, with 1e-4 slack for float rounding.
void ExpectBoundHoldsEveryPuff (const Particles& rkPuffs)
{
    const BoundingSphere& rkBound = rkPuffs.ModelBound();
    for (int i = 0; i < rkPuffs.VertexQuantity(); i++)
    {
        Vector3 kOffset = rkPuffs.Vertices()[i] - rkBound.Center();
        EXPECT_LE(kOffset.Length(), rkBound.Radius() + 1e-4f) << "puff " << i;
    }
}

// The RGBA bytes of texel (row, column) of a 32 x 32 picture.
const unsigned char* Texel (const TextureState* pkState, int iRow, int iColumn)
{
    // Row-major, 4 bytes a texel, 32 texels a row, in texture 0: texel (16, 16) starts at byte 4 *
    // 528 = 2112.
    return pkState->GetTexture(0)->Image()->Data() + 4 * (32 * iRow + iColumn);
}

}

TEST_F(SmokeColumnTest, PuffsStandSevenApartAboveTheFireAndStartWhite)
{
    SmokeColumn kColumn(BASE);
    // Takes the draw after construction, then reseeds and replays: one SignedRandom plus nine Next
    // calls must reach that same draw, so construction made ten draws, two for each puff.
    int iNextDraw = Random::Next();
    Random::Seed(0);
    // Replays the first draw of the sequence, which the column uses for the first puff's x offset.
    float fFirstDraw = Math::SignedRandom(0);
    for (int i = 1; i < 10; i++)
        Random::Next();
    EXPECT_EQ(Random::Next(), iNextDraw) << "two draws a puff";

    Particles* pkPuffs = kColumn.Puffs();
    ASSERT_EQ(SmokeColumn::PUFF_QUANTITY, pkPuffs->VertexQuantity());
    EXPECT_EQ(nullptr, pkPuffs->Normals());
    EXPECT_TRUE(pkPuffs->UseTexture0());
    EXPECT_FALSE(pkPuffs->UseTexture1());
    // The first puff's x is the base x plus 0.5 times that draw, matching the 0.5 limit checked
    // below.
    EXPECT_FLOAT_EQ(BASE.X() + 0.5f * fFirstDraw, pkPuffs->Vertices()[0].X())
        << "the x offset is drawn first";
    for (int i = 0; i < SmokeColumn::PUFF_QUANTITY; i++)
    {
        const Vector3& rkCentre = pkPuffs->Vertices()[i];
        EXPECT_LE(std::fabs(rkCentre.X() - BASE.X()), 0.5f) << i;
        EXPECT_LE(std::fabs(rkCentre.Y() - BASE.Y()), 0.5f) << i;
        // Puffs start stacked 7 apart: puff i at base z + 7i, so puff 4 starts at 128.
        EXPECT_FLOAT_EQ(BASE.Z() + 7.0f * i, rkCentre.Z()) << i;
        EXPECT_EQ(4.0f, pkPuffs->Sizes()[i]) << i;
        EXPECT_EQ(ColorRGB(1.0f, 1.0f, 1.0f), pkPuffs->Colors()[i]) << i;
    }

    // The puffs must hold the very objects the shared getters return, compared as raw pointers.
    EXPECT_EQ(GetSmokeTextureState(),
        pkPuffs->FindRenderState(RenderState::TEXTURE).operator->());
    EXPECT_EQ(GetSmokeAlphaState(), pkPuffs->FindRenderState(RenderState::ALPHA).operator->());
    Controller* pkController = pkPuffs->GetFirstController();
    ASSERT_NE(nullptr, dynamic_cast<SmokeController*>(pkController));
    // The controller bounces between times 0 and 1.
    EXPECT_EQ(Controller::BOUNCE, pkController->Repeat());
    EXPECT_EQ(0.0f, pkController->MinTime());
    EXPECT_EQ(1.0f, pkController->MaxTime());
}

TEST_F(SmokeColumnTest, PuffsRiseGrowDarkenAndStartAgainAtTheBottom)
{
    SmokeColumn kColumn(BASE);
    Particles* pkPuffs = kColumn.Puffs();
    // Start positions, so x and y can be checked as unchanged after each update.
    Vector3 akStart[SmokeColumn::PUFF_QUANTITY];
    for (int i = 0; i < SmokeColumn::PUFF_QUANTITY; i++)
        akStart[i] = pkPuffs->Vertices()[i];

    struct Step
    {
        double m_dDt;
        float m_afRise[5];
        float m_afSize[5];
        float m_afShade[5];
    };
    // Steps apply one after another. Heights above the base rise 20 per second, so 0.25 s lifts 0,
    // 7, 14, 21, 28 to 5, 12, 19, 26, 33; size is 4 plus the height, capped at 20 (puff 1: 4 + 12
    // = 16); shade stays 1 low down and is 1 - height / 35 higher up. In the second step puff 4
    // goes from 33 to 35.5, past 35, and restarts at height 0, size 4, white.
    const Step akSteps[] = {
        { 0.25, { 5.0f, 12.0f, 19.0f, 26.0f, 33.0f }, { 9.0f, 16.0f, 20.0f, 20.0f, 20.0f },
          { 1.0f, 1.0f, 1.0f - 19.0f / 35.0f, 1.0f - 26.0f / 35.0f, 1.0f - 33.0f / 35.0f } },
        // The top puff passes 35 and starts again, white, in this step.
        { 0.125, { 7.5f, 14.5f, 21.5f, 28.5f, 0.0f }, { 11.5f, 18.5f, 20.0f, 20.0f, 4.0f },
          { 1.0f, 1.0f, 1.0f - 21.5f / 35.0f, 1.0f - 28.5f / 35.0f, 1.0f } },
        // No time, no change; the controller runs in every scene update.
        { 0.0, { 7.5f, 14.5f, 21.5f, 28.5f, 0.0f }, { 11.5f, 18.5f, 20.0f, 20.0f, 4.0f },
          { 1.0f, 1.0f, 1.0f - 21.5f / 35.0f, 1.0f - 28.5f / 35.0f, 1.0f } },
    };
    for (const Step& rkStep : akSteps)
    {
        kColumn.Update(rkStep.m_dDt);
        for (int i = 0; i < SmokeColumn::PUFF_QUANTITY; i++)
        {
            const Vector3& rkCentre = pkPuffs->Vertices()[i];
            EXPECT_EQ(akStart[i].X(), rkCentre.X()) << "x never changes";
            EXPECT_EQ(akStart[i].Y(), rkCentre.Y()) << "y never changes";
            EXPECT_FLOAT_EQ(BASE.Z() + rkStep.m_afRise[i], rkCentre.Z()) << rkStep.m_dDt << " " << i;
            EXPECT_FLOAT_EQ(rkStep.m_afSize[i], pkPuffs->Sizes()[i]) << rkStep.m_dDt << " " << i;
            float fShade = rkStep.m_afShade[i];
            EXPECT_EQ(ColorRGB(fShade, fShade, fShade), pkPuffs->Colors()[i])
                << rkStep.m_dDt << " " << i;
        }
        // The bound must be refreshed after every update to still hold all puffs.
        ExpectBoundHoldsEveryPuff(*pkPuffs);
    }
}

TEST_F(SmokeColumnTest, EveryPuffMovesWhateverTheActiveQuantity)
{
    SmokeColumn kColumn(BASE);
    // Only two puffs are active, yet the update must still move puff 4: 28 + 20 * 0.25 = 33.
    kColumn.Puffs()->SetActiveQuantity(2);
    kColumn.Update(0.25);
    EXPECT_FLOAT_EQ(BASE.Z() + 33.0f, kColumn.Puffs()->Vertices()[4].Z());
}

TEST_F(SmokeColumnTest, AFrameOfASecondOrMoreFoldsBackIntoTheCycle)
{
    struct Case
    {
        double m_dLong;
        double m_dFolded;
    };
    // The pairs fit a bounce over [0, 1]: 1.25 reflects to 2 - 1.25 = 0.75, 2.5 passes one full
    // period of 2 and lands on 0.5, and 1.0 stays 1.0.
    for (const Case& rkCase : { Case{ 1.25, 0.75 }, Case{ 1.0, 1.0 }, Case{ 2.5, 0.5 } })
    {
        // Reseeding before each construction gives both columns identical starts, so only the
        // update lengths differ.
        Random::Seed(0);
        SmokeColumn kLong(BASE);
        Random::Seed(0);
        SmokeColumn kFolded(BASE);
        kLong.Update(rkCase.m_dLong);
        kFolded.Update(rkCase.m_dFolded);
        for (int i = 0; i < SmokeColumn::PUFF_QUANTITY; i++)
        {
            EXPECT_EQ(kFolded.Puffs()->Vertices()[i].Z(), kLong.Puffs()->Vertices()[i].Z())
                << rkCase.m_dLong << " " << i;
            EXPECT_EQ(kFolded.Puffs()->Sizes()[i], kLong.Puffs()->Sizes()[i])
                << rkCase.m_dLong << " " << i;
        }
    }
}

TEST_F(SmokeColumnTest, AttachAndDetachHangThePuffsIntoTheParent)
{
    SmartPointer<Node> spkParent = new Node(1, 1);
    SmokeColumn kColumn(BASE);
    kColumn.Attach(spkParent);
    // Attach puts the puffs in the parent's first child slot and sets their parent; Detach must
    // undo both.
    ASSERT_EQ(1, spkParent->Used());
    EXPECT_EQ(kColumn.Puffs(), spkParent->GetChildAt(0));
    EXPECT_EQ(spkParent, kColumn.Puffs()->Parent());
    kColumn.Detach(spkParent);
    EXPECT_EQ(0, spkParent->Used());
    EXPECT_EQ(nullptr, kColumn.Puffs()->Parent());
}

TEST_F(SmokeColumnTest, PuffsHeldPastTheirColumnStopMoving)
{
    auto pkColumn = std::make_unique<SmokeColumn>(BASE);
    // The SmartPointer keeps the puffs alive after the column is destroyed.
    SmartPointer<Particles> spkPuffs = pkColumn->Puffs();
    pkColumn.reset();
    float fBefore = spkPuffs->Vertices()[0].Z();
    // A half-second scene update; the puffs must not move once their column is gone.
    spkPuffs->UpdateSpatial(0.5f, true);
    EXPECT_EQ(fBefore, spkPuffs->Vertices()[0].Z());
}

TEST_F(SmokeColumnTest, TheSharedPictureIsAGreyDiscThatFadesOut)
{
    TextureState* pkState = GetSmokeTextureState();
    ASSERT_NE(nullptr, pkState);
    Texture* pkTexture = pkState->GetTexture(0);
    ASSERT_NE(nullptr, pkTexture);
    Image* pkImage = pkTexture->Image();
    ASSERT_NE(nullptr, pkImage);
    EXPECT_EQ(Image::RGBA8888, pkImage->Type());
    EXPECT_EQ(32, pkImage->Width());
    EXPECT_EQ(32, pkImage->Height());
    EXPECT_STREQ("bb_stage06.tvi", pkImage->GetName());
    EXPECT_EQ(Texture::FM_LINEAR, pkTexture->Filter());
    EXPECT_EQ(Texture::MM_LINEAR, pkTexture->Mipmap());
    EXPECT_EQ(Texture::WM_CLAMP_S_CLAMP_T, pkTexture->Wrap());
    EXPECT_EQ(Texture::AM_MODULATE, pkTexture->Apply());

    // The noise is 0 on its lattice: the centre texel is mid grey and opaque.
    const unsigned char aucCentre[] = { 127, 127, 127, 255 };
    // Texel (16, 16) is checked byte for byte before the loop checks every texel.
    EXPECT_EQ(0, std::memcmp(aucCentre, Texel(pkState, 16, 16), 4));
    for (int iRow = 0; iRow < 32; iRow++)
    {
        for (int iColumn = 0; iColumn < 32; iColumn++)
        {
            const unsigned char* aucTexel = Texel(pkState, iRow, iColumn);
            // Every texel is grey: red, green and blue are equal.
            EXPECT_TRUE(aucTexel[0] == aucTexel[1] && aucTexel[1] == aucTexel[2]);
            // iI and iJ are twice the texel's offset from (16, 16), so iI^2 + iJ^2 >= 256 means a
            // distance of 8 or more; such texels, and any with grey 40 or less, must be fully
            // transparent, and all others must have alpha 12 or more.
            int iI = 2 * iRow - 32, iJ = 2 * iColumn - 32;
            if (iI * iI + iJ * iJ >= 256 || aucTexel[0] <= 40)
                EXPECT_EQ(0, aucTexel[3]) << iRow << " " << iColumn;
            else
                EXPECT_GE(aucTexel[3], 12) << iRow << " " << iColumn;
        }
    }

    AlphaState* pkAlpha = GetSmokeAlphaState();
    ASSERT_NE(nullptr, pkAlpha);
    EXPECT_TRUE(pkAlpha->Blend());
    EXPECT_EQ(AlphaState::SrcBlend::SRC_ALPHA, pkAlpha->SrcBlendFactor());
    EXPECT_EQ(AlphaState::DstBlend::ONE_MINUS_SRC_ALPHA, pkAlpha->DstBlendFactor());
    EXPECT_TRUE(pkAlpha->Test());
    EXPECT_EQ(AlphaState::TestFunction::GREATER, pkAlpha->TestFunc());
    // With the GREATER test and reference 0.4, only fragments with alpha above 0.4 are drawn.
    EXPECT_EQ(0.4f, pkAlpha->TestRef());
}

TEST_F(SmokeColumnTest, ColumnsShareOneSetOfStatesUntilTheyAreReleased)
{
    SmokeColumn kFirst(BASE);
    SmokeColumn kSecond(Vector3(0.0f, 0.0f, 0.0f));
    // Both columns must share the same texture and alpha state objects.
    EXPECT_EQ(kFirst.Puffs()->FindRenderState(RenderState::TEXTURE),
        kSecond.Puffs()->FindRenderState(RenderState::TEXTURE));
    EXPECT_EQ(kFirst.Puffs()->FindRenderState(RenderState::ALPHA),
        kSecond.Puffs()->FindRenderState(RenderState::ALPHA));

    // Releasing clears the getters, but columns already built keep their states.
    ReleaseSmokeStates();
    EXPECT_EQ(nullptr, GetSmokeTextureState());
    EXPECT_NE(nullptr, kFirst.Puffs()->FindRenderState(RenderState::TEXTURE))
        << "a column keeps the states it was given";
    SmokeColumn kBare(BASE);
    // A column built after release gets no render states at all.
    EXPECT_EQ(0, kBare.Puffs()->GetRenderStateQuantity());
}
