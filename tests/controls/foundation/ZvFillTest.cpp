/*
 * Fills small bitmaps through the fill object in its various styles and counts or maps the
 * coloured pixels that result. The source bitmaps from Marked carry one blue pixel in the top-left
 * corner, so its position in the target reveals placement, tiling and stretching. A second strand
 * covers the object itself: defaults, change notifications counted by TCounter, copying by Assign,
 * and loading from a form description through TFillHolder. Several tests reuse one fill object, so
 * settings carry over from step to step and their order matters.
 */
#include "controls/foundation/ZvFill.h"
#include "platform/classes/FormReader.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

// Counts notifications. It has to outlive the fill whose OnChange points to it, and is therefore
// declared first in the test.
struct TCounter {
    int Changes = 0;
    void Changed(TObject*) { ++Changes; }
};

// A w x h bitmap: red with a blue top-left pixel, so placement and tiles can be told apart.
std::unique_ptr<TBitmap> Marked(Integer w, Integer h)
{
    auto bitmap = MakeBitmap(w, h);
    TBrush red;
    red.SetColor(clRed);
    bitmap->Canvas()->FillRect(TRect{0, 0, w, h}, red);
    bitmap->Canvas()->SetPixels(0, 0, clBlue);
    return bitmap;
}

// A component that owns a fill, giving the form reader a root object with a nested property to
// set.
class TFillHolder : public TComponent {
public:
    using TComponent::TComponent;
    TZvFillObject* Fill() { return &fill_; }

private:
    TZvFillObject fill_{this};
};

// Registers Fill under its name during static initialisation, before the test reads a description
// that addresses Fill.Style and its neighbours.
const auto HolderPublished = TPublished<TFillHolder>().Property("Fill", &TFillHolder::Fill);

}  // namespace

TEST(ZvFill, DefaultsEmptinessAndNotifications)
{
    TZvShapeFill shape(nullptr);
    EXPECT_EQ(shape.Style(), sfBrush);
    EXPECT_EQ(shape.TileMode(), tmTile);
    EXPECT_FALSE(shape.IsEmpty());

    TCounter counter;
    TZvFillObject fill(nullptr);
    fill.OnChange = TNotifyEvent(&counter, &TCounter::Changed);
    EXPECT_EQ(fill.Style(), sfNone);
    EXPECT_TRUE(fill.IsEmpty());
    EXPECT_EQ(fill.GetPropText(), "{None}");
    EXPECT_TRUE(fill.Options() == (TZvFillOptions{foFillInner, foGrUseBitmap}));
    EXPECT_EQ(fill.GetPalette(), 0u);

    // The first of the two notifications counted below. The fill is still empty, because its
    // bitmap has no size yet.
    fill.SetStyle(sfBitmap);
    EXPECT_TRUE(fill.IsEmpty());
    fill.Bitmap()->SetSize(4, 4);  // the owned bitmap's change notifies
    EXPECT_FALSE(fill.IsEmpty());
    EXPECT_EQ(counter.Changes, 2);
    fill.SetAlignment(agCenter);  // tiled: placement does not matter
    fill.SetAlphaLevel(100);
    EXPECT_EQ(counter.Changes, 2);
    // Four more changes, tile mode, offset, brush and gradient, bring the count from 2 to 6. The
    // offset notifies now that the bitmap is no longer tiled.
    fill.SetTileMode(tmNone);
    fill.SetOffset(0, 3);
    fill.Brush()->SetColor(clRed);
    fill.Gradient()->SetColor(clRed);
    EXPECT_EQ(counter.Changes, 6);

    TZvFillObject copy(nullptr);
    TCounter copyCounter;
    copy.OnChange = TNotifyEvent(&copyCounter, &TCounter::Changed);
    // Assign copies style, tile mode, brush, gradient and bitmap but must report them as one
    // change. Alignment and alpha keep the copy's own defaults, although the source holds agCenter
    // and 100.
    copy.Assign(&fill);
    EXPECT_EQ(copyCounter.Changes, 1);
    EXPECT_EQ(copy.Style(), sfBitmap);
    EXPECT_EQ(copy.TileMode(), tmNone);
    EXPECT_EQ(copy.Brush()->Color(), clRed);
    EXPECT_EQ(copy.Gradient()->Color(), clRed);
    EXPECT_EQ(copy.Bitmap()->Width(), 4);
    EXPECT_EQ(copy.Alignment(), agTopLeft);  // placement and alpha stay
    EXPECT_EQ(copy.AlphaLevel(), 255);

    TFillHolder holder(nullptr);
    ReadFormDescription(&holder,
                        "object Holder: TFillHolder\n  Fill.Style = sfGradient\n  Fill.Gradient.Style = gstHorizontal\n"
                        "  Fill.Options = [foQuickDraw]\nend\n",
                        "holder.txt");
    EXPECT_EQ(holder.Fill()->Style(), sfGradient);
    EXPECT_EQ(holder.Fill()->Gradient()->Style(), gstHorizontal);
    // The set read from the text replaces the default options and is not added to them.
    EXPECT_TRUE(holder.Fill()->Options() == TZvFillOptions{foQuickDraw});
}

