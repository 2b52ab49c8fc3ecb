#include "controls/foundation/ZvBitmapPaint.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TBitmap> Filled(Integer w, Integer h, TColor color, TPixelFormat format = pf24bit)
{
    auto bitmap = MakeBitmap(w, h, format);
    TBrush brush;
    brush.SetColor(color);
    bitmap->Canvas()->FillRect(TRect{0, 0, w, h}, brush);
    return bitmap;
}

// Red with a blue top-left pixel.
std::unique_ptr<TBitmap> Marked(Integer w, Integer h)
{
    auto bitmap = Filled(w, h, clRed);
    bitmap->Canvas()->SetPixels(0, 0, clBlue);
    return bitmap;
}

}  // namespace

TEST(ZvBitmapPaint, PlacementByFlags)
{
    auto source = Marked(4, 2);
    const TRect area{2, 2, 12, 10};
    struct TCase {
        Cardinal Flags;
        TRect Painted;
        Integer Red;  // red pixels on the target
    } cases[] = {
        {0, {2, 2, 6, 4}, 7},
        {pbCenter, {5, 5, 9, 7}, 7},
        {pbStretch, {2, 2, 12, 10}, 80 - 8},
        {pbStretch | pbKeepWidth, {2, 2, 12, 7}, 50 - 4},
        {pbStretch | pbKeepHeight, {2, 2, 18, 10}, 128 - 16},
        {pbStretch | pbFitAspect, {2, 2, 12, 7}, 50 - 4},
        {pbTile, {2, 2, 12, 10}, 80 - 12},
        {pbPalette, {2, 2, 6, 4}, 7},
    };
    for (const TCase& c : cases) {
        auto target = MakeBitmap(20, 12);
        TRect painted;
        PaintBitmap(target->Canvas(), area, source->Canvas(), painted, nullptr, 0, clNone, c.Flags,
                    TRect{0, 0, 4, 2});
        EXPECT_EQ(painted, c.Painted) << c.Flags;
        EXPECT_EQ(CountPixels(target->Canvas(), TRect{0, 0, 20, 12}, clRed), c.Red) << c.Flags;
    }
    // Nothing for an empty area or an empty source (no division by its size when tiling).
    auto target = MakeBitmap(20, 12);
    TRect painted{1, 1, 2, 2};
    PaintBitmap(target->Canvas(), TRect{2, 2, 2, 9}, source->Canvas(), painted, nullptr, 0, clNone, pbTile,
                TRect{0, 0, 4, 2});
    EXPECT_TRUE(IsRectEmpty(painted));
    PaintBitmap(target->Canvas(), area, source->Canvas(), painted, nullptr, 0, clNone, pbTile, TRect{0, 0, 0, 2});
    PaintBitmap(target->Canvas(), area, source->Canvas(), painted, nullptr, 0, clNone, pbTile, TRect{0, 0, 4, 0});
    EXPECT_TRUE(IsRectEmpty(painted));
    EXPECT_EQ(CountPixels(target->Canvas(), TRect{0, 0, 20, 12}, clWhite), 240);

    // 10 x 10 tiled into 25 x 25: three by three tiles, the last ones cut at the area's edge.
    auto tile = Marked(10, 10);
    auto big = MakeBitmap(30, 30);
    DrawBitmapInRect(big->Canvas(), TRect{0, 0, 25, 25}, tile.get(), painted, clNone, pbTile);
    EXPECT_EQ(CountPixels(big->Canvas(), TRect{0, 0, 30, 30}, clBlue), 9);
    EXPECT_EQ(CountPixels(big->Canvas(), TRect{0, 0, 30, 30}, clWhite), 900 - 625);
    // A bitmap whose canvas pen stands at x = -1 is not drawn.
    tile->Canvas()->MoveTo(-1, 0);
    auto none = MakeBitmap(10, 10);
    DrawBitmapInRect(none->Canvas(), TRect{0, 0, 10, 10}, tile.get(), painted, clNone, 0);
    EXPECT_TRUE(IsRectEmpty(painted));
    EXPECT_EQ(CountPixels(none->Canvas(), TRect{0, 0, 10, 10}, clWhite), 100);
}

