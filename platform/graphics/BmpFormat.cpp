/*
 * Reads and writes BMP files. ReadBmp parses the headers and palette and checks them against the
 * limits before it clears the bitmap; then it sets format, palette and size and fills the rows,
 * either directly or through the run-length decoder. The reader counts the bytes consumed because
 * the offsets in the file are relative to its start, which need not be the start of the stream.
 * WriteBmp stores the bitmap's own format uncompressed, with the bottom row first.
 */
#include "platform/graphics/BmpFormat.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ByteOrder.h"
#include "platform/graphics/PixelCodec.h"
#include "platform/graphics/PictureLimits.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr Cardinal BI_RGB = 0;
constexpr Cardinal BI_RLE8 = 1;
constexpr Cardinal BI_RLE4 = 2;
constexpr Cardinal BI_BITFIELDS = 3;

constexpr Int64 MaxImageBytes = Int64{1} << 30;

constexpr Integer FileHeaderSize = 14;
constexpr Integer InfoHeaderSize = 40;
constexpr Integer CoreHeaderSize = 12;

[[noreturn]] void Invalid()
{
    throw EInvalidGraphic(graphicsconsts::SInvalidBitmap);
}

// Reads from the stream and counts the bytes read since the start of the file.
class TBmpReader {
public:
    TBmpReader(TStream& stream, Int64 consumed) : stream_(stream), consumed_(consumed) {}

    void Read(void* buffer, Int64 count)
    {
        if (!TryRead(buffer, count)) Invalid();
    }
    bool TryRead(void* buffer, Int64 count)
    {
        const Int64 got = stream_.Read(buffer, count);
        // A short read still counts the bytes it delivered; a negative result counts as none.
        consumed_ += std::max<Int64>(got, 0);
        return got == count;
    }
    Byte Byte8()
    {
        Byte b = 0;
        Read(&b, 1);
        return b;
    }
    Word Word16()
    {
        Byte b[2];
        Read(b, 2);
        // Built from single bytes, low byte first, so the byte order of the machine does not
        // matter: 0x28 0x00 gives 40.
        return static_cast<Word>(b[0] | b[1] << 8);
    }
    Cardinal Dword()
    {
        Byte b[4];
        Read(b, 4);
        return Little32(b);
    }
    // Reads and drops bytes up to the file offset; with required false, the end of the stream is no error.
    void SkipTo(Int64 offset, bool required)
    {
        Byte buffer[4096];
        // Moves forward by reading, so the stream need not seek. An offset already passed does
        // nothing.
        while (consumed_ < offset) {
            const Int64 chunk = std::min<Int64>(offset - consumed_, sizeof buffer);
            if (!TryRead(buffer, chunk)) {
                if (required) Invalid();
                return;
            }
        }
    }
    Int64 Consumed() const { return consumed_; }
    // Bytes left in the stream, or -1 when the stream cannot tell.
    Int64 Remaining() const
    {
        const Int64 position = stream_.Position();
        const Int64 size = stream_.Size();
        return position < 0 || size < 0 ? -1 : size - position;
    }

private:
    TStream& stream_;
    Int64 consumed_;
};

struct TBmpInfo {
    // Sizes are held in 64 bits so that a height of -2147483648 can be negated without overflow.
    Int64 Width = 0;
    Int64 Height = 0;  // negative: rows from the top
    int BitCount = 0;
    Cardinal Compression = BI_RGB;
    Cardinal ColorsUsed = 0;
    std::array<Cardinal, 3> Masks{};
    // Set for the 12-byte header, whose palette entries take 3 bytes instead of 4. Its other
    // missing fields keep the defaults above.
    bool Core = false;
};

TBmpInfo ReadInfo(TBmpReader& in)
{
    TBmpInfo info;
    const Cardinal size = in.Dword();
    if (size == CoreHeaderSize) {
        info.Core = true;
        info.Width = in.Word16();
        info.Height = in.Word16();
        in.Word16();  // planes
        info.BitCount = in.Word16();
        return info;
    }
    if (size < InfoHeaderSize || size > 1024) Invalid();
    info.Width = static_cast<Integer>(in.Dword());
    // The cast restores the sign: 0xFFFFFFF6 becomes -10, ten rows stored from the top.
    info.Height = static_cast<Integer>(in.Dword());
    in.Word16();  // planes
    info.BitCount = in.Word16();
    info.Compression = in.Dword();
    for (int i = 0; i < 3; ++i) in.Dword();  // image size and resolution
    info.ColorsUsed = in.Dword();
    in.Dword();  // important colours
    // Larger headers carry the masks; the plain header is followed by them with BI_BITFIELDS.
    const bool masksFollow = size > InfoHeaderSize || info.Compression == BI_BITFIELDS;
    if (masksFollow) {
        for (Cardinal& mask : info.Masks) mask = in.Dword();
    }
    // With a 40-byte header and masks, 14 + 40 + 12 = 66 bytes are already consumed and the target
    // of 54 skips nothing. With a 124-byte header this goes from 66 to 138.
    in.SkipTo(FileHeaderSize + size, true);
    return info;
}

