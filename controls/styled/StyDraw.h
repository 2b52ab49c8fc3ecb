#pragma once
// Small drawing helpers the styled controls share.

#include "platform/graphics/Canvas.h"

// A one-pixel frame of the colour around the rectangle; nothing for clNone.
void FrameInColor(TCanvas& Canvas, const TRect& Rect, TColor Color);
