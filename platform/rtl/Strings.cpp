/*
 * Implements 1-based editing, trimming, case conversion, comparison, replacing and quoting of
 * strings. Helpers in the unnamed namespace do most of the work on 0-based offsets; the public
 * functions choose the instance for bytes or UTF-16 units. Case handling comes in two kinds: one
 * looks at single bytes and touches only ASCII letters, the other decodes characters with
 * ReadUnicodeChar or ReadFoldedChar and moves on by the Length they return. Replacing runs through
 * FindFrom, whose match length, not the pattern's, decides where the search goes on.
 */
#include "platform/rtl/Strings.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Unicode.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

template <class S>
S CopyOf(const S& s, Integer index, Integer count)
{
    const auto length = static_cast<Int64>(s.size());
    // Widening to Int64 first keeps index - 1 from overflowing at the smallest Integer. The clamp
    // keeps start within the text, since substr throws for a start past the end. For "hello",
    // index 4 and count 10, start is 3 and the count is cut to 2, giving "lo".
    const Int64 start = std::clamp<Int64>(Int64{index} - 1, 0, length);
    return s.substr(start, std::clamp<Int64>(count, 0, length - start));
}

template <class S>
Integer PosOf(const S& sub, const S& s)
{
    // find would report an empty sub at offset 0, which would come out as position 1.
    if (sub.empty()) return 0;
    const auto found = s.find(sub);
    return found == S::npos ? 0 : static_cast<Integer>(found) + 1;
}

template <class S>
void DeleteFrom(S& s, Integer index, Integer count)
{
    // erase throws for a start past the end, and a negative count would turn into a huge unsigned
    // one and remove the whole tail. A count that is merely too large is cut by erase itself.
    if (index < 1 || index > static_cast<Integer>(s.size()) || count <= 0) return;
    s.erase(index - 1, count);
}

template <class S>
void InsertInto(const S& sub, S& s, Integer index)
{
    // For "abc", index 0 gives offset 0 and index 9 gives offset 3, which appends.
    s.insert(std::clamp<Int64>(Int64{index} - 1, 0, static_cast<Int64>(s.size())), sub);
}

bool IsTrimmed(char c)
{
    // The cast matters where char is signed: bytes of UTF-8 letters (0x80 and up) would be
    // negative there and be trimmed as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

size_t FirstKept(const AnsiString& s)
{
    return std::find_if_not(s.begin(), s.end(), IsTrimmed) - s.begin();
}

size_t EndOfKept(const AnsiString& s, size_t first)
{
    // The bound first stops the scan in text made only of blanks. For two blanks first is 2 and
    // end stays 2, so Trim takes a length of 0 instead of one below zero.
    size_t end = s.size();
    while (end > first && IsTrimmed(s[end - 1])) --end;
    return end;
}

// Maps each character of UTF-8 or UTF-16 text; an ill-formed part stays as it is.
template <char32_t (*Map)(char32_t), class S>
S MapChars(const S& s)
{
    S result;
    // Only a first guess at the size: a mapped character may need more or fewer bytes than the
    // source.
    result.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        const TUnicodeChar c = ReadUnicodeChar(s, pos);
        if (c.Valid)
            AppendUnicodeChar(result, Map(c.Code));
        else
            result.append(s, pos, c.Length);
        pos += c.Length;
    }
    return result;
}

// UTF-8 to UTF-16 or back; an ill-formed part becomes U+FFFD.
template <class To, class From>
To Transcode(const From& s)
{
    To result;
    result.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        const TUnicodeChar c = ReadUnicodeChar(s, pos);
        // Needs no check of Valid, because an ill-formed part already carries U+FFFD as its Code.
        AppendUnicodeChar(result, c.Code);
        pos += c.Length;
    }
    return result;
}

