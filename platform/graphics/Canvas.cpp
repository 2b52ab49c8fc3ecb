/*
 * Turns drawing calls in logical coordinates into pixel spans or thin lines on the raster that
 * Surface() supplies. A drawing method typically calls BeginDraw, maps its points with ToDevice,
 * builds spans from shapes, passes them to FillDeviceSpans for the brush and FillPenSpans for the
 * pen, and ends with Changed. MakePainter supplies the painter that writes the pixels under the
 * current clip. Brush and font changes merely clear a flag; RequireState later derives the
 * background and text colours from them, which is why BeginDraw and the colour setters call it
 * first. The clip is held in device coordinates, the pen position in logical ones.
 */
#include "platform/graphics/Canvas.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blit.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

using raster::TColorCodec;
using raster::TInk;
using raster::TLineStyle;
using raster::TPainter;
using raster::TPattern;
using raster::TRop2;

namespace {

// Takes a 64-bit value so that callers can add origins without overflow before the result is
// narrowed to the range the rasteriser code works in.
Integer ClampCoordinate(Int64 value)
{
    return static_cast<Integer>(std::clamp<Int64>(value, -MaxCoordinate, MaxCoordinate));
}

// Works on a copy, so the caller's rectangle stays as it was. A rectangle narrower than twice the
// amount comes out with its right edge left of its left edge.
TRect Deflated(TRect r, Integer by)
{
    InflateRect(r, -by, -by);
    return r;
}

// Tells whether a pixel of the 8 by 8 hatch cell belongs to a hatch line; x and y must lie in 0 to
// 7. The rising diagonal is x + y == 7, so it runs from (0, 7) to (7, 0) and joins up with the
// neighbouring cells.
bool HatchPixel(TBrushStyle style, Integer x, Integer y)
{
    switch (style) {
        case bsHorizontal:
            return y == 0;
        case bsVertical:
            return x == 0;
        case bsFDiagonal:
            return x == y;
        case bsBDiagonal:
            return x + y == 7;
        case bsCross:
            return x == 0 || y == 0;
        case bsDiagCross:
            return x == y || x + y == 7;
        default:
            return true;
    }
}

// Dash periods of the cosmetic pens, as alternating on and off lengths.
void SetDashes(TLineStyle& style, std::initializer_list<int> lengths)
{
    // Bit i of Dashes is set when pixel i of the period is drawn. Lengths {3, 3} give bits 0 to 2
    // and a period of 6; {9, 6, 3, 6} give bits 0 to 8 and 15 to 17 and a period of 24. A period
    // must not exceed 32, the width of the shifted 1u.
    style.Dashes = 0;
    style.Length = 0;
    bool on = true;
    for (int length : lengths) {
        for (int i = 0; i < length; ++i, ++style.Length) {
            if (on) style.Dashes |= 1u << style.Length;
        }
        on = !on;
    }
}

// The pixels of a pen w wide around the device segment a-b (w > 1): the stroke and round ends.
void AppendWideSegment(TPoint a, TPoint b, Integer w, const TRect& limit, std::vector<TSpan>& out)
{
    // An odd width is centred on the middle of the pixel, an even one on its corner. For w = 3 and
    // a segment along row 0 the quad reaches from y = -1 to y = 2, which is rows -1 to 1; for w =
    // 2 it covers rows -1 and 0.
    const double centre = (w % 2) ? 0.5 : 0.0;
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    const double length = std::hypot(dx, dy);
    // A segment of length zero has no direction to divide by and leaves just the round dot.
    if (length > 0) {
        // The normal of the segment scaled to half the pen width; adding and subtracting it gives
        // the two long sides of the stroke.
        const double nx = -dy / length * w / 2;
        const double ny = dx / length * w / 2;
        const TPointF quad[4] = {{a.X + centre + nx, a.Y + centre + ny},
                                 {b.X + centre + nx, b.Y + centre + ny},
                                 {b.X + centre - nx, b.Y + centre - ny},
                                 {a.X + centre - nx, a.Y + centre - ny}};
        const int count = 4;
        const auto stroke = PolygonSpans(quad, {&count, 1}, false, limit);
        out.insert(out.end(), stroke.begin(), stroke.end());
    }
    for (const TPoint& end : {a, b}) {
        // Starts w / 2 before the end point, so the dot covers the same rows as the quad: for w =
        // 3 that is one pixel either side. Dots and stroke overlap in the output, so the spans
        // need NormalizeSpans before painting.
        const TRect dot = Bounds(end.X - w / 2, end.Y - w / 2, w, w);
        AppendShapeSpans(EllipseShape(dot, limit.Top, limit.Bottom), nullptr, out);
    }
}

// Keeps the pixels of the spans for which keep(x, y) holds.
template <class Predicate>
std::vector<TSpan> FilterSpans(const std::vector<TSpan>& spans, Predicate keep)
{
    std::vector<TSpan> out;
    for (const TSpan& span : spans) {
        // Each round skips rejected pixels and then collects a run of accepted ones, so one span
        // can become several. The last test drops the empty run left when a span ends in rejected
        // pixels.
        for (Integer x = span.Left; x < span.Right;) {
            while (x < span.Right && !keep(x, span.Y)) ++x;
            const Integer start = x;
            while (x < span.Right && keep(x, span.Y)) ++x;
            if (start < x) out.push_back({span.Y, start, x});
        }
    }
    return out;
}

// Cubic curve points by subdivision until the controls lie within half a pixel of the chord.
void FlattenBezier(TPointF p0, TPointF p1, TPointF p2, TPointF p3, int depth, std::vector<TPoint>& out)
{
    // Distance from the line through both end points, as cross product over chord length: for a
    // chord (0, 0) to (8, 0) the control (2, 4) gives 32 / 8 = 4. When the end points coincide
    // there is no line, and the distance to that point is used instead.
    auto distance = [&](TPointF p) {
        const double dx = p3.X - p0.X;
        const double dy = p3.Y - p0.Y;
        const double length = std::hypot(dx, dy);
        if (length == 0) return std::hypot(p.X - p0.X, p.Y - p0.Y);
        return std::abs((p.X - p0.X) * dy - (p.Y - p0.Y) * dx) / length;
    };
    // The depth limit ends the recursion even if the controls never get close enough.
    if (depth >= 16 || std::max(distance(p1), distance(p2)) <= 0.5) {
        // Emits just the end of the piece; the start must already be in the list. Pieces that
        // round to the same pixel add one point, which avoids segments of length zero.
        const TPoint end{static_cast<Integer>(std::lround(p3.X)), static_cast<Integer>(std::lround(p3.Y))};
        if (out.empty() || !(out.back() == end)) out.push_back(end);
        return;
    }
    auto mid = [](TPointF a, TPointF b) { return TPointF{(a.X + b.X) / 2, (a.Y + b.Y) / 2}; };
    // Halves the curve by repeated midpoints: m lies on the curve, ends the first half and starts
    // the second. Recursing into the first half before the second keeps the points in drawing
    // order.
    const TPointF a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3);
    const TPointF d = mid(a, b), e = mid(b, c), m = mid(d, e);
    FlattenBezier(p0, a, d, m, depth + 1, out);
    FlattenBezier(m, e, c, p3, depth + 1, out);
}

