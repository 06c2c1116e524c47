/*
 * Covers the four light kinds: default fields, the spot light's cached squared cosine and sine,
 * record sizes, and the specular-after-texture byte that depends on the stream version. It also
 * covers software lighting and print trees. Lights are built through LightMaker factories, so one
 * case table can walk every kind. The lighting test runs ComputeDiffuse or ComputeSpecular over
 * two copies of one vertex, one flagged and one not. It compares what is added to a base colour
 * with a precomputed multiple of white.
 */
#include "StreamSamples.h"
#include "TestObjects.h"
#include "ZylAmbientLight.h"
#include "ZylDirectionalLight.h"
#include "ZylMath.h"
#include "ZylSpotLight.h"
#include "ZylTextTree.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>

using namespace Zyl;

namespace
{

// A factory returning a new light through the base class, so case tables can mix kinds.
typedef std::function<SmartPointer<Light>()> LightMaker;

template <class T>
SmartPointer<Light> Make ()
{
    return SmartPointer<Light>(new T);
}

// EXPECT_FLOAT_EQ allows only a few units in the last place; ExpectColor below uses a 1e-5
// tolerance instead.
void ExpectVector (const Vector3& rkExpected, const Vector3& rkActual, const char* acWhat)
{
    for (int i = 0; i < 3; i++)
        EXPECT_FLOAT_EQ(rkExpected[i], rkActual[i]) << acWhat << " [" << i << "]";
}

void ExpectColor (const ColorRGB& rkExpected, const ColorRGB& rkActual, const char* acWhat)
{
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(rkExpected[i], rkActual[i], 1e-5f) << acWhat << " [" << i << "]";
}

}

// One sample per light class: an ambient light with colours and the after-texture flag set, a
// directional light attenuated and off, a point light with a controller, and a spot with a 30
// degree cone.
ZYL_STREAM_SAMPLE("TavAmbientLight", "the game's light", [] {
    SmartPointer<AmbientLight> spkLight = new AmbientLight;
    spkLight->SetName("sun");
    spkLight->Ambient() = ColorRGB(0.25f, 0.25f, 0.25f);
    spkLight->Diffuse() = ColorRGB(0.5f, 0.5f, 0.5f);
    spkLight->Specular() = ColorRGB(0.1f, 0.1f, 0.1f);
    spkLight->SpecularAfterTexture() = true;
    return SmartPointer<Object>(spkLight);
})

ZYL_STREAM_SAMPLE("TavDirectionalLight", "attenuated and off", [] {
    SmartPointer<DirectionalLight> spkLight = new DirectionalLight;
    spkLight->Direction() = Vector3(0.6f, -0.8f, 0.0f);
    spkLight->Constant() = 0.5f;
    spkLight->Linear() = 0.25f;
    spkLight->Quadratic() = 0.125f;
    spkLight->Attenuate() = true;
    spkLight->On() = false;
    return SmartPointer<Object>(spkLight);
})

ZYL_STREAM_SAMPLE("TavPointLight", "placed, with a controller", [] {
    SmartPointer<PointLight> spkLight = new PointLight;
    spkLight->Location() = Vector3(1.0f, 2.0f, 3.0f);
    spkLight->Intensity() = 3.0f;
    spkLight->AttachController(new TestController);
    return SmartPointer<Object>(spkLight);
})

ZYL_STREAM_SAMPLE("TavSpotLight", "narrow cone", [] {
    SmartPointer<SpotLight> spkLight = new SpotLight;
    spkLight->SetName("torch");
    spkLight->Location() = Vector3(0.0f, 0.0f, 10.0f);
    spkLight->Direction() = Vector3(0.0f, 1.0f, 0.0f);
    spkLight->SetAngle(Math::PI / 6.0f);
    spkLight->Exponent() = 2.0f;
    return SmartPointer<Object>(spkLight);
})

