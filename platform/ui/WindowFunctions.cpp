// The window functions on handles, answered by the desktop.

#include "platform/ui/Desktop.h"

#include "platform/ui/Forms.h"

// ---- The window functions ------------------------------------------------------------------------

TWinControl* FindControl(HWND Handle)
{
    // A zero handle is answered here, without asking the event loop. The other functions rely on
    // the null result for zero and unknown handles alike, and mostly turn it into false or 0.
    if (!Handle) return nullptr;
    auto* target = EventLoop().FindTarget(Handle);
    return target ? TWinControl::ControlOfTarget(target) : nullptr;
}

SmallInt GetKeyState(int VirtualKey)
{
    TDesktop* desktop = ExistingDesktop();
    // Read from the state the desktop keeps, whereas GetAsyncKeyState asks the backend. With no
    // desktop yet, the key counts as up.
    return desktop ? desktop->KeyState(static_cast<Word>(VirtualKey)) : 0;
}

SmallInt GetAsyncKeyState(int VirtualKey)
{
    // Only the top bit is ever set, which makes the SmallInt negative (-32768), so callers may
    // test either the bit or the sign.
    return Desktop().Backend().KeyPressed(static_cast<Word>(VirtualKey)) ? static_cast<SmallInt>(0x8000) : 0;
}

bool GetCursorPos(TPoint& Point)
{
    Point = Desktop().CursorPos();
    return true;
}

HWND GetFocus()
{
    TDesktop* desktop = ExistingDesktop();
    return desktop && desktop->Focus() ? desktop->Focus()->Handle() : 0;
}

HWND SetFocus(HWND Handle)
{
    // Must be read before the change, since afterwards GetFocus would already report the new
    // control.
    const HWND old = GetFocus();
    // A zero or unknown handle reaches the desktop as a null control.
    Desktop().SetFocus(FindControl(Handle));
    return old;
}

WideString ImmGetCompositionString(HWND Handle, LPARAM Index)
{
    TDesktop* desktop = ExistingDesktop();
    return desktop ? desktop->CompositionString(FindControl(Handle), Index) : WideString();
}

Integer ImmGetCompositionCursor(HWND Handle)
{
    TDesktop* desktop = ExistingDesktop();
    return desktop ? desktop->CompositionCursor(FindControl(Handle)) : 0;
}

bool ImmSetCompositionWindow(HWND Handle, const TRect& Rect)
{
    TDesktop* desktop = ExistingDesktop();
    return desktop && desktop->SetCompositionWindow(FindControl(Handle), Rect);
}

HWND GetActiveWindow()
{
    TDesktop* desktop = ExistingDesktop();
    return desktop && desktop->ActiveWindow() ? desktop->ActiveWindow()->Handle() : 0;
}

HWND GetForegroundWindow()
{
    // Foreground and active window are one and the same here, so the answer is 0 when the desktop
    // has no active window.
    return GetActiveWindow();
}

bool SetForegroundWindow(HWND Handle)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    // Raises the whole top-level window even when Handle belongs to a child, while
    // BringWindowToTop moves just the control itself.
    Desktop().BringToFront(control->TopLevel());
    return true;
}

bool BringWindowToTop(HWND Handle)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    control->BringToFront();
    return true;
}

HWND GetCapture()
{
    TDesktop* desktop = ExistingDesktop();
    TWinControl* window = desktop ? desktop->CaptureWindow() : nullptr;
    return window ? window->Handle() : 0;
}

HWND SetCapture(HWND Handle)
{
    // Taken first, as in SetFocus, because the next call replaces the capture.
    const HWND old = GetCapture();
    Desktop().SetCaptureControl(FindControl(Handle));
    return old;
}

bool ReleaseCapture()
{
    // The result is true even when there was no desktop or nothing held the capture.
    if (TDesktop* desktop = ExistingDesktop()) desktop->SetCaptureControl(nullptr);
    return true;
}

bool IsWindow(HWND Handle)
{
    return FindControl(Handle) != nullptr;
}

bool IsWindowVisible(HWND Handle)
{
    TWinControl* control = FindControl(Handle);
    return control && control->Showing();
}

bool IsWindowEnabled(HWND Handle)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    // For a control without a parent the desktop holds the enabled state, for a child its own
    // Enabled does. EnableWindow writes along the same split, and the two must stay in step.
    if (!control->Parent()) return Desktop().WindowEnabled(control);
    return control->Enabled();
}

bool EnableWindow(HWND Handle, bool Enable)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    // The result is the state before the call, not success: enabling a disabled window gives true,
    // enabling an enabled one gives false. An unknown handle gives false too.
    const bool wasDisabled = !IsWindowEnabled(Handle);
    if (control->Parent()) {
        control->SetEnabled(Enable);
    } else {
        Desktop().SetWindowEnabled(control, Enable);
    }
    return wasDisabled;
}

