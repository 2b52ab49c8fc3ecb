// The block compressor: literals, back-references and runs under 16-bit control words.
#include "controls/foundation/ZvCompress.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr Byte BlockCompressed = 64;
constexpr Byte BlockStored = 128;
// A back-reference is one 16-bit item: 12 bits of distance, hence 4095, and 4 bits of length minus
// 3, hence 3 to 18.
constexpr Integer MaxDistance = 4095;
constexpr Integer MinMatch = 3, MaxMatch = 18;
constexpr Integer MinRun = 16, MaxRun = 4095;
// Marks an unused table slot. Entries are 16 bits wide, so position 65535 cannot be told from it.
constexpr Word NoPosition = 0xFFFF;
constexpr const char* SCorruptBlock = "Compressed data is corrupt";

// Needs count + 1 bytes in dest. As this is the fallback for input that does not shrink, callers
// of LZRWCompress must provide that much room.
Integer Store(const Byte* source, Byte* dest, Integer count)
{
    dest[0] = BlockStored;
    if (count > 0) std::memcpy(dest + 1, source, static_cast<size_t>(count));
    return count + 1;
}

Integer Hash(const Byte* p)
{
    const uint32_t h = ((((uint32_t{p[0]} << 4) ^ p[1]) << 4) ^ p[2]) * 40543u;
    // Twelve bits, to index the 4096 table slots.
    return static_cast<Integer>((h >> 4) & 0xFFF);
}

// Writes items straight into the destination; Fits tells whether an item still keeps the block within
// Count bytes, so nothing is ever written past the room the caller gave.
class TBlockWriter {
public:
    TBlockWriter(Byte* dest, Integer count) : out_(dest), count_(count) { out_[0] = BlockCompressed; }

    // Room for an item of Size bytes, with a new control word when the current one is full.
    bool Fits(Integer size) const { return pos_ + size + (items_ == 16 ? 2 : 0) <= count_; }
    void BeginItem(bool copy)
    {
        if (items_ == 16) {
            Flush();
            // Two bytes are left open for the control word; Flush fills them once its items are
            // known.
            control_ = pos_;
            pos_ += 2;
            items_ = 0;
            word_ = 0;
        }
        word_ = static_cast<Word>((word_ << 1) | (copy ? 1 : 0));
        ++items_;
    }
    void Put(Byte b) { out_[pos_++] = b; }
    Integer Position() const { return pos_; }
    // Writes the last control word with its used bits at the top.
    void Flush()
    {
        // Two literals and a copy give the bits 001, shifted by 13 to 0x2000, because the decoder
        // reads from bit 15 down.
        const Word w = static_cast<Word>(word_ << (16 - items_));
        out_[control_] = static_cast<Byte>(w >> 8);
        out_[control_ + 1] = static_cast<Byte>(w);
    }

private:
    Byte* out_;
    Integer count_;
    Integer control_ = 1;
    // Byte 0 is the block mark and bytes 1 and 2 the first control word.
    Integer pos_ = 3;
    Integer items_ = 0;
    Word word_ = 0;
};

Integer RunLength(const Byte* source, Integer pos, Integer count)
{
    Integer n = 1;
    while (pos + n < count && n < MaxRun && source[pos + n] == source[pos]) ++n;
    return n;
}

Integer MatchLength(const Byte* source, Integer candidate, Integer pos, Integer count)
{
    Integer n = 0;
    while (n < MaxMatch && pos + n < count && source[candidate + n] == source[pos + n]) ++n;
    return n;
}

}  // namespace

