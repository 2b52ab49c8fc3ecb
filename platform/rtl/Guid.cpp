/*
 * Makes random GUIDs and converts them between the TGUID fields, a 38-character text and a 16-byte
 * array. CreateGUID fills 16 bytes from getrandom, reads them in the little-endian layout that
 * GUIDBytes writes, and then sets the version and variant bits. StringToGUID checks length, braces
 * and hyphens before ReadHex takes the digits at fixed positions, so it accepts the text that
 * GUIDToString builds.
 */
#include "platform/rtl/Guid.h"

#include "platform/rtl/Exceptions.h"

#include <sys/random.h>
#include <cerrno>

namespace {

constexpr const char* SInvalidGUID = "'%s' is not a valid GUID value";

// getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop steps
// past what arrived and asks for the rest.
void FillRandom(Byte* data, size_t size)
{
    while (size > 0) {
        const ssize_t got = getrandom(data, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            RaiseLastOSError();
        }
        data += got;
        size -= static_cast<size_t>(got);
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hexadecimal digits at text[pos]; false on any other character.
bool ReadHex(const AnsiString& text, size_t pos, int digits, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = HexValue(text[pos + i]);
        if (digit < 0) return false;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return true;
}

}  // namespace

std::array<Byte, 16> GUIDBytes(const TGUID& Guid)
{
    std::array<Byte, 16> bytes{};
    // Lowest byte first: D1 = 0x11223344 gives 44 33 22 11.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<Byte>(Guid.D1 >> (8 * i));
    for (int i = 0; i < 2; ++i) bytes[4 + i] = static_cast<Byte>(Guid.D2 >> (8 * i));
    for (int i = 0; i < 2; ++i) bytes[6 + i] = static_cast<Byte>(Guid.D3 >> (8 * i));
    for (int i = 0; i < 8; ++i) bytes[8 + i] = Guid.D4[i];
    return bytes;
}

TGUID CreateGUID()
{
    std::array<Byte, 16> bytes{};
    FillRandom(bytes.data(), bytes.size());
    TGUID guid;
    for (int i = 0; i < 4; ++i) guid.D1 |= Cardinal{bytes[i]} << (8 * i);
    guid.D2 = static_cast<Word>(bytes[4] | bytes[5] << 8);
    // The top four bits become 4, the version: 0xABCD turns into 0x4BCD.
    guid.D3 = static_cast<Word>(((bytes[6] | bytes[7] << 8) & 0x0FFF) | 0x4000);
    for (int i = 0; i < 8; ++i) guid.D4[i] = bytes[8 + i];
    // The top two bits become binary 10, the variant: 0xFF turns into 0xBF.
    guid.D4[0] = static_cast<Byte>((guid.D4[0] & 0x3F) | 0x80);
    return guid;
}

AnsiString GUIDToString(const TGUID& Guid)
{
    static const char digits[] = "0123456789ABCDEF";
    AnsiString text = "{";
    auto put = [&](uint32_t value, int count) {
        for (int shift = 4 * (count - 1); shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xF];
    };
    put(Guid.D1, 8);
    text += '-';
    put(Guid.D2, 4);
    text += '-';
    put(Guid.D3, 4);
    text += '-';
    put(Guid.D4[0], 2);
    put(Guid.D4[1], 2);
    text += '-';
    for (int i = 2; i < 8; ++i) put(Guid.D4[i], 2);
    return text + "}";
}

TGUID StringToGUID(const AnsiString& Text)
{
    const auto fail = [&]() -> TGUID { throw EConvertError(SInvalidGUID, {Text}); };
    // The length is tested first, so the fixed indexes after it stay inside the text.
    if (Text.size() != 38 || Text[0] != '{' || Text[37] != '}' || Text[9] != '-' || Text[14] != '-' ||
        Text[19] != '-' || Text[24] != '-')
        return fail();
    TGUID guid;
    uint32_t value = 0;
    if (!ReadHex(Text, 1, 8, value)) return fail();
    guid.D1 = value;
    if (!ReadHex(Text, 10, 4, value)) return fail();
    guid.D2 = static_cast<Word>(value);
    if (!ReadHex(Text, 15, 4, value)) return fail();
    guid.D3 = static_cast<Word>(value);
    // Positions of the digit pairs of D4; the step from 22 to 25 skips the hyphen at 24.
    static const size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(Text, bytePos[i], 2, value)) return fail();
        guid.D4[i] = static_cast<Byte>(value);
    }
    return guid;
}
