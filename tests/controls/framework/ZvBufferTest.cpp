/*
 * Checks a buffer of malloc'ed blocks: what it does at its size limit, how it hands out the newest
 * item, and how it writes itself to a stream and reads itself back. The helpers make the blocks
 * and build the expected stream by hand, so the layout is compared byte for byte. A block that was
 * accepted belongs to the buffer until it is extracted or dropped, while a refused or extracted
 * one is the test's to free.
 */
#include "controls/framework/ZvDynLIFOBuffer.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Uses malloc because the tests release extracted and refused blocks with free, and the two must
// match.
void* Block(Integer Value)
{
    void* block = std::malloc(sizeof(Integer));
    std::memcpy(block, &Value, sizeof(Value));
    return block;
}

// Copies the bytes instead of casting the pointer, so Item needs no particular alignment. It must
// point to at least sizeof(Integer) bytes, so it cannot be used on the null items of a stream with
// zero sizes.
Integer ValueOf(void* Item)
{
    Integer value = 0;
    std::memcpy(&value, Item, sizeof(value));
    return value;
}

// The items oldest first, as a save walks them.
std::vector<Integer> Values(TZvBuffer& Buffer)
{
    std::vector<Integer> values;
    TZvBufferPosition position = nullptr;
    // The end is tested before the first GetItem, so an empty buffer gives an empty vector.
    for (Buffer.First(position); !Buffer.IsEnd(position); Buffer.Next(position))
        values.push_back(ValueOf(Buffer.GetItem(position)));
    return values;
}

// The result of Add is dropped, so this is only for items that will be accepted; nobody would hold
// the pointer of a refused block.
void Fill(TZvBuffer& Buffer, std::initializer_list<Integer> Values)
{
    for (Integer v : Values) Buffer.Add(Block(v));
}

void SizeOfInteger(TObject*, void*, Integer& Size)
{
    Size = sizeof(Integer);
}

// Leaves the stream at its end, so a caller has to set the position back to 0 before loading from
// it.
std::vector<Byte> Bytes(TMemoryStream& Stream)
{
    std::vector<Byte> bytes(static_cast<size_t>(Stream.Size()));
    Stream.SetPosition(0);
    Stream.ReadBuffer(bytes.data(), Stream.Size());
    return bytes;
}

void Append(std::vector<Byte>& Bytes, Integer Value)
{
    const Byte* p = reinterpret_cast<const Byte*>(&Value);
    Bytes.insert(Bytes.end(), p, p + sizeof(Value));
}

void Write(TMemoryStream& Stream, const std::vector<Byte>& Bytes)
{
    Stream.WriteBuffer(Bytes.data(), static_cast<Int64>(Bytes.size()));
    Stream.SetPosition(0);
}

// The length 23 covers 21 characters and two zero bytes, because C++ fills the rest of an array
// longer than its initializer with zeros.
std::vector<Byte> Header()
{
    std::vector<Byte> bytes;
    Append(bytes, 23);
    const char text[23] = "@ZvBufferStream-V0.1@";
    bytes.insert(bytes.end(), text, text + 23);
    return bytes;
}

}  // namespace

// Circle mode is on unless switched off: with a limit of 3, adding 4 drops the oldest item and
// leaves 2, 3, 4. With the mode off the same Add returns false and the content stays. A limit of 1
// is the edge case where each new item replaces the only one.
TEST(ZvDynLIFOBuffer, MaxEntriesWithAndWithoutCircleMode)
{
    TZvDynLIFOBuffer circle(nullptr);
    circle.SetMaxEntries(3);
    Fill(circle, {1, 2, 3, 4});
    EXPECT_EQ(Values(circle), (std::vector<Integer>{2, 3, 4}));
    EXPECT_TRUE(circle.IsFull());

    TZvDynLIFOBuffer refusing(nullptr);
    refusing.SetMaxEntries(3);
    refusing.SetCircleMode(false);
    Fill(refusing, {1, 2, 3});
    void* fourth = Block(4);
    EXPECT_FALSE(refusing.Add(fourth));
    EXPECT_EQ(Values(refusing), (std::vector<Integer>{1, 2, 3}));
    std::free(fourth);  // refused: still the caller's

    TZvDynLIFOBuffer one(nullptr);
    one.SetMaxEntries(1);
    Fill(one, {1, 2});
    EXPECT_EQ(Values(one), (std::vector<Integer>{2}));
}

