/*
 * Tracks the program's top-level windows on the backend and decides which control holds focus,
 * capture, activation and the mouse. A window's record sits in `windows_` and its place in
 * `zOrder_`; creation, activation and destruction keep the two in step. State changes write the
 * new pointer first and send messages afterwards, because a handler may move focus or activation
 * again before the sender goes on. Controls that go away must be reported through
 * `ControlDestroyed` or `HandleDestroyed`, since the state here is plain pointers without
 * ownership. Backend calls mostly pass through `Backend()`, which attaches the desktop on first
 * use.
 */
#include "platform/ui/Desktop.h"

#include "platform/ui/Caret.h"
#include "platform/ui/Forms.h"

#include <algorithm>

namespace {

TDesktop* instance = nullptr;

}  // namespace

TDesktop::TDesktop()
{
    // The loop and the backend slot outlive the desktop.
    EventLoop();
    BackendAssigned();
    instance = this;
}

TDesktop::~TDesktop()
{
    if (attached_) EventLoop().RemoveInputSource(this);
    // The pointers are compared before `backend_` is used: if another backend has taken the slot,
    // the old one is left untouched, as it may no longer exist.
    if (backend_ && BackendAssigned() && &::Backend() == backend_) backend_->SetEventSink(nullptr);
    instance = nullptr;
}

bool TDesktop::IsPopup(const TWinControl* Control)
{
    return (Control->WindowParams().ExStyle & WS_EX_NOACTIVATE) != 0;
}

TDesktop& Desktop()
{
    static TDesktop desktop;
    return desktop;
}

TDesktop* ExistingDesktop()
{
    return instance;
}

IBackend& TDesktop::Backend()
{
    Attach();
    return *backend_;
}

// Runs on each `Backend()` call, so a backend swapped at run time gets this desktop as its sink at
// the next use. The input source is added to the loop just once.
void TDesktop::Attach()
{
    IBackend* current = &::Backend();
    if (current != backend_) {
        backend_ = current;
        backend_->SetEventSink(this);
    }
    if (!attached_) {
        attached_ = true;
        EventLoop().AddInputSource(this);
    }
}

// ---- Windows -------------------------------------------------------------------------------------

TBackendWindow TDesktop::CreateWindow(TWinControl* Control, const TBackendWindowParams& Params)
{
    const TBackendWindow window = Backend().CreateWindow(Params);
    // The subscript creates the record with its defaults: enabled, nothing invalid, no pending
    // scroll.
    windows_[window].Control = Control;
    zOrder_.insert(zOrder_.begin(), window);
    return window;
}

void TDesktop::DestroyWindow(TWinControl* Control, TBackendWindow Window)
{
    // Must come before the record is erased and the backend window goes, as it releases capture
    // through the backend.
    HandleDestroyed(Control);
    if (active_ == Control) active_ = nullptr;
    windows_.erase(Window);
    std::erase_if(settle_, [&](TWinControl* c) { return Control->ContainsControl(c); });
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), Window), zOrder_.end());
    acquired_.erase(
        std::remove_if(acquired_.begin(), acquired_.end(), [&](const TAcquired& a) { return a.Window == Window; }),
        acquired_.end());
    // Uses the pointer rather than `Backend()`, so that destroying a window never attaches the
    // desktop anew.
    if (backend_) backend_->DestroyWindow(Window);
}

TWinControl* TDesktop::ControlOfWindow(TBackendWindow Window) const
{
    auto it = windows_.find(Window);
    return it == windows_.end() ? nullptr : it->second.Control;
}

// The pointer stays good until that window's entry is erased; `std::map` does not move its entries
// when others come and go.
TDesktop::TWindow* TDesktop::FindWindow(const TWinControl* Control)
{
    if (!Control || !Control->backendWindow_) return nullptr;
    auto it = windows_.find(Control->backendWindow_);
    return it == windows_.end() ? nullptr : &it->second;
}

std::vector<TWinControl*> TDesktop::WindowsInZOrder() const
{
    std::vector<TWinControl*> result;
    for (TBackendWindow window : zOrder_) {
        TWinControl* control = ControlOfWindow(window);
        if (control && control->Showing() && !IsPopup(control)) result.push_back(control);
    }
    return result;
}

