/*
 * Builds the global screen and application, runs the event loop through them and frees them in a
 * fixed order at the end. The application hangs its handlers on the loop and the desktop: idle
 * time refreshes the hint text and the forms' actions, and exceptions from the loop end in one
 * report. Hints run as a small state machine: a mouse move picks the control and starts the show
 * timer, its expiry opens the hint window, and a second timer, a move or a cancel closes it. Both
 * timers arrive at the application's own window in AppWndProc.
 */
#include "platform/classes/FormReader.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Dialogs.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"

#include <cstdlib>

// Both pointers are null until globals is constructed and again once TGlobals::Free has cleared
// them.
TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

constexpr UINT_PTR HintShowTimer = 1;
constexpr UINT_PTR HintHideTimer = 2;

// The list is a local static, made on the first call, so AddExitProc also works from static
// initializers that run before this file's own.
std::vector<std::function<void()>>& ExitProcs()
{
    static std::vector<std::function<void()>> procs;
    return procs;
}

// Makes the screen and the application before the program runs and frees them, with their forms, at
// its end, while the loop, the desktop and the backend still exist.
struct TGlobals {
    TGlobals()
    {
        ExitProcs();  // made first, so it outlives these globals
        EventLoop();
        Desktop();
        // Joins a child to its parent by their real types: a control to a windowed control, an
        // action to an action list. Other pairs are left alone.
        SetChildParentHook() = [](TComponent* Child, TComponent* Parent) {
            auto* control = dynamic_cast<TControl*>(Child);
            auto* parent = dynamic_cast<TWinControl*>(Parent);
            if (control && parent) control->SetParent(parent);
            auto* action = dynamic_cast<TContainedAction*>(Child);
            auto* list = dynamic_cast<TCustomActionList*>(Parent);
            if (action && list) action->SetActionList(list);
        };
        FindGlobalComponentHook() = [](const AnsiString& Name) -> TComponent* {
            for (Integer i = 0; Screen && i < Screen->CustomFormCount(); ++i)
                if (SameText(Screen->CustomForms(i)->Name(), Name)) return Screen->CustomForms(i);
            return nullptr;
        };
        // The screen is made first and freed last, so it exists for the whole life of the
        // application and its forms.
        Screen = new TScreen(nullptr);
        Application = new TApplication(nullptr);
    }
    ~TGlobals() { Free(); }
    TGlobals(const TGlobals&) = delete;
    TGlobals& operator=(const TGlobals&) = delete;

    // The application with its forms, the exit procedures, then the screen; again does nothing.
    static void Free()
    {
        // The exchange nulls the pointer before the destructor runs. A second Free, from the exit
        // handler or from ~TGlobals, then deletes null, which does nothing.
        delete std::exchange(Application, nullptr);
        std::vector<std::function<void()>>& procs = ExitProcs();
        // Procedures run in reverse order of registration. Each is taken off the list before its
        // call, so one that registers another during the call has that one run as well.
        while (!procs.empty()) {
            const std::function<void()> proc = std::move(procs.back());
            procs.pop_back();
            proc();
        }
        delete std::exchange(Screen, nullptr);
    }
} globals;

}  // namespace

void AddExitProc(std::function<void()> Proc)
{
    ExitProcs().push_back(std::move(Proc));
}

namespace {

// The hint of the control or of the first parent that has one.
AnsiString GetHint(const TControl* Control)
{
    for (; Control; Control = Control->Parent()) {
        if (!Control->Hint().empty()) return Control->Hint();
    }
    return {};
}

}  // namespace

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner)
{
    handle_ = AllocateHWnd(TWndMethod(this, &TApplication::AppWndProc));
    Initialize();
    TDesktop& desktop = Desktop();
    desktop.OnMessage = [this](TMsg& Msg) { return PreviewMessage(Msg); };
    desktop.OnHintMouse = [this](TControl* Control, const TMessage& Message) { HintMouseMessage(Control, Message); };
    desktop.OnCancelHint = [this] { CancelHint(); };
    desktop.OnControlDestroyed = [this](TControl* Control) {
        // A destroyed control must not stay in hintControl_, because the show timer would still
        // use it.
        if (hintControl_ == Control) CancelHint();
    };
    desktop.OnApplicationActivation = [this](bool Active) {
        const TNotifyEvent& event = Active ? OnActivate : OnDeactivate;
        if (event) event(this);
    };
}

