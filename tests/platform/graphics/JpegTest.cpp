/*
 * Encodes a pattern of six coloured blocks with TJPEGImage, loads the bytes again and checks
 * colours, sizes and the stored data. Decoded colours are compared within a tolerance because JPEG
 * is lossy, whereas data saved from a loaded image must match byte for byte. The last test writes
 * its files with the JPEG library directly to get four-component images. The library's header
 * needs FILE and size_t declared first, so its include has to stay below the standard ones.
 */
#include "platform/graphics/Jpeg.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/graphics/PictureTestSupport.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace {

// Marker of a baseline frame header, searched for in the encoded data to find the bytes for sample
// precision and size.
constexpr std::array<Byte, 2> FrameMarker{0xFF, 0xC0};

// The colour at the centre of each pattern block.
std::vector<TColor> BlockCentres(TBitmap& bitmap)
{
    std::vector<TColor> colors;
    // Three blocks across and two down, each 16 x 16: block 4 has its centre at (1 * 16 + 8, 1 *
    // 16 + 8) = (24, 24). The centre lies farthest from the borders, where compression mixes
    // neighbouring colours.
    for (int i = 0; i < 6; ++i) colors.push_back(bitmap.Canvas()->Pixels(i % 3 * 16 + 8, i / 3 * 16 + 8));
    return colors;
}

std::vector<Byte> EncodedPattern(int quality = 90)
{
    TJPEGImage jpeg;
    jpeg.SetCompressionQuality(quality);
    jpeg.Assign(MakePattern().get());
    return SavedBytes(jpeg);
}

std::unique_ptr<TJPEGImage> Loaded(const std::vector<Byte>& bytes)
{
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromStream(StreamOf(bytes).get());
    return jpeg;
}

TEST(JpegTest, PatternSurvivesARoundTripWithinTolerance)
{
    const std::vector<Byte> bytes = EncodedPattern();
    ASSERT_GE(bytes.size(), 4u);
    // FF D8 is the start-of-image marker with which JPEG data begins.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);

    auto jpeg = Loaded(bytes);
    ASSERT_EQ(jpeg->Width(), 48);
    ASSERT_EQ(jpeg->Height(), 32);
    TBitmap decoded;
    decoded.Assign(jpeg.get());
    EXPECT_EQ(decoded.PixelFormat(), pf24bit);
    const std::vector<TColor> centres = BlockCentres(decoded);
    for (int i = 0; i < 6; ++i) {
        EXPECT_LE(ChannelDistance(centres[i], PatternColors[i]), 8)
            << "block " << i << " decoded as " << std::hex << centres[i];
    }
}

TEST(JpegTest, SavingALoadedImageWritesItsDataUnchanged)
{
    const std::vector<Byte> bytes = EncodedPattern(60);
    auto jpeg = Loaded(bytes);
    // The quality counts only when pixels are encoded. A loaded image still has its original data,
    // so this must not cause a second, lossy encoding.
    jpeg->SetCompressionQuality(10);
    EXPECT_EQ(SavedBytes(*jpeg), bytes);
}

TEST(JpegTest, CompressionQualityDecidesTheSizeOfTheData)
{
    auto noise = MakeBitmap(64, 64);
    for (Integer y = 0; y < 64; ++y) {
        // The large factors make neighbouring pixels differ strongly. Such detail compresses
        // badly, so the quality has a clear effect on the size.
        for (Integer x = 0; x < 64; ++x)
            noise->Canvas()->SetPixels(x, y, static_cast<TColor>((x * 7919 + y * 104729) % 0xFFFFFF));
    }
    auto sizeAt = [&](int quality) {
        TJPEGImage jpeg;
        jpeg.Assign(noise.get());
        // Set after Assign and still expected to count, so the encoding must not be finished
        // before the data is asked for.
        jpeg.SetCompressionQuality(quality);
        return SavedBytes(jpeg).size();
    };
    EXPECT_LT(sizeAt(10), sizeAt(95) / 2);
    EXPECT_EQ(sizeAt(0), sizeAt(1)) << "clamped to 1";
}

