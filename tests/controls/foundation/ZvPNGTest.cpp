/*
 * Tests the PNG image class against libpng and against files put together by hand. Helpers write
 * and read reference images with libpng, while Chunk, Header and ImageData build single chunks
 * that are joined after Signature, so a test can leave out, reorder or damage one part. Most tests
 * load such bytes, look at pixels, chunks or the exception raised, and often save and load again
 * to prove that nothing was lost. The last one reaches the PNG code through an icon that holds PNG
 * images.
 */
#include "controls/foundation/ZvPNG.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngWriter.h"
#include "platform/rtl/Streams.h"
#include "tests/platform/graphics/PictureTestSupport.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>

namespace {

struct TImage {
    int ColorType, Depth, Interlace;
};

// A file written by libpng with a pattern that uses every sample value the depth allows.
AnsiString LibpngWrite(const TImage& image, int width, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    AnsiString out;
    // The callback gets the output string back through the io pointer and appends each block that
    // libpng hands over.
    png_set_write_fn(
        png, &out, [](png_structp p, png_bytep data, size_t n) {
            static_cast<AnsiString*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, image.Depth, image.ColorType, image.Interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (image.ColorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[256];
        for (int i = 0; i < 256; ++i) palette[i] = {Byte(i * 7), Byte(255 - i), Byte(i * 3)};
        // The palette gets exactly as many entries as the depth can address, 16 for depth 4, so no
        // index in the pattern can point past its end.
        png_set_PLTE(png, info, palette, 1 << image.Depth);
    }
    png_write_info(png, info);
    // Samples per pixel: one for grey and palette, three for RGB, two for grey with alpha and four
    // for RGB with alpha.
    const int channels = image.ColorType == 0 || image.ColorType == 3 ? 1 : image.ColorType == 2 ? 3 : image.ColorType == 4 ? 2 : 4;
    // Rows are packed in bits and rounded up to whole bytes: 13 pixels of 1 bit need (13 + 7) / 8
    // = 2 bytes.
    const size_t rowBytes = (size_t(width) * channels * image.Depth + 7) / 8;
    std::vector<std::vector<Byte>> rows(height, std::vector<Byte>(rowBytes));
    for (int y = 0; y < height; ++y)
        for (size_t i = 0; i < rowBytes; ++i) rows[y][i] = Byte(i * 37 + y * 101 + (i * y) % 13);
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    // Writes the whole image at once, so libpng carries out the interlace passes itself when they
    // are requested.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The pixels libpng reads from a file, as 8-bit RGBA; 16-bit samples keep their high byte.
std::vector<Byte> LibpngRead(const AnsiString& file, int& width, int& height)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct TSource {
        const AnsiString* Bytes;
        size_t At;
    } source{&file, 0};
    png_set_read_fn(png, &source, [](png_structp p, png_bytep data, size_t n) {
        auto* s = static_cast<TSource*>(png_get_io_ptr(p));
        // Reading past the end is reported through png_error, which does not return, so the copy
        // below stays within the string.
        if (s->At + n > s->Bytes->size()) png_error(p, "cut");
        std::memcpy(data, s->Bytes->data() + s->At, n);
        s->At += n;
    });
    png_read_info(png, info);
    // The transformations bring every colour type to four bytes per pixel: palettes and small grey
    // samples are expanded, grey becomes RGB, and images without alpha get 0xFF as their fourth
    // byte.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Must follow the transformations and precede the reading of rows, since it makes them take
    // effect on the row layout.
    png_read_update_info(png, info);
    width = int(png_get_image_width(png, info));
    height = int(png_get_image_height(png, info));
    std::vector<Byte> pixels(size_t(width) * height * 4);
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y) rows.push_back(&pixels[size_t(y) * width * 4]);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels;
}

TZvPNGObject* Load(TZvPNGObject& png, const AnsiString& bytes)
{
    TStringStream stream(bytes);
    png.LoadFromStream(&stream);
    return &png;
}

AnsiString Save(TZvPNGObject& png)
{
    TStringStream stream;
    png.SaveToStream(&stream);
    return stream.DataString();
}

AnsiString Chunk(const char* type, const AnsiString& data)
{
    TStringStream s;
    // The result is a complete chunk: 4 bytes of length, 4 of name, the data and 4 of checksum.
    // Tests that need the bare data cut away the first 8 and last 4 bytes.
    WritePngChunk(s, type, reinterpret_cast<const Byte*>(data.data()), data.size());
    return s.DataString();
}

// The length is passed explicitly, as it is for other binary literals here, many of which contain
// zero bytes.
const AnsiString Signature("\x89PNG\r\n\x1A\n", 8);

AnsiString Header(int w, int h, int depth, int type, int interlace = 0)
{
    // Width and height are big-endian 32-bit fields, but just their low 16 bits are filled. Tests
    // that need a side of 65536 or more spell out the 13 bytes themselves.
    const Byte d[13] = {0, 0, Byte(w >> 8), Byte(w), 0, 0, Byte(h >> 8), Byte(h), Byte(depth), Byte(type), 0, 0, Byte(interlace)};
    return Chunk("IHDR", AnsiString(reinterpret_cast<const char*>(d), 13));
}

// The raw bytes must already hold the filter byte that starts each image row.
AnsiString ImageData(const AnsiString& raw)
{
    uLongf size = compressBound(raw.size());
    AnsiString out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
    // compressBound gives an upper limit, so the buffer is cut to the size that compress reported.
    out.resize(size);
    return Chunk("IDAT", out);
}

// The chunk names of a file, in order.
std::vector<AnsiString> ChunkNames(const AnsiString& file)
{
    std::vector<AnsiString> names;
    // Starts behind the 8-byte signature and steps over each chunk by its data length plus 12
    // bytes for length, name and checksum.
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t n = (Byte(file[at]) << 24) | (Byte(file[at + 1]) << 16) | (Byte(file[at + 2]) << 8) | Byte(file[at + 3]);
        names.push_back(file.substr(at + 4, 4));
        at += 12 + n;
    }
    return names;
}

// Every combination of colour type and bit depth that the PNG format permits.
const TImage AllKinds[] = {
    {0, 1, 0}, {0, 2, 0}, {0, 4, 0}, {0, 8, 0}, {0, 16, 0}, {2, 8, 0}, {2, 16, 0}, {3, 1, 0}, {3, 2, 0},
    {3, 4, 0}, {3, 8, 0}, {4, 8, 0}, {4, 16, 0}, {6, 8, 0}, {6, 16, 0},
};

void ExpectSamePixels(TZvPNGObject& png, const AnsiString& file, bool alpha)
{
    int w = 0, h = 0;
    const std::vector<Byte> expected = LibpngRead(file, w, h);
    ASSERT_EQ(png.Width(), w);
    ASSERT_EQ(png.Height(), h);
    int mismatches = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Byte* e = &expected[(size_t(y) * w + x) * 4];
            const TColor c = png.Pixels(x, y);
            // Alpha is compared just for the types that carry a channel of their own; libpng's
            // filler supplies the fourth byte for the others.
            const bool same = GetRValue(c) == e[0] && GetGValue(c) == e[1] && GetBValue(c) == e[2] &&
                              (!alpha || png.AlphaScanline(y)[x] == e[3]);
            // Every pixel is compared, but no more than three failures are printed, to keep the
            // output readable.
            if (!same && mismatches++ < 3) ADD_FAILURE() << "pixel " << x << "," << y;
        }
}

}  // namespace

