#pragma once
// The classic scroll bars that the text controls draw inside their client area: an arrow button at each end,
// the trough and a raised thumb whose length shows the page. A press on an arrow or the trough repeats while held.

#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/stdctrls/ScrollBarParts.h"
#include "platform/ui/stdctrls/ScrollRepeat.h"

ZV_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth);

inline constexpr Integer TextScrollBarSize = 16;

struct TTextScrollBar {
    TRect Bounds;
    bool Vertical = true;
    Integer Range = 0;  // the whole extent, in units of Position
    Integer Page = 1;   // the part shown
    Integer Position = 0;
};

void PaintTextScrollBar(TCanvas& Canvas, const TTextScrollBar& Bar);

// Where a text control's bars go in its client area: the vertical one at the right, the horizontal one at the
// foot, each short of the corner between them when both are shown.
struct TTextScrollBarPlaces {
    TRect Client;
    bool Vertical = false;  // shown
    bool Horizontal = false;

    bool Shown(bool AVertical) const { return AVertical ? Vertical : Horizontal; }
    TRect Bar(bool AVertical) const;
};
using TTextScrollBarOf = std::function<TTextScrollBar(bool Vertical)>;
// Paints the bars shown, each as Bar gives it, and the corner between two bars.
void PaintTextScrollBars(TCanvas& Canvas, const TTextScrollBarPlaces& Places, const TTextScrollBarOf& Bar);
// Where a click on the bar lands; the trough of a bar without a thumb pages forward.
TScrollBarPart TextScrollBarHit(const TTextScrollBar& Bar, const TPoint& Point);
// The new position after a click (clamped to 0 .. Range - Page); Line is the step of the arrows.
Integer TextScrollBarTarget(const TTextScrollBar& Bar, TScrollBarPart Hit, Integer Line);
// Where the thumb starts, counted from the bar's start (top or left).
Integer TextScrollBarThumbStart(const TTextScrollBar& Bar);
// The position whose thumb starts nearest to Start (counted as above), clamped to 0 .. Range - Page.
Integer TextScrollBarThumbPosition(const TTextScrollBar& Bar, Integer Start);

// A press on an arrow or the trough of a control's bar: it scrolls at once and again while the left button
// stays down on the same part.
class TTextScrollPress {
public:
    explicit TTextScrollPress(TControl* Control) : repeat_(Control) {}

    // Bar gives the bar as it is now; ScrollTo takes the new position.
    void Press(std::function<TTextScrollBar()> Bar, TScrollBarPart Hit, Integer Line,
               std::function<void(Integer Position)> ScrollTo);
    // A press at Point on one of the bars shown, each as Bar gives it: the vertical one steps by 1, the
    // horizontal one by HorizontalLine. False when Point is on neither.
    bool PressBars(const TTextScrollBarPlaces& Places, const TPoint& Point, TTextScrollBarOf Bar,
                   Integer HorizontalLine, std::function<void(bool Vertical, Integer Position)> ScrollTo);

private:
    TScrollRepeat repeat_;
};
