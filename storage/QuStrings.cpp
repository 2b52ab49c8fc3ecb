/*
 * Text helpers for searching, splitting, replacing, changing case and hexadecimal coding.
 * Positions given to or returned by the search functions start at 1, and 0 means not found. Case
 * changes go through MapText, which uses Unicode mappings for longer UTF-8 characters and the
 * tables from CharTables for single bytes. It keeps the length of the text, and the searches that
 * ignore case rely on this to apply positions found in the upper-case copy to the original.
 */
#include "storage/QuStrings.h"

#include "storage/QuUnitVersioning.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"
#include "storage/QuErrors.h"

#include <algorithm>
#include <cctype>
#include <limits>

static const TUnitVersionRegistration unitVersion("QuStrings.cpp", "QU/source/common");

namespace {

// -1 for a character that is no hexadecimal digit.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The strict form of HexValue, used by HexToBytes; XorHexDecode uses HexValue itself and so raises
// nothing for a bad digit.
int HexDigit(char c)
{
    const int value = HexValue(c);
    if (value < 0) throw EConvertError("'" + AnsiString(1, c) + "' is not a valid hexadecimal digit");
    return value;
}

// Repeats the key over the text; the test for an empty key also prevents a modulo by zero.
unsigned char KeyByte(const AnsiString& Key, size_t I)
{
    return Key.empty() ? 0 : static_cast<unsigned char>(Key[I % Key.size()]);
}

}  // namespace

AnsiString AsciiUpperCase(const AnsiString& S)
{
    return UpperCase(S);
}

AnsiString TrimControls(const AnsiString& S)
{
    return Trim(S);
}

AnsiString BytesToHex(const void* Bytes, Integer Count)
{
    static const char digits[] = "0123456789ABCDEF";
    AnsiString result;
    const auto* p = static_cast<const unsigned char*>(Bytes);
    for (Integer i = 0; i < Count; ++i) {
        result += digits[p[i] >> 4];
        result += digits[p[i] & 15];
    }
    return result;
}

// Returns the number of bytes written, at most Count. Digits beyond that are not examined, and a
// bad digit raises after the bytes before it have been stored.
Integer HexToBytes(const AnsiString& Text, void* Buffer, Integer Count)
{
    // An odd number of digits is taken as lacking a leading zero: "ABC" gives 0A BC.
    const AnsiString text = Text.size() % 2 ? "0" + Text : Text;
    const Integer n = std::min<Integer>(Count, static_cast<Integer>(text.size() / 2));
    auto* p = static_cast<unsigned char*>(Buffer);
    for (Integer i = 0; i < n; ++i)
        p[i] = static_cast<unsigned char>(HexDigit(text[2 * i]) * 16 + HexDigit(text[2 * i + 1]));
    return std::max<Integer>(n, 0);
}

// Runs of delimiters count as one, and those at the start are skipped. Word 2 of "a, b" with the
// delimiters ", " starts at 4; a missing word, or N below 1, gives 0.
Integer WordStart(Integer N, const AnsiString& S, const AnsiString& Delimiters)
{
    size_t pos = 0;
    for (Integer word = 1;; ++word) {
        pos = S.find_first_not_of(Delimiters, pos);
        if (pos == AnsiString::npos) return 0;
        if (word == N) return Integer(pos) + 1;
        pos = S.find_first_of(Delimiters, pos);
    }
}

AnsiString ExtractWordN(Integer N, const AnsiString& S, const AnsiString& Delimiters)
{
    const Integer start = WordStart(N, S, Delimiters);
    if (start == 0) return AnsiString();
    // The last word has no delimiter after it; the search then gives npos, which min turns into
    // the end of the text.
    const size_t end = std::min(S.find_first_of(Delimiters, size_t(start - 1)), S.size());
    return S.substr(size_t(start - 1), end - size_t(start - 1));
}

AnsiString LeftText(const AnsiString& S, Integer N) { return Copy(S, 1, N); }
AnsiString TextFrom(const AnsiString& S, Integer N) { return Copy(S, N, std::numeric_limits<Integer>::max()); }

AnsiString EnsurePrefix(const AnsiString& Prefix, const AnsiString& S)
{
    return S.starts_with(Prefix) ? S : Prefix + S;
}

AnsiString RemovePrefix(const AnsiString& Prefix, const AnsiString& S)
{
    return S.starts_with(Prefix) ? S.substr(Prefix.size()) : S;
}

AnsiString EnsureSuffix(const AnsiString& Suffix, const AnsiString& S)
{
    return S.ends_with(Suffix) ? S : S + Suffix;
}

