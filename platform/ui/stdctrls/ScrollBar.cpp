#include "platform/ui/stdctrls/ScrollBar.h"

#include "platform/graphics/Frames.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

namespace {

constexpr Integer MinThumb = 8;

}  // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    TControlStyle style = ControlStyle();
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
    if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TScrollBar::SetParams(Integer APosition, Integer AMin, Integer AMax)
{
    if (AMax < AMin || AMax < pageSize_) throw EInvalidOperation(stdctrlconsts::SScrollBarRange);
    APosition = std::clamp(APosition, AMin, AMax);
    const bool changed = APosition != position_;
    min_ = AMin;
    max_ = AMax;
    position_ = APosition;
    Invalidate();
    if (changed) Change();
}

void TScrollBar::SetPageSize(Integer Value)
{
    if (Value == pageSize_ || Value < 0 || Value > max_) return;
    pageSize_ = Value;
    Invalidate();
}

Integer TScrollBar::MaxPosition() const
{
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
    Integer pos = position_;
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
        default:
            break;
    }
    pos = std::clamp(pos, min_, MaxPosition());
    Scroll(Code, pos);
    SetPosition(pos);
}

TScrollBar::TLayout TScrollBar::Layout() const
{
    TLayout layout;
    layout.Length = kind_ == sbHorizontal ? Width() : Height();
    const Integer thickness = kind_ == sbHorizontal ? Height() : Width();
    layout.Arrow = std::min(thickness, layout.Length / 2);
    const Integer track = layout.Length - 2 * layout.Arrow;
    const Integer range = max_ - min_ + 1;
    Integer thumb = pageSize_ > 0 ? static_cast<Integer>(static_cast<Int64>(track) * pageSize_ / range) : thickness;
    thumb = std::max(thumb, MinThumb);
    if (thumb > track || !Enabled() || max_ == min_) {
        layout.ThumbLength = 0;
        layout.ThumbStart = layout.Arrow;
        return layout;
    }
    layout.ThumbLength = thumb;
    const Integer span = MaxPosition() - min_;
    const Integer value = pressed_ == TPart::Thumb ? trackPos_ : position_;
    layout.ThumbStart = layout.Arrow + (span > 0 ? static_cast<Integer>(static_cast<Int64>(layout.Travel()) *
                                                                        (std::min(value, MaxPosition()) - min_) / span)
                                                 : 0);
    return layout;
}

TScrollBar::TPart TScrollBar::PartAt(Integer Offset) const
{
    const TLayout layout = Layout();
    if (Offset < 0 || Offset >= layout.Length) return TPart::None;
    if (Offset < layout.Arrow) return TPart::LineUp;
    if (Offset >= layout.TrackEnd()) return TPart::LineDown;
    if (layout.ThumbLength == 0) return TPart::None;
    if (Offset < layout.ThumbStart) return TPart::PageUp;
    if (Offset < layout.ThumbStart + layout.ThumbLength) return TPart::Thumb;
    return TPart::PageDown;
}

TRect TScrollBar::PartRect(Integer Start, Integer End) const
{
    return kind_ == sbHorizontal ? TRect(Start, 0, End, Height()) : TRect(0, Start, Width(), End);
}

void TScrollBar::Paint()
{
    TCanvas* canvas = Canvas();
    const TLayout layout = Layout();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    const bool horizontal = kind_ == sbHorizontal;
    auto arrow = [&](TPart Part, Integer Start, Cardinal Kind) {
        Cardinal state = Kind;
        if (pressed_ == Part) state |= DFCS_PUSHED | DFCS_FLAT;
        if (!Enabled()) state |= DFCS_INACTIVE;
        TRect rect = PartRect(Start, Start + layout.Arrow);
        DrawFrameControl(canvas->Handle(), rect, DFC_SCROLL, state);
    };
    arrow(TPart::LineUp, 0, horizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLUP);
    arrow(TPart::LineDown, layout.TrackEnd(), horizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN);
    if (pressed_ == TPart::PageUp || pressed_ == TPart::PageDown) {
        const bool up = pressed_ == TPart::PageUp;
        canvas->Brush()->SetColor(cl3DDkShadow);
        canvas->FillRect(up ? PartRect(layout.Arrow, layout.ThumbStart)
                            : PartRect(layout.ThumbStart + layout.ThumbLength, layout.TrackEnd()));
    }
    if (layout.ThumbLength == 0) return;
    TRect thumb = PartRect(layout.ThumbStart, layout.ThumbStart + layout.ThumbLength);
    canvas->Brush()->SetColor(clBtnFace);
    DrawEdge(canvas->Handle(), thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    if (Focused()) {
        canvas->Font()->SetColor(clWindowText);
        canvas->DrawFocusRect(thumb);
    }
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    if (CanFocus()) SetFocus();
    const Integer offset = Along(X, Y);
    pressed_ = PartAt(offset);
    switch (pressed_) {
        case TPart::LineUp:
            DoScroll(scLineUp);
            break;
        case TPart::LineDown:
            DoScroll(scLineDown);
            break;
        case TPart::PageUp:
            DoScroll(scPageUp);
            break;
        case TPart::PageDown:
            DoScroll(scPageDown);
            break;
        case TPart::Thumb:
            trackPos_ = position_;
            dragOffset_ = offset - Layout().ThumbStart;
            break;
        default:
            break;
    }
    Invalidate();
}

void TScrollBar::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (pressed_ != TPart::Thumb) return;
    const TLayout layout = Layout();
    const Integer travel = std::max(layout.Travel(), 1);
    const Integer moved = std::clamp(Along(X, Y) - dragOffset_ - layout.Arrow, 0, travel);
    const Integer pos =
        min_ + static_cast<Integer>((static_cast<Int64>(moved) * (MaxPosition() - min_) + travel / 2) / travel);
    if (pos == trackPos_) return;
    trackPos_ = pos;
    DoScroll(scTrack, pos);
    Invalidate();
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft && pressed_ != TPart::None) {
        const bool dragged = pressed_ == TPart::Thumb;
        pressed_ = TPart::None;
        if (dragged) DoScroll(scPosition, trackPos_);
        DoScroll(scEndScroll);
        Invalidate();
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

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
            pressed_ = TPart::None;
            break;
        default:
            break;
    }
}

namespace {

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
