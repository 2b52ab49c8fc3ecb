#pragma once
// Text drawing on a canvas with the DrawText format bits.

#include "platform/graphics/Geometry.h"
#include "platform/rtl/Types.h"

#include <string_view>

class TCanvas;

// Draws the first Length bytes of Text (-1: all of it) with the canvas's DrawText; the bit that would let
// it change the string (0x10000) is taken out of Flags. With DT_CALCRECT it only measures into Rect.
// Returns the text's height.
Integer DrawCanvasText(TCanvas* Canvas, std::string_view Text, Integer Length, Cardinal Flags, TRect& Rect);
