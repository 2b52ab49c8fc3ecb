#include "platform/backend/sdl/SdlStacking.h"

// Last: Xlib defines names such as None and Status as macros.
#include <SDL_syswm.h>

namespace {

bool X11Info(SDL_Window* Window, SDL_SysWMinfo& Info)
{
    SDL_VERSION(&Info.version);
    return Window && SDL_GetWindowWMInfo(Window, &Info) && Info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

void RaiseWithoutActivating(SDL_Window* Window)
{
    SDL_SysWMinfo info;
    if (!X11Info(Window, info)) return;
    XRaiseWindow(info.info.x11.display, info.info.x11.window);
    XFlush(info.info.x11.display);
}
