/*
 * Draws and runs the push button, check box, radio button and speed button. The windowed kinds
 * share one press cycle: a left press or a held Space sets pressed_, and the release or a loss of
 * focus clears it. Space clicks from KeyUp, while a mouse click comes out of the inherited
 * handling of WM_LBUTTONUP. Check boxes and radio buttons raise the click from their state
 * setters, so a change made by code raises it as well. The speed button takes no focus, and keeps
 * its group in step by walking its parent's controls.
 */
#include "platform/ui/stdctrls/Buttons.h"

#include "platform/graphics/Frames.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

namespace {

// Width and height of the check or radio mark in pixels.
constexpr Integer MarkSize = 13;

TControlStyle WithStyles(TControlStyle Style, std::initializer_list<TControlStyleItem> Items)
{
    for (TControlStyleItem item : Items) Style << item;
    return Style;
}

}  // namespace

// Without csDoubleClicks the second press of a quick pair counts as an ordinary press, so fast
// clicking loses no clicks. csOpaque holds because PaintBackground fills the whole client area.
TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner)
{
    TControlStyle style = ControlStyle();
    style >> csDoubleClicks;
    SetControlStyle(WithStyles(style, {csSetCaption, csOpaque}));
    SetTabStop(true);
    SetColor(clBtnFace);
}

// Mouse moves call this repeatedly during a drag; the comparison keeps them from repainting unless
// the state flips.
void TButtonControl::SetPressed(bool Value)
{
    if (AssignIfChanged(pressed_, Value)) Invalidate();
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft) {
        if (CanFocus()) SetFocus();
        SetPressed(true);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TButtonControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    // While the left button is held, the face follows the mouse: it rises when the mouse is
    // dragged off the control and sinks again when it comes back.
    if (ControlState().Contains(csLButtonDown)) SetPressed(PtInRect(ClientRect(), TPoint{X, Y}));
    TCustomControl::MouseMove(Shift, X, Y);
}

void TButtonControl::KeyDown(Word& Key, TShiftState Shift)
{
    // Space with Shift, Ctrl or Alt does not press. The click waits for KeyUp, so moving the focus
    // away while Space is down cancels it.
    if (Key == VK_SPACE && Shift.Empty()) SetPressed(true);
    TCustomControl::KeyDown(Key, Shift);
}

void TButtonControl::KeyUp(Word& Key, TShiftState Shift)
{
    // Read before the inherited call, whose key handlers may change the pressed state. A Space
    // that went down in another control finds pressed_ false here and does not click.
    const bool click = Key == VK_SPACE && pressed_;
    TCustomControl::KeyUp(Key, Shift);
    if (!click) return;
    // Raised before Click, so the button does not stay sunk while a handler runs.
    SetPressed(false);
    Click();
}

void TButtonControl::PaintBackground()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    canvas->SetFont(Font());
}

// When the character is not this caption's accelerator, or the control cannot take the focus,
// Result is left as it was and the key stays unclaimed. Otherwise the focus moves first, so that
// the click runs with this control focused.
void TButtonControl::DialogChar(TMessage& Message)
{
    if (!IsAccel(static_cast<Word>(Message.WParam), Caption()) || !CanFocus()) return;
    SetFocus();
    Click();
    Message.Result = 1;
}

// Works in two passes around the inherited handler. The pressed state is cleared before it; the
// repaint is asked for after it, when the new focus, caption or enabled state is in place.
// CM_DIALOGCHAR is answered here and does not reach the inherited handler.
void TButtonControl::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_LBUTTONUP:
            // Before the click, which may run a modal loop.
            SetPressed(false);
            break;
        case CM_DIALOGCHAR:
            return DialogChar(Message);
        case WM_KILLFOCUS:
            SetPressed(false);
            break;
        default:
            break;
    }
    TCustomControl::WndProc(Message);
    switch (Message.Msg) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case CM_TEXTCHANGED:
        case CM_ENABLEDCHANGED:
            Invalidate();
            break;
        default:
            break;
    }
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool Value)
{
    if (AssignIfChanged(default_, Value)) Invalidate();
}

