/*
 * Draws into small in-memory bitmaps and reads pixels back to check colour blending, centred text,
 * bevel geometry and gradient fills. Bitmaps start out white, so counting white pixels tells how
 * much was left undrawn. The bevel tests also follow the rectangle that Paint shrinks for the
 * caller and the change notifications that reach the bevel from its parts.
 */
#include "instruments/InsBevel.h"
#include "instruments/PaintHelpers.h"
#include "tests/platform/graphics/TextProbe.h"

#include <gtest/gtest.h>

namespace {

TEST(BlendColor, BlendsPerChannelAndClamps)
{
    struct TCase {
        TColor From, To;
        Integer Steps, Step;
        TColor Expected;
    };
    // Each channel moves by (To - From) * Step / Steps and is then cut to 0..255: from 0x80 to
    // 0xFF with one step, step 3 gives 128 + 127 * 3 = 509, so 255. The clBtnFace row expects the
    // system colour constant itself back, not its RGB value.
    for (const TCase& c : {
             TCase{0x000000, 0xFFFFFF, 2, 1, 0x808080},  // 127.5 rounds to even
             TCase{0x102030, 0x102030, 4, 2, 0x102030},
             TCase{0x000000, 0x0000FF, 0, 1, 0x0000FF},  // no steps counts as one
             TCase{0x000080, 0x0000FF, 1, 3, 0x0000FF},  // past the end: cut at 255
             TCase{0x0000FF, 0x000000, 1, 2, 0x000000},  // below 0: cut at 0
             TCase{clBtnFace, clBtnFace, 3, 1, clBtnFace},
             TCase{clBlack, clWhite, 1, 1, 0xFFFFFF},
         }) {
        SCOPED_TRACE(c.Expected);
        EXPECT_EQ(BlendColor(c.From, c.To, c.Steps, c.Step), c.Expected);
    }
}

TEST(MultiLineText, CentresTheBlockOfLinesOnThePoint)
{
    struct TCase {
        const char* Text;
        Integer Lines;
    };
    for (const TCase& c : {TCase{"Start|File", 2}, TCase{"Start", 1}}) {
        SCOPED_TRACE(c.Text);
        auto bitmap = MakeTextBitmap(120, 80);
        DrawMultiLineText(bitmap->Canvas(), 60, 40, 4, c.Text, 0);
        const TRect ink = InkBounds(bitmap->Canvas(), {0, 0, 120, 80});
        EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 60, 4);
        EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 40, 4);
        // With 13 pixels allowed per line, two lines must give an ink height of 14 to 26, which
        // proves that the bar really broke the text.
        EXPECT_GT(ink.Height(), (c.Lines - 1) * 13);
        EXPECT_LE(ink.Height(), c.Lines * 13);
    }
}

TEST(Bevel, TotalAndContentRectangleFollowTheLines)
{
    struct TCase {
        TBevelLine Line;
        Integer Total;
    };
    // The total is spacing 5 plus width 2 plus one pixel for each drawn line: 7 without lines, 9
    // with both.
    for (const TCase& c : {TCase{blNone, 7}, TCase{blOuter, 8}, TCase{blInner, 8}, TCase{blBoth, 9}}) {
        SCOPED_TRACE(c.Line);
        TInsSBevel bevel;
        bevel.SetBevelLine(c.Line);  // Spacing 5 and Width 2 by default
        EXPECT_EQ(bevel.Total(), c.Total);
        auto bitmap = MakeBitmap(60, 40);
        TRect rect{10, 5, 50, 35};
        bevel.Paint(bitmap->Canvas(), rect);
        // Paint takes the rectangle by reference and leaves the content area in it, moved in by
        // Total on each side. For blBoth that is {19, 14, 41, 26}.
        EXPECT_EQ(rect, (TRect{10 + c.Total, 5 + c.Total, 50 - c.Total, 35 - c.Total}));
    }
}

TEST(Bevel, WithoutWidthSpacingAndLinesOnlyFills)
{
    TInsSBevel bevel;
    bevel.SetWidth(0);
    bevel.SetSpacing(0);
    bevel.SetColor(clRed);
    // The refused value must leave the 0 set before, otherwise the rectangle below would shrink.
    bevel.SetWidth(-3);
    EXPECT_EQ(bevel.Width(), 0) << "a negative width is refused";
    auto bitmap = MakeBitmap(20, 20);
    TRect rect{2, 3, 12, 15};
    bevel.Paint(bitmap->Canvas(), rect);
    EXPECT_EQ(rect, (TRect{2, 3, 12, 15}));
    EXPECT_EQ(CountPixels(bitmap->Canvas(), {0, 0, 20, 20}, clRed), 10 * 12);

    // Right and bottom lie before left and top, so this rectangle has no area and all 400 pixels
    // must stay white.
    TRect inverted{12, 15, 2, 3};
    auto blank = MakeBitmap(20, 20);
    bevel.Paint(blank->Canvas(), inverted);
    EXPECT_EQ(CountPixels(blank->Canvas(), {0, 0, 20, 20}, clWhite), 400) << "nothing drawn";
}