TPointF ToPointF(TPoint p)
{
    return {static_cast<double>(p.X), static_cast<double>(p.Y)};
}

}  // namespace

TCanvas::TCanvas()
    : pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()), font_(std::make_unique<TFont>())
{
    // The brush and the font need a notification because colours derived from them are cached. The
    // pen has none here: its colour, mode, style and width are read afresh at each use.
    brush_->OnChange = TNotifyEvent(this, &TCanvas::BrushChanged);
    font_->OnChange = TNotifyEvent(this, &TCanvas::FontChanged);
}

TCanvas::~TCanvas() = default;

// Brings the derived colours up to date before handing out the canvas as a device context.
HDC TCanvas::Handle()
{
    RequireState();
    return this;
}

void TCanvas::BrushChanged(TObject*)
{
    brushValid_ = false;
}

void TCanvas::FontChanged(TObject*)
{
    fontValid_ = false;
}

// Applies pending brush and font changes to the text and background state. Doing this just once
// per change lets a colour set later through SetTextColor or SetBkColor last until the next change
// of the font or brush.
void TCanvas::RequireState()
{
    if (!fontValid_) {
        fontValid_ = true;
        textColor_ = font_->Color();
    }
    if (brushValid_) return;
    brushValid_ = true;
    if (brush_->Style() == bsSolid) {
        bkColor_ = brush_->Color();
        bkMode_ = OPAQUE;
    } else {
        // Nothing uses the background colour in the transparent mode; unlike the brush colour it lets
        // hatches show.
        bkColor_ = ~ColorToRGB(brush_->Color()) & 0xFFFFFF;
        bkMode_ = TRANSPARENT;
    }
}

// Runs the OnChanging handler first, so a brush or font change made by the handler is still picked
// up by RequireState. Drawing methods fetch the surface after this call for the same reason. Each
// call is to be paired with Changed, on early exits too.
void TCanvas::BeginDraw()
{
    Changing();
    RequireState();
}

