#pragma once
// The program's one caret. A window makes it with a size or a bitmap when it takes the focus, shows,
// hides and moves it, and destroys it when it lets the focus go; making it for one window takes it from
// any other. While shown, the event loop blinks it on the caret blink time (any move or show starts a
// blink anew, drawn) and the desktop draws it over the owner's painting by inverting the pixels under it
// (a bitmap caret: exclusive-or with the bitmap).

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Controls.h"

// The blink time the program starts with, in milliseconds.
inline constexpr UINT DefaultCaretBlinkTime = 530;

// Shape's pixels when given (a copy is kept), else Width x Height; hidden, at (0, 0).
bool CreateCaret(HWND Handle, const TBitmap* Shape, Integer Width, Integer Height);
// Only the window's own caret is destroyed, shown or hidden; false otherwise.
bool DestroyCaret(HWND Handle);
bool ShowCaret(HWND Handle);
bool HideCaret(HWND Handle);
// In the owner's client coordinates.
bool SetCaretPos(Integer X, Integer Y);
bool GetCaretPos(TPoint& Point);
UINT GetCaretBlinkTime();
// The program's own blink time; nothing outside the program changes. 0 is refused.
bool SetCaretBlinkTime(UINT Milliseconds);

// The caret as it is, for the desktop's drawing and for tests.
struct TCaretInfo {
    TWinControl* Owner = nullptr;
    TRect Bounds;  // in the owner's client coordinates
    const TBitmap* Shape = nullptr;
    bool Visible = false;  // shown
    bool On = false;       // in the drawn half of a blink
};
TCaretInfo CaretInfo();

// Called by the desktop after the control painted: the caret over it when it is Control's and drawn.
void PaintCaret(TWinControl* Control, TCanvas& Canvas);
// Called by the desktop when a window's handle goes (or the control itself): a caret of it or of a child goes too.
void CaretWindowGone(TWinControl* Control);