TEST(Light, EveryKindStartsOnUnattenuatedBlackWithUnitIntensity)
{
    struct Case { const char* acName; LightMaker oMake; Light::LightKind eKind; };
    const Case akCases[] = {
        { "ambient", Make<AmbientLight>, Light::AMBIENT },
        { "directional", Make<DirectionalLight>, Light::DIRECTIONAL },
        { "point", Make<PointLight>, Light::POINT },
        { "spot", Make<SpotLight>, Light::SPOT },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acName);
        SmartPointer<Light> spkLight = rkCase.oMake();
        EXPECT_EQ(rkCase.eKind, spkLight->GetLightKind());
        EXPECT_EQ(ColorRGB::BLACK, spkLight->Ambient());
        EXPECT_EQ(ColorRGB::BLACK, spkLight->Diffuse());
        EXPECT_EQ(ColorRGB::BLACK, spkLight->Specular());
        EXPECT_EQ(1.0f, spkLight->Constant());
        EXPECT_EQ(0.0f, spkLight->Linear());
        EXPECT_EQ(0.0f, spkLight->Quadratic());
        EXPECT_EQ(1.0f, spkLight->Intensity());
        EXPECT_FALSE(spkLight->Attenuate());
        EXPECT_TRUE(spkLight->On());
        EXPECT_FALSE(spkLight->SpecularAfterTexture());
    }
}

TEST(Light, AddedFieldsStartAtTheirDefaults)
{
    SmartPointer<DirectionalLight> spkDirectional = new DirectionalLight;
    // Defaults of the derived classes' own fields: a directional light points along +z, and a spot
    // sits at the origin pointing along -z.
    ExpectVector(Vector3::UNIT_Z, spkDirectional->Direction(), "directional direction");

    SmartPointer<PointLight> spkPoint = new PointLight;
    ExpectVector(Vector3::ZERO, spkPoint->Location(), "point location");

    SmartPointer<SpotLight> spkSpot = new SpotLight;
    ExpectVector(Vector3::ZERO, spkSpot->Location(), "spot location");
    ExpectVector(Vector3(0.0f, 0.0f, -1.0f), spkSpot->Direction(), "spot direction");
    // The default angle is pi, so cos² is 1 and sin² is zero only up to float rounding, hence the
    // tolerance.
    EXPECT_FLOAT_EQ(Math::PI, spkSpot->GetAngle());
    EXPECT_FLOAT_EQ(1.0f, spkSpot->CosSqr());
    EXPECT_NEAR(0.0f, spkSpot->SinSqr(), 1e-6f);
    EXPECT_EQ(0.0f, spkSpot->Exponent());
}

TEST(SpotLight, SetAngleRefreshesTheSquaredCosineAndSine)
{
    struct Case { float fAngle, fCosSqr, fSinSqr; };
    // Worked value: for pi/3, cos is 0.5, giving cos² 0.25 and sin² 0.75. The negative angle gives
    // the same squares, and GetAngle returns it with its sign.
    const Case akCases[] = {
        { Math::PI / 4.0f, 0.5f, 0.5f },
        { Math::PI / 3.0f, 0.25f, 0.75f },
        { Math::PI / 6.0f, 0.75f, 0.25f },
        { Math::HALF_PI, 0.0f, 1.0f },
        { 0.0f, 1.0f, 0.0f },
        { -Math::PI / 3.0f, 0.25f, 0.75f },
    };
    SmartPointer<SpotLight> spkSpot = new SpotLight;
    for (const Case& rkCase : akCases)
    {
        spkSpot->SetAngle(rkCase.fAngle);
        EXPECT_EQ(rkCase.fAngle, spkSpot->GetAngle());
        EXPECT_NEAR(rkCase.fCosSqr, spkSpot->CosSqr(), 1e-6f) << rkCase.fAngle;
        EXPECT_NEAR(rkCase.fSinSqr, spkSpot->SinSqr(), 1e-6f) << rkCase.fAngle;
    }
}

