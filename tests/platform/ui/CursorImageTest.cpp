/*
 * Turns a 4 by 2 bitmap with a transparent colour into a cursor image and checks its bytes, then
 * stores a cursor made from the same bitmap in the screen's table and reads it back.
 */
#include "platform/graphics/Bitmap.h"
#include "tests/platform/ui/UiTest.h"

namespace {

class CursorImageTest : public UiTest {
};

TEST_F(CursorImageTest, BitmapCursorKeepsColoursAndSeesThroughTheTransparentColour)
{
    TBitmap bitmap;
    bitmap.SetSize(4, 2);
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect(Rect(0, 0, 4, 2));
    bitmap.Canvas()->SetPixels(1, 1, clRed);
    bitmap.SetTransparentColor(clWhite);
    const TBackendImage image = CursorImageOfBitmap(&bitmap);
    ASSERT_EQ(image.Width, 4);
    ASSERT_EQ(image.Pixels.size(), 32u);
    // Four bytes a pixel and four pixels a row put pixel (1, 1) at byte (1 * 4 + 1) * 4 = 20; red
    // is its byte 2 and alpha its byte 3.
    const Byte* red = &image.Pixels[(1 * 4 + 1) * 4];
    EXPECT_EQ(red[2], 255);
    EXPECT_EQ(red[0], 0);
    EXPECT_EQ(red[3], 255);
    EXPECT_EQ(image.Pixels[3], 0);

    const HCURSOR cursor = CreateBitmapCursor(&bitmap, {1, 1});
    EXPECT_NE(cursor, 0u);
    Screen->SetCursors(7, cursor);
    EXPECT_EQ(Screen->Cursors(7), cursor);
}

}  // namespace
