#pragma once
// The classic scroll bar as the scroll bar control and the text controls draw it: an arrow button at each
// end, the trough between them and a raised thumb in it; and which part a point falls on.

#include "platform/graphics/Canvas.h"

// No thumb is drawn shorter.
inline constexpr Integer MinScrollThumb = 8;

// The parts of a bar from its start (top or left) to its end.
enum TScrollBarPart { sbpNone, sbpLineBack, sbpPageBack, sbpThumb, sbpPageForward, sbpLineForward };

struct TScrollBarParts {
    TRect Bounds;
    bool Vertical = true;
    Integer ThumbStart = 0;   // from the bar's start
    Integer ThumbLength = 0;  // 0: no thumb

    Integer Length() const { return Vertical ? Bounds.Height() : Bounds.Width(); }
    Integer Thickness() const { return Vertical ? Bounds.Width() : Bounds.Height(); }
    // The arrow buttons are square, or share a bar too short for two squares.
    Integer Arrow() const;
    Integer Trough() const { return Length() - 2 * Arrow(); }
    // How far the thumb moves from one end of the trough to the other.
    Integer Travel() const { return Trough() - ThumbLength; }
    // Puts a thumb of Size at Value of 0 .. Span along the trough (at its start for an empty span).
    void PlaceThumb(Integer Size, Int64 Value, Int64 Span);
    // The bar's extent from From to To along its axis.
    TRect Span(Integer From, Integer To) const;
    // The part under a point; the trough of a bar without a thumb is no part.
    TScrollBarPart PartAt(const TPoint& Point) const;
};

struct TScrollBarLook {
    TColor Trough = clScrollBar;
    TScrollBarPart Pressed = sbpNone;  // an arrow drawn down, or the trough's half dark
    bool Inactive = false;             // grey arrows
    bool Focused = false;              // a focus rectangle on the thumb
};

void PaintScrollBarParts(TCanvas& Canvas, const TScrollBarParts& Bar, const TScrollBarLook& Look);
