/*
 * Draws lines with different pens and checks exactly which pixels they touch. The expectations
 * rest on one rule for pens of width one: a segment paints its start and leaves out its end, so
 * joined segments paint their shared point once. XOR pens make double painting visible, because a
 * pixel hit twice goes back to its old colour. Where the pixels cannot easily be listed by hand, a
 * test compares two ways of drawing the same line instead.
 */
#include "platform/graphics/Bitmap.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

struct TSegment {
    TPoint From, To;
};

class CanvasLineTest : public ::testing::Test {
protected:
    // Declared before the canvas pointer, which is initialised from it and stays valid only as
    // long as the bitmap lives.
    std::unique_ptr<TBitmap> bitmap = MakeBitmap(40, 40);
    TCanvas* canvas = bitmap->Canvas();
};

TEST_F(CanvasLineTest, LineToLeavesOutItsEndPointInEveryDirection)
{
    const TSegment segments[] = {
        {{5, 20}, {30, 20}}, {{30, 20}, {5, 20}}, {{20, 5}, {20, 30}}, {{20, 30}, {20, 5}}, {{5, 5}, {30, 30}},
        {{30, 30}, {5, 5}},  {{5, 30}, {30, 5}},  {{3, 10}, {35, 17}}, {{35, 17}, {3, 10}}, {{10, 3}, {17, 35}},
    };
    for (const TSegment& s : segments) {
        SCOPED_TRACE(testing::Message() << s.From.X << "," << s.From.Y << " -> " << s.To.X << "," << s.To.Y);
        // A new bitmap for each segment keeps the pixel count free of earlier lines.
        auto fresh = MakeBitmap(40, 40);
        TCanvas* c = fresh->Canvas();
        c->MoveTo(s.From.X, s.From.Y);
        c->LineTo(s.To.X, s.To.Y);
        EXPECT_EQ(c->Pixels(s.From.X, s.From.Y), clBlack);
        EXPECT_EQ(c->Pixels(s.To.X, s.To.Y), clWhite);
        // A thin line has one pixel for each step along its longer axis. From (3, 10) to (35, 17)
        // that is 32, counting the start but not the end.
        const int steps = std::max(std::abs(s.To.X - s.From.X), std::abs(s.To.Y - s.From.Y));
        EXPECT_EQ(CountPixels(c, {0, 0, 40, 40}, clBlack), steps);
        // The pen moves on to the end point although that pixel is not painted, so the next LineTo
        // starts there.
        EXPECT_EQ(c->PenPos(), s.To);
    }
}

TEST_F(CanvasLineTest, PolylineDrawsTheSamePixelsAsLineTo)
{
    // The repeated point (20, 30) makes a segment of no length, which both ways of drawing have to
    // treat alike.
    const std::vector<TPoint> points{{2, 2}, {37, 9}, {20, 30}, {20, 30}, {4, 36}, {33, 35}};
    // White XORed onto the white bitmap gives black, and a second hit would turn the pixel white
    // again, so a vertex painted twice would show.
    canvas->Pen()->SetMode(pmXor);
    canvas->Pen()->SetColor(clWhite);
    canvas->Polyline(points);

    auto other = MakeBitmap(40, 40);
    other->Canvas()->Pen()->SetMode(pmXor);
    other->Canvas()->Pen()->SetColor(clWhite);
    other->Canvas()->MoveTo(points[0].X, points[0].Y);
    for (size_t i = 1; i < points.size(); ++i) other->Canvas()->LineTo(points[i].X, points[i].Y);
    EXPECT_TRUE(SamePixels(*bitmap, *other));
    EXPECT_EQ(canvas->Pixels(37, 9), clBlack) << "inner vertices are drawn once, as segment starts";
}

// XORing the same value in twice cancels out, so two passes must restore the picture as long as
// each figure covers the same pixels both times. The fills are XORed as well as the outlines, and
// the figures overlap on a ground that is half teal, half white.
TEST_F(CanvasLineTest, XorFiguresDrawnTwiceRestoreThePicture)
{
    canvas->Brush()->SetColor(clTeal);
    canvas->FillRect(Rect(0, 0, 20, 40));
    auto before = MakeBitmap(40, 40);
    before->Assign(bitmap.get());

    canvas->Pen()->SetMode(pmXor);
    canvas->Pen()->SetColor(clYellow);
    canvas->Brush()->SetColor(clFuchsia);
    const std::array<TPoint, 5> star{{{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}}};
    // One copy of the original serves both widths, because the first round has to leave the
    // picture as it found it.
    for (int width : {1, 4}) {
        SCOPED_TRACE(width);
        canvas->Pen()->SetWidth(width);
        for (int pass = 0; pass < 2; ++pass) {
            canvas->Polygon(star);
            canvas->Ellipse(3, 5, 33, 25);
            canvas->Rectangle(10, 12, 30, 38);
            canvas->Polyline(std::array<TPoint, 4>{{{1, 1}, {38, 20}, {1, 38}, {30, 2}}});
        }
        EXPECT_TRUE(SamePixels(*bitmap, *before));
    }
}

