#pragma once
// The desktop: the top-level windows of the program on the backend, their painting, and the routing of
// input to controls (capture, focus, activation, mouse enter and leave, double clicks, key state).
// It feeds the event loop as one input source: each round it hands on the backend's input, paints the
// windows marked invalid and presents what changed.

#include "platform/graphics/Region.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Controls.h"

#include <functional>
#include <map>
#include <vector>

// A message as the loop hands it on, for Application->OnMessage.
struct TMsg {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    Cardinal time = 0;
    TPoint pt;
};

// Double clicks: the second press within this time and this square around the first.
inline constexpr UInt64 DoubleClickTime = 500;
// Key data of a character typed with the numeric keypad's decimal key (scan-code bit 6).
inline constexpr LPARAM KF_KEYPADDECIMAL = LPARAM(1) << 22;
inline constexpr Integer DoubleClickSquare = 4;
// Invalid windows are painted at most this often (ms) while the loop is busy, so that a stream of small
// changes is drawn as one.
inline constexpr int PaintInterval = 16;

class TDesktop : public IBackendEventSink, public IInputSource {
public:
    TDesktop();
    ~TDesktop();
    TDesktop(const TDesktop&) = delete;
    TDesktop& operator=(const TDesktop&) = delete;

    IBackend& Backend();

    // Top-level windows.
    TBackendWindow CreateWindow(TWinControl* Control, const TBackendWindowParams& Params);
    void DestroyWindow(TWinControl* Control, TBackendWindow Window);
    TWinControl* ControlOfWindow(TBackendWindow Window) const;
    // Visible normal windows, front first.
    std::vector<TWinControl*> WindowsInZOrder() const;
    void BringToFront(TWinControl* TopLevel);
    // Modal disabling: a disabled window takes no input.
    void SetWindowEnabled(TWinControl* TopLevel, bool Enabled);
    bool WindowEnabled(const TWinControl* TopLevel) const;

    // Painting, in the top-level window's client coordinates.
    void Invalidate(TWinControl* TopLevel, const TRect& Rect, bool Erase);
    // Moves the pixels of Rect (the control's client coordinates) by (Dx, Dy) and invalidates the strip the move
    // uncovers; what was invalid in Rect moves along. Only the control's visible part of Rect takes part: what
    // moves there from under a control above it is uncovered too. The copy waits for the next painting, so
    // that many scrolls between two paintings copy once. During painting, or for steps as large as the area,
    // Rect is invalidated instead.
    void ScrollWindow(TWinControl* Control, const TRect& Rect, Integer Dx, Integer Dy);
    // Calls SettleLayout on the control just before the next painting (a scroll position that follows many
    // changes is worked out once).
    void SettleBeforePaint(TWinControl* Control);
    // Paints what is invalid in the window at once.
    void UpdateWindow(TWinControl* TopLevel);
    bool HasInvalidWindows() const;
    // Canvases that took their place outside painting; released and their area presented at the end of
    // the round.
    void CanvasAcquired(TControlCanvas* Canvas, TWinControl* TopLevel, const TRect& Area);
    void CanvasGone(TControlCanvas* Canvas);

    // Input state.
    TControl* CaptureControl() const { return capture_; }
    void SetCaptureControl(TControl* Control);
    // The windowed control that gets the mouse while a control has the capture.
    TWinControl* CaptureWindow() const;
    // Moves or sizes the control with the mouse (a press on a non-client part) until the button is up.
    void BeginTracking(TWinControl* Control, LRESULT HitCode, const TPoint& ScreenPoint);
    TWinControl* Focus() const { return focus_; }
    // Moves the keyboard focus (WM_KILLFOCUS, WM_SETFOCUS), activating the control's window first.
    void SetFocus(TWinControl* Control);
    TWinControl* ActiveWindow() const { return active_; }
    void ActivateWindow(TWinControl* TopLevel);
    // No window of the program is active any more.
    void Deactivate();
    // The control the mouse is over (for CM_MOUSEENTER and CM_MOUSELEAVE).
    TControl* MouseControl() const { return mouseControl_; }
    // Forgets a control that goes away, or a window and its children.
    void ControlDestroyed(TControl* Control);
    void HandleDestroyed(TWinControl* Control);
    void WindowHidden(TWinControl* TopLevel);

    // GetKeyState: the state of the key as of the input delivered so far.
    SmallInt KeyState(Word VirtualKey) const;
    TPoint CursorPos();
    // Delivers Text as typed characters to the control with the keyboard.
    void TypeText(const WideString& Text);
    // The running composition's string (GCS_COMPSTR, GCS_RESULTSTR) and cursor, for the control it goes to.
    WideString CompositionString(const TWinControl* Control, LPARAM Index) const;
    Integer CompositionCursor(const TWinControl* Control) const;
    // Tells the input method where the composition of the control with the keyboard shows (Rect in the
    // control's client coordinates); false for another control.
    bool SetCompositionWindow(TWinControl* Control, const TRect& Rect);
    // Shows the cursor of the control under the mouse (or the screen's cursor when one is set).
    void UpdateCursor();
    void ShowCursor(TCursor Cursor);