TEST(ZvPNG, LoadsEveryKindAsLibpngDoes)
{
    for (const TImage& kind : AllKinds) {
        for (int interlace : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "type " << kind.ColorType << " depth " << kind.Depth << " interlace " << interlace);
            // Neither 13 nor 11 is a multiple of 8, so small depths end a row within a byte and
            // the interlace passes end in partial blocks.
            const AnsiString file = LibpngWrite({kind.ColorType, kind.Depth, interlace}, 13, 11);
            TZvPNGObject png;
            Load(png, file);
            EXPECT_EQ(png.InterlaceMethod, interlace);
            ExpectSamePixels(png, file, kind.ColorType == 4 || kind.ColorType == 6);
        }
    }
}

TEST(ZvPNG, SavesWhatLibpngReads)
{
    const TZvFilters filterSets[] = {TZvFilters{}, TZvFilters{pfNone}, TZvFilters{pfSub}, TZvFilters{pfUp},
                                     TZvFilters{pfAverage}, TZvFilters{pfPaeth},
                                     TZvFilters{pfNone, pfSub, pfUp, pfAverage, pfPaeth}};
    for (const TImage& kind : AllKinds) {
        for (size_t f = 0; f < std::size(filterSets); ++f) {
            SCOPED_TRACE(testing::Message() << "type " << kind.ColorType << " depth " << kind.Depth << " filters " << f);
            TZvPNGObject png;
            Load(png, LibpngWrite(kind, 9, 7));
            png.Filters = filterSets[f];
            // Alternates plain and interlaced output from one filter set to the next, so both are
            // covered for each kind of image.
            png.InterlaceMethod = f % 2;
            const AnsiString saved = Save(png);
            ExpectSamePixels(png, saved, kind.ColorType == 4 || kind.ColorType == 6);
            // The depth byte follows the 8-byte signature, 8 bytes of chunk length and name, and 8
            // bytes of width and height, which makes it byte 24.
            if (kind.Depth == 2) EXPECT_EQ(Byte(saved[8 + 8 + 8]), 4);  // two bits are written as four
        }
    }
}

