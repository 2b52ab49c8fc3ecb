#pragma once
// The event loop of the one user-interface thread. It serves, in one place: calls handed over by other
// threads, input from the backends, watched file descriptors, posted messages and timers.

#include "platform/rtl/Delegate.h"
#include "platform/ui/Messages.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

// Anything that receives numbered messages; controls implement it.
class IMessageTarget {
public:
    virtual void WndProc(TMessage& Message) = 0;

protected:
    ~IMessageTarget() = default;
};

// A source of user input (a backend).
class IInputSource {
public:
    // A descriptor that becomes readable when input arrives, or -1 when the source calls Wake itself.
    virtual int Descriptor() const = 0;
    // Dispatches the input that is waiting; returns whether there was any.
    virtual bool DispatchPendingInput() = 0;
    // Milliseconds until the source wants to be served for work it put off; -1 when it put off none.
    virtual int DeferredTimeout() const { return -1; }
    // Does at once what the source put off; returns whether there was any.
    virtual bool FlushDeferred() { return false; }

protected:
    ~IInputSource() = default;
};

using TThreadID = uint32_t;
using TThreadProcedure = std::function<void()>;
using TWndMethod = TDelegate<void(TMessage& Message)>;
using TIdleEvent = TDelegate<void(bool& Done)>;
using TLoopExceptionEvent = TDelegate<void(std::exception_ptr E)>;
using TDescriptorEvent = TDelegate<void(int Descriptor)>;

// PostMessage, SendMessage, Synchronize, Queue, RemoveQueuedEvents and Wake may be called from any thread;
// everything else belongs to the owner thread.
class TEventLoop {
public:
    // Timers that may exist at one time.
    static constexpr size_t MaxTimers = 1000;

    // The loop belongs to the given thread; only that thread pumps it.
    explicit TEventLoop(TThreadID Owner);
    ~TEventLoop();
    TEventLoop(const TEventLoop&) = delete;
    TEventLoop& operator=(const TEventLoop&) = delete;

    TThreadID OwnerThread() const { return owner_; }
    bool InOwnerThread() const;

    // Message targets. Unregistering drops the target's posted messages and kills its timers; a message
    // for a handle that is not registered is dropped.
    HWND RegisterTarget(IMessageTarget* Target);
    void UnregisterTarget(HWND Handle);
    IMessageTarget* FindTarget(HWND Handle) const;

    // Values a window keeps by index (GWL_USERDATA or any other), 0 until set; they go with the window.
    // Setting gives false and keeps nothing for a handle that is not registered.
    bool SetWindowLong(HWND Handle, Integer Index, LPARAM Value);
    LPARAM GetWindowLong(HWND Handle, Integer Index) const;

    // A target bound to a method, owned by the loop until DeallocateHWnd.
    HWND AllocateHWnd(const TWndMethod& Method);
    void DeallocateHWnd(HWND Handle);

    // Any thread. False when the handle is 0.
    bool PostMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);
    // Calls the target at once on the owner thread (exceptions reach the caller); from another thread the
    // call is handed over and waited for. 0 when the handle is not registered.
    LRESULT SendMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);

    // WM_TIMER to the target every Elapse ms (10 at least), at most one tick pending per timer. Setting an
    // existing timer restarts it. False for an unregistered handle; EOutOfResources when no timer is left.
    bool SetTimer(HWND Handle, UINT_PTR IDEvent, UINT Elapse);
    bool KillTimer(HWND Handle, UINT_PTR IDEvent);
    size_t TimerCount() const { return timers_.size(); }

    // Runs the call on the owner thread and waits for it; an exception it raises is raised here. Called on
    // the owner thread, the call runs at once.
    void Synchronize(const TThreadProcedure& Call);
    // Runs the call on the owner thread without waiting (at once when called there, unless Force).
    // Exceptions go to HandleException. Owner tags the call for RemoveQueuedEvents.
    void Queue(const TThreadProcedure& Call, const void* Owner = nullptr, bool Force = false);
    void RemoveQueuedEvents(const void* Owner);
    // Owner thread: runs the handed-over calls; true when any ran.
    bool CheckSynchronize();
    // Owner thread: serves handed-over calls, and only those, until Done() holds. Whoever makes Done() true
    // from another thread calls Wake.
    void ServeHandOversUntil(const std::function<bool()>& Done);

    // The callbacks run on the owner thread when the descriptor is ready; hang-up and errors count as
    // readable. A callback consumes what is ready or unwatches the descriptor.
    void WatchDescriptor(int Descriptor, const TDescriptorEvent& OnReadable, const TDescriptorEvent& OnWritable);
    void UnwatchDescriptor(int Descriptor);

    void AddInputSource(IInputSource* Source);
    void RemoveInputSource(IInputSource* Source);

    // Serves everything that is pending and returns; re-entrant. Within one call every timer, descriptor
    // and input source is served at most once; messages and handed-over calls until none is left. Called
    // outside any other pump, it ends with what the input sources put off (painting) done.
    void ProcessMessages();
    // Serves one round; when nothing was pending runs the idle hook and waits for work first.
    void HandleMessage();
    void Run(const std::function<bool()>& Until);
    // Any thread: ends a wait of the owner thread.
    void Wake();

    // Drops EAbort; hands anything else to OnException, or reports it on the standard error stream.
    void HandleException(std::exception_ptr E);

    TIdleEvent OnIdle;
    TLoopExceptionEvent OnException;

