/*
 * Builds small 16-bit placeable and 32-bit enhanced metafiles byte by byte and checks how
 * TMetafile loads, draws, copies and saves them. The record writers append to a byte vector;
 * WmfFile and EmfFile add the end record and put the headers in front, with lengths computed from
 * the records. Wmf and Emf describe the same 20 x 10 pixel picture in the two formats, so one set
 * of expectations serves both. The drawing tests stretch a loaded file onto a fresh white bitmap
 * and probe single pixels. The malformed cases patch bytes at fixed offsets, so they depend on the
 * header sizes and on the order of the first records.
 */
#include "platform/graphics/Metafile.h"

#include "platform/graphics/ByteOrder.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/graphics/PictureTestSupport.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

namespace {

// A 16-bit record: size in words, function, parameters.
void WmfRecord(std::vector<Byte>& out, Cardinal function, const std::vector<Integer>& words)
{
    // The size counts itself and the function: two words for the 32-bit size and one for the
    // function make the 3. An end record without parameters is therefore 3 words, or 6 bytes.
    Put32(out, static_cast<Cardinal>(3 + words.size()));
    Put16(out, function);
    // The mask keeps the low 16 bits of a negative parameter in two's complement: a font height of
    // -50 is written as 0xFFCE.
    for (const Integer word : words) Put16(out, static_cast<Cardinal>(word) & 0xFFFF);
}

// A placeable file of the records (without the end record), in a box from (0, 0).
std::vector<Byte> WmfFile(const std::vector<Byte>& body, Integer inch, Integer right, Integer bottom)
{
    // The end record goes into a copy, before anything is measured, so that the length in the
    // header includes it.
    std::vector<Byte> records = body;
    WmfRecord(records, 0x0000, {});
    std::vector<Byte> file;
    // The placeable header takes 22 bytes and the standard header after it 18, so the first record
    // starts at byte 40. The malformed cases below patch bytes 40 and 43 on that ground.
    Put32(file, 0x9AC6CDD7);
    Put16(file, 0);
    for (const Integer v : {0, 0, right, bottom}) Put16(file, static_cast<Cardinal>(v));
    Put16(file, static_cast<Cardinal>(inch));
    Put32(file, 0);
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, 9);
    Put16(file, 0x0300);
    // The length is in 16-bit words and covers the 18-byte standard header and the records, but
    // not the 22 placeable bytes in front.
    Put32(file, static_cast<Cardinal>((18 + records.size()) / 2));
    Put16(file, 8);
    Put32(file, 5);
    Put16(file, 0);
    file.insert(file.end(), records.begin(), records.end());
    return file;
}

// The records of both test pictures, in a 200 x 100 logical box: a red rectangle without outline over the
// left half and a blue line down at three quarters of the width.
std::vector<Byte> Wmf(Integer inch = 960, Integer right = 200, Integer bottom = 100)
{
    // Created objects take the lowest free slot and are selected by that number, so the order of
    // the create records decides what the select records mean. Colours are split into a low and a
    // high word of 0x00BBGGRR: 0x00FF, 0x0000 is red and 0x0000, 0x00FF is blue. With 960 units
    // per inch, the 200 x 100 box becomes 20 x 10 pixels at 96 pixels per inch.
    std::vector<Byte> records;
    WmfRecord(records, 0x02FC, {0, 0x00FF, 0x0000, 0});  // solid red brush: slot 0
    WmfRecord(records, 0x02FA, {5, 0, 0, 0, 0});         // clear pen: slot 1
    WmfRecord(records, 0x012D, {0});
    WmfRecord(records, 0x012D, {1});
    WmfRecord(records, 0x041B, {100, 100, 0, 0});        // rectangle: bottom, right, top, left
    WmfRecord(records, 0x02FA, {0, 0, 0, 0x0000, 0x00FF});  // blue pen: slot 2
    WmfRecord(records, 0x012D, {2});
    WmfRecord(records, 0x0214, {0, 150});  // move to: y, x
    WmfRecord(records, 0x0213, {100, 150});
    return WmfFile(records, inch, right, bottom);
}

