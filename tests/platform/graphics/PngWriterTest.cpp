/*
 * Writes images as PNG and reads them back with the decoder in PngReader.h, which checks the chunk
 * sums and row filters on the way. Sample makes one picture in two forms: the padded blue, green,
 * red rows that the writer takes, and the red, green, blue, alpha bytes that Channels cuts down to
 * what the decoder should return. Further tests cover the splitting of large data, the refusal of
 * impossible layouts and saving to disk.
 */
#include "platform/graphics/PngWriter.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "tests/platform/graphics/PngReader.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The bytes are copied into the vector because the stream that holds them ends with this call.
std::vector<Byte> Written(const TPngPixels& pixels, bool alpha)
{
    TMemoryStream stream;
    WritePng(stream, pixels, alpha);
    const auto* bytes = static_cast<const Byte*>(stream.Memory());
    return {bytes, bytes + stream.Size()};
}

// A 3 x 2 image in the bitmap layout with padding after each row, and the same pixels as R, G, B, A.
struct TSample {
    Integer BytesPerPixel;
    Integer Stride;
    std::vector<Byte> Bits;
    std::vector<Byte> Rgba;
};

TSample Sample(Integer bytesPerPixel)
{
    // Five spare bytes make the stride 14 for three-byte pixels and 17 for four-byte ones. They
    // keep the 0xEE fill, so a writer that failed to skip them would give wrong pixels from the
    // second row on.
    TSample sample{bytesPerPixel, 3 * bytesPerPixel + 5, {}, {}};
    sample.Bits.assign(static_cast<size_t>(sample.Stride) * 2, 0xEE);
    for (Integer y = 0; y < 2; ++y) {
        for (Integer x = 0; x < 3; ++x) {
            // The four values of a pixel differ, so swapped channels show: the last pixel, at x 2
            // and y 1, has 12, 101, 203 and 161.
            const Byte r = Byte(10 + x), g = Byte(100 + y), b = Byte(200 + x + y), a = Byte(x * 80 + y);
            Byte* p = &sample.Bits[y * sample.Stride + x * bytesPerPixel];
            p[0] = b;
            p[1] = g;
            p[2] = r;
            if (bytesPerPixel == 4) p[3] = a;
            sample.Rgba.insert(sample.Rgba.end(), {r, g, b, a});
        }
    }
    return sample;
}

std::vector<Byte> Channels(const std::vector<Byte>& rgba, bool alpha)
{
    std::vector<Byte> out;
    for (size_t i = 0; i < rgba.size(); i += 4)
        out.insert(out.end(), rgba.begin() + i, rgba.begin() + i + (alpha ? 4 : 3));
    return out;
}

TEST(PngWriter, PixelsRoundTripInEachLayout)
{
    struct TCase {
        Integer BytesPerPixel;
        bool Alpha;
        int ColorType;
    };
    // The middle case has four-byte pixels but asks for no alpha, so the fourth byte must be left
    // out.
    for (const TCase& c : {TCase{3, false, 2}, TCase{4, false, 2}, TCase{4, true, 6}}) {
        SCOPED_TRACE(testing::Message() << c.BytesPerPixel << " bytes, alpha " << c.Alpha);
        const TSample sample = Sample(c.BytesPerPixel);
        const TDecodedPng png = Decode(Written({sample.Bits.data(), 3, 2, sample.Stride, c.BytesPerPixel}, c.Alpha));
        EXPECT_EQ(png.Chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
        EXPECT_EQ(png.Width, 3u);
        EXPECT_EQ(png.Height, 2u);
        EXPECT_EQ(png.BitDepth, 8);
        EXPECT_EQ(png.ColorType, c.ColorType);
        EXPECT_EQ(png.Interlace, 0);
        EXPECT_EQ(png.Pixels, Channels(sample.Rgba, c.Alpha));
    }
}

TEST(PngWriter, LargeImageSpreadsOverSeveralDataChunks)
{
    // Noise does not compress, so the data needs several chunks.
    const Integer width = 300, height = 200;
    std::vector<Byte> bits(static_cast<size_t>(width) * height * 4);
    // A fixed seed gives the same noise on each run. The pixels take 240000 bytes, so at 64 KB a
    // chunk they need at least four.
    std::mt19937 random(7);
    for (Byte& b : bits) b = static_cast<Byte>(random());
    const TDecodedPng png = Decode(Written({bits.data(), width, height, width * 4, 4}, true));
    EXPECT_GT(std::count(png.Chunks.begin(), png.Chunks.end(), "IDAT"), 1);
    for (size_t i = 0; i < png.Chunks.size(); ++i) EXPECT_LE(png.ChunkSizes[i], 64u * 1024);
    // Must stop the test on a mismatch, since the loop below indexes both vectors by the same
    // range.
    ASSERT_EQ(png.Pixels.size(), bits.size());
    for (size_t i = 0; i < bits.size(); i += 4) {
        ASSERT_EQ(png.Pixels[i], bits[i + 2]) << i;
        ASSERT_EQ(png.Pixels[i + 2], bits[i]) << i;
        ASSERT_EQ(png.Pixels[i + 3], bits[i + 3]) << i;
    }
}

TEST(PngWriter, RefusesImagesItCannotDescribe)
{
    Byte bits[64] = {};
    struct TCase {
        const char* Name;
        TPngPixels Pixels;
        bool Alpha;
    };
    // Each case breaks one rule and keeps the others. In "rows overlap", for example, four pixels
    // of four bytes need 16 bytes but the stride is 15.
    const TCase cases[] = {
        {"no width", {bits, 0, 2, 16, 4}, false},
        {"negative height", {bits, 2, -1, 16, 4}, false},
        {"no pixels", {nullptr, 2, 2, 8, 4}, false},
        {"rows overlap", {bits, 4, 2, 15, 4}, false},
        {"alpha from three bytes", {bits, 2, 2, 8, 3}, true},
        {"two bytes per pixel", {bits, 2, 2, 8, 2}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryStream stream;
        EXPECT_THROW(WritePng(stream, c.Pixels, c.Alpha), EInvalidGraphicOperation);
        // The refusal has to come before the first byte is written, signature included.
        EXPECT_EQ(stream.Size(), 0);
    }
}

using PngFiles = TempFolderTest;

TEST_F(PngFiles, SavesAFileAndLeavesNoneForAnImageItRefuses)
{
    const TSample sample = Sample(4);
    const TPngPixels pixels{sample.Bits.data(), 3, 2, sample.Stride, 4};
    SavePngToFile(Path("shot.png"), pixels, false);
    const AnsiString bytes = FileBytes(Path("shot.png"));
    EXPECT_EQ(Decode({bytes.begin(), bytes.end()}).Pixels, Channels(sample.Rgba, false));

    EXPECT_THROW(SavePngToFile(Path("empty.png"), {sample.Bits.data(), 0, 0, 0, 4}, false), EInvalidGraphicOperation);
    EXPECT_FALSE(std::filesystem::exists(Path("empty.png")));
    // A folder that does not exist is a file error, told apart from an image that cannot be
    // written.
    EXPECT_THROW(SavePngToFile(Path("missing/shot.png"), pixels, false), EFCreateError);
}

}  // namespace