char AsciiUpper(char c)
{
    // Bytes of multi-byte UTF-8 characters lie outside 'a'..'z', so they pass unchanged.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

template <char (*Map)(char)>
AnsiString MapAscii(AnsiString s)
{
    std::transform(s.begin(), s.end(), s.begin(), Map);
    return s;
}

Integer Sign(Integer difference)
{
    return (difference > 0) - (difference < 0);
}

// The length of the part of s at pos that equals pattern without case, if it does.
std::optional<size_t> FoldedMatchAt(const AnsiString& s, size_t pos, const AnsiString& pattern)
{
    // Offsets in s and pattern advance separately, since characters that fold alike can differ in
    // byte length: long s (U+017F) takes two bytes, "s" one. The result is therefore the length in
    // s.
    size_t at = pos;
    for (size_t p = 0; p < pattern.size();) {
        if (at >= s.size()) return std::nullopt;
        const TUnicodeChar text = ReadFoldedChar(s, at), wanted = ReadFoldedChar(pattern, p);
        if (text.Code != wanted.Code) return std::nullopt;
        at += text.Length;
        p += wanted.Length;
    }
    return at - pos;
}

struct TMatch {
    size_t Pos;
    size_t Length;
};

std::optional<TMatch> FindFrom(const AnsiString& s, const AnsiString& pattern, size_t from, bool ignoreCase)
{
    if (!ignoreCase) {
        const size_t found = s.find(pattern, from);
        if (found == AnsiString::npos) return std::nullopt;
        return TMatch{found, pattern.size()};
    }
    // Steps by whole characters, so a match cannot start inside a well-formed one.
    for (size_t pos = from; pos < s.size(); pos += ReadUnicodeChar(s, pos).Length)
        if (auto length = FoldedMatchAt(s, pos, pattern)) return TMatch{pos, *length};
    return std::nullopt;
}

// Reads a quoted text in [p, end) that starts with quote; returns where reading stopped.
const char* ExtractQuoted(const char* p, const char* end, char quote, AnsiString& text)
{
    text.clear();
    if (p == end || *p != quote) return p;
    for (++p; p != end; ++p) {
        if (*p == quote) {
            // Testing for the end first keeps p[1] inside the range. In 'it''s' the second quote
            // is followed by another, so one is kept and reading goes on; the last has none after
            // it and ends the text.
            if (p + 1 == end || p[1] != quote) return p + 1;
            ++p;  // a doubled quote stands for one
        }
        text += *p;
    }
    // Without a closing quote the text read so far is kept.
    return p;
}

}  // namespace

// The tag stays vtWideString although the text is held as UTF-8 in VString.
TVarRec::TVarRec(const WideString& v) : VType(vtWideString), VString(UTF8Encode(v)) {}

AnsiString UTF8Encode(const WideString& s)
{
    return Transcode<AnsiString>(s);
}
WideString UTF8Decode(const AnsiString& s)
{
    return Transcode<WideString>(s);
}

AnsiString Copy(const AnsiString& s, Integer index, Integer count)
{
    return CopyOf(s, index, count);
}
WideString Copy(const WideString& s, Integer index, Integer count)
{
    return CopyOf(s, index, count);
}
Integer Pos(const AnsiString& sub, const AnsiString& s)
{
    return PosOf(sub, s);
}
Integer Pos(const WideString& sub, const WideString& s)
{
    return PosOf(sub, s);
}
void Delete(AnsiString& s, Integer index, Integer count)
{
    DeleteFrom(s, index, count);
}
void Delete(WideString& s, Integer index, Integer count)
{
    DeleteFrom(s, index, count);
}
void Insert(const AnsiString& sub, AnsiString& s, Integer index)
{
    InsertInto(sub, s, index);
}
void Insert(const WideString& sub, WideString& s, Integer index)
{
    InsertInto(sub, s, index);
}

AnsiString Trim(const AnsiString& s)
{
    const size_t first = FirstKept(s);
    return s.substr(first, EndOfKept(s, first) - first);
}

AnsiString TrimLeft(const AnsiString& s)
{
    return s.substr(FirstKept(s));
}
AnsiString TrimRight(const AnsiString& s)
{
    return s.substr(0, EndOfKept(s, 0));
}

AnsiString UpperCase(const AnsiString& s)
{
    return MapAscii<AsciiUpper>(s);
}
AnsiString LowerCase(const AnsiString& s)
{
    return MapAscii<AsciiLower>(s);
}
AnsiString AnsiUpperCase(const AnsiString& s)
{
    return MapChars<UnicodeUpperCase>(s);
}
AnsiString AnsiLowerCase(const AnsiString& s)
{
    return MapChars<UnicodeLowerCase>(s);
}
WideString WideUpperCase(const WideString& s)
{
    return MapChars<UnicodeUpperCase>(s);
}
WideString WideLowerCase(const WideString& s)
{
    return MapChars<UnicodeLowerCase>(s);
}

Integer CompareStr(const AnsiString& s1, const AnsiString& s2)
{
    // compare orders chars as unsigned bytes, so non-ASCII text sorts after ASCII.
    return Sign(s1.compare(s2));
}

Integer CompareText(const AnsiString& s1, const AnsiString& s2)
{
    const size_t common = std::min(s1.size(), s2.size());
    for (size_t i = 0; i < common; ++i) {
        // Letters compare as upper case, so '_' (0x5F) sorts after "a" (taken as 0x41).
        // AnsiCompareText folds to lower case and puts '_' before it.
        const auto c1 = static_cast<unsigned char>(AsciiUpper(s1[i]));
        const auto c2 = static_cast<unsigned char>(AsciiUpper(s2[i]));
        if (c1 != c2) return Sign(c1 - c2);
    }
    return Sign(static_cast<Integer>(s1.size()) - static_cast<Integer>(s2.size()));
}