TApplication::~TApplication()
{
    Destroying();
    CancelHint();
    // The count is read again in each round, as freeing one component may take others with it.
    while (ComponentCount() > 0) {
        TComponent* component = Components(ComponentCount() - 1);
        if (auto* form = dynamic_cast<TCustomForm*>(component)) {
            form->Free();
        } else {
            delete component;
        }
    }
    TDesktop& desktop = Desktop();
    // The desktop and loop handlers refer to this object, so they are cleared before it goes.
    desktop.OnMessage = nullptr;
    desktop.OnHintMouse = nullptr;
    desktop.OnCancelHint = nullptr;
    desktop.OnControlDestroyed = nullptr;
    desktop.OnApplicationActivation = nullptr;
    EventLoop().OnException = nullptr;
    EventLoop().OnIdle = nullptr;
    DeallocateHWnd(handle_);
}

void TApplication::Initialize()
{
    EventLoop().OnException = TLoopExceptionEvent(this, &TApplication::LoopException);
    EventLoop().OnIdle = TIdleEvent(this, &TApplication::Idle);
}

void TApplication::FormCreated(TCustomForm* Form, const std::function<void()>& ClearReference)
{
    try {
        Form->AfterConstruction();
    } catch (...) {
        // The caller's reference is cleared before the form is freed, so it never points to a dead
        // form; the exception then goes on to the caller.
        ClearReference();
        Form->Free();
        throw;
    }
    auto* form = dynamic_cast<TForm*>(Form);
    // The first TForm to get here becomes the main form. A TCustomForm that is no TForm does not
    // take that place.
    if (!mainForm_ && form) {
        form->HandleNeeded();
        mainForm_ = form;
    }
}

TCustomForm* TApplication::CreateForm(TClass InstanceClass)
{
    auto* form = dynamic_cast<TCustomForm*>(InstanceClass->CreateInstance(this));
    if (!form) throw EInvalidOperation("Class %s is not a form", {InstanceClass->ClassName()});
    FormCreated(form, [] {});
    return form;
}

void TApplication::Run()
{
    // A program that ends by exit() while it runs (a library may call it) frees its forms before the statics
    // made since the globals, which they use, are destroyed.
    [[maybe_unused]] static const bool freedAtExit = std::atexit(&TGlobals::Free) == 0;
    if (mainForm_ && showMainForm_) mainForm_->SetVisible(true);
    EventLoop().Run([this] { return terminated_; });
}

void TApplication::Terminate()
{
    terminated_ = true;
    // The flag is set before the wake-up, so that a waiting loop finds it true when it tests its
    // end condition.
    EventLoop().Wake();
}

void TApplication::ProcessMessages()
{
    EventLoop().ProcessMessages();
}

void TApplication::HandleMessage()
{
    EventLoop().HandleMessage();
}

bool TApplication::Active() const
{
    TDesktop* desktop = ExistingDesktop();
    return desktop && desktop->ActiveWindow();
}

void TApplication::Idle(bool& Done)
{
    TDesktop* desktop = ExistingDesktop();
    // With no control under the mouse GetHint returns an empty string, which clears the hint.
    SetHint(GetLongHint(GetHint(desktop ? desktop->MouseControl() : nullptr)));
    Done = true;
    try {
        // Screen and the form count are tested in each round, because updating actions runs event
        // handlers that may change them.
        for (Integer i = 0; Screen && i < Screen->CustomFormCount(); ++i) Screen->CustomForms(i)->UpdateActions();
        if (OnIdle) OnIdle(this, Done);
    } catch (...) {
        HandleException(this);
    }
}

void TApplication::LoopException(std::exception_ptr Error)
{
    HandleException(Error, this);
}

