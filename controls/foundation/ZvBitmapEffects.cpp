/*
 * Recolours, mirrors and blends pixels by working on raw rows of bytes. Apart from the blend, an
 * effect supplies a function for the colour change and, for the flips, one for where a pixel
 * lands; a shared loop matches Dest's format, snapshots Source, clips and applies both. The
 * snapshot is complete before the first write, which lets Source and Dest be the same bitmap. The
 * blend has its own loop because it reads two bitmaps, and it raises on an unsupported format
 * where the others copy.
 */
#include "controls/foundation/ZvBitmapEffects.h"

#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The pixels of a bitmap as they were before an effect started, so that writing into the same bitmap
// cannot change what is still to be read.
class TPixelSnapshot {
public:
    // Rows are packed end to end, so a 24-bit row of 10 pixels takes 30 bytes. They are fetched
    // one by one through Row, because the bitmap's own row spacing may differ.
    TPixelSnapshot(TBitmap* bitmap, Integer bytesPerPixel)
        : width_(bitmap->Width()), height_(bitmap->Height()), bpp_(bytesPerPixel)
    {
        const TRasterSurface surface = bitmap->Surface();
        const size_t rowBytes = static_cast<size_t>(width_) * bpp_;
        bytes_.resize(rowBytes * height_);
        for (Integer y = 0; y < height_; ++y) std::memcpy(&bytes_[rowBytes * y], surface.Row(y), rowBytes);
    }

    Integer Width() const { return width_; }
    Integer Height() const { return height_; }
    Integer BytesPerPixel() const { return bpp_; }
    bool Contains(Integer x, Integer y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Does no range check: callers first clip x and y or test them with Contains.
    const Byte* Pixel(Integer x, Integer y) const
    {
        return &bytes_[(static_cast<size_t>(y) * width_ + x) * bpp_];
    }

private:
    Integer width_;
    Integer height_;
    Integer bpp_;
    std::vector<Byte> bytes_;
};

bool Inside(const TRasterSurface& surface, Integer x, Integer y)
{
    return x >= 0 && y >= 0 && x < surface.Width && y < surface.Height;
}

Byte* PixelAt(const TRasterSurface& surface, Integer x, Integer y, Integer bytesPerPixel)
{
    return surface.Row(y) + static_cast<Int64>(x) * bytesPerPixel;
}

// Dest takes Source's format. False, after Dest.Assign(Source), when Source is not 24 or 32 bits.
bool PrepareDest(TBitmap* Source, TBitmap* Dest, Integer& bytesPerPixel)
{
    if (!GetEffectBytesPerPixel(Source, bytesPerPixel)) {
        Dest->Assign(Source);
        return false;
    }
    if (Dest->PixelFormat() != Source->PixelFormat()) Dest->SetPixelFormat(Source->PixelFormat());
    return true;
}

// Runs Op(dest pixel, source pixel) over the pixels of Rect inside Source whose place in Dest, given by
// Place(x, y), lies inside Dest.
template <class Place, class Op>
void TransformPixels(TBitmap* Source, const TRect& Rect, TBitmap* Dest, Place place, Op op)
{
    Integer bpp = 0;
    if (!PrepareDest(Source, Dest, bpp)) return;
    const TPixelSnapshot source(Source, bpp);
    const TRasterSurface dest = Dest->Surface();
    // Clipping narrows the loop but leaves Rect alone, so place still measures from the original
    // corner. In an unmirrored effect with Rect.Left = -2 and Point.X = 10, the first pixel read
    // is x = 0 and lands at 12.
    const Integer top = std::max<Integer>(Rect.Top, 0);
    const Integer bottom = std::min(Rect.Bottom, source.Height());
    const Integer left = std::max<Integer>(Rect.Left, 0);
    const Integer right = std::min(Rect.Right, source.Width());
    for (Integer y = top; y < bottom; ++y) {
        for (Integer x = left; x < right; ++x) {
            const TPoint to = place(x, y);
            if (Inside(dest, to.X, to.Y)) op(PixelAt(dest, to.X, to.Y, bpp), source.Pixel(x, y), bpp);
        }
    }
}

// Keeps the orientation: Rect's top-left pixel lands on Point, whether or not Dest is another
// bitmap.
template <class Op>
void TransformInPlace(TBitmap* Source, const TRect& Rect, TBitmap* Dest, const TPoint& Point, Op op)
{
    const auto place = [&](Integer x, Integer y) { return TPoint{Point.X + x - Rect.Left, Point.Y + y - Rect.Top}; };
    TransformPixels(Source, Rect, Dest, place, op);
}

void CopyPixel(Byte* to, const Byte* from, Integer bpp)
{
    std::memcpy(to, from, bpp);
}

Byte RoundToByte(double value)
{
    return static_cast<Byte>(Round(value));
}

}  // namespace

bool GetEffectBytesPerPixel(TBitmap* Bitmap, Integer& Count)
{
    switch (Bitmap->PixelFormat()) {
    case pf24bit:
        Count = 3;
        break;
    case pf32bit:
        Count = 4;
        break;
    default:
        Count = 0;
    }
    return Count != 0;
}

void CheckEffectPixelFormat(TBitmap* Bitmap, const AnsiString& Name)
{
    Integer count = 0;
    if (!GetEffectBytesPerPixel(Bitmap, count)) throw EZvWrongPixelFormat("Wrong PixelFormat in " + Name + " bitmap!");
}

Byte ClampByte(Integer Value)
{
    return static_cast<Byte>(std::clamp<Integer>(Value, 0, 255));
}

