/*
 * Supplies the behaviour shared by the controls of this family: a draw state of focused, clicked
 * and highlighted flags, and a theme. Window messages and mouse events pass through the inherited
 * handlers into Hook methods, which update the flags and then call Trigger, and Trigger redraws
 * only for the events a control has chosen. BeginUpdate and EndUpdate hold redraws back. A style
 * manager keeps a list of controls it does not own and redraws them when its theme changes, so
 * controls enter and leave that list as their manager is set, replaced or destroyed.
 */
#include "controls/extended/QxXPCore.h"

#include "platform/ui/Desktop.h"
#include "storage/QxComponentUtils.h"

#include <algorithm>

// ---- TQxXPCustomControl ----

TQxXPCustomControl::TQxXPCustomControl(TComponent* AOwner) : TQxExCustomControl(AOwner)
{
    TControlStyle style = ControlStyle();
    // csOpaque promises that the control paints its whole area itself, so a derived Paint must
    // fill the full client rectangle.
    style << csOpaque << csReplicatable;
    SetControlStyle(style);
    SetDoubleBuffered(true);
}

void TQxXPCustomControl::Redraw()
{
    if (updateCount_ == 0) Invalidate();
}

void TQxXPCustomControl::BeginUpdate()
{
    ++updateCount_;
}

// Calls nest: after two BeginUpdate calls the first EndUpdate leaves the count at 1 and Redraw
// does nothing, and the second one repaints. The check comes before the decrement, so an unpaired
// call throws and leaves the count at 0.
void TQxXPCustomControl::EndUpdate()
{
    if (updateCount_ <= 0)
        throw EAssertionFailed(rtlconsts::SAssertError, {"Unpaired call to TQxXPCustomControl.EndUpdate", "QxXPCore", 365});
    --updateCount_;
    Redraw();
}

// The draw state has already changed when this runs, so an event without a trigger still shows at
// the next repaint.
void TQxXPCustomControl::Trigger(TQxXPControlNotify Notify)
{
    if (redrawTriggers_.Contains(Notify)) Redraw();
}

void TQxXPCustomControl::Click()
{
    TControlState state = ControlState();
    state >> csClicked;
    SetControlState(state);
    // The modal result is set before the inherited click, so a click handler can still replace it.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
    TQxExCustomControl::Click();
}

void TQxXPCustomControl::WndProc(TMessage& Message)
{
    TQxExCustomControl::WndProc(Message);
    if (Message.Msg == WM_MOVE) HookPosChanged();
    if (Message.Msg == CM_BORDERCHANGED) HookBorderChanged();
}

void TQxXPCustomControl::HookFocusedChanged()
{
    if (Focused()) {
        drawState_ << dsFocused;
    } else {
        // Losing the focus also cancels a press in progress; otherwise the control would keep its
        // clicked flag with no release to end it.
        drawState_ >> dsFocused >> dsClicked;
    }
    const TCustomForm* form = GetParentForm(this);
    sibling_ = form && dynamic_cast<TQxXPCustomControl*>(form->ActiveControl()) != nullptr;
    Trigger(cnFocusChanged);
}

void TQxXPCustomControl::HookMouseDown()
{
    if (!Focused() && CanFocus()) SetFocus();
    // Set after SetFocus, because HookFocusedChanged removes dsClicked whenever it finds the
    // control without focus.
    drawState_ << dsClicked;
    Trigger(cnMouseDown);
}

void TQxXPCustomControl::HookMouseEnter()
{
    // In the designer the highlight is never set, so controls do not light up under the mouse
    // while a form is edited.
    if (Designing()) return;
    drawState_ << dsHighlight;
    Trigger(cnMouseEnter);
}

void TQxXPCustomControl::HookMouseLeave()
{
    if (Designing()) return;
    drawState_ >> dsHighlight;
    Trigger(cnMouseLeave);
}

void TQxXPCustomControl::HookMouseMove(TShiftState, Integer, Integer)
{
    if (!Designing()) Trigger(cnMouseMove);
}

