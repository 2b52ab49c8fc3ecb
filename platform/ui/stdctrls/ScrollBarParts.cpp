/*
 * Works out where the arrows, trough and thumb of a scroll bar lie, finds the part under a point
 * and paints them. Distances run along the bar's axis from its start, and Span turns them into
 * rectangles, so one set of sums serves both directions. PlaceThumb has to run before a thumb can
 * be hit or drawn.
 */
#include "platform/ui/stdctrls/ScrollBarParts.h"

#include "platform/graphics/Frames.h"

#include <algorithm>

Integer TScrollBarParts::Arrow() const
{
    // A bar 17 thick and 20 long gets two arrows of 10 and no trough.
    return std::min(Thickness(), Length() / 2);
}

void TScrollBarParts::PlaceThumb(Integer Size, Int64 Value, Int64 Span)
{
    // Set first because Travel subtracts it. With travel 70, a Value of 50 in a Span of 100 lies
    // 35 past the arrow.
    ThumbLength = Size;
    ThumbStart = Arrow() + (Span > 0 ? static_cast<Integer>(Travel() * Value / Span) : 0);
}

TRect TScrollBarParts::Span(Integer From, Integer To) const
{
    const TRect& b = Bounds;
    return Vertical ? Rect(b.Left, b.Top + From, b.Right, b.Top + To)
                    : Rect(b.Left + From, b.Top, b.Left + To, b.Bottom);
}

TScrollBarPart TScrollBarParts::PartAt(const TPoint& Point) const
{
    if (!PtInRect(Bounds, Point)) return sbpNone;
    const Integer at = Vertical ? Point.Y - Bounds.Top : Point.X - Bounds.Left;
    if (at < Arrow()) return sbpLineBack;
    if (at >= Length() - Arrow()) return sbpLineForward;
    if (ThumbLength == 0) return sbpNone;
    if (at < ThumbStart) return sbpPageBack;
    return at < ThumbStart + ThumbLength ? sbpThumb : sbpPageForward;
}

void PaintScrollBarParts(TCanvas& Canvas, const TScrollBarParts& Bar, const TScrollBarLook& Look)
{
    TBrush brush;
    brush.SetColor(Look.Trough);
    Canvas.FillRect(Bar.Bounds, brush);
    const Integer arrow = Bar.Arrow();
    const Integer end = Bar.Length() - arrow;
    auto button = [&](TScrollBarPart Part, Integer Start, Cardinal Kind) {
        Cardinal state = Kind | (Look.Inactive ? DFCS_INACTIVE : 0);
        if (Look.Pressed == Part) state |= DFCS_PUSHED | DFCS_FLAT;
        TRect rect = Bar.Span(Start, Start + arrow);
        DrawFrameControl(&Canvas, rect, DFC_SCROLL, state);
    };
    button(sbpLineBack, 0, Bar.Vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT);
    button(sbpLineForward, end, Bar.Vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT);
    if (Look.Pressed == sbpPageBack || Look.Pressed == sbpPageForward) {
        brush.SetColor(cl3DDkShadow);
        // Darkens the trough between the arrow and the thumb on the pressed side.
        Canvas.FillRect(Look.Pressed == sbpPageBack ? Bar.Span(arrow, Bar.ThumbStart)
                                                    : Bar.Span(Bar.ThumbStart + Bar.ThumbLength, end),
                        brush);
    }
    if (Bar.ThumbLength == 0) return;
    TRect thumb = Bar.Span(Bar.ThumbStart, Bar.ThumbStart + Bar.ThumbLength);
    // BF_ADJUST shrinks the rectangle to the inside of the edge, where the focus rectangle then
    // goes.
    DrawEdge(&Canvas, thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    if (!Look.Focused) return;
    Canvas.Font()->SetColor(clWindowText);
    Canvas.DrawFocusRect(thumb);
}
