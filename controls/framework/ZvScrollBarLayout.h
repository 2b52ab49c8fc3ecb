#pragma once
// The geometry of the self-drawn scroll bar without pixels: the range's clamping, where the arrow buttons
// and the thumb go, and how thumb moves map to positions.

#include "platform/classes/TypeInfo.h"
#include "platform/graphics/Geometry.h"

ZV_ENUM(TZvScrollBarKind, skVertical, skHorizontal);

// The bitmap's transparent modes share these value names: write ZvThumb::tmAuto.
namespace ZvThumb {
ZV_ENUM(TZvThumbMode, tmFixed, tmAuto);
}
using ZvThumb::TZvThumbMode;

struct TZvScrollRange {
    Integer Min = 0;
    Integer Max = 100;
    Integer Position = 0;

    // Max below Min is raised to Min; a Position past the new Max comes down to it.
    void SetMax(Integer Value);
    // Min above Max is lowered to Max; a Position before the new Min goes up to it.
    void SetMin(Integer Value);
    // Held within Min..Max: a step computed past the range of Integer lands on the end it passed.
    void SetPosition(Int64 Value);
};

struct TZvScrollBarGeometry {
    TRect First;
    TRect Second;
    TRect Thumb;
    Integer TrackLength = 0;
    Integer ThumbLength = 0;
};

struct TZvScrollBarMetrics {
    TZvScrollBarKind Kind = skHorizontal;
    TRect Inner;
    Integer ButtonWidth = 16;
    Integer ThumbLength = 16;
    TZvThumbMode ThumbMode = ZvThumb::tmFixed;
    bool Themed = false;
};

// The thumb's distance from the track's start. The thumb never leaves the track, also when the track is
// shorter than the thumb.
Integer ScrollThumbOffset(const TZvScrollRange& Range, Integer TrackLength, Integer ThumbLength);
// The change of Position for a thumb drag of Distance pixels along the bar, at most Max - Min either way.
Int64 ScrollDragDelta(const TZvScrollRange& Range, Integer TrackLength, Integer ThumbLength, Integer Distance);
TZvScrollBarGeometry ScrollBarLayout(const TZvScrollBarMetrics& Metrics, const TZvScrollRange& Range);
// Where the themed gripper goes: a 4 x 4 square at the thumb's centre, 2 pixels longer at each end along
// an axis on which the thumb is longer than 5 pixels.
TRect ScrollThumbGripRect(const TRect& Thumb);
