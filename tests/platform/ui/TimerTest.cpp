/*
 * Drives TTimer with a clock that moves only when told to, so intervals are exact and nothing
 * really waits. Pass advances the clock and then serves the event loop, which calls the handlers
 * that are due. The shared handler records each sender in ticks, so a test can check both how
 * often and for which timer it was called.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/EventLoop.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class TimerTest : public ::testing::Test {
protected:
    TManualClock clock;
    // Built from clock, so clock must be declared before it; members are destroyed in reverse
    // order, so the override ends first.
    TClockOverride clockOverride{clock};
    std::vector<TObject*> ticks;
    TNotifyEvent countTicks = TNotifyEvent::Bind([this](TObject* sender) { ticks.push_back(sender); });

    // Lets time pass and serves the loop.
    void Pass(UInt64 ms)
    {
        clock.Advance(ms);
        EventLoop().ProcessMessages();
    }
};

TEST_F(TimerTest, TicksEveryIntervalWhileEnabledWithAHandler)
{
    // The count is compared with its earlier value, so timers that already exist do not matter.
    const size_t before = EventLoop().TimerCount();
    TTimer timer(nullptr);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_EQ(EventLoop().TimerCount(), before);  // no handler, no timer

    timer.SetOnTimer(countTicks);
    Pass(999);
    EXPECT_TRUE(ticks.empty());
    Pass(1);
    EXPECT_EQ(ticks, std::vector<TObject*>{&timer});
    Pass(1000);
    EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(TimerTest, EnabledIntervalAndHandlerDecideWhetherItRuns)
{
    TTimer timer(nullptr);
    timer.SetInterval(150);
    timer.SetOnTimer(countTicks);

    timer.SetEnabled(false);
    Pass(300);
    EXPECT_TRUE(ticks.empty());

    timer.SetEnabled(true);  // counts from now
    Pass(149);
    EXPECT_TRUE(ticks.empty());
    Pass(1);
    EXPECT_EQ(ticks.size(), 1u);

    // An interval of 0 stops the timer although it is enabled and has a handler.
    timer.SetInterval(0);
    Pass(1000);
    EXPECT_EQ(ticks.size(), 1u);

    // With a valid interval again, the missing handler alone keeps it from running.
    timer.SetInterval(50);
    timer.SetOnTimer(nullptr);
    Pass(1000);
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(TimerTest, HandlerMayFreeItsOwnTimer)
{
    auto* timer = new TTimer(nullptr);
    timer->SetInterval(100);
    timer->SetOnTimer(TNotifyEvent::Bind([&](TObject* sender) {
        ticks.push_back(sender);
        // The loop must not touch the timer after the handler returns. The delete comes last, so
        // nothing captured is used after it.
        delete timer;
    }));
    Pass(100);
    Pass(100);
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(TimerTest, ExceptionInTheHandlerGoesToTheLoopAndTheTimerKeepsRunning)
{
    int reported = 0;
    EventLoop().OnException = TLoopExceptionEvent::Bind([&](std::exception_ptr) { ++reported; });
    TTimer timer(nullptr);
    timer.SetInterval(100);
    timer.SetOnTimer(TNotifyEvent::Bind([&](TObject* sender) {
        ticks.push_back(sender);
        throw Exception("tick failed");
    }));
    Pass(100);
    Pass(100);
    // The handler refers to the local reported, so it is removed before the test returns.
    EventLoop().OnException = nullptr;
    EXPECT_EQ(ticks.size(), 2u);
    EXPECT_EQ(reported, 2);
}

TEST_F(TimerTest, NoTimerLeftRaisesOutOfResources)
{
    const HWND hog = AllocateHWnd(TWndMethod::Bind([](TMessage&) {}));
    // A new id for each call adds a timer instead of resetting an earlier one, until the loop's
    // limit is reached.
    for (UINT_PTR id = 0; EventLoop().TimerCount() < TEventLoop::MaxTimers; ++id) SetTimer(hog, id, 100);
    TTimer timer(nullptr);
    try {
        timer.SetOnTimer(countTicks);
        ADD_FAILURE() << "no exception";
    } catch (const EOutOfResources& e) {
        EXPECT_EQ(e.Message(), "Nicht genügend Timer verfügbar");
    }
    DeallocateHWnd(hog);
    // Destroying the window has freed its timers. Switching off and on makes the timer try again,
    // and the tick shows that it kept the handler despite the exception.
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    Pass(1000);
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(TimerTest, PublishedPropertiesAreSetFromTextAndOwnedTimersGoWithTheirOwner)
{
    TComponent owner(nullptr);
    // The owner deletes this timer when it goes out of scope, so the test must not.
    TObject* made = FindClass("TTimer")->CreateInstance(&owner);
    auto* timer = dynamic_cast<TTimer*>(made);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Owner(), &owner);
    EXPECT_EQ(GetPropInfo(timer, "Enabled")->Default, 1);
    EXPECT_EQ(GetPropInfo(timer, "Interval")->Default, 1000);

    SetPropValue(timer, "Interval", "150");
    SetPropValue(timer, "Enabled", "False");
    SetMethodProp(timer, "OnTimer", TMethod(countTicks));
    EXPECT_EQ(timer->Interval(), 150u);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_TRUE(timer->OnTimer() == countTicks);

    timer->SetEnabled(true);
    Pass(150);
    EXPECT_EQ(ticks, std::vector<TObject*>{timer});
}

}  // namespace