TEST(ZvFill, BrushStylesAndEmptyBitmap)
{
    TZvFillObject fill(nullptr);
    auto bitmap = MakeBitmap(6, 6);
    TCanvas* c = bitmap->Canvas();
    // FillCanvas returns false when the style paints no content. With sfNone not even the
    // background colour is applied.
    EXPECT_FALSE(fill.FillCanvas(c, TRect{0, 0, 6, 6}, clRed));  // sfNone
    EXPECT_EQ(c->Pixels(2, 2), clWhite);

    fill.SetStyle(sfBrush);
    fill.Brush()->SetColor(clLime);
    EXPECT_TRUE(fill.FillCanvas(c, TRect{0, 0, 3, 6}, clRed));
    EXPECT_EQ(Row(c, 1, 0, 6, clLime), "###...");

    // The return value and the background are independent: the result is false, yet all 6 x 6 = 36
    // pixels turn red under the default options. With the options cleared, the blue call leaves
    // those 36 untouched.
    fill.SetStyle(sfBitmap);  // empty: only the background
    EXPECT_FALSE(fill.FillCanvas(c, TRect{0, 0, 6, 6}, clRed));
    EXPECT_EQ(CountPixels(c, TRect{0, 0, 6, 6}, clRed), 36);
    fill.SetOptions({});
    EXPECT_FALSE(fill.FillCanvas(c, TRect{0, 0, 6, 6}, clBlue));
    EXPECT_EQ(CountPixels(c, TRect{0, 0, 6, 6}, clRed), 36);

    fill.SetStyle(sfBrushBitmap);  // the bitmap as the brush pattern
    auto pattern = Marked(2, 2);
    fill.SetBitmap(pattern.get());
    EXPECT_TRUE(fill.FillCanvas(c, TRect{0, 0, 6, 6}, clBlue));
    EXPECT_EQ(Row(c, 0, 0, 6, clBlue), "#.#.#.");
    // The canvas brush must not keep the pattern after the call, or later fills on this canvas
    // would use it.
    EXPECT_EQ(c->Brush()->Bitmap(), nullptr);
}

TEST(ZvFill, BitmapPerTileMode)
{
    auto source = Marked(10, 10);
    // A 10 x 10 source tiles a 25 x 25 area from 0, 10 and 20, giving 3 x 3 = 9 blue pixels.
    // Stretched by 2.5, the blue pixel becomes 2 x 2, hence 4. Tiling in one direction while
    // stretching in the other gives 3 x 2 = 6. Drawn once at its own size, the source leaves 100 -
    // 1 = 99 red pixels.
    struct TCase {
        TZvTileMode Mode;
        const char* Row0;   // blue at the top row
        const char* Col0;   // blue in the left column
        Integer Red;        // red pixels in the 25 x 25 area
    } cases[] = {
        {tmTile, "#.........#.........#....", "#.........#.........#....", 625 - 9},
        {tmNone, ".........................", ".........................", 99},
        {tmCenter, ".........................", ".........................", 99},
        {tmStretch, "##.......................", "##.......................", 625 - 4},
        {tmVerticalTile, "##.......................", "#.........#.........#....", 625 - 6},
        {tmHorizontalTile, "#.........#.........#....", "##.......................", 625 - 6},
    };
    for (const TCase& c : cases) {
        TZvFillObject fill(nullptr);
        fill.SetStyle(sfBitmap);
        fill.SetBitmap(source.get());
        fill.SetTileMode(c.Mode);
        fill.SetAlignment(agBottomRight);
        fill.SetOffset(1, -2);
        // One pixel larger on each side than the filled area, so that painting outside it shows up
        // on the white rim.
        auto target = MakeBitmap(27, 27);
        TCanvas* canvas = target->Canvas();
        EXPECT_TRUE(fill.FillCanvas(canvas, TRect{1, 1, 26, 26}, clLime));
        EXPECT_EQ(Row(canvas, 1, 1, 26, clBlue), c.Row0) << int(c.Mode);
        EXPECT_EQ(Column(canvas, 1, 1, 26, clBlue), c.Col0) << int(c.Mode);
        EXPECT_EQ(CountPixels(canvas, TRect{1, 1, 26, 26}, clRed), c.Red) << int(c.Mode);
        EXPECT_EQ(Row(canvas, 0, 0, 27, clWhite), std::string(27, '#')) << int(c.Mode);  // nothing outside
        EXPECT_EQ(Column(canvas, 26, 0, 27, clWhite), std::string(27, '#')) << int(c.Mode);
    }
    // Placed bottom right and moved by the offsets; centred with offsets rounded toward zero.
    TZvFillObject fill(nullptr);
    fill.SetStyle(sfBitmap);
    fill.SetBitmap(source.get());
    fill.SetTileMode(tmNone);
    fill.SetAlignment(agBottomRight);
    // Index 0 is the horizontal offset and index 1 the vertical one: 25 - 10 + 1 = 16 and 25 - 10
    // - 2 = 13 locate the blue corner.
    fill.SetOffset(0, 1);
    fill.SetOffset(1, -2);
    auto target = MakeBitmap(25, 25);
    fill.FillCanvas(target->Canvas(), TRect{0, 0, 25, 25}, clLime);
    EXPECT_EQ(target->Canvas()->Pixels(16, 13), clBlue);
    // Centring gives (25 - 10) / 2 = 7 on both axes; the offsets 1 and -2 set above have no effect
    // in this mode.
    fill.SetTileMode(tmCenter);
    fill.FillCanvas(target->Canvas(), TRect{0, 0, 25, 25}, clLime);
    EXPECT_EQ(target->Canvas()->Pixels(7, 7), clBlue);
    EXPECT_EQ(target->Canvas()->Pixels(6, 6), clLime);
}

