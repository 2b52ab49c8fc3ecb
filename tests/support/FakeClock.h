#pragma once
// A clock for tests: it stands still until the test moves it.

#include "platform/rtl/Clock.h"

#include <atomic>

class TManualClock : public TClock {
public:
    explicit TManualClock(UInt64 start = 0) : now_(start) {}
    UInt64 Milliseconds() const override { return now_.load(); }
    void Advance(UInt64 ms) { now_ += ms; }
    void Pass(UInt64 ms) override { Advance(ms); }
    void Set(UInt64 ms) { now_.store(ms); }

private:
    std::atomic<UInt64> now_;
};

// Installs a clock for its own lifetime and then puts back the one that was in use before.
class TClockOverride {
public:
    explicit TClockOverride(TClock& clock);
    ~TClockOverride();
    TClockOverride(const TClockOverride&) = delete;
    TClockOverride& operator=(const TClockOverride&) = delete;

private:
    TClock& previous_;
};