TEST(ZvBitmapPaint, TransparentMaskedAndClipped)
{
    // Source: white background with a red cross bar in row 1.
    auto source = Filled(3, 3, clWhite);
    for (Integer x = 0; x < 3; ++x) source->Canvas()->SetPixels(x, 1, clRed);
    auto target = Filled(6, 6, clBlue);
    TCanvas* c = target->Canvas();
    c->SetTextColor(clLime);
    c->SetBkColor(clYellow);
    TRect painted;
    PaintBitmap(c, TRect{0, 0, 6, 6}, source->Canvas(), painted, nullptr, 0, clWhite, pbTransparent | pbStretch,
                TRect{0, 0, 3, 3});
    EXPECT_EQ(Column(c, 0, 0, 6, clRed), "..##..");
    EXPECT_EQ(Column(c, 0, 0, 6, clBlue), "##..##");
    EXPECT_EQ(c->TextColor(), clLime);  // restored
    EXPECT_EQ(c->BkColor(), clYellow);

    // A given mask: ANDed, then the image ORed (its background black).
    auto mask = Filled(3, 3, clWhite);
    mask->SetMonochrome(true);
    mask->Canvas()->SetPixels(1, 1, clBlack);
    auto image = Filled(3, 3, clBlack);
    image->Canvas()->SetPixels(1, 1, clRed);
    auto masked = Filled(3, 3, clBlue);
    PaintBitmap(masked->Canvas(), TRect{0, 0, 3, 3}, image->Canvas(), painted, mask.get(), 0, clNone, pbMasked,
                TRect{0, 0, 3, 3});
    EXPECT_EQ(Row(masked->Canvas(), 1, 0, 3, clBlue), "#.#");
    EXPECT_EQ(masked->Canvas()->Pixels(1, 1), clRed);

    // Brush copy: the bitmap's transparent colour (its bottom-left pixel) becomes the given colour.
    auto copy = Filled(3, 3, clBlue);
    PaintBitmap(copy->Canvas(), TRect{0, 0, 3, 3}, source->Canvas(), painted, source.get(), 0, clLime, pbBrushCopy,
                TRect{0, 0, 3, 3});
    EXPECT_EQ(Column(copy->Canvas(), 1, 0, 3, clLime), "#.#");
    EXPECT_EQ(Column(copy->Canvas(), 1, 0, 3, clRed), ".#.");

    // Clipped to the area moved by the offset (x 2, y 1).
    auto clipped = Filled(6, 6, clBlue);
    DrawBitmapClipped(clipped->Canvas(), TRect{0, 0, 3, 3}, source->Canvas(), nullptr, clNone, 0x00010002, pbClip,
                      TRect{0, 0, 3, 3});
    EXPECT_EQ(Row(clipped->Canvas(), 1, 0, 6, clRed), "..#...");
    EXPECT_EQ(Row(clipped->Canvas(), 2, 0, 6, clWhite), "..#...");
    EXPECT_EQ(clipped->Canvas()->ClipRect(), (TRect{0, 0, 6, 6}));

    // Drawn without the transparent colour, in one blit onto the target.
    auto graphic = Filled(3, 1, clRed);
    graphic->Canvas()->SetPixels(1, 0, clWhite);
    auto dest = Filled(5, 2, clBlue);
    DrawTransparentGraphic(dest->Canvas(), graphic.get(), 1, 1, TRect{0, 0, 3, 1}, clWhite);
    EXPECT_EQ(Row(dest->Canvas(), 1, 0, 5, clRed), ".#.#.");
    EXPECT_EQ(CountPixels(dest->Canvas(), TRect{0, 0, 5, 2}, clBlue), 8);
    EXPECT_EQ(graphic->Canvas()->Pixels(1, 0), clWhite);

    PrepareBitmap(graphic.get(), TRect{5, 5, 9, 7}, clLime);
    EXPECT_EQ(CountPixels(graphic->Canvas(), TRect{0, 0, 4, 2}, clLime), 8);
    PrepareBitmap(graphic.get(), TRect{0, 0, 6, 2}, clNone);
    EXPECT_EQ(graphic->Width(), 6);
    PrepareBitmap(nullptr, TRect{0, 0, 6, 2}, clNone);
}

