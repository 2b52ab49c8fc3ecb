#include "platform/ui/stdctrls/TextScrollBars.h"

#include "platform/graphics/Frames.h"

#include <algorithm>

namespace {

Integer Length(const TTextScrollBar& Bar)
{
    return Bar.Vertical ? Bar.Bounds.Height() : Bar.Bounds.Width();
}

Integer Thickness(const TTextScrollBar& Bar)
{
    return Bar.Vertical ? Bar.Bounds.Width() : Bar.Bounds.Height();
}

// The bar's extent along its axis, in the order: back arrow, trough, forward arrow.
TRect Span(const TTextScrollBar& Bar, Integer From, Integer To)
{
    const TRect& b = Bar.Bounds;
    return Bar.Vertical ? Rect(b.Left, b.Top + From, b.Right, b.Top + To)
                        : Rect(b.Left + From, b.Top, b.Left + To, b.Bottom);
}

Integer ArrowLength(const TTextScrollBar& Bar)
{
    return std::min(Thickness(Bar), Length(Bar) / 2);
}

// The thumb's start and end along the trough; empty when everything fits.
std::pair<Integer, Integer> Thumb(const TTextScrollBar& Bar)
{
    const Integer arrow = ArrowLength(Bar);
    const Integer trough = Length(Bar) - 2 * arrow;
    if (Bar.Range <= Bar.Page || trough <= 8) return {0, 0};
    const Integer size = std::max(8, static_cast<Integer>(Int64(trough) * Bar.Page / Bar.Range));
    const Integer travel = trough - size;
    const Integer start = arrow + static_cast<Integer>(Int64(travel) * Bar.Position / (Bar.Range - Bar.Page));
    return {start, start + size};
}

}  // namespace

void PaintTextScrollBar(TCanvas& Canvas, const TTextScrollBar& Bar)
{
    TBrush trough;
    trough.SetColor(clScrollBar);
    Canvas.FillRect(Bar.Bounds, trough);
    const Integer arrow = ArrowLength(Bar);
    const Cardinal inactive = Bar.Range <= Bar.Page ? DFCS_INACTIVE : 0;
    TRect back = Span(Bar, 0, arrow);
    TRect forward = Span(Bar, Length(Bar) - arrow, Length(Bar));
    DrawFrameControl(&Canvas, back, DFC_SCROLL, (Bar.Vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | inactive);
    DrawFrameControl(&Canvas, forward, DFC_SCROLL, (Bar.Vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | inactive);
    const auto [from, to] = Thumb(Bar);
    if (from == to) return;
    TRect thumb = Span(Bar, from, to);
    DrawEdge(&Canvas, thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

TTextScrollHit TextScrollBarHit(const TTextScrollBar& Bar, const TPoint& Point)
{
    if (!PtInRect(Bar.Bounds, Point)) return tshNone;
    const Integer at = Bar.Vertical ? Point.Y - Bar.Bounds.Top : Point.X - Bar.Bounds.Left;
    const Integer arrow = ArrowLength(Bar);
    if (at < arrow) return tshLineBack;
    if (at >= Length(Bar) - arrow) return tshLineForward;
    const auto [from, to] = Thumb(Bar);
    if (at < from) return tshPageBack;
    return at >= to ? tshPageForward : tshThumb;
}

Integer TextScrollBarTarget(const TTextScrollBar& Bar, TTextScrollHit Hit, Integer Line)
{
    Integer target = Bar.Position;
    switch (Hit) {
        case tshLineBack:
            target -= Line;
            break;
        case tshLineForward:
            target += Line;
            break;
        case tshPageBack:
            target -= std::max(1, Bar.Page);
            break;
        case tshPageForward:
            target += std::max(1, Bar.Page);
            break;
        default:
            break;
    }
    return std::clamp(target, 0, std::max(0, Bar.Range - Bar.Page));
}
