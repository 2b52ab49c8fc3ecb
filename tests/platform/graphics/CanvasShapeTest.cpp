/*
 * Draws closed figures, curves and fills and checks their edges pixel by pixel. The fixture
 * supplies a white 30 x 30 bitmap with a blue pen and a yellow brush, so outline, filling and
 * untouched ground can be told apart by colour. Many tests follow from one convention: the right
 * and bottom coordinates of a rectangle are not part of the figure. Pen and brush stay as set
 * within a test, so later steps build on earlier settings.
 */
#include "platform/graphics/Bitmap.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class CanvasShapeTest : public ::testing::Test {
protected:
    // The canvas belongs to this bitmap, so the bitmap is declared, and thus initialised, first.
    std::unique_ptr<TBitmap> bitmap = MakeBitmap(30, 30);
    TCanvas* canvas = bitmap->Canvas();

    void SetUp() override
    {
        canvas->Pen()->SetColor(clBlue);
        canvas->Brush()->SetColor(clYellow);
    }
};

TEST_F(CanvasShapeTest, RectangleLeavesOutItsRightAndBottomEdge)
{
    // The figure covers columns 2 to 8 and rows 3 to 7. The outline takes one pixel on each side
    // of these 7 x 5, which leaves 5 x 3 yellow.
    canvas->Rectangle(2, 3, 9, 8);
    EXPECT_EQ(Row(canvas, 3, 0, 11, clBlue), "..#######..");
    EXPECT_EQ(Row(canvas, 5, 0, 11, clBlue), "..#.....#..");
    EXPECT_EQ(Row(canvas, 5, 0, 11, clYellow), "...#####...");
    EXPECT_EQ(Column(canvas, 5, 1, 10, clBlue), "..#...#..");
    EXPECT_EQ(CountPixels(canvas, {0, 0, 30, 30}, clYellow), 5 * 3);
}

TEST_F(CanvasShapeTest, ClearPenShrinksTheFilledAreaByOnePixel)
{
    canvas->Pen()->SetStyle(psClear);
    // Without an outline the filling stops one pixel earlier at the right and bottom: columns 2 to
    // 7 and rows 3 to 6, so 6 x 4 and not 7 x 5.
    canvas->Rectangle(2, 3, 9, 8);
    EXPECT_EQ(Row(canvas, 3, 0, 11, clYellow), "..######...");
    EXPECT_EQ(Column(canvas, 2, 1, 10, clYellow), "..####...");

    canvas->Ellipse(10, 10, 20, 20);
    // By the same rule the ellipse's last column is 18, not 19. The third check makes sure that
    // column 18 is really reached.
    EXPECT_EQ(CountPixels(canvas, {19, 0, 30, 30}, clYellow), 0);
    EXPECT_EQ(CountPixels(canvas, {0, 19, 30, 30}, clYellow), 0);
    EXPECT_GT(CountPixels(canvas, {18, 10, 19, 20}, clYellow), 0);
}

TEST_F(CanvasShapeTest, EllipseFitsItsRectangleWithoutRightAndBottomEdge)
{
    canvas->Ellipse(4, 6, 20, 16);
    EXPECT_EQ(CountPixels(canvas, {20, 0, 30, 30}, clBlue), 0);
    EXPECT_EQ(CountPixels(canvas, {0, 16, 30, 30}, clBlue), 0);
    // The box covers columns 4 to 19 and rows 6 to 15. The outline touches its first and last
    // column in the same four middle rows, 9 to 12.
    EXPECT_EQ(Column(canvas, 4, 6, 16, clBlue), "...####...");
    EXPECT_EQ(Column(canvas, 19, 6, 16, clBlue), "...####...");
    EXPECT_EQ(CountPixels(canvas, {0, 0, 4, 30}, clBlue), 0);
    EXPECT_EQ(Row(canvas, 6, 4, 20, clBlue), Row(canvas, 15, 4, 20, clBlue));
    EXPECT_EQ(canvas->Pixels(12, 11), clYellow);
    // Symmetric about both axes.
    for (Integer y = 6; y < 16; ++y) {
        // Comparing a row with its own reverse tests the left and right halves without listing the
        // curve's pixels.
        const std::string row = Row(canvas, y, 4, 20, clBlue);
        EXPECT_EQ(row, std::string(row.rbegin(), row.rend())) << y;
    }
}

