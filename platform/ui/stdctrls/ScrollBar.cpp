/*
 * Turns mouse presses, thumb drags and keys into scroll codes and runs each through DoScroll. That
 * computes a position, holds it in the range, offers it to OnScroll and stores what comes back
 * through SetParams, where OnChange fires if the position moved. Parts gives painting and hit
 * testing the same geometry. From a left press until its release or cancellation pressed_ names
 * the part held, and while that is the thumb, trackPos_ and not position_ decides where it is
 * drawn.
 */
#include "platform/ui/stdctrls/ScrollBar.h"

#include "platform/ui/VirtualKeys.h"

#include <algorithm>

namespace {

// The default stands for sbpLineForward; MouseDown sorts out the thumb and sbpNone before it asks
// for a code.
TScrollCode ScrollCodeOf(TScrollBarPart Part)
{
    switch (Part) {
        case sbpLineBack:
            return scLineUp;
        case sbpPageBack:
            return scPageUp;
        case sbpPageForward:
            return scPageDown;
        default:
            return scLineDown;
    }
}

}  // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    TControlStyle style = ControlStyle();
    // Without csDoubleClicks the second of two quick clicks counts as an ordinary press, so fast
    // clicking steps each time.
    style >> csDoubleClicks >> csSetCaption;
    style << csOpaque;
    SetControlStyle(style);
    SetBounds(0, 0, 121, 17);
    SetTabStop(true);
    SetColor(clScrollBar);
}

