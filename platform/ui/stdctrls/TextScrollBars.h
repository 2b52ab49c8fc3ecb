#pragma once
// The classic scroll bars that the text controls draw inside their client area: an arrow button at each end,
// the trough and a raised thumb whose length shows the page.

#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Canvas.h"

ZV_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth);

inline constexpr Integer TextScrollBarSize = 16;

struct TTextScrollBar {
    TRect Bounds;
    bool Vertical = true;
    Integer Range = 0;  // the whole extent, in units of Position
    Integer Page = 1;   // the part shown
    Integer Position = 0;
};

// Where a click on the bar lands.
enum TTextScrollHit { tshNone, tshLineBack, tshLineForward, tshPageBack, tshPageForward, tshThumb };

void PaintTextScrollBar(TCanvas& Canvas, const TTextScrollBar& Bar);
TTextScrollHit TextScrollBarHit(const TTextScrollBar& Bar, const TPoint& Point);
// The new position after a click (clamped to 0 .. Range - Page); Line is the step of the arrows.
Integer TextScrollBarTarget(const TTextScrollBar& Bar, TTextScrollHit Hit, Integer Line);
