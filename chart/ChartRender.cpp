// Drawing the display list, the grid and the text labels onto the data picture.

#include "chart/PlotChart.h"

#include <cmath>
#include <numbers>

namespace {

// The limit is the one ClipToGdiRange clamps to, so an end point cut by ClipSegment is not moved
// again when Rounded clamps it.
constexpr long double Band = GdiRangeLimit;

// Cuts the segment a-b to the device band; false when nothing of it lies inside.
bool ClipSegment(long double& ax, long double& ay, long double& bx, long double& by)
{
    // A point of the segment is a + t * (b - a), and t0..t1 is the part still inside after each
    // edge is tested. With a band of 100, a segment from x = -300 to 100 on y = 0 gets t = 200 /
    // 400 = 0.5 at the left edge and so starts at x = -100.
    long double t0 = 0, t1 = 1;
    const long double dx = bx - ax, dy = by - ay;
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {ax + Band, Band - ax, ay + Band, Band - ay};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it is either wholly outside it or not cut by
        // it, and dividing would fail. A segment of zero length takes this path for all four edges
        // and is kept when its point lies inside.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const long double t = q[i] / p[i];
        // A negative p means the segment enters the band across this edge and raises the start; a
        // positive one means it leaves and lowers the end.
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    // The new start is held back in x0 and y0, because the new end is still worked out from the
    // old ax and ay.
    const long double x0 = ax + t0 * dx, y0 = ay + t0 * dy;
    bx = ax + t1 * dx;
    by = ay + t1 * dy;
    ax = x0;
    ay = y0;
    return true;
}

// NaN comes out as 0 and an infinite value at the edge of the band, so the result alone does not
// tell whether the input was usable.
TPoint Rounded(long double x, long double y)
{
    Integer px = RoundClamped(x), py = RoundClamped(y);
    ClipToGdiRange(px, py);
    return {px, py};
}

TPoint Shifted(TPoint p, TPoint by) { return {p.X + by.X, p.Y + by.Y}; }

// The head of an arrow whose tip is B, Size pixels long: two lines, or a filled triangle.
void DrawArrowHead(TCanvas* canvas, TPoint a, TPoint b, Integer size, bool noFill)
{
    const double pi = std::numbers::pi;
    // The angle runs clockwise from straight up. An arrow pointing right gets atan(0) + pi / 2,
    // and with Size 10 its barbs end at (b.X - 9, b.Y - 3) and (b.X - 9, b.Y + 3). Vertical arrows
    // are handled apart because the slope would divide by zero.
    const double angle = a.X == b.X ? (b.Y - a.Y < 1 ? 2 * pi : pi)
                                    : std::atan(double(b.Y - a.Y) / (b.X - a.X)) + (b.X < a.X ? 3 * pi / 2 : pi / 2);
    const double spread = 20 * pi / 180;
    auto head = [&](double s) {
        return TPoint{b.X - RoundClamped(std::sin(angle + s) * size), b.Y + RoundClamped(std::cos(angle + s) * size)};
    };
    const TPoint tri[] = {b, head(spread), head(-spread)};
    if (noFill) {
        for (const TPoint& h : {tri[1], tri[2]}) {
            canvas->MoveTo(b.X, b.Y);
            canvas->LineTo(h.X, h.Y);
        }
        return;
    }
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Polygon(tri);
}

// The extra 1 is there because the right and bottom edges of a rectangle do not belong to it.
void Touch(TRect& dirty, TPoint p, Integer margin)
{
    UnionRect(dirty, dirty, Rect(p.X - margin, p.Y - margin, p.X + margin + 1, p.Y + margin + 1));
}

}  // namespace

