/*
 * Draws a combo box's frame and drop-down button through the theme services while a theme mode is
 * active, and otherwise leaves the look to the base class. Mouse handlers keep three flags (over
 * the control, over the button, pressed), and a change in them asks for a repaint, where
 * DrawThemedCombo turns them into theme states. Painting also sets Color to the theme's fill, so
 * paintingThemed_ tells WndProc not to take that change for one made by the program. WndProc also
 * handles theme changes and passes messages on to the attached label.
 */
#include "controls/edits/ZvThemedComboBox.h"

#include "controls/framework/ZvBackground.h"
#include "platform/graphics/BinaryProperty.h"
#include "platform/rtl/Streams.h"

namespace {

// Theme property, states and parts of the combo box.
constexpr Integer TMT_FILLCOLOR = 3802;
constexpr Integer CBXS_NORMAL = 1, CBXS_HOT = 2, CBXS_DISABLED = 4;
constexpr Integer tcDropDownButtonNormal = 2, tcDropDownButtonHot = 3, tcDropDownButtonPressed = 4,
                  tcDropDownButtonDisabled = 5;
constexpr Integer SM_CXVSCROLL = 2;

}  // namespace

TZvThemedComboBox::TZvThemedComboBox(TComponent* AOwner) : TCustomComboBox(AOwner), TZvLabelled(this)
{
    UpdateButtonWidth();
}

bool TZvThemedComboBox::Themed() const
{
    return ActiveThemeMode(themeMode_, themeGlobalMode_) != ttmNone;
}

void TZvThemedComboBox::UpdateButtonWidth()
{
    const Integer width =
        GetZvThemeServices()->GetThemeSysSize(ActiveThemeMode(themeMode_, themeGlobalMode_), teComboBox, SM_CXVSCROLL);
    // A theme that reports no width (0 or less) would leave the button without any area, so the
    // system's size is used instead.
    SetButtonWidth(width > 0 ? width : TextScrollBarSize);
}

void TZvThemedComboBox::SetThemeMode(TZvThemeMode Value)
{
    if (themeMode_ == Value) return;
    themeMode_ = Value;
    if (Themed()) {
        unthemedColor_ = Color();
    } else {
        // Lets EditColorHook take the edit's first colour request again when theming is next
        // switched on.
        editKnown_ = false;
        if (unthemedColor_ != clNone) SetColor(unthemedColor_);
    }
    ThemeChanged();
}

void TZvThemedComboBox::SetThemeGlobalMode(bool Value)
{
    if (themeGlobalMode_ == Value) return;
    themeGlobalMode_ = Value;
    ThemeChanged();
}

void TZvThemedComboBox::ThemeChanged()
{
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    UpdateButtonWidth();
    needErase_ = true;
    // Recreating sends CM_RECREATEWND, on which WndProc clears editKnown_, so the new edit
    // window's first colour request is taken again. Without a handle there is no window to renew.
    if (HandleAllocated()) RecreateWnd();
    if (Themed()) {
        unthemedColor_ = Color();
    } else if (unthemedColor_ != clNone) {
        SetColor(unthemedColor_);
    }
    Invalidate();
}

void TZvThemedComboBox::DrawThemedCombo(TCanvas* Canvas)
{
    if (!Themed()) return;
    const TZvThemeMode mode = ActiveThemeMode(themeMode_, themeGlobalMode_);
    TZvThemeServices* theme = GetZvThemeServices();
    // SetColor below raises CM_COLORCHANGED; without this flag WndProc would store the theme's
    // fill as the unthemed colour.
    paintingThemed_ = true;
    const Integer state = !Enabled() ? CBXS_DISABLED : hot_ ? CBXS_HOT : CBXS_NORMAL;
    TColor fill = theme->GetThemeColor(mode, teComboBox, TMT_FILLCOLOR, state, 0);
    if (fill == clNone) fill = clWindow;
    // Setting the colour only when it differs keeps a paint from causing the next one without end.
    if (Color() != fill) SetColor(fill);
    const TRect client = ClientRect();
    theme->DrawComboBox(mode, Canvas->Handle(), nullptr, client, state);
    TRect button = client;
    // Keeps the button inside a one-pixel frame: a client area of 100 by 21 with a button width of
    // 17 gives left 82, top 1, right 99, bottom 20.
    InflateRect(button, -1, -1);
    button.Left = button.Right - ButtonWidth();
    // The last matching test wins: pressed goes before the mouse being over the button, and that
    // before the state of the whole control.
    Integer look = !Enabled() ? tcDropDownButtonDisabled : hot_ ? tcDropDownButtonHot : tcDropDownButtonNormal;
    if (arrowHot_) look = tcDropDownButtonHot;
    if (pressed_) look = tcDropDownButtonPressed;
    theme->DrawComboBox(mode, Canvas->Handle(), nullptr, button, look);
    paintingThemed_ = false;
}

