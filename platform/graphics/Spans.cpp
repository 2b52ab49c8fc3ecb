/*
 * Fills polygons by sampling each row at its centre, and tidies lists of spans. PolygonSpans takes
 * the edges from BuildEdges, sorted by first row, keeps those that cross the current row in an
 * active list, and hands their crossings to EmitRow, which writes the filled stretches. Rows and
 * columns both use half-open tests on pixel centres, so polygons that share an edge neither
 * overlap there nor leave a gap. NormalizeSpans and ClipSpans change a list in place.
 */
#include "platform/graphics/Spans.h"

#include <algorithm>
#include <cmath>

namespace {

// A polygon edge that is not horizontal, oriented top to bottom.
struct TEdge {
    double X0, Y0, X1, Y1;
    int Direction;  // +1 when the polygon runs downward along it
    // The edge crosses the centres of rows FirstRow..EndRow - 1.
    Integer FirstRow, EndRow;

    // Y1 differs from Y0, because BuildEdges drops horizontal edges.
    double XAt(double y) const { return X0 + (y - Y0) * (X1 - X0) / (Y1 - Y0); }
};

struct TCrossing {
    double X;
    int Direction;
};

// Rows whose centre y + 0.5 lies in [top, bottom).
Integer FirstRowAt(double y)
{
    // Serves for both ends of an edge: from 1.0 to 3.0 the results are 1 and 3, so rows 1 and 2
    // are crossed.
    return static_cast<Integer>(std::ceil(y - 0.5));
}

// The first pixel whose centre lies at or right of x.
Integer FirstColumnAt(double x, const TRect& limit)
{
    // Clamped while still a double, since converting a value outside the integer's range is
    // undefined.
    const double column = std::ceil(x - 0.5);
    return static_cast<Integer>(std::clamp<double>(column, limit.Left, limit.Right));
}

std::vector<TEdge> BuildEdges(std::span<const TPointF> points, std::span<const int> counts)
{
    std::vector<TEdge> edges;
    size_t start = 0;
    for (int count : counts) {
        // A count that does not fit the points ends the loop; polygons before it are kept.
        if (count < 0 || start + count > points.size()) break;
        for (int i = 0; i < count; ++i) {
            TPointF a = points[start + i];
            // The modulo joins the last point to the first.
            TPointF b = points[start + (i + 1) % count];
            if (a.Y == b.Y) continue;
            // Taken before the swap, which loses the direction the winding rule needs.
            const int direction = a.Y < b.Y ? 1 : -1;
            if (direction < 0) std::swap(a, b);
            TEdge edge{a.X, a.Y, b.X, b.Y, direction, FirstRowAt(a.Y), FirstRowAt(b.Y)};
            // Drops short edges that lie between two row centres.
            if (edge.FirstRow < edge.EndRow) edges.push_back(edge);
        }
        start += count;
    }
    std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.FirstRow < b.FirstRow; });
    return edges;
}

void EmitRow(Integer y, std::vector<TCrossing>& crossings, bool winding, const TRect& limit, std::vector<TSpan>& out)
{
    std::sort(crossings.begin(), crossings.end(), [](const TCrossing& a, const TCrossing& b) { return a.X < b.X; });
    int inside = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        // With crossings at 0, 2, 8 and 10 and directions +1, +1, -1, -1, winding fills 0..10,
        // while even-odd fills 0..2 and 8..10.
        inside += winding ? crossings[i].Direction : 1;
        const bool filled = winding ? inside != 0 : (inside & 1) != 0;
        if (!filled) continue;
        const Integer left = FirstColumnAt(crossings[i].X, limit);
        const Integer right = FirstColumnAt(crossings[i + 1].X, limit);
        // A stretch too thin to hold a pixel centre draws nothing.
        if (left >= right) continue;
        if (!out.empty() && out.back().Y == y && out.back().Right >= left) {
            out.back().Right = std::max(out.back().Right, right);
        } else {
            out.push_back({y, left, right});
        }
    }
}

}  // namespace

std::vector<TSpan> PolygonSpans(std::span<const TPointF> points, std::span<const int> counts, bool winding,
                                const TRect& limit)
{
    std::vector<TSpan> out;
    const std::vector<TEdge> edges = BuildEdges(points, counts);
    // Also makes sure that edges.front() below exists.
    if (edges.empty() || IsRectEmpty(limit)) return out;

    Integer endRow = limit.Top;
    for (const TEdge& edge : edges) endRow = std::max(endRow, edge.EndRow);
    endRow = std::min(endRow, limit.Bottom);

    std::vector<const TEdge*> active;
    std::vector<TCrossing> crossings;
    size_t next = 0;
    Integer y = std::max(edges.front().FirstRow, limit.Top);
    while (y < endRow) {
        while (next < edges.size() && edges[next].FirstRow <= y) active.push_back(&edges[next++]);
        // Runs after the additions, so edges that ended above limit.Top leave again before they
        // are used.
        std::erase_if(active, [y](const TEdge* edge) { return edge->EndRow <= y; });
        if (active.empty()) {
            if (next == edges.size()) break;
            // Jumps over the empty rows between polygons that lie apart vertically.
            y = std::max(y + 1, edges[next].FirstRow);
            continue;
        }
        crossings.clear();
        const double centre = y + 0.5;
        for (const TEdge* edge : active) crossings.push_back({edge->XAt(centre), edge->Direction});
        EmitRow(y, crossings, winding, limit, out);
        ++y;
    }
    return out;
}

void NormalizeSpans(std::vector<TSpan>& spans)
{
    std::sort(spans.begin(), spans.end(),
              [](const TSpan& a, const TSpan& b) { return a.Y != b.Y ? a.Y < b.Y : a.Left < b.Left; });
    // Spans are compacted in place: kept never passes the span being read, so nothing unread is
    // overwritten.
    size_t kept = 0;
    for (const TSpan& span : spans) {
        if (span.Left >= span.Right) continue;
        // Touching counts as overlap, so [0, 5) and [5, 8) become [0, 8). The maximum keeps [0,
        // 10) whole when [2, 4) follows.
        if (kept > 0 && spans[kept - 1].Y == span.Y && spans[kept - 1].Right >= span.Left) {
            spans[kept - 1].Right = std::max(spans[kept - 1].Right, span.Right);
        } else {
            spans[kept++] = span;
        }
    }
    spans.resize(kept);
}

void ClipSpans(std::vector<TSpan>& spans, const TRect& limit)
{
    std::erase_if(spans, [&limit](TSpan& span) {
        span.Left = std::max(span.Left, limit.Left);
        span.Right = std::min(span.Right, limit.Right);
        // Emptiness is tested on the cut edges: 0..4 against a left limit of 6 becomes 6..4 and is
        // dropped.
        return span.Y < limit.Top || span.Y >= limit.Bottom || span.Left >= span.Right;
    });
}
