#include "platform/ui/stdctrls/BlinkingCaret.h"

namespace {

constexpr UINT_PTR caretTimer = 0xCA;

}  // namespace

void TBlinkingCaret::Restart()
{
    if (!owner_.Focused()) return;
    on_ = true;
    SetTimer(owner_.Handle(), caretTimer, BlinkTime);
    owner_.Invalidate();
}

void TBlinkingCaret::Stop()
{
    on_ = false;
    if (owner_.HandleAllocated()) KillTimer(owner_.Handle(), caretTimer);
    owner_.Invalidate();
}

bool TBlinkingCaret::HandleTimer(const TMessage& Message)
{
    if (Message.Msg != WM_TIMER || Message.WParam != caretTimer) return false;
    on_ = !on_ && owner_.Focused();
    owner_.Invalidate();
    return true;
}

void TBlinkingCaret::Paint(TCanvas& Canvas, const TPoint& At, Integer Height) const
{
    if (!Shown()) return;
    TBrush bar;
    bar.SetColor(clWindowText);
    Canvas.FillRect(Rect(At.X, At.Y, At.X + 1, At.Y + Height), bar);
}
