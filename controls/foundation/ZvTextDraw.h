#pragma once
// Unicode text output for every control: the canvas's UTF-16 calls, sent through the ANSI code page when
// the application object forces ANSI output, and a DrawText work-alike built on ExtTextOut.

#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Types.h"

// Format bit that selects the library's own layout instead of the canvas's DrawText.
inline constexpr Cardinal DT_ZV_EMULATE = 0x10000000;

// False when the application object forces ANSI output.
bool UseWideCalls();

bool ExtTextOutWide(TCanvas* Canvas, Integer X, Integer Y, Cardinal Options, const TRect* Rect,
                    const WideString& Text, Integer Count);
// DrawText of the first Count characters (-1: all); with DT_ZV_EMULATE the work-alike, which also
// honours DT_MODIFYSTRING by replacing the shortened part of Text. Returns the text's height.
Integer DrawTextWCompat(TCanvas* Canvas, WideString& Text, Integer Count, TRect& Rect, Cardinal Format);
Integer DrawTextWide(TCanvas* Canvas, const WideString& Text, Integer Count, TRect& Rect, Cardinal Format);

TSize TextExtentWide(TCanvas* Canvas, const WideString& Text);
Integer TextWidthWide(TCanvas* Canvas, const WideString& Text);
Integer TextHeightWide(TCanvas* Canvas, const WideString& Text);

// The canvas's text metrics; through ANSI output nothing differs, as the fields are the same.
bool GetTextMetricsWide(TCanvas* Canvas, TTextMetric& Metrics);
// True when the canvas's font has TMPF_TRUETYPE in its metrics.
bool IsTrueTypeFont(TCanvas* Canvas);