TEST(JpegTest, GrayscaleDecodesGreyLevelsAndCanBeSwitchedBack)
{
    auto jpeg = Loaded(EncodedPattern());
    jpeg->SetGrayscale(true);
    TBitmap grey;
    grey.Assign(jpeg.get());
    for (const TColor c : BlockCentres(grey)) {
        EXPECT_EQ(GetRValue(c), GetGValue(c));
        EXPECT_EQ(GetGValue(c), GetBValue(c));
    }
    // 0.299 * 255 is about 76 for pure red; the other two channels add nothing.
    EXPECT_NEAR(GetRValue(BlockCentres(grey)[0]), 76, 6) << "red has the luminance 0.299";

    // The colours can return only if the picture is decoded again from the stored data and not
    // from the grey pixels.
    jpeg->SetGrayscale(false);
    TBitmap colour;
    colour.Assign(jpeg.get());
    EXPECT_LE(ChannelDistance(BlockCentres(colour)[0], clRed), 8);
}

TEST(JpegTest, ScaleDecodesAFractionOfEachSide)
{
    struct TCase {
        TJPEGScale Scale;
        Integer Width, Height;
    };
    auto jpeg = Loaded(EncodedPattern());
    // Full size comes last, so the image is back at 48 x 32 when the performance setting is
    // checked below.
    for (const TCase& c :
         {TCase{jsHalf, 24, 16}, TCase{jsQuarter, 12, 8}, TCase{jsEighth, 6, 4}, TCase{jsFullSize, 48, 32}}) {
        jpeg->SetScale(c.Scale);
        EXPECT_EQ(jpeg->Width(), c.Width) << c.Scale;
        EXPECT_EQ(jpeg->Height(), c.Height) << c.Scale;
    }
    jpeg->SetPerformance(jpBestSpeed);
    EXPECT_EQ(jpeg->Width(), 48);
}

TEST(JpegTest, CorruptDataRaisesAndLeavesTheImageAsItWas)
{
    const std::vector<Byte> good = EncodedPattern();
    // The frame header: FF C0, length, sample precision, height, width.
    auto withFrameBytes = [&](size_t offset, std::vector<Byte> bytes) {
        std::vector<Byte> changed = good;
        const size_t frame =
            std::search(good.begin(), good.end(), FrameMarker.begin(), FrameMarker.end()) - good.begin();
        // Counted from the marker, offset 4 is the sample precision, 5 and 6 are the height and 7
        // and 8 the width, high byte first. 0x2710 is 10000; 0x2001 by 0x2000 is 8193 rows of 8192
        // pixels.
        std::copy(bytes.begin(), bytes.end(), changed.begin() + frame + offset);
        return changed;
    };
    std::vector<Byte> garbage{0xFF, 0xD8, 0xFF};
    // A fixed sequence, cut to one byte each, so the bytes look random but are the same in every
    // run.
    for (int i = 0; i < 200; ++i) garbage.push_back(static_cast<Byte>(i * 37));
    const std::vector<std::vector<Byte>> cases{
        {0xFF, 0xD8},                                        // start of image and nothing else
        std::vector<Byte>(good.begin(), good.begin() + 20),  // cut inside the headers
        withFrameBytes(4, {7}),                              // 7 bits per sample
        withFrameBytes(5, {0x27, 0x10, 0x27, 0x10}),         // 10000 x 10000 pixels: too many
        withFrameBytes(5, {0x20, 0x01, 0x20, 0x00}),         // 8192 x 8193: one row over 64 megapixels
        garbage,
        {'B', 'M', 0, 0},
    };
    auto jpeg = Loaded(good);
    int changes = 0;
    // Attached after the good load, so that only notifications from the failing loads are counted.
    jpeg->OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(jpeg->LoadFromStream(StreamOf(cases[i]).get()), EInvalidGraphic);
        EXPECT_EQ(jpeg->Width(), 48);
    }
    EXPECT_EQ(changes, 0);
    // Not just the size but also the stored data must survive all the failed loads.
    EXPECT_EQ(SavedBytes(*jpeg), good);
}

TEST(JpegTest, ErrorMessageNamesTheLibrarysErrorNumber)
{
    TJPEGImage jpeg;
    // Caught by hand because only the beginning of the message is fixed; the number after it comes
    // from the library.
    try {
        jpeg.LoadFromStream(StreamOf({0xFF, 0xD8}).get());
        FAIL() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message().rfind("JPEG error #", 0), 0u) << e.Message();
    }
}

