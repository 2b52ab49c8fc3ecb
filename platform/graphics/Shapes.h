#pragma once
// Shapes with one run of pixels per row (rectangles, ellipses, rounded rectangles), computed only for
// the rows asked for, so that huge shapes cost no more than the visible part.

#include "platform/graphics/Spans.h"

#include <vector>

struct TRowShape {
    Integer Top = 0;
    std::vector<TRun> Rows;  // row Top + i; an empty run where the row holds no pixel

    Integer Bottom() const { return Top + static_cast<Integer>(Rows.size()); }
    // The run of row y; empty outside the computed rows.
    TRun Row(Integer y) const;
};

// The pixels of the rectangle bounds (right and bottom edge left out), rows fromRow..toRow - 1 only.
TRowShape RectShape(const TRect& bounds, Integer fromRow, Integer toRow);
// The pixels whose centres lie in the ellipse that fits bounds; symmetric about the ellipse's centre.
TRowShape EllipseShape(const TRect& bounds, Integer fromRow, Integer toRow);
// A rectangle whose corners are quarters of a cornerWidth x cornerHeight ellipse.
TRowShape RoundRectShape(const TRect& bounds, Integer cornerWidth, Integer cornerHeight, Integer fromRow,
                         Integer toRow);
// The pixels of the shape whose four neighbours belong to it too; the rest is its one-pixel outline.
TRowShape Interior(const TRowShape& shape);
// Appends the runs of `shape` without the pixels of `hole` (may be null), row by row.
void AppendShapeSpans(const TRowShape& shape, const TRowShape* hole, std::vector<TSpan>& out);