void TApplication::HandleException(TObject* Sender)
{
    // Works only inside a catch block; elsewhere the current exception is null and nothing is
    // reported.
    HandleException(std::current_exception(), Sender);
}

void TApplication::HandleException(std::exception_ptr Error, TObject* Sender)
{
    if (!Error) return;
    auto report = [&](Exception& E) {
        if (OnException) {
            OnException(Sender, &E);
        } else {
            ShowException(&E);
        }
    };
    // Rethrowing lets the catch clauses sort the error by type. EAbort ends silently and therefore
    // has to stand before Exception; other errors are wrapped in an Exception, the type that
    // OnException and ShowException take.
    try {
        std::rethrow_exception(Error);
    } catch (EAbort&) {
    } catch (Exception& E) {
        report(E);
    } catch (std::exception& E) {
        Exception wrapped(E.what());
        report(wrapped);
    } catch (...) {
        Exception wrapped("Unknown exception");
        report(wrapped);
    }
}

void TApplication::ShowException(Exception* E)
{
    AnsiString message = E->Message();
    // Adds a full stop after characters that sort above '.': "File not found" gets one, while a
    // text ending in '.' or '!' stays as it is. The unsigned cast makes the bytes of non-ASCII
    // letters count as above.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    MessageBox(message, title_, MB_OK | MB_ICONSTOP);
}

Integer TApplication::MessageBox(const AnsiString& Text, const AnsiString& Caption, Integer Flags)
{
    return ShowMessageBox(Text, Caption, Flags);
}

bool TApplication::PreviewMessage(TMsg& Msg)
{
    bool handled = false;
    if (OnMessage) OnMessage(Msg, handled);
    return handled;
}

void TApplication::BringToFront()
{
    TCustomForm* form = Screen->ActiveCustomForm();
    // Falls back to the main form when no form is active or the active one is hidden.
    if (!form || !form->Showing()) form = mainForm_;
    if (!form) return;
    if (form->WindowState() == wsMinimized) form->SetWindowState(wsNormal);
    Desktop().BringToFront(form);
}

void TApplication::Minimize()
{
    if (mainForm_) mainForm_->SetWindowState(wsMinimized);
}

void TApplication::Restore()
{
    if (mainForm_ && mainForm_->WindowState() == wsMinimized) mainForm_->SetWindowState(wsNormal);
}

void TApplication::AppWndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_TIMER:
            if (Message.WParam == HintShowTimer) HintTimerExpired();
            if (Message.WParam == HintHideTimer) HideHint();
            return;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of the command itself, so they are masked off:
            // 0xF022 becomes 0xF020, SC_MINIMIZE.
            if ((Message.WParam & 0xFFF0) == SC_MINIMIZE) Minimize();
            if ((Message.WParam & 0xFFF0) == SC_RESTORE) Restore();
            return;
        default:
            return;
    }
}

// ---- Hints ---------------------------------------------------------------------------------------

void TApplication::SetShowHint(bool Value)
{
    if (showHint_ == Value) return;
    showHint_ = Value;
    if (!Value) CancelHint();
}

void TApplication::SetHint(const AnsiString& Value)
{
    // Idle calls this over and over, so OnHint fires only when the text differs.
    if (hint_ == Value) return;
    hint_ = Value;
    if (OnHint) OnHint(this);
}

void TApplication::StartHintTimer(Integer Interval)
{
    hintTimerRunning_ = true;
    // Setting a timer that already runs under this id restarts its wait. Intervals below 10 ms are
    // raised to 10.
    SetTimer(handle_, HintShowTimer, static_cast<UINT>(std::max(Interval, 10)));
}

void TApplication::StopHintTimer()
{
    if (!std::exchange(hintTimerRunning_, false)) return;
    KillTimer(handle_, HintShowTimer);
}

