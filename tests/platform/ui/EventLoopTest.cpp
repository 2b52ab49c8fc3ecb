/*
 * Exercises the event loop on its own, without windows: posted and sent messages, timers,
 * exceptions, watched descriptors, input sources, calls handed over from other threads, and values
 * stored per handle. Two recorders are registered as targets and note each message they get. A
 * manual clock replaces the real one, so timers come due when a test advances it and then pumps.
 * Messages, timers and handed-over calls are served when the owner thread pumps the loop, whereas
 * a message sent by the owner thread is delivered at once. Exceptions that reach the loop's
 * handler end up in a list that the tests compare.
 */
#include "platform/ui/EventLoop.h"

#include "platform/ui/Thread.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Records what it receives; OnMessage runs inside WndProc.
struct TRecorder final : IMessageTarget {
    std::vector<TMessage> Received;
    std::function<void(TMessage&)> OnMessage;

    void WndProc(TMessage& Message) override
    {
        // Stored before the hook runs, so a message is on record even if its handler throws, and
        // the copy does not show a result the handler sets.
        Received.push_back(Message);
        if (OnMessage) OnMessage(Message);
    }

    std::vector<UINT> Numbers() const
    {
        std::vector<UINT> numbers;
        for (const TMessage& m : Received) numbers.push_back(m.Msg);
        return numbers;
    }
};

// A pipe that does not block, so reading an empty one returns at once. Each end is -1 once closed,
// which lets a test close an end early without the destructor closing the same number again.
struct TPipe {
    int Read = -1;
    int Write = -1;
    TPipe()
    {
        int fds[2];
        EXPECT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
        Read = fds[0];
        Write = fds[1];
    }
    ~TPipe()
    {
        CloseRead();
        CloseWrite();
    }
    void CloseRead()
    {
        if (Read >= 0) close(Read);
        Read = -1;
    }
    void CloseWrite()
    {
        if (Write >= 0) close(Write);
        Write = -1;
    }
    void Put() const { ASSERT_EQ(write(Write, "x", 1), 1); }
    void Take() const
    {
        char c;
        [[maybe_unused]] auto n = read(Read, &c, 1);
    }
};

// Members are built in this order: the clock is replaced before the loop exists, and the recorders
// exist before they are registered. The loop belongs to the thread that runs the test.
class EventLoopTest : public ::testing::Test {
protected:
    TManualClock clock;
    TClockOverride clockOverride{clock};
    TEventLoop loop{GetCurrentThreadId()};
    TRecorder a, b;
    HWND ha = loop.RegisterTarget(&a);
    HWND hb = loop.RegisterTarget(&b);
    std::vector<AnsiString> reported;

    void SetUp() override
    {
        loop.OnException = TLoopExceptionEvent::Bind([this](std::exception_ptr e) {
            try {
                // Rethrowing is the way to get at the object behind an exception_ptr; its text is
                // what the tests compare.
                std::rethrow_exception(e);
            } catch (const std::exception& error) {
                reported.push_back(error.what());
            }
        });
    }
};

