/*
 * Drives timers with a hand-operated clock, so no test waits for real time. A TZvTimer either
 * takes a slot in the application's shared pool, which ticks in steps of 50 ms, or runs on its own
 * timer. Moving the clock alone fires nothing: the event loop has to process its messages
 * afterwards, so each step does both. The fixture covers timers that use the application; the last
 * two tests build a TZvTimerPool directly and check its rules for items, limits and events.
 */
#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvTimer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Forms.h"
#include "tests/support/ExpectRaises.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class ZvTimerPoolTest : public ::testing::Test {
protected:
    // The order of these members matters: the override refers to the clock, so the clock must be
    // built before it and destroyed after it.
    TManualClock clock;
    TClockOverride clockOverride{clock};
    std::vector<UInt64> ticks;
    // Bound to this fixture and not to a timer, so several timers can share it and their ticks
    // land in one list.
    TNotifyEvent record = TNotifyEvent::Bind([this](TObject*) { ticks.push_back(clock.Milliseconds()); });

    // Lets time pass in steps of the pool's base interval.
    void Pass(UInt64 ms)
    {
        // A single large jump would not show the ticks in between. An amount that is not a
        // multiple of 50 is rounded up to the next step.
        for (UInt64 t = 0; t < ms; t += 50) {
            clock.Advance(50);
            EventLoop().ProcessMessages();
        }
    }
    std::vector<UInt64> Gaps() const
    {
        // The distance from the timer's start to its first tick is left out; only the spacing
        // between ticks is returned. With fewer than two ticks the list is empty.
        std::vector<UInt64> gaps;
        for (size_t i = 1; i < ticks.size(); ++i) gaps.push_back(ticks[i] - ticks[i - 1]);
        return gaps;
    }
};

}  // namespace

TEST_F(ZvTimerPoolTest, GlobalIntervalsRoundUpToTheBase)
{
    for (Word interval : {Word{120}, Word{100}}) {
        ticks.clear();
        // The second argument asks for a slot in the pool, the third starts the timer. The timer
        // dies at the end of each round, so the next interval begins without it.
        TZvTimer timer(interval, true, true, record);
        Pass(1200);
        // The pool can only call on its own ticks: 120 rounds up to 3 * 50 = 150, while 100 is
        // already a multiple.
        const UInt64 expected = interval == 120 ? 150 : 100;
        // Guards the loop below, which would pass without checking anything if there were no gaps.
        ASSERT_GE(ticks.size(), 3u) << interval;
        for (UInt64 gap : Gaps()) EXPECT_EQ(gap, expected) << interval;
    }
}

