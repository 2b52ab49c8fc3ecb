// UTF-8 and UTF-7 conversion of arbitrary bytes: well-formed results convert back to the same text.
#include "controls/foundation/ZvUnicode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Decodes the input as strict and lenient UTF-8 and as UTF-7, folds the UTF-7 text to upper case,
// and aborts when a round trip or the folded length differs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AnsiString bytes(reinterpret_cast<const char*>(data), size);
    WideString strict, lenient;
    const Byte result = UTF8ToWide(bytes, strict, false, false);
    UTF8ToWide(bytes, lenient, true, false);
    if (result == cvOK) {
        AnsiString back;
        if (WideToUTF8(strict, back, false, false) != cvOK || back != bytes) std::abort();
    }
    WideString utf7;
    UTF7ToWide(bytes, false, utf7);
    AnsiString encoded;
    WideToUTF7(utf7, size % 2 == 0, false, encoded);
    WideString decoded;
    UTF7ToWide(encoded, false, decoded);
    // The reference is the first decoding, not the input, so even malformed UTF-7 yields a text
    // that must survive encoding.
    if (decoded != utf7) std::abort();
    WideString upper;
    WideUpperFold(utf7, upper);
    if (upper.size() != utf7.size()) std::abort();
    return 0;
}
