/*
 * Checks bitmaps in memory and as BMP data: pixel layout, resizing, format conversion, copying,
 * change events, transparency, and reading and writing of files. Put and BmpFile build file images
 * field by field, so that tests can produce headers a correct writer would not; Load and Save pass
 * such bytes through a string stream. Valid data is compared by pixels and palette, while faulty
 * or oversized data must raise EInvalidGraphic.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Appends the lowest bytes of the value first, the byte order of BMP files: Put(out, 40, 4) writes
// 28 00 00 00 in hex.
void Put(std::string& out, Cardinal value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i));
}

// A BMP file with a 40-byte header.
std::string BmpFile(Integer width, Integer height, Word bitCount, Cardinal compression,
                    const std::vector<TColor>& palette, const std::string& pixels, Cardinal colorsUsed = 0)
{
    // Pixels start after the 14-byte file header, the 40-byte picture header and four bytes per
    // palette entry, so at 54 without a palette and at 70 with four colours.
    const Cardinal offset = 14 + 40 + 4 * static_cast<Cardinal>(palette.size());
    std::string file = "BM";
    Put(file, offset + static_cast<Cardinal>(pixels.size()), 4);
    Put(file, 0, 4);
    Put(file, offset, 4);
    // A negative height keeps its bit pattern in the cast: -2 is written as 0xFFFFFFFE, which a
    // reader takes as a signed number again.
    for (Cardinal v : {40u, static_cast<Cardinal>(width), static_cast<Cardinal>(height)}) Put(file, v, 4);
    Put(file, 1, 2);
    Put(file, bitCount, 2);
    // The number of colours is a parameter apart from the palette, so a header can promise more
    // entries than the file has.
    for (Cardinal v : {compression, static_cast<Cardinal>(pixels.size()), 0u, 0u, colorsUsed, 0u}) Put(file, v, 4);
    // A TColor has red in its lowest byte, a palette entry has blue there, so the two change
    // places: clRed, 0x0000FF, becomes the bytes 00 00 FF 00.
    for (TColor c : palette) Put(file, static_cast<Cardinal>(GetBValue(c) | GetGValue(c) << 8 | GetRValue(c) << 16), 4);
    return file + pixels;
}

// A failed load throws through this function; the unique_ptr then frees the bitmap.
std::unique_ptr<TBitmap> Load(const std::string& bytes)
{
    auto bitmap = std::make_unique<TBitmap>();
    TStringStream stream(bytes);
    bitmap->LoadFromStream(&stream);
    return bitmap;
}

std::string Save(TBitmap& bitmap)
{
    TStringStream stream;
    bitmap.SaveToStream(&stream);
    return stream.DataString();
}

// Rows are padded to a multiple of four bytes: nine pixels of 4 bits need 36 bits, hence 5 bytes,
// stored as 8. With one bit per pixel 0xBF is 10111111, pixel 1 from the left being black on
// white. In the palette formats the bytes are indexes, 15 for white and 9 for red. In 15 bits red
// is 0x7C00 and is stored low byte first.
TEST(BitmapTest, ScanLinesKeepTheDeviceIndependentLayoutTopRowFirst)
{
    struct TCase {
        TPixelFormat Format;
        Integer Stride;
        std::vector<Byte> FirstBytes;  // row 0 with pixel 1 set
        TColor Color;
    };
    const TCase cases[] = {
        {pf1bit, 4, {0xBF}, clBlack},
        {pf4bit, 8, {0xF9}, clRed},
        {pf8bit, 12, {15, 9, 15}, clRed},
        {pf15bit, 20, {0xFF, 0x7F, 0x00, 0x7C}, clRed},
        {pf16bit, 20, {0xFF, 0xFF, 0x00, 0xF8}, clRed},
        {pf24bit, 28, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF}, clRed},
        {pf32bit, 36, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00}, clRed},
        {pfDevice, 36, {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00}, clBlue},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Format);
        auto bitmap = MakeBitmap(9, 3, c.Format);
        bitmap->Canvas()->SetPixels(1, 0, c.Color);
        bitmap->Canvas()->SetPixels(0, 2, c.Color);
        EXPECT_EQ(bitmap->ScanLine(1) - bitmap->ScanLine(0), c.Stride);
        EXPECT_EQ(std::vector<Byte>(bitmap->ScanLine(0), bitmap->ScanLine(0) + c.FirstBytes.size()), c.FirstBytes);
        EXPECT_EQ(bitmap->Canvas()->Pixels(0, 2), c.Color);
        // Row 1 is untouched and still white, so it must differ from row 2, where a pixel was set.
        EXPECT_NE(std::vector<Byte>(bitmap->ScanLine(2), bitmap->ScanLine(2) + 4),
                  std::vector<Byte>(bitmap->ScanLine(1), bitmap->ScanLine(1) + 4))
            << "row 2 is the bottom row";
    }
    auto bitmap = MakeBitmap(2, 2);
    EXPECT_THROW(bitmap->ScanLine(2), EInvalidGraphicOperation);
    EXPECT_THROW(bitmap->ScanLine(-1), EInvalidGraphicOperation);
}

TEST(BitmapTest, ResizingKeepsThePixelsAndAddsWhite)
{
    auto bitmap = MakeBitmap(3, 3, pf4bit);
    bitmap->Canvas()->SetPixels(2, 2, clNavy);
    bitmap->SetSize(5, 4);
    EXPECT_EQ(bitmap->Canvas()->Pixels(2, 2), clNavy);
    EXPECT_EQ(bitmap->Canvas()->Pixels(4, 3), clWhite);
    // Only columns 0 and 1 are left, so reading column 2 gives CLR_INVALID and not an old colour.
    bitmap->SetWidth(2);
    EXPECT_EQ(bitmap->Width(), 2);
    EXPECT_EQ(bitmap->Canvas()->Pixels(2, 2), CLR_INVALID);
    bitmap->SetHeight(0);
    EXPECT_TRUE(bitmap->Empty());
    // Ten thousand million pixels must be refused with a graphics error, not attempted.
    EXPECT_THROW(bitmap->SetSize(100000, 100000), EInvalidGraphicOperation);
}

TEST(BitmapTest, ChangingThePixelFormatConvertsThePixels)
{
    auto bitmap = MakeBitmap(3, 1, pf24bit);
    bitmap->Canvas()->SetPixels(0, 0, clRed);
    // Almost red, but not an entry of the palette, so the conversion has to choose a neighbour.
    bitmap->Canvas()->SetPixels(1, 0, static_cast<TColor>(RGB(250, 10, 10)));
    bitmap->SetPixelFormat(pf8bit);
    EXPECT_EQ(bitmap->Palette().size(), 256u);
    EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(bitmap->Canvas()->Pixels(1, 0), clRed) << "the nearest palette colour";
    bitmap->SetMonochrome(true);
    EXPECT_EQ(bitmap->PixelFormat(), pf1bit);
    EXPECT_EQ(bitmap->Canvas()->Pixels(2, 0), clWhite);
    EXPECT_EQ(bitmap->TransparentColor(), clWhite);
    // Leaving monochrome leads to the device format, not back to the 8-bit format used before.
    bitmap->SetMonochrome(false);
    EXPECT_EQ(bitmap->PixelFormat(), pfDevice);
    EXPECT_THROW(bitmap->SetPixelFormat(pfCustom), EInvalidGraphic);
}

TEST(BitmapTest, AssignCopiesPixelsAndSettings)
{
    auto source = MakeBitmap(2, 2, pf8bit);
    source->Canvas()->SetPixels(1, 1, clTeal);
    // Setting a colour also changes the mode to tmFixed, which the copy is expected to take over.
    source->SetTransparentColor(clTeal);
    source->SetTransparent(true);
    TBitmap copy;
    int changes = 0;
    copy.OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    copy.Assign(source.get());
    // Changes the source after copying; a copy that shared its pixels would now show red.
    source->Canvas()->SetPixels(1, 1, clRed);
    EXPECT_EQ(copy.Canvas()->Pixels(1, 1), clTeal) << "a copy, not a share";
    EXPECT_EQ(copy.PixelFormat(), pf8bit);
    EXPECT_EQ(copy.TransparentMode(), tmFixed);
    EXPECT_TRUE(copy.Transparent());
    // Only a lower limit, as the number of reports during one assignment is left open.
    EXPECT_GE(changes, 1);
    EXPECT_TRUE(copy.Modified());
    // Assigning null is allowed and empties the bitmap, whereas an object of an unsuitable class
    // raises a conversion error.
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
    TPen pen;
    EXPECT_THROW(copy.Assign(&pen), EConvertError);
}

TEST(BitmapTest, DrawingOnItsCanvasReportsAChange)
{
    auto bitmap = MakeBitmap(4, 4);
    // Clears the flag first, so that its value at the end can only come from the drawing.
    bitmap->SetModified(false);
    int changing = 0;
    int changed = 0;
    bitmap->Canvas()->OnChanging = TNotifyEvent::Bind([&](TObject*) { ++changing; });
    bitmap->OnChange = TNotifyEvent::Bind([&](TObject* sender) {
        EXPECT_EQ(sender, bitmap.get());
        ++changed;
    });
    bitmap->Canvas()->FillRect(Rect(0, 0, 2, 2));
    bitmap->Canvas()->LineTo(3, 3);
    // Each drawing call reports once before and once after the change, so two calls give two of
    // both.
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);
    EXPECT_TRUE(bitmap->Modified());
}

TEST(BitmapTest, TransparentColourFollowsItsMode)
{
    auto bitmap = MakeBitmap(3, 3);
    // In automatic mode the transparent colour is that of the bottom left pixel, here (0, 2).
    bitmap->Canvas()->SetPixels(0, 2, clOlive);
    EXPECT_EQ(bitmap->TransparentMode(), tmAuto);
    EXPECT_EQ(bitmap->TransparentColor(), clOlive);
    // Switching to fixed keeps the colour valid at that moment; the pixel turning red afterwards
    // no longer matters.
    bitmap->SetTransparentMode(tmFixed);
    bitmap->Canvas()->SetPixels(0, 2, clRed);
    EXPECT_EQ(bitmap->TransparentColor(), clOlive);
    bitmap->SetTransparentColor(clBtnFace);
    // A system colour is returned as the RGB value it stands for.
    EXPECT_EQ(bitmap->TransparentColor(), ColorToRGB(clBtnFace));
    bitmap->SetTransparentMode(tmAuto);
    EXPECT_EQ(bitmap->TransparentColor(), clRed);
}

TEST(BitmapTest, BmpFilesRoundTripInEveryFormat)
{
    for (TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        SCOPED_TRACE(format);
        auto original = MakeBitmap(7, 3, format);
        original->Canvas()->Pen()->SetColor(clBlack);
        original->Canvas()->MoveTo(0, 0);
        original->Canvas()->LineTo(7, 3);
        // Left out for one bit per pixel, where red cannot be represented.
        if (format != pf1bit) original->Canvas()->SetPixels(6, 0, clRed);
        const std::string file = Save(*original);
        EXPECT_EQ(file.substr(0, 2), "BM");
        // Compares just the two low bytes of the size field, which is enough because these 7 by 3
        // pictures give files far below 65536 bytes.
        EXPECT_EQ(static_cast<Byte>(file[2]) | static_cast<Byte>(file[3]) << 8, static_cast<int>(file.size()));

        // The extra bytes show whether reading stops at the end of the picture or runs on to the
        // end of the stream.
        TStringStream stream(file + "tail");
        TBitmap loaded;
        loaded.LoadFromStream(&stream);
        EXPECT_EQ(stream.Position(), static_cast<Int64>(file.size())) << "the stream stops after the picture";
        EXPECT_EQ(loaded.PixelFormat(), format == pfDevice ? pf32bit : format);
        EXPECT_EQ(loaded.Palette(), original->Palette());
        EXPECT_TRUE(SamePixels(loaded, *original));
    }
    // An empty bitmap is written as no bytes at all, and a stream without data is read as an empty
    // bitmap, not as an error.
    TBitmap empty;
    EXPECT_EQ(Save(empty), "");
    EXPECT_TRUE(Load("")->Empty());
}

TEST(BitmapTest, ReadsTopDownRunLengthAndSmallPaletteFiles)
{
    // Two rows of 24-bit pixels stored from the top (negative height).
    const std::string rows =
        std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8) + std::string("\x00\xFF\x00\xFF\xFF\xFF\x00\x00", 8);
    // Pixels are stored as blue, green, red, so 00 00 FF is red; two bytes fill each row of six up
    // to eight. The strings are built with explicit lengths because they contain zero bytes.
    auto topDown = Load(BmpFile(2, -2, 24, 0, {}, rows));
    EXPECT_EQ(topDown->Canvas()->Pixels(0, 0), clRed);
    EXPECT_EQ(topDown->Canvas()->Pixels(1, 0), clBlue);
    EXPECT_EQ(topDown->Canvas()->Pixels(0, 1), clLime);

    // Run-length coded, bottom row first: a run, a run, end of line; an absolute run of three, end.
    const std::string rle("\x02\x01\x02\x02\x00\x00\x00\x03\x03\x02\x01\x00\x00\x01", 14);
    auto coded = Load(BmpFile(4, 2, 8, 1, {clBlack, clRed, clLime, clBlue}, rle, 4));
    EXPECT_EQ(coded->PixelFormat(), pf8bit);
    EXPECT_EQ(coded->Palette().size(), 4u);
    EXPECT_EQ(Row(coded->Canvas(), 1, 0, 4, clRed), "##..");
    EXPECT_EQ(Row(coded->Canvas(), 1, 0, 4, clLime), "..##");
    EXPECT_EQ(coded->Canvas()->Pixels(0, 0), clBlue);
    EXPECT_EQ(coded->Canvas()->Pixels(2, 0), clRed);
    EXPECT_EQ(coded->Canvas()->Pixels(3, 0), clBlack) << "pixels the data skips stay at index 0";
}

TEST(BitmapTest, UnreadableContentRaisesInvalidGraphic)
{
    const std::string pixels(8, '\0');
    // After two inputs without a usable header, each entry has one flaw in particular, such as a
    // depth of 7 bits, a width or height of zero, a negative width, run-length coding with 24 bits
    // or with rows from the top, or 1000 colours for 8-bit pixels.
    const std::vector<std::string> files{
        "GIF89a not a bitmap at all",
        "BM\x10",
        BmpFile(2, 2, 7, 0, {}, pixels),
        BmpFile(0, 2, 24, 0, {}, pixels),
        BmpFile(-2, 2, 24, 0, {}, pixels),
        BmpFile(2, 0, 24, 0, {}, pixels),
        BmpFile(60000, 60000, 24, 0, {}, pixels),
        BmpFile(2, 2, 24, 1, {}, pixels),
        BmpFile(2, -2, 8, 1, {clBlack}, pixels, 1),
        BmpFile(2, 2, 8, 0, {}, pixels, 1000),
        BmpFile(2, 2, 16, 3, {}, pixels),
        BmpFile(50000, 50000, 8, 1, {clBlack}, pixels, 1),
    };
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        TBitmap bitmap;
        TStringStream stream(files[i]);
        try {
            bitmap.LoadFromStream(&stream);
            // Does not leave the test, unlike FAIL, so the remaining files are still tried.
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_STREQ(e.what(), "Bitmap ist ungültig");
        }
    }
    // Every cut-off copy of a good file is refused as well.
    auto good = MakeBitmap(5, 4, pf4bit);
    const std::string file = Save(*good);
    // Starts at one byte, since an empty stream is valid and gives an empty bitmap.
    for (size_t length = 1; length < file.size(); ++length) {
        EXPECT_THROW(Load(file.substr(0, length)), EInvalidGraphic) << length;
    }
}

// A picture may have 64 megapixels at most, however it is coded; run-length data can declare that many in a
// few bytes ("\0\1": end of picture).
TEST(BitmapTest, PicturesAboveTheLimitAreRefusedBeforeAllocating)
{
    const std::string endOfPicture("\0\1", 2);
    // The limit is 8192 * 8192 = 67108864 pixels, and exactly that many still load; one more
    // column is too much. Width alone does not decide: 4194528 * 12 is 50334336 and passes,
    // 4194528 * 17 is 71306976 and does not. The last row has a product that does not fit in 32
    // bits, so a check calculating in that width would get a wrong number.
    const struct {
        Integer width, height;
        Word bitCount;
        Cardinal compression;
        bool loads;
    } cases[] = {
        {8192, 8192, 4, 2, true},
        {8193, 8192, 4, 2, false},
        {4194528, 12, 4, 2, true},
        {4194528, 17, 4, 2, false},
        {65536, 1025, 8, 1, false},
        {8193, 8192, 1, 0, false},
        {0x7FFFFFFF, 0x7FFFFFFF, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // A full palette, 2 to the power of the bit count, so that the size is the only reason for
        // a refusal: 16 entries for 4 bits, 256 for 8.
        const std::vector<TColor> palette(std::size_t{1} << c.bitCount, clBlack);
        const std::string file = BmpFile(c.width, c.height, c.bitCount, c.compression, palette, endOfPicture);
        if (!c.loads) {
            EXPECT_THROW(Load(file), EInvalidGraphic);
            continue;
        }
        const auto bitmap = Load(file);
        EXPECT_EQ(bitmap->Width(), c.width);
        EXPECT_EQ(bitmap->Height(), c.height);
    }
}

TEST(BitmapTest, FilesAreReadAndWrittenByName)
{
    const std::string name = ::testing::TempDir() + "zv_bitmap_test.bmp";
    auto picture = MakeBitmap(3, 2);
    picture->Canvas()->SetPixels(2, 1, clMaroon);
    picture->SaveToFile(name);
    TBitmap loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(loaded.Canvas()->Pixels(2, 1), clMaroon);
    // Tidies up and at the same time prepares the last check, which needs a name without a file.
    std::remove(name.c_str());
    EXPECT_THROW(loaded.LoadFromFile(name), EFOpenError);
}

}  // namespace
