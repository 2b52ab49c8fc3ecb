#pragma once
// Stacking of SDL's windows where SDL has no call for it.

#include <SDL.h>

// Puts a shown window above its siblings without asking a window manager to activate it. Only on X11: a
// Wayland compositor stacks the windows itself.
void RaiseWithoutActivating(SDL_Window* Window);
