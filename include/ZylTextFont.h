#ifndef ZYLTEXTFONT_H
#define ZYLTEXTFONT_H

#include "ZylColorRGB.h"
#include <string>

namespace Zyl
{

// A font for the renderer's text operations: face name, cell height in
// pixels, bold and italic flags, text colour and an ID. The renderer finds
// the display lists of an added font by its ID, so a copy (which keeps the
// ID) names the same font. Every default-constructed font takes a new ID.
class TextFont
{
public:
    TextFont ();
    TextFont (const TextFont&) = default;
    TextFont& operator= (const TextFont&) = default;

    std::string& GetFace () { return m_kFace; }
    const std::string& GetFace () const { return m_kFace; }
    int GetSize () const { return m_iSize; }
    void SetSize (int iSize) { m_iSize = iSize; }
    bool IsBold () const { return m_bBold; }
    void SetBold (bool bBold) { m_bBold = bBold; }
    bool IsItalic () const { return m_bItalic; }
    void SetItalic (bool bItalic) { m_bItalic = bItalic; }
    ColorRGB& GetColor () { return m_kColor; }
    const ColorRGB& GetColor () const { return m_kColor; }
    int GetID () const { return m_iID; }

private:
    std::string m_kFace;
    int m_iSize;
    bool m_bBold;
    bool m_bItalic;
    ColorRGB m_kColor;
    int m_iID;

    // The ID of the next font constructed; the first gets 0.
    static int ms_iNextID;
};

}

#endif