// The mode combines pen and destination bit by bit. pmMaskPenNot is pen AND NOT destination, so
// white over red leaves aqua; pmMergeNotPen is NOT pen OR destination, so a white pen leaves red
// as it was; pmNotXor of two equal colours gives white.
TEST_F(CanvasLineTest, PenModesCombinePenAndDestination)
{
    struct TCase {
        TPenMode Mode;
        TColor Pen, Dest, Expected;
    };
    const TCase cases[] = {
        {pmCopy, clRed, clBlue, clRed},         {pmMask, clRed, clWhite, clRed},
        {pmMask, clWhite, clTeal, clTeal},      {pmMerge, clRed, clBlue, clFuchsia},
        {pmXor, clWhite, clRed, clAqua},        {pmNot, clRed, clBlack, clWhite},
        {pmNop, clRed, clGreen, clGreen},       {pmBlack, clRed, clWhite, clBlack},
        {pmWhite, clRed, clBlack, clWhite},     {pmNotCopy, clBlack, clBlue, clWhite},
        {pmMaskPenNot, clWhite, clRed, clAqua}, {pmMergeNotPen, clWhite, clRed, clRed},
        {pmNotXor, clRed, clRed, clWhite},      {pmNotMask, clWhite, clWhite, clBlack},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.Mode);
        canvas->SetPixels(5, 5, c.Dest);
        canvas->Pen()->SetMode(c.Mode);
        canvas->Pen()->SetColor(c.Pen);
        canvas->MoveTo(5, 5);
        // With the end point left out, this line is the single pixel (5, 5).
        canvas->LineTo(6, 5);
        EXPECT_EQ(canvas->Pixels(5, 5), c.Expected);
    }
}

TEST_F(CanvasLineTest, DottedPenDrawsThreeOnThreeOffAndItsGapsByTheBrush)
{
    canvas->Pen()->SetStyle(psDot);
    canvas->Pen()->SetColor(clBlack);
    canvas->Brush()->SetStyle(bsClear);
    canvas->MoveTo(0, 1);
    canvas->LineTo(14, 1);
    EXPECT_EQ(Row(canvas, 1, 0, 15, clBlack), "###...###...##.");
    // The seven white pixels are two gaps of three and the end point at column 14.
    EXPECT_EQ(CountPixels(canvas, {0, 1, 15, 2}, clWhite), 7) << "transparent gaps stay";

    canvas->Brush()->SetColor(clRed);  // a solid brush paints the gaps in its colour
    // The previous line stopped two pixels into a dash. The move resets the pattern, so the red
    // gaps are again at columns 3 to 5 and 9 to 11.
    canvas->MoveTo(0, 3);
    canvas->LineTo(14, 3);
    EXPECT_EQ(Row(canvas, 3, 0, 15, clRed), "...###...###...");

    // The pattern runs on across LineTo calls and starts afresh at MoveTo.
    canvas->Brush()->SetStyle(bsClear);
    canvas->MoveTo(0, 5);
    canvas->LineTo(4, 5);
    // The first call ended at column 4, one pixel into a gap, and this one goes on from there. If
    // the pattern restarted, columns 4 to 6 would be black.
    canvas->LineTo(12, 5);
    EXPECT_EQ(Row(canvas, 5, 0, 12, clBlack), "###...###...");
}

TEST_F(CanvasLineTest, DashStylesAtWidthOne)
{
    struct TCase {
        TPenStyle Style;
        const char* Pixels;
    };
    // Each pattern is 24 pixels long: 18 on and 6 off for the dash; 9, 6, 3, 6 for dash and dot; 9
    // followed by five threes for dash and two dots. Lines of 26 pixels show the first two of the
    // repeat.
    const TCase cases[] = {
        {psDash, "##################......##"},
        {psDashDot, "#########......###......##"},
        {psDashDotDot, "#########...###...###...##"},
    };
    canvas->Brush()->SetStyle(bsClear);
    for (const TCase& c : cases) {
        canvas->Pen()->SetStyle(c.Style);
        // The style's numeric value picks the row, so the lines do not overlap.
        canvas->MoveTo(0, 10 + c.Style);
        canvas->LineTo(26, 10 + c.Style);
        EXPECT_EQ(Row(canvas, 10 + c.Style, 0, 26, clBlack), c.Pixels);
    }
    // The pen still has the last dash style here, and the width alone makes the line solid.
    canvas->Pen()->SetWidth(3);  // wide pens draw solid
    canvas->MoveTo(0, 30);
    canvas->LineTo(20, 30);
    EXPECT_EQ(Row(canvas, 30, 1, 20, clBlack), "###################");
}

