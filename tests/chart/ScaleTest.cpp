/*
 * Checks axis drawing from the arithmetic up to the pixels. NiceStep chooses the first tick, the
 * step and the subdivision; LinearTicks turns such a choice into long and short marks, and
 * LogTicks does the same job for decades. The label helpers turn values into text. The last test
 * runs a whole TScale onto a bitmap and compares single pixels and recorded tick values with that
 * arithmetic.
 */
#include "chart/Scale.h"

#include "platform/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ScaleTicksTest, NiceStepPicksRoundStepsInTheRangesDirection)
{
    struct TCase {
        Integer MinTicks;
        double A, B;
        double First, Step;
        Integer Sub;
    };
    // First is the first multiple of the step inside the range, not the range end: 0.5..7 starts
    // at 1. A descending range gets a negative step, and equal ends get step 0 with one
    // subdivision.
    for (const TCase& c : {TCase{3, -20, 60, -20, 20, 4}, TCase{3, -20, 100, -20, 20, 4}, TCase{3, 0, 1, 0, 0.2, 4},
                           TCase{5, 0, 1000, 0, 100, 5}, TCase{3, 100, -20, 100, -20, 4},
                           TCase{0, 0.5, 7, 1, 1, 5}, TCase{0, 10, 0, 10, -1, 5}, TCase{3, 5, 5, 5, 0, 1}}) {
        const TNiceStep n = NiceStep(c.MinTicks, c.A, c.B);
        EXPECT_NEAR(n.First, c.First, 1e-9) << c.A << ".." << c.B;
        EXPECT_NEAR(n.Step, c.Step, 1e-9) << c.A << ".." << c.B;
        EXPECT_EQ(n.SubTicks, c.Sub) << c.A << ".." << c.B;
    }
    // A wide span with MinTicks 0 takes the step of MinTicks 10 rather than stepping by 1.
    EXPECT_DOUBLE_EQ(NiceStep(0, 0, 1e9).Step, 1e8);
    // An infinite span has no usable step; 0 reports that to the caller.
    EXPECT_EQ(NiceStep(3, 0, INFINITY).Step, 0);
}

TEST(ScaleTicksTest, LinearTicksOfTheConsoleAxisAndBoundedLoops)
{
    const std::vector<TTickMark> ticks = LinearTicks(3, -20, 60, true);
    std::vector<double> longTicks, shortTicks;
    for (const TTickMark& t : ticks) (t.Long ? longTicks : shortTicks).push_back(t.Value);
    EXPECT_EQ(longTicks, (std::vector<double>{-20, 0, 20, 40, 60}));
    // Short marks also fall on the long positions: step 20 in 4 parts is 5, and 80 / 5 + 1 = 17.
    // The assertion stops the test before the indexing below if marks are missing.
    ASSERT_EQ(shortTicks.size(), 17u);
    EXPECT_EQ(shortTicks[1] - shortTicks[0], 5);
    // Both directions are tried because the loop must end for a negative step as well.
    for (double range : {1e9, -1e9}) {
        const std::vector<TTickMark> wide = LinearTicks(0, 0, range, true);
        EXPECT_GT(wide.size(), 10u);
        EXPECT_LE(wide.size(), static_cast<size_t>(2 * MaxTickLoop));
    }
    EXPECT_EQ(LinearTicks(0, 10, 0, false).size(), 11u);
}

