// Macro expansion with arbitrary delimiters and text ends; joined paths are already normal.

#include "storage/QxAppStorage.h"
#include "storage/QxTranslateString.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Without a line break the head stays empty, so both delimiters are empty and the whole input
    // is the body.
    const size_t split = text.find('\n');
    const std::string_view head = split == text.npos ? std::string_view() : text.substr(0, split);
    const std::string_view body = split == text.npos ? text : text.substr(split + 1);

    TQxTranslateString translator(nullptr);
    // An odd length gives the right delimiter the extra byte: "abc" splits into "a" and "bc".
    const size_t half = head.size() / 2;
    translator.LeftDelimiter = AnsiString(head.substr(0, half));
    translator.RightDelimiter = AnsiString(head.substr(half));
    (void)translator.ExpandMacros(AnsiString(body));

    std::vector<AnsiString> parts;
    size_t start = 0;
    for (size_t comma; (comma = body.find(',', start)) != body.npos; start = comma + 1)
        parts.emplace_back(body.substr(start, comma - start));
    // The piece after the last comma is added even when empty, so parts holds at least one entry;
    // "a,,b" gives three.
    parts.emplace_back(body.substr(start));
    const AnsiString joined = TQxCustomAppStorage::JoinPaths(parts);
    // Joining must be idempotent: a joined path passed as the only part comes back unchanged.
    if (TQxCustomAppStorage::JoinPaths({joined}) != joined) std::abort();
    return 0;
}
