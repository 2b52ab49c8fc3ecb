#pragma once
// What the grid's units share: the line and bar sizes, and walking the tracks (rows or
// columns) by their sizes, also as the grid shows them.

#include "platform/ui/stdctrls/Grid.h"
#include "platform/ui/stdctrls/TextScrollBars.h"

#include <cstdint>

namespace gridtracks {

inline constexpr Integer LineWidth = 1;
inline constexpr Integer ScrollBarSize = TextScrollBarSize;
inline constexpr Integer SizingMargin = 3;
inline constexpr Integer WheelScrollLines = 3;  // rows a notch of the mouse wheel scrolls

inline WPARAM ScrollParam(WPARAM Code, Integer Position)
{
    return Code | static_cast<WPARAM>(static_cast<uint16_t>(Position)) << 16;
}

// Calls Visit(index, start) for the fixed tracks, then for the scrolled ones from First, while they start
// before Limit. Each track is its size plus one grid line.
template <class Size, class Visit>
void ForEachVisible(Integer Count, Integer Fixed, Integer First, Integer Limit, Size SizeOf, Visit VisitTrack)
{
    Integer pos = 0;
    for (Integer i = 0; i < Fixed && pos < Limit; ++i) {
        if (!VisitTrack(i, pos)) return;
        pos += SizeOf(i) + LineWidth;
    }
    for (Integer i = First; i < Count && pos < Limit; ++i) {
        if (!VisitTrack(i, pos)) return;
        pos += SizeOf(i) + LineWidth;
    }
}

template <class Size>
Integer FixedExtent(Integer Fixed, Size SizeOf)
{
    Integer extent = 0;
    for (Integer i = 0; i < Fixed; ++i) extent += SizeOf(i) + LineWidth;
    return extent;
}

// How many tracks from First (upwards with Step -1) fit whole into Space.
template <class Size>
Integer FitCount(Integer First, Integer End, Integer Step, Integer Space, Size SizeOf)
{
    Integer n = 0;
    for (Integer i = First; i != End; i += Step) {
        Space -= SizeOf(i) + LineWidth;
        if (Space < 0) break;
        ++n;
    }
    return n;
}

}  // namespace gridtracks

template <class Visit>
void TCustomGrid::ForEachVisibleTrack(bool Rows, Visit VisitTrack)
{
    const TRect data = DataRect();
    gridtracks::ForEachVisible(
        Rows ? RowCount() : ColCount(), Rows ? FixedRows() : FixedCols(), Rows ? TopRow() : LeftCol(),
        Rows ? data.Bottom : data.Right, [this, Rows](Integer i) { return TrackSize(Rows, i); }, VisitTrack);
}
