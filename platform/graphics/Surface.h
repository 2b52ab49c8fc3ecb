#pragma once
// The memory a canvas draws on: rows of pixels in the device-independent layout, row 0 at the top.

#include "platform/graphics/Color.h"

// pfDevice is the screen's format: 32 bits per pixel here.
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

struct TRasterSurface {
    Byte* Bits = nullptr;
    Integer Width = 0;
    Integer Height = 0;
    Integer Stride = 0;  // bytes from one row to the next
    TPixelFormat Format = pf32bit;
    // Entries 0x00BBGGRR of the indexed formats (1, 4 and 8 bits per pixel).
    const TColor* Palette = nullptr;
    Integer PaletteCount = 0;

    bool Empty() const { return !Bits || Width <= 0 || Height <= 0; }
    Byte* Row(Integer y) const { return Bits + static_cast<Int64>(y) * Stride; }
};

// 1, 4, 8, 16, 24 or 32; pfDevice counts as 32 and pfCustom as 0.
int BitsPerPixel(TPixelFormat format);
// Bytes of one row: whole pixels rounded up to a multiple of 4 bytes.
Integer BytesPerScanLine(Integer width, int bitsPerPixel);
