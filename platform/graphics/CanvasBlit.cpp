// The canvas's block transfers: blits with raster operations, transparent and blended copies, gradients.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blit.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cstring>
#include <limits>

using raster::ApplyRop3;
using raster::ReadRaw;
using raster::TBlitGeometry;
using raster::TColorCodec;
using raster::TPainter;
using raster::TPattern;
using raster::TPixelConverter;
using raster::WriteRaw;

namespace {

// A source surface that a blit may read while writing the destination: a copy when both are the same memory.
struct TBlitSource {
    // Either the caller's source surface or the same layout with its Bits pointing into Copy, so
    // it must not be used after this object is gone.
    TRasterSurface Surface;
    std::vector<Byte> Copy;

    TBlitSource(const TRasterSurface& source, const TRasterSurface& dest) : Surface(source)
    {
        // Equal Bits pointers mean the canvas is blitting onto itself; distinct surfaces are read
        // in place and cost no copy.
        if (source.Bits != dest.Bits || source.Empty()) return;
        // Snapshots all rows, not just the blitted rectangle, so the row and column arithmetic
        // stays the same for the copy.
        Copy.assign(source.Bits, source.Bits + static_cast<size_t>(source.Stride) * source.Height);
        Surface.Bits = Copy.data();
    }
};

// Bits of a raw value that carry the colour (32-bit pixels keep their alpha apart).
uint32_t ColorBits(const TRasterSurface& surface)
{
    // Used when comparing with a key colour: under the mask 0xFFFFFF the raw values 0x80FF0000 and
    // 0x00FF0000 count as the same colour.
    return BitsPerPixel(surface.Format) == 32 ? 0xFFFFFFu : ~0u;
}

// Adds in 64 bits and saturates, because a device coordinate plus a caller's width can leave the
// 32-bit range: 67108864 + 2147483647 gives 2147483647 instead of wrapping to a negative edge.
Integer ClampedSum(Integer a, Integer b)
{
    return static_cast<Integer>(
        std::clamp<Int64>(Int64{a} + b, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

// A piece of a row: one pixel (a thin line's strip) is copied in place, where a library call would cost
// more than the copy. The surfaces never share memory (TBlitSource).
void CopyRun(Byte* dest, const Byte* source, size_t bytes)
{
    switch (bytes) {
        case 3:
            std::memcpy(dest, source, 3);
            break;
        case 4:
            std::memcpy(dest, source, 4);
            break;
        default:
            std::memcpy(dest, source, bytes);
    }
}

// A plain copy between surfaces of one layout of whole bytes per pixel: row pieces copied as they are, as
// the pixel-by-pixel blit would copy them. False when the blit is not of that kind.
bool CopyRows(const TPainter& painter, const TRasterSurface& dest, const TRasterSurface& source, TPoint to, TPoint from,
              Integer width, Integer height)
{
    const int bpp = BitsPerPixel(dest.Format);
    // A refusal happens before anything is written, so the caller can go on to the pixel loop.
    // Negative sizes are left to that loop too.
    if (width <= 0 || height <= 0 || (bpp != 24 && bpp != 32) || BitsPerPixel(source.Format) != bpp) return false;
    const size_t bytes = static_cast<size_t>(bpp / 8);
    // The third bound is the destination row that reads source row 0. With to.Y = 10 and from.Y =
    // -3 it is 13, so rows 10 to 12 have no source and stay untouched.
    const Int64 top = std::max<Int64>({Int64{to.Y}, painter.Bounds().Top, Int64{to.Y} - from.Y});
    // Likewise the third bound is one past the row that reads the last source row: with the same
    // offsets and a source 5 rows high it is 18, and row 17 reads source row 4. The sums are in 64
    // bits so that a large height cannot overflow.
    const Int64 bottom =
        std::min<Int64>({Int64{to.Y} + height, painter.Bounds().Bottom, Int64{to.Y} - from.Y + source.Height});
    const Int64 left = std::max<Int64>({Int64{to.X}, painter.Bounds().Left, Int64{to.X} - from.X});
    const Int64 right =
        std::min<Int64>({Int64{to.X} + width, painter.Bounds().Right, Int64{to.X} - from.X + source.Width});
    for (Int64 y = top; y < bottom; ++y) {
        const Byte* sourceRow = source.Row(static_cast<Integer>(y - to.Y + from.Y));
        Byte* destRow = dest.Row(static_cast<Integer>(y));
        // Clipping may split the row into several runs; each finds its own source bytes by
        // applying the shift from destination to source to its left end.
        painter.ForEachVisibleRun(static_cast<Integer>(y), static_cast<Integer>(left), static_cast<Integer>(right),
                                  [&](Integer l, Integer r) {
                                      CopyRun(destRow + l * bytes, sourceRow + (l - to.X + from.X) * bytes,
                                              (r - l) * bytes);
                                  });
    }
    // True also when clipping left nothing to copy: the blit was of this kind and is done.
    return true;
}

// Weighted mean of two channels, with alpha from 0 to 255; adding 127 before the division rounds
// to the nearest value. Source 200 over 100 at alpha 128 gives (25600 + 12700 + 127) / 255 = 150.
// Alpha 255 returns the source exactly and alpha 0 the destination.
Byte Mix(uint32_t source, uint32_t dest, uint32_t alpha)
{
    return static_cast<Byte>((source * alpha + dest * (255 - alpha) + 127) / 255);
}

}  // namespace

bool TCanvas::BitBlt(Integer X, Integer Y, Integer Width, Integer Height, TCanvas* Source, Integer XSrc, Integer YSrc,
                     Cardinal Rop)
{
    // Equal source and destination sizes make the stretch one to one, and since their signs agree
    // too, nothing is mirrored.
    return StretchBlt(X, Y, Width, Height, Source, XSrc, YSrc, Width, Height, Rop);
}

bool TCanvas::StretchBlt(Integer X, Integer Y, Integer Width, Integer Height, TCanvas* Source, Integer XSrc,
                         Integer YSrc, Integer WidthSrc, Integer HeightSrc, Cardinal Rop)
{
    // This comes before the null check, so operations that ignore the source may be called with no
    // source canvas.
    if (!raster::RopUsesSource(Rop)) return PatBlt(X, Y, Width, Height, Rop);
    if (!Source) return false;
    // BeginDraw makes the text and background colours current, so it must run before they are read
    // for the converter below.
    BeginDraw();
    // The source's background colour decides which pixels become 1 on a monochrome destination, so
    // the source's state has to be current as well.
    Source->RequireState();
    const TRasterSurface dest = Surface();
    const TBlitSource source(Source->Surface(), dest);
    const TPainter painter = MakePainter(dest);
    // CopyRows draws as a side effect, so it stands last in the condition and runs only for an
    // unscaled SRCCOPY. When it returns false nothing has been drawn yet and the general loop
    // takes over.
    if (Rop == SRCCOPY && Width == WidthSrc && Height == HeightSrc &&
        CopyRows(painter, dest, source.Surface, ToDevice(X, Y), Source->ToDevice(XSrc, YSrc), Width, Height)) {
        Changed();
        return true;
    }
    const TPixelConverter convert(source.Surface, Source->bkColor_, dest, textColor_, bkColor_);
    const bool usesPattern = raster::RopUsesPattern(Rop);
    // Operations without a pattern get an empty TPattern, which the loop never consults because it
    // tests usesPattern first.
    const TPattern pattern = usesPattern ? BrushPattern(*brush_, TColorCodec(dest)) : TPattern();
    const TPoint to = ToDevice(X, Y);
    const TPoint from = Source->ToDevice(XSrc, YSrc);
    raster::ForEachBlitPixel(painter, source.Surface, {to.X, to.Y, Width, Height, from.X, from.Y, WidthSrc, HeightSrc},
                             [&](Integer x, Integer y, Integer sx, Integer sy) {
                                 // Where the brush leaves a gap the whole operation is dropped for
                                 // that pixel, its source part included.
                                 if (usesPattern && pattern.Skips(x, y)) return;
                                 const uint32_t s = convert(ReadRaw(source.Surface, sx, sy));
                                 const uint32_t p = usesPattern ? pattern.Raw(x, y) : 0;
                                 // The source is converted to the destination's format first, so
                                 // the operation combines raw values of one layout, bit by bit.
                                 // SRCINVERT, for example, turns source 0xFF and destination 0x0F
                                 // into 0xF0.
                                 WriteRaw(dest, x, y, ApplyRop3(Rop, p, s, ReadRaw(dest, x, y)));
                             });
    Changed();
    return true;
}

bool TCanvas::PatBlt(Integer X, Integer Y, Integer Width, Integer Height, Cardinal Rop)
{
    BeginDraw();
    const TRasterSurface dest = Surface();
    const TPainter painter = MakePainter(dest);
    const bool usesPattern = raster::RopUsesPattern(Rop);
    const TPattern pattern = usesPattern ? BrushPattern(*brush_, TColorCodec(dest)) : TPattern();
    const TPoint to = ToDevice(X, Y);
    // Width and Height may be negative, so the far edges are computed with saturation and then put
    // in order.
    const TRect box = NormalizeRect(TRect{to.X, to.Y, ClampedSum(to.X, Width), ClampedSum(to.Y, Height)});
    // Rows are cut to the painter's bounds up front, so a huge Height does not cost a pass over
    // rows that cannot be drawn.
    for (Integer y = std::max(box.Top, painter.Bounds().Top); y < std::min(box.Bottom, painter.Bounds().Bottom); ++y) {
        painter.ForEachVisibleRun(y, box.Left, box.Right, [&](Integer left, Integer right) {
            for (Integer x = left; x < right; ++x) {
                if (usesPattern && pattern.Skips(x, y)) continue;
                const uint32_t p = usesPattern ? pattern.Raw(x, y) : 0;
                // The source operand is fixed at 0. StretchBlt sends only operations here that do
                // not use it; a direct call with SRCCOPY would write zeros.
                WriteRaw(dest, x, y, ApplyRop3(Rop, p, 0, ReadRaw(dest, x, y)));
            }
        });
    }
    Changed();
    return true;
}

bool TCanvas::TransparentBlt(Integer X, Integer Y, Integer Width, Integer Height, TCanvas* Source, Integer XSrc,
                             Integer YSrc, Integer WidthSrc, Integer HeightSrc, TColor Transparent)
{
    // Negative sizes are refused rather than mirrored, and the refusal comes before BeginDraw, so
    // no change is reported.
    if (!Source || Width < 0 || Height < 0 || WidthSrc < 0 || HeightSrc < 0) return false;
    BeginDraw();
    Source->RequireState();
    const TRasterSurface dest = Surface();
    const TBlitSource source(Source->Surface(), dest);
    const TPixelConverter convert(source.Surface, Source->bkColor_, dest, textColor_, bkColor_);
    const uint32_t mask = ColorBits(source.Surface);
    // The key is encoded in the source's own format, so pixels are compared raw, before
    // conversion. Colours that this format cannot tell apart all match the key.
    const uint32_t key = TColorCodec(source.Surface).Encode(ColorToRGB(Transparent)) & mask;
    const TPoint to = ToDevice(X, Y);
    const TPoint from = Source->ToDevice(XSrc, YSrc);
    raster::ForEachBlitPixel(MakePainter(dest), source.Surface,
                             {to.X, to.Y, Width, Height, from.X, from.Y, WidthSrc, HeightSrc},
                             [&](Integer x, Integer y, Integer sx, Integer sy) {
                                 const uint32_t s = ReadRaw(source.Surface, sx, sy);
                                 if ((s & mask) != key) WriteRaw(dest, x, y, convert(s));
                             });
    Changed();
    return true;
}

bool TCanvas::AlphaBlend(Integer X, Integer Y, Integer Width, Integer Height, TCanvas* Source, Integer XSrc,
                         Integer YSrc, Integer WidthSrc, Integer HeightSrc, BLENDFUNCTION Blend)
{
    if (!Source || Width < 0 || Height < 0 || WidthSrc < 0 || HeightSrc < 0) return false;
    // Fetched before BeginDraw so that a source without an alpha byte is rejected before a change
    // is announced. The source's RequireState is not needed, as the blend decodes pixels and never
    // uses the source's background colour.
    const TRasterSurface sourceSurface = Source->Surface();
    const bool perPixel = (Blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    if (perPixel && BitsPerPixel(sourceSurface.Format) != 32) return false;
    BeginDraw();
    const TRasterSurface dest = Surface();
    const TBlitSource source(sourceSurface, dest);
    const TColorCodec sourceCodec(source.Surface);
    const TColorCodec destCodec(dest);
    const bool destAlpha = BitsPerPixel(dest.Format) == 32;
    const uint32_t constant = Blend.SourceConstantAlpha;
    const TPoint to = ToDevice(X, Y);
    const TPoint from = Source->ToDevice(XSrc, YSrc);
    raster::ForEachBlitPixel(
        MakePainter(dest), source.Surface, {to.X, to.Y, Width, Height, from.X, from.Y, WidthSrc, HeightSrc},
        [&](Integer x, Integer y, Integer sx, Integer sy) {
            const uint32_t rawSource = ReadRaw(source.Surface, sx, sy);
            const uint32_t rawDest = ReadRaw(dest, x, y);
            const TColor s = sourceCodec.Decode(rawSource);
            const TColor d = destCodec.Decode(rawDest);
            uint32_t r, g, b, a;
            // Matters only for a 32-bit destination; for other formats the resulting alpha is
            // computed but dropped at the end.
            const uint32_t destA = rawDest >> 24;
            if (perPixel) {
                // The source is premultiplied: scale it by the constant, then add the uncovered destination.
                auto scale = [&](uint32_t v) { return (v * constant + 127) / 255; };
                // The constant scales the pixel's own alpha as well as its colours: alpha 128 with
                // constant 128 gives (16384 + 127) / 255 = 64.
                const uint32_t alpha = scale(rawSource >> 24);
                auto over = [&](uint32_t sv, uint32_t dv) {
                    // Source 128 with alpha 128 and constant 255 over 100 gives 128 + (100 * 127 +
                    // 127) / 255 = 178. The cap at 255 is for sources whose colour exceeds their
                    // alpha: 255 with alpha 0 over 255 would otherwise reach 510 and spill out of
                    // the byte.
                    return std::min(255u, scale(sv) + (dv * (255 - alpha) + 127) / 255);
                };
                r = over(GetRValue(s), GetRValue(d));
                g = over(GetGValue(s), GetGValue(d));
                b = over(GetBValue(s), GetBValue(d));
                // Alpha goes through the same formula, so an opaque destination stays opaque: 128
                // over 255 gives 128 + 127 = 255.
                a = over(rawSource >> 24, destA);
            } else {
                r = Mix(GetRValue(s), GetRValue(d), constant);
                g = Mix(GetGValue(s), GetGValue(d), constant);
                b = Mix(GetBValue(s), GetBValue(d), constant);
                // A source without a fourth byte counts as alpha 0, so at constant 255 the
                // destination's alpha becomes 0.
                a = Mix(BitsPerPixel(source.Surface.Format) == 32 ? rawSource >> 24 : 0, destA, constant);
            }
            uint32_t raw = destCodec.Encode(static_cast<TColor>(RGB(r, g, b)));
            // The OR relies on Encode leaving the top byte clear.
            if (destAlpha) raw |= a << 24;
            WriteRaw(dest, x, y, raw);
        });
    Changed();
    return true;
}

bool TCanvas::GradientFill(std::span<const TRIVERTEX> Vertices, std::span<const GRADIENT_RECT> Rects, Cardinal Mode)
{
    if (Mode != GRADIENT_FILL_RECT_H && Mode != GRADIENT_FILL_RECT_V) return false;
    for (const GRADIENT_RECT& rect : Rects) {
        // All indices are checked before the first rectangle is drawn, so a bad one leaves the
        // surface untouched.
        if (rect.UpperLeft >= Vertices.size() || rect.LowerRight >= Vertices.size()) return false;
    }
    BeginDraw();
    const TRasterSurface dest = Surface();
    const TPainter painter = MakePainter(dest);
    const TColorCodec codec(dest);
    const bool horizontal = Mode == GRADIENT_FILL_RECT_H;
    for (const GRADIENT_RECT& rect : Rects) {
        TRIVERTEX first = Vertices[rect.UpperLeft];
        TRIVERTEX last = Vertices[rect.LowerRight];
        // The colours run along the gradient's axis; order the corners along it.
        if (horizontal ? first.x > last.x : first.y > last.y) std::swap(first, last);
        const TPoint a = ToDevice(first.x, first.y);
        const TPoint b = ToDevice(last.x, last.y);
        // The swap orders the corners along the gradient's axis only; across it they may still be
        // reversed, which this puts right.
        const TRect box = NormalizeRect(TRect{a.X, a.Y, b.X, b.Y});
        const Int64 start = horizontal ? box.Left : box.Top;
        // At least 1, because colorAt divides by it even when the box has no extent.
        const Int64 extent = std::max<Int64>(1, horizontal ? box.Width() : box.Height());
        auto colorAt = [&](Int64 position) {
            auto channel = [&](Word from, Word to) {
                // Interpolates in 64 bits and keeps the high byte. From 0 to 0xFF00 over 256
                // pixels, the last pixel is at position 255 and gets 65025 >> 8 = 254: the end
                // colour belongs to the edge just outside the box.
                return static_cast<Byte>((from + (Int64{to} - from) * (position - start) / extent) >> 8);
            };
            return codec.Encode(static_cast<TColor>(
                RGB(channel(first.Red, last.Red), channel(first.Green, last.Green), channel(first.Blue, last.Blue))));
        };
        const Integer bottom = std::min(box.Bottom, painter.Bounds().Bottom);
        for (Integer y = std::max(box.Top, painter.Bounds().Top); y < bottom; ++y) {
            painter.ForEachVisibleRun(y, box.Left, box.Right, [&](Integer left, Integer right) {
                for (Integer x = left; x < right; ++x) WriteRaw(dest, x, y, colorAt(horizontal ? x : y));
            });
        }
    }
    Changed();
    return true;
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color)
{
    if (!Bitmap) return;
    BeginDraw();
    const TRasterSurface dest = Surface();
    const TBlitSource source(Bitmap->Surface(), dest);
    const TPattern pattern = BrushPattern(*brush_, TColorCodec(dest));
    // A bitmap is passed here, not a canvas with a background colour, so white takes that role
    // when the destination is monochrome.
    const TPixelConverter convert(source.Surface, clWhite, dest, textColor_, bkColor_);
    const uint32_t mask = ColorBits(source.Surface);
    const uint32_t key = TColorCodec(source.Surface).Encode(ColorToRGB(Color)) & mask;
    const TRect to = ToDevice(Dest);
    // Dest is logical and is shifted by the origins, while Source is used as it stands, in pixels
    // of the bitmap.
    const TBlitGeometry geometry{to.Left,     to.Top,     to.Width(),     to.Height(),
                                 Source.Left, Source.Top, Source.Width(), Source.Height()};
    raster::ForEachBlitPixel(MakePainter(dest), source.Surface, geometry,
                             [&](Integer x, Integer y, Integer sx, Integer sy) {
                                 const uint32_t s = ReadRaw(source.Surface, sx, sy);
                                 if ((s & mask) != key) return WriteRaw(dest, x, y, convert(s));
                                 // Pixels of the key colour take the brush; where the brush has a
                                 // gap the destination shows through unchanged.
                                 if (!pattern.Skips(x, y)) WriteRaw(dest, x, y, pattern.Raw(x, y));
                             });
    Changed();
}
