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
    explicit TMask(const TRect& box)
        : box_(box), data_(static_cast<size_t>(std::max(0, box.Width())) * std::max(0, box.Height()))
    {
    }

    const TRect& Box() const { return box_; }

    void Add(Integer x, Integer y, Byte value)
    {
        Byte& cell = data_[Index(x, y)];
        cell = std::max(cell, value);
    }
    void Fill(const TRect& area)
    {
        TRect r;
        if (!IntersectRect(r, area, box_)) return;
        for (Integer y = r.Top; y < r.Bottom; ++y) std::fill_n(data_.begin() + Index(r.Left, y), r.Width(), 255);
    }
    int At(Integer x, Integer y) const { return PtInRect(box_, {x, y}) ? data_[Index(x, y)] : 0; }
    // Bilinear coverage at a point in pixel units (pixel (x, y) has its value at (x, y)).
    int Sample(double fx, double fy) const
    {
        const double x0 = std::floor(fx);
        const double y0 = std::floor(fy);
        const double tx = fx - x0;
        const double ty = fy - y0;
        const auto x = static_cast<Integer>(x0);
        const auto y = static_cast<Integer>(y0);
        if (tx == 0 && ty == 0) return At(x, y);
        const double top = At(x, y) * (1 - tx) + At(x + 1, y) * tx;
        const double bottom = At(x, y + 1) * (1 - tx) + At(x + 1, y + 1) * tx;
        return static_cast<int>(std::lround(top * (1 - ty) + bottom * ty));
    }

private:
    ptrdiff_t Index(Integer x, Integer y) const
    {
        return static_cast<ptrdiff_t>(y - box_.Top) * box_.Width() + (x - box_.Left);
    }

    TRect box_;
    std::vector<Byte> data_;
};

TRect GlyphBox(const TTextRun& run, size_t i, const TFaceMetrics& metrics)
{
    const TGlyph& glyph = *run.Glyphs[i];
    return Bounds(run.X[i] + glyph.Left, metrics.Ascent - glyph.Top, glyph.Width, glyph.Height);
}

TRect CellBox(const TTextRun& run, const TFaceMetrics& metrics)
{
    return {std::min(0, run.Width), 0, std::max(0, run.Width), metrics.Height};
}

TRect InkBox(const TTextRun& run, const TFaceMetrics& metrics)
{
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
            const Byte* row = glyph.Coverage.data() + static_cast<size_t>(y - box.Top) * glyph.Width;
            for (Integer x = area.Left; x < area.Right; ++x) {
                if (const Byte value = row[x - box.Left]) mask.Add(x, y, value);
            }
        }
    }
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
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const TPoint corner :
         {box.TopLeft(), TPoint{box.Right, box.Top}, TPoint{box.Left, box.Bottom}, box.BottomRight()}) {
        const TPointF p = f(corner.X, corner.Y);
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X);
        bottom = std::max(bottom, p.Y);
    }
    auto clamp = [](double v) { return static_cast<Integer>(std::clamp(v, -1e9, 1e9)); };
    return {clamp(std::floor(left)) - 1, clamp(std::floor(top)) - 1, clamp(std::ceil(right)) + 1,
            clamp(std::ceil(bottom)) + 1};
}

Byte Mix(Byte under, Byte over, int cover)
{
    return static_cast<Byte>((under * (255 - cover) + over * cover + 127) / 255);
}

TColor Mix(TColor under, TColor over, int cover)
{
    if (cover >= 255) return over;
    if (cover <= 0) return under;
    return static_cast<TColor>(RGB(Mix(GetRValue(under), GetRValue(over), cover),
                                   Mix(GetGValue(under), GetGValue(over), cover),
                                   Mix(GetBValue(under), GetBValue(over), cover)));
}

}  // namespace

TRotation::TRotation(Integer tenths)
{
    const Integer turn = ((tenths % 3600) + 3600) % 3600;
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
    if (paint.Clip && !IntersectRect(visible, visible, *paint.Clip)) return;
    const TRotation rotation(paint.Angle);
    TRect ink = InkBox(run, metrics);
    OffsetRect(ink, offset.X, offset.Y);
    TRect device = MappedBounds(ink, [&](double u, double v) {
        const TPointF p = rotation.Apply(u, v);
        return TPointF{pivot.X + p.X, pivot.Y + p.Y};
    });
    if (!IntersectRect(device, device, visible)) return;
    TRect window = MappedBounds(device, [&](double x, double y) {
        const TPointF p = rotation.Reverse(x - pivot.X, y - pivot.Y);
        return TPointF{p.X - offset.X, p.Y - offset.Y};
    });
    OffsetRect(ink, -offset.X, -offset.Y);
    if (!IntersectRect(window, window, ink)) return;
    const TMask mask = Rasterize(run, metrics, paint, window);
    const TRect cell = CellBox(run, metrics);

    const TRasterSurface& surface = painter.Surface();
    const raster::TColorCodec codec(surface);
    raster::WithPixelIO(BitsPerPixel(surface.Format), [&](auto io) {
        using IO = decltype(io);
        for (Integer y = device.Top; y < device.Bottom; ++y) {
            Byte* row = surface.Row(y);
            painter.ForEachVisibleRun(y, device.Left, device.Right, [&](Integer left, Integer right) {
                for (Integer x = left; x < right; ++x) {
                    const TPointF p = rotation.Reverse(x + 0.5 - pivot.X, y + 0.5 - pivot.Y);
                    const double u = p.X - offset.X;
                    const double v = p.Y - offset.Y;
                    const bool inCell = paint.Opaque && u >= cell.Left && u < cell.Right && v >= 0 && v < cell.Bottom;
                    const int cover = mask.Sample(u - 0.5, v - 0.5);
                    if (cover == 0 && !inCell) continue;
                    const TColor under = inCell ? paint.Background : codec.Decode(IO::Get(row, x));
                    IO::Put(row, x, codec.Encode(Mix(under, paint.Color, cover)));
                }
            });
        }
    });
}

}  // namespace text
