#pragma once
// Shared by the text fuzz targets: a small bitmap that writes in the built-in font, and little-endian
// 16-bit values from the input.

#include "platform/graphics/Bitmap.h"

#include <cstdint>

inline int16_t Word16(const uint8_t* p)
{
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

// Made once and kept for the whole run.
inline TBitmap* FuzzTextBitmap()
{
    static TBitmap* bitmap = [] {
        auto* b = new TBitmap;
        b->SetSize(32, 24);
        b->Canvas()->Font()->SetName(BuiltinFontName);
        return b;
    }();
    return bitmap;
}
