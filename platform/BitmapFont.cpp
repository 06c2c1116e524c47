/*
 * Turns a fontconfig-matched scalable font into one-bit glyph bitmaps for the codes FIRST_CODE to
 * LAST_CODE, with rows laid out for glBitmap. FindFontFile resolves a face, weight and slant to a
 * font file. Load sizes that face to a cell height with FreeType, renders each code in monochrome
 * and keeps the glyphs in code order. GetGlyph and TextWidth read them, and System loads one bold
 * Sans font with a 16-pixel cell on first use.
 */
#include "BitmapFont.h"
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cstdlib>
#include <memory>

namespace Zyl
{

namespace
{

struct FreeTypeLibrary
{
    FT_Library pkLibrary = nullptr;
    ~FreeTypeLibrary () { if (pkLibrary) FT_Done_FreeType(pkLibrary); }
};

struct FreeTypeFace
{
    FT_Face pkFace = nullptr;
    ~FreeTypeFace () { if (pkFace) FT_Done_Face(pkFace); }
};

BitmapGlyph ConvertGlyph (const FT_GlyphSlot pkSlot)
{
    const FT_Bitmap& rkBitmap = pkSlot->bitmap;
    BitmapGlyph kGlyph;
    kGlyph.iWidth = (int)rkBitmap.width;
    kGlyph.iHeight = (int)rkBitmap.rows;
    // bitmap_left to the right of the pen becomes a negative x origin; the y origin is how far the
    // bitmap reaches below the baseline, so height 12 with top 10 gives 2.
    kGlyph.fXOrigin = (float)-pkSlot->bitmap_left;
    kGlyph.fYOrigin = (float)(kGlyph.iHeight - pkSlot->bitmap_top);
    // The advance is in 26.6 fixed point; dividing by 64 truncates it to whole pixels.
    kGlyph.fAdvance = (float)(pkSlot->advance.x / 64);

    // Mono rows pack eight pixels per byte, rounded up: a width of 10 takes 2 bytes.
    int iRowBytes = (kGlyph.iWidth + 7) / 8;
    kGlyph.kBits.assign((size_t)iRowBytes * (size_t)kGlyph.iHeight, 0);
    for (int iRow = 0; iRow < kGlyph.iHeight; iRow++)
    {
        // FreeType's rows run from the top down; glBitmap's from the bottom up.
        const unsigned char* aucSource = rkBitmap.buffer + (long)iRow * rkBitmap.pitch;
        unsigned char* aucTarget = kGlyph.kBits.data()
            + (size_t)(kGlyph.iHeight - 1 - iRow) * (size_t)iRowBytes;
        // Copies only the bytes the row uses; FreeType's pitch can be wider.
        for (int iByte = 0; iByte < iRowBytes; iByte++)
            aucTarget[iByte] = aucSource[iByte];
    }
    return kGlyph;
}

}

std::string BitmapFont::FindFontFile (const char* acFace, bool bBold, bool bItalic)
{
    std::string kFile;
    if (!FcInit())
        return kFile;
    // A null face parses as an empty pattern, so fontconfig's defaults choose the family.
    FcPattern* pkPattern = FcNameParse(reinterpret_cast<const FcChar8*>(acFace ? acFace : ""));
    if (!pkPattern)
        return kFile;
    FcPatternAddInteger(pkPattern, FC_WEIGHT, bBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pkPattern, FC_SLANT, bItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Scalable only, so FreeType can render the face at any requested cell height.
    FcPatternAddBool(pkPattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pkPattern, FcMatchPattern);
    FcDefaultSubstitute(pkPattern);
    FcResult eResult;
    FcPattern* pkMatch = FcFontMatch(nullptr, pkPattern, &eResult);
    FcChar8* acPath = nullptr;
    // The path string belongs to pkMatch, so it is copied before the match is destroyed.
    if (pkMatch && FcPatternGetString(pkMatch, FC_FILE, 0, &acPath) == FcResultMatch)
        kFile = reinterpret_cast<const char*>(acPath);
    if (pkMatch)
        FcPatternDestroy(pkMatch);
    FcPatternDestroy(pkPattern);
    return kFile;
}

bool BitmapFont::Load (const char* acFace, int iCellHeight, bool bBold, bool bItalic)
{
    // Cleared first, so after any failure the font has no glyphs and GetGlyph returns null.
    m_kGlyphs.clear();
    std::string kFile = FindFontFile(acFace, bBold, bItalic);
    // The library is declared first, so the face is destroyed before the library that made it.
    FreeTypeLibrary kLibrary;
    FreeTypeFace kFace;
    if (kFile.empty() || iCellHeight <= 0 || FT_Init_FreeType(&kLibrary.pkLibrary) != 0
        || FT_New_Face(kLibrary.pkLibrary, kFile.c_str(), 0, &kFace.pkFace) != 0)
    {
        return false;
    }

    // A GDI font's height is its cell: ascender plus descender.
    FT_Size_RequestRec kRequest = { FT_SIZE_REQUEST_TYPE_CELL, 0, (FT_Long)iCellHeight * 64, 0, 0 };
    if (FT_Request_Size(kFace.pkFace, &kRequest) != 0)
        return false;
    const FT_Size_Metrics& rkMetrics = kFace.pkFace->size->metrics;
    // Ascender minus the negative descender, in whole pixels.
    m_fCellHeight = (float)((rkMetrics.ascender - rkMetrics.descender) / 64);

    std::vector<BitmapGlyph> kGlyphs;
    for (int iCode = FIRST_CODE; iCode <= LAST_CODE; iCode++)
    {
        // A blank has no bitmap (and may have no pixel mode) but advances.
        const FT_Bitmap& rkBitmap = kFace.pkFace->glyph->bitmap;
        if (FT_Load_Char(kFace.pkFace, (FT_ULong)iCode,
                FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0
            || (rkBitmap.rows > 0 && rkBitmap.pixel_mode != FT_PIXEL_MODE_MONO))
        {
            // An empty glyph keeps each code at index code minus FIRST_CODE.
            kGlyphs.push_back(BitmapGlyph());
            continue;
        }
        kGlyphs.push_back(ConvertGlyph(kFace.pkFace->glyph));
    }
    // The glyphs are swapped in only once every code has been handled.
    m_kGlyphs.swap(kGlyphs);
    return true;
}

const BitmapFont& BitmapFont::System ()
{
    // Built on the first call; the language guarantees the static is initialised once, even with
    // several threads.
    static const BitmapFont s_kSystem = [] {
        BitmapFont kFont;
        // If this load fails, the system font keeps no glyphs, so it measures every text as zero
        // width.
        kFont.Load("Sans", 16, true, false);
        return kFont;
    }();
    return s_kSystem;
}

const BitmapGlyph* BitmapFont::GetGlyph (int iCode) const
{
    if (iCode < FIRST_CODE || iCode > LAST_CODE || m_kGlyphs.empty())
        return nullptr;
    return &m_kGlyphs[(size_t)(iCode - FIRST_CODE)];
}

float BitmapFont::TextWidth (const char* acText) const
{
    float fWidth = 0.0f;
    for (const char* acAt = acText; acAt && *acAt; acAt++)
    {
        // The cast keeps bytes above 127 positive; they and any other code without a glyph add no
        // width.
        const BitmapGlyph* pkGlyph = GetGlyph((unsigned char)*acAt);
        if (pkGlyph)
            fWidth += pkGlyph->fAdvance;
    }
    return fWidth;
}

}
