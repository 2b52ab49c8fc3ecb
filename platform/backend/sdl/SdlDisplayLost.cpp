/*
 * Two Xlib handlers leave what they learn in shared state that is read later: an atomic flag for
 * the lost connection, and a fixed array of protocol errors under a mutex. WatchForDisplayLoss has
 * to run after SDL's video driver is up, since without a current driver it installs nothing.
 */
#include "platform/backend/sdl/SdlDisplayLost.h"

#include "platform/ui/Backend.h"
#include "platform/ui/EventLoop.h"

// Last: Xlib defines names such as None and Status as macros.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace {

// Errors beyond this many between two dispatches are dropped.
constexpr size_t KeptErrors = 64;

std::atomic<bool> lost{false};

// Nothing to destroy at exit: an error may come while the program ends.
std::mutex errorsMutex;
std::array<TXProtocolError, KeptErrors> errors;
size_t errorCount = 0;

int ConnectionLost(Display*)
{
    // Set before the call, so that code run by DisplayLost already sees the loss.
    lost = true;
    DisplayLost();
}

int ProtocolError(Display*, XErrorEvent* Event)
{
    {
        std::lock_guard lock(errorsMutex);
        if (errorCount < KeptErrors)
            errors[errorCount++] = {Event->error_code, Event->request_code, Event->minor_code, Event->resourceid};
    }
    EventLoop().Wake();
    return 0;
}

}  // namespace

bool DisplayLossSeen()
{
    return lost;
}

void WatchForDisplayLoss()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0) return;
    XSetIOErrorHandler(ConnectionLost);
    XSetErrorHandler(ProtocolError);
}

std::vector<TXProtocolError> TakeProtocolErrors()
{
    std::lock_guard lock(errorsMutex);
    // The first errorCount entries are copied and the count goes back to 0 under one lock: with 3
    // kept, 3 are returned and the next error goes to index 0.
    return {errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(std::exchange(errorCount, 0))};
}

bool WindowGone(const TXProtocolError& Error, SDL_Window* Window)
{
    if (Error.Code != BadWindow && Error.Code != BadDrawable) return false;
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the version is filled in first.
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(Window, &info) && info.subsystem == SDL_SYSWM_X11 &&
           info.info.x11.window == Error.Resource;
}

void ReportProtocolError(const TXProtocolError& Error)
{
    std::fprintf(stderr, "X protocol error %d on request %d.%d, resource 0x%lx\n", Error.Code, Error.Request,
                 Error.Minor, Error.Resource);
}
