/*
 * Serves one thread's work in rounds: calls handed over by other threads, backend input, ready
 * descriptors, posted messages, then due timers. ProcessMessages repeats rounds until one finds
 * nothing, while HandleMessage sleeps in poll when a round finds nothing and the idle hook allows
 * it. Other threads add to posted_ or handOvers_ under mutex_ and then write to an eventfd that
 * ends the sleep. The other tables have no lock and belong to the owner thread. Callbacks run with
 * mutex_ released, so they may post, queue or pump again.
 */
#include "platform/ui/EventLoop.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Thread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

namespace {

// SetTimer clamps to this range: a request for 0 or 3 ms becomes 10.
constexpr UINT MinTimerElapse = 10;
constexpr UINT MaxTimerElapse = 0x7FFFFFFF;

// Counts a pump for as long as it runs.
class TPumpCount {
public:
    explicit TPumpCount(int& Count) : count_(Count) { ++count_; }
    ~TPumpCount() { --count_; }
    TPumpCount(const TPumpCount&) = delete;
    TPumpCount& operator=(const TPumpCount&) = delete;

private:
    int& count_;
};

// Sends an exception from a callback to HandleException instead of letting it unwind the pump, so
// the rest of the round is still served.
template <class F>
void Guarded(TEventLoop& loop, F&& call)
{
    try {
        call();
    } catch (...) {
        loop.HandleException(std::current_exception());
    }
}

AnsiString DescribeException(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const Exception& error) {
        return error.ClassName() + ": " + error.Message();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

bool IsAbort(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const EAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

// A missing callback leaves its bit out. Even with neither bit set, poll reports POLLHUP, POLLERR
// and POLLNVAL.
short PollEvents(const TDescriptorEvent& onReadable, const TDescriptorEvent& onWritable)
{
    return static_cast<short>((onReadable ? POLLIN : 0) | (onWritable ? POLLOUT : 0));
}

void PollIgnoringSignals(std::vector<pollfd>& fds, int timeout)
{
    while (poll(fds.data(), fds.size(), timeout) < 0 && errno == EINTR) {
    }
}

}  // namespace

// A target that hands every message to a method.
class TEventLoop::TUtilityWindow final : public IMessageTarget {
public:
    explicit TUtilityWindow(const TWndMethod& method) : method_(method) {}

    void WndProc(TMessage& Message) override
    {
        // The method may deallocate this window.
        const TWndMethod method = method_;
        method(Message);
    }

private:
    TWndMethod method_;
};

// The eventfd is non-blocking so that DrainWake returns at once when something other than a wake,
// such as a timer, ended the wait.
TEventLoop::TEventLoop(TThreadID Owner) : owner_(Owner), wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (wakeFd_ < 0) RaiseLastOSError();
}

TEventLoop::~TEventLoop()
{
    close(wakeFd_);
}

bool TEventLoop::InOwnerThread() const
{
    return GetCurrentThreadId() == owner_;
}

// Handles count up from 1 and are not handed back by UnregisterTarget, so a late message to an old
// handle finds no target rather than a newer one.
HWND TEventLoop::RegisterTarget(IMessageTarget* Target)
{
    if (!Target) return 0;
    const HWND handle = nextHandle_++;
    targets_[handle] = Target;
    return handle;
}

void TEventLoop::UnregisterTarget(HWND Handle)
{
    targets_.erase(Handle);
    std::erase_if(windowLongs_, [Handle](const auto& value) { return value.first.first == Handle; });
    std::erase_if(timers_, [Handle](const auto& timer) { return timer.first.first == Handle; });
    // The maps above belong to the owner thread; posted_ is shared with posting threads and needs
    // the lock.
    std::lock_guard lock(mutex_);
    std::erase_if(posted_, [Handle](const TPosted& posted) { return posted.Handle == Handle; });
}

IMessageTarget* TEventLoop::FindTarget(HWND Handle) const
{
    const auto it = targets_.find(Handle);
    return it == targets_.end() ? nullptr : it->second;
}

bool TEventLoop::SetWindowLong(HWND Handle, Integer Index, LPARAM Value)
{
    if (!FindTarget(Handle)) return false;
    windowLongs_[{Handle, Index}] = Value;
    return true;
}

LPARAM TEventLoop::GetWindowLong(HWND Handle, Integer Index) const
{
    const auto it = windowLongs_.find({Handle, Index});
    return it == windowLongs_.end() ? 0 : it->second;
}

HWND TEventLoop::AllocateHWnd(const TWndMethod& Method)
{
    auto window = std::make_unique<TUtilityWindow>(Method);
    const HWND handle = RegisterTarget(window.get());
    // Moving the unique_ptr changes the owner, not the window's address, so the pointer registered
    // above stays valid.
    utilityWindows_[handle] = std::move(window);
    return handle;
}

void TEventLoop::DeallocateHWnd(HWND Handle)
{
    UnregisterTarget(Handle);
    utilityWindows_.erase(Handle);
}

// True means queued, not delivered: targets_ may not be read from other threads, so Dispatch looks
// the handle up later.
bool TEventLoop::PostMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Handle == 0) return false;
    {
        std::lock_guard lock(mutex_);
        posted_.push_back({Handle, TMessage{Msg, WParam, LParam, 0}});
    }
    // The owner thread needs no wake for its own post, because WaitForWork looks at posted_ before
    // it sleeps.
    if (!InOwnerThread()) Wake();
    return true;
}

