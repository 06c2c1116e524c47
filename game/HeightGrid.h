#ifndef HEIGHTGRID_H
#define HEIGHTGRID_H

#include <vector>

namespace Zyl
{

// A width x height grid of unsigned 16-bit raw heights, sample (x, y) at
// x + width y. Reads outside the grid give 0 and writes there are dropped,
// so filters can run over the border without their own bounds checks.
class HeightGrid
{
public:
    // width x height samples, all 0 (none when either is 0).
    HeightGrid (unsigned short usWidth, unsigned short usHeight);

    // Reads a raw height file: u16 width, u16 height, then width x height
    // u16 samples, x fastest, all little-endian. False, and the grid
    // unchanged, when the file cannot be opened or holds fewer samples than
    // its header promises.
    bool ReadRaw (const char* acPath);

    unsigned short GetSizeX () const { return m_usWidth; }
    unsigned short GetSizeY () const { return m_usHeight; }

    unsigned short Get (unsigned short usX, unsigned short usY) const;
    void Set (unsigned short usX, unsigned short usY, unsigned short usValue);

    // A new[] copy of the samples for an owner that frees them itself (the
    // terrain page); null when the grid is empty.
    unsigned short* CloneSamples () const;

    const unsigned short* GetSamples () const;

private:
    bool Contains (unsigned short usX, unsigned short usY) const;

    std::vector<unsigned short> m_kSamples;
    unsigned short m_usWidth;
    unsigned short m_usHeight;
};

}

#endif
