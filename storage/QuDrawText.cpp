/*
 * Draws text through the canvas after cutting it to the requested length.
 */
#include "storage/QuDrawText.h"

#include "storage/QuUnitVersioning.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextFlags.h"

static const TUnitVersionRegistration unitVersion("QuDrawText.cpp", "QU/source/vcl");

Integer DrawCanvasText(TCanvas* Canvas, std::string_view Text, Integer Length, Cardinal Flags, TRect& Rect)
{
    // A negative Length, or one past the end, leaves Text whole, so substr stays in range.
    if (Length >= 0 && static_cast<size_t>(Length) < Text.size()) Text = Text.substr(0, static_cast<size_t>(Length));
    return Canvas->DrawText(Text, Rect, Flags & ~DT_MODIFYSTRING);
}
