/*
 * Builds icon files in memory, loads them with TIcon and looks at the pixels after drawing them on
 * a coloured bitmap. A TIcoImage describes one picture through its bit depth, palette and two
 * callbacks for pixel value and transparency, and IcoFile turns such descriptions into the bytes
 * of a file. Damage is tested by changing single bytes of a good file at their offsets in the ICO
 * format.
 */
#include "platform/graphics/Icon.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/graphics/PictureTestSupport.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

namespace {

// None of the test icons contains this colour, so finding it means that the icon left the pixel
// alone.
constexpr TColor Backdrop = clTeal;

// A square of colour 1 in the middle (4..11), the rest transparent and of colour 0.
TIcoImage SquareIcon(int bitCount)
{
    TIcoImage image;
    image.BitCount = bitCount;
    if (bitCount <= 8) {
        // One entry per possible index: 2, 16 or 256 for 1, 4 or 8 bits. All are black except
        // index 1, which the square uses.
        image.Palette.assign(size_t{1} << bitCount, clBlack);
        image.Palette[1] = clYellow;
    }
    auto inside = [](Integer x, Integer y) { return x >= 4 && x < 12 && y >= 4 && y < 12; };
    // The lambda is captured by value because the image, with its callbacks, outlives this
    // function.
    image.Pixel = [inside](Integer x, Integer y) { return inside(x, y) ? 1u : 0u; };
    image.Transparent = [inside](Integer x, Integer y) { return !inside(x, y); };
    return image;
}

std::unique_ptr<TIcon> LoadIcon(const std::vector<Byte>& file)
{
    auto icon = std::make_unique<TIcon>();
    // The stream is a temporary that ends with this statement, so the icon has to be complete
    // without it afterwards.
    icon->LoadFromStream(StreamOf(file).get());
    return icon;
}

std::unique_ptr<TBitmap> DrawnOnBackdrop(TIcon& icon, Integer size = 20)
{
    auto target = MakeBitmap(size, size);
    target->Canvas()->Brush()->SetColor(Backdrop);
    target->Canvas()->FillRect(Rect(0, 0, size, size));
    // Drawn at (2, 2): a 16 pixel icon leaves a margin of 2 in the default size of 20, and icon
    // pixel (x, y) is found at (2 + x, 2 + y).
    target->Canvas()->Draw(2, 2, &icon);
    return target;
}

TEST(IconTest, IndexedIconsDrawTransparentWhereTheirMaskIsSet)
{
    for (const int bits : {1, 4, 8}) {
        SCOPED_TRACE(bits);
        auto icon = LoadIcon(IcoFile({SquareIcon(bits)}));
        ASSERT_EQ(icon->Width(), 16);
        ASSERT_EQ(icon->Height(), 16);
        EXPECT_TRUE(icon->Transparent());
        auto target = DrawnOnBackdrop(*icon);
        TCanvas* c = target->Canvas();
        // Six dots are the margin of 2 plus 4 transparent columns; the 8 columns of the square
        // follow, then 4 transparent ones and the margin again.
        EXPECT_EQ(Row(c, 2 + 8, 0, 20, clYellow), "......########......");
        EXPECT_EQ(c->Pixels(2, 2), Backdrop);
        EXPECT_EQ(c->Pixels(2 + 15, 2 + 15), Backdrop);
        EXPECT_EQ(c->Pixels(2 + 4, 2 + 4), clYellow) << "top-left of the square: rows are stored bottom-up";
    }
}

TEST(IconTest, AlphaChannelBlendsOverTheDestination)
{
    TIcoImage image;
    image.BitCount = 32;
    // Left third opaque red, middle third half-transparent blue, right third fully transparent green.
    image.Pixel = [](Integer x, Integer) -> Cardinal {
        // The values are laid out as alpha, red, green, blue from the highest byte down.
        if (x < 5) return 0xFFFF0000;
        if (x < 10) return 0x800000FF;
        return 0x0000FF00;
    };
    auto icon = LoadIcon(IcoFile({image}));
    auto target = DrawnOnBackdrop(*icon);
    TCanvas* c = target->Canvas();
    EXPECT_EQ(c->Pixels(2 + 1, 2 + 8), clRed);
    EXPECT_EQ(c->Pixels(2 + 12, 2 + 8), Backdrop);
    const TColor mixed = c->Pixels(2 + 7, 2 + 8);
    // Alpha 0x80 is about one half. Teal's green 0x80 drops to 0x40, and blue becomes 0x80 from
    // the icon plus 0x40 from the backdrop, 0xC0. The tolerance of 2 allows for rounding.
    EXPECT_LE(ChannelDistance(mixed, RGB(0, 0x40, 0xC0)), 2) << std::hex << mixed;
}

TEST(IconTest, ThirtyTwoBitIconsWithoutAlphaUseTheirMask)
{
    TIcoImage image = SquareIcon(32);
    // Alpha is 0 in every pixel, which taken literally would make the icon invisible; the yellow
    // square can only appear if the mask decides.
    image.Pixel = [](Integer x, Integer y) { return x >= 4 && x < 12 && y >= 4 && y < 12 ? 0x00FFFF00u : 0u; };
    auto target = DrawnOnBackdrop(*LoadIcon(IcoFile({image})));
    EXPECT_EQ(Row(target->Canvas(), 2 + 8, 0, 20, clYellow), "......########......");
    EXPECT_EQ(target->Canvas()->Pixels(3, 3), Backdrop);
}

TEST(IconTest, TheLargestImageIsTakenAndTiesGoToMoreColours)
{
    TIcoImage small = SquareIcon(8);
    TIcoImage large = SquareIcon(4);
    large.Width = large.Height = 32;
    TIcoImage large8 = SquareIcon(8);
    large8.Width = large8.Height = 32;
    large8.Palette[1] = clRed;

    auto icon = LoadIcon(IcoFile({small, large, large8}));
    EXPECT_EQ(icon->Width(), 32);
    auto target = DrawnOnBackdrop(*icon, 40);
    // The square keeps its place at 4 to 11 in the larger images, so (5, 5) is inside it. Red
    // singles out the 8 bit image from the 4 bit one of equal size, whose square is yellow.
    EXPECT_EQ(target->Canvas()->Pixels(2 + 5, 2 + 5), clRed);
}

TEST(IconTest, ImagesStoredAsPngAreLeftAside)
{
    TIcoImage png = SquareIcon(32);
    png.Width = png.Height = 48;
    // The PNG signature and the start of a header chunk for 48 x 48 pixels, then zeros: enough to
    // be recognised, but no complete picture.
    const std::vector<Byte> pngData{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0,    0,   0,   48,  0,    0,    0,    48,   8, 6, 0, 0,  0,   0,   0,   0,
                                    0,    0,   0,   0,   0,    0,    0,    0,    0, 0, 0, 0,  0,   0,   0,   0};
    auto icon = LoadIcon(IcoFile({pngData, IcoEntryData(SquareIcon(8))}, {png, SquareIcon(8)}));
    // The PNG entry is the larger one, so a width of 16 shows that it was passed over in the
    // choice.
    EXPECT_EQ(icon->Width(), 16);
}

TEST(IconTest, DamagedFilesRaiseAndLeaveTheIconAsItWas)
{
    const std::vector<Byte> good = IcoFile({SquareIcon(8)});
    auto cut = [&](size_t size) { return std::vector<Byte>(good.begin(), good.begin() + size); };
    std::vector<Byte> noImages = good;
    // Byte 4 is the low byte of the image count in the 6 byte directory header.
    noImages[4] = 0;
    std::vector<Byte> offsetOutside = good;
    // Bytes 12 to 15 of the directory entry hold the offset of the image. 0xFFFF lies far beyond
    // the end of this file.
    offsetOutside[6 + 12] = 0xFF;
    offsetOutside[6 + 13] = 0xFF;
    std::vector<Byte> compressed = good;
    // The image starts at 22, after the header of 6 and one entry of 16 bytes; its compression
    // field is at offset 16 from there.
    compressed[22 + 16] = 1;  // run-length encoded
    std::vector<Byte> cursor = good;
    // Type 2 in the header stands for a cursor; icons have type 1.
    cursor[2] = 2;
    // In the third case 40 is the bitmap header and 1024 the palette of 256 entries, so only 100
    // of the 256 colour bytes remain.
    const std::vector<std::vector<Byte>> cases{
        cut(4),                     // shorter than the directory header
        cut(10),                    // the entry cut off
        cut(22 + 40 + 1024 + 100),  // colour rows missing
        cut(good.size() - 8),       // mask rows missing
        noImages,
        offsetOutside,
        compressed,
        cursor,
    };
    auto icon = LoadIcon(good);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectRaises<EInvalidGraphic>([&] { icon->LoadFromStream(StreamOf(cases[i]).get()); },
                                      "Icon image is not valid");
        // The same icon goes through all cases, so each failed load must leave the good picture in
        // place for the next one.
        EXPECT_EQ(icon->Width(), 16);
    }
}