TEST_F(EventLoopTest, PostedMessagesArriveInPostingOrder)
{
    std::vector<std::pair<HWND, UINT>> order;
    a.OnMessage = [&](TMessage& m) { order.emplace_back(ha, m.Msg); };
    b.OnMessage = [&](TMessage& m) {
        order.emplace_back(hb, m.Msg);
        if (m.Msg == 2) loop.PostMessage(ha, 5, 0, 0);  // posted while dispatching: served in the same call
    };
    loop.PostMessage(ha, 1, 10, 20);
    loop.PostMessage(hb, 2, 0, 0);
    loop.PostMessage(ha, 3, 0, 0);
    // Joined before pumping, so message 4 is certain to be queued ahead of message 5, which is
    // posted during the dispatch of message 2.
    std::thread([&] { loop.PostMessage(hb, 4, 0, 0); }).join();

    loop.ProcessMessages();

    const std::vector<std::pair<HWND, UINT>> expected{{ha, 1}, {hb, 2}, {ha, 3}, {hb, 4}, {ha, 5}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(a.Received[0].WParam, 10u);
    EXPECT_EQ(a.Received[0].LParam, 20);
}

TEST_F(EventLoopTest, MessageForTargetThatIsGoneIsDropped)
{
    auto gone = std::make_unique<TRecorder>();
    const HWND handle = loop.RegisterTarget(gone.get());
    loop.PostMessage(handle, 1, 0, 0);
    loop.PostMessage(ha, 2, 0, 0);
    // The target goes while its message is queued, so the loop has to look the handle up at
    // dispatch and not keep a pointer from posting time.
    loop.UnregisterTarget(handle);
    gone.reset();

    // Unregistered while its message is still queued, by the handler of an earlier message.
    a.OnMessage = [&](TMessage&) { loop.UnregisterTarget(hb); };
    loop.PostMessage(hb, 3, 0, 0);
    loop.PostMessage(999999, 4, 0, 0);  // never registered

    loop.ProcessMessages();

    EXPECT_EQ(a.Numbers(), std::vector<UINT>{2});
    EXPECT_TRUE(b.Received.empty());
    // Handle 0 is refused when posting, before anything is queued.
    EXPECT_FALSE(loop.PostMessage(0, 5, 0, 0));
    EXPECT_EQ(loop.FindTarget(handle), nullptr);
}

TEST_F(EventLoopTest, SendMessageDeliversAtOnceAndReturnsTheResult)
{
    a.OnMessage = [](TMessage& m) { m.Result = static_cast<LRESULT>(m.WParam) * 2; };
    // No pump is needed on the owner thread: 21 goes in and the handler's 42 comes straight back.
    EXPECT_EQ(loop.SendMessage(ha, WM_USER, 21, 0), 42);
    EXPECT_EQ(loop.SendMessage(999999, WM_USER, 21, 0), 0);

    // From another thread the call is handed over to the owner thread.
    TThreadID ranOn = 0;
    a.OnMessage = [&](TMessage& m) {
        ranOn = GetCurrentThreadId();
        m.Result = 7;
    };
    LRESULT result = 0;
    bool done = false;
    std::thread sender([&] {
        result = loop.SendMessage(ha, WM_USER, 0, 0);
        // Handing the flag over to the loop means that just the owner thread touches it, and that
        // the waiting loop wakes to test its condition. The result is read after the join.
        loop.Queue([&] { done = true; });
    });
    loop.Run([&] { return done; });
    sender.join();
    EXPECT_EQ(result, 7);
    EXPECT_EQ(ranOn, GetCurrentThreadId());
}

TEST_F(EventLoopTest, TimerFiresOnceItsTimeHasCome)
{
    ASSERT_TRUE(loop.SetTimer(ha, 7, 150));
    // One millisecond short of the interval of 150.
    clock.Advance(149);
    loop.ProcessMessages();
    EXPECT_TRUE(a.Received.empty());

    clock.Advance(1);
    loop.ProcessMessages();
    ASSERT_EQ(a.Numbers(), std::vector<UINT>{WM_TIMER});
    EXPECT_EQ(a.Received[0].WParam, 7u);

    loop.ProcessMessages();  // not due again yet
    EXPECT_EQ(a.Received.size(), 1u);
}

TEST_F(EventLoopTest, MissedTicksCoalesceIntoOne)
{
    loop.SetTimer(ha, 1, 100);
    // Ten intervals pass without a pump, yet one tick is delivered.
    clock.Advance(1000);
    loop.ProcessMessages();
    EXPECT_EQ(a.Received.size(), 1u);

    // The next tick counts from the one that fired.
    clock.Advance(99);
    // The tick fired at 1000, so the next is due at 1100: none at 1099, one at 1100.
    loop.ProcessMessages();
    EXPECT_EQ(a.Received.size(), 1u);
    clock.Advance(1);
    loop.ProcessMessages();
    EXPECT_EQ(a.Received.size(), 2u);
}

TEST_F(EventLoopTest, TimerFiresFromANestedPumpButOncePerPump)
{
    loop.SetTimer(hb, 1, 50);
    int nestedTicks = 0;
    // The handler moves the clock to 50 and pumps from inside the dispatch, so the timer fires in
    // the nested call. The timer's handler then moves it to 110, past the next due time of 100,
    // and still neither the nested nor the outer pump fires it again.
    a.OnMessage = [&](TMessage&) {
        clock.Advance(50);
        loop.ProcessMessages();
        nestedTicks = static_cast<int>(b.Received.size());
    };
    // A handler that is slower than its timer does not make one pump fire it again and again.
    b.OnMessage = [&](TMessage&) { clock.Advance(60); };

    loop.PostMessage(ha, WM_USER, 0, 0);
    loop.ProcessMessages();

    EXPECT_EQ(nestedTicks, 1);
    EXPECT_EQ(b.Received.size(), 1u);
}

TEST_F(EventLoopTest, KillingRestartingAndUnregisteringTimers)
{
    loop.SetTimer(ha, 1, 100);
    loop.SetTimer(ha, 2, 100);
    loop.SetTimer(hb, 1, 100);
    EXPECT_TRUE(loop.KillTimer(ha, 2));
    EXPECT_FALSE(loop.KillTimer(ha, 2));
    loop.UnregisterTarget(hb);
    // Of the three timers one was killed and one went with its target, without a call to kill it.
    EXPECT_EQ(loop.TimerCount(), 1u);

    clock.Advance(60);
    // Set again at 60, the timer is due at 160. At 120 nothing may fire, though the first setting
    // would have been due at 100; the last advance reaches 160.
    loop.SetTimer(ha, 1, 100);  // restarts from now
    clock.Advance(60);
    loop.ProcessMessages();
    EXPECT_TRUE(a.Received.empty());
    clock.Advance(40);
    loop.ProcessMessages();
    EXPECT_EQ(a.Received.size(), 1u);
    EXPECT_TRUE(b.Received.empty());
    EXPECT_FALSE(loop.SetTimer(hb, 1, 100));
}

TEST_F(EventLoopTest, TimerPoolExhaustionRaisesOutOfResources)
{
    // Ids 0 to MaxTimers - 1 on one target take up the whole pool, which is shared by the targets
    // of the loop.
    for (UINT_PTR id = 0; id < TEventLoop::MaxTimers; ++id) ASSERT_TRUE(loop.SetTimer(ha, id, 100));
    EXPECT_TRUE(loop.SetTimer(ha, 0, 200));  // an existing timer can still be changed
    try {
        loop.SetTimer(hb, 0, 100);
        FAIL() << "no exception";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Nicht genügend Timer verfügbar");
    }
    loop.KillTimer(ha, 5);
    // Killing one timer frees a place that another target can use.
    EXPECT_TRUE(loop.SetTimer(hb, 0, 100));
}

TEST_F(EventLoopTest, ExceptionInAHandlerReachesTheHandlerAndTheLoopGoesOn)
{
    struct TCase {
        std::function<void()> Throw;
        std::vector<AnsiString> Reported;
    };
    // The first two errors reach the handler with their text. EAbort ends the message without a
    // report.
    const std::vector<TCase> cases{
        {[] { throw EConvertError("bad number"); }, {"bad number"}},
        {[] { throw std::runtime_error("plain"); }, {"plain"}},
        {[] { throw EAbort("silent"); }, {}},
    };
    for (const TCase& c : cases) {
        reported.clear();
        a.Received.clear();
        a.OnMessage = [&](TMessage& m) {
            // Message 1 throws and message 2 must still be delivered, which shows that the loop
            // goes on after each kind of error.
            if (m.Msg == 1) c.Throw();
        };
        loop.PostMessage(ha, 1, 0, 0);
        loop.PostMessage(ha, 2, 0, 0);
        loop.ProcessMessages();
        EXPECT_EQ(reported, c.Reported);
        EXPECT_EQ(a.Numbers(), (std::vector<UINT>{1, 2}));
    }
}

TEST_F(EventLoopTest, FailingExceptionHandlerDoesNotStopTheLoop)
{
    // Replaces the handler from SetUp with one that throws itself. The loop then has nobody left
    // to tell, so the text goes to the error stream.
    loop.OnException = TLoopExceptionEvent::Bind([](std::exception_ptr) { throw std::logic_error("handler"); });
    a.OnMessage = [](TMessage& m) {
        if (m.Msg == 1) throw Exception("first");
    };
    loop.PostMessage(ha, 1, 0, 0);
    loop.PostMessage(ha, 2, 0, 0);
    testing::internal::CaptureStderr();
    loop.ProcessMessages();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("handler"), std::string::npos);
    EXPECT_EQ(a.Numbers(), (std::vector<UINT>{1, 2}));
}