bool SameText(const AnsiString& s1, const AnsiString& s2)
{
    return CompareText(s1, s2) == 0;
}

Integer AnsiCompareText(const AnsiString& s1, const AnsiString& s2)
{
    size_t p1 = 0, p2 = 0;
    while (p1 < s1.size() && p2 < s2.size()) {
        const TUnicodeChar c1 = ReadFoldedChar(s1, p1), c2 = ReadFoldedChar(s2, p2);
        if (c1.Code != c2.Code) return c1.Code < c2.Code ? -1 : 1;
        p1 += c1.Length;
        p2 += c2.Length;
    }
    // At least one text is used up here. If only s2 has characters left, this is 0 - 1, so the
    // shorter text comes first.
    return (p1 < s1.size()) - (p2 < s2.size());
}

bool AnsiSameText(const AnsiString& s1, const AnsiString& s2)
{
    return AnsiCompareText(s1, s2) == 0;
}

bool StartsText(std::string_view s, std::string_view prefix)
{
    // Must precede the loop, which indexes s by positions of prefix.
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiUpper(s[i]) != AsciiUpper(prefix[i])) return false;
    }
    return true;
}

bool AnsiStartsText(std::string_view s, std::string_view prefix)
{
    // No size check up front: a prefix with more bytes than s can still match, as folded
    // characters may differ in length.
    size_t i = 0;
    for (size_t j = 0; j < prefix.size();) {
        if (i >= s.size()) return false;
        const TUnicodeChar a = ReadFoldedChar(s, i), b = ReadFoldedChar(prefix, j);
        if (a.Code != b.Code) return false;
        i += a.Length;
        j += b.Length;
    }
    return true;
}

TReplaceFlags::TReplaceFlags(std::initializer_list<TReplaceFlag> flags)
{
    for (TReplaceFlag flag : flags) *this << flag;
}

TReplaceFlags& TReplaceFlags::operator<<(TReplaceFlag flag)
{
    bits_ |= Bit(flag);
    return *this;
}

AnsiString StringReplace(const AnsiString& s, const AnsiString& oldPattern, const AnsiString& newPattern,
                         TReplaceFlags flags)
{
    // An empty pattern would match with length 0, so from would never advance under rfReplaceAll.
    if (oldPattern.empty()) return s;
    AnsiString result;
    size_t from = 0;
    while (auto match = FindFrom(s, oldPattern, from, flags.Contains(rfIgnoreCase))) {
        result.append(s, from, match->Pos - from).append(newPattern);
        // The search goes on in s behind the match, so inserted text is not searched again.
        // Replacing "x" by "--" in "aXbx" with both flags appends "a--", then "b--", and from ends
        // at 4.
        from = match->Pos + match->Length;
        if (!flags.Contains(rfReplaceAll)) break;
    }
    // Adds the rest: all of s if nothing matched, nothing if from equals the size, which append
    // allows.
    return result.append(s, from);
}

AnsiString QuotedStr(const AnsiString& s)
{
    return AnsiQuotedStr(s, '\'');
}

AnsiString AnsiQuotedStr(const AnsiString& s, char quote)
{
    AnsiString result(1, quote);
    for (char c : s) {
        if (c == quote) result += quote;
        result += c;
    }
    return result += quote;
}

AnsiString AnsiExtractQuotedStr(const char*& p, char quote)
{
    AnsiString text;
    // A null p stays null and gives an empty text.
    if (p) p = ExtractQuoted(p, p + std::strlen(p), quote, text);
    return text;
}

AnsiString AnsiExtractQuotedStr(const AnsiString& s, char quote)
{
    AnsiString text;
    ExtractQuoted(s.data(), s.data() + s.size(), quote, text);
    return text;
}

AnsiString StringOfChar(char ch, Integer count)
{
    // A negative count would become a huge unsigned size, so it gives an empty string instead.
    return AnsiString(std::max(count, 0), ch);
}

bool IsDelimiter(const AnsiString& delimiters, const AnsiString& s, Integer index)
{
    return index >= 1 && index <= static_cast<Integer>(s.size()) && delimiters.find(s[index - 1]) != AnsiString::npos;
}

Integer LastDelimiter(const AnsiString& delimiters, const AnsiString& s)
{
    // Matches single bytes, so a multi-byte character in delimiters counts as several delimiters.
    const size_t found = s.find_last_of(delimiters);
    return found == AnsiString::npos ? 0 : static_cast<Integer>(found) + 1;
}
