#pragma once
// Worker threads and the hand-over of calls to the user-interface thread.

#include "platform/classes/TypeInfo.h"
#include "platform/rtl/Delegate.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TObject.h"
#include "platform/ui/EventLoop.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

ZV_EXCEPTION_CLASS(EThread, Exception);

TThreadID GetCurrentThreadId();
// The thread that started the program; it runs the user-interface loop.
extern TThreadID MainThreadID;

// Waits without serving anything.
void Sleep(Cardinal Milliseconds);

ZV_ENUM(TThreadPriority, tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical);

// Execute runs on a thread of its own. A thread made with CreateSuspended false starts once the
// user-interface loop next serves its hand-over queue (its construction is complete by then); it must be
// made on the user-interface thread. A suspended one starts with Start or Resume.
// Destroying a running thread terminates it and waits for its end; a derived class whose Execute uses
// members of its own calls Terminate and WaitFor in its own destructor, before those members go.
class TThread : public TObject {
public:
    explicit TThread(bool CreateSuspended);
    ~TThread() override;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // EThread when the thread was started already.
    void Start();
    // Starts a suspended thread, or lets a suspended one go on.
    void Resume();
    // The thread stops at its next Synchronize or Queue until Resume or Terminate.
    void Suspend();
    void Terminate();
    // Waits for the end of Execute and OnTerminate and returns ReturnValue; on the user-interface thread it
    // serves handed-over calls meanwhile. A thread that was never started returns at once.
    Integer WaitFor();

    bool Terminated() const { return terminated_; }
    bool Suspended() const;
    bool Finished() const;
    // 0 before the thread is started.
    TThreadID ThreadID() const;
    // A nice value relative to that of the thread that made this one, applied when the thread starts and,
    // on a running thread, at once. Linux lets a thread lower its priority freely but raise it only with
    // privileges (or within the nice limit): a raise goes as far as the system allows.
    TThreadPriority Priority() const;
    void SetPriority(TThreadPriority Value);
    // Why the last priority applied fell short (an errno value); 0 when it was applied in full.
    int PriorityError() const;
    // The exception that escaped Execute; it is also handed to the user-interface thread's exception handler.
    std::exception_ptr FatalException() const;

    static void Synchronize(TThread* Thread, const TThreadProcedure& Call);
    static void Queue(TThread* Thread, const TThreadProcedure& Call);
    static void RemoveQueuedEvents(TThread* Thread);

    // Set these before the thread starts.
    bool FreeOnTerminate = false;
    TNotifyEvent OnTerminate;  // runs on the user-interface thread

protected:
    virtual void Execute() = 0;
    // Runs OnTerminate through Synchronize.
    virtual void DoTerminate();
    void Synchronize(const TThreadProcedure& Call) { Synchronize(this, Call); }
    void Queue(const TThreadProcedure& Call) { Queue(this, Call); }

    Integer ReturnValue = 0;

private:
    void Launch(std::unique_lock<std::mutex>& lock);
    void StartPending();
    void Run();
    void WaitWhileSuspended();
    // With mutex_ held, on a thread that has its id.
    void ApplyPriority();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::mutex joinMutex_;
    std::thread thread_;
    std::atomic<bool> terminated_{false};
    bool pendingStart_ = false;
    bool started_ = false;
    bool suspended_ = false;
    bool finished_ = false;
    bool inSynchronize_ = false;  // user-interface thread only
    TThreadID threadId_ = 0;
    TThreadPriority priority_ = tpNormal;
    int baseNice_ = 0;  // the creating thread's
    int priorityError_ = 0;
    std::exception_ptr fatalException_;
};
