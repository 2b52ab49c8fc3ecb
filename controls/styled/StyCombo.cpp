/*
 * Paints its own border and drop-down button over the platform combo box and keeps colour, focus
 * look and caption label in step with its state. WndProc lets the base class handle a message
 * first, then draws on top after a paint and passes font messages to the label. Mouse and focus
 * handlers record flags and ask for a repaint; the drawing methods read those flags. The colour
 * has several sources: the one read while loading, the one saved while a flat combo is disabled,
 * and the one look_ sets on focus.
 */
#include "controls/styled/StyCombo.h"

#include "controls/styled/StyDraw.h"
#include "controls/styled/StyVersion.h"
#include "platform/graphics/Frames.h"
#include "platform/ui/Forms.h"

namespace {

// Serves as both the constructor's width and the published default. The two must agree, because a
// property at its default value is not written to the form.
constexpr Integer defaultButtonWidth = 19;

}  // namespace

TStyCustomCombo::TStyCustomCombo(TComponent* AOwner) : TCustomComboBox(AOwner), TLabelled(this)
{
    TCustomComboBox::SetButtonWidth(defaultButtonWidth);
}

TStyCustomCombo::~TStyCustomCombo()
{
    // Done in this body because, once it ends, virtual calls such as Notification no longer reach
    // this class.
    label_.Release();
}

Cardinal TStyCustomCombo::GetVersionNr() const
{
    return PackVersion(1, 2, 4, 1);
}

AnsiString TStyCustomCombo::Version() const
{
    return VersionText(GetVersionNr());
}

void TStyCustomCombo::SetButtonWidth(Integer Value)
{
    if (Value < 14 || Value > 32) return;
    TCustomComboBox::SetButtonWidth(Value);
}

void TStyCustomCombo::SetDropWidth(Integer Value)
{
    dropWidth_ = Value;
    // 0 or less is stored but leaves the list's present width alone.
    if (Value > 0) SetDroppedWidth(Value);
}

void TStyCustomCombo::SetEtched(bool Value)
{
    if (etched_ == Value) return;
    etched_ = Value;
    Invalidate();
}

void TStyCustomCombo::SetFlatLineColor(TColor Value)
{
    flatLineColor_ = Value;
    Invalidate();
}

void TStyCustomCombo::SetFlatParentColor(bool Value)
{
    flatParentColor_ = Value;
    Invalidate();
}

void TStyCustomCombo::SetColor(TColor Value)
{
    // Only a colour set during loading is kept here; later changes, including those made for
    // focus, do not touch it.
    if (ComponentState().Contains(csLoading)) streamedColor_ = Value;
    TCustomComboBox::SetColor(Value);
}

void TStyCustomCombo::SetFlat(bool Value)
{
    if (flat_ == Value) return;
    flat_ = Value;
    SetCtl3D(!Value);
    // Uses the base setter, so that a parent colour taken while loading is not mistaken for the
    // streamed one. Without a parent, or with flatParentColor_ off, the streamed colour is used.
    TCustomComboBox::SetColor(flatParentColor_ && Value && Parent() ? Parent()->Brush()->Color() : streamedColor_);
    Invalidate();
}

void TStyCustomCombo::SetEnabled(bool Value)
{
    const bool old = Enabled();
    // Acts only on a real change: disabling twice would save the parent's colour as the combo's
    // own. While loading nothing is saved; Loaded fills in the colour instead.
    if (flat_ && old != Value && !ComponentState().Contains(csLoading)) {
        if (Value) {
            SetParentColor(savedParentColor_);
            TCustomComboBox::SetColor(disabledColor_);
        } else {
            // Both values are saved before SetParentColor(true), which replaces the colour with
            // the parent's.
            savedParentColor_ = ParentColor();
            disabledColor_ = Color();
            SetParentColor(true);
        }
    }
    TCustomComboBox::SetEnabled(Value);
    if (old != Value && !ComponentState().Contains(csLoading)) {
        label_.SyncEnabled();
        label_.Reposition();
    }
}

void TStyCustomCombo::Loaded()
{
    // The base class goes first, as it ends the loading state that the setters test.
    TCustomComboBox::Loaded();
    label_.ControlLoaded();
    if (dropWidth_ > 0) SetDroppedWidth(dropWidth_);
    // A combo loaded as disabled has skipped the saving in SetEnabled, so this gives it a colour
    // to return to when enabled.
    disabledColor_ = streamedColor_;
    // A flat combo ends loading in its streamed colour, even if SetFlat took the parent's on the
    // way.
    if (!flatParentColor_ || flat_) TCustomComboBox::SetColor(streamedColor_);
    label_.SyncEnabled();
    // Comes last, so that look_ is given the colour chosen above.
    look_.RememberColor(Color());
}