// Unlike the 16-bit form, the type comes first and the size is in bytes, including the 8 bytes of
// type and size. Four values give a record of 24 bytes.
void EmfRecord(std::vector<Byte>& out, Cardinal type, const std::vector<Cardinal>& values)
{
    Put32(out, type);
    Put32(out, static_cast<Cardinal>(8 + 4 * values.size()));
    for (const Cardinal v : values) Put32(out, v);
}

// The header fields that the malformed cases vary; the defaults give a valid file. Bounds are
// inclusive, so 0 to 19 and 0 to 9 mean 20 x 10 pixels, and a right edge of -1 with a left edge of
// 0 is empty.
struct TEmfHeader {
    TRect Bounds{0, 0, 19, 9};
    Cardinal Signature = 0x464D4520;
    Cardinal Millimetres = 100;
};

// An enhanced file of the records (without the end record) on a reference device with one pixel per
// millimetre and a frame of 20 x 10 pixels.
std::vector<Byte> EmfFile(const std::vector<Byte>& body, const TEmfHeader& header = {})
{
    std::vector<Byte> records = body;
    // The last value repeats the record's own size: 8 bytes of type and size and three values make
    // 20.
    EmfRecord(records, 14, {0, 16, 20});
    std::vector<Byte> file;
    Put32(file, 1);
    Put32(file, 88);
    const TRect& b = header.Bounds;
    // The second rectangle is the frame in hundredths of a millimetre: 2000 x 1000 is 20 x 10 mm.
    // The device below has 100 pixels on 100 mm, so the frame is also 20 x 10 pixels.
    for (const Integer v : {b.Left, b.Top, b.Right, b.Bottom, 0, 0, 2000, 1000}) Put32(file, static_cast<Cardinal>(v));
    Put32(file, header.Signature);
    Put32(file, 0x10000);
    // The total length is at byte 48 and counts the 88-byte header too. For Emf() it is 252, which
    // fits into the lowest byte; the malformed cases patch bytes 48 and 49 relying on this.
    Put32(file, static_cast<Cardinal>(88 + records.size()));
    Put32(file, 10);
    Put16(file, 8);
    Put16(file, 0);
    for (const Cardinal v : {0u, 0u, 0u, 100u, 100u, header.Millimetres, header.Millimetres}) Put32(file, v);
    file.insert(file.end(), records.begin(), records.end());
    return file;
}

// The picture of Wmf().
std::vector<Byte> Emf(const TEmfHeader& header = {})
{
    // Objects carry explicit numbers here, while stock objects have the top bit set. Coordinates
    // are reference pixels, so the line at x = 15 matches x = 150 of 200 in Wmf().
    std::vector<Byte> records;
    EmfRecord(records, 39, {1, 0, 0x0000FF, 0});  // solid red brush 1
    EmfRecord(records, 37, {1});
    EmfRecord(records, 37, {0x80000008});  // the stock clear pen
    EmfRecord(records, 43, {0, 0, 10, 10});
    EmfRecord(records, 38, {2, 0, 0, 0, 0xFF0000});  // blue pen 2
    EmfRecord(records, 37, {2});
    EmfRecord(records, 27, {15, 0});
    EmfRecord(records, 54, {15, 10});
    return EmfFile(records, header);
}

// Both files must come out as 20 x 10 pixels, because the tests that loop over them expect the
// same sizes and pixels from either one.
const struct TFileCase {
    const char* Name;
    std::vector<Byte> Bytes;
    bool Enhanced;
} files[] = {{"placeable", Wmf(), false}, {"enhanced", Emf(), true}};