namespace {

TQuCharTables BuildCharTables()
{
    TQuCharTables tables{};
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        // The tables are indexed by code page byte, but the character's class and case come from
        // its Unicode code.
        const char32_t code = AnsiToWide(AnsiString(1, byte))[0];
        // The byte of a character in the code page, or the byte itself when the page lacks it.
        const auto inPage = [&](char32_t other) {
            WideString wide;
            AppendUnicodeChar(wide, other);
            const AnsiString ansi = WideToAnsi(wide);
            // The way there and back must give the same character; otherwise the page has only a
            // substitute for it and the byte stays unchanged.
            return ansi.size() == 1 && AnsiToWide(ansi) == wide ? ansi[0] : byte;
        };
        Word type = 0;
        if (IsUnicodeUpper(code)) type |= C1_UPPER;
        if (IsUnicodeLower(code)) type |= C1_LOWER;
        if (IsUnicodeLetter(code)) type |= C1_ALPHA;
        if (IsUnicodeDigit(code)) type |= C1_DIGIT;
        if ((code >= 9 && code <= 13) || code == 0x20 || code == 0xA0) type |= C1_SPACE;
        if (code == 9 || code == 0x20 || code == 0xA0) type |= C1_BLANK;
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) type |= C1_CNTRL;
        // The bound keeps the locale from adding digits above ASCII.
        if (std::isxdigit(b) && b < 0x80) type |= C1_XDIGIT;
        // Punctuation is whatever none of the classes above has claimed, so this must come after
        // them.
        if (!(type & (C1_ALPHA | C1_DIGIT | C1_SPACE | C1_CNTRL))) type |= C1_PUNCT;
        tables.Types[b] = type;
        tables.LowerCase[b] = inPage(UnicodeLowerCase(code));
        tables.UpperCase[b] = inPage(UnicodeUpperCase(code));
        // Reads the two entries stored just above, so the order of these assignments matters.
        tables.ToggleCase[b] = (type & C1_UPPER)   ? tables.LowerCase[b]
                               : (type & C1_LOWER) ? tables.UpperCase[b]
                                                   : byte;
    }
    return tables;
}

// Each UTF-8 character through Map when its mapped form is as long; other bytes through Table.
AnsiString MapText(const AnsiString& S, char32_t (*Map)(char32_t), const char (&Table)[256])
{
    AnsiString result;
    result.reserve(S.size());
    for (size_t pos = 0; pos < S.size();) {
        const TUnicodeChar c = ReadUnicodeChar(S, pos);
        // Single bytes and bytes that form no valid character go through the table one at a time,
        // so damaged text still passes through at its full length.
        if (!c.Valid || c.Length == 1) {
            result += Table[static_cast<unsigned char>(S[pos])];
            pos += 1;
            continue;
        }
        AnsiString mapped;
        AppendUnicodeChar(mapped, Map(c.Code));
        // A character whose other case needs a different number of bytes stays as it is, which
        // keeps each position valid in both texts.
        result += mapped.size() == c.Length ? mapped : S.substr(pos, c.Length);
        pos += c.Length;
    }
    return result;
}

char32_t ToggleUnicodeCase(char32_t Code)
{
    if (IsUnicodeUpper(Code)) return UnicodeLowerCase(Code);
    if (IsUnicodeLower(Code)) return UnicodeUpperCase(Code);
    return Code;
}

}  // namespace

const TQuCharTables& CharTables()
{
    static const TQuCharTables tables = BuildCharTables();
    return tables;
}

AnsiString UpperText(const AnsiString& S) { return MapText(S, UnicodeUpperCase, CharTables().UpperCase); }
AnsiString LowerText(const AnsiString& S) { return MapText(S, UnicodeLowerCase, CharTables().LowerCase); }
AnsiString ToggleText(const AnsiString& S) { return MapText(S, ToggleUnicodeCase, CharTables().ToggleCase); }
bool IsDigitChar(char C) { return CharTables().Types[static_cast<unsigned char>(C)] & C1_DIGIT; }
Integer PosText(const AnsiString& Sub, const AnsiString& S) { return FindTextFrom(Sub, S, 1); }

Integer FindTextFrom(const AnsiString& Sub, const AnsiString& S, Integer Start)
{
    if (Sub.empty() || S.empty() || Start < 1 || Start > Integer(S.size())) return 0;
    // The hit in the upper-case copy is also the position in S, because UpperText keeps the
    // length.
    const size_t hit = UpperText(S).find(UpperText(Sub), size_t(Start - 1));
    return hit == AnsiString::npos ? 0 : Integer(hit) + 1;
}

Integer FindCharFrom(const AnsiString& S, char Ch, Integer Start)
{
    if (Start < 1 || Start > Integer(S.size())) return 0;
    const size_t hit = S.find(Ch, size_t(Start - 1));
    return hit == AnsiString::npos ? 0 : Integer(hit) + 1;
}

AnsiString CutAtNul(const AnsiString& S) { return S.substr(0, S.find('\0')); }

// An empty piece at the very end is not added even with KeepEmpty: "a,,b," gives "a", "" and "b".
// An empty separator gives the whole text as one item.
void SplitText(const AnsiString& S, const AnsiString& Separator, TStrings* List, bool KeepEmpty)
{
    List->BeginUpdate();
    try {
        List->Clear();
        size_t pos = 0;
        for (size_t hit; !Separator.empty() && (hit = S.find(Separator, pos)) != AnsiString::npos;
             pos = hit + Separator.size())
            if (KeepEmpty || hit > pos) List->Add(S.substr(pos, hit - pos));
        if (pos < S.size()) List->Add(S.substr(pos));
    } catch (...) {
        // Pairs with BeginUpdate on the failing path too, so the list is not left in its updating
        // state.
        List->EndUpdate();
        throw;
    }
    List->EndUpdate();
}