TEST(ZvPNG, ChunksTravelThroughLoadAndSave)
{
    // The time chunk begins with the year as two big-endian bytes, and 0x07DC is 2012. The
    // compressed text needs a bare zlib stream, so substr skips the 8 leading bytes of the IDAT
    // chunk and takes the 17 bytes of the stream without the checksum.
    const AnsiString file = Signature + Header(2, 1, 8, 2) + Chunk("tIME", AnsiString("\x07\xDC\x05\x06\x07\x08\x09", 7)) +
                            Chunk("tEXt", AnsiString("Title\0Hello", 11)) +
                            Chunk("zTXt", AnsiString("Note\0\0", 6) + ImageData("long text").substr(8, 17)) +
                            Chunk("abCd", "private") + Chunk("cHRM", AnsiString(32, '\0')) +
                            ImageData(AnsiString("\0\x10\x20\x30\x40\x50\x60", 7)) + Chunk("IEND", "");
    TZvPNGObject png;
    Load(png, file);
    ASSERT_NE(png.Chunks().FindChunk<TZvPNGChunktIME>(), nullptr);
    EXPECT_EQ(png.Chunks().FindChunk<TZvPNGChunktIME>()->Year, 2012);
    EXPECT_EQ(png.Chunks().FindChunk<TZvPNGChunkzTXT>()->Text, "long text");
    const AnsiString saved = Save(png);
    // The private abCd chunk keeps its place, while the cHRM chunk does not appear in the saved
    // file.
    EXPECT_EQ(ChunkNames(saved), (std::vector<AnsiString>{"IHDR", "tIME", "tEXt", "zTXt", "abCd", "IDAT", "IEND"}));
    TZvPNGObject again;
    Load(again, saved);
    EXPECT_EQ(again.Chunks().FindChunk<TZvPNGChunktIME>()->Year, 2012);
    EXPECT_EQ(again.Chunks().FindChunk<TZvPNGChunkTEXT>()->Keyword, "Title");
    EXPECT_EQ(again.Chunks().FindChunk<TZvPNGChunkTEXT>()->Text, "Hello");
    EXPECT_EQ(again.Chunks().FindChunk<TZvPNGChunkzTXT>()->Text, "long text");
    EXPECT_EQ(again.Chunks().Item(4)->Name(), "abCd");
    EXPECT_EQ(AnsiString(again.Chunks().Item(4)->Data().begin(), again.Chunks().Item(4)->Data().end()), "private");
    // The row holds a filter byte and then two RGB triples, so the second pixel is 40 50 60.
    EXPECT_EQ(again.Pixels(1, 0), TColor(RGB(0x40, 0x50, 0x60)));
    // A limit below 65535 is raised to that value.
    again.SetMaxIdatSize(1000);
    EXPECT_EQ(again.MaxIdatSize(), 65535);
}

// The chunk list answers null outside it and ignores writes there; a chunk added to an image goes before IEND.
TEST(ZvPNG, ChunkListBounds)
{
    TZvPNGObject png;
    TZvPNGList& chunks = png.Chunks();
    EXPECT_EQ(chunks.Owner(), &png);
    EXPECT_EQ(chunks.Item(0), nullptr);
    chunks.Add(std::make_unique<TZvPNGChunkIHDR>(&png));
    chunks.Add(std::make_unique<TZvPNGChunkIEND>(&png));
    png.AddChunk<TZvPNGChunkgAMA>();
    for (const Integer index : {-1, 3, 99}) {
        EXPECT_EQ(chunks.Item(index), nullptr);
        // The chunk passed in is handed over even when the index is out of range, and the count
        // checked below shows it was not added.
        chunks.SetItem(index, std::make_unique<TZvPNGChunktIME>(&png));
    }
    ASSERT_EQ(chunks.Count(), 3);
    EXPECT_NE(dynamic_cast<TZvPNGChunkgAMA*>(chunks.Item(1)), nullptr);
    EXPECT_EQ(chunks.FindChunk<TZvPNGChunktIME>(), nullptr);
    // Replaces the chunk in place, so the old gAMA chunk can no longer be found and IEND stays
    // last.
    chunks.SetItem(1, std::make_unique<TZvPNGChunktIME>(&png));
    EXPECT_EQ(chunks.FindChunk<TZvPNGChunktIME>(), chunks.Item(1));
    EXPECT_EQ(chunks.FindChunk<TZvPNGChunkgAMA>(), nullptr);
    EXPECT_NE(dynamic_cast<TZvPNGChunkIEND*>(chunks.Item(2)), nullptr);
}

