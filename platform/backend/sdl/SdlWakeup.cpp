#include "platform/backend/sdl/SdlWakeup.h"

#include "platform/ui/EventLoop.h"

// After the program's own headers: Xlib defines names such as None and Status as macros.
#include <SDL_syswm.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace {

// The timer's period where there is no display connection to wait on.
constexpr long TimerPeriodNanoseconds = 10'000'000;

// Set while this thread fetches SDL's input itself: the events are taken right after, no wake is needed.
thread_local bool pumping = false;

int DisplayConnection(SDL_Window* Window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    return ConnectionNumber(info.info.x11.display);
}

int PeriodicTimer()
{
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) return -1;
    const itimerspec period{{0, TimerPeriodNanoseconds}, {0, TimerPeriodNanoseconds}};
    timerfd_settime(fd, 0, &period, nullptr);
    return fd;
}

}  // namespace

TSdlWakeup::TSdlWakeup()
{
    SDL_AddEventWatch(&TSdlWakeup::Watch, this);
}

TSdlWakeup::~TSdlWakeup()
{
    SDL_DelEventWatch(&TSdlWakeup::Watch, this);
    if (timer_) close(descriptor_);
}

void TSdlWakeup::WindowCreated(SDL_Window* Window)
{
    if (descriptor_ >= 0) return;
    descriptor_ = DisplayConnection(Window);
    if (descriptor_ >= 0) return;
    descriptor_ = PeriodicTimer();
    timer_ = descriptor_ >= 0;
}

void TSdlWakeup::PrepareWait() const
{
    SDL_PumpEvents();
}

void TSdlWakeup::Pump()
{
    if (timer_) {
        uint64_t expirations;
        while (read(descriptor_, &expirations, sizeof expirations) > 0) {
        }
    }
    pumping = true;
    SDL_PumpEvents();
    pumping = false;
}

int TSdlWakeup::Watch(void* Self, SDL_Event* Event)
{
    if (!pumping) EventLoop().Wake();
    return 0;
}
