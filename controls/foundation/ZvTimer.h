#pragma once
// A control's timer: its own timer, or an item of the application's timer pool (interval rounded up to the
// pool's 50 ms).

#include "platform/rtl/Delegate.h"
#include "platform/rtl/TObject.h"

#include <memory>

class TTimer;

class TZvTimer : public TObject {
public:
    // Raises EOutOfResources "Nicht genügend Timer verfügbar" when the pool has no identifier left.
    TZvTimer(Word Interval, bool UseGlobalTimer, bool Enabled, const TNotifyEvent& OnTimer);
    ~TZvTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    Word Interval() const { return interval_; }
    // A pool item keeps its interval when the new one is no multiple of the pool's base.
    void SetInterval(Word Value);
    bool Global() const { return global_; }
    Word Identifier() const { return identifier_; }

    TNotifyEvent OnTimer;

private:
    void Build();
    void Release();
    void Tick(TObject* Sender);

    std::unique_ptr<TTimer> timer_;
    Word identifier_ = 0;
    bool global_;
    bool enabled_;
    Word interval_;
};