bool IsIconic(HWND Handle)
{
    // The cast of a null control is null as well, so unknown handles and controls that are not
    // forms both answer false.
    auto* form = dynamic_cast<TCustomForm*>(FindControl(Handle));
    return form && form->WindowState() == wsMinimized;
}

bool InvalidateRect(HWND Handle, const TRect* Rect, bool Erase)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    control->InvalidateRect(Rect, Erase);
    return true;
}

bool ScrollWindow(HWND Handle, Integer XAmount, Integer YAmount, const TRect* Rect, const TRect* ClipRect)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    // No Rect means the whole client area. ClipRect then narrows what is scrolled: an area of (0,
    // 0, 100, 80) clipped to (10, 10, 50, 200) leaves (10, 10, 50, 80).
    TRect area = Rect ? *Rect : control->ClientRect();
    if (ClipRect) IntersectRect(area, area, *ClipRect);
    Desktop().ScrollWindow(control, area, XAmount, YAmount);
    return true;
}

bool UpdateWindow(HWND Handle)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    control->Update();
    return true;
}

bool GetWindowRect(HWND Handle, TRect& Rect)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    const TRect insets = control->NonClientInsets();
    const TPoint origin = control->ClientOrigin();
    // Steps back from the client origin over the frame: a client origin of (108, 130) with insets
    // of 8 left and 30 top gives a corner of (100, 100). Width and height are the control's full
    // ones, so they need no correction.
    Rect = Bounds(origin.X - insets.Left, origin.Y - insets.Top, control->Width(), control->Height());
    return true;
}

bool GetClientRect(HWND Handle, TRect& Rect)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    Rect = control->ClientRect();
    return true;
}

bool ScreenToClient(HWND Handle, TPoint& Point)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    Point = control->ScreenToClient(Point);
    return true;
}

bool ClientToScreen(HWND Handle, TPoint& Point)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    Point = control->ClientToScreen(Point);
    return true;
}

HDC GetDC(HWND Handle)
{
    TWinControl* control = FindControl(Handle);
    return control ? control->DeviceCanvas() : nullptr;
}

HDC GetWindowDC(HWND Handle)
{
    TWinControl* control = FindControl(Handle);
    return control ? control->WindowCanvas() : nullptr;
}

int ReleaseDC(HWND Handle, HDC DC)
{
    auto* canvas = dynamic_cast<TControlCanvas*>(DC);
    // A canvas in the middle of painting keeps its handle, as does anything that is not a control
    // canvas; both answer 0. Handle plays no part in the decision.
    if (!canvas || canvas->Painting()) return 0;
    canvas->FreeHandle();
    return 1;
}

bool SetWindowPos(HWND Handle, HWND InsertAfter, Integer X, Integer Y, Integer CX, Integer CY, Cardinal Flags)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    // Comes before the bounds are read, so that the values kept below include any change the new
    // border makes to them.
    if (Flags & SWP_FRAMECHANGED) control->Perform(CM_BORDERCHANGED);
    const TRect r = control->BoundsRect();
    const TPoint position = (Flags & SWP_NOMOVE) ? r.TopLeft() : TPoint{X, Y};
    // What a flag excludes is filled from the current bounds: a 200 x 100 control moved to (50,
    // 60) with SWP_NOSIZE gets SetBounds(50, 60, 200, 100).
    const TSize size = (Flags & SWP_NOSIZE) ? TSize{r.Width(), r.Height()} : TSize{CX, CY};
    control->SetBounds(position.X, position.Y, size.cx, size.cy);
    // Just the two special values change the order; the handle of another window as InsertAfter
    // leaves it as it was.
    if (!(Flags & SWP_NOZORDER) && InsertAfter == HWND_TOP) control->BringToFront();
    if (!(Flags & SWP_NOZORDER) && InsertAfter == HWND_BOTTOM) control->SendToBack();
    if (Flags & SWP_SHOWWINDOW) control->SetVisible(true);
    // Tested last, so hiding wins when both flags are given.
    if (Flags & SWP_HIDEWINDOW) control->SetVisible(false);
    return true;
}

bool ShowWindow(HWND Handle, int CmdShow)
{
    TWinControl* control = FindControl(Handle);
    if (!control) return false;
    // The result tells whether the control was visible before, so false may mean either hidden or
    // not found.
    const bool wasVisible = control->Visible();
    auto* form = dynamic_cast<TCustomForm*>(control);
    switch (CmdShow) {
        case SW_HIDE:
            control->SetVisible(false);
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            // The state is set before the form is made visible, so it appears already minimized.
            // Other controls have no such state and are simply shown.
            if (form) form->SetWindowState(wsMinimized);
            control->SetVisible(true);
            break;
        case SW_SHOWMAXIMIZED:
            if (form) form->SetWindowState(wsMaximized);
            control->SetVisible(true);
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
            if (form) form->SetWindowState(wsNormal);
            control->SetVisible(true);
            break;
        default:
            // Any other command shows the control and leaves a form's window state alone.
            control->SetVisible(true);
            break;
    }
    return wasVisible;
}