LRESULT TEventLoop::SendMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage message{Msg, WParam, LParam, 0};
    // The lookup is inside the call so that it runs on the owner thread. Capturing message by
    // reference works because Synchronize does not return before the call has finished.
    Synchronize([&] {
        if (IMessageTarget* target = FindTarget(Handle)) target->WndProc(message);
    });
    return message.Result;
}

bool TEventLoop::SetTimer(HWND Handle, UINT_PTR IDEvent, UINT Elapse)
{
    if (!FindTarget(Handle)) return false;
    const TTimerKey key{Handle, IDEvent};
    // Restarting an existing timer adds no entry, so it works even with MaxTimers in use.
    if (!timers_.contains(key) && timers_.size() >= MaxTimers) throw EOutOfResources(rtlconsts::SOutOfResources);
    const UINT elapse = std::clamp(Elapse, MinTimerElapse, MaxTimerElapse);
    // At clock 5000 an Elapse of 250 makes the timer due at 5250. The fresh sequence number puts a
    // restarted timer behind others due at the same time.
    timers_[key] = TTimer{elapse, Clock().Milliseconds() + elapse, nextTimerSequence_++};
    return true;
}

bool TEventLoop::KillTimer(HWND Handle, UINT_PTR IDEvent)
{
    return timers_.erase({Handle, IDEvent}) > 0;
}

void TEventLoop::Synchronize(const TThreadProcedure& Call)
{
    if (InOwnerThread()) {
        Call();
        return;
    }
    // The request lives on this stack while the queue holds a pointer to it, so this method must
    // not return before CheckSynchronize has set Done.
    TSyncRequest request;
    {
        std::lock_guard lock(mutex_);
        handOvers_.push_back({Call, nullptr, &request});
    }
    Wake();
    std::unique_lock lock(mutex_);
    synchronized_.wait(lock, [&] { return request.Done; });
    if (request.Error) std::rethrow_exception(request.Error);
}

// A call run directly on the owner thread overtakes those still queued; Force places it behind
// them.
void TEventLoop::Queue(const TThreadProcedure& Call, const void* Owner, bool Force)
{
    if (InOwnerThread() && !Force) {
        Guarded(*this, Call);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        handOvers_.push_back({Call, Owner, nullptr});
    }
    Wake();
}

void TEventLoop::RemoveQueuedEvents(const void* Owner)
{
    std::lock_guard lock(mutex_);
    // Synchronize requests stay, because a thread is blocked until its Done is set.
    std::erase_if(handOvers_, [Owner](const THandOver& item) { return !item.Request && item.Owner == Owner; });
}

