/*
 * Draws into a raster surface by cutting each request down to the pixels inside a clip before
 * touching memory. The constructor fixes the clip bounds within the surface, and the other methods
 * rely on them for valid rows and columns. Fills go through the visible runs of a span to FillRun,
 * while a line is cut to a range of steps that WalkLine then follows. A region that is more than a
 * rectangle is tested on top, by run for fills and by pixel for lines and plots.
 */
#include "platform/graphics/Painter.h"

#include <algorithm>
#include <cstdlib>

namespace raster {

namespace {

// C++ division truncates toward zero, which already rounds a negative quotient up, so only a
// positive one with a remainder needs the extra 1: 7 / 2 gives 4, -7 / 2 gives -3.
Int64 CeilDiv(Int64 a, Int64 b)
{
    const Int64 q = a / b;
    return (a % b != 0 && (a > 0) == (b > 0)) ? q + 1 : q;
}

// Steps i (0 <= i < steps) of one axis whose coordinate start + i * sign lies in [low, high).
void StepsWithin(Int64 start, int sign, Int64 low, Int64 high, Int64& first, Int64& last)
{
    if (sign > 0) {
        first = std::max(first, low - start);
        last = std::min(last, high - start);
    } else {
        // Going down, the half-open range swaps its ends and shifts by one: start 10 with [3, 8)
        // leaves steps 3 to 7, the coordinates 7 down to 3.
        first = std::max(first, start - high + 1);
        last = std::min(last, start - low + 1);
    }
}

// A line as steps along its major axis; the minor coordinate after i steps is minor0 + sMinor * k(i)
// with k(i) = floor((2 i dMinor + dMajor) / (2 dMajor)).
struct TLineWalk {
    Int64 Major0, Minor0, DMajor, DMinor;
    int SMajor, SMinor;
    bool XMajor;

