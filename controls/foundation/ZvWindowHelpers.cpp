/*
 * Helpers that pass state on to child controls, request repainting, and carry clipboard text
 * between the wide strings used here and the UTF-8 of the UI backend.
 */
#include "controls/foundation/ZvWindowHelpers.h"

#include "platform/rtl/Strings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Desktop.h"

void EnableChildControls(TControl* Control, bool Enabled)
{
    auto* parent = dynamic_cast<TWinControl*>(Control);
    if (!parent) return;
    for (Integer i = 0; i < parent->ControlCount(); ++i) {
        TControl* child = parent->Controls(i);
        child->SetEnabled(Enabled);
        // A windowed child that does not accept controls is switched itself, but its own children
        // keep their state.
        if (dynamic_cast<TWinControl*>(child) && child->ControlStyle().Contains(csAcceptsControls))
            EnableChildControls(child, Enabled);
    }
}

bool InvalidateWindowRect(HWND Wnd, const TRect* Rect, bool Erase)
{
    return InvalidateRect(Wnd, Rect, Erase);
}

WideString ClipboardGetWideText()
{
    if (!Backend().HasClipboardText()) return WideString();
    WideString text = UTF8Decode(Backend().ClipboardText());
    return text.substr(0, text.find(u'\0'));
}

void ClipboardSetWideText(const WideString& Text)
{
    Backend().SetClipboardText(UTF8Encode(Text));
}