// Draws the buffered points that are not on the canvas yet; Drawn counts those that are. With Keep
// the points stay, so that a later pass can extend the same polyline; without it the next line-to
// starts a new buffer.
void TCustomPlotChart::FlushPolyline(TCanvas* Canvas, TRenderState& State, bool Keep)
{
    const size_t n = State.Buffer.size();
    if (n >= 2 && State.Drawn < n) {
        // Starting one point early joins the new part to the old. With 5 of 8 points drawn, the
        // call passes the points from index 4 on.
        const size_t from = State.Drawn == 0 ? 0 : State.Drawn - 1;
        Canvas->Polyline(std::span<const TPoint>(State.Buffer.data() + from, n - from));
        State.Drawn = n;
    }
    if (n > 0) {
        // RenderLineTo compares with PenPos once the buffer is empty, and relative items read the
        // canvas position, so both must stand at the end of the polyline.
        State.PenPos = State.Buffer.back();
        Canvas->MoveTo(State.PenPos.X, State.PenPos.Y);
    }
    if (!Keep) {
        State.Buffer.clear();
        State.Drawn = 0;
    }
}

// Draws the items from State.Next on and leaves State ready for another call, which then draws
// only what was added since. A full redraw needs a State whose Next is 0.
void TCustomPlotChart::RenderItems(TCanvas* Canvas, Integer OffsetX, Integer OffsetY, bool Monochrome,
                                   TRenderState& State)
{
    // A handler may change these colours, so they are read before the call and put back after it.
    const TColor brush = Canvas->Brush()->Color(), pen = Canvas->Pen()->Color();
    if (OnBeforeRenderData) OnBeforeRenderData(this, Canvas, margins_.Top - OffsetY, margins_.Left - OffsetX);
    Canvas->Brush()->SetColor(brush);
    Canvas->Pen()->SetColor(pen);
    if (State.Next == 0) {
        if (gridStyle_ != gsNone) DrawGrid(Canvas, OffsetX, OffsetY);
        State.PenWidth = lineWidth_;
        // PenPos is in canvas pixels, LastX and LastY are in control pixels, yet they name the
        // same corner: margins_.Left plus the shift OffsetX - margins_.Left is OffsetX.
        State.PenPos = {OffsetX, OffsetY};
        State.LastX = margins_.Left;
        State.LastY = margins_.Top;
        State.PenColor = State.BrushColor = State.FontColor = chartColor_;
        State.PenStyle = psSolid;
    }
    // The canvas is brought in line with State before the first item. UseItemPen skips its work
    // when an item matches State, so a canvas that differed would draw in the wrong colours.
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Pen()->SetWidth(State.PenWidth);
    Canvas->Pen()->SetColor(State.PenColor);
    Canvas->Pen()->SetStyle(State.PenStyle);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(State.BrushColor);
    Canvas->SetTextAlign(0);
    Canvas->MoveTo(State.PenPos.X, State.PenPos.Y);
    const Integer count = Count();
    // Hidden items are passed over but still counted in Next, so showing their class or layer
    // again takes a pass from item 0. They leave the path's last point as it was.
    for (; State.Next < count; ++State.Next) {
        const TDisplayItem item = Items(State.Next);
        if (!ClassVisible(item.ItemClass) || !LayerVisible(item.Layer)) continue;
        RenderItem(Canvas, item, OffsetX, OffsetY, Monochrome, State);
    }
    // The buffer is kept so that line-to items added later carry on from the last point. Drawing
    // it now also puts it beneath the labels and the handler's output.
    FlushPolyline(Canvas, State, true);
    // The handler draws over the labels, so they join the data picture; otherwise they are composed.
    State.Labelled = bool(OnDataRendered);
    if (!State.Labelled) return;
    // State.PenWidth keeps the width of the last item; the next pass sets it on the canvas again.
    Canvas->Pen()->SetWidth(1);
    DrawTextLabels(Canvas, OffsetX, OffsetY);
    OnDataRendered(this, Canvas, margins_.Top - OffsetY, margins_.Left - OffsetX);
}

