// Drawing the display list, the grid and the text labels onto the data picture.

#include "chart/PlotChart.h"

#include <cmath>
#include <numbers>

namespace {

constexpr long double Band = GdiRangeLimit;

// Cuts the segment a-b to the device band; false when nothing of it lies inside.
bool ClipSegment(long double& ax, long double& ay, long double& bx, long double& by)
{
    long double t0 = 0, t1 = 1;
    const long double dx = bx - ax, dy = by - ay;
    const long double p[4] = {-dx, dx, -dy, dy};
    const long double q[4] = {ax + Band, Band - ax, ay + Band, Band - ay};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const long double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    const long double x0 = ax + t0 * dx, y0 = ay + t0 * dy;
    bx = ax + t1 * dx;
    by = ay + t1 * dy;
    ax = x0;
    ay = y0;
    return true;
}

TPoint Rounded(long double x, long double y)
{
    Integer px = RoundClamped(x), py = RoundClamped(y);
    ClipToGdiRange(px, py);
    return {px, py};
}

void Touch(TRect& dirty, TPoint p, Integer margin)
{
    UnionRect(dirty, dirty, Rect(p.X - margin, p.Y - margin, p.X + margin + 1, p.Y + margin + 1));
}

}  // namespace

void TCustomPlotChart::FlushPolyline(TCanvas* Canvas, TRenderState& State, bool Keep)
{
    const size_t n = State.Buffer.size();
    if (n >= 2 && State.Drawn < n) {
        const size_t from = State.Drawn == 0 ? 0 : State.Drawn - 1;
        Canvas->Polyline(std::span<const TPoint>(State.Buffer.data() + from, n - from));
        State.Drawn = n;
    }
    if (n > 0) {
        State.PenPos = State.Buffer.back();
        Canvas->MoveTo(State.PenPos.X, State.PenPos.Y);
    }
    if (!Keep) {
        State.Buffer.clear();
        State.Drawn = 0;
    }
}

void TCustomPlotChart::RenderItems(TCanvas* Canvas, Integer OffsetX, Integer OffsetY, bool Monochrome,
                                   TRenderState& State)
{
    const TColor brush = Canvas->Brush()->Color(), pen = Canvas->Pen()->Color();
    if (OnBeforeRenderData) OnBeforeRenderData(this, Canvas, margins_.Top - OffsetY, margins_.Left - OffsetX);
    Canvas->Brush()->SetColor(brush);
    Canvas->Pen()->SetColor(pen);
    if (State.Next == 0) {
        if (gridStyle_ != gsNone) DrawGrid(Canvas, OffsetX, OffsetY);
        State.PenWidth = lineWidth_;
        State.PenPos = {OffsetX, OffsetY};
        State.LastX = margins_.Left;
        State.LastY = margins_.Top;
        State.PenColor = State.BrushColor = State.FontColor = chartColor_;
        State.PenStyle = psSolid;
    }
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Pen()->SetWidth(State.PenWidth);
    Canvas->Pen()->SetColor(State.PenColor);
    Canvas->Pen()->SetStyle(State.PenStyle);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(State.BrushColor);
    Canvas->SetTextAlign(0);
    Canvas->MoveTo(State.PenPos.X, State.PenPos.Y);
    const Integer count = Count();
    for (; State.Next < count; ++State.Next) {
        const TDisplayItem& item = Items(State.Next);
        if (!ClassVisible(item.ItemClass) || !LayerVisible(item.Layer)) continue;
        RenderItem(Canvas, item, OffsetX, OffsetY, Monochrome, State);
    }
    FlushPolyline(Canvas, State, true);
    if (OnDataRendered) OnDataRendered(this, Canvas, margins_.Top - OffsetY, margins_.Left - OffsetX);
}