void TStyCustomCombo::CloseUp()
{
    TCustomComboBox::CloseUp();
    Invalidate();
    if (OnDropUp) OnDropUp(this);
}

void TStyCustomCombo::DoEnter()
{
    // Set before look_ changes the colour, so that any drawing this causes already sees the focus.
    hasFocus_ = true;
    look_.Enter(Color(), [this](TColor Value) { SetColor(Value); });
    TCustomComboBox::DoEnter();
    DrawBorders();
}

void TStyCustomCombo::DoExit()
{
    hasFocus_ = false;
    look_.Exit([this](TColor Value) { SetColor(Value); });
    TCustomComboBox::DoExit();
    Invalidate();
}

void TStyCustomCombo::MouseEnter()
{
    if (!mouseInside_ && Enabled()) {
        mouseInside_ = true;
        Invalidate();
    }
    // Hovering alone takes the focus here. CanFocus is tested first because SetFocus fails on a
    // control that cannot take it.
    if (autoFocus_ && CanFocus() && !Focused()) SetFocus();
    TCustomComboBox::MouseEnter();
}

void TStyCustomCombo::MouseLeave()
{
    if (mouseInside_ && Enabled()) {
        mouseInside_ = false;
        buttonHot_ = false;
        Invalidate();
    }
    TCustomComboBox::MouseLeave();
}

void TStyCustomCombo::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    // Both ends are exclusive: with a width of 100 and a button of 19, X from 82 to 99 is hot.
    const bool hot = Width() - ButtonWidth() < X && X < Width();
    // Repaints only when the pointer crosses the button's edge, not on each move.
    if (hot != buttonHot_) {
        buttonHot_ = hot;
        Invalidate();
    }
    TCustomComboBox::MouseMove(Shift, X, Y);
}

void TStyCustomCombo::BoundsChanged(bool Moved, bool Sized)
{
    TCustomComboBox::BoundsChanged(Moved, Sized);
    if (!ComponentState().Contains(csDestroying)) label_.Reposition();
}

void TStyCustomCombo::VisibleChanged()
{
    TCustomComboBox::VisibleChanged();
    label_.SyncVisible();
}

void TStyCustomCombo::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomComboBox::Notification(AComponent, Operation);
    // Without this, a label destroyed elsewhere would leave a dangling pointer behind.
    if (Operation == opRemove) label_.Forget(AComponent);
}

// ---- look ----

bool TStyCustomCombo::SunkenBorder() const
{
    // ActiveControl stays set while another window is active, so the border keeps its focused look
    // then.
    const TCustomForm* form = GetParentForm(this);
    return focusBorder_ && (mouseInside_ || (form && form->ActiveControl() == this));
}

bool TStyCustomCombo::ButtonActive() const
{
    const TCustomForm* form = GetParentForm(this);
    return mouseInside_ || (form && form->ActiveControl() == this);
}

void TStyCustomCombo::WndProc(TMessage& Message)
{
    TCustomComboBox::WndProc(Message);
    if (Message.Msg == WM_NCPAINT || Message.Msg == WM_PAINT) DrawBorders();
    label_.FontMessage(Message.Msg);
}

void TStyCustomCombo::DrawBorders()
{
    // DoEnter calls this outside any paint message, so the window's presence has to be checked
    // here.
    if (!HandleAllocated() || !Showing()) return;
    // A disabled combo gets this border even when it is neither flat nor framed.
    if (Enabled() && !flat_ && !look_.Framed()) return;
    TCanvas& canvas = *WindowCanvas();
    DrawBorder(canvas);
    if (Style() != csSimple) DrawButton(canvas);
}

