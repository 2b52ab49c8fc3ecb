/*
 * Drives a timer component through a window of its own, whose WM_TIMER messages end in the OnTimer
 * handler. The setters store their value and let UpdateTimer decide whether a timer has to run.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/EventLoop.h"

namespace {

// One constant id is enough because each component has its own window.
constexpr UINT_PTR TimerID = 1;

// The defaults repeat the initial values of enabled_ and interval_; change them together.
const TPublished<TTimer> published = TPublished<TTimer>()
                                         .Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled)
                                         .Default(true)
                                         .Property("Interval", &TTimer::Interval, &TTimer::SetInterval)
                                         .Default(1000u)
                                         .Property("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);

}  // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), window_(AllocateHWnd(TWndMethod(this, &TTimer::WndProc))) {}

TTimer::~TTimer()
{
    DeallocateHWnd(window_);
}

void TTimer::SetEnabled(bool Value)
{
    if (Value == enabled_) return;
    enabled_ = Value;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal Value)
{
    if (Value == interval_) return;
    interval_ = Value;
    UpdateTimer();
}

void TTimer::SetOnTimer(const TNotifyEvent& Value)
{
    onTimer_ = Value;
    UpdateTimer();
}

void TTimer::Timer()
{
    // A copy: the handler may free this timer.
    const TNotifyEvent handler = onTimer_;
    if (handler) handler(this);
}

void TTimer::UpdateTimer()
{
    // Stopping first restarts the period: a change from 1000 to 250 ms gives the next tick 250 ms
    // after the change.
    KillTimer(window_, TimerID);
    if (interval_ != 0 && enabled_ && onTimer_) SetTimer(window_, TimerID, interval_);
}

void TTimer::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_TIMER) Timer();
}
