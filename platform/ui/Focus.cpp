// Keyboard focus, tab order and the routing of keys through the windowed controls.
//
// A key goes first to the focused control as CN_KEYDOWN: the form sees it when KeyPreview is set, then the
// parents through CM_CHILDKEY, then the form as a dialog key (Tab, arrows, Enter, Escape) unless the
// control asks for it through WM_GETDLGCODE or CM_WANTSPECIALKEY. What is left arrives as WM_KEYDOWN.
// Characters take the same way with CN_CHAR and CM_DIALOGCHAR (accelerators).

#include "platform/ui/Controls.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/UiConsts.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

namespace {

// Shift and Ctrl from the keyboard state, Alt from the key data (bit 29).
TShiftState KeyDataToShiftState(LPARAM KeyData)
{
    TShiftState shift = KeyboardStateToShiftState();
    if (KeyData & (1 << 29)) {
        shift << ssAlt;
    } else {
        shift >> ssAlt;
    }
    return shift;
}

// Gives the WM_GETDLGCODE bit by which a control keeps this key from the form. With 0 the key is
// no dialog key and CM_DIALOGKEY is not sent.
LRESULT DialogMask(Word key)
{
    switch (key) {
        case VK_TAB:
            return DLGC_WANTTAB;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            return DLGC_WANTARROWS;
        case VK_RETURN:
        case VK_EXECUTE:
        case VK_ESCAPE:
        case VK_CANCEL:
            return DLGC_WANTALLKEYS;
        default:
            return 0;
    }
}

// The form that previews keys for Control: its form when KeyPreview is set and it is not the control.
TCustomForm* PreviewForm(TWinControl* Control)
{
    TCustomForm* form = GetParentForm(Control);
    // A form that has the focus itself gets the key as its target, so previewing would show it the
    // same key twice.
    return form && form != Control && form->KeyPreview() ? form : nullptr;
}

}  // namespace

// One hidden or disabled control on the way up to the form is enough to refuse. The walk stops
// before the form, whose own state does not count here.
bool TWinControl::CanFocus() const
{
    const TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    for (const TControl* c = this; c != form; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled()) return false;
    }
    return true;
}

bool TWinControl::Focused() const
{
    TDesktop* desktop = ExistingDesktop();
    return handle_ && desktop && desktop->Focus() == this;
}

void TWinControl::SetFocus()
{
    TCustomForm* form = GetParentForm(this);
    if (!form) {
        ValidParentForm(this);
        return;
    }
    form->FocusControl(this);
}

// Clears the form's record first, then the desktop's focus if it lies within this control. That
// focus goes to the top-level control if it is another one and showing, otherwise to none.
void TWinControl::RemoveFocus(bool Removing)
{
    if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(this, Removing);
    TDesktop* desktop = ExistingDesktop();
    if (!desktop || !ContainsControl(desktop->Focus())) return;
    TWinControl* top = TopLevel();
    desktop->SetFocus(top != this && top && top->Showing() ? top : nullptr);
}

void TWinControl::SetTabStop(bool Value)
{
    if (tabStop_ == Value) return;
    tabStop_ = Value;
    Perform(CM_TABSTOPCHANGED);
}

SmallInt TWinControl::TabOrder() const
{
    if (!Parent()) return -1;
    const auto& list = Parent()->tabList_;
    return static_cast<SmallInt>(std::find(list.begin(), list.end(), this) - list.begin());
}

// Value is the index after the move, since the control is taken out first. In A, B, C, moving A to
// 1 leaves B, C and then gives B, A, C. A negative or too large value moves it to the end.
void TWinControl::SetTabOrder(SmallInt Value)
{
    if (!Parent()) return;
    auto& list = Parent()->tabList_;
    list.erase(std::find(list.begin(), list.end(), this));
    const auto count = static_cast<SmallInt>(list.size());
    if (Value < 0 || Value > count) Value = count;
    list.insert(list.begin() + Value, this);
}