// A spot light record, with the specular-after-texture byte only when asked:
// the Light part is 54 bytes in streams before 1.3 and 55 from 1.3 on.
static StreamBytes SpotRecord (const char* acVersion, bool bSpecularAfterTexture)
{
    StreamBytes kBytes;
    kBytes.Header(acVersion).Top({ 1 }, 1).ObjectPart("TavSpotLight", 1, "spot");
    // Nine colour floats 0, 0.125, …, 1; the last three read back as the specular colour (0.75,
    // 0.875, 1).
    for (int i = 0; i < 9; i++)
        kBytes.Float(0.125f * (float)i);
    // Four more floats; the last reads back as intensity 3.
    kBytes.Float(2.0f).Float(0.5f).Float(0.25f).Float(3.0f);
    // Two flag bytes; after loading, Attenuate and On are both expected true.
    kBytes.Byte(1).Byte(7);
    if (bSpecularAfterTexture)
        kBytes.Byte(1);
    // Spot fields: location (1,2,3), direction +y, angle pi/3 and exponent 4.
    kBytes.Float(1.0f).Float(2.0f).Float(3.0f);
    kBytes.Float(0.0f).Float(1.0f).Float(0.0f);
    kBytes.Float(Math::PI / 3.0f).Float(4.0f);
    return kBytes;
}

TEST(Light, SpecularAfterTextureIsReadFromVersion13On)
{
    struct Case { const char* acVersion; bool bByte, bLoads, bSpecularAfterTexture; };
    // A stream before 1.03 that carries the byte, or one from 1.03 on that lacks it, leaves the
    // record one byte off; the test expects both to fail to load.
    const Case akCases[] = {
        { "1.02", false, true, false },
        { "1.02", true, false, false },
        { "1.00", false, true, false },
        { "1.03", true, true, true },
        { "1.03", false, false, false },
        { "1.08", true, true, true },
    };
    for (const Case& rkCase : akCases)
    {
        SCOPED_TRACE(std::string(rkCase.acVersion) + (rkCase.bByte ? " with" : " without")
            + " the byte");
        StreamBytes kBytes = SpotRecord(rkCase.acVersion, rkCase.bByte);
        Stream kStream;
        // On a load mismatch the assertion ends the case and prints the stream's error.
        ASSERT_EQ(rkCase.bLoads, kStream.Load(kBytes.Data(), kBytes.Size()))
            << kStream.GetError();
        if (!rkCase.bLoads)
            continue;
        SpotLight* pkSpot = DynamicCast<SpotLight>(kStream.GetObjectAt(0));
        ASSERT_NE(nullptr, pkSpot);
        EXPECT_EQ(rkCase.bSpecularAfterTexture, pkSpot->SpecularAfterTexture());
        ExpectColor(ColorRGB(0.75f, 0.875f, 1.0f), pkSpot->Specular(), "specular");
        EXPECT_EQ(3.0f, pkSpot->Intensity());
        EXPECT_TRUE(pkSpot->Attenuate());
        EXPECT_TRUE(pkSpot->On());
        ExpectVector(Vector3(1.0f, 2.0f, 3.0f), pkSpot->Location(), "location");
        ExpectVector(Vector3::UNIT_Y, pkSpot->Direction(), "direction");
        EXPECT_FLOAT_EQ(Math::PI / 3.0f, pkSpot->GetAngle());
        EXPECT_NEAR(0.25f, pkSpot->CosSqr(), 1e-6f);
        EXPECT_NEAR(0.75f, pkSpot->SinSqr(), 1e-6f);
        EXPECT_EQ(4.0f, pkSpot->Exponent());
    }
}