TEST_F(ZvTimerPoolTest, IntervalChangeOfARunningPoolTimer)
{
    TZvTimer timer(100, true, true, record);
    // Rounding applies when the timer joins the pool; on a running item an interval that does not
    // fit is passed over.
    timer.SetInterval(120);  // not a multiple of the base: the item keeps 100
    EXPECT_EQ(ZvApplication()->GetTimerItem(timer.Identifier())->Interval(), 100);
    timer.SetInterval(200);
    EXPECT_EQ(ZvApplication()->GetTimerItem(timer.Identifier())->Interval(), 200);
    timer.SetEnabled(false);
    Pass(600);
    EXPECT_TRUE(ticks.empty());
    timer.SetEnabled(true);
    // 600 / 200 = 3 ticks, which also shows that the interval of 200 outlived the switching off.
    Pass(600);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(ZvTimerPoolTest, OwnTimerTicksWithoutThePool)
{
    // Identifier 0 means that no pool slot is taken.
    TZvTimer timer(120, false, true, record);
    EXPECT_EQ(timer.Identifier(), 0);
    // One step of exactly 120 ms is enough. A pool timer would have been rounded up to 150 and
    // would not tick yet.
    clock.Advance(120);
    EventLoop().ProcessMessages();
    EXPECT_EQ(ticks.size(), 1u);
}

TEST_F(ZvTimerPoolTest, TheTwoHundredFiftyFirstTimerRaises)
{
    std::vector<std::unique_ptr<TZvTimer>> timers;
    // Created disabled: a timer holds its slot whether it runs or not.
    for (int i = 0; i < TZvApplication::TimerSlots; ++i)
        timers.push_back(std::make_unique<TZvTimer>(50, true, false, record));
    // Identifiers run from 0xFD01 to 0xFDFA, which is 250 slots, so the next timer has none left.
    EXPECT_EQ(timers.front()->Identifier(), 0xFD01);
    EXPECT_EQ(timers.back()->Identifier(), 0xFDFA);
    ExpectRaises<EOutOfResources>([&] { TZvTimer extra(50, true, false, record); }, "Nicht genügend Timer verfügbar");
    timers.pop_back();
    TZvTimer again(50, true, false, record);  // the freed slot is taken again
    EXPECT_EQ(again.Identifier(), 0xFDFA);
}

TEST_F(ZvTimerPoolTest, ARaisingTickReachesTheHandlerAndThePoolGoesOn)
{
    std::vector<AnsiString> errors;
    // The handler is application-wide and the new one refers to a local list, so the saved one has
    // to return before this test ends.
    const TExceptionEvent saved = Application->OnException;
    Application->OnException = TExceptionEvent::Bind([&](TObject*, Exception* e) { errors.push_back(e->Message()); });
    TZvTimer failing(50, true, true, TNotifyEvent::Bind([](TObject*) { throw Exception("tick failed"); }));
    TZvTimer counting(100, true, true, record);
    Pass(400);
    Application->OnException = saved;
    // In 400 ms the failing timer is due 400 / 50 = 8 times and the counting one 400 / 100 = 4
    // times. The exception therefore neither switches its own timer off nor keeps the other from
    // its turn.
    EXPECT_EQ(errors, std::vector<AnsiString>(8, "tick failed"));
    EXPECT_EQ(ticks.size(), 4u);
}

TEST(ZvTimerPool, ItemRules)
{
    TZvTimerPool pool(nullptr);
    EXPECT_EQ(pool.MinInterval(), 1000);
    pool.SetMinInterval(50);  // only while loading
    EXPECT_EQ(pool.MinInterval(), 1000);
    // An interval must be a whole multiple of the minimum: 1500 is not one of 1000, and 500 lies
    // below it.
    ExpectRaises<EInvalidOperation>([&] { pool.AddItem(1, 1500, TNotifyEvent(), nullptr); },
                                    "Interval not compatible with MinInterval property!");
    EXPECT_THROW(pool.AddItem(1, 500, TNotifyEvent(), nullptr), EInvalidOperation);
    // The result is the item's index, not its identifier. Index 0 also shows that the two refused
    // calls left nothing behind. An identifier can be used only once.
    EXPECT_EQ(pool.AddItem(7, 2000, TNotifyEvent(), nullptr), 0);
    EXPECT_THROW(pool.AddItem(7, 1000, TNotifyEvent(), nullptr), EInvalidOperation);
    EXPECT_TRUE(pool.Active());
    TZvTimerItem* item = pool.ItemByIdent(7);
    // The item counts pool ticks: 2000 / 1000 = 2 of them per call.
    EXPECT_EQ(item->TicksPerCall(), 2);
    // An interval of 0 is not refused but raised to the pool's minimum.
    item->SetInterval(0);
    EXPECT_EQ(item->Interval(), 1000);
    item->SetCallLimit(0);
    item->SetEnabled(false);
    item->SetEnabled(true);  // a limit of 0 keeps it off
    EXPECT_FALSE(item->Enabled());
    EXPECT_EQ(pool.GetActiveTimers(), 0);
    EXPECT_EQ(pool.IndexOfIdent(8), -1);
    // With its last item gone the pool stops by itself.
    pool.RemoveItem(7);
    EXPECT_FALSE(pool.Active());
    EXPECT_THROW(TZvTimerItem(nullptr, 1), EInvalidOperation);
}

TEST(ZvTimerPool, CallLimitAndPoolEvent)
{
    // The override is in place before the pool exists, so the pool's timing runs on the manual
    // clock from the start.
    TManualClock clock;
    TClockOverride clockOverride{clock};
    TZvTimerPool pool(nullptr);
    std::vector<Integer> calls;
    pool.OnTimer = TZvTimerPoolEvent::Bind([&](TObject*, Word id, Integer count) { calls.push_back(count); });
    pool.AddItem(3, 1000, TNotifyEvent(), nullptr);
    // After the second call the item switches itself off, so the two remaining seconds bring
    // nothing. The item has no handler of its own; the calls arrive through the pool's event with
    // a count starting at 1.
    pool.ItemByIdent(3)->SetCallLimit(2);
    for (int i = 0; i < 4; ++i) {
        clock.Advance(1000);
        EventLoop().ProcessMessages();
    }
    EXPECT_EQ(calls, (std::vector<Integer>{1, 2}));
    EXPECT_FALSE(pool.ItemByIdent(3)->Enabled());
}
