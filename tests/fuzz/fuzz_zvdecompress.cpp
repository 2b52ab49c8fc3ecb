// Expanding compressed blocks and block streams from arbitrary bytes: errors raise, nothing overruns; and
// compressing the bytes gives a block that expands to them.
#include "controls/foundation/ZvCompress.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const Integer method = data[0] & 1;
    try {
        TStringStream in(AnsiString(reinterpret_cast<const char*>(data + 1), size - 1)), out;
        DecompressStream(&in, &out, method);
    } catch (const EStreamError&) {
    }
    // The same bytes as one block, into a buffer of a size the first byte picks.
    std::vector<Byte> dest(data[0]);
    try {
        LZRWDecompress(data + 1, dest.data(), static_cast<Integer>(std::min<size_t>(size - 1, 65536)),
                       static_cast<Integer>(dest.size()));
    } catch (const EReadError&) {
    }
    // Any block of bytes compresses into Count + 4 bytes and expands to itself.
    const Integer count = static_cast<Integer>(std::min<size_t>(size, 65535));
    std::vector<Byte> packed(static_cast<size_t>(count) + 4), back(static_cast<size_t>(count));
    const Integer n = LZRWCompress(data, packed.data(), count);
    if (n > count + 1 || LZRWDecompress(packed.data(), back.data(), n, count) != count ||
        !std::equal(back.begin(), back.end(), data))
        std::abort();
    return 0;
}
