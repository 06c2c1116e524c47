// Loads arbitrary bytes as a raw image file. An image that loads must have a
// size the loader allows, save again, and load from its own file with the
// same type, size and pixels; no engine object may stay alive.
#include "ZylImage.h"
#include "ZylImageCache.h"
#include "ZylFuzzSupport.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

using ZylFuzz::Check;

namespace
{

bool SameImage (const Zyl::Image* pkA, const Zyl::Image* pkB)
{
    return pkA->Type() == pkB->Type() && pkA->Width() == pkB->Width()
        && pkA->Height() == pkB->Height()
        && std::memcmp(pkA->Data(), pkB->Data(),
               (size_t)(pkA->BytesPerPixel() * pkA->Quantity())) == 0;
}

}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* pucData, size_t uiSize)
{
    static const ZylFuzz::TempFile s_kInput("image.tvi");
    static const ZylFuzz::TempFile s_kSaved("image_saved.tvi");
    if (uiSize > 1 << 20 || !ZylFuzz::WriteBytes(s_kInput.Path(), pucData, uiSize))
        return 0;
    int iLive = Zyl::Object::ms_iLiveObjects;
    {
        Zyl::SmartPointer<Zyl::Image> spkImage = Zyl::Image::LoadRaw(s_kInput.c_str(), false);
        if (spkImage)
        {
            Check(spkImage->BytesPerPixel() > 0 && spkImage->Data());
            Check(spkImage->Width() >= 1 && spkImage->Width() <= Zyl::Image::MAX_DIMENSION);
            Check(spkImage->Height() >= 1 && spkImage->Height() <= Zyl::Image::MAX_DIMENSION);
            Check((size_t)(spkImage->BytesPerPixel() * spkImage->Quantity()) <= uiSize);
            Check(spkImage->SaveRaw(s_kSaved.c_str()));
            Zyl::SmartPointer<Zyl::Image> spkAgain = Zyl::Image::LoadRaw(s_kSaved.c_str(), false);
            Check(spkAgain && SameImage(spkImage, spkAgain));
        }
    }
    Check(Zyl::Object::ms_iLiveObjects == iLive && Zyl::ImageCache::GetNames().empty());
    std::remove(s_kSaved.c_str());
    return 0;
}