// Runs calls in order of arrival, including those added meanwhile. An entry leaves the queue
// before it runs, so a nested pump does not run it again.
bool TEventLoop::CheckSynchronize()
{
    if (!InOwnerThread()) return false;
    bool ran = false;
    for (;;) {
        THandOver item;
        {
            std::lock_guard lock(mutex_);
            if (handOvers_.empty()) break;
            item = std::move(handOvers_.front());
            handOvers_.pop_front();
        }
        ran = true;
        if (!item.Request) {
            Guarded(*this, item.Call);
            continue;
        }
        std::exception_ptr error;
        try {
            item.Call();
        } catch (...) {
            error = std::current_exception();
        }
        {
            // Once this lock is released the waiting thread may return and its request is gone, so
            // item.Request must not be used after this block.
            std::lock_guard lock(mutex_);
            item.Request->Error = std::move(error);
            item.Request->Done = true;
        }
        synchronized_.notify_all();
    }
    return ran;
}

void TEventLoop::ServeHandOversUntil(const std::function<bool()>& Done)
{
    while (!Done()) {
        if (CheckSynchronize()) continue;
        std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}};
        PollIgnoringSignals(fds, -1);
        // Draining comes before the next test of Done and the queue. A Wake sent after the drain
        // stays in the eventfd and ends the next poll.
        DrainWake();
    }
}

void TEventLoop::WatchDescriptor(int Descriptor, const TDescriptorEvent& OnReadable, const TDescriptorEvent& OnWritable)
{
    // Watching again replaces the callbacks but keeps ServedInCall, so a callback that re-watches
    // its own descriptor is not called again in the same pump.
    TWatch& watch = watches_[Descriptor];
    watch.OnReadable = OnReadable;
    watch.OnWritable = OnWritable;
}

void TEventLoop::UnwatchDescriptor(int Descriptor)
{
    watches_.erase(Descriptor);
}

void TEventLoop::AddInputSource(IInputSource* Source)
{
    const bool listed = std::ranges::any_of(sources_, [Source](const TSource& s) { return s.Source == Source; });
    if (Source && !listed) sources_.push_back({Source, 0});
}

void TEventLoop::RemoveInputSource(IInputSource* Source)
{
    std::erase_if(sources_, [Source](const TSource& s) { return s.Source == Source; });
}

void TEventLoop::ProcessMessages()
{
    // Must be read before TPumpCount raises pumps_, or no call would count as outermost.
    const bool outermost = pumps_ == 0;
    const TPumpCount counted(pumps_);
    // One TPump spans all rounds of this call. Its number and start time keep a busy source or a
    // short timer from holding the loop here.
    const TPump pump = NewPump();
    while (ServeRound(pump)) {
    }
    // Once: a paint that invalidates again waits for the next pump.
    if (!outermost || !FlushInputSources()) return;
    while (ServeRound(pump)) {
    }
}

bool TEventLoop::FlushInputSources()
{
    bool served = false;
    for (size_t i = 0; i < sources_.size(); ++i) {
        IInputSource* source = sources_[i].Source;
        Guarded(*this, [&] { served |= source->FlushDeferred(); });
    }
    return served;
}

void TEventLoop::HandleMessage()
{
    const TPumpCount counted(pumps_);
    if (ServeRound(NewPump())) return;
    // OnIdle can clear this to be called again without a sleep.
    bool done = true;
    if (OnIdle) Guarded(*this, [&] { OnIdle(done); });
    if (done) WaitForWork();
    // Needs a new pump because time has passed: a timer due at 1010 is not due for a pump that
    // started at 1000.
    ServeRound(NewPump());
}

void TEventLoop::Run(const std::function<bool()>& Until)
{
    while (!Until()) HandleMessage();
}

