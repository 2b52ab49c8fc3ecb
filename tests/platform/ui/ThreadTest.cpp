/*
 * Runs real threads through TThread, with the test's own thread as the main thread. Calls handed
 * over by Synchronize or Queue run on the main thread, and only when it serves them through
 * ProcessMessages, WaitFor or ServeHandOversUntil; plain variables therefore suffice for what such
 * calls write. A thread created running also needs the main thread to serve its start, while Start
 * on a suspended one needs no pumping. Promises and atomics hold a body at a known point while the
 * main thread checks it.
 */
#include "platform/ui/Thread.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <future>
#include <vector>

namespace {

// A thread whose body is given by the test.
class TTestThread : public TThread {
public:
    using TBody = std::function<void(TTestThread&)>;

    // The base is constructed before body_, so Execute must not run during construction. A start
    // that waits to be served by the main thread keeps to that.
    TTestThread(bool CreateSuspended, TBody body) : TThread(CreateSuspended), body_(std::move(body)) {}
    ~TTestThread() override
    {
        // Waiting has to happen here: once this destructor is done, body_ and the Execute override
        // are gone. Terminate only asks, so a body that loops must test Terminated, and one that
        // blocks must be released first.
        Terminate();
        WaitFor();
    }

    using TThread::Queue;
    using TThread::ReturnValue;
    using TThread::Synchronize;

protected:
    void Execute() override { body_(*this); }

private:
    TBody body_;
};

class ThreadTest : public ::testing::Test {
protected:
    std::vector<AnsiString> reported;

    void SetUp() override
    {
        // The loop hands over an exception_ptr, which has to be rethrown to get at its message.
        EventLoop().OnException = TLoopExceptionEvent::Bind([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& error) {
                reported.push_back(error.what());
            }
        });
    }
    void TearDown() override
    {
        // Leftover hand-overs are served while the handler is still set, since they may raise. The
        // handler captures this fixture and so must not outlive it.
        EventLoop().ProcessMessages();
        EventLoop().OnException = nullptr;
    }
};

TEST_F(ThreadTest, ExecuteRunsOnItsOwnThreadAndWaitForReturnsTheValue)
{
    std::atomic<TThreadID> inside = 0;
    TTestThread thread(true, [&](TTestThread& t) {
        inside = GetCurrentThreadId();
        t.ReturnValue = 42;
    });
    EXPECT_TRUE(thread.Suspended());
    EXPECT_EQ(thread.ThreadID(), 0u);
    thread.Start();
    EXPECT_FALSE(thread.Suspended());
    EXPECT_EQ(thread.WaitFor(), 42);
    EXPECT_TRUE(thread.Finished());
    EXPECT_EQ(inside.load(), thread.ThreadID());
    EXPECT_NE(thread.ThreadID(), MainThreadID);
    EXPECT_EQ(GetCurrentThreadId(), MainThreadID);
    // A thread runs once; a second Start raises even after the first run has finished.
    EXPECT_THROW(thread.Start(), EThread);
}

TEST_F(ThreadTest, SynchronizeCompletesWhileTheMainThreadIsInANestedPump)
{
    std::atomic<bool> synchronized = false;
    TThreadID ranOn = 0;
    bool sawItNested = false;
    // The handler runs inside the outer ProcessMessages, so the loop in it is a nested pump. The
    // thread's start and its Synchronize call can only be served there.
    const HWND window = AllocateHWnd(TWndMethod::Bind([&](TMessage&) {
        TTestThread thread(false, [&](TTestThread& t) {
            t.Synchronize([&] {
                ranOn = GetCurrentThreadId();
                synchronized = true;
            });
        });
        while (!synchronized) {
            EventLoop().ProcessMessages();
            Sleep(1);
        }
        sawItNested = true;
    }));
    PostMessage(window, WM_USER, 0, 0);
    EventLoop().ProcessMessages();
    DeallocateHWnd(window);
    EXPECT_TRUE(sawItNested);
    EXPECT_EQ(ranOn, MainThreadID);
}

