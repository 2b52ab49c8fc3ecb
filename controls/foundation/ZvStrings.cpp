/*
 * Collects small, stateless string helpers: character tests, field splitting, trimming, searching,
 * hexadecimal parsing, and a keyed encoding with a printable form. Positions given or returned as
 * Integer are 1-based with 0 for "not found", so the code shifts by one around the 0-based string
 * calls. ArmourText makes printable text of arbitrary bytes, such as the output of EncodeWithKey.
 * Reading that back takes the reverse order: UnarmourText first, then DecodeWithKey with the same
 * key.
 */
#include "controls/foundation/ZvStrings.h"

#include "controls/foundation/ZvUnicode.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"

#include <algorithm>

namespace {

constexpr const char* SInvalidHexInteger = "''%s'' is not a valid integer value";

// Steps the key state from the encoded byte, which both directions have at hand; the cast to Word
// keeps the result modulo 65536. Changing either constant makes previously encoded text
// undecodable.
void Advance(Word& state, Byte encoded)
{
    state = static_cast<Word>((state + encoded) * 34383u + 98558u);
}

}  // namespace

bool IsWideAlpha(WideChar Ch)
{
    return IsUnicodeLetter(Ch);
}

bool IsWideAlphaNumeric(WideChar Ch)
{
    return IsUnicodeLetter(Ch) || IsUnicodeDigit(Ch);
}

bool IsWideUpper(WideChar Ch)
{
    return IsUnicodeUpper(Ch);
}

bool IsWideLower(WideChar Ch)
{
    return IsUnicodeLower(Ch);
}

// Skips Index delimiters, then takes the text up to the next one or the end. For "a;b;c" and Index
// 1, start becomes 2 and end is 3, giving "b". A negative Index skips nothing and acts like 0.
AnsiString ExtractField(const AnsiString& S, char Delimiter, Integer Index)
{
    size_t start = 0;
    for (Integer i = 0; i < Index; ++i) {
        const size_t next = S.find(Delimiter, start);
        if (next == AnsiString::npos) return AnsiString();
        start = next + 1;
    }
    const size_t end = S.find(Delimiter, start);
    return S.substr(start, end == AnsiString::npos ? AnsiString::npos : end - start);
}

Integer CountChar(const AnsiString& S, char Ch)
{
    return static_cast<Integer>(std::count(S.begin(), S.end(), Ch));
}

// Only spaces count as blank, so a tab makes this false; an empty string is blank.
bool IsBlank(const AnsiString& S)
{
    return S.find_first_not_of(' ') == AnsiString::npos;
}

AnsiString MakeCharString(Integer Count, char Ch)
{
    return AnsiString(Count > 0 ? static_cast<size_t>(Count) : 0, Ch);
}

AnsiString TrimString(const AnsiString& S)
{
    return Trim(S);
}

// Cuts Ch as well as what follows it: "a.b.c" with '.' gives "a.b". Without Ch the whole of S
// comes back.
AnsiString CutAtLastChar(const AnsiString& S, char Ch)
{
    const size_t at = S.rfind(Ch);
    return at == AnsiString::npos ? S : S.substr(0, at);
}

AnsiString AddBackslash(const AnsiString& S)
{
    // The blank test comes first because back() on an empty string is undefined. An empty S
    // therefore becomes a single backslash.
    if (!IsBlank(S) && S.back() == '\\') return S;
    return S + '\\';
}

AnsiString RemoveBackslash(const AnsiString& S)
{
    if (IsBlank(S) || S.back() != '\\') return S;
    return S.substr(0, S.size() - 1);
}

// XORs each byte with the high byte of the state. With key 256 the high byte is 1, so 'A' (0x41)
// becomes 0x40; the state then moves to (256 + 64) * 34383 + 98558 modulo 65536 = 25534, whose
// high byte 99 meets the next character. The output has the length of S and may hold zero bytes.
AnsiString EncodeWithKey(const AnsiString& S, Word Key)
{
    AnsiString out(S.size(), '\0');
    Word state = Key;
    for (size_t i = 0; i < S.size(); ++i) {
        const Byte encoded = static_cast<Byte>(static_cast<Byte>(S[i]) ^ (state >> 8));
        out[i] = static_cast<char>(encoded);
        Advance(state, encoded);
    }
    return out;
}

AnsiString DecodeWithKey(const AnsiString& S, Word Key)
{
    AnsiString out(S.size(), '\0');
    Word state = Key;
    for (size_t i = 0; i < S.size(); ++i) {
        const Byte encoded = static_cast<Byte>(S[i]);
        out[i] = static_cast<char>(encoded ^ (state >> 8));
        // Must use the byte as read, not the decoded one, to follow the same states as
        // EncodeWithKey.
        Advance(state, encoded);
    }
    return out;
}