void TScrollBar::SetKind(TScrollBarKind Value)
{
    if (kind_ == Value) return;
    kind_ = Value;
    // During loading the size is read along with the kind, and a swap would turn it the wrong way.
    // Otherwise 121 x 17 becomes 17 x 121.
    if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TScrollBar::SetParams(Integer APosition, Integer AMin, Integer AMax)
{
    // Checked before any field changes, so a refused call leaves the bar as it was. To go from
    // 0..100 to 200..300, set Max before Min or both here.
    if (AMax < AMin || AMax < pageSize_) throw EInvalidOperation(stdctrlconsts::SScrollBarRange);
    // The limit here is AMax, not MaxPosition: with Max 100 and PageSize 10 a program can set 100,
    // while the user's scrolling stops at 91.
    APosition = std::clamp(APosition, AMin, AMax);
    const bool changed = APosition != position_;
    min_ = AMin;
    max_ = AMax;
    position_ = APosition;
    Invalidate();
    // Comes last so that a handler finds the new range and position in place.
    if (changed) Change();
}

void TScrollBar::SetPageSize(Integer Value)
{
    // Ignoring values outside 0..Max keeps the page within Max, which SetParams insists on too.
    if (Value == pageSize_ || Value < 0 || Value > max_) return;
    pageSize_ = Value;
    Invalidate();
}

Integer TScrollBar::MaxPosition() const
{
    // The last position that still shows a full page: Max 100 and PageSize 10 give 91, for
    // 91..100. A page larger than the range would fall below Min, so Min is the floor, which also
    // keeps the clamp in DoScroll valid.
    return std::max(min_, max_ - std::max(pageSize_ - 1, 0));
}

void TScrollBar::Scroll(TScrollCode ScrollCode, Integer& ScrollPos)
{
    if (OnScroll) OnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::Change()
{
    if (OnChange) OnChange(this);
}

void TScrollBar::DoScroll(TScrollCode Code, Integer TrackPos)
{
    // Wide enough that a step past the ends of Integer only comes back to the range.
    Int64 pos = position_;
    switch (Code) {
        case scLineUp:
            pos -= smallChange_;
            break;
        case scLineDown:
            pos += smallChange_;
            break;
        case scPageUp:
            pos -= largeChange_;
            break;
        case scPageDown:
            pos += largeChange_;
            break;
        case scPosition:
        case scTrack:
            pos = TrackPos;
            break;
        case scTop:
            pos = min_;
            break;
        case scBottom:
            pos = MaxPosition();
            break;
        // scEndScroll adds no step; it reports the position already held.
        default:
            break;
    }
    auto held = static_cast<Integer>(std::clamp<Int64>(pos, min_, MaxPosition()));
    Scroll(Code, held);
    // The handler may have put any value into held; SetPosition brings it back into Min..Max.
    SetPosition(held);
}

TScrollBarParts TScrollBar::Parts() const
{
    TScrollBarParts parts{Rect(0, 0, Width(), Height()), kind_ == sbVertical};
    const Int64 range = Int64{max_} - min_ + 1;
    // The thumb takes the page's share of the trough: a trough of 87 with PageSize 25 in 0..100
    // gives 87 * 25 / 101 = 21. Without a page it is as long as the bar is thick.
    Integer thumb = pageSize_ > 0 ? static_cast<Integer>(static_cast<Int64>(parts.Trough()) * pageSize_ / range)
                                  : parts.Thickness();
    thumb = std::max(thumb, MinScrollThumb);
    if (thumb > parts.Trough() || !Enabled() || max_ == min_) {
        // ThumbLength stays 0 here, which tells painting and hit testing that there is no thumb.
        parts.ThumbStart = parts.Arrow();
        return parts;
    }
    const Integer value = pressed_ == sbpThumb ? trackPos_ : position_;
    // The position may lie past MaxPosition when set by program, so it is cut to keep the thumb
    // inside the trough.
    parts.PlaceThumb(thumb, Int64{std::min(value, MaxPosition())} - min_, Int64{MaxPosition()} - min_);
    return parts;
}

void TScrollBar::Paint()
{
    PaintScrollBarParts(*Canvas(), Parts(), {Color(), pressed_, !Enabled(), Focused()});
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    if (CanFocus()) SetFocus();
    const TScrollBarParts parts = Parts();
    pressed_ = parts.PartAt({X, Y});
    if (pressed_ == sbpThumb) {
        trackPos_ = position_;
        // Remembers where the thumb was gripped, so that it does not jump to the pointer on the
        // first move.
        dragOffset_ = Along(X, Y) - parts.ThumbStart;
    } else if (pressed_ != sbpNone) {
        DoScroll(ScrollCodeOf(pressed_));
        repeat_.Start([this](const TPoint& Point) { RepeatPress(Point); });
    }
    Invalidate();
}

// Parts is worked out anew at each tick because the last step moved the thumb. A tick with the
// pointer off the pressed part only skips its step; coming back to the part resumes the scrolling.
void TScrollBar::RepeatPress(const TPoint& Point)
{
    // In the trough, the repeat ends where the thumb reaches the pointer.
    if (Parts().PartAt(Point) == pressed_) DoScroll(ScrollCodeOf(pressed_));
}

void TScrollBar::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (pressed_ != sbpThumb) return;
    const TScrollBarParts parts = Parts();
    // A thumb that fills the trough has no travel; 1 avoids a division by zero.
    const Integer travel = std::max(parts.Travel(), 1);
    const Integer moved = std::clamp(Along(X, Y) - dragOffset_ - parts.Arrow(), 0, travel);
    // Adding half the travel rounds to the nearest position: with travel 70 over 0..100, 9 pixels
    // give (900 + 35) / 70 = 13.
    const auto pos =
        static_cast<Integer>(min_ + (static_cast<Int64>(moved) * (Int64{MaxPosition()} - min_) + travel / 2) / travel);
    if (pos == trackPos_) return;
    trackPos_ = pos;
    DoScroll(scTrack, pos);
    Invalidate();
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft && pressed_ != sbpNone) {
        const bool dragged = pressed_ == sbpThumb;
        // Cleared before the reports below, so handlers already see the drag as over.
        pressed_ = sbpNone;
        repeat_.Stop();
        if (dragged) DoScroll(scPosition, trackPos_);
        DoScroll(scEndScroll);
        Invalidate();
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// Both pairs of arrow keys work whatever the Kind, and each key press is a complete scroll closed
// by scEndScroll.
void TScrollBar::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    TScrollCode code;
    switch (Key) {
        case VK_UP:
        case VK_LEFT:
            code = scLineUp;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            code = scLineDown;
            break;
        case VK_PRIOR:
            code = scPageUp;
            break;
        case VK_NEXT:
            code = scPageDown;
            break;
        case VK_HOME:
            code = scTop;
            break;
        case VK_END:
            code = scBottom;
            break;
        default:
            return;
    }
    DoScroll(code);
    DoScroll(scEndScroll);
}

void TScrollBar::WndProc(TMessage& Message)
{
    TCustomControl::WndProc(Message);
    switch (Message.Msg) {
        case WM_GETDLGCODE:
            Message.Result |= DLGC_WANTARROWS;
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case CM_ENABLEDCHANGED:
            Invalidate();
            break;
        case WM_CANCELMODE:
        case CM_CANCELMODE:
            // A cancelled drag sends neither scPosition nor scEndScroll; the position stays where
            // the last scTrack left it.
            pressed_ = sbpNone;
            repeat_.Stop();
            break;
        default:
            break;
    }
}

namespace {

// The defaults match the initial field values and the constructor's TabStop, and must change
// together with them.
const TPublished<TScrollBar> scrollBar =
    TPublished<TScrollBar>()
        .Property("Kind", &TScrollBar::Kind, &TScrollBar::SetKind)
        .Default(sbHorizontal)
        .Property("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange)
        .Default(1)
        .Property("Max", &TScrollBar::Max, &TScrollBar::SetMax)
        .Default(100)
        .Property("Min", &TScrollBar::Min, &TScrollBar::SetMin)
        .Default(0)
        .Property("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize)
        .Default(0)
        .Property("Position", &TScrollBar::Position, &TScrollBar::SetPosition)
        .Default(0)
        .Property("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange)
        .Default(1)
        .Property("TabStop", &TScrollBar::TabStop, &TScrollBar::SetTabStop)
        .Default(true)
        .Property("OnChange", &TScrollBar::OnChange)
        .Property("OnScroll", &TScrollBar::OnScroll);

}  // namespace