TEST_F(ThreadTest, SynchronizeOnTheMainThreadRunsAtOnce)
{
    bool ran = false;
    // The caller already is the main thread, so the call runs directly and nothing needs to be
    // pumped.
    TThread::Synchronize(nullptr, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(ThreadTest, WaitForServesTheThreadsSynchronizeInsteadOfDeadlocking)
{
    std::vector<int> steps;
    TTestThread thread(false, [&](TTestThread& t) {
        t.Synchronize([&] { steps.push_back(1); });
        t.Synchronize([&] { steps.push_back(2); });
    });
    // There is still time to set the handler, because the thread's start is not served before
    // WaitFor.
    thread.OnTerminate = TNotifyEvent::Bind([&](TObject* sender) {
        EXPECT_EQ(sender, &thread);
        EXPECT_EQ(GetCurrentThreadId(), MainThreadID);
        steps.push_back(3);
    });
    thread.WaitFor();
    // Each Synchronize returns only after its call has run, which fixes the order 1, 2;
    // OnTerminate follows the body.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
}

TEST_F(ThreadTest, QueueDoesNotWait)
{
    std::promise<void> release;
    std::atomic<bool> queuedReturned = false;
    bool ran = false;
    TTestThread thread(true, [&](TTestThread& t) {
        t.Queue([&] { ran = true; });
        queuedReturned = true;
        release.get_future().wait();
    });
    thread.Start();
    while (!queuedReturned) Sleep(1);
    EXPECT_FALSE(ran);  // nobody pumped yet
    EventLoop().ProcessMessages();
    EXPECT_TRUE(ran);
    // This must come before thread is destroyed, as its destructor waits for a body that is
    // blocked on this promise.
    release.set_value();
}

TEST_F(ThreadTest, ExceptionEscapingExecuteIsKeptAndReachesTheMainThread)
{
    // One thrown by Execute, one carried back from a Synchronize call.
    const std::vector<std::function<void(TTestThread&)>> bodies{
        [](TTestThread&) { throw EConvertError("lost line"); },
        [](TTestThread& t) { t.Synchronize([] { throw EConvertError("lost line"); }); },
    };
    for (const auto& body : bodies) {
        reported.clear();
        TTestThread thread(false, body);
        thread.WaitFor();
        EventLoop().ProcessMessages();
        ASSERT_TRUE(thread.FatalException());
        EXPECT_THROW(std::rethrow_exception(thread.FatalException()), EConvertError);
        // Exactly one report is expected. In the second case the exception arises on the main
        // thread, but it is carried back to the thread and reported only after escaping Execute.
        EXPECT_EQ(reported, std::vector<AnsiString>{"lost line"});
    }
}

TEST_F(ThreadTest, WaitForInsideTheThreadsOwnSynchronizeFailsInsteadOfHanging)
{
    TTestThread* self = nullptr;
    bool failed = false;
    TTestThread thread(true, [&](TTestThread& t) {
        t.Synchronize([&] {
            try {
                // This runs on the main thread, served by the outer WaitFor, while the thread is
                // blocked until the call returns. Waiting for the thread's end here could never
                // finish, so EThread is raised.
                self->WaitFor();
            } catch (const EThread&) {
                failed = true;
            }
        });
    });
    self = &thread;
    thread.Start();
    thread.WaitFor();
    EXPECT_TRUE(failed);
}

TEST_F(ThreadTest, DestroyingARunningThreadTerminatesAndWaits)
{
    std::atomic<int> rounds = 0;
    {
        TTestThread thread(false, [&](TTestThread& t) {
            while (!t.Terminated()) {
                ++rounds;
                Sleep(1);
            }
        });
        // The start must be served first; the wait for a first round then makes sure that the
        // destructor meets a body in mid-loop.
        EventLoop().ServeHandOversUntil([&] { return thread.ThreadID() != 0; });
        while (rounds == 0) Sleep(1);
    }
    const int after = rounds;
    // Several rounds would fit into this time if the thread were still running.
    Sleep(5);
    EXPECT_EQ(rounds, after);
}

TEST_F(ThreadTest, NeverStartedThreadIsSkippedOnDestruction)
{
    bool ran = false;
    {
        TTestThread thread(true, [&](TTestThread&) { ran = true; });
        EXPECT_EQ(thread.WaitFor(), 0);
    }
    {
        TTestThread thread(false, [&](TTestThread&) { ran = true; });  // its start is never served
    }
    // The start request of the destroyed thread may still be pending; serving the loop must not
    // run its body.
    EventLoop().ProcessMessages();
    EXPECT_FALSE(ran);
}

TEST_F(ThreadTest, FreeOnTerminateFreesTheThreadItself)
{
    class TSelfFreeing : public TThread {
    public:
        // Created suspended, so that FreeOnTerminate is set before the thread can finish.
        explicit TSelfFreeing(std::promise<void>& freed) : TThread(true), freed_(freed) { FreeOnTerminate = true; }
        ~TSelfFreeing() override { freed_.set_value(); }

    protected:
        void Execute() override {}

    private:
        std::promise<void>& freed_;
    };
    std::promise<void> freed;
    auto done = freed.get_future();
    (new TSelfFreeing(freed))->Start();
    // The wait serves no hand-overs, so the freeing must not depend on the main thread. The time
    // limit turns a missing destructor call into a failure instead of a hang.
    EXPECT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST_F(ThreadTest, SuspendedThreadStopsAtItsNextHandOverUntilResumed)
{
    std::promise<void> suspendedNow;
    auto suspendedNowDone = suspendedNow.get_future();
    std::vector<int> steps;
    TTestThread thread(true, [&](TTestThread& t) {
        t.Synchronize([&] { steps.push_back(1); });
        // Holds the body between its two calls until Suspend has taken effect, so the second
        // Synchronize is the first hand-over it meets while suspended.
        suspendedNowDone.wait();
        t.Synchronize([&] { steps.push_back(2); });
    });
    thread.Start();
    EventLoop().ServeHandOversUntil([&] { return !steps.empty(); });
    thread.Suspend();
    EXPECT_TRUE(thread.Suspended());
    suspendedNow.set_value();
    for (int i = 0; i < 5; ++i) {
        Sleep(2);
        EventLoop().ProcessMessages();
    }
    EXPECT_EQ(steps, std::vector<int>{1});
    thread.Resume();
    thread.WaitFor();
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
}

TEST_F(ThreadTest, CreatingARunningThreadOutsideTheMainThreadIsRefused)
{
    std::promise<bool> refused;
    std::thread([&] {
        try {
            // The exception leaves the base constructor, so ~TTestThread does not run for this
            // object.
            TTestThread thread(false, [](TTestThread&) {});
            refused.set_value(false);
        } catch (const EThread&) {
            refused.set_value(true);
        }
    }).join();
    EXPECT_TRUE(refused.get_future().get());
}

// The nice value of thread Tid (0: the calling one).
int NiceOf(id_t Tid)
{
    // -1 is a valid nice value as well as the error result, so only errno can tell them apart.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, Tid);
    EXPECT_EQ(errno, 0);
    return nice;
}

TEST_F(ThreadTest, PriorityIsANiceValueAppliedAtTheStartAndAtOnceOnARunningThread)
{
    const int base = NiceOf(0);
    // 100 lies outside the nice range of -20 to 19 and so means that the body has not stored its
    // value yet.
    std::atomic<int> atStart = 100;
    std::promise<void> release;
    TTestThread thread(true, [&](TTestThread&) {
        atStart = NiceOf(0);
        release.get_future().wait();
    });
    thread.SetPriority(tpLower);
    thread.Start();
    while (atStart == 100) Sleep(1);
    // tpLower adds 5 to the creator's value, up to 19: from 0 it gives 5, from 17 it gives 19.
    EXPECT_EQ(atStart, std::min(base + 5, 19));
    thread.SetPriority(tpIdle);  // lowering is always allowed
    EXPECT_EQ(NiceOf(static_cast<id_t>(thread.ThreadID())), 19);
    EXPECT_EQ(thread.PriorityError(), 0);
    // Raising needs privileges: with them the value is taken, without them the thread keeps what it may.
    thread.SetPriority(tpTimeCritical);
    const int raised = NiceOf(static_cast<id_t>(thread.ThreadID()));
    if (thread.PriorityError() == 0) {
        EXPECT_EQ(raised, std::max(base - 20, -20));
    } else {
        EXPECT_GE(raised, std::max(base - 20, -20));
        EXPECT_LE(raised, 19);
    }
    // Priority returns what was asked for, even if the system refused it; PriorityError tells the
    // difference.
    EXPECT_EQ(thread.Priority(), tpTimeCritical);
    release.set_value();
    thread.WaitFor();
    EXPECT_EQ(NiceOf(0), base) << "the caller keeps its own";
}

}  // namespace