TEST_F(CanvasShapeTest, FillRectLeavesOutRightAndBottomAndIgnoresThePenMode)
{
    canvas->Pen()->SetMode(pmXor);
    canvas->FillRect(Rect(3, 4, 7, 6));
    // If the fill obeyed the pen's XOR mode, the second call would undo the first. The area of 4 x
    // 2 pixels has to stay yellow.
    canvas->FillRect(Rect(3, 4, 7, 6));
    EXPECT_EQ(CountPixels(canvas, {0, 0, 30, 30}, clYellow), 8);
    EXPECT_EQ(Row(canvas, 5, 0, 9, clYellow), "...####..");
    EXPECT_EQ(canvas->Pixels(3, 6), clWhite);

    canvas->Brush()->SetStyle(bsClear);  // a clear brush fills nothing
    canvas->FillRect(Rect(10, 10, 20, 20));
    EXPECT_EQ(canvas->Pixels(15, 15), clWhite);
}

TEST_F(CanvasShapeTest, WidePenRingsSitAroundTheOutlineOrInsideTheFrame)
{
    canvas->Pen()->SetWidth(3);
    canvas->Rectangle(5, 5, 15, 15);
    // The outline's centre runs through columns 5 and 14, and width 3 adds one pixel on each side:
    // 4 to 6 and 13 to 15. That is one pixel outside the rectangle, and the filling keeps columns
    // 7 to 12.
    EXPECT_EQ(Row(canvas, 10, 3, 17, clBlue), ".###......###.");
    EXPECT_EQ(Row(canvas, 10, 3, 17, clYellow), "....######....");

    // In this style the whole ring moves inwards. The rectangle ends before column 28, so the
    // bands are 18 to 20 and 25 to 27.
    canvas->Pen()->SetStyle(psInsideFrame);
    canvas->Rectangle(18, 5, 28, 15);
    EXPECT_EQ(Row(canvas, 10, 17, 29, clBlue), ".###....###.");
}

TEST_F(CanvasShapeTest, PolygonsFillByTheAlternateRule)
{
    const std::array<TPoint, 5> star{{{15, 1}, {24, 28}, {1, 10}, {29, 10}, {6, 28}}};
    // No outline is drawn, so the pixels show the filling alone.
    canvas->Pen()->SetStyle(psClear);
    canvas->Polygon(star);
    // Going outwards from the centre crosses two edges, an even number, which counts as outside.
    // From a point in the arms it is an odd number, so those are filled.
    EXPECT_EQ(canvas->Pixels(15, 15), clWhite) << "the centre is crossed twice";
    EXPECT_EQ(canvas->Pixels(15, 6), clYellow);
    EXPECT_EQ(canvas->Pixels(8, 11), clYellow);

    // A square polygon fills the pixels inside its corners, the outline adds the right and bottom edge.
    auto square = MakeBitmap(10, 10);
    square->Canvas()->Brush()->SetColor(clYellow);
    square->Canvas()->Pen()->SetColor(clBlue);
    square->Canvas()->Polygon(std::array<TPoint, 4>{{{2, 2}, {6, 2}, {6, 6}, {2, 6}}});
    // The outline runs through all four corners, so it includes column 6, which the filling alone
    // would leave out. In the row below, yellow is left with columns 3 to 5.
    EXPECT_EQ(Row(square->Canvas(), 2, 0, 8, clBlue), "..#####.");
    EXPECT_EQ(Row(square->Canvas(), 4, 0, 8, clYellow), "...###..");
}

TEST_F(CanvasShapeTest, RoundRectCutsItsCorners)
{
    // The last two arguments are the full width and height of the corner ellipse, so each corner
    // is rounded over about 4 pixels. The middles of the sides are still straight and lie on the
    // rectangle.
    canvas->RoundRect(2, 2, 22, 16, 8, 8);
    EXPECT_EQ(canvas->Pixels(2, 2), clWhite);
    EXPECT_EQ(canvas->Pixels(12, 2), clBlue);
    EXPECT_EQ(canvas->Pixels(2, 9), clBlue);
    EXPECT_EQ(canvas->Pixels(21, 15), clWhite);
    EXPECT_EQ(CountPixels(canvas, {22, 0, 30, 30}, clBlue), 0);
    EXPECT_EQ(CountPixels(canvas, {0, 16, 30, 30}, clBlue), 0);
}