TEST_F(EventLoopTest, WatchedDescriptorsReportReadableWritableAndHangUp)
{
    TPipe pipe;
    int readable = 0, writable = 0;
    // The handler takes the byte out; left in the pipe it would keep the descriptor readable and
    // be reported again on the next pump.
    loop.WatchDescriptor(pipe.Read, TDescriptorEvent::Bind([&](int fd) {
                             ++readable;
                             pipe.Take();
                         }),
                         nullptr);
    loop.WatchDescriptor(pipe.Write, nullptr, TDescriptorEvent::Bind([&](int) { ++writable; }));

    loop.ProcessMessages();
    EXPECT_EQ(readable, 0);
    EXPECT_EQ(writable, 1);  // once per pump, though it stays writable

    // Stops the writable reports, so the count stays at 1 while the other end is tested.
    loop.UnwatchDescriptor(pipe.Write);
    pipe.Put();
    loop.ProcessMessages();
    EXPECT_EQ(readable, 1);
    EXPECT_EQ(writable, 1);

    pipe.CloseWrite();  // hang-up counts as readable
    loop.ProcessMessages();
    EXPECT_EQ(readable, 2);

    loop.UnwatchDescriptor(pipe.Read);
    loop.ProcessMessages();
    EXPECT_EQ(readable, 2);
}

