#pragma once
// Characters of UTF-8 and UTF-16 text and their case, for the string and file-name routines.

#include "platform/rtl/Types.h"

#include <string_view>

inline constexpr char32_t ReplacementChar = 0xFFFD;
// The byte-order mark that may start a UTF-8 file.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// One character read from text: its code point and the code units it takes. An ill-formed part is
// not Valid; Length then covers that part only, so that reading goes on behind it.
struct TUnicodeChar {
    char32_t Code;
    size_t Length;
    bool Valid;
};

// The character at s[pos] of UTF-8 or UTF-16 text; pos must lie inside s.
TUnicodeChar ReadUnicodeChar(std::string_view s, size_t pos);
TUnicodeChar ReadUnicodeChar(std::u16string_view s, size_t pos);

// Appends a code point as UTF-8 or UTF-16; one that is no character becomes U+FFFD.
void AppendUnicodeChar(AnsiString& s, char32_t code);
void AppendUnicodeChar(WideString& s, char32_t code);

// Simple (one character to one character) case mapping of the whole Unicode range.
char32_t UnicodeUpperCase(char32_t code);
char32_t UnicodeLowerCase(char32_t code);
// Character classes of the same case mapping: letters, decimal digits, upper-case and lower-case letters.
bool IsUnicodeLetter(char32_t code);
bool IsUnicodeDigit(char32_t code);
bool IsUnicodeUpper(char32_t code);
bool IsUnicodeLower(char32_t code);
// A key under which the upper-case and lower-case forms of a letter are equal (also "ς" and "σ").
char32_t UnicodeFoldCase(char32_t code);

// The character at s[pos] of UTF-8 text with UnicodeFoldCase applied, for comparing without case. A byte
// that is not UTF-8 gets a code of its own above U+10FFFF, so that it equals only the same byte.
TUnicodeChar ReadFoldedChar(std::string_view s, size_t pos);