// Switches pen and fill colour for an item. Buffered points belong to the old pen and must be
// drawn before it changes. The line width is not compared here, as RenderItem deals with it first.
void TCustomPlotChart::UseItemPen(TCanvas* Canvas, TRenderState& State, const TItemPen& Pen, bool Always)
{
    if (!Always && Pen.Color == State.PenColor && Pen.Style == State.PenStyle && Pen.Fill == State.BrushColor) return;
    FlushPolyline(Canvas, State, false);
    State.PenColor = Pen.Color;
    State.PenStyle = Pen.Style;
    State.BrushColor = Pen.Fill;
    Canvas->Pen()->SetColor(Pen.Color);
    Canvas->Pen()->SetStyle(Pen.Style);
    Canvas->Brush()->SetColor(Pen.Fill);
}

void TCustomPlotChart::RenderItem(TCanvas* Canvas, const TDisplayItem& Item, Integer OffsetX, Integer OffsetY,
                                  bool Monochrome, TRenderState& State)
{
    // The style is capped before the cast, so a larger byte becomes psInsideFrame. Monochrome
    // replaces the pen and fill colours here, but not the frame colours of a bar.
    const TItemPen pen{Monochrome ? clBlack : Item.Color, static_cast<TPenStyle>(std::min<Byte>(Item.PenStyle, psInsideFrame)),
                       Monochrome ? 12632256 : Item.FillColor};
    // Turns control pixels into canvas pixels: with a left margin of 40 and OffsetX 0 the shift is
    // -40, and pixel 100 lands on 60.
    const TPoint shift{OffsetX - margins_.Left, OffsetY - margins_.Top};
    if (Item.LineWidth != State.PenWidth) {
        FlushPolyline(Canvas, State, false);
        State.PenWidth = Item.LineWidth;
        Canvas->Pen()->SetWidth(Item.LineWidth);
    }
    const TLayer& layer = layers_[ClampLayer(Item.Layer) - 1];
    const long double x = PixelX(layer, Item.X), y = PixelY(layer, Item.Y);
    const bool finite = std::isfinite(x) && std::isfinite(y);
    // Line-to items leave before the flush below, so that a run of them gathers in one polyline.
    // Any other kind first draws what is buffered, which keeps the items in list order.
    if (Item.Kind == dkLineTo) return RenderLineTo(Canvas, State, x, y, shift, pen);
    FlushPolyline(Canvas, State, false);
    if (Item.Kind == dkMoveTo) {
        State.PathOpen = finite;
        if (!finite) return;
        // The exact position is kept, neither rounded nor clamped, so that the next segment is cut
        // along its true direction.
        State.LastX = x;
        State.LastY = y;
        State.PenPos = Shifted(Rounded(x, y), shift);
        Canvas->MoveTo(State.PenPos.X, State.PenPos.Y);
        return;
    }
    // Every other kind draws at once; an incremental pass shows the whole data picture for it.
    UnionRect(State.Dirty, State.Dirty, Rect(0, 0, dataBitmap_.Width(), dataBitmap_.Height()));
    // Relative items hold pixel distances in X and Y, so whether their mapped position is finite
    // does not matter.
    if (finite || Item.Kind == dkMoveRel || Item.Kind == dkLineRel) RenderShape(Canvas, State, Item, x, y, shift, pen);
}

