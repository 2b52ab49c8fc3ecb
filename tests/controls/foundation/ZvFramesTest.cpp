/*
 * Draws borders, bevels, coloured edges and shadow frames on lime bitmaps and probes single pixels
 * and whole rows to check where each shade falls. Lime is a ground that none of the frames use, so
 * a lime pixel means untouched. The tests also follow the rectangle passed in, which the border,
 * bevel and shadow functions shrink to the space left inside. Where the platform offers the same
 * edge, its own drawing serves as the reference.
 */
#include "controls/foundation/ZvColors.h"
#include "controls/foundation/ZvFrames.h"
#include "platform/graphics/Frames.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ZvGraphics;

namespace {

// Pixels come back as plain RGB values, so the system colours are resolved once here to be
// comparable with them.
const TColor Light = ColorToRGB(clBtnHighlight);
const TColor Shadow = ColorToRGB(clBtnShadow);
const TColor Dark = ColorToRGB(cl3DDkShadow);
const TColor Face = ColorToRGB(clBtnFace);

std::unique_ptr<TBitmap> Filled(Integer w, Integer h, TColor color)
{
    auto bitmap = MakeBitmap(w, h);
    TBrush brush;
    brush.SetColor(color);
    bitmap->Canvas()->FillRect(TRect{0, 0, w, h}, brush);
    return bitmap;
}

}  // namespace

TEST(ZvFrames, BorderStylesShrinkAndShade)
{
    // Where the two sides differ in colour, the top-right and bottom-left corners belong to the
    // bottom and right lines. lsSingle darkens all four corners but moves only the left and top of
    // the rectangle, and the two spb styles shrink unevenly.
    struct TCase {
        TZvBorderStyle Style;
        TRect After;  // of (0, 0, 10, 10)
        TColor TopLeft, BottomRight, TopRight, BottomLeft;
    } cases[] = {
        {lsNone, {0, 0, 10, 10}, clLime, clLime, clLime, clLime},
        {lsSingle, {1, 1, 10, 10}, Dark, Dark, Dark, Dark},
        {lsLowered, {2, 2, 8, 8}, Dark, Light, Light, Light},
        {lsRaised, {2, 2, 8, 8}, Light, Dark, Dark, Dark},
        {lsRaisedspb, {1, 1, 8, 8}, Light, Dark, Dark, Dark},
        {lsLoweredspb, {2, 2, 9, 9}, Shadow, Light, Light, Light},
        {lsRaisedExt, {2, 2, 8, 8}, Light, Dark, Dark, Dark},
        {lsLoweredExt, {2, 2, 8, 8}, Shadow, Light, Light, Light},
        {lsFrameInset, {2, 2, 8, 8}, Shadow, Light, Light, Light},
        {lsFrameOffset, {2, 2, 8, 8}, Light, Shadow, Shadow, Shadow},
        {lsWindowBorder, {2, 2, 8, 8}, clLime, Dark, Dark, Dark},
        {lsSingleRaised, {1, 1, 9, 9}, Light, Shadow, Shadow, Shadow},
        {lsSingleLowered, {1, 1, 9, 9}, Shadow, Light, Light, Light},
        {lsDoubleRaised, {2, 2, 8, 8}, Light, Shadow, Shadow, Shadow},
        {lsDoubleLowered, {2, 2, 8, 8}, Shadow, Light, Light, Light},
    };
    for (const TCase& c : cases) {
        auto bitmap = Filled(10, 10, clLime);
        TCanvas* canvas = bitmap->Canvas();
        TRect r{0, 0, 10, 10};
        DrawBorderStyle(canvas, r, c.Style);
        EXPECT_EQ(r, c.After) << int(c.Style);
        EXPECT_EQ(canvas->Pixels(0, 0), c.TopLeft) << int(c.Style);
        EXPECT_EQ(canvas->Pixels(9, 9), c.BottomRight) << int(c.Style);
        EXPECT_EQ(canvas->Pixels(9, 0), c.TopRight) << int(c.Style);
        EXPECT_EQ(canvas->Pixels(0, 9), c.BottomLeft) << int(c.Style);
        // The reported width is the larger of the left and right shrinkage: lsRaisedspb loses 1 on
        // the left and 2 on the right, which makes 2.
        EXPECT_EQ(GetBorderStyleWidth(c.Style), std::max(c.After.Left, 10 - c.After.Right)) << int(c.Style);
    }
    // Extra flags reach the first call: lsSingle then draws and adjusts on all four sides.
    auto bitmap = Filled(10, 10, clLime);
    TRect r{0, 0, 10, 10};
    DrawBorderStyle(bitmap->Canvas(), r, lsSingle, BF_RECT);
    EXPECT_EQ(r, (TRect{1, 1, 9, 9}));

    // bsNone gives 0 whatever the first flag says here. A single border gives 2 only with the
    // first flag set and the last one clear, and 1 in the other two combinations.
    EXPECT_EQ(GetBorderKind(true, bsNone, false), 0);
    EXPECT_EQ(GetBorderKind(true, bsSingle, false), 2);
    EXPECT_EQ(GetBorderKind(false, bsSingle, false), 1);
    EXPECT_EQ(GetBorderKind(true, bsSingle, true), 1);
}

