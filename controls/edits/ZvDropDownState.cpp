/*
 * Turns clicks, keys and focus changes into an action for the caller to carry out; droppedDown_
 * moves only when the caller reports back through Opened and Closed.
 */
#include "controls/edits/ZvDropDownState.h"

TZvDropDownAction TZvDropDownState::Toggle(bool Allowed)
{
    if (!Allowed) return daNone;
    if (justClosed_) {
        justClosed_ = false;
        return daNone;
    }
    return droppedDown_ ? daCancel : daOpen;
}

TZvDropDownAction TZvDropDownState::KeyChar(WideChar Key)
{
    if (!droppedDown_) return daNone;
    if (Key == 27 || Key == 3) return daCancel;
    return Key == 13 ? daAccept : daNone;
}

TZvDropDownAction TZvDropDownState::FocusLost()
{
    justClosed_ = false;
    return droppedDown_ ? daCancel : daNone;
}

void TZvDropDownState::Closed(TZvDropDownAction How, bool Remember)
{
    if (!droppedDown_) return;
    droppedDown_ = false;
    justClosed_ = How == daCancel && Remember;
}

TPoint ZvDropDownPosition(const TRect& EditOnScreen, Integer PopupHeight, const TRect& WorkArea, bool Themed)
{
    const Integer height = EditOnScreen.Bottom - EditOnScreen.Top;
    // An edit from 500 to 521 puts a popup 100 high at 520; with the work area ending at 600 it
    // goes to 399, or 400 themed.
    TPoint at{EditOnScreen.Left, EditOnScreen.Top + height - 1};
    if (at.Y + PopupHeight > WorkArea.Bottom) at.Y = at.Y - height - PopupHeight + (Themed ? 1 : 0);
    return at;
}
