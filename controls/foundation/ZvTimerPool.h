#pragma once
// The timer pool: one system timer at the pool's base interval drives many timer items whose intervals are
// multiples of it.

#include "controls/foundation/ZvObject.h"
#include "platform/ui/Messages.h"

#include <memory>
#include <vector>

class TZvTimerPool;
using TZvTimerInterval = Word;
using TZvTimerPoolEvent = TDelegate<void(TObject* Sender, Word Identifier, Integer CallCount)>;

inline constexpr const char* SZvIntervalNotCompatible = "Interval not compatible with MinInterval property!";

class TZvTimerItem : public TObject {
public:
    // Raises EInvalidOperation "<class name>: Invalid Owner or List" without a pool.
    TZvTimerItem(TZvTimerPool* Pool, Word Identifier);

    bool Enabled() const { return enabled_; }
    // Changes only when the value differs; an item with a call limit of 0 cannot be enabled. Resets the count.
    void SetEnabled(bool Value);
    Word Interval() const { return interval_; }
    // Ignores an interval that is not a multiple of the pool's MinInterval; 0 means MinInterval.
    void SetInterval(Word Value);
    Integer CallLimit() const { return callLimit_; }
    void SetCallLimit(Integer Value) { callLimit_ = Value; }
    Integer CallCount() const { return callCount_; }
    Word Identifier() const { return identifier_; }
    Integer TicksPerCall() const { return ticksPerCall_; }
    // Called with the pool as sender; without it the pool's OnTimer is called.
    TNotifyEvent Callback;

    // One call: counts, disables itself at the call limit, then calls back.
    void Call();

private:
    TZvTimerPool* pool_;
    Integer callLimit_ = -1;
    Integer callCount_ = 0;
    bool enabled_ = false;
    Word identifier_;
    Word interval_ = 1000;
    Integer ticksPerCall_ = 1;
};

class TZvTimerPool : public TZvCustomComponent {
public:
    explicit TZvTimerPool(TComponent* AOwner);
    ~TZvTimerPool() override;

    // Raises for an identifier the pool holds and an interval that is not a multiple of MinInterval.
    Integer AddItem(Word Identifier, Word Interval, const TNotifyEvent& Callback, TObject* Data);
    void RemoveItem(Word Identifier);
    void ClearTimers();
    Integer GetActiveTimers() const;
    TZvTimerItem* ItemByIdent(Word Identifier) const;
    Integer IndexOfIdent(Word Identifier) const;
    void SetActive(bool On);
    bool Active() const { return active_; }

    TZvTimerInterval MinInterval() const { return minInterval_; }
    // Changes only while the component is being loaded or designed.
    void SetMinInterval(TZvTimerInterval Value);
    TZvTimerPoolEvent OnTimer;

private:
    void WndProc(TMessage& Message);
    void Tick();

    std::vector<std::unique_ptr<TZvTimerItem>> items_;
    HWND window_ = 0;
    TZvTimerInterval minInterval_ = 1000;
    bool active_ = false;
    bool inTick_ = false;
    bool updating_ = false;
    UInt64 tickCounter_ = 0;
};