TEST(JpegTest, EmptyStreamGivesAnEmptyImageThatSavesNothing)
{
    auto jpeg = Loaded(EncodedPattern());
    // An empty stream is no error, unlike one that breaks off after its first marker: it replaces
    // the loaded picture with an empty one.
    jpeg->LoadFromStream(StreamOf({}).get());
    EXPECT_TRUE(jpeg->Empty());
    EXPECT_EQ(jpeg->Width(), 0);
    EXPECT_TRUE(SavedBytes(*jpeg).empty());
}

TEST(JpegTest, SizeCannotBeSet)
{
    TJPEGImage jpeg;
    ExpectRaises<EInvalidGraphicOperation>([&] { jpeg.SetWidth(10); }, "Cannot change the size of a JPEG image");
    ExpectRaises<EInvalidGraphicOperation>([&] { jpeg.SetHeight(10); }, "Cannot change the size of a JPEG image");
}

TEST(JpegTest, DrawsItsPictureOnACanvas)
{
    auto jpeg = Loaded(EncodedPattern());
    auto target = MakeBitmap(60, 40);
    target->Canvas()->Draw(5, 5, jpeg.get());
    // Drawn at (5, 5), the red first block has its centre at (13, 13).
    EXPECT_LE(ChannelDistance(target->Canvas()->Pixels(5 + 8, 5 + 8), clRed), 8);
    EXPECT_EQ(target->Canvas()->Pixels(2, 2), clWhite);
    TJPEGImage copy;
    copy.Assign(jpeg.get());
    EXPECT_EQ(SavedBytes(copy), SavedBytes(*jpeg));
}

}  // namespace

// Four-colour files: plain inks, the inverted inks Adobe's marker announces, and YCCK (also marked).
TEST(JpegTest, FourColourFilesDecodeFromTheirInks)
{
    struct TCase {
        J_COLOR_SPACE Stored;
        bool Marked;
    };
    // Inks as white left: cyan none, magenta half, yellow three quarters, black 200 of 255, for
    // (200, 100, 50).
    const Byte white[4] = {255, 128, 64, 200};
    // The expected colour is each ink times black over 255: 255 * 200 / 255 = 200, 128 * 200 / 255
    // is about 100 and 64 * 200 / 255 about 50.
    for (const TCase& c : {TCase{JCS_CMYK, false}, TCase{JCS_CMYK, true}, TCase{JCS_YCCK, true}}) {
        SCOPED_TRACE(c.Stored * 10 + c.Marked);
        jpeg_compress_struct info{};
        jpeg_error_mgr errors{};
        // The error handler has to be in place before the compressor is created, since creating it
        // can already report an error.
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        unsigned char* data = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &data, &size);
        info.image_width = info.image_height = 16;
        info.input_components = 4;
        info.in_color_space = JCS_CMYK;
        // Needs the input colour space set above, from which it derives its defaults.
        jpeg_set_defaults(&info);
        jpeg_set_colorspace(&info, c.Stored);
        // Must follow jpeg_set_colorspace, which sets this flag itself and would overwrite the
        // choice.
        info.write_Adobe_marker = c.Marked;
        jpeg_start_compress(&info, TRUE);
        std::vector<Byte> row(16 * 4);
        // Marked files hold the inverted values as they are. Unmarked ones hold plain ink amounts,
        // so 255, 128, 64, 200 becomes 0, 127, 191, 55.
        for (size_t i = 0; i < row.size(); ++i) row[i] = c.Marked ? white[i % 4] : 255 - white[i % 4];
        JSAMPROW rows[1] = {row.data()};
        while (info.next_scanline < 16) jpeg_write_scanlines(&info, rows, 1);
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        // The library allocated this buffer, and the caller has to free it. The bytes are copied
        // first, and only after jpeg_finish_compress has written the end of the data and set the
        // final size.
        const std::vector<Byte> file(data, data + size);
        std::free(data);

        auto jpeg = Loaded(file);
        TBitmap decoded;
        decoded.Assign(jpeg.get());
        EXPECT_LE(ChannelDistance(decoded.Canvas()->Pixels(8, 8), RGB(200, 100, 50)), 4);
        jpeg->SetGrayscale(true);
        decoded.Assign(jpeg.get());
        // 0.299 * 200 + 0.587 * 100 + 0.114 * 50 is about 124. Grey must be worked out from the
        // inks as well, since such a file has no luminance of the finished colour to take over.
        EXPECT_NEAR(GetRValue(decoded.Canvas()->Pixels(8, 8)), 124, 4) << "the luminance of (200, 100, 50)";
    }
}