// Accepts only pixel layouts that the bitmap can hold unchanged, because ReadBmp copies
// uncompressed rows straight into the scan lines.
TPixelFormat FormatOf(const TBmpInfo& info)
{
    const bool fields = info.Compression == BI_BITFIELDS;
    switch (info.BitCount) {
        case 1:
        case 4:
        case 8: {
            const bool rle = (info.BitCount == 8 && info.Compression == BI_RLE8) ||
                             (info.BitCount == 4 && info.Compression == BI_RLE4);
            if (info.Compression != BI_RGB && !rle) Invalid();
            return info.BitCount == 1 ? pf1bit : info.BitCount == 4 ? pf4bit : pf8bit;
        }
        case 16:
            // Without masks, 16 bits mean five bits per channel; the layout with six green bits
            // needs explicit masks.
            if (info.Compression == BI_RGB) return pf15bit;
            if (fields && info.Masks == std::array<Cardinal, 3>{0xF800, 0x07E0, 0x001F}) return pf16bit;
            if (fields && info.Masks == std::array<Cardinal, 3>{0x7C00, 0x03E0, 0x001F}) return pf15bit;
            Invalid();
        case 24:
            if (info.Compression != BI_RGB) Invalid();
            return pf24bit;
        case 32:
            if (fields && info.Masks != std::array<Cardinal, 3>{0xFF0000, 0xFF00, 0xFF}) Invalid();
            if (!fields && info.Compression != BI_RGB) Invalid();
            return pf32bit;
        default:
            Invalid();
    }
}

std::vector<TColor> ReadPalette(TBmpReader& in, const TBmpInfo& info)
{
    const Cardinal capacity = 1u << info.BitCount;
    // A count of zero stands for the full palette, such as 16 entries for 4 bits.
    const Cardinal count = info.ColorsUsed ? info.ColorsUsed : capacity;
    if (count > 256) Invalid();
    std::vector<TColor> palette;
    for (Cardinal i = 0; i < count; ++i) {
        Byte entry[4] = {};
        in.Read(entry, info.Core ? 3 : 4);
        // Surplus entries are read to keep the stream position right, but dropped: 20 colours at 4
        // bits leave 16. The file stores blue first, hence the reversed indices.
        if (i < capacity) palette.push_back(static_cast<TColor>(RGB(entry[2], entry[1], entry[0])));
    }
    return palette;
}

// Run-length data: runs of one index, absolute runs, end of line, end of picture and jumps. Rows count
// from the bottom; pixels outside the picture are dropped, the end of the stream ends the picture.
void DecodeRunLength(TBmpReader& in, TBitmap& bitmap, int bitsPerPixel)
{
    const TRasterSurface surface = bitmap.Surface();
    // Pixels that the data jumps over get index 0 rather than the white that SetSize filled in.
    std::memset(surface.Bits, 0, static_cast<size_t>(surface.Stride) * surface.Height);
    Int64 x = 0;
    Int64 y = 0;
    auto put = [&](uint32_t index) {
        if (x < surface.Width && y < surface.Height) {
            raster::WriteRaw(surface, static_cast<Integer>(x), static_cast<Integer>(surface.Height - 1 - y), index);
        }
        // The position advances even when the pixel was dropped, so later pixels of the line keep
        // their place.
        ++x;
    };
    auto nibbleOrByte = [&](Byte value, Int64 k) {
        // At 4 bits a byte holds two pixels, the high half first. The pair 05 A3 therefore gives
        // 10, 3, 10, 3, 10.
        return bitsPerPixel == 8 ? value : (k % 2 == 0 ? value >> 4 : value & 0x0F);
    };
    Byte pair[2];
    // Data left over once the top row is done, such as an end mark, stays in the stream for
    // ReadBmp to skip.
    while (y < surface.Height && in.TryRead(pair, 2)) {
        if (pair[0] > 0) {
            for (Int64 k = 0; k < pair[0]; ++k) put(nibbleOrByte(pair[1], k));
            continue;
        }
        if (pair[1] == 0) {
            x = 0;
            ++y;
        } else if (pair[1] == 1) {
            return;
        } else if (pair[1] == 2) {
            Byte delta[2];
            if (!in.TryRead(delta, 2)) return;
            // The jump is relative to the current position and does not return x to the start of
            // the line.
            x += delta[0];
            y += delta[1];
        } else {
            const Int64 count = pair[1];
            const Int64 bytes = bitsPerPixel == 8 ? count : (count + 1) / 2;
            Byte data[256];
            // Absolute runs are padded to an even number of bytes: 5 pixels at 4 bits take 3
            // bytes, and 4 are read. The longest run, 255 pixels at 8 bits, reads 256 and just
            // fits the buffer.
            if (!in.TryRead(data, bytes + bytes % 2)) return;
            for (Int64 k = 0; k < count; ++k) put(nibbleOrByte(data[bitsPerPixel == 8 ? k : k / 2], k));
        }
    }
}

}  // namespace

