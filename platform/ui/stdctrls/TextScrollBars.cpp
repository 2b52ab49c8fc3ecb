/*
 * Converts a bar's range, page and position into pixel parts and back, for scroll bars that a text
 * control draws itself. Painting, hit testing and thumb dragging each lay out the parts afresh
 * from the same bar values, so what is drawn and what a click meets agree. A press runs from the
 * hit test to a target position and on to the caller's ScrollTo, then repeats with the bar as it
 * is by then. The position stays with the control.
 */
#include "platform/ui/stdctrls/TextScrollBars.h"

#include <algorithm>

namespace {

// The thumb shows the page within the range; there is none when everything fits.
TScrollBarParts Parts(const TTextScrollBar& Bar)
{
    TScrollBarParts parts{Bar.Bounds, Bar.Vertical};
    const Integer trough = parts.Trough();
    if (Bar.Range <= Bar.Page || trough <= MinScrollThumb) return parts;
    // Widened to Int64 because trough times page can overflow an Integer. A trough of 200 with
    // Page 10 and Range 40 gives a thumb of 50; with Range 4000 the quotient is 0 and the minimum
    // takes over.
    const Integer size = std::max(MinScrollThumb, static_cast<Integer>(Int64(trough) * Bar.Page / Bar.Range));
    parts.PlaceThumb(size, Bar.Position, Bar.Range - Bar.Page);
    return parts;
}

}  // namespace

void PaintTextScrollBar(TCanvas& Canvas, const TTextScrollBar& Bar)
{
    PaintScrollBarParts(Canvas, Parts(Bar), {clScrollBar, sbpNone, Bar.Range <= Bar.Page});
}

TRect TTextScrollBarPlaces::Bar(bool AVertical) const
{
    // Each bar gives up the corner only when the other is shown. A client of 100 by 80 with both
    // bars puts the vertical one at 84,0..100,64 and the horizontal one at 0,64..84,80. A bar that
    // is not shown comes out with zero thickness.
    const Integer bottom = Client.Bottom - (Horizontal ? TextScrollBarSize : 0);
    const Integer right = Client.Right - (Vertical ? TextScrollBarSize : 0);
    return AVertical ? Rect(right, Client.Top, Client.Right, bottom) : Rect(Client.Left, bottom, right, Client.Bottom);
}

void PaintTextScrollBars(TCanvas& Canvas, const TTextScrollBarPlaces& Places, const TTextScrollBarOf& Bar)
{
    for (bool vertical : {true, false})
        if (Places.Shown(vertical)) PaintTextScrollBar(Canvas, Bar(vertical));
    if (!Places.Vertical || !Places.Horizontal) return;
    TBrush corner;
    corner.SetColor(clBtnFace);
    const TRect& client = Places.Client;
    Canvas.FillRect(
        Rect(client.Right - TextScrollBarSize, client.Bottom - TextScrollBarSize, client.Right, client.Bottom), corner);
}

TScrollBarPart TextScrollBarHit(const TTextScrollBar& Bar, const TPoint& Point)
{
    const TScrollBarPart part = Parts(Bar).PartAt(Point);
    // Must not stay sbpNone: PressBars would take the press as lying outside the bar and report it
    // unhandled.
    if (part == sbpNone && PtInRect(Bar.Bounds, Point)) return sbpPageForward;
    return part;
}

Integer TextScrollBarTarget(const TTextScrollBar& Bar, TScrollBarPart Hit, Integer Line)
{
    Integer target = Bar.Position;
    switch (Hit) {
        case sbpLineBack:
            target -= Line;
            break;
        case sbpLineForward:
            target += Line;
            break;
        case sbpPageBack:
            // At least 1, so that a page of 0 still moves.
            target -= std::max(1, Bar.Page);
            break;
        case sbpPageForward:
            target += std::max(1, Bar.Page);
            break;
        default:
            break;
    }
    // The inner max keeps the limits in order when Page exceeds Range. With Range 40, Page 10 and
    // Position 25, a page forward aims at 35 and ends at 30.
    return std::clamp(target, 0, std::max(0, Bar.Range - Bar.Page));
}

Integer TextScrollBarThumbStart(const TTextScrollBar& Bar)
{
    return Parts(Bar).ThumbStart;
}

Integer TextScrollBarThumbPosition(const TTextScrollBar& Bar, Integer Start)
{
    const TScrollBarParts parts = Parts(Bar);
    const Integer span = Bar.Range - Bar.Page;
    // Without a thumb or room to move it, the position stays; this also keeps the division below
    // from a zero divisor.
    if (parts.ThumbLength == 0 || parts.Travel() <= 0 || span <= 0) return Bar.Position;
    const Integer along = std::clamp(Start - parts.Arrow(), 0, parts.Travel());
    // Adding half the travel rounds to the nearest position: travel 150, span 30 and 74 along give
    // 15, where plain division would give 14.
    return static_cast<Integer>((static_cast<Int64>(along) * span + parts.Travel() / 2) / parts.Travel());
}

void TTextScrollPress::Press(std::function<TTextScrollBar()> Bar, TScrollBarPart Hit, Integer Line,
                             std::function<void(Integer)> ScrollTo)
{
    ScrollTo(TextScrollBarTarget(Bar(), Hit, Line));
    // Captures by copy, since the repeat runs after this call has returned.
    repeat_.Start([=](const TPoint& Point) {
        const TTextScrollBar bar = Bar();
        // Tested again at each repeat: once the thumb has moved under the mouse the part differs
        // from Hit, and paging stops there.
        if (TextScrollBarHit(bar, Point) == Hit) ScrollTo(TextScrollBarTarget(bar, Hit, Line));
    });
}

bool TTextScrollPress::PressBars(const TTextScrollBarPlaces& Places, const TPoint& Point, TTextScrollBarOf Bar,
                                 Integer HorizontalLine, std::function<void(bool Vertical, Integer Position)> ScrollTo)
{
    for (bool vertical : {true, false}) {
        if (!Places.Shown(vertical)) continue;
        const TScrollBarPart hit = TextScrollBarHit(Bar(vertical), Point);
        if (hit == sbpNone) continue;
        Press([Bar, vertical] { return Bar(vertical); }, hit, vertical ? 1 : HorizontalLine,
              [ScrollTo, vertical](Integer Position) { ScrollTo(vertical, Position); });
        return true;
    }
    return false;
}