// Tells whether Enter belongs to this button, which also gives it the dark outer frame. A focused
// button takes the role from the default one. With a default OK and a plain Cancel, OK is active
// while an edit has the focus and inactive once Cancel has it.
bool TButton::Active() const
{
    if (Focused()) return true;
    const TCustomForm* form = GetParentForm(this);
    return default_ && !(form && dynamic_cast<TButton*>(form->ActiveControl()));
}

void TButton::Click()
{
    // The form gets its result before the inherited Click, so a click handler can still replace
    // it, for instance to keep a dialog open.
    if (modalResult_ != mrNone) {
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
    }
    TButtonControl::Click();
}

// Enter clicks the active button, Escape the one marked as cancel. A hidden button, or one
// disabled itself or through a parent, leaves the key unclaimed with Result unchanged, so that it
// can go elsewhere.
void TButton::DialogKey(TMessage& Message)
{
    const bool enter = Message.WParam == VK_RETURN && Active();
    const bool escape = Message.WParam == VK_ESCAPE && cancel_;
    if ((!enter && !escape) || !Showing() || !EnabledInTree()) return;
    Click();
    Message.Result = 1;
}

void TButton::WndProc(TMessage& Message)
{
    if (Message.Msg == CM_DIALOGKEY) return DialogKey(Message);
    TButtonControl::WndProc(Message);
}

void TButton::Paint()
{
    PaintBackground();
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    if (Active()) {
        canvas->Brush()->SetColor(clWindowFrame);
        canvas->FrameRect(rect);
        // The push frame is drawn one pixel further in, so that it does not cover the dark frame.
        InflateRect(rect, -1, -1);
    }
    Cardinal state = DFCS_BUTTONPUSH;
    if (Pressed()) state |= DFCS_PUSHED;
    if (!Enabled()) state |= DFCS_INACTIVE;
    DrawFrameControl(canvas->Handle(), rect, DFC_BUTTON, state);
    // The caption moves on a copy; the focus rectangle below is still taken from rect and stays
    // put while the button is pressed.
    TRect text = rect;
    if (Pressed()) OffsetRect(text, 1, 1);
    DrawCaption(canvas, Caption(), text, DT_SINGLELINE | DT_CENTER | DT_VCENTER, Enabled());
    if (Focused()) {
        InflateRect(rect, -3, -3);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Font()->SetColor(clWindowText);
        canvas->DrawFocusRect(rect);
    }
}

TMarkButton::TMarkButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    SetBounds(0, 0, 113, 17);
}

void TMarkButton::SetAlignment(TAlignment Value)
{
    if (AssignIfChanged(alignment_, Value)) Invalidate();
}

void TMarkButton::Paint()
{
    PaintBackground();
    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();
    // The alignment is that of the caption: taLeftJustify puts the text left and the mark at the
    // right edge, other values put the mark left.
    const bool markLeft = alignment_ != taLeftJustify;
    const Integer markTop = (client.Height() - MarkSize) / 2;
    TRect mark = Bounds(markLeft ? 0 : client.Right - MarkSize, markTop, MarkSize, MarkSize);
    // The subclass supplies the kind of mark and whether it is checked; the pressed and disabled
    // flags are added here for both kinds.
    Cardinal state = MarkState();
    if (Pressed()) state |= DFCS_PUSHED;
    if (!Enabled()) state |= DFCS_INACTIVE;
    DrawFrameControl(canvas->Handle(), mark, DFC_BUTTON, state);

    const TSize size = MeasureCaption(Font(), Caption(), DT_SINGLELINE);
    // The gap between mark and text is 4 pixels. With a client width of 113 and a caption 40 wide,
    // left-justified text starts at 113 - 13 - 4 - 40 = 56 and ends at 96, before the mark at 100;
    // with the mark on the left, text starts at 17.
    const Integer textLeft = markLeft ? MarkSize + 4 : client.Right - MarkSize - 4 - size.cx;
    TRect text = Bounds(textLeft, (client.Height() - size.cy) / 2, size.cx, size.cy);
    DrawCaption(canvas, Caption(), text, DT_SINGLELINE, Enabled());
    if (Focused()) {
        // The text rectangle has the caption's measured size, so the focus frame surrounds the
        // words and not the whole control.
        InflateRect(text, 1, 1);
        canvas->Font()->SetColor(clWindowText);
        canvas->DrawFocusRect(text);
    }
}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TMarkButton(AOwner)
{
    SetBounds(0, 0, 97, 17);
}

