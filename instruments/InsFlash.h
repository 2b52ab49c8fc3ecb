#pragma once
// A component that raises OnTimer on the user-interface thread every Interval milliseconds, driven by a
// thread of its own.

#include "platform/classes/Component.h"
#include "platform/ui/Thread.h"

#include <condition_variable>
#include <mutex>

class TInsFlash;

class TInsThread : public TThread {
public:
    using TThread::TThread;
};

// Waits on its gate for up to Interval ms, then runs the flash's tick through Synchronize. A closed gate
// waits without end; every change of the gate starts the wait anew. Its owner calls Stop, Terminate and
// WaitFor before freeing it.
class TTimerThread : public TInsThread {
public:
    explicit TTimerThread(TInsFlash* AFlash);

    // User-interface thread: opens or closes the gate; the first opening starts the thread.
    void SetGate(bool Open, Integer Interval);
    // User-interface thread: forgets the flash and ends the loop without waiting out an interval.
    void Stop();
    // User-interface thread: true while the flash's tick runs.
    bool InTick() const { return inTick_; }

protected:
    void Execute() override;

private:
    void Tick();

    TInsFlash* flash_;  // user-interface thread only
    bool started_ = false;
    bool inTick_ = false;

    std::mutex gateMutex_;
    std::condition_variable gate_;
    bool open_ = false;
    bool stop_ = false;
    Integer interval_ = 16;
    UInt64 generation_ = 0;
};

class TInsFlash : public TComponent {
public:
    explicit TInsFlash(TComponent* AOwner);
    ~TInsFlash() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    Integer Interval() const { return interval_; }
    void SetInterval(Integer Value);
    // Applied to the thread whenever it is let run.
    TThreadPriority ThreadPriority() const { return threadPriority_; }
    void SetThreadPriority(TThreadPriority Value);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(const TNotifyEvent& Handler);

protected:
    friend class TTimerThread;
    // Runs on the user-interface thread at every tick.
    virtual void DoTimer();
    void UpdateThread();

private:
    bool enabled_ = true;
    Integer interval_ = 16;
    TThreadPriority threadPriority_ = tpNormal;
    TNotifyEvent onTimer_;
    TTimerThread* thread_;  // owned, unless freed inside its own tick: then it frees itself
};
