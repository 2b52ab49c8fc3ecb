#pragma once
// The timer component: OnTimer every Interval milliseconds while Enabled, on the event loop's timers.

#include "platform/classes/Component.h"
#include "platform/ui/Messages.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    Cardinal Interval() const { return interval_; }
    void SetInterval(Cardinal Value);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    // Each of the three setters raises EOutOfResources "Nicht genügend Timer verfügbar" when the timer
    // has to run and the loop has no timer left.
    void SetOnTimer(const TNotifyEvent& Value);

protected:
    virtual void Timer();

private:
    void UpdateTimer();
    void WndProc(TMessage& Message);

    bool enabled_ = true;
    Cardinal interval_ = 1000;
    TNotifyEvent onTimer_;
    HWND window_;
};
