#pragma once
// The drawing routines of the styled menu: gradients that continue across items, gradient and mirror boxes,
// bands that fade at their ends, placed background pictures and monochrome glyphs.

#include "controls/styled/StyMenuParts.h"
#include "platform/graphics/Canvas.h"

// Box of size W x H centred in R (the box's right and bottom edges from the sum, as integer halves).
TRect CenterRect(const TRect& R, Integer W, Integer H);
// Fills the part of Area inside Clip with one gradient over the whole of Area, so that neighbouring parts
// continue it. To clNone means From; From clNone draws nothing.
void GradientFillPart(TCanvas* Canvas, TColor From, TColor To, TGradientDirection Direction, const TRect& Area,
                      const TRect& Clip);
// A gradient (unless Fill is false) in a one-pixel frame of Border; clNone leaves either out.
void DrawGradientBox(TCanvas* Canvas, const TRect& Rect, TColor From, TColor To, TGradientDirection Direction,
                     TColor Border, bool Fill = true);
// As DrawGradientBox; with a Mirror colour the lower half has its own gradient from Mirror to MirrorTo.
void DrawMirrorBox(TCanvas* Canvas, const TRect& Rect, TColor From, TColor To, TColor Mirror, TColor MirrorTo,
                   TGradientDirection Direction, TColor Border);
// A band along Direction, inset by Margin at its ends, solid with ends of GradientWidth fading as Type says.
void DrawEdgeGradient(TCanvas* Canvas, TRect Band, Integer Margin, Integer GradientWidth, TGradientType Type,
                      TGradientDirection Direction, TColor ColorTo, TColor Color);
// The background's gradient (when asked and the picture does not cover it) and its picture placed by
// Position and the offsets, inside Rect less the margins. A bitmap picture leaves out its bottom-left colour.
void DrawBackground(TCanvas* Canvas, const TRect& Rect, TBackground& Background, bool WithGradient);
// The glyph's non-white pixels in Ink at (X, Y).
void DrawGlyphBitmap(TCanvas* Canvas, TBitmap* Glyph, Integer X, Integer Y, TColor Ink);
