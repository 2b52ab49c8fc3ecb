/*
 * Turns text into whole and real numbers and back in bases 2 to 36. Whole base 10 text and base 10
 * real output go to the runtime library; the rest is worked out digit by digit here. That work
 * uses an unsigned 64-bit magnitude with the sign kept apart, so the lowest Int64 converts both
 * ways. Real numbers reuse the whole-number routines for the part before the separator, and
 * FormatReal then trims, pads or groups the finished text. A base out of range is moved to the
 * nearest valid one.
 */
#include "controls/edits/ZvBaseNumbers.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

#include <cmath>
#include <limits>

namespace {

constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr Integer kMaxDecimals = 18;

[[noreturn]] void Overflow(const WideString& Text)
{
    throw EConvertError(rtlconsts::SInvalidInteger, {UTF8Encode(Text)});
}

Integer ValidDigits(Integer Digits)
{
    return Digits < 0 ? 0 : Digits > kMaxDecimals ? kMaxDecimals : Digits;
}

// Digits of the alphabet counted from the right; the rest of the text after them is "" or "-".
Int64 ParseOtherBase(Integer Base, const WideString& Text)
{
    uint64_t magnitude = 0;
    uint64_t place = 1;
    bool placeOverflow = false;
    size_t left = Text.size();
    while (left > 0 && !(left == 1 && Text[0] == u'-')) {
        --left;
        const Integer digit = ZvDigitValue(Text[left]);
        // A character that isn't a digit of the base adds nothing but still takes up a place:
        // "1G1" in base 16 gives 1 + 256 = 257.
        if (digit > 0 && digit < Base) {
            uint64_t term = 0;
            if (placeOverflow || __builtin_mul_overflow(place, static_cast<uint64_t>(digit), &term) ||
                __builtin_add_overflow(magnitude, term, &magnitude))
                Overflow(Text);
        }
        // An overflowing place is only noted, as leading zeros there change nothing; a nonzero
        // digit there throws. In base 2 that begins with the 65th digit from the right.
        if (!placeOverflow && __builtin_mul_overflow(place, static_cast<uint64_t>(Base), &place)) placeOverflow = true;
    }
    const bool negative = left == 1;
    // A negative number may reach 2^63, one more than a positive one; 0 - magnitude then wraps to
    // the lowest Int64.
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<Int64>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) Overflow(Text);
    return negative ? static_cast<Int64>(0 - magnitude) : static_cast<Int64>(magnitude);
}

// Text with every '.' replaced by Separator.
WideString WithSeparator(const AnsiString& Text, WideChar Separator)
{
    WideString wide = UTF8Decode(Text);
    for (WideChar& c : wide)
        if (c == u'.') c = Separator;
    return wide;
}

void Group(WideString& Text, WideChar Separator, WideChar Thousand)
{
    if (Thousand == 0) return;
    size_t end = Text.find(Separator);
    if (end == WideString::npos) end = Text.size();
    const size_t first = !Text.empty() && Text[0] == u'-' ? 1 : 0;
    // Works from the right, so each insertion leaves the places still to come unmoved. With a
    // comma, "-1234567.89" is split at 5 and then 2, giving "-1,234,567.89"; first keeps a
    // separator from following the minus.
    for (size_t at = end; at > first + 3; at -= 3) Text.insert(at - 3, 1, Thousand);
}

}  // namespace

Integer ZvValidBase(Integer Base)
{
    return Base < 2 ? 2 : Base > 36 ? 36 : Base;
}

Integer ZvDigitValue(WideChar C)
{
    if (C >= u'0' && C <= u'9') return C - u'0';
    if (C >= u'a' && C <= u'z') return C - u'a' + 10;
    if (C >= u'A' && C <= u'Z') return C - u'A' + 10;
    return -1;
}

bool ZvIsBaseDigit(WideChar C, Integer Base)
{
    const Integer value = ZvDigitValue(C);
    return value >= 0 && value < ZvValidBase(Base);
}

Int64 ParseInBase(Integer Base, const WideString& Text)
{
    Base = ZvValidBase(Base);
    if (Base != 10) return ParseOtherBase(Base, Text);
    if (Text.empty() || Text == u"-") return 0;
    return StrToInt64(UTF8Encode(Text));
}

