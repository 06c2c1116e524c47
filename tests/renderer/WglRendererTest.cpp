/*
 * Drives a WglRenderer on a real SDL window and reads back GL state and the framebuffer to check
 * its text drawing. The fixture opens a window of fixed client size, builds the renderer on it and
 * clears to black. Each test then draws text and compares the lit pixels with a mask rebuilt from
 * the same BitmapFont glyphs that glBitmap places. It also checks the raster position after the
 * string and which GL states drawing leaves changed. The font tests count display lists to follow
 * what AddFont and RemoveFont create and free.
 */
#include "BitmapFont.h"
#include "ZylOpenGLCamera.h"
#include "ZylWglRenderer.h"
#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace Zyl;

namespace
{

using Matrix = std::array<float, 16>;

// Which pixels of the window are lit, row 0 at the bottom as GL counts.
struct Mask
{
    int iWidth = 0, iHeight = 0;
    // Row-major, one flag per pixel, index y * iWidth + x, in the same order glReadPixels returns
    // from the bottom-left.
    std::vector<bool> kLit;

    // Only the lit flags are compared, so two masks of the same size match when exactly the same
    // pixels are lit.
    bool operator== (const Mask& rkOther) const { return kLit == rkOther.kLit; }
    int Count () const { return (int)std::count(kLit.begin(), kLit.end(), true); }
};

// A renderer on a window of the game's client size, created the way the
// shell creates it.
class WglRendererTest : public ::testing::Test
{
protected:
    // These sizes also size every readback buffer and mask, and turn DrawString's top-counted y
    // into GL's bottom-counted row as HEIGHT - 1 - y.
    static constexpr int WIDTH = 1350;
    static constexpr int HEIGHT = 950;

    // Mesa keeps what it allocates for drawing bitmaps in its driver, and
    // unloads the driver with the display when the video subsystem quits;
    // a leak check at exit then finds that memory unowned. Holding the
    // subsystem for the rest of the process keeps the driver loaded.
    static void SetUpTestSuite ()
    {
        std::string kError;
        GameWindow::OpenVideo(kError);
    }

    void SetUp () override
    {
        // A fatal failure in SetUp skips the test body, so no test draws without a window or
        // context.
        ASSERT_TRUE(m_kWindow.Create("Text test", 0, 0, WIDTH, HEIGHT)) << m_kWindow.GetError();
        m_kWindow.Show();
        m_spkRenderer = new WglRenderer(m_kWindow, WIDTH, HEIGHT);
        ASSERT_TRUE(m_spkRenderer->HasContext()) << m_spkRenderer->GetError();
        // Starting from black matters because ReadLitPixels treats every non-black pixel as drawn
        // text.
        ClearToBlack();
    }

    void TearDown () override
    {
        m_spkRenderer = nullptr;
    }

    static void ClearToBlack ()
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The window's pixels that are not black, each of which must have the
    // given colour.
    static Mask ReadLitPixels (const ColorRGB& rkColor)
    {
        // Three bytes per pixel with pack alignment 1: a row is 1350 * 3 = 4050 bytes, which the
        // default alignment of 4 would pad to 4052, so pixel i starts at byte 3 * i only with this
        // setting.
        std::vector<unsigned char> kPixels((size_t)WIDTH * HEIGHT * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, kPixels.data());
        Mask kMask{ WIDTH, HEIGHT, std::vector<bool>((size_t)WIDTH * HEIGHT) };
        for (size_t i = 0; i < kMask.kLit.size(); i++)
        {
            const unsigned char* aucPixel = &kPixels[3 * i];
            // Pure black is background; any other value counts as lit and must then match the
            // expected colour.
            if (aucPixel[0] == 0 && aucPixel[1] == 0 && aucPixel[2] == 0)
                continue;
            kMask.kLit[i] = true;
            for (int j = 0; j < 3; j++)
            {
                // Channels are compared as bytes within one step to allow for rounding; for
                // example 0.5 gives lround(127.5) = 128, so 127 to 129 pass.
                EXPECT_NEAR(std::lround(255.0f * rkColor[j]), aucPixel[j], 1)
                    << "channel " << j << " of pixel " << i;
            }
        }
        return kMask;
    }

