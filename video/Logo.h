#pragma once
// The capture panel's logo, made on its first draw.

#include "platform/rtl/Types.h"

class TCanvas;

// The logo stretched over (0, 0) to (Width - 1, Height - 1).
void DrawLogo(TCanvas* Canvas, Integer Width, Integer Height);
