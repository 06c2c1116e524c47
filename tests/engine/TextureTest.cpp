/*
 * Tests Texture's print tree, user data, name search, death notices to renderers, and stream
 * records. Two stream samples give a fully changed texture and a freshly built one under the
 * "TavTexture" type name. The print tests compare line by line against the 26 expected texts. The
 * stream tests build a 1.02 record by hand with StreamBytes and patch single fields in a saved
 * record. Each patched record must fail to load without leaving any object alive.
 */
#include "RecordingRenderer.h"
#include "StreamSamples.h"
#include "TestObjects.h"
#include "ZylTextTree.h"
#include "ZylTexture.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>

using namespace Zyl;

namespace
{

// An image without a name, so streams carry its pixels and write no file.
SmartPointer<Image> SmallImage ()
{
    // A 1 by 2 RGBA8888 image takes 4 bytes per pixel × 2 pixels, the 8 bytes given.
    SmartPointer<Image> spkImage = new Image(Image::RGBA8888, 1, 2,
        new unsigned char[8] { 1, 2, 3, 4, 5, 6, 7, 8 });
    // The engine gives an image a name of its own, and a named image has its pixels written to a
    // file. Clearing the name keeps the pixels inside the stream.
    spkImage->SetName(nullptr);
    return spkImage;
}

// Sets each setting away from the value DefaultsPrint expects, so every changed print line and
// stream field differs from a freshly built texture.
SmartPointer<Texture> EverySettingChanged ()
{
    SmartPointer<Texture> spkTexture = new Texture;
    spkTexture->SetName("changed");
    spkTexture->Image() = SmallImage();
    spkTexture->Correction() = Texture::CM_AFFINE;
    spkTexture->Apply() = Texture::AM_COMBINE;
    spkTexture->BlendColor() = ColorRGB(0.25f, 0.5f, 0.75f);
    spkTexture->Wrap() = Texture::WM_CLAMP_BORDER_S_CLAMP_BORDER_T;
    spkTexture->Filter() = Texture::FM_LINEAR;
    spkTexture->Mipmap() = Texture::MM_NEAREST_LINEAR;
    spkTexture->Envmap() = Texture::EM_SPHERE;
    spkTexture->Priority() = 0.5f;
    spkTexture->BorderColor() = ColorRGB(1.0f, 0.0f, 0.5f);
    spkTexture->CombineFuncRGB() = Texture::ACF_DOT3_RGBA;
    spkTexture->CombineFuncAlpha() = Texture::ACF_SUBTRACT;
    spkTexture->CombineSrcRGB(2) = Texture::ACS_PREVIOUS;
    spkTexture->CombineSrcAlpha(1) = Texture::ACS_CONSTANT;
    spkTexture->CombineOpRGB(0) = Texture::ACO_ONE_MINUS_SRC_ALPHA;
    spkTexture->CombineOpAlpha(2) = Texture::ACO_SRC_ALPHA;
    spkTexture->CombineScaleRGB() = Texture::ACSC_TWO;
    spkTexture->CombineScaleAlpha() = Texture::ACSC_FOUR;
    return spkTexture;
}

// The print tree's texts; an empty text as "(none)".
std::vector<std::string> Texts (const Texture* pkTexture)
{
    // PrintTree returns a new tree that the caller owns.
    std::unique_ptr<TextTree> pkTree(pkTexture->PrintTree());
    std::vector<std::string> kTexts;
    for (int i = 0; i < pkTree->GetTextCount(); i++)
        kTexts.push_back(pkTree->GetText(i) ? pkTree->GetText(i) : "(none)");
    return kTexts;
}

}

ZYL_STREAM_SAMPLE("TavTexture", "every setting changed, with an image", [] {
    return SmartPointer<Object>(EverySettingChanged());
})

ZYL_STREAM_SAMPLE("TavTexture", "as constructed", [] {
    return SmartPointer<Object>(new Texture);
})