TEST(Light, RecordSizesBeyondTheObjectPart)
{
    struct Case { const char* acName; LightMaker oMake; int iBytes; };
    // Sizes after the object part. The Light part is 13 floats and 3 bytes, 55. Directional and
    // point each add one vector: 55 + 12 = 67. The spot adds location, direction, angle and
    // exponent: 55 + 24 + 8 = 87.
    const Case akCases[] = {
        { "ambient", Make<AmbientLight>, 55 },
        { "directional", Make<DirectionalLight>, 67 },
        { "point", Make<PointLight>, 67 },
        { "spot", Make<SpotLight>, 87 },
    };
    for (const Case& rkCase : akCases)
    {
        SmartPointer<Light> spkLight = rkCase.oMake();
        // Object::GetDiskSize is named explicitly to get the base part alone, bypassing the
        // override.
        EXPECT_EQ(rkCase.iBytes, spkLight->GetDiskSize() - spkLight->Object::GetDiskSize())
            << rkCase.acName;
    }
}

namespace
{

// One vertex lit twice, once flagged and once not, on top of a base colour.
struct LightingCase
{
    const char* acName;
    LightMaker oMake;
    // Chooses ComputeSpecular instead of ComputeDiffuse.
    bool bSpecular;
    // Rotation, translation and uniform scale handed unchanged to the compute call.
    Matrix3 kRotate;
    Vector3 kTranslate;
    float fScale;
    Vector3 kVertex, kNormal, kEye;
    float fAdded;   // times white
};

SmartPointer<Light> Directional (const Vector3& rkDirection, float fIntensity)
{
    // Every helper light is white in diffuse and specular, so each added term is a plain multiple
    // of white.
    SmartPointer<DirectionalLight> spkLight = new DirectionalLight;
    spkLight->Direction() = rkDirection;
    spkLight->Intensity() = fIntensity;
    spkLight->Diffuse() = ColorRGB::WHITE;
    spkLight->Specular() = ColorRGB::WHITE;
    return SmartPointer<Light>(spkLight);
}

SmartPointer<Light> Point (const Vector3& rkLocation)
{
    SmartPointer<PointLight> spkLight = new PointLight;
    spkLight->Location() = rkLocation;
    spkLight->Diffuse() = ColorRGB::WHITE;
    spkLight->Specular() = ColorRGB::WHITE;
    return SmartPointer<Light>(spkLight);
}

// Above the origin, pointing down.
SmartPointer<SpotLight> WhiteSpot ()
{
    // The direction stays at the default (0,0,-1), and the angle at pi unless Spot sets it.
    SmartPointer<SpotLight> spkLight = new SpotLight;
    spkLight->Location() = Vector3(0.0f, 0.0f, 10.0f);
    spkLight->Diffuse() = ColorRGB::WHITE;
    spkLight->Specular() = ColorRGB::WHITE;
    return spkLight;
}

SmartPointer<Light> Spot (float fAngle)
{
    SmartPointer<SpotLight> spkLight = WhiteSpot();
    spkLight->SetAngle(fAngle);
    return SmartPointer<Light>(spkLight);
}

SmartPointer<Light> WhiteAmbient ()
{
    SmartPointer<Light> spkLight = new AmbientLight;
    spkLight->Ambient() = ColorRGB::WHITE;
    spkLight->Diffuse() = ColorRGB::WHITE;
    spkLight->Specular() = ColorRGB::WHITE;
    return spkLight;
}

}

