#pragma once
// Millisecond clocks: the monotonic system clock, or one that a test puts in its place.

#include "platform/rtl/Types.h"

class TClock {
public:
    virtual ~TClock();
    // Milliseconds since an arbitrary start; never goes back.
    virtual UInt64 Milliseconds() const = 0;
    // Lets the time pass: the system clock sleeps, a test's clock moves on.
    virtual void Pass(UInt64 Milliseconds);
};

// The clock in use: the monotonic system clock unless SetClock installed another.
TClock& Clock();
// Installs a clock, which the caller keeps alive while it is installed; nullptr restores the system clock.
void SetClock(TClock* clock);

// The milliseconds of Clock(); the 32-bit count wraps to 0 after 49.7 days.
Cardinal GetTickCount();
UInt64 GetTickCount64();