void TCustomPlotChart::RenderItem(TCanvas* Canvas, const TDisplayItem& Item, Integer OffsetX, Integer OffsetY,
                                  bool Monochrome, TRenderState& State)
{
    const TLayer& layer = layers_[ClampLayer(Item.Layer) - 1];
    const TColor penColor = Monochrome ? clBlack : Item.Color;
    const TColor fill = Monochrome ? 12632256 : Item.FillColor;
    const TPenStyle style = static_cast<TPenStyle>(std::min<Byte>(Item.PenStyle, psInsideFrame));
    const Integer dx = OffsetX - margins_.Left, dy = OffsetY - margins_.Top;
    if (Item.LineWidth != State.PenWidth) {
        FlushPolyline(Canvas, State, false);
        State.PenWidth = Item.LineWidth;
        Canvas->Pen()->SetWidth(Item.LineWidth);
    }
    auto setPen = [&](bool always) {  // pen colour and style, brush in the fill colour
        if (always || penColor != State.PenColor || style != State.PenStyle || fill != State.BrushColor) {
            FlushPolyline(Canvas, State, false);
            State.PenColor = penColor;
            State.PenStyle = style;
            State.BrushColor = fill;
            Canvas->Pen()->SetColor(penColor);
            Canvas->Pen()->SetStyle(style);
            Canvas->Brush()->SetColor(fill);
        }
    };
    auto toData = [&](TPoint p) { return TPoint{p.X + dx, p.Y + dy}; };
    const long double x = PixelX(layer, Item.X), y = PixelY(layer, Item.Y);
    const bool finite = std::isfinite(x) && std::isfinite(y);
    const Integer margin = State.PenWidth + 2;
    switch (Item.Kind) {
        case dkLineTo: {
            if (!finite) {
                State.PathOpen = false;
                return;
            }
            long double ax = State.LastX, ay = State.LastY, bx = x, by = y;
            const bool open = State.PathOpen;
            State.LastX = x;
            State.LastY = y;
            State.PathOpen = true;
            if (!open) ax = x, ay = y;
            if (!ClipSegment(ax, ay, bx, by)) return;
            const TPoint a = toData(Rounded(ax, ay)), b = toData(Rounded(bx, by));
            setPen(false);
            const TPoint current = State.Buffer.empty() ? State.PenPos : State.Buffer.back();
            if (a != current) {
                FlushPolyline(Canvas, State, false);
                State.PenPos = a;
                Canvas->MoveTo(a.X, a.Y);
            }
            if (State.Buffer.empty()) State.Buffer.push_back(State.PenPos);
            State.Buffer.push_back(b);
            Touch(State.Dirty, a, margin);
            Touch(State.Dirty, b, margin);
            if (State.Buffer.size() >= 200) {
                FlushPolyline(Canvas, State, false);
                State.Buffer.push_back(b);
                State.Drawn = 1;
            }
            return;
        }
        case dkMoveTo: {
            FlushPolyline(Canvas, State, false);
            State.PathOpen = finite;
            if (!finite) return;
            State.LastX = x;
            State.LastY = y;
            State.PenPos = toData(Rounded(x, y));
            Canvas->MoveTo(State.PenPos.X, State.PenPos.Y);
            return;
        }
        default: break;
    }
    // Every other kind draws at once; an incremental pass shows the whole data picture for it.
    FlushPolyline(Canvas, State, false);
    UnionRect(State.Dirty, State.Dirty, Rect(0, 0, dataBitmap_.Width(), dataBitmap_.Height()));
    if (!finite && Item.Kind != dkMoveRel && Item.Kind != dkLineRel) return;
    const TPoint p = toData(Rounded(x, y));
    const long double x2 = PixelX(layer, Item.X2), y2 = PixelY(layer, Item.Y2);
    switch (Item.Kind) {
        case dkLine:
        case dkArrow: {
            setPen(false);
            long double ax = x, ay = y, bx = x2, by = y2;
            if (!std::isfinite(x2) || !std::isfinite(y2) || !ClipSegment(ax, ay, bx, by)) return;
            const TPoint a = toData(Rounded(ax, ay)), b = toData(Rounded(bx, by));
            if (a == b) return Canvas->SetPixels(a.X, a.Y, penColor);
            Canvas->MoveTo(a.X, a.Y);
            Canvas->LineTo(b.X, b.Y);
            if (Item.Kind == dkArrow && Item.Size >= 1) {
                const double angle = a.X == b.X ? (b.Y - a.Y < 1 ? 2 * std::numbers::pi : std::numbers::pi)
                                                : std::atan(double(b.Y - a.Y) / (b.X - a.X)) +
                                                      (b.X < a.X ? 3 * std::numbers::pi / 2 : std::numbers::pi / 2);
                const double spread = 20 * std::numbers::pi / 180;
                auto head = [&](double s) {
                    return TPoint{b.X - RoundClamped(std::sin(angle + s) * Item.Size),
                                  b.Y + RoundClamped(std::cos(angle + s) * Item.Size)};
                };
                const TPoint tri[] = {b, head(spread), head(-spread)};
                Canvas->Brush()->SetStyle(Item.NoFill ? bsClear : bsSolid);
                if (Item.NoFill) {
                    for (const TPoint& h : {tri[1], tri[2]}) Canvas->MoveTo(b.X, b.Y), Canvas->LineTo(h.X, h.Y);
                } else {
                    Canvas->Polygon(tri);
                }
                Canvas->Brush()->SetStyle(bsSolid);
            }
            return;
        }
        case dkRect:
        case dkEllipse:
        case dkRectPix:
        case dkBar: {
            setPen(false);
            TPoint a, b;
            if (Item.Kind == dkRect || Item.Kind == dkBar) {
                a = p;
                b = toData(Rounded(x2, y2));
            } else if (Item.Kind == dkEllipse) {
                a = toData(Rounded(PixelX(layer, Item.X - Item.X2), PixelY(layer, Item.Y + Item.Y2)));
                b = toData(Rounded(PixelX(layer, Item.X + Item.X2), PixelY(layer, Item.Y - Item.Y2)));
            } else {
                const Integer hx = RoundClamped(Item.X2), hy = RoundClamped(Item.Y2);
                a = {p.X - hx, p.Y - hy};
                b = {p.X + hx, p.Y + hy};
            }
            if (a == b) return Canvas->SetPixels(a.X, a.Y, penColor);
            const TRect r = NormalizeRect(Rect(a.X, a.Y, b.X, b.Y));
            if (Item.Kind == dkBar) return DrawBar(Canvas, Item, r, fill, State);
            Canvas->Brush()->SetStyle(Item.NoFill ? bsClear : bsSolid);
            if (Item.Kind == dkEllipse) Canvas->Ellipse(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
            else Canvas->Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
            Canvas->Brush()->SetStyle(bsSolid);
            return;
        }
        case dkBar3D:
            setPen(false);
            return DrawBar3D(Canvas, Item, p, toData(Rounded(x2, y2)), penColor, State);
        case dkText:
        case dkTextRel: {
            const AnsiString text(Item.Text.data());
            Canvas->Font()->SetColor(penColor);
            Canvas->Font()->SetStyle(textFontStyle_);
            Canvas->Font()->SetSize(Item.Size);
            Canvas->Brush()->SetColor(textBkColor_);
            Canvas->Brush()->SetStyle(textBkStyle_ == tbSolid ? bsSolid : bsClear);
            TPoint t = p;
            if (Item.Kind == dkTextRel) t = {p.X + RoundClamped(Item.X2), p.Y + RoundClamped(Item.Y2)};
            const TSize size = Canvas->TextExtent(text);
            t.Y -= size.cy / 2;
            if (Item.Align == 1) t.X -= size.cx;
            if (Item.Align == 2) t.X -= size.cx / 2;
            Canvas->TextOut(t.X, t.Y, text);
            Canvas->Brush()->SetStyle(bsSolid);
            Canvas->Brush()->SetColor(State.BrushColor);
            return;
        }
        case dkMoveRel:
        case dkLineRel: {
            const TPoint pos = Canvas->PenPos();
            const TPoint target{pos.X + RoundClamped(Item.X), pos.Y + RoundClamped(Item.Y)};
            State.PenPos = target;
            if (Item.Kind == dkMoveRel) return Canvas->MoveTo(target.X, target.Y);
            setPen(true);
            Canvas->LineTo(target.X, target.Y);
            Canvas->SetPixels(target.X, target.Y, penColor);
            return;
        }
        case dkMark:
            setPen(false);
            DrawMark(Canvas, Item.Align, p.X, p.Y);
            return;
        default: return;
    }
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
    const Integer ddx = RoundClamped(std::cos(angle) * Item.Depth), ddy = -RoundClamped(std::sin(angle) * Item.Depth);
    if (Item.Size > 90) std::swap(x1, x2);
    const TPoint top[] = {{x1, y1}, {x1 + ddx, y1 + ddy}, {x2 + ddx, y1 + ddy}, {x2, y1}};
    const TPoint side[] = {{x2, y1}, {x2 + ddx, y1 + ddy}, {x2 + ddx, y2 + ddy}, {x2, y2}};
    Canvas->Polygon(top);
    Canvas->Polygon(side);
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
    const Integer lines = Item.FrameStyle >= 2 && Item.FrameStyle <= 5 ? (Item.FrameStyle >= 4 ? 2 : 1) : 0;
    for (Integer i = 0; i < lines; ++i) {
        Canvas->Pen()->SetColor(topLeft);
        Canvas->MoveTo(R.Left + i, R.Bottom - i);
        Canvas->LineTo(R.Left + i, R.Top + i);
        Canvas->LineTo(R.Right - i, R.Top + i);
        Canvas->Pen()->SetColor(bottomRight);
        Canvas->LineTo(R.Right - i, R.Bottom - i);
        Canvas->LineTo(R.Left + i, R.Bottom - i);
    }
    State.PenColor = lines > 0 ? bottomRight : Fill;
    Canvas->Pen()->SetColor(State.PenColor);
}
