// Reads arbitrary bytes as a raw height file. A grid that loads holds
// exactly the samples its header promises, as the file gives them; a file
// that fails leaves the grid as it was.
#include "HeightGrid.h"
#include "ZylFuzzSupport.h"
#include <cstdint>
#include <string>

using ZylFuzz::Check;

namespace
{

unsigned short U16At (const uint8_t* pucData, size_t uiOffset)
{
    return (unsigned short)(pucData[uiOffset] | (pucData[uiOffset + 1] << 8));
}

}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* pucData, size_t uiSize)
{
    static const ZylFuzz::TempFile s_kPath("height_grid.raw");
    if (uiSize > 1 << 20 || !ZylFuzz::WriteBytes(s_kPath.Path(), pucData, uiSize))
        return 0;

    Zyl::HeightGrid kGrid(2, 1);
    kGrid.Set(1, 0, 77);
    if (!kGrid.ReadRaw(s_kPath.c_str()))
    {
        Check(kGrid.GetSizeX() == 2 && kGrid.GetSizeY() == 1 && kGrid.Get(1, 0) == 77);
        return 0;
    }

    Check(uiSize >= 4);
    unsigned short usWidth = U16At(pucData, 0), usHeight = U16At(pucData, 2);
    Check(kGrid.GetSizeX() == usWidth && kGrid.GetSizeY() == usHeight);
    size_t uiCount = (size_t)usWidth * usHeight;
    Check(4 + 2 * uiCount <= uiSize);
    Check((uiCount == 0) == (kGrid.GetSamples() == nullptr));
    for (size_t i = 0; i < uiCount; i++)
        Check(kGrid.Get((unsigned short)(i % usWidth), (unsigned short)(i / usWidth))
            == U16At(pucData, 4 + 2 * i));
    return 0;
}
