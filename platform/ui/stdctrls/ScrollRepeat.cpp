/*
 * Runs a step from a timer while the left button is held, first after the long delay and then at
 * the short interval.
 */
#include "platform/ui/stdctrls/ScrollRepeat.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/Timer.h"
#include "platform/ui/VirtualKeys.h"

TScrollRepeat::TScrollRepeat(TControl* Control) : control_(Control) {}

TScrollRepeat::~TScrollRepeat() = default;

void TScrollRepeat::Start(std::function<void(const TPoint&)> Step)
{
    step_ = std::move(Step);
    if (!timer_) {
        timer_ = std::make_unique<TTimer>(nullptr);
        timer_->SetOnTimer(TNotifyEvent(this, &TScrollRepeat::Tick));
    }
    // Switching off first gives a new press the full delay.
    timer_->SetEnabled(false);
    timer_->SetInterval(ScrollRepeatDelay);
    timer_->SetEnabled(true);
}

void TScrollRepeat::Stop()
{
    if (timer_) timer_->SetEnabled(false);
    step_ = nullptr;
}

void TScrollRepeat::Tick(TObject*)
{
    // The button may have come up where the control does not hear of it.
    if (GetKeyState(VK_LBUTTON) >= 0) return Stop();
    timer_->SetInterval(ScrollRepeatInterval);
    TPoint cursor;
    GetCursorPos(cursor);
    // Runs a copy, because the step may lead to Stop, which clears step_ while it is still
    // executing.
    const std::function<void(const TPoint&)> step = step_;
    step(control_->ScreenToClient(cursor));
}
