#pragma once
// The general bitmap painter (placed, centred, stretched or tiled; opaque, transparent or masked), its
// helpers for masks and disabled looks, and an alpha blend of its own.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

// Painter flags.
inline constexpr Cardinal pbCenter = 0x8;
inline constexpr Cardinal pbStretch = 0x10;
inline constexpr Cardinal pbTile = 0x20;
inline constexpr Cardinal pbTransparent = 0x40;   // leave out TransparentColor
inline constexpr Cardinal pbBrushCopy = 0x80;     // the bitmap object is given; copied with BrushCopy
inline constexpr Cardinal pbMasked = 0x100;       // a mask bitmap is given
inline constexpr Cardinal pbKeepHeight = 0x200;   // with pbStretch: scale the width only
inline constexpr Cardinal pbKeepWidth = 0x400;    // with pbStretch: scale the height only
inline constexpr Cardinal pbFitAspect = 0x600;    // with pbStretch: largest box of the bitmap's shape
inline constexpr Cardinal pbPalette = 0x1000;     // kept; the screen has no palettes
// DrawBitmapClipped: clip to Rect (shifted by ClipOffset) during the call.
inline constexpr Cardinal pbClip = 0x1;

// Paints SourceRect of SourceCanvas into Rect by Flags; Painted receives the box that was covered
// (nothing for an empty Rect or an empty source). Bitmap is the bitmap itself with pbBrushCopy, or the
// mask with pbMasked. A tiled picture is clipped to Rect. Copy mode, text and background colours of
// Canvas are restored.
void PaintBitmap(TCanvas* Canvas, const TRect& Rect, TCanvas* SourceCanvas, TRect& Painted, TBitmap* Bitmap,
                 Cardinal Palette, TColor TransparentColor, Cardinal Flags, const TRect& SourceRect);
// The whole Bitmap through PaintBitmap; nothing when its canvas's pen stands at x = -1.
void DrawBitmapInRect(TCanvas* Canvas, const TRect& Rect, TBitmap* Bitmap, TRect& Painted, TColor TransparentColor,
                      Cardinal Flags);
// PaintBitmap with, under pbClip, a clip to Rect shifted by ClipOffset (x low, y high 16 bits).
void DrawBitmapClipped(TCanvas* Canvas, const TRect& Rect, TCanvas* SourceCanvas, TBitmap* Bitmap,
                       TColor TransparentColor, Cardinal ClipOffset, Cardinal Flags, const TRect& SourceRect);

// SourceRect of Image (stretched to Box) without the pixels Mask marks: Mask is monochrome, white where
// transparent, and Image black there. Text and background colours of Canvas are kept.
void PaintMasked(TCanvas* Canvas, const TRect& Box, TCanvas* Image, TCanvas* Mask, const TRect& SourceRect);

// Sizes Bitmap to Rect and, unless Color is clNone, fills it; nothing for null or an empty Rect.
void PrepareBitmap(TBitmap* Bitmap, const TRect& Rect, TColor Color);
// Rect of Canvas into Image and into Mask (monochrome, set where TransparentColor was); the transparent
// pixels of Image become black so it can be ORed over a background ANDed with Mask.
void MakeMaskedImage(TCanvas* Canvas, const TRect& Rect, TBitmap* Mask, TColor TransparentColor, TBitmap* Image);
void MakeMaskedImageOf(TBitmap* Source, TBitmap* Mask, TBitmap* Image, TColor TransparentColor);

// Blends SourceRect of SourceDC (stretched to DestRect's size) over DestRect: each channel becomes
// (source x a + (256 - a) x dest) div 256, a being ConstantAlpha or, without UseConstant, the source
// pixel's fourth byte.
void AlphaBlendEmulated(HDC DestDC, const TRect& DestRect, HDC SourceDC, bool UseConstant, Byte ConstantAlpha,
                        const TRect& SourceRect);

// Copies SourceRect of Graphic to (X, Y) of DC without its pixels of TransparentColor, built off screen
// and put on DC in one blit.
void DrawTransparentGraphic(HDC DC, TBitmap* Graphic, Integer X, Integer Y, const TRect& SourceRect,
                            TColor TransparentColor);
// A greyed copy: the pixels that differ from Source's top-left pixel become white, highlight, shadow or
// black by their brightness against the average of those pixels.
void MakeDisabledBitmap(TBitmap* Dest, TBitmap* Source);
// Fills Dest with Source's transparent colour and draws Source's shape embossed at (X, Y): in the
// highlight colour one pixel down and right, in the shadow colour in place.
void DrawDisabledGlyph(TBitmap* Dest, TBitmap* Source, Integer X, Integer Y);
