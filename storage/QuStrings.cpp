#include "storage/QuStrings.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// -1 for a character that is no hexadecimal digit.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int HexDigit(char c)
{
    const int value = HexValue(c);
    if (value < 0) throw EConvertError("'" + AnsiString(1, c) + "' is not a valid hexadecimal digit");
    return value;
}

unsigned char KeyByte(const AnsiString& Key, size_t I)
{
    return Key.empty() ? 0 : static_cast<unsigned char>(Key[I % Key.size()]);
}

}  // namespace

AnsiString AsciiUpperCase(const AnsiString& S)
{
    AnsiString result = S;
    for (char& c : result) c = AsciiUpper(c);
    return result;
}

AnsiString TrimControls(const AnsiString& S)
{
    size_t first = 0, last = S.size();
    while (first < last && static_cast<unsigned char>(S[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(S[last - 1]) <= ' ') --last;
    return S.substr(first, last - first);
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

Integer HexToBytes(const AnsiString& Text, void* Buffer, Integer Count)
{
    const AnsiString text = Text.size() % 2 ? "0" + Text : Text;
    const Integer n = std::min<Integer>(Count, static_cast<Integer>(text.size() / 2));
    auto* p = static_cast<unsigned char*>(Buffer);
    for (Integer i = 0; i < n; ++i)
        p[i] = static_cast<unsigned char>(HexDigit(text[2 * i]) * 16 + HexDigit(text[2 * i + 1]));
    return std::max<Integer>(n, 0);
}

AnsiString ExtractWordN(Integer N, const AnsiString& S, const AnsiString& Delimiters)
{
    size_t pos = 0;
    for (Integer word = 1;; ++word) {
        pos = S.find_first_not_of(Delimiters, pos);
        if (pos == AnsiString::npos) return AnsiString();
        const size_t end = std::min(S.find_first_of(Delimiters, pos), S.size());
        if (word == N) return S.substr(pos, end - pos);
        pos = end;
    }
}

AnsiString ReplaceTextIgnoreCase(const AnsiString& S, const AnsiString& Search, const AnsiString& Replacement)
{
    if (Search.empty()) return S;
    const AnsiString upper = AsciiUpperCase(S), search = AsciiUpperCase(Search);
    AnsiString result;
    size_t pos = 0;
    for (size_t hit; (hit = upper.find(search, pos)) != AnsiString::npos; pos = hit + search.size())
        result += S.substr(pos, hit - pos) + Replacement;
    return result + S.substr(pos);
}

AnsiString BufferToText(const void* Buffer, Integer N)
{
    if (N <= 0) return AnsiString();
    return AnsiString(static_cast<const char*>(Buffer), static_cast<size_t>(N));
}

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

AnsiString XorHexDecode(const AnsiString& Key, const AnsiString& Hex)
{
    AnsiString result;
    for (size_t i = 0; i + 1 < Hex.size(); i += 2) {
        const int high = std::max(HexValue(Hex[i]), 0), low = HexValue(Hex[i + 1]);
        const unsigned char b = low < 0 ? 32 : static_cast<unsigned char>(high * 16 + low);
        result += static_cast<char>(b ^ KeyByte(Key, i / 2));
    }
    return result;
}
