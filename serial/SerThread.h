#pragma once
// The reader thread of an open port: it waits for the device's events and hands each batch to the port's
// dispatch, on the thread the port's sync method names.

#include "platform/os/EventFd.h"
#include "platform/ui/Thread.h"
#include "serial/SerTypes.h"

#include <array>
#include <atomic>

class TCustomSerPort;
class TSerialDevice;

// The window message that carries one event to the port's hidden window; WParam is the event's bit.
inline constexpr UINT WM_SERHANDOVER = WM_USER + 1;

// The device's event bits of a set of events, and back; an event's bit is also its hand-over code.
Cardinal EventsToMask(const TSerEvents& Events);
TSerEvents MaskToEvents(Cardinal Mask);
// The events in the order in which a batch is dispatched.
const std::array<TSerEvent, 10>& DispatchOrder();

class TSerThread : public TThread {
public:
    // Created suspended with the port's settings of the moment; Start runs it.
    explicit TSerThread(TCustomSerPort* Port);
    ~TSerThread() override;

    // Asks the thread to end; it stops waiting at once and hands nothing over any more.
    void Stop();
    bool Stopping() const { return Terminated(); }
    // The thread running a dispatch of this thread's events right now; 0 when none.
    TThreadID DispatchingOn() const { return dispatchingOn_; }
    // Marks the calling thread as dispatching this thread's events while it lives.
    class TDispatching {
    public:
        explicit TDispatching(TSerThread& Thread) : thread_(Thread) { thread_.dispatchingOn_ = GetCurrentThreadId(); }
        ~TDispatching() { thread_.dispatchingOn_ = 0; }
        TDispatching(const TDispatching&) = delete;
        TDispatching& operator=(const TDispatching&) = delete;

    private:
        TSerThread& thread_;
    };
    bool Watches(TSerEvent Event) const { return (mask_ & EventsToMask(TSerEvents{Event})) != 0; }

protected:
    void Execute() override;

private:
    // A priority the system refused is reported to the user-interface thread; the reader goes on at the
    // priority it was allowed.
    void ReportPriority();
    void HandOver(const TSerEvents& Events);
    void PostPendingEvents();
    void WaitForStop();

    TCustomSerPort* port_;
    TSerialDevice& device_;
    TEventFd stop_;
    Cardinal mask_;
    TSyncMethod syncMethod_;
    HWND window_;
    TSerEvents lastEvents_;
    std::atomic<TThreadID> dispatchingOn_{0};
};