// Setting the current state again does nothing, so it raises no click. While the form is loading
// the state is stored silently, or reading a checked box would run its click handler. The
// qualified call bypasses overrides of Click, so raising the event here cannot toggle the box
// again.
void TCustomCheckBox::SetState(TCheckBoxState Value)
{
    if (state_ == Value) return;
    state_ = Value;
    Invalidate();
    if (!ComponentState().Contains(csLoading)) TButtonControl::Click();
}

// The cycle is unchecked, checked, then grayed if AllowGrayed is set, and back to unchecked. A box
// set to grayed by code leaves that state for unchecked even when AllowGrayed is off.
void TCustomCheckBox::Toggle()
{
    switch (state_) {
        case cbUnchecked:
            return SetState(cbChecked);
        case cbChecked:
            return SetState(allowGrayed_ ? cbGrayed : cbUnchecked);
        default:
            return SetState(cbUnchecked);
    }
}

Cardinal TCustomCheckBox::MarkState() const
{
    switch (state_) {
        case cbChecked:
            return DFCS_BUTTONCHECK | DFCS_CHECKED;
        case cbGrayed:
            return DFCS_BUTTON3STATE | DFCS_CHECKED;
        default:
            return DFCS_BUTTONCHECK;
    }
}

TRadioButton::TRadioButton(TComponent* AOwner) : TMarkButton(AOwner) {}

// Checking a button unchecks its siblings, which come back through this method with false and stop
// before touching others, so the recursion is one level deep. Unchecking raises no click and may
// leave the group with none checked. The siblings are cleared before the click, so a handler sees
// the group settled.
void TRadioButton::SetChecked(bool Value)
{
    if (checked_ == Value) return;
    checked_ = Value;
    Invalidate();
    if (!Value) return;
    UncheckSiblings();
    if (!ComponentState().Contains(csLoading)) TButtonControl::Click();
}

// The group is the radio buttons directly on the same parent; those inside a nested panel form a
// group of their own. Without a parent there is nothing to uncheck.
void TRadioButton::UncheckSiblings()
{
    if (!Parent()) return;
    for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
        if (other && other != this) other->SetChecked(false);
    }
}

Cardinal TRadioButton::MarkState() const
{
    return DFCS_BUTTONRADIO | (checked_ ? DFCS_CHECKED : 0);
}

// Down and Right go to the next radio button of the same parent in tab order, Up and Left to the
// previous one, passing over other controls and buttons that cannot take the focus. The button
// reached is also checked.
void TRadioButton::KeyDown(Word& Key, TShiftState Shift)
{
    const bool forward = Key == VK_DOWN || Key == VK_RIGHT;
    const bool backward = Key == VK_UP || Key == VK_LEFT;
    if ((forward || backward) && Parent()) {
        std::vector<TWinControl*> order;
        Parent()->GetTabOrderList(order);
        const auto count = static_cast<Integer>(order.size());
        Integer at = static_cast<Integer>(std::find(order.begin(), order.end(), this) - order.begin());
        for (Integer step = 1; step < count; ++step) {
            // Going back by step is written as going forward by count - step, which keeps the
            // index from turning negative. With five controls and this one at 1, backward steps
            // try (1 + 4) % 5 = 0, then (1 + 3) % 5 = 4.
            auto* next = dynamic_cast<TRadioButton*>(order[(at + (forward ? step : count - step)) % count]);
            if (next && next->Parent() == Parent() && next->CanFocus()) {
                next->SetFocus();
                next->SetChecked(true);
                break;
            }
        }
        // The arrow is used up even when no other button could take the focus, and the inherited
        // handler does not see it.
        Key = 0;
        return;
    }
    TMarkButton::KeyDown(Key, Shift);
}

