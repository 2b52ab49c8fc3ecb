/*
 * Draws one laid-out run on a surface, turned about a pivot and clipped. PaintRun works with
 * device pixels and with the run's plane, whose origin is the left end of the cell's top edge. It
 * maps the run's ink box to the device, clips it there and maps the visible part back, so that
 * Rasterize builds a coverage mask for that window only. Each visible device pixel is then mapped
 * back into the plane, and the mask's coverage there decides how text colour, background and
 * existing pixel combine.
 */
#include "platform/graphics/TextRender.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace text {

namespace {

// Coverage of the run's pixels in a window of the run's plane (x along the baseline from the cell's left,
// y down from the cell's top).
class TMask {
public:
    // The data starts at zero coverage, and a box without area holds no cells.
    explicit TMask(const TRect& box)
        : box_(box), data_(static_cast<size_t>(std::max(0, box.Width())) * std::max(0, box.Height()))
    {
    }

    void Add(Integer x, Integer y, Byte value)
    {
        // The position must lie inside the box, as it is not checked here. Where glyphs overlap
        // the greater coverage wins, so the result stays within a Byte and does not depend on the
        // order of the glyphs.
        Byte& cell = data_[Index(x, y)];
        cell = std::max(cell, value);
    }
    void Fill(const TRect& area)
    {
        TRect r;
        if (!IntersectRect(r, area, box_)) return;
        for (Integer y = r.Top; y < r.Bottom; ++y) std::fill_n(data_.begin() + Index(r.Left, y), r.Width(), 255);
    }
    int At(Int64 x, Int64 y) const
    {
        // The test is made on the 64-bit values, before they are narrowed, so a far-off position
        // reads as 0 instead of wrapping round into the box.
        const bool inside = x >= box_.Left && x < box_.Right && y >= box_.Top && y < box_.Bottom;
        return inside ? data_[Index(static_cast<Integer>(x), static_cast<Integer>(y))] : 0;
    }
    // Bilinear coverage at a point in pixel units (pixel (x, y) has its value at (x, y)).
    int Sample(double fx, double fy) const
    {
        // Points up to one pixel outside the box still blend with its edge. The test also keeps
        // the casts below in range, and its negated form rejects NaN.
        if (!(fx > box_.Left - 1 && fx < box_.Right && fy > box_.Top - 1 && fy < box_.Bottom)) return 0;
        const double x0 = std::floor(fx);
        const double y0 = std::floor(fy);
        const double tx = fx - x0;
        const double ty = fy - y0;
        const auto x = static_cast<Integer>(x0);
        const auto y = static_cast<Integer>(y0);
        if (tx == 0 && ty == 0) return At(x, y);
        // Between the values 0 and 255, a point a quarter of the way along gets 63.75, which the
        // final rounding makes 64 if both rows are alike.
        const double top = At(x, y) * (1 - tx) + At(x + 1, y) * tx;
        const double bottom = At(x, y + 1) * (1 - tx) + At(x + 1, y + 1) * tx;
        return static_cast<int>(std::lround(top * (1 - ty) + bottom * ty));
    }

private:
    ptrdiff_t Index(Integer x, Integer y) const
    {
        // Rows lie one after another without padding: in a box 10 wide, the third pixel of the
        // second row has index 12.
        return static_cast<ptrdiff_t>(y - box_.Top) * box_.Width() + (x - box_.Left);
    }

