/*
 * Reads and writes single characters of UTF-8 and UTF-16 text, and maps or classifies their codes.
 * A reader needs a position inside the text and returns a Length of at least 1 even for ill-formed
 * input, so a loop that adds Length comes to an end. The writers do the reverse and put
 * ReplacementChar for codes that are no characters. Case mapping and classification share one
 * locale object made on first use, and ReadFoldedChar joins reading and mapping for comparison
 * without case.
 */
#include "platform/rtl/Unicode.h"

#include <locale.h>
#include <wctype.h>

namespace {

TUnicodeChar IllFormed(size_t length)
{
    return {ReplacementChar, length, false};
}

bool IsHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsCharacter(char32_t c)
{
    return c <= 0x10FFFF && !IsHighSurrogate(c) && !IsLowSurrogate(c);
}

// The C.UTF-8 character classes, made once and kept for the life of the process; the process locale stays
// untouched. Null when the system lacks the locale: then only ASCII letters change case.
locale_t UnicodeLocale()
{
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
        // Systems spell the locale name differently, so the second form is tried when the first
        // fails.
        return l ? l : newlocale(LC_CTYPE_MASK, "C.utf8", locale_t(0));
    }();
    return locale;
}

}  // namespace

TUnicodeChar ReadUnicodeChar(std::string_view s, size_t pos)
{
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) return {lead, 1, true};
    // The well-formed sequences: the lead byte fixes the count of trailing bytes and the range of the first.
    int trailing;
    char32_t code;
    // Only the first trailing byte can have a narrower range than 0x80..0xBF; the loop restores
    // the full range after it.
    unsigned char low = 0x80, high = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they are rejected as lead bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return IllFormed(1);
    }
    size_t length = 1;
    for (int i = 0; i < trailing; ++i, ++length) {
        if (pos + length >= s.size()) return IllFormed(length);
        const auto byte = static_cast<unsigned char>(s[pos + length]);
        // The offending byte is left out of the length, so it is read next as a possible lead. E2
        // 82 41 gives an ill-formed part of length 2, then "A".
        if (byte < low || byte > high) return IllFormed(length);
        // Each trailing byte adds six bits. For E2 82 AC code goes from 0x2 to 0x82 to 0x20AC, the
        // euro sign.
        code = (code << 6) | (byte & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {code, length, true};
}

TUnicodeChar ReadUnicodeChar(std::u16string_view s, size_t pos)
{
    const char32_t unit = s[pos];
    if (IsLowSurrogate(unit)) return IllFormed(1);
    if (!IsHighSurrogate(unit)) return {unit, 1, true};
    // Takes only the lone high surrogate, so the unit after it is still read on its own.
    if (pos + 1 >= s.size() || !IsLowSurrogate(s[pos + 1])) return IllFormed(1);
    // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return {0x10000 + ((unit - 0xD800) << 10) + (s[pos + 1] - 0xDC00), 2, true};
}

void AppendUnicodeChar(AnsiString& s, char32_t code)
{
    // After this check the code is at most 0x10FFFF, which fits the four-byte form below.
    if (!IsCharacter(code)) code = ReplacementChar;
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else if (code < 0x800) {
        s += static_cast<char>(0xC0 | (code >> 6));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        s += static_cast<char>(0xE0 | (code >> 12));
        s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (code >> 18));
        s += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void AppendUnicodeChar(WideString& s, char32_t code)
{
    if (!IsCharacter(code)) code = ReplacementChar;
    if (code < 0x10000) {
        s += static_cast<char16_t>(code);
    } else {
        // Leaves at most 20 bits to split in two: 0x1F600 becomes 0xF600, which gives D83D and
        // DE00.
        code -= 0x10000;
        s += static_cast<char16_t>(0xD800 + (code >> 10));
        s += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
}

char32_t UnicodeUpperCase(char32_t code)
{
    if (locale_t l = UnicodeLocale()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), l));
    return code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code;
}

char32_t UnicodeLowerCase(char32_t code)
{
    if (locale_t l = UnicodeLocale()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(code), l));
    return code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code;
}

bool IsUnicodeLetter(char32_t code)
{
    if (locale_t l = UnicodeLocale()) return iswalpha_l(static_cast<wint_t>(code), l) != 0;
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
}

bool IsUnicodeDigit(char32_t code)
{
    if (locale_t l = UnicodeLocale()) return iswdigit_l(static_cast<wint_t>(code), l) != 0;
    return code >= '0' && code <= '9';
}

bool IsUnicodeUpper(char32_t code)
{
    if (locale_t l = UnicodeLocale()) return iswupper_l(static_cast<wint_t>(code), l) != 0;
    return code >= 'A' && code <= 'Z';
}

bool IsUnicodeLower(char32_t code)
{
    if (locale_t l = UnicodeLocale()) return iswlower_l(static_cast<wint_t>(code), l) != 0;
    return code >= 'a' && code <= 'z';
}

char32_t UnicodeFoldCase(char32_t code)
{
    // Going through upper case joins lower-case letters that share a capital: both forms of the
    // small Greek sigma become the capital, then the same small letter.
    return UnicodeLowerCase(UnicodeUpperCase(code));
}

TUnicodeChar ReadFoldedChar(std::string_view s, size_t pos)
{
    TUnicodeChar c = ReadUnicodeChar(s, pos);
    // Codes from 0x110000 up lie beyond Unicode, so an ill-formed part never equals a real
    // character, not even a genuine U+FFFD. A stray 0xFF becomes 0x1100FF and matches another
    // stray 0xFF.
    c.Code = c.Valid ? UnicodeFoldCase(c.Code) : 0x110000 + static_cast<unsigned char>(s[pos]);
    return c;
}