TEST(MetafileTest, LoadsDrawsStretchedAndSavesTheSameBytes)
{
    for (const TFileCase& file : files) {
        SCOPED_TRACE(file.Name);
        std::vector<Byte> withTail = file.Bytes;
        // A byte after the file shows that loading stops at the end of the metafile: the position
        // must equal the file's size, and the extra byte must not turn up in the saved bytes.
        withTail.push_back(0xEE);
        auto stream = StreamOf(withTail);
        TMetafile metafile;
        metafile.LoadFromStream(stream.get());
        EXPECT_EQ(stream->Position(), static_cast<Int64>(file.Bytes.size()));
        EXPECT_FALSE(metafile.Empty());
        EXPECT_EQ(metafile.Enhanced(), file.Enhanced);
        EXPECT_EQ(metafile.Width(), 20);
        EXPECT_EQ(metafile.Height(), 10);
        EXPECT_EQ(SavedBytes(metafile), file.Bytes);

        // Twice the size, at (10, 10): the rectangle covers (10, 10)-(30, 30), the line is at x = 40.
        auto target = MakeBitmap(60, 40);
        TCanvas* canvas = target->Canvas();
        // The records select a pen of their own, so finding lime again after the drawing proves
        // that playing them leaves the canvas's pen as it was.
        canvas->Pen()->SetColor(clLime);
        canvas->StretchDraw(TRect{10, 10, 50, 30}, &metafile);
        // The count leaves out a border one pixel wide, so the exact edge of the rectangle stays
        // open. The next check makes sure that no red lies outside the rectangle's area.
        EXPECT_EQ(CountPixels(canvas, TRect{11, 11, 29, 29}, clRed), 18 * 18);
        EXPECT_EQ(CountPixels(canvas, TRect{0, 0, 60, 40}, clRed), CountPixels(canvas, TRect{10, 10, 30, 30}, clRed));
        // The line runs from y = 10 up to but not including y = 30, which gives 20 blue pixels
        // with two others above and below in the probed column.
        EXPECT_EQ(Column(canvas, 40, 8, 32, clBlue), "..####################..");
        EXPECT_EQ(CountPixels(canvas, TRect{0, 0, 60, 40}, clBlue), 20);
        EXPECT_EQ(canvas->Pen()->Color(), clLime);

        TMetafile copy;
        copy.Assign(&metafile);
        EXPECT_EQ(SavedBytes(copy), file.Bytes);
    }
}

// Lets a test case list its records in braces; WmfOf turns the list into bytes and adds the
// headers and the end record.
struct TWmfRecord {
    Cardinal Function;
    std::vector<Integer> Words;
};

// A placeable file 10 x 10 pixels large, its box 100 x 100.
std::vector<Byte> WmfOf(std::initializer_list<TWmfRecord> list)
{
    std::vector<Byte> records;
    for (const TWmfRecord& r : list) WmfRecord(records, r.Function, r.Words);
    return WmfFile(records, 960, 100, 100);
}

// The enhanced counterpart of TWmfRecord, with 32-bit values that EmfRecord writes as they stand.
struct TEmfRecord {
    Cardinal Type;
    std::vector<Cardinal> Values;
};

std::vector<Byte> EmfOf(std::initializer_list<TEmfRecord> list)
{
    std::vector<Byte> records;
    for (const TEmfRecord& r : list) EmfRecord(records, r.Type, r.Values);
    return EmfFile(records);
}

// Two 16-bit coordinates in one value.
constexpr Cardinal Xy(Cardinal x, Cardinal y)
{
    return x | y << 16;
}

// The pixels are positions on the target bitmap after stretching, not logical coordinates.
struct TDrawCase {
    const char* Name;
    std::vector<Byte> Bytes;
    std::vector<std::pair<TPoint, TColor>> Pixels;
};

// The bitmap reaches only to the right and bottom edge of rect, so rect is expected to start at
// (0, 0).
void ExpectDrawn(const TDrawCase& c, const TRect& rect)
{
    SCOPED_TRACE(c.Name);
    TMetafile metafile;
    // The stream is gone at the end of this statement, so the drawing below has to work from what
    // the metafile kept.
    metafile.LoadFromStream(StreamOf(c.Bytes).get());
    auto target = MakeBitmap(rect.Right, rect.Bottom);
    target->Canvas()->StretchDraw(rect, &metafile);
    for (const auto& [at, color] : c.Pixels) {
        EXPECT_EQ(target->Canvas()->Pixels(at.X, at.Y), color) << at.X << "," << at.Y;
    }
}

const TWmfRecord redBrush{0x02FC, {0, 0xFF, 0, 0}};
const TWmfRecord clearPen{0x02FA, {5, 0, 0, 0, 0}};