    TRect box_;
    std::vector<Byte> data_;
};

// Far enough out that nothing there is visible, near enough that sizes can be added without overflow.
Integer Limited(Int64 value)
{
    constexpr Int64 limit = Int64{1} << 30;
    return static_cast<Integer>(std::clamp(value, -limit, limit));
}

TRect GlyphBox(const TTextRun& run, size_t i, const TFaceMetrics& metrics)
{
    const TGlyph& glyph = *run.Glyphs[i];
    const Integer left = Limited(Int64{run.X[i]} + glyph.Left);
    // glyph.Top counts upward from the baseline while rows count down from the cell's top: with an
    // Ascent of 12 and a Top of 9, the glyph starts in row 3.
    return Bounds(left, metrics.Ascent - glyph.Top, glyph.Width, glyph.Height);
}

TRect CellBox(const TTextRun& run, const TFaceMetrics& metrics)
{
    // Negative extra spacing can make the width negative; the cell then reaches left from the
    // start, and Left stays at or below Right.
    return {std::min(0, run.Width), 0, std::max(0, run.Width), metrics.Height};
}

TRect InkBox(const TTextRun& run, const TFaceMetrics& metrics)
{
    // Starts from the cell, so the box covers the background even where there are no glyphs, and
    // then grows by glyphs that overhang it.
    TRect box = CellBox(run, metrics);
    for (size_t i = 0; i < run.Glyphs.size(); ++i) UnionRect(box, box, GlyphBox(run, i, metrics));
    return box;
}

TMask Rasterize(const TTextRun& run, const TFaceMetrics& metrics, const TRunPaint& paint, const TRect& window)
{
    TMask mask(window);
    for (size_t i = 0; i < run.Glyphs.size(); ++i) {
        TRect area;
        const TRect box = GlyphBox(run, i, metrics);
        if (!IntersectRect(area, box, window)) continue;
        const TGlyph& glyph = *run.Glyphs[i];
        for (Integer y = area.Top; y < area.Bottom; ++y) {
            // The row is found from the glyph's whole box, not from the clipped area, since
            // Coverage holds the unclipped glyph.
            const Byte* row = glyph.Coverage.data() + static_cast<size_t>(y - box.Top) * glyph.Width;
            for (Integer x = area.Left; x < area.Right; ++x) {
                if (const Byte value = row[x - box.Left]) mask.Add(x, y, value);
            }
        }
    }
    // Underline and strike-out run the full width of the cell, including tabs and extra spacing,
    // which have no glyphs of their own.
    const TRect cell = CellBox(run, metrics);
    if (paint.Underline)
        mask.Fill({cell.Left, metrics.UnderlineTop, cell.Right, metrics.UnderlineTop + metrics.UnderlineSize});
    if (paint.StrikeOut)
        mask.Fill({cell.Left, metrics.StrikeOutTop, cell.Right, metrics.StrikeOutTop + metrics.StrikeOutSize});
    for (const TRun& mark : run.Marks) mask.Fill({mark.Left, metrics.Ascent + 1, mark.Right, metrics.Ascent + 2});
    return mask;
}

// The smallest rectangle holding the corners of `box` mapped by f, grown by a pixel for the sampling.
template <class Map>
TRect MappedBounds(const TRect& box, Map f)
{
    // The corners are enough because a turned rectangle has its extremes there. The infinities let
    // the first corner set all four sides.
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const TPoint corner :
         {box.TopLeft(), TPoint{box.Right, box.Top}, TPoint{box.Left, box.Bottom}, box.BottomRight()}) {
        const TPointF p = f(corner.X, corner.Y);
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X);
        bottom = std::max(bottom, p.Y);
    }
    // Clamping to 1e9 makes the cast valid and leaves room for the pixel added on each side.
    auto clamp = [](double v) { return static_cast<Integer>(std::clamp(v, -1e9, 1e9)); };
    return {clamp(std::floor(left)) - 1, clamp(std::floor(top)) - 1, clamp(std::ceil(right)) + 1,
            clamp(std::ceil(bottom)) + 1};
}

Byte Mix(Byte under, Byte over, int cover)
{
    // Adding 127 rounds to the nearest value: over 1 on under 0 at a cover of 128 gives 255 / 255
    // = 1, not 0. A cover of 0 or 255 returns under or over exactly.
    return static_cast<Byte>((under * (255 - cover) + over * cover + 127) / 255);
}

TColor Mix(TColor under, TColor over, int cover)
{
    return static_cast<TColor>(RGB(Mix(GetRValue(under), GetRValue(over), cover),
                                   Mix(GetGValue(under), GetGValue(over), cover),
                                   Mix(GetBValue(under), GetBValue(over), cover)));
}

}  // namespace

TRotation::TRotation(Integer tenths)
{
    // The remainder keeps the sign of tenths, so a full turn is added before the second one: -900
    // becomes 2700.
    const Integer turn = ((tenths % 3600) + 3600) % 3600;
    // Quarter turns are set by hand because std::cos and std::sin give tiny nonzero values where 0
    // is due, and Quarter compares with exactly 0.
    switch (turn) {
        case 0:
            break;
        case 900:
            cos_ = 0;
            sin_ = 1;
            break;
        case 1800:
            cos_ = -1;
            break;
        case 2700:
            cos_ = 0;
            sin_ = -1;
            break;
        default: {
            const double radians = turn * std::numbers::pi / 1800;
            cos_ = std::cos(radians);
            sin_ = std::sin(radians);
        }
    }
}

