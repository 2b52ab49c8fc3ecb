/*
 * Calls OnTimer at an interval, driven by a TTimer of its own or by an item of the application's
 * pool. The constructor fixes the choice; after Build either timer_ or a non-zero identifier_ is
 * set, and the setters forward to the one that exists. Both sources arrive in Tick.
 */
#include "controls/foundation/ZvTimer.h"

#include "controls/foundation/ZvApplication.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Timer.h"

namespace {

constexpr Word PoolBase = 50;

}  // namespace

TZvTimer::TZvTimer(Word Interval, bool UseGlobalTimer, bool Enabled, const TNotifyEvent& OnTimer)
    : OnTimer(OnTimer), global_(UseGlobalTimer), enabled_(Enabled), interval_(Interval)
{
    Build();
}

TZvTimer::~TZvTimer()
{
    Release();
}

void TZvTimer::Build()
{
    Release();
    if (global_) {
        // Rounds up to the pool's step: 120 gives 169 / 50 * 50 = 150, and 100 stays 100.
        // interval_ keeps the unrounded value.
        const Word rounded = static_cast<Word>((interval_ + PoolBase - 1) / PoolBase * PoolBase);
        identifier_ = ZvApplication()->AddTimer(rounded, TNotifyEvent(this, &TZvTimer::Tick), this);
        if (identifier_ == 0) throw EOutOfResources(rtlconsts::SOutOfResources);
        ZvApplication()->GetTimerItem(identifier_)->SetEnabled(enabled_);
    } else {
        timer_ = std::make_unique<TTimer>(nullptr);
        timer_->SetEnabled(enabled_);
        timer_->SetInterval(interval_);
        timer_->SetOnTimer(TNotifyEvent(this, &TZvTimer::Tick));
    }
}

void TZvTimer::Release()
{
    if (identifier_ != 0) {
        if (TZvTimerItem* item = ZvApplication()->GetTimerItem(identifier_)) {
            // The callback points to this object, so it is switched off and cleared before the
            // item is removed.
            item->SetEnabled(false);
            item->Callback = nullptr;
        }
        ZvApplication()->RemoveTimer(identifier_);
        identifier_ = 0;
    }
    if (timer_) {
        timer_->SetEnabled(false);
        timer_.reset();
    }
}

void TZvTimer::SetEnabled(bool Value)
{
    if (Value == enabled_) return;
    enabled_ = Value;
    if (timer_) timer_->SetEnabled(Value);
    if (TZvTimerItem* item = identifier_ ? ZvApplication()->GetTimerItem(identifier_) : nullptr) item->SetEnabled(Value);
}

void TZvTimer::SetInterval(Word Value)
{
    if (Value == interval_) return;
    interval_ = Value;
    if (timer_) timer_->SetInterval(Value);
    if (TZvTimerItem* item = identifier_ ? ZvApplication()->GetTimerItem(identifier_) : nullptr) item->SetInterval(Value);
}

void TZvTimer::Tick(TObject* Sender)
{
    // The sender is this timer, not the pool or TTimer that fired.
    if (OnTimer) OnTimer(this);
}