// A line-to item: the segment from the last point, cut to the device band, joins the buffered polyline.
void TCustomPlotChart::RenderLineTo(TCanvas* Canvas, TRenderState& State, long double X, long double Y, TPoint Shift,
                                    const TItemPen& Pen)
{
    if (!std::isfinite(X) || !std::isfinite(Y)) {
        State.PathOpen = false;  // the next point starts a new path
        return;
    }
    // On a closed path the segment shrinks to the new point, which then starts the next polyline.
    long double ax = State.PathOpen ? State.LastX : X, ay = State.PathOpen ? State.LastY : Y, bx = X, by = Y;
    // The uncut point is stored before clipping, even if nothing of this segment shows, so the
    // next segment comes back into the band at the right place.
    State.LastX = X;
    State.LastY = Y;
    State.PathOpen = true;
    if (!ClipSegment(ax, ay, bx, by)) return;
    const TPoint a = Shifted(Rounded(ax, ay), Shift), b = Shifted(Rounded(bx, by), Shift);
    // This must come before the current position is read, since a change of pen empties the buffer
    // and moves PenPos.
    UseItemPen(Canvas, State, Pen, false);
    const TPoint current = State.Buffer.empty() ? State.PenPos : State.Buffer.back();
    // The start differs from the current position after a cut at the band or a gap in the path.
    // The polyline cannot go on across that jump, so it ends here and a new one begins.
    if (a != current) {
        FlushPolyline(Canvas, State, false);
        State.PenPos = a;
        Canvas->MoveTo(a.X, a.Y);
    }
    if (State.Buffer.empty()) State.Buffer.push_back(State.PenPos);
    State.Buffer.push_back(b);
    // With pen width 3 the margin is 5 pixels. The union of the rectangles around both ends also
    // covers the line between them.
    const Integer margin = State.PenWidth + 2;
    Touch(State.Dirty, a, margin);
    Touch(State.Dirty, b, margin);
    // Limits the length of one polyline. The last point is put back as already drawn, so the next
    // one makes a buffer of two with Drawn at 1 and the line goes on without a gap.
    if (State.Buffer.size() >= 200) {
        FlushPolyline(Canvas, State, false);
        State.Buffer.push_back(b);
        State.Drawn = 1;
    }
}