TEST(ScaleTicksTest, LabelTexts)
{
    struct TCase {
        double Value, Low, High;
        Integer DecPlaces;
        const char* Text;
    };
    for (const TCase& c : {TCase{0.00002, 0, 0.00005, -2, "2.0E-05"}, TCase{150, 0, 250, -2, "150"},
                           TCase{2.5, 0, 5, -2, "2.5"}, TCase{1e-17, -1, 1, -2, "0.00"},
                           TCase{0, 0, 1e6, -2, "0.0"}, TCase{3e6, 0, 1e7, -2, "3.0E+06"},
                           TCase{1e200, 0, 1e201, -1, "*******"}, TCase{123456789012345.0, 0, 50, 2, "123456789012345"},
                           TCase{2.5, 0, 5, 0, ""}, TCase{-20, -20, 60, -2, "-20"}}) {
        // In this table -2 asks for decimals derived from the span; other values pass through as
        // they are.
        const Integer decimals = c.DecPlaces == -2 ? AutoDecimals(std::fabs(c.High - c.Low)) : c.DecPlaces;
        AnsiString expected = c.Text;
        // Labels are cut at 14 characters, so the 15-digit case loses its last digit.
        if (expected.size() > 14) expected.resize(14);
        EXPECT_EQ(TickNumberText(c.Value, c.Low, c.High, decimals, c.DecPlaces == 0), expected) << c.Value;
    }
    EXPECT_EQ(AutoDecimals(5), 1);
    // Items count from 1, and an index past the last one gives an empty text.
    EXPECT_EQ(UserTickItem("a|b|c", 2), "b");
    EXPECT_EQ(UserTickItem("a|b|c", 4), "");
    // The value replaces '&', or is appended when there is none; an empty value suppresses the
    // inscription too.
    EXPECT_EQ(ApplyInscript("x=&mm", "5"), "x=5mm");
    EXPECT_EQ(ApplyInscript("X ", "5"), "X 5");
    EXPECT_EQ(ApplyInscript("X ", ""), "");
}

TEST(ScaleTicksTest, LogTicksPerDecade)
{
    const std::vector<TLogTick> coarse = LogTicks(3, 1, 1000);
    ASSERT_EQ(coarse.size(), 4u);
    EXPECT_DOUBLE_EQ(coarse[3].Value, 1000);
    const std::vector<TLogTick> fine = LogTicks(10, 1, 100);
    // Nine ticks for 1..9, nine for 10..90 and the closing 100 make 19.
    EXPECT_EQ(fine.size(), 19u);
    EXPECT_TRUE(fine[1].Labelled);   // 2
    EXPECT_FALSE(fine[2].Labelled);  // 3
    EXPECT_TRUE(LogTicks(3, 1, 5).empty());
}

// A transparent axis drawn onto a picture, placed as a chart places its X axis.
TEST(ScaleTest, DrawsTicksLabelsAndRecordsPositions)
{
    TBitmap bitmap;
    bitmap.SetSize(280, 200);
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    // The transparent scale leaves its background alone, so the white checked below has to be
    // painted first.
    bitmap.Canvas()->FillRect(Rect(0, 0, 280, 200));
    TScale scale(nullptr);
    scale.SetBounds(0, 0, 280, 200);
    scale.SetTransparent(true);
    scale.SetScaleType(sctXT);
    scale.SetMarginLeft(50);
    scale.SetMarginRight(19);
    scale.SetMarginTop(160);
    scale.SetRangeLow(-20);
    scale.SetRangeHigh(100);
    scale.SetTargetCanvas(bitmap.Canvas(), 0, 0);
    scale.Loaded();
    scale.RenderNow();
    // The axis starts at x = 50 and is about 210 pixels wide for a span of 120, so 0 lies 20 / 120
    // * 210 = 35 pixels in.
    EXPECT_EQ(scale.ValueToPixel(0), 85);
    for (Integer y = 160; y <= 166; ++y) EXPECT_EQ(bitmap.Canvas()->Pixels(85, y), clBlack) << y;
    EXPECT_EQ(bitmap.Canvas()->Pixels(85, 167) == clBlack && bitmap.Canvas()->Pixels(84, 167) == clBlack, false);
    // Value 5 falls at 50 + 25 / 120 * 210 = 93.75, hence column 94; its short mark ends at row
    // 163, the long one at 166.
    EXPECT_EQ(bitmap.Canvas()->Pixels(94, 163), clBlack);
    EXPECT_EQ(bitmap.Canvas()->Pixels(94, 164), clWhite);
    EXPECT_EQ(scale.NumTicks(), 25);
    EXPECT_EQ(scale.TickValue(1), -20);
    // Tick numbers start at 1, so 26 is one past NumTicks and reads as 0.
    EXPECT_EQ(scale.TickValue(26), 0);

    scale.SetRangeHigh(-20);  // equal ends: the low end moves above
    EXPECT_EQ(scale.RangeLow(), -19);
}

}  // namespace