// A box of 100 units is 10 pixels large and is drawn on 20. In the slot case the first object
// takes slot 0 although nothing is drawn with it, so the brush must be found in slot 1. In the
// window case an extent of 50 makes a 50-unit rectangle fill the bitmap; with the box's 100 units
// it would end at 10, and (17, 17) would stay white. In the last case the line at y = 50 lands on
// row 10 and must be one pixel thick.
TEST(MetafileTest, PlaysTheRecordsOfPlaceableFiles)
{
    // Drawn twice the size: a logical unit is a fifth of a pixel.
    const TDrawCase cases[] = {
        {"objects it does not draw with take their slot",
         WmfOf({{0x00F7, {0x300, 0}}, redBrush, {0x012D, {1}}, {0x041B, {100, 100, 0, 0}}}),
         {{{10, 10}, clRed}}},
        {"restoring brings the brush back",
         WmfOf({redBrush, {0x02FC, {0, 0, 0xFF, 0}}, {0x012D, {0}}, {0x001E, {}}, {0x012D, {1}}, {0x0127, {-1}},
                {0x041B, {100, 100, 0, 0}}}),
         {{{10, 10}, clRed}}},
        {"the window maps onto the whole picture",
         WmfOf({redBrush, {0x012D, {0}}, {0x020C, {50, 50}}, {0x041B, {50, 50, 0, 0}}}),
         {{{17, 17}, clRed}}},
        {"polygon",
         WmfOf({redBrush, clearPen, {0x012D, {0}}, {0x012D, {1}}, {0x0324, {3, 0, 0, 100, 0, 0, 100}}}),
         {{{3, 3}, clRed}, {{16, 16}, clWhite}}},
        {"polygons",
         WmfOf({redBrush, clearPen, {0x012D, {0}}, {0x012D, {1}},
                {0x0538, {2, 4, 4, 0, 0, 50, 0, 50, 50, 0, 50, 50, 50, 100, 50, 100, 100, 50, 100}}}),
         {{{5, 5}, clRed}, {{15, 15}, clRed}, {{15, 5}, clWhite}}},
        {"ellipse", WmfOf({redBrush, {0x012D, {0}}, {0x0418, {100, 100, 0, 0}}}),
         {{{10, 10}, clRed}, {{1, 1}, clWhite}}},
        {"polyline", WmfOf({{0x02FA, {0, 0, 0, 0, 0xFF}}, {0x012D, {0}}, {0x0325, {2, 0, 50, 100, 50}}}),
         {{{10, 10}, clBlue}, {{10, 11}, clWhite}}},
    };
    for (const TDrawCase& c : cases) ExpectDrawn(c, TRect{0, 0, 20, 20});
}

// In the mapping cases, a window of 10 x 10 on a viewport of 20 x 10 doubles x only, so the
// rectangle fills all 40 x 20 target pixels. Without the mode record the extents must have no
// effect, and the rectangle ends at x = 20. The bitmap case gives offsets from the start of its
// record: 8 bytes and 18 values put the bitmap header at 80, and its 40 bytes put the pixel at
// 120.
TEST(MetafileTest, PlaysTheRecordsOfEnhancedFiles)
{
    // The frame is 20 x 10 pixels of the reference device, drawn twice the size.
    const TEmfRecord selectRed{37, {1}};
    const TEmfRecord red{39, {1, 0, 0x0000FF, 0}};
    const TDrawCase cases[] = {
        {"stock brush", EmfOf({{37, {0x80000004}}, {43, {0, 0, 10, 10}}}), {{{10, 10}, clBlack}}},
        {"polygon", EmfOf({red, selectRed, {86, {0, 0, 0, 0, 3, Xy(0, 0), Xy(20, 0), Xy(0, 10)}}}),
         {{{3, 3}, clRed}, {{36, 17}, clWhite}}},
        {"polygons",
         EmfOf({red, selectRed, {37, {0x80000008}},
                {91, {0, 0, 0, 0, 2, 8, 4, 4, Xy(0, 0), Xy(5, 0), Xy(5, 5), Xy(0, 5), Xy(10, 5), Xy(15, 5),
                      Xy(15, 10), Xy(10, 10)}}}),
         {{{5, 5}, clRed}, {{25, 15}, clRed}, {{25, 5}, clWhite}}},
        {"anisotropic mapping",
         EmfOf({red, selectRed, {17, {8}}, {9, {10, 10}}, {11, {20, 10}}, {43, {0, 0, 10, 10}}}),
         {{{37, 17}, clRed}}},
        {"extents without the anisotropic mode", EmfOf({red, selectRed, {9, {10, 10}}, {11, {20, 10}},
                                                        {43, {0, 0, 10, 10}}}),
         {{{10, 10}, clRed}, {{37, 17}, clWhite}}},
        {"device-independent bitmap",
         EmfOf({{81, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 80, 40, 120, 4, 0, 0xCC0020, 20, 10,
                      40, 1, 1, 1 | 24 << 16, 0, 4, 0, 0, 0, 0, 0x00FF0000}}}),
         {{{1, 1}, clRed}, {{38, 18}, clRed}}},
    };
    for (const TDrawCase& c : cases) ExpectDrawn(c, TRect{0, 0, 40, 20});
}

