/*
 * Runs the shared caret for one control, using the recorded owner to tell whether the control has
 * it.
 */
#include "platform/ui/stdctrls/BlinkingCaret.h"

#include "platform/ui/Caret.h"

bool TBlinkingCaret::Shown() const
{
    const TCaretInfo caret = CaretInfo();
    return caret.Owner == &owner_ && caret.On && owner_.Focused();
}

void TBlinkingCaret::Restart()
{
    if (!owner_.Focused()) return;
    const HWND handle = owner_.Handle();
    // Height 0 is provisional; Place sets the real one.
    if (CaretInfo().Owner != &owner_) CreateCaret(handle, nullptr, 1, 0);
    HideCaret(handle);
    ShowCaret(handle);
    owner_.Invalidate();
}

void TBlinkingCaret::Stop()
{
    if (owner_.HandleAllocated()) DestroyCaret(owner_.Handle());
    owner_.Invalidate();
}

void TBlinkingCaret::Place(const TPoint& At, Integer Height)
{
    const TCaretInfo caret = CaretInfo();
    if (caret.Owner != &owner_) return;
    if (caret.Bounds.Height() != Height) {
        // A new height needs a new caret, which is shown again if the old one was visible.
        CreateCaret(owner_.Handle(), nullptr, 1, Height);
        if (caret.Visible) ShowCaret(owner_.Handle());
    }
    SetCaretPos(At.X, At.Y);
}
