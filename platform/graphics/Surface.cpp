/*
 * Gives the storage size of pixel formats and the padded length of rows.
 */
#include "platform/graphics/Surface.h"

int BitsPerPixel(TPixelFormat format)
{
    switch (format) {
        case pf1bit:
            return 1;
        case pf4bit:
            return 4;
        case pf8bit:
            return 8;
        // Pixels of 15 bits still occupy two bytes.
        case pf15bit:
        case pf16bit:
            return 16;
        case pf24bit:
            return 24;
        case pfDevice:
        case pf32bit:
            return 32;
        default:
            return 0;
    }
}

Integer BytesPerScanLine(Integer width, int bitsPerPixel)
{
    // Three pixels of 24 bits make 72 bits; 103 / 32 is 3, so the row takes 12 bytes.
    return static_cast<Integer>((static_cast<Int64>(width) * bitsPerPixel + 31) / 32 * 4);
}
