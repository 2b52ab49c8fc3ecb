#pragma once
// Helpers for text tests: bitmaps that write with the built-in font, and where ink lies.

#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

#include <algorithm>

// A white bitmap whose canvas writes black text in the built-in font, on a clear background.
inline std::unique_ptr<TBitmap> MakeTextBitmap(Integer width, Integer height, TPixelFormat format = pf24bit)
{
    auto bitmap = MakeBitmap(width, height, format);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Font()->SetName(BuiltinFontName);
    canvas->Font()->SetColor(clBlack);
    canvas->Brush()->SetStyle(bsClear);
    return bitmap;
}

// The smallest rectangle holding every pixel of the area that is not `background`; empty when none.
inline TRect InkBounds(TCanvas* canvas, const TRect& area, TColor background = clWhite)
{
    TRect box{area.Right, area.Bottom, area.Left, area.Top};
    for (Integer y = area.Top; y < area.Bottom; ++y) {
        for (Integer x = area.Left; x < area.Right; ++x) {
            if (canvas->Pixels(x, y) == background) continue;
            box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                   std::max(box.Bottom, y + 1)};
        }
    }
    return IsRectEmpty(box) ? TRect{} : box;
}

// A 120 x 60 bitmap to write on with the built-in font.
class TextCanvasTest : public ::testing::Test {
protected:
    std::unique_ptr<TBitmap> bitmap = MakeTextBitmap(120, 60);
    TCanvas* canvas = bitmap->Canvas();

    TRect Ink() { return InkBounds(canvas, {0, 0, 120, 60}); }
};