void PaintRun(const raster::TPainter& painter, const TTextRun& run, const TFaceMetrics& metrics, TPoint pivot,
              TPoint offset, const TRunPaint& paint)
{
    TRect visible = painter.Bounds();
    // An empty Clip means no limit beyond the painter's bounds; one that misses them ends the call
    // before any work is done.
    if (paint.Clip && !IntersectRect(visible, visible, *paint.Clip)) return;
    const TRotation rotation(paint.Angle);
    const TRect ink = InkBox(run, metrics);
    TRect device = MappedBounds(ink, [&](double u, double v) {
        const TPointF p = rotation.Apply(u + offset.X, v + offset.Y);
        return TPointF{pivot.X + p.X, pivot.Y + p.Y};
    });
    if (!IntersectRect(device, device, visible)) return;
    // Only the part of the plane behind the visible device pixels is rasterized, which keeps the
    // mask small for long or mostly hidden runs.
    TRect window = MappedBounds(device, [&](double x, double y) {
        const TPointF p = rotation.Reverse(x - pivot.X, y - pivot.Y);
        return TPointF{p.X - offset.X, p.Y - offset.Y};
    });
    if (!IntersectRect(window, window, ink)) return;
    const TMask mask = Rasterize(run, metrics, paint, window);
    const TRect cell = CellBox(run, metrics);
    auto inCell = [&](auto u, auto v) {
        // Right and bottom edges are left out, so cells that touch do not share pixels. Without
        // Opaque this is false everywhere, and no background is drawn.
        return paint.Opaque && u >= cell.Left && u < cell.Right && v >= cell.Top && v < cell.Bottom;
    };

    const TRasterSurface& surface = painter.Surface();
    const raster::TColorCodec codec(surface);
    const uint32_t textRaw = codec.Encode(paint.Color);
    const uint32_t backgroundRaw = codec.Encode(paint.Background);
    // sample(x, y) gives the coverage of device pixel (x, y) and whether it lies in the cell.
    auto blend = [&](auto sample) {
        raster::WithPixelIO(BitsPerPixel(surface.Format), [&](auto io) {
            using IO = decltype(io);
            for (Integer y = device.Top; y < device.Bottom; ++y) {
                Byte* row = surface.Row(y);
                painter.ForEachVisibleRun(y, device.Left, device.Right, [&](Integer left, Integer right) {
                    for (Integer x = left; x < right; ++x) {
                        const auto [cover, background] = sample(x, y);
                        // A pixel without coverage is written only inside an opaque cell;
                        // elsewhere the surface keeps what it had.
                        if (cover == 0) {
                            if (background) IO::Put(row, x, backgroundRaw);
                        } else if (cover == 255) {
                            IO::Put(row, x, textRaw);
                        } else {
                            // In an opaque cell the glyph's edge is mixed with the background
                            // colour directly, as the pixel on the surface still holds the old
                            // picture.
                            const TColor under = background ? paint.Background : codec.Decode(IO::Get(row, x));
                            IO::Put(row, x, codec.Encode(Mix(under, paint.Color, cover)));
                        }
                    }
                });
            }
        });
    };
    if (rotation.Quarter()) {
        // Pixel centres map onto pixel centres: twice the offsets from the pivot are odd numbers.
        const auto c = static_cast<Int64>(rotation.Cos());
        const auto s = static_cast<Int64>(rotation.Sin());
        blend([&](Integer x, Integer y) {
            const Int64 dx = 2 * (Int64{x} - pivot.X) + 1;
            const Int64 dy = 2 * (Int64{y} - pivot.Y) + 1;
            // One of c and s is 0 and the other 1 or -1, so the sum is odd and the halving exact.
            // At 900, the pixel just above the pivot has dy = -1 and gives (1 - 1) / 2 = 0, the
            // first step along the baseline.
            const Int64 u = (c * dx - s * dy - 1) / 2 - offset.X;
            const Int64 v = (s * dx + c * dy - 1) / 2 - offset.Y;
            return std::pair(mask.At(u, v), inCell(u, v));
        });
    } else {
        blend([&](Integer x, Integer y) {
            // The pixel's centre is mapped, hence the 0.5 added to x and y.
            const TPointF p = rotation.Reverse(x + 0.5 - pivot.X, y + 0.5 - pivot.Y);
            const double u = p.X - offset.X;
            const double v = p.Y - offset.Y;
            // Sample expects pixel values at whole coordinates, so the half is taken off again:
            // 3.5 in the plane is the middle of column 3. The cell test uses the point unshifted,
            // as the cell's edges lie between pixels.
            return std::pair(mask.Sample(u - 0.5, v - 0.5), inCell(u, v));
        });
    }
}

}  // namespace text