void TCanvas::Changing()
{
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed()
{
    if (OnChange) OnChange(this);
}

TPoint TCanvas::ToDevice(Integer X, Integer Y) const
{
    // With the window origin at 10 and the viewport origin at 100, logical 15 becomes device 105.
    // The sum is formed in 64 bits, since three large coordinates could overflow an Integer.
    return {ClampCoordinate(Int64{X} - windowOrg_.X + viewportOrg_.X),
            ClampCoordinate(Int64{Y} - windowOrg_.Y + viewportOrg_.Y)};
}

TRect TCanvas::ToDevice(const TRect& r) const
{
    const TPoint topLeft = ToDevice(r.Left, r.Top);
    const TPoint bottomRight = ToDevice(r.Right, r.Bottom);
    return {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
}

// The inverse of ToDevice, except that it clamps to the whole Integer range rather than to
// MaxCoordinate, so a coordinate that ToDevice has clamped does not come back as it was.
TRect TCanvas::ToLogical(const TRect& r) const
{
    const Int64 dx = Int64{windowOrg_.X} - viewportOrg_.X;
    const Int64 dy = Int64{windowOrg_.Y} - viewportOrg_.Y;
    auto clamp = [](Int64 v) {
        return static_cast<Integer>(
            std::clamp<Int64>(v, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
    };
    return {clamp(r.Left + dx), clamp(r.Top + dy), clamp(r.Right + dx), clamp(r.Bottom + dy)};
}

// Widths of zero or below count as one pixel.
Integer TCanvas::PenWidth() const
{
    return std::clamp(pen_->Width(), 1, MaxPenWidth);
}

TRect TCanvas::SurfaceRect()
{
    const TRasterSurface surface = Surface();
    return {0, 0, surface.Width, surface.Height};
}

TPainter TCanvas::MakePainter(const TRasterSurface& surface) const
{
    return TPainter(surface, {0, 0, surface.Width, surface.Height}, clip_ ? &*clip_ : nullptr);
}

// Builds the fill pattern in the pixel encoding of the target surface, which the codec describes.
// A bitmap that is not empty takes precedence over the brush style.
TPattern TCanvas::BrushPattern(const TBrush& brush, const TColorCodec& codec) const
{
    const uint32_t background = codec.Encode(ColorToRGB(bkColor_));
    if (brush.Bitmap() && !brush.Bitmap()->Empty()) {
        const TRasterSurface tile = brush.Bitmap()->Surface();
        TPattern pattern(tile.Width, tile.Height);
        const TColorCodec tileCodec(tile);
        for (Integer y = 0; y < tile.Height; ++y) {
            for (Integer x = 0; x < tile.Width; ++x) {
                const uint32_t raw = raster::ReadRaw(tile, x, y);
                // A monochrome tile carries no colours of its own here: its zero bits take the
                // text colour and its one bits the background colour. Tiles of other formats are
                // decoded with their own codec and encoded again for the target.
                const TColor color =
                    tile.Format == pf1bit ? ColorToRGB(raw ? bkColor_ : textColor_) : tileCodec.Decode(raw);
                pattern.Set(x, y, codec.Encode(color), true);
            }
        }
        return pattern;
    }
    const uint32_t color = codec.Encode(ColorToRGB(brush.Color()));
    if (brush.Style() == bsSolid || brush.Style() == bsClear) return TPattern(color);
    TPattern pattern(8, 8);
    for (Integer y = 0; y < 8; ++y) {
        for (Integer x = 0; x < 8; ++x) {
            // The last argument marks the pixels of the hatch lines, so that the gaps can be left
            // alone in the transparent mode. In the opaque mode they get the background colour.
            const bool foreground = HatchPixel(brush.Style(), x, y);
            pattern.Set(x, y, foreground ? color : background, foreground);
        }
    }
    pattern.Transparent = bkMode_ == TRANSPARENT;
    return pattern;
}

TLineStyle TCanvas::LineStyle(const TColorCodec& codec) const
{
    const TRop2 rop(pen_->Mode());
    TLineStyle style;
    // Both inks already include the pen's raster operation, so the painter needs no mode for
    // lines. Gaps get the background colour in the opaque mode and are skipped in the transparent
    // one.
    style.On = rop.Ink(codec.Encode(ColorToRGB(pen_->Color())));
    style.Off = rop.Ink(codec.Encode(ColorToRGB(bkColor_)));
    style.DrawGaps = bkMode_ == OPAQUE;
    switch (pen_->Style()) {
        case psDash:
            SetDashes(style, {18, 6});
            break;
        case psDot:
            SetDashes(style, {3, 3});
            break;
        case psDashDot:
            SetDashes(style, {9, 6, 3, 6});
            break;
        case psDashDotDot:
            SetDashes(style, {9, 3, 3, 3, 3, 3});
            break;
        // Styles without dashes keep the pattern TLineStyle starts with.
        default:
            break;
    }
    return style;
}

// Decides between two ways of drawing: pens up to one pixel wide go through the painter's line
// routine and can be dashed, wider ones are built from spans in a single colour.
bool TCanvas::CosmeticPen() const
{
    return pen_->Width() <= 1;
}

// Fills device spans with a brush. Shapes pass useRop as true to combine with the pen's mode;
// FillRect, FrameRect and FloodFill pass false and overwrite the pixels.
void TCanvas::FillDeviceSpans(const std::vector<TSpan>& spans, const TBrush& brush, bool useRop)
{
    // A clear brush paints nothing unless it carries a bitmap.
    if (brush.Style() == bsClear && !brush.Bitmap()) return;
    const TRasterSurface surface = Surface();
    const TColorCodec codec(surface);
    MakePainter(surface).FillSpans(spans, BrushPattern(brush, codec), TRop2(useRop ? pen_->Mode() : pmCopy));
}

void TCanvas::FillPenSpans(std::vector<TSpan>& spans)
{
    const TRasterSurface surface = Surface();
    const TColorCodec codec(surface);
    // Merges overlapping spans in the caller's list. Without it a mode such as pmNot would hit
    // shared pixels twice and undo itself where segments join.
    NormalizeSpans(spans);
    MakePainter(surface).FillSpans(spans, TPattern(codec.Encode(ColorToRGB(pen_->Color()))), TRop2(pen_->Mode()));
}

// Strokes a path given in device coordinates. A closed path has one more segment, from the last
// point back to the first, which the modulo below reaches. A single point in an open path has no
// segments and draws nothing.
void TCanvas::StrokeDevicePath(const std::vector<TPoint>& points, bool closed)
{
    if (pen_->Style() == psClear || points.empty()) return;
    const size_t segments = closed ? points.size() : points.size() - 1;
    const TRasterSurface surface = Surface();
    const TPainter painter = MakePainter(surface);
    if (painter.Empty()) return;
    if (CosmeticPen()) {
        const TLineStyle style = LineStyle(TColorCodec(surface));
        // Shared by all segments, so the dash pattern runs on around corners instead of starting
        // again at each point.
        Int64 position = 0;
        for (size_t i = 0; i < segments; ++i) painter.Line(points[i], points[(i + 1) % points.size()], style, position);
        return;
    }
    // All segments are collected before painting, so that their overlaps at the joints are merged
    // and painted once.
    std::vector<TSpan> spans;
    for (size_t i = 0; i < segments; ++i)
        AppendWideSegment(points[i], points[(i + 1) % points.size()], PenWidth(), painter.Bounds(), spans);
    FillPenSpans(spans);
}

TRect TCanvas::ClipRect()
{
    TRect r;
    GetClipBox(r);
    return r;
}

TColor TCanvas::Pixels(Integer X, Integer Y)
{
    const TRasterSurface surface = Surface();
    const TPoint p = ToDevice(X, Y);
    // The visibility test must come before the read: it keeps coordinates outside the surface away
    // from the pixel memory. Clipped pixels also give CLR_INVALID.
    if (!MakePainter(surface).Visible(p.X, p.Y)) return CLR_INVALID;
    return TColorCodec(surface).Decode(raster::ReadRaw(surface, p.X, p.Y));
}

void TCanvas::SetPixels(Integer X, Integer Y, TColor Value)
{
    BeginDraw();
    const TRasterSurface surface = Surface();
    const TPoint p = ToDevice(X, Y);
    MakePainter(surface).Plot(p.X, p.Y, TInk{0, TColorCodec(surface).Encode(ColorToRGB(Value))});
    Changed();
}

// Starts a new dash sequence as well; successive LineTo calls continue the one in progress.
void TCanvas::MoveTo(Integer X, Integer Y)
{
    penPos_ = {X, Y};
    dashPosition_ = 0;
}

void TCanvas::LineTo(Integer X, Integer Y)
{
    BeginDraw();
    // The start has to be mapped before the pen position is overwritten. The position advances
    // even with a clear pen, and it is stored unmapped, so a later change of origin also moves the
    // start of the next line.
    const TPoint from = ToDevice(penPos_.X, penPos_.Y);
    const TPoint to = ToDevice(X, Y);
    penPos_ = {X, Y};
    if (pen_->Style() != psClear) {
        const TRasterSurface surface = Surface();
        const TPainter painter = MakePainter(surface);
        if (CosmeticPen()) {
            painter.Line(from, to, LineStyle(TColorCodec(surface)), dashPosition_);
        } else if (!painter.Empty()) {
            std::vector<TSpan> spans;
            AppendWideSegment(from, to, PenWidth(), painter.Bounds(), spans);
            FillPenSpans(spans);
        }
    }
    Changed();
}

void TCanvas::Polyline(std::span<const TPoint> Points)
{
    if (Points.size() < 2) return;
    BeginDraw();
    std::vector<TPoint> device;
    device.reserve(Points.size());
    for (const TPoint& p : Points) device.push_back(ToDevice(p.X, p.Y));
    StrokeDevicePath(device, false);
    Changed();
}

void TCanvas::Polygon(std::span<const TPoint> Points)
{
    if (Points.size() < 2) return;
    BeginDraw();
    std::vector<TPoint> device;
    std::vector<TPointF> corners;
    for (const TPoint& p : Points) {
        device.push_back(ToDevice(p.X, p.Y));
        corners.push_back(ToPointF(device.back()));
    }
    const int count = static_cast<int>(corners.size());
    // The interior goes first, so that the outline is drawn on top of the pixels they share.
    FillDeviceSpans(PolygonSpans(corners, {&count, 1}, false, MakePainter(Surface()).Bounds()), *brush_, true);
    StrokeDevicePath(device, true);
    Changed();
}

void TCanvas::PolyBezier(std::span<const TPoint> Points)
{
    // One start point plus three for each curve: 4, 7, 10 and so on. Other counts draw nothing and
    // raise no notification.
    if (Points.size() < 4 || (Points.size() - 1) % 3 != 0) return;
    BeginDraw();
    std::vector<TPoint> device{ToDevice(Points[0].X, Points[0].Y)};
    // Curves share points: the end of one, at i + 2, is the start of the next, at i - 1 of the
    // following round. FlattenBezier therefore finds its start point already in the list.
    for (size_t i = 1; i + 2 < Points.size(); i += 3) {
        const TPointF p0 = ToPointF(ToDevice(Points[i - 1].X, Points[i - 1].Y));
        const TPointF p1 = ToPointF(ToDevice(Points[i].X, Points[i].Y));
        const TPointF p2 = ToPointF(ToDevice(Points[i + 1].X, Points[i + 1].Y));
        const TPointF p3 = ToPointF(ToDevice(Points[i + 2].X, Points[i + 2].Y));
        FlattenBezier(p0, p1, p2, p3, 0, device);
    }
    StrokeDevicePath(device, false);
    Changed();
}

// Common path for rectangles, rounded rectangles and ellipses. Shape builds the rows of the
// outline for given bounds and is called for the outer edge of the pen and for its inner edge.
// Brush and pen then get separate pixels, so a raster operation is applied once to each.
template <class ShapeFunction>
void TCanvas::DrawShape(Integer X1, Integer Y1, Integer X2, Integer Y2, ShapeFunction Shape)
{
    BeginDraw();
    const TRect box = NormalizeRect(ToDevice(TRect{X1, Y1, X2, Y2}));
    const TRect visible = MakePainter(Surface()).Bounds();
    const Integer fromRow = visible.Top - 1;
    const Integer toRow = visible.Bottom + 1;
    std::vector<TSpan> fill;
    if (pen_->Style() == psClear) {
        // Without a pen the shape is one pixel smaller to the right and below: a box from 0 to 10
        // fills pixels 0 to 8, where a one-pixel pen would have reached pixel 9.
        AppendShapeSpans(Shape(TRect{box.Left, box.Top, box.Right - 1, box.Bottom - 1}, fromRow, toRow), nullptr, fill);
        FillDeviceSpans(fill, *brush_, true);
        Changed();
        return;
    }
    const Integer w = PenWidth();
    TRect outer = box;
    // Spreads the pen around the box edge, with the spare pixel of an even width going to the left
    // and top. For a box from 0 to 10, w = 3 gives -1 to 11 and w = 2 gives -1 to 10. A
    // psInsideFrame pen keeps the box as its outer edge and grows inwards.
    if (pen_->Style() != psInsideFrame)
        outer = {box.Left - w / 2, box.Top - w / 2, box.Right + (w - 1) / 2, box.Bottom + (w - 1) / 2};
    // Deflating by w - 1 leaves the innermost pixel of the pen; Interior takes that one off too.
    // With w = 1 nothing is deflated and Interior alone makes room for the outline.
    const TRowShape inner = Interior(Shape(Deflated(outer, w - 1), fromRow, toRow));
    AppendShapeSpans(inner, nullptr, fill);
    FillDeviceSpans(fill, *brush_, true);
    std::vector<TSpan> ring;
    AppendShapeSpans(Shape(outer, fromRow, toRow), &inner, ring);
    FillPenSpans(ring);
    Changed();
}

void TCanvas::Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    // The range test relies on the four dashed styles being consecutive in the enumeration. They
    // need a stroked path, because the ring that DrawShape paints has no dash position.
    const bool dashed = CosmeticPen() && pen_->Style() >= psDash && pen_->Style() <= psDashDotDot;
    if (!dashed) return DrawShape(X1, Y1, X2, Y2, RectShape);
    BeginDraw();
    const TRect box = NormalizeRect(ToDevice(TRect{X1, Y1, X2, Y2}));
    const TRect visible = MakePainter(Surface()).Bounds();
    std::vector<TSpan> fill;
    AppendShapeSpans(RectShape(Deflated(box, 1), visible.Top, visible.Bottom), nullptr, fill);
    FillDeviceSpans(fill, *brush_, true);
    if (!IsRectEmpty(box)) {
        // The right and bottom edges are exclusive, hence the - 1 on the corners. The fill above
        // was deflated by one and stays clear of this outline.
        StrokeDevicePath({{box.Left, box.Top},
                          {box.Right - 1, box.Top},
                          {box.Right - 1, box.Bottom - 1},
                          {box.Left, box.Bottom - 1}},
                         true);
    }
    Changed();
}

void TCanvas::RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3)
{
    const TRect box = NormalizeRect(ToDevice(TRect{X1, Y1, X2, Y2}));
    // Corners shrink and grow with the rectangle, so the pen's ring keeps its width around them.
    auto corner = [](Integer size, Integer boxSize, Integer boundsSize) {
        // For a corner of 20 on a box 100 wide and a pen of 5, the outer bounds are 104 wide and
        // get 24, the inner ones 96 wide and get 16. A corner smaller than the pen's inset becomes
        // 0, a square corner.
        return static_cast<Integer>(std::clamp<Int64>(Int64{size} - (Int64{boxSize} - boundsSize), 0, MaxCoordinate));
    };
    DrawShape(X1, Y1, X2, Y2, [&](const TRect& bounds, Integer fromRow, Integer toRow) {
        return RoundRectShape(bounds, corner(X3, box.Width(), bounds.Width()),
                              corner(Y3, box.Height(), bounds.Height()), fromRow, toRow);
    });
}

void TCanvas::Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2)
{
    DrawShape(X1, Y1, X2, Y2, EllipseShape);
}

void TCanvas::Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4)
{
    DrawArcShape(X1, Y1, X2, Y2, X3, Y3, X4, Y4, 0);
}

