/*
 * Runs a timer whose waiting happens on a worker thread and whose handler runs on the
 * user-interface thread. Property setters call UpdateThread, which opens or closes the thread's
 * gate; Execute waits there for one interval and sends Tick through Synchronize to DoTimer. The
 * mutex covers the gate fields, while the flash pointer and the tick flag belong to the
 * user-interface thread. Destruction has to stop the thread before the component goes away.
 */
#include "instruments/InsFlash.h"

#include "platform/ui/Forms.h"

#include <chrono>

namespace {

const TPublished<TInsFlash> published = TPublished<TInsFlash>()
                                            .Property("Enabled", &TInsFlash::Enabled, &TInsFlash::SetEnabled)
                                            .Default(true)
                                            .Property("ThreadPriority", &TInsFlash::ThreadPriority,
                                                      &TInsFlash::SetThreadPriority)
                                            .Default(tpNormal);

}  // namespace

TTimerThread::TTimerThread(TInsFlash* AFlash) : TInsThread(true), flash_(AFlash) {}

void TTimerThread::SetGate(bool Open, Integer Interval)
{
    {
        std::lock_guard lock(gateMutex_);
        open_ = Open;
        interval_ = Interval;
        // Marks a wait in progress as outdated, so a new interval counts from now.
        ++generation_;
    }
    gate_.notify_all();
    if (Open && !started_) {
        started_ = true;
        Start();
    }
}

void TTimerThread::Stop()
{
    // A tick already queued by Synchronize finds null here and returns without touching the
    // destroyed component.
    flash_ = nullptr;
    {
        std::lock_guard lock(gateMutex_);
        stop_ = true;
    }
    gate_.notify_all();
}

void TTimerThread::Execute()
{
    std::unique_lock lock(gateMutex_);
    while (!stop_) {
        if (!open_) {
            gate_.wait(lock, [this] { return stop_ || open_; });
            continue;
        }
        const UInt64 generation = generation_;
        const auto interval = std::chrono::milliseconds(interval_);
        // True means stopped or changed, so the loop starts over with fresh values; false means
        // the interval ran out and a tick is due.
        if (gate_.wait_for(lock, interval, [&] { return stop_ || generation_ != generation; })) continue;
        // The tick may call SetGate, which takes this mutex on the other thread; holding it across
        // Synchronize would lock both up.
        lock.unlock();
        // Returns after the tick has finished, so the next interval starts then: 16 ms plus a 5 ms
        // handler gives ticks at least 21 ms apart.
        Synchronize([this] { Tick(); });
        lock.lock();
    }
}

void TTimerThread::Tick()
{
    if (!flash_) return;
    struct TInTick {
        bool& flag;
        explicit TInTick(bool& f) : flag(f) { flag = true; }
        ~TInTick() { flag = false; }
    } inTick(inTick_);
    try {
        flash_->DoTimer();
    } catch (...) {
        // A failing handler must not end the thread.
        EventLoop().HandleException(std::current_exception());
    }
}

// The gate stays closed at first because there is no handler yet; the thread starts when one is
// set.
TInsFlash::TInsFlash(TComponent* AOwner) : TComponent(AOwner), thread_(new TTimerThread(this)) {}

TInsFlash::~TInsFlash()
{
    enabled_ = false;
    onTimer_ = nullptr;
    thread_->Stop();
    if (thread_->InTick()) {
        // Waiting here would wait for this very call: the thread frees itself once the tick returns.
        thread_->FreeOnTerminate = true;
        thread_->Terminate();
    } else {
        thread_->Terminate();
        // The thread object must outlive Execute, which still uses its mutex and gate, so deletion
        // waits for the end.
        thread_->WaitFor();
        delete thread_;
    }
}

void TInsFlash::SetEnabled(bool Value)
{
    if (enabled_ == Value) return;
    enabled_ = Value;
    UpdateThread();
}

void TInsFlash::SetInterval(Integer Value)
{
    if (interval_ == Value) return;
    interval_ = Value;
    UpdateThread();
}

void TInsFlash::SetThreadPriority(TThreadPriority Value)
{
    if (threadPriority_ == Value) return;
    threadPriority_ = Value;
    UpdateThread();
}

void TInsFlash::SetOnTimer(const TNotifyEvent& Handler)
{
    // Replacing one handler by another leaves the running wait alone; only gaining or losing a
    // handler moves the gate.
    const bool changed = static_cast<bool>(onTimer_) != static_cast<bool>(Handler);
    onTimer_ = Handler;
    if (changed) UpdateThread();
}

void TInsFlash::UpdateThread()
{
    const bool open = enabled_ && interval_ > 0 && onTimer_;
    if (open) thread_->SetPriority(threadPriority_);
    thread_->SetGate(open, interval_);
}

void TInsFlash::DoTimer()
{
    if (!Application || Application->Terminated()) {
        // Closes the gate so that no further ticks are sent once the application is ending.
        thread_->SetGate(false, interval_);
        return;
    }
    // Checked again because the timer may have been disabled between the end of the wait and this
    // call.
    if (enabled_ && !ComponentState().Contains(csDestroying) && onTimer_) onTimer_(this);
}
