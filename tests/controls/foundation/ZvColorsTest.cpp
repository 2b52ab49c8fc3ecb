/*
 * Checks colour arithmetic, rectangle alignment and arrow drawing against values worked out by
 * hand. The colour functions are compared by result, the arrows by reading rows and pixel counts
 * from a bitmap.
 */
#include "controls/foundation/ZvColors.h"
#include "controls/foundation/ZvDrawPrimitives.h"
#include "tests/platform/graphics/PixelProbe.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

namespace {

TColor Hls(Integer h, Integer l, Integer s)
{
    // Hue goes in the low byte, lightness in the second, saturation in the third.
    return static_cast<TColor>(h | l << 8 | s << 16);
}

}  // namespace

TEST(ZvColors, HLSConversionBothWays)
{
    struct TCase {
        TColor Rgb;
        TColor Hls;
    } cases[] = {{clWhite, Hls(168, 252, 0)}, {clRed, Hls(0, 126, 252)}, {RGB(128, 128, 128), Hls(168, 127, 0)}};
    for (const TCase& c : cases) {
        EXPECT_EQ(ColorToHLS(c.Rgb), c.Hls) << c.Rgb;
        EXPECT_EQ(HLSToColor(c.Hls), c.Rgb) << c.Rgb;
    }
    // Saturation 0 means grey, for which the conversion above gives hue 168; another hue, here
    // 100, raises.
    ExpectRaises<Exception>([] { HLSToColor(Hls(100, 126, 0)); }, "HLS to RGB convert error");
}

TEST(ZvColors, ChannelArithmetic)
{
    // Each channel goes half the way to 255: 100 + 77.5 gives 178.
    EXPECT_EQ(LightenColor(RGB(100, 0, 200), 50), RGB(178, 128, 228));
    EXPECT_EQ(LightenColor(clBtnFace, 0), ColorToRGB(clBtnFace));  // system colours are resolved
    EXPECT_EQ(DarkenColor(clWhite, 50), clWhite);
    // The distance to 255 grows by half: 100 - 77.5 gives 22. White has no distance and stays; 0
    // cannot go lower.
    EXPECT_EQ(DarkenColor(RGB(100, 100, 100), 50), RGB(22, 22, 22));
    EXPECT_EQ(DarkenColor(RGB(0, 255, 200), 50), RGB(0, 255, 172));
    EXPECT_EQ(AdjustColorRGB(RGB(250, 5, 100), 10, -10, 0), RGB(255, 0, 100));
    EXPECT_EQ(ColorBetween(clBlack, RGB(255, 30, 3), 1, 3), RGB(85, 10, 1));
}

TEST(ZvDrawPrimitives, AlignRectInEveryPlace)
{
    const TRect inner = Rect(0, 0, 4, 2), outer = Rect(10, 20, 20, 30);
    // The free space is 6 x 8, so x is 10, 13 or 16 and y is 20, 24 or 28, row by row.
    const TPoint expected[9] = {{10, 20}, {13, 20}, {16, 20}, {10, 24}, {13, 24}, {16, 24}, {10, 28}, {13, 28}, {16, 28}};
    for (int a = agTopLeft; a <= agBottomRight; ++a) {
        TRect result;
        AlignRect(static_cast<TZvAlignment>(a), inner, outer, result);
        EXPECT_EQ(result, Bounds(expected[a].X, expected[a].Y, 4, 2)) << a;
    }
}

TEST(ZvDrawPrimitives, ArrowRows)
{
    auto bitmap = MakeBitmap(12, 12);
    TCanvas* canvas = bitmap->Canvas();
    DrawArrowLines(canvas, 2, 2, true, true, clBlack, 3);
    EXPECT_EQ(Row(canvas, 2, 0, 10, clBlack), "..#####...");
    EXPECT_EQ(Row(canvas, 3, 0, 10, clBlack), "...###....");
    EXPECT_EQ(Row(canvas, 4, 0, 10, clBlack), "....#.....");
    EXPECT_EQ(CountPixels(canvas, Rect(0, 0, 12, 12), clBlack), 9);

    auto up = MakeBitmap(12, 12);
    DrawArrowLines(up->Canvas(), 2, 2, true, false, clBlack, 3);
    EXPECT_EQ(Row(up->Canvas(), 2, 0, 8, clBlack), "...#....");
    // The base spans columns 1 to 5, one further left than the down arrow's 2 to 6.
    EXPECT_EQ(Row(up->Canvas(), 4, 0, 8, clBlack), ".#####..");

    auto disabled = MakeBitmap(12, 12);
    disabled->Canvas()->Brush()->SetColor(clBlack);
    disabled->Canvas()->FillRect(Rect(0, 0, 12, 12));
    DrawArrowLines(disabled->Canvas(), 2, 2, false, true, clRed, 3);
    EXPECT_EQ(CountPixels(disabled->Canvas(), Rect(0, 0, 12, 12), ColorToRGB(clGrayText)), 9);
    EXPECT_EQ(disabled->Canvas()->Pixels(7, 3), ColorToRGB(clHighlightText));  // end of the shifted top row

    auto none = MakeBitmap(40, 40);
    DrawArrowLines(none->Canvas(), 0, 0, true, true, clBlack, 1);
    // Sizes 1 and 16 draw nothing; at 2 x 16 - 1 = 31 pixels wide, the larger would have fitted
    // the bitmap.
    DrawArrowLines(none->Canvas(), 0, 0, true, true, clBlack, 16);
    EXPECT_EQ(CountPixels(none->Canvas(), Rect(0, 0, 40, 40), clWhite), 1600);
}
