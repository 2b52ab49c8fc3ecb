/*
 * Checks how a gradient turns its colours or colour stops into a list of steps, and how
 * FillGradient paints such a list as bands on a bitmap. Step lists are compared directly, while
 * painted results are read back pixel by pixel, with white standing for the untouched background.
 * The fills take hand-made step lists, so they do not depend on how a gradient computes its own.
 */
#include "controls/foundation/ZvGradient.h"
#include "platform/classes/FormReader.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> Blues(const TZvColorSteps& steps)
{
    std::vector<int> blues;
    for (TColor c : steps) blues.push_back(GetBValue(c));
    return blues;
}

// Four distinct colours, none of them white, so a pixel's colour tells its step and white means
// unpainted.
const TZvColorSteps FourSteps = {clRed, clLime, clBlue, clYellow};

class TGradientHolder : public TComponent {
public:
    using TComponent::TComponent;
    TZvGradient* Gradient() { return &gradient_; }

private:
    TZvGradient gradient_{this};
};

// Publishes the member under the name the form text uses, so that the reader can follow a path
// such as Gradient.TwoColors into it.
const auto HolderPublished = TPublished<TGradientHolder>().Property("Gradient", &TGradientHolder::Gradient);

}  // namespace

TEST(ZvGradient, StepsFromColoursAndStops)
{
    TZvGradient gradient(nullptr);
    // The default fade falls from 255 to 0 over 15 intervals, so each step is 255 / 15 = 17 lower
    // than the last.
    EXPECT_EQ(Blues(gradient.Steps()),
              (std::vector<int>{255, 238, 221, 204, 187, 170, 153, 136, 119, 102, 85, 68, 51, 34, 17, 0}));
    EXPECT_EQ(gradient.Steps().front(), clBlue);
    EXPECT_EQ(gradient.Steps().back(), clBlack);
    EXPECT_EQ(gradient.GetPropText(), "Vertical, Col: 16, 2 col mode");

    TZvColorSteps one;
    GradientSteps(clRed, clBlue, 1, true, &one);  // a single step is the first colour
    EXPECT_EQ(one, TZvColorSteps{clRed});

    gradient.SetTwoColors(false);
    EXPECT_TRUE(gradient.Steps().empty());
    // A single stop has no partner to blend with, so there are still no steps.
    gradient.SetColorList({clBlack});
    EXPECT_TRUE(gradient.Steps().empty());
    // Black to white in 16 / 5 steps; the marker pair adds its second colour; red to blue in 16 / 4 steps
    // (4 stops are colours), the first of which ends the previous segment.
    gradient.SetColorList({clBlack, clWhite, TZvGradient::StopMarker, clRed, clBlue});
    const TZvColorSteps expected = {0x000000, 0x808080, 0xFFFFFF, clRed, 0x5500AA, 0xAA0055, 0xFF0000};
    EXPECT_EQ(gradient.Steps(), expected);
    EXPECT_EQ(gradient.GetPropText(), "Vertical, Col: 16, mult. col mode");

    TZvGradient copy(nullptr);
    copy.Assign(&gradient);
    EXPECT_EQ(copy.Steps(), expected);

    TGradientHolder holder(nullptr);
    ReadFormDescription(&holder,
                        "object Holder: TGradientHolder\n  Gradient.TwoColors = False\n"
                        "  Gradient.ColorList = (\n    0\n    16777215)\nend\n",
                        "holder.txt");
    EXPECT_EQ(holder.Gradient()->ColorList(), (TZvColorSteps{clBlack, clWhite}));
    EXPECT_EQ(holder.Gradient()->Steps().size(), 8u);  // 16 / 2 steps
}

TEST(ZvGradient, HorizontalBandsRoundTheirEdges)
{
    auto bitmap = MakeBitmap(10, 1);
    const TZvColorSteps steps = {clRed, clLime, clBlue};
    // Three bands over 10 pixels have their edges at 3.33 and 6.67, which round to 3 and 7 and
    // give widths of 3, 4 and 3.
    FillGradient(bitmap->Canvas(), Rect(0, 0, 10, 1), gstHorizontal, 0, 0, 0, &steps);
    EXPECT_EQ(Row(bitmap->Canvas(), 0, 0, 10, clRed), "###.......");
    EXPECT_EQ(Row(bitmap->Canvas(), 0, 0, 10, clLime), "...####...");
    EXPECT_EQ(Row(bitmap->Canvas(), 0, 0, 10, clBlue), ".......###");
}

