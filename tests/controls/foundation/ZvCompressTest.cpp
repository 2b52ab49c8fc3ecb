/*
 * Sends data through the compression routines and back and compares it with the input, then feeds
 * in cut or altered data and expects an exception. Compress and Expand wrap the raw-pointer LZRW
 * calls: they size the output, hand over the lengths and trim the vector to the length returned.
 * The tests share no state, and their random data comes from fixed seeds, so repeated runs work on
 * the same bytes.
 */
#include "controls/foundation/ZvCompress.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

std::vector<Byte> Compress(const std::vector<Byte>& in)
{
    // Four spare bytes on top of the input, because the routine may write up to count + 4 before
    // it settles on a shorter result.
    std::vector<Byte> out(in.size() + 4);
    out.resize(static_cast<size_t>(LZRWCompress(in.data(), out.data(), static_cast<Integer>(in.size()))));
    return out;
}

std::vector<Byte> Expand(const std::vector<Byte>& packed, Integer capacity = 65535)
{
    std::vector<Byte> out(static_cast<size_t>(capacity));
    out.resize(static_cast<size_t>(LZRWDecompress(packed.data(), out.data(), static_cast<Integer>(packed.size()), capacity)));
    return out;
}

std::vector<Byte> RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<Byte> v(n);
    for (Byte& b : v) b = static_cast<Byte>(random());
    return v;
}

}  // namespace

TEST(ZvCompress, BlockLayout)
{
    const std::vector<Byte> abc = {'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'};
    // The control word 0x1000 is read from its top bit: three clear bits for the literals a, b and
    // c, then a set bit for the item 0x00 0x33. That item goes back 3 bytes and copies 3 + 3 = 6,
    // which makes 9 in all.
    EXPECT_EQ(Compress(abc), (std::vector<Byte>{0x40, 0x10, 0x00, 0x61, 0x62, 0x63, 0x00, 0x33}));
    // A distance of zero marks a run, whose length is held less 16: 0x0054 is 84, and 84 + 16 =
    // 100.
    EXPECT_EQ(Compress(std::vector<Byte>(100, 0x41)), (std::vector<Byte>{0x40, 0x80, 0x00, 0x00, 0x00, 0x54, 0x41}));
    const std::vector<Byte> random = RandomBytes(10, 1);
    const std::vector<Byte> stored = Compress(random);
    ASSERT_EQ(stored.size(), 11u);
    EXPECT_EQ(stored[0], 128);
    EXPECT_EQ(Expand(stored), random);
}

TEST(ZvCompress, NeverWritesPastCountPlusFour)
{
    // Incompressible bytes up to the end, then a run: the control word and the run item would overshoot.
    for (size_t prefix : {15u, 16u, 17u, 30u, 31u, 32u, 33u}) {
        // A control word covers 16 items, so the prefixes sit just around one and two full groups
        // of literals.
        std::vector<Byte> in = RandomBytes(prefix, static_cast<unsigned>(prefix));
        in.insert(in.end(), 20, 0x55);
        const size_t count = in.size();
        auto dest = std::make_unique<Byte[]>(count + 4);  // exactly the room the routine promises to need
        const Integer n = LZRWCompress(in.data(), dest.get(), static_cast<Integer>(count));
        // The worst result is the flag byte plus the stored input, though more may be written on
        // the way.
        ASSERT_LE(static_cast<size_t>(n), count + 1);
        EXPECT_EQ(Expand(std::vector<Byte>(dest.get(), dest.get() + n)), in);
    }
}

// A distance below 16 leaves the first item byte zero, just as a run does, so the decoder has to
// look at the upper half of the second byte too.
TEST(ZvCompress, BackReferenceWithShortDistanceIsNotARun)
{
    std::vector<Byte> in = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < 3; ++i) in.insert(in.end(), in.begin(), in.begin() + 5);  // distances below 16
    EXPECT_EQ(Expand(Compress(in)), in);
}

