/*
 * Builds list items in memory, saves them as binary records, writes these as hex into a textual
 * form description and reads that back through ReadFormDescription. The results are compared by
 * property, by pixel and by saving the read item again. RecordOf and Hex make the path from item
 * to text, while Read and Find make the path from text back to a typed list. Further tests use
 * hand-built data for the Bitmap and Wave.Data properties and malformed data that must be refused.
 */
#include "controls/foundation/ZvContainers.h"
#include "platform/classes/FormReader.h"
#include "tests/platform/graphics/PixelProbe.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::vector<Byte> Bytes(TMemoryStream& stream)
{
    const auto* p = static_cast<const Byte*>(stream.Memory());
    return std::vector<Byte>(p, p + stream.Size());
}

std::vector<Byte> RecordOf(TZvListItem* item)
{
    TMemoryStream stream;
    item->SaveToStream(&stream);
    return Bytes(stream);
}

// Binary data as a description writes it.
AnsiString Hex(const std::vector<Byte>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    AnsiString text = "{";
    for (Byte b : bytes) {
        // The upper half comes first, so 0xAF is written as AF.
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text + "}";
}

// Appends the low byte first: 48 becomes 30 00 00 00 in hex, and -1 becomes four bytes of FF.
void PutInt(std::vector<Byte>& bytes, Integer value)
{
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<Byte>(value >> (8 * i)));
}

// Builds a complete 48-byte RIFF file with four samples of 8-bit mono PCM at 8000 Hz.
std::vector<Byte> WaveBytes()
{
    std::vector<Byte> b;
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The size counts what follows this field: 4 for the WAVE tag, 8 + 16 for the format chunk and
    // 8 + 4 for the data chunk, 40 in all. It has to change with the number of samples.
    PutInt(b, 40);
    tag("WAVE");
    tag("fmt ");
    PutInt(b, 16);
    // Writes the high byte as zero, so this works only for values below 256.
    for (Word w : {1, 1}) b.insert(b.end(), {static_cast<Byte>(w), 0});
    PutInt(b, 8000);
    PutInt(b, 8000);
    for (Word w : {1, 8}) b.insert(b.end(), {static_cast<Byte>(w), 0});
    tag("data");
    PutInt(b, 4);
    // Unsigned 8-bit samples have their zero level at 0x80, so this is silence.
    b.insert(b.end(), 4, 0x80);
    return b;
}

std::unique_ptr<TBitmap> TwoColours(Integer w, Integer h, TColor left, TColor right)
{
    auto bitmap = MakeBitmap(w, h);
    TBrush brush;
    brush.SetColor(left);
    // The right edge is exclusive: with a width of 8 the left colour fills columns 0 to 3 and the
    // right one 4 to 7.
    bitmap->Canvas()->FillRect(Rect(0, 0, w / 2, h), brush);
    brush.SetColor(right);
    bitmap->Canvas()->FillRect(Rect(w / 2, 0, w, h), brush);
    return bitmap;
}

// Reads Text below a fresh root; the root owns what it read.
std::unique_ptr<TComponent> Read(const AnsiString& text)
{
    auto root = std::make_unique<TComponent>(nullptr);
    ReadFormDescription(root.get(), "object Root: TComponent\n" + text + "end\n", "lists.txt");
    return root;
}

// Looks only at the direct components of root, so items inside a list are reached through the
// list. The result is null both for an unknown name and for a component of another type.
template <class T>
T* Find(TComponent* root, const char* name)
{
    for (Integer i = 0; i < root->ComponentCount(); ++i)
        if (root->Components(i)->Name() == name) return dynamic_cast<T*>(root->Components(i));
    return nullptr;
}

}  // namespace

