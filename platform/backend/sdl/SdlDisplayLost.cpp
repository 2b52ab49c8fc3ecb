#include "platform/backend/sdl/SdlDisplayLost.h"

#include "platform/ui/Backend.h"

// Last: Xlib defines names such as None and Status as macros.
#include <SDL.h>
#include <X11/Xlib.h>

#include <atomic>

namespace {

std::atomic<bool> lost{false};

int ConnectionLost(Display*)
{
    lost = true;
    DisplayLost();
}

}  // namespace

bool DisplayLossSeen()
{
    return lost;
}

void WatchForDisplayLoss()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "x11") == 0) XSetIOErrorHandler(ConnectionLost);
}
