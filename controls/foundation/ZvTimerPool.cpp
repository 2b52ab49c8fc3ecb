/*
 * Drives many timer items from one window timer running at the base interval. WndProc passes
 * WM_TIMER to Tick, which calls the enabled items whose TicksPerCall divides the tick counter. The
 * pool owns its items and finds them by identifier. Enabling an item starts the pool if it is
 * idle, and removing the last item stops it; disabling items alone leaves the timer running.
 */
#include "controls/foundation/ZvTimerPool.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Forms.h"

#include <algorithm>

namespace {

constexpr UINT_PTR PoolTimerId = 1;

const TPublished<TZvTimerPool> published = TPublished<TZvTimerPool>()
                                               .Property("About", &TZvTimerPool::About)
                                               .Property("MinInterval", &TZvTimerPool::MinInterval,
                                                         &TZvTimerPool::SetMinInterval)
                                               .Default(Word{1000})
                                               .Property("OnTimer", &TZvTimerPool::OnTimer);

}  // namespace

// ---- TZvTimerItem ----

TZvTimerItem::TZvTimerItem(TZvTimerPool* Pool, Word Identifier) : pool_(Pool), identifier_(Identifier)
{
    // Must come before SetInterval, which reads the pool's base interval.
    if (!Pool) throw EInvalidOperation(ClassName() + ": Invalid Owner or List");
    SetInterval(1000);
}

void TZvTimerItem::SetEnabled(bool Value)
{
    if (Value == enabled_ || (Value && callLimit_ == 0)) return;
    enabled_ = Value;
    callCount_ = 0;
    // enabled_ has to be set by now, because SetActive counts the enabled items and does not start
    // for none.
    if (Value && !pool_->Active()) pool_->SetActive(true);
}

void TZvTimerItem::SetInterval(Word Value)
{
    const Word base = pool_->MinInterval();
    if (Value == 0) Value = base;
    // With a base of 50, 200 gives 4 ticks per call, while 120 leaves the old interval in place.
    if (Value % base != 0) return;
    interval_ = Value;
    ticksPerCall_ = std::max(1, Value / base);
    callCount_ = 0;
}

void TZvTimerItem::Call()
{
    if (!enabled_) return;
    // Restarts at 0 instead of overflowing. The default limit of -1 is never reached, so such an
    // item runs on; with a limit of 3 the third call disables the item before its callback, which
    // may enable it again.
    callCount_ = callCount_ == INT32_MAX ? 0 : callCount_ + 1;
    if (callCount_ == callLimit_) enabled_ = false;
    if (Callback) {
        Callback(pool_);
    } else if (pool_->OnTimer) {
        pool_->OnTimer(pool_, identifier_, callCount_);
    }
}

// ---- TZvTimerPool ----

TZvTimerPool::TZvTimerPool(TComponent* AOwner) : TZvCustomComponent(AOwner) {}

TZvTimerPool::~TZvTimerPool()
{
    // Stops the timer and frees the items while the window still exists.
    ClearTimers();
    if (window_) EventLoop().DeallocateHWnd(window_);
}

void TZvTimerPool::SetMinInterval(TZvTimerInterval Value)
{
    const TComponentState& state = ComponentState();
    // Zero is refused because the base interval serves as a divisor.
    if ((state.Contains(csLoading) || state.Contains(csDesigning)) && Value > 0) minInterval_ = Value;
}

Integer TZvTimerPool::AddItem(Word Identifier, Word Interval, const TNotifyEvent& Callback, TObject* Data)
{
    if (IndexOfIdent(Identifier) >= 0)
        throw EInvalidOperation(ClassName() + ": timer identifier " + std::to_string(Identifier) + " already in use");
    // With a MinInterval of 50, 30 and 120 raise and 150 is accepted.
    if (Interval < minInterval_ || Interval % minInterval_ != 0) throw EInvalidOperation(SZvIntervalNotCompatible);
    auto item = std::make_unique<TZvTimerItem>(this, Identifier);
    item->SetInterval(Interval);
    item->Callback = Callback;
    TZvTimerItem* raw = item.get();
    // The item must be in the list before it is enabled, since SetActive looks there for enabled
    // items. The index returned below shifts when an earlier item is removed; the identifier stays
    // valid.
    items_.push_back(std::move(item));
    raw->SetEnabled(true);  // activates the pool when it is not running
    return static_cast<Integer>(items_.size() - 1);
}

void TZvTimerPool::RemoveItem(Word Identifier)
{
    const Integer index = IndexOfIdent(Identifier);
    if (index < 0) return;
    // Makes Tick return at once while the list is being changed.
    updating_ = true;
    items_[static_cast<size_t>(index)]->SetEnabled(false);
    items_.erase(items_.begin() + index);
    updating_ = false;
    if (items_.empty()) SetActive(false);
}

void TZvTimerPool::ClearTimers()
{
    SetActive(false);
    while (!items_.empty()) items_.pop_back();
}

Integer TZvTimerPool::GetActiveTimers() const
{
    return static_cast<Integer>(std::count_if(items_.begin(), items_.end(), [](const auto& i) { return i->Enabled(); }));
}

TZvTimerItem* TZvTimerPool::ItemByIdent(Word Identifier) const
{
    const Integer index = IndexOfIdent(Identifier);
    return index < 0 ? nullptr : items_[static_cast<size_t>(index)].get();
}

Integer TZvTimerPool::IndexOfIdent(Word Identifier) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->Identifier() == Identifier) return static_cast<Integer>(i);
    return -1;
}

void TZvTimerPool::SetActive(bool On)
{
    if (ComponentState().Contains(csDesigning)) return;
    // Created on first need and kept across stops and restarts until the destructor.
    if (!window_) window_ = EventLoop().AllocateHWnd(TWndMethod(this, &TZvTimerPool::WndProc));
    // Stopping first also lets a restart begin with a full base interval.
    EventLoop().KillTimer(window_, PoolTimerId);
    active_ = false;
    if (!On || GetActiveTimers() == 0) return;
    if (!EventLoop().SetTimer(window_, PoolTimerId, minInterval_)) throw EOutOfResources(rtlconsts::SOutOfResources);
    // Starting at 1 makes an item with 3 ticks per call fire on the third tick; from 0, each
    // enabled item would fire on the first.
    tickCounter_ = 1;
    active_ = true;
}

void TZvTimerPool::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_TIMER) Tick();
}

void TZvTimerPool::Tick()
{
    // A callback that runs a message loop can bring in another WM_TIMER; that tick is dropped and
    // not counted.
    if (inTick_ || updating_) return;
    inTick_ = true;
    // Items may be removed by a callback: walk a snapshot of the identifiers.
    std::vector<Word> due;
    // Items share one counter, so their phase follows the pool's start: an item of 4 ticks enabled
    // when the counter is 6 fires at 8.
    for (const auto& item : items_)
        if (item->Enabled() && tickCounter_ % static_cast<UInt64>(item->TicksPerCall()) == 0)
            due.push_back(item->Identifier());
    for (Word id : due) {
        try {
            // Looked up again because an earlier callback in this tick may have removed the item.
            if (TZvTimerItem* item = ItemByIdent(id)) item->Call();
        } catch (...) {
            // Handled per item, so one failing callback does not keep the others from running or
            // leave inTick_ set.
            if (Application) {
                Application->HandleException(std::current_exception(), this);
            } else {
                EventLoop().HandleException(std::current_exception());
            }
        }
    }
    ++tickCounter_;
    inTick_ = false;
}