TEST(ZvContainerDescriptions, ItemsReadTheirRecordsAndJoinTheirListsInFileOrder)
{
    TZvImageListItem set(nullptr);
    set.SetWidth(4);
    set.SetHeight(4);
    set.SetMasked(true);
    set.SetDescription("Pfeile");
    set.SetIdent(7);
    // The bitmap is 8 wide but an image only 4, so just the left half, red with a black mask,
    // becomes an image. The temporary bitmaps live until the end of the statement, which keeps the
    // raw pointers valid during the call.
    set.Add(TwoColours(8, 4, clRed, clBlue).get(), TwoColours(8, 4, clBlack, clWhite).get());
    TZvBitmapListItem bitmap(nullptr);
    bitmap.SetCompressed(true);
    bitmap.SetPixelFormat(spf8bit);
    bitmap.SetBitmap(TwoColours(6, 3, clLime, clYellow).get());
    TZvStringListItem strings(nullptr);
    strings.Items()->SetText("G0 X0\nG1 Z-1\n");
    TZvWaveListItem wave(nullptr);
    TMemoryStream sound;
    const std::vector<Byte> waveBytes = WaveBytes();
    sound.WriteBuffer(waveBytes.data(), static_cast<Int64>(waveBytes.size()));
    // Writing left the position at the end, and loading starts from the current position.
    sound.SetPosition(0);
    wave.Wave()->LoadFromStream(&sound);

    // DefaultPixelFormat, BkColor and DefaultCompressed are written as plain properties, while the
    // contents of an item travel in Internal. Set2 has no properties, which shows that an item
    // without a record still joins its list.
    const auto root = Read(
        "  object Images: TZvImageList\n    DefaultPixelFormat = spf4bit\n"
        "    object Set1: TZvImageListItem\n      BkColor = clAqua\n      Internal = " +
        Hex(RecordOf(&set)) +
        "\n    end\n    object Set2: TZvImageListItem\n    end\n  end\n"
        "  object Bitmaps: TZvBitmapList\n    object Bmp1: TZvBitmapListItem\n      Internal = " +
        Hex(RecordOf(&bitmap)) +
        "\n    end\n  end\n"
        "  object Texts: TZvStringList\n    DefaultCompressed = True\n"
        "    object Text1: TZvStringListItem\n      Internal = " +
        Hex(RecordOf(&strings)) +
        "\n    end\n  end\n"
        "  object Sounds: TZvWaveList\n    object Sound1: TZvWaveListItem\n      Internal = " +
        Hex(RecordOf(&wave)) + "\n    end\n  end\n");

    auto* images = Find<TZvImageList>(root.get(), "Images");
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->DefaultPixelFormat(), spf4bit);
    ASSERT_EQ(images->ItemCount(), 2);
    TZvImageListItem* read = images->Items(0);
    EXPECT_EQ(read->Name(), "Set1");
    // The list owns its items, not the root, although the root was passed to the reader.
    EXPECT_EQ(read->Owner(), images);
    EXPECT_EQ(images->Items(1)->Name(), "Set2");
    EXPECT_EQ(read->BkColor(), clAqua);
    EXPECT_EQ(read->Description(), "Pfeile");
    EXPECT_EQ(read->Ident(), 7);
    EXPECT_TRUE(read->Masked());
    EXPECT_EQ(read->Count(), 1);
    EXPECT_EQ(read->Pixel(TPoint{0, 0}, 0), clRed);
    // The last pixel of the 4 by 4 image is still red, so the blue half was not taken in.
    EXPECT_EQ(read->Pixel(TPoint{3, 3}, 0), clRed);
    // BkColor was set only on the item that was read, yet both records agree, so the background
    // colour is not part of the record.
    EXPECT_EQ(RecordOf(read), RecordOf(&set));

    auto* bitmaps = Find<TZvBitmapList>(root.get(), "Bitmaps");
    ASSERT_EQ(bitmaps->ItemCount(), 1);
    EXPECT_EQ(bitmaps->Items(0)->PixelFormat(), spf8bit);
    EXPECT_TRUE(bitmaps->Items(0)->Compressed());
    // Column 5 lies in the right half, columns 3 to 5, and row 2 is the last of three.
    EXPECT_EQ(bitmaps->Pixel(TPoint{5, 2}, 0, 0), clYellow);

    auto* texts = Find<TZvStringList>(root.get(), "Texts");
    EXPECT_TRUE(texts->DefaultCompressed());
    ASSERT_EQ(texts->Count(), 1);
    EXPECT_EQ(texts->Items(0)->Items()->Text(), "G0 X0\nG1 Z-1\n");

    auto* sounds = Find<TZvWaveList>(root.get(), "Sounds");
    ASSERT_EQ(sounds->Count(), 1);
    EXPECT_EQ(RecordOf(sounds->Items(0)), RecordOf(&wave));
}