// The eventfd counter stays readable until it is drained, so a wake sent before the owner thread
// reaches poll is not lost.
void TEventLoop::Wake()
{
    const uint64_t one = 1;
    // A full counter (EAGAIN) still wakes the loop.
    [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

void TEventLoop::HandleException(std::exception_ptr E)
{
    if (!E || IsAbort(E)) return;
    if (OnException) {
        try {
            OnException(E);
            return;
        } catch (...) {
            // An exception thrown by OnException replaces the first one and is printed, unless it
            // is an EAbort.
            E = std::current_exception();
            if (IsAbort(E)) return;
        }
    }
    std::fprintf(stderr, "%s\n", DescribeException(E).c_str());
}

TEventLoop::TPump TEventLoop::NewPump()
{
    return TPump{nextCall_++, Clock().Milliseconds()};
}

bool TEventLoop::ServeRound(const TPump& Pump)
{
    bool served = CheckSynchronize();
    served |= ServeInputSources(Pump);
    served |= ServeDescriptors(Pump);
    served |= ServePostedMessages();
    served |= ServeTimers(Pump);
    return served;
}

bool TEventLoop::ServeInputSources(const TPump& Pump)
{
    bool served = false;
    // A source may remove itself or others while it dispatches.
    for (size_t i = 0; i < sources_.size(); ++i) {
        if (sources_[i].ServedInCall == Pump.Call) continue;
        // Marked before the call, since afterwards index i may belong to another source or lie
        // past the end.
        sources_[i].ServedInCall = Pump.Call;
        IInputSource* source = sources_[i].Source;
        Guarded(*this, [&] { served |= source->DispatchPendingInput(); });
    }
    return served;
}

bool TEventLoop::ServeDescriptors(const TPump& Pump)
{
    std::vector<pollfd> fds;
    for (const auto& [fd, watch] : watches_) {
        // Leaving out descriptors already served keeps one that stays readable from making
        // ProcessMessages loop on.
        if (watch.ServedInCall != Pump.Call) fds.push_back({fd, PollEvents(watch.OnReadable, watch.OnWritable), 0});
    }
    if (fds.empty()) return false;
    PollIgnoringSignals(fds, 0);
    bool served = false;
    for (const pollfd& ready : fds) {
        auto it = watches_.find(ready.fd);
        if (ready.revents == 0 || it == watches_.end()) continue;
        if (ready.revents & POLLNVAL) {  // closed without being unwatched
            watches_.erase(it);
            continue;
        }
        served = true;
        it->second.ServedInCall = Pump.Call;
        // Copies: a callback may unwatch or re-watch the descriptor.
        const TDescriptorEvent onReadable = it->second.OnReadable;
        const TDescriptorEvent onWritable = it->second.OnWritable;
        const bool failed = ready.revents & (POLLHUP | POLLERR);
        if (onReadable && (ready.revents & POLLIN || failed)) Guarded(*this, [&] { onReadable(ready.fd); });
        // A failure goes to onWritable when there is no onReadable to take it. The last test
        // covers an onReadable that has just unwatched the descriptor.
        if (onWritable && (ready.revents & POLLOUT || (failed && !onReadable)) && watches_.contains(ready.fd)) {
            Guarded(*this, [&] { onWritable(ready.fd); });
        }
    }
    return served;
}

// Takes one message per lock, so handlers can post more, which this loop also serves, and
// UnregisterTarget can still drop those waiting.
bool TEventLoop::ServePostedMessages()
{
    bool served = false;
    for (;;) {
        TPosted item;
        {
            std::lock_guard lock(mutex_);
            if (posted_.empty()) break;
            item = posted_.front();
            posted_.pop_front();
        }
        served = true;
        Dispatch(item.Handle, item.Message);
    }
    return served;
}

bool TEventLoop::ServeTimers(const TPump& Pump)
{
    // Due timers are copied out first, because handlers may change timers_ while the list is
    // worked through.
    std::vector<std::pair<TTimer, TTimerKey>> due;
    for (const auto& [key, timer] : timers_) {
        if (timer.Due <= Pump.Start) due.emplace_back(timer, key);
    }
    std::ranges::sort(due, [](const auto& a, const auto& b) {
        return a.first.Due != b.first.Due ? a.first.Due < b.first.Due : a.first.Sequence < b.first.Sequence;
    });
    for (const auto& [timer, key] : due) {
        // A handler before this one may have killed or restarted the timer.
        const auto it = timers_.find(key);
        if (it == timers_.end() || it->second.Due > Pump.Start) continue;
        // Counts from now, so missed ticks are skipped: a 10 ms timer due at 1000 but served at
        // 1037 is next due at 1047. That lies past Pump.Start, so later rounds of this pump leave
        // it alone. Setting it before the dispatch keeps a restart made by the handler.
        it->second.Due = Clock().Milliseconds() + it->second.Elapse;
        TMessage message{WM_TIMER, key.second, 0, 0};
        Dispatch(key.first, message);
    }
    return !due.empty();
}

void TEventLoop::Dispatch(HWND Handle, TMessage& Message)
{
    if (IMessageTarget* target = FindTarget(Handle)) Guarded(*this, [&] { target->WndProc(Message); });
}

void TEventLoop::WaitForWork()
{
    {
        // Work that another thread adds after this check brings a Wake, which makes the poll below
        // return.
        std::lock_guard lock(mutex_);
        if (!posted_.empty() || !handOvers_.empty()) return;
    }
    std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}};
    for (const TSource& source : sources_) {
        const int fd = source.Source->Descriptor();
        if (fd >= 0) fds.push_back({fd, POLLIN, 0});
    }
    for (const auto& [fd, watch] : watches_) fds.push_back({fd, PollEvents(watch.OnReadable, watch.OnWritable), 0});
    PollIgnoringSignals(fds, WaitTimeout());
    DrainWake();
}

