#include "controls/framework/ZvSpinButton.h"

#include "controls/foundation/ZvDrawPrimitives.h"
#include "controls/foundation/ZvFrames.h"

#include <algorithm>

namespace {

// Layout codes by direction set (bit 1 up, 2 down, 4 left, 8 right).
constexpr Byte layoutCodes[16] = {0, 1, 9, 2, 13, 3, 11, 5, 15, 4, 10, 6, 14, 7, 12, 8};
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
    return layoutCodes[Directions & 15];
}

std::array<TRegion, 4> SpinPartRegions(Byte Directions, Integer Width, Integer Height, bool SplitLook)
{
    std::array<TRegion, 4> regions;
    const Byte set = Directions & 15;
    for (Integer part = 0; part < 4; ++part) {
        if (set == partFlags[part]) regions[part] = TRegion(TRect{0, 0, Width, Height});
    }
    if (set != (sdUp | sdDown)) return regions;
    if (SplitLook) {
        regions[spUp] = Triangle({0, Height}, {Width, 0}, {0, 0});
        regions[spDown] = Triangle({0, Height}, {Width, Height}, {Width, 0});
    } else {
        const Integer half = (Height + 1) / 2;
        regions[spUp] = TRegion(TRect{0, 0, Width, half - 1});
        regions[spDown] = TRegion(TRect{0, half, Width, Height});
    }
    return regions;
}

Byte SpinPartState(Byte Current, bool Enabled, bool InRegion, bool LeftButtonDown)
{
    if (!Enabled || Current == ssDisabled) return ssDisabled;
    if (!InRegion) return ssNormal;
    return LeftButtonDown ? ssPressed : ssHot;
}

TZvSpinButton::TZvSpinButton(TComponent* AOwner) : TZvGraphicControl(AOwner)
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
    regionsValid_ = false;
    Invalidate();
}

void TZvSpinButton::SetBorderStyle(TZvBorderStyle Value)
{
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    Invalidate();
}

void TZvSpinButton::SetSplitLook(bool Value)
{
    if (splitLook_ == Value) return;
    splitLook_ = Value;
    regionsValid_ = false;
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
    MouseMove({}, -1, -1);
}

void TZvSpinButton::ThemeChanged()
{
    TZvGraphicControl::ThemeChanged();
    regionsValid_ = false;
    Invalidate();
}

void TZvSpinButton::WndProc(TMessage& Message)
{
    TZvGraphicControl::WndProc(Message);
    if (Message.Msg != CM_ENABLEDCHANGED) return;
    if (Message.WParam == 0) {
        SetAllStates(Enabled() ? ssNormal : ssDisabled);
        if (!Enabled()) StopRepeat();
        Invalidate();
    } else {
        SetPartsEnabled(static_cast<Integer>(Message.WParam), Message.LParam != 0);
    }
}

void TZvSpinButton::EnsureRegions()
{
    if (regionsValid_ && regionWidth_ == Width() && regionHeight_ == Height()) return;
    regions_ = SpinPartRegions(directions_, Width(), Height(), splitLook_ && !IsThemed());
    regionWidth_ = Width();
    regionHeight_ = Height();
    regionsValid_ = true;
}

bool TZvSpinButton::UpdateState(Integer Part, Integer X, Integer Y, bool LeftDown)
{
    EnsureRegions();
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
        if (UpdateState(part, X, Y, true) && states_[part] == ssPressed && OnPart[part]) OnPart[part](this);
    }
    const Word first = static_cast<Word>(repeatInterval_ + 200);
    if (!timer_) {
        timer_ = std::make_unique<TZvTimer>(first, UseGlobalTimer, true, TNotifyEvent(this, &TZvSpinButton::RepeatTick));
    } else {
        timer_->SetInterval(first);
        timer_->SetEnabled(true);
    }
    Repaint();
}

void TZvSpinButton::RepeatTick(TObject*)
{
    if (!MouseCapture()) return StopRepeat();
    timer_->SetInterval(repeatInterval_);
    for (Integer part = 0; part < 4; ++part) {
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
    for (Integer part = 0; part < 4; ++part) UpdateState(part, X, Y, false);
    Invalidate();
}

void TZvSpinButton::Paint()
{
    if (!Parent() || !Parent()->Showing() || Loading() || Reading() || Destroying()) return;
    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();
    const Byte set = directions_ & 15;
    if (set == (sdUp | sdDown)) {
        if (splitLook_ && !IsThemed()) return PaintSplit(canvas);
        const Integer half = (client.Height() + 1) / 2;
        PaintPart(canvas, spUp, {0, 0, client.Right, half - 1});
        PaintPart(canvas, spDown, {0, half, client.Right, client.Bottom});
        return;
    }
    for (Integer part = 0; part < 4; ++part) {
        if (set == partFlags[part]) PaintPart(canvas, part, client);
    }
}

void TZvSpinButton::PaintPart(TCanvas* Canvas, Integer Part, const TRect& Rect)
{
    const Byte state = states_[Part];
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(Rect);
    TRect frame = scrollBarButton_ ? Rect : TRect{Rect.Left, Rect.Top, Rect.Right - 1, Rect.Bottom - 1};
    DrawBorderStyle(Canvas, frame, state == ssPressed ? lsLowered : borderStyle_);
    TRect arrow = Rect;
    if (state == ssPressed) arrow = {Rect.Left + 1, Rect.Top + 1, Rect.Right + 1, Rect.Bottom + 1};
    const TColor color = state == ssDisabled ? disabledArrow : state == ssHot ? hotArrowColor_ : clBlack;
    DrawArrow(Canvas, Part, arrow, color);
}

void TZvSpinButton::DrawArrow(TCanvas* Canvas, Integer Part, const TRect& Rect, TColor Color)
{
    const Integer cx = (Rect.Left + Rect.Right) / 2;
    const Integer cy = (Rect.Top + Rect.Bottom) / 2;
    if (Part == spUp) return DrawArrowLines(Canvas, cx - 2, cy - 2, true, false, Color, 3);
    if (Part == spDown) return DrawArrowLines(Canvas, cx - 3, cy - 2, true, true, Color, 3);
    const Integer dir = Part == spLeft ? -1 : 1;
    const TPoint points[3] = {TPoint{cx + 2 * dir, cy}, TPoint{cx - 2 * dir, cy - 4}, TPoint{cx - 2 * dir, cy + 4}};
    Canvas->Pen()->SetColor(Color);
    Canvas->Brush()->SetColor(Color);
    Canvas->Polygon(points);
}

void TZvSpinButton::PaintSplit(TCanvas* Canvas)
{
    const Integer w = Width();
    const Integer h = Height();
    EnsureRegions();
    TBitmap image;
    image.SetSize(w, h);
    TCanvas* target = image.Canvas();
    for (Integer part : {spUp, spDown}) {
        PaintPart(target, part, {0, 0, w, h});
        const bool pressed = states_[part] == ssPressed;
        const TRect quarter = part == spUp ? TRect{0, 0, w / 2, h / 2} : TRect{w / 2, h / 2, w, h};
        DrawArrow(target, part, quarter, states_[part] == ssDisabled ? disabledArrow : clBlack);
        target->Pen()->SetColor(pressed == (part == spUp) ? TColor(0x808080) : clWhite);
        target->MoveTo(0, h - 1);
        target->LineTo(w, -1);
        if (pressed) {
            target->Pen()->SetColor(TColor(0xC0C0C0));
            target->MoveTo(1, h - 1);
            target->LineTo(w, 0);
        }
        for (const TRect& r : regions_[part].Rects()) Canvas->CopyRect(r, target, r);
    }
}