TEST(ZvGradient, EveryShapeAtCornersAndCentre)
{
    // Step index at top-left, top-right, bottom-left, bottom-right and centre of a 20 x 10 area.
    struct TCase {
        TZvGradientStyle Style;
        int Probe[5];
    } cases[] = {
        {gstHorizontal, {0, 3, 0, 3, 2}},      {gstVertical, {0, 0, 3, 3, 2}},     {gstSquare, {3, 3, 3, 3, 0}},
        {gstElliptic, {3, 3, 3, 3, 0}},        {gstTopLeft, {0, 3, 3, 3, 2}},      {gstTopRight, {3, 0, 3, 3, 2}},
        {gstBottomLeft, {3, 3, 0, 3, 2}},      {gstBottomRight, {3, 3, 3, 0, 1}},  {gstTopLeftDiagonal, {0, 2, 1, 3, 2}},
        {gstTopRightDiagonal, {2, 0, 3, 2, 2}},
    };
    // Offsets within the area. The centre probe lies just past the middle: 9 of 20 columns and 4
    // of 10 rows separate it from the bottom-right corner, which gives step 1 from there but step
    // 2 from the other corners.
    const TPoint probes[] = {{0, 0}, {19, 0}, {0, 9}, {19, 9}, {10, 5}};
    for (const TCase& c : cases) {
        auto direct = MakeBitmap(24, 14);
        auto buffered = MakeBitmap(24, 14);
        // The area keeps a margin of 2 pixels inside the bitmap, so paint that spills over its
        // edges would show.
        FillGradient(direct->Canvas(), Rect(2, 2, 22, 12), c.Style, 0, gfClip, 0, &FourSteps);
        FillGradient(buffered->Canvas(), Rect(2, 2, 22, 12), c.Style, 0, gfOffscreen, 0, &FourSteps);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(direct->Canvas()->Pixels(probes[i].X + 2, probes[i].Y + 2), FourSteps[c.Probe[i]])
                << c.Style << " probe " << i;
        }
        EXPECT_EQ(CountPixels(direct->Canvas(), Rect(0, 0, 24, 2), clWhite), 48) << c.Style;  // clipped
        EXPECT_TRUE(SamePixels(*direct, *buffered)) << c.Style;
    }
}

TEST(ZvGradient, ClipAndNothingToPaint)
{
    auto bitmap = MakeBitmap(20, 10);
    // The packed value carries the left offset 5 in its low word and the top offset 3 in its high
    // word, which leaves 15 x 7 pixels to paint.
    FillGradient(bitmap->Canvas(), Rect(0, 0, 20, 10), gstHorizontal, 5 | (3 << 16), gfClip, 0, &FourSteps);
    EXPECT_EQ(CountPixels(bitmap->Canvas(), Rect(0, 0, 20, 10), clWhite), 20 * 10 - 15 * 7);
    EXPECT_EQ(bitmap->Canvas()->Pixels(5, 3), clLime);  // the band 5..10
    bitmap->Canvas()->SetPixels(0, 0, clBlack);  // the clip is gone again
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), clBlack);

    const TZvColorSteps none;
    auto untouched = MakeBitmap(5, 5);
    FillGradient(untouched->Canvas(), Rect(0, 0, 5, 5), gstVertical, 0, 0, 0, &none);
    FillGradient(untouched->Canvas(), Rect(0, 0, 5, 5), gstVertical, 0, 0, 0, nullptr);
    // A rectangle of zero width paints nothing, even with valid steps.
    FillGradient(untouched->Canvas(), Rect(3, 3, 3, 5), gstVertical, 0, 0, 0, &FourSteps);
    EXPECT_EQ(CountPixels(untouched->Canvas(), Rect(0, 0, 5, 5), clWhite), 25);
}
