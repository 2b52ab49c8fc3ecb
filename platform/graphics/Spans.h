#pragma once
// Horizontal runs of pixels: what fills, regions and wide pens are made of.

#include "platform/graphics/Geometry.h"

#include <span>
#include <vector>

// Pixels Left..Right - 1 of row Y.
struct TSpan {
    Integer Y = 0;
    Integer Left = 0;
    Integer Right = 0;
    bool operator==(const TSpan&) const = default;
};

// Pixels Left..Right - 1 of some row.
struct TRun {
    Integer Left = 0;
    Integer Right = 0;
    bool Empty() const { return Left >= Right; }
    bool operator==(const TRun&) const = default;
};

struct TPointF {
    double X = 0;
    double Y = 0;
};

// The rows of pixels whose centres lie inside the polygons (counts[i] points each, closed implicitly),
// by the alternate (even-odd) or the winding (non-zero) rule, limited to the rectangle `limit`.
// The result is sorted by row and then by column.
std::vector<TSpan> PolygonSpans(std::span<const TPointF> points, std::span<const int> counts, bool winding,
                                const TRect& limit);

// Sorts spans by row and column and merges those that overlap or touch.
void NormalizeSpans(std::vector<TSpan>& spans);

// The spans cut to the rectangle; empty spans are dropped.
void ClipSpans(std::vector<TSpan>& spans, const TRect& limit);
