#pragma once
// Writes pixels into a surface within a clip rectangle and an optional clip region: single pixels,
// horizontal runs with a pattern and a raster operation, and one-pixel-wide lines with a dash pattern.
// Used by the canvas; coordinates are device pixels.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/PixelCodec.h"
#include "platform/graphics/Region.h"

#include <vector>

namespace raster {

// The pen values a fill writes: a tile repeated from the device origin. Background pixels of a
// transparent pattern are left alone.
class TPattern {
public:
    explicit TPattern(uint32_t raw = 0) : raw_{raw}, foreground_{1} {}
    TPattern(Integer width, Integer height)
        : width_(width), height_(height), raw_(width * height), foreground_(width * height)
    {
    }

    void Set(Integer x, Integer y, uint32_t raw, bool foreground)
    {
        raw_[y * width_ + x] = raw;
        foreground_[y * width_ + x] = foreground;
    }
    bool IsSolid() const { return raw_.size() == 1; }
    uint32_t Raw(Integer x, Integer y) const { return raw_[Index(x, y)]; }
    bool Skips(Integer x, Integer y) const { return Transparent && !foreground_[Index(x, y)]; }

    bool Transparent = false;

private:
    size_t Index(Integer x, Integer y) const { return static_cast<size_t>(y % height_) * width_ + x % width_; }

    Integer width_ = 1;
    Integer height_ = 1;
    std::vector<uint32_t> raw_;
    std::vector<Byte> foreground_;
};

// How a cosmetic pen draws along a line: bit i of Dashes tells whether pixel i of each period of Length
// pixels is drawn with On; the others are drawn with Off when DrawGaps is set, else left alone.
struct TLineStyle {
    TInk On;
    TInk Off;
    bool DrawGaps = false;
    uint32_t Dashes = 1;
    int Length = 1;

    bool Solid() const { return Dashes == 1 && Length == 1; }
    bool IsOn(Int64 position) const
    {
        return Length == 1 ? (Dashes & 1u) != 0 : (Dashes >> (position % Length) & 1u) != 0;
    }
};

class TPainter {
public:
    TPainter(const TRasterSurface& surface, const TRect& clip, const TRegion* region);

    bool Empty() const { return IsRectEmpty(bounds_); }
    const TRect& Bounds() const { return bounds_; }
    const TRasterSurface& Surface() const { return surface_; }
    bool Visible(Integer x, Integer y) const;

    void Plot(Integer x, Integer y, const TInk& ink) const;
    void FillSpans(const std::vector<TSpan>& spans, const TPattern& pattern, const TRop2& rop) const;
    void FillSpan(const TSpan& span, const TPattern& pattern, const TRop2& rop) const;
    // A line from a to b without b; the dash position advances by the number of pixels it spans.
    void Line(TPoint a, TPoint b, const TLineStyle& style, Int64& position) const;

    // Calls f(left, right) for each visible run of the pixels left..right - 1 of row y.
    template <class F>
    void ForEachVisibleRun(Integer y, Integer left, Integer right, F&& f) const
    {
        if (y < bounds_.Top || y >= bounds_.Bottom) return;
        if (left < bounds_.Left) left = bounds_.Left;
        if (right > bounds_.Right) right = bounds_.Right;
        if (left >= right) return;
        if (!region_) return f(left, right);
        for (const TRun& run : region_->RowRuns(y)) {
            const Integer l = run.Left > left ? run.Left : left;
            const Integer r = run.Right < right ? run.Right : right;
            if (l < r) f(l, r);
        }
    }

private:
    TRasterSurface surface_;
    TRect bounds_;
    const TRegion* region_;
    int bpp_;
};

}  // namespace raster
