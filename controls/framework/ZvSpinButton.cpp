/*
 * Runs up to two active parts as separate push buttons and repeats a part's handler while the left
 * button is held. Mouse input becomes a state per part through UpdateState and SpinPartState, and
 * painting copies the picture for that state from a cache bitmap. EnsureCache builds hit regions
 * and pictures together, so it must run before regions_ is read. Changes of look or shape have to
 * call DropCache, whereas a change of state needs only a repaint.
 */
#include "controls/framework/ZvSpinButton.h"

#include "controls/foundation/ZvDrawPrimitives.h"
#include "controls/foundation/ZvFrames.h"

#include <algorithm>

namespace {

// Layout codes by direction set (bit 1 up, 2 down, 4 left, 8 right).
constexpr Byte layoutCodes[16] = {0, 1, 9, 2, 13, 3, 11, 5, 15, 4, 10, 6, 14, 7, 12, 8};
// Indexed by part, in the order of TZvSpinPart.
constexpr Byte partFlags[4] = {sdUp, sdDown, sdLeft, sdRight};
constexpr TColor disabledArrow = TColor(0x808080);

TRegion Triangle(TPoint A, TPoint B, TPoint C)
{
    const TPoint points[3] = {A, B, C};
    return TRegion::Polygon(points, ALTERNATE);
}

}  // namespace

Byte SpinLayoutCode(Byte Directions)
{
    // The mask keeps the index within the 16 entries whatever the higher bits hold. Up with down
    // is 1 + 2 = 3, and entry 3 is code 2.
    return layoutCodes[Directions & 15];
}

std::array<TRegion, 4> SpinPartRegions(Byte Directions, Integer Width, Integer Height, bool SplitLook)
{
    std::array<TRegion, 4> regions;
    const Byte set = Directions & 15;
    for (Integer part = 0; part < 4; ++part) {
        if (set == partFlags[part]) regions[part] = TRegion(TRect{0, 0, Width, Height});
    }
    // Of the sets with several directions only up with down gets regions. Any other leaves all
    // four empty, and painting and mouse handling skip an empty region.
    if (set != (sdUp | sdDown)) return regions;
    if (SplitLook) {
        regions[spUp] = Triangle({0, Height}, {Width, 0}, {0, 0});
        regions[spDown] = Triangle({0, Height}, {Width, Height}, {Width, 0});
    } else {
        // One row is left between the halves: at Height 20, half is 10, up covers rows 0 to 8,
        // down covers 10 to 19, and row 9 belongs to neither.
        const Integer half = (Height + 1) / 2;
        regions[spUp] = TRegion(TRect{0, 0, Width, half - 1});
        regions[spDown] = TRegion(TRect{0, half, Width, Height});
    }
    return regions;
}

Byte SpinPartState(Byte Current, bool Enabled, bool InRegion, bool LeftButtonDown)
{
    // Disabled is sticky: no mouse event leads a part out of it, only SetAllStates or
    // SetPartsEnabled.
    if (!Enabled || Current == ssDisabled) return ssDisabled;
    if (!InRegion) return ssNormal;
    return LeftButtonDown ? ssPressed : ssHot;
}

TZvSpinButton::TZvSpinButton(TComponent* AOwner) : TZvGraphicControl(AOwner), cache_(std::make_unique<TBitmap>())
{
    SetThemeMode(ttmPlatform);
    SetBounds(Left(), Top(), 20, 20);
}

TZvSpinButton::~TZvSpinButton()
{
    StopRepeat();
}

void TZvSpinButton::SetDirections(Byte Value)
{
    if (directions_ == Value) return;
    directions_ = Value;
    layoutCode_ = SpinLayoutCode(Value);
    DropCache();
    Invalidate();
}

void TZvSpinButton::SetBorderStyle(TZvBorderStyle Value)
{
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    DropCache();
    Invalidate();
}

void TZvSpinButton::SetSplitLook(bool Value)
{
    if (splitLook_ == Value) return;
    splitLook_ = Value;
    DropCache();
    Invalidate();
}

