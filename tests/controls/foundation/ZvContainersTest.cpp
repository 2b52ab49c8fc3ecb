/*
 * Exercises the list items, their containers, the list files and the image list access on top of
 * them, mostly by saving to a memory stream and loading into a fresh object. Byte vectors serve to
 * check the exact record layout and to build corrupt input, which must end in EReadError. ListFile
 * and TTempFile put records into a real file for the functions that take a file name. Bitmaps are
 * filled with plain colours and marked with single pixels, so that a few probes tell which part
 * was copied or painted.
 */
#include "controls/foundation/ZvBitmapPaint.h"
#include "controls/foundation/ZvContainers.h"
#include "controls/foundation/ZvListFile.h"
#include "platform/rtl/Files.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>

namespace {

std::vector<Byte> Bytes(TMemoryStream& stream)
{
    const auto* p = static_cast<const Byte*>(stream.Memory());
    return std::vector<Byte>(p, p + stream.Size());
}

// Appends the low byte first, so 513, which is 2 * 256 + 1, becomes 1, 2, 0, 0.
void PutInt(std::vector<Byte>& bytes, Integer value)
{
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<Byte>(value >> (8 * i)));
}

// A list file of the given marker around the records.
std::vector<Byte> ListFile(const char* marker, const std::vector<std::vector<Byte>>& records)
{
    // The header is a length byte of 8, the marker's first seven characters with a zero behind
    // them, and the record count.
    std::vector<Byte> file = {8};
    for (int i = 0; i < 8; ++i) file.push_back(static_cast<Byte>(i < 7 ? marker[i] : 0));
    PutInt(file, static_cast<Integer>(records.size()));
    // Offsets count from the start of the file. The header takes 1 + 8 + 4 = 13 bytes and each
    // offset 4, so the first record of a one-record file begins at 17.
    Integer offset = 13 + 4 * static_cast<Integer>(records.size());
    for (const auto& record : records) {
        PutInt(file, offset);
        offset += static_cast<Integer>(record.size());
    }
    for (const auto& record : records) file.insert(file.end(), record.begin(), record.end());
    return file;
}

// Holds a file on disk for as long as the object lives. Do not copy it, because the destructor of
// a copy would remove the file as well.
struct TTempFile {
    AnsiString Name;
    explicit TTempFile(const std::vector<Byte>& bytes)
    {
        // Has to be a writable array, since mkstemp puts the real name in place of the X
        // characters.
        char name[] = "/tmp/zvlistXXXXXX";
        const int fd = mkstemp(name);
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
        Name = name;
    }
    ~TTempFile() { std::remove(Name.c_str()); }
};

std::vector<Byte> RecordOf(TZvListItem& item)
{
    TMemoryStream stream;
    item.SaveToStream(&stream);
    return Bytes(stream);
}

std::unique_ptr<TBitmap> Filled(Integer w, Integer h, TColor color)
{
    auto bitmap = MakeBitmap(w, h);
    TBrush brush;
    brush.SetColor(color);
    bitmap->Canvas()->FillRect(Rect(0, 0, w, h), brush);
    return bitmap;
}

}  // namespace

