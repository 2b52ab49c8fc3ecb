// UTF-8 and UTF-7 conversion of wide text.
#include "controls/foundation/ZvUnicode.h"

#include "platform/rtl/CodePage.h"

namespace {

constexpr char32_t MaxBmp = 0xFFFF;
constexpr char32_t MaxCodePoint = 0x10FFFF;
constexpr char32_t HighFirst = 0xD800, HighLast = 0xDBFF, LowFirst = 0xDC00, LowLast = 0xDFFF;
constexpr int SurrogateShift = 10;
constexpr char32_t SurrogateBase = 0x10000;
constexpr char32_t LowMask = 0x3FF;

// Indexed by the number of trailing bytes: the sum of the marker bits that remain when raw bytes
// are shifted and added. For one trailing byte it is (0xC0 << 6) + 0x80 = 0x3080.
constexpr uint32_t Utf8Offsets[6] = {0x00000000, 0x00003080, 0x000E2080, 0x03C82080, 0xFA082080, 0x82082080};
constexpr Byte FirstByteMark[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

// Continuation bytes 0x80 to 0xBF also give 0 here; IsValidUTF8Sequence then refuses them as a
// lead. Leads from 0xF8 give lengths of 5 and 6, which it refuses as well.
int TrailingBytes(Byte lead)
{
    return lead < 0xC0 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF8 ? 3 : lead < 0xFC ? 4 : 5;
}

bool IsHigh(char32_t c) { return c >= HighFirst && c <= HighLast; }
bool IsLow(char32_t c) { return c >= LowFirst && c <= LowLast; }

// Fills the buffer from the back, six bits a byte, and what is left of c goes into the lead byte.
// U+20AC takes three bytes: 0xAC, then 0x82, then 2 | 0xE0 = 0xE2, so E2 82 AC.
void AppendUtf8(AnsiString& dest, char32_t c)
{
    const int bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    char buffer[4];
    for (int i = bytes - 1; i > 0; --i) {
        buffer[i] = static_cast<char>((c | 0x80) & 0xBF);
        c >>= 6;
    }
    buffer[0] = static_cast<char>(c | FirstByteMark[bytes]);
    dest.append(buffer, bytes);
}

// UTF-7 classes of the codes 0 to 127: 0 direct, 1 optional direct, 2 encoded.
Byte Utf7Class(WideChar c)
{
    if (c >= 128) return 2;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return 0;
    // U+0000 is in neither set: the d and o tests below keep the terminators of these arrays from
    // matching it, so it is encoded.
    static constexpr char direct[] = "\t\n\r '()+,-./:?";
    static constexpr char optional[] = "!\"#$%&*;<=>@[]\\^_`{}|";
    for (char d : direct)
        if (d && c == static_cast<Byte>(d)) return 0;
    for (char o : optional)
        if (o && c == static_cast<Byte>(o)) return 1;
    return 2;
}

constexpr char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// Takes Len from the caller and does not check that it suits the lead byte; DecodeUtf8 derives it
// with TrailingBytes. Coded surrogates such as ED A0 80 pass here, and DecodeUtf8 decides on them
// by its Lenient flag.
bool IsValidUTF8Sequence(const Byte* Bytes, int Len)
{
    if (Len < 1 || Len > 4) return false;
    const Byte lead = Bytes[0];
    if ((lead >= 0x80 && lead <= 0xC1) || lead > 0xF4) return false;
    for (int i = 1; i < Len; ++i)
        if (Bytes[i] < 0x80 || Bytes[i] > 0xBF) return false;
    if (Len > 1) {
        // The second byte shows what the lead alone cannot: after E0 or F0 a low one means a
        // shorter form exists, and after F4 one above 0x8F means a value beyond 0x10FFFF.
        if (lead == 0xE0 && Bytes[1] < 0xA0) return false;
        if (lead == 0xF0 && Bytes[1] < 0x90) return false;
        if (lead == 0xF4 && Bytes[1] > 0x8F) return false;
    }
    return true;
}

Byte WideToUTF8(const WideString& S, AnsiString& Dest, bool Lenient, bool AddBOM)
{
    Dest.clear();
    Byte result = cvOK;
    for (size_t i = 0; i < S.size(); ++i) {
        char32_t c = S[i];
        if (IsHigh(c) && i + 1 < S.size() && IsLow(S[i + 1])) {
            // Joins the pair into one code: D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 =
            // 0x1F600. The second unit is used up here, so i moves past it.
            c = ((c - HighFirst) << SurrogateShift) + (S[i + 1] - LowFirst) + SurrogateBase;
            ++i;
        } else if ((IsHigh(c) || IsLow(c)) && !Lenient) {
            result = cvSourceIllegal;
            break;
        }
        AppendUtf8(Dest, c);
    }
    // Done after the loop, so the mark is also added to a result cut short by a lone surrogate. A
    // U+FEFF at the start of S has already become these three bytes and is not doubled.
    if (AddBOM && Dest.compare(0, ZvUTF8BOM.size(), ZvUTF8BOM) != 0) Dest.insert(0, ZvUTF8BOM);
    return result;
}

namespace {

// Decodes UTF-8, handing each UTF-16 code unit to Put; stops at the first fault and returns its code.
template <class Put>
Byte DecodeUtf8(std::string_view S, bool Lenient, Put&& put)
{
    const Byte* bytes = reinterpret_cast<const Byte*>(S.data());
    size_t i = 0;
    while (i < S.size()) {
        if (bytes[i] < 0x80) {  // ASCII, the common case: one unit each
            put(static_cast<WideChar>(bytes[i++]));
            continue;
        }
        const int extra = TrailingBytes(bytes[i]);
        // Must come before the validity check, which reads all extra + 1 bytes. A sequence cut off
        // by the end is therefore reported as exhausted even if the bytes present are wrong.
        if (i + extra >= S.size()) return cvSourceExhausted;
        if (!IsValidUTF8Sequence(bytes + i, extra + 1)) return cvSourceIllegal;
        uint32_t value = 0;
        for (int k = 0; k <= extra; ++k) {
            if (k) value <<= 6;
            value += bytes[i + k];
        }
        // Takes off the marker bits added with the raw bytes. For C3 A9 the sum is (0xC3 << 6) +
        // 0xA9 = 0x3169, and less 0x3080 that is 0xE9.
        value -= Utf8Offsets[extra];
        i += extra + 1;
        if (value > MaxCodePoint) {
            if (!Lenient) return cvSourceIllegal;
            put(ZvReplacementChar);
        } else if (value > MaxBmp) {
            // Less the base, 20 bits remain: the upper ten go into the high surrogate and the
            // lower ten into the low one.
            value -= SurrogateBase;
            put(static_cast<WideChar>((value >> SurrogateShift) + HighFirst));
            put(static_cast<WideChar>((value & LowMask) + LowFirst));
        } else if ((IsHigh(value) || IsLow(value)) && !Lenient) {
            return cvSourceIllegal;
        } else {
            put(static_cast<WideChar>(value));
        }
    }
    return cvOK;
}

}  // namespace

Byte UTF8ToWide(std::string_view S, WideString& Dest, bool Lenient, bool AddBOM)
{
    Dest.resize(S.size());  // never more units than bytes
    // The lambda writes without a bounds check and relies on the size set above: four bytes give
    // at most two units, and shorter sequences one. The second resize then cuts Dest to what was
    // written, also after a fault.
    WideChar* out = Dest.data();
    const Byte result = DecodeUtf8(S, Lenient, [&](WideChar c) { *out++ = c; });
    Dest.resize(static_cast<size_t>(out - Dest.data()));
    if (AddBOM && (Dest.empty() || Dest[0] != ZvWideBOM)) Dest.insert(Dest.begin(), ZvWideBOM);
    return result;
}

bool IsStrictUTF8(std::string_view S)
{
    return DecodeUtf8(S, false, [](WideChar) {}) == cvOK;
}

void UTF8BOMToWide(const AnsiString& S, WideString& Dest)
{
    if (S.compare(0, ZvUTF8BOM.size(), ZvUTF8BOM) != 0) {
        Dest = AnsiToWide(S);
        return;
    }
    // Strict, so a coded surrogate also counts as illegal. The whole of S is then read again as
    // ANSI, the three mark bytes included.
    if (UTF8ToWide(S, Dest, false, false) == cvSourceIllegal) {
        Dest = AnsiToWide(S);
        return;
    }
    if (Dest.size() > 1 && Dest[0] == ZvWideBOM) Dest.erase(0, 1);
}

// Characters that need encoding are gathered as 16-bit units into a base64 run from '+' to '-',
// and a direct character closes the run first. U+00A3 gives the values 0, 10 and 12, so "+AKM-".
void WideToUTF7(const WideString& S, bool EncodeOptional, bool AddBOM, AnsiString& Dest)
{
    WideString text = S;
    if (AddBOM) text.insert(text.begin(), ZvWideBOM);
    Dest.clear();
    bool inRun = false;
    uint32_t bits = 0;
    int bitCount = 0;
    auto closeRun = [&] {
        if (!inRun) return;
        // Left-over bits are filled with zeros on the right to a full six: the 4 bits 0011 become
        // 001100, which is 'M'.
        if (bitCount > 0) Dest += Base64Alphabet[(bits << (6 - bitCount)) & 0x3F];
        Dest += '-';
        inRun = false;
        bits = 0;
        bitCount = 0;
    };
    for (WideChar c : text) {
        Byte cls = Utf7Class(c);
        if (cls == 1) cls = EncodeOptional ? 2 : 0;
        if (cls == 0) {
            closeRun();
            Dest += static_cast<char>(c);
            // A bare '+' would open a run, so a literal one is written as "+-".
            if (c == '+') Dest += '-';
            continue;
        }
        if (!inRun) {
            Dest += '+';
            inRun = true;
        }
        bits = (bits << 16) | c;
        bitCount += 16;
        while (bitCount >= 6) {
            bitCount -= 6;
            Dest += Base64Alphabet[(bits >> bitCount) & 0x3F];
        }
        // Keeps only the bits not yet written, at most 4, so the next unit makes no more than 20
        // and bits cannot overflow.
        bits &= (1u << bitCount) - 1;
    }
    closeRun();
}

int Base64CharValue(char Ch)
{
    if (Ch >= 'A' && Ch <= 'Z') return Ch - 'A';
    if (Ch >= 'a' && Ch <= 'z') return Ch - 'a' + 26;
    if (Ch >= '0' && Ch <= '9') return Ch - '0' + 52;
    if (Ch == '+') return 62;
    if (Ch == '/') return 63;
    return -1;
}

// Inside a run each base64 character adds six bits, and a unit is put out whenever 16 are there.
// Bits left when the run ends are dropped as padding. Outside a run a byte becomes the character
// of the same code, 0x80 to 0xFF included.
bool UTF7ToWide(const AnsiString& S, bool RequireBOM, WideString& Dest)
{
    Dest.clear();
    bool inRun = false;
    bool justOpened = false;
    uint32_t bits = 0;
    int bitCount = 0;
    for (char ch : S) {
        const Byte b = static_cast<Byte>(ch);
        if (inRun) {
            const int value = Base64CharValue(ch);
            if (value >= 0) {
                bits = (bits << 6) | static_cast<uint32_t>(value);
                bitCount += 6;
                if (bitCount >= 16) {
                    bitCount -= 16;
                    // For "AKM" 18 bits are held with the value 0x28C; shifted right by 2 that is
                    // 0xA3, and the two zero bits stay behind.
                    Dest += static_cast<WideChar>(bits >> bitCount);
                    bits &= (1u << bitCount) - 1;
                }
                justOpened = false;
                continue;
            }
            inRun = false;
            if (ch == '-') {
                // Only "+-" with nothing between stands for a plus; after base64 characters the
                // '-' just closes the run and is swallowed.
                if (justOpened) Dest += u'+';
                continue;
            }
            // Any other byte ends the run and stands for itself.
        }
        if (ch == '+') {
            inRun = true;
            justOpened = true;
            bits = 0;
            bitCount = 0;
        } else {
            Dest += static_cast<WideChar>(b);
        }
    }
    if (!RequireBOM) return true;
    // Dest keeps the decoded text here, so a caller can still use it after false.
    if (Dest.empty() || Dest[0] != ZvWideBOM) return false;
    Dest.erase(0, 1);
    return true;
}