void TCanvas::Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4)
{
    DrawArcShape(X1, Y1, X2, Y2, X3, Y3, X4, Y4, 1);
}

void TCanvas::Chord(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4, Integer Y4)
{
    DrawArcShape(X1, Y1, X2, Y2, X3, Y3, X4, Y4, 2);
}

void TCanvas::DrawArcShape(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4,
                           Integer Y4, int kind)
{
    // The order must match the numbers 0, 1 and 2 passed by Arc, Pie and Chord.
    enum { KindArc, KindPie, KindChord };
    BeginDraw();
    const TRect box = NormalizeRect(ToDevice(TRect{X1, Y1, X2, Y2}));
    const TRect visible = MakePainter(Surface()).Bounds();
    // Leaves before the radii and angles are computed, but still reports the change that BeginDraw
    // announced.
    if (IsRectEmpty(box) || IsRectEmpty(visible)) return Changed();
    const Integer fromRow = visible.Top - 1;
    const Integer toRow = visible.Bottom + 1;

    // Angles about the centre of the outline's pixels, counter-clockwise with y pointing up.
    const double cx = (box.Left + box.Right - 1) / 2.0;
    const double cy = (box.Top + box.Bottom - 1) / 2.0;
    const double tau = 2 * std::numbers::pi;
    auto angle = [&](double x, double y) {
        const double a = std::atan2(cy - y, x - cx);
        return a < 0 ? a + tau : a;
    };
    const TPoint start = ToDevice(X3, Y3);
    const TPoint finish = ToDevice(X4, Y4);
    const double a0 = angle(start.X, start.Y);
    // The turn from start to finish, counter-clockwise. From the top to the right it is 0 - 90 +
    // 360 = 270 degrees. The added full turn is needed because fmod keeps the sign of its first
    // argument. Equal directions count as the whole ellipse, not as nothing.
    double sweep = std::fmod(angle(finish.X, finish.Y) - a0 + tau, tau);
    if (sweep == 0) sweep = tau;
    auto onArc = [&](Integer x, Integer y) { return std::fmod(angle(x, y) - a0 + tau, tau) <= sweep; };
    // Where the ray towards p meets the outline.
    const double rx = (box.Width() - 1) / 2.0;
    const double ry = (box.Height() - 1) / 2.0;
    auto onOutline = [&](TPoint p) {
        const double dx = p.X - cx;
        const double dy = p.Y - cy;
        // Scales the offset from the centre until it meets the ellipse. With centre 5 and radii 5,
        // the point (15, 5) has a distance of 2 radii, so the scale is 0.5 and the result (10, 5).
        // A flat ellipse or a point at the centre gives scale 0, hence the centre itself, and
        // avoids dividing by zero.
        const double scale = rx > 0 && ry > 0 && (dx != 0 || dy != 0) ? 1 / std::hypot(dx / rx, dy / ry) : 0;
        return TPoint{static_cast<Integer>(std::lround(cx + dx * scale)),
                      static_cast<Integer>(std::lround(cy + dy * scale))};
    };
    const TPoint p1 = onOutline(start);
    const TPoint p2 = onOutline(finish);
    auto inChord = [&](Integer x, Integer y) {
        // Negating the y differences makes y point up, as in the angles. An arc running
        // counter-clockwise from p1 to p2 lies to the right of that direction, where the cross
        // product is negative; zero keeps the pixels on the chord itself.
        const double ux = p2.X - p1.X, uy = -(p2.Y - p1.Y);
        const double vx = x - p1.X, vy = -(y - p1.Y);
        return ux * vy - uy * vx <= 0;
    };

    const bool penOn = pen_->Style() != psClear;
    const Integer w = penOn ? PenWidth() : 0;
    TRect outer = box;
    if (penOn && pen_->Style() != psInsideFrame)
        outer = {box.Left - w / 2, box.Top - w / 2, box.Right + (w - 1) / 2, box.Bottom + (w - 1) / 2};
    const TRowShape inner = penOn ? Interior(EllipseShape(Deflated(outer, w - 1), fromRow, toRow))
                                  : EllipseShape({box.Left, box.Top, box.Right - 1, box.Bottom - 1}, fromRow, toRow);
    if (kind != KindArc) {
        std::vector<TSpan> area;
        AppendShapeSpans(inner, nullptr, area);
        // Clipping first spares the filter a test for each hidden pixel, which for a pie means an
        // arc tangent.
        ClipSpans(area, visible);
        if (kind == KindPie)
            FillDeviceSpans(FilterSpans(area, onArc), *brush_, true);
        else
            FillDeviceSpans(FilterSpans(area, inChord), *brush_, true);
    }
    if (penOn) {
        std::vector<TSpan> ring;
        AppendShapeSpans(EllipseShape(outer, fromRow, toRow), &inner, ring);
        ClipSpans(ring, visible);
        ring = FilterSpans(ring, onArc);
        FillPenSpans(ring);
        // The straight edges are strokes of their own, added after the curved part. They use the
        // rounded centre, as a path has whole pixels.
        const TPoint centre{static_cast<Integer>(std::lround(cx)), static_cast<Integer>(std::lround(cy))};
        if (kind == KindPie) StrokeDevicePath({p1, centre, p2}, false);
        if (kind == KindChord) StrokeDevicePath({p1, p2}, false);
    }
    Changed();
}