void TZvSpinButton::SetScrollBarButton(bool Value)
{
    if (scrollBarButton_ == Value) return;
    scrollBarButton_ = Value;
    DropCache();
    Invalidate();
}

void TZvSpinButton::SetAllStates(Byte Value)
{
    states_.fill(Value);
}

void TZvSpinButton::SetPartsEnabled(Integer Selector, bool Enabled)
{
    const Byte state = Enabled ? ssNormal : ssDisabled;
    if (Selector == 2) states_[spUp] = states_[spLeft] = state;
    if (Selector == 1) states_[spDown] = states_[spRight] = state;
    Invalidate();
}

void TZvSpinButton::ResetHot()
{
    // This point lies outside every region and no button is held, so hot and pressed parts turn
    // normal while disabled ones stay disabled.
    MouseMove({}, -1, -1);
}

void TZvSpinButton::ThemeChanged()
{
    TZvGraphicControl::ThemeChanged();
    cache_->Canvas()->Brush()->SetStyle(bsSolid);
    cache_->Canvas()->Brush()->SetColor(clWhite);
    cache_->Canvas()->FillRect(TRect{0, 0, cache_->Width(), cache_->Height()});
    // SplitDrawn depends on theming, so the hit regions may change shape along with the pictures.
    DropCache();
    Invalidate();
}

void TZvSpinButton::WndProc(TMessage& Message)
{
    TZvGraphicControl::WndProc(Message);
    // The control's colour is painted into the cached pictures.
    if (Message.Msg == CM_COLORCHANGED) DropCache();
    if (Message.Msg != CM_ENABLEDCHANGED) return;
    // WParam 0 concerns the whole control, and enabling it also frees parts that were disabled
    // singly. Any other WParam is a part selector, with the new flag in LParam.
    if (Message.WParam == 0) {
        SetAllStates(Enabled() ? ssNormal : ssDisabled);
        if (!Enabled()) StopRepeat();
        Invalidate();
    } else {
        SetPartsEnabled(static_cast<Integer>(Message.WParam), Message.LParam != 0);
    }
}

bool TZvSpinButton::SplitDrawn() const
{
    return (directions_ & 15) == (sdUp | sdDown) && splitLook_ && !IsThemed();
}

void TZvSpinButton::DropCache()
{
    cacheValid_ = false;
}

TRect TZvSpinButton::CacheCell(Integer Part, Byte State) const
{
    // For a 20 x 20 button the pressed picture of the down part is in column 2, row 1, so its cell
    // starts at (40, 20).
    return Bounds(State * cachedSize_.cx, Part * cachedSize_.cy, cachedSize_.cx, cachedSize_.cy);
}

void TZvSpinButton::EnsureCache()
{
    const TSize size{Width(), Height()};
    if (cacheValid_ && cachedSize_ == size) return;
    regions_ = SpinPartRegions(directions_, size.cx, size.cy, SplitDrawn());
    cachedSize_ = size;
    cache_->SetSize(4 * size.cx, 4 * size.cy);
    TCanvas* canvas = cache_->Canvas();
    for (Integer part = 0; part < 4; ++part) {
        if (regions_[part].IsEmpty()) continue;
        // A picture starts at its cell's corner and has the size of the region's box, wherever
        // that box lies in the control; Paint maps it back.
        const TRect box = regions_[part].Box();
        for (Byte state = ssNormal; state <= ssDisabled; ++state) {
            const TRect cell = CacheCell(part, state);
            DrawImage(canvas, part, state, Bounds(cell.Left, cell.Top, box.Width(), box.Height()));
        }
    }
    cacheValid_ = true;
}

bool TZvSpinButton::UpdateState(Integer Part, Integer X, Integer Y, bool LeftDown)
{
    // Mouse input can come before the first paint or after a resize, when the regions would be out
    // of date.
    EnsureCache();
    if (regions_[Part].IsEmpty()) return false;
    const Byte next = SpinPartState(states_[Part], Enabled(), regions_[Part].Contains(X, Y), LeftDown);
    if (next == states_[Part]) return false;
    states_[Part] = next;
    return true;
}

void TZvSpinButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TZvGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    for (Integer part = 0; part < 4; ++part) {
        // The press itself fires the handler once, on the step into ssPressed; further calls come
        // from RepeatTick.
        if (UpdateState(part, X, Y, true) && states_[part] == ssPressed && OnPart[part]) OnPart[part](this);
    }
    // The first wait is longer than the later ones: 300 with the default interval of 100, until
    // RepeatTick sets the plain interval.
    const Word first = static_cast<Word>(repeatInterval_ + 200);
    // The timer is made at the first press and then reused, so UseGlobalTimer counts only as it
    // stands at that moment.
    if (!timer_) {
        timer_ =
            std::make_unique<TZvTimer>(first, UseGlobalTimer, true, TNotifyEvent(this, &TZvSpinButton::RepeatTick));
    } else {
        timer_->SetInterval(first);
        timer_->SetEnabled(true);
    }
    Repaint();
}

void TZvSpinButton::RepeatTick(TObject*)
{
    // Without the capture the release may go elsewhere, so the repeat ends itself here.
    if (!MouseCapture()) return StopRepeat();
    timer_->SetInterval(repeatInterval_);
    for (Integer part = 0; part < 4; ++part) {
        // Dragging off a part takes it out of ssPressed but leaves the timer running: ticks do
        // nothing until the pointer returns with the button held.
        if (states_[part] == ssPressed && OnPart[part]) OnPart[part](this);
    }
}

void TZvSpinButton::StopRepeat()
{
    if (timer_) timer_->SetEnabled(false);
}

void TZvSpinButton::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TZvGraphicControl::MouseMove(Shift, X, Y);
    const bool leftDown = Shift.Contains(ssLeft);
    bool changed = false;
    // Stops at the first part that changes. Moving from up to down, this loop turns up normal, and
    // the next one makes down hot.
    for (Integer part = 0; part < 4 && !changed; ++part) changed = UpdateState(part, X, Y, leftDown);
    // The move that leaves one part may enter the next.
    for (Integer part = 0; part < 4 && changed; ++part) UpdateState(part, X, Y, leftDown);
    if (changed) Invalidate();
}

void TZvSpinButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TZvGraphicControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    StopRepeat();
    // With the button released, the part under the pointer becomes hot rather than normal.
    for (Integer part = 0; part < 4; ++part) UpdateState(part, X, Y, false);
    Invalidate();
}

void TZvSpinButton::Paint()
{
    // Without a visible parent, or while loading or being destroyed, nothing is painted and no
    // cache is built.
    if (!Parent() || !Parent()->Showing() || Loading() || Reading() || Destroying()) return;
    EnsureCache();
    TCanvas* canvas = Canvas();
    TCanvas* images = cache_->Canvas();
    const bool split = SplitDrawn();
    for (Integer part = 0; part < 4; ++part) {
        if (regions_[part].IsEmpty()) continue;
        const TRect cell = CacheCell(part, states_[part]);
        if (!split) {
            const TRect box = regions_[part].Box();
            canvas->CopyRect(box, images, Bounds(cell.Left, cell.Top, box.Width(), box.Height()));
            continue;
        }
        // The split halves share the control's rectangle; each shows only inside its triangle.
        for (const TRect& r : regions_[part].Rects()) {
            TRect source = r;
            OffsetRect(source, cell.Left, cell.Top);
            canvas->CopyRect(r, images, source);
        }
    }
}

TColor TZvSpinButton::ArrowColor(Byte State) const
{
    if (State == ssDisabled) return disabledArrow;
    return State == ssHot ? hotArrowColor_ : clBlack;
}

