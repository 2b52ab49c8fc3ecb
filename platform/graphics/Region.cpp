/*
 * Keeps a set of pixels as bands, ranges of rows that share one list of runs, and builds, combines
 * and queries such sets. Shapes arrive as spans through FromSpans, which turns each row into a
 * band; Combine sweeps two band lists downward and lets CombineRuns sweep the runs of each slice.
 * Both store their output through AppendBand, from top to bottom, and call UpdateBox at the end.
 * Since touching runs and equal neighbouring bands are merged, a set of pixels has just one
 * representation, on which Kind and operator== depend.
 */
#include "platform/graphics/Region.h"

#include "platform/graphics/Shapes.h"

#include <algorithm>
#include <limits>

namespace {

// Polygons, ellipses and rounded rectangles made into regions are cut to ±65536 pixels, far beyond any
// surface, so that a shape with wild coordinates cannot ask for millions of rows.
constexpr Integer RegionLimit = 1 << 16;
constexpr TRect RegionLimitRect{-RegionLimit, -RegionLimit, RegionLimit, RegionLimit};

// False for every mode when both inputs are false, so the sweeps may stop once both lists are used
// up.
bool Apply(int mode, bool inA, bool inB)
{
    switch (mode) {
        case RGN_AND:
            return inA && inB;
        case RGN_OR:
            return inA || inB;
        case RGN_XOR:
            return inA != inB;
        case RGN_DIFF:
            return inA && !inB;
        default:
            return inA;
    }
}

// Combines two sorted run lists of one band with a boolean operation.
void CombineRuns(std::span<const TRun> a, std::span<const TRun> b, int mode, std::vector<TRun>& out)
{
    out.clear();
    size_t i = 0;
    size_t j = 0;
    Integer x = std::numeric_limits<Integer>::min();
    bool inside = false;
    Integer start = 0;
    while (i < a.size() || j < b.size()) {
        // The next x where membership in a or b may change.
        Integer next = std::numeric_limits<Integer>::max();
        // A run still ahead of x contributes its left edge, one already entered its right edge.
        // For [0, 10) XOR [5, 15) the stops are 0, 5, 10 and 15, and the output is [0, 5) and [10,
        // 15).
        if (i < a.size()) next = std::min(next, a[i].Left > x ? a[i].Left : a[i].Right);
        if (j < b.size()) next = std::min(next, b[j].Left > x ? b[j].Left : b[j].Right);
        x = next;
        while (i < a.size() && a[i].Right <= x) ++i;
        while (j < b.size() && b[j].Right <= x) ++j;
        // Runs ending at or before x are gone by now, so the left edge alone decides membership.
        const bool inA = i < a.size() && a[i].Left <= x;
        const bool inB = j < b.size() && b[j].Left <= x;
        const bool now = Apply(mode, inA, inB);
        if (now && !inside) start = x;
        // A run is written only when membership ends, which joins touching pieces: [0, 5) OR [5,
        // 9) gives [0, 9).
        if (!now && inside) out.push_back({start, x});
        inside = now;
    }
    if (inside) out.push_back({start, x});
}

}  // namespace

TRegion::TRegion(const TRect& rect)
{
    if (IsRectEmpty(rect)) return;
    const TRun run{rect.Left, rect.Right};
    AppendBand(rect.Top, rect.Bottom, {&run, 1});
    UpdateBox();
}

TRegion TRegion::Polygon(std::span<const TPoint> points, int fillMode)
{
    std::vector<TPointF> corners;
    corners.reserve(points.size());
    for (const TPoint& p : points) corners.push_back({static_cast<double>(p.X), static_cast<double>(p.Y)});
    const int count = static_cast<int>(corners.size());
    // Any fillMode other than WINDING selects the even-odd rule. The single count makes all points
    // one closed outline.
    return FromSpans(PolygonSpans(corners, {&count, 1}, fillMode == WINDING, RegionLimitRect));
}

TRegion TRegion::Ellipse(const TRect& bounds)
{
    std::vector<TSpan> spans;
    AppendShapeSpans(EllipseShape(bounds, -RegionLimit, RegionLimit), nullptr, spans);
    return FromSpans(std::move(spans));
}

TRegion TRegion::RoundRect(const TRect& bounds, Integer cornerWidth, Integer cornerHeight)
{
    std::vector<TSpan> spans;
    AppendShapeSpans(RoundRectShape(bounds, cornerWidth, cornerHeight, -RegionLimit, RegionLimit), nullptr, spans);
    return FromSpans(std::move(spans));
}

TRegion TRegion::FromSpans(std::vector<TSpan> spans)
{
    // The grouping below needs equal rows side by side, with their runs sorted, disjoint and not
    // empty.
    NormalizeSpans(spans);
    TRegion region;
    std::vector<TRun> runs;
    for (size_t i = 0; i < spans.size();) {
        const Integer y = spans[i].Y;
        runs.clear();
        for (; i < spans.size() && spans[i].Y == y; ++i) runs.push_back({spans[i].Left, spans[i].Right});
        // Rows go in one at a time; AppendBand folds equal ones together, so a rectangle of 10
        // rows ends up as a single band.
        region.AppendBand(y, y + 1, runs);
    }
    region.UpdateBox();
    return region;
}