// Both pictures are stretched four times. For the placeable file 50 units are 5 pixels, for the
// enhanced one the height is 5 pixels directly, so both fonts end up 20 pixels high. The string
// offset of 76 in the enhanced record is 8 bytes plus 17 values.
TEST(MetafileTest, TextIsDrawnInTheTextColourAtTheFontsHeight)
{
    const struct {
        const char* name;
        std::vector<Byte> bytes;
        TRect rect;
    } cases[] = {
        {"placeable",
         WmfOf({{0x02FB, {-50, 0, 0, 0, 0, 0, 0, 0, 0}}, {0x012D, {0}}, {0x0209, {0xFF, 0}}, {0x0102, {1}},
                {0x0521, {2, 'H' | 'H' << 8, 0, 0}}}),
         TRect{0, 0, 40, 40}},
        {"enhanced",
         EmfOf({{82, {3, static_cast<Cardinal>(-5)}}, {37, {3}}, {24, {0xFF}}, {18, {1}},
                {84, {0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 76, 0, 0, 0, 0, 0, 0, Xy('H', 'H')}}}),
         TRect{0, 0, 80, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMetafile metafile;
        metafile.LoadFromStream(StreamOf(c.bytes).get());
        auto target = MakeBitmap(c.rect.Right, c.rect.Bottom);
        target->Canvas()->StretchDraw(c.rect, &metafile);
        // Twenty pixels high from the top (the canvas's own font is eleven), in shades of red on white.
        int inked = 0;
        Integer lowest = 0;
        for (Integer y = 0; y < c.rect.Bottom; ++y) {
            for (Integer x = 0; x < c.rect.Right; ++x) {
                const TColor pixel = target->Canvas()->Pixels(x, y);
                if (pixel == clWhite) continue;
                ++inked;
                lowest = std::max(lowest, y);
                // Smoothed edges mix red with white, which leaves the red channel at 255 and green
                // equal to blue. Any other colour would mean that the text colour was not used.
                EXPECT_TRUE(GetRValue(pixel) == 255 && GetGValue(pixel) == GetBValue(pixel)) << x << "," << y;
            }
        }
        EXPECT_GT(inked, 40);
        // The lowest inked row tells the font size: the letters must reach row 14, yet stay within
        // the 20 pixels with one row to spare.
        EXPECT_GE(lowest, 14);
        EXPECT_LT(lowest, 21);
    }
}

TEST(MetafileTest, MalformedFilesRaiseAndKeepWhatWasLoaded)
{
    std::vector<Byte> zeroRecord = Wmf();
    // The record is 7 words long, so only the lowest of its four size bytes is set. Clearing it
    // leaves zero, a size that would never move a reader on to the next record.
    zeroRecord[40] = 0;  // the first record's size
    std::vector<Byte> overrun = Wmf();
    // This is the highest byte of the same size, which becomes 0x7F000007 words.
    overrun[43] = 0x7F;
    std::vector<Byte> noEnd = Wmf();
    // The 6 bytes are the end record.
    noEnd.resize(noEnd.size() - 6);
    std::vector<Byte> badEmfRecord = Emf();
    // The first record starts at byte 88 and its size follows the type, at 92.
    badEmfRecord[92] = 9;  // not a multiple of four
    std::vector<Byte> longEmf = Emf();
    longEmf[49] = 0x10;  // the header's length beyond the bytes
    std::vector<Byte> shortEmf = Emf();
    shortEmf.resize(60);
    std::vector<Byte> endlessEmf = Emf();
    endlessEmf.resize(endlessEmf.size() - 20);
    // The length is corrected after cutting the 20-byte end record, from 252 to 232, so that the
    // file fails for the missing record and not for its length.
    endlessEmf[48] = static_cast<Byte>(endlessEmf.size());
    const struct {
        const char* name;
        std::vector<Byte> bytes;
        const char* reason;
    } cases[] = {
        {"short placeable", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0}, "too short"},
        {"no inch", Wmf(0), "no units per inch"},
        {"empty box", Wmf(960, 0), "empty bounding box"},
        {"huge box", Wmf(1, 32767, 32767), "picture too large"},
        {"zero record", zeroRecord, "bad record size"},
        {"record overrun", overrun, "bad record size"},
        {"no end record", noEnd, "record beyond the end"},
        {"short enhanced", shortEmf, "too short"},
        {"no signature", Emf({.Signature = 0x20202020}), "no enhanced metafile signature"},
        {"no millimetres", Emf({.Millimetres = 0}), "bad reference device"},
        {"empty bounds", Emf({.Bounds = TRect{0, 0, -1, -1}}), "empty picture"},
        {"huge bounds", Emf({.Bounds = TRect{-2000000000, 0, 2000000000, 100}}), "picture too large"},
        {"bad enhanced record", badEmfRecord, "bad record size"},
        {"longer than the bytes", longEmf, "shorter than its header says"},
        {"no enhanced end", endlessEmf, "record beyond the end"},
        {"unknown", {1, 2, 3, 4, 5}, "unknown format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMetafile metafile;
        // A valid picture is loaded first. The failed load must then leave its bytes in place and
        // put the stream back at its start.
        metafile.LoadFromStream(StreamOf(Wmf()).get());
        auto stream = StreamOf(c.bytes);
        ExpectRaises<EInvalidGraphic>([&] { metafile.LoadFromStream(stream.get()); },
                                      AnsiString("Metafile is not valid: ") + c.reason);
        EXPECT_EQ(stream->Position(), 0);
        EXPECT_EQ(SavedBytes(metafile), Wmf());
    }
}

TEST(MetafileTest, AnEmptyMetafileDrawsNothing)
{
    TMetafile metafile;
    // Setting a width does not make the metafile count as filled: it reports 30 but still draws
    // and saves nothing.
    metafile.SetWidth(30);
    EXPECT_TRUE(metafile.Empty());
    EXPECT_EQ(metafile.Width(), 30);
    auto target = MakeBitmap(4, 4);
    target->Canvas()->StretchDraw(TRect{0, 0, 4, 4}, &metafile);
    EXPECT_EQ(CountPixels(target->Canvas(), TRect{0, 0, 4, 4}, clWhite), 16);
    EXPECT_TRUE(SavedBytes(metafile).empty());
}

TEST(MetafileTest, ThePictureLoadsMetafilesByTheirSignature)
{
    for (const TFileCase& file : files) {
        SCOPED_TRACE(file.Name);
        auto stream = StreamOf(file.Bytes);
        // The stream is not rewound before the load below, so the search for the class must leave
        // its position alone.
        EXPECT_EQ(TPicture::FindGraphicClass(stream.get()), ClassOf<TMetafile>());
        TPicture picture;
        picture.LoadFromStream(stream.get());
        ASSERT_NE(picture.Graphic(), nullptr);
        EXPECT_EQ(picture.Graphic()->ClassName(), "TMetafile");
        EXPECT_EQ(picture.Width(), 20);
        TMemoryStream saved;
        picture.SaveToStream(&saved);
        EXPECT_EQ(StreamBytes(saved), file.Bytes);
    }
}

}  // namespace
