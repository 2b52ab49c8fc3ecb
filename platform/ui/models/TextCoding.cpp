/*
 * Converts between UTF-8 and UTF-16 by walking the text as alternating runs: ASCII is copied unit
 * by unit, and a whole non-ASCII run goes to the library's converter at once. DecodeLines also
 * folds line breaks into '\n' on the way.
 */
#include "platform/ui/models/TextCoding.h"

#include "platform/rtl/Strings.h"

#include <type_traits>

namespace {

bool IsAscii(unsigned Unit)
{
    return Unit < 0x80;
}

// The end of the run of non-ASCII units that starts at From.
template <class View>
size_t RunEnd(View Text, size_t From)
{
    while (From < Text.size() && !IsAscii(static_cast<std::make_unsigned_t<typename View::value_type>>(Text[From])))
        ++From;
    return From;
}

}  // namespace

WideString DecodeLines(std::string_view Text)
{
    // A UTF-8 sequence never gives more UTF-16 units than it has bytes.
    WideString result(Text.size(), u'\0');
    size_t out = 0;
    for (size_t i = 0; i < Text.size();) {
        const auto byte = static_cast<unsigned char>(Text[i]);
        if (!IsAscii(byte)) {
            // Every byte of a multi-byte sequence is 0x80 or above, so a run taken to its end
            // never splits a character.
            const size_t end = RunEnd(Text, i);
            const WideString run = UTF8Decode(AnsiString(Text.substr(i, end - i)));
            result.replace(out, run.size(), run);
            out += run.size();
            i = end;
            continue;
        }
        if (byte == '\r') {
            result[out++] = u'\n';
            // The bound is tested first, so a CR as the last byte counts as a lone one. "a\r\nb"
            // gives three units from four bytes, which is why the result is cut to out at the end.
            i += i + 1 < Text.size() && Text[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        result[out++] = static_cast<WideChar>(byte);
        ++i;
    }
    result.resize(out);
    return result;
}

AnsiString EncodeText(std::u16string_view Text)
{
    AnsiString result;
    result.reserve(Text.size());
    for (size_t i = 0; i < Text.size();) {
        if (!IsAscii(Text[i])) {
            // Both halves of a surrogate pair are non-ASCII and therefore reach UTF8Encode
            // together.
            const size_t end = RunEnd(Text, i);
            result += UTF8Encode(WideString(Text.substr(i, end - i)));
            i = end;
            continue;
        }
        size_t end = i;
        while (end < Text.size() && IsAscii(Text[end])) ++end;
        const size_t at = result.size();
        result.resize(at + end - i);
        for (size_t k = i; k < end; ++k) result[at + k - i] = static_cast<char>(Text[k]);
        i = end;
    }
    return result;
}
