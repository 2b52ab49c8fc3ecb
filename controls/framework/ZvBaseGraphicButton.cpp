/*
 * Turns mouse, accelerator, timer and menu events into a button state, and paints glyph and
 * caption from it. Nearly all transitions go through SetState, which also repaints and runs the
 * hover check; pressed_ is kept apart from state_, because a latched button may show as hot. A
 * left press leads to MouseDown, then MouseUp and ReleaseAfterPress, which decides on latching and
 * clicking. Buttons of one group under the same parent keep each other in step by a broadcast
 * message. A menu lends its OnClose to the button while it is open.
 */
#include "controls/framework/ZvBaseGraphicButton.h"

#include "controls/foundation/ZvEffectText.h"
#include "controls/foundation/ZvGlyphText.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/stdctrls/Menus.h"

#include <algorithm>

namespace {

constexpr Word HoverCheckInterval = 100;

}  // namespace

TZvBaseGraphicButton::TZvBaseGraphicButton(TComponent* AOwner)
    : TZvBaseGraphicControl(AOwner),
      buttonLayout_(std::make_unique<TZvButtonLayout>(this)),
      fontFX_(std::make_unique<TZvFxCaption>(this)),
      glyph_(std::make_unique<TZvGlyph>()),
      pngGlyph_(std::make_unique<TZvPNGObject>())
{
    // Without csClickEvents the base mouse handling raises no click, so the code here decides when
    // Click runs.
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption, csClickEvents} +
                    TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks});
    fontFX_->OnChange = TNotifyEvent(this, &TZvBaseGraphicButton::FontChanged);
    buttonLayout_->OnChange = TNotifyEvent(this, &TZvBaseGraphicButton::SubObjectChanged);
    glyph_->OnChange = TNotifyEvent(this, &TZvBaseGraphicButton::SubObjectChanged);
    SetBounds(Left(), Top(), 25, 25);
}

TZvBaseGraphicButton::~TZvBaseGraphicButton()
{
    // The timers go first, as their ticks call back into this object.
    hoverTimer_.reset();
    repeatTimer_.reset();
    // Only while the menu is open does its OnClose point here; the handler it had before is given
    // back.
    if (dropDownMenu_ && state_ == gsMenuOpen) dropDownMenu_->OnClose = menuOnClose_;
    buttonLayout_->OnChange = nullptr;
    fontFX_->OnChange = nullptr;
    glyph_->OnChange = nullptr;
}

// ---- properties ----

void TZvBaseGraphicButton::SetGlyph(TBitmap* Value)
{
    // A glyph set at run time replaces the image list; during loading both may be read, so the
    // list stays.
    if (!Loading() && ImageList()) SetImageList(nullptr);
    glyph_->SetBitmap(Value);
    Invalidate();
}

void TZvBaseGraphicButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TZvBaseGraphicControl::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action || !CanTakeActionGlyph()) return;
    TBitmap bitmap;
    // An action without an image clears the glyph.
    SetGlyph(DrawActionImage(action, &bitmap) ? &bitmap : nullptr);
}

void TZvBaseGraphicButton::SetNumGlyphs(TZvNumGlyphs Value)
{
    glyph_->SetNumGlyphs(Value);
    Invalidate();
}

void TZvBaseGraphicButton::SetPngGlyph(TZvPNGObject* Value)
{
    pngGlyph_->Assign(Value);
    Invalidate();
}

void TZvBaseGraphicButton::SetUsePngGlyph(bool Value)
{
    usePngGlyph_ = Value;
    Invalidate();
}

void TZvBaseGraphicButton::SetAutoSize(bool Value)
{
    if (autoSize_ == Value) return;
    autoSize_ = Value;
    // Only a repaint is asked for, because PaintContent measures the content and sets the width.
    // Turning this off keeps the current width.
    if (Value) Invalidate();
}

void TZvBaseGraphicButton::SetDropDownMenu(TPopupMenu* Value)
{
    if (dropDownMenu_ == Value) return;
    dropDownMenu_ = Value;
    // Asks to be told when the menu is destroyed, so that Notification can clear the pointer.
    if (Value) Value->FreeNotification(this);
    UpdateSplit();
    if (dropDownCombo_) SubObjectChanged(nullptr);
}