void TRadioButton::WndProc(TMessage& Message)
{
    TMarkButton::WndProc(Message);
    // Claims the arrow keys, which dialog navigation would otherwise use before KeyDown gets them.
    // The flag is added after the inherited answer so that its flags are kept.
    if (Message.Msg == WM_GETDLGCODE) Message.Result |= DLGC_WANTARROWS;
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), glyph_(std::make_unique<TBitmap>())
{
    TControlStyle style = ControlStyle();
    style >> csDoubleClicks;
    SetControlStyle(WithStyles(style, {csCaptureMouse, csOpaque, csReplicatable}));
    SetBounds(0, 0, 23, 22);
    glyph_->OnChange = TNotifyEvent(this, &TSpeedButton::GlyphChanged);
}

TSpeedButton::~TSpeedButton()
{
    // The bitmap outlives this destructor body, as members are destroyed after it; a late change
    // notice must not call into a button that is being torn down.
    glyph_->OnChange = TNotifyEvent();
}

// Runs Action on the other speed buttons of the same parent with the same group index, leaving out
// this one. Index 0 means no group, so two buttons with 0 do not affect each other.
void TSpeedButton::ForEachInGroup(const std::function<void(TSpeedButton&)>& Action)
{
    if (groupIndex_ == 0 || !Parent()) return;
    for (Integer i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (other && other != this && other->groupIndex_ == groupIndex_) Action(*other);
    }
}

void TSpeedButton::SetGroupIndex(Integer Value)
{
    if (groupIndex_ == Value) return;
    groupIndex_ = Value;
    // With the index already 0, SetDown does not apply the rule that a group keeps one button
    // down, so a latched button is released on leaving its group.
    if (groupIndex_ == 0) SetDown(false);
    // A button that is down when it joins a group releases the others there. down_ is written
    // directly, because SetDown(false) would refuse when AllowAllUp is off.
    if (down_) ForEachInGroup([](TSpeedButton& other) { other.down_ = false, other.Invalidate(); });
}

// Outside a group a button cannot stay down, so Value is forced to false. In a group without
// AllowAllUp a request to raise the button is refused; it comes up when another button of the
// group goes down, through the direct write below.
void TSpeedButton::SetDown(bool Value)
{
    if (groupIndex_ == 0) Value = false;
    if (Value == down_ || (!Value && !allowAllUp_ && groupIndex_ != 0)) return;
    down_ = Value;
    if (down_) ForEachInGroup([](TSpeedButton& other) { other.down_ = false, other.Invalidate(); });
    Invalidate();
}

// The setting belongs to the group as a whole, so the other members get the same value.
void TSpeedButton::SetAllowAllUp(bool Value)
{
    allowAllUp_ = Value;
    ForEachInGroup([Value](TSpeedButton& other) { other.allowAllUp_ = Value; });
}

void TSpeedButton::SetFlat(bool Value)
{
    if (AssignIfChanged(flat_, Value)) Invalidate();
}

void TSpeedButton::SetNumGlyphs(Integer Value)
{
    if (Value < 1 || Value > 4 || Value == numGlyphs_) return;
    numGlyphs_ = Value;
    Invalidate();
}