    // The pixels that glBitmap lights for the text from a raster position
    // at the centre of window pixel (x, y), from the font's own glyphs.
    static Mask ExpectedPixels (const BitmapFont& rkFont, int iX, int iY, const char* acText)
    {
        Mask kMask{ WIDTH, HEIGHT, std::vector<bool>((size_t)WIDTH * HEIGHT) };
        // The half-pixel offsets match where DrawString puts the raster position, at the centre of
        // the window pixel.
        float fX = iX + 0.5f;
        const float fY = iY + 0.5f;
        for (const char* acAt = acText; *acAt; acAt++)
        {
            // Codes without a glyph draw nothing and do not move the pen.
            const BitmapGlyph* pkGlyph = rkFont.GetGlyph((unsigned char)*acAt);
            if (!pkGlyph)
                continue;
            // As with glBitmap, the bitmap's lower-left corner is the raster position minus the
            // glyph origin, rounded down; x 10.5 with origin 1.0 gives column 9.
            const int iLeft = (int)std::floor(fX - pkGlyph->fXOrigin);
            const int iBottom = (int)std::floor(fY - pkGlyph->fYOrigin);
            // Each glyph row is padded to whole bytes; a 10-pixel-wide glyph uses (10 + 7) / 8 = 2
            // bytes per row.
            const int iRowBytes = (pkGlyph->iWidth + 7) / 8;
            for (int iRow = 0; iRow < pkGlyph->iHeight; iRow++)
            {
                for (int iColumn = 0; iColumn < pkGlyph->iWidth; iColumn++)
                {
                    // Row 0 is the glyph's bottom row, and within a byte the most significant bit
                    // is the leftmost pixel, which is how glBitmap reads the data by default.
                    const unsigned char ucByte = pkGlyph->kBits[iRow * iRowBytes + iColumn / 8];
                    if (ucByte & (0x80 >> (iColumn % 8)))
                        kMask.kLit[(size_t)(iBottom + iRow) * WIDTH + iLeft + iColumn] = true;
                }
            }
            // The advance is added as a float, so fractional advances accumulate the way the
            // raster position does.
            fX += pkGlyph->fAdvance;
        }
        return kMask;
    }

    static std::array<float, 4> GetFloats (GLenum eName)
    {
        std::array<float, 4> kValues = {};
        glGetFloatv(eName, kValues.data());
        return kValues;
    }

    static Matrix GetMatrix (GLenum eName)
    {
        Matrix kMatrix = {};
        glGetFloatv(eName, kMatrix.data());
        return kMatrix;
    }

    static GLint GetInteger (GLenum eName)
    {
        GLint iValue = 0;
        glGetIntegerv(eName, &iValue);
        return iValue;
    }

    // Display lists that exist among the first names GL hands out.
    static int CountDisplayLists ()
    {
        int iCount = 0;
        // glIsList tests one name at a time, so the count covers only list names from 1 to 2000.
        for (GLuint uiList = 1; uiList <= 2000; uiList++)
            iCount += glIsList(uiList) == GL_TRUE ? 1 : 0;
        return iCount;
    }