// A control the mouse was released over lights up at once.
void TQxXPCustomControl::HookMouseUp()
{
    drawState_ >> dsClicked;
    Trigger(cnMouseUp);
    auto* under = dynamic_cast<TQxXPCustomControl*>(Desktop().MouseControl());
    // The cast yields null when the pointer is over nothing or over a control of another family,
    // and then nobody lights up.
    if (under && under != this) under->HookMouseEnter();
}

void TQxXPCustomControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TQxExCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    pressed_ = true;
    HookMouseDown();
}

void TQxXPCustomControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TQxExCustomControl::MouseMove(Shift, X, Y);
    HookMouseMove(Shift, X, Y);
}

void TQxXPCustomControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TQxExCustomControl::MouseUp(Button, Shift, X, Y);
    // Only a left press that began on this control sets pressed_, so a release without one leaves
    // the draw state alone.
    if (!std::exchange(pressed_, false)) return;
    HookMouseUp();
}

void TQxXPCustomControl::MouseEnter()
{
    HookMouseEnter();
    TQxExCustomControl::MouseEnter();
}

void TQxXPCustomControl::MouseLeave()
{
    HookMouseLeave();
    TQxExCustomControl::MouseLeave();
}

void TQxXPCustomControl::Resize()
{
    TQxExCustomControl::Resize();
    HookResized();
}

void TQxXPCustomControl::FocusSet(HWND PreviousWnd)
{
    TQxExCustomControl::FocusSet(PreviousWnd);
    HookFocusedChanged();
}

void TQxXPCustomControl::FocusKilled(HWND NextWnd)
{
    TQxExCustomControl::FocusKilled(NextWnd);
    HookFocusedChanged();
}

bool TQxXPCustomControl::DialogChar(Word Key, TShiftState Shift)
{
    // The accelerator letter alone works only on the focused control. Elsewhere Alt is required,
    // so that typing the letter into an edit field does not click a button.
    if (IsAccel(Key, Caption()) && CanFocus() && (Focused() || Shift.Contains(ssAlt))) {
        Click();
        return true;
    }
    return TQxExCustomControl::DialogChar(Key, Shift);
}

void TQxXPCustomControl::TextChanged()
{
    TQxExCustomControl::TextChanged();
    HookTextChanged();
}

void TQxXPCustomControl::CMEnabledChanged(TMessage& Message)
{
    TQxExCustomControl::CMEnabledChanged(Message);
    HookEnabledChanged();
}

// This also reaches controls that neither gained nor lost the focus themselves; they need it to
// bring sibling_ and their look up to date.
void TQxXPCustomControl::CMFocusChanged(TMessage& Message)
{
    TQxExCustomControl::CMFocusChanged(Message);
    HookFocusedChanged();
}

void TQxXPCustomControl::CMParentColorChanged(TMessage& Message)
{
    TQxExCustomControl::CMParentColorChanged(Message);
    HookParentColorChanged();
}

void TQxXPCustomControl::CMParentFontChanged(TMessage& Message)
{
    TQxExCustomControl::CMParentFontChanged(Message);
    HookParentFontChanged();
}

// ---- TQxXPStyle ----

void TQxXPStyle::SetTheme(TQxXPTheme Value)
{
    if (theme_ == Value) return;
    theme_ = Value;
    control_->Redraw();
}

void TQxXPStyle::SetUseStyleManager(bool Value)
{
    if (useStyleManager_ == Value) return;
    useStyleManager_ = Value;
    control_->Redraw();
}

// The manager's theme wins when there is a manager and its use is switched on; otherwise the
// control's own theme applies. An own theme of OfficeXP under a WindowsXP manager therefore gives
// WindowsXP.
TQxXPTheme TQxXPStyle::GetTheme() const
{
    if (useStyleManager_ && control_->StyleManager()) return control_->StyleManager()->Theme();
    return theme_;
}

// ---- TQxXPStyleManager ----

TQxXPStyleManager::~TQxXPStyleManager()
{
    // Redraw only marks the controls for painting. Once Notification has cleared their
    // styleManager_, GetTheme falls back to each control's own theme.
    RedrawControls();
}