void TSpeedButton::GlyphChanged(TObject*)
{
    // A strip of square images tells how many it holds.
    const Integer w = glyph_->Width(), h = glyph_->Height();
    // A 64 by 16 bitmap gives 4 images and a 48 by 16 one 3; 40 by 16 does not divide evenly and
    // 80 by 16 would give 5, so both keep the count as it was. The test of h comes first because
    // an empty bitmap would divide by zero.
    if (h > 0 && w % h == 0 && w / h >= 1 && w / h <= 4) numGlyphs_ = w / h;
    Invalidate();
}

void TSpeedButton::SetPressed(bool Value)
{
    if (AssignIfChanged(pressed_, Value)) Invalidate();
}

void TSpeedButton::SetHot(bool Value)
{
    if (hot_ == Value) return;
    hot_ = Value;
    // The hot state shows just on a flat button; others record it without repainting.
    if (flat_) Invalidate();
}

// The latch changes before the inherited Click, so a handler reads the new Down. Clicking the
// button that is down in a group without AllowAllUp leaves it down but still raises the click.
void TSpeedButton::Click()
{
    if (groupIndex_ != 0) SetDown(!down_);
    TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // A press on a button disabled by itself or through a parent does not sink the face, though
    // the inherited handler still gets it.
    if (Button == mbLeft && EnabledInTree()) SetPressed(true);
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (ControlState().Contains(csLButtonDown)) SetPressed(PtInRect(ClientRect(), TPoint{X, Y}));
    TGraphicControl::MouseMove(Shift, X, Y);
}

void TSpeedButton::MouseEnter()
{
    SetHot(true);
    TGraphicControl::MouseEnter();
}

void TSpeedButton::MouseLeave()
{
    SetHot(false);
    TGraphicControl::MouseLeave();
}

void TSpeedButton::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_LBUTTONUP) SetPressed(false);
    TGraphicControl::WndProc(Message);
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_ENABLEDCHANGED) Invalidate();
}

// Disabled goes before pressed, and pressed before down. A state whose image the strip does not
// hold uses the up image, so a bitmap with a single image serves all states.
TSpeedButton::TImageIndex TSpeedButton::ImageIndex() const
{
    TImageIndex index = giUp;
    if (!Enabled()) {
        index = giDisabled;
    } else if (pressed_) {
        index = giPressed;
    } else if (down_) {
        index = giDown;
    }
    return index < numGlyphs_ ? index : giUp;
}

