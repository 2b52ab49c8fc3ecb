/*
 * Runs the reader loop of a port: wait for device events or the stop signal, turn the event bits
 * into a set, and hand that set over by the chosen sync method. Stop sets the termination flag and
 * wakes the wait. After a device failure the loop reports once and idles until stopped.
 */
#include "serial/SerThread.h"

#include "platform/rtl/Format.h"
#include "platform/ui/Forms.h"
#include "serial/SerPort.h"

#include <poll.h>

#include <thread>

namespace {

struct TEventBit {
    TSerEvent Event;
    Cardinal Bit;
};

// Both conversions walk this table, so an event missing here is neither waited for nor delivered.
constexpr TEventBit kEventBits[] = {
    {evRxChar, commevent::RxChar},     {evTxEmpty, commevent::TxEmpty}, {evRxFlag, commevent::RxFlag},
    {evRing, commevent::Ring},         {evBreak, commevent::Break},     {evCTS, commevent::CTS},
    {evDSR, commevent::DSR},           {evError, commevent::Error},     {evRLSD, commevent::RLSD},
    {evRx80Full, commevent::Rx80Full},
};

}  // namespace

Cardinal EventsToMask(const TSerEvents& Events)
{
    Cardinal mask = 0;
    for (const auto& [event, bit] : kEventBits)
        if (Events.Contains(event)) mask |= bit;
    return mask;
}

TSerEvents MaskToEvents(Cardinal Mask)
{
    TSerEvents events;
    for (const auto& [event, bit] : kEventBits)
        if (Mask & bit) events << event;
    return events;
}

const std::array<TSerEvent, 10>& DispatchOrder()
{
    static constexpr std::array<TSerEvent, 10> order{evError, evRxChar, evTxEmpty, evBreak, evRing,
                                                     evCTS,   evDSR,    evRxFlag,  evRLSD,  evRx80Full};
    return order;
}

// Events, sync method and window are copied here, so later changes on the port do not reach a
// running thread.
TSerThread::TSerThread(TCustomSerPort* Port)
    : TThread(true),
      port_(Port),
      device_(Port->device_),
      mask_(EventsToMask(Port->Events())),
      syncMethod_(Port->SyncMethod()),
      window_(Port->window_)
{
    SetPriority(Port->EventThreadPriority());
}

void TSerThread::ReportPriority()
{
    const int error = PriorityError();
    if (error == 0) return;
    const AnsiString text = Format("The event thread priority %s cannot be set: %s",
                                   {GetEnumName(TypeInfo<TThreadPriority>(), Priority()), SysErrorMessage(error)});
    // The text is captured by value because the queued call can run after this method has
    // returned.
    Queue([text] { Application->HandleException(std::make_exception_ptr(Exception(text)), nullptr); });
}

TSerThread::~TSerThread()
{
    // Waiting for itself would never end.
    if (ThreadID() == GetCurrentThreadId()) return;  // freeing itself at its end
    Stop();
    WaitFor();
}

void TSerThread::Stop()
{
    // The flag comes before the signal, so a thread woken by it already finds Stopping() true.
    Terminate();
    stop_.Signal();
    std::this_thread::yield();
}

void TSerThread::Execute()
{
    ReportPriority();
    while (!Stopping()) {
        const TWaitResult result = device_.WaitForEvents(mask_, stop_.Handle());
        if (result.Outcome == TWaitOutcome::Stopped) break;
        if (result.Outcome == TWaitOutcome::Failed) {
            // A device that failed or vanished is reported once; then only the stop ends the wait.
            port_->ioFailure_ = true;
            // Reported only if the port watches evError.
            if (mask_ & commevent::Error) HandOver(TSerEvents{evError});
            WaitForStop();
            break;
        }
        HandOver(MaskToEvents(result.Events));
    }
}

void TSerThread::HandOver(const TSerEvents& Events)
{
    // Kept in a member because the smWindowSync path reads the batch from there.
    lastEvents_ = Events;
    switch (syncMethod_) {
        case smThreadSync:
            Synchronize([this] { port_->HandOver(this, lastEvents_); });
            break;
        case smWindowSync:
            PostPendingEvents();
            break;
        case smNone:
            port_->HandOver(this, lastEvents_);
            break;
    }
}

void TSerThread::PostPendingEvents()
{
    // Sends one message per event in dispatch order and checks for a stop before each, so a stop
    // in mid-batch drops the rest.
    for (TSerEvent event : DispatchOrder()) {
        if (Stopping()) return;
        if (lastEvents_.Contains(event)) SendMessage(window_, WM_SERHANDOVER, EventsToMask(TSerEvents{event}), 0);
    }
}

void TSerThread::WaitForStop()
{
    // poll can return early, for example when a signal interrupts it, hence the loop around it.
    pollfd entry{stop_.Handle(), POLLIN, 0};
    while (!Stopping()) poll(&entry, 1, -1);
}