void ReadBmp(TStream& stream, TBitmap& bitmap)
{
    Byte header[FileHeaderSize];
    const Int64 got = stream.Read(header, FileHeaderSize);
    // A stream with nothing left gives an empty bitmap, the counterpart of WriteBmp writing
    // nothing for one.
    if (got <= 0) {
        bitmap.Assign(nullptr);
        return;
    }
    if (got != FileHeaderSize || header[0] != 'B' || header[1] != 'M') Invalid();
    const Cardinal fileSize = Little32(header + 2);
    const Cardinal pixelOffset = Little32(header + 10);
    // The file header was read past the reader, so its count starts at 14.
    TBmpReader in(stream, FileHeaderSize);

    const TBmpInfo info = ReadInfo(in);
    const bool topDown = info.Height < 0;
    const Int64 width = info.Width;
    const Int64 height = topDown ? -info.Height : info.Height;
    // Each factor is at most 2^31, so the 64-bit product cannot overflow.
    if (width <= 0 || height <= 0 || width * height > MaxPicturePixels) Invalid();
    const TPixelFormat format = FormatOf(info);
    const bool runLength = info.Compression == BI_RLE8 || info.Compression == BI_RLE4;
    if (runLength && topDown) Invalid();
    const std::vector<TColor> palette = info.BitCount <= 8 ? ReadPalette(in, info) : std::vector<TColor>{};
    if (pixelOffset > in.Consumed()) in.SkipTo(pixelOffset, true);

    const Int64 stride = BytesPerScanLine(static_cast<Integer>(width), info.BitCount);
    if (stride * height > MaxImageBytes) Invalid();
    const Int64 remaining = in.Remaining();
    // Catches truncated files before memory is allocated for them. Run-length data has no size
    // known in advance and is exempt, as is a stream that cannot tell its length.
    if (!runLength && remaining >= 0 && remaining < stride * height) Invalid();

    // The order matters: on an empty bitmap the format change has no pixels to convert, and the
    // palette must follow it because SetPixelFormat installs a default one and SetPalette ignores
    // formats without a palette.
    bitmap.Assign(nullptr);
    bitmap.SetPixelFormat(format);
    if (!palette.empty()) bitmap.SetPalette(palette);
    bitmap.SetSize(static_cast<Integer>(width), static_cast<Integer>(height));
    if (runLength) {
        DecodeRunLength(in, bitmap, info.BitCount);
    } else {
        for (Int64 i = 0; i < height; ++i) {
            // In the usual order the first row in the file is the bottom one: with a height of 10,
            // i = 0 fills row 9.
            const Integer row = static_cast<Integer>(topDown ? i : height - 1 - i);
            in.Read(bitmap.ScanLine(row), stride);
        }
    }
    // Whatever the file holds after the pixels (a colour profile) belongs to it too.
    in.SkipTo(fileSize, false);
}

void WriteBmp(TStream& stream, TBitmap& bitmap)
{
    if (bitmap.Empty()) return;
    const TRasterSurface surface = bitmap.Surface();
    const int bitCount = BitsPerPixel(surface.Format);
    const bool fields = surface.Format == pf16bit;
    const Cardinal colors = bitCount <= 8 ? static_cast<Cardinal>(bitmap.Palette().size()) : 0;
    const Cardinal imageSize = static_cast<Cardinal>(surface.Stride) * surface.Height;
    // An 8-bit bitmap with 256 colours starts its pixels at 14 + 40 + 1024 = 1078, a pf16bit one
    // at 14 + 40 + 12 = 66.
    const Cardinal pixelOffset = FileHeaderSize + InfoHeaderSize + (fields ? 12 : 0) + colors * 4;

    std::vector<Byte> head;
    head.push_back('B');
    head.push_back('M');
    Put32(head, pixelOffset + imageSize);
    Put32(head, 0);
    Put32(head, pixelOffset);
    Put32(head, InfoHeaderSize);
    Put32(head, static_cast<Cardinal>(surface.Width));
    // The positive height declares rows from the bottom, which the loop at the end must match.
    Put32(head, static_cast<Cardinal>(surface.Height));
    Put16(head, 1);
    Put16(head, static_cast<Cardinal>(bitCount));
    // pf16bit needs the masks, since plain 16-bit data would be read back as pf15bit.
    Put32(head, fields ? BI_BITFIELDS : BI_RGB);
    Put32(head, imageSize);
    Put32(head, 3780);  // 96 pixels per inch
    Put32(head, 3780);
    Put32(head, colors);
    Put32(head, 0);
    if (fields) {
        Put32(head, 0xF800);
        Put32(head, 0x07E0);
        Put32(head, 0x001F);
    }
    for (const TColor color : bitmap.Palette()) {
        head.push_back(GetBValue(color));
        head.push_back(GetGValue(color));
        head.push_back(GetRValue(color));
        head.push_back(0);
    }
    stream.WriteBuffer(head.data(), static_cast<Int64>(head.size()));
    // Rows go out with their padding, as the format requires: 3 pixels of 24 bits are 9 bytes,
    // stored as 12.
    for (Integer y = surface.Height - 1; y >= 0; --y) stream.WriteBuffer(surface.Row(y), surface.Stride);
}