TEST(Texture, DefaultsPrint)
{
    SmartPointer<Texture> spkTexture = new Texture;
    const std::vector<std::string> kExpected = {
        "TavTexture", "correction = PERSPECTIVE", "apply = REPLACE",
        "CombFuncRGB = REPLACE", "CombineFuncAlpha = REPLACE",
        "CombineSrc0RGB = TEXTURE", "CombineSrc1RGB = TEXTURE", "CombineSrc2RGB = TEXTURE",
        "CombineSrc0Alpha = TEXTURE", "CombineSrc1Alpha = TEXTURE", "CombineSrc2Alpha = TEXTURE",
        "CombineOp0RGB = SRC_COLOR", "CombineOp1RGB = SRC_COLOR", "CombineOp2RGB = SRC_COLOR",
        "CombineOp0Alpha = SRC_COLOR", "CombineOp1Alpha = SRC_COLOR",
        "CombineOp2Alpha = SRC_COLOR", "CombineScaleRGB = ONE", "CombineScaleAlpha = ONE",
        "uv mode = CLAMP_S_CLAMP_T", "filter = NEAREST", "mipmap = NONE", "envmap = NONE",
        "blend color = (r: 0.000000, g: 0.000000, b: 0.000000)", "priority = 1.000000",
        "border color = (r: 0.000000, g: 0.000000, b: 0.000000)",
    };
    EXPECT_EQ(kExpected, Texts(spkTexture));

    // The buffer is prefilled with 9s, so any byte GetUserData did not write would show up.
    unsigned char aucData[8] = { 9, 9, 9, 9, 9, 9, 9, 9 };
    spkTexture->GetUserData(8, aucData);
    for (unsigned char ucByte : aucData)
        EXPECT_EQ(0, ucByte);

    std::unique_ptr<TextTree> pkTree(spkTexture->PrintTree());
    // Child 0 is the Object part's tree. Child 1 is the image's tree, null while no image is set.
    ASSERT_EQ(2, pkTree->GetChildCount());
    EXPECT_STREQ("TavObject", pkTree->GetChild(0)->GetText(0));
    EXPECT_EQ(nullptr, pkTree->GetChild(1));
}

TEST(Texture, ChangedSettingsPrintAndValuesOutsideTheirTablesPrintNothing)
{
    SmartPointer<Texture> spkTexture = EverySettingChanged();
    std::vector<std::string> kTexts = Texts(spkTexture);
    // Indexes used below: 2 is apply, 7 and 9 are sources, 11 to 16 are operands, 17 and 18 are
    // scales, and 19 to 25 are wrap through border colour.
    ASSERT_EQ(26u, kTexts.size());
    EXPECT_EQ("TavTexture <changed>", kTexts[0]);
    EXPECT_EQ("correction = AFFINE", kTexts[1]);
    EXPECT_EQ("apply = COMBINE", kTexts[2]);
    EXPECT_EQ("CombFuncRGB = DOT3_RGBA", kTexts[3]);
    EXPECT_EQ("CombineFuncAlpha = SUBTRACT", kTexts[4]);
    EXPECT_EQ("CombineSrc2RGB = PREVIOUS", kTexts[7]);
    EXPECT_EQ("CombineSrc1Alpha = CONSTANT", kTexts[9]);
    EXPECT_EQ("CombineOp0RGB = ONE_MINUS_SRC_ALPHA", kTexts[11]);
    EXPECT_EQ("CombineOp2Alpha = SRC_ALPHA", kTexts[16]);
    EXPECT_EQ("CombineScaleRGB = TWO", kTexts[17]);
    EXPECT_EQ("CombineScaleAlpha = FOUR", kTexts[18]);
    EXPECT_EQ("uv mode = CLAMP_BORDER_S_CLAMP_BORDER_T", kTexts[19]);
    EXPECT_EQ("filter = LINEAR", kTexts[20]);
    EXPECT_EQ("mipmap = NEAREST_LINEAR", kTexts[21]);
    EXPECT_EQ("envmap = SPHERE", kTexts[22]);
    EXPECT_EQ("blend color = (r: 0.250000, g: 0.500000, b: 0.750000)", kTexts[23]);
    EXPECT_EQ("priority = 0.500000", kTexts[24]);

    std::unique_ptr<TextTree> pkTree(spkTexture->PrintTree());
    ASSERT_NE(nullptr, pkTree->GetChild(1));
    EXPECT_STREQ("TavImage", pkTree->GetChild(1)->GetText(0));

    // Each value lies outside its name table: apply 6, an operand of -1 and MM_QUANTITY itself.
    // Each one turns its line into a null text rather than a wrong name.
    spkTexture->Apply() = (Texture::ApplyMode)6;
    spkTexture->CombineOpAlpha(0) = (Texture::ApplyCombineOperand)-1;
    spkTexture->Mipmap() = Texture::MM_QUANTITY;
    kTexts = Texts(spkTexture);
    EXPECT_EQ("(none)", kTexts[2]);
    EXPECT_EQ("(none)", kTexts[14]);
    EXPECT_EQ("(none)", kTexts[21]);
}

