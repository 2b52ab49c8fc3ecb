/*
 * Carries a top-level form from its description through showing, activation, modal use and
 * closing. Setters store a value and pass it to the backend window when there is one; messages
 * come in through WndProc, which hands them to the matching method. Visibility changes end in
 * ShowingChanged, which runs the handlers, places the window and activates it. Focus is split
 * between the form's activeControl_ and focusedControl_ and Screen's focusedForm_, and
 * SetFocusedControl keeps the three in step. Close and ShowModal meet in modalResult_: on a modal
 * form Close only sets it, and the nested loop does the rest.
 */
#include "platform/ui/Forms.h"

#include "platform/classes/FormReader.h"
#include "platform/rtl/Resources.h"
#include "platform/ui/UiConsts.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>
#include <utility>

namespace {

// Counts focus changes, so a focus message can tell whether its handler moved the focus elsewhere.
Integer focusCount = 0;

// Sends a focus message; false when its handler moved the focus meanwhile.
bool SendFocusMessage(TWinControl* Control, UINT Msg)
{
    // SetFocusedControl raises the counter on entry. With a count of 5 here, a handler that
    // focuses another control leaves it at 6, so the caller knows that a newer focus change has
    // taken over and stops its own.
    const Integer count = focusCount;
    Control->Perform(Msg);
    return focusCount == count;
}

TBackendWindowState ToBackendState(TWindowState State)
{
    switch (State) {
        case wsMinimized:
            return TBackendWindowState::Minimized;
        case wsMaximized:
            return TBackendWindowState::Maximized;
        default:
            return TBackendWindowState::Normal;
    }
}

// A 320 x 240 form in an area of 1920 x 1080 at (0, 0) lands at (800, 420). A form larger than the
// area gets a position left of or above it; PlaceAt corrects that.
TRect CenteredIn(const TRect& Area, Integer Width, Integer Height)
{
    return Bounds(Area.Left + (Area.Width() - Width) / 2, Area.Top + (Area.Height() - Height) / 2, Width, Height);
}

}  // namespace

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner)
{
    SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    SetColor(clBtnFace);
    SetParentFont(false);
    if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm()
{
    Destroying();
    // Without this, MainForm() would go on returning a pointer to the deleted form.
    if (Application && Application->mainForm_ == this) Application->mainForm_ = nullptr;
    if (Screen) Screen->RemoveForm(this);
    // Done here and not left to the base destructor: virtual calls made meanwhile still reach this
    // class's overrides.
    DestroyHandle();
}

void TCustomForm::AfterConstruction()
{
    // ShowingDeferred reports this flag, so a description that makes the form visible does not
    // show it before OnCreate has run. UpdateShowing below catches up once the flag is cleared.
    creating_ = true;
    try {
        ReadDescription();
        if (OnCreate) OnCreate(this);
    } catch (...) {
        creating_ = false;
        throw;
    }
    creating_ = false;
    UpdateShowing();
}

void TCustomForm::ReadDescription()
{
    const AnsiString name = ClassName();
    // Only the lookup is guarded. A form without a description is built in code and is no error,
    // but an EResNotFound raised while a description is being read must reach the caller.
    try {
        FindResourceData(name);
    } catch (const EResNotFound&) {
        return;
    }
    ReadFormResource(this, name);
}

void TCustomForm::BeforeDestruction()
{
    // The flag is set before the handler runs, so OnDestroy runs once even when this method is
    // called again, also from within the handler. An exception in the handler goes to the
    // application and does not stop the destruction.
    if (!destroyed_) {
        destroyed_ = true;
        try {
            if (OnDestroy) OnDestroy(this);
        } catch (...) {
            if (Application) Application->HandleException(this);
        }
    }
    TWinControl::BeforeDestruction();
}

namespace {

void InitiateActions(TWinControl& Container)
{
    for (Integer i = 0; i < Container.ControlCount(); ++i) {
        TControl* control = Container.Controls(i);
        if (control->ControlStyle().Contains(csActionClient)) control->InitiateAction();
        // The Showing test decides only about going deeper: everything inside a hidden container
        // is skipped, while an action client directly in a shown container is updated even when it
        // is hidden itself.
        if (auto* window = dynamic_cast<TWinControl*>(control); window && window->Showing())
            InitiateActions(*window);
    }
}

}  // namespace

void TCustomForm::UpdateActions()
{
    if (!Showing()) return;
    InitiateAction();
    InitiateActions(*this);
}

void TCustomForm::Free()
{
    BeforeDestruction();
    delete this;
}

void TCustomForm::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    // A form is a top-level window, so the child styles set by the base class and the parent
    // window are taken away again.
    Params.Style &= ~(WS_CHILD | WS_CLIPSIBLINGS);
    Params.Style |= WS_CLIPCHILDREN;
    Params.WndParent = 0;
    // The default form (bsSizeable with three border icons) ends up with WS_CAPTION,
    // WS_THICKFRAME, WS_SYSMENU, WS_MINIMIZEBOX and WS_MAXIMIZEBOX.
    switch (borderStyle_) {
        case bsNone:
            Params.Style |= WS_POPUP;
            break;
        case bsSingle:
        case bsToolWindow:
            Params.Style |= WS_CAPTION | WS_BORDER;
            break;
        case bsSizeable:
        case bsSizeToolWin:
            Params.Style |= WS_CAPTION | WS_THICKFRAME;
            break;
        case bsDialog:
            Params.Style |= WS_POPUP | WS_CAPTION;
            Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
            break;
    }
    if (borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin) Params.ExStyle |= WS_EX_TOOLWINDOW;
    // The icons sit in the caption, which a form without a border does not have.
    if (borderStyle_ != bsNone) {
        if (borderIcons_.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
        if (borderIcons_.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
        if (borderIcons_.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    }
    if (formStyle_ == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value)
{
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    // The border goes into the window only through CreateParams, so an existing window has to be
    // made anew.
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value)
{
    if (borderIcons_ == Value) return;
    borderIcons_ = Value;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value)
{
    if (formStyle_ == Value) return;
    formStyle_ = Value;
    // Unlike the border, this can change on the living window. Before there is one, storing the
    // value is enough, as CreateParams reads it.
    if (BackendWindow()) Desktop().Backend().SetWindowTopmost(BackendWindow(), Value == fsStayOnTop);
}

void TCustomForm::SetWindowState(TWindowState Value)
{
    if (windowState_ == Value) return;
    // The new state is stored before the application's handlers run, so they already see it. A
    // form that is not showing only remembers the state; ShowingChanged applies it later.
    WindowStateChanged(std::exchange(windowState_, Value));
    if (Showing()) ApplyWindowState();
}

void TCustomForm::BoundsChanged(bool Moved, bool Sized)
{
    TWinControl::BoundsChanged(Moved, Sized);
    // Keeps the rectangle to return to. As SetWindowState stores the state before the window
    // changes, the size that maximising brings does not overwrite it: a form at (100, 100, 420,
    // 340) keeps those bounds here while it fills the screen.
    if (windowState_ == wsNormal) normalBounds_ = BoundsRect();
}

bool GetWindowPlacement(const TCustomForm* Form, TWindowPlacement* Placement)
{
    if (!Form || !Placement) return false;
    const TWindowState state = Form->windowState_;
    Placement->flags = 0;
    Placement->showCmd = state == wsMinimized ? 2 : state == wsMaximized ? 3 : 1;
    Placement->ptMinPosition = Form->minPosition_;
    Placement->ptMaxPosition = Form->maxPosition_;
    Placement->rcNormalPosition = state == wsNormal ? Form->BoundsRect() : Form->normalBounds_;
    return true;
}

bool SetWindowPlacement(TCustomForm* Form, const TWindowPlacement* Placement)
{
    if (!Form || !Placement) return false;
    Form->minPosition_ = Placement->ptMinPosition;
    Form->maxPosition_ = Placement->ptMaxPosition;
    // Away from the normal state the rectangle is only remembered, so the minimised or maximised
    // window does not move.
    if (Form->windowState_ == wsNormal)
        Form->SetBoundsRect(Placement->rcNormalPosition);
    else
        Form->normalBounds_ = Placement->rcNormalPosition;
    switch (Placement->showCmd) {
        case 0: return true;
        case 2: case 6: case 7: Form->SetWindowState(wsMinimized); break;
        case 3: Form->SetWindowState(wsMaximized); break;
        default: Form->SetWindowState(wsNormal); break;
    }
    // Comes after the state change, so a hidden form appears in its new state at once.
    Form->Show();
    return true;
}

void TCustomForm::WindowStateChanged(TWindowState Old)
{
    // Callers have already stored the new state. Going from minimised to maximised counts as a
    // restore too; going from normal to maximised triggers neither event.
    if (!Application || Application->MainForm() != this) return;
    if (windowState_ == wsMinimized && Application->OnMinimize) Application->OnMinimize(Application);
    if (Old == wsMinimized && Application->OnRestore) Application->OnRestore(Application);
}

void TCustomForm::ApplyWindowState()
{
    if (BackendWindow()) Desktop().Backend().SetWindowState(BackendWindow(), ToBackendState(windowState_));
}

void TCustomForm::BackendStateChanged(TBackendWindowState State)
{
    const TWindowState value = State == TBackendWindowState::Minimized   ? wsMinimized
                               : State == TBackendWindowState::Maximized ? wsMaximized
                                                                         : wsNormal;
    // The window is in this state already, so nothing is sent back to the backend. A report that
    // merely confirms SetWindowState finds the values equal and does not run the events twice.
    if (value != windowState_) WindowStateChanged(std::exchange(windowState_, value));
}

void TCustomForm::SetMenu(TComponent* Value)
{
    if (menu_ == Value) return;
    if (menu_) menu_->RemoveFreeNotification(this);
    menu_ = Value;
    // Asks the menu to report its end; Notification then clears menu_, so it never points to a
    // freed menu.
    if (Value) Value->FreeNotification(this);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == menu_) menu_ = nullptr;
    if (AComponent == activeControl_) activeControl_ = nullptr;
    if (AComponent == focusedControl_) focusedControl_ = nullptr;
}

void TCustomForm::VisibleChanging()
{
    // Refuses to show or hide the form while ShowingChanged is at work, for instance from OnShow
    // or OnHide, where a nested change would upset the order of its steps.
    if (inShowingChanged_) throw EInvalidOperation(rtlconsts::SVisibleChanged);
}

void TCustomForm::Show()
{
    SetVisible(true);
    BringToFront();
}

void TCustomForm::ShowingChanged()
{
    inShowingChanged_ = true;
    try {
        if (Showing()) {
            // OnShow runs before the placement, so a size or Position set in the handler still
            // counts when the form is centred.
            DoShow();
            PlaceOnFirstShow();
            Desktop().Backend().ShowWindow(BackendWindow(), true, false);
            ApplyWindowState();
            Invalidate();
            Desktop().ActivateWindow(this);
        } else {
            DoHide();
            Desktop().Backend().ShowWindow(BackendWindow(), false, false);
            Desktop().WindowHidden(this);
        }
    } catch (...) {
        inShowingChanged_ = false;
        throw;
    }
    inShowingChanged_ = false;
}

void TCustomForm::PlaceAt(const TRect& Area)
{
    // The monitor is the one holding the area's top left corner, or the primary one when that
    // corner lies off every monitor.
    const TRect work = Screen->MonitorFromPoint(Area.TopLeft())->WorkareaRect();
    TRect r = CenteredIn(Area, Width(), Height());
    // Right and bottom are corrected first, left and top last, so the top left corner wins when
    // the form does not fit. At 2000 wide in a work area from 0 to 1920, the centred left edge is
    // -40, the right edge moves it to -80, and the last step brings it to 0.
    if (r.Right > work.Right) OffsetRect(r, work.Right - r.Right, 0);
    if (r.Bottom > work.Bottom) OffsetRect(r, 0, work.Bottom - r.Bottom);
    SetBounds(std::max(r.Left, work.Left), std::max(r.Top, work.Top), Width(), Height());
}

void TCustomForm::PlaceOnFirstShow()
{
    // Later shows leave the form where the user or the program has put it.
    if (shownOnce_) return;
    shownOnce_ = true;
    const TCustomForm* owner = dynamic_cast<const TCustomForm*>(Owner());
    const TCustomForm* main = Application ? Application->MainForm() : nullptr;
    switch (position_) {
        case poScreenCenter:
            return PlaceAt(Screen->Monitors(0)->BoundsRect());
        case poDesktopCenter:
            return PlaceAt(Screen->DesktopRect());
        // Falls back step by step: the owner form when it is showing, else the main form, else the
        // middle of the primary monitor.
        case poOwnerFormCenter:
            if (owner && owner != this && owner->Showing()) return PlaceAt(owner->BoundsRect());
            [[fallthrough]];
        case poMainFormCenter:
            if (main && main != this && main->Showing()) return PlaceAt(main->BoundsRect());
            return PlaceAt(Screen->Monitors(0)->BoundsRect());
        case poDefault:
        case poDefaultPosOnly: {
            const TRect work = Screen->WorkAreaRect();
            // Cascades new forms. The constructor has already added this form to the count, so the
            // first gets 22 pixels, the second 44, the eighth 0, and the ninth starts again at 22.
            const Integer step = 22 * (Screen->CustomFormCount() % 8);
            SetBounds(work.Left + step, work.Top + step, Width(), Height());
            return;
        }
        default:
            return;
    }
}

void TCustomForm::DoShow()
{
    // A failing handler is reported here and not passed on, so ShowingChanged still goes on to
    // show the window. DoHide does the same for hiding.
    try {
        if (OnShow) OnShow(this);
    } catch (...) {
        if (Application) Application->HandleException(this);
    }
}

void TCustomForm::DoHide()
{
    try {
        if (OnHide) OnHide(this);
    } catch (...) {
        if (Application) Application->HandleException(this);
    }
}

void TCustomForm::DoClose(TCloseAction& Action)
{
    if (OnClose) OnClose(this, Action);
}

bool TCustomForm::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close()
{
    // The loop in ShowModal notices the result and asks CloseQuery and OnClose through CloseModal,
    // so they are not asked here as well.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    // For the main form each action except caNone ends the application, even caHide or caMinimize.
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
    } else if (action == caHide) {
        Hide();
    } else if (action == caMinimize) {
        SetWindowState(wsMinimized);
    } else {
        Release();
    }
}

void TCustomForm::Release()
{
    // Posted, not done at once: Close may have been called from a handler of this very form, which
    // must return before the object goes.
    PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::CloseModal()
{
    // A refusing CloseQuery and an OnClose that sets caNone come to the same: the result is reset
    // to mrNone and the modal loop goes on. caHide needs no step here, as ShowModal hides the form
    // itself.
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    if (action == caNone) modalResult_ = mrNone;
    if (action == caFree) Release();
}

void TCustomForm::BackendWindowGone()
{
    windowGone_ = true;
    // A form that is not modal only remembers the loss.
    if (!modal_) return;
    modalResult_ = mrCancel;
    EnableModalDisabled();
}

void TCustomForm::EnableModalDisabled()
{
    // The list is emptied before the loop, so the second call, from the end of ShowModal after
    // BackendWindowGone, finds nothing to do. It holds handles and not pointers, so a window
    // destroyed meanwhile is simply not found.
    for (HWND handle : std::exchange(modalDisabled_, {})) {
        if (TWinControl* window = FindControl(handle)) Desktop().SetWindowEnabled(window, true);
    }
}

TModalResult TCustomForm::ShowModal()
{
    if (Visible() || !Enabled() || modal_) throw EInvalidOperation(rtlconsts::SCannotShowModal);
    // The handle of a window that is gone is dropped, so that HandleNeeded below makes a new
    // window.
    if (std::exchange(windowGone_, false)) DestroyHandle();
    ReleaseCapture();
    modal_ = true;
    const HWND previous = GetActiveWindow();
    // Stays above the windows it disables, also when one of them is brought to the front meanwhile.
    HandleNeeded();
    Desktop().Backend().SetWindowModal(BackendWindow(), true);
    // With this form entered as the focused one, SetFocusedControl sees no change of form and
    // sends neither CM_DEACTIVATE to the previous form nor a second CM_ACTIVATE to this one; the
    // one below is sent by hand.
    TCustomForm* previousFocused = Screen->focusedForm_;
    Screen->focusedForm_ = this;
    modalDisabled_.clear();
    for (TWinControl* window : Desktop().WindowsInZOrder()) {
        // Only windows enabled until now are recorded. When dialog A, above main form M, opens
        // dialog B, B disables and later enables only A; M stays disabled until A ends.
        if (window != this && Desktop().WindowEnabled(window)) {
            modalDisabled_.push_back(window->Handle());
            Desktop().SetWindowEnabled(window, false);
        }
    }
    // A busy cursor set by the caller would otherwise cover the dialog too; it comes back when the
    // loop ends.
    const TCursor savedCursor = Screen->Cursor();
    Screen->SetCursor(crDefault);
    auto restore = [&] {
        if (BackendWindow()) Desktop().Backend().SetWindowModal(BackendWindow(), false);
        // The windows must take input again before the previous one is activated below.
        EnableModalDisabled();
        if (Screen->focusedForm_ == this) Screen->focusedForm_ = previousFocused;
        if (TWinControl* window = FindControl(previous); window && window->Showing()) Desktop().ActivateWindow(window);
        Screen->SetCursor(savedCursor);
        modal_ = false;
    };
    TModalResult result = mrNone;
    try {
        Show();
        Perform(CM_ACTIVATE);
        // Reset after the form is shown, so a result left from an earlier run, or set in OnShow,
        // does not end the loop at once.
        modalResult_ = mrNone;
        do {
            Application->HandleMessage();
            // Termination ends the loop as mrCancel without asking CloseQuery. Otherwise a set
            // result is put to CloseModal, which may reset it: after a refused Close it goes from
            // mrCancel back to mrNone and the loop continues.
            if (Application->Terminated()) {
                modalResult_ = mrCancel;
            } else if (modalResult_ != mrNone) {
                CloseModal();
                // A window that is gone cannot be closed by the user: its loop ends, also when closing was refused.
                if (windowGone_ && modalResult_ == mrNone) modalResult_ = mrCancel;
            }
        } while (modalResult_ == mrNone);
        // Copied first, as handlers run by the next two calls could change modalResult_.
        result = modalResult_;
        Perform(CM_DEACTIVATE);
        Hide();
    } catch (...) {
        if (Visible()) Hide();
        restore();
        throw;
    }
    restore();
    return result;
}

void TCustomForm::SetActiveControl(TWinControl* Control)
{
    if (activeControl_ == Control) return;
    const bool loading = ComponentState().Contains(csLoading);
    // While loading, only the control's place on this form is checked, since it may not be able to
    // take the focus yet. An inactive form just stores the control; SetActive focuses it later.
    if (Control && (Control == this || GetParentForm(Control) != this || (!loading && !Control->CanFocus())))
        throw EInvalidOperation(rtlconsts::SCannotFocus);
    activeControl_ = Control;
    if (loading) return;
    if (active_) SetWindowFocus();
}

void TCustomForm::SetWindowFocus()
{
    TWinControl* target = activeControl_ && activeControl_->CanFocus() ? activeControl_ : this;
    Desktop().SetFocus(target);
}

void TCustomForm::SetFocus()
{
    if (active_) return;
    if (!Visible() || !Enabled()) throw EInvalidOperation(rtlconsts::SCannotFocus);
    SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control)
{
    // Read beforehand: on an active form SetActiveControl has moved the focus already, so only an
    // inactive one still needs SetFocus.
    const bool wasActive = active_;
    SetActiveControl(Control);
    if (!wasActive) SetFocus();
}

void TCustomForm::SetActive(bool Value)
{
    active_ = Value;
    if (!Value) return;
    // On activation without an active control the form looks for one itself; when it finds none,
    // SetWindowFocus gives the focus to the form.
    if (!activeControl_) activeControl_ = FindNextControl(nullptr, true, true, false);
    SetWindowFocus();
}

bool TCustomForm::SetFocusedControl(TWinControl* Control)
{
    // Raised before anything can return, so a call further up the stack that is waiting in
    // SendFocusMessage sees that it has been overtaken. From then on each false result means that
    // a newer call has settled the focus.
    ++focusCount;
    activeControl_ = Control != this ? Control : nullptr;
    Screen->SetFocusState(this, Control);
    // The flag marks a control whose focus change is still running further up the stack; done
    // clears it on each way out after this.
    if (Control->ControlState().Contains(csFocusing)) return false;
    Control->SetControlState(Control->ControlState() + TControlState{csFocusing});
    auto done = [Control](bool result) {
        Control->SetControlState(Control->ControlState() - TControlState{csFocusing});
        return result;
    };
    if (Screen->focusedForm_ != this) {
        // Cleared before the message, so the old form is not told twice when its handler moves the
        // focus.
        if (TCustomForm* old = std::exchange(Screen->focusedForm_, nullptr)) {
            if (!SendFocusMessage(old, CM_DEACTIVATE)) return done(false);
        }
        Screen->focusedForm_ = this;
        if (!SendFocusMessage(this, CM_ACTIVATE)) return done(false);
    }
    if (!focusedControl_) focusedControl_ = this;
    if (focusedControl_ != Control) {
        // Climbs from the old control to the first container that also holds the new one. With
        // edit A in panel P and edit B in panel Q, going from A to B sends CM_EXIT to A and P,
        // then CM_ENTER to Q and B. focusedControl_ moves on before each message, so a nested call
        // continues from the right place.
        while (focusedControl_ && !focusedControl_->ContainsControl(Control)) {
            TWinControl* leaving = focusedControl_;
            focusedControl_ = focusedControl_->Parent();
            if (!SendFocusMessage(leaving, CM_EXIT)) return done(false);
        }
        while (focusedControl_ != Control) {
            // Finds the container, or the control itself, that lies directly inside
            // focusedControl_ on the way down, so outer containers are entered before inner ones.
            TWinControl* entering = Control;
            while (entering->Parent() != focusedControl_) entering = entering->Parent();
            focusedControl_ = entering;
            if (!SendFocusMessage(entering, CM_ENTER)) return done(false);
        }
        Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
    }
    return done(true);
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing)
{
    // A control being removed takes its whole content with it, so the focus position moves up to
    // its parent, without a CM_EXIT.
    if (Removing && Control->ContainsControl(focusedControl_)) focusedControl_ = Control->Parent();
    if (Control->ContainsControl(activeControl_)) {
        activeControl_ = nullptr;
        // The form takes the focus itself, but not while it is hidden, inactive or being
        // destroyed.
        if (active_ && Showing() && !ComponentState().Contains(csDestroying)) Desktop().SetFocus(this);
    }
}

void TCustomForm::Activate()
{
    if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate()
{
    if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::Paint()
{
    if (OnPaint) OnPaint(this);
}

void TCustomForm::PaintWindow(HDC DC)
{
    Paint();
}

void TCustomForm::DialogKey(TMessage& Message)
{
    // GetKeyState is negative while a key is held down, so this lets through only keys pressed
    // without Alt. Tab with Ctrl also goes on to the base class.
    if (GetKeyState(VK_MENU) >= 0) {
        switch (Message.WParam) {
            case VK_TAB:
                if (GetKeyState(VK_CONTROL) >= 0) {
                    SelectNext(activeControl_, GetKeyState(VK_SHIFT) >= 0, true);
                    Message.Result = 1;
                    return;
                }
                break;
            case VK_LEFT:
            case VK_RIGHT:
            case VK_UP:
            case VK_DOWN:
                // Arrow keys move among the controls of the active control's own parent, whereas
                // Tab goes through the whole form. Without an active control the result stays as
                // it was, so the key does not count as handled.
                if (activeControl_) {
                    activeControl_->Parent()->SelectNext(
                        activeControl_, Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN, false);
                    Message.Result = 1;
                }
                return;
            default:
                break;
        }
    }
    TWinControl::WndProc(Message);
}

void TCustomForm::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_SHOWINGCHANGED:
            return ShowingChanged();
        case CM_DIALOGKEY:
            return DialogKey(Message);
        case WM_NEXTDLGCTL:
            // LParam 0: the next control in tab order (WParam 0) or the previous one; else WParam's control.
            if (Message.LParam == 0) {
                SelectNext(activeControl_, Message.WParam == 0, true);
            } else if (TWinControl* control = FindControl(static_cast<HWND>(Message.WParam))) {
                if (control->CanFocus()) control->SetFocus();
            }
            return;
        case CM_ACTIVATE:
            return Activate();
        case CM_DEACTIVATE:
            return Deactivate();
        case WM_ACTIVATE:
            return SetActive(Message.WParam != WA_INACTIVE);
        case WM_CLOSE:
            return Close();
        case WM_SYSCOMMAND:
            // The system uses the low four bits of the command for itself, so they are masked out
            // before comparing. Commands other than these four are dropped.
            if ((Message.WParam & 0xFFF0) == SC_CLOSE) return Close();
            if ((Message.WParam & 0xFFF0) == SC_MINIMIZE) return SetWindowState(wsMinimized);
            if ((Message.WParam & 0xFFF0) == SC_MAXIMIZE) return SetWindowState(wsMaximized);
            if ((Message.WParam & 0xFFF0) == SC_RESTORE) return SetWindowState(wsNormal);
            return;
        case CM_RELEASE:
            // The form no longer exists after this call, so nothing here may touch it afterwards.
            return Free();
        default:
            TWinControl::WndProc(Message);
    }
}

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}

TCustomForm* GetParentForm(const TControl* Control)
{
    if (!Control) return nullptr;
    const TControl* root = Control;
    while (root->Parent()) root = root->Parent();
    // Only the topmost parent counts: a form without a parent yields itself, a form placed inside
    // another yields the outer one, and a control whose topmost parent is no form yields null.
    return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(root));
}

TCustomForm* ValidParentForm(const TControl* Control)
{
    TCustomForm* form = GetParentForm(Control);
    if (!form) throw EInvalidOperation(rtlconsts::SParentRequired, {Control->Name()});
    return form;
}