void TApplication::HintMouseMessage(TControl* Control, const TMessage& Message)
{
    // The move's own point: the window system's pointer query may lag behind the moves it has reported.
    const TPoint p = LParamToPoint(Message.LParam);
    // Recorded on each move, so the hint later opens at the latest position and not where the wait
    // began.
    hintCursor_ = Control->ClientToScreen(p);
    if (!showHint_) return;
    if (Control == hintControl_) {
        // While the wait is still running, moves over the same control do not restart it.
        if (!hintActive_) return;
        // Once the hint shows, it stays as long as the mouse is within the rectangle it was shown
        // for; outside, it is hidden and may return after the short pause.
        if (PtInRect(hintCursorRect_, p)) return;
        HideHint();
        return StartHintTimer(hintShortPause_);
    }
    // Read before HideHint clears the flag: going straight from one shown hint to another control
    // needs only the short pause.
    const bool wasActive = hintActive_;
    HideHint();
    StopHintTimer();
    hintControl_ = Control;
    // The control's own ShowHint decides, but the text may come from a parent.
    if (Control->ShowHint() && !GetHint(Control).empty()) StartHintTimer(wasActive ? hintShortPause_ : hintPause_);
}

void TApplication::HintTimerExpired()
{
    StopHintTimer();
    if (hintControl_) ActivateHint(hintCursor_);
}

void TApplication::ActivateHint(const TPoint& CursorPos)
{
    StopHintTimer();
    TControl* control = hintControl_;
    if (!control || !showHint_) return;
    THintInfo info;
    info.HintControl = control;
    // Places the hint 20 pixels below the mouse position: (100, 200) gives (100, 220).
    info.HintPos = {CursorPos.X, CursorPos.Y + 20};
    info.HintMaxWidth = Screen->Width();
    info.HintColor = hintColor_;
    info.CursorRect = control->ClientRect();
    info.CursorPos = control->ScreenToClient(CursorPos);
    info.HideTimeout = hintHidePause_;
    info.HintStr = GetShortHint(GetHint(control));
    // The control can change info or refuse the hint with a nonzero result; OnShowHint is asked
    // after it. What is shown is therefore read from info from here on.
    bool canShow = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
    if (canShow && OnShowHint) OnShowHint(info.HintStr, canShow, info);
    if (!canShow || info.HintStr.empty()) return;
    UseHintWindowClass(info.HintWindowClass);
    hintWindow_->SetColor(info.HintColor);
    TRect r = hintWindow_->CalcHintRect(info.HintMaxWidth, info.HintStr);
    OffsetRect(r, info.HintPos.X, info.HintPos.Y);
    // Kept in the control's client coordinates, the same ones HintMouseMessage tests its point in.
    hintCursorRect_ = info.CursorRect;
    hintWindow_->ActivateHint(r, info.HintStr);
    hintActive_ = true;
    // With a timeout of 0 or less no hide timer starts, and the hint stays until a move or
    // CancelHint removes it.
    if (info.HideTimeout > 0) {
        hideTimerRunning_ = true;
        SetTimer(handle_, HintHideTimer, static_cast<UINT>(info.HideTimeout));
    }
}

void TApplication::UseHintWindowClass(TClass HintWindowClass)
{
    if (!HintWindowClass) HintWindowClass = ClassOf<THintWindow>();
    if (hintWindow_ && hintWindow_->ClassType() == HintWindowClass) return;
    // The unique_ptr owns the new object until it has proved to be a THintWindow; only then is the
    // old window deleted and replaced.
    std::unique_ptr<TObject> made(HintWindowClass->CreateInstance(this));
    auto* window = dynamic_cast<THintWindow*>(made.get());
    if (!window) return;
    made.release();
    delete hintWindow_;
    hintWindow_ = window;
}

void TApplication::HideHint()
{
    if (std::exchange(hideTimerRunning_, false)) KillTimer(handle_, HintHideTimer);
    if (!std::exchange(hintActive_, false)) return;
    // Only the window handle is released; the object stays for the next hint of the same class.
    if (hintWindow_) hintWindow_->ReleaseHandle();
}

void TApplication::CancelHint()
{
    StopHintTimer();
    HideHint();
    // Forgetting the control makes the next move over it count as a fresh entry, which can start
    // the show timer again.
    hintControl_ = nullptr;
}
