/*
 * Holds a row-major grid of 16-bit samples, either zero-filled or read from a raw file whose
 * little-endian width and height precede the samples. Get and Set go through Contains, so an
 * access outside the grid reads 0 and writes nothing. GetSamples and CloneSamples return null for
 * an empty grid.
 */
#include "HeightGrid.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>

#include "ZylPath.h"

namespace Zyl
{

namespace
{

bool ReadU16 (FILE* pkFile, unsigned short& rusValue)
{
    unsigned char aucBytes[2];
    if (std::fread(aucBytes, 1, 2, pkFile) != 2)
        return false;
    // The low byte comes first: the bytes 0x34, 0x12 give 0x1234.
    rusValue = static_cast<unsigned short>(aucBytes[0] | (aucBytes[1] << 8));
    return true;
}

// Bytes from the current position to the end; -1 when it cannot be told.
long RemainingBytes (FILE* pkFile)
{
    long lHere = std::ftell(pkFile);
    if (lHere < 0 || std::fseek(pkFile, 0, SEEK_END) != 0)
        return -1;
    long lEnd = std::ftell(pkFile);
    // Seeking back to the saved position lets reading resume right after the header.
    if (lEnd < 0 || std::fseek(pkFile, lHere, SEEK_SET) != 0)
        return -1;
    return lEnd - lHere;
}

struct FileCloser
{
    void operator() (FILE* pkFile) const { std::fclose(pkFile); }
};

}

HeightGrid::HeightGrid (unsigned short usWidth, unsigned short usHeight)
    : m_kSamples(static_cast<std::size_t>(usWidth) * usHeight, 0),
      m_usWidth(usWidth), m_usHeight(usHeight)
{
}

bool HeightGrid::ReadRaw (const char* acPath)
{
    std::unique_ptr<FILE, FileCloser> pkFile(Path::Open(acPath, "rb"));
    if (!pkFile)
        return false;

    unsigned short usWidth, usHeight;
    if (!ReadU16(pkFile.get(), usWidth) || !ReadU16(pkFile.get(), usHeight))
        return false;

    // The header is outside input: make sure the file holds every sample
    // before allocating room for them.
    std::size_t uiCount = static_cast<std::size_t>(usWidth) * usHeight;
    long lRemaining = RemainingBytes(pkFile.get());
    // Each sample takes two bytes, so a 256 x 256 header needs at least 131072 bytes after it. The
    // 64-bit product cannot overflow.
    if (lRemaining < 0 || static_cast<std::uint64_t>(lRemaining) < 2 * std::uint64_t(uiCount))
        return false;

    std::vector<unsigned short> kSamples;
    try
    {
        // A failed allocation makes ReadRaw return false instead of throwing.
        kSamples.resize(uiCount);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    for (unsigned short& rusSample : kSamples)
    {
        if (!ReadU16(pkFile.get(), rusSample))
            return false;
    }

    // The grid changes only after every sample has been read, so a failed read leaves the previous
    // samples and size intact.
    m_kSamples.swap(kSamples);
    m_usWidth = usWidth;
    m_usHeight = usHeight;
    return true;
}

bool HeightGrid::Contains (unsigned short usX, unsigned short usY) const
{
    return usX < m_usWidth && usY < m_usHeight && !m_kSamples.empty();
}

unsigned short HeightGrid::Get (unsigned short usX, unsigned short usY) const
{
    if (!Contains(usX, usY))
        return 0;
    // In a grid 4 wide, (1, 2) is at index 1 + 4 * 2 = 9.
    return m_kSamples[usX + static_cast<std::size_t>(m_usWidth) * usY];
}

void HeightGrid::Set (unsigned short usX, unsigned short usY, unsigned short usValue)
{
    if (Contains(usX, usY))
        m_kSamples[usX + static_cast<std::size_t>(m_usWidth) * usY] = usValue;
}

unsigned short* HeightGrid::CloneSamples () const
{
    if (m_kSamples.empty())
        return nullptr;
    // The caller owns the copy and frees it with delete[].
    unsigned short* ausCopy = new unsigned short[m_kSamples.size()];
    std::copy(m_kSamples.begin(), m_kSamples.end(), ausCopy);
    return ausCopy;
}

const unsigned short* HeightGrid::GetSamples () const
{
    return m_kSamples.empty() ? nullptr : m_kSamples.data();
}

}