void TZvBaseGraphicButton::SetDropDownCombo(bool Value)
{
    if (dropDownCombo_ == Value) return;
    dropDownCombo_ = Value;
    // The split part is added to the width, not cut from it: 25 becomes 37 with the default 12,
    // and 25 again when turned off. During loading the width is left alone.
    if (!Loading()) SetWidth(Width() + (Value ? dropDownComboWidth_ : -dropDownComboWidth_));
    UpdateSplit();
    SubObjectChanged(nullptr);
}

void TZvBaseGraphicButton::SetDropDownComboWidth(Integer Value)
{
    if (dropDownComboWidth_ == Value) return;
    // Must precede the assignment below, as it needs the old value: 37 wide, going from 12 to 20,
    // gives 37 + 20 - 12 = 45.
    if (!Loading() && dropDownCombo_) SetWidth(Width() + Value - dropDownComboWidth_);
    dropDownComboWidth_ = Value;
    UpdateSplit();
    SubObjectChanged(nullptr);
}

void TZvBaseGraphicButton::UpdateSplit()
{
    split_ = dropDownMenu_ && dropDownCombo_;
}

TRect TZvBaseGraphicButton::SplitRect() const
{
    const TRect client = ClientRect();
    return {client.Right - dropDownComboWidth_, client.Top, client.Right, client.Bottom};
}

void TZvBaseGraphicButton::SetGroupIndex(Integer Value)
{
    if (groupIndex_ == Value) return;
    groupIndex_ = Value;
    UpdateExclusive();
}

void TZvBaseGraphicButton::SetAllowAllUp(bool Value)
{
    if (allowAllUp_ == Value) return;
    allowAllUp_ = Value;
    UpdateExclusive();
}

void TZvBaseGraphicButton::SetPressed(bool Value)
{
    // A pressed button without allowAllUp_ cannot be released here; it gives way only when another
    // of its group is pressed. Group 0 never latches.
    if (groupIndex_ == 0 || Value == pressed_ || (pressed_ && !allowAllUp_)) return;
    pressed_ = Value;
    if (Value) {
        SetState(Enabled() ? gsLatched : gsDisabledLatched);
        Invalidate();
        // Sent after pressed_ is set, because the other buttons read it from the sender.
        UpdateExclusive();
    } else {
        SetState(Enabled() ? gsUp : gsDisabled);
        Invalidate();
    }
}

void TZvBaseGraphicButton::UpdateExclusive()
{
    if (groupIndex_ == 0 || !Parent()) return;
    // WParam carries the group and LParam the sender, as GroupPressed expects. The sender gets its
    // own message too and ignores it there.
    TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex_), reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(message);
}

// ---- state ----

bool TZvBaseGraphicButton::NeedsRepaint(Byte From, Byte To)
{
    // A plain button looks the same when hot as when up or latched, so those changes need no
    // repaint and cause no flicker.
    const bool plain = !AlternateHot() && !HasHotLook() && glyph_->NumGlyphs() <= 2 &&
                       !(enterColorChange_ && hotTrack_);
    if (!plain) return true;
    auto between = [From, To](Byte A, Byte B) { return (From == A && To == B) || (From == B && To == A); };
    return !between(gsUp, gsHot) && !between(gsHot, gsLatched);
}

void TZvBaseGraphicButton::SetState(Byte Value, bool Force)
{
    if (Value == state_ && !Force) return;
    const Byte old = state_;
    const bool repaint = Force || NeedsRepaint(old, Value);
    // Remembers where MouseExit goes back to. Latched to hot keeps gsLatched; any other way into
    // hot gives gsUp, so a button that was down does not return to down.
    returnState_ = (Value != gsHot || old == gsLatched) ? old : Byte(gsUp);
    state_ = Value;
    if (repaint && Visible()) {
        if (transparentStyle_) Invalidate();
        else RepaintNow();
    }
    if (!hotTrack_) return;
    if (old == gsHot && Value != gsHot) StopHoverCheck();
    // Polls the cursor while hot, which also catches a cursor that left without a MouseExit.
    if (Value == gsHot && old != gsHot && !pressed_) {
        // Kept between checks: a check may end itself from its own tick.
        if (!hoverTimer_) {
            hoverTimer_ = std::make_unique<TZvTimer>(HoverCheckInterval, UseGlobalTimer, false,
                                                     TNotifyEvent(this, &TZvBaseGraphicButton::CheckMouseLeave));
        }
        hoverTimer_->SetEnabled(true);
    }
}

