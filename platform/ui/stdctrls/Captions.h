#pragma once
// What the standard controls share for their captions: alignment and layout of text, drawing a caption
// enabled or embossed-disabled, and measuring one without a window.

#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/FieldUpdate.h"
#include "platform/ui/ControlTypes.h"

ZV_ENUM(TTextLayout, tlTop, tlCenter, tlBottom);

// DT_LEFT, DT_RIGHT or DT_CENTER.
Cardinal AlignmentFlags(TAlignment Alignment);

// Draws Text in Rect by the DT_ flags with the canvas's font and a clear background; a disabled caption is
// drawn embossed, in the highlight colour moved by one pixel and the shadow colour over it.
void DrawCaption(TCanvas* Canvas, const AnsiString& Text, TRect Rect, Cardinal Flags, bool Enabled);

// The size Text takes in Font by the DT_ flags (DT_CALCRECT is added); Width limits word-wrapped text.
TSize MeasureCaption(TFont* Font, const AnsiString& Text, Cardinal Flags, Integer Width = 0);