TEST(ZvListItems, RecordFlagsAndRoundTrip)
{
    TZvStringListItem empty(nullptr);
    // With no description, identifier or contents, the record is just a flag byte of zero.
    EXPECT_EQ(RecordOf(empty), std::vector<Byte>{0});

    TZvStringListItem item(nullptr);
    // The two special letters take one byte each in Windows-1252, so the stored length is 5, not
    // the 7 bytes of UTF-8. The flag byte 0x0E adds up 0x02 for the description, 0x04 for the
    // identifier and 0x08 for the block.
    item.SetDescription("Größe");
    item.SetIdent(513);
    item.Items()->Add("eins");
    item.Items()->Add("zwei");
    // Flags, the description in Windows-1252, the identifier, then the block: count and CR LF lines.
    std::vector<Byte> expected = {0x0E, 5, 'G', 'r', 0xF6, 0xDF, 'e', 1, 2, 0, 0, 12, 0, 0, 0};
    // Two lines of 4 characters with 2 line-end bytes each make the 12 given as the block count.
    for (char c : std::string("eins\r\nzwei\r\n")) expected.push_back(static_cast<Byte>(c));
    EXPECT_EQ(RecordOf(item), expected);

    for (bool compressed : {false, true}) {
        item.SetCompressed(compressed);
        TMemoryStream stream;
        item.SaveToStream(&stream);
        stream.SetPosition(0);
        TZvStringListItem back(nullptr);
        back.LoadFromStream(&stream);
        EXPECT_EQ(back.Description(), "Größe");
        EXPECT_EQ(back.Ident(), 513);
        EXPECT_EQ(back.Compressed(), compressed);
        EXPECT_EQ(back.Items()->Text(), item.Items()->Text());
        // Loading must stop exactly at the end of the record, as a list may have the next record
        // right behind it.
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}

TEST(ZvListItems, BitmapPayloadsAtEachDepth)
{
    // Pairs a saved format with its flag bit, the bit count in the BMP header and the format after
    // loading. The 16-bit case comes back as pf15bit, because a 16-bit BMP without colour masks
    // holds 5 bits per colour.
    struct TCase {
        TZvSavePixelFormat Format;
        Byte Flag;
        Word Bits;
        TPixelFormat Read;
    } cases[] = {{spfMono, 0x10, 1, pf1bit},
                 {spf4bit, 0x20, 4, pf4bit},
                 {spf8bit, 0x40, 8, pf8bit},
                 {spf16bit, 0x80, 16, pf15bit}};
    for (const TCase& c : cases) {
        TZvBitmapListItem item(nullptr);
        // One bit per pixel leaves no room for red, so the mono case uses white against the black
        // pixel.
        auto bitmap = Filled(5, 3, c.Format == spfMono ? clWhite : clRed);
        bitmap->Canvas()->SetPixels(1, 1, clBlack);
        item.SetBitmap(bitmap.get());
        item.SetPixelFormat(c.Format);
        const std::vector<Byte> record = RecordOf(item);
        // Stops before the fixed indexes below could run past the record; the highest is 5 + 29 =
        // 34. The message prints the index of the case, which works only while c is a reference
        // into the array.
        ASSERT_GT(record.size(), 40u) << &c - cases;
        EXPECT_EQ(record[0], 0x08 | c.Flag) << &c - cases;
        // Flags, count, then a BMP file: "BM" and the bit count of its information header.
        EXPECT_EQ(record[5], 'B');
        EXPECT_EQ(record[6], 'M');
        // The bit count is at offset 28 of a BMP file, low byte first. The file starts at 5,
        // behind one flag byte and a four-byte count.
        EXPECT_EQ(record[5 + 28] | record[5 + 29] << 8, c.Bits) << &c - cases;
        TMemoryStream stream;
        stream.WriteBuffer(record.data(), static_cast<Int64>(record.size()));
        stream.SetPosition(0);
        TZvBitmapListItem back(nullptr);
        back.LoadFromStream(&stream);
        EXPECT_EQ(back.PixelFormat(), c.Format);
        EXPECT_EQ(back.Bitmap()->PixelFormat(), c.Read) << &c - cases;
        EXPECT_EQ(back.Bitmap()->Canvas()->Pixels(1, 1), clBlack) << &c - cases;
        EXPECT_EQ(back.Bitmap()->Canvas()->Pixels(0, 0), c.Format == spfMono ? clWhite : clRed) << &c - cases;
    }
}

TEST(ZvListItems, CorruptRecordsRaiseReadErrors)
{
    TZvStringListItem item(nullptr);
    item.Items()->Add("x");
    const std::vector<Byte> good = RecordOf(item);
    // The flag bytes announce parts that the stream does not hold in full. The third, for example,
    // promises 65535 bytes and has one, and the fourth reads as -1.
    std::vector<std::vector<Byte>> bad = {
        {0x02, 9, 'a'},                  // description longer than the stream
        {0x04, 1, 0},                    // identifier cut
        {0x08, 0xFF, 0xFF, 0, 0, 'x'},   // block count beyond the stream
        {0x08, 0xFF, 0xFF, 0xFF, 0xFF},  // negative block count
        {0x09, 1, 2, 3},                 // compressed block cut
    };
    for (const auto& bytes : bad) {
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
        stream.SetPosition(0);
        TZvStringListItem back(nullptr);
        EXPECT_THROW(back.LoadFromStream(&stream), EReadError) << &bytes - bad.data();
    }
}

TEST(ZvContainers, StreamsWithAndWithoutOffsetsAndCheckedCounts)
{
    TZvStringList list(nullptr);
    for (const char* text : {"a", "b", "c"}) {
        // Add with null makes a new item and returns its index, through which the item is fetched.
        auto* item = static_cast<TZvStringListItem*>(list.Items(list.Add(nullptr)));
        item->Items()->Add(text);
        item->SetIdent(static_cast<Word>(text[0]));
    }
    for (bool offsets : {false, true}) {
        TMemoryStream stream;
        // Loading gets the same offsets argument as saving, since the two layouts differ and the
        // caller has to say which one is there.
        list.SaveToStream(&stream, offsets);
        if (offsets) {
            const std::vector<Byte> bytes = Bytes(stream);
            // The count takes 4 bytes and three offsets take 12, so the first record is at 16.
            EXPECT_EQ(bytes[4], 16);  // the first record follows the count and three offsets
        }
        stream.SetPosition(0);
        TZvStringList back(nullptr);
        back.LoadFromStream(&stream, offsets);
        ASSERT_EQ(back.Count(), 3);
        EXPECT_EQ(back.Items(2)->Items()->Strings(0), "c");
        EXPECT_EQ(back.Items(1)->Ident(), 'b');
    }
    // The first count is the largest positive 32-bit number, and the second stream has only 9
    // bytes for an offset of 50.
    const std::vector<std::vector<Byte>> bad = {
        {0xFF, 0xFF, 0xFF, 0x7F},              // count beyond the stream
        {1, 0, 0, 0, 50, 0, 0, 0, 0},          // offset beyond the stream
        {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},  // negative offset
    };
    for (const auto& bytes : bad) {
        TMemoryStream stream;
        stream.WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
        stream.SetPosition(0);
        TZvStringList back(nullptr);
        EXPECT_THROW(back.LoadFromStream(&stream, true), EReadError) << &bytes - bad.data();
    }
}

TEST(ZvContainers, ListFilesByKindWithNamedErrors)
{
    TZvBitmapListItem item(nullptr);
    item.SetBitmap(Filled(4, 2, clBlue).get());
    const TTempFile file(ListFile("ZvBML30", {RecordOf(item)}));
    Integer count = 0;
    std::vector<Integer> offsets;
    EXPECT_EQ(ReadListFileHeader(file.Name, count, &offsets), ZvListKindBitmap);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(offsets, std::vector<Integer>{17});
    TBitmap bitmap;
    LoadBitmapFromListFile(file.Name, 0, &bitmap);
    EXPECT_EQ(bitmap.Width(), 4);
    EXPECT_EQ(bitmap.Canvas()->Pixels(3, 1), clBlue);
    // The file has a single record, so index 1 is already out of range.
    EXPECT_THROW(LoadBitmapFromListFile(file.Name, 1, &bitmap), EReadError);

    const TTempFile waves(ListFile("ZvWVL30", {}));
    try {
        // A well-formed file of another list kind is refused too, with the file name in front of
        // the message.
        LoadBitmapFromListFile(waves.Name, 0, &bitmap);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), waves.Name + ": Datei " + waves.Name + " kann nicht geöffnet werden");
    }
    const TTempFile unknown(ListFile("ZvXXX30", {}));
    // An unknown marker is reported through the result and does not raise an error.
    EXPECT_EQ(ReadListFileHeader(unknown.Name, count, &offsets), ZvListKindUnknown);

    std::vector<Byte> cut = ListFile("ZvBML30", {RecordOf(item)});
    // This is the low byte of the count, behind the length byte and the eight marker bytes. 200
    // offsets would reach up to 13 + 4 * 200 = 813.
    cut[9] = 200;  // more offsets than the file holds
    const TTempFile tooMany(cut);
    EXPECT_THROW(ReadListFileHeader(tooMany.Name, count, &offsets), EReadError);
    cut = ListFile("ZvBML30", {RecordOf(item)});
    // This is the low byte of the first offset, which was 17; anything less points into the header
    // or the offset table.
    cut[13] = 3;  // an offset inside the header
    const TTempFile inside(cut);
    EXPECT_THROW(ReadListFileHeader(inside.Name, count, &offsets), EReadError);
    EXPECT_EQ(ListFileExtension(0, true), ".iml");
    EXPECT_EQ(ListFileExtension(2, false), "wav");
}