TEST(ZvFrames, BevelRings)
{
    // The result is true exactly in the rows where the rectangle shrinks; bvFlat draws its ring
    // but returns false and leaves the rectangle alone. The two frame styles put a 1-pixel ring
    // around a second one with the colours swapped, so they shrink by the width plus 1: width 2
    // gives 3.
    struct TCase {
        TZvBevelStyle Style;
        Integer Width;
        bool Result;
        Integer Shrink;
        // Pixels (0, 0), (1, 1), (5, 1), (8, 5), (8, 8), (9, 9).
        TColor Probes[6];
    } cases[] = {
        {bvNone, 1, false, 0, {clLime, clLime, clLime, clLime, clLime, clLime}},
        {bvShadow, 2, false, 0, {clLime, clLime, clLime, clLime, clLime, clLime}},
        {bvSpace, 2, false, 0, {clLime, clLime, clLime, clLime, clLime, clLime}},
        {bvRaised, 0, false, 0, {clLime, clLime, clLime, clLime, clLime, clLime}},
        {bvFlat, 3, false, 0, {clRed, clLime, clLime, clLime, clLime, clRed}},
        {bvLowered, 1, true, 1, {clRed, clLime, clLime, clLime, clLime, clBlue}},
        {bvNormal, 1, true, 1, {clBlack, clLime, clLime, clLime, clLime, clBlack}},
        {bvRaised, 3, true, 3, {clBlue, clBlue, clBlue, clRed, clRed, clRed}},
        {bvFrameRaised, 1, true, 2, {clBlue, clRed, clRed, clBlue, clBlue, clRed}},
        {bvFrameLowered, 2, true, 3, {clRed, clBlue, clBlue, clRed, clRed, clBlue}},
    };
    // The pairs (0, 0), (9, 9) and (1, 1), (8, 8) test the first and second ring at opposite
    // corners; (5, 1) and (8, 5) test the second ring along the top and right sides.
    const TPoint probes[6] = {{0, 0}, {1, 1}, {5, 1}, {8, 5}, {8, 8}, {9, 9}};
    for (const TCase& c : cases) {
        auto bitmap = Filled(10, 10, clLime);
        TCanvas* canvas = bitmap->Canvas();
        TRect r{0, 0, 10, 10};
        EXPECT_EQ(DrawBevelRing(canvas, r, c.Style, c.Width, clRed, clBlue), c.Result) << int(c.Style);
        EXPECT_EQ(r, (TRect{c.Shrink, c.Shrink, 10 - c.Shrink, 10 - c.Shrink})) << int(c.Style);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(canvas->Pixels(probes[k].X, probes[k].Y), c.Probes[k]) << int(c.Style) << " probe " << k;
        }
    }
    // Wide bands meet on the corners' diagonals.
    auto bitmap = Filled(10, 10, clLime);
    TRect r{0, 0, 10, 10};
    DrawBevelRing(bitmap->Canvas(), r, bvRaised, 3, clRed, clBlue);
    // In row y the top band ends at x 9 - y, so it covers 9 pixels in row 0 and 7 in row 2. The
    // bottom band mirrors this: in row 7 the left band keeps x 0 and 1, and red begins at 2.
    EXPECT_EQ(Row(bitmap->Canvas(), 0, 0, 10, clBlue), "#########.");
    EXPECT_EQ(Row(bitmap->Canvas(), 2, 0, 10, clBlue), "#######...");
    EXPECT_EQ(Row(bitmap->Canvas(), 7, 0, 10, clRed), "..########");
}