TEST(ZvFill, GradientPngAndAlpha)
{
    TZvFillObject fill(nullptr);
    fill.SetStyle(sfGradient);
    fill.Gradient()->SetStyle(gstHorizontal);
    fill.Gradient()->SetColor(clRed);
    fill.Gradient()->SetEndColor(clBlue);
    // Two colours split the 10 columns into two plain bands of 5, which makes the result exact.
    fill.Gradient()->SetColorCount(2);
    auto bitmap = MakeBitmap(10, 2);
    EXPECT_TRUE(fill.FillCanvas(bitmap->Canvas(), TRect{0, 0, 10, 2}, clLime));
    EXPECT_EQ(Row(bitmap->Canvas(), 1, 0, 10, clRed), "#####.....");
    EXPECT_EQ(Row(bitmap->Canvas(), 1, 0, 10, clBlue), ".....#####");

    // Half-transparent black over white gives mid-grey; the untouched neighbours stay white.
    fill.SetStyle(sfBrush);
    fill.Brush()->SetColor(clBlack);
    // White loses 128 of its 255 levels under black at this alpha, leaving 127 in the 4 x 4 = 16
    // pixels of the area.
    fill.SetAlphaLevel(128);
    auto white = MakeBitmap(6, 6);
    EXPECT_TRUE(fill.FillCanvas(white->Canvas(), TRect{1, 1, 5, 5}, clRed));
    EXPECT_EQ(CountPixels(white->Canvas(), TRect{1, 1, 5, 5}, RGB(127, 127, 127)), 16);
    EXPECT_EQ(white->Canvas()->Pixels(0, 0), clWhite);
    EXPECT_EQ(white->Canvas()->Pixels(5, 5), clWhite);

    // A PNG is drawn stretched, never tiled.
    auto png = Marked(2, 2);
    // Back to opaque, since the alpha of 128 set above would otherwise blend the PNG's colours
    // too.
    fill.SetAlphaLevel(255);
    fill.SetStyle(sfPng);
    fill.Png()->Assign(png.get());
    ASSERT_FALSE(fill.Png()->Empty());
    auto target = MakeBitmap(4, 4);
    // In the default tile mode the PNG style paints nothing: the result is false and even the
    // background colour is left out.
    EXPECT_FALSE(fill.FillCanvas(target->Canvas(), TRect{0, 0, 4, 4}, clLime));  // tmTile
    EXPECT_EQ(CountPixels(target->Canvas(), TRect{0, 0, 4, 4}, clWhite), 16);
    fill.SetTileMode(tmStretch);
    EXPECT_TRUE(fill.FillCanvas(target->Canvas(), TRect{0, 0, 4, 4}, clLime));
    // Stretching 2 x 2 to 4 x 4 doubles each pixel, so the blue corner covers two columns.
    EXPECT_EQ(Row(target->Canvas(), 0, 0, 4, clBlue), "##..");
}