void TDesktop::BringToFront(TWinControl* TopLevel)
{
    if (!TopLevel || !TopLevel->backendWindow_) return;
    const TBackendWindow window = TopLevel->backendWindow_;
    // Reordered here as well as in `ActivateWindow`, which returns early for the window that is
    // already active and for popups.
    zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), window), zOrder_.end());
    zOrder_.insert(zOrder_.begin(), window);
    if (TopLevel->Showing() && !IsPopup(TopLevel)) ActivateWindow(TopLevel);
}

void TDesktop::SetWindowEnabled(TWinControl* TopLevel, bool Enabled)
{
    TWindow* window = FindWindow(TopLevel);
    if (!window || window->Enabled == Enabled) return;
    window->Enabled = Enabled;
    // The backend gets the combined state: clearing the modal block on a window whose control is
    // itself disabled still passes false.
    Backend().SetWindowEnabled(TopLevel->backendWindow_, WindowEnabled(TopLevel));
    if (!Enabled && capture_ && capture_->TopLevel() == TopLevel) SetCaptureControl(nullptr);
}

bool TDesktop::WindowEnabled(const TWinControl* TopLevel) const
{
    if (!TopLevel || !TopLevel->backendWindow_) return false;
    auto it = windows_.find(TopLevel->backendWindow_);
    return it != windows_.end() && it->second.Enabled && TopLevel->Enabled();
}

// The controls still exist here, so the one under the mouse gets its CM_MOUSELEAVE. If the hidden
// window was active, the frontmost other enabled window takes over; with none left, the program
// becomes inactive.
void TDesktop::WindowHidden(TWinControl* TopLevel)
{
    if (capture_ && TopLevel->ContainsControl(capture_)) SetCaptureControl(nullptr);
    if (mouseControl_ && TopLevel->ContainsControl(mouseControl_)) SetMouseControl(nullptr);
    if (tracking_.Control && TopLevel->ContainsControl(tracking_.Control)) tracking_ = {};
    if (active_ != TopLevel) return;
    for (TWinControl* next : WindowsInZOrder()) {
        if (next != TopLevel && WindowEnabled(next)) return ActivateWindow(next);
    }
    Deactivate();
}

// Focus and mouse pointers are cleared without WM_KILLFOCUS or CM_MOUSELEAVE, as the windows that
// would receive them are going away.
void TDesktop::HandleDestroyed(TWinControl* Control)
{
    CaretWindowGone(Control);
    if (focus_ && Control->ContainsControl(focus_)) focus_ = nullptr;
    if (capture_ && Control->ContainsControl(capture_)) SetCaptureControl(nullptr);
    if (mouseControl_ && Control->ContainsControl(mouseControl_)) mouseControl_ = nullptr;
    if (tracking_.Control && Control->ContainsControl(tracking_.Control)) tracking_ = {};
    if (composition_.Target && Control->ContainsControl(composition_.Target)) composition_ = {};
    std::erase_if(settle_, [&](TWinControl* c) { return Control->ContainsControl(c); });
}

void TDesktop::ControlDestroyed(TControl* Control)
{
    std::erase(settle_, Control);
    if (capture_ == Control) SetCaptureControl(nullptr);
    if (mouseControl_ == Control) mouseControl_ = nullptr;
    if (focus_ == Control) focus_ = nullptr;
    if (active_ == Control) active_ = nullptr;
    // Tells a key delivery in progress that its target died inside a handler; see `KeyEvent`.
    if (keyTarget_ == Control) keyTarget_ = nullptr;
    if (tracking_.Control == Control) tracking_ = {};
    if (composition_.Target == Control) composition_ = {};
    if (OnControlDestroyed) OnControlDestroyed(Control);
}

// ---- Focus, activation, capture ------------------------------------------------------------------

void TDesktop::SetCaptureControl(TControl* Control)
{
    // Recorded even without a backend. The backend captures for a whole top-level window; which
    // control inside it gets the mouse is settled by `CaptureWindow`.
    capture_ = Control;
    if (!backend_) return;
    TWinControl* top = Control ? Control->TopLevel() : nullptr;
    if (top && top->backendWindow_) {
        backend_->SetCapture(top->backendWindow_);
    } else {
        backend_->ReleaseCapture();
    }
}

TWinControl* TDesktop::CaptureWindow() const
{
    if (!capture_) return nullptr;
    if (auto* win = dynamic_cast<TWinControl*>(capture_)) return win;
    return capture_->Parent();
}