void TZvBaseGraphicButton::StopHoverCheck()
{
    if (hoverTimer_) hoverTimer_->SetEnabled(false);
}

bool TZvBaseGraphicButton::CursorOver()
{
    TPoint screen{};
    // Without a parent window there is nothing to convert the screen point against, so the cursor
    // counts as elsewhere.
    if (!GetCursorPos(screen) || !Parent() || !Parent()->HandleAllocated()) return false;
    const TPoint p = ScreenToClient(screen);
    return Inside(p.X, p.Y);
}

void TZvBaseGraphicButton::CheckMouseLeave(TObject*)
{
    if (state_ != gsHot) return;
    if (Enabled() && !pressed_ && CursorOver()) return;
    // Leaving gsHot through SetState also stops the timer that called this.
    SetState(gsUp);
}

bool TZvBaseGraphicButton::Inside(Integer X, Integer Y)
{
    if (ownHitTest_) return PtInShape(X, Y);
    return X >= 0 && Y >= 0 && X <= ClientWidth() && Y <= ClientHeight();
}

// ---- mouse ----

void TZvBaseGraphicButton::MouseEnter()
{
    // With its own hit test, entering the bounds is not yet entering the shape; MouseMove raises
    // OnMouseEnter and sets the hot state instead.
    if (ownHitTest_) return;
    TZvBaseGraphicControl::MouseEnter();
    if (!hotTrack_ || !Enabled() || Designing()) return;
    // The state stays latched, so Force is needed to get the repaint.
    if (state_ == gsLatched && HotWhenLatched()) SetState(gsLatched, true);
    else if (state_ == gsUp) SetState(gsHot);
}

void TZvBaseGraphicButton::MouseExit()
{
    TZvBaseGraphicControl::MouseExit();
    if (state_ == gsHot) SetState(returnState_);
    else if (state_ == gsLatched && HotWhenLatched()) SetState(gsLatched, true);
    if (HideHint) Application->CancelHint();
}

void TZvBaseGraphicButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TZvBaseGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled()) return;
    if (dropDownMenu_) {
        if (state_ == gsMenuOpen) return SetState(gsHot);
        // Without a split any press opens the menu; with one only the right part does, and the
        // rest acts as a normal button.
        if (!split_ || PtInRect(SplitRect(), TPoint{X, Y})) return DropDown();
    }
    mouseHeld_ = true;
    // A latched button shown as hot goes back to latched before the press is handled.
    if (groupIndex_ != 0 && state_ == gsHot && returnState_ == gsLatched) SetState(gsLatched);
    // mouseHeld_ is already set, so the release of a latched button is still handled though it
    // never enters gsDown.
    if (pressed_) return;
    SetState(gsDown);
    if (repeatedClick_) {
        // The first click comes at once. StartRepeat must follow, since RepeatClick sets the short
        // interval and StartRepeat puts the longer delay back for the first wait.
        RepeatClick();
        StartRepeat();
    }
}

void TZvBaseGraphicButton::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TZvBaseGraphicControl::MouseMove(Shift, X, Y);
    if (state_ == gsMenuOpen || !Enabled()) return;
    const bool inside = Inside(X, Y);
    // Dragging off a held button shows it as up and dragging back as down or latched.
    if (mouseHeld_) return SetState(inside ? (pressed_ ? gsLatched : gsDown) : gsUp);
    if (!inside || state_ == gsHot) return;
    if (ownHitTest_ && OnMouseEnter) OnMouseEnter(this);
    if (state_ == gsUp) SetState(gsHot);
}

void TZvBaseGraphicButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TZvBaseGraphicControl::MouseUp(Button, Shift, X, Y);
    // A press that opened the menu never set mouseHeld_, so its release ends here.
    if (Button != mbLeft || state_ == gsMenuOpen || !mouseHeld_) return;
    mouseHeld_ = false;
    if (repeatTimer_) repeatTimer_->SetEnabled(false);
    ReleaseAfterPress(Inside(X, Y));
}