    // Sees every input message before it is delivered; returning true drops it. A mouse message may be
    // changed or addressed to another window on the way.
    std::function<bool(TMsg& Msg)> OnMessage;
    // Told of every mouse move over a control and of key presses and clicks, for hints.
    std::function<void(TControl* Control, const TMessage& Message)> OnHintMouse;
    std::function<void()> OnCancelHint;
    std::function<void(TControl* Control)> OnControlDestroyed;
    // The program became active (true) or another program did (false).
    std::function<void(bool Active)> OnApplicationActivation;

    void BackendEvent(const TBackendEvent& Event) override;
    int Descriptor() const override;
    // Paints the invalid windows at most once per PaintInterval; in between, the painting waits.
    bool DispatchPendingInput() override;
    int DeferredTimeout() const override;
    bool FlushDeferred() override;

private:
    // The bits of a key's state byte.
    static constexpr Byte KeyDown = 0x80;
    static constexpr Byte KeyToggled = 0x01;
    // A window that never becomes active (WS_EX_NOACTIVATE).
    static bool IsPopup(const TWinControl* Control);

    // A scroll whose copy waits for the next painting: the pixels of Area move by Offset (within Area).
    struct TPendingScroll {
        TRegion Area;  // in the window's client coordinates; empty for none
        TPoint Offset;
        TPoint SurfaceSize;  // the copy is dropped when the surface changed size
    };
    struct TWindow {
        TWinControl* Control = nullptr;
        TRegion Invalid;
        TRegion Erase;
        TRect Unpresented;
        TPendingScroll Scroll;
        bool Enabled = true;
    };
    struct TTracking {
        TWinControl* Control = nullptr;
        LRESULT HitCode = HTNOWHERE;
        TPoint Start;
        TRect StartBounds;
    };
    struct TAcquired {
        TControlCanvas* Canvas;
        TBackendWindow Window;
        TRect Area;
    };
    // An input-method composition: it runs while Target is set.
    struct TComposition {
        TWinControl* Target = nullptr;
        WideString Text;
        Integer Cursor = 0;
        WideString Result;
    };
    struct TClick {
        TBackendWindow Window = 0;
        TBackendMouseButton Button = TBackendMouseButton::Left;
        UInt64 Time = 0;
        TPoint Position;
        bool Valid = false;
    };

    void Attach();
    TWindow* FindWindow(const TWinControl* Control);
    void PaintWindow(TWindow& Window);
    // Makes the pending scroll's copy on the surface.
    void ApplyScroll(TWindow& Window);
    // Adds Region's part in Area moved by Offset (within Area) and Uncovered to Region.
    static void MoveInvalid(TRegion& Region, const TRegion& Area, const TPoint& Offset, const TRegion& Uncovered);
    void SettleLayouts();
    // Paints the window and its children within Clip: border, background where Erase asks for it, client
    // area less the windowed children, then the children.
    void PaintTree(TWinControl* Control, const TRegion& Clip, const TRegion& Erase);
    void PaintMessage(TWinControl* Control, TControlCanvas* Canvas, UINT Msg, WPARAM WParam);
    bool PaintInvalidWindows();
    // Milliseconds since the last painting, at most PaintInterval.
    int SinceLastPaint() const;
    void PresentChanges();
    void ReleaseCanvases();
    void KillFocus();

    void WindowEvent(TWinControl* TopLevel, const TBackendEvent& Event);
    void KeyEvent(const TBackendEvent& Event);
    void TextEvent(const TBackendEvent& Event);
    void CompositionEvent(const TBackendEvent& Event);
    void CompositionResult(const WideString& Text);
    // Starts the composition at Target, ending one that ran elsewhere.
    void StartComposition(TWinControl* Target);
    void EndComposition();
    void SendComposition(TWinControl* Target, UINT Msg, LPARAM What);
    void DropEvent(const TBackendEvent& Event);
    void DeliverChar(TWinControl* Target, WideChar Char, bool System, LPARAM Extra = 0);
    void MouseEvent(TWinControl* TopLevel, const TBackendEvent& Event);
    void DeliverMouse(TWinControl* TopLevel, const TBackendEvent& Event, const TPoint& Screen, UINT Msg);
    void Track(const TPoint& ScreenPoint, bool Finish);
    TWinControl* KeyboardTarget() const;
    // The windowed control under the point and its hit-test code; null when a disabled one blocks it.
    TWinControl* WindowAtPoint(TWinControl* TopLevel, const TPoint& ScreenPoint, LRESULT& HitCode);
    // The innermost control under the point, disabled ones included.
    TControl* ControlUnderPoint(TWinControl* TopLevel, const TPoint& ScreenPoint);
    void SetMouseControl(TControl* Control);
    bool Preview(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);
    // Mouse messages go to the window the hook leaves them addressed to.
    void DispatchMouse(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);
    void UpdateKeyState(const TBackendEvent& Event);
    UINT MouseMessage(const TBackendEvent& Event);