// Uses the canvas's own brush and, like the overload below, ignores the pen and its mode.
void TCanvas::FillRect(const TRect& Rect)
{
    FillRect(Rect, *brush_);
}

void TCanvas::FillRect(const TRect& Rect, const TBrush& ABrush)
{
    BeginDraw();
    const TRect visible = MakePainter(Surface()).Bounds();
    std::vector<TSpan> spans;
    AppendShapeSpans(RectShape(ToDevice(Rect), visible.Top, visible.Bottom), nullptr, spans);
    FillDeviceSpans(spans, ABrush, false);
    Changed();
}

void TCanvas::FrameRect(const TRect& Rect)
{
    BeginDraw();
    const TRect box = ToDevice(Rect);
    if (!IsRectEmpty(box)) {
        const TRect visible = MakePainter(Surface()).Bounds();
        // The one-pixel frame is the box with its deflated copy cut out, and it is painted with
        // the brush.
        const TRowShape inside = RectShape(Deflated(box, 1), visible.Top, visible.Bottom);
        std::vector<TSpan> spans;
        AppendShapeSpans(RectShape(box, visible.Top, visible.Bottom), &inside, spans);
        FillDeviceSpans(spans, *brush_, false);
    }
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& Rect)
{
    BeginDraw();
    const TRect box = ToDevice(Rect);
    const TRasterSurface surface = Surface();
    const TPainter painter = MakePainter(surface);
    const TInk invert{~0u, ~0u};
    auto dot = [&](Integer x, Integer y) {
        // The parity depends on device coordinates, not on the rectangle's corner, so a second
        // call with the same rectangle, origin and clip hits the same pixels and removes the
        // frame.
        if (((x + y) & 1) == 0) painter.Plot(x, y, invert);
    };
    if (!IsRectEmpty(box)) {
        // Only the part of the outline that can be visible.
        const TRect& visible = painter.Bounds();
        for (Integer x = std::max(box.Left, visible.Left); x < std::min(box.Right, visible.Right); ++x) {
            dot(x, box.Top);
            // In a box one row high both edges are the same row; inverting it twice would make it
            // vanish. The column loop guards against the same case, and it leaves out the first
            // and last rows so that corners are not inverted again.
            if (box.Bottom - 1 > box.Top) dot(x, box.Bottom - 1);
        }
        for (Integer y = std::max(box.Top + 1, visible.Top); y < std::min(box.Bottom - 1, visible.Bottom); ++y) {
            dot(box.Left, y);
            if (box.Right - 1 > box.Left) dot(box.Right - 1, y);
        }
    }
    Changed();
}

