/*
 * Checks bitmap effects that work on rectangles, and the reading and traits of button styles. The
 * effect tests write known bytes into small bitmaps, run an effect, often with one bitmap as both
 * source and target, and compare bytes or the place each pixel came from. In-place runs matter
 * because a pixel may be overwritten before it is read.
 */
#include "controls/foundation/ZvBitmapEffects.h"
#include "controls/foundation/ZvGraphicsTypes.h"
#include "tests/platform/graphics/PixelProbe.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The members follow the byte order of a pixel in memory, blue first.
struct TBgra {
    Byte B, G, R, A;
    bool operator==(const TBgra&) const = default;
};

Integer Bpp(TBitmap& bitmap)
{
    // Every format but pf32bit counts as three bytes, so Put and Get fit 24-bit and 32-bit bitmaps
    // only.
    return bitmap.PixelFormat() == pf32bit ? 4 : 3;
}

void Put(TBitmap& bitmap, Integer x, Integer y, TBgra pixel)
{
    Byte* p = bitmap.ScanLine(y) + x * Bpp(bitmap);
    p[0] = pixel.B, p[1] = pixel.G, p[2] = pixel.R;
    if (Bpp(bitmap) == 4) p[3] = pixel.A;
}

TBgra Get(TBitmap& bitmap, Integer x, Integer y)
{
    const Byte* p = bitmap.ScanLine(y) + x * Bpp(bitmap);
    // A 24-bit pixel has no fourth byte and reports 0, so expected values for it carry 0 as well.
    return {p[0], p[1], p[2], Bpp(bitmap) == 4 ? p[3] : Byte{0}};
}

// A bitmap whose pixel (x, y) has blue x, green y and red 7.
std::unique_ptr<TBitmap> Numbered(Integer w, Integer h, TPixelFormat format = pf24bit)
{
    auto bitmap = MakeBitmap(w, h, format);
    for (Integer y = 0; y < h; ++y) {
        // The position is stored in a byte, so it is unambiguous up to 256 pixels a side.
        for (Integer x = 0; x < w; ++x) Put(*bitmap, x, y, {Byte(x), Byte(y), 7, 0});
    }
    return bitmap;
}

// "x,y" of each pixel's origin, row by row, read from the blue and green bytes of a Numbered bitmap.
std::string Origins(TBitmap& bitmap)
{
    std::string text;
    for (Integer y = 0; y < bitmap.Height(); ++y) {
        for (Integer x = 0; x < bitmap.Width(); ++x) {
            const TBgra p = Get(bitmap, x, y);
            text += std::to_string(p.B) + "," + std::to_string(p.G) + (x + 1 < bitmap.Width() ? " " : "");
        }
        text += y + 1 < bitmap.Height() ? "|" : "";
    }
    return text;
}

}  // namespace

TEST(ZvBitmapEffects, GreyOfPureColoursKeepsTheAlphaByte)
{
    struct TCase {
        TBgra In;
        Byte Grey;
    } cases[] = {{{0, 0, 255, 9}, 76}, {{0, 255, 0, 9}, 150}, {{255, 0, 0, 9}, 28}, {{255, 255, 255, 9}, 254}};
    for (TPixelFormat format : {pf24bit, pf32bit}) {
        auto bitmap = MakeBitmap(4, 1, format);
        for (Integer x = 0; x < 4; ++x) Put(*bitmap, x, 0, cases[x].In);
        BmpGrayscale(bitmap.get(), Rect(0, 0, 4, 1), bitmap.get(), Point(0, 0));
        for (Integer x = 0; x < 4; ++x) {
            const Byte g = cases[x].Grey;
            // The 9 put into the fourth byte must survive in 32-bit bitmaps; in 24-bit ones it was
            // never stored.
            EXPECT_EQ(Get(*bitmap, x, 0), (TBgra{g, g, g, Byte(format == pf32bit ? 9 : 0)})) << x << " " << format;
        }
    }
}

TEST(ZvBitmapEffects, FlipsMoveWholePixels)
{
    auto odd = Numbered(2, 3);
    BmpFlipVertical(odd.get(), odd.get());
    // With three rows the middle one stays where it is while the outer two change places.
    EXPECT_EQ(Origins(*odd), "0,2 1,2|0,1 1,1|0,0 1,0");

    auto row = Numbered(5, 1);
    BmpFlipHorizontalRect(row.get(), Rect(0, 0, 5, 1), row.get(), Point(0, 0));
    // An odd width keeps its middle pixel; the same flip again restores the row.
    EXPECT_EQ(Origins(*row), "4,0 3,0 2,0 1,0 0,0");
    BmpFlipHorizontalRect(row.get(), Rect(0, 0, 5, 1), row.get(), Point(0, 0));
    EXPECT_EQ(Origins(*row), "0,0 1,0 2,0 3,0 4,0");

    // Into another bitmap, which takes the source's format.
    auto source = Numbered(3, 2, pf32bit);
    auto dest = MakeBitmap(3, 2, pf8bit);
    BmpFlipHorizontalRect(source.get(), Rect(1, 0, 3, 2), dest.get(), Point(0, 0));
    EXPECT_EQ(dest->PixelFormat(), pf32bit);
    // Only columns 1 and 2 were taken, so column 2 comes first and column 1 second.
    EXPECT_EQ(Get(*dest, 0, 1), (TBgra{2, 1, 7, 0}));
    EXPECT_EQ(Get(*dest, 1, 1), (TBgra{1, 1, 7, 0}));
}

