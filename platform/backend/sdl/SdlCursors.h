#pragma once
// The system cursors that show the standard cursor shapes.

#include "platform/ui/Cursors.h"

#include <SDL.h>

#include <optional>

// The system cursor for a standard shape; shapes the system lacks take the nearest one, unknown shapes the
// arrow. crNone has none: the pointer is hidden.
std::optional<SDL_SystemCursor> SystemCursorOf(TCursor Shape);
