// Method 0 compressed streams of 32 MB of G-code: packing and unpacking speed against their goals.
// Exits non-zero on a miss.

#include "controls/foundation/ZvCompress.h"
#include "platform/rtl/Streams.h"
#include "tests/bench/Verdict.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr double PackGoalMBs = 80.0;
constexpr double UnpackGoalMBs = 200.0;
constexpr size_t Size = 32u << 20;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main()
{
    std::string text;
    // The loop ends with the first line that reaches Size, and a line holds at most 63 characters,
    // so the 64 spare bytes keep the last append from reallocating.
    text.reserve(Size + 64);
    for (int i = 0; text.size() < Size; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "G1 X%d.%03d Y-%d.%03d F%d\n", i % 150, (i * 37) % 1000, (i / 7) % 40,
                      (i * 3) % 1000, 800 + i % 5 * 100);
        text += line;
    }
    text.resize(Size);
    TMemoryStream source, packed, unpacked;
    source.WriteBuffer(text.data(), static_cast<Int64>(text.size()));
    source.SetPosition(0);
    // The destinations have their room already, so the figures are the codec's, not the memory stream's growth.
    packed.SetSize(Size);
    packed.SetPosition(0);
    unpacked.SetSize(Size);
    unpacked.SetPosition(0);

    auto start = std::chrono::steady_clock::now();
    CompressStream(&source, &packed, static_cast<Int64>(Size), 0);
    const double packSeconds = Seconds(start);
    // Must be read before the rewind: packed already has Size bytes of room, so only the position
    // tells where the compressed data ends.
    const Int64 packedEnd = packed.Position();
    packed.SetPosition(0);
    start = std::chrono::steady_clock::now();
    DecompressStream(&packed, &unpacked, 0);
    const double unpackSeconds = Seconds(start);

    const double mb = Size / 1048576.0;
    const Int64 packedSize = packedEnd;
    // The size was set beforehand and proves nothing; the position shows that all 32 MB were
    // written, and then the bytes are compared.
    const bool same = unpacked.Position() == static_cast<Int64>(Size) &&
                      std::string(static_cast<const char*>(unpacked.Memory()), Size) == text;
    // For 32 MB the goals allow 0.4 s of packing and 0.16 s of unpacking.
    const bool packOk = mb / packSeconds >= PackGoalMBs, unpackOk = mb / unpackSeconds >= UnpackGoalMBs;
    std::printf("CompressStream method 0, %.0f MB of G-code to %.1f MB: %.0f MB/s (goal %.0f MB/s) %s\n", mb,
                packedSize / 1048576.0, mb / packSeconds, PackGoalMBs, Verdict(packOk));
    std::printf("DecompressStream method 0: %.0f MB/s (goal %.0f MB/s) %s%s\n", mb / unpackSeconds, UnpackGoalMBs,
                Verdict(unpackOk), same ? "" : ", OUTPUT DIFFERS");
    // Output that differs fails the run even when both speeds are met.
    return packOk && unpackOk && same ? 0 : 1;
}
