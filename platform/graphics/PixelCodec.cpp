/*
 * Converts between colours and the raw values a surface stores, and evaluates raster operations on
 * those values. Operations work bitwise on whole 32-bit words, and TPixelIO keeps just the bits a
 * pixel has when the result is stored. Binary operations are reduced once to And and Xor masks, so
 * applying them needs no branch on the mode; ternary ones are evaluated from their code on each
 * call.
 */
#include "platform/graphics/PixelCodec.h"

#include <limits>

namespace raster {

namespace {

// Truth tables of the pen modes: bit (pen * 2 + destination) holds the result.
constexpr Byte PenModeTable[] = {
    0b0000,  // pmBlack
    0b1111,  // pmWhite
    0b1010,  // pmNop
    0b0101,  // pmNot
    0b1100,  // pmCopy
    0b0011,  // pmNotCopy
    0b1101,  // pmMergePenNot
    0b0100,  // pmMaskPenNot
    0b1011,  // pmMergeNotPen
    0b0010,  // pmMaskNotPen
    0b1110,  // pmMerge
    0b0001,  // pmNotMerge
    0b1000,  // pmMask
    0b0111,  // pmNotMask
    0b0110,  // pmXor
    0b1001,  // pmNotXor
};

// Spreads one truth-table bit over a whole word, so that it can serve as a mask.
constexpr uint32_t AllBits(bool on)
{
    return on ? ~0u : 0u;
}

uint32_t Expand5(uint32_t v)
{
    // Repeating the top bits below makes the range end at full intensity: 31 becomes 255 and 16
    // becomes 132, where a plain shift would stop at 248.
    return (v << 3) | (v >> 2);
}
uint32_t Expand6(uint32_t v)
{
    return (v << 2) | (v >> 4);
}

int ColorDistance(TColor a, TColor b)
{
    const int dr = GetRValue(a) - GetRValue(b);
    const int dg = GetGValue(a) - GetGValue(b);
    const int db = GetBValue(a) - GetBValue(b);
    return dr * dr + dg * dg + db * db;
}

}  // namespace

uint32_t ReadRaw(const TRasterSurface& surface, Integer x, Integer y)
{
    // Stays 0 for a format without pixels. The coordinates are not checked, so the caller must
    // keep them inside the surface.
    uint32_t value = 0;
    WithPixelIO(BitsPerPixel(surface.Format), [&](auto io) { value = io.Get(surface.Row(y), x); });
    return value;
}

void WriteRaw(const TRasterSurface& surface, Integer x, Integer y, uint32_t value)
{
    WithPixelIO(BitsPerPixel(surface.Format), [&](auto io) { io.Put(surface.Row(y), x, value); });
}

TColorCodec::TColorCodec(const TRasterSurface& surface)
    : format_(surface.Format),
      bpp_(::BitsPerPixel(surface.Format)),
      palette_(surface.Palette),
      paletteCount_(surface.PaletteCount)
{
}

uint32_t TColorCodec::Encode(TColor rgb) const
{
    const uint32_t r = GetRValue(rgb);
    const uint32_t g = GetGValue(rgb);
    const uint32_t b = GetBValue(rgb);
    switch (bpp_) {
        case 16:
            if (format_ == pf16bit) return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
            return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        case 24:
        case 32:
            return r << 16 | g << 8 | b;
        default:
            break;
    }
    if (!palette_ || paletteCount_ <= 0) return 0;
    rgb &= 0xFFFFFF;
    // Repeated colours skip the palette search. The initial -1 cannot match a masked colour, and a
    // palette changed after a search is not noticed for the remembered colour.
    if (rgb == lastColor_) return lastIndex_;
    int best = std::numeric_limits<int>::max();
    // Stops at an exact match, and among equally near entries the lowest index wins.
    for (Integer i = 0; i < paletteCount_ && best > 0; ++i) {
        const int distance = ColorDistance(rgb, palette_[i]);
        if (distance < best) {
            best = distance;
            lastIndex_ = static_cast<uint32_t>(i);
        }
    }
    lastColor_ = rgb;
    return lastIndex_;
}

TColor TColorCodec::Decode(uint32_t raw) const
{
    switch (bpp_) {
        case 16:
            if (format_ == pf16bit)
                return static_cast<TColor>(RGB(Expand5(raw >> 11 & 31), Expand6(raw >> 5 & 63), Expand5(raw & 31)));
            return static_cast<TColor>(RGB(Expand5(raw >> 10 & 31), Expand5(raw >> 5 & 31), Expand5(raw & 31)));
        case 24:
        case 32:
            return static_cast<TColor>(RGB(raw >> 16 & 0xFF, raw >> 8 & 0xFF, raw & 0xFF));
        default:
            break;
    }
    // An index beyond the palette reads as black instead of running past its end.
    if (!palette_ || static_cast<Integer>(raw) >= paletteCount_) return clBlack;
    return palette_[raw] & 0xFFFFFF;
}

TRop2::TRop2(TPenMode mode)
{
    // The mode is the index, so the table must keep the order of TPenMode.
    const Byte table = PenModeTable[mode];
    auto result = [table](int pen, int dest) { return (table >> (pen * 2 + dest) & 1) != 0; };
    // For a fixed pen bit, Xor is the result for destination 0, and And is set if the result
    // changes with the destination. pmXor (0110) keeps the destination under pen 0 and inverts it
    // under pen 1; pmCopy (1100) gets And 0 for both, so its ink replaces.
    a0_ = AllBits(result(0, 0) != result(0, 1));
    x0_ = AllBits(result(0, 0));
    a1_ = AllBits(result(1, 0) != result(1, 1));
    x1_ = AllBits(result(1, 0));
}

uint32_t ApplyRop3(Cardinal rop, uint32_t p, uint32_t s, uint32_t d)
{
    const Byte code = static_cast<Byte>(rop >> 16);
    // The cases are shortcuts that give the same results as the loop below.
    switch (code) {
        case 0x00:
            return 0;
        case 0x11:
            return ~(s | d);
        case 0x22:
            return ~s & d;
        case 0x33:
            return ~s;
        case 0x44:
            return s & ~d;
        case 0x55:
            return ~d;
        case 0x5A:
            return p ^ d;
        case 0x66:
            return s ^ d;
        case 0x88:
            return s & d;
        case 0xAA:
            return d;
        case 0xBB:
            return ~s | d;
        case 0xC0:
            return p & s;
        case 0xCC:
            return s;
        case 0xEE:
            return s | d;
        case 0xF0:
            return p;
        case 0xFB:
            return p | ~s | d;
        case 0xFF:
            return ~0u;
        default:
            break;
    }
    uint32_t result = 0;
    // Bit i of the code is the result for pattern, source and destination equal to bits 2, 1 and 0
    // of i. Code 0x80 has only bit 7 set and gives p & s & d.
    for (int i = 0; i < 8; ++i) {
        if (!(code >> i & 1)) continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result;
}

bool RopUsesSource(Cardinal rop)
{
    const Byte code = static_cast<Byte>(rop >> 16);
    // Compares table entries that differ only in the source bit, two places apart. For 0xF0 they
    // all agree, so the source is not needed; for 0xCC they differ.
    return ((code >> 2 ^ code) & 0x33) != 0;
}

bool RopUsesPattern(Cardinal rop)
{
    const Byte code = static_cast<Byte>(rop >> 16);
    // The same test for the pattern bit, whose entries lie four places apart.
    return ((code >> 4 ^ code) & 0x0F) != 0;
}

}  // namespace raster