void TCanvas::InvertRect(const TRect& Rect)
{
    BeginDraw();
    const TRasterSurface surface = Surface();
    const TPainter painter = MakePainter(surface);
    std::vector<TSpan> spans;
    AppendShapeSpans(RectShape(ToDevice(Rect), painter.Bounds().Top, painter.Bounds().Bottom), nullptr, spans);
    // pmNot depends on the destination alone, so the pattern colour is irrelevant.
    painter.FillSpans(spans, TPattern(0), TRop2(pmNot));
    Changed();
}

void TCanvas::FloodFill(Integer X, Integer Y, TColor Color, TFillStyle FillStyle)
{
    BeginDraw();
    const TRasterSurface surface = Surface();
    const TPainter painter = MakePainter(surface);
    const TPoint seed = ToDevice(X, Y);
    // Compared in the surface's own encoding, so Color matches pixels it would be stored as, even
    // at a lower colour depth.
    const uint32_t target = TColorCodec(surface).Encode(ColorToRGB(Color));
    std::vector<bool> done(static_cast<size_t>(surface.Width) * std::max(0, surface.Height));
    auto fills = [&](Integer x, Integer y) {
        // Visible has to be tested first: the scans step outside the surface, and the index into
        // done is valid just for coordinates on it.
        if (!painter.Visible(x, y) || done[static_cast<size_t>(y) * surface.Width + x]) return false;
        // With fsSurface the area consists of pixels in the given colour; otherwise it is
        // everything up to pixels of that colour.
        return (raster::ReadRaw(surface, x, y) == target) == (FillStyle == fsSurface);
    };
    std::vector<TSpan> spans;
    std::vector<TPoint> seeds{seed};
    while (!seeds.empty()) {
        const TPoint p = seeds.back();
        seeds.pop_back();
        // A pixel can be queued from several rows; those filled in the meantime are dropped here.
        if (!fills(p.X, p.Y)) continue;
        Integer left = p.X;
        Integer right = p.X + 1;
        while (fills(left - 1, p.Y)) --left;
        while (fills(right, p.Y)) ++right;
        std::fill_n(done.begin() + static_cast<Int64>(p.Y) * surface.Width + left, right - left, true);
        spans.push_back({p.Y, left, right});
        for (const Integer y : {p.Y - 1, p.Y + 1}) {
            bool inRun = false;
            for (Integer x = left; x < right; ++x) {
                const bool f = fills(x, y);
                // Queues the first pixel of each fillable run. If the run spans x = 2 to 6 and the
                // row above is fillable at 2, 3, 5 and 6, the seeds are 2 and 5; the scan from
                // each finds the rest.
                if (f && !inRun) seeds.push_back({x, y});
                inRun = f;
            }
        }
    }
    // Painting waits until the search is over, because the search reads the surface and the new
    // pixels would mislead it.
    FillDeviceSpans(spans, *brush_, false);
    Changed();
}