void TStyCustomCombo::DrawBorder(TCanvas& Canvas)
{
    TRect r = Rect(0, 0, Width(), Height());
    // The frame replaces the whole border, flat line included; DrawBorders still draws the button
    // afterwards.
    if (look_.Framed()) return look_.PaintFrame(Canvas, r, hasFocus_);
    const TColor outer = SunkenBorder() ? clBtnFace : (Parent() ? Parent()->Brush()->Color() : clBtnFace);
    const TColor inner = Color();
    if (SunkenBorder()) {
        // BF_ADJUST shrinks r by the one-pixel edge, as InflateRect does in the other branch, so
        // the frames below start from the same rectangle.
        DrawEdge(&Canvas, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    } else {
        FrameInColor(Canvas, r, outer);
        InflateRect(r, -1, -1);
    }
    FrameInColor(Canvas, r, outer);
    InflateRect(r, -1, -1);
    FrameInColor(Canvas, r, inner);
    // After two insets of one pixel, a width of 100 leaves r at 2 to 98, so the line is given 0
    // and 80.
    if (flat_) PaintFlatLine(Canvas, flatLineColor_, r.Left - 2, r.Right - 18, Height() - 1);
}

// On the window's canvas, around the system's arrow, which stays as drawn.
void TStyCustomCombo::DrawButton(TCanvas& Canvas)
{
    // The saved state is restored at the end; otherwise the clipping would stay on the window's
    // canvas.
    Canvas.SaveDC();
    // With a client area of 100 by 21 and a button of 19, this shields 85 to 96 across and 4 to 17
    // down.
    Canvas.ExcludeClipRect(ClientWidth() - ButtonWidth() + 4, 4, ClientWidth() - 4, ClientHeight() - 4);
    TRect button = Rect(ClientWidth() - ButtonWidth() - 2, 0, Width(), Height());
    InflateRect(button, -2, -2);
    if (ButtonActive()) {
        DrawEdge(&Canvas, button, etched_ ? EDGE_ETCHED : EDGE_RAISED, BF_RECT | (DroppedDown() ? BF_FLAT : 0));
    } else {
        // An inactive button gets no edge: face colour covers the surroundings of the arrow, which
        // the clipping preserves.
        InflateRect(button, 0, -1);
        --button.Right;
        Canvas.Brush()->SetStyle(bsSolid);
        Canvas.Brush()->SetColor(clBtnFace);
        Canvas.FillRect(button);
    }
    Canvas.RestoreDC(-1);
}

namespace {

// Color, Enabled and ButtonWidth are published with this class's accessors, so that loading a form
// runs the setters above with their loading checks and range limit.
const TPublished<TStyCustomCombo> publishedCombo =
    PublishLabelProperties<TStyCustomCombo>(TPublished<TStyCustomCombo>(), StyCombo::lpLeftTop)
        .Property("AutoFocus", &TStyCustomCombo::AutoFocus, &TStyCustomCombo::SetAutoFocus)
        .Default(false)
        .Property("ButtonWidth", &TStyCustomCombo::ButtonWidth, &TStyCustomCombo::SetButtonWidth)
        .Default(defaultButtonWidth)
        .Property("Color", &TStyCustomCombo::Color, &TStyCustomCombo::SetColor)
        .Type(TypeInfoTColor())
        .Property("DisabledBorder", &TStyCustomCombo::DisabledBorder, &TStyCustomCombo::SetDisabledBorder)
        .Default(true)
        .Property("DropWidth", &TStyCustomCombo::DropWidth, &TStyCustomCombo::SetDropWidth)
        .Property("Enabled", &TStyCustomCombo::Enabled, &TStyCustomCombo::SetEnabled)
        .Default(true)
        .Property("Etched", &TStyCustomCombo::Etched, &TStyCustomCombo::SetEtched)
        .Default(false)
        .Property("Flat", &TStyCustomCombo::Flat, &TStyCustomCombo::SetFlat)
        .Default(false)
        .Property("FlatLineColor", &TStyCustomCombo::FlatLineColor, &TStyCustomCombo::SetFlatLineColor)
        .Type(TypeInfoTColor())
        .Default(clBlack)
        .Property("FlatParentColor", &TStyCustomCombo::FlatParentColor, &TStyCustomCombo::SetFlatParentColor)
        .Default(true)
        .Property("FocusBorder", &TStyCustomCombo::FocusBorder, &TStyCustomCombo::SetFocusBorder)
        .Default(false)
        .Property("FocusBorderColor", &TStyCustomCombo::FocusBorderColor, &TStyCustomCombo::SetFocusBorderColor)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("FocusColor", &TStyCustomCombo::FocusColor, &TStyCustomCombo::SetFocusColor)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("OnDropUp", &TStyCustomCombo::OnDropUp)
        .Property("Version", &TStyCustomCombo::Version, &TStyCustomCombo::SetVersion);

// Lists no properties, as the class adds none.
const TPublished<TStyComboBox> publishedComboBox;

}  // namespace
