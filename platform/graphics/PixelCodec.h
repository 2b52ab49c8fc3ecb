#pragma once
// Raw pixel values of a surface (palette indices, packed 16-bit values or 0xAARRGGBB) and the binary and
// ternary raster operations on them. Used by the canvas; not meant for code above the graphics layer.

#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/Surface.h"

#include <cstdint>

namespace raster {

template <int Bpp>
struct TPixelIO;

template <>
struct TPixelIO<1> {
    static uint32_t Get(const Byte* row, Integer x) { return (row[x >> 3] >> (7 - (x & 7))) & 1u; }
    static void Put(Byte* row, Integer x, uint32_t v)
    {
        const int shift = 7 - (x & 7);
        row[x >> 3] = static_cast<Byte>((row[x >> 3] & ~(1u << shift)) | ((v & 1u) << shift));
    }
};

template <>
struct TPixelIO<4> {
    static uint32_t Get(const Byte* row, Integer x) { return (x & 1) ? row[x >> 1] & 0x0Fu : row[x >> 1] >> 4; }
    static void Put(Byte* row, Integer x, uint32_t v)
    {
        Byte& b = row[x >> 1];
        b = (x & 1) ? static_cast<Byte>((b & 0xF0) | (v & 0x0F)) : static_cast<Byte>((b & 0x0F) | (v & 0x0F) << 4);
    }
};

template <>
struct TPixelIO<8> {
    static uint32_t Get(const Byte* row, Integer x) { return row[x]; }
    static void Put(Byte* row, Integer x, uint32_t v) { row[x] = static_cast<Byte>(v); }
};

template <>
struct TPixelIO<16> {
    static uint32_t Get(const Byte* row, Integer x) { return row[2 * x] | row[2 * x + 1] << 8; }
    static void Put(Byte* row, Integer x, uint32_t v)
    {
        row[2 * x] = static_cast<Byte>(v);
        row[2 * x + 1] = static_cast<Byte>(v >> 8);
    }
};

template <>
struct TPixelIO<24> {
    static uint32_t Get(const Byte* row, Integer x)
    {
        const Byte* p = row + 3 * x;
        return p[0] | p[1] << 8 | static_cast<uint32_t>(p[2]) << 16;
    }
    static void Put(Byte* row, Integer x, uint32_t v)
    {
        Byte* p = row + 3 * x;
        p[0] = static_cast<Byte>(v);
        p[1] = static_cast<Byte>(v >> 8);
        p[2] = static_cast<Byte>(v >> 16);
    }
};

template <>
struct TPixelIO<32> {
    static uint32_t Get(const Byte* row, Integer x)
    {
        const Byte* p = row + 4 * x;
        return p[0] | p[1] << 8 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    static void Put(Byte* row, Integer x, uint32_t v)
    {
        Byte* p = row + 4 * x;
        p[0] = static_cast<Byte>(v);
        p[1] = static_cast<Byte>(v >> 8);
        p[2] = static_cast<Byte>(v >> 16);
        p[3] = static_cast<Byte>(v >> 24);
    }
};

// Calls f with a TPixelIO<bpp>{} matching the surface; returns false for a format without pixels.
template <class F>
bool WithPixelIO(int bitsPerPixel, F&& f)
{
    switch (bitsPerPixel) {
        case 1:
            f(TPixelIO<1>{});
            return true;
        case 4:
            f(TPixelIO<4>{});
            return true;
        case 8:
            f(TPixelIO<8>{});
            return true;
        case 16:
            f(TPixelIO<16>{});
            return true;
        case 24:
            f(TPixelIO<24>{});
            return true;
        case 32:
            f(TPixelIO<32>{});
            return true;
        default:
            return false;
    }
}

uint32_t ReadRaw(const TRasterSurface& surface, Integer x, Integer y);
void WriteRaw(const TRasterSurface& surface, Integer x, Integer y, uint32_t value);

// Colours (0x00BBGGRR, already resolved) to raw values of one surface and back. Indexed formats take the
// nearest palette entry.
class TColorCodec {
public:
    explicit TColorCodec(const TRasterSurface& surface);

    uint32_t Encode(TColor rgb) const;
    TColor Decode(uint32_t raw) const;
    int BitsPerPixel() const { return bpp_; }
    bool Indexed() const { return bpp_ <= 8; }

private:
    TPixelFormat format_;
    int bpp_;
    const TColor* palette_;
    Integer paletteCount_;
    mutable TColor lastColor_ = -1;
    mutable uint32_t lastIndex_ = 0;
};

// One binary raster operation with a fixed pen value: destination = (destination & And) ^ Xor.
struct TInk {
    uint32_t And = 0;
    uint32_t Xor = 0;
    uint32_t Apply(uint32_t d) const { return (d & And) ^ Xor; }
    // The ink puts its value whatever the destination holds, which then need not be read.
    bool Replaces() const { return And == 0; }
};

// A binary raster operation between pen and destination, for any pen value.
class TRop2 {
public:
    explicit TRop2(TPenMode mode);
    TInk Ink(uint32_t pen) const { return {(pen & a1_) | (~pen & a0_), (pen & x1_) | (~pen & x0_)}; }

private:
    uint32_t a0_, a1_, x0_, x1_;
};

// The ternary raster operation of a blit (its code's bits 16..23) on pattern, source and destination.
uint32_t ApplyRop3(Cardinal rop, uint32_t p, uint32_t s, uint32_t d);
// True when the operation reads the source or the pattern.
bool RopUsesSource(Cardinal rop);
bool RopUsesPattern(Cardinal rop);

}  // namespace raster
