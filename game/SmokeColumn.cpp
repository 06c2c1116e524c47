/*
 * Builds the shared smoke render states and the smoke columns that use them. BuildSmokeStates must
 * run before columns are built; a column made while the states are null gets no texture or
 * blending. Each column owns a Particles object of puffs stacked above its base, driven by a
 * SmokeController that points back to the column. The column's Update advances the puffs, and
 * Attach and Detach hang them into or out of a parent node through m_kSlot.
 */
#include "SmokeColumn.h"
#include "ParticleSprite.h"
#include "SmokeController.h"
#include "ZylMath.h"
#include "ZylTexture.h"
#include <algorithm>

namespace Zyl
{

namespace
{

// These are file-wide and shared by every column. They are null before BuildSmokeStates and after
// ReleaseSmokeStates.
SmartPointer<TextureState> gs_spkSmokeTexture;
SmartPointer<AlphaState> gs_spkSmokeAlpha;

// Grey puffs, never quite transparent inside their disc.
void PaintSmoke (const ParticleSprite::Texel& rkTexel, unsigned char* aucRGBA)
{
    aucRGBA[0] = aucRGBA[1] = aucRGBA[2] = (unsigned char)rkTexel.m_iGrey;
    // Inside the disc the alpha is at least (int)(0.05 * 255) = 12, even where the fade has
    // dropped to 0 or below.
    aucRGBA[3] = rkTexel.m_bVisible
        ? (unsigned char)(int)(std::max(rkTexel.m_dFade, 0.05) * 255.0) : 0;
}

}

void BuildSmokeStates ()
{
    Texture* pkTexture = new Texture;
    pkTexture->Image() = ParticleSprite::Build(PaintSmoke);
    pkTexture->Filter() = Texture::FM_LINEAR;
    pkTexture->Mipmap() = Texture::MM_LINEAR;
    pkTexture->Wrap() = Texture::WM_CLAMP_S_CLAMP_T;
    pkTexture->Apply() = Texture::AM_MODULATE;
    gs_spkSmokeTexture = new TextureState;
    gs_spkSmokeTexture->SetTexture(0, pkTexture);

    gs_spkSmokeAlpha = new AlphaState;
    gs_spkSmokeAlpha->Blend() = true;
    // Standard over-blending, with the alpha test also set to discard texels whose alpha does not
    // exceed the reference.
    gs_spkSmokeAlpha->SrcBlendFactor() = AlphaState::SrcBlend::SRC_ALPHA;
    gs_spkSmokeAlpha->DstBlendFactor() = AlphaState::DstBlend::ONE_MINUS_SRC_ALPHA;
    gs_spkSmokeAlpha->Test() = true;
    gs_spkSmokeAlpha->TestFunc() = AlphaState::TestFunction::GREATER;
    gs_spkSmokeAlpha->TestRef() = 0.4f;
}

void ReleaseSmokeStates ()
{
    gs_spkSmokeTexture = nullptr;
    gs_spkSmokeAlpha = nullptr;
}

TextureState* GetSmokeTextureState ()
{
    return gs_spkSmokeTexture;
}

AlphaState* GetSmokeAlphaState ()
{
    return gs_spkSmokeAlpha;
}

SmokeColumn::SmokeColumn (const Vector3& rkPosition)
    : m_kBase(rkPosition)
{
    const float fTop = m_kBase.Z() + SmokeController::COLUMN_HEIGHT;
    // This is one fifth of COLUMN_HEIGHT, so puff i starts i fifths of the column height above the
    // base.
    const float fStep = (fTop - m_kBase.Z()) * 0.2f;

    Vector3* akCentre = new Vector3[PUFF_QUANTITY];
    ColorRGB* akColor = new ColorRGB[PUFF_QUANTITY];
    float* afSize = new float[PUFF_QUANTITY];
    for (int i = 0; i < PUFF_QUANTITY; i++)
    {
        // Separate statements: x draws its offset before y.
        float fX = m_kBase.X() + 0.5f * Math::SignedRandom(0);
        float fY = m_kBase.Y() + 0.5f * Math::SignedRandom(0);
        akCentre[i] = Vector3(fX, fY, m_kBase.Z() + (float)i * fStep);
        akColor[i] = ColorRGB(1.0f, 1.0f, 1.0f);
        afSize[i] = SmokeController::START_SIZE;
    }

    // The arrays are handed to the Particles constructor without being freed here.
    m_spkPuffs = new Particles(PUFF_QUANTITY, akCentre, nullptr, akColor, afSize, true);
    if (gs_spkSmokeTexture)
        m_spkPuffs->AttachRenderState(gs_spkSmokeTexture);
    if (gs_spkSmokeAlpha)
        m_spkPuffs->AttachRenderState(gs_spkSmokeAlpha);
    // The controller keeps a pointer to this column, which the destructor clears so it does not
    // outlive the column.
    m_spkPuffs->AttachController(new SmokeController(this));
}

SmokeColumn::~SmokeColumn ()
{
    // Whoever still holds the puffs keeps them; they stop moving.
    for (Controller* pkAt = m_spkPuffs->GetFirstController(); pkAt; pkAt = pkAt->GetNext())
    {
        SmokeController* pkSmoke = dynamic_cast<SmokeController*>(pkAt);
        if (pkSmoke && pkSmoke->Owner() == this)
            pkSmoke->ForgetOwner();
    }
    m_spkPuffs = nullptr;
}

void SmokeColumn::Update (double dDt)
{
    // The elapsed time is narrowed to float for the scene graph update, which runs the puffs'
    // controllers.
    m_spkPuffs->UpdateSpatial((float)dDt, true);
}

void SmokeColumn::Attach (SmartPointer<Node> spkParent)
{
    m_kSlot.Add(*spkParent, m_spkPuffs);
}

void SmokeColumn::Detach (SmartPointer<Node> spkParent)
{
    m_kSlot.Remove(*spkParent, m_spkPuffs);
}

}
