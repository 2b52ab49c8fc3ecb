/*
 * Checks chart helpers that work without a chart: rounding to Integer with clamping, limiting
 * pixel coordinates to the drawing range, and drawing marks, which are judged by counting red
 * pixels on a 20 x 20 bitmap.
 */
#include "chart/PlotBase.h"

#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PlotBaseTest, CeilAndFloorToIntegers)
{
    struct TCase {
        double X;
        Integer Ceil;
        Integer Floor;
    };
    for (const TCase& c : {TCase{2.0, 2, 2}, TCase{2.1, 3, 2}, TCase{-2.1, -2, -3}, TCase{2.5, 3, 2},
                           TCase{-0.5, 0, -1}, TCase{1e12, 2147483647, 2147483647}}) {
        EXPECT_EQ(CeilInt(c.X), c.Ceil) << c.X;
        EXPECT_EQ(FloorInt(c.X), c.Floor) << c.X;
    }
    EXPECT_EQ(RoundClamped(NAN), 0);
    // The clamp is symmetric: its low end is one above the smallest Integer.
    EXPECT_EQ(RoundClamped(-INFINITY), -2147483647);
}

TEST(PlotBaseTest, ClipToGdiRangeClampsEachCoordinate)
{
    Integer x = -40000, y = 12;
    EXPECT_TRUE(ClipToGdiRange(x, y));
    EXPECT_EQ(x, -30000);
    EXPECT_EQ(y, 12);
    // 30000 is itself within the range, so nothing changes; the result tells whether a coordinate
    // was moved.
    x = 30000;
    EXPECT_FALSE(ClipToGdiRange(x, y));
}

TEST(PlotBaseTest, UnknownMarkSetsOnePixelAndKnownMarksStayInTheirCell)
{
    TBitmap bitmap;
    bitmap.SetSize(20, 20);
    TCanvas* canvas = bitmap.Canvas();
    auto clear = [&] {
        canvas->Brush()->SetColor(clWhite);
        canvas->FillRect(Rect(0, 0, 20, 20));
        // Pen and brush are both red, so outlines and fills count alike.
        canvas->Pen()->SetColor(clRed);
        canvas->Brush()->SetColor(clRed);
    };
    auto count = [&] {
        Integer n = 0;
        for (Integer y = 0; y < 20; ++y)
            for (Integer x = 0; x < 20; ++x)
                if (canvas->Pixels(x, y) == clRed) {
                    ++n;
                    // The cell reaches 4 pixels each way from the mark's centre at (10,10).
                    EXPECT_TRUE(x >= 6 && x <= 14 && y >= 6 && y <= 14) << x << "," << y;
                }
        return n;
    };
    clear();
    // 200 lies outside the types 1 to 51 tried below.
    DrawMark(canvas, 200, 10, 10);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(canvas->Pixels(10, 10), clRed);
    for (Integer type = 1; type <= 51; ++type) {
        clear();
        DrawMark(canvas, static_cast<Byte>(type), 10, 10);
        EXPECT_GT(count(), 1) << type;
    }
}

}  // namespace