// With a limit of 2, adding 3 hands item 1 to the event, Extract returns 3 without the event, and
// Clear hands over item 2. That gives the expected 1, 2.
TEST(ZvDynLIFOBuffer, ExtractGivesTheTopAndDisposeEventTakesDroppedItems)
{
    TZvDynLIFOBuffer buffer(nullptr);
    EXPECT_EQ(buffer.Extract(), nullptr);
    std::vector<Integer> disposed;
    // Once bound, the handler is what frees a dropped block. The vector it fills is destroyed
    // before the buffer, which is harmless only because the buffer has been emptied by then.
    buffer.OnItemDispose = TZvBufferItemEvent::Bind([&](TObject*, void* item) {
        disposed.push_back(ValueOf(item));
        std::free(item);
    });
    buffer.SetMaxEntries(2);
    Fill(buffer, {1, 2, 3});
    void* top = buffer.Extract();
    EXPECT_EQ(ValueOf(top), 3);
    std::free(top);
    EXPECT_EQ(buffer.Count(), 1);
    buffer.Clear();
    EXPECT_EQ(disposed, (std::vector<Integer>{1, 2}));
    EXPECT_TRUE(buffer.IsEmpty());
}

TEST(ZvBufferStream, SaveAndLoadKeepTheOrder)
{
    TZvDynLIFOBuffer buffer(nullptr);
    buffer.OnItemSize = TZvBufferItemSizeEvent::Bind(&SizeOfInteger);
    Fill(buffer, {10, 20, 30});
    TMemoryStream stream;
    buffer.SaveToStream(&stream);

    std::vector<Byte> expected = Header();
    // Each item is stored as a four-byte length followed by its bytes, oldest first.
    for (Integer v : {10, 20, 30}) {
        Append(expected, 4);
        Append(expected, v);
    }
    EXPECT_EQ(Bytes(stream), expected);

    TZvDynLIFOBuffer loaded(nullptr);
    // The item 99 must be gone afterwards, since loading replaces the content and does not add to
    // it.
    Fill(loaded, {99});
    stream.SetPosition(0);
    loaded.LoadFromStream(&stream);
    EXPECT_EQ(Values(loaded), (std::vector<Integer>{10, 20, 30}));
    void* top = loaded.Extract();
    EXPECT_EQ(ValueOf(top), 30);
    std::free(top);

    TZvDynLIFOBuffer refusing(nullptr);
    refusing.SetCircleMode(false);
    refusing.SetMaxEntries(2);
    stream.SetPosition(0);
    refusing.LoadFromStream(&stream);  // the third block is freed, not lost
    EXPECT_EQ(Values(refusing), (std::vector<Integer>{10, 20}));
}

// Both items are written as a length of 0 with no data. Loading still counts two items, and the
// top one is a null pointer, so a null from Extract does not prove that the buffer is empty.
TEST(ZvBufferStream, WithoutSizeEventEveryItemHasSizeZero)
{
    TZvDynLIFOBuffer buffer(nullptr);
    Fill(buffer, {1, 2});
    TMemoryStream stream;
    buffer.SaveToStream(&stream);
    std::vector<Byte> expected = Header();
    Append(expected, 0);
    Append(expected, 0);
    EXPECT_EQ(Bytes(stream), expected);

    stream.SetPosition(0);
    buffer.LoadFromStream(&stream);
    EXPECT_EQ(buffer.Count(), 2);
    EXPECT_EQ(buffer.Extract(), nullptr);
}

TEST(ZvBufferStream, BadStreamsLeaveTheBufferAsItWas)
{
    std::vector<Byte> wrongHeader = Header();
    // Four length bytes come first, so index 5 is the second character of the header text.
    wrongHeader[5] = 'X';
    Append(wrongHeader, 4);
    Append(wrongHeader, 7);

    // The first item is whole and the second has one of its four bytes. The old content must
    // survive, so 7 may not be left behind either.
    std::vector<Byte> cutInItem = Header();
    Append(cutInItem, 4);
    Append(cutInItem, 7);
    Append(cutInItem, 4);
    cutInItem.push_back(1);

    std::vector<Byte> hugeClaim = Header();
    Append(hugeClaim, 0x7FFFFFF0);

    std::vector<Byte> negativeClaim = Header();
    Append(negativeClaim, -4);

    std::vector<Byte> hugeHeader;
    Append(hugeHeader, 0x7FFFFFF0);

    // Raises separates a header with the wrong text, which is turned down quietly, from lengths
    // the stream cannot satisfy, which raise a read error.
    struct Case {
        const char* Name;
        std::vector<Byte> Bytes;
        bool Raises;
    } cases[] = {{"wrong header", wrongHeader, false},
                 {"cut inside an item", cutInItem, true},
                 {"size past the end", hugeClaim, true},
                 {"negative size", negativeClaim, true},
                 {"header length past the end", hugeHeader, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TZvDynLIFOBuffer buffer(nullptr);
        Fill(buffer, {5, 6});
        TMemoryStream stream;
        Write(stream, c.Bytes);
        if (c.Raises)
            ExpectRaises<EReadError>([&] { buffer.LoadFromStream(&stream); }, "Stream read error");
        else
            buffer.LoadFromStream(&stream);
        EXPECT_EQ(Values(buffer), (std::vector<Integer>{5, 6}));
    }
}