TEST(ZvImageSets, AddTakesTheTopLeftImageAndChecksSizes)
{
    EXPECT_THROW(TZvImageListItem(nullptr, 0, 16), EInvalidGraphicOperation);
    TZvImageListItem set(nullptr, 16, 16);
    auto wide = Filled(48, 16, clRed);
    // The mark lies just right of the first 16 columns, so it must not show up in the image that
    // is added.
    wide->Canvas()->SetPixels(16, 0, clLime);
    // The width of 48 is three times that of an image and is accepted, but only one image is
    // added. The width of 20 below is no multiple of 16 and is refused.
    EXPECT_EQ(set.Add(wide.get(), nullptr), 0);
    EXPECT_EQ(set.Count(), 1);
    EXPECT_EQ(set.GetImageRect(0), Rect(0, 0, 16, 16));
    EXPECT_EQ(set.GetTransparentColor(0), clRed);
    auto odd = Filled(20, 16, clRed);
    try {
        set.Add(odd.get(), nullptr);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message(), "Ungültige Grafikgröße");
    }
    // A mask without an image adds nothing and gives -1, while two null arguments add a blank
    // image. Its index of 1 shows that the refused calls left the set as it was.
    EXPECT_EQ(set.Add(nullptr, wide.get()), -1);
    EXPECT_EQ(set.Add(nullptr, nullptr), 1);
    EXPECT_EQ(set.Count(), 2);
}