void TCanvas::Draw(Integer X, Integer Y, TGraphic* Graphic)
{
    if (Graphic && !Graphic->Empty()) Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic)
{
    if (Graphic && !Graphic->Empty()) Graphic->Draw(this, Rect);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source)
{
    StretchBlt(Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas, Source.Left, Source.Top, Source.Width(),
               Source.Height(), static_cast<Cardinal>(copyMode_));
}

TColor TCanvas::SetTextColor(TColor Color)
{
    // Settles a pending font change first; otherwise the next RequireState would replace the
    // colour set here with the font's.
    RequireState();
    return std::exchange(textColor_, Color);
}

TColor TCanvas::SetBkColor(TColor Color)
{
    RequireState();
    return std::exchange(bkColor_, Color);
}

int TCanvas::SetBkMode(int Mode)
{
    RequireState();
    // An unknown mode is refused with 0 and changes nothing; success returns the previous mode.
    if (Mode != TRANSPARENT && Mode != OPAQUE) return 0;
    return std::exchange(bkMode_, Mode);
}

int TCanvas::SetClip(std::optional<TRegion> clip)
{
    clip_ = std::move(clip);
    // Without a clip region the whole surface is drawable, which is reported as a simple region.
    return clip_ ? clip_->Kind() : SIMPLEREGION;
}