TEST(Texture, UserDataCopiesTheGivenBytes)
{
    SmartPointer<Texture> spkTexture = new Texture;
    // Only 4 of the 8 user-data bytes are set, so byte 4 must keep its zero.
    unsigned int uiName = 0x01020304u;
    spkTexture->SetUserData(4, &uiName);
    unsigned char aucAll[8];
    spkTexture->GetUserData(8, aucAll);
    // memcmp compares bytes in memory order, so the check holds on any byte order.
    EXPECT_EQ(0, std::memcmp(&uiName, aucAll, 4));
    EXPECT_EQ(0, aucAll[4]);
    unsigned int uiBack = 0;
    spkTexture->GetUserData(4, &uiBack);
    EXPECT_EQ(uiName, uiBack);
}

TEST(Texture, FindAndCollectReachTheImage)
{
    SmartPointer<Texture> spkTexture = new Texture;
    spkTexture->SetName("same");
    spkTexture->Image() = SmallImage();
    spkTexture->Image()->SetName("same");
    // The texture's own name matches first, before the search reaches its image.
    EXPECT_EQ(spkTexture, spkTexture->FindByName("same"));
    spkTexture->SetName("texture");
    // Once the texture is renamed, the search finds the image it holds.
    EXPECT_EQ(spkTexture->Image(), spkTexture->FindByName("same"));
    EXPECT_EQ(nullptr, spkTexture->FindByName("other"));

    spkTexture->SetName("same");
    std::vector<Object*> kFound;
    spkTexture->CollectByName("same", kFound);
    // The texture is listed before its image.
    EXPECT_EQ((std::vector<Object*>{ spkTexture, spkTexture->Image() }), kFound);
}

TEST(Texture, DeathReachesEveryLiveRenderer)
{
    SmartPointer<RecordingRenderer> spkFirst = new RecordingRenderer;
    SmartPointer<RecordingRenderer> spkSecond = new RecordingRenderer;
    SmartPointer<Texture> spkTexture = new Texture;
    // A raw pointer is kept only to compare addresses after the texture is gone.
    const Texture* pkDead = spkTexture;
    // Dropping the last smart pointer destroys the texture, and each renderer alive at that moment
    // records a ReleaseTexture for its address.
    spkTexture = nullptr;
    EXPECT_EQ(std::vector<const void*>{ pkDead }, spkFirst->PointersOf("ReleaseTexture"));
    EXPECT_EQ(std::vector<const void*>{ pkDead }, spkSecond->PointersOf("ReleaseTexture"));

    // With the first renderer destroyed and the second's record cleared, the next death must reach
    // only the renderer still alive.
    spkFirst = nullptr;
    spkSecond->Clear();
    spkTexture = new Texture;
    pkDead = spkTexture;
    spkTexture = nullptr;
    EXPECT_EQ(std::vector<const void*>{ pkDead }, spkSecond->PointersOf("ReleaseTexture"));
}

