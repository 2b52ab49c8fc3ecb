#include "controls/styled/StyDraw.h"

void FrameInColor(TCanvas& Canvas, const TRect& Rect, TColor Color)
{
    if (Color == clNone) return;
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(Color);
    Canvas.FrameRect(Rect);
}
