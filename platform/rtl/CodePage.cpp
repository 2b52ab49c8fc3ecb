/*
 * Converts between Windows-1252 bytes and UTF-16, and handles UTF-8 by passing through UTF-16.
 * Both directions share the HighControls table: CharOfByte indexes it by byte, ByteOfChar searches
 * it for the character and turns the position back into a byte.
 */
#include "platform/rtl/CodePage.h"

#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// The characters of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> HighControls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

char16_t CharOfByte(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? HighControls[byte - 0x80] : byte;
}

char ByteOfChar(char32_t code)
{
    // Codes 0x80 to 0x9F are left to the table, where 0x81 finds itself but 0x80 is missing and
    // becomes '?'.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    const auto found = std::find(HighControls.begin(), HighControls.end(), code);
    if (found == HighControls.end()) return '?';
    // 0x20AC stands at index 0 and gives 0x80; 0x0160 at index 10 gives 0x8A.
    return static_cast<char>(0x80 + (found - HighControls.begin()));
}

}  // namespace

WideString AnsiToWide(const AnsiString& ansi)
{
    WideString result;
    result.reserve(ansi.size());
    std::transform(ansi.begin(), ansi.end(), std::back_inserter(result),
                   [](char c) { return CharOfByte(static_cast<unsigned char>(c)); });
    return result;
}

AnsiString WideToAnsi(const WideString& s)
{
    AnsiString result;
    result.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        const TUnicodeChar c = ReadUnicodeChar(s, pos);
        // One byte per character read, not per UTF-16 unit; malformed input gives '?' too.
        result += c.Valid ? ByteOfChar(c.Code) : '?';
        pos += c.Length;
    }
    return result;
}

AnsiString AnsiToUtf8(const AnsiString& ansi)
{
    return UTF8Encode(AnsiToWide(ansi));
}
AnsiString Utf8ToAnsi(const AnsiString& utf8)
{
    return WideToAnsi(UTF8Decode(utf8));
}
