#pragma once
// Points, sizes and rectangles in pixels. A rectangle covers Left..Right - 1 and Top..Bottom - 1.

#include "platform/rtl/Types.h"

struct TPoint {
    Integer X = 0;
    Integer Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    Integer cx = 0;
    Integer cy = 0;
    bool operator==(const TSize&) const = default;
};

struct TRect {
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;

    // Wrap around like the class library's unchecked arithmetic when the edges are far apart.
    Integer Width() const { return static_cast<Integer>(Int64{Right} - Left); }
    Integer Height() const { return static_cast<Integer>(Int64{Bottom} - Top); }
    TPoint TopLeft() const { return {Left, Top}; }
    TPoint BottomRight() const { return {Right, Bottom}; }
    bool operator==(const TRect&) const = default;
};

inline TPoint Point(Integer x, Integer y)
{
    return {x, y};
}
inline TRect Rect(Integer left, Integer top, Integer right, Integer bottom)
{
    return {left, top, right, bottom};
}
inline TRect Bounds(Integer left, Integer top, Integer width, Integer height)
{
    return {left, top, static_cast<Integer>(Int64{left} + width), static_cast<Integer>(Int64{top} + height)};
}

// The rectangle with Left <= Right and Top <= Bottom.
TRect NormalizeRect(const TRect& r);
// True when the rectangle covers no pixel.
bool IsRectEmpty(const TRect& r);
bool PtInRect(const TRect& r, const TPoint& p);
void OffsetRect(TRect& r, Integer dx, Integer dy);
// Moves every edge outward by dx and dy (inward for negative values).
void InflateRect(TRect& r, Integer dx, Integer dy);
// The common part; an empty rectangle (all zero) and False when there is none.
bool IntersectRect(TRect& result, const TRect& a, const TRect& b);
// The smallest rectangle holding both; empty inputs are ignored.
bool UnionRect(TRect& result, const TRect& a, const TRect& b);
