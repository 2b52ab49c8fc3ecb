#pragma once
// Drawing helpers of the instrument controls: colour blending, text at one of nine anchor points,
// text lines separated by "|", rectangle arithmetic and gradient fills.

#include "instruments/InsPersistent.h"
#include "platform/graphics/Canvas.h"

// Each channel from + Round((to - from) / Steps x Step), clamped to 0..255; Steps 0 counts as 1. Equal
// colours give ColorFrom as it is (a system colour stays one).
TColor BlendColor(TColor ColorFrom, TColor ColorTo, Integer Steps, Integer Step);

struct TTextExtent {
    Integer Width, Height, HalfWidth, HalfHeight;
};
TTextExtent TextExtent(TCanvas* Canvas, const AnsiString& Text);

// Alignment 0..8: mod 3 gives left, centre, right; div 3 gives top, middle, bottom of the text at (X, Y).
void DrawAlignedText(TCanvas* Canvas, Integer X, Integer Y, Integer Alignment, const AnsiString& Text);
// The text cut at every "|" into lines, the block placed at (X, Y) by the alignment's vertical part.
void DrawMultiLineText(TCanvas* Canvas, Integer X, Integer Y, Integer Alignment, const AnsiString& Text,
                       Integer LineSpacing);

TRect ShrinkRect(const TRect& Rect, Integer N);
TPoint RectCentre(const TRect& Rect);

// Fills the rectangle with a gradient of the style; an empty or inverted rectangle draws nothing.
void GradientFill(TCanvas* Canvas, const TRect& Rect, TColor ColorFrom, TGradientStyle Style, TColor ColorTo);