void TCustomPlotChart::RenderShape(TCanvas* Canvas, TRenderState& State, const TDisplayItem& Item, long double X,
                                   long double Y, TPoint Shift, const TItemPen& Pen)
{
    const TLayer& layer = layers_[ClampLayer(Item.Layer) - 1];
    const TPoint p = Shifted(Rounded(X, Y), Shift);
    // Lines, bars and plain rectangles take X2 and Y2 as a second world point. Ellipses use them
    // as half axes in world units, dkRectPix and dkTextRel as pixel distances, so those kinds
    // ignore this result.
    const long double x2 = PixelX(layer, Item.X2), y2 = PixelY(layer, Item.Y2);
    switch (Item.Kind) {
        case dkLine:
        case dkArrow: {
            UseItemPen(Canvas, State, Pen, false);
            long double ax = X, ay = Y, bx = x2, by = y2;
            if (!std::isfinite(x2) || !std::isfinite(y2) || !ClipSegment(ax, ay, bx, by)) return;
            const TPoint a = Shifted(Rounded(ax, ay), Shift), b = Shifted(Rounded(bx, by), Shift);
            // A line of no length would leave no mark, because LineTo does not paint its end
            // pixel.
            if (a == b) return Canvas->SetPixels(a.X, a.Y, Pen.Color);
            Canvas->MoveTo(a.X, a.Y);
            Canvas->LineTo(b.X, b.Y);
            // The head sits at b after cutting, so an arrow that leaves the band shows it at the
            // band's edge.
            if (Item.Kind == dkArrow && Item.Size >= 1) DrawArrowHead(Canvas, a, b, Item.Size, Item.NoFill);
            return;
        }
        case dkRect:
        case dkEllipse:
        case dkRectPix:
        case dkBar: {
            UseItemPen(Canvas, State, Pen, false);
            TPoint a = p, b = Shifted(Rounded(x2, y2), Shift);
            if (Item.Kind == dkEllipse) {
                // The corners are mapped, not the radii, so the scale of each axis applies: X = 10
                // with X2 = 3 spans the world range 7 to 13.
                a = Shifted(Rounded(PixelX(layer, Item.X - Item.X2), PixelY(layer, Item.Y + Item.Y2)), Shift);
                b = Shifted(Rounded(PixelX(layer, Item.X + Item.X2), PixelY(layer, Item.Y - Item.Y2)), Shift);
            } else if (Item.Kind == dkRectPix) {
                // Half sizes in pixels keep the rectangle the same size at any scale.
                const Integer hx = RoundClamped(Item.X2), hy = RoundClamped(Item.Y2);
                a = {p.X - hx, p.Y - hy};
                b = {p.X + hx, p.Y + hy};
            }
            if (a == b) return Canvas->SetPixels(a.X, a.Y, Pen.Color);
            // The mapped corners can come in either order, for example on a reversed axis.
            const TRect r = NormalizeRect(Rect(a.X, a.Y, b.X, b.Y));
            // Bars leave before NoFill is looked at and are filled with the solid brush.
            if (Item.Kind == dkBar) return DrawBar(Canvas, Item, r, Pen.Fill, State);
            Canvas->Brush()->SetStyle(Item.NoFill ? bsClear : bsSolid);
            if (Item.Kind == dkEllipse) Canvas->Ellipse(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
            else Canvas->Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
            // State does not track the brush style, so each shape that changes it has to return it
            // to solid.
            Canvas->Brush()->SetStyle(bsSolid);
            return;
        }
        case dkBar3D:
            UseItemPen(Canvas, State, Pen, false);
            return DrawBar3D(Canvas, Item, p, Shifted(Rounded(x2, y2), Shift), Pen.Color, State);
        case dkText:
        case dkTextRel: return DrawItemText(Canvas, State, Item, p, Pen.Color);
        case dkMoveRel:
        case dkLineRel: {
            // RenderItem has flushed the buffer, so after a polyline this is its last point;
            // otherwise it is where the last drawing left the pen.
            const TPoint pos = Canvas->PenPos();
            const TPoint target{pos.X + RoundClamped(Item.X), pos.Y + RoundClamped(Item.Y)};
            State.PenPos = target;
            // the next line-to starts here
            State.LastX = target.X - Shift.X;
            State.LastY = target.Y - Shift.Y;
            State.PathOpen = true;
            if (Item.Kind == dkMoveRel) return Canvas->MoveTo(target.X, target.Y);
            UseItemPen(Canvas, State, Pen, true);
            Canvas->LineTo(target.X, target.Y);
            // LineTo stops short of its end pixel, so that pixel is set by itself.
            Canvas->SetPixels(target.X, target.Y, Pen.Color);
            return;
        }
        case dkMark:
            UseItemPen(Canvas, State, Pen, false);
            // A mark keeps its type in Align.
            return DrawMark(Canvas, Item.Align, p.X, p.Y);
        default: return;
    }
}

// Centres the text vertically on P; Align 0 starts it there, 1 ends it there and 2 centres it. A
// text 30 wide and 12 high at (100, 50) has its top at 44 and its left edge at 100, 70 or 85.
void TCustomPlotChart::DrawItemText(TCanvas* Canvas, TRenderState& State, const TDisplayItem& Item, TPoint P,
                                    TColor Color)
{
    const AnsiString text(Item.Text.data());
    Canvas->Font()->SetColor(Color);
    Canvas->Font()->SetStyle(textFontStyle_);
    Canvas->Font()->SetSize(Item.Size);
    Canvas->Brush()->SetColor(textBkColor_);
    Canvas->Brush()->SetStyle(textBkStyle_ == tbSolid ? bsSolid : bsClear);
    if (Item.Kind == dkTextRel) P = {P.X + RoundClamped(Item.X2), P.Y + RoundClamped(Item.Y2)};
    // The size depends on the font, so the font has to be set before this.
    const TSize size = Canvas->TextExtent(text);
    P.Y -= size.cy / 2;
    if (Item.Align == 1) P.X -= size.cx;
    if (Item.Align == 2) P.X -= size.cx / 2;
    Canvas->TextOut(P.X, P.Y, text);
    Canvas->Brush()->SetStyle(bsSolid);
    // The background colour went onto the canvas without State knowing, so the item fill is put
    // back to keep the two equal.
    Canvas->Brush()->SetColor(State.BrushColor);
}

void TCustomPlotChart::DrawBar3D(TCanvas* Canvas, const TDisplayItem& Item, TPoint A, TPoint B, TColor PenColor,
                                 TRenderState& State)
{
    State.PenColor = PenColor;
    Canvas->Pen()->SetColor(PenColor);
    Canvas->Brush()->SetStyle(Item.NoFill ? bsClear : bsSolid);
    Integer x1 = std::min(A.X, B.X), x2 = std::max(A.X, B.X);
    const Integer y1 = std::min(A.Y, B.Y), y2 = std::max(A.Y, B.Y);
    const double angle = Item.Size * std::numbers::pi / 180;
    // Size is the angle in degrees and Depth the length of the receding edges. Depth 20 at 30
    // degrees gives ddx = 17 and ddy = -10, which is up on the screen.
    const Integer ddx = RoundClamped(std::cos(angle) * Item.Depth), ddy = -RoundClamped(std::sin(angle) * Item.Depth);
    // Beyond 90 degrees the depth runs to the left, so the side face has to stand on the left
    // edge.
    if (Item.Size > 90) std::swap(x1, x2);
    const TPoint top[] = {{x1, y1}, {x1 + ddx, y1 + ddy}, {x2 + ddx, y1 + ddy}, {x2, y1}};
    const TPoint side[] = {{x2, y1}, {x2 + ddx, y1 + ddy}, {x2 + ddx, y2 + ddy}, {x2, y2}};
    Canvas->Polygon(top);
    Canvas->Polygon(side);
    // The front is drawn last, over the other faces; min and max undo the swap above.
    Canvas->Rectangle(std::min(x1, x2), y1, std::max(x1, x2) + 1, y2 + 1);
    Canvas->Brush()->SetStyle(bsSolid);
}

// A rectangle filled and outlined in the fill colour, then framed: styles 2 and 4 draw FrameColor1 along the
// left and top edges and FrameColor2 along the others, 3 and 5 the other way round; 4 and 5 are two wide.
void TCustomPlotChart::DrawBar(TCanvas* Canvas, const TDisplayItem& Item, const TRect& R, TColor Fill,
                               TRenderState& State)
{
    Canvas->Pen()->SetColor(Fill);
    Canvas->Rectangle(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
    const bool swap = Item.FrameStyle == 3 || Item.FrameStyle == 5;
    const TColor topLeft = swap ? Item.FrameColor2 : Item.FrameColor1;
    const TColor bottomRight = swap ? Item.FrameColor1 : Item.FrameColor2;
    // Styles outside 2 to 5 get no frame lines, only the outline in the fill colour.
    const Integer lines = Item.FrameStyle >= 2 && Item.FrameStyle <= 5 ? (Item.FrameStyle >= 4 ? 2 : 1) : 0;
    for (Integer i = 0; i < lines; ++i) {
        Canvas->Pen()->SetColor(topLeft);
        // Each round is one closed loop from the bottom left corner, and the second lies one pixel
        // further in.
        Canvas->MoveTo(R.Left + i, R.Bottom - i);
        Canvas->LineTo(R.Left + i, R.Top + i);
        Canvas->LineTo(R.Right - i, R.Top + i);
        Canvas->Pen()->SetColor(bottomRight);
        Canvas->LineTo(R.Right - i, R.Bottom - i);
        Canvas->LineTo(R.Left + i, R.Bottom - i);
    }
    // The pen was changed behind UseItemPen, so State must learn the last colour, or the next item
    // could skip setting its own.
    State.PenColor = lines > 0 ? bottomRight : Fill;
    Canvas->Pen()->SetColor(State.PenColor);
}
