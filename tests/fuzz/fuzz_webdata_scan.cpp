// Page scans on arbitrary bytes with arbitrary markers, image type and base address.
#include "net/WebScan.h"
#include "platform/rtl/Unicode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void RequireUtf8(const AnsiString& text)
{
    for (size_t pos = 0; pos < text.size();) {
        const TUnicodeChar c = ReadUnicodeChar(text, pos);
        if (!c.Valid) std::abort();
        pos += c.Length;
    }
}

// The next piece of the input up to a NUL byte (or its end).
AnsiString Take(const AnsiString& bytes, size_t& pos)
{
    const size_t end = std::min(bytes.find('\0', pos), bytes.size());
    AnsiString piece = bytes.substr(pos, end - pos);
    pos = std::min(end + 1, bytes.size());
    return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const AnsiString bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto type = static_cast<TImageType>(data[0] % 4);
    size_t pos = 0;
    const AnsiString first = Take(bytes, pos), from = Take(bytes, pos), to = Take(bytes, pos);
    const AnsiString base = PageText(Take(bytes, pos)), linkType = Take(bytes, pos);
    const AnsiString text = PageText(bytes.substr(pos));
    RequireUtf8(text);

    AnsiString result;
    if (ScanMarkers(text, first, from, to, result)) RequireUtf8(result);
    for (const AnsiString& image : ScanImages(text, base, type)) RequireUtf8(image);
    for (const AnsiString& link : ScanHyperLinks(text, base, linkType)) RequireUtf8(link);
    return 0;
}