int TCanvas::SelectClipRgn(const TRegion* Region)
{
    return SetClip(Region ? std::optional<TRegion>(*Region) : std::nullopt);
}

int TCanvas::ExtSelectClipRgn(const TRegion* Region, int Mode)
{
    // Handled before the range check, since RGN_COPY lies outside it and is the one mode that
    // accepts a null region, which removes the clip.
    if (Mode == RGN_COPY) return SelectClipRgn(Region);
    if (!Region || Mode < RGN_AND || Mode > RGN_DIFF) return RGN_ERROR;
    // With no clip set, the surface rectangle stands in as the left operand, so RGN_DIFF has
    // something to cut from. The region is taken in device coordinates and is not shifted by the
    // origins.
    return SetClip(TRegion::Combine(clip_ ? *clip_ : TRegion(SurfaceRect()), *Region, Mode));
}

int TCanvas::GetClipRgn(TRegion& Region) const
{
    // Region stays untouched when there is no clip.
    if (!clip_) return 0;
    Region = *clip_;
    return 1;
}

int TCanvas::ClipWithRect(Integer Left, Integer Top, Integer Right, Integer Bottom, int mode)
{
    // Unlike the region functions this takes logical coordinates. They are mapped now, so a later
    // change of origin does not move the clip.
    const TRegion rect(NormalizeRect(ToDevice(TRect{Left, Top, Right, Bottom})));
    return SetClip(TRegion::Combine(clip_ ? *clip_ : TRegion(SurfaceRect()), rect, mode));
}

int TCanvas::IntersectClipRect(Integer Left, Integer Top, Integer Right, Integer Bottom)
{
    return ClipWithRect(Left, Top, Right, Bottom, RGN_AND);
}

int TCanvas::ExcludeClipRect(Integer Left, Integer Top, Integer Right, Integer Bottom)
{
    return ClipWithRect(Left, Top, Right, Bottom, RGN_DIFF);
}

int TCanvas::GetClipBox(TRect& Rect)
{
    TRect box = SurfaceRect();
    if (clip_) IntersectRect(box, box, clip_->Box());
    Rect = ToLogical(box);
    // Tested separately from the clip's kind, because a region that is not empty can still lie
    // wholly off the surface.
    if (IsRectEmpty(box)) return NULLREGION;
    return clip_ ? clip_->Kind() : SIMPLEREGION;
}

// Returns the new depth of the stack as the level for RestoreDC, starting at 1. Pen, brush and
// font are not part of the saved state. The order of the values must follow the members of the
// state structure.
int TCanvas::SaveDC()
{
    saved_.push_back({clip_, windowOrg_, viewportOrg_, penPos_, textColor_, bkColor_, bkMode_, textAlign_, charExtra_});
    return static_cast<int>(saved_.size());
}

bool TCanvas::RestoreDC(int SavedDC)
{
    // A negative level counts back from the newest: with three saved states, -1 means 3 and -3
    // means 1.
    const int level = SavedDC < 0 ? static_cast<int>(saved_.size()) + 1 + SavedDC : SavedDC;
    if (level < 1 || level > static_cast<int>(saved_.size())) return false;
    // Copied because the resize below discards this entry together with all newer ones; restoring
    // level 2 of 3 leaves one saved state.
    const TDCState state = saved_[level - 1];
    saved_.resize(level - 1);
    clip_ = state.Clip;
    windowOrg_ = state.WindowOrg;
    viewportOrg_ = state.ViewportOrg;
    penPos_ = state.PenPos;
    textColor_ = state.TextColor;
    bkColor_ = state.BkColor;
    bkMode_ = state.BkMode;
    textAlign_ = state.TextAlign;
    charExtra_ = state.CharExtra;
    return true;
}

bool TCanvas::SetWindowOrgEx(Integer X, Integer Y, TPoint* Old)
{
    // Old is optional and receives the origin in force before this call.
    if (Old) *Old = windowOrg_;
    windowOrg_ = {X, Y};
    return true;
}

bool TCanvas::SetViewportOrgEx(Integer X, Integer Y, TPoint* Old)
{
    if (Old) *Old = viewportOrg_;
    viewportOrg_ = {X, Y};
    return true;
}