void TZvSpinButton::DrawImage(TCanvas* Canvas, Integer Part, Byte State, const TRect& Rect)
{
    if (IsThemed()) return DrawThemedImage(Canvas, Part, State, Rect);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(Rect);
    // Outside a scroll bar the frame stays one pixel short at the right and bottom.
    TRect frame = scrollBarButton_ ? Rect : TRect{Rect.Left, Rect.Top, Rect.Right - 1, Rect.Bottom - 1};
    DrawBorderStyle(Canvas, frame, State == ssPressed ? lsLowered : borderStyle_);
    if (SplitDrawn()) return DrawSplitImage(Canvas, Part, State, Rect);
    TRect arrow = Rect;
    if (State == ssPressed) OffsetRect(arrow, 1, 1);
    DrawArrow(Canvas, Part, arrow, ArrowColor(State));
}

void TZvSpinButton::DrawThemedImage(TCanvas* Canvas, Integer Part, Byte State, const TRect& Rect)
{
    // Four element codes per part, one per state, from the part's first code.
    constexpr Integer spinCodes[4] = {2, 6, 14, 10};
    // The two element sets order left and right differently: a pressed left part is 14 + 2 = 16 as
    // a spin button but 10 + 2 = 12 as a scroll bar arrow, so the tables can't be merged.
    constexpr Integer arrowCodes[4] = {2, 6, 10, 14};
    const TZvThemeMode mode = GetActiveThemeMode();
    if (scrollBarButton_)
        return GetZvThemeServices()->DrawScrollBar(mode, Canvas, nullptr, Rect, arrowCodes[Part] + State);
    GetZvThemeServices()->DrawSpin(mode, Canvas, nullptr, Rect, spinCodes[Part] + State);
}

void TZvSpinButton::DrawSplitImage(TCanvas* Canvas, Integer Part, Byte State, const TRect& Rect)
{
    const Integer w = Rect.Width();
    const Integer h = Rect.Height();
    const TPoint o = Rect.TopLeft();
    // The arrow sits at a quarter (up) or three quarters (down) of the diagonal from top-left.
    const TRect quarter =
        Part == spUp ? Bounds(o.X, o.Y, w / 2, h / 2) : Bounds(o.X + w / 2, o.Y + h / 2, w - w / 2, h - h / 2);
    DrawArrow(Canvas, Part, quarter, ArrowColor(State));
    const bool pressed = State == ssPressed;
    // The diagonal is grey for a pressed up part or a down part that is not pressed, and white in
    // the other two cases.
    Canvas->Pen()->SetColor(pressed == (Part == spUp) ? disabledArrow : clWhite);
    Canvas->MoveTo(o.X, o.Y + h - 1);
    Canvas->LineTo(o.X + w, o.Y - 1);
    if (!pressed) return;
    Canvas->Pen()->SetColor(TColor(0xC0C0C0));
    Canvas->MoveTo(o.X + 1, o.Y + h - 1);
    Canvas->LineTo(o.X + w, o.Y);
}

void TZvSpinButton::DrawArrow(TCanvas* Canvas, Integer Part, const TRect& Rect, TColor Color)
{
    const Integer cx = (Rect.Left + Rect.Right) / 2;
    const Integer cy = (Rect.Top + Rect.Bottom) / 2;
    if (Part == spUp) return DrawArrowLines(Canvas, cx - 2, cy - 2, true, false, Color, 3);
    if (Part == spDown) return DrawArrowLines(Canvas, cx - 3, cy - 2, true, true, Color, 3);
    // Mirrors one triangle for both sides: around (10, 10) the left arrow has its tip at (8, 10)
    // and its base from (12, 6) to (12, 14).
    const Integer dir = Part == spLeft ? -1 : 1;
    const TPoint points[3] = {TPoint{cx + 2 * dir, cy}, TPoint{cx - 2 * dir, cy - 4}, TPoint{cx - 2 * dir, cy + 4}};
    Canvas->Pen()->SetColor(Color);
    Canvas->Brush()->SetColor(Color);
    Canvas->Polygon(points);
}