TEST_F(EventLoopTest, DescriptorClosedWithoutUnwatchingIsDropped)
{
    TPipe pipe;
    int calls = 0;
    loop.WatchDescriptor(pipe.Read, TDescriptorEvent::Bind([&](int) { ++calls; }), nullptr);
    // Closed behind the loop's back while still watched. Two pumps must pass without a call for
    // the dead descriptor.
    pipe.CloseRead();
    loop.ProcessMessages();
    loop.ProcessMessages();
    EXPECT_EQ(calls, 0);
}

TEST_F(EventLoopTest, HandleMessageWaitsForAnInputSource)
{
    struct TSource : IInputSource {
        TPipe Pipe;
        int Dispatched = 0;
        int Descriptor() const override { return Pipe.Read; }
        // Returns false when nothing can be read, which tells the loop that this source has no
        // more input for now.
        bool DispatchPendingInput() override
        {
            char c;
            if (read(Pipe.Read, &c, 1) != 1) return false;
            ++Dispatched;
            return true;
        }
    } source;
    loop.AddInputSource(&source);
    loop.AddInputSource(&source);  // listed once

    int idle = 0;
    loop.OnIdle = TIdleEvent::Bind([&](bool& done) { ++idle; });
    // The delay lets HandleMessage find nothing to do, go idle once and wait; the byte then wakes
    // it through the source's descriptor.
    std::thread input([&] {
        Sleep(20);
        source.Pipe.Put();
    });
    loop.HandleMessage();
    input.join();

    EXPECT_EQ(idle, 1);
    EXPECT_EQ(source.Dispatched, 1);
    // The source is a local that dies before the fixture's loop, so the loop must not keep its
    // address.
    loop.RemoveInputSource(&source);
}

TEST_F(EventLoopTest, RunServesUntilTheConditionHoldsAndWakesForOtherThreads)
{
    int received = 0;
    a.OnMessage = [&](TMessage&) { ++received; };
    std::thread poster([&] {
        // The pauses let the loop fall asleep between posts, so each message has to wake it.
        for (int i = 0; i < 3; ++i) {
            Sleep(5);
            loop.PostMessage(ha, WM_USER, 0, 0);
        }
    });
    loop.Run([&] { return received == 3; });
    poster.join();
    EXPECT_EQ(received, 3);
}