TEST(Bevel, ReportsChangesOfItsPartsAndCopiesToItsOwnKind)
{
    TInsSBevel bevel;
    int changes = 0;
    bevel.OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    bevel.Offset()->SetLeft(2);
    bevel.SurfaceGrad()->SetVisible(true);
    bevel.SetSpacing(5);  // unchanged
    // The offset and the gradient each pass one change on to the bevel; setting a value that is
    // already there passes none.
    EXPECT_EQ(changes, 2);

    TInsSBevel copy;
    copy.SetBevelLine(blBoth);
    bevel.Assign(&copy);
    EXPECT_EQ(bevel.BevelLine(), blBoth);
    EXPECT_EQ(bevel.Total(), 9);
    EXPECT_FALSE(bevel.SurfaceGrad()->Visible());
    // Assign adds three notifications to the earlier two, so a listener must cope with several
    // calls for one copy.
    EXPECT_EQ(changes, 5) << "the parts and the bevel report the copy";
    TInsOffset offset;
    EXPECT_THROW(bevel.Assign(&offset), EConvertError);
}

TEST(Gradient, EveryStyleCopesWithTinyAndEmptyRectangles)
{
    const TSize sizes[] = {{0, 0}, {1, 0}, {1, 1}, {3, 2}};
    // The loop relies on the gradient styles being consecutive values from gsHorizontal1 to
    // gsTopRight.
    for (int style = gsHorizontal1; style <= gsTopRight; ++style) {
        for (const TSize& size : sizes) {
            SCOPED_TRACE(testing::Message() << "style " << style << " size " << size.cx << "x" << size.cy);
            auto bitmap = MakeBitmap(8, 8);
            const TRect rect{2, 2, 2 + size.cx, 2 + size.cy};
            GradientFill(bitmap->Canvas(), rect, 0x000010, static_cast<TGradientStyle>(style), 0x0000F0);
            const int outside = CountPixels(bitmap->Canvas(), {0, 0, 8, 8}, clWhite);
            // For the 3 by 2 case 64 - 6 = 58 pixels stay white. Counting white works because the
            // gradient colours have no green or blue.
            EXPECT_EQ(outside, 64 - size.cx * size.cy) << "only the rectangle is drawn";
            for (Integer y = rect.Top; y < rect.Bottom; ++y) {
                for (Integer x = rect.Left; x < rect.Right; ++x) {
                    const TColor pixel = bitmap->Canvas()->Pixels(x, y);
                    EXPECT_EQ(pixel & 0xFFFF00, 0u) << "only the red channel varies";
                    EXPECT_GE(pixel & 0xFF, 0x10u);
                    EXPECT_LE(pixel & 0xFF, 0xF0u);
                }
            }
        }
    }
}

TEST(Gradient, RunsFromTheFirstColourToTheSecond)
{
    auto bitmap = MakeBitmap(10, 256);
    // With 256 rows for 256 shades, each row is one step of red, so row 128 must hold 0x80. The
    // colour of gsHorizontal1 changes from top to bottom.
    GradientFill(bitmap->Canvas(), {0, 0, 10, 256}, clBlack, gsHorizontal1, 0x0000FF);
    EXPECT_EQ(bitmap->Canvas()->Pixels(5, 0), clBlack);
    EXPECT_EQ(bitmap->Canvas()->Pixels(5, 128), 0x000080u);
    EXPECT_EQ(bitmap->Canvas()->Pixels(5, 255), 0x0000FFu);

    GradientFill(bitmap->Canvas(), {0, 0, 10, 256}, clBtnFace, gsElliptic1, clBtnFace);
    // Pixels hold real RGB values, so the system colour has to be resolved before it is compared;
    // 10 * 256 gives 2560.
    EXPECT_EQ(CountPixels(bitmap->Canvas(), {0, 0, 10, 256}, ColorToRGB(clBtnFace)), 2560) << "equal colours fill";
}

}  // namespace