TEST(ZvPNG, BrokenFilesRaise)
{
    using namespace zvpngtexts;
    // One filter byte and one sample, which is exactly the image data of a 1 x 1 grey picture of 8
    // bits.
    const AnsiString data = ImageData(AnsiString("\0\0", 2));
    const AnsiString end = Chunk("IEND", "");
    // Each file carries one defect and the message it must raise. On sizes, 65536 x 1 fails by its
    // width alone, and 8193 x 8192 is just above the limit of 8192 x 8192 = 67108864 pixels, which
    // itself passes the size check. The RGBA case of 32768 x 32768 would need 2^32 bytes, a size
    // that wraps to 0 in 32 bits.
    const struct {
        AnsiString file;
        const char* message;
    } cases[] = {
        {"GIF89a..", SInvalidFileHeader},
        {Signature + Chunk("tEXt", "a") + Header(1, 1, 8, 0) + data + end, SIHDRNotFirst},
        {Signature + Header(1, 1, 8, 0) + data, SUnexpectedEnd},
        {Signature + Header(1, 1, 8, 0).substr(0, 15), SUnexpectedEnd},
        {Signature + Chunk("IHDR", "short") + data + end, SInvalidIHDR},
        {Signature + Header(1, 1, 3, 0) + data + end, SInvalidIHDR},  // bad bit depth
        {Signature + Header(1, 1, 8, 5) + data + end, SInvalidIHDR},  // bad colour type
        {Signature + Header(1, 1, 16, 3) + data + end, SInvalidIHDR},
        {Signature + Header(0, 1, 8, 0) + data + end, SInvalidIHDR},
        {Signature + Chunk("IHDR", AnsiString("\0\x01\0\0\0\0\0\x01\x08\0\0\0\0", 13)) + data + end, SSizeExceeds},
        {Signature + Header(4098, 65287, 8, 0) + data + end, SSizeExceeds},  // more than 64 megapixels
        {Signature + Header(8193, 8192, 1, 0) + data + end, SSizeExceeds},
        {Signature + Header(8192, 8192, 1, 0) + data + end, SZLIBError},  // as many as may be: too little data
        {Signature + Chunk("IHDR", AnsiString("\0\0\x80\0\0\0\x80\0\x08\x06\0\0\0", 13)) + data + end, SSizeExceeds},
        {Signature + Chunk("IHDR", AnsiString("\0\0\0\x01\0\0\0\x01\x08\0\x01\0\0", 13)) + data + end, SUnknownCompression},
        {Signature + Header(1, 1, 8, 0, 2) + data + end, SUnknownInterlace},
        {Signature + Header(1, 1, 8, 3) + Chunk("PLTE", "ab") + data + end, SInvalidPalette},
        {Signature + Header(1, 1, 8, 3) + Chunk("tRNS", AnsiString(257, 'x')) + data + end, SInvalidPalette},
        {Signature + Header(1, 1, 8, 0) + end, SNoImageData},
        {Signature + Header(2, 2, 8, 0) + data + end, SZLIBError},  // too little image data
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TZvPNGObject png;
        try {
            Load(png, c.file);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            // Comparing the first 60 characters leaves room for details that follow the fixed part
            // of a message.
            EXPECT_EQ(e.Message().substr(0, 60), AnsiString(c.message).substr(0, 60));
        }
        // A failed load must not leave a half-read image behind.
        EXPECT_TRUE(png.Empty());
    }
    TZvPNGObject png;
    EXPECT_THROW(Load(png, Signature + Header(1, 1, 8, 0) + Chunk("IDAT", "xx") + end), EZvPNGZLIBError);
    // A grey image of 13 x 3 takes 3 rows of 1 + 13 bytes, which is 42.
    const AnsiString rows = ImageData(AnsiString(42, '\0'));
    const AnsiString payload = rows.substr(8, rows.size() - 12);
    // Another chunk between two IDAT chunks raises, although the two pieces together hold the
    // complete stream.
    EXPECT_THROW(Load(png, Signature + Header(13, 3, 8, 0) + Chunk("IDAT", payload.substr(0, 4)) + Chunk("tEXt", "") +
                               Chunk("IDAT", payload.substr(4)) + end),
                 EZvPNGMissingMultipleIDAT);
    // The same object loads again after its failures. Neighbouring IDAT chunks are joined into one
    // stream, and an empty one among them does no harm.
    Load(png, Signature + Header(13, 3, 8, 0) + Chunk("IDAT", payload.substr(0, 4)) + Chunk("IDAT", "") +
                  Chunk("IDAT", payload.substr(4)) + end);  // image data split over several chunks
    EXPECT_EQ(png.Pixels(12, 2), clBlack);
    ExpectRaises<EZvPNGInvalidNewSize>([] { TZvPNGObject().Resize(0, 1); }, zvpngtexts::SInvalidNewSize);
}

