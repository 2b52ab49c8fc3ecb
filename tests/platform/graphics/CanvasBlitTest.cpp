/*
 * Copies small bitmaps between canvases and compares the resulting pixels with colours worked out
 * by hand. Most tests paint a source with SetPixels, set the colours or brush that the copy will
 * consult, blit, and then read the target back. Colour state lives on the canvases, so it has to
 * be set before the blit that uses it, and a target used twice is refilled or fully overwritten in
 * between. Row turns the pixels of one line from a start column up to, but not including, an end
 * column into text, with # where the pixel has the given colour.
 */
#include "platform/graphics/Bitmap.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// A 4 x 2 colour picture: red, green, blue, white over black, yellow, white, red.
std::unique_ptr<TBitmap> Picture(TPixelFormat format = pf24bit)
{
    auto picture = MakeBitmap(4, 2, format);
    const TColor colors[2][4] = {{clRed, clLime, clBlue, clWhite}, {clBlack, clYellow, clWhite, clRed}};
    for (Integer y = 0; y < 2; ++y) {
        for (Integer x = 0; x < 4; ++x) picture->Canvas()->SetPixels(x, y, colors[y][x]);
    }
    return picture;
}

// The comparison uses the background colour of the source canvas, not of the mask. A matching
// pixel becomes 1, which reads back as white, and any other becomes 0, which reads as black. White
// is at column 3 of the first row and column 2 of the second, hence "...#" and "..#.".
TEST(CanvasBlitTest, ColourToMonochromeSetsWhereTheSourceHasItsBackgroundColour)
{
    auto picture = Picture();
    auto mask = MakeBitmap(4, 2, pf1bit);
    picture->Canvas()->SetBkColor(clWhite);
    mask->Canvas()->BitBlt(0, 0, 4, 2, picture->Canvas(), 0, 0, SRCCOPY);
    EXPECT_EQ(Row(mask->Canvas(), 0, 0, 4, clWhite), "...#");
    EXPECT_EQ(Row(mask->Canvas(), 1, 0, 4, clWhite), "..#.");

    // The same pixels with another key give another mask: red stands at column 0 above and column
    // 3 below. The second blit also has to clear the ones left by the first, since SRCCOPY
    // replaces the old mask.
    picture->Canvas()->SetBkColor(clRed);
    mask->Canvas()->BitBlt(0, 0, 4, 2, picture->Canvas(), 0, 0, SRCCOPY);
    EXPECT_EQ(Row(mask->Canvas(), 0, 0, 4, clWhite), "#...");
    EXPECT_EQ(Row(mask->Canvas(), 1, 0, 4, clWhite), "...#");
}

// In this direction the destination canvas supplies the two colours.
TEST(CanvasBlitTest, MonochromeToColourMapsZeroToTextColourAndOneToBackground)
{
    auto mask = MakeBitmap(4, 1, pf1bit);
    // Only columns 1 and 3 are written, so the test relies on a new monochrome bitmap starting out
    // white. The bits are then 1, 0, 1, 0, which gives blue, red, blue, red.
    mask->Canvas()->SetPixels(1, 0, clBlack);
    mask->Canvas()->SetPixels(3, 0, clBlack);
    auto target = MakeBitmap(4, 1);
    target->Canvas()->SetTextColor(clRed);
    target->Canvas()->SetBkColor(clBlue);
    target->Canvas()->BitBlt(0, 0, 4, 1, mask->Canvas(), 0, 0, SRCCOPY);
    EXPECT_EQ(Row(target->Canvas(), 0, 0, 4, clRed), ".#.#");
    EXPECT_EQ(Row(target->Canvas(), 0, 0, 4, clBlue), "#.#.");
}

