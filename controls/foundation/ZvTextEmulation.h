#pragma once
// DrawText laid out by the library itself on ExtTextOut, GetTextExtentPoint32 and GetTextMetrics:
// prefixes, tabs, line and word breaks, alignment, ellipses and DT_CALCRECT.

#include "platform/graphics/Canvas.h"
#include "platform/rtl/Types.h"

// Count -1 takes the whole text. Returns the height of the text; stops at the first failing canvas call.
Integer EmulateDrawText(TCanvas* Canvas, WideString& Text, Integer Count, TRect& Rect, Cardinal Format);
