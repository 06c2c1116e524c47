// Loads arbitrary bytes as a raw image file. An image that loads must have a
// size the loader allows, save again, and load from its own file with the
// same type, size and pixels; no engine object may stay alive.
#include "ZylImage.h"
#include "ZylImageCache.h"
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{

std::string TempPath (const char* acSuffix)
{
    return (std::filesystem::temp_directory_path()
        / ("zyl_fuzz_image_" + std::to_string(getpid()) + acSuffix)).string();
}

bool WriteBytes (const std::string& rkPath, const uint8_t* pucData, size_t uiSize)
{
    FILE* pkFile = std::fopen(rkPath.c_str(), "wb");
    if (!pkFile)
        return false;
    bool bWritten = std::fwrite(pucData, 1, uiSize, pkFile) == uiSize;
    return std::fclose(pkFile) == 0 && bWritten;
}

bool SameImage (const Zyl::Image* pkA, const Zyl::Image* pkB)
{
    return pkA->Type() == pkB->Type() && pkA->Width() == pkB->Width()
        && pkA->Height() == pkB->Height()
        && std::memcmp(pkA->Data(), pkB->Data(),
               (size_t)(pkA->BytesPerPixel() * pkA->Quantity())) == 0;
}

void Check (bool bCondition)
{
    if (!bCondition)
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* pucData, size_t uiSize)
{
    static const std::string s_kInput = TempPath(".tvi");
    static const std::string s_kSaved = TempPath("_saved.tvi");
    if (uiSize > 1 << 20 || !WriteBytes(s_kInput, pucData, uiSize))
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