TEST_F(CanvasLineTest, WidePenCoversItsWidthAroundTheLineWithRoundEnds)
{
    canvas->Pen()->SetWidth(5);
    canvas->MoveTo(10, 20);
    canvas->LineTo(30, 20);
    // Width 5 reaches two pixels to each side of row 20, so rows 18 to 22 are black. At the end
    // the cap also reaches two pixels past column 30, but one less on the outermost row.
    EXPECT_EQ(Column(canvas, 20, 16, 25, clBlack), "..#####..");
    EXPECT_EQ(Row(canvas, 20, 28, 35, clBlack), "#####..") << "a wide pen covers its end point";
    EXPECT_EQ(Row(canvas, 18, 28, 35, clBlack), "####...") << "the round end leaves the corners";

    canvas->Pen()->SetWidth(2);
    canvas->MoveTo(5, 5);
    canvas->LineTo(5, 15);
    // An even width cannot be centred on a pixel: the line at x = 5 takes columns 4 and 5, so the
    // extra pixel lies on the left.
    EXPECT_EQ(Row(canvas, 10, 2, 8, clBlack), "..##..");
}

// Clipping must not move a line. Restarting it at the clip's edge with rounded coordinates could
// choose neighbouring pixels, so long, flat and steep lines are compared with the same lines drawn
// whole.
TEST_F(CanvasLineTest, ClippingKeepsTheLinesPixels)
{
    const TSegment segments[] = {
        {{-5, 44}, {45, -3}},    {{39, -100}, {0, 200}}, {{-1000, 7}, {1000, 8}},
        {{13, -700}, {14, 900}}, {{50, 50}, {-3, -2}},   {{-999, -333}, {1000, 334}},
    };
    // The whole line on a large monochrome bitmap, the origin moved to its middle, gives the pixels to expect.
    auto whole = MakeBitmap(2200, 2200, pf1bit);
    // Logical coordinates from -1100 to 1099 now fit on the surface, which holds the longest
    // segments here. Pixels uses the same origin, so both bitmaps can be read with the same x and
    // y.
    whole->Canvas()->SetViewportOrgEx(1100, 1100);
    for (const TSegment& s : segments) {
        SCOPED_TRACE(testing::Message() << s.From.X << "," << s.From.Y << " -> " << s.To.X << "," << s.To.Y);
        // The large bitmap is reused, so the previous line has to be wiped with the default white
        // brush.
        whole->Canvas()->FillRect(Rect(-1100, -1100, 1100, 1100));
        whole->Canvas()->MoveTo(s.From.X, s.From.Y);
        whole->Canvas()->LineTo(s.To.X, s.To.Y);
        auto clipped = MakeBitmap(40, 40);
        clipped->Canvas()->IntersectClipRect(5, 6, 33, 31);
        clipped->Canvas()->MoveTo(s.From.X, s.From.Y);
        clipped->Canvas()->LineTo(s.To.X, s.To.Y);
        clipped->Canvas()->SelectClipRgn(nullptr);
        int differences = 0;
        for (Integer y = 0; y < 40; ++y) {
            for (Integer x = 0; x < 40; ++x) {
                const bool inside = x >= 5 && x < 33 && y >= 6 && y < 31;
                // Inside the clip the whole line decides, outside it the bitmap must have stayed
                // white. Differences are summed, so a failure gives one message and not up to
                // 1600.
                const TColor expected = inside ? whole->Canvas()->Pixels(x, y) : clWhite;
                differences += clipped->Canvas()->Pixels(x, y) != expected;
            }
        }
        EXPECT_EQ(differences, 0);
    }
}

// The line passes through (0, 0) with a slope of one third. At column 20 the exact height is 6.67,
// which rounds to row 7, and each of the 40 visible columns gets one pixel. The coordinate
// differences of 60000 and 20000 also need calculations that do not overflow for such lengths.
TEST_F(CanvasLineTest, FarEndPointsAreDrawnTowardsTheVisiblePart)
{
    canvas->MoveTo(-30000, -10000);
    canvas->LineTo(30000, 10000);
    EXPECT_EQ(Column(canvas, 20, 5, 10, clBlack), "..#..");
    EXPECT_EQ(CountPixels(canvas, {0, 0, 40, 40}, clBlack), 40);
}

}  // namespace
