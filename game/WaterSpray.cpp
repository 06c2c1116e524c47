/*
 * Simulates the hose's droplets in three parallel arrays and gives their particles a blended
 * droplet texture. Update moves and ages the live droplets, then removes those older than
 * LIFETIME, then emits new ones from the gathered emission time. Because emission comes last, a
 * new droplet is not moved or aged a second time in the frame that made it. The live droplets are
 * always entries 0 to m_iCount - 1, and removal keeps them packed there.
 */
#include "WaterSpray.h"
#include "ParticleSprite.h"
#include "SprayController.h"
#include "ZylTexture.h"

namespace Zyl
{

namespace
{

// Blue droplets whose edge fades all the way out.
void PaintDroplet (const ParticleSprite::Texel& rkTexel, unsigned char* aucRGBA)
{
    // Blue stays in 100..199 whatever the grey value; alpha follows the fade, and a texel that is
    // not visible gets 0.
    aucRGBA[0] = aucRGBA[1] = 0;
    aucRGBA[2] = (unsigned char)(rkTexel.m_iGrey % 100 + 100);
    aucRGBA[3] = rkTexel.m_bVisible ? (unsigned char)(int)(rkTexel.m_dFade * 255.0) : 0;
}

}

WaterSpray::WaterSpray ()
    : m_bSpraying(false), m_dEmissionTime(0.0), m_iCount(0),
      m_akPosition(new Vector3[MAX_DROPLETS]), m_akVelocity(new Vector3[MAX_DROPLETS]),
      m_adAge(new double[MAX_DROPLETS])
{
    Texture* pkTexture = new Texture;
    pkTexture->Image() = ParticleSprite::Build(PaintDroplet);
    pkTexture->Filter() = Texture::FM_LINEAR;
    pkTexture->Mipmap() = Texture::MM_LINEAR;
    pkTexture->Wrap() = Texture::WM_CLAMP_S_CLAMP_T;
    m_spkTextureState = new TextureState;
    m_spkTextureState->SetTexture(0, pkTexture);

    m_spkAlphaState = new AlphaState;
    m_spkAlphaState->Blend() = true;
    m_spkAlphaState->SrcBlendFactor() = AlphaState::SrcBlend::SRC_ALPHA;
    m_spkAlphaState->Test() = true;
    // With the alpha test GREATER 0.2, texels whose alpha is about 51 of 255 or less are not
    // drawn.
    m_spkAlphaState->TestFunc() = AlphaState::TestFunction::GREATER;
    m_spkAlphaState->TestRef() = 0.2f;

    Vector3* akCentre = new Vector3[MAX_DROPLETS];
    float* afSize = new float[MAX_DROPLETS];
    for (int i = 0; i < MAX_DROPLETS; i++)
    {
        akCentre[i] = Vector3(0.0f, 0.0f, 0.0f);
        afSize[i] = 0.0f;
    }
    m_spkParticles = new Particles(MAX_DROPLETS, akCentre, nullptr, nullptr, afSize, true);
    m_spkParticles->AttachRenderState(m_spkTextureState);
    m_spkParticles->AttachRenderState(m_spkAlphaState);
    m_spkParticles->AttachController(new SprayController(this));
}

WaterSpray::~WaterSpray ()
{
    // The scene may hold the particles a little longer; they stop following
    // the droplets.
    for (Controller* pkAt = m_spkParticles->GetFirstController(); pkAt; pkAt = pkAt->GetNext())
    {
        // Only a controller owned by this spray is told to forget it, so it stops reading the
        // arrays freed just below.
        SprayController* pkSpray = dynamic_cast<SprayController*>(pkAt);
        if (pkSpray && pkSpray->Owner() == this)
            pkSpray->ForgetOwner();
    }
    delete[] m_akPosition;
    delete[] m_akVelocity;
    delete[] m_adAge;
    m_spkTextureState = nullptr;
    m_spkAlphaState = nullptr;
    m_spkParticles = nullptr;
}

bool WaterSpray::SetSpraying (bool bOn)
{
    m_bSpraying = bOn;
    // Resetting the time on every switch means leftover time from an earlier spell of spraying
    // does not come out as a burst.
    m_dEmissionTime = 0.0;
    return true;
}

void WaterSpray::Update (double dDt, const Vector3& rkNozzle, const Vector3& rkDirection)
{
    if (m_bSpraying)
        m_dEmissionTime += dDt;
    MoveAndAge(dDt);
    RemoveExpired();
    if (m_bSpraying)
        Emit(rkNozzle, rkDirection);
}

void WaterSpray::MoveAndAge (double dDt)
{
    // Example: dDt 0.01 gives a step of 0.4, so each droplet moves 0.4 times its velocity.
    const float fStep = (float)(dDt * SPEED);
    for (int i = 0; i < m_iCount; i++)
    {
        m_akPosition[i] += m_akVelocity[i] * fStep;
        m_adAge[i] += dDt;
    }
}

void WaterSpray::RemoveExpired ()
{
    // The last live droplet fills each gap and is looked at again in its
    // new place.
    int i = 0;
    while (i < m_iCount)
    {
        // The test is strictly greater, so a droplet aged exactly 1.0 s stays one more frame.
        if (m_adAge[i] > LIFETIME)
        {
            m_iCount--;
            m_akPosition[i] = m_akPosition[m_iCount];
            m_akVelocity[i] = m_akVelocity[m_iCount];
            m_adAge[i] = m_adAge[m_iCount];
        }
        else
        {
            i++;
        }
    }
}

void WaterSpray::Emit (const Vector3& rkNozzle, const Vector3& rkDirection)
{
    const Vector3 kStart(rkNozzle.X(), rkNozzle.Y(), rkNozzle.Z() - (float)NOZZLE_DROP);
    // When all 300 slots are full the time is kept, so emission resumes as droplets expire.
    while (m_dEmissionTime >= EMISSION_INTERVAL && m_iCount < MAX_DROPLETS)
    {
        // A droplet emitted earlier in the frame has flown for the time
        // still gathered.
        m_dEmissionTime -= EMISSION_INTERVAL;
        // Example: with 0.008 s gathered, two droplets are made, of ages about 0.0047 s and 0.0013
        // s, and 0.0013 s is kept for the next frame.
        m_akPosition[m_iCount] = kStart + rkDirection * (float)m_dEmissionTime;
        m_akVelocity[m_iCount] = rkDirection;
        m_adAge[m_iCount] = m_dEmissionTime;
        m_iCount++;
    }
}

}