TEST(IconTest, SavedIconLoadsBackAndDrawsTheSame)
{
    auto icon = LoadIcon(IcoFile({SquareIcon(4)}));
    const std::vector<Byte> saved = SavedBytes(*icon);
    auto again = LoadIcon(saved);
    EXPECT_EQ(again->Width(), 16);
    EXPECT_TRUE(SamePixels(*DrawnOnBackdrop(*icon), *DrawnOnBackdrop(*again)));

    TIcon copy;
    copy.Assign(again.get());
    // Loading, assigning and saving again must give identical bytes, so a saved icon no longer
    // changes on further trips.
    EXPECT_EQ(SavedBytes(copy), saved);
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
    EXPECT_TRUE(SavedBytes(copy).empty());
}

TEST(IconTest, StretchedDrawingScalesTheMaskWithTheColours)
{
    auto icon = LoadIcon(IcoFile({SquareIcon(8)}));
    auto target = MakeBitmap(32, 32);
    target->Canvas()->StretchDraw(Rect(0, 0, 32, 32), icon.get());
    // Doubled in size, the square moves from 4..11 to 8..23, and the mask must grow along with it.
    EXPECT_EQ(Row(target->Canvas(), 16, 0, 32, clYellow), "........################........");
    EXPECT_EQ(target->Canvas()->Pixels(7, 16), clWhite);
}

TEST(IconTest, SizeCannotBeSet)
{
    TIcon icon;
    ExpectRaises<EInvalidGraphicOperation>([&] { icon.SetWidth(32); }, "Cannot change the size of an icon");
}

}  // namespace
