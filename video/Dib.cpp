/*
 * Measures DIBs, copies them into one block and turns uncompressed ones into bitmaps. The copies
 * rest on DibHeaderSize and DibImageSize, which calculate in 64 bits from header fields. The
 * pointer versions rely on the caller's memory being as large as the header says, while the span
 * versions compare the sizes with the length given. Both DibToBitmap versions end in the span one,
 * which puts a BMP file header before the block and lets TBitmap load it.
 */
#include "video/Dib.h"

#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr Int64 MaxBlock = std::numeric_limits<Integer>::max();

bool ValidBitCount(Word bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Bytes between the header and the pixels, or -1 for too many colours. Entries take 4 bytes and a
// count of 0 means the full table: at 4 bits, 10 colours take 40 bytes and 0 gives 64. At 1 bit
// the count is ignored and two entries are assumed.
Int64 ColourPart(const TBitmapInfoHeader& h)
{
    switch (h.biBitCount) {
    case 1: return 8;
    case 4:
        if (h.biClrUsed > 16) return -1;
        return h.biClrUsed ? 4 * Int64(h.biClrUsed) : 64;
    case 8:
        if (h.biClrUsed > 256) return -1;
        return h.biClrUsed ? 4 * Int64(h.biClrUsed) : 1024;
    case 16:
    // Three 32-bit masks, for red, green and blue.
    case 32: return h.biCompression == BI_BITFIELDS ? 12 : 0;
    default: return 0;
    }
}

// Copies the header out because a byte block need not be aligned for its fields.
TBitmapInfoHeader ReadHeader(const Byte* bytes)
{
    TBitmapInfoHeader header;
    std::memcpy(&header, bytes, sizeof header);
    return header;
}

}  // namespace

Int64 DibHeaderSize(const TBitmapInfoHeader& Header)
{
    // A biSize above 40 is accepted, as later header versions are longer; the colour part is then
    // taken to start after biSize bytes.
    if (!ValidBitCount(Header.biBitCount) || Header.biSize < sizeof(TBitmapInfoHeader) || Header.biSize > MaxBlock)
        return -1;
    const Int64 colours = ColourPart(Header);
    return colours < 0 ? -1 : Int64(Header.biSize) + colours;
}

Int64 DibImageSize(const TBitmapInfoHeader& Header)
{
    if (!ValidBitCount(Header.biBitCount)) return -1;
    if (Header.biCompression != BI_RGB) return Int64(Header.biSizeImage) <= MaxBlock ? Header.biSizeImage : -1;
    if (Header.biWidth < 0) return -1;
    // Rounds a row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which take 4 units
    // or 16 bytes.
    const Int64 row = (Int64(Header.biBitCount) * Header.biWidth + 31) / 32 * 4;
    // Widened before the sign is dropped, because the lowest Integer has no positive counterpart
    // in 32 bits.
    const Int64 rows = std::llabs(Int64(Header.biHeight));
    // Dividing the limit avoids forming a product that is too large, and the test for zero rows
    // keeps the division valid.
    if (rows != 0 && row > MaxBlock / rows) return -1;
    return row * rows;
}

const Byte* DibBits(const TBitmapInfoHeader* Header)
{
    const Int64 size = DibHeaderSize(*Header);
    return size < 0 ? nullptr : reinterpret_cast<const Byte*>(Header) + size;
}

std::vector<Byte> CopyDib(const TBitmapInfoHeader* Header, const Byte* Bits)
{
    const Int64 headerSize = DibHeaderSize(*Header);
    const Int64 imageSize = DibImageSize(*Header);
    if (headerSize < 0 || imageSize < 0 || headerSize + imageSize > MaxBlock) return {};
    // Without a separate pointer the pixels are expected right after the colour part.
    if (!Bits) Bits = DibBits(Header);
    std::vector<Byte> block(size_t(headerSize + imageSize));
    std::memcpy(block.data(), Header, size_t(headerSize));
    if (imageSize) std::memcpy(block.data() + headerSize, Bits, size_t(imageSize));
    return block;
}

std::vector<Byte> CopyDib(std::span<const Byte> Block)
{
    if (Block.size() < sizeof(TBitmapInfoHeader)) return {};
    const TBitmapInfoHeader header = ReadHeader(Block.data());
    const Int64 headerSize = DibHeaderSize(header);
    const Int64 imageSize = DibImageSize(header);
    // Bytes past the claimed size are allowed and left out of the copy.
    if (headerSize < 0 || imageSize < 0 || UInt64(headerSize + imageSize) > Block.size()) return {};
    return std::vector<Byte>(Block.begin(), Block.begin() + (headerSize + imageSize));
}

std::unique_ptr<TBitmap> DibToBitmap(const TBitmapInfoHeader* Header, const Byte* Bits)
{
    // Checked before the copy, so compressed pixels are not copied for nothing.
    if (Header->biCompression != BI_RGB) return nullptr;
    const std::vector<Byte> dib = CopyDib(Header, Bits);
    return DibToBitmap(dib);
}

std::unique_ptr<TBitmap> DibToBitmap(std::span<const Byte> Block)
{
    const std::vector<Byte> dib = CopyDib(Block);
    if (dib.empty()) return nullptr;
    const TBitmapInfoHeader header = ReadHeader(dib.data());
    if (header.biCompression != BI_RGB) return nullptr;
    // A BMP file header has 14 bytes. With a full 8-bit colour table the pixels start at 14 + 40 +
    // 1024 = 1078.
    const Cardinal offBits = Cardinal(14 + DibHeaderSize(header));
    const Cardinal fileSize = Cardinal(14 + dib.size());
    TMemoryStream file;
    const Word type = 19778;  // "BM"
    const Word reserved = 0;
    file.Write(&type, 2);
    file.Write(&fileSize, 4);
    file.Write(&reserved, 2);
    file.Write(&reserved, 2);
    file.Write(&offBits, 4);
    file.Write(dib.data(), Int64(dib.size()));
    // Loading reads from the current position, which the writes left at the end.
    file.SetPosition(0);
    auto bitmap = std::make_unique<TBitmap>();
    try {
        bitmap->LoadFromStream(&file);
    } catch (const EInvalidGraphic&) {
        return nullptr;
    }
    return bitmap;
}
