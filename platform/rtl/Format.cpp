/*
 * Expands a format string in one pass from left to right, copying plain text and replacing each %
 * directive with a converted argument. A formatter object serves one call and carries two cursors,
 * the read position and the index of the next argument. Reading a directive moves both, so its
 * parts must be read in the order they are written: index, minus sign, width, precision, type.
 * Conversion gives bare text, and the width is applied afterwards. A bad directive or argument
 * raises EConvertError with the whole format in its message, so the caller gets no partial result.
 */
#include "platform/rtl/Format.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

constexpr const char* SInvalidFormat = "Format '%s' invalid or incompatible with argument";

// Widths and precisions above this are refused rather than filling memory with blanks.
constexpr Integer kMaxWidth = 1 << 20;

// Number of characters in UTF-8 text: every byte that does not continue a sequence.
size_t CharCount(const AnsiString& text)
{
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++count;
    return count;
}

// Cuts UTF-8 text after `count` characters.
AnsiString Truncated(const AnsiString& text, size_t count)
{
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cut falls on the first byte of the character after the last one kept, so a sequence
        // is not split. "aéb" cut to 2 has first bytes at 0, 1 and 3, and the result is the 3
        // bytes of "aé".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) return text.substr(0, i);
    }
    return text;
}

AnsiString ZeroPadded(AnsiString digits, Integer precision)
{
    // The sign test must come first: -1 means no precision was given, and cast to size_t it would
    // be a huge length.
    if (precision > 0 && digits.size() < static_cast<size_t>(precision))
        digits.insert(0, precision - digits.size(), '0');
    return digits;
}

class TFormatter {
public:
    // Holds the format and settings by reference, and an initializer_list does not own its
    // elements, so the object must not outlive the call that made it.
    TFormatter(const AnsiString& format, TVarRecs args, const TFormatSettings& settings)
        : format_(format), args_(args), settings_(settings)
    {
    }

    AnsiString Run()
    {
        AnsiString out;
        while (pos_ < format_.size()) {
            const size_t percent = format_.find('%', pos_);
            // Without a further '%' the count is npos, which appends the whole rest.
            out.append(format_, pos_, percent == AnsiString::npos ? AnsiString::npos : percent - pos_);
            if (percent == AnsiString::npos) break;
            pos_ = percent + 1;
            if (Peek() == '%') {
                out += '%';
                ++pos_;
            } else {
                out += Directive();
            }
        }
        return out;
    }

private:
    [[noreturn]] void Fail() const { throw EConvertError(SInvalidFormat, {format_}); }

    // The '\0' given past the end matches none of the characters tested for, so callers can look
    // ahead without checking the length.
    char Peek() const { return pos_ < format_.size() ? format_[pos_] : '\0'; }

    const TVarRec& NextArg()
    {
        if (argIndex_ >= args_.size()) Fail();
        return args_.begin()[argIndex_++];
    }

    // A number written in the format, or "*" for one taken from the arguments (a negative one counts as 0).
    std::optional<Integer> Number()
    {
        if (Peek() == '*') {
            ++pos_;
            const TVarRec& arg = NextArg();
            // A "*" takes an Integer only; an Int64 argument is refused even when its value is
            // small.
            if (arg.VType != TVarRec::vtInteger || arg.VInt64 > kMaxWidth) Fail();
            return static_cast<Integer>(std::max<Int64>(arg.VInt64, 0));
        }
        if (Peek() < '0' || Peek() > '9') return std::nullopt;
        Integer value = 0;
        for (; Peek() >= '0' && Peek() <= '9'; ++pos_) {
            value = value * 10 + (Peek() - '0');
            // Checked after every digit, so the next multiplication starts from at most kMaxWidth
            // and cannot overflow.
            if (value > kMaxWidth) Fail();
        }
        return value;
    }

    AnsiString Directive()
    {
        // A leading number may be an argument index or a width, and only the ':' after it tells
        // which: "%1:5d" is argument 1 with width 5, "%5d" is just a width.
        std::optional<Integer> width = Number();
        if (Peek() == ':') {
            if (!width) Fail();
            ++pos_;
            // Later directives go on from here: "%1:s %s" shows arguments 1 and 2, counted from 0.
            argIndex_ = static_cast<size_t>(*width);
            width.reset();
        }
        bool left = false;
        if (!width) {
            left = Peek() == '-';
            if (left) ++pos_;
            width = Number();
        }
        Integer precision = -1;
        if (Peek() == '.') {
            ++pos_;
            // A point without digits means precision 0, while -1 stands for no point at all.
            precision = Number().value_or(0);
        }
        // Setting this bit turns an upper-case letter into lower case, so "%D" works as "%d".
        const char type = static_cast<char>(Peek() | 0x20);
        if (pos_ >= format_.size()) Fail();
        ++pos_;
        // The value is fetched after any "*", so "%*.*f" takes width, precision and value from the
        // arguments in that order.
        const AnsiString text = Convert(type, NextArg(), precision);
        const size_t length = CharCount(text);
        if (!width || length >= static_cast<size_t>(*width)) return text;
        // The padding is counted in characters, so "é" at width 3 gets two blanks although it has
        // two bytes. The return above keeps the subtraction from going below zero.
        const AnsiString padding(*width - length, ' ');
        return left ? text + padding : padding + text;
    }