Integer LZRWCompress(const Byte* Source, Byte* Dest, Integer Count)
{
    // The mark and the first control word alone take three bytes, so shorter input is stored.
    if (Count < 3) return Store(Source, Dest, Count);
    std::vector<Word> table(4096, NoPosition);
    TBlockWriter out(Dest, Count);
    Integer pos = 0;
    while (pos < Count) {
        const Integer run = RunLength(Source, pos, Count);
        if (run >= MinRun) {
            if (!out.Fits(4)) return Store(Source, Dest, Count);
            out.BeginItem(true);
            // A run is an item with distance 0: a run of 300 is written as 00 01 1C and the byte,
            // as 300 - 16 = 0x011C. MaxRun keeps the high byte at 0x0F or less, so the distance
            // bits stay zero.
            out.Put(0);
            out.Put(static_cast<Byte>((run - MinRun) >> 8));
            out.Put(static_cast<Byte>(run - MinRun));
            out.Put(Source[pos]);
            pos += run;
            continue;
        }
        Integer length = 0, distance = 0;
        if (pos + MinMatch <= Count) {
            Word& entry = table[static_cast<size_t>(Hash(Source + pos))];
            const Integer candidate = entry;
            // The newest position replaces the older one, whether or not a match follows. Only
            // positions where an item starts are entered, not those inside a run or match.
            entry = static_cast<Word>(pos);
            if (candidate != NoPosition && pos - candidate <= MaxDistance) {
                // Different bytes can share a hash, so the match is counted byte by byte. It may
                // reach past pos, which the decoder handles by repeating its output.
                length = MatchLength(Source, candidate, pos, Count);
                distance = pos - candidate;
            }
        }
        if (length >= MinMatch) {
            if (!out.Fits(2)) return Store(Source, Dest, Count);
            // Distance 5 and length 7 give 5 * 16 + 4 = 0x0054. The distance is at least 1, so
            // this is not mistaken for a run.
            const Word item = static_cast<Word>(distance * 16 + (length - MinMatch));
            out.BeginItem(true);
            out.Put(static_cast<Byte>(item >> 8));
            out.Put(static_cast<Byte>(item));
            pos += length;
        } else {
            if (!out.Fits(1)) return Store(Source, Dest, Count);
            out.BeginItem(false);
            out.Put(Source[pos++]);
        }
    }
    // Twenty equal bytes end as seven: the mark, control word 0x8000 and one run item.
    out.Flush();
    return out.Position();
}

// Returns the number of bytes written to Dest; each read and write is checked against Count and
// DestCapacity first.
Integer LZRWDecompress(const Byte* Source, Byte* Dest, Integer Count, Integer DestCapacity)
{
    if (Count <= 0) return 0;
    if (Source[0] == BlockStored) {
        if (Count - 1 > DestCapacity) throw EReadError(SCorruptBlock);
        if (Count > 1) std::memcpy(Dest, Source + 1, static_cast<size_t>(Count - 1));
        return Count - 1;
    }
    if (Source[0] != BlockCompressed) throw EReadError(SCorruptBlock);
    auto need = [&](Integer in, Integer n) {
        if (in + n > Count) throw EReadError(SCorruptBlock);
    };
    auto room = [&](Integer out, Integer n) {
        if (out + n > DestCapacity) throw EReadError(SCorruptBlock);
    };
    Integer in = 1, out = 0;
    while (in < Count) {
        need(in, 2);
        const Word control = static_cast<Word>((Source[in] << 8) | Source[in + 1]);
        in += 2;
        // Stops at the end of the input too, because the unused low bits of the last control word
        // are zero and would read as literals.
        for (int bit = 15; bit >= 0 && in < Count; --bit) {
            if ((control & (1u << bit)) == 0) {
                room(out, 1);
                Dest[out++] = Source[in++];
                continue;
            }
            need(in, 2);
            const Word item = static_cast<Word>((Source[in] << 8) | Source[in + 1]);
            if ((item >> 4) == 0) {
                need(in, 4);
                const Integer length = ((Source[in + 1] << 8) | Source[in + 2]) + MinRun;
                room(out, length);
                std::memset(Dest + out, Source[in + 3], static_cast<size_t>(length));
                out += length;
                in += 4;
                continue;
            }
            const Integer distance = item >> 4, length = (item & 15) + MinMatch;
            // The reference would begin before the start of the output.
            if (distance > out) throw EReadError(SCorruptBlock);
            room(out, length);
            // memcpy must not overlap. With distance 2 and length 5 after "ab", the byte loop
            // appends "ababa", reading bytes it has just written.
            if (distance >= length) {
                std::memcpy(Dest + out, Dest + out - distance, static_cast<size_t>(length));
                out += length;
            } else {
                for (Integer k = 0; k < length; ++k, ++out) Dest[out] = Dest[out - distance];  // repeats the data
            }
            in += 2;
        }
    }
    return out;
}