TEST(Light, SoftwareLightingAddsEachKindsTerm)
{
    const Matrix3 kI = Matrix3::IDENTITY;
    // A quarter turn about x: model +y is world +z.
    const Matrix3 kQuarterX(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f);
    const Vector3 kO = Vector3::ZERO, kZ = Vector3::UNIT_Z, kY = Vector3::UNIT_Y;
    const Vector3 kDown(0.0f, 0.0f, -1.0f);
    const Vector3 kEyeAbove(0.0f, 0.0f, 5.0f), kEyeAside(3.0f, 0.0f, 4.0f);
    const float fQuarter = Math::PI / 4.0f;
    // Worked values: a down-pointing directional light of intensity 2 adds 2 on a +z normal and
    // nothing on a -z normal. The quarter turn takes a model +y normal to world +z, so the
    // rotated-into cases light fully. For "point, translated and scaled", vertex (3,0,0) becomes 2
    // × (3,0,0) + (0,0,4) = (6,0,4). The unit vector to the light at (0,0,10) is (-1,0,1)/√2,
    // whose dot with +z is 0.7071.
    const LightingCase akCases[] = {
        { "ambient diffuse", WhiteAmbient, false, kI, kO, 1.0f, kO, kZ, kEyeAbove, 0.0f },
        { "ambient specular", WhiteAmbient, true, kI, kO, 1.0f, kO, kZ, kEyeAbove, 0.0f },
        { "directional facing", [&] { return Directional(kDown, 2.0f); }, false,
            kI, kO, 1.0f, kO, kZ, kEyeAbove, 2.0f },
        { "directional behind", [&] { return Directional(kDown, 2.0f); }, false,
            kI, kO, 1.0f, kO, kDown, kEyeAbove, 0.0f },
        { "directional rotated into the normal", [&] { return Directional(kDown, 1.0f); },
            false, kQuarterX, kO, 1.0f, kO, kY, kEyeAbove, 1.0f },
        { "directional specular, eye on the mirror ray",
            [&] { return Directional(kDown, 1.0f); }, true,
            kI, kO, 1.0f, kO, kZ, kEyeAbove, 1.0f },
        { "directional specular, eye aside", [&] { return Directional(kDown, 1.0f); }, true,
            kI, kO, 1.0f, kO, kZ, kEyeAside, 0.64f },
        { "point above", [&] { return Point(Vector3(0.0f, 0.0f, 10.0f)); }, false,
            kI, kO, 1.0f, kO, kZ, kEyeAbove, 1.0f },
        { "point above, scaled", [&] { return Point(Vector3(0.0f, 0.0f, 10.0f)); }, false,
            kI, kO, 2.0f, kO, kZ, kEyeAbove, 1.0f },
        { "point, translated and scaled", [&] { return Point(Vector3(0.0f, 0.0f, 10.0f)); },
            false, kI, Vector3(0.0f, 0.0f, 4.0f), 2.0f, Vector3(3.0f, 0.0f, 0.0f), kZ,
            kEyeAbove, 0.70710678f },
        { "point, rotated into the normal", [&] { return Point(Vector3(0.0f, 0.0f, 10.0f)); },
            false, kQuarterX, kO, 1.0f, kO, kY, kEyeAbove, 1.0f },
        { "point, rotated away from the normal",
            [&] { return Point(Vector3(0.0f, 0.0f, 10.0f)); }, false,
            kQuarterX, kO, 1.0f, kO, kZ, kEyeAbove, 0.0f },
        { "point specular", [&] { return Point(Vector3(0.0f, 0.0f, 10.0f)); }, true,
            kI, kO, 1.0f, kO, kZ, kEyeAside, 0.8f },
        { "point specular, eye below", [&] { return Point(Vector3(0.0f, 0.0f, 10.0f)); }, true,
            kI, kO, 1.0f, kO, kZ, Vector3(0.0f, 0.0f, -5.0f), 0.0f },
        { "spot on its axis", [&] { return Spot(fQuarter); }, false,
            kI, kO, 1.0f, kO, kZ, kEyeAbove, 1.0f },
        { "spot outside its cone", [&] { return Spot(fQuarter); }, false,
            kI, kO, 1.0f, Vector3(20.0f, 0.0f, 0.0f), kZ, kEyeAbove, 0.0f },
        { "spot behind the light", [&] { return Spot(fQuarter); }, false,
            kI, kO, 1.0f, Vector3(0.0f, 0.0f, 20.0f), kDown, kEyeAbove, 0.0f },
        { "spot at its default angle", [] { return SmartPointer<Light>(WhiteSpot()); }, false,
            kI, kO, 1.0f, kO, kZ, kEyeAbove, 0.0f },
        { "spot specular", [&] { return Spot(fQuarter); }, true,
            kI, kO, 1.0f, kO, kZ, kEyeAside, 6.4f },
    };
    // Spot cases: the light at (0,0,10) points down with a pi/4 cone. A vertex at (20,0,0) lies
    // about 63 degrees off the axis, and one at (0,0,20) lies behind the light. At the default
    // angle pi even the on-axis vertex receives nothing. With the eye at (3,0,4), the view
    // direction (0.6,0,0.8) has cosine 0.8 with the mirror ray +z. The expected terms are then
    // 0.64 for directional, 0.8 for point and 6.4 for spot.
    const ColorRGB kBase(0.1f, 0.2f, 0.3f);
    for (const LightingCase& rkCase : akCases)
    {
        SCOPED_TRACE(rkCase.acName);
        SmartPointer<Light> spkLight = rkCase.oMake();
        const Vector3 akVertex[2] = { rkCase.kVertex, rkCase.kVertex };
        const Vector3 akNormal[2] = { rkCase.kNormal, rkCase.kNormal };
        // Only the first vertex is flagged; the second, unflagged, must keep the base colour
        // exactly.
        const bool abFlag[2] = { true, false };
        ColorRGB akColor[2] = { kBase, kBase };
        if (rkCase.bSpecular)
        {
            spkLight->ComputeSpecular(rkCase.kRotate, rkCase.kTranslate, rkCase.fScale,
                akVertex, akNormal, 2, abFlag, rkCase.kEye, akColor);
        }
        else
        {
            spkLight->ComputeDiffuse(rkCase.kRotate, rkCase.kTranslate, rkCase.fScale,
                akVertex, akNormal, 2, abFlag, akColor);
        }
        // The light adds to the colour already present, so the flagged vertex expects the base
        // plus fAdded times white.
        ExpectColor(kBase + rkCase.fAdded * ColorRGB::WHITE, akColor[0], "flagged");
        EXPECT_EQ(kBase, akColor[1]) << "unflagged";
    }
}