    // The precision means the least number of digits for d, u and x, significant digits for e and
    // g, decimals for f, n and m, and the greatest number of characters for s.
    AnsiString Convert(char type, const TVarRec& arg, Integer precision) const
    {
        switch (type) {
            case 'd':
                return Decimal(arg, precision);
            case 'u':
                return ZeroPadded(std::to_string(Unsigned(arg)), precision);
            case 'x':
                return ZeroPadded(IntToHex(static_cast<Int64>(Unsigned(arg)), 0), precision);
            case 'e':
                return Float(arg, ffExponent, precision < 0 ? 15 : precision, 3);
            case 'f':
                return Float(arg, ffFixed, 18, precision < 0 ? 2 : precision);
            case 'g':
                return Float(arg, ffGeneral, precision < 0 ? 15 : precision, 0);
            case 'n':
                return Float(arg, ffNumber, 18, precision < 0 ? 2 : precision);
            case 'm':
                return Float(arg, ffCurrency, 18, precision < 0 ? settings_.CurrencyDecimals : precision);
            case 's':
                return String(arg, precision);
            case 'p':
                if (arg.VType != TVarRec::vtPointer) Fail();
                // Two hexadecimal digits for each byte of a pointer, thus 16 on a 64-bit system.
                return IntToHex(static_cast<Int64>(reinterpret_cast<uintptr_t>(arg.VPointer)), sizeof(void*) * 2);
            default:
                Fail();
        }
    }

    void RequireInteger(const TVarRec& arg) const
    {
        if (arg.VType != TVarRec::vtInteger && arg.VType != TVarRec::vtInt64) Fail();
    }

    AnsiString Decimal(const TVarRec& arg, Integer precision) const
    {
        RequireInteger(arg);
        // Negating as unsigned also works for the lowest Int64, whose magnitude does not fit a
        // signed one. The sign is added after the zeros: -7 with precision 3 gives "-007".
        const UInt64 magnitude = arg.VInt64 < 0 ? UInt64{0} - static_cast<UInt64>(arg.VInt64) : arg.VInt64;
        const AnsiString digits = ZeroPadded(std::to_string(magnitude), precision);
        return arg.VInt64 < 0 ? "-" + digits : digits;
    }

    // An Integer shows its 32-bit pattern, an Int64 its 64-bit one.
    UInt64 Unsigned(const TVarRec& arg) const
    {
        RequireInteger(arg);
        // The cast drops the sign extension from storing an Integer in 64 bits: -1 shows as
        // 4294967295, or FFFFFFFF in hexadecimal.
        if (arg.VType == TVarRec::vtInteger) return static_cast<uint32_t>(arg.VInt64);
        return static_cast<UInt64>(arg.VInt64);
    }

    AnsiString Float(const TVarRec& arg, TFloatFormat format, Integer precision, Integer digits) const
    {
        // Integers are not converted, so "%f" with the argument 1 fails where 1.0 works.
        if (arg.VType != TVarRec::vtExtended) Fail();
        return FloatToStrF(arg.VExtended, format, precision, digits, settings_);
    }

    AnsiString String(const TVarRec& arg, Integer precision) const
    {
        if (arg.VType != TVarRec::vtString && arg.VType != TVarRec::vtWideString && arg.VType != TVarRec::vtChar)
            Fail();
        return precision < 0 ? arg.VString : Truncated(arg.VString, precision);
    }

    const AnsiString& format_;
    TVarRecs args_;
    const TFormatSettings& settings_;
    size_t pos_ = 0;
    // The argument the next directive or "*" takes; an explicit index moves it.
    size_t argIndex_ = 0;
};

}  // namespace

AnsiString Format(const AnsiString& format, TVarRecs args, const TFormatSettings& settings)
{
    return TFormatter(format, args, settings).Run();
}

AnsiString Format(const AnsiString& format, TVarRecs args)
{
    // Uses the program-wide settings as they are at the moment of the call.
    return Format(format, args, FormatSettings());
}