    // Members are destroyed in reverse order, so the renderer's pointer goes before the window it
    // was built on.
    GameWindow m_kWindow;
    SmartPointer<WglRenderer> m_spkRenderer;
};

TEST_F(WglRendererTest, ConstructionDetectsTheDeviceAndSetsTheDefaultStates)
{
    EXPECT_GE(m_spkRenderer->MaxTextureUnits(), 1);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    // Right after construction, the only lists are the system font's, one per code.
    EXPECT_EQ(BitmapFont::CODE_COUNT, CountDisplayLists());
    // The glyphs were unpacked with alignment 1, which is not left behind.
    EXPECT_EQ(4, GetInteger(GL_UNPACK_ALIGNMENT));
    EXPECT_TRUE(m_spkRenderer->GetError().empty());
}

TEST_F(WglRendererTest, TextStartsAtTheWindowPixelCountedFromTheTop)
{
    // An empty string still sets the raster position, so the start can be read without drawing
    // anything.
    m_spkRenderer->DrawString(10, 15, ColorRGB::WHITE, "");
    const std::array<float, 4> kStart = GetFloats(GL_CURRENT_RASTER_POSITION);
    EXPECT_EQ(GL_TRUE, GetInteger(GL_CURRENT_RASTER_POSITION_VALID));
    EXPECT_NEAR(10.5f, kStart[0], 1e-3f);
    // y 15 from the top of a 950-row window is row 950 - 1 - 15 = 934, plus 0.5 for the pixel
    // centre.
    EXPECT_NEAR(934.5f, kStart[1], 1e-3f);

    const char* acText = "Fire 12%";
    m_spkRenderer->DrawString(10, 15, ColorRGB::WHITE, acText);
    // After drawing, the raster position has moved on by the full width of the text in the system
    // font.
    EXPECT_NEAR(10.5f + BitmapFont::System().TextWidth(acText),
        GetFloats(GL_CURRENT_RASTER_POSITION)[0], 1e-3f);
}

TEST_F(WglRendererTest, SystemTextLightsTheSystemFontsGlyphsInTheTextColour)
{
    const ColorRGB kRed(1.0f, 0.0f, 0.0f);
    m_spkRenderer->DrawString(10, 15, kRed, "Trees: 47 Wg");
    const Mask kLit = ReadLitPixels(kRed);
    // The lower bound keeps an empty drawing from passing the mask comparison below.
    EXPECT_GT(kLit.Count(), 50);
    EXPECT_TRUE(kLit == ExpectedPixels(BitmapFont::System(), 10, HEIGHT - 1 - 15,
        "Trees: 47 Wg"));
}

TEST_F(WglRendererTest, CodesWithoutAGlyphAreSkipped)
{
    // A font added after the system font takes the list names that codes
    // past 126 would reach from the system font's base.
    TextFont kFont;
    kFont.GetFace() = "Sans";
    ASSERT_TRUE(m_spkRenderer->AddFont(kFont));

    const ColorRGB kWhite = ColorRGB::WHITE;
    // Only A and B have glyphs; every other code here must neither draw nor advance, including
    // those past 126 that would land on the added font's lists.
    m_spkRenderer->DrawString(100, 100, kWhite, "\x01" "A\x7f\x80\xff" "B\t");
    const float fEnd = GetFloats(GL_CURRENT_RASTER_POSITION)[0];
    // The end is the start plus the width of A and B alone.
    EXPECT_NEAR(100.5f + BitmapFont::System().TextWidth("AB"), fEnd, 1e-3f);
    EXPECT_TRUE(ReadLitPixels(kWhite) == ExpectedPixels(BitmapFont::System(), 100,
        HEIGHT - 1 - 100, "AB"));
}

struct StateCase
{
    bool bLighting, bDepthTest, bTexture;
};

TEST_F(WglRendererTest, TextLeavesTheStateItFoundExceptColourAndMatrixMode)
{
    // Across the cases each capability is both enabled and disabled, so leaving it in one fixed
    // state would fail at least one case.
    const StateCase akCases[] = {
        { true, false, false },
        { false, true, true },
        { true, true, true },
        { false, false, false },
    };
    const GLenum aeCapability[3] = { GL_LIGHTING, GL_DEPTH_TEST, GL_TEXTURE_2D };
    for (const StateCase& rkCase : akCases)
    {
        const bool abEnabled[3] = { rkCase.bLighting, rkCase.bDepthTest, rkCase.bTexture };
        for (int i = 0; i < 3; i++)
            abEnabled[i] ? glEnable(aeCapability[i]) : glDisable(aeCapability[i]);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(1.0f, 2.0f, 3.0f);
        // Projection is left as the current mode, so the matrix-mode check below shows that
        // drawing switches to modelview rather than restoring the mode it found.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glScalef(0.5f, 0.25f, 0.125f);
        const Matrix kView = GetMatrix(GL_MODELVIEW_MATRIX);
        const Matrix kProjection = GetMatrix(GL_PROJECTION_MATRIX);

        ClearToBlack();
        m_spkRenderer->DrawString(10, 15, ColorRGB(0.0f, 1.0f, 0.0f), "Lit");

        for (int i = 0; i < 3; i++)
            EXPECT_EQ(abEnabled[i], glIsEnabled(aeCapability[i]) == GL_TRUE) << "capability " << i;
        EXPECT_EQ(kView, GetMatrix(GL_MODELVIEW_MATRIX));
        EXPECT_EQ(kProjection, GetMatrix(GL_PROJECTION_MATRIX));
        EXPECT_EQ(GL_MODELVIEW, GetInteger(GL_MATRIX_MODE));
        // The current colour is left as the text colour, with alpha 1.
        EXPECT_EQ((std::array<float, 4>{ 0.0f, 1.0f, 0.0f, 1.0f }), GetFloats(GL_CURRENT_COLOR));
        // Drawn unlit, untextured and whatever the depth buffer holds.
        EXPECT_GT(ReadLitPixels(ColorRGB(0.0f, 1.0f, 0.0f)).Count(), 20);
    }
}

TEST_F(WglRendererTest, TextLoadsTheRenderersCameraAgain)
{
    SmartPointer<OpenGLCamera> spkCamera = new OpenGLCamera((float)WIDTH, (float)HEIGHT);
    spkCamera->SetFrustum(1.0f, 100.0f, -0.5f, 0.5f, 0.4f, -0.4f);
    // The camera's viewport covers only half the width, so a full-width viewport after drawing
    // would show the camera was not loaded again.
    spkCamera->SetViewport(0.0f, 0.5f, 1.0f, 0.0f);
    m_spkRenderer->SetCamera(spkCamera);
    const Matrix kProjection = GetMatrix(GL_PROJECTION_MATRIX);
    const Matrix kView = GetMatrix(GL_MODELVIEW_MATRIX);

    glViewport(0, 0, WIDTH, HEIGHT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The projection, view and viewport were just reset by hand; drawing is expected to bring back
    // the camera's.
    m_spkRenderer->DrawString(10, 15, ColorRGB::WHITE, "HUD");

    EXPECT_EQ(kProjection, GetMatrix(GL_PROJECTION_MATRIX));
    EXPECT_EQ(kView, GetMatrix(GL_MODELVIEW_MATRIX));
    GLint aiViewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, aiViewport);
    // Half of 1350 is 675, the width of the camera's viewport.
    EXPECT_EQ(WIDTH / 2, aiViewport[2]);
    EXPECT_EQ(GL_MODELVIEW, GetInteger(GL_MATRIX_MODE));
    m_spkRenderer->SetCamera(nullptr);
}

struct FontCase
{
    const char* acFace;
    int iSize;
    bool bBold, bItalic;
};

TEST_F(WglRendererTest, AnAddedFontDrawsItsGlyphsInTheColourPassedIn)
{
    // A plain font, its bold version, and a different face and size in italic.
    const FontCase akCases[] = {
        { "Sans", 20, false, false },
        { "Sans", 20, true, false },
        { "Serif", 26, false, true },
    };
    for (const FontCase& rkCase : akCases)
    {
        TextFont kFont;
        kFont.GetFace() = rkCase.acFace;
        kFont.SetSize(rkCase.iSize);
        kFont.SetBold(rkCase.bBold);
        kFont.SetItalic(rkCase.bItalic);
        ASSERT_TRUE(m_spkRenderer->AddFont(kFont)) << rkCase.acFace;

        // The colour is read at each draw, not kept from the font added.
        kFont.GetColor() = ColorRGB(0.0f, 0.0f, 1.0f);
        ClearToBlack();
        // The expected mask comes from a BitmapFont loaded with the same settings, so a match
        // shows that AddFont built its lists from them.
        m_spkRenderer->DrawStringWithFont(40, 60, kFont, "Kestrel 9");

        BitmapFont kExpected;
        ASSERT_TRUE(kExpected.Load(rkCase.acFace, rkCase.iSize, rkCase.bBold, rkCase.bItalic));
        const Mask kLit = ReadLitPixels(kFont.GetColor());
        EXPECT_GT(kLit.Count(), 50) << rkCase.acFace << " " << rkCase.iSize;
        EXPECT_TRUE(kLit == ExpectedPixels(kExpected, 40, HEIGHT - 1 - 60, "Kestrel 9"))
            << rkCase.acFace << " " << rkCase.iSize << (rkCase.bBold ? " bold" : "")
            << (rkCase.bItalic ? " italic" : "");
        // Removing the font means each case adds its own font to a renderer holding only the
        // system font's lists.
        m_spkRenderer->RemoveFont(kFont);
    }
}

TEST_F(WglRendererTest, FontsAreFoundByIDAndTheirListsFreedWhenReplacedOrRemoved)
{
    const int iSystemLists = CountDisplayLists();
    TextFont kFont;
    kFont.GetFace() = "Sans";
    kFont.SetSize(14);
    ASSERT_TRUE(m_spkRenderer->AddFont(kFont));
    // Adding the same font twice leaves one set of lists, not two.
    ASSERT_TRUE(m_spkRenderer->AddFont(kFont));
    EXPECT_EQ(iSystemLists + BitmapFont::CODE_COUNT, CountDisplayLists());

    // A copy names the same font: adding it replaces the first font's lists.
    TextFont kCopy;
    kCopy = kFont;
    kCopy.SetSize(40);
    // The copy carries kFont's ID, so adding it replaces kFont's lists, and drawing with kFont
    // then uses size 40.
    ASSERT_TRUE(m_spkRenderer->AddFont(kCopy));
    EXPECT_EQ(iSystemLists + BitmapFont::CODE_COUNT, CountDisplayLists());
    m_spkRenderer->DrawStringWithFont(0, 100, kFont, "M");
    BitmapFont kLarge;
    ASSERT_TRUE(kLarge.Load("Sans", 40, false, false));
    EXPECT_NEAR(0.5f + kLarge.TextWidth("M"), GetFloats(GL_CURRENT_RASTER_POSITION)[0], 1e-3f);
    // Loading the replacement glyphs leaves the unpack alignment at 4 again.
    EXPECT_EQ(4, GetInteger(GL_UNPACK_ALIGNMENT));

    TextFont kNeverAdded;
    // Removing an ID that was never added frees nothing.
    m_spkRenderer->RemoveFont(kNeverAdded);
    EXPECT_EQ(iSystemLists + BitmapFont::CODE_COUNT, CountDisplayLists());
    m_spkRenderer->RemoveFont(kFont);
    // Removing the font frees its lists, leaving only the system font's.
    EXPECT_EQ(iSystemLists, CountDisplayLists());
}

TEST_F(WglRendererTest, DrawingWithAFontNotAddedDoesNothing)
{
    TextFont kRemoved;
    kRemoved.GetFace() = "Sans";
    ASSERT_TRUE(m_spkRenderer->AddFont(kRemoved));
    m_spkRenderer->RemoveFont(kRemoved);
    TextFont kNeverAdded;

    for (const TextFont* pkFont : { &kRemoved, &kNeverAdded })
    {
        // Colour, raster position and matrix mode are set to values that drawing would change, so
        // any change shows that drawing touched GL.
        glColor3f(0.25f, 0.5f, 0.75f);
        glRasterPos2i(0, 0);
        glMatrixMode(GL_PROJECTION);
        const std::array<float, 4> kRaster = GetFloats(GL_CURRENT_RASTER_POSITION);
        m_spkRenderer->DrawStringWithFont(10, 15, *pkFont, "nothing");
        EXPECT_EQ(kRaster, GetFloats(GL_CURRENT_RASTER_POSITION));
        EXPECT_EQ((std::array<float, 4>{ 0.25f, 0.5f, 0.75f, 1.0f }), GetFloats(GL_CURRENT_COLOR));
        EXPECT_EQ(GL_PROJECTION, GetInteger(GL_MATRIX_MODE));
        EXPECT_EQ(0, ReadLitPixels(ColorRGB::WHITE).Count());
    }
}

TEST_F(WglRendererTest, AFaceThatCannotBeLoadedAddsNoFont)
{
    const int iLists = CountDisplayLists();
    TextFont kFont;
    // A size of 0 cannot be loaded, so AddFont returns false and creates no lists.
    kFont.SetSize(0);
    EXPECT_FALSE(m_spkRenderer->AddFont(kFont));
    EXPECT_EQ(iLists, CountDisplayLists());
    // A failed AddFont leaves the font unknown to the renderer, so drawing with it does nothing.
    m_spkRenderer->DrawStringWithFont(10, 15, kFont, "nothing");
    EXPECT_EQ(0, ReadLitPixels(ColorRGB::WHITE).Count());
}

TEST_F(WglRendererTest, ASecondRendererDeletesOnlyItsOwnLists)
{
    SDL_GLContext pkFirst = SDL_GL_GetCurrentContext();
    SmartPointer<WglRenderer> spkSecond = new WglRenderer(m_kWindow, WIDTH, HEIGHT);
    ASSERT_TRUE(spkSecond->HasContext());
    // Building the second renderer made its own new context current.
    ASSERT_NE(pkFirst, SDL_GL_GetCurrentContext());

    // Both contexts hand out the same list names; the second renderer's
    // must go from its own context, with the first one current again after.
    SDL_GL_MakeCurrent(m_kWindow.GetHandle(), pkFirst);
    spkSecond = nullptr;
    EXPECT_EQ(pkFirst, SDL_GL_GetCurrentContext());
    // Only the first renderer's system-font lists remain in the first context.
    EXPECT_EQ(BitmapFont::CODE_COUNT, CountDisplayLists());
}

TEST(WglRendererWithoutWindow, ExistsWithoutAContextAndDrawsNothing)
{
    // Fonts made before and after the renderer bracket the ID taken by the renderer's default
    // font.
    TextFont kBefore;
    GameWindow kNotCreated;
    // A window that was never created gives the renderer no context to draw in.
    SmartPointer<WglRenderer> spkRenderer = new WglRenderer(kNotCreated, 640, 480);
    TextFont kAfter;

    EXPECT_FALSE(spkRenderer->HasContext());
    EXPECT_FALSE(spkRenderer->GetError().empty());
    EXPECT_EQ(0, spkRenderer->MaxTextureUnits());
    EXPECT_FALSE(spkRenderer->AddFont(kBefore));
    spkRenderer->DrawString(10, 15, ColorRGB::WHITE, "nothing");
    spkRenderer->DrawStringWithFont(10, 15, kBefore, "nothing");
    // Each call must return without drawing anything when the renderer has no context.
    spkRenderer->PresentFrame();
    // The renderer's default font took one ID.
    EXPECT_EQ(kBefore.GetID() + 2, kAfter.GetID());
}

}