TEST(ZvCompress, CorruptBlocksRaise)
{
    const std::vector<std::vector<Byte>> corrupt = {
        {0x40, 0x80, 0x00, 0x00, 0x50},        // a reference before the start
        {0x40, 0x80, 0x00, 0x00, 0x0F},        // a cut run item
        {0x40, 0x80},                          // a cut control word
        {0x40, 0x80, 0x00, 0x00, 0x0F, 0xEF, 0x41},  // a run past the capacity
        {0x13, 0x00},                          // neither compressed nor stored
    };
    // The capacity matters for the long run: 0x0FEF is 4079, so it yields 4095 bytes, too many for
    // 100 but not for the default capacity.
    for (const auto& block : corrupt) EXPECT_THROW(Expand(block, 100), EReadError);
    EXPECT_THROW(Expand({0x80, 1, 2, 3}, 2), EReadError);
}

TEST(ZvCompress, BlocksOfEverySizeRoundTrip)
{
    std::mt19937 random(3);
    for (size_t size : {0u, 1u, 2u, 3u, 17u, 4095u, 4097u, 32781u, 65535u}) {
        std::vector<Byte> in(size);
        // About a quarter of the bytes are random and the rest repeat with period 7, so literals
        // and matches mix.
        for (size_t i = 0; i < size; ++i) in[i] = static_cast<Byte>(random() % 4 == 0 ? random() : i % 7);
        EXPECT_EQ(Expand(Compress(in)), in) << size;
    }
}

TEST(ZvCompress, ZlibBuffers)
{
    const std::vector<Byte> in = RandomBytes(3000, 5);
    std::vector<Byte> packed, given(10), back;
    const Integer n = ZCompressBuffer(in.data(), packed, static_cast<Integer>(in.size()));
    EXPECT_EQ(static_cast<size_t>(n), packed.size());
    ZCompressBuffer(in.data(), given, static_cast<Integer>(in.size()));  // grows a small given buffer
    EXPECT_EQ(given, packed);
    ZDecompressBuffer(packed.data(), back, n);
    EXPECT_EQ(back, in);
    // Half a zlib stream has lost its end, which must raise an error and not return the part
    // decoded so far.
    packed.resize(packed.size() / 2);
    EXPECT_THROW(ZDecompressBuffer(packed.data(), back, static_cast<Integer>(packed.size())), EStreamError);
    const Byte garbage[] = {1, 2, 3, 4};
    EXPECT_THROW(ZDecompressBuffer(garbage, back, 4), EStreamError);
}

TEST(ZvCompress, StreamsRoundTripWithBothMethods)
{
    AnsiString text;
    // A line has at least 9 bytes, so the text exceeds 81000 bytes, more than the 65535 that
    // Expand allows for one block.
    for (int i = 0; i < 9000; ++i) text += "G1 X" + std::to_string(i % 97) + " Y" + std::to_string(i % 13) + "\n";
    for (Integer method : {0, 1}) {
        TStringStream source(text), packed, back;
        packed.WriteBuffer("xy", 2);  // the stream starts at the destination's position
        CompressStream(&source, &packed, static_cast<Int64>(text.size()), method);
        EXPECT_EQ(packed.Position(), packed.Size());
        // Skips the two bytes written in front, which are not part of the compressed data.
        packed.SetPosition(2);
        DecompressStream(&packed, &back, method);
        EXPECT_EQ(back.DataString(), text) << method;
        EXPECT_EQ(packed.Position(), packed.Size());
    }
}

TEST(ZvCompress, CutOrCorruptStreamsRaise)
{
    TStringStream source(AnsiString(70000, 'q')), packed;
    CompressStream(&source, &packed, 70000, 0);
    const AnsiString bytes = packed.DataString();
    for (size_t cut : {size_t{2}, size_t{6}, size_t{10}, bytes.size() - 1}) {
        TStringStream in(bytes.substr(0, cut)), out;
        EXPECT_THROW(DecompressStream(&in, &out, 0), EReadError) << cut;
    }
    AnsiString wrongLength = bytes;
    // Two bytes change while the size stays the same, so this case differs from the cuts above.
    wrongLength[4] = '\x7F';
    wrongLength[5] = '\x7F';
    TStringStream in(wrongLength), out;
    EXPECT_THROW(DecompressStream(&in, &out, 0), EReadError);
}