TEST(CanvasBlitTest, MaskingDrawsASpriteWithoutItsBackground)
{
    // The classic transparent draw: a mask made from the key colour, background AND mask, sprite AND NOT
    // mask, then the two ORed.
    auto sprite = Picture();
    auto mask = MakeBitmap(4, 2, pf1bit);
    sprite->Canvas()->SetBkColor(clWhite);
    mask->Canvas()->BitBlt(0, 0, 4, 2, sprite->Canvas(), 0, 0, SRCCOPY);
    // When the mask is expanded to colour, its zeros must become black and its ones white, or the
    // bitwise operations below would mix in other colours. DSna computes destination AND NOT
    // source: the white key pixels turn black, and the rest of the sprite keeps its colour.
    sprite->Canvas()->SetTextColor(clBlack);
    sprite->Canvas()->SetBkColor(clWhite);
    sprite->Canvas()->BitBlt(0, 0, 4, 2, mask->Canvas(), 0, 0, DSna);  // sprite AND NOT mask

    auto scene = MakeBitmap(4, 2);
    scene->Canvas()->Brush()->SetColor(clTeal);
    scene->Canvas()->FillRect(Rect(0, 0, 4, 2));
    // The scene needs the same black and white mapping, because the destination's colours expand
    // the mask here too. SRCAND keeps teal under the ones and blackens the sprite's shape, and
    // SRCPAINT then ORs the sprite into that hole. At (3, 0) this gives teal AND white, OR black,
    // which is teal; at (0, 0) it gives black OR red, which is red.
    scene->Canvas()->SetTextColor(clBlack);
    scene->Canvas()->SetBkColor(clWhite);
    scene->Canvas()->BitBlt(0, 0, 4, 2, mask->Canvas(), 0, 0, SRCAND);
    scene->Canvas()->BitBlt(0, 0, 4, 2, sprite->Canvas(), 0, 0, SRCPAINT);
    EXPECT_EQ(scene->Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(scene->Canvas()->Pixels(2, 0), clBlue);
    EXPECT_EQ(scene->Canvas()->Pixels(3, 0), clTeal);
    EXPECT_EQ(scene->Canvas()->Pixels(2, 1), clTeal);
    EXPECT_EQ(scene->Canvas()->Pixels(3, 1), clRed);
}

// Each case combines one source pixel, one destination pixel and the lime brush bit by bit, so
// pure colours make the result easy to derive. SRCERASE is source AND NOT destination: yellow
// without its green part leaves red. PATPAINT is pattern OR NOT source OR destination: lime, black
// and blue give aqua. DSPDxax takes the brush where the source is white and keeps the destination
// where it is black, which is why it has two cases.
TEST(CanvasBlitTest, RasterOperations)
{
    struct TCase {
        Cardinal Rop;
        TColor Source, Dest, Expected;
    };
    const TCase cases[] = {
        {SRCCOPY, clRed, clBlue, clRed},      {SRCPAINT, clRed, clBlue, clFuchsia},
        {SRCAND, clYellow, clFuchsia, clRed}, {SRCINVERT, clRed, clFuchsia, clBlue},
        {SRCERASE, clYellow, clLime, clRed},  {NOTSRCCOPY, clRed, clBlue, clAqua},
        {NOTSRCERASE, clRed, clLime, clBlue}, {MERGEPAINT, clYellow, clRed, clBlue | clRed},
        {DSTINVERT, clRed, clBlue, clYellow}, {BLACKNESS, clRed, clBlue, clBlack},
        {WHITENESS, clRed, clBlue, clWhite},  {PATCOPY, clRed, clBlue, clLime},
        {PATINVERT, clRed, clBlue, clAqua},   {MERGECOPY, clYellow, clBlue, clLime},
        {PATPAINT, clWhite, clBlue, clAqua},  {DSna, clRed, clWhite, clAqua},
        {DSPDxax, clWhite, clBlue, clLime},   {DSPDxax, clBlack, clBlue, clBlue},
    };
    auto source = MakeBitmap(1, 1);
    auto target = MakeBitmap(1, 1);
    // This is the pattern operand for the PAT operations, MERGECOPY and DSPDxax; the other cases
    // must come out the same whatever the brush.
    target->Canvas()->Brush()->SetColor(clLime);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.Rop);
        // Both pixels are set again for each case, because the previous blit has overwritten the
        // target.
        source->Canvas()->SetPixels(0, 0, c.Source);
        target->Canvas()->SetPixels(0, 0, c.Dest);
        EXPECT_TRUE(target->Canvas()->BitBlt(0, 0, 1, 1, source->Canvas(), 0, 0, c.Rop));
        EXPECT_EQ(target->Canvas()->Pixels(0, 0), c.Expected);
    }
}