// Splits three bytes into four 6-bit values and adds 48 to each. "A" is padded to "A  "
// (0x412020), which splits into 16, 18, 0, 32 and gives "1:@B0P". The prefix holds the unpadded
// length so that UnarmourText can drop the padding.
AnsiString ArmourText(const AnsiString& S)
{
    AnsiString padded = S;
    // Gives an empty text one full group too, so it becomes "0:8200" instead of a bare "0:".
    if (padded.empty()) padded = AnsiString("  \0", 3);  // two blanks and the terminator
    while (padded.size() % 3 != 0) padded += ' ';
    AnsiString out = std::to_string(S.size()) + ':';
    for (size_t i = 0; i < padded.size(); i += 3) {
        const uint32_t v = (static_cast<Byte>(padded[i]) << 16) | (static_cast<Byte>(padded[i + 1]) << 8) |
                           static_cast<Byte>(padded[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out += static_cast<char>(((v >> shift) & 0x3F) + 48);
    }
    return out;
}

AnsiString UnarmourText(const AnsiString& S)
{
    const size_t colon = S.find(':');
    if (colon == AnsiString::npos) return AnsiString();
    AnsiString out;
    // Takes whole groups of four only; one to three characters left at the end are ignored.
    for (size_t i = colon + 1; i + 4 <= S.size(); i += 4) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) v = (v << 6) | ((static_cast<Byte>(S[i + k]) - 48) & 0x3F);
        out += static_cast<char>(v >> 16);
        out += static_cast<char>(v >> 8);
        out += static_cast<char>(v);
    }
    Integer length = 0;
    if (!TryStrToInt(S.substr(0, colon), length) || length < 0) return AnsiString();
    // Cuts the padding. A stated length beyond the decoded data does not extend the result.
    if (static_cast<size_t>(length) < out.size()) out.resize(static_cast<size_t>(length));
    return out;
}

void SplitToList(const AnsiString& S, char Delimiter, TStrings* List)
{
    // Returns before Clear, so an empty S leaves the list as it was.
    if (S.empty() || !List) return;
    List->Clear();
    size_t start = 0;
    // "a,,b," gives "a", "" and "b": after the last comma start equals the size and the loop ends.
    while (start < S.size()) {
        const size_t end = S.find(Delimiter, start);
        if (end == AnsiString::npos) {
            List->Add(S.substr(start));
            break;
        }
        List->Add(S.substr(start, end - start));
        start = end + 1;
    }
}

Integer StrPosFrom(const AnsiString& Sub, const AnsiString& S, Integer Offset)
{
    if (Offset < 1 || Sub.empty()) return 0;
    // The result counts from the start of S, not from Offset: "b" in "abcb" from 3 gives 4.
    const size_t at = S.find(Sub, static_cast<size_t>(Offset - 1));
    return at == AnsiString::npos ? 0 : static_cast<Integer>(at + 1);
}

// Writes the bare bytes without a length, so the caller must know the Count that ReadStrFromStream
// needs.
void WriteStrToStream(const AnsiString& S, TStream* Stream)
{
    Stream->WriteBuffer(S.data(), static_cast<Int64>(S.size()));
}

void ReadStrFromStream(TStream* Stream, Integer Count, AnsiString& S)
{
    S.assign(Count > 0 ? static_cast<size_t>(Count) : 0, '\0');
    Stream->ReadBuffer(S.data(), static_cast<Int64>(S.size()));
}

// Takes an optional '$' as the very first character, then an optional sign: "$-1F" gives -31.
Integer HexToInt(const AnsiString& S)
{
    AnsiString text = S;
    if (!text.empty() && text[0] == '$') text.erase(0, 1);
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.erase(0, 1);
    }
    if (text.empty()) throw EConvertError(SInvalidHexInteger, {S});
    uint32_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            throw EConvertError(SInvalidHexInteger, {S});
        }
        // Unsigned arithmetic wraps, so "FFFFFFFF" gives -1 and beyond eight digits only the low
        // 32 bits remain.
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return static_cast<Integer>(negative ? 0u - value : value);
}

Integer HexToIntDef(const AnsiString& S, Integer Default)
{
    try {
        return HexToInt(S);
    } catch (const EConvertError&) {
        return Default;
    }
}

bool PCharHasPrefix(const char* P, const char* Prefix)
{
    if (!Prefix) return true;
    if (!P) return false;
    // Cannot run past the end of P: its terminator differs from the nonzero prefix character and
    // ends the loop.
    while (*Prefix)
        if (*P++ != *Prefix++) return false;
    return true;
}

bool StrAtPos(const AnsiString& S, Integer Pos, const AnsiString& Sub)
{
    if (Pos < 1 || static_cast<size_t>(Pos) > S.size()) return false;
    // compare takes at most what is left of S, so a Sub that would run past the end is simply
    // unequal.
    return S.compare(static_cast<size_t>(Pos - 1), Sub.size(), Sub) == 0;
}

// Strips control characters as well as spaces, as everything up to U+0020 counts.
WideString WideTrim(const WideString& W)
{
    size_t first = 0, last = W.size();
    while (first < last && W[first] <= u' ') ++first;
    while (last > first && W[last - 1] <= u' ') --last;
    return W.substr(first, last - first);
}

Integer WideLastPos(const WideString& Sub, const WideString& W)
{
    if (Sub.empty() || W.empty()) return 0;
    const size_t at = W.rfind(Sub);
    return at == WideString::npos ? 0 : static_cast<Integer>(at + 1);
}

void SetWideString(WideString& W, const WideChar* P, Integer Len)
{
    WideFromBuffer(W, P, Len);
}

// Moves the piece from W to Part, which must be different strings because Part is cleared first. W
// "abcdef" with Index 5 and Count 10 leaves "abcd" and Part "ef".
void WideCut(WideString& W, Integer Index, Integer Count, WideString& Part)
{
    Part.clear();
    if (Index < 1 || Count <= 0 || static_cast<size_t>(Index) > W.size()) return;
    Part = W.substr(static_cast<size_t>(Index - 1), static_cast<size_t>(Count));
    W.erase(static_cast<size_t>(Index - 1), Part.size());
}

WideChar WideUpCaseChar(WideChar Ch)
{
    return WideCharUpper(Ch);
}

bool CharInSet256(WideChar Ch, const std::bitset<256>& Set)
{
    // The range check must come first, since test throws for a position outside the set.
    return Ch < 256 && Set.test(Ch);
}

int WideStrCompareStr(const WideChar* P1, const WideChar* P2)
{
    return WideStrCompare(P1, P2);
}
