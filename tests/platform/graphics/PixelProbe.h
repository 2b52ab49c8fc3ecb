#pragma once
// Small helpers for pixel tests: a white bitmap of a given size and format, and rows of pixels as text.

#include "platform/graphics/Bitmap.h"

#include <memory>
#include <string>

inline std::unique_ptr<TBitmap> MakeBitmap(Integer width, Integer height, TPixelFormat format = pf24bit)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(format);
    bitmap->SetSize(width, height);
    return bitmap;
}

// Row y from x0 to x1 - 1: '#' where the pixel has the colour ink, '.' elsewhere.
inline std::string Row(TCanvas* canvas, Integer y, Integer x0, Integer x1, TColor ink)
{
    std::string text;
    for (Integer x = x0; x < x1; ++x) text += canvas->Pixels(x, y) == ink ? '#' : '.';
    return text;
}

// Column x from y0 to y1 - 1, as Row.
inline std::string Column(TCanvas* canvas, Integer x, Integer y0, Integer y1, TColor ink)
{
    std::string text;
    for (Integer y = y0; y < y1; ++y) text += canvas->Pixels(x, y) == ink ? '#' : '.';
    return text;
}

// Number of pixels of colour ink in the rectangle.
inline int CountPixels(TCanvas* canvas, const TRect& area, TColor ink)
{
    int count = 0;
    for (Integer y = area.Top; y < area.Bottom; ++y) {
        for (Integer x = area.Left; x < area.Right; ++x) count += canvas->Pixels(x, y) == ink;
    }
    return count;
}

// True when both bitmaps have the same size and the same colour at every pixel.
inline bool SamePixels(TBitmap& a, TBitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (Integer y = 0; y < a.Height(); ++y) {
        for (Integer x = 0; x < a.Width(); ++x) {
            if (a.Canvas()->Pixels(x, y) != b.Canvas()->Pixels(x, y)) return false;
        }
    }
    return true;
}
