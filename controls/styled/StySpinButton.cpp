/*
 * Draws and drives a pair of arrow buttons that turn mouse presses and keys into up and down click
 * events. A press clicks a button at once and then again on a timer while the mouse is held over
 * it; the containing control gets these clicks in ButtonClick and passes them on as OnUpClick or
 * OnDownClick. One of the two buttons is remembered as the focused one: it wears the focus
 * rectangle while the container has the focus, and Space clicks it. Layout shares the area between
 * the buttons when bounds or direction change, and once more after loading.
 */
#include "controls/styled/StySpin.h"

#include "platform/graphics/Frames.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/VirtualKeys.h"

namespace {

// Milliseconds from the press to the first repeat; nextRepeat is the gap between later ones. A
// button held down clicks at about 0, 400, 500 and 600 ms.
constexpr Cardinal firstRepeat = 400;
constexpr Cardinal nextRepeat = 100;

const TPublished<TStySpinButton> published =
    TPublished<TStySpinButton>()
        .Property("Direction", &TStySpinButton::Direction, &TStySpinButton::SetDirection)
        .Default(spVertical)
        .Property("UpGlyph", &TStySpinButton::UpGlyph, &TStySpinButton::SetUpGlyph)
        .Property("DownGlyph", &TStySpinButton::DownGlyph, &TStySpinButton::SetDownGlyph)
        .Property("UpNumGlyphs", &TStySpinButton::UpNumGlyphs, &TStySpinButton::SetUpNumGlyphs)
        .Default(1)
        .Property("DownNumGlyphs", &TStySpinButton::DownNumGlyphs, &TStySpinButton::SetDownNumGlyphs)
        .Default(1)
        .Property("FocusControl", &TStySpinButton::FocusControl, &TStySpinButton::SetFocusControl)
        .Property("OnUpClick", &TStySpinButton::OnUpClick)
        .Property("OnDownClick", &TStySpinButton::OnDownClick);

}  // namespace

TStyTimerSpeedButton::TStyTimerSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner)
{
    // The click comes at the press and then repeats; releasing does not click again.
    TControlStyle style = ControlStyle();
    style >> csClickEvents;
    SetControlStyle(style);
}

void TStyTimerSpeedButton::SetArrow(TSpinArrow Value)
{
    arrow_ = Value;
    Invalidate();
}

void TStyTimerSpeedButton::SetFocusRect(bool Value)
{
    if (focusRect_ == Value) return;
    focusRect_ = Value;
    Invalidate();
}

void TStyTimerSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !EnabledInTree()) return;
    Click();
    if (repeatAllowed_) {
        // The timer is made at the first press and kept for later ones; the button owns it and
        // frees it.
        if (!timer_) {
            timer_ = new TTimer(this);
            timer_->SetOnTimer(TNotifyEvent(this, &TStyTimerSpeedButton::TimerTick));
        }
        // Stopping before the restart makes the count begin anew, and the interval has to be set
        // again because TimerTick left it at 100 after an earlier press.
        timer_->SetEnabled(false);
        timer_->SetInterval(firstRepeat);
        timer_->SetEnabled(true);
    }
    if (Parent()) Parent()->Invalidate();
}

void TStyTimerSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TSpeedButton::MouseUp(Button, Shift, X, Y);
    if (timer_) timer_->SetEnabled(false);
    if (Parent()) Parent()->Invalidate();
}

void TStyTimerSpeedButton::MouseEnter()
{
    mouseOver_ = true;
    TSpeedButton::MouseEnter();
    Invalidate();
}

void TStyTimerSpeedButton::MouseLeave()
{
    mouseOver_ = false;
    TSpeedButton::MouseLeave();
    Invalidate();
}

// Asks for the cursor position at the moment of the call instead of trusting stored mouse events,
// so both the pressed look and the repeats follow a pointer dragged off the button and back.
bool TStyTimerSpeedButton::HeldDown() const
{
    TPoint p;
    GetCursorPos(p);
    return MouseCapture() && PtInRect(ClientRect(), ScreenToClient(p));
}

void TStyTimerSpeedButton::TimerTick(TObject*)
{
    timer_->SetInterval(nextRepeat);
    // Only the click is skipped. The timer runs on, so the repeats resume when the pointer comes
    // back.
    if (!HeldDown()) return;
    try {
        Click();
    } catch (...) {
        // Without this, a handler that throws would throw again at each tick for as long as the
        // button is held.
        timer_->SetEnabled(false);
        throw;
    }
}