// The greyscale case sends source x to x + 1, since -3 goes to -2. Source pixels 0 to 3 would land
// on 1 to 4, of which 1 and 2 exist in the target, so 2 by 2 = 4 are written. The horizontal flip
// sends x to 2 - x and reaches all three columns in two rows, which makes 6.
TEST(ZvBitmapEffects, EveryEffectWritesOnlyInsideItsBitmaps)
{
    // Rectangles and points reaching past both bitmaps: only the pixels that land inside are written.
    using TEffect = void (*)(TBitmap*, TBitmap*);
    struct TCase {
        TEffect Effect;
        int Written;
    } cases[] = {
        {[](TBitmap* s, TBitmap* d) { BmpGrayscale(s, Rect(-3, -3, 9, 9), d, Point(-2, -2)); }, 4},
        {[](TBitmap* s, TBitmap* d) { BmpInvertRect(s, Rect(-3, -3, 9, 9), d, Point(-2, -2)); }, 4},
        {[](TBitmap* s, TBitmap* d) { BmpBrightnessRect(s, Rect(-3, -3, 9, 9), d, -255, Point(-2, -2)); }, 4},
        {[](TBitmap* s, TBitmap* d) { BmpBlend(s, s, Rect(-3, -3, 9, 9), Point(-2, -2), 0.5f, d, Point(-3, -3)); }, 4},
        {[](TBitmap* s, TBitmap* d) { BmpFlipHorizontalRect(s, Rect(-3, -3, 9, 9), d, Point(-6, -2)); }, 6},
        {[](TBitmap* s, TBitmap* d) { BmpFlipVerticalRect(s, Rect(-3, -3, 9, 9), d, Point(-2, -6)); }, 4},
    };
    for (const TCase& c : cases) {
        auto source = MakeBitmap(4, 4);
        for (Integer y = 0; y < 4; ++y)
            for (Integer x = 0; x < 4; ++x) Put(*source, x, y, {10, 20, 30, 0});
        auto dest = MakeBitmap(3, 3);
        c.Effect(source.get(), dest.get());
        // None of the effects turns the source colour into white, so a white pixel is one that was
        // not written.
        EXPECT_EQ(9 - CountPixels(dest->Canvas(), Rect(0, 0, 3, 3), clWhite), c.Written) << &c - cases;
        EXPECT_EQ(dest->Canvas()->Pixels(0, 0), clWhite) << &c - cases;
    }
}

TEST(ZvBitmapEffects, BrightnessClampsAndStopsAtTheDestEdge)
{
    auto bitmap = MakeBitmap(4, 4);
    // Only the upper left quarter of the source finds room at (2, 2). The two counts together show
    // that the four black pixels are all in that corner and none wrapped into another row.
    BmpBrightnessRect(bitmap.get(), Rect(0, 0, 4, 4), bitmap.get(), -255, Point(2, 2));
    EXPECT_EQ(CountPixels(bitmap->Canvas(), Rect(0, 0, 4, 4), clBlack), 4);
    EXPECT_EQ(CountPixels(bitmap->Canvas(), Rect(2, 2, 4, 4), clBlack), 4);

    Put(*bitmap, 0, 0, {10, 200, 100, 0});
    BmpBrightnessRect(bitmap.get(), Rect(0, 0, 1, 1), bitmap.get(), 100, Point(0, 0));
    // 200 + 100 stops at 255 instead of wrapping to 44.
    EXPECT_EQ(Get(*bitmap, 0, 0), (TBgra{110, 255, 200, 0}));
}

