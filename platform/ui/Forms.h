#pragma once
// Forms, the screen and the application object.
//
// A form class made from a form description reads it in AfterConstruction (Application->CreateForm calls
// it): the description compiled in under the class's name, then OnCreate. Forms end through Free or
// Release, which run OnDestroy while the whole object still exists; the application frees its forms, last
// created first, when it goes.

#include "platform/ui/Controls.h"
#include "platform/ui/Desktop.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

ZV_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop);
ZV_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp);
using TBorderIcons = Set<TBorderIcon, biSystemMenu, biHelp>;
ZV_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
        poMainFormCenter, poOwnerFormCenter);
ZV_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized);
ZV_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize);

using TCloseEvent = TDelegate<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TDelegate<void(TObject* Sender, bool& CanClose)>;

class TCustomForm;

// A form's placement: its show command (0 hidden, 1 normal, 2 minimised, 3 maximised), the minimised
// and maximised positions (kept, without effect; (-1, -1) until set) and the rectangle it has when
// neither minimised nor maximised.
struct TWindowPlacement {
    Cardinal length = sizeof(TWindowPlacement);
    Cardinal flags = 0;
    Cardinal showCmd = 0;
    TPoint ptMinPosition{-1, -1};
    TPoint ptMaxPosition{-1, -1};
    TRect rcNormalPosition;
};
bool GetWindowPlacement(const TCustomForm* Form, TWindowPlacement* Placement);
// Sets the normal rectangle and the positions; a show command of 0 changes neither the state nor the
// visibility, 1, 5 and 9 show the form normal, 2, 6 and 7 minimised, 3 maximised.
bool SetWindowPlacement(TCustomForm* Form, const TWindowPlacement* Placement);

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // Reads the form description compiled in under the class name (when there is one), runs OnCreate and
    // shows the form when the description made it visible.
    virtual void AfterConstruction();
    // OnDestroy; called by Free, Release and the application before the form is deleted.
    void BeforeDestruction() override;
    // BeforeDestruction, then delete.
    void Free();
    // Lets the actions of the shown form and its shown controls update themselves (OnUpdate).
    void UpdateActions();

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons Value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition Value) { position_ = Value; }
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState Value);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle Value);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool Value) { keyPreview_ = Value; }
    TWinControl* ActiveControl() const { return activeControl_; }
    // Raises EInvalidOperation "Cannot focus a disabled or invisible window" for a control that is not on
    // this form or cannot take the focus (except while loading).
    void SetActiveControl(TWinControl* Control);
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    // The main menu (the menus narrow the type).
    TComponent* Menu() const { return menu_; }
    void SetMenu(TComponent* Value);
    bool Active() const { return active_; }
    bool Modal() const { return modal_; }
    // Another program destroyed the window: it shows nothing and takes no input until it is shown again.
    bool WindowGone() const { return windowGone_; }
    TCanvas* Canvas() { return DeviceCanvas(); }

    void Show();
    void Hide() { SetVisible(false); }
    // Runs a nested loop until ModalResult is set (or the application terminates) and returns it.
    // Raises EInvalidOperation "Cannot make a visible window modal" for a visible or disabled form.
    TModalResult ShowModal();
    // OnCloseQuery, then OnClose with the close action: caHide hides, caFree releases, caMinimize
    // minimises; closing the main form ends the application. A modal form gets ModalResult mrCancel.
    void Close();
    bool CloseQuery();
    // Frees the form once the messages pending now are handled.
    void Release();

    void SetFocus() override;
    // Makes the control the active one and gives it the focus when the form is active.
    void FocusControl(TWinControl* Control);
    // Told by a control that got the focus: CM_EXIT and CM_ENTER along the way, CM_FOCUSCHANGED.
    bool SetFocusedControl(TWinControl* Control);
    void DefocusControl(TWinControl* Control, bool Removing);

    void WndProc(TMessage& Message) override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    void CreateParams(TCreateParams& Params) override;
    void PaintWindow(HDC DC) override;
    virtual void Paint();
    virtual void Activate();
    virtual void Deactivate();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    bool ShowingDeferred() const override { return creating_; }
    void BoundsChanged(bool Moved, bool Sized) override;
    void VisibleChanging() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TDesktop;
    friend bool GetWindowPlacement(const TCustomForm* Form, TWindowPlacement* Placement);
    friend bool SetWindowPlacement(TCustomForm* Form, const TWindowPlacement* Placement);
    void BackendStateChanged(TBackendWindowState State);
    // Another program destroyed the window: a modal loop ends as Cancel ends it, the windows it disabled take
    // input again at once (a handler may still be running in it), and the form is shown modally again in a new
    // window.
    void BackendWindowGone();
    void EnableModalDisabled();
    // Tells the application when its main form was minimised or restored.
    void WindowStateChanged(TWindowState Old);
    void ReadDescription();
    void ShowingChanged();
    void DialogKey(TMessage& Message);
    void PlaceAt(const TRect& Area);
    void PlaceOnFirstShow();
    void SetActive(bool Value);
    void SetWindowFocus();
    void CloseModal();
    void ApplyWindowState();

    TRect normalBounds_;  // while minimised or maximised
    TPoint minPosition_{-1, -1};
    TPoint maxPosition_{-1, -1};
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    TPosition position_ = poDesigned;
    TWindowState windowState_ = wsNormal;
    TFormStyle formStyle_ = fsNormal;
    bool keyPreview_ = false;
    TWinControl* activeControl_ = nullptr;
    TWinControl* focusedControl_ = nullptr;
    TModalResult modalResult_ = mrNone;
    std::vector<HWND> modalDisabled_;  // the windows the modal loop disabled
    TComponent* menu_ = nullptr;
    bool active_ = false;
    bool modal_ = false;
    bool creating_ = false;
    bool inShowingChanged_ = false;
    bool shownOnce_ = false;
    bool destroyed_ = false;
    bool windowGone_ = false;
    Integer focusCount_ = 0;
};