void TStyTimerSpeedButton::SetTransparent(bool Value)
{
    transparent_ = Value;
    Invalidate();
}

// Up and down arrows are the speed button with its glyph; left and right arrows the scroll-bar arrows.
void TStyTimerSpeedButton::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    const bool pressed = HeldDown();
    if (arrow_ == saLeft || arrow_ == saRight) {
        Cardinal state = arrow_ == saLeft ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT;
        if (!Enabled()) state |= DFCS_INACTIVE;
        if (pressed) state |= DFCS_PUSHED;
        if (Flat()) state |= DFCS_FLAT;
        DrawFrameControl(canvas->Handle(), r, DFC_SCROLL, state);
    } else if (transparent_ && Flat() && !pressed && !mouseOver_) {
        // The edit's background shows through a resting flat button.
        TControl* edit = Parent() ? Parent()->Parent() : nullptr;
        // The button sits in the spin button and that one in the edit, hence the grandparent's
        // colour; with no grandparent the window colour stands in.
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(edit ? edit->Color() : clWindow);
        canvas->FillRect(r);
        TBitmap* glyph = Glyph();
        // A glyph bitmap holds its pictures side by side: 20 pixels with 2 glyphs make each 10
        // wide. Only the first is drawn here, and its bottom left pixel gives the transparent
        // colour.
        const Integer w = glyph->Width() / NumGlyphs(), h = glyph->Height();
        canvas->TransparentBlt((r.Width() - w) / 2, (r.Height() - h) / 2, w, h, glyph->Canvas(), 0, 0, w, h,
                               glyph->Canvas()->Pixels(0, h - 1));
    } else {
        TSpeedButton::Paint();
    }
    if (focusRect_) {
        InflateRect(r, -3, -3);
        canvas->DrawFocusRect(r);
    }
}

TStySpinButton::TStySpinButton(TComponent* AOwner) : TWinControl(AOwner)
{
    TControlStyle style = ControlStyle();
    style >> csSetCaption;
    style << csOpaque;
    SetControlStyle(style);
    upButton_ = MakeButton(saUp);
    downButton_ = MakeButton(saDown);
    // Has to be set before the control can take the focus, since DoEnter, DoExit and KeyDown use
    // it without a null test.
    focusedButton_ = upButton_;
    SetUpGlyph(nullptr);
    SetDownGlyph(nullptr);
    // Comes after both buttons are made, so that the Layout call inside can place them.
    SetBounds(0, 0, 15, 25);
}

// Both buttons share the same handlers, which tell them apart by Sender.
TStyTimerSpeedButton* TStySpinButton::MakeButton(TSpinArrow Arrow)
{
    auto* button = new TStyTimerSpeedButton(this);
    button->SetArrow(Arrow);
    button->SetRepeatAllowed(true);
    button->OnClick = TNotifyEvent(this, &TStySpinButton::ButtonClick);
    button->OnMouseDown = TMouseEvent(this, &TStySpinButton::ButtonMouseDown);
    button->SetParent(this);
    return button;
}

void TStySpinButton::SetDirection(TSpinDirection Value)
{
    if (direction_ == Value) return;
    direction_ = Value;
    // Right counts as up and left as down, so OnUpClick and OnDownClick keep their meaning in
    // either direction.
    upButton_->SetArrow(Value == spHorizontal ? saRight : saUp);
    downButton_->SetArrow(Value == spHorizontal ? saLeft : saDown);
    SetWidth(Value == spHorizontal ? 20 : 15);
    Layout();
}

// A given bitmap is used with the glyph count the button already has; null loads the named
// resource and sets the count to 1.
void TStySpinButton::SetGlyphOf(TStyTimerSpeedButton* Button, TBitmap* Value, const char* DefaultName)
{
    if (Value) return Button->SetGlyph(Value);
    TBitmap glyph;
    TResourceStream stream(DefaultName);
    glyph.LoadFromStream(&stream);
    Button->SetGlyph(&glyph);
    Button->SetNumGlyphs(1);
}

void TStySpinButton::SetUpGlyph(TBitmap* Value)
{
    SetGlyphOf(upButton_, Value, "StySpinUp");
}

