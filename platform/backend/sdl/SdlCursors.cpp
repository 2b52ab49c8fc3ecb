/*
 * Finds SDL's system cursor for a shape by a linear search of a constant table, with the arrow as
 * the result for a shape that has no row.
 */
#include "platform/backend/sdl/SdlCursors.h"

namespace {

struct TShapeCursor {
    TCursor Shape;
    SDL_SystemCursor Cursor;
};

constexpr TShapeCursor ShapeCursors[] = {
    {crCross, SDL_SYSTEM_CURSOR_CROSSHAIR},    {crIBeam, SDL_SYSTEM_CURSOR_IBEAM},
    {crSizeNESW, SDL_SYSTEM_CURSOR_SIZENESW},  {crSizeNS, SDL_SYSTEM_CURSOR_SIZENS},
    {crSizeNWSE, SDL_SYSTEM_CURSOR_SIZENWSE},  {crSizeWE, SDL_SYSTEM_CURSOR_SIZEWE},
    {crHourGlass, SDL_SYSTEM_CURSOR_WAIT},     {crNoDrop, SDL_SYSTEM_CURSOR_NO},
    {crHSplit, SDL_SYSTEM_CURSOR_SIZEWE},      {crVSplit, SDL_SYSTEM_CURSOR_SIZENS},
    {crSQLWait, SDL_SYSTEM_CURSOR_WAIT},       {crNo, SDL_SYSTEM_CURSOR_NO},
    {crAppStart, SDL_SYSTEM_CURSOR_WAITARROW}, {crHandPoint, SDL_SYSTEM_CURSOR_HAND},
    {crSizeAll, SDL_SYSTEM_CURSOR_SIZEALL},
};

}  // namespace

std::optional<SDL_SystemCursor> SystemCursorOf(TCursor Shape)
{
    // Leaves before the search because crNone has no row and would otherwise end as the arrow; the
    // empty result stands for a hidden pointer.
    if (Shape == crNone) return std::nullopt;
    for (const TShapeCursor& c : ShapeCursors) {
        if (c.Shape == Shape) return c.Cursor;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}
