/*
 * Turns a raw camera frame into a 24-bit bitmap, row by row, or passes it to the JPEG decoder.
 * ConvertFrame checks format, size and length before it touches the bitmap, then picks a row
 * routine by format. YUYV rows take their arithmetic from tables filled once at start-up and only
 * read afterwards, so a pixel costs a few additions and lookups.
 */
#include "video/FrameConvert.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {

// At this limit a 24-bit picture takes 16384 * 16384 * 3 = 805306368 bytes, which still fits in 31
// bits.
constexpr Cardinal MaxSide = 16384;

// The terms of BT.601 in limited range, scaled by 256, by byte value.
struct TYuvTables {
    Integer Luma[256], Blue[256], GreenU[256], GreenV[256], Red[256];
    // Covers results from -1024 to 1279. The table terms stay well inside: blue, the widest, runs
    // from -277 to 534 after the shift.
    Byte Clip[1024 + 256 + 1024];  // index + 1024
    TYuvTables()
    {
        for (Integer i = 0; i < 256; ++i) {
            // The 128 rounds the later division by 256. Luma 16 gives 128 >> 8 = 0 and luma 235
            // gives 65390 >> 8 = 255, the ends of the limited range.
            Luma[i] = 298 * (i - 16) + 128;
            Blue[i] = 516 * (i - 128);
            GreenU[i] = -100 * (i - 128);
            GreenV[i] = -208 * (i - 128);
            Red[i] = 409 * (i - 128);
        }
        for (Integer i = 0; i < Integer(sizeof Clip); ++i) Clip[i] = Byte(std::clamp(i - 1024, 0, 255));
    }
};
const TYuvTables yuv;

// One pixel from its luma and the chroma terms of its pair.
inline void LumaToBgr(Byte y, Integer blue, Integer green, Integer red, Byte* out)
{
    const Integer c = yuv.Luma[y];
    // The sum can be negative; the shift then rounds down, and the offset of 1024 makes it a valid
    // index.
    out[0] = yuv.Clip[((c + blue) >> 8) + 1024];
    out[1] = yuv.Clip[((c + green) >> 8) + 1024];
    out[2] = yuv.Clip[((c + red) >> 8) + 1024];
}

// Four input bytes hold two pixels: luma, U, luma, V. Both pixels share the chroma terms, so these
// are looked up once per pair.
void YuyvRow(const Byte* in, Cardinal width, Byte* out)
{
    for (Cardinal x = 0; x < width; x += 2, in += 4, out += 6) {
        const Integer blue = yuv.Blue[in[1]], green = yuv.GreenU[in[1]] + yuv.GreenV[in[3]], red = yuv.Red[in[3]];
        LumaToBgr(in[0], blue, green, red, out);
        // With an odd width the last pair has just one pixel, and writing the second would pass
        // the end of the row's pixels.
        if (x + 1 < width) LumaToBgr(in[2], blue, green, red, out + 3);
    }
}

void PackedRow(const Byte* in, Cardinal width, Byte* out, bool swap)
{
    for (Cardinal x = 0; x < width; ++x, in += 3, out += 3) {
        out[0] = in[swap ? 2 : 0];
        out[1] = in[1];
        out[2] = in[swap ? 0 : 2];
    }
}

void GreyRow(const Byte* in, Cardinal width, Byte* out)
{
    for (Cardinal x = 0; x < width; ++x, out += 3) out[0] = out[1] = out[2] = in[x];
}

// Bytes of pixel data in a row without padding. YUYV rounds up to whole pairs, so a width of 5
// needs 12 bytes.
size_t MinimumStride(Cardinal fourcc, Cardinal width)
{
    switch (fourcc) {
    case cfYUYV: return (size_t(width) + 1) / 2 * 4;
    case cfRGB24:
    case cfBGR24: return size_t(width) * 3;
    default: return width;
    }
}

// Takes no mode: the picture gets its size from the decoder. Broken data raises there and becomes
// false here.
bool ConvertJpeg(std::span<const Byte> frame, TBitmap& bitmap)
{
    try {
        TJpegDecodeOptions options;
        options.Fast = true;
        DecodeJpeg(frame, options, bitmap);
        return !bitmap.Empty();
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace

bool CanConvertFrames(Cardinal FourCC)
{
    return FourCC == cfYUYV || FourCC == cfRGB24 || FourCC == cfBGR24 || FourCC == cfGREY || FourCC == cfMJPEG;
}

bool ConvertFrame(std::span<const Byte> Frame, const TCaptureMode& Mode, TBitmap& Bitmap)
{
    if (!CanConvertFrames(Mode.FourCC) || Mode.Width == 0 || Mode.Height == 0 || Mode.Width > MaxSide ||
        Mode.Height > MaxSide)
        return false;
    if (Mode.FourCC == cfMJPEG) return ConvertJpeg(Frame, Bitmap);
    // A reported line length of 0, or one too short for the width, gives way to the minimum.
    const size_t stride = std::max<size_t>(Mode.BytesPerLine, MinimumStride(Mode.FourCC, Mode.Width));
    // The last row may come without its padding: a grey frame of 100 by 2 with a stride of 128
    // needs 128 + 100 = 228 bytes.
    if (Frame.size() < stride * (Mode.Height - 1) + MinimumStride(Mode.FourCC, Mode.Width)) return false;
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(Integer(Mode.Width), Integer(Mode.Height));
    for (Cardinal y = 0; y < Mode.Height; ++y) {
        const Byte* in = Frame.data() + stride * y;
        Byte* out = Bitmap.ScanLine(Integer(y));
        switch (Mode.FourCC) {
        case cfYUYV: YuyvRow(in, Mode.Width, out); break;
        case cfRGB24: PackedRow(in, Mode.Width, out, true); break;
        case cfBGR24: PackedRow(in, Mode.Width, out, false); break;
        default: GreyRow(in, Mode.Width, out); break;
        }
    }
    return true;
}
