// zlib buffers and the compressed block stream.
#include "controls/foundation/ZvCompress.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <zlib.h>

#include <algorithm>

namespace {

constexpr Integer BlockSize0 = 32781;  // block compressor
constexpr Integer BlockSize1 = 32767;  // zlib
// Output room for one Method 0 block when unpacking; it exceeds BlockSize0, the most input
// CompressStream puts in such a block.
constexpr Integer MaxBlockInput = 65535;
constexpr Integer MaxStoredBlock = 0x20000;  // the largest compressed block a reader takes
constexpr const char* SZlibError = "zlib error: %s";
constexpr const char* SCorruptStream = "Compressed data is corrupt";

[[noreturn]] void RaiseZlib(int code, const z_stream& z)
{
    // zlib leaves msg null for some errors; the general text for the code stands in then.
    throw EStreamError(SZlibError, {AnsiString(z.msg ? z.msg : zError(code))});
}

void WriteLong(TStream* stream, uint32_t value)
{
    // Low byte first, whatever the machine's own byte order; ReadLong reverses this.
    const Byte bytes[4] = {static_cast<Byte>(value), static_cast<Byte>(value >> 8), static_cast<Byte>(value >> 16),
                           static_cast<Byte>(value >> 24)};
    stream->WriteBuffer(bytes, 4);
}

uint32_t ReadLong(TStream* stream)
{
    Byte bytes[4];
    if (stream->Read(bytes, 4) != 4) throw EReadError(SCorruptStream);
    // The top byte is widened to unsigned first, since shifting a byte of 128 or more by 24 would
    // overflow int.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t{bytes[3]} << 24);
}

}  // namespace

Integer ZCompressBuffer(const Byte* Source, std::vector<Byte>& Dest, Integer Count)
{
    // Whether Dest comes in empty picks the starting size; its old content is overwritten. Empty
    // gives a roomy estimate in whole 256-byte units: for Count 1000, 1000 + 100 + 267 = 1367, cut
    // to 1280. Otherwise it starts at Count bytes and grows as needed.
    Dest.resize(Dest.empty() ? static_cast<size_t>((Count + Count / 10 + 267) & ~255) : static_cast<size_t>(Count));
    if (Dest.empty()) Dest.resize(256);
    z_stream z{};
    int rc = deflateInit(&z, 9);
    if (rc != Z_OK) RaiseZlib(rc, z);
    z.next_in = const_cast<Byte*>(Source);
    z.avail_in = static_cast<uInt>(Count);
    z.next_out = Dest.data();
    z.avail_out = static_cast<uInt>(Dest.size());
    while ((rc = deflate(&z, Z_FINISH)) == Z_OK || (rc == Z_BUF_ERROR && z.avail_out == 0)) {
        if (z.avail_out != 0) continue;
        Dest.resize(Dest.size() + 256);
        // resize may move the buffer, so the write position is worked out again; the old space was
        // full, so total_out is where the new 256 bytes begin.
        z.next_out = Dest.data() + z.total_out;
        z.avail_out = 256;
    }
    // The zlib state is freed before raising, and Dest is emptied so that no partial output is
    // left in it.
    if (rc != Z_STREAM_END) {
        deflateEnd(&z);
        Dest.clear();
        RaiseZlib(rc, z);
    }
    Dest.resize(z.total_out);
    deflateEnd(&z);
    return static_cast<Integer>(Dest.size());
}