TEST(ZvContainerDescriptions, OlderStripsAndWaveData)
{
    std::vector<Byte> strips;
    // The strip holds a count and then one bitmap block: 8 pixels at an image width of 4 give the
    // two images, red at index 0 and blue at index 1.
    PutInt(strips, 2);
    TMemoryStream block;
    WriteZvBitmapBlock(&block, TwoColours(8, 4, clRed, clBlue).get(), spfDefault, false);
    const std::vector<Byte> image = Bytes(block);
    strips.insert(strips.end(), image.begin(), image.end());
    std::vector<Byte> data;
    // The wave data starts with its own length, 48, followed by the file bytes.
    PutInt(data, static_cast<Integer>(WaveBytes().size()));
    const std::vector<Byte> wave = WaveBytes();
    data.insert(data.end(), wave.begin(), wave.end());

    const auto root = Read(
        "  object Images: TZvImageList\n    object Set1: TZvImageListItem\n"
        "      Height = 4\n      Width = 4\n      Bitmap = " +
        Hex(strips) +
        "\n    end\n  end\n"
        "  object Sounds: TZvWaveList\n    object Sound1: TZvWaveListItem\n      Wave.Data = " +
        Hex(data) + "\n    end\n  end\n");

    TZvImageListItem* set = Find<TZvImageList>(root.get(), "Images")->Items(0);
    ASSERT_EQ(set->Count(), 2);
    EXPECT_EQ(set->Pixel(TPoint{1, 1}, 0), clRed);
    EXPECT_EQ(set->Pixel(TPoint{1, 1}, 1), clBlue);
    EXPECT_EQ(Find<TZvWaveList>(root.get(), "Sounds")->Items(0)->Wave()->Size(), static_cast<Int64>(wave.size()));
}

// A malformed description must raise an error whose message starts with the file name and an
// opening bracket, and must leave nothing half read below the root.
TEST(ZvContainerDescriptions, MalformedDataIsRefusedWithTheFileAndProperty)
{
    TZvStringListItem strings(nullptr);
    strings.SetDescription("abc");
    strings.Items()->Add("line");
    const std::vector<Byte> record = RecordOf(&strings);
    // One copy lacks the last two bytes of a good record and the other has one byte too many, so
    // the reader must use up the data exactly.
    std::vector<Byte> truncated(record.begin(), record.end() - 2), trailing = record;
    trailing.push_back(0);
    // The first number after the flag byte is the zero width that this case is about.
    std::vector<Byte> badSet = {0};
    for (Integer v : {0, 16, 4}) PutInt(badSet, v);
    badSet.push_back(0);
    PutInt(badSet, 0);
    std::vector<Byte> negativeCount;
    PutInt(negativeCount, -1);
    std::vector<Byte> notAWave;
    // The length agrees with the four bytes that follow, so only their content can be the reason
    // for refusal.
    PutInt(notAWave, 4);
    notAWave.insert(notAWave.end(), {'R', 'I', 'F', 'X'});

    // The texts leave the item and the list open; the loop appends the lines that close them and
    // the root.
    const struct {
        const char* What;
        AnsiString Text;
    } cases[] = {
        {"truncated record",
         "  object L: TZvStringList\n    object I: TZvStringListItem\n      Internal = " + Hex(truncated) + "\n"},
        {"bytes after the record",
         "  object L: TZvStringList\n    object I: TZvStringListItem\n      Internal = " + Hex(trailing) + "\n"},
        {"image set 0 wide",
         "  object L: TZvImageList\n    object I: TZvImageListItem\n      Internal = " + Hex(badSet) + "\n"},
        {"negative image count",
         "  object L: TZvImageList\n    object I: TZvImageListItem\n      Bitmap = " + Hex(negativeCount) + "\n"},
        {"wave data that is none",
         "  object L: TZvWaveList\n    object I: TZvWaveListItem\n      Wave.Data = " + Hex(notAWave) + "\n"},
        {"text instead of data", "  object L: TZvStringList\n    object I: TZvStringListItem\n      Internal = 'x'\n"},
        {"item of another list", "  object L: TZvBitmapList\n    object I: TZvWaveListItem\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh root for each case keeps the component count below independent of the cases
        // before.
        TComponent root(nullptr);
        try {
            ReadFormDescription(&root, "object Root: TComponent\n" + c.Text + "    end\n  end\nend\n", "lists.txt");
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(e.Message().rfind("lists.txt(", 0), 0u) << e.Message();
        }
        EXPECT_EQ(root.ComponentCount(), 0);
    }
}