class TForm : public TCustomForm {
public:
    explicit TForm(TComponent* AOwner);
};

// The floating window of a control undocked to no site (ManualFloat): a small tool window holding it, shown
// and hidden with it and titled by its caption. Closing the window hides the control; the window goes once
// the control has left it.
class TCustomDockForm : public TCustomForm {
public:
    explicit TCustomDockForm(TComponent* AOwner);
    void WndProc(TMessage& Message) override;
    bool DoUnDock(TWinControl* NewTarget, TControl* Client) override;

protected:
    void DoAddDockClient(TControl* Client) override;
    void DoClose(TCloseAction& Action) override;
};

// One display of the desktop, in screen coordinates.
class TMonitor : public TObject {
public:
    TMonitor(Integer Number, const TMonitorInfo& Info) : number_(Number), info_(Info) {}
    Integer MonitorNum() const { return number_; }
    Integer Left() const { return info_.Bounds.Left; }
    Integer Top() const { return info_.Bounds.Top; }
    Integer Width() const { return info_.Bounds.Width; }
    Integer Height() const { return info_.Bounds.Height; }
    TRect BoundsRect() const;
    TRect WorkareaRect() const;
    bool Primary() const { return info_.Primary; }

private:
    Integer number_;
    TMonitorInfo info_;
};

using HCURSOR = TBackendCursor;
enum TMonitorDefaultTo { mdNearest, mdNull, mdPrimary };

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    // The forms, the one that was active last first.
    Integer FormCount() const;
    TForm* Forms(Integer Index) const;
    Integer CustomFormCount() const { return static_cast<Integer>(customForms_.size()); }
    TCustomForm* CustomForms(Integer Index) const;
    Integer DataModuleCount() const { return static_cast<Integer>(dataModules_.size()); }
    TComponent* DataModules(Integer Index) const;
    void AddDataModule(TComponent* DataModule);
    void RemoveDataModule(TComponent* DataModule);

    TForm* ActiveForm() const { return activeForm_; }
    TCustomForm* ActiveCustomForm() const { return activeCustomForm_; }
    TWinControl* ActiveControl() const { return activeControl_; }
    TCustomForm* FocusedForm() const { return focusedForm_; }

    // The primary monitor's size.
    Integer Width() const;
    Integer Height() const;
    Integer PixelsPerInch() const { return 96; }
    // The rectangle around all monitors, and the primary monitor's work area.
    TRect DesktopRect() const;
    TRect WorkAreaRect() const;
    Integer MonitorCount() const;
    TMonitor* Monitors(Integer Index) const;
    // The monitor holding the point; off every monitor: the primary one, the nearest one or null.
    TMonitor* MonitorFromPoint(const TPoint& Point, TMonitorDefaultTo MonitorDefault = mdPrimary) const;

    // A cursor other than crDefault overrides every control's (crHourGlass while busy).
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor Value);
    // The backend cursor of a cursor number; the standard shapes are made on first use, numbers without a
    // cursor give the arrow. A cursor put in is owned by the screen.
    HCURSOR Cursors(TCursor Index);
    void SetCursors(TCursor Index, HCURSOR Handle);

    TNotifyEvent OnActiveFormChange;
    TNotifyEvent OnActiveControlChange;

private:
    friend class TCustomForm;
    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    void SetFocusState(TCustomForm* Form, TWinControl* Control);
    void UpdateMonitors() const;

    std::vector<TCustomForm*> customForms_;
    std::vector<TComponent*> dataModules_;
    TForm* activeForm_ = nullptr;
    TCustomForm* activeCustomForm_ = nullptr;
    TWinControl* activeControl_ = nullptr;
    TCustomForm* focusedForm_ = nullptr;
    TCursor cursor_ = crDefault;
    std::map<TCursor, HCURSOR> cursors_;
    mutable std::vector<std::unique_ptr<TMonitor>> monitors_;
};

class TBitmap;
// The picture of a cursor made from a bitmap: pixels in the bitmap's transparent colour are see-through.
TBackendImage CursorImageOfBitmap(TBitmap* Image);
// A cursor made from a bitmap with its hot spot, for TScreen::SetCursors.
HCURSOR CreateBitmapCursor(TBitmap* Image, const TPoint& HotSpot);