void TDesktop::SetFocus(TWinControl* Control)
{
    if (Control == focus_) return;
    if (Control) {
        Control->HandleNeeded();
        TWinControl* top = Control->TopLevel();
        if (top != active_ && !IsPopup(top)) {
            ActivateWindow(top);
            // Activation sends messages, and a handler may already have focused this control.
            if (focus_ == Control) return;
        }
    }
    // Read after the activation, which may have taken the focus from the previous control.
    TWinControl* old = focus_;
    focus_ = Control;
    if (old) old->Perform(WM_KILLFOCUS, Control ? Control->handle_ : 0);
    // Skipped when the WM_KILLFOCUS handler moved the focus elsewhere, so no control is told of a
    // focus it does not have.
    if (Control && focus_ == Control) Control->Perform(WM_SETFOCUS, old ? old->handle_ : 0);
}

void TDesktop::ActivateWindow(TWinControl* TopLevel)
{
    if (TopLevel == active_ || !TopLevel || IsPopup(TopLevel)) return;
    TWinControl* old = active_;
    // Set before any message, so a nested call for the same window returns at once.
    active_ = TopLevel;
    if (TopLevel->backendWindow_) {
        zOrder_.erase(std::remove(zOrder_.begin(), zOrder_.end(), TopLevel->backendWindow_), zOrder_.end());
        zOrder_.insert(zOrder_.begin(), TopLevel->backendWindow_);
        if (TopLevel->Showing()) Backend().ActivateWindow(TopLevel->backendWindow_);
    }
    if (old) {
        if (focus_ && old->ContainsControl(focus_)) KillFocus();
        old->Perform(WM_ACTIVATE, WA_INACTIVE, TopLevel->handle_);
    }
    // Switching between two windows of the program leaves this flag true, so the callback runs
    // just when the program as a whole becomes active.
    if (!applicationActive_) {
        applicationActive_ = true;
        if (OnApplicationActivation) OnApplicationActivation(true);
    }
    if (active_ == TopLevel) TopLevel->Perform(WM_ACTIVATE, WA_ACTIVE, old ? old->handle_ : 0);
}

void TDesktop::Deactivate()
{
    TWinControl* old = std::exchange(active_, nullptr);
    if (old) {
        KillFocus();
        old->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
    }
    // A handler of the messages above may have activated another window; the program then stays
    // active.
    if (active_ || !applicationActive_) return;
    applicationActive_ = false;
    if (OnApplicationActivation) OnApplicationActivation(false);
}

void TDesktop::KillFocus()
{
    if (TWinControl* old = std::exchange(focus_, nullptr)) old->Perform(WM_KILLFOCUS, 0);
}

void TDesktop::SetMouseControl(TControl* Control)
{
    if (Control == mouseControl_) return;
    TControl* old = mouseControl_;
    mouseControl_ = Control;
    if (old) old->Perform(CM_MOUSELEAVE);
    if (Control && mouseControl_ == Control) Control->Perform(CM_MOUSEENTER);
}

SmallInt TDesktop::KeyState(Word VirtualKey) const
{
    const Byte state = keys_[VirtualKey & 0xFF];
    // The high bit means held and the low bit toggled: a held key that is toggled on gives 0x8001,
    // one released but still toggled on gives 1.
    return static_cast<SmallInt>(((state & KeyDown) ? 0x8000 : 0) | ((state & KeyToggled) ? 1 : 0));
}

TPoint TDesktop::CursorPos()
{
    const TBackendPoint p = Backend().CursorPos();
    return {p.X, p.Y};
}

void TDesktop::ShowCursor(TCursor Cursor)
{
    Backend().SetCursor(Screen->Cursors(Cursor));
}

void TDesktop::UpdateCursor()
{
    TWinControl* window = dynamic_cast<TWinControl*>(mouseControl_);
    if (!window && mouseControl_) window = mouseControl_->Parent();
    if (!window) return ShowCursor(Screen->Cursor() != crDefault ? Screen->Cursor() : crArrow);
    // Asks as if the mouse had just moved over the client area; a result of 0 means no handler set
    // a cursor.
    if (window->Perform(WM_SETCURSOR, window->Handle(), MakeLParam(HTCLIENT, WM_MOUSEMOVE)) == 0) ShowCursor(crArrow);
}
