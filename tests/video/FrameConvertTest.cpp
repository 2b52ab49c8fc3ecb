/*
 * Feeds small hand-made camera frames to the converter and compares the resulting 24-bit pixels,
 * then checks the slot that keeps a frame until its picture is asked for. A mode gives pixel
 * format, width, height, frame interval and bytes per row, where 0 bytes per row stands for rows
 * without padding. Frames that are too short or cannot be decoded yield false, or a null bitmap
 * from the slot.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegCodec.h"
#include "video/FrameConvert.h"
#include "video/FrameSlot.h"

#include <gtest/gtest.h>

namespace {

std::array<Byte, 3> Bgr(TBitmap& bitmap, Integer x, Integer y)
{
    // Needs a 24-bit bitmap, as it steps 3 bytes a pixel.
    const Byte* p = bitmap.ScanLine(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

TEST(FrameConvert, YuyvInLimitedRangeBt601)
{
    struct TCase {
        Byte Y, U, V;
        std::array<Byte, 3> Bgr;  // each channel within 2
    } cases[] = {
        {16, 128, 128, {0, 0, 0}},          // black
        {235, 128, 128, {255, 255, 255}},   // white
        {126, 128, 128, {128, 128, 128}},   // mid grey
        {82, 90, 240, {0, 0, 255}},         // red
        {145, 54, 34, {0, 255, 0}},         // green
        {41, 240, 110, {255, 0, 0}},        // blue
        {0, 0, 0, {0, 135, 0}},             // beyond the range: clipped
    };
    for (const TCase& c : cases) {
        // Two pixels share one U and one V, so four bytes make a 2 x 1 frame and both pixels must
        // get the same colour. For 0, 0, 0 green is about -18.6 + 50 + 104 = 135, while red and
        // blue fall below 0 and are clipped.
        const std::vector<Byte> frame{c.Y, c.U, c.Y, c.V};
        TBitmap bitmap;
        ASSERT_TRUE(ConvertFrame(frame, {cfYUYV, 2, 1, {}, 4}, bitmap));
        for (Integer x = 0; x < 2; ++x)
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(Bgr(bitmap, x, 0)[i], c.Bgr[i], 2) << int(c.Y) << "," << int(c.U) << "," << int(c.V);
    }
}

TEST(FrameConvert, PackedAndGreyFormatsAndShortFrames)
{
    TBitmap bitmap;
    ASSERT_TRUE(ConvertFrame(std::vector<Byte>{1, 2, 3, 4, 5, 6}, {cfRGB24, 2, 1, {}, 0}, bitmap));
    EXPECT_EQ(Bgr(bitmap, 0, 0), (std::array<Byte, 3>{3, 2, 1}));
    ASSERT_TRUE(ConvertFrame(std::vector<Byte>{1, 2, 3, 4, 5, 6}, {cfBGR24, 2, 1, {}, 0}, bitmap));
    EXPECT_EQ(Bgr(bitmap, 1, 0), (std::array<Byte, 3>{4, 5, 6}));
    // rows padded to 4 bytes by the device
    ASSERT_TRUE(ConvertFrame(std::vector<Byte>{7, 0, 0, 0, 9, 0}, {cfGREY, 1, 2, {}, 4}, bitmap));
    // The second row starts at byte 4. Six bytes are enough, since the last row may lack its
    // padding.
    EXPECT_EQ(Bgr(bitmap, 0, 1), (std::array<Byte, 3>{9, 9, 9}));
    EXPECT_EQ(bitmap.Height(), 2);

    EXPECT_FALSE(ConvertFrame(std::vector<Byte>(7), {cfYUYV, 2, 2, {}, 0}, bitmap));
    // Two RGB pixels take 6 bytes, more than the stated 4 a row. Taken literally, 4 + 6 = 10 bytes
    // would fit into the 11; two whole rows need 12.
    EXPECT_FALSE(ConvertFrame(std::vector<Byte>(11), {cfRGB24, 2, 2, {}, 4}, bitmap));
    EXPECT_FALSE(ConvertFrame(std::vector<Byte>(64), {cfMJPEG, 8, 8, {}, 0}, bitmap));
    EXPECT_FALSE(ConvertFrame(std::vector<Byte>(64), {CaptureFourCC('N', 'V', '1', '2'), 8, 8, {}, 0}, bitmap));
    EXPECT_FALSE(ConvertFrame(std::vector<Byte>(64), {cfGREY, 0, 8, {}, 0}, bitmap));
}

TEST(FrameConvert, MjpegThroughTheDecoder)
{
    TBitmap source;
    source.SetPixelFormat(pf24bit);
    source.SetSize(16, 8);
    source.Canvas()->Brush()->SetColor(clRed);
    source.Canvas()->FillRect({0, 0, 16, 8});
    const std::vector<Byte> jpeg = EncodeJpeg(source, 90, false);
    TBitmap bitmap;
    ASSERT_TRUE(ConvertFrame(jpeg, {cfMJPEG, 16, 8, {}, 0}, bitmap));
    EXPECT_EQ(bitmap.Width(), 16);
    // JPEG is lossy, hence the tolerance; index 2 is red.
    EXPECT_NEAR(Bgr(bitmap, 4, 4)[2], 255, 4);
    EXPECT_FALSE(ConvertFrame(std::span(jpeg).first(jpeg.size() / 3), {cfMJPEG, 16, 8, {}, 0}, bitmap));
}

TEST(FrameSlot, ConvertsOnlyWhenReadAndForgetsOnClear)
{
    TFrameSlot slot;
    EXPECT_EQ(slot.Bitmap(), nullptr);
    slot.Put(std::vector<Byte>{10, 20, 30}, {cfBGR24, 1, 1, {}, 0}, 1);
    TBitmap* first = slot.Bitmap();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Bgr(*first, 0, 0), (std::array<Byte, 3>{10, 20, 30}));
    // The earlier picture must not be returned in place of the one that failed.
    slot.Put(std::vector<Byte>{1, 2}, {cfBGR24, 1, 1, {}, 0}, 2);  // short: no picture
    EXPECT_EQ(slot.Bitmap(), nullptr);
    slot.Clear();
    EXPECT_FALSE(slot.HasFrame());
}

}  // namespace
