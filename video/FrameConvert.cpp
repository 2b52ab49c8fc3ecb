#include "video/FrameConvert.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {

constexpr Cardinal MaxSide = 16384;

Byte Clip(Integer value) { return Byte(std::clamp(value, 0, 255)); }

void YuvToBgr(Integer y, Integer u, Integer v, Byte* out)
{
    const Integer c = 298 * (y - 16) + 128;
    const Integer d = u - 128;
    const Integer e = v - 128;
    out[0] = Clip((c + 516 * d) >> 8);
    out[1] = Clip((c - 100 * d - 208 * e) >> 8);
    out[2] = Clip((c + 409 * e) >> 8);
}

void YuyvRow(const Byte* in, Cardinal width, Byte* out)
{
    for (Cardinal x = 0; x + 1 < width; x += 2, in += 4, out += 6) {
        YuvToBgr(in[0], in[1], in[3], out);
        YuvToBgr(in[2], in[1], in[3], out + 3);
    }
    if (width % 2) YuvToBgr(in[0], in[1], in[3], out);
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

size_t MinimumStride(Cardinal fourcc, Cardinal width)
{
    switch (fourcc) {
    case cfYUYV: return (size_t(width) + 1) / 2 * 4;
    case cfRGB24:
    case cfBGR24: return size_t(width) * 3;
    default: return width;
    }
}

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
    const size_t stride = std::max<size_t>(Mode.BytesPerLine, MinimumStride(Mode.FourCC, Mode.Width));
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