AnsiString ReplaceText(const AnsiString& S, const AnsiString& Search, const AnsiString& Replacement, Integer Flags)
{
    // An empty search text would match everywhere without advancing; it is accepted only for an
    // empty S, which then becomes the replacement.
    if (Search.empty()) {
        if (!S.empty()) throw EQuStringError("Search string cannot be blank");
        return Replacement;
    }
    const bool ignoreCase = Flags & rfIgnoreCaseFlag;
    // Matches are found in these copies but the text kept is cut from S, so its case survives.
    const AnsiString text = ignoreCase ? UpperText(S) : S, search = ignoreCase ? UpperText(Search) : Search;
    AnsiString result;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(search, pos)) != AnsiString::npos;) {
        result += S.substr(pos, hit - pos) + Replacement;
        // Goes on behind the match, so matches do not overlap and the replacement is not searched:
        // "aa" to "b" turns "aaa" into "ba".
        pos = hit + search.size();
        if (!(Flags & rfReplaceAllFlag)) break;
    }
    return result + S.substr(pos);
}

bool IsHexDigitChar(char C) { return CharTables().Types[static_cast<unsigned char>(C)] & C1_XDIGIT; }

// Set must hold 256 bits, that is eight Cardinals, as any byte value may be asked for.
bool CharInCharSet(char C, const Cardinal* Set) { return TestBitInArray(Set, static_cast<unsigned char>(C)); }
// Bit 37 is bit 5 of word 1. N is not checked against the array, so the caller must provide enough
// words.
void SetBitInArray(Cardinal* Words, Integer N) { Words[N / 32] |= Cardinal(1) << (N % 32); }
bool TestBitInArray(const Cardinal* Words, Integer N) { return (Words[N / 32] >> (N % 32)) & 1; }

AnsiString Utf8TextToAnsi(const AnsiString& S) { return Utf8ToAnsi(S); }

// Offsets start at 0 here, unlike the positions of the search functions. Target keeps its length:
// n characters are replaced by n others.
void CopyCharsInto(const AnsiString& Source, Integer Offset, AnsiString& Target, Integer TargetOffset, Integer Count)
{
    if (Offset < 0 || TargetOffset < 0 || Count <= 0) return;
    // The count is cut to what both texts have left; the inner min calls keep the unsigned
    // subtractions from wrapping.
    const size_t n = std::min({size_t(Count), Source.size() - std::min(Source.size(), size_t(Offset)),
                               Target.size() - std::min(Target.size(), size_t(TargetOffset))});
    Target.replace(size_t(TargetOffset), n, Source, size_t(Offset), n);
}

AnsiString ReplaceTextIgnoreCase(const AnsiString& S, const AnsiString& Search, const AnsiString& Replacement)
{
    // The test keeps ReplaceText from raising for an empty search text; S comes back unchanged.
    return Search.empty() ? S : ReplaceText(S, Search, Replacement, rfReplaceAllFlag | rfIgnoreCaseFlag);
}

// N is the index of the last byte, not a count: 0 gives one byte, so Buffer must hold N + 1. The
// upper limit keeps N + 1 within an Integer. Zero bytes are kept.
AnsiString BufferToText(const void* Buffer, Integer N)
{
    if (N < 0 || N > 2147483646) return AnsiString();
    return AnsiString(static_cast<const char*>(Buffer), static_cast<size_t>(N) + 1);
}

// Each byte is combined with the key byte at its position and written as two digits: key "A"
// (0x41) and text "B" (0x42) give "03".
AnsiString XorHexEncode(const AnsiString& Key, const AnsiString& Text)
{
    static const char digits[] = "0123456789abcdef";
    AnsiString result;
    for (size_t i = 0; i < Text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(Text[i]) ^ KeyByte(Key, i);
        result += digits[b >> 4];
        result += digits[b & 15];
    }
    return result;
}

// Undoes XorHexEncode with the same key, since a second XOR restores the byte: "03" with key "A"
// gives "B" again. A last lone digit is ignored.
AnsiString XorHexDecode(const AnsiString& Key, const AnsiString& Hex)
{
    AnsiString result;
    for (size_t i = 0; i + 1 < Hex.size(); i += 2) {
        // A bad high digit counts as 0, while a bad low digit turns the whole byte into 32 before
        // the key is applied.
        const int high = std::max(HexValue(Hex[i]), 0), low = HexValue(Hex[i + 1]);
        const unsigned char b = low < 0 ? 32 : static_cast<unsigned char>(high * 16 + low);
        result += static_cast<char>(b ^ KeyByte(Key, i / 2));
    }
    return result;
}
