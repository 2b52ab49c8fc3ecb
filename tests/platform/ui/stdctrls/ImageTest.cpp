/*
 * Checks how an image control places, exposes and shows its picture. Expected rectangles are
 * compared with DestRect for combinations of Stretch, Proportional and Center, and the other tests
 * read back pixels of a shown form to see what reached the screen. The fixture's Paint gives the
 * bitmap two known colours, so that a single pixel tells whether the picture was scaled, left out
 * or made transparent.
 */
#include "platform/ui/stdctrls/Image.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/Metafile.h"
#include "tests/platform/ui/stdctrls/BasicControlsTest.h"

namespace {

class ImageTest : public BasicControlsTest {
protected:
    // A lime bitmap with a red square in its middle.
    static void Paint(TBitmap& Bitmap, Integer Width, Integer Height)
    {
        Bitmap.SetSize(Width, Height);
        TCanvas* c = Bitmap.Canvas();
        c->Brush()->SetColor(clLime);
        c->FillRect(TRect{0, 0, Width, Height});
        c->Brush()->SetColor(clRed);
        // For a 40 by 20 bitmap the red part is x 10 to 30 and y 5 to 15, which the pixel checks
        // rely on.
        c->FillRect(TRect{Width / 4, Height / 4, Width * 3 / 4, Height * 3 / 4});
    }
};

TEST_F(ImageTest, DestRectFollowsStretchProportionalAndCenter)
{
    struct TCase {
        Integer PictureWidth, PictureHeight;
        bool Stretch, Proportional, Center;
        TRect Expected;
    };
    // Proportional alone only shrinks: 40x20 keeps its size in the 100x100 control, while 200x100
    // is halved. With all three flags 20x40 grows by 2.5 to 50x100 and is centred at (100 - 50) /
    // 2 = 25. An oversized centred picture starts at a negative edge, (100 - 200) / 2 = -50.
    const TCase cases[] = {
        {40, 20, false, false, false, TRect{0, 0, 40, 20}},  {40, 20, false, false, true, TRect{30, 40, 70, 60}},
        {40, 20, true, false, false, TRect{0, 0, 100, 100}}, {40, 20, true, true, false, TRect{0, 0, 100, 50}},
        {40, 20, false, true, false, TRect{0, 0, 40, 20}},   {200, 100, false, true, false, TRect{0, 0, 100, 50}},
        {20, 40, true, true, true, TRect{25, 0, 75, 100}},   {200, 100, false, false, true, TRect{-50, 0, 150, 100}},
    };
    TForm* form = NewForm();
    auto* image = Child<TImage>(form, 0, 0, 100, 100);
    for (const TCase& c : cases) {
        image->Picture()->Bitmap()->SetSize(c.PictureWidth, c.PictureHeight);
        image->SetStretch(c.Stretch);
        image->SetProportional(c.Proportional);
        image->SetCenter(c.Center);
        // The pointer difference prints the index of the failing case.
        EXPECT_EQ(image->DestRect(), c.Expected) << &c - cases;
    }
}

TEST_F(ImageTest, CanvasDrawsIntoTheBitmapAndShows)
{
    TForm* form = NewForm();
    auto* image = Child<TImage>(form, 10, 10, 50, 30);
    form->Show();
    // The picture is still empty here, so asking for the canvas has to create a bitmap of the
    // control's own size, 50 by 30.
    TCanvas* canvas = image->Canvas();
    EXPECT_EQ(image->Picture()->Width(), 50);
    EXPECT_EQ(image->Picture()->Height(), 30);
    canvas->Brush()->SetColor(clBlue);
    canvas->FillRect(TRect{0, 0, 20, 30});
    EXPECT_EQ(Pixel(image, {5, 5}), clBlue);
    EXPECT_EQ(image->Picture()->Bitmap()->Canvas()->Pixels(5, 5), clBlue);

    ClassOf<TMetafile>();  // records the factory the picture copies graphics with
    TMetafile metafile;
    metafile.SetWidth(10);
    metafile.SetHeight(10);
    image->Picture()->SetGraphic(&metafile);
    try {
        image->Canvas();
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Can only modify an image if it contains a bitmap");
    }
}

TEST_F(ImageTest, StretchAutoSizeAndTransparentShowOnScreen)
{
    TForm* form = NewForm();
    form->SetColor(clYellow);
    auto* image = Child<TImage>(form, 0, 0, 80, 80);
    form->Show();
    Paint(*image->Picture()->Bitmap(), 40, 20);
    EXPECT_EQ(Pixel(image, {20, 10}), clRed);
    EXPECT_EQ(Pixel(image, {60, 60}), clYellow);  // outside the picture the parent shows
    image->SetStretch(true);
    EXPECT_EQ(Pixel(image, {5, 5}), clLime);
    // Stretched from 40x20 to 80x80, the red part covers 20 to 60 both ways, so (40, 40) is red
    // and (5, 5) lime.
    EXPECT_EQ(Pixel(image, {40, 40}), clRed);
    image->SetTransparent(true);  // the bottom-left colour, lime, drops out
    EXPECT_EQ(Pixel(image, {5, 5}), clYellow);
    EXPECT_EQ(Pixel(image, {40, 40}), clRed);

    // Stretch is still on, yet the control takes the picture's own size of 40 by 20.
    image->SetAutoSize(true);
    EXPECT_EQ(image->Width(), 40);
    EXPECT_EQ(image->Height(), 20);
}

TEST_F(ImageTest, ClickReachesOnClick)
{
    TForm* form = NewForm();
    auto* image = Child<TImage>(form, 0, 0, 20, 20);
    form->Show();
    Integer clicks = 0;
    image->OnClick = TNotifyEvent::Bind([&](TObject*) { ++clicks; });
    Click(image, {5, 5});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
