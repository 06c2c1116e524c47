#ifndef BITMAPFONT_H
#define BITMAPFONT_H

#include <string>
#include <vector>

namespace Zyl
{

// One character as a 1-bit bitmap laid out for glBitmap: rows from the
// bottom up, (width + 7) / 8 bytes a row with no padding (unpack alignment
// 1), most significant bit leftmost; the origin puts the baseline at the
// raster position.
struct BitmapGlyph
{
    int iWidth = 0;
    int iHeight = 0;
    float fXOrigin = 0.0f;
    float fYOrigin = 0.0f;
    float fAdvance = 0.0f;
    std::vector<unsigned char> kBits;
};

// A font face found by name through fontconfig ("Arial" resolves to a
// metric-compatible face) and rasterised by FreeType into monochrome glyphs
// for the printable codes 32 to 126. The size is the character cell height
// in pixels, as a GDI font's height is.
class BitmapFont
{
public:
    enum { FIRST_CODE = 32, LAST_CODE = 126, CODE_COUNT = LAST_CODE - FIRST_CODE + 1 };

    bool Load (const char* acFace, int iCellHeight, bool bBold, bool bItalic);

    bool IsLoaded () const { return !m_kGlyphs.empty(); }
    // Null outside 32..126 or before a successful load.
    const BitmapGlyph* GetGlyph (int iCode) const;
    float TextWidth (const char* acText) const;
    float GetCellHeight () const { return m_fCellHeight; }

    // The font that window text and text metrics use when no other is
    // chosen: a bold sans-serif face, 16 pixels high, loaded on first use.
    static const BitmapFont& System ();

    // The file of the face that best matches, or an empty text.
    static std::string FindFontFile (const char* acFace, bool bBold, bool bItalic);

private:
    std::vector<BitmapGlyph> m_kGlyphs;
    float m_fCellHeight = 0.0f;
};

}

#endif