TEST(ZvFrames, ColorEdges)
{
    // The button face gives the platform's raised button edge, pixel for pixel.
    for (const bool sunken : {false, true}) {
        // Sides of different length would expose a mix-up of width and height, which a square
        // would hide.
        auto own = Filled(12, 9, clLime);
        auto platform = Filled(12, 9, clLime);
        DrawColorEdge(own->Canvas(), TRect{0, 0, 12, 9}, true, ceAll, false, clBtnFace, sunken);
        TRect r{0, 0, 12, 9};
        // The raised edge matches the platform's only with BF_SOFT, the sunken edge only without
        // it, as the test expects.
        DrawEdge(platform->Canvas(), r, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | (sunken ? 0 : BF_SOFT));
        EXPECT_TRUE(SamePixels(*own, *platform)) << sunken;
    }

    // A plain base colour: four shades by its lightness; only the chosen sides, the outer ring only.
    const TColor base = RGB(120, 120, 120);
    // From 120, the dark shade is half (60) and the shadow two thirds (80), while the light one
    // lies about a third above.
    const TColor light = RGB(159, 159, 159), dark = RGB(60, 60, 60), shadow = RGB(80, 80, 80);
    auto bitmap = Filled(8, 8, clLime);
    TCanvas* c = bitmap->Canvas();
    DrawColorEdge(c, TRect{0, 0, 8, 8}, true, ceAll, false, base, false);
    EXPECT_EQ(c->Pixels(0, 0), light);
    EXPECT_EQ(c->Pixels(7, 7), dark);
    EXPECT_EQ(c->Pixels(1, 1), base);
    EXPECT_EQ(c->Pixels(6, 6), shadow);
    EXPECT_EQ(c->Pixels(7, 0), dark);  // the top line stops short of the right side
    auto sides = Filled(8, 8, clLime);
    DrawColorEdge(sides->Canvas(), TRect{0, 0, 8, 8}, false, ceLeft | ceTop, true, base, false);
    // With only the left and top sides chosen, the top line runs over the full 8 pixels, since
    // there is no right side to stop for. The inner 7 x 7 = 49 pixels stay lime.
    EXPECT_EQ(Row(sides->Canvas(), 0, 0, 8, light), "########");
    EXPECT_EQ(Column(sides->Canvas(), 0, 0, 8, light), "########");
    EXPECT_EQ(CountPixels(sides->Canvas(), TRect{1, 1, 8, 8}, clLime), 49);
    // Black has no lightness to scale: the system shades.
    DrawColorEdge(c, TRect{0, 0, 8, 8}, false, ceAll, false, clBlack, true);
    // Sunken reverses the order of the shades: the shadow is outermost at the top left and the
    // light at the bottom right, with the base colour just inside the latter.
    EXPECT_EQ(c->Pixels(0, 0), Shadow);
    EXPECT_EQ(c->Pixels(7, 7), Light);
    EXPECT_EQ(c->Pixels(1, 1), Dark);
    EXPECT_EQ(c->Pixels(6, 6), clBlack);

    // The last two arguments are height and then width: 2 rows of 4 pixels, starting at x 2, y 3,
    // make the 8 counted. The canvas's background colour must be white afterwards, not the fill
    // colour.
    FillSolidRect(c, 2, 3, clBtnFace, 2, 4);
    EXPECT_EQ(CountPixels(c, TRect{0, 0, 8, 8}, Face), 8);
    EXPECT_EQ(Row(c, 3, 0, 8, Face), "..####..");
    EXPECT_EQ(c->BkColor(), clWhite);
}

TEST(ZvFrames, ShadowFrameCorners)
{
    for (const bool transparent : {false, true}) {
        auto bitmap = Filled(10, 10, clLime);
        TCanvas* c = bitmap->Canvas();
        TRect r{0, 0, 10, 10};
        // With a frame width of 2 and a shadow of 3, the framed box is 10 - 3 = 7 pixels square,
        // and its inside runs from 2 to 7 - 2 = 5.
        EXPECT_TRUE(DrawShadowFrame(c, r, clRed, transparent, 2, 3, clBlue, clBlack));
        EXPECT_EQ(r, (TRect{2, 2, 5, 5}));
        EXPECT_EQ(Row(c, 0, 0, 10, clRed), "#######...");
        EXPECT_EQ(Row(c, 2, 0, 10, clRed), "##...##...") << transparent;
        // The shadow is the box moved by 3 both ways, so it begins at 3 in the last row and the
        // last column.
        EXPECT_EQ(Row(c, 9, 0, 10, clBlack), "...#######");
        EXPECT_EQ(Column(c, 9, 0, 10, clBlack), "...#######");
        // The shift leaves two 3 x 3 corners, top right and bottom left, that neither box nor
        // shadow covers. They keep the ground when transparent and take the blue background colour
        // otherwise.
        const TColor corner = transparent ? clLime : clBlue;
        EXPECT_EQ(Row(c, 0, 7, 10, corner), "###") << transparent;
        EXPECT_EQ(Row(c, 9, 0, 3, corner), "###") << transparent;
    }
}
