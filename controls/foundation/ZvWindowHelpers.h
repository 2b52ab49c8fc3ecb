#pragma once
// Window, clipboard and interface helpers beside the drawing routines.

#include "platform/classes/Interfaces.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Messages.h"

// Sets Enabled on every child control, recursing into windowed children that accept controls.
void EnableChildControls(TControl* Control, bool Enabled);
// Marks Rect (null: the whole client area) of the window for repainting.
bool InvalidateWindowRect(HWND Wnd, const TRect* Rect, bool Erase);

// The clipboard's text, up to its first null character.
WideString ClipboardGetWideText();
void ClipboardSetWideText(const WideString& Text);

// False for nil; otherwise whether the component yields the interface I, which goes to Intf.
template <class I>
bool SupportsIntf(TComponent* Component, TInterfaceRef<I>& Intf)
{
    Intf = Component ? Supports<I>(Component) : TInterfaceRef<I>();
    return static_cast<bool>(Intf);
}