    // Narrows [first, last) to the steps whose minor coordinate lies in [low, high).
    void MinorWithin(Int64 low, Int64 high, Int64& first, Int64& last) const
    {
        // A flat line is wholly inside or outside, and the divisions below would divide by zero.
        if (DMinor == 0) {
            if (Minor0 < low || Minor0 >= high) last = first;
            return;
        }
        Int64 kLow = SMinor > 0 ? low - Minor0 : Minor0 - high + 1;
        Int64 kHigh = SMinor > 0 ? high - 1 - Minor0 : Minor0 - low;
        if (kHigh < kLow) {
            last = first;
            return;
        }
        // Solves kLow <= k(i) <= kHigh for i. With DMajor 10, DMinor 5 and k from 1 to 2, first is
        // 1 and last is 5, as k(1) = 1, k(4) = 2 and k(5) = 3.
        first = std::max(first, CeilDiv(2 * DMajor * kLow - DMajor, 2 * DMinor));
        last = std::min(last, CeilDiv(2 * DMajor * (kHigh + 1) - DMajor, 2 * DMinor));
    }
};

template <class IO>
void WalkLine(const TRasterSurface& surface, const TRegion* region, const TLineWalk& w, Int64 first, Int64 last,
              const TLineStyle& style, Int64 position)
{
    const Int64 twoMajor = 2 * w.DMajor;
    const Int64 twoMinor = 2 * w.DMinor;
    // Quotient and remainder start at step first, not 0, so a clipped line covers the same pixels
    // as the whole one.
    const Int64 numerator = first * twoMinor + w.DMajor;
    Int64 k = numerator / twoMajor;
    Int64 error = numerator % twoMajor;
    for (Int64 i = first; i < last; ++i) {
        const Int64 major = w.Major0 + w.SMajor * i;
        const Int64 minor = w.Minor0 + w.SMinor * k;
        const Integer x = static_cast<Integer>(w.XMajor ? major : minor);
        const Integer y = static_cast<Integer>(w.XMajor ? minor : major);
        if (!region || region->Contains(x, y)) {
            const bool on = style.IsOn(position + i);
            if (on || style.DrawGaps) {
                Byte* row = surface.Row(y);
                const TInk& ink = on ? style.On : style.Off;
                IO::Put(row, x, ink.Replaces() ? ink.Xor : ink.Apply(IO::Get(row, x)));
            }
        }
        error += twoMinor;
        // One subtraction is enough because DMinor never exceeds DMajor.
        if (error >= twoMajor) {
            error -= twoMajor;
            ++k;
        }
    }
}

template <class IO>
void FillRun(Byte* row, Integer y, Integer left, Integer right, const TPattern& pattern, const TRop2& rop)
{
    if (pattern.IsSolid()) {
        const TInk ink = rop.Ink(pattern.Raw(0, 0));
        if (ink.Replaces()) {
            for (Integer x = left; x < right; ++x) IO::Put(row, x, ink.Xor);
            return;
        }
        for (Integer x = left; x < right; ++x) IO::Put(row, x, ink.Apply(IO::Get(row, x)));
        return;
    }
    // x and y are device coordinates, so neighbouring runs continue the same tile without a seam.
    for (Integer x = left; x < right; ++x) {
        if (pattern.Skips(x, y)) continue;
        IO::Put(row, x, rop.Ink(pattern.Raw(x, y)).Apply(IO::Get(row, x)));
    }
}

}  // namespace

TPainter::TPainter(const TRasterSurface& surface, const TRect& clip, const TRegion* region)
    : surface_(surface), region_(region), bpp_(BitsPerPixel(surface.Format))
{
    const TRect whole{0, 0, surface.Width, surface.Height};
    if (surface.Empty() || bpp_ == 0 || !IntersectRect(bounds_, whole, clip)) bounds_ = {};
    if (region_) {
        IntersectRect(bounds_, bounds_, region_->Box());
        // The box of a one-rectangle region is the region itself, so the bounds now cover it and
        // the finer tests can be dropped. Any other region is only borrowed and must outlive the
        // painter.
        if (region_->Kind() == SIMPLEREGION) region_ = nullptr;
    }
}

bool TPainter::Visible(Integer x, Integer y) const
{
    return PtInRect(bounds_, {x, y}) && (!region_ || region_->Contains(x, y));
}

void TPainter::Plot(Integer x, Integer y, const TInk& ink) const
{
    if (!Visible(x, y)) return;
    WithPixelIO(bpp_, [&](auto io) {
        Byte* row = surface_.Row(y);
        io.Put(row, x, ink.Apply(io.Get(row, x)));
    });
}

void TPainter::FillSpan(const TSpan& span, const TPattern& pattern, const TRop2& rop) const
{
    WithPixelIO(bpp_, [&](auto io) {
        using IO = decltype(io);
        ForEachVisibleRun(span.Y, span.Left, span.Right, [&](Integer left, Integer right) {
            FillRun<IO>(surface_.Row(span.Y), span.Y, left, right, pattern, rop);
        });
    });
}

void TPainter::FillSpans(const std::vector<TSpan>& spans, const TPattern& pattern, const TRop2& rop) const
{
    // A pixel that lies in two spans is combined twice, which shows with operations that read the
    // destination, such as pmXor.
    for (const TSpan& span : spans) FillSpan(span, pattern, rop);
}

void TPainter::Line(TPoint a, TPoint b, const TLineStyle& style, Int64& position) const
{
    const Int64 dx = Int64{b.X} - a.X;
    const Int64 dy = Int64{b.Y} - a.Y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const Int64 steps = std::max(std::llabs(dx), std::llabs(dy));
    const Int64 start = position;
    // Advances before the early return, so dashes stay in phase after a segment that is clipped
    // away.
    position += steps;
    if (steps == 0 || Empty()) return;

    const TLineWalk walk{xMajor ? a.X : a.Y,
                         xMajor ? a.Y : a.X,
                         steps,
                         std::llabs(xMajor ? dy : dx),
                         (xMajor ? dx : dy) > 0 ? 1 : -1,
                         (xMajor ? dy : dx) > 0 ? 1 : -1,
                         xMajor};
    Int64 first = 0;
    Int64 last = steps;
    if (xMajor) {
        StepsWithin(walk.Major0, walk.SMajor, bounds_.Left, bounds_.Right, first, last);
        walk.MinorWithin(bounds_.Top, bounds_.Bottom, first, last);
    } else {
        StepsWithin(walk.Major0, walk.SMajor, bounds_.Top, bounds_.Bottom, first, last);
        walk.MinorWithin(bounds_.Left, bounds_.Right, first, last);
    }
    if (first >= last) return;
    WithPixelIO(bpp_, [&](auto io) { WalkLine<decltype(io)>(surface_, region_, walk, first, last, style, start); });
}

}  // namespace raster
