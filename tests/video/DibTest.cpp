/*
 * Checks the size arithmetic, copying and bitmap conversion of device-independent bitmaps, and
 * which logo picture a colour depth selects. Test blocks are built in memory as a header followed
 * directly by pixel bytes, so they suit formats without a colour table. The copy and conversion
 * tests cut or alter such blocks and expect an empty vector or a null bitmap, not an exception.
 * The logo test reads the stored bytes back through a metafile and then samples pixels of a drawn
 * one.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Streams.h"
#include "video/Dib.h"
#include "video/Logo.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TBitmapInfoHeader Header(Integer width, Integer height, Word bits, Cardinal colours = 0, Cardinal compression = BI_RGB)
{
    TBitmapInfoHeader h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = bits;
    h.biClrUsed = colours;
    h.biCompression = compression;
    return h;
}

TEST(Dib, HeaderAndImageSizes)
{
    // Rows are padded to 4 bytes and a colour table takes 4 bytes an entry. Width 641 at 24 bits
    // gives 1923 bytes, padded to 1924; ten 8-bit pixels take 12 bytes, so 3 rows are 36. With
    // biClrUsed 0 a 4-bit header has all 16 entries, 40 + 64 = 104; with 2 it has 48.
    struct TCase {
        TBitmapInfoHeader Header;
        Int64 HeaderSize;
        Int64 ImageSize;
    } cases[] = {
        {Header(2, 2, 1), 48, 8},
        {Header(3, 2, 4), 104, 8},
        {Header(3, 2, 4, 2), 48, 8},
        {Header(10, 3, 8), 40 + 1024, 36},
        {Header(10, 3, 8, 5), 60, 36},
        {Header(641, 1, 24), 40, 1924},
        {Header(641, -2, 24), 40, 3848},                       // top-down
        {Header(5, -3, 16, 0, BI_BITFIELDS), 52, 0},          // biSizeImage of a bit-field DIB
        {Header(5, 3, 32), 40, 60},
        {Header(5, -3, 32, 0, BI_BITFIELDS), 52, 0},
        {Header(65536, -65536, 32), 40, -1},                  // does not fit
        {Header(4, INT32_MIN, 24), 40, -1},
        {Header(4, 4, 12), -1, -1},                           // no such bit count
        {Header(4, 4, 8, 300), -1, 16},                       // more colours than 8 bits have
        {Header(-4, 4, 24), 40, -1},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(DibHeaderSize(c.Header), c.HeaderSize) << c.Header.biWidth << "x" << c.Header.biHeight << "x" << c.Header.biBitCount;
        EXPECT_EQ(DibImageSize(c.Header), c.ImageSize) << c.Header.biWidth << "x" << c.Header.biHeight << "x" << c.Header.biBitCount;
    }
    // The size of a compressed image does not follow from its dimensions, so the header's own
    // biSizeImage is returned.
    TBitmapInfoHeader compressed = Header(100, 100, 24, 0, 1);
    compressed.biSizeImage = 1234;
    EXPECT_EQ(DibImageSize(compressed), 1234);
}

std::vector<Byte> Block(const TBitmapInfoHeader& header, size_t pixels)
{
    std::vector<Byte> block(sizeof header + pixels);
    std::memcpy(block.data(), &header, sizeof header);
    for (size_t i = 0; i < pixels; ++i) block[sizeof header + i] = Byte(i * 7);
    return block;
}

TEST(Dib, CopiesOfTopDownAndBrokenBlocks)
{
    // Three 24-bit pixels are 9 bytes, padded to 12, so two rows fill the 24 bytes.
    const std::vector<Byte> topDown = Block(Header(3, -2, 24), 24);
    // With null for the bits, the pixels are taken from right behind the header.
    const std::vector<Byte> copy = CopyDib(reinterpret_cast<const TBitmapInfoHeader*>(topDown.data()), nullptr);
    EXPECT_EQ(copy, topDown);
    EXPECT_EQ(CopyDib(topDown), topDown);
    EXPECT_TRUE(CopyDib(std::span(topDown).first(topDown.size() - 1)).empty());  // short block
    EXPECT_TRUE(CopyDib(std::span(topDown).first(20)).empty());                   // not even a header
    EXPECT_TRUE(CopyDib(Block(Header(3, 2, 12), 24)).empty());
    // A row takes 3 * 2^20 bytes and there are 2^20 rows, so the size is far beyond 32 bits.
    EXPECT_TRUE(CopyDib(Block(Header(1 << 20, -(1 << 20), 24), 24)).empty());
}

TEST(Dib, BitmapsOfUncompressedDibsOnly)
{
    std::vector<Byte> topDown = Block(Header(2, -2, 24), 16);
    // top row blue, bottom row red
    const Byte pixels[16] = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0};
    std::memcpy(topDown.data() + 40, pixels, 16);
    std::unique_ptr<TBitmap> bitmap = DibToBitmap(topDown);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 2);
    EXPECT_EQ(bitmap->Height(), 2);
    // TColor keeps red in its lowest byte while the pixel bytes start with blue, so 255, 0, 0
    // reads as 0xFF0000.
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), TColor(0xFF0000));
    EXPECT_EQ(bitmap->Canvas()->Pixels(1, 1), TColor(0x0000FF));

    TBitmapInfoHeader compressed = Header(2, 2, 24, 0, 1);
    // biSizeImage matches the 4 bytes given, so the refusal comes from the compression and not
    // from a short block.
    compressed.biSizeImage = 4;
    const Byte bits[4] = {};
    EXPECT_EQ(DibToBitmap(&compressed, bits), nullptr);
    EXPECT_EQ(DibToBitmap(std::span(topDown).first(50)), nullptr);
}

// The logo is a placeable metafile: the 16-colour picture for displays of up to 8 bits per pixel, the shaded one
// above; drawn stretched, with the camera's red lamp at the upper right.
TEST(Logo, OneOfTwoMetafilesByTheDisplaysDepth)
{
    EXPECT_NE(StoredLogo(8), StoredLogo(16));
    for (int bits : {1, 4, 8}) EXPECT_EQ(StoredLogo(bits), StoredLogo(8)) << bits;
    for (int bits : {15, 16, 24, 32}) EXPECT_EQ(StoredLogo(bits), StoredLogo(32)) << bits;
    for (int bits : {8, 32}) {
        const std::vector<Byte> bytes = StoredLogo(bits);
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), Int64(bytes.size()));
        // Writing left the position at the end; loading starts at the current position.
        stream.SetPosition(0);
        TvcMetaFile picture;
        picture.LoadFromStream(&stream);
        EXPECT_FALSE(picture.Enhanced());
        EXPECT_EQ(picture.Width(), 256);
        EXPECT_EQ(picture.Height(), 192);
    }

    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(130, 98);
    DrawLogo(bitmap.Canvas(), 130, 98);  // no display here: the deep picture
    EXPECT_FALSE(vcLogo()->Empty());
    TMemoryStream saved;
    vcLogo()->SaveToStream(&saved);
    EXPECT_EQ(saved.Size(), Int64(StoredLogo(32).size()));
    EXPECT_EQ(bitmap.Canvas()->Pixels(2, 2), clBlack);
    // Stretched from 256 x 192 to 130 x 98, this pixel shows about (201, 71) of the picture.
    EXPECT_EQ(bitmap.Canvas()->Pixels(102, 36), clRed);
}

}  // namespace