TEST(ZvImageSets, StripStopsAtItsLimit)
{
    TZvImageListItem set(nullptr, 16, 1);
    // Fills the strip to its limit with images 16 wide. The exact width checked below needs
    // ZvMaxStripWidth to be a multiple of 16, as the division rounds down.
    for (Integer i = 0; i < ZvMaxStripWidth / 16; ++i) set.Add(nullptr, nullptr);
    EXPECT_EQ(set.GetImageStrip()->Width(), ZvMaxStripWidth);
    try {
        set.Add(nullptr, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidGraphicOperation& e) {
        EXPECT_EQ(e.Message(), "Zu viele Bilder");
    }
}

TEST(ZvImageSets, MaskedDrawingByStyle)
{
    TZvImageListItem set(nullptr, 4, 4);
    set.SetMasked(true);
    auto image = Filled(4, 4, clRed);
    image->Canvas()->SetPixels(0, 0, clLime);  // the transparent colour
    // Adding two nulls makes room for a blank image, whose index then goes to ReplaceMasked
    // together with the colour to treat as transparent.
    set.ReplaceMasked(set.Add(nullptr, nullptr), image.get(), clLime);
    // The corner is transparent and shows the target, the background colour or the blend colour.
    // With dsNormal the blue background fills it, while dsTransparent leaves the yellow target
    // there despite the same colour. In the two blended styles the pixel with an odd x + y turns
    // white and the one with an even sum stays red.
    struct TCase {
        TDrawingStyle Style;
        TColor Bk, Blend;
        TColor Corner, Inside, Odd;  // at (0, 0), (1, 1) and (1, 2)
    } cases[] = {
        {dsNormal, clNone, clNone, clYellow, clRed, clRed},  {dsTransparent, clBlue, clNone, clYellow, clRed, clRed},
        {dsNormal, clBlue, clNone, clBlue, clRed, clRed},    {dsSelected, clNone, clWhite, clYellow, clRed, clWhite},
        {dsFocus, clBlue, clWhite, clWhite, clRed, clWhite},
    };
    for (const TCase& c : cases) {
        set.SetDrawingStyle(c.Style);
        set.SetBkColor(c.Bk);
        set.SetBlendColor(c.Blend);
        auto target = Filled(10, 10, clYellow);
        // Drawing at (2, 2) puts image pixel (1, 2) at (3, 4). The shift keeps odd sums odd, so
        // the pattern looks the same counted from the image or from the canvas.
        set.Draw(target->Canvas(), 2, 2, 0);
        TCanvas* canvas = target->Canvas();
        EXPECT_EQ(canvas->Pixels(2, 2), c.Corner) << &c - cases;
        EXPECT_EQ(canvas->Pixels(3, 3), c.Inside) << &c - cases;
        EXPECT_EQ(canvas->Pixels(3, 4), c.Odd) << &c - cases;
        // The image covers 2 to 5 in both directions, so this is the first pixel beyond its lower
        // right corner.
        EXPECT_EQ(canvas->Pixels(6, 6), clYellow) << &c - cases;
    }
}

TEST(ZvImageSets, RoundTripThroughAnImageList)
{
    TZvImageList list(nullptr);
    auto* set = static_cast<TZvImageListItem*>(list.Items(list.Add(new TZvImageListItem(nullptr, 8, 8))));
    set->SetMasked(true);
    auto image = Filled(16, 8, clRed);
    image->Canvas()->SetPixels(9, 7, clLime);
    // Blue does not occur in the image, so no pixel becomes transparent by colour.
    set->ReplaceMasked(set->Add(nullptr, nullptr), image.get(), clBlue);
    set->Add(image.get(), nullptr);
    for (bool compressed : {false, true}) {
        set->SetCompressed(compressed);
        TMemoryStream stream;
        list.SaveToStream(&stream, true);
        stream.SetPosition(0);
        TZvImageList back(nullptr);
        back.LoadFromStream(&stream, true);
        ASSERT_EQ(back.ItemCount(), 1);
        EXPECT_EQ(back.ImageCount(0), 2);
        // An index without a set gives -1, which sets it apart from an empty set.
        EXPECT_EQ(back.ImageCount(1), -1);
        // On the list, SetMasked takes the index of a set and tells whether that set is masked; it
        // changes nothing.
        EXPECT_TRUE(back.SetMasked(0));
        EXPECT_EQ(back.Dimension(0, 0), 8);
        // The green mark at (9, 7) would land here, at 9 - 8 = 1, if the second half of the wide
        // bitmap had been taken.
        EXPECT_EQ(back.Pixel(TPoint{1, 7}, 0, 0), clRed);
        EXPECT_EQ(back.TransparentColor(0, 1), clRed);
        EXPECT_EQ(back.Items(0)->GetMaskStrip()->PixelFormat(), pf1bit);
    }
}

TEST(ZvContainers, ChangeLinksAndItemChanges)
{
    TZvWaveList list(nullptr);
    std::vector<AnsiString> heard;
    TZvChangeLink first, second;
    first.OnChange = TNotifyEvent::Bind([&](TObject*) { heard.push_back("first"); });
    second.OnChange = TNotifyEvent::Bind([&](TObject*) { heard.push_back("second"); });
    list.RegisterChangeLink(&first);
    list.RegisterChangeLink(&second);
    // A null link is ignored, and so is taking off a link that was not registered: the count stays
    // at 2.
    list.RegisterChangeLink(nullptr);
    TZvChangeLink stranger;
    list.UnregisterChangeLink(&stranger);
    EXPECT_EQ(list.LinkCount(), 2);
    EXPECT_EQ(first.Sender, &list);
    list.Add(nullptr);
    // The links are called in the order in which they were registered, once for the added item.
    EXPECT_EQ(heard, (std::vector<AnsiString>{"first", "second"}));

    TObject* sender = nullptr;
    list.OnChange = TNotifyEvent::Bind([&](TObject* s) { sender = s; });
    list.Items(0)->SetDescription("beep");
    // For a change inside an item the sender is that item, not the list.
    EXPECT_EQ(sender, list.Items(0));
    {
        // This link goes out of scope without being unregistered; its destructor has to take it
        // off the list, or the list would keep a dangling pointer.
        TZvChangeLink passing;
        list.RegisterChangeLink(&passing);
    }
    EXPECT_EQ(list.LinkCount(), 2);
    auto* owned = new TZvWaveList(nullptr);
    owned->RegisterChangeLink(&stranger);
    delete owned;
    // The link outlives the list here, so the list has to clear Sender when it is deleted.
    EXPECT_EQ(stranger.Sender, nullptr);
}

TEST(ZvContainers, GlobalContainerAndItsListReferences)
{
    TZvContainer* global = ZvGlobalContainer();
    // Repeated calls return the same container, so the pointers taken from it can be compared.
    EXPECT_EQ(global, ZvGlobalContainer());
    EXPECT_EQ(ReadGlobalListRef("ZvBML30"), global->BitmapList());
    EXPECT_EQ(ReadGlobalListRef("ZvIML30"), global->ImageList());
    EXPECT_EQ(ReadGlobalListRef("ZvSLL30"), nullptr);
    EXPECT_EQ(WriteGlobalListRef(global->ImageList()), "ZvIML30");
    TZvImageList own(nullptr);
    EXPECT_FALSE(IsGlobalImageList(&own));
    EXPECT_EQ(WriteGlobalListRef(&own), "");
    // The check covers both lists of the global container, so the bitmap list counts as well.
    EXPECT_TRUE(IsGlobalImageList(global->BitmapList()));
}

TEST(ZvContainers, AssignCopiesItemsAndDefaults)
{
    TZvBitmapList source(nullptr);
    source.SetDefaultCompressed(true);
    source.SetDefaultPixelFormat(spf8bit);
    auto* item = static_cast<TZvBitmapListItem*>(source.Items(source.Add(nullptr)));
    item->SetBitmap(Filled(3, 3, clRed).get());
    item->SetIdent(7);
    TZvBitmapList copy(nullptr);
    // Two items are there beforehand, and the count of 1 afterwards shows that Assign replaces the
    // contents and does not append.
    copy.Add(nullptr);
    copy.Add(nullptr);
    copy.Assign(&source);
    ASSERT_EQ(copy.ItemCount(), 1);
    EXPECT_TRUE(copy.DefaultCompressed());
    EXPECT_EQ(copy.DefaultPixelFormat(), spf8bit);
    EXPECT_EQ(copy.Items(0)->Ident(), 7);
    EXPECT_EQ(copy.ImageCount(0), 1);
    EXPECT_EQ(copy.Pixel(TPoint{2, 2}, 0, 0), clRed);
    delete copy.Items(0);  // an item freed elsewhere leaves the list
    EXPECT_EQ(copy.ItemCount(), 0);
}

TEST(ZvContainers, AccessToAnyImageList)
{
    TZvImageList sets(nullptr);
    auto* set = static_cast<TZvImageListItem*>(sets.Items(sets.Add(new TZvImageListItem(nullptr, 8, 6))));
    set->Add(Filled(16, 6, clRed).get(), nullptr);
    TImageList plain(nullptr);
    plain.Add(Filled(16, 16, clBlue).get(), nullptr);
    // With a TZvImageList, ListIndex -1 asks for the number of sets, a valid index for the images
    // in that set, and an index past the end gives -1. A plain TImageList and a null list both
    // count as single-set, the latter with no images.
    struct TCase {
        const TCustomImageList* List;
        Integer ListIndex;
        Integer Count, Width;
        bool Valid0, Single;
    } cases[] = {
        {nullptr, 0, 0, 0, false, true}, {&sets, -1, 1, 0, false, false}, {&sets, 0, 1, 8, true, false},
        {&sets, 1, -1, 0, false, false}, {&plain, 0, 1, 16, true, true},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(GetImageListCount(c.List, c.ListIndex), c.Count) << &c - cases;
        EXPECT_EQ(GetImageListWidth(c.List, c.ListIndex), c.Width) << &c - cases;
        EXPECT_EQ(IsImageIndexValid(c.List, c.ListIndex, 0), c.Valid0) << &c - cases;
        EXPECT_EQ(IsSingleSetImageList(c.List), c.Single) << &c - cases;
    }
    TBitmap bitmap;
    GetImageListBitmap(&sets, 0, 0, &bitmap);
    // The bitmap takes the size of the image, 8 by 6, so (7, 5) is its last pixel.
    EXPECT_EQ(bitmap.Height(), 6);
    EXPECT_EQ(bitmap.Canvas()->Pixels(7, 5), clRed);
    GetImageListBitmap(&plain, 0, 0, &bitmap);
    EXPECT_EQ(bitmap.Canvas()->Pixels(0, 0), clBlue);
}

TEST(ZvContainers, ImageListImagesThroughTheBitmapPainter)
{
    TZvImageList sets(nullptr);
    auto* set = static_cast<TZvImageListItem*>(sets.Items(sets.Add(new TZvImageListItem(nullptr, 4, 4))));
    set->Add(Filled(4, 4, clRed).get(), nullptr);
    TImageList plain(nullptr);
    plain.SetWidth(4);
    plain.SetHeight(4);
    plain.Add(Filled(4, 4, clBlue).get(), nullptr);
    // The target area is 10 by 10 from (2, 2) and the images are 4 by 4. Centring leaves (10 - 4)
    // / 2 = 3 on each side, hence 5 to 9. Tiling starts images at 2, 6 and 10 and cuts the last
    // ones off at 12.
    struct TCase {
        TCustomImageList* List;
        Integer ListIndex, ImageIndex;
        Cardinal Flags;
        TRect Painted;
        TPoint Probe;
        TColor Color;
    } cases[] = {
        {&sets, 0, 0, 0, {2, 2, 6, 6}, {5, 5}, clRed},
        {&sets, 0, 0, pbStretch, {2, 2, 12, 12}, {11, 11}, clRed},
        {&sets, 0, 0, pbCenter, {5, 5, 9, 9}, {8, 5}, clRed},
        {&plain, 0, 0, pbTile, {2, 2, 12, 12}, {11, 11}, clBlue},
        {&sets, 1, 0, 0, {}, {2, 2}, clWhite},
        {&plain, 0, 1, 0, {}, {2, 2}, clWhite},
        {nullptr, 0, 0, 0, {}, {2, 2}, clWhite},
    };
    for (const TCase& c : cases) {
        const auto canvas = Filled(14, 14, clWhite);
        // Starts with a value that no case expects, so an untouched rectangle cannot pass for the
        // empty one required when the list, set or image does not exist.
        TRect painted{1, 1, 1, 1};
        DrawImageListImage(canvas->Canvas(), Rect(2, 2, 12, 12), c.Flags, c.ListIndex, c.ImageIndex, c.List, painted);
        EXPECT_EQ(painted, c.Painted) << &c - cases;
        EXPECT_EQ(canvas->Canvas()->Pixels(c.Probe.X, c.Probe.Y), c.Color) << &c - cases;
        // The right and bottom edges are exclusive, so this pixel lies outside the area even when
        // stretching or tiling.
        EXPECT_EQ(canvas->Canvas()->Pixels(12, 12), clWhite) << &c - cases;
    }
    EXPECT_EQ(GetImageListPalette(&sets, 0), 0u);
    EXPECT_FALSE(IsRegisteredListClass(&sets));

    // Clipped to the rectangle shifted by (x low, y high 16 bits).
    const auto canvas = Filled(14, 14, clWhite);
    // The shift is 1 to the right and 2 down, so the clipping rectangle begins at (3, 4). Of the
    // probes, (3, 3) lies above it and (2, 5) to its left, and both stay white.
    sets.PaintImageClipped(canvas->Canvas(), Rect(2, 2, 12, 12), 0, 0, 1 | (2 << 16), pbClip);
    EXPECT_EQ(canvas->Canvas()->Pixels(3, 3), clWhite);
    EXPECT_EQ(canvas->Canvas()->Pixels(2, 5), clWhite);
    EXPECT_EQ(canvas->Canvas()->Pixels(3, 4), clRed);
    EXPECT_EQ(canvas->Canvas()->Pixels(5, 5), clRed);
}