TEST(ZvPNG, PaletteIndexPastThePaletteIsBlack)
{
    TZvPNGObject png;
    // The palette has one entry, red, and the row holds a filter byte followed by the indexes 0
    // and 5.
    Load(png, Signature + Header(2, 1, 8, 3) + Chunk("PLTE", AnsiString("\xFF\0\0", 3)) + ImageData(AnsiString("\0\0\x05", 3)) +
                  Chunk("IEND", ""));
    EXPECT_EQ(png.Pixels(0, 0), TColor(RGB(255, 0, 0)));
    EXPECT_EQ(png.Pixels(1, 0), clBlack);
    EXPECT_EQ(png.Pixels(5, 0), 0);  // outside
    // Asking the palette chunk itself for a missing entry raises, unlike reading a pixel that
    // refers to one.
    EXPECT_THROW(png.Chunks().FindChunk<TZvPNGChunkPLTE>()->Item(1), EZvPNGError);
}

TEST(ZvPNG, AlphaBlendsOverTheCanvas)
{
    TZvPNGObject png;
    // One red pixel with alpha 0x80, that is 128 of 255.
    Load(png, Signature + Header(1, 1, 8, 6) + ImageData(AnsiString("\0\xFF\0\0\x80", 5)) + Chunk("IEND", ""));
    EXPECT_EQ(png.TransparencyMode(), 2);
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(3, 3);
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect(Rect(0, 0, 3, 3));
    target.Canvas()->StretchDraw(Rect(1, 1, 3, 3), &png);
    // Green and blue come from the white background alone: 255 * (255 - 128) / 255 = 127. Red is
    // 255 in both layers and stays 255.
    EXPECT_EQ(target.Canvas()->Pixels(1, 1), TColor(RGB(255, 127, 127)));
    EXPECT_EQ(target.Canvas()->Pixels(0, 0), clWhite);
}

TEST(ZvPNG, BitmapsConvertBothWays)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(4, 2);
    bitmap.Canvas()->SetPixels(1, 1, clRed);
    bitmap.SetTransparentColor(clRed);
    bitmap.SetTransparent(true);
    TZvPNGObject png;
    // The bitmap's transparent colour comes along and gives mode 1, where the image with an alpha
    // channel in the previous test reports 2.
    png.Assign(&bitmap);
    EXPECT_EQ(png.Pixels(1, 1), clRed);
    EXPECT_EQ(png.TransparencyMode(), 1);
    EXPECT_EQ(png.TransparentColor(), clRed);
    TZvPNGObject copy;
    copy.Assign(&png);
    TZvPNGObject back;
    // The colour key has to survive a copy, a save and a load before it is handed back to a bitmap
    // below.
    Load(back, Save(copy));
    EXPECT_EQ(back.Pixels(1, 1), clRed);
    TBitmap out;
    out.Assign(&back);
    EXPECT_TRUE(out.Transparent());
    EXPECT_EQ(out.Canvas()->Pixels(1, 1), clRed);
    back.Resize(6, 1);
    EXPECT_EQ(back.Width(), 6);
    EXPECT_EQ(back.Pixels(1, 0), bitmap.Canvas()->Pixels(1, 0));

    TPicture picture;
    TStringStream stream(Save(copy));
    // The picture is given no file name or type, so the graphic class has to be chosen from the
    // stream's content.
    picture.LoadFromStream(&stream);
    EXPECT_NE(dynamic_cast<TZvPNGObject*>(picture.Graphic()), nullptr);
}

