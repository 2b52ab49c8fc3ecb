/*
 * Saves forms shown on the headless backend as PNG files, decodes the files again and compares
 * size, colour type and single pixels with what the form should look like. The fixture supplies a
 * small form with a red corner and a temporary folder, and the tests vary the border style to tell
 * the caption bar from the client area. A form without any client area checks the failing path,
 * where an exception is raised and no file may remain.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/ui/WindowPng.h"
#include "tests/platform/graphics/PngReader.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/support/TempFolder.h"

#include <filesystem>

namespace {

// 0xRRGGBB of a colour.
Cardinal Rgb(TColor color)
{
    // ColorToRGB first turns system colours such as clBtnFace into real ones. TColor keeps red in
    // the low byte, so the outer bytes change places: clRed, 0x0000FF, becomes 0xFF0000.
    const TColor c = ColorToRGB(color);
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

class WindowPngTest : public UiTest {
protected:
    // A form of 60 x 40 with a red control at its top left corner, not yet painted.
    TForm* PaintedForm(TFormBorderStyle border)
    {
        TForm* form = NewForm();
        form->SetBorderStyle(border);
        form->SetClientWidth(60);
        form->SetClientHeight(40);
        form->SetCaption("Shot");
        Child<TProbeControl>(form, 0, 0, 20, 10, clRed);
        form->Show();
        return form;
    }

    // Must stand before folder, whose initializer asks it for the path.
    TTempFolder temp;
    const AnsiString folder = temp.Path();
};

TEST_F(WindowPngTest, CaptionBarAboveTheClientAreaAsPainted)
{
    TForm* form = PaintedForm(bsSizeable);
    // No Pump runs between Show and this call, so the picture can't rely on an earlier pass of the
    // message loop.
    SaveWindowAsPng(form, folder + "/shot.png");
    const TDecodedPng png = DecodeFile(folder + "/shot.png");
    ASSERT_EQ(png.Width, 60u);
    // The caption bar adds 22 rows above the 40 of the client area, so client row y is found at 22
    // + y in the picture.
    ASSERT_EQ(png.Height, 22u + 40);
    EXPECT_EQ(png.ColorType, 2);
    const Cardinal caption = Rgb(form->Active() ? clActiveCaption : clInactiveCaption);
    EXPECT_EQ(png.Rgb(55, 2), caption);
    EXPECT_EQ(png.Rgb(55, 20), caption);
    EXPECT_EQ(png.Rgb(5, 22 + 5), Rgb(clRed));
    EXPECT_EQ(png.Rgb(50, 22 + 30), Rgb(clBtnFace));
}

TEST_F(WindowPngTest, FormWithoutBorderHasNoCaptionBar)
{
    TForm* form = PaintedForm(bsNone);
    SaveWindowAsPng(form, folder + "/shot.png");
    const TDecodedPng png = DecodeFile(folder + "/shot.png");
    ASSERT_EQ(png.Height, 40u);
    EXPECT_EQ(png.Rgb(5, 5), Rgb(clRed));
}

TEST_F(WindowPngTest, EmptyFormLeavesNoFile)
{
    TForm* form = NewForm();
    form->SetBorderStyle(bsNone);
    form->SetClientWidth(0);
    form->SetClientHeight(0);
    form->Show();
    EXPECT_THROW(SaveWindowAsPng(form, folder + "/shot.png"), EInvalidGraphicOperation);
    EXPECT_FALSE(std::filesystem::exists(folder + "/shot.png"));
}

}  // namespace