void TQxXPStyleManager::SetTheme(TQxXPTheme Value)
{
    if (theme_ == Value) return;
    theme_ = Value;
    if (OnThemeChanged) OnThemeChanged(this);
    RedrawControls();
}

void TQxXPStyleManager::RedrawControls()
{
    // The loop walks a copy, so a change to controls_ during a redraw cannot invalidate the
    // iteration.
    for (TQxXPCustomControl* control : std::vector<TQxXPCustomControl*>(controls_)) control->Redraw();
}

void TQxXPStyleManager::RegisterControls(const std::vector<TQxXPCustomControl*>& Controls)
{
    for (TQxXPCustomControl* control : Controls) {
        // A control is listed once however often it registers, so one theme change redraws it
        // once.
        if (std::find(controls_.begin(), controls_.end(), control) == controls_.end()) controls_.push_back(control);
    }
}

void TQxXPStyleManager::UnregisterControls(const std::vector<TQxXPCustomControl*>& Controls)
{
    for (TQxXPCustomControl* control : Controls) std::erase(controls_, control);
}

// ---- TQxXPCustomStyleControl ----

TQxXPCustomStyleControl::TQxXPCustomStyleControl(TComponent* AOwner)
    : TQxXPCustomControl(AOwner), style_(std::make_unique<TQxXPStyle>(this))
{
}

TQxXPCustomStyleControl::~TQxXPCustomStyleControl()
{
    // Takes the control off the list, or the manager would later redraw a destroyed object.
    if (styleManager_) styleManager_->UnregisterControls({this});
}

// Copies the two settings and keeps the control's own style object, so Value stays with its owner.
// Value must not be null.
void TQxXPCustomStyleControl::SetStyle(TQxXPStyle* Value)
{
    style_->SetTheme(Value->Theme());
    style_->SetUseStyleManager(Value->UseStyleManager());
}

void TQxXPCustomStyleControl::SetStyleManager(TQxXPStyleManager* Value)
{
    if (Value == styleManager_) return;
    // The old manager has to drop the control while styleManager_ still points to it; the
    // reference is replaced further down.
    if (styleManager_) styleManager_->UnregisterControls({this});
    if (Value) Value->RegisterControls({this});
    ReplaceComponentReference(this, Value, styleManager_);
    Redraw();
}

void TQxXPCustomStyleControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TQxXPCustomControl::Notification(AComponent, Operation);
    // The manager is going away: its list goes with it.
    if (Operation == opRemove && AComponent == styleManager_) styleManager_ = nullptr;
}

namespace {

// UseStyleManager is true by default, so assigning a StyleManager is enough for a control to
// follow its theme.
const TPublished<TQxXPStyle> style = TPublished<TQxXPStyle>()
                                         .Property("Theme", &TQxXPStyle::Theme, &TQxXPStyle::SetTheme)
                                         .Default(WindowsXP)
                                         .Property("UseStyleManager", &TQxXPStyle::UseStyleManager,
                                                   &TQxXPStyle::SetUseStyleManager)
                                         .Default(true);

const TPublished<TQxXPStyleManager> styleManager =
    TPublished<TQxXPStyleManager>()
        .Property("Theme", &TQxXPStyleManager::Theme, &TQxXPStyleManager::SetTheme)
        .Default(WindowsXP)
        .Property("OnThemeChanged", &TQxXPStyleManager::OnThemeChanged);

const TPublished<TQxXPCustomStyleControl> styleControl =
    TPublished<TQxXPCustomStyleControl>()
        .Property("AboutQx", &TQxXPCustomStyleControl::AboutQx)
        .Property("ModalResult", &TQxXPCustomStyleControl::ModalResult, &TQxXPCustomStyleControl::SetModalResult)
        .Default(mrNone)
        .Property("Style", &TQxXPCustomStyleControl::Style, &TQxXPCustomStyleControl::SetStyle)
        .Property("StyleManager", &TQxXPCustomStyleControl::StyleManager, &TQxXPCustomStyleControl::SetStyleManager);

}  // namespace