TEST_F(CanvasShapeTest, ArcPieAndChordFollowTheirRaysCounterClockwise)
{
    // Quarter from the ray to the right (3 o'clock) to the ray upward (12 o'clock).
    canvas->Pie(0, 0, 21, 21, 30, 10, 10, 0);
    EXPECT_EQ(canvas->Pixels(14, 6), clYellow);
    EXPECT_EQ(canvas->Pixels(6, 14), clWhite);
    EXPECT_EQ(canvas->Pixels(6, 6), clWhite);
    EXPECT_EQ(canvas->Pixels(20, 10), clBlue) << "start of the arc";
    EXPECT_EQ(canvas->Pixels(10, 0), clBlue) << "end of the arc";
    EXPECT_EQ(canvas->Pixels(15, 10), clBlue) << "radius to the start";

    auto other = MakeBitmap(30, 30);
    TCanvas* c = other->Canvas();
    c->Pen()->SetColor(clBlue);
    c->Brush()->SetColor(clYellow);
    // The chord joins (20, 10) and (10, 0), the points where x - y is 10. At (16, 5) the
    // difference is 11, between chord and arc, so it is filled. At (13, 7) it is 6, on the
    // centre's side, which a pie would fill but a chord does not.
    c->Chord(0, 0, 21, 21, 30, 10, 10, 0);
    EXPECT_EQ(c->Pixels(16, 5), clYellow);
    EXPECT_EQ(c->Pixels(13, 7), clWhite) << "the chord's far side stays";
    c->Arc(0, 0, 21, 21, 10, 30, 10, 30);  // the same ray twice: the whole ellipse
    EXPECT_EQ(c->Pixels(0, 10), clBlue);
    EXPECT_EQ(c->Pixels(10, 20), clBlue);
    EXPECT_EQ(c->Pixels(10, 10), clWhite);
}

TEST_F(CanvasShapeTest, PolyBezierRunsThroughItsEndPoints)
{
    // One start point and three more for each curve: two control points and an end, which is also
    // the next curve's start. Seven points make two curves that meet at (14, 14).
    const std::array<TPoint, 7> points{{{2, 20}, {2, 2}, {14, 2}, {14, 14}, {14, 26}, {27, 26}, {27, 8}}};
    canvas->PolyBezier(points);
    EXPECT_EQ(canvas->Pixels(2, 20), clBlue);
    EXPECT_EQ(canvas->Pixels(14, 14), clBlue);
    // A curve's middle is (P0 + 3 P1 + 3 P2 + P3) / 8, here (2 + 6 + 42 + 14) / 8 = 8 across and
    // (20 + 6 + 6 + 14) / 8 = 5.75 down. The probe covers rows 5 and 6, so either rounding passes.
    EXPECT_GE(CountPixels(canvas, {8, 5, 9, 7}, clBlue), 1) << "the first curve's middle, (8, 5.75)";
    EXPECT_GE(CountPixels(canvas, {20, 21, 22, 23}, clBlue), 1) << "the second curve's middle, (20.5, 22.25)";
    EXPECT_EQ(CountPixels(canvas, {8, 0, 9, 30}, clBlue), 1) << "one pixel where the curve crosses the column";
    EXPECT_EQ(canvas->Pixels(27, 8), clWhite) << "like a polyline, the last point is left out";
    canvas->PolyBezier(std::span(points).first(3));  // not a whole number of curves: nothing
}

TEST_F(CanvasShapeTest, FloodFillBySurfaceAndByBorder)
{
    canvas->Brush()->SetColor(clWhite);
    canvas->Rectangle(2, 2, 20, 20);
    canvas->Pen()->SetColor(clRed);
    canvas->MoveTo(3, 10);
    // The line fills columns 3 to 18, from one side of the blue frame to the other, so the white
    // inside is cut into two separate halves.
    canvas->LineTo(19, 10);

    canvas->Brush()->SetColor(clLime);
    // fsSurface spreads over connected pixels of the given colour, so anything that is not white
    // stops it.
    canvas->FloodFill(5, 5, clWhite, fsSurface);
    EXPECT_EQ(canvas->Pixels(10, 9), clLime);
    EXPECT_EQ(canvas->Pixels(10, 11), clWhite) << "the red line bounds the white area";
    EXPECT_EQ(canvas->Pixels(25, 25), clWhite);

    canvas->Brush()->SetColor(clAqua);
    // fsBorder spreads over all colours except the given one, so it repaints the white, the red
    // line and the lime of the first fill.
    canvas->FloodFill(10, 15, clBlue, fsBorder);  // crosses the red line, stops at the blue frame
    EXPECT_EQ(canvas->Pixels(10, 5), clAqua);
    EXPECT_EQ(canvas->Pixels(10, 10), clAqua);
    EXPECT_EQ(canvas->Pixels(25, 25), clWhite);
    EXPECT_EQ(canvas->Pixels(2, 2), clBlue);
}

