/*
 * Swaps the clock that Clock() returns and restores the earlier one at destruction, so nested
 * overrides must end in reverse order.
 */
#include "tests/support/FakeClock.h"

TClockOverride::TClockOverride(TClock& clock) : previous_(Clock())
{
    SetClock(&clock);
}

TClockOverride::~TClockOverride()
{
    SetClock(&previous_);
}
