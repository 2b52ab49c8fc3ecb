/*
 * Runs a worker's Execute on its own system thread and passes calls from it to the user-interface
 * thread through the event loop. A thread starts by Start, by Resume or by a queued StartPending;
 * these meet in Launch, whose new thread goes through Run: record the id, execute, report an
 * escaped exception, call OnTerminate, mark as finished. One mutex guards the state flags, and
 * changed_ wakes whoever waits for the id, the end or a resume. Suspension is cooperative and
 * takes hold in WaitWhileSuspended.
 */
#include "platform/ui/Thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace {

constexpr const char* SThreadStartError = "Cannot call Start on a running or suspended thread";
constexpr const char* SThreadCreateOutsideMain = "A thread made outside the main thread must be created suspended";
constexpr const char* SThreadWaitInSynchronize = "Cannot wait for a thread inside its own Synchronize call";

// Nice values added to the creator's for tpIdle to tpTimeCritical.
constexpr int kNiceSteps[] = {19, 10, 5, 0, -5, -10, -20};

// The nice value of thread Tid (0: the calling thread).
int NiceOf(id_t Tid)
{
    // -1 is a valid nice value as well as the error return, so errno, cleared first, tells them
    // apart. A failed query counts as 0.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, Tid);
    return errno == 0 ? nice : 0;
}

// Sets the nice value of thread Tid; a refused raise goes as far as the nice limit allows. 0 or the errno of
// the refusal.
int SetNice(id_t Tid, int Wanted)
{
    if (setpriority(PRIO_PROCESS, Tid, Wanted) == 0) return 0;
    const int error = errno;
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // The limit L allows nice values down to 20 - L. With a limit of 25 the floor is -5, so a
        // wanted -10 becomes -5. It is set just when it improves on the present value, and the
        // first refusal is still returned.
        const int floor = 20 - static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40));
        const int nearest = std::max(Wanted, floor);
        if (nearest < NiceOf(Tid)) setpriority(PRIO_PROCESS, Tid, nearest);
    }
    return error;
}

// Hands an exception to the user-interface thread's exception handler.
void ReportOnMainThread(std::exception_ptr error)
{
    EventLoop().Queue([error] { std::rethrow_exception(error); }, nullptr, true);
}

}  // namespace

TThreadID GetCurrentThreadId()
{
    thread_local const TThreadID id = static_cast<TThreadID>(gettid());
    return id;
}

// The constant initial value is in place before any constructor function runs, so it cannot
// overwrite what RecordMainThread stores.
TThreadID MainThreadID = 0;

// Before any static initialisation of objects, so that a loop made by one knows its thread.
__attribute__((constructor(101))) static void RecordMainThread()
{
    MainThreadID = GetCurrentThreadId();
}

void Sleep(Cardinal Milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

TThread::TThread(bool CreateSuspended) : baseNice_(NiceOf(0))
{
    if (CreateSuspended) return;
    if (!EventLoop().InOwnerThread()) throw EThread(SThreadCreateOutsideMain);
    pendingStart_ = true;
    // Queued with this as its owner, so that the destructor's RemoveQueuedEvents drops the start
    // if the object goes before the loop reaches it.
    EventLoop().Queue([this] { StartPending(); }, this, true);
}

TThread::~TThread()
{
    RemoveQueuedEvents(this);
    {
        std::lock_guard lock(mutex_);
        if (!started_) return;
        if (threadId_ == GetCurrentThreadId()) {  // freed on its own thread at the end
            // A thread cannot join itself, and destroying a joinable std::thread ends the program,
            // so the handle is let go instead.
            thread_.detach();
            return;
        }
    }
    Terminate();
    WaitFor();
}

void TThread::Start()
{
    std::unique_lock lock(mutex_);
    if (started_) throw EThread(SThreadStartError);
    Launch(lock);
}

void TThread::Resume()
{
    std::unique_lock lock(mutex_);
    if (!started_) {
        Launch(lock);
        return;
    }
    suspended_ = false;
    changed_.notify_all();
}

void TThread::Suspend()
{
    std::lock_guard lock(mutex_);
    if (started_ && !finished_) suspended_ = true;
}

void TThread::Terminate()
{
    std::lock_guard lock(mutex_);
    terminated_ = true;
    suspended_ = false;  // a suspended thread could never see it
    changed_.notify_all();
}

Integer TThread::WaitFor()
{
    {
        std::lock_guard lock(mutex_);
        // Nothing will ever signal the end of a thread that has neither run nor been queued to
        // start, so waiting would hang.
        if (!started_ && !pendingStart_) return ReturnValue;
    }
    if (EventLoop().InOwnerThread()) {
        if (inSynchronize_) throw EThread(SThreadWaitInSynchronize);
        // The worker may need this very thread for Synchronize, for OnTerminate or for its pending
        // start; a plain wait here would block both sides.
        EventLoop().ServeHandOversUntil([this] { return Finished(); });
    } else {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return finished_; });
    }
    // Several callers may get here together; the mutex lets one join and the others then find the
    // thread no longer joinable.
    std::lock_guard join(joinMutex_);
    if (thread_.joinable()) thread_.join();
    return ReturnValue;
}