    IBackend* backend_ = nullptr;
    bool attached_ = false;
    std::map<TBackendWindow, TWindow> windows_;
    std::vector<TBackendWindow> zOrder_;  // front first
    std::vector<TAcquired> acquired_;
    std::vector<TWinControl*> settle_;
    bool painting_ = false;
    UInt64 lastPaint_ = 0;  // on Clock()
    bool painted_ = false;
    TControl* capture_ = nullptr;
    TControl* keyTarget_ = nullptr;  // cleared when the control that takes a key goes away
    TWinControl* focus_ = nullptr;
    TWinControl* active_ = nullptr;
    bool applicationActive_ = false;
    TControl* mouseControl_ = nullptr;
    TTracking tracking_;
    TClick lastClick_;
    Byte keys_[256] = {};
    bool keypadDecimal_ = false;  // the last key down was the keypad's decimal key
    TComposition composition_;
};

TDesktop& Desktop();
// The desktop when one was made; null otherwise (for destructors at the end of the program).
TDesktop* ExistingDesktop();

// The window functions on handles.
SmallInt GetKeyState(int VirtualKey);
SmallInt GetAsyncKeyState(int VirtualKey);
bool GetCursorPos(TPoint& Point);
HWND GetFocus();
HWND SetFocus(HWND Handle);
HWND GetActiveWindow();
HWND GetForegroundWindow();
bool SetForegroundWindow(HWND Handle);
bool BringWindowToTop(HWND Handle);
HWND GetCapture();
HWND SetCapture(HWND Handle);
bool ReleaseCapture();
bool IsWindow(HWND Handle);
bool IsWindowVisible(HWND Handle);
bool IsWindowEnabled(HWND Handle);
bool EnableWindow(HWND Handle, bool Enable);
bool IsIconic(HWND Handle);
// The input method's composition for the window: the strings of ImmGetCompositionString (GCS_COMPSTR, GCS_RESULTSTR;
// empty for another window), its cursor in the composition string, and where it shows (client coordinates).
WideString ImmGetCompositionString(HWND Handle, LPARAM Index);
Integer ImmGetCompositionCursor(HWND Handle);
bool ImmSetCompositionWindow(HWND Handle, const TRect& Rect);
// The frame widths of windows: thin border, fixed (dialog) frame, sizing frame.
inline constexpr Integer SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8, SM_CXFRAME = 32,
                         SM_CYFRAME = 33;
Integer GetSystemMetrics(Integer Index);
bool InvalidateRect(HWND Handle, const TRect* Rect, bool Erase);
// Scrolls the client area (or Rect of it) by the amounts, cut to ClipRect when given (TDesktop::ScrollWindow).
bool ScrollWindow(HWND Handle, Integer XAmount, Integer YAmount, const TRect* Rect, const TRect* ClipRect);
bool UpdateWindow(HWND Handle);
bool GetWindowRect(HWND Handle, TRect& Rect);
bool GetClientRect(HWND Handle, TRect& Rect);
bool ScreenToClient(HWND Handle, TPoint& Point);
bool ClientToScreen(HWND Handle, TPoint& Point);
// The canvas of the window's client area or of its whole window rectangle; null for an unknown handle.
HDC GetDC(HWND Handle);
HDC GetWindowDC(HWND Handle);
int ReleaseDC(HWND Handle, HDC DC);

inline constexpr HWND HWND_TOP = 0;
inline constexpr HWND HWND_BOTTOM = 1;
inline constexpr HWND HWND_TOPMOST = static_cast<HWND>(-1);
inline constexpr HWND HWND_NOTOPMOST = static_cast<HWND>(-2);
inline constexpr Cardinal SWP_NOSIZE = 0x0001;
inline constexpr Cardinal SWP_NOMOVE = 0x0002;
inline constexpr Cardinal SWP_NOZORDER = 0x0004;
inline constexpr Cardinal SWP_NOREDRAW = 0x0008;
inline constexpr Cardinal SWP_NOACTIVATE = 0x0010;
inline constexpr Cardinal SWP_FRAMECHANGED = 0x0020;
inline constexpr Cardinal SWP_SHOWWINDOW = 0x0040;
inline constexpr Cardinal SWP_HIDEWINDOW = 0x0080;
// Moves, sizes and orders a window; HWND_TOP and HWND_BOTTOM among its siblings.
bool SetWindowPos(HWND Handle, HWND InsertAfter, Integer X, Integer Y, Integer CX, Integer CY, Cardinal Flags);

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
bool ShowWindow(HWND Handle, int CmdShow);
