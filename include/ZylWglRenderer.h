#ifndef ZYLWGLRENDERER_H
#define ZYLWGLRENDERER_H

#include "GameWindow.h"
#include "ZylOpenGLRenderer.h"
#include "ZylTextFont.h"
#include <map>
#include <string>

namespace Zyl
{

class BitmapFont;

// The renderer bound to the program's window: it creates the window's GL
// context, presents frames by swapping buffers and draws text from bitmap
// display lists, with the system font (the one the shell measures text
// with) or with fonts added from a TextFont description. Text positions are
// window pixels counted from the top left.
//
// The window must outlive the renderer: the destructor makes the context
// current again to delete the display lists, then destroys the context.
class WglRenderer : public OpenGLRenderer
{
    ZYL_DECLARE_RTTI

public:
    // Creates the context and makes it current; when that fails, or the
    // context offers less than OpenGL 1.1, the renderer exists without a
    // context (HasContext false, the reason in GetError) and draws nothing.
    WglRenderer (GameWindow& rkWindow, int iWidth, int iHeight);
    virtual ~WglRenderer ();

    bool HasContext () const { return m_pkContext != nullptr; }
    const std::string& GetError () const { return m_kError; }

    // Builds the font's display lists, replacing those of an earlier font
    // with the same ID; false when the face cannot be loaded at that size.
    virtual bool AddFont (const TextFont& rkFont) override;
    virtual void RemoveFont (const TextFont& rkFont) override;
    virtual void PresentFrame () override;
    // Draws in the colour of the font passed in; a font that was not added
    // draws nothing.
    virtual void DrawStringWithFont (int iX, int iY, const TextFont& rkFont,
        const char* acText) override;
    virtual void DrawString (int iX, int iY, const ColorRGB& rkColor,
        const char* acText) override;

private:
    // The display lists of one added font, one per code 32 to 126.
    struct FontDisplayLists
    {
        TextFont m_kFont;
        GLuint m_uiFirstList;
        int m_iListCount;
        // First list minus 32: the list base under which a code selects its
        // own list.
        int m_iListOffset;
    };

    void CreateContext ();
    void CreateSystemFontLists ();
    // One glBitmap list per code 32 to 126 from the font's glyphs, the first
    // at uiFirstList; a missing glyph gives an empty list.
    static void CompileFontLists (const BitmapFont& rkFont, GLuint uiFirstList);
    // The text drawing both text operations share.
    void DrawText (int iX, int iY, const ColorRGB& rkColor, int iListOffset,
        const char* acText);

    GameWindow& m_rkWindow;
    SDL_GLContext m_pkContext;
    std::string m_kError;
    // Every renderer holds one default font; nothing draws with it.
    TextFont m_kDefaultFont;
    GLuint m_uiSystemListBase;
    int m_iSystemListCount;
    int m_iSystemListOffset;
    std::map<int, FontDisplayLists> m_kFontLists;
};

}

#endif
