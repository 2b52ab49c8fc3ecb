/*
 * Encodes bytes as base64 text and decodes them again. Both encoders share Encode, which cuts the
 * input into groups of three bytes for EncodeGroup and differs only in whether lines are broken.
 * Decoding works digit by digit and needs neither padding nor line breaks; the length functions
 * let a caller size buffers beforehand.
 */
#include "storage/QuMime.h"

#include "storage/QuUnitVersioning.h"

#include <algorithm>

static const TUnitVersionRegistration unitVersion("QuMime.cpp", "QU/source/common");

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Must be a multiple of 3, since Encode tests for a line break only between groups.
constexpr size_t LineBytes = 57;

void EncodeGroup(const unsigned char* p, size_t n, AnsiString& out)
{
    // Only the n bytes present are read. "Ma" gives "TWE=", "M" gives "TQ==".
    const unsigned v = (p[0] << 16) | (n > 1 ? p[1] << 8 : 0) | (n > 2 ? p[2] : 0);
    out += Alphabet[(v >> 18) & 63];
    out += Alphabet[(v >> 12) & 63];
    out += n > 1 ? Alphabet[(v >> 6) & 63] : '=';
    out += n > 2 ? Alphabet[v & 63] : '=';
}

AnsiString Encode(const AnsiString& Text, size_t BytesPerLine)
{
    AnsiString out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(Text.data());
    for (size_t i = 0; i < Text.size(); i += 3) {
        // Zero means no breaks; breaking before a group leaves none after the last line.
        if (BytesPerLine && i > 0 && i % BytesPerLine == 0) out += "\r\n";
        EncodeGroup(bytes + i, std::min<size_t>(3, Text.size() - i), out);
    }
    return out;
}

int DigitOf(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

AnsiString MimeEncodeText(const AnsiString& Text)
{
    return Encode(Text, LineBytes);
}

AnsiString MimeDecodeText(const AnsiString& Text)
{
    AnsiString out;
    unsigned bits = 0;
    int count = 0;
    for (char c : Text) {
        const int digit = DigitOf(c);
        // "=" has no digit value, so padding is skipped like a line break.
        if (digit < 0) continue;
        bits = (bits << 6) | static_cast<unsigned>(digit);
        if (++count % 4 == 0) {
            out += static_cast<char>(bits >> 16);
            out += static_cast<char>(bits >> 8);
            out += static_cast<char>(bits);
            bits = 0;
        }
    }
    // Three digits left hold 18 bits, so two bytes and 2 spare bits; two digits hold one byte and
    // 4 spare bits.
    if (count % 4 == 3) {
        out += static_cast<char>(bits >> 10);
        out += static_cast<char>(bits >> 2);
    } else if (count % 4 == 2) {
        out += static_cast<char>(bits >> 4);
    }
    return out;
}

Integer MimeEncodedLength(Integer n)
{
    if (n <= 0) return n;
    // For 58 bytes: 80 characters and one line break of 2, so 82.
    return (n + 2) / 3 * 4 + (n - 1) / static_cast<Integer>(LineBytes) * 2;
}

Integer MimeDecodedLength(Integer n)
{
    return (n + 3) / 4 * 3;
}

AnsiString Base64Text(const AnsiString& Text)
{
    return Encode(Text, 0);
}