TEST(Light, PrintTreesNestByClass)
{
    SmartPointer<SpotLight> spkSpot = new SpotLight;
    spkSpot->SetName("torch");
    spkSpot->Linear() = 0.5f;
    std::unique_ptr<TextTree> pkTree(spkSpot->PrintTree());
    // A spot light's tree nests its point-light part, which nests the Light part, which nests the
    // Object part. Each level's title is its class with the object's name.
    ASSERT_EQ(4, pkTree->GetTextCount());
    EXPECT_STREQ("TavSpotLight <torch>", pkTree->GetText(0));
    EXPECT_STREQ("direction = (x: 0.000000, y: 0.000000, z: -1.000000)", pkTree->GetText(1));
    ASSERT_EQ(1, pkTree->GetChildCount());
    TextTree* pkPoint = pkTree->GetChild(0);
    ASSERT_EQ(2, pkPoint->GetTextCount());
    EXPECT_STREQ("TavPointLight <torch>", pkPoint->GetText(0));
    ASSERT_EQ(1, pkPoint->GetChildCount());
    TextTree* pkLight = pkPoint->GetChild(0);
    ASSERT_EQ(9, pkLight->GetTextCount());
    EXPECT_STREQ("TavLight <torch>", pkLight->GetText(0));
    EXPECT_STREQ("attenuation = constant: 1.000000, linear: 0.500000, quadratic: 0.000000",
        pkLight->GetText(4));
    EXPECT_STREQ("specular after texture = false", pkLight->GetText(8));
    ASSERT_EQ(1, pkLight->GetChildCount());
    EXPECT_STREQ("TavObject <torch>", pkLight->GetChild(0)->GetText(0));

    SmartPointer<AmbientLight> spkAmbient = new AmbientLight;
    std::unique_ptr<TextTree> pkAmbientTree(spkAmbient->PrintTree());
    // An ambient light adds only its title line above the same nine-line Light part.
    EXPECT_EQ(1, pkAmbientTree->GetTextCount());
    ASSERT_EQ(1, pkAmbientTree->GetChildCount());
    EXPECT_EQ(9, pkAmbientTree->GetChild(0)->GetTextCount());
}