using TExceptionEvent = TDelegate<void(TObject* Sender, Exception* E)>;
using TMessageEvent = TDelegate<void(TMsg& Msg, bool& Handled)>;
using TShowHintEvent = TDelegate<void(AnsiString& HintStr, bool& CanShow, THintInfo& HintInfo)>;

class THintWindow;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Puts the application's exception handler and idle hook into the event loop (again).
    void Initialize();
    // Creates a form owned by the application, assigns it to Reference, reads its description and runs
    // OnCreate; the first form created becomes the main form.
    template <class T>
    void CreateForm(T*& Reference)
    {
        Reference = new T(this);
        FormCreated(Reference, [&Reference] { Reference = nullptr; });
    }
    // The same for a registered form class.
    TCustomForm* CreateForm(TClass InstanceClass);
    // Shows the main form and serves the loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    void ProcessMessages();
    void HandleMessage();

    const AnsiString& Title() const { return title_; }
    void SetTitle(const AnsiString& Value) { title_ = Value; }
    TForm* MainForm() const { return mainForm_; }
    bool ShowMainForm() const { return showMainForm_; }
    void SetShowMainForm(bool Value) { showMainForm_ = Value; }
    // The application's own message target; WM_SYSCOMMAND with SC_MINIMIZE or SC_RESTORE minimises or
    // restores the main form.
    HWND Handle() const { return handle_; }
    bool Active() const;

    // Shows the exception being handled (call it in a catch block); EAbort is silent. OnException takes
    // over when assigned.
    void HandleException(TObject* Sender);
    void HandleException(std::exception_ptr Error, TObject* Sender);
    // The message in a message box with the stop icon.
    void ShowException(Exception* E);

    // A modal message box; the result is IDOK, IDCANCEL, IDYES, IDNO... (Dialogs.h).
    Integer MessageBox(const AnsiString& Text, const AnsiString& Caption, Integer Flags = 0);

    void BringToFront();
    void Minimize();
    void Restore();

    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);
    TColor HintColor() const { return hintColor_; }
    void SetHintColor(TColor Value) { hintColor_ = Value; }
    Integer HintPause() const { return hintPause_; }
    void SetHintPause(Integer Value) { hintPause_ = Value; }
    Integer HintShortPause() const { return hintShortPause_; }
    void SetHintShortPause(Integer Value) { hintShortPause_ = Value; }
    Integer HintHidePause() const { return hintHidePause_; }
    void SetHintHidePause(Integer Value) { hintHidePause_ = Value; }
    // The long hint of the control under the mouse; OnHint tells of a change.
    const AnsiString& Hint() const { return hint_; }
    void SetHint(const AnsiString& Value);
    void CancelHint();
    // Shows the hint of the control under the mouse now.
    void ActivateHint(const TPoint& CursorPos);
    THintWindow* HintWindow() const { return hintWindow_; }

    TExceptionEvent OnException;
    TMessageEvent OnMessage;
    TDelegate<void(TObject* Sender, bool& Done)> OnIdle;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;
    TNotifyEvent OnHint;
    TShowHintEvent OnShowHint;

private:
    friend class TCustomForm;
    void FormCreated(TCustomForm* Form, const std::function<void()>& ClearReference);
    void Idle(bool& Done);
    void LoopException(std::exception_ptr Error);
    bool PreviewMessage(TMsg& Msg);
    void AppWndProc(TMessage& Message);
    void HintMouseMessage(TControl* Control, const TMessage& Message);
    void HintTimerExpired();
    void HideHint();
    // Makes the hint window anew when it is not of that class (null: THintWindow).
    void UseHintWindowClass(TClass HintWindowClass);
    void StartHintTimer(Integer Interval);
    void StopHintTimer();

    AnsiString title_;
    TForm* mainForm_ = nullptr;
    bool showMainForm_ = true;
    bool terminated_ = false;
    HWND handle_ = 0;
    bool showHint_ = true;
    TColor hintColor_ = clInfoBk;
    Integer hintPause_ = 500;
    Integer hintShortPause_ = 50;
    Integer hintHidePause_ = 2500;
    AnsiString hint_;
    TControl* hintControl_ = nullptr;
    THintWindow* hintWindow_ = nullptr;
    TRect hintCursorRect_;
    TPoint hintCursor_;  // the pointer, in screen coordinates, where the last mouse move put it
    bool hintActive_ = false;
    bool hintTimerRunning_ = false;
    bool hideTimerRunning_ = false;
};

// A small window showing a hint: a popup that never takes the focus.
class THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* AOwner);
    // Shows the hint in Rect (screen coordinates) without activating anything.
    virtual void ActivateHint(const TRect& Rect, const AnsiString& AHint);
    virtual TRect CalcHintRect(Integer MaxWidth, const AnsiString& AHint);
    void ReleaseHandle();

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
};

extern TApplication* Application;
extern TScreen* Screen;

// Adds a step to the end of the program: the steps run after the application has freed its forms, while
// the screen still exists, the one added last first.
void AddExitProc(std::function<void()> Proc);
