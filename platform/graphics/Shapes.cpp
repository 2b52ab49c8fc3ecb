/*
 * Computes shapes as tables with one run of pixels per row, for the requested rows only.
 * RectShape, EllipseShape and RoundRectShape each give BuildShape a function for a single row, and
 * BuildShape cuts the row range and calls it from top to bottom. Interior derives from such a
 * table the shape without its border. AppendShapeSpans turns a table into spans and can leave out
 * a second shape, so passing the interior as the hole yields the outline.
 */
#include "platform/graphics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace {

using Wide = __int128;

// Bounds with rows 10..50 and a request for 0..20 give Top 10 and ten rows. Without common rows
// the table stays empty.
template <class RowFunction>
TRowShape BuildShape(const TRect& bounds, Integer fromRow, Integer toRow, RowFunction row)
{
    TRowShape shape;
    shape.Top = std::max(bounds.Top, fromRow);
    const Integer bottom = std::min(bounds.Bottom, toRow);
    if (IsRectEmpty(bounds) || shape.Top >= bottom) return shape;
    shape.Rows.reserve(bottom - shape.Top);
    for (Integer y = shape.Top; y < bottom; ++y) shape.Rows.push_back(row(y));
    return shape;
}

// The run of row y of the ellipse in bounds. With X = 2x + 1 - (left + right), Y = 2y + 1 - (top + bottom),
// A and B the box's width and height, pixel (x, y) is inside when X²B² + Y²A² <= A²B².
TRun EllipseRow(const TRect& bounds, Integer y)
{
    const Int64 a = Int64{bounds.Right} - bounds.Left;
    const Int64 b = Int64{bounds.Bottom} - bounds.Top;
    const Int64 sumX = Int64{bounds.Left} + bounds.Right;
    const Int64 rowY = 2 * Int64{y} + 1 - (Int64{bounds.Top} + bounds.Bottom);
    // Rows beyond the box would make the limit below negative.
    if (rowY > b || rowY < -b) return {};
    // These products grow with the fourth power of the size and can exceed 64 bits, hence the
    // 128-bit type.
    const Wide limit = Wide{a} * a * (Wide{b} * b - Wide{rowY} * rowY);
    const Wide b2 = Wide{b} * b;
    auto fits = [&](Int64 x) { return Wide{x} * x * b2 <= limit; };
    // The root is just an estimate; the two loops move it to the largest X that passes the exact
    // integer test.
    Int64 x = static_cast<Int64>(std::sqrt(static_cast<long double>(limit)) / b);
    while (fits(x + 1)) ++x;
    while (x > 0 && !fits(x)) --x;
    // X has the parity of 1 - (left + right).
    if (((x + sumX - 1) & 1) != 0) --x;
    // X was 0 and lost 1 to parity, so no pixel centre of this row is inside.
    if (x < 0) return {};
    // The sum is even here, so the division is exact for negative coordinates too; the left end
    // mirrors the right. In a 4 x 4 box at 0, row 0 has X = 2, lowered to 1 for parity, so right
    // is 2 and the run is [1, 3).
    const Int64 right = (x + sumX - 1) / 2;
    return {static_cast<Integer>(sumX - 1 - right), static_cast<Integer>(right + 1)};
}

}  // namespace

TRun TRowShape::Row(Integer y) const
{
    if (y < Top || y >= Bottom()) return {};
    return Rows[y - Top];
}

TRowShape RectShape(const TRect& bounds, Integer fromRow, Integer toRow)
{
    return BuildShape(bounds, fromRow, toRow, [&](Integer) { return TRun{bounds.Left, bounds.Right}; });
}

TRowShape EllipseShape(const TRect& bounds, Integer fromRow, Integer toRow)
{
    return BuildShape(bounds, fromRow, toRow, [&](Integer y) { return EllipseRow(bounds, y); });
}

TRowShape RoundRectShape(const TRect& bounds, Integer cornerWidth, Integer cornerHeight, Integer fromRow, Integer toRow)
{
    const Integer w = std::clamp(cornerWidth, 0, bounds.Width());
    const Integer h = std::clamp(cornerHeight, 0, bounds.Height());
    // Below 2 the halved corner has no row or column to round.
    if (w < 2 || h < 2) return RectShape(bounds, fromRow, toRow);
    const TRect topLeft{bounds.Left, bounds.Top, bounds.Left + w, bounds.Top + h};
    const TRect topRight{bounds.Right - w, bounds.Top, bounds.Right, bounds.Top + h};
    const TRect bottomLeft{bounds.Left, bounds.Bottom - h, bounds.Left + w, bounds.Bottom};
    const TRect bottomRight{bounds.Right - w, bounds.Bottom - h, bounds.Right, bounds.Bottom};
    return BuildShape(bounds, fromRow, toRow, [&](Integer y) {
        // Each end comes from the ellipse in its own corner and the space between is filled. With
        // h = 5, two rows at the top and two at the bottom are rounded.
        if (y < bounds.Top + h / 2) return TRun{EllipseRow(topLeft, y).Left, EllipseRow(topRight, y).Right};
        if (y >= bounds.Bottom - h / 2) return TRun{EllipseRow(bottomLeft, y).Left, EllipseRow(bottomRight, y).Right};
        return TRun{bounds.Left, bounds.Right};
    });
}

TRowShape Interior(const TRowShape& shape)
{
    TRowShape inner;
    inner.Top = shape.Top;
    inner.Rows.reserve(shape.Rows.size());
    for (Integer y = shape.Top; y < shape.Bottom(); ++y) {
        const TRun run = shape.Row(y);
        const TRun above = shape.Row(y - 1);
        const TRun below = shape.Row(y + 1);
        // Row gives an empty run outside the table, so the first and last computed rows become
        // empty, also where the requested range cut the shape.
        if (run.Empty() || above.Empty() || below.Empty()) {
            // The empty entry keeps the index equal to y - Top.
            inner.Rows.push_back({});
            continue;
        }
        // Run [2, 10) between [4, 8) and [0, 12) shrinks to [4, 8). If the ends cross, the run
        // counts as empty.
        inner.Rows.push_back(
            {std::max({run.Left + 1, above.Left, below.Left}), std::min({run.Right - 1, above.Right, below.Right})});
    }
    return inner;
}

void AppendShapeSpans(const TRowShape& shape, const TRowShape* hole, std::vector<TSpan>& out)
{
    for (Integer y = shape.Top; y < shape.Bottom(); ++y) {
        const TRun run = shape.Row(y);
        if (run.Empty()) continue;
        const TRun cut = hole ? hole->Row(y) : TRun{};
        if (cut.Empty() || cut.Right <= run.Left || cut.Left >= run.Right) {
            out.push_back({y, run.Left, run.Right});
            continue;
        }
        // Up to two pieces remain: [0, 10) with hole [1, 9) leaves [0, 1) and [9, 10).
        if (run.Left < cut.Left) out.push_back({y, run.Left, cut.Left});
        if (cut.Right < run.Right) out.push_back({y, cut.Right, run.Right});
    }
}
