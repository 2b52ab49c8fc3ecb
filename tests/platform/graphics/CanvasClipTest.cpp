/*
 * Checks how the clip region, the origins and the saved device state limit and move what a canvas
 * draws. The fixture gives each test a fresh white 20 x 20 bitmap with a red brush, and the tests
 * fill more than the clip allows and look at which pixels changed. Reading is clipped like
 * drawing, so a test either reads through Pixel, which lifts the clip for a moment, or removes the
 * clip before counting.
 */
#include "platform/graphics/Bitmap.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

namespace {

class CanvasClipTest : public ::testing::Test {
protected:
    // The bitmap owns the canvas, and members are initialised in the order they are declared, so
    // it has to come before the pointer taken from it.
    std::unique_ptr<TBitmap> bitmap = MakeBitmap(20, 20);
    TCanvas* canvas = bitmap->Canvas();

    void SetUp() override { canvas->Brush()->SetColor(clRed); }
    // Reads the pixels without the clip getting in the way.
    TColor Pixel(Integer x, Integer y)
    {
        TRegion clip;
        // GetClipRgn returns 1 when a region is set and 0 when there is none. In the second case
        // nothing has to be put back, and selecting the empty region would block all further
        // drawing.
        const bool clipped = canvas->GetClipRgn(clip) == 1;
        canvas->SelectClipRgn(nullptr);
        const TColor color = canvas->Pixels(x, y);
        if (clipped) canvas->SelectClipRgn(&clip);
        return color;
    }
};

TEST_F(CanvasClipTest, DrawingStaysInsideAClipRegion)
{
    const TRegion ellipse = TRegion::Ellipse(Rect(0, 0, 20, 20));
    EXPECT_EQ(canvas->SelectClipRgn(&ellipse), COMPLEXREGION);
    canvas->FillRect(Rect(0, 0, 20, 20));
    canvas->MoveTo(0, 0);
    // The line is drawn with the default black pen and runs along the diagonal, so (3, 3) is black
    // inside the ellipse while the corner (0, 0) stays white.
    canvas->LineTo(20, 20);
    EXPECT_EQ(Pixel(12, 8), clRed);
    EXPECT_EQ(Pixel(0, 0), clWhite);
    EXPECT_EQ(Pixel(19, 0), clWhite);
    EXPECT_EQ(Pixel(3, 3), clBlack);
    EXPECT_EQ(canvas->Pixels(0, 0), CLR_INVALID) << "outside the clip region nothing is read";

    // The filled region and an ellipse drawn with pen and brush of one colour cover the same pixels.
    canvas->SelectClipRgn(nullptr);
    auto drawn = MakeBitmap(20, 20);
    drawn->Canvas()->Brush()->SetColor(clRed);
    drawn->Canvas()->Pen()->SetColor(clRed);
    drawn->Canvas()->Ellipse(0, 0, 20, 20);
    // The diagonal has painted over part of the red area, so red and black together make up the
    // region's pixels.
    EXPECT_EQ(CountPixels(drawn->Canvas(), {0, 0, 20, 20}, clRed),
              CountPixels(canvas, {0, 0, 20, 20}, clRed) + CountPixels(canvas, {0, 0, 20, 20}, clBlack));
}

TEST_F(CanvasClipTest, IntersectAndExcludeRectanglesInLogicalCoordinates)
{
    EXPECT_EQ(canvas->IntersectClipRect(2, 2, 12, 12), SIMPLEREGION);
    EXPECT_EQ(canvas->ExcludeClipRect(5, 5, 8, 8), COMPLEXREGION);
    // ClipRect is the bounding box, so the hole cut out at (5, 5) does not show in it.
    EXPECT_EQ(canvas->ClipRect(), Rect(2, 2, 12, 12));
    canvas->FillRect(Rect(0, 0, 20, 20));
    EXPECT_EQ(Pixel(1, 5), clWhite);
    EXPECT_EQ(Pixel(2, 5), clRed);
    EXPECT_EQ(Pixel(6, 6), clWhite);
    EXPECT_EQ(Pixel(11, 11), clRed);
    EXPECT_EQ(Pixel(12, 11), clWhite);

    // The new rectangle does not touch the current clip, so nothing remains. An empty clip is not
    // the same as no clip: the fill that follows must paint nothing, leaving the 10 x 10 square
    // less its 3 x 3 hole.
    EXPECT_EQ(canvas->IntersectClipRect(15, 15, 18, 18), NULLREGION);
    TRect box;
    EXPECT_EQ(canvas->GetClipBox(box), NULLREGION);
    canvas->FillRect(Rect(0, 0, 20, 20));
    canvas->SelectClipRgn(nullptr);
    EXPECT_EQ(CountPixels(canvas, {0, 0, 20, 20}, clRed), 100 - 9);
}

TEST_F(CanvasClipTest, OriginsMoveDrawingAndTheClipBox)
{
    // A child at (5, 4) paints on its parent's canvas with its own coordinates.
    canvas->SetWindowOrgEx(-5, -4);
    canvas->IntersectClipRect(0, 0, 6, 3);
    EXPECT_EQ(canvas->ClipRect(), Rect(0, 0, 6, 3));
    // The fill is far larger than the child, so only the clip bounds it. Logical (0, 0) is device
    // (5, 4), hence red in columns 5 to 10 and rows 4 to 6.
    canvas->FillRect(Rect(-10, -10, 100, 100));
    canvas->SetWindowOrgEx(0, 0);
    canvas->SelectClipRgn(nullptr);
    EXPECT_EQ(Row(canvas, 4, 3, 13, clRed), "..######..");
    EXPECT_EQ(Column(canvas, 6, 2, 9, clRed), "..###..");

    TPoint old;
    // The viewport origin moves the other way round from the window origin: logical (0, 0) now
    // lands on device (10, 10), where the blue pixel is found once the origin is back.
    canvas->SetViewportOrgEx(10, 10, &old);
    EXPECT_EQ(old, Point(0, 0));
    canvas->SetPixels(0, 0, clBlue);
    EXPECT_EQ(canvas->Pixels(0, 0), clBlue);
    canvas->SetViewportOrgEx(0, 0);
    EXPECT_EQ(canvas->Pixels(10, 10), clBlue);
}

TEST_F(CanvasClipTest, SaveAndRestoreTheDeviceState)
{
    canvas->SetTextColor(clRed);
    const int first = canvas->SaveDC();
    canvas->IntersectClipRect(0, 0, 5, 5);
    canvas->SetWindowOrgEx(3, 3);
    canvas->SetTextColor(clBlue);
    const int second = canvas->SaveDC();
    canvas->SetBkMode(TRANSPARENT);
    canvas->IntersectClipRect(0, 0, 1, 1);
    EXPECT_EQ(second, first + 1);

    // A level of -1 means the latest save. It was made after the text colour, origin and first
    // clip had changed, so only the background mode and the second clip are undone. The clip of
    // device 0 to 5 reads as 3 to 8 because the window origin is (3, 3).
    EXPECT_TRUE(canvas->RestoreDC(-1));
    EXPECT_EQ(canvas->BkMode(), OPAQUE);
    EXPECT_EQ(canvas->ClipRect(), Rect(3, 3, 8, 8)) << "the clip stays on the device as the origin moves";
    // Restoring a level also drops it from the stack, so both later calls find nothing to restore.
    EXPECT_TRUE(canvas->RestoreDC(first));
    EXPECT_EQ(canvas->TextColor(), clRed);
    EXPECT_EQ(canvas->WindowOrg(), Point(0, 0));
    EXPECT_EQ(canvas->ClipRect(), Rect(0, 0, 20, 20));
    EXPECT_FALSE(canvas->RestoreDC(first)) << "that level is gone";
    EXPECT_FALSE(canvas->RestoreDC(-1));
}

TEST_F(CanvasClipTest, SelectingABrushSetsTheBackgroundUnlessSetAfterwards)
{
    canvas->Brush()->SetColor(clGreen);
    // Called for its side effect: the changed brush is selected into the device, which sets the
    // background colour and mode.
    canvas->Handle();
    EXPECT_EQ(canvas->BkColor(), clGreen);
    EXPECT_EQ(canvas->BkMode(), OPAQUE);
    canvas->SetBkColor(clBlue);  // set after the brush: it stays
    canvas->FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(canvas->BkColor(), clBlue);
    canvas->Brush()->SetStyle(bsClear);  // a new brush takes over again at the next drawing
    canvas->FillRect(Rect(0, 0, 1, 1));
    EXPECT_EQ(canvas->BkMode(), TRANSPARENT);
}

TEST_F(CanvasClipTest, ExtSelectClipRgnCombinesWithTheCurrentClip)
{
    const TRegion left(Rect(0, 0, 10, 20));
    const TRegion top(Rect(0, 0, 20, 10));
    canvas->SelectClipRgn(&left);
    EXPECT_EQ(canvas->ExtSelectClipRgn(&top, RGN_AND), SIMPLEREGION);
    EXPECT_EQ(canvas->ClipRect(), Rect(0, 0, 10, 10));
    EXPECT_EQ(canvas->ExtSelectClipRgn(&top, RGN_OR), SIMPLEREGION);
    EXPECT_EQ(canvas->ClipRect(), Rect(0, 0, 20, 10));
    // Combining needs a region, so null is an error with RGN_AND. With RGN_COPY null removes the
    // clip, leaving the whole rectangular surface, and GetClipRgn then reports 0.
    EXPECT_EQ(canvas->ExtSelectClipRgn(nullptr, RGN_AND), RGN_ERROR);
    EXPECT_EQ(canvas->ExtSelectClipRgn(nullptr, RGN_COPY), SIMPLEREGION);
    TRegion none;
    EXPECT_EQ(canvas->GetClipRgn(none), 0);
}

}  // namespace
