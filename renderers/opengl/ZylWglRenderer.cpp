/*
 * Runs the OpenGL renderer in a context that a game window creates through SDL, draws text from
 * bitmap fonts compiled into display lists, and swaps the window's buffers. The constructor makes
 * the context first. Only when it exists does it compile the system font's lists, detect
 * capabilities and set default states; AddFont and PresentFrame also check for it. Fonts added
 * later are keyed by TextFont ID in m_kFontLists, each with its own range of lists. DrawText calls
 * a range through glListBase with an offset that turns a character code into its list name. The
 * destructor deletes every list in this renderer's own context.
 */
#include "ZylWglRenderer.h"
#include "BitmapFont.h"
#include "ZylCamera.h"
#include <SDL2/SDL_video.h>
#include <cassert>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(WglRenderer, OpenGLRenderer)

WglRenderer::WglRenderer (GameWindow& rkWindow, int iWidth, int iHeight)
    : OpenGLRenderer(iWidth, iHeight), m_rkWindow(rkWindow), m_pkContext(nullptr),
      m_uiSystemListBase(0), m_iSystemListCount(0), m_iSystemListOffset(0)
{
    assert(m_iWidth > 0 && m_iHeight > 0);
    CreateContext();
    // Without a context, m_kError says why and the renderer stays without one.
    if (!m_pkContext)
        return;
    CreateSystemFontLists();
    DetectCapabilities();
    SetDefaultStates();
}

WglRenderer::~WglRenderer ()
{
    if (!m_pkContext)
        return;
    // The lists live in this renderer's context, which another context may
    // have replaced as the current one; that one is current again after.
    SDL_Window* pkOtherWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext pkOtherContext = SDL_GL_GetCurrentContext();
    SDL_GL_MakeCurrent(m_rkWindow.GetHandle(), m_pkContext);
    // The system lists go first, then each added font's range, all before the context is
    // destroyed.
    glDeleteLists(m_uiSystemListBase, m_iSystemListCount);
    for (const auto& rkEntry : m_kFontLists)
        glDeleteLists(rkEntry.second.m_uiFirstList, rkEntry.second.m_iListCount);
    m_rkWindow.DestroyContext(m_pkContext);
    // If the current context was this renderer's own, nothing is made current here.
    if (pkOtherContext && pkOtherContext != m_pkContext)
        SDL_GL_MakeCurrent(pkOtherWindow, pkOtherContext);
}

void WglRenderer::CreateContext ()
{
    m_pkContext = m_rkWindow.CreateContext();
    if (!m_pkContext)
    {
        // The window's error text is kept when it has one.
        m_kError = m_rkWindow.GetError().empty() ? std::string("no OpenGL context")
            : m_rkWindow.GetError();
        return;
    }
    // A context below GL 1.1 is destroyed again, leaving m_pkContext null.
    if (!GLVersionAtLeast(1, 1, 0))
    {
        const char* acVersion = GetGLVersionString();
        m_kError = std::string("OpenGL 1.1 or later is needed; the context offers ")
            + (acVersion ? acVersion : "no version");
        m_rkWindow.DestroyContext(m_pkContext);
        m_pkContext = nullptr;
    }
}

void WglRenderer::CreateSystemFontLists ()
{
    // Without lists (0 from glGenLists) no system text is drawn.
    m_uiSystemListBase = glGenLists(BitmapFont::CODE_COUNT);
    // On failure the count stays 0, which DrawString checks.
    if (m_uiSystemListBase == 0)
        return;
    m_iSystemListCount = BitmapFont::CODE_COUNT;
    // The offset turns a code into its list: with a base of 100 and FIRST_CODE 32, the offset is
    // 68, and code 65 calls list 133, which is 100 + (65 - 32).
    m_iSystemListOffset = (int)m_uiSystemListBase - BitmapFont::FIRST_CODE;
    CompileFontLists(BitmapFont::System(), m_uiSystemListBase);
}

void WglRenderer::CompileFontLists (const BitmapFont& rkFont, GLuint uiFirstList)
{
    // Saving the client pixel store makes the alignment change below end with the lists.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // Glyph rows are packed bytes; the bitmaps are unpacked as the lists
    // are compiled.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int iCode = BitmapFont::FIRST_CODE; iCode <= BitmapFont::LAST_CODE; iCode++)
    {
        // Each code gets a list. A code without a glyph compiles an empty list, which draws
        // nothing and does not move the raster position.
        glNewList(uiFirstList + (GLuint)(iCode - BitmapFont::FIRST_CODE), GL_COMPILE);
        const BitmapGlyph* pkGlyph = rkFont.GetGlyph(iCode);
        if (pkGlyph)
        {
            // glBitmap draws at the raster position less the origin, then moves the position right
            // by the advance.
            glBitmap(pkGlyph->iWidth, pkGlyph->iHeight, pkGlyph->fXOrigin,
                pkGlyph->fYOrigin, pkGlyph->fAdvance, 0.0f, pkGlyph->kBits.data());
        }
        glEndList();
    }
    glPopClientAttrib();
}