Integer ZDecompressBuffer(const Byte* Source, std::vector<Byte>& Dest, Integer Count)
{
    // Count rounded up to a multiple of 256, and at least 256: 1000 gives 1024. It is also the
    // amount added each time the output fills up.
    const size_t step = std::max<size_t>(256, (static_cast<size_t>(Count) + 255) & ~size_t{255});
    Dest.resize(Dest.empty() ? step : static_cast<size_t>(std::max(Count, 1)));
    z_stream z{};
    int rc = inflateInit(&z);
    if (rc != Z_OK) RaiseZlib(rc, z);
    z.next_in = const_cast<Byte*>(Source);
    z.avail_in = static_cast<uInt>(Count);
    z.next_out = Dest.data();
    z.avail_out = static_cast<uInt>(Dest.size());
    while ((rc = inflate(&z, Z_NO_FLUSH)) == Z_OK || (rc == Z_BUF_ERROR && z.avail_out == 0)) {
        if (z.avail_out != 0) {
            // Room is left but no input, so another call could not get further. rc is still Z_OK
            // here, and the check after the loop reports it as a data error.
            if (z.avail_in == 0) break;  // the input ended before the stream did
            continue;
        }
        Dest.resize(Dest.size() + step);
        z.next_out = Dest.data() + z.total_out;
        z.avail_out = static_cast<uInt>(step);
    }
    if (rc != Z_STREAM_END) {
        inflateEnd(&z);
        Dest.clear();
        if (rc == Z_OK || rc == Z_BUF_ERROR) throw EStreamError(SZlibError, {AnsiString(zError(Z_DATA_ERROR))});
        RaiseZlib(rc, z);
    }
    Dest.resize(z.total_out);
    inflateEnd(&z);
    return static_cast<Integer>(Dest.size());
}

void CompressStream(TStream* Source, TStream* Dest, Int64 Count, Integer Method)
{
    const Int64 start = Dest->Position();
    // Holds the place of the total, which is known only after the last block, so Dest must allow
    // seeking back.
    WriteLong(Dest, 0);
    const Integer blockSize = Method == 0 ? BlockSize0 : BlockSize1;
    std::vector<Byte> input(static_cast<size_t>(blockSize));
    std::vector<Byte> packed(static_cast<size_t>(blockSize) + 4);
    uint32_t total = 0;
    Int64 done = 0;
    while (done < Count) {
        const Int64 got = Source->Read(input.data(), std::min<Int64>(blockSize, Count - done));
        // A source that ends before Count is no error; the blocks read so far form a complete
        // stream.
        if (got <= 0) break;
        done += got;
        Integer length;
        if (Method == 0) {
            length = LZRWCompress(input.data(), packed.data(), static_cast<Integer>(got));
        } else {
            // Emptied so that ZCompressBuffer starts from its roomy estimate. The Method 0 branch
            // writes straight into packed and needs it at full size.
            packed.clear();
            length = ZCompressBuffer(input.data(), packed, static_cast<Integer>(got));
        }
        WriteLong(Dest, static_cast<uint32_t>(length));
        Dest->WriteBuffer(packed.data(), length);
        // The total counts each block's 4-byte length but not itself: blocks of 100 and 50 bytes
        // give 104 + 54 = 158.
        total += static_cast<uint32_t>(length) + 4;
    }
    const Int64 end = Dest->Position();
    Dest->SetPosition(start);
    WriteLong(Dest, total);
    Dest->SetPosition(end);
}

void DecompressStream(TStream* Source, TStream* Dest, Integer Method)
{
    Int64 total = ReadLong(Source);
    std::vector<Byte> packed, output(Method == 0 ? static_cast<size_t>(MaxBlockInput) : 0);
    while (total > 0) {
        const uint32_t length = ReadLong(Source);
        // Checked before packed is sized from the stored length. A block must fit, with its length
        // field, in what is left of the total, so total never goes below zero; the sum is done in
        // 64 bits so that it cannot wrap.
        if (length > MaxStoredBlock || Int64{length} + 4 > total) throw EReadError(SCorruptStream);
        packed.resize(length);
        if (Source->Read(packed.data(), length) != length) throw EReadError(SCorruptStream);
        Integer produced;
        if (Method == 0) {
            produced = LZRWDecompress(packed.data(), output.data(), static_cast<Integer>(length), MaxBlockInput);
        } else {
            output.clear();
            try {
                produced = ZDecompressBuffer(packed.data(), output, static_cast<Integer>(length));
            } catch (const EStreamError& e) {
                // Turned into EReadError, the type the other checks on the stored data raise.
                throw EReadError(e.Message());
            }
        }
        Dest->WriteBuffer(output.data(), produced);
        total -= Int64{length} + 4;
    }
}