TEST(ZvPNG, GammaAppliesOnLoadAndIsUndoneOnSave)
{
    // The chunk stores gamma times 100000, and 0x000186A0 is 100000.
    const AnsiString gamma = Chunk("gAMA", AnsiString("\0\x01\x86\xA0", 4));  // 1.0
    for (int type : {0, 2}) {
        SCOPED_TRACE(type);
        const AnsiString row = type == 0 ? AnsiString("\0\x80", 2) : AnsiString("\0\x80\x80\x80", 4);
        TZvPNGObject png;
        Load(png, Signature + Header(1, 1, 8, type) + gamma + ImageData(row) + Chunk("IEND", ""));
        // The stored sample 0x80 is brightened with the exponent 1 / 2.2: 255 * (128 / 255) ^ (1 /
        // 2.2) is about 186.
        EXPECT_EQ(png.Pixels(0, 0), TColor(RGB(186, 186, 186)));
        TZvPNGObject again;
        Load(again, Save(png));
        // Still 186, so saving wrote the original 0x80 back. Had it written 186, loading would
        // have brightened the value a second time to about 221.
        EXPECT_EQ(again.Pixels(0, 0), TColor(RGB(186, 186, 186)));
    }
}

// Icons whose images are stored as PNG files read them through this format.
TEST(ZvPNG, IconImagesStoredAsPngAreReadAndBlended)
{
    // 24 x 24: the left half opaque red, the right half transparent.
    std::vector<Byte> bits(24 * 24 * 4);
    for (size_t i = 0; i < bits.size(); i += 4) {
        // i / 4 % 24 is the pixel's column. The bytes run blue, green, red, alpha, so offsets 2
        // and 3 make it opaque red, and the rest stay zero and thus transparent.
        if (i / 4 % 24 < 12) bits[i + 2] = bits[i + 3] = 255;
    }
    TMemoryStream written;
    WritePng(written, TPngPixels{bits.data(), 24, 24, 24 * 4, 4}, true);
    const std::vector<Byte> png = StreamBytes(written);
    TIcoImage small;
    small.BitCount = 32;
    // Opaque green, a colour found nowhere in the PNG image, so the two images of the icon cannot
    // be confused.
    small.Pixel = [](Integer, Integer) { return 0xFF00FF00u; };
    TIcoImage large = small;
    large.Width = large.Height = 24;
    auto iconOf = [&](const std::vector<Byte>& pngEntry) {
        auto icon = std::make_unique<TIcon>();
        icon->LoadFromStream(StreamOf(IcoFile({IcoEntryData(small), pngEntry}, {small, large})).get());
        return icon;
    };

    auto icon = iconOf(png);
    // With both images readable the icon takes the larger one, which is the PNG entry.
    ASSERT_EQ(icon->Width(), 24);
    auto target = MakeBitmap(30, 30);
    target->Canvas()->Brush()->SetColor(clTeal);
    target->Canvas()->FillRect(Rect(0, 0, 30, 30));
    target->Canvas()->Draw(2, 2, icon.get());
    // The icon is drawn at (2, 2), so this is its column 3 in the red half; the next probe is
    // column 20, where the teal background shows through.
    EXPECT_EQ(target->Canvas()->Pixels(2 + 3, 2 + 20), clRed);
    EXPECT_EQ(target->Canvas()->Pixels(2 + 20, 2 + 3), clTeal);

    // A header claiming more pixels than a picture may have passes the image over; a damaged one raises.
    for (const Byte high : {Byte{0}, Byte{0xFF}}) {  // 65536 x 65536, and a product past 64 bits
        std::vector<Byte> huge = png;
        // Bytes 16 and 20 are the highest bytes of the big-endian width and height in the header
        // chunk.
        huge[16] = huge[20] = high;
        huge[16 + 1] = huge[20 + 1] = 1;
        // A width of 16 means that the small green image was used in place of the one passed over.
        EXPECT_EQ(iconOf(huge)->Width(), 16);
    }
    // Forty bytes keep the signature and the whole header chunk, 8 + 25 = 33 bytes, so the size
    // still looks valid while the image data is gone.
    const std::vector<Byte> damaged(png.begin(), png.begin() + 40);
    ExpectRaises<EInvalidGraphic>([&] { iconOf(damaged); }, "Icon image is not valid");
}
