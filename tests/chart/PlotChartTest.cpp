/*
 * Drives a real chart control in a form and judges it mostly by the colour of single pixels. Tests
 * add items to the display list, show them with ShowNewItems or Refresh, and compare pixels worked
 * out by hand from the fixture's scales. Mouse tests send press, move and release events and then
 * read ranges, crosshair positions or pixels. Others cover what outlives a paint: data shared
 * between charts, joined layers, the display list's storage and loading from a form description.
 * The pixel numbers hold only for the fixture's size and ranges, so a change there shifts nearly
 * all expectations.
 */
#include "chart/PlotChart.h"
#include "tests/platform/ui/UiTest.h"
#include "platform/classes/FormReader.h"
#include "tests/support/ScriptedMessageBox.h"

#include <cmath>

namespace {

// The standard 280 x 200 chart with X from -20 to 100 and Y from -20 to 60, black data on white.
class PlotChartTest : public UiTest {
protected:
    // Ranges are set before Loaded, while the chart still takes them unchecked. The data area then
    // covers columns 50 to 260 and rows 20 to 160, which is 1.75 pixels to the unit on both axes.
    // The form owns the chart; Pump lets the first paint happen before a test reads pixels.
    TPlotChart* NewChart()
    {
        TForm* form = NewForm(300, 220);
        auto* chart = new TPlotChart(form);
        chart->SetParent(form);
        chart->SetBounds(0, 0, 280, 200);
        chart->ScaleX(1)->SetRangeLow(-20);
        chart->ScaleX(1)->SetRangeHigh(100);
        chart->ScaleY(1)->SetRangeLow(-20);
        chart->ScaleY(1)->SetRangeHigh(60);
        chart->Loaded();
        form->Show();
        Pump();
        return chart;
    }
    TColor At(TPlotChart* chart, Integer x, Integer y) { return Pixel(chart, {x, y}); }
};

// Ink of the colour, whole or smoothed over the white background (text edges take blends).
bool InkOf(TColor Pixel, TColor Ink)
{
    const Integer white = 255;
    // Works channel by channel: where the ink is 255 the pixel must be 255 too, elsewhere it must
    // be darker than white. For red ink a pink of (255,128,128) counts, while black does not, as
    // its red channel is 0.
    for (Integer shift : {0, 8, 16}) {
        const Integer p = (Pixel >> shift) & 0xFF, i = (Ink >> shift) & 0xFF;
        if (i == white ? p != white : p >= white) return false;
    }
    // Matters for white ink alone, which would otherwise match the background; for other inks a
    // white pixel has already failed in the loop.
    return Pixel != clWhite;
}

TEST_F(PlotChartTest, MapsWorldToPixelsWithHalvesToEven)
{
    TPlotChart* chart = NewChart();
    struct TCase {
        double X, Y;
        Integer PX, PY;
    };
    // X 10 falls on 50 + 30 * 1.75 = 102.5 and goes to 102, X 30 on 137.5 and goes to 138. Y
    // counts upwards from row 160: Y 10 falls on 107.5 and goes to 108, Y 30 on 72.5 and goes to
    // 72. Rounding halves up would break the first and the last of these.
    for (const TCase& c : {TCase{0, 0, 85, 125}, TCase{-20, -20, 50, 160}, TCase{100, 60, 260, 20},
                           TCase{10, 10, 102, 108}, TCase{30, 30, 138, 72}}) {
        Integer px = 0, py = 0;
        chart->WorldToPixel(1, c.X, c.Y, px, py);
        EXPECT_EQ(px, c.PX) << c.X;
        EXPECT_EQ(py, c.PY) << c.Y;
    }
    double x = 0, y = 0;
    chart->PixelToWorld(1, 85, 125, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(PlotChartTest, DrawsPathsAxesAndClipsFarSegments)
{
    TPlotChart* chart = NewChart();
    chart->AddMoveItem(0, 0);
    chart->AddLineItem(20, 20);
    chart->ShowNewItems();
    // The path runs from pixel (85,125) to (120,90), so 8 columns to the right it is 8 rows up.
    EXPECT_EQ(At(chart, 93, 117), clBlack);
    EXPECT_EQ(At(chart, 120, 90), clWhite);  // the end point is left out

    chart->ClearDisplayList();
    chart->AddMoveItem(0, 0);
    chart->AddLineItem(1e6, 5e5);  // far outside: clipped, not bent by clamping
    chart->AddLineItem(NAN, 3);    // skipped
    chart->AddLineItem(-10, 50);   // starts a new path
    chart->AddLineItem(-10, 40);
    chart->Refresh();
    // The true slope is one half: 40 columns right of (85,125) the line is 20 rows up. Clamping X
    // and Y separately to one bound would make the slope 1 and pass through (125,85), which must
    // stay white.
    EXPECT_EQ(At(chart, 125, 105), clBlack);
    EXPECT_EQ(At(chart, 125, 85), clWhite);
    // X -10 is column 68, and Y 50 to 40 covers rows 38 to 55. The point after the skipped item is
    // where this path begins.
    EXPECT_EQ(At(chart, 68, 45), clBlack);

    // Axes: a long tick at x 85 below the data area, a short one at x 94, a Y tick left of the area.
    for (Integer y = 160; y <= 166; ++y) EXPECT_EQ(At(chart, 85, y), clBlack) << y;
    // Column 94 is X 5: 50 + 25 * 1.75 = 93.75.
    EXPECT_EQ(At(chart, 94, 162), clBlack);
    for (Integer x = 45; x <= 50; ++x) EXPECT_EQ(At(chart, x, 125), clBlack) << x;
}

TEST_F(PlotChartTest, LongPolylinesHaveNoGaps)
{
    TPlotChart* chart = NewChart();
    chart->AddMoveItem(-20, 0);
    // A zigzag between Y 0 and 0.5, one row apart. Item 201 is needed because the end point of a
    // path is not drawn; with it, point 200 at X 80 is the start of a segment and must be black.
    for (Integer i = 1; i <= 201; ++i) chart->AddLineItem(-20 + i * 0.5, (i % 2) * 0.5);
    chart->ShowNewItems();
    Integer px = 0, py = 0;
    chart->WorldToPixel(1, -20 + 200 * 0.5, 0, px, py);
    EXPECT_EQ(At(chart, px, py), clBlack);
}

TEST_F(PlotChartTest, CrossHairMovesLeaveNoTrail)
{
    TPlotChart* chart = NewChart();
    chart->AddMoveItem(0, 0);
    chart->AddLineItem(20, 20);
    chart->ShowNewItems();
    TCrossHair* ch = chart->CrossHair(1);
    ch->SetColor(clRed);
    ch->SetPosX(10);
    ch->SetPosY(10);
    ch->SetMode(chBoth);
    // The crosshair stands at pixel (102,108), a point that the data line also passes through.
    // Column 50 keeps the black of the area's edge.
    EXPECT_EQ(At(chart, 70, 108), clRed);
    EXPECT_EQ(At(chart, 50, 108), clBlack);
    ch->SetPosX(30);
    ch->SetPosY(30);
    // The old crossing lay on the data line, so taking the crosshair away must bring back the
    // line's black and not the white background.
    EXPECT_EQ(At(chart, 102, 108), clBlack);
    EXPECT_EQ(At(chart, 70, 72), clRed);
    EXPECT_EQ(At(chart, 70, 108), clWhite);
    for (Integer i = 0; i < 7; ++i) ch->SetMode(i % 2 ? chBoth : chOff);  // blinking, ends off
    EXPECT_EQ(At(chart, 70, 72), clWhite);
    EXPECT_EQ(At(chart, 102, 108), clBlack);
}

TEST_F(PlotChartTest, MovingOneCrossHairKeepsTheOtherWhole)
{
    TPlotChart* chart = NewChart();
    TCrossHair* across = chart->CrossHair(1);
    TCrossHair* upright = chart->CrossHair(2);
    // Puts the second crosshair on the same scales as the first, so that X 30 is column 138 for it
    // as well.
    upright->SetLayer(1);
    across->SetColor(clRed);
    across->SetPosY(10);  // row 108
    across->SetMode(chHoriz);
    upright->SetColor(clBlue);
    upright->SetPosX(30);  // column 138
    upright->SetMode(chVert);
    EXPECT_EQ(At(chart, 138, 108), clBlue);  // the later crosshair lies over the earlier one
    across->SetPosY(30);                     // row 72
    // Removing the red row also passes the crossing with the blue column, which has to stay blue
    // there.
    EXPECT_EQ(At(chart, 138, 108), clBlue);
    EXPECT_EQ(At(chart, 100, 108), clWhite);
    EXPECT_EQ(At(chart, 138, 72), clBlue);
    upright->SetPosX(10);  // column 102
    // The reverse case: taking the blue column away must uncover the red row beneath it, and
    // elsewhere the white background.
    EXPECT_EQ(At(chart, 138, 72), clRed);
    EXPECT_EQ(At(chart, 138, 108), clWhite);
    EXPECT_EQ(At(chart, 102, 72), clBlue);
    EXPECT_EQ(At(chart, 102, 108), clBlue);
}

TEST_F(PlotChartTest, CrossHairsStayInTheChartBitmapAndCopyWithCrossHairsDrawsThemIn)
{
    TPlotChart* chart = NewChart();
    TCrossHair* ch = chart->CrossHair(1);
    ch->SetColor(clRed);
    ch->SetPosX(10);
    ch->SetPosY(10);  // pixel (102,108)
    ch->SetMode(chBoth);
    // The cast is there only to reach the canvas; the test reads pixels from it and draws nothing.
    TCanvas* picture = const_cast<TBitmap*>(chart->ChartBitmap())->Canvas();
    EXPECT_EQ(picture->Pixels(70, 108), clRed);
    EXPECT_EQ(picture->Pixels(102, 40), clRed);
    ch->SetPosX(30);
    ch->SetPosY(30);  // pixel (138,72): the bitmap keeps no trail of the old lines
    EXPECT_EQ(picture->Pixels(70, 72), clRed);
    EXPECT_EQ(picture->Pixels(70, 108), clWhite);
    EXPECT_EQ(picture->Pixels(102, 40), clWhite);
    // Columns 50 to 260 with both ends counted make 211; rows 20 to 160 make the 141 used below.
    EXPECT_EQ(chart->DataBitmap()->Width(), 211);

    // A data-area bitmap at the data area's corner: lines in bitmap pixels, the pen kept, the copy placed.
    TBitmap data;
    data.SetSize(211, 141);
    data.Canvas()->Brush()->SetColor(clWhite);
    data.Canvas()->FillRect(Rect(0, 0, 211, 141));
    data.Canvas()->Pen()->SetColor(clBlue);
    TBitmap target;
    target.SetSize(300, 220);
    target.Canvas()->Brush()->SetColor(clGray);
    target.Canvas()->FillRect(Rect(0, 0, 300, 220));
    // The crosshair's chart pixel (138,72) becomes (88,52) in the data bitmap, less the corner
    // (50,20). The copy adds the corner again, so the lines show in the target at row 72 and
    // column 138.
    chart->CopyWithCrossHairs(50, 20, target.Canvas(), &data);
    EXPECT_EQ(data.Canvas()->Pixels(20, 52), clRed);
    EXPECT_EQ(data.Canvas()->Pixels(88, 100), clRed);
    EXPECT_EQ(data.Canvas()->Pixels(20, 20), clWhite);
    // The pen was set to blue before the call; drawing the red lines must put it back.
    EXPECT_EQ(data.Canvas()->Pen()->Color(), clBlue);
    EXPECT_EQ(target.Canvas()->Pixels(70, 72), clRed);
    EXPECT_EQ(target.Canvas()->Pixels(138, 150), clRed);
    EXPECT_EQ(target.Canvas()->Pixels(70, 100), clWhite);
    // Left of column 50 the target lies outside the copied area and keeps its own grey.
    EXPECT_EQ(target.Canvas()->Pixels(20, 20), clGray);
    // The vertical line ends one pixel inside the data area's bottom edge, as the horizontal one its right.
    EXPECT_EQ(data.Canvas()->Pixels(88, 139), clRed);
    EXPECT_EQ(data.Canvas()->Pixels(88, 140), clWhite);
}

TEST_F(PlotChartTest, ABoxCrossHairIsASquareOutlinedInItsColourAndFilledWithTheChartColour)
{
    TPlotChart* chart = NewChart();
    chart->ShowNewItems();
    TCrossHair* ch = chart->CrossHair(1);
    ch->SetColor(clRed);
    ch->SetPosX(10);
    ch->SetPosY(10);
    ch->SetMode(chBox);
    Integer px = 0, py = 0;
    chart->WorldToPixel(1, 10, 10, px, py);
    // The square's outline runs 2 pixels from the centre. The points 9 pixels away lie on the
    // lines that lead outwards from it.
    for (const TPoint p : {TPoint{px - 2, py - 2}, TPoint{px + 2, py + 2}, TPoint{px - 2, py + 1}, TPoint{px - 9, py},
                           TPoint{px + 9, py}, TPoint{px, py - 9}})
        EXPECT_EQ(At(chart, p.X, p.Y), clRed) << p.X - px << "," << p.Y - py;
    // These are the inside of the square, the pixel just past its corner and a point beyond the
    // end of the right-hand line, so the lines stop short of 11 pixels.
    for (const TPoint p : {TPoint{px, py}, TPoint{px - 1, py - 1}, TPoint{px + 1, py + 1}, TPoint{px + 3, py + 3},
                           TPoint{px + 11, py}})
        EXPECT_EQ(At(chart, p.X, p.Y), chart->ChartColor()) << p.X - px << "," << p.Y - py;
}

TEST_F(PlotChartTest, IncrementalShowingEqualsAFullRepaint)
{
    TPlotChart* chart = NewChart();
    unsigned seed = 7;
    auto next = [&] {
        // A fixed seed and unsigned wrap-around give the same points in each run; the result lies
        // from 0 to 0.999, which keeps the lines inside the ranges.
        seed = seed * 1103515245 + 12345;
        return (seed >> 8) % 1000 / 1000.0;
    };
    chart->AddMoveItem(0, 0);
    for (Integer step = 1; step <= 50; ++step) {
        // Batches hold 1 to 7 items: step 6 adds seven, step 7 adds one. No move item comes
        // between them, so each batch has to continue the path from the last point already shown.
        for (Integer i = 0; i < step % 7 + 1; ++i) chart->AddLineItem(-20 + 120 * next(), -20 + 80 * next());
        chart->ShowNewItems();
    }
    std::vector<TColor> shown;
    // Reads the whole data area with its edges, 211 x 141 pixels. The second pass must run in the
    // same order, as the colours are matched by their running index.
    for (Integer y = 20; y <= 160; ++y)
        for (Integer x = 50; x <= 260; ++x) shown.push_back(At(chart, x, y));
    chart->Refresh();
    size_t i = 0, differ = 0;
    for (Integer y = 20; y <= 160; ++y)
        for (Integer x = 50; x <= 260; ++x) differ += shown[i++] != At(chart, x, y);
    EXPECT_EQ(differ, 0u);
}

TEST_F(PlotChartTest, PanByOneAreaWidthMovesLayerOneBySpan)
{
    TPlotChart* chart = NewChart();
    chart->SetMouseAction(maPan);
    // Column 49 is one pixel left of the data area, so the press itself comes from outside it.
    Press(chart, {49, 60});
    MoveTo(chart, {50, 60});   // the first move with the button held starts the drag
    MoveTo(chart, {260, 60});  // one data-area width to the right
    Release(chart, {260, 60});
    // The drag covers 260 - 50 = 210 pixels, which is 120 units. Moving the picture to the right
    // lowers both ends by 120: -20 becomes -140 and 100 becomes -20.
    EXPECT_NEAR(chart->ScaleX(1)->RangeLow(), -140, 1e-9) << chart->ScaleX(1)->RangeHigh();
    EXPECT_NEAR(chart->ScaleX(1)->RangeHigh(), -20, 1e-9);
    // Layer 2 is not joined to layer 1, so its range stays as it was.
    EXPECT_EQ(chart->ScaleX(2)->RangeLow(), 0);
}

TEST_F(PlotChartTest, SharingMessagesAndDestructionInEitherOrder)
{
    TScriptedMessageBox boxes;
    TPlotChart* a = NewChart();
    // A refused request shows a message and throws nothing; the scripted box records the text.
    a->SetUseDataOf(a);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "PlotChart: Cannot share data with myself");
    // Without an owner the test has to delete the chart itself, which it does at the end.
    auto* b = new TPlotChart(nullptr);
    b->SetUseDataOf(a);
    a->AddLineItem(1, 1);
    EXPECT_EQ(b->Count(), 1);
    // Refused because b already reads a's items; a chart whose data is in use cannot turn to
    // another's.
    a->SetUseDataOf(b);
    EXPECT_EQ(boxes.Boxes().back().Text, "PlotChart: Cannot use foreign data. Other PlotCharts are using my own data.");
    // The owner of the data goes first: b must drop its link to a and keep the one item as its
    // own.
    delete a;  // b keeps a copy of the items
    EXPECT_EQ(b->UseDataOf(), nullptr);
    EXPECT_EQ(b->Count(), 1);
    auto* c = new TPlotChart(nullptr);
    c->SetUseDataOf(b);
    // Now the sharer goes first, and b has to strike it off its count, or it would still reckon
    // with a deleted chart when it is destroyed.
    delete c;
    EXPECT_EQ(b->NumSharers(), 0);
    delete b;
}

TEST_F(PlotChartTest, LogarithmicRangeWithZeroRaisesOnLoad)
{
    TForm* form = NewForm();
    auto* chart = new TPlotChart(form);
    chart->SetParent(form);
    chart->ScaleX(1)->SetLogarithmic(true);  // accepted while loading
    // The range was not set and still starts at 0, which has no logarithm. The check waits for
    // Loaded because properties arrive one at a time during loading, and a scale may be made
    // logarithmic before its range is read.
    EXPECT_THROW(chart->Loaded(), EPlotChartError);
}

TEST_F(PlotChartTest, RubberBandIsRestoredAndZoomBoxSetsTheRanges)
{
    TPlotChart* chart = NewChart();
    chart->SetMouseAction(maZoomWindPos);
    chart->AddMoveItem(-20, 20);
    chart->ShowNewItems();
    Press(chart, {100, 50});
    MoveTo(chart, {120, 70});
    MoveTo(chart, {150, 100});
    // The band now spans (100,50) to (150,100), and this pixel is on its top edge. The first move
    // had put its bottom edge on row 70, which is checked next.
    EXPECT_EQ(At(chart, 125, 50), clBlack);  // white pen xor white
    EXPECT_EQ(At(chart, 110, 70), clWhite);  // the moved band left nothing behind
    chart->AddLineItem(100, 20);             // a status report while the band is up
    // The new line runs along row 90 and crosses the band's left edge at column 100. The band must
    // be inverted over the new picture, or removing it later would leave wrong pixels.
    chart->ShowNewItems();
    Integer y20 = 0, x = 0;
    chart->WorldToPixel(1, 0, 20, x, y20);
    EXPECT_EQ(At(chart, 100, y20), clWhite);  // the path under the band's left edge, inverted
    // Releasing with the right button takes the band away without zooming, so the range is still
    // -20 and the path is black again.
    Release(chart, {150, 100}, TBackendMouseButton::Right);
    EXPECT_EQ(At(chart, 125, 50), clWhite);
    EXPECT_EQ(At(chart, 100, y20), clBlack);
    EXPECT_EQ(chart->ScaleX(1)->RangeLow(), -20);

    Press(chart, {100, 50});
    // A box without width would give a range whose two ends are equal.
    MoveTo(chart, {100, 90});  // no width: nothing happens
    Release(chart, {100, 90});
    EXPECT_EQ(chart->ScaleX(1)->RangeHigh(), 100);
    // Pixels (85,125) and (120,90) are the world points (0,0) and (20,20), which become the
    // corners of the new ranges.
    Press(chart, {85, 125});
    MoveTo(chart, {120, 90});
    Release(chart, {120, 90});
    EXPECT_NEAR(chart->ScaleX(1)->RangeLow(), 0, 1e-9);
    EXPECT_NEAR(chart->ScaleX(1)->RangeHigh(), 20, 1e-9);
    EXPECT_NEAR(chart->ScaleY(1)->RangeLow(), 0, 1e-9);
    EXPECT_NEAR(chart->ScaleY(1)->RangeHigh(), 20, 1e-9);
}

TEST_F(PlotChartTest, ClearingShowsTheGridAndTheArrayGrowsByAllocSize)
{
    TPlotChart* chart = NewChart();
    chart->SetGridStyle(gsLines);
    chart->SetGridColor(clGreen);
    chart->AddMoveItem(-20, 12);
    chart->AddLineItem(100, 12);
    chart->ShowNewItems();
    // Y 12 is row 160 - 32 * 1.75 = 104.
    EXPECT_EQ(At(chart, 150, 104), clBlack);
    chart->ClearDisplayList();
    // With no items left this call still has to repaint, so that the old line goes and the grid
    // shows where it was.
    chart->ShowNewItems();
    EXPECT_EQ(At(chart, 150, 104), clWhite);
    EXPECT_EQ(At(chart, 150, 125), clGreen);  // the grid line at Y 0
    EXPECT_EQ(At(chart, 85, 100), clGreen);   // and at X 0

    chart->SetAllocSize(10000);
    chart->SetAllocSize(0);  // ignored
    // The list is empty here, so 10,000 items fill exactly one step; the next item adds a whole
    // second step.
    for (Integer i = 0; i < 10000; ++i) chart->AddLineItem(i, 0);
    EXPECT_EQ(chart->Capacity(), 10000);
    chart->AddLineItem(0, 0);
    EXPECT_EQ(chart->Capacity(), 20000);

    chart->SetVisible(false);
    chart->ShowNewItems();
    // An invisible chart shows nothing, so the items stay marked as unshown and the index remains
    // at the first.
    EXPECT_EQ(chart->FirstUnshownItem(), 0);
}

// Every field of every item reads back as added, also where an item's shape and text fields are kept apart
// from its point, and after a clearing.
TEST(DisplayListTest, ItemsReadBackEveryField)
{
    // Compares field by field; a field added to TDisplayItem must be added here too, or its loss
    // would go unnoticed.
    auto same = [](const TDisplayItem& a, const TDisplayItem& b) {
        return a.X == b.X && a.Y == b.Y && a.X2 == b.X2 && a.Y2 == b.Y2 && a.Color == b.Color &&
               a.FillColor == b.FillColor && a.FrameColor1 == b.FrameColor1 && a.FrameColor2 == b.FrameColor2 &&
               a.PenStyle == b.PenStyle && a.LineWidth == b.LineWidth && a.ItemClass == b.ItemClass &&
               a.Kind == b.Kind && a.Layer == b.Layer && a.NoFill == b.NoFill && a.FrameStyle == b.FrameStyle &&
               a.Text == b.Text && a.Size == b.Size && a.Depth == b.Depth && a.Align == b.Align;
    };
    TDisplayItem line;
    line.X = -1.5, line.Y = 1e300, line.Color = clRed, line.FillColor = clBlue, line.PenStyle = psDot;
    line.LineWidth = 3, line.ItemClass = 7, line.Kind = dkLineTo, line.Layer = 16;
    // Starts from the line's values, so the common fields are filled as well as those of the
    // shape.
    TDisplayItem bar = line;
    bar.Kind = dkBar3D, bar.X2 = 4, bar.Y2 = -4, bar.Depth = 9, bar.NoFill = true, bar.FrameStyle = 0;
    bar.FrameColor1 = clLime, bar.FrameColor2 = clNavy;
    TDisplayItem text = line;
    text.Kind = dkText, text.Size = 12, text.Align = 2;
    SetItemText(text, "a text of more than seventeen characters");
    // Plain items stand before, between and after those with shape or text fields, so a wrong link
    // from an item to its extra fields would show up as a mismatch.
    const TDisplayItem items[] = {line, bar, text, line, TDisplayItem()};

    TDisplayList list;
    // Five items with a step of two make the storage grow while it is being filled, and the items
    // added earlier must survive that.
    list.SetAllocSize(2);
    // The second round fills a cleared list, where leftovers of the first round would show.
    for (int round = 0; round < 2; ++round) {
        for (const TDisplayItem& item : items) list.Add(item);
        ASSERT_EQ(list.Count(), 5);
        for (Integer i = 0; i < list.Count(); ++i) EXPECT_TRUE(same(list[i], items[i])) << round << " " << i;
        list.Clear();
        list.Add(line);
        EXPECT_TRUE(same(list[0], line));
        list.Clear();
    }
}

TEST_F(PlotChartTest, MissingBackgroundPictureIsForgottenQuietlyAndLeavesThePlainArea)
{
    TPlotChart* chart = NewChart();
    Integer paints = 0;
    chart->OnDataRendered = TRenderEvent::Bind([&](TObject*, TCanvas*, Integer, Integer) { ++paints; });
    TBakGndImg* background = chart->BackGroundImg();
    background->SetIncludePath(true);
    // A red band over world 0..50 x 0..40; world (25, 20) is pixel (129, 90).
    background->SetAreaColor(clRed);
    background->SetAreaLeft(0);
    background->SetAreaRight(50);
    background->SetAreaBottom(0);
    background->SetAreaTop(40);
    background->SetAreaMode(bamRect);
    ASSERT_EQ(At(chart, 129, 90), clRed);
    // The setters above may have painted too; the count is to cover the failed load alone.
    paints = 0;
    background->SetName("/nonexistent/picture.bmp");
    EXPECT_EQ(background->Name(), "");
    EXPECT_EQ(paints, 1);  // one paint, not one from inside the other
    // This pixel lies inside the band as well, at about X 37 and Y 14.
    EXPECT_EQ(At(chart, 150, 100), clWhite);
    EXPECT_EQ(At(chart, 129, 90), clWhite) << "the failed load draws no band";
    chart->Refresh();
    EXPECT_EQ(At(chart, 129, 90), clRed) << "without a picture the band is back";
}

TEST_F(PlotChartTest, JoinedLayersFollowTheirController)
{
    TPlotChart* chart = NewChart();
    // The joined layer takes over its controller's range at once, not only at the next change.
    chart->JointLayers()->SetXControlledBy(2, 1);
    EXPECT_EQ(chart->ScaleX(2)->RangeLow(), -20);
    chart->SetLayerRanges(1, 0, 0, 50, 10);
    EXPECT_EQ(chart->ScaleX(2)->RangeHigh(), 50);
    EXPECT_EQ(chart->ScaleY(2)->RangeHigh(), 1);  // Y stays free
    // Layer 2 is itself controlled by layer 1, so it may not control layer 3: chains are refused.
    EXPECT_THROW(chart->JointLayers()->SetXControlledBy(3, 2), EPlotChartError);
}

TEST_F(PlotChartTest, EveryItemKindDrawsAtItsPlaceAndDegeneratesToAPixel)
{
    TPlotChart* chart = NewChart();
    // Lines and fills share one colour, so a kind is found whether it draws an outline, a filled
    // shape or text.
    chart->SetDataColor(clRed);
    chart->SetFillColor(clRed);
    // Red pixels inside the box around (10,10)-(20,20) (pixels 102..120, 90..108), and outside it.
    auto count = [&](bool inside) {
        Integer n = 0;
        // The loops leave out the edges of the data area, where the axes are drawn.
        for (Integer y = 21; y < 160; ++y)
            for (Integer x = 51; x < 260; ++x) {
                // The box leaves 10 pixels around the shape for marks, text, arrow heads and the
                // depth of the 3D bar.
                const bool in = x >= 92 && x <= 130 && y >= 80 && y <= 118;
                if (in == inside && InkOf(At(chart, x, y), clRed)) ++n;
            }
        return n;
    };
    for (Byte kind : {dkMark, dkLine, dkRect, dkBar, dkBar3D, dkText, dkEllipse, dkArrow, dkTextRel, dkRectPix}) {
        chart->ClearDisplayList();
        TDisplayItem extra;
        // For most kinds X2 and Y2 are the opposite corner or end point at (20,20). For an ellipse
        // and the kinds with 4 they are sizes or offsets, where 20 could reach out of the box.
        extra.X2 = kind == dkEllipse ? 5 : kind == dkRectPix || kind == dkTextRel ? 4 : 20;
        extra.Y2 = extra.X2;
        extra.Size = kind == dkBar3D ? 45 : 8;
        extra.Depth = 5;
        extra.Align = 3;
        SetItemText(extra, "XYZ");
        chart->AddItem(kind, 10, 10, extra);
        chart->Refresh();
        EXPECT_GT(count(true), 0) << int(kind);
        EXPECT_EQ(count(false), 0) << int(kind);
    }
    for (Byte kind : {dkLine, dkRect, dkEllipse, dkArrow}) {
        chart->ClearDisplayList();
        TDisplayItem extra;
        // An ellipse degenerates with sizes of 0, the other kinds with an end point equal to their
        // start.
        extra.X2 = kind == dkEllipse ? 0 : 10;
        extra.Y2 = extra.X2;
        extra.Size = 5;
        chart->AddItem(kind, 10, 10, extra);
        chart->Refresh();
        // A line leaves out its end point, so one that starts and ends in the same place would
        // vanish without special treatment. Exactly one pixel is expected.
        EXPECT_EQ(count(true), 1) << int(kind);
    }
}

TEST_F(PlotChartTest, ALineToAfterARelativeMoveStartsAtTheMovedPoint)
{
    TPlotChart* chart = NewChart();
    // From (0,0), pixel (85,125), 53 pixels up to (85,72), then a line-to (30,30), pixel (138,72).
    struct TCase {
        Byte Kind;
        TColor UpTheWay;  // at (85,100): a relative line draws its way up, a relative move does not
    };
    for (const TCase c : {TCase{dkMoveRel, clWhite}, TCase{dkLineRel, clBlack}}) {
        chart->ClearDisplayList();
        chart->AddMoveItem(0, 0);
        // The offset counts in pixels, and a negative Y goes up: 125 - 53 = 72.
        chart->AddItem(c.Kind, 0, -53);
        chart->AddLineItem(30, 30);
        chart->ShowNewItems();
        EXPECT_EQ(At(chart, 110, 72), clBlack) << int(c.Kind);   // the line runs along y 72
        // A line drawn straight from (85,125) to (138,72) would pass through this pixel, 25 to the
        // right and 25 up.
        EXPECT_EQ(At(chart, 110, 100), clWhite) << int(c.Kind);  // not from (85,125)
        EXPECT_EQ(At(chart, 85, 100), c.UpTheWay) << int(c.Kind);
    }
}

TEST_F(PlotChartTest, TheDataRenderedHandlerDrawsOverTheTextLabels)
{
    TPlotChart* chart = NewChart();
    TTextLabel* label = chart->TextLabel(1);
    label->SetCaption("Label");
    label->SetColorBorder(clBlue);
    label->SetPosX(30);
    label->SetPosY(30);  // the box's edges at pixel rows 57 and 73
    label->SetMode(tlBox);
    label->SetVisible(true);
    ASSERT_EQ(At(chart, 138, 73), clBlue);
    // A green square over the label's anchor, drawn in the handler's pixels (control pixels less Left, Top).
    chart->OnDataRendered = TRenderEvent::Bind([](TObject*, TCanvas* canvas, Integer top, Integer left) {
        canvas->Brush()->SetColor(clLime);
        // The square covers rows 63 to 82, so it hides the box's bottom edge at 73 and leaves the
        // top edge at 57.
        canvas->FillRect(Rect(128 - left, 63 - top, 148 - left, 83 - top));
    });
    chart->Refresh();
    EXPECT_EQ(At(chart, 138, 73), clLime);
    EXPECT_EQ(At(chart, 138, 57), clBlue);  // the box's top edge, outside the square
    // Without the handler the label is on top again, and a moved label leaves nothing behind.
    chart->OnDataRendered = nullptr;
    // Y 20 is row 90, which puts the bottom edge at 91, one row below the anchor as before.
    label->SetPosY(20);
    chart->Refresh();
    EXPECT_EQ(At(chart, 138, 57), clWhite);
    EXPECT_EQ(At(chart, 138, 91), clBlue);
}

TEST_F(PlotChartTest, DraggingACrossHairReportsPositionsAndCursors)
{
    TPlotChart* chart = NewChart();
    std::vector<std::pair<bool, double>> moves;
    chart->OnMouseMoveInChart = TMouseMoveInChartEvent::Bind(
        [&](TObject*, bool inChart, TShiftState, double x, double) { moves.emplace_back(inChart, x); });
    // The first point is X 0 inside the data area; the second, at column 20, lies left of its edge
    // at column 50.
    MoveTo(chart, {85, 125});
    MoveTo(chart, {20, 125});
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_TRUE(moves[0].first);
    EXPECT_EQ(moves[0].second, 0);
    EXPECT_FALSE(moves[1].first);

    chart->SetMouseAction(maPan);
    MoveTo(chart, {100, 100});
    EXPECT_EQ(chart->Cursor(), crDefault);  // fixed
    chart->SetMouseCursorFixed(false);
    MoveTo(chart, {101, 100});
    EXPECT_EQ(chart->Cursor(), 1);

    TCrossHair* ch = chart->CrossHair(1);
    ch->SetColor(clRed);
    ch->SetMode(chBoth);
    chart->SetMouseAction(maDragCrossH);
    TCrossHair* moved = nullptr;
    chart->OnCrossHairMove = TCrossHairMoveEvent::Bind([&](TObject*, TCrossHair* c) { moved = c; });
    // One pixel beside the crossing still takes hold of the crosshair, which stands at (85,125).
    Press(chart, {86, 126});
    MoveTo(chart, {87, 126});
    MoveTo(chart, {120, 90});
    Release(chart, {120, 90});
    EXPECT_EQ(moved, ch);
    // Pixel (120,90) is the world point (20,20): the crosshair ends under the pointer, without
    // keeping the small distance it was pressed at.
    EXPECT_NEAR(ch->PosX(), 20, 1e-9);
    EXPECT_NEAR(ch->PosY(), 20, 1e-9);
    EXPECT_EQ(At(chart, 70, 90), clRed);
    EXPECT_EQ(At(chart, 70, 125), clWhite);
}

TEST_F(PlotChartTest, TextLabelsShowTheirCaptionInABox)
{
    TPlotChart* chart = NewChart();
    TTextLabel* label = chart->TextLabel(1);
    // The tab turns into a blank, while the line break is kept and splits the caption into two
    // lines.
    label->SetCaption("A\tB\nC");
    EXPECT_EQ(label->Caption(), "A B\nC");
    label->SetColorBorder(clBlue);
    label->SetPosX(30);
    label->SetPosY(30);  // pixel (138,72), the bottom of the text block
    label->SetMode(tlBox);
    label->SetVisible(true);
    EXPECT_EQ(At(chart, 138, 73), clBlue);  // the box's bottom edge, just below the text block
    Integer text = 0, top = 0;
    // Stops above the bottom edge at row 73, so top ends up as the lowest blue row above that
    // edge. The blue border does not count as text, since its blue channel is 255 and black ink
    // needs all three to be darker.
    for (Integer y = 30; y < 73; ++y) {
        if (At(chart, 138, y) == clBlue) top = y;
        for (Integer x = 120; x < 156; ++x) text += InkOf(At(chart, x, y), clBlack);
    }
    EXPECT_GT(text, 0);
    EXPECT_LT(top, 60);  // two lines of text above the bottom edge
    // Layers count from 1, so 0 is out of range and the label keeps its layer.
    label->SetLayer(0);  // ignored
    EXPECT_EQ(label->Layer(), 1);
}

TEST_F(PlotChartTest, ReadsFromAFormDescription)
{
    TForm* form = NewForm();
    // Dotted names reach into the chart's parts: Scale1X is ScaleX(1), and L02xControlledBy = 1
    // does the same as SetXControlledBy(2, 1).
    ReadFormDescription(form, R"(object Form1: TForm
  object PlotChart: TPlotChart
    Left = 4
    Top = 4
    Width = 300
    Height = 220
    MouseAction = maPan
    Scale1X.RangeLow = -20
    Scale1X.RangeHigh = 100
    Scale1Y.RangeLow = -20
    Scale1Y.RangeHigh = 60
    CrossHair1.Color = clRed
    CrossHair1.Mode = chBoth
    JointLayers.L02xControlledBy = 1
    BackGroundImg.AreaMode = bamLeft
  end
end
)", "chart.dfm");
    // The component is looked up by the name given in the description. A missing one or one of
    // another type gives null, and the assertion ends the test before it is used.
    auto* chart = dynamic_cast<TPlotChart*>(form->FindComponent("PlotChart"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->ScaleX(1)->RangeHigh(), 100);
    EXPECT_EQ(chart->ScaleX(2)->RangeHigh(), 100);  // joined to layer 1
    EXPECT_EQ(chart->CrossHair(1)->Color(), clRed);
    EXPECT_EQ(chart->MouseAction(), maPan);
    EXPECT_EQ(chart->BackGroundImg()->AreaMode(), bamLeft);
    // The description does not mention the margin, so this is the value the chart starts with.
    EXPECT_EQ(chart->MarginLeft(), 50);
}

}  // namespace