TRegion TRegion::Combine(const TRegion& a, const TRegion& b, int mode)
{
    if (mode < RGN_AND || mode > RGN_COPY) return {};
    if (mode == RGN_COPY) return a;
    TRegion result;
    std::vector<TRun> runs;
    size_t i = 0;
    size_t j = 0;
    Integer y = std::numeric_limits<Integer>::min();
    while (i < a.bands_.size() || j < b.bands_.size()) {
        const TBand* bandA = i < a.bands_.size() ? &a.bands_[i] : nullptr;
        const TBand* bandB = j < b.bands_.size() ? &b.bands_[j] : nullptr;
        // Start of the next slice: the lowest band edge at or after y.
        Integer top = std::numeric_limits<Integer>::max();
        // A band partly used by earlier slices resumes at y instead of its own top.
        if (bandA) top = std::min(top, std::max(bandA->Top, y));
        if (bandB) top = std::min(top, std::max(bandB->Top, y));
        const bool inA = bandA && bandA->Top <= top;
        const bool inB = bandB && bandB->Top <= top;
        Integer bottom = std::numeric_limits<Integer>::max();
        // The slice ends at the nearest change: the bottom of a band it lies in, or the top of one
        // still ahead. Bands 0..10 and 5..15 give the slices 0..5, 5..10 and 10..15.
        if (bandA) bottom = std::min(bottom, inA ? bandA->Bottom : bandA->Top);
        if (bandB) bottom = std::min(bottom, inB ? bandB->Bottom : bandB->Top);
        CombineRuns(inA ? a.BandRuns(*bandA) : std::span<const TRun>{},
                    inB ? b.BandRuns(*bandB) : std::span<const TRun>{}, mode, runs);
        // Empty slices must not be stored: IsEmpty looks only at the number of bands, and
        // UpdateBox reads the first and last run of each.
        if (!runs.empty()) result.AppendBand(top, bottom, runs);
        y = bottom;
        // Both lists advance in the same pass when their bands end on the same row.
        if (bandA && bandA->Bottom <= y) ++i;
        if (bandB && bandB->Bottom <= y) ++j;
    }
    result.UpdateBox();
    return result;
}

int TRegion::Kind() const
{
    if (bands_.empty()) return NULLREGION;
    // Merging in AppendBand makes this test sufficient, as a rectangle cannot be split over
    // several bands.
    return bands_.size() == 1 && bands_[0].Count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

const TRegion::TBand* TRegion::FindBand(Integer y) const
{
    // Finds the first band that ends below y; its top then tells whether y is inside or in a gap.
    // With bands 0..5 and 8..10, row 6 finds the second band, whose top 8 is past 6, so the result
    // is null.
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                               [](Integer value, const TBand& band) { return value < band.Bottom; });
    return it != bands_.end() && it->Top <= y ? &*it : nullptr;
}

std::span<const TRun> TRegion::RowRuns(Integer y) const
{
    // The returned span points into runs_, so it is good only until the region changes.
    const TBand* band = FindBand(y);
    return band ? BandRuns(*band) : std::span<const TRun>{};
}

bool TRegion::Contains(Integer x, Integer y) const
{
    // The same search as in FindBand, applied to the right edges of the runs.
    const auto runs = RowRuns(y);
    auto it =
        std::upper_bound(runs.begin(), runs.end(), x, [](Integer value, const TRun& run) { return value < run.Right; });
    return it != runs.end() && it->Left <= x;
}

bool TRegion::IntersectsRect(const TRect& rect) const
{
    // An empty rectangle becomes an empty region, so the answer is then false.
    return !Combine(*this, TRegion(rect), RGN_AND).IsEmpty();
}

void TRegion::Offset(Integer dx, Integer dy)
{
    // Moving everything by the same amount keeps order and gaps, so no band needs merging again.
    for (TBand& band : bands_) {
        band.Top += dy;
        band.Bottom += dy;
    }
    for (TRun& run : runs_) {
        run.Left += dx;
        run.Right += dx;
    }
    // The box of an empty region has to stay all zero.
    if (!bands_.empty()) OffsetRect(box_, dx, dy);
}

std::vector<TRect> TRegion::Rects() const
{
    std::vector<TRect> rects;
    rects.reserve(runs_.size());
    for (const TBand& band : bands_) {
        for (const TRun& run : BandRuns(band)) rects.push_back({run.Left, band.Top, run.Right, band.Bottom});
    }
    return rects;
}

bool TRegion::operator==(const TRegion& other) const
{
    if (bands_.size() != other.bands_.size()) return false;
    for (size_t i = 0; i < bands_.size(); ++i) {
        const TBand& a = bands_[i];
        const TBand& b = other.bands_[i];
        // First is left out, being a mere position in runs_; the runs themselves are compared.
        if (a.Top != b.Top || a.Bottom != b.Bottom || !std::ranges::equal(BandRuns(a), other.BandRuns(b))) return false;
    }
    return true;
}

void TRegion::AppendBand(Integer top, Integer bottom, std::span<const TRun> runs)
{
    if (!bands_.empty()) {
        TBand& last = bands_.back();
        // Callers pass bands from top to bottom, with sorted runs that are not part of runs_,
        // since the insert below may move that storage.
        if (last.Bottom == top && std::ranges::equal(BandRuns(last), runs)) {
            last.Bottom = bottom;
            return;
        }
    }
    // The band is recorded before its runs are added, while runs_.size() is still the index of its
    // first run.
    bands_.push_back({top, bottom, runs_.size(), runs.size()});
    runs_.insert(runs_.end(), runs.begin(), runs.end());
}

void TRegion::UpdateBox()
{
    if (bands_.empty()) {
        box_ = {};
        return;
    }
    // Left and right start at opposite extremes, so the first band replaces both.
    box_ = {std::numeric_limits<Integer>::max(), bands_.front().Top, std::numeric_limits<Integer>::min(),
            bands_.back().Bottom};
    for (const TBand& band : bands_) {
        // Runs are sorted within a band, so its first and last run hold its outermost columns.
        box_.Left = std::min(box_.Left, runs_[band.First].Left);
        box_.Right = std::max(box_.Right, runs_[band.First + band.Count - 1].Right);
    }
}
