/*
 * Advances a test clock in ticks of 16 ms and checks which messages registered controls receive,
 * when, and with what value. An entry's interval is a blink code, the one-second code, a number of
 * milliseconds, or 0 for each tick. Each probe records the time, counter and value of its
 * messages, and the tests compare these records with the registered interval.
 */
#include "tests/instruments/InstrumentsTest.h"

#include <stdexcept>

namespace {

class TickDispatch : public InstrumentsTest {
protected:
    TTickProbe* NewProbe()
    {
        probes_.push_back(std::make_unique<TTickProbe>(nullptr));
        return probes_.back().get();
    }
    // Owns the probes, so the raw pointers handed out by NewProbe stay valid until the test ends,
    // even when the vector grows.
    std::vector<std::unique_ptr<TTickProbe>> probes_;
};

TEST_F(TickDispatch, BlinkEntriesHearOnlyOfPhaseChanges)
{
    for (Int64 code = TickBlinkFirst; code <= TickBlinkLast; ++code) {
        SCOPED_TRACE(code);
        TTickProbe probe(nullptr);
        SetTickCounter(0);
        RegisterTick(&probe, code);
        // The phase is bit number code of the counter, so it changes every 1 << code ticks and
        // this run covers four changes. A code of 3 would take 32 ticks, with messages at counters
        // 8, 16, 24 and 32 and values 1, 0, 1, 0.
        const int ticks = 4 << code;
        Tick(ticks);
        ASSERT_EQ(probe.Ticks.size(), static_cast<size_t>(ticks >> code));
        for (const auto& t : probe.Ticks) EXPECT_EQ(t.Value, static_cast<LPARAM>((t.Counter >> code) & 1));
        EXPECT_EQ(probe.Ticks[0].Value, 1) << "the first change turns the phase on";
    }
}

TEST_F(TickDispatch, OneSecondEntryGetsOneMessagePerSecondAndWorksOffABacklogOnePerTick)
{
    TTickProbe* probe = NewProbe();
    RegisterTick(probe, TickOneSecond);
    Tick(250);  // 4000 ms
    ASSERT_EQ(probe->Ticks.size(), 4u);
    for (size_t i = 1; i < probe->Ticks.size(); ++i) {
        // A message can go out only on a tick, so the distance may differ from a second by up to
        // one tick.
        EXPECT_NEAR(static_cast<double>(probe->Ticks[i].At - probe->Ticks[i - 1].At), 1000.0, 16.0);
        EXPECT_EQ(probe->Ticks[i].Value, 0);
    }

    probe->Ticks.clear();
    // Five seconds pass without a tick, which leaves five messages due. Each following tick may
    // deliver one of them.
    clock_.Advance(5000);
    for (int i = 0; i < 5; ++i) {
        Tick();
        EXPECT_EQ(probe->Ticks.size(), static_cast<size_t>(i + 1)) << "tick " << i;
    }
    Tick();
    EXPECT_EQ(probe->Ticks.size(), 5u) << "caught up";
}

TEST_F(TickDispatch, IntervalEntriesKeepTheirCadenceUnlessMoreThanASecondLate)
{
    TTickProbe* probe = NewProbe();
    const UInt64 start = Now();
    RegisterTick(probe, 100);
    // Messages are due after 100, 200, 300 and 400 ms, and the first ticks at or after those times
    // come at 112, 208, 304 and 400. The values are therefore 12, 8, 4 and 0.
    Tick(25);  // 400 ms
    ASSERT_EQ(probe->Ticks.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const UInt64 due = start + 100 * (i + 1);
        EXPECT_GE(probe->Ticks[i].At, due);
        EXPECT_EQ(probe->Ticks[i].Value, static_cast<LPARAM>(probe->Ticks[i].At - due)) << "lateness of " << i;
    }

    struct TCase {
        UInt64 Stall;
        LPARAM Lateness;
        bool NextTickDue;  // the next tick 16 ms later
    };
    // After 900 ms the message is 800 late and the cadence holds: the next was due at 200, so the
    // following tick delivers it. After 1500 ms the delay exceeds a second, so the cadence starts
    // afresh with lateness 0 and the next tick brings nothing.
    for (const TCase& c : {TCase{900, 800, true}, TCase{1500, 0, false}}) {
        SCOPED_TRACE(c.Stall);
        probe->Ticks.clear();
        RegisterTick(probe, 100);
        // Tick adds the last 16 ms itself, so the message goes out exactly Stall ms after
        // registering.
        clock_.Advance(c.Stall - 16);
        Tick();
        ASSERT_EQ(probe->Ticks.size(), 1u);
        EXPECT_EQ(probe->Ticks[0].Value, c.Lateness);
        Tick();
        EXPECT_EQ(probe->Ticks.size(), c.NextTickDue ? 2u : 1u);
    }
}

TEST_F(TickDispatch, TheCounterWrapsToZero)
{
    TTickProbe* probe = NewProbe();
    RegisterTick(probe, 0);
    SetTickCounter(0xFFFFFFFEu);
    Tick(2);
    ASSERT_EQ(probe->Ticks.size(), 2u);
    EXPECT_EQ(probe->Ticks[0].Counter, 0xFFFFFFFFu);
    EXPECT_EQ(probe->Ticks[1].Counter, 0u);
}

TEST_F(TickDispatch, RegisteringTwiceLeavesOneEntryWithTheLaterInterval)
{
    TTickProbe* probe = NewProbe();
    RegisterTick(probe, TickOneSecond);
    RegisterTick(probe, 50);
    EXPECT_EQ(TickEntryCount(), 1);
    Tick(10);
    // Ten ticks make 160 ms, enough for the messages due at 50, 100 and 150.
    EXPECT_EQ(probe->Ticks.size(), 3u) << "every 50 ms, not once a second";

    UnregisterTick(NewProbe());
    EXPECT_EQ(TickEntryCount(), 1) << "a control without an entry changes nothing";
    RegisterTick(nullptr, 50);
    EXPECT_EQ(TickEntryCount(), 1);
}

TEST_F(TickDispatch, ControlsMayUnregisterDuringThePassAndFailuresStayWithTheirControl)
{
    TTickProbe* first = NewProbe();
    TTickProbe* second = NewProbe();
    TTickProbe* third = NewProbe();
    TTickProbe* fourth = NewProbe();
    for (TTickProbe* p : {first, second, third, fourth}) RegisterTick(p, 0);
    first->OnTick = [] { throw std::runtime_error("broken control"); };
    // Removes itself and a later entry while the dispatcher is still walking the list, so third
    // must not be called in this very pass.
    second->OnTick = [&] {
        UnregisterTick(third);
        UnregisterTick(second);
    };
    Tick();
    EXPECT_EQ(TickEntryCount(), 2);
    Tick(2);
    EXPECT_EQ(first->Ticks.size(), 3u) << "its failure does not unregister it";
    EXPECT_EQ(second->Ticks.size(), 1u);
    EXPECT_TRUE(third->Ticks.empty());
    EXPECT_GE(fourth->Ticks.size(), 2u) << "one tick may be missed while the list shifts";
}

}  // namespace