void TZvBaseGraphicButton::ReleaseAfterPress(bool Inside)
{
    // A repeating button has already clicked on the press, so the release adds none.
    bool click = Inside && !repeatedClick_;
    if (groupIndex_ != 0) {
        if (!Inside) {
            SetState(pressed_ ? gsLatched : gsUp);
        } else if (pressed_ && !allowAllUp_) {
            // The pressed button of a group that needs one down stays latched and does not click
            // again.
            SetState(gsLatched);
            click = false;
        } else {
            SetPressed(!pressed_);
        }
    } else {
        SetState(Inside && hotTrack_ ? gsHot : gsUp);
    }
    if (!click) return;
    // Click runs user code that may change the button. Only if state and latch are as before is
    // the hot look restored under the cursor.
    const Byte state = state_;
    const bool pressed = pressed_;
    Click();
    if (state_ == state && pressed_ == pressed && (glyph_->NumGlyphs() > 2 || AlternateHot()) &&
        state_ != gsHot && CursorOver()) {
        SetState(gsHot);
    }
}

void TZvBaseGraphicButton::RepeatClick()
{
    if (repeatTimer_) repeatTimer_->SetInterval(repeatingInterval_);
    Click();
}

void TZvBaseGraphicButton::StartRepeat()
{
    if (!repeatTimer_) {
        repeatTimer_ = std::make_unique<TZvTimer>(RepeatingDelay, UseGlobalTimer, false,
                                                  TNotifyEvent(this, &TZvBaseGraphicButton::RepeatTick));
    }
    // The timer is reused; stopping it before changing the interval makes each press start with
    // the full RepeatingDelay.
    repeatTimer_->SetEnabled(false);
    repeatTimer_->SetInterval(RepeatingDelay);
    repeatTimer_->SetEnabled(true);
}

void TZvBaseGraphicButton::RepeatTick(TObject*)
{
    // Dragging off the button pauses the clicks, as the state is then no longer gsDown.
    if (state_ == gsDown) RepeatClick();
}

// ---- drop-down ----

void TZvBaseGraphicButton::DropDown()
{
    if (!dropDownMenu_ || state_ == gsMenuOpen) return;
    SetState(gsMenuOpen);
    if (OnDropDown) OnDropDown(this);
    // OnDropDown may have removed the menu.
    if (!dropDownMenu_) return SetState(gsUp);
    const TPoint at = dropDownRight_ ? ClientToScreen({Width(), dropDownIndent_})
                                     : ClientToScreen({dropDownIndent_, Height()});
    // Saved after OnDropDown, so a handler assigned there is kept and chained.
    menuOnClose_ = dropDownMenu_->OnClose;
    dropDownMenu_->OnClose = TNotifyEvent(this, &TZvBaseGraphicButton::MenuClosed);
    dropDownMenu_->Popup(at.X, at.Y);
}

void TZvBaseGraphicButton::MenuClosed(TObject* Sender)
{
    // The handler is copied and called last, when the menu has its own OnClose back and the state
    // has left gsMenuOpen; it may therefore open the menu again.
    const TNotifyEvent chained = menuOnClose_;
    if (dropDownMenu_) dropDownMenu_->OnClose = chained;
    menuOnClose_ = nullptr;
    mouseHeld_ = false;
    if (MouseCapture()) SetMouseCapture(false);
    SetState(gsHot);
    if (chained) chained(Sender);
}

// ---- messages ----

void TZvBaseGraphicButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvBaseGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == dropDownMenu_) {
        dropDownMenu_ = nullptr;
        UpdateSplit();
    }
}

void TZvBaseGraphicButton::FontChanged(TObject* Sender)
{
    if (Sender == Font()) SetParentFont(false);
    if (!Loading()) KeepCaptionTurnable(Canvas(), Font(), fontFX_.get(), Sender == Font(), turningFont_);
    SubObjectChanged(Sender);
}

void TZvBaseGraphicButton::GroupPressed(TMessage& Message)
{
    auto* sender = dynamic_cast<TZvBaseGraphicButton*>(reinterpret_cast<TControl*>(Message.LParam));
    if (static_cast<Integer>(Message.WParam) != groupIndex_ || !sender || sender == this) return;
    // An unpressed sender, as after SetAllowAllUp, releases nobody and only passes on allowAllUp_.
    if (sender->pressed_ && pressed_) {
        pressed_ = false;
        if (state_ == gsHot && AlternateHot()) SetState(gsHot);
        else SetState(Enabled() ? gsUp : gsDisabled);
        Invalidate();
    }
    // Written directly, because the setter would broadcast again.
    allowAllUp_ = sender->allowAllUp_;
}

