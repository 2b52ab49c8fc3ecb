// Form descriptions of any shape must parse or raise EParserError; nothing else may escape.
#include "platform/classes/FormParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const AnsiString text(reinterpret_cast<const char*>(data), size);
    try {
        ParseFormDescription(text, "fuzz.txt");
    } catch (const EParserError&) {
    }
    return 0;
}