// Appends depth first, a container directly before its children: A holding A1 and A2, followed by
// B, gives A, A1, A2, B.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const
{
    for (TWinControl* control : tabList_) {
        List.push_back(control);
        control->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    const auto count = static_cast<Integer>(list.size());
    Integer start = static_cast<Integer>(std::find(list.begin(), list.end(), CurControl) - list.begin());
    // Without a known CurControl the search starts one step outside the list, so that the first
    // candidate is the first control going forward and the last going backward.
    if (start == count) start = GoForward ? count - 1 : 0;
    Integer i = start;
    do {
        // Wraps at both ends: with three controls, forward from 2 gives 0 and backward from 0
        // gives 2. The start is tested last, so CurControl itself can be the result.
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* candidate = list[i];
        if (candidate->CanFocus() && (!CheckTabStop || candidate->TabStop()) &&
            (!CheckParent || candidate->Parent() == this))
            return candidate;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectFirst()
{
    TCustomForm* form = GetParentForm(this);
    if (!form) return;
    TWinControl* control = FindNextControl(nullptr, true, true, false);
    // Falls back to a focusable control without a tab stop when none has one.
    if (!control) control = FindNextControl(nullptr, true, false, false);
    if (control) form->SetActiveControl(control);
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop)
{
    // Ignoring tab stops also limits the search to direct children of this control; honouring them
    // searches all nested levels.
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) next->SetFocus();
}

void TWinControl::HandleFocusMessage(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_SETFOCUS:
            // A control being destroyed is not reported, so the form does not record one that is
            // about to go.
            if (!ComponentState().Contains(csDestroying)) {
                if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
            }
            break;
        case CM_ENTER:
            DoEnter();
            break;
        case CM_EXIT:
            DoExit();
            break;
        default:
            break;
    }
    DefaultHandler(Message);
}

void TWinControl::DoEnter()
{
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit) OnExit(this);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift)
{
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift)
{
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(WideChar& Key)
{
    if (OnKeyPress) OnKeyPress(this, Key);
}

// Key is passed by reference so that a handler can replace it, or set it to 0 to consume it; true
// then tells the caller to stop. DoKeyUp and DoKeyPress work the same way.
bool TWinControl::DoKeyDown(Word& Key, TShiftState Shift)
{
    if (!ControlStyle().Contains(csNoStdEvents)) KeyDown(Key, Shift);
    return Key == 0;
}

bool TWinControl::DoKeyUp(Word& Key, TShiftState Shift)
{
    if (!ControlStyle().Contains(csNoStdEvents)) KeyUp(Key, Shift);
    return Key == 0;
}

bool TWinControl::DoKeyPress(WideChar& Key)
{
    if (!ControlStyle().Contains(csNoStdEvents)) KeyPress(Key);
    return Key == 0;
}

// In the CN_ cases Result starts at 1, so an early return means the key was used up; reaching the
// end sets 0 and leaves it for the WM_ message. Handlers change local copies, which are written
// back to WParam so that the caller sees a replaced key.
void TWinControl::HandleKeyMessage(TMessage& Message)
{
    Word key = static_cast<Word>(Message.WParam);
    WideChar ch = static_cast<WideChar>(Message.WParam);
    const TShiftState shift = KeyDataToShiftState(Message.LParam);
    switch (Message.Msg) {
        case CN_KEYDOWN:
        case CN_SYSKEYDOWN: {
            Message.Result = 1;
            if (TCustomForm* form = PreviewForm(this); form && form->DoKeyDown(key, shift)) return;
            Message.WParam = key;
            if (Perform(CM_CHILDKEY, key, reinterpret_cast<LPARAM>(this)) != 0) return;
            const LRESULT mask = DialogMask(key);
            // Either answer keeps the key from the form: a nonzero CM_WANTSPECIALKEY, or the
            // matching bit in WM_GETDLGCODE. A control that reports just DLGC_WANTARROWS keeps the
            // arrows, but Tab and Enter still go to the form.
            if (mask && Perform(CM_WANTSPECIALKEY, key) == 0 && (Perform(WM_GETDLGCODE) & mask) == 0) {
                if (TCustomForm* form = GetParentForm(this); form && form->Perform(CM_DIALOGKEY, key, Message.LParam))
                    return;
            }
            Message.Result = 0;
            return;
        }
        // Releasing a key passes the preview form but is offered neither to the parents nor as a
        // dialog key.
        case CN_KEYUP:
            Message.Result = 1;
            if (TCustomForm* form = PreviewForm(this); form && form->DoKeyUp(key, shift)) return;
            Message.WParam = key;
            Message.Result = 0;
            return;
        case CN_CHAR:
        case CN_SYSCHAR: {
            Message.Result = 1;
            if (TCustomForm* form = PreviewForm(this); form && form->DoKeyPress(ch)) return;
            Message.WParam = ch;
            // DLGC_WANTCHARS holds back plain characters only. CN_SYSCHAR goes to the form
            // regardless, so Alt accelerators work even while a control that takes text has the
            // focus.
            const bool wantsChars = Message.Msg == CN_CHAR && (Perform(WM_GETDLGCODE) & DLGC_WANTCHARS) != 0;
            if (!wantsChars) {
                if (TCustomForm* form = GetParentForm(this); form && form->Perform(CM_DIALOGCHAR, ch, Message.LParam))
                    return;
            }
            Message.Result = 0;
            return;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // A key consumed by the handler does not reach the default handling.
            if (!DoKeyDown(key, shift)) DefaultHandler(Message);
            Message.WParam = key;
            return;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (!DoKeyUp(key, shift)) DefaultHandler(Message);
            Message.WParam = key;
            return;
        case WM_CHAR:
            if (!DoKeyPress(ch)) DefaultHandler(Message);
            Message.WParam = ch;
            return;
        default:
            DefaultHandler(Message);
    }
}