bool WglRenderer::AddFont (const TextFont& rkFont)
{
    if (!m_pkContext)
        return false;
    // A font that does not load adds nothing and keeps any lists it had.
    BitmapFont kBitmapFont;
    if (!kBitmapFont.Load(rkFont.GetFace().c_str(), rkFont.GetSize(), rkFont.IsBold(),
            rkFont.IsItalic()))
    {
        return false;
    }

    FontDisplayLists kLists;
    kLists.m_kFont = rkFont;
    kLists.m_iListCount = BitmapFont::CODE_COUNT;
    // The new range is made before the old one is removed, so a failure keeps the old lists.
    kLists.m_uiFirstList = glGenLists(kLists.m_iListCount);
    // List 0 does not exist: deleting a range from it would reach lists
    // that belong to others.
    if (kLists.m_uiFirstList == 0)
        return false;
    // A font added again under its ID gets new lists; the old ones would
    // otherwise be lost.
    RemoveFont(rkFont);
    kLists.m_iListOffset = (int)kLists.m_uiFirstList - BitmapFont::FIRST_CODE;
    CompileFontLists(kBitmapFont, kLists.m_uiFirstList);
    // A copy of the TextFont is kept, keyed by its ID.
    m_kFontLists[rkFont.GetID()] = kLists;
    return true;
}

void WglRenderer::RemoveFont (const TextFont& rkFont)
{
    auto kFound = m_kFontLists.find(rkFont.GetID());
    if (kFound == m_kFontLists.end())
        return;
    glDeleteLists(kFound->second.m_uiFirstList, kFound->second.m_iListCount);
    m_kFontLists.erase(kFound);
}

void WglRenderer::PresentFrame ()
{
    if (m_pkContext)
        m_rkWindow.SwapBuffers();
}

void WglRenderer::DrawStringWithFont (int iX, int iY, const TextFont& rkFont,
    const char* acText)
{
    // A font never added, or whose adding failed, draws nothing.
    auto kFound = m_kFontLists.find(rkFont.GetID());
    if (kFound != m_kFontLists.end())
        DrawText(iX, iY, rkFont.GetColor(), kFound->second.m_iListOffset, acText);
}

void WglRenderer::DrawString (int iX, int iY, const ColorRGB& rkColor, const char* acText)
{
    if (m_iSystemListCount > 0)
        DrawText(iX, iY, rkColor, m_iSystemListOffset, acText);
}

void WglRenderer::DrawText (int iX, int iY, const ColorRGB& rkColor, int iListOffset,
    const char* acText)
{
    if (!acText)
        return;
    // Only codes with a list of this font: any other list name could belong
    // to another font or object.
    std::string kPrintable;
    for (const char* acAt = acText; *acAt; acAt++)
    {
        // The cast keeps bytes above 127 positive, so they are compared as codes 128 to 255.
        const int iCode = (unsigned char)*acAt;
        if (iCode >= BitmapFont::FIRST_CODE && iCode <= BitmapFont::LAST_CODE)
            kPrintable += *acAt;
    }

    // Text is drawn with no shaders set.
    SetShaders(nullptr);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit spans one pixel, shifted half a pixel so integer raster coordinates fall on pixel
    // centres.
    glOrtho(-0.5, m_iWidth - 0.5, -0.5, m_iHeight - 0.5, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // Depth test, lighting and texturing are switched off for the text and switched back on
    // afterwards only if they were on.
    const GLenum aeCapability[3] = { GL_DEPTH_TEST, GL_LIGHTING, GL_TEXTURE_2D };
    bool abWasEnabled[3];
    for (int i = 0; i < 3; i++)
    {
        abWasEnabled[i] = glIsEnabled(aeCapability[i]) == GL_TRUE;
        if (abWasEnabled[i])
            glDisable(aeCapability[i]);
    }

    // The colour is set before glRasterPos, which takes the current colour as the raster colour;
    // set afterwards, it would reach the next text instead.
    glColor3f(rkColor.R(), rkColor.G(), rkColor.B());
    // Window rows count down from the top, so with a height of 600, iY 0 lands on row 599.
    glRasterPos2i(iX, m_iHeight - 1 - iY);
    // Each byte is added to the list base, which reaches its code's list.
    glListBase((GLuint)iListOffset);
    glCallLists((GLsizei)kPrintable.size(), GL_UNSIGNED_BYTE, kPrintable.data());

    for (int i = 0; i < 3; i++)
    {
        if (abWasEnabled[i])
            glEnable(aeCapability[i]);
    }

    // The matrices are popped in reverse order, leaving the modelview mode selected.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    if (m_spkCamera)
        m_spkCamera->Refresh();
}

}
