#pragma once
// Regions: sets of pixels kept as bands of rows with sorted, disjoint runs. Used for clipping.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Spans.h"

#include <span>
#include <vector>

// Kinds of region (results of combining and clipping calls).
inline constexpr int RGN_ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// How two regions combine.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// Polygon fill rules.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

class TRegion {
public:
    TRegion() = default;
    explicit TRegion(const TRect& rect);

    // The shapes below are cut to ±65536 pixels.
    // The pixels of a polygon by ALTERNATE or WINDING, as the polygon fill draws them.
    static TRegion Polygon(std::span<const TPoint> points, int fillMode);
    // The pixels of the ellipse that fits the rectangle, as the ellipse fill draws them.
    static TRegion Ellipse(const TRect& bounds);
    static TRegion RoundRect(const TRect& bounds, Integer cornerWidth, Integer cornerHeight);
    static TRegion FromSpans(std::vector<TSpan> spans);
    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF (a without b) or RGN_COPY (a); an empty region for other modes.
    static TRegion Combine(const TRegion& a, const TRegion& b, int mode);

    // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
    int Kind() const;
    bool IsEmpty() const { return bands_.empty(); }
    // The smallest rectangle holding every pixel; all zero when empty.
    TRect Box() const { return box_; }
    bool Contains(Integer x, Integer y) const;
    // True when any pixel of the rectangle is in the region.
    bool IntersectsRect(const TRect& rect) const;
    void Offset(Integer dx, Integer dy);
    // The region as disjoint rectangles, top to bottom and left to right.
    std::vector<TRect> Rects() const;
    // The runs of row y, left to right.
    std::span<const TRun> RowRuns(Integer y) const;

    bool operator==(const TRegion& other) const;

private:
    struct TBand {
        Integer Top, Bottom;
        size_t First, Count;
    };

    std::span<const TRun> BandRuns(const TBand& band) const { return {runs_.data() + band.First, band.Count}; }
    const TBand* FindBand(Integer y) const;
    // Appends a band, merging it with the previous one when that touches it and has the same runs.
    void AppendBand(Integer top, Integer bottom, std::span<const TRun> runs);
    void UpdateBox();

    std::vector<TBand> bands_;
    std::vector<TRun> runs_;
    TRect box_;
};
