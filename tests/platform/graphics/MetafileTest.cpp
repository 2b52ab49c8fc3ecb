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
    Put32(out, static_cast<Cardinal>(3 + words.size()));
    Put16(out, function);
    for (const Integer word : words) Put16(out, static_cast<Cardinal>(word) & 0xFFFF);
}

// The records of both test pictures, in a 200 x 100 logical box: a red rectangle without outline over the
// left half and a blue line down at three quarters of the width.
std::vector<Byte> Wmf(Integer inch = 960, Integer right = 200, Integer bottom = 100)
{
    std::vector<Byte> file;
    Put32(file, 0x9AC6CDD7);
    Put16(file, 0);
    for (const Integer v : {0, 0, right, bottom}) Put16(file, static_cast<Cardinal>(v));
    Put16(file, static_cast<Cardinal>(inch));
    Put32(file, 0);
    Put16(file, 0);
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
    WmfRecord(records, 0x0000, {});
    Put16(file, 1);
    Put16(file, 9);
    Put16(file, 0x0300);
    Put32(file, static_cast<Cardinal>((18 + records.size()) / 2));
    Put16(file, 3);
    Put32(file, 5);
    Put16(file, 0);
    file.insert(file.end(), records.begin(), records.end());
    return file;
}

void EmfRecord(std::vector<Byte>& out, Cardinal type, const std::vector<Cardinal>& values)
{
    Put32(out, type);
    Put32(out, static_cast<Cardinal>(8 + 4 * values.size()));
    for (const Cardinal v : values) Put32(out, v);
}

struct TEmfHeader {
    TRect Bounds{0, 0, 19, 9};
    Cardinal Signature = 0x464D4520;
    Cardinal Millimetres = 100;
};

// The same picture, 20 x 10 pixels of a reference device with one pixel per millimetre.
std::vector<Byte> Emf(const TEmfHeader& header = {})
{
    std::vector<Byte> records;
    EmfRecord(records, 39, {1, 0, 0x0000FF, 0});  // solid red brush 1
    EmfRecord(records, 37, {1});
    EmfRecord(records, 37, {0x80000008});  // the stock clear pen
    EmfRecord(records, 43, {0, 0, 10, 10});
    EmfRecord(records, 38, {2, 0, 0, 0, 0xFF0000});  // blue pen 2
    EmfRecord(records, 37, {2});
    EmfRecord(records, 27, {15, 0});
    EmfRecord(records, 54, {15, 10});
    EmfRecord(records, 14, {0, 16, 20});
    std::vector<Byte> file;
    Put32(file, 1);
    Put32(file, 88);
    const TRect& b = header.Bounds;
    for (const Integer v : {b.Left, b.Top, b.Right, b.Bottom, 0, 0, 2000, 1000}) Put32(file, static_cast<Cardinal>(v));
    Put32(file, header.Signature);
    Put32(file, 0x10000);
    Put32(file, static_cast<Cardinal>(88 + records.size()));
    Put32(file, 10);
    Put16(file, 3);
    Put16(file, 0);
    for (const Cardinal v : {0u, 0u, 0u, 100u, 100u, header.Millimetres, header.Millimetres}) Put32(file, v);
    file.insert(file.end(), records.begin(), records.end());
    return file;
}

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
        canvas->Pen()->SetColor(clLime);
        canvas->StretchDraw(TRect{10, 10, 50, 30}, &metafile);
        EXPECT_EQ(CountPixels(canvas, TRect{11, 11, 29, 29}, clRed), 18 * 18);
        EXPECT_EQ(CountPixels(canvas, TRect{0, 0, 60, 40}, clRed), CountPixels(canvas, TRect{10, 10, 30, 30}, clRed));
        EXPECT_EQ(Column(canvas, 40, 8, 32, clBlue), "..####################..");
        EXPECT_EQ(CountPixels(canvas, TRect{0, 0, 60, 40}, clBlue), 20);
        EXPECT_EQ(canvas->Pen()->Color(), clLime);

        TMetafile copy;
        copy.Assign(&metafile);
        EXPECT_EQ(SavedBytes(copy), file.Bytes);
    }
}

TEST(MetafileTest, MalformedFilesRaiseAndKeepWhatWasLoaded)
{
    std::vector<Byte> zeroRecord = Wmf();
    zeroRecord[40] = 0;  // the first record's size
    std::vector<Byte> overrun = Wmf();
    overrun[43] = 0x7F;
    std::vector<Byte> noEnd = Wmf();
    noEnd.resize(noEnd.size() - 6);
    std::vector<Byte> badEmfRecord = Emf();
    badEmfRecord[92] = 9;  // not a multiple of four
    std::vector<Byte> longEmf = Emf();
    longEmf[49] = 0x10;  // the header's length beyond the bytes
    std::vector<Byte> shortEmf = Emf();
    shortEmf.resize(60);
    std::vector<Byte> endlessEmf = Emf();
    endlessEmf.resize(endlessEmf.size() - 20);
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
