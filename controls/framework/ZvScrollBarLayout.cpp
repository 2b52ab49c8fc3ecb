/*
 * Holds the arithmetic of the scroll bar, free of controls and painting. TZvScrollRange keeps Min
 * <= Position <= Max through its setters, ScrollBarLayout turns a range and the bar's sizes into
 * rectangles, and ScrollDragDelta goes the other way, from pixels to positions. Both directions
 * share PositionsPerPixel, so a dragged thumb keeps up with the mouse.
 */
#include "controls/framework/ZvScrollBarLayout.h"

#include "platform/rtl/Numbers.h"

#include <algorithm>

void TZvScrollRange::SetMax(Integer Value)
{
    // A maximum below Min becomes Min, and Position is pulled down with it: in 0 to 100 at 80,
    // SetMax(50) leaves Position at 50.
    Max = std::max(Value, Min);
    Position = std::min(Position, Max);
}

void TZvScrollRange::SetMin(Integer Value)
{
    Min = std::min(Value, Max);
    Position = std::max(Position, Min);
}

void TZvScrollRange::SetPosition(Int64 Value)
{
    Position = static_cast<Integer>(std::clamp<Int64>(Value, Min, Max));
}

namespace {

// Positions per pixel of thumb travel; a track no longer than the thumb counts as one pixel.
Extended PositionsPerPixel(const TZvScrollRange& Range, Integer TrackLength, Integer ThumbLength)
{
    const Integer travel = std::max(1, TrackLength - ThumbLength);
    return static_cast<Extended>(Int64{Range.Max} - Range.Min) / travel;
}

}  // namespace

Integer ScrollThumbOffset(const TZvScrollRange& Range, Integer TrackLength, Integer ThumbLength)
{
    // An empty range has no scale; a step of 1 avoids dividing by zero and puts the thumb at
    // offset 0.
    Extended step = Range.Min < Range.Max ? PositionsPerPixel(Range, TrackLength, ThumbLength) : 1;
    if (step == 0) step = 1;
    const Integer travel = std::max(0, TrackLength - ThumbLength);
    return static_cast<Integer>(RoundWithin((Int64{Range.Position} - Range.Min) / step, 0, travel));
}

Int64 ScrollDragDelta(const TZvScrollRange& Range, Integer TrackLength, Integer ThumbLength, Integer Distance)
{
    // Taken in 64 bits, as the span of two Integers can exceed an Integer.
    const Int64 span = Int64{Range.Max} - Range.Min;
    return RoundWithin(PositionsPerPixel(Range, TrackLength, ThumbLength) * Distance, -span, span);
}

TZvScrollBarGeometry ScrollBarLayout(const TZvScrollBarMetrics& Metrics, const TZvScrollRange& Range)
{
    TZvScrollBarGeometry g;
    const TRect& in = Metrics.Inner;
    const bool vertical = Metrics.Kind == skVertical;
    // Buttons and thumb no longer than the bar: longer ones look the same and would overflow the sums.
    const Integer length = std::max(0, vertical ? in.Height() : in.Width());
    const Integer bw = std::clamp(Metrics.ButtonWidth, 0, length);
    // The vertical buttons are each one pixel shorter than bw, which gives the track 2 more:
    // height 100 with bw 16 leaves 70, while a width of 100 leaves 68.
    g.TrackLength = vertical ? in.Height() - 2 * bw + 2 : in.Width() - 2 * bw;
    g.ThumbLength = std::clamp(Metrics.ThumbLength, 0, length);
    if (Metrics.ThumbMode == ZvThumb::tmAuto)
        g.ThumbLength = static_cast<Integer>(std::max<Int64>(8, Int64{g.TrackLength} + Range.Min - Range.Max));
    const Integer offset = ScrollThumbOffset(Range, g.TrackLength, g.ThumbLength);
    if (vertical) {
        g.First = TRect{in.Left, in.Top, in.Right, in.Top + bw - 1};
        g.Second = TRect{in.Left, in.Bottom - bw + 1, in.Right, in.Bottom};
        const Integer top = in.Top + bw - 1 + offset;
        g.Thumb = TRect{in.Left, top, in.Right, top + g.ThumbLength};
    } else {
        const Integer height = in.Height() + (Metrics.Themed ? 0 : 1);
        g.First = TRect{in.Left, in.Top, in.Left + bw, in.Top + height};
        g.Second = TRect{in.Right - bw, in.Top, in.Right, in.Top + height};
        // With width 100, buttons and thumb of 16 and Position 50 in 0 to 100, the travel is 52
        // and the offset 26, so the thumb spans 42 to 58.
        const Integer left = in.Left + bw + offset;
        g.Thumb = TRect{left, in.Top, left + g.ThumbLength, in.Bottom};
    }
    return g;
}

TRect ScrollThumbGripRect(const TRect& Thumb)
{
    const Integer cx = (Thumb.Left + Thumb.Right) / 2;
    const Integer cy = (Thumb.Top + Thumb.Bottom) / 2;
    const Integer dx = Thumb.Width() > 5 ? 4 : 2;
    const Integer dy = Thumb.Height() > 5 ? 4 : 2;
    return {cx - dx, cy - dy, cx + dx, cy + dy};
}