void BmpGrayscale(TBitmap* Source, const TRect& Rect, TBitmap* Dest, const TPoint& Point)
{
    // One table per channel saves three multiplications per pixel. The sum fits a byte: for white
    // the entries are 28, 150 and 76 or 77, at most 255 together.
    std::array<Byte, 256> blue{}, green{}, red{};
    for (int i = 0; i < 256; ++i) {
        blue[i] = RoundToByte(0.11 * i);
        green[i] = RoundToByte(0.59 * i);
        red[i] = RoundToByte(0.30 * i);
    }
    TransformInPlace(Source, Rect, Dest, Point, [&](Byte* to, const Byte* from, Integer) {
        const Byte grey = static_cast<Byte>(blue[from[0]] + green[from[1]] + red[from[2]]);
        to[0] = to[1] = to[2] = grey;
    });
}

void BmpFlipVerticalRect(TBitmap* Source, const TRect& Rect, TBitmap* Dest, const TPoint& Point)
{
    // Leaves Rect's last row out of the source range; the mapping below mirrors the rest. With Top
    // = 0, Bottom = 5 and Point.Y = 0, rows 0 to 3 are read, row 0 going to 3 and row 3 to 0.
    const TRect rows{Rect.Left, Rect.Top, Rect.Right, Rect.Bottom - 1};
    const auto place = [&](Integer x, Integer y) {
        return TPoint{Point.X + x - Rect.Left, Point.Y + Rect.Bottom - 2 - y};
    };
    TransformPixels(Source, rows, Dest, place, CopyPixel);
}

void BmpFlipVertical(TBitmap* Source, TBitmap* Dest)
{
    // The extra row in Bottom makes up for the one the rectangle version leaves out, so the last
    // row is flipped too.
    BmpFlipVerticalRect(Source, TRect{0, 0, Source->Width(), Source->Height() + 1}, Dest, TPoint{0, 0});
}

void BmpFlipHorizontalRect(TBitmap* Source, const TRect& Rect, TBitmap* Dest, const TPoint& Point)
{
    // Right is exclusive, hence the - 1: with Right = 14 and Point.X = 0, column 10 goes to 3 and
    // column 13 to 0.
    const auto place = [&](Integer x, Integer y) {
        return TPoint{Point.X + Rect.Right - 1 - x, Point.Y + y - Rect.Top};
    };
    TransformPixels(Source, Rect, Dest, place, CopyPixel);
}

void BmpInvertRect(TBitmap* Source, const TRect& Rect, TBitmap* Dest, const TPoint& Point)
{
    TransformInPlace(Source, Rect, Dest, Point, [](Byte* to, const Byte* from, Integer) {
        for (int i = 0; i < 3; ++i) to[i] = static_cast<Byte>(255 - from[i]);
    });
}

void BmpBrightnessRect(TBitmap* Source, const TRect& Rect, TBitmap* Dest, SmallInt Delta, const TPoint& Point)
{
    TransformInPlace(Source, Rect, Dest, Point, [Delta](Byte* to, const Byte* from, Integer) {
        // The sum is an int, so 200 + 100 reaches ClampByte as 300 and becomes 255 instead of
        // wrapping to 44.
        for (int i = 0; i < 3; ++i) to[i] = ClampByte(from[i] + Delta);
    });
}

void BmpBlend(TBitmap* Source1, TBitmap* Source2, const TRect& Rect, const TPoint& Point, float Factor,
              TBitmap* Target, const TPoint& Point2)
{
    CheckEffectPixelFormat(Source1, "Source 1");
    CheckEffectPixelFormat(Source2, "Source 2");
    CheckEffectPixelFormat(Target, "Target");
    // Indexed by the channel difference + 255, since differences run from -255 to 255. For bytes
    // 200 and 100 and Factor 0.25, entry 355 holds 25 and the result is 125. With Factor from 0 to
    // 1 the result stays between the two bytes, so the cast loses nothing.
    std::array<Integer, 511> table{};
    for (int k = -255; k <= 255; ++k) table[k + 255] = static_cast<Integer>(Round(k * static_cast<double>(Factor)));
    Integer bpp1 = 0, bpp2 = 0, bppTarget = 0;
    GetEffectBytesPerPixel(Source1, bpp1);
    GetEffectBytesPerPixel(Source2, bpp2);
    GetEffectBytesPerPixel(Target, bppTarget);
    const TPixelSnapshot first(Source1, bpp1);
    const TPixelSnapshot second(Source2, bpp2);
    const TRasterSurface target = Target->Surface();
    for (Integer y = std::max<Integer>(Rect.Top, 0); y < std::min(Rect.Bottom, first.Height()); ++y) {
        for (Integer x = std::max<Integer>(Rect.Left, 0); x < std::min(Rect.Right, first.Width()); ++x) {
            const Integer dx = x - Rect.Left, dy = y - Rect.Top;
            // dx and dy count from the unclipped Rect, which keeps the three areas aligned; where
            // Source2 or Target has no pixel, nothing is written.
            if (!second.Contains(Point2.X + dx, Point2.Y + dy) || !Inside(target, Point.X + dx, Point.Y + dy)) continue;
            const Byte* a = first.Pixel(x, y);
            const Byte* b = second.Pixel(Point2.X + dx, Point2.Y + dy);
            Byte* to = PixelAt(target, Point.X + dx, Point.Y + dy, bppTarget);
            for (int i = 0; i < 3; ++i) to[i] = static_cast<Byte>(table[a[i] - b[i] + 255] + b[i]);
        }
    }
}