bool TThread::Suspended() const
{
    std::lock_guard lock(mutex_);
    return (!started_ && !pendingStart_) || suspended_;
}

bool TThread::Finished() const
{
    std::lock_guard lock(mutex_);
    return finished_;
}

TThreadID TThread::ThreadID() const
{
    std::unique_lock lock(mutex_);
    // Between Launch and the first step of Run the thread counts as started but has no id yet;
    // this waits out that gap.
    changed_.wait(lock, [this] { return threadId_ != 0 || !started_; });
    return threadId_;
}

TThreadPriority TThread::Priority() const
{
    std::lock_guard lock(mutex_);
    return priority_;
}

void TThread::SetPriority(TThreadPriority Value)
{
    std::lock_guard lock(mutex_);
    priority_ = Value;
    if (threadId_ != 0 && !finished_) ApplyPriority();
}

int TThread::PriorityError() const
{
    std::lock_guard lock(mutex_);
    return priorityError_;
}

void TThread::ApplyPriority()
{
    // For a creator at nice 5, tpHighest gives 5 - 10 = -5, while tpIdle gives 24, which is
    // clamped to 19.
    priorityError_ = SetNice(static_cast<id_t>(threadId_), std::clamp(baseNice_ + kNiceSteps[priority_], -20, 19));
}

std::exception_ptr TThread::FatalException() const
{
    std::lock_guard lock(mutex_);
    return fatalException_;
}

void TThread::Synchronize(TThread* Thread, const TThreadProcedure& Call)
{
    if (!Thread) {
        EventLoop().Synchronize(Call);
        return;
    }
    Thread->WaitWhileSuspended();
    // Call is captured by reference, which holds because the caller stays in Synchronize until the
    // call has run.
    EventLoop().Synchronize([Thread, &Call] {
        // Marks the call as running, so that a WaitFor inside it fails instead of deadlocking.
        struct TRunning {
            bool& flag;
            explicit TRunning(bool& f) : flag(f) { flag = true; }
            ~TRunning() { flag = false; }
        } running(Thread->inSynchronize_);
        Call();
    });
}

void TThread::Queue(TThread* Thread, const TThreadProcedure& Call)
{
    if (Thread) Thread->WaitWhileSuspended();
    EventLoop().Queue(Call, Thread);
}

void TThread::RemoveQueuedEvents(TThread* Thread)
{
    EventLoop().RemoveQueuedEvents(Thread);
}

void TThread::DoTerminate()
{
    if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

void TThread::Launch(std::unique_lock<std::mutex>& lock)
{
    started_ = true;
    pendingStart_ = false;
    // The new thread waits for this lock before it touches anything, so a thread that frees itself
    // cannot be gone before Start returns.
    thread_ = std::thread([this] { Run(); });
}

void TThread::StartPending()
{
    std::unique_lock lock(mutex_);
    // Start or Resume may have launched the thread already; Launch clears the flag, so this queued
    // call then does nothing.
    if (pendingStart_) Launch(lock);
}

void TThread::Run()
{
    {
        std::lock_guard lock(mutex_);
        threadId_ = GetCurrentThreadId();
        ApplyPriority();
        changed_.notify_all();
    }
    std::exception_ptr fatal;
    // A thread terminated before it got this far skips Execute but still goes through DoTerminate
    // and is marked as finished.
    if (!Terminated()) {
        try {
            Execute();
        } catch (...) {
            fatal = std::current_exception();
        }
    }
    if (fatal) {
        {
            std::lock_guard lock(mutex_);
            fatalException_ = fatal;
        }
        ReportOnMainThread(fatal);
    }
    // Read before DoTerminate, so a change made by OnTerminate comes too late.
    const bool freeThread = FreeOnTerminate;
    try {
        DoTerminate();
    } catch (...) {
        ReportOnMainThread(std::current_exception());
    }
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        changed_.notify_all();
    }
    // A WaitFor on the user-interface thread sits in the event loop rather than on changed_, so it
    // needs its own wake-up to check Finished again.
    EventLoop().Wake();
    if (freeThread) delete this;
}

void TThread::WaitWhileSuspended()
{
    // Just the thread itself can be held here; a call from another thread passes through. ThreadID
    // takes mutex_, so it must be called before the lock below.
    if (GetCurrentThreadId() != ThreadID()) return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !suspended_; });
}