void TZvBaseGraphicButton::DialogChar(TMessage& Message)
{
    const bool parentShowing = Parent() && Parent()->Enabled() && Parent()->Showing();
    // Anything that is not this button's usable accelerator goes to the base handler.
    if (!IsAccel(static_cast<Word>(Message.WParam), Caption()) || !Enabled() || !Visible() || !parentShowing) {
        return TZvBaseGraphicControl::WndProc(Message);
    }
    Message.Result = 1;
    if (dropDownMenu_) {
        // The accelerator toggles: it leaves the open state or opens the menu.
        if (state_ == gsMenuOpen) SetState(gsHot);
        else DropDown();
    } else if (groupIndex_ != 0) {
        if (!allowAllUp_ && pressed_) return;
        SetPressed(!pressed_);
        if (!hotTrack_) return;
        SetState(pressed_ ? gsLatched : gsUp);
        if (pressed_) Click();
    } else {
        Click();
    }
}

void TZvBaseGraphicButton::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_BUTTONPRESSED:
            return GroupPressed(Message);
        case CM_DIALOGCHAR:
            return DialogChar(Message);
        case CM_ENABLEDCHANGED:
            TZvBaseGraphicControl::WndProc(Message);
            // Set without SetState, so the hover check has to be stopped and the repaint requested
            // by hand.
            state_ = Enabled() ? (pressed_ ? gsLatched : gsUp) : (pressed_ ? gsDisabledLatched : gsDisabled);
            StopHoverCheck();
            Invalidate();
            return;
        case CM_FONTCHANGED:
            TZvBaseGraphicControl::WndProc(Message);
            return FontChanged(Font());
        case CM_TEXTCHANGED:
            TZvBaseGraphicControl::WndProc(Message);
            return Invalidate();
        case WM_LBUTTONDBLCLK:
            TZvBaseGraphicControl::WndProc(Message);
            // Only a latched button reports a double click.
            if (pressed_) DblClick();
            return;
        default:
            TZvBaseGraphicControl::WndProc(Message);
    }
}

// ---- drawing ----

void TZvBaseGraphicButton::PaintContent(TCanvas* Canvas, const TRect& Rect)
{
    Canvas->SetFont(Font());
    // The range relies on the order of the state values from gsHot to gsMenuOpen.
    if (hotTrack_ && enterColorChange_ && state_ >= gsHot && state_ <= gsMenuOpen) {
        Canvas->Font()->SetColor(enterColor_);
    }
    const WideString text = useCaption_ ? UTF8Decode(Caption()) : WideString();
    const Cardinal format = multiLine_ ? DT_WORDBREAK : 0;
    const Integer flags = Enabled() ? GTF_ENABLED : 0;
    if (usePngGlyph_ && !pngGlyph_->Empty()) {
        TZvGlyphTextRects rects;
        TRect area = Rect;
        const TRect png{0, 0, pngGlyph_->Width(), pngGlyph_->Height()};
        // Given only the size of the PNG, this yields the glyph rectangle where the image is then
        // drawn.
        DrawGlyphText(Canvas, text, fontFX_.get(), rects, format, flags | GTF_GLYPH, false, true, multiLine_,
                      buttonLayout_.get(), clNone, nullptr, png, nullptr, area);
        Canvas->Draw(rects.Glyph.Left, rects.Glyph.Top, pngGlyph_.get());
        glyphRect_ = rects.Glyph;
        textRect_ = rects.Text;
    } else {
        glyph_->Draw(Canvas, text, fontFX_.get(), format, flags, buttonLayout_.get(), state_, Rect);
        glyphRect_ = glyph_->GlyphRect();
        textRect_ = glyph_->TextRect();
    }
    if (!autoSize_) return;
    TRect content = glyphRect_;
    if (IsRectEmpty(content)) content = textRect_;
    else if (!IsRectEmpty(textRect_)) UnionRect(content, content, textRect_);
    // A glyph from 4 to 20 and text from 24 to 60 span 56; with a spacing of 4 the width becomes
    // 64.
    const Integer wanted = content.Width() + 2 * buttonLayout_->Spacing();
    // A new width leads to another paint; the comparison ends this once the width fits. Empty
    // content with no spacing leaves the width alone.
    if (wanted > 0 && wanted != Width()) SetWidth(wanted);
}