void TZvThemedComboBox::Paint()
{
    TCustomComboBox::Paint();
    DrawThemedCombo(Canvas());
}

bool TZvThemedComboBox::EditColorHook(TMessage&)
{
    // Only the first request after a reset is taken, and WndProc then skips the base class for it;
    // later ones get the normal handling.
    if (!Themed() || editKnown_) return false;
    editKnown_ = true;
    needErase_ = true;
    return true;
}

// ---- mouse ----

void TZvThemedComboBox::SetMouseState(bool& Field, bool Value)
{
    // Mouse moves come in quick succession, so a repaint is asked for only when the flag really
    // changes.
    if (Field == Value) return;
    Field = Value;
    Invalidate();
}

void TZvThemedComboBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (PtInRect(ButtonRect(), TPoint{X, Y})) SetMouseState(pressed_, true);
    TCustomComboBox::MouseDown(Button, Shift, X, Y);
}

void TZvThemedComboBox::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomComboBox::MouseMove(Shift, X, Y);
    SetMouseState(arrowHot_, PtInRect(ButtonRect(), TPoint{X, Y}));
}

void TZvThemedComboBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomComboBox::MouseUp(Button, Shift, X, Y);
    // Cleared wherever the mouse is released, since a press may begin on the button and end
    // outside it.
    SetMouseState(pressed_, false);
}

void TZvThemedComboBox::MouseEnter()
{
    TCustomComboBox::MouseEnter();
    SetMouseState(hot_, true);
}

void TZvThemedComboBox::MouseLeave()
{
    TCustomComboBox::MouseLeave();
    // The three flags are cleared together, so that one repaint is enough.
    hot_ = arrowHot_ = pressed_ = false;
    Invalidate();
}

void TZvThemedComboBox::SetParent(TWinControl* AParent)
{
    TCustomComboBox::SetParent(AParent);
    label_.OwnerChanged(0);
}

void TZvThemedComboBox::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    TCustomComboBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Comes after the base call, so the label is placed against the new bounds.
    label_.Place();
}

void TZvThemedComboBox::WndProc(TMessage& Message)
{
    const UINT msg = Message.Msg;
    if ((msg == WM_CTLCOLOREDIT || msg == CN_CTLCOLOREDIT) && EditColorHook(Message)) return;
    if (msg == WM_THEMECHANGED) {
        ThemeChanged();
        // The message is answered here and does not reach the base class.
        Message.Result = 1;
        return;
    }
    // Must be cleared before the base class handles the message, because the new edit may ask for
    // its colours during that call.
    if (msg == CM_RECREATEWND) editKnown_ = false;
    TCustomComboBox::WndProc(Message);
    const bool reading = ComponentState().Contains(csLoading) || ComponentState().Contains(csReading);
    // A colour set outside themed painting and loading is the one to return to when theming ends.
    if (msg == CM_COLORCHANGED && !paintingThemed_ && !reading) unthemedColor_ = Color();
    LabelMessage(msg);
}

void TZvThemedComboBox::Loaded()
{
    TCustomComboBox::Loaded();
    label_.OwnerLoaded();
}

void TZvThemedComboBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove) label_.Removed(AComponent);
}

namespace {

using C = TZvThemedComboBox;

const TPublished<C> published = TPublished<C>()
                                     .Property("Label", &C::Label, &C::SetLabel)
                                     .Property("LabelPosition", &C::LabelPosition, &C::SetLabelPosition)
                                     .Default(lpAbove)
                                     .Property("LabelSpacing", &C::LabelSpacing, &C::SetLabelSpacing)
                                     .Default(3);

const int definedSubLabel = DefineSubLabel<C>();

}  // namespace
