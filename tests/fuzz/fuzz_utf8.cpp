// UTF-8 decoding, case mapping, replacing and file-mask matching on arbitrary bytes.
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AnsiString bytes(reinterpret_cast<const char*>(data), size);

    // Decoding gives well-formed text: encoding it again and decoding gives the same characters.
    const WideString wide = UTF8Decode(bytes);
    const AnsiString utf8 = UTF8Encode(wide);
    if (UTF8Decode(utf8) != wide || UTF8Encode(UTF8Decode(utf8)) != utf8) std::abort();

    AnsiUpperCase(bytes);
    WideLowerCase(wide);
    if (AnsiCompareText(bytes, bytes) != 0) std::abort();

    // The first byte picks the length of the pattern, taken from the rest.
    if (size > 1) {
        const AnsiString pattern = bytes.substr(1, data[0] % 8);
        StringReplace(bytes, pattern, "<>", {rfReplaceAll, rfIgnoreCase});
        if (!MatchesMask(bytes, "*")) std::abort();
        MatchesMask(bytes.substr(1 + pattern.size()), pattern);
    }
    return 0;
}
