#pragma once
// Small drawing helpers the styled controls share.

#include "platform/graphics/Canvas.h"
#include "platform/ui/Controls.h"

// A one-pixel frame of the colour around the rectangle; nothing for clNone.
void FrameInColor(TCanvas& Canvas, const TRect& Rect, TColor Color);
// The parent's background under the control, painted on the control's canvas.
void PaintParentBackground(TControl& Control, TCanvas& Canvas);
// The font's character cell height.
Integer FontCellHeight(TFont* Font);
