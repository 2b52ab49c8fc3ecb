#pragma once
// Pixel effects on 24- and 32-bit bitmaps (byte 0 blue, 1 green, 2 red; a 32-bit pixel's fourth byte is
// kept). An effect reads a rectangle of Source and writes the same-sized area of Dest at Point; Source
// and Dest may be one bitmap. Dest first takes Source's pixel format; a Source of another format is
// copied with Dest.Assign(Source) instead. Every effect writes only pixels inside all its bitmaps.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Geometry.h"
#include "platform/rtl/Exceptions.h"

ZV_EXCEPTION_CLASS(EZvWrongPixelFormat, Exception);

// 3 for pf24bit, 4 for pf32bit, 0 otherwise; True when Count is not 0.
bool GetEffectBytesPerPixel(TBitmap* Bitmap, Integer& Count);
// Raises EZvWrongPixelFormat "Wrong PixelFormat in <Name> bitmap!" unless Bitmap is 24 or 32 bits.
void CheckEffectPixelFormat(TBitmap* Bitmap, const AnsiString& Name);
Byte ClampByte(Integer Value);

// grey = 0.11 blue + 0.59 green + 0.30 red, each product rounded.
void BmpGrayscale(TBitmap* Source, const TRect& Rect, TBitmap* Dest, const TPoint& Point);
// Upside down: the rows Rect.Top .. Rect.Bottom - 2 (a caller meaning Top .. Bottom - 1 passes Bottom + 1).
void BmpFlipVerticalRect(TBitmap* Source, const TRect& Rect, TBitmap* Dest, const TPoint& Point);
void BmpFlipVertical(TBitmap* Source, TBitmap* Dest);
// Left-right mirror of every row of the rectangle.
void BmpFlipHorizontalRect(TBitmap* Source, const TRect& Rect, TBitmap* Dest, const TPoint& Point);
void BmpInvertRect(TBitmap* Source, const TRect& Rect, TBitmap* Dest, const TPoint& Point);
// Delta (-255..255) added to each colour byte, clamped.
void BmpBrightnessRect(TBitmap* Source, const TRect& Rect, TBitmap* Dest, SmallInt Delta, const TPoint& Point);
// Target = Source2 + round((Source1 - Source2) x Factor) per colour byte; Source1 read from Rect, Source2
// from Point2, Target written at Point. All three must be 24 or 32 bits ("Source 1", "Source 2", "Target").
void BmpBlend(TBitmap* Source1, TBitmap* Source2, const TRect& Rect, const TPoint& Point, float Factor,
              TBitmap* Target, const TPoint& Point2);

// Rotates Source by Angle (radians) into Dest, which grows to hold the turned picture; uncovered pixels
// take Source's bottom-left pixel. Angles too small to move a corner by a pixel give a plain copy.
// NewCentre is where Centre lands. 1- and 4-bit Sources are first made 8-bit.
void BmpRotate(TBitmap* Source, TBitmap* Dest, const TPoint& Centre, TPoint& NewCentre, double Angle);
void BmpRotateAroundCentre(TBitmap* Source, TBitmap* Dest, double Angle);
