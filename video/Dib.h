#pragma once
// Device-independent bitmaps (DIBs) as frames arrive: a header, an optional colour table or bit-field
// masks, and the pixels, in one block or as a header with a separate pixel pointer.

#include "platform/rtl/Types.h"

#include <memory>
#include <span>
#include <vector>

class TBitmap;

inline constexpr Cardinal BI_RGB = 0;
inline constexpr Cardinal BI_BITFIELDS = 3;

// The 40-byte header, little-endian in a block.
struct TBitmapInfoHeader {
    Cardinal biSize = 40;
    Integer biWidth = 0;
    Integer biHeight = 0;  // negative: rows from the top
    Word biPlanes = 1;
    Word biBitCount = 0;
    Cardinal biCompression = BI_RGB;
    Cardinal biSizeImage = 0;
    Integer biXPelsPerMeter = 0;
    Integer biYPelsPerMeter = 0;
    Cardinal biClrUsed = 0;
    Cardinal biClrImportant = 0;
};
static_assert(sizeof(TBitmapInfoHeader) == 40);

// biSize plus the colour table or masks. -1 for a header that cannot describe pixels (bit count not 1, 4,
// 8, 16, 24 or 32, a colour count past the bit count's table).
Int64 DibHeaderSize(const TBitmapInfoHeader& Header);
// The pixel bytes: biSizeImage for compressed DIBs, else whole 32-bit rows times |biHeight|. -1 when the
// size does not fit in 31 bits or the header cannot describe pixels.
Int64 DibImageSize(const TBitmapInfoHeader& Header);
// The pixels of a one-block DIB.
const Byte* DibBits(const TBitmapInfoHeader* Header);

// A new block with the header, its colour part and the pixels (Bits null: a one-block DIB); empty when the
// sizes are invalid.
std::vector<Byte> CopyDib(const TBitmapInfoHeader* Header, const Byte* Bits);
// The same for a one-block DIB of the given length, which must hold all it claims; empty otherwise.
std::vector<Byte> CopyDib(std::span<const Byte> Block);

// A new bitmap of an uncompressed DIB (null for compressed or invalid ones).
std::unique_ptr<TBitmap> DibToBitmap(const TBitmapInfoHeader* Header, const Byte* Bits);
std::unique_ptr<TBitmap> DibToBitmap(std::span<const Byte> Block);