TEST(ZvBitmapEffects, BlendFactorsAndFormatCheck)
{
    auto one = MakeBitmap(1, 1), two = MakeBitmap(1, 1, pf32bit), target = MakeBitmap(1, 1);
    Put(*one, 0, 0, {200, 100, 0, 0});
    Put(*two, 0, 0, {0, 50, 255, 0});
    struct TCase {
        float Factor;
        TBgra Out;
    } cases[] = {{0, {0, 50, 255, 0}}, {1, {200, 100, 0, 0}}, {0.5f, {100, 75, 127, 0}}};
    for (const TCase& c : cases) {
        BmpBlend(one.get(), two.get(), Rect(0, 0, 1, 1), Point(0, 0), c.Factor, target.get(), Point(0, 0));
        EXPECT_EQ(Get(*target, 0, 0), c.Out) << c.Factor;
    }
    auto grey = MakeBitmap(1, 1, pf8bit);
    ExpectRaises<EZvWrongPixelFormat>(
        [&] { BmpBlend(one.get(), two.get(), Rect(0, 0, 1, 1), Point(0, 0), 1, grey.get(), Point(0, 0)); },
        "Wrong PixelFormat in Target bitmap!");
    // The target is acceptable this time, so the complaint names the second source.
    ExpectRaises<EZvWrongPixelFormat>(
        [&] { BmpBlend(one.get(), grey.get(), Rect(0, 0, 1, 1), Point(0, 0), 1, one.get(), Point(0, 0)); },
        "Wrong PixelFormat in Source 2 bitmap!");
}

TEST(ZvBitmapEffects, OtherSourceFormatsAreCopied)
{
    auto source = MakeBitmap(2, 2, pf8bit);
    source->Canvas()->SetPixels(0, 0, clRed);
    auto dest = MakeBitmap(5, 5);
    // An 8-bit source is not inverted: the target takes over its format and its pixels as they
    // are.
    BmpInvertRect(source.get(), Rect(0, 0, 2, 2), dest.get(), Point(0, 0));
    EXPECT_EQ(dest->PixelFormat(), pf8bit);
    EXPECT_TRUE(SamePixels(*source, *dest));
}

TEST(ZvBitmapEffects, RotationInPlaceEqualsRotationIntoAnotherBitmap)
{
    const double quarter = std::numbers::pi / 2;
    auto inPlace = Numbered(3, 2);
    auto source = Numbered(3, 2);
    auto dest = MakeBitmap(1, 1);
    TPoint centre;
    // The corner (2,0) goes to the top left, so this angle turns counter-clockwise, and 3 by 2
    // becomes 2 by 3.
    BmpRotate(inPlace.get(), inPlace.get(), Point(1, 1), centre, quarter);
    BmpRotateAroundCentre(source.get(), dest.get(), quarter);
    EXPECT_EQ(Origins(*inPlace), "2,0 2,1|1,0 1,1|0,0 0,1");
    EXPECT_EQ(Origins(*dest), Origins(*inPlace));
    EXPECT_EQ(centre, Point(1, 1));

    // Too small a turn to move a corner by a pixel: a plain copy.
    auto still = Numbered(5, 5);
    // The corners lie about 2.8 pixels from the centre, so 0.1 radians moves them by less than
    // 0.3. The target also gives up the size it had from the rotation before.
    BmpRotateAroundCentre(still.get(), dest.get(), 0.1);
    EXPECT_EQ(Origins(*dest), Origins(*still));
}

TEST(ZvGraphicsTypes, ButtonStyles)
{
    struct TCase {
        const char* Name;
        TZvUserButtonStyle Style;
        // The WinXP names have no style of their own: each is read as an older style with the
        // themed flag raised.
        bool Themed;
    } cases[] = {{"ubsWinXP", ubsWin40, true},
                 {"ubsWinXPCombo", ubsCombo, true},
                 {"ubsWinXPTool", ubsExplorer, true},
                 {"ubsOfficeTransp", ubsOfficeTransp, false}};
    for (const TCase& c : cases) {
        TFormValue value;
        value.Kind = TFormValueKind::Ident;
        value.Text = c.Name;
        // Starts from a style that no case expects, so a reader that sets nothing is noticed.
        TZvUserButtonStyle style = ubsWin31;
        bool themed = false;
        ReadButtonStyle(value, style, themed);
        EXPECT_EQ(style, c.Style) << c.Name;
        EXPECT_EQ(themed, c.Themed) << c.Name;
    }
    TFormValue unknown;
    unknown.Kind = TFormValueKind::Ident;
    unknown.Text = "ubsNothing";
    TZvUserButtonStyle style = ubsWin31;
    bool themed = false;
    ExpectRaises<EReadError>([&] { ReadButtonStyle(unknown, style, themed); }, "Invalid property value");

    EXPECT_EQ(ButtonStyleFrameWidth(ubsWin31), 3);
    // An extra high bit on the style must not keep the width from being found.
    EXPECT_EQ(ButtonStyleFrameWidth(ubsWin40Ext | 0x80), 2);
    EXPECT_EQ(ButtonStyleFrameWidth(ubsCombo), 1);
    EXPECT_TRUE(ButtonStyleDrawsDown(ubsOfficeTransp));
    EXPECT_FALSE(ButtonStyleDrawsDown(ubsWin40));
    EXPECT_EQ(GetEnumName(TypeInfo<TZvBorderStyle>(), lsDoubleLowered), "lsDoubleLowered");
}