// Draws the background and edge, and shrinks Rect to the space inside the edge, in which Paint
// then centres glyph and caption. A flat button has an edge just while it is sunk, or hot and
// enabled; otherwise Rect keeps its size.
void TSpeedButton::PaintFace(TCanvas* Canvas, TRect& Rect)
{
    const bool sunk = pressed_ || down_;
    // A latched button that is being pressed again is drawn as pressed, without the checked
    // pattern.
    const bool latched = down_ && !pressed_;
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->FillRect(Rect);
    if (flat_) {
        if (latched) FillChecked(Canvas->Handle(), Rect);
        if (sunk) {
            DrawEdge(Canvas->Handle(), Rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        } else if (hot_ && Enabled()) {
            DrawEdge(Canvas->Handle(), Rect, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
        }
        return;
    }
    TRect face = Rect;
    DrawFrameControl(Canvas->Handle(), face, DFC_BUTTON,
                     DFCS_BUTTONPUSH | (pressed_ ? DFCS_PUSHED : 0) | (latched ? DFCS_CHECKED : 0) | DFCS_ADJUSTRECT);
    Rect = face;
}

void TSpeedButton::PaintGlyph(TCanvas* Canvas, Integer X, Integer Y)
{
    const Integer w = glyph_->Width() / numGlyphs_, h = glyph_->Height();
    // In a 64-pixel strip of 4 images each is 16 wide, so index 2 is copied from x = 32.
    const Integer source = ImageIndex() * w;
    // The bottom left pixel of the strip sets the transparent colour for all its images, so it has
    // to be a background pixel.
    const TColor transparent = glyph_->Canvas()->Pixels(0, h - 1);
    Canvas->TransparentBlt(X, Y, w, h, glyph_->Canvas(), source, 0, w, h, transparent);
}

void TSpeedButton::Paint()
{
    TCanvas* canvas = Canvas();
    TRect rect = ClientRect();
    PaintFace(canvas, rect);
    // Moves glyph and caption together by one pixel, which makes them sink with the face.
    if (pressed_ || down_) OffsetRect(rect, 1, 1);
    canvas->SetFont(Font());
    const bool hasGlyph = !glyph_->Empty();
    const Integer glyphWidth = hasGlyph ? glyph_->Width() / numGlyphs_ : 0;
    const TSize text = Caption().empty() ? TSize{} : MeasureCaption(Font(), Caption(), DT_SINGLELINE);
    const Integer spacing = hasGlyph && text.cx > 0 ? 4 : 0;
    // Glyph, gap and caption are centred as one block. In a space 60 wide, a glyph of 16, the gap
    // of 4 and a caption of 20 take 40, so the glyph starts 10 from the left and the caption 30.
    // The gap is dropped when either part is absent.
    const Integer left = rect.Left + (rect.Width() - glyphWidth - spacing - text.cx) / 2;
    if (hasGlyph) PaintGlyph(canvas, left, rect.Top + (rect.Height() - glyph_->Height()) / 2);
    if (text.cx > 0) {
        const Integer textLeft = left + glyphWidth + spacing;
        DrawCaption(canvas, Caption(), TRect{textLeft, rect.Top, textLeft + text.cx, rect.Bottom},
                    DT_SINGLELINE | DT_VCENTER, Enabled());
    }
}

namespace {

const TPublished<TButtonControl> buttonControl;

// The defaults declared in these tables have to agree with what a new object holds; TabStop is
// true here because the TButtonControl constructor sets it. Change both together.
const TPublished<TButton> button = TPublished<TButton>()
                                       .Property("Cancel", &TButton::Cancel, &TButton::SetCancel)
                                       .Default(false)
                                       .Property("Default", &TButton::Default, &TButton::SetDefault)
                                       .Default(false)
                                       .Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult)
                                       .Default(mrNone)
                                       .Property("TabStop", &TButton::TabStop, &TButton::SetTabStop)
                                       .Default(true);

const TPublished<TMarkButton> markButton;
const TPublished<TCustomCheckBox> customCheckBox;

// Checked is marked as not stored because State carries the same information and can also tell
// grayed apart.
const TPublished<TCheckBox> checkBox = TPublished<TCheckBox>()
                                           .Property("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment)
                                           .Default(taRightJustify)
                                           .Property("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed)
                                           .Default(false)
                                           .Property("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked)
                                           .Stored(false)
                                           .Property("State", &TCheckBox::State, &TCheckBox::SetState)
                                           .Default(cbUnchecked)
                                           .Property("TabStop", &TCheckBox::TabStop, &TCheckBox::SetTabStop)
                                           .Default(true);

const TPublished<TRadioButton> radioButton =
    TPublished<TRadioButton>()
        .Property("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment)
        .Default(taRightJustify)
        .Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked)
        .Default(false)
        .Property("TabStop", &TRadioButton::TabStop, &TRadioButton::SetTabStop)
        .Default(true);

// Assigning a glyph may reset NumGlyphs through GlyphChanged, so a count that differs from the one
// derived has to be set after the glyph.
const TPublished<TSpeedButton> speedButton =
    TPublished<TSpeedButton>()
        .Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp)
        .Default(false)
        .Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown)
        .Default(false)
        .Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat)
        .Default(false)
        .Property("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph)
        .Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex)
        .Default(0)
        .Property("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs)
        .Default(1);

}  // namespace