WideString FormatInBase(Integer Base, Int64 N)
{
    Base = ZvValidBase(Base);
    if (N == 0) return u"0";
    // Negating after the cast is defined even for the lowest Int64, where -N would overflow.
    uint64_t magnitude = N < 0 ? 0 - static_cast<uint64_t>(N) : static_cast<uint64_t>(N);
    WideString text;
    for (; magnitude != 0; magnitude /= static_cast<uint64_t>(Base))
        text.insert(text.begin(), static_cast<WideChar>(kAlphabet[magnitude % static_cast<uint64_t>(Base)]));
    if (N < 0) text.insert(text.begin(), u'-');
    return text;
}

Double ParseRealInBase(Integer Base, const WideString& Text, WideChar Separator)
{
    Base = ZvValidBase(Base);
    WideString text = Text;
    if (text.empty() || text == u"-") text = u"0";
    if (text.size() > 1 && text[0] == u'-' && text[1] == Separator) text.insert(1, 1, u'0');
    const size_t at = text.find(Separator);
    const Int64 whole = ParseInBase(Base, text.substr(0, at));
    Double fraction = 0;
    if (at != WideString::npos)
        for (size_t i = text.size(); i > at + 1; --i) {
            const Integer digit = ZvDigitValue(text[i - 1]);
            // Goes from the last digit to the first: "11" in base 2 gives 0.5, then (1 + 0.5) / 2
            // = 0.75.
            fraction = ((digit > 0 && digit < Base ? digit : 0) + fraction) / Base;
        }
    Double value = whole >= 0 ? static_cast<Double>(whole) + fraction : static_cast<Double>(whole) - fraction;
    // "-0.5" has a whole part of 0, which carries no sign, so the minus is taken from the text.
    if (text[0] == u'-' && whole == 0) value = -value;
    return value;
}

WideString FormatRealInBase(Integer Base, Integer Digits, Double Value, WideChar Separator)
{
    Base = ZvValidBase(Base);
    Digits = ValidDigits(Digits);
    if (!std::isfinite(Value)) throw EConvertError(rtlconsts::SInvalidFloat, {FloatToStr(Value)});
    if (Base == 10) return WithSeparator(FloatToStrF(Value, ffFixed, 18, Digits, TFormatSettings::Invariant()), Separator);
    // As a Double this literal rounds to 2^63, so the test stops values whose cast to Int64 would
    // overflow, and -2^63 along with them.
    constexpr Double limit = 9223372036854775807.0;
    if (std::fabs(Value) >= limit) throw EConvertError(rtlconsts::SInvalidFloat, {FloatToStr(Value)});
    const Int64 whole = static_cast<Int64>(Value);
    WideString text = FormatInBase(Base, whole);
    text += Separator;
    Double fraction = std::fabs(Value - static_cast<Double>(whole));
    for (Integer i = 0; i < Digits; ++i) {
        // Each round moves one digit in front of the point: 0.75 in base 2 gives 1.5, then 1.0, so
        // "11". Digits beyond the count are cut off, not rounded.
        fraction *= Base;
        const Integer digit = static_cast<Integer>(fraction);
        text += static_cast<WideChar>(kAlphabet[digit < Base ? digit : Base - 1]);
        fraction -= digit;
    }
    if (Value < 0 && whole == 0) text.insert(text.begin(), u'-');
    return text;
}

WideString FormatReal(TZvRealStyle Style, Integer Base, Integer Decimals, Double Value, WideChar Separator,
                      WideChar Thousand)
{
    Decimals = ValidDigits(Decimals);
    WideString text = FormatRealInBase(Base, Decimals, Value, Separator);
    size_t at = text.find(Separator);
    if (Style == rsTrimmed) {
        // Without a separator the zeros belong to the whole part, and trimming would turn "100"
        // into "1".
        if (at == WideString::npos) return text;
        while (text.size() > 1 && text.back() == u'0') text.pop_back();
        if (text.back() == Separator) text.pop_back();
        return text;
    }
    if (Decimals > 0 && at == WideString::npos) {
        at = text.size();
        text += Separator;
    }
    if (at != WideString::npos) {
        const size_t digits = text.size() - at - 1;
        if (digits > static_cast<size_t>(Decimals)) text.resize(at + 1 + static_cast<size_t>(Decimals));
        else text.append(static_cast<size_t>(Decimals) - digits, u'0');
        // Bases other than 10 bring a separator even with no decimals: 10.5 in base 16 arrives as
        // "A." and leaves as "A".
        if (Decimals == 0) text.resize(at);
    }
    if (Style == rsGrouped) Group(text, Separator, Thousand);
    return text;
}