// Doubling both sides turns each source pixel into a 2 x 2 block, so lime from column 1 covers
// columns 2 and 3, and red from the end of the second row covers columns 6 and 7 of row 3.
TEST(CanvasBlitTest, StretchTakesTheNearestPixelAndMirrorsOnOppositeSigns)
{
    auto picture = Picture();
    auto big = MakeBitmap(8, 4);
    big->Canvas()->StretchBlt(0, 0, 8, 4, picture->Canvas(), 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(Row(big->Canvas(), 0, 0, 8, clLime), "..##....");
    EXPECT_EQ(Row(big->Canvas(), 3, 0, 8, clRed), "......##");

    // A negative width runs leftwards from the given x, so starting at 7 with -8 covers columns 7
    // down to 0. Source column 0 lands on columns 7 and 6, and white from column 3 ends up on 1
    // and 0.
    big->Canvas()->StretchBlt(7, 0, -8, 4, picture->Canvas(), 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(Row(big->Canvas(), 0, 0, 8, clRed), "......##");
    EXPECT_EQ(Row(big->Canvas(), 0, 0, 8, clWhite), "##......");

    auto small = MakeBitmap(2, 1);  // each pixel takes the source pixel under its centre
    // Halving both sides puts the centre of target pixel 0 at source position (1, 1) and that of
    // pixel 1 at (3, 1), which are yellow and red in the lower row.
    small->Canvas()->StretchDraw(Rect(0, 0, 2, 1), picture.get());
    EXPECT_EQ(small->Canvas()->Pixels(0, 0), clYellow);
    EXPECT_EQ(small->Canvas()->Pixels(1, 0), clRed);
}

// Source and destination overlap, shifted by one column. Copying in place from left to right would
// read pixels already overwritten and spread the red of column 0 over the whole row; instead
// column x must hold what column x - 1 held before.
TEST(CanvasBlitTest, BlitWithinOneCanvasReadsTheSourceBeforeWriting)
{
    auto bitmap = MakeBitmap(6, 1);
    const TColor colors[6] = {clRed, clLime, clBlue, clYellow, clAqua, clFuchsia};
    for (Integer x = 0; x < 6; ++x) bitmap->Canvas()->SetPixels(x, 0, colors[x]);
    bitmap->Canvas()->BitBlt(1, 0, 5, 1, bitmap->Canvas(), 0, 0, SRCCOPY);
    for (Integer x = 1; x < 6; ++x) EXPECT_EQ(bitmap->Canvas()->Pixels(x, 0), colors[x - 1]) << x;
}

// Three limits act at once: the source's size, the destination's size with a start left of its
// edge, and the clip rectangle. Both pixel formats must give the same picture.
TEST(CanvasBlitTest, PlainCopiesAreClippedToSourceDestinationAndClipRegion)
{
    for (TPixelFormat format : {pf24bit, pf32bit}) {
        auto source = MakeBitmap(20, 10, format);
        // The colour encodes the position, so a pixel copied from the wrong place is noticed. The
        // largest values, 19 * 12 = 228 and 9 * 25 = 225, still fit a colour byte.
        for (Integer y = 0; y < 10; ++y)
            for (Integer x = 0; x < 20; ++x) source->Canvas()->SetPixels(x, y, RGB(x * 12, y * 25, 77));
        auto dest = MakeBitmap(16, 12, format);
        TCanvas* c = dest->Canvas();
        c->Brush()->SetColor(clFuchsia);
        c->FillRect(Rect(0, 0, 16, 12));
        c->IntersectClipRect(1, 0, 15, 11);
        c->BitBlt(-3, 2, 20, 10, source->Canvas(), 1, 1, SRCCOPY);
        // The clip is removed before checking, since pixels outside it could not be read.
        c->SelectClipRgn(nullptr);
        for (Integer y = 0; y < 12; ++y)
            for (Integer x = 0; x < 16; ++x) {
                // Undoes the blit's offsets: the destination starts at (-3, 2) and the source at
                // (1, 1), so destination (1, 2) comes from source (5, 1).
                const Integer sx = x + 3 + 1, sy = y - 2 + 1;
                const bool copied = x >= 1 && x < 15 && y < 11 && y >= 2 && sx < 20 && sy < 10;
                EXPECT_EQ(c->Pixels(x, y), copied ? RGB(sx * 12, sy * 25, 77) : clFuchsia) << x << "," << y;
            }
    }
}

// White pixels of the picture are skipped and the grey below them stays, at column 3 of the first
// row and column 2 of the second.
TEST(CanvasBlitTest, TransparentCopyLeavesOutTheKeyColour)
{
    auto picture = Picture(pf8bit);
    auto scene = MakeBitmap(4, 2);
    scene->Canvas()->Brush()->SetColor(clGray);
    scene->Canvas()->FillRect(Rect(0, 0, 4, 2));
    scene->Canvas()->TransparentBlt(0, 0, 4, 2, picture->Canvas(), 0, 0, 4, 2, clWhite);
    EXPECT_EQ(Row(scene->Canvas(), 0, 0, 4, clGray), "...#");
    EXPECT_EQ(Row(scene->Canvas(), 1, 0, 4, clGray), "..#.");
    EXPECT_EQ(scene->Canvas()->Pixels(1, 1), clYellow);

    // A transparent bitmap draws the same way, its key colour taken from the bottom-left pixel.
    picture->SetTransparent(true);
    EXPECT_EQ(picture->TransparentColor(), clBlack);
    // The grey is painted again so that what the first copy drew cannot be mistaken for the second
    // result. Black is the key now, so (0, 1) stays grey while the white pixel at (3, 0) is drawn.
    scene->Canvas()->FillRect(Rect(0, 0, 4, 2));
    scene->Canvas()->Draw(0, 0, picture.get());
    EXPECT_EQ(scene->Canvas()->Pixels(0, 1), clGray);
    EXPECT_EQ(scene->Canvas()->Pixels(3, 0), clWhite);
}

TEST(CanvasBlitTest, AlphaBlendWithConstantAndPerPixelAlpha)
{
    auto source = MakeBitmap(2, 1, pf32bit);
    source->Canvas()->SetPixels(0, 0, clWhite);
    source->Canvas()->SetPixels(1, 0, clRed);
    auto target = MakeBitmap(2, 1);
    target->Canvas()->Brush()->SetColor(clBlack);
    target->Canvas()->FillRect(Rect(0, 0, 2, 1));
    BLENDFUNCTION half;
    // A constant alpha of 128 out of 255 over black scales each channel: 255 becomes 128 and 0
    // stays 0.
    half.SourceConstantAlpha = 128;
    ASSERT_TRUE(target->Canvas()->AlphaBlend(0, 0, 2, 1, source->Canvas(), 0, 0, 2, 1, half));
    EXPECT_EQ(target->Canvas()->Pixels(0, 0), static_cast<TColor>(RGB(128, 128, 128)));
    EXPECT_EQ(target->Canvas()->Pixels(1, 0), static_cast<TColor>(RGB(128, 0, 0)));

    // Premultiplied per-pixel alpha: a quarter-covered grey over white, and a fully transparent pixel.
    Byte* row = source->ScanLine(0);
    // Four bytes a pixel, alpha last, written straight into the row's memory. The colour is
    // already multiplied by its alpha, so the blend adds it unscaled: 32 + 255 * (255 - 64) / 255
    // = 223. The second pixel has alpha 0 and colour 0, so it adds nothing and the white remains.
    const Byte pixels[8] = {32, 32, 32, 64, 0, 0, 0, 0};
    std::copy(std::begin(pixels), std::end(pixels), row);
    target->Canvas()->Brush()->SetColor(clWhite);
    target->Canvas()->FillRect(Rect(0, 0, 2, 1));
    BLENDFUNCTION perPixel;
    perPixel.AlphaFormat = AC_SRC_ALPHA;
    ASSERT_TRUE(target->Canvas()->AlphaBlend(0, 0, 2, 1, source->Canvas(), 0, 0, 2, 1, perPixel));
    EXPECT_EQ(target->Canvas()->Pixels(0, 0), static_cast<TColor>(RGB(223, 223, 223)));
    EXPECT_EQ(target->Canvas()->Pixels(1, 0), clWhite);

    auto opaque = MakeBitmap(2, 1, pf24bit);
    EXPECT_FALSE(target->Canvas()->AlphaBlend(0, 0, 2, 1, opaque->Canvas(), 0, 0, 2, 1, perPixel))
        << "per-pixel alpha needs 32 bits";
}

// The vertices hold 16-bit channels, of which the high byte becomes the pixel's: 0xFF00 is full
// intensity. The rectangle entry names its two corners by their index in the vertex array.
TEST(CanvasBlitTest, GradientFillShadesAlongItsAxis)
{
    auto bitmap = MakeBitmap(5, 5);
    const std::array<TRIVERTEX, 2> corners{{{0, 0, 0, 0, 0xFF00, 0}, {4, 4, 0xFF00, 0, 0, 0}}};
    const std::array<GRADIENT_RECT, 1> rect{{{0, 1}}};
    ASSERT_TRUE(bitmap->Canvas()->GradientFill(corners, rect, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 2), clBlue);
    // Column 2 is halfway along a width of 4, and half of 0xFF00 is 0x7F80, whose high byte is
    // 127. At column 3 red has reached three quarters, 0xBF40 or 191, and blue is down to one
    // quarter, 0x3FC0 or 63.
    EXPECT_EQ(bitmap->Canvas()->Pixels(2, 2), static_cast<TColor>(RGB(127, 0, 127)));
    EXPECT_EQ(bitmap->Canvas()->Pixels(3, 0), static_cast<TColor>(RGB(191, 0, 63)));
    EXPECT_EQ(bitmap->Canvas()->Pixels(4, 2), clWhite) << "the right edge is left out";

    // Refilling the same area vertically makes the shade depend on y alone, so (3, 0) changes back
    // to pure blue.
    ASSERT_TRUE(bitmap->Canvas()->GradientFill(corners, rect, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(bitmap->Canvas()->Pixels(3, 0), clBlue);
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 3), static_cast<TColor>(RGB(191, 0, 63)));
    // Only the indexes 0 and 1 exist, so a rectangle naming vertex 2 has to be refused.
    const std::array<GRADIENT_RECT, 1> bad{{{0, 2}}};
    EXPECT_FALSE(bitmap->Canvas()->GradientFill(corners, bad, GRADIENT_FILL_RECT_H));
}

TEST(CanvasBlitTest, CopyRectAndDrawFollowTheCopyMode)
{
    auto picture = Picture();
    auto target = MakeBitmap(4, 2);
    target->Canvas()->CopyRect(Rect(0, 0, 4, 2), picture->Canvas(), Rect(0, 0, 4, 2));
    EXPECT_EQ(target->Canvas()->Pixels(1, 1), clYellow);
    target->Canvas()->SetCopyMode(cmSrcInvert);
    target->Canvas()->Draw(0, 0, picture.get());
    EXPECT_EQ(CountPixels(target->Canvas(), {0, 0, 4, 2}, clBlack), 8) << "each pixel XORed with itself";
    // The XOR mode is still set, but the target is black by now, and a colour XORed with black is
    // the colour itself. Red and lime therefore arrive unchanged in columns 2 and 3.
    target->Canvas()->CopyRect(Rect(2, 0, 4, 1), picture->Canvas(), Rect(0, 0, 2, 1));
    EXPECT_EQ(target->Canvas()->Pixels(2, 0), clRed);
    EXPECT_EQ(target->Canvas()->Pixels(3, 0), clLime);
}

// Pixels of the given colour, white, take the brush's green, and the others are copied as they
// are.
TEST(CanvasBlitTest, BrushCopyReplacesOneColourByTheBrush)
{
    auto picture = Picture();
    auto target = MakeBitmap(4, 2);
    target->Canvas()->Brush()->SetColor(clGreen);
    target->Canvas()->BrushCopy(Rect(0, 0, 4, 2), picture.get(), Rect(0, 0, 4, 2), clWhite);
    EXPECT_EQ(Row(target->Canvas(), 0, 0, 4, clGreen), "...#");
    EXPECT_EQ(target->Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(target->Canvas()->Pixels(2, 1), clGreen);
}

}  // namespace
