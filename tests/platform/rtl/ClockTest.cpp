/*
 * Checks that the tick counts read whichever clock is installed: the system one by default, a
 * manual one while an override object lives. Overrides share one global setting and hand it back
 * in reverse order.
 */
#include "platform/rtl/Clock.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(Clock, SystemClockRunsForward)
{
    const UInt64 first = GetTickCount64();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const UInt64 second = GetTickCount64();
    EXPECT_GE(second - first, 19u);  // whole milliseconds of a 20 ms sleep
    EXPECT_LT(second - first, 10000u);
}

TEST(Clock, TickCountsReadTheInstalledClock)
{
    TManualClock clock(5000);
    TClockOverride use(clock);
    EXPECT_EQ(GetTickCount64(), 5000u);
    EXPECT_EQ(GetTickCount(), 5000u);
    clock.Advance(250);
    EXPECT_EQ(GetTickCount64(), 5250u);

    // 11 ms before the wrap: 0xFFFFFFF5 + 30 = 0x100000013, whose low 32 bits are 19. Unsigned
    // subtraction still gives the true distance.
    clock.Set(0xFFFFFFFFull - 10);
    const Cardinal before = GetTickCount();
    clock.Advance(30);
    EXPECT_EQ(GetTickCount64(), 0x100000013ull);
    EXPECT_EQ(GetTickCount(), 19u);  // the 32-bit count wraps
    EXPECT_EQ(static_cast<Cardinal>(GetTickCount() - before), 30u);
}

TEST(Clock, OverridesNestAndRestore)
{
    TClock* const system = &Clock();
    TManualClock outer(1), inner(2);
    {
        TClockOverride useOuter(outer);
        {
            TClockOverride useInner(inner);
            EXPECT_EQ(GetTickCount64(), 2u);
        }
        EXPECT_EQ(GetTickCount64(), 1u);
        // Null brings back the system clock, even inside an override.
        SetClock(nullptr);
        EXPECT_EQ(&Clock(), system);
    }
    EXPECT_EQ(&Clock(), system);
}