TEST_F(CanvasShapeTest, FocusRectangleInvertsEveryOtherPixelAndUndoesItself)
{
    canvas->DrawFocusRect(Rect(2, 2, 10, 7));
    // Pixels are inverted where x + y is even: columns 2, 4, 6 and 8 on rows 2 and 6, but rows 3
    // and 5 on column 9. Inverting the same pixels again leaves all 900 white.
    EXPECT_EQ(Row(canvas, 2, 0, 12, clBlack), "..#.#.#.#...");
    EXPECT_EQ(Row(canvas, 6, 0, 12, clBlack), "..#.#.#.#...");
    EXPECT_EQ(Column(canvas, 9, 0, 9, clBlack), "...#.#...");
    EXPECT_EQ(canvas->Pixels(5, 4), clWhite);
    canvas->DrawFocusRect(Rect(2, 2, 10, 7));
    EXPECT_EQ(CountPixels(canvas, {0, 0, 30, 30}, clWhite), 900);
}

TEST_F(CanvasShapeTest, FrameRectAndInvertRect)
{
    // The frame is painted with the yellow brush, not the pen, and is one pixel wide. A 6 x 4
    // rectangle has 2 * 6 + 2 * 2 = 16 border pixels.
    canvas->FrameRect(Rect(2, 2, 8, 6));
    EXPECT_EQ(Row(canvas, 2, 0, 10, clYellow), "..######..");
    EXPECT_EQ(Row(canvas, 3, 0, 10, clYellow), "..#....#..");
    EXPECT_EQ(CountPixels(canvas, {0, 0, 30, 30}, clYellow), 16);
    canvas->InvertRect(Rect(0, 0, 30, 30));
    // Each channel is inverted, so yellow becomes blue and white becomes black.
    EXPECT_EQ(canvas->Pixels(2, 2), clBlue);
    EXPECT_EQ(canvas->Pixels(20, 20), clBlack);
}

TEST_F(CanvasShapeTest, HatchedBrushesPaintTheirLinesOnly)
{
    canvas->Brush()->SetStyle(bsCross);
    canvas->Brush()->SetColor(clRed);
    canvas->FillRect(Rect(0, 0, 16, 16));
    // The hatch repeats every 8 pixels, so row 8 is a full line, while row 9 shows just the
    // vertical lines at columns 0 and 8.
    EXPECT_EQ(Row(canvas, 8, 0, 16, clRed), "################");
    EXPECT_EQ(Row(canvas, 9, 0, 16, clRed), "#.......#.......");
    EXPECT_EQ(canvas->Pixels(3, 3), clWhite) << "the background shows through";

    // The mode and colour are set after the first fill has selected the brush, since selecting it
    // would set them itself. The pixel at (19, 3) lies between the hatch lines and so takes the
    // background green.
    canvas->SetBkMode(OPAQUE);
    canvas->SetBkColor(clGreen);
    canvas->FillRect(Rect(16, 0, 30, 16));
    EXPECT_EQ(canvas->Pixels(19, 3), clGreen);
}

TEST_F(CanvasShapeTest, PixelsOutsideTheSurfaceAreInvalid)
{
    // Columns run from 0 to 29, so -1 and 30 are the nearest positions outside. Writing there has
    // no effect, and reading gives CLR_INVALID rather than a colour.
    canvas->SetPixels(-1, 3, clRed);
    canvas->SetPixels(30, 3, clRed);
    EXPECT_EQ(canvas->Pixels(-1, 3), CLR_INVALID);
    EXPECT_EQ(canvas->Pixels(3, 30), CLR_INVALID);
    canvas->SetPixels(29, 29, clBtnFace);
    // clBtnFace names a system colour, so the surface holds the RGB value it stands for, and that
    // is what comes back.
    EXPECT_EQ(canvas->Pixels(29, 29), ColorToRGB(clBtnFace));

    TCanvas detached;  // a canvas without a surface draws nothing and reads nothing
    detached.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(detached.Pixels(0, 0), CLR_INVALID);
}

}  // namespace