TEST(Texture, StreamBeforeVersion13KeepsTheNewerSettingsAtTheirDefaults)
{
    StreamBytes kBytes;
    // A hand-made 1.02 stream with top-level link 1 and two records. The texture record holds
    // correction, apply, three floats of blend colour, wrap, filter, mipmap, priority and the link
    // 2 to the image. The image record ends with three pixel bytes for one RGB888 pixel.
    kBytes.Header("1.02").Top({ 1 }, 2).ObjectPart("TavTexture", 1)
        .Int(Texture::CM_AFFINE).Int(Texture::AM_BLEND).Float(0.5f).Float(0.25f).Float(1.0f)
        .Int(Texture::WM_WRAP_S_WRAP_T).Int(Texture::FM_LINEAR).Int(Texture::MM_LINEAR)
        .Float(0.75f).Int(2)
        .ObjectPart("TavImage", 2).Int(Image::RGB888).Int(1).Int(1).Int(1).Int(1)
        .Byte(7).Byte(8).Byte(9);
    Stream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.Data(), kBytes.Size())) << kStream.GetError();
    Texture* pkTexture = DynamicCast<Texture>(kStream.GetObjectAt(0));
    ASSERT_NE(nullptr, pkTexture);
    EXPECT_EQ(Texture::CM_AFFINE, pkTexture->Correction());
    EXPECT_EQ(Texture::AM_BLEND, pkTexture->Apply());
    EXPECT_EQ(ColorRGB(0.5f, 0.25f, 1.0f), pkTexture->BlendColor());
    EXPECT_EQ(Texture::WM_WRAP_S_WRAP_T, pkTexture->Wrap());
    EXPECT_EQ(Texture::FM_LINEAR, pkTexture->Filter());
    EXPECT_EQ(Texture::MM_LINEAR, pkTexture->Mipmap());
    EXPECT_EQ(0.75f, pkTexture->Priority());
    // Fields the 1.02 record does not carry keep the values a freshly built texture has.
    EXPECT_EQ(Texture::EM_NONE, pkTexture->Envmap());
    EXPECT_EQ(ColorRGB::BLACK, pkTexture->BorderColor());
    EXPECT_EQ(Texture::ACF_REPLACE, pkTexture->CombineFuncRGB());
    EXPECT_EQ(Texture::ACSC_ONE, pkTexture->CombineScaleAlpha());
    ASSERT_NE(nullptr, pkTexture->Image());
    // The third pixel byte was written as 9.
    EXPECT_EQ(9, pkTexture->Image()->Data()[2]);
}

TEST(Texture, StreamValuesOutsideTheirTablesAndWrongLinksFail)
{
    // Offsets of the fields after the Object part of the saved texture.
    struct Case { const char* acLabel; int iOffset; int iValue; };
    // Each case overwrites one 4-byte field of the saved texture with a value outside its table.
    // The last case replaces the image link with the texture's own link.
    const Case akCases[] = {
        { "correction 2", 0, 2 },
        { "apply 6", 4, 6 },
        { "wrap 5", 20, 5 },
        { "filter -1", 24, -1 },
        { "mipmap 7", 28, 7 },
        { "envmap 3", 36, 3 },
        { "combine function 8", 52, 8 },
        { "combine alpha source 4", 80, 4 },
        { "combine operand 4", 88, 4 },
        { "combine scale 3", 112, 3 },
        { "image link to the texture itself", 116, 1 },
    };
    SmartPointer<Texture> spkTexture = EverySettingChanged();
    std::vector<char> kSaved = SaveToBytes({ spkTexture });
    ASSERT_FALSE(kSaved.empty());
    // The texture's record starts after the header and 12 further bytes and runs for GetDiskSize
    // bytes. Its fields after the Object part are its last 120 bytes, which makes the image link
    // at offset 116 the final 4 of them.
    int iFields = Stream::HEADER_SIZE + 12 + spkTexture->GetDiskSize() - 120;
    // Taken before any load, so each refused load must free every object it had built.
    int iLive = Object::ms_iLiveObjects;
    for (const Case& rkCase : akCases)
    {
        // Each case starts again from the saved bytes, so only one field differs from a stream
        // that loads.
        std::vector<char> kBytes = kSaved;
        std::memcpy(&kBytes[iFields + rkCase.iOffset], &rkCase.iValue, 4);
        Stream kStream;
        EXPECT_FALSE(kStream.Load(kBytes.data(), (int)kBytes.size())) << rkCase.acLabel;
        EXPECT_EQ(iLive, Object::ms_iLiveObjects) << rkCase.acLabel;
    }
}