TEST(ZvBitmapPaint, DisabledLooks)
{
    // The background is the top-left pixel (green); the others are graded by brightness: the average sum
    // is 197, so the limits are 547, 247 and 47.
    auto source = Filled(4, 2, RGB(0, 128, 0));
    const TColor pixels[] = {clBlack, clBlack, clWhite, RGB(100, 100, 100), RGB(40, 40, 40), RGB(10, 10, 10)};
    for (int k = 0; k < 6; ++k) source->Canvas()->SetPixels(1 + k % 3, k / 3, pixels[k]);
    TBitmap disabled;
    MakeDisabledBitmap(&disabled, source.get());
    TCanvas* d = disabled.Canvas();
    EXPECT_EQ(d->Pixels(0, 0), RGB(0, 128, 0));
    EXPECT_EQ(d->Pixels(0, 1), RGB(0, 128, 0));
    const TColor expected[] = {clBlack, clBlack, clWhite, ColorToRGB(clBtnHighlight), ColorToRGB(clBtnShadow),
                               clBlack};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(d->Pixels(1 + k % 3, k / 3), ColorToRGB(expected[k])) << k;

    auto plain = Filled(3, 3, clRed);
    MakeDisabledBitmap(&disabled, plain.get());
    EXPECT_TRUE(SamePixels(disabled, *plain));

    // Embossed glyph: the shape in the highlight colour one pixel off, in the shadow colour in place.
    auto glyph = Filled(3, 3, clFuchsia);
    glyph->Canvas()->SetPixels(1, 1, clBlack);
    auto dest = Filled(5, 5, clWhite);
    DrawDisabledGlyph(dest.get(), glyph.get(), 1, 1);
    EXPECT_EQ(dest->Canvas()->Pixels(2, 2), ColorToRGB(clBtnShadow));
    EXPECT_EQ(dest->Canvas()->Pixels(3, 3), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(CountPixels(dest->Canvas(), TRect{0, 0, 5, 5}, clFuchsia), 23);
}

TEST(ZvBitmapPaint, DisabledLookOfAPictureWhoseBrightnessSumPasses32Bits)
{
    // 1700 x 1700 white pixels sum to 765 x 2,889,999, past 2^31; the average stays 765, so white is
    // above the shadow limit (615) only.
    auto source = Filled(1700, 1700, clWhite);
    source->Canvas()->SetPixels(0, 0, clBlack);
    TBitmap disabled;
    MakeDisabledBitmap(&disabled, source.get());
    EXPECT_EQ(disabled.Canvas()->Pixels(1699, 1699), ColorToRGB(clBtnShadow));
}

TEST(ZvBitmapPaint, AlphaBlendEmulated)
{
    // Constant alpha: (source x a + (256 - a) x dest) div 256 per channel.
    auto dest = Filled(4, 4, clBlue);
    auto red = Filled(2, 2, clRed);
    AlphaBlendEmulated(dest->Canvas(), TRect{1, 1, 3, 3}, red->Canvas(), true, 64, TRect{0, 0, 2, 2});
    EXPECT_EQ(dest->Canvas()->Pixels(1, 1), RGB(63, 0, 191));
    EXPECT_EQ(dest->Canvas()->Pixels(0, 0), clBlue);
    EXPECT_EQ(CountPixels(dest->Canvas(), TRect{0, 0, 4, 4}, RGB(63, 0, 191)), 4);
    // Tall areas are blended band by band, every row once.
    auto tall = Filled(2, 150, clBlue);
    auto tallRed = Filled(2, 150, clRed);
    AlphaBlendEmulated(tall->Canvas(), TRect{0, 0, 2, 150}, tallRed->Canvas(), true, 64, TRect{0, 0, 2, 150});
    EXPECT_EQ(CountPixels(tall->Canvas(), TRect{0, 0, 2, 150}, RGB(63, 0, 191)), 300);

    // Per pixel: the source's fourth byte, the source stretched over the destination.
    auto source = Filled(2, 1, clWhite, pf32bit);
    source->ScanLine(0)[3] = 0;
    source->ScanLine(0)[7] = 255;
    auto target = Filled(4, 1, clBlack);
    AlphaBlendEmulated(target->Canvas(), TRect{0, 0, 4, 1}, source->Canvas(), false, 0, TRect{0, 0, 2, 1});
    EXPECT_EQ(Row(target->Canvas(), 0, 0, 4, clBlack), "##..");
    EXPECT_EQ(Row(target->Canvas(), 0, 0, 4, RGB(254, 254, 254)), "..##");
}
