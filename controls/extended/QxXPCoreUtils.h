#pragma once
// Drawing helpers of the XP-look controls: gradient bitmaps, lines, boundary lines, greyed and recoloured
// pictures, and text with an embossed look when disabled.

#include "platform/classes/Sets.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Controls.h"
#include "platform/ui/stdctrls/Captions.h"

ZV_ENUM(TQxXPBoundLine, blLeft, blTop, blRight, blBottom);
using TQxXPBoundLines = Set<TQxXPBoundLine, blLeft, blBottom>;

// A Width x Height 24-bit bitmap shaded in ColorCount (1 to 255) bands: styles 0 and 2 run left to right,
// 1 and 3 top to bottom; 0 and 1 from Color1 to Color2, 2 and 3 back. Dithered, the band edges are
// scattered with the run-time library's Random. Nothing happens for a size that is not positive.
void CreateGradientBitmap(Integer Width, Integer Height, TColor Color1, TColor Color2, Integer ColorCount,
                          Integer Style, bool Dithered, TBitmap* Bitmap);

void DrawLine(TCanvas* Canvas, Integer X1, Integer Y1, Integer X2, Integer Y2);
// Solid lines in Color along the chosen sides of Rect.
void DrawBoundLines(TCanvas* Canvas, TQxXPBoundLines Lines, TColor Color, const TRect& Rect);
// Every pixel becomes grey: m = (r + g + b) / 3, then m + 100, or 255 from m = 156 on.
void ConvertToGray(TBitmap* Bitmap);
// Every black pixel takes Color.
void ColorizeBitmap(TBitmap* Bitmap, TColor Color);

// Draws (or with DT_CALCRECT measures) Text in Font; disabled text is drawn embossed in the button
// highlight and shadow colours. Without ShowAccelChar "&" is drawn as it stands. A control that reads
// right to left adds DT_RTLREADING.
void DrawXPText(TControl* Control, TCanvas* Canvas, const AnsiString& Text, Cardinal Flags, TRect& Rect,
                bool ShowAccelChar, bool Enabled, TFont* Font);
// End ellipsis, the horizontal alignment, and word break or single line.
Cardinal TextAlignmentFlags(TAlignment Alignment, bool WordWrap);
// Measures the text in Rect, moves it by the alignment and centres it vertically, then draws it.
void PlaceXPText(TControl* Control, TCanvas* Canvas, const AnsiString& Text, TRect Rect, bool WordWrap,
                 TAlignment Alignment, bool ShowAccelChar, bool Enabled, TFont* Font);
