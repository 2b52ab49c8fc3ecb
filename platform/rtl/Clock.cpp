/*
 * Serves tick counts from one replaceable TClock: both GetTickCount functions go through Clock(),
 * so a clock set by SetClock governs them together.
 */
#include "platform/rtl/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <ctime>

namespace {

class TSystemClock : public TClock {
public:
    UInt64 Milliseconds() const override
    {
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<UInt64>(now.tv_sec) * 1000 + static_cast<UInt64>(now.tv_nsec) / 1000000;
    }
};

TSystemClock systemClock;
std::atomic<TClock*> currentClock{&systemClock};

}  // namespace

TClock::~TClock() = default;

void TClock::Pass(UInt64 Milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}

TClock& Clock()
{
    return *currentClock.load();
}

void SetClock(TClock* clock)
{
    // The pointer is swapped atomically but not owned; nullptr puts systemClock back, so Clock()
    // has an object to return.
    currentClock.store(clock ? clock : &systemClock);
}

Cardinal GetTickCount()
{
    return static_cast<Cardinal>(GetTickCount64());
}

UInt64 GetTickCount64()
{
    return Clock().Milliseconds();
}
