#pragma once
// The backend that shows the windows on a real desktop (X11 or Wayland) through SDL2. It registers itself
// as "sdl".

#include "platform/ui/Backend.h"

#include <memory>

// A new backend; null when SDL finds no display. One may exist at a time. Its window numbers are SDL's
// window identifiers.
std::unique_ptr<IBackend> CreateSdlBackend();