private:
    struct TPosted {
        HWND Handle;
        TMessage Message;
    };
    struct TSyncRequest {
        std::exception_ptr Error;
        bool Done = false;
    };
    struct THandOver {
        TThreadProcedure Call;
        const void* Owner;
        TSyncRequest* Request;
    };
    struct TTimer {
        UINT Elapse;
        UInt64 Due;
        UInt64 Sequence;
    };
    struct TWatch {
        TDescriptorEvent OnReadable;
        TDescriptorEvent OnWritable;
        UInt64 ServedInCall = 0;
    };
    struct TSource {
        IInputSource* Source;
        UInt64 ServedInCall;
    };
    struct TPump {
        UInt64 Call;
        UInt64 Start;
    };
    class TUtilityWindow;
    using TTimerKey = std::pair<HWND, UINT_PTR>;

    TPump NewPump();
    bool ServeRound(const TPump& Pump);
    bool ServeInputSources(const TPump& Pump);
    bool ServeDescriptors(const TPump& Pump);
    bool ServePostedMessages();
    bool ServeTimers(const TPump& Pump);
    void Dispatch(HWND Handle, TMessage& Message);
    void WaitForWork();
    int NextTimerTimeout() const;
    // The shortest wait the timers and the input sources' deferred work allow; -1 for none.
    int WaitTimeout() const;
    bool FlushInputSources();
    void DrainWake();

    TThreadID owner_;
    int wakeFd_;
    HWND nextHandle_ = 1;
    UInt64 nextCall_ = 1;
    int pumps_ = 0;  // ProcessMessages and HandleMessage calls under way
    UInt64 nextTimerSequence_ = 0;
    std::map<HWND, IMessageTarget*> targets_;
    std::map<HWND, std::unique_ptr<TUtilityWindow>> utilityWindows_;
    std::map<std::pair<HWND, Integer>, LPARAM> windowLongs_;
    std::map<TTimerKey, TTimer> timers_;
    std::map<int, TWatch> watches_;
    std::vector<TSource> sources_;

    std::mutex mutex_;  // guards the two queues below
    std::condition_variable synchronized_;
    std::deque<TPosted> posted_;
    std::deque<THandOver> handOvers_;
};

// The user-interface thread's loop.
TEventLoop& EventLoop();

// The window API on the user-interface thread's loop.
bool PostMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);
LRESULT SendMessage(HWND Handle, UINT Msg, WPARAM WParam, LPARAM LParam);
bool SetTimer(HWND Handle, UINT_PTR IDEvent, UINT Elapse);
bool KillTimer(HWND Handle, UINT_PTR IDEvent);
HWND AllocateHWnd(const TWndMethod& Method);
void DeallocateHWnd(HWND Handle);
inline constexpr Integer GWL_USERDATA = -21;
bool SetWindowLong(HWND Handle, Integer Index, LPARAM Value);
LPARAM GetWindowLong(HWND Handle, Integer Index);
