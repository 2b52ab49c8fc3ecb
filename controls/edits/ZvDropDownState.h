#pragma once
// The popup state of a drop-down edit, without windows: which clicks, keys and focus changes open or close
// the popup, whether a close accepts, and where the popup goes on the screen.

#include "platform/graphics/Geometry.h"
#include "platform/rtl/Types.h"

enum TZvDropDownAction { daNone, daOpen, daCancel, daAccept };

class TZvDropDownState {
public:
    bool DroppedDown() const { return droppedDown_; }
    bool JustClosed() const { return justClosed_; }

    // The button, F4 or Down: open, close with cancel, or nothing when not allowed or when this is the
    // click that has just closed the popup.
    TZvDropDownAction Toggle(bool Allowed);
    // A character while open: Escape and Ctrl+C cancel, Enter accepts.
    TZvDropDownAction KeyChar(WideChar Key);
    // Focus lost or another control activated: cancel when open; either way the next click opens again.
    TZvDropDownAction FocusLost();
    // A press on the edit or the cancel-mode message: cancel when open.
    TZvDropDownAction Cancel() const { return droppedDown_ ? daCancel : daNone; }

    void Opened() { droppedDown_ = true; }
    // Only while dropped down. A cancel by a click remembers that the popup has just closed, so the same
    // click does not open it again; one by a key or a focus loss (Remember false) does not.
    void Closed(TZvDropDownAction How, bool Remember = true);

private:
    bool droppedDown_ = false;
    bool justClosed_ = false;
};

// The popup's top-left corner on the screen: under the edit, or above it when its bottom would pass the
// work area's; a themed edit's popup overlaps the edit by one pixel more.
TPoint ZvDropDownPosition(const TRect& EditOnScreen, Integer PopupHeight, const TRect& WorkArea, bool Themed);
