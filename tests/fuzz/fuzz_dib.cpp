// DIB blocks from arbitrary bytes: a copy is either empty or a prefix of the block that its own header
// describes exactly, and a bitmap is made only from a block that copies.

#include "platform/graphics/Bitmap.h"
#include "video/Dib.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool condition)
{
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const Byte> block(data, size);
    const std::vector<Byte> copy = CopyDib(block);
    if (!copy.empty()) {
        Check(copy.size() <= size && std::memcmp(copy.data(), data, copy.size()) == 0);
        TBitmapInfoHeader header;
        std::memcpy(&header, copy.data(), sizeof header);
        Check(Int64(copy.size()) == DibHeaderSize(header) + DibImageSize(header));
        Check(CopyDib(reinterpret_cast<const TBitmapInfoHeader*>(copy.data()), nullptr) == copy);
    }
    std::unique_ptr<TBitmap> bitmap = DibToBitmap(block);
    Check(!bitmap || !copy.empty());
    return 0;
}
