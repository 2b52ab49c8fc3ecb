#pragma once
// Small placing and drawing helpers shared by captions, glyphs and buttons.

#include "controls/foundation/ZvGraphicsTypes.h"
#include "platform/graphics/Canvas.h"

// A rectangle of Inner's size placed inside Outer as Alignment says, in Outer's coordinates.
void AlignRect(TZvAlignment Alignment, const TRect& Inner, const TRect& Outer, TRect& Result);

// A drop-down arrow of horizontal one-pixel lines, 2 Size - 1 wide at its base, with its top-left at
// (X, Y). A disabled arrow is drawn embossed in the highlight-text and grey-text colours. Sizes outside
// 2..15 draw nothing.
void DrawArrowLines(TCanvas* Canvas, Integer X, Integer Y, bool Enabled, bool Down, TColor Color, Integer Size);
