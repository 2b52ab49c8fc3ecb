/*
 * Checks regions as sets of pixels: how they combine, merge, move and answer hit tests, and how
 * polygons, ellipses and rounded rectangles become regions. Expected values follow from small
 * shapes that can be counted by hand, with right and bottom edges lying outside the shape.
 */
#include "platform/graphics/Region.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Adding up the rectangles gives the true area only when they don't overlap, so a region that
// stored a pixel twice would fail here as well.
int Area(const TRegion& region)
{
    int area = 0;
    for (const TRect& r : region.Rects()) area += r.Width() * r.Height();
    return area;
}

TEST(RegionTest, CombiningTwoOverlappingRectangles)
{
    const TRegion a(Rect(0, 0, 10, 10));
    const TRegion b(Rect(5, 5, 15, 15));
    struct TCase {
        int Mode, Area, Kind;
        TRect Box;
    };
    // Each square has 100 pixels and they share 25, which gives 100 + 100 - 25 = 175 for RGN_OR,
    // 100 - 25 = 75 for RGN_DIFF and 175 - 25 = 150 for RGN_XOR. RGN_COPY ignores the second
    // region.
    const TCase cases[] = {
        {RGN_AND, 25, SIMPLEREGION, {5, 5, 10, 10}},   {RGN_OR, 175, COMPLEXREGION, {0, 0, 15, 15}},
        {RGN_DIFF, 75, COMPLEXREGION, {0, 0, 10, 10}}, {RGN_XOR, 150, COMPLEXREGION, {0, 0, 15, 15}},
        {RGN_COPY, 100, SIMPLEREGION, {0, 0, 10, 10}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Mode);
        const TRegion r = TRegion::Combine(a, b, c.Mode);
        EXPECT_EQ(Area(r), c.Area);
        EXPECT_EQ(r.Kind(), c.Kind);
        EXPECT_EQ(r.Box(), c.Box);
    }
    EXPECT_TRUE(TRegion::Combine(a, TRegion(Rect(20, 20, 30, 30)), RGN_AND).IsEmpty());
    EXPECT_EQ(TRegion::Combine(a, a, RGN_XOR).Kind(), NULLREGION);
}

TEST(RegionTest, PiecesThatMakeARectangleAreThatRectangle)
{
    TRegion r = TRegion::Combine(TRegion(Rect(0, 0, 5, 10)), TRegion(Rect(5, 0, 10, 10)), RGN_OR);
    r = TRegion::Combine(r, TRegion(Rect(0, 10, 10, 12)), RGN_OR);
    EXPECT_EQ(r.Kind(), SIMPLEREGION);
    EXPECT_EQ(r, TRegion(Rect(0, 0, 10, 12)));
    // A hole inside a rectangle leaves four pieces, such as one above, one below and one on each
    // side.
    EXPECT_EQ(TRegion::Combine(r, TRegion(Rect(3, 3, 6, 6)), RGN_DIFF).Rects().size(), 4u);
}

TEST(RegionTest, ContainsOffsetAndIntersects)
{
    TRegion ring = TRegion::Combine(TRegion(Rect(0, 0, 10, 10)), TRegion(Rect(3, 3, 7, 7)), RGN_DIFF);
    EXPECT_TRUE(ring.Contains(0, 0));
    EXPECT_TRUE(ring.Contains(9, 9));
    EXPECT_FALSE(ring.Contains(10, 9));
    EXPECT_FALSE(ring.Contains(5, 5));
    // This rectangle starts in the hole but reaches the ring at (7, 7). The next one lies wholly
    // in the hole, so testing against the bounding box alone would be wrong.
    EXPECT_TRUE(ring.IntersectsRect(Rect(6, 6, 8, 8)));
    EXPECT_FALSE(ring.IntersectsRect(Rect(4, 4, 6, 6)));
    ring.Offset(100, -50);
    EXPECT_TRUE(ring.Contains(100, -50));
    EXPECT_FALSE(ring.Contains(105, -45));
    EXPECT_EQ(ring.Box(), Rect(100, -50, 110, -40));
}

TEST(RegionTest, PolygonsByAlternateAndWindingRule)
{
    // The star is drawn in one stroke, so its outline goes round the centre twice: ALTERNATE
    // leaves out that even count, WINDING fills it. The tip at (15, 6) is enclosed once and
    // belongs to both.
    const std::array<TPoint, 5> star{{{15, 1}, {24, 28}, {1, 10}, {29, 10}, {6, 28}}};
    const TRegion alternate = TRegion::Polygon(star, ALTERNATE);
    const TRegion winding = TRegion::Polygon(star, WINDING);
    EXPECT_FALSE(alternate.Contains(15, 15));
    EXPECT_TRUE(winding.Contains(15, 15));
    EXPECT_TRUE(alternate.Contains(15, 6));
    // What only WINDING fills is the inner pentagon, whose top edge lies on the stroke from (1,
    // 10) to (29, 10).
    EXPECT_EQ(TRegion::Combine(winding, alternate, RGN_DIFF).Box().Top, 10);

    const std::array<TPoint, 4> square{{{2, 2}, {6, 2}, {6, 6}, {2, 6}}};
    EXPECT_EQ(TRegion::Polygon(square, ALTERNATE), TRegion(Rect(2, 2, 6, 6)));
    EXPECT_TRUE(TRegion::Polygon(std::span(square).first(2), WINDING).IsEmpty());
}

TEST(RegionTest, EllipseAndRoundedRectangle)
{
    const TRegion ellipse = TRegion::Ellipse(Rect(0, 0, 20, 10));
    EXPECT_EQ(ellipse.Box(), Rect(0, 0, 20, 10));
    EXPECT_FALSE(ellipse.Contains(0, 0));
    EXPECT_TRUE(ellipse.Contains(10, 0));
    EXPECT_TRUE(ellipse.Contains(0, 5));
    EXPECT_TRUE(TRegion::Ellipse(Rect(5, 5, 5, 9)).IsEmpty());

    const TRegion rounded = TRegion::RoundRect(Rect(0, 0, 20, 10), 6, 6);
    EXPECT_FALSE(rounded.Contains(0, 0));
    // A corner ellipse 6 wide takes 3 pixels from each end of the top row, so x 3 is the first one
    // left.
    EXPECT_TRUE(rounded.Contains(3, 0));
    EXPECT_TRUE(rounded.Contains(0, 5));
    EXPECT_EQ(TRegion::RoundRect(Rect(0, 0, 20, 10), 0, 0), TRegion(Rect(0, 0, 20, 10)));
}

}  // namespace