TEST_F(EventLoopTest, SynchronizeRethrowsInTheCallingThread)
{
    AnsiString caught;
    // Atomic because the worker sets it directly while the loop's thread reads it. Changing it
    // does not wake the loop, hence the call to Wake after it.
    std::atomic<bool> done = false;
    std::thread worker([&] {
        try {
            loop.Synchronize([] { throw EConvertError("from the loop"); });
        } catch (const EConvertError& e) {
            caught = e.Message();
        }
        done = true;
        loop.Wake();
    });
    loop.ServeHandOversUntil([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(caught, "from the loop");
    // The error belongs to the thread that called Synchronize and must not reach the loop's own
    // handler as well.
    EXPECT_TRUE(reported.empty());
}

TEST_F(EventLoopTest, QueuedCallsRunInOrderAndCanBeRemovedByOwner)
{
    std::vector<int> ran;
    int owner = 0;
    loop.Queue([&] { ran.push_back(0); });  // owner thread: at once
    std::thread([&] {
        loop.Queue([&] { ran.push_back(1); });
        loop.Queue([&] { ran.push_back(2); }, &owner);
        loop.Queue([&] { ran.push_back(3); });
    }).join();
    EXPECT_EQ(ran, std::vector<int>{0});
    // Drops the call tagged with this owner, which is number 2; untagged calls keep their places.
    loop.RemoveQueuedEvents(&owner);
    loop.ProcessMessages();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 3}));
}

TEST_F(EventLoopTest, SleepDoesNotDispatch)
{
    loop.PostMessage(ha, WM_USER, 0, 0);
    loop.SetTimer(hb, 1, 10);
    clock.Advance(10);
    bool synchronized = false;
    // Queued from another thread, because on the owner thread the call would run at once and prove
    // nothing.
    std::thread worker([&] { loop.Queue([&] { synchronized = true; }); });
    worker.join();

    // A message, a due timer and a handed-over call are all waiting here, and none may run before
    // the pump below.
    Sleep(15);
    EXPECT_TRUE(a.Received.empty());
    EXPECT_TRUE(b.Received.empty());
    EXPECT_FALSE(synchronized);

    loop.ProcessMessages();
    EXPECT_EQ(a.Received.size(), 1u);
    EXPECT_EQ(b.Received.size(), 1u);
    EXPECT_TRUE(synchronized);
}

TEST_F(EventLoopTest, WindowLongValuesStayWithTheirWindow)
{
    EXPECT_EQ(loop.GetWindowLong(ha, GWL_USERDATA), 0);
    EXPECT_TRUE(loop.SetWindowLong(ha, GWL_USERDATA, -7));
    // The largest pointer-sized value shows that nothing is cut to 32 bits on a 64-bit platform.
    EXPECT_TRUE(loop.SetWindowLong(ha, 4, INTPTR_MAX));
    EXPECT_TRUE(loop.SetWindowLong(hb, GWL_USERDATA, 9));
    EXPECT_EQ(loop.GetWindowLong(ha, GWL_USERDATA), -7);
    EXPECT_EQ(loop.GetWindowLong(ha, 4), INTPTR_MAX);
    EXPECT_EQ(loop.GetWindowLong(hb, GWL_USERDATA), 9);

    const HWND unknown = hb + 100;
    EXPECT_FALSE(loop.SetWindowLong(unknown, GWL_USERDATA, 1));
    // Reading an unknown handle gives 0, the same as a value that was never set; the setter's
    // return value tells the two apart.
    EXPECT_EQ(loop.GetWindowLong(unknown, GWL_USERDATA), 0);
    loop.UnregisterTarget(ha);
    EXPECT_FALSE(loop.SetWindowLong(ha, GWL_USERDATA, 1));
    EXPECT_EQ(loop.GetWindowLong(ha, GWL_USERDATA), 0);
    EXPECT_EQ(loop.GetWindowLong(ha, 4), 0);
    EXPECT_EQ(loop.GetWindowLong(hb, GWL_USERDATA), 9);
}

TEST_F(EventLoopTest, UtilityWindowMayDeallocateItselfInItsMethod)
{
    std::vector<UINT> received;
    HWND window = 0;
    // The handle is captured by reference because it is known after AllocateHWnd returns, and the
    // method runs later than that.
    window = loop.AllocateHWnd(TWndMethod::Bind([&](TMessage& m) {
        received.push_back(m.Msg);
        if (m.Msg == 2) loop.DeallocateHWnd(window);
    }));
    loop.PostMessage(window, 1, 0, 0);
    loop.PostMessage(window, 2, 0, 0);
    loop.PostMessage(window, 3, 0, 0);
    loop.ProcessMessages();
    // Message 3 was queued before the window went, and is dropped because its handle no longer
    // leads to a target.
    EXPECT_EQ(received, (std::vector<UINT>{1, 2}));
    EXPECT_EQ(loop.FindTarget(window), nullptr);
}

}  // namespace