int TEventLoop::NextTimerTimeout() const
{
    if (timers_.empty()) return -1;
    const UInt64 now = Clock().Milliseconds();
    UInt64 next = UINT64_MAX;
    for (const auto& [key, timer] : timers_) next = std::min(next, timer.Due);
    // With the next timer due at 1250, clock 1000 gives 250 and clock 1300 gives 0. Comparing
    // first keeps the unsigned subtraction from wrapping.
    return next <= now ? 0 : static_cast<int>(std::min<UInt64>(next - now, INT_MAX));
}

int TEventLoop::WaitTimeout() const
{
    int timeout = NextTimerTimeout();
    for (const TSource& source : sources_) {
        const int deferred = source.Source->DeferredTimeout();
        // Timers at -1 and deferred work at 16 give 16; timers at 10 and deferred work at 16 give
        // 10.
        if (deferred >= 0 && (timeout < 0 || deferred < timeout)) timeout = deferred;
    }
    return timeout;
}

// One read resets the counter to 0, so several wakes end in a single pass.
void TEventLoop::DrainWake()
{
    uint64_t count;
    [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &count, sizeof count);
}

// Built on the first call; its owner is MainThreadID, whichever thread makes that call.
TEventLoop& EventLoop()
{
    static TEventLoop loop(MainThreadID);
    return loop;
}

bool PostMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    return EventLoop().PostMessage(Handle, Msg, WParam, LParam);
}

LRESULT SendMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    return EventLoop().SendMessage(Handle, Msg, WParam, LParam);
}

bool SetTimer(HWND Handle, UINT_PTR IDEvent, UINT Elapse)
{
    return EventLoop().SetTimer(Handle, IDEvent, Elapse);
}

bool KillTimer(HWND Handle, UINT_PTR IDEvent)
{
    return EventLoop().KillTimer(Handle, IDEvent);
}

HWND AllocateHWnd(const TWndMethod& Method)
{
    return EventLoop().AllocateHWnd(Method);
}

void DeallocateHWnd(HWND Handle)
{
    EventLoop().DeallocateHWnd(Handle);
}

bool SetWindowLong(HWND Handle, Integer Index, LPARAM Value)
{
    return EventLoop().SetWindowLong(Handle, Index, Value);
}

LPARAM GetWindowLong(HWND Handle, Integer Index)
{
    return EventLoop().GetWindowLong(Handle, Index);
}