void TStySpinButton::SetDownGlyph(TBitmap* Value)
{
    SetGlyphOf(downButton_, Value, "StySpinDown");
}

void TStySpinButton::SetSpinFlat(bool Value)
{
    upButton_->SetFlat(Value);
    downButton_->SetFlat(Value);
}

void TStySpinButton::SetSpinTransparent(bool Value)
{
    upButton_->SetTransparent(Value);
    downButton_->SetTransparent(Value);
}

void TStySpinButton::SetFocusControl(TWinControl* Value)
{
    focusControl_ = Value;
    // Asks to be told when that control is destroyed, so that Notification can clear the pointer
    // before ButtonMouseDown uses it again.
    if (Value) Value->FreeNotification(this);
}

void TStySpinButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

void TStySpinButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    // The width has a floor, the height has none: a vertical button asked to be 10 wide becomes
    // 15.
    const Integer least = direction_ == spHorizontal ? 20 : 15;
    TWinControl::SetBounds(ALeft, ATop, std::max(AWidth, least), AHeight);
    Layout();
}

void TStySpinButton::Loaded()
{
    TWinControl::Loaded();
    Layout();
}

void TStySpinButton::Layout()
{
    // Does nothing until both buttons exist and loading is over; Loaded then makes up for the
    // skipped calls.
    if (!upButton_ || !downButton_ || ComponentState().Contains(csLoading)) return;
    const Integer w = Width(), h = Height();
    if (direction_ == spVertical) {
        // The buttons overlap by one row. A height of 25 gives the upper one rows 0 to 11 and the
        // lower one rows 11 to 24.
        const Integer half = h / 2;
        upButton_->SetBounds(0, 0, w, half);
        downButton_->SetBounds(0, half - 1, w, h - half + 1);
    } else {
        // Down is on the left, with one free column between the two: a width of 20 gives down
        // columns 0 to 9 and up columns 11 to 19.
        const Integer half = w / 2;
        downButton_->SetBounds(0, 0, half, h);
        upButton_->SetBounds(half + 1, 0, w - half - 1, h);
    }
}

void TStySpinButton::ButtonClick(TObject* Sender)
{
    TNotifyEvent& event = Sender == upButton_ ? OnUpClick : OnDownClick;
    if (event) event(this);
}

void TStySpinButton::ButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState, Integer, Integer)
{
    if (Button != mbLeft) return;
    // Chosen before the focus moves, so that DoEnter puts the rectangle on the button just
    // pressed.
    if (CanFocus()) SetFocusButton(static_cast<TStyTimerSpeedButton*>(Sender));
    TWinControl* target = focusControl_ && focusControl_->TabStop() ? focusControl_ : this;
    if (target->TabStop() && target->CanFocus() && !target->Focused()) target->SetFocus();
}

void TStySpinButton::SetFocusButton(TStyTimerSpeedButton* Button)
{
    if (Focused()) {
        // Cleared before the new one is set; the other way round, choosing the same button twice
        // would lose the rectangle.
        focusedButton_->SetFocusRect(false);
        Button->SetFocusRect(true);
    }
    focusedButton_ = Button;
}

// Up and Down also make their button the focused one, so a Space that follows repeats the same
// direction.
void TStySpinButton::KeyDown(Word& Key, TShiftState Shift)
{
    switch (Key) {
        case VK_SPACE:
            focusedButton_->Click();
            break;
        case VK_UP:
            SetFocusButton(upButton_);
            upButton_->Click();
            break;
        case VK_DOWN:
            SetFocusButton(downButton_);
            downButton_->Click();
            break;
        default:
            TWinControl::KeyDown(Key, Shift);
    }
}

void TStySpinButton::DoEnter()
{
    focusedButton_->SetFocusRect(true);
    TWinControl::DoEnter();
}

void TStySpinButton::DoExit()
{
    focusedButton_->SetFocusRect(false);
    TWinControl::DoExit();
}

void TStySpinButton::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // Without this answer a dialog would use the arrow keys to move the focus, and KeyDown
        // would not see them.
        Message.Result = DLGC_WANTARROWS;
        return;
    }
    if (Message.Msg == WM_ERASEBKGND) {
        // Reports the background as erased without painting it, which spares the flicker of a fill
        // under the buttons.
        Message.Result = 1;
        return;
    }
    TWinControl::WndProc(Message);
}
