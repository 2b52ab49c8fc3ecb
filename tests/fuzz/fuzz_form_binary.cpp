// Binary component streams of any shape parse to a tree or raise EParserError, and nothing else.
#include "platform/classes/FormParser.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<Byte> stream(data, data + size);
    try {
        ParseBinaryFormDescription(stream, "fuzz.bin");
    } catch (const EParserError&) {
    }
    return 0;
}
