/*
 * Converts numbers to text and back, and rounds, truncates and scales them. Integer text goes
 * through one parser that takes the bit width; the Try, Def and raising variants differ in how
 * they report its failure. Floating-point output is first broken into a TDecimal, a digit string
 * with an exponent, then rounded in decimal and laid out by the chosen format. Floating-point
 * input is rewritten into C notation before the C library converts it. Overloads without settings
 * use FormatSettings(), and Random carries its state in RandSeed.
 */
#include "platform/rtl/Numbers.h"

#include "platform/rtl/Exceptions.h"

#include <locale.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// ---- integers -------------------------------------------------------------------------------

AnsiString Hex(UInt64 value, Integer digits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    AnsiString text;
    // The body runs before the test, so zero still gives one digit. For 26 it puts down A, then 1
    // in front of it: 1A.
    do {
        text.insert(text.begin(), kDigits[value & 15]);
        value >>= 4;
    } while (value != 0);
    // digits is a least width; a longer number is not cut.
    if (digits > 0 && text.size() < static_cast<size_t>(digits)) text.insert(0, digits - text.size(), '0');
    return text;
}

int DigitValue(char c, int base)
{
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    // Letters pass only if the base reaches them: A is 10, which base 10 turns into -1.
    return d < base ? d : -1;
}

// Reads an integer of `bits` (32 or 64) bits. Hexadecimal covers the unsigned range and wraps into
// the signed one ("$FFFFFFFF" is -1), as the class library does; decimal must fit the signed range.
bool ParseInteger(const AnsiString& text, int bits, Int64& value)
{
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int base = 10;
    if (i < n && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with nothing behind it is no number, and neither is an empty text.
    if (i == n) return false;

    const UInt64 signedMax = (UInt64{1} << (bits - 1)) - 1;
    // For 32 bits the limit is 4294967295 in hexadecimal, 2147483647 in decimal and 2147483648 in
    // decimal after a minus, since the negative range reaches one further.
    const UInt64 limit = base == 16 ? signedMax * 2 + 1 : signedMax + (negative ? 1 : 0);
    UInt64 magnitude = 0;
    for (; i < n; ++i) {
        const int d = DigitValue(text[i], base);
        // Tested before multiplying, so magnitude cannot overflow. For 32-bit "2147483648"
        // magnitude is 214748364 when the last 8 comes; (2147483647 - 8) / 10 is 214748363, so the
        // text is refused. Trailing spaces fail here too, as non-digits.
        if (d < 0 || magnitude > (limit - d) / base) return false;
        magnitude = magnitude * base + d;
    }
    // Negating as unsigned keeps the lowest value reachable, whose magnitude has no signed
    // counterpart.
    const UInt64 bitsValue = negative ? UInt64{0} - magnitude : magnitude;
    value = bits == 32 ? static_cast<Int64>(static_cast<int32_t>(static_cast<uint32_t>(bitsValue)))
                       : static_cast<Int64>(bitsValue);
    return true;
}

// ---- floating point to text -----------------------------------------------------------------

constexpr int kMaxPrecision = 18;

// A decimal value 0.Digits * 10^Exponent; Digits carries no trailing zeros and is empty for zero.
struct TDecimal {
    // Can be set for a zero as well (negative zero, or a small value rounded away), so the
    // formatters test IsZero before they write a minus.
    bool Negative = false;
    int Exponent = 0;
    std::string Digits;

    bool IsZero() const { return Digits.empty(); }
};

void StripTrailingZeros(TDecimal& d)
{
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    // Gives zero a single form, whatever exponent was left over.
    if (d.Digits.empty()) d.Exponent = 0;
}

// The first 18 significant digits of a finite value, correctly rounded.
TDecimal ToDecimal(Extended value)
{
    TDecimal d;
    d.Negative = std::signbit(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", kMaxPrecision - 1, std::fabs(value));
    // "d.ddd...e+XX"; the point is skipped whatever character the C library uses for it
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.Digits += *p;
    // The C form has one digit before the point and TDecimal has none, hence the added one: 1234.5
    // prints as 1.2345...e+03 and becomes Digits "12345", Exponent 4.
    d.Exponent = std::atoi(p + 1) + 1;
    StripTrailingZeros(d);
    return d;
}

// Keeps `count` significant digits, rounding halves away from zero.
void RoundDigits(TDecimal& d, int count)
{
    if (count >= static_cast<int>(d.Digits.size())) return;
    // The cut lies at least one place left of the first digit, so the value is below half a unit
    // and becomes zero: 0.004 to one decimal gives count -1.
    if (count < 0) {
        d.Digits.clear();
        d.Exponent = 0;
        return;
    }
    const bool up = d.Digits[count] >= '5';
    d.Digits.resize(count);
    if (up) {
        // Carries through trailing nines. 9.96 is "996" with Exponent 1; kept to two digits it
        // becomes "00", gets a 1 in front and Exponent 2, which reads as 10. With count 0 the loop
        // finds nothing and the new 1 is the whole result, as when 0.6 rounds to 1.
        int i = count - 1;
        for (; i >= 0 && d.Digits[i] == '9'; --i) d.Digits[i] = '0';
        if (i >= 0) {
            ++d.Digits[i];
        } else {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exponent;
        }
    }
    StripTrailingZeros(d);
}

char DigitAt(const TDecimal& d, int index)
{
    // Positions outside the stored digits read as 0. This supplies the stripped trailing zeros
    // and, for negative indexes, the zeros between the point and the first digit.
    return index >= 0 && index < static_cast<int>(d.Digits.size()) ? d.Digits[index] : '0';
}

AnsiString ExponentText(int exponent, int minDigits, bool plusSign)
{
    AnsiString digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    if (exponent < 0) return "-" + digits;
    return plusSign ? "+" + digits : digits;
}

// Integer part, grouped by threes when a separator is given, and exactly `decimals` decimals.
AnsiString FixedText(const TDecimal& d, int decimals, char thousandSeparator, const TFormatSettings& settings)
{
    AnsiString text;
    if (d.Exponent <= 0) text = "0";
    for (int i = 0; i < d.Exponent; ++i) {
        // Exponent - i is the number of integer digits still to come, so 1234567 gets separators
        // before i = 1 and i = 4: 1,234,567.
        if (thousandSeparator != '\0' && i > 0 && (d.Exponent - i) % 3 == 0) text += thousandSeparator;
        text += DigitAt(d, i);
    }
    if (decimals > 0) {
        text += settings.DecimalSeparator;
        // For 0.05 (Digits "5", Exponent -1) the indexes are -1 and 0, giving 0 and 5.
        for (int i = 0; i < decimals; ++i) text += DigitAt(d, d.Exponent + i);
    }
    return text;
}

AnsiString GeneralText(TDecimal d, int precision, int exponentDigits, const TFormatSettings& settings)
{
    // Rounding comes before the choice of form because it can raise the exponent: 999.9 at
    // precision 3 becomes "1" with Exponent 4 and is written 1E3.
    RoundDigits(d, precision);
    if (d.IsZero()) return "0";
    const AnsiString sign = d.Negative ? "-" : "";
    // Plain notation reaches down to 0.0001 (Exponent -3); 0.00001 is written 1E-5.
    if (d.Exponent > precision || d.Exponent < -3) {
        AnsiString text = sign + d.Digits[0];
        if (d.Digits.size() > 1) text += settings.DecimalSeparator + d.Digits.substr(1);
        return text + "E" + ExponentText(d.Exponent - 1, exponentDigits, false);
    }
    // Just the decimals that hold digits, so no trailing zeros appear; a whole number gives zero
    // or less and gets no point.
    const int decimals = std::max(0, static_cast<int>(d.Digits.size()) - d.Exponent);
    return sign + FixedText(d, decimals, '\0', settings);
}

AnsiString ExponentFormText(TDecimal d, int precision, int exponentDigits, const TFormatSettings& settings)
{
    RoundDigits(d, precision);
    AnsiString text = d.Negative && !d.IsZero() ? "-" : "";
    text += DigitAt(d, 0);
    if (precision > 1) {
        text += settings.DecimalSeparator;
        // Unlike the general form, this one pads to the full precision: 1234.5 with precision 3
        // and two exponent digits gives 1.23E+03, and 1000 gives 1.00E+03.
        for (int i = 1; i < precision; ++i) text += DigitAt(d, i);
    }
    const int exponent = d.IsZero() ? 0 : d.Exponent - 1;
    return text + "E" + ExponentText(exponent, exponentDigits, true);
}

// Layouts of CurrencyFormat and NegCurrFormat: "@" stands for the currency string, "#" for the amount.
constexpr const char* kPositiveCurrency[] = {"@#", "#@", "@ #", "# @"};
constexpr const char* kNegativeCurrency[] = {"(@#)", "-@#",  "@-#",  "@#-",  "(#@)", "-#@",  "#-@",   "#@-",
                                             "-# @", "-@ #", "# @-", "@ #-", "@ -#", "#- @", "(@ #)", "(# @)"};

AnsiString CurrencyText(const AnsiString& amount, bool negative, const TFormatSettings& settings)
{
    // amount carries no sign; the negative layout supplies the minus or the parentheses. Layout 0
    // turns 1.50 with the currency string $ into ($1.50).
    const char* layout =
        negative ? kNegativeCurrency[settings.NegCurrFormat % 16] : kPositiveCurrency[settings.CurrencyFormat % 4];
    AnsiString text;
    for (; *layout != '\0'; ++layout) {
        if (*layout == '@')
            text += settings.CurrencyString;
        else if (*layout == '#')
            text += amount;
        else
            text += *layout;
    }
    return text;
}

AnsiString FixedFormText(TDecimal d, TFloatFormat format, int decimals, const TFormatSettings& settings)
{
    // Exponent counts the integer digits, so adding decimals gives the number of digits to keep:
    // 1234.567 with 2 decimals keeps 4 + 2.
    RoundDigits(d, d.Exponent + decimals);
    // Judged after rounding, so -0.004 with two decimals is written 0.00 without a minus.
    const bool negative = d.Negative && !d.IsZero();
    const char separator = format == ffFixed ? '\0' : settings.ThousandSeparator;
    const AnsiString amount = FixedText(d, decimals, separator, settings);
    if (format == ffCurrency) return CurrencyText(amount, negative, settings);
    return negative ? "-" + amount : amount;
}

// ---- text to floating point -----------------------------------------------------------------

locale_t CLocale()
{
    // Made once, on the first call, and kept for the life of the program.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

bool EqualsNoCase(const AnsiString& text, size_t from, size_t to, const char* word)
{
    size_t i = from;
    for (; i < to && *word != '\0'; ++i, ++word)
        if ((text[i] & ~0x20) != *word) return false;
    return i == to && *word == '\0';
}

size_t SkipDigits(const AnsiString& text, size_t i, size_t end, AnsiString& out)
{
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i) out += text[i];
    return i;
}

// Copies the text piece by piece into plain, checking its form on the way, and leaves value
// untouched on failure. Spaces around the number are allowed, thousand separators are not.
bool ParseFloat(const AnsiString& text, const TFormatSettings& settings, Extended& value)
{
    size_t i = text.find_first_not_of(' ');
    if (i == AnsiString::npos) return false;
    const size_t end = text.find_last_not_of(' ') + 1;

    AnsiString plain;  // the number in the C library's own notation
    if (text[i] == '-' || text[i] == '+') {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    if (EqualsNoCase(text, i, end, "INF") || EqualsNoCase(text, i, end, "NAN")) {
        value = std::strtold((plain + text.substr(i, 3)).c_str(), nullptr);
        return true;
    }
    const size_t digitsBefore = plain.size();
    i = SkipDigits(text, i, end, plain);
    if (i < end && text[i] == settings.DecimalSeparator) {
        plain += '.';
        i = SkipDigits(text, i + 1, end, plain);
    }
    // One digit on either side of the separator is enough: ".5" and "5." pass, a lone separator
    // does not. The search starts behind the sign.
    if (plain.find_first_of("0123456789", digitsBefore) == AnsiString::npos) return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        if (++i < end && (text[i] == '-' || text[i] == '+')) plain += text[i++];
        const size_t exponentStart = i;
        i = SkipDigits(text, i, end, plain);
        if (i == exponentStart) return false;
    }
    if (i != end) return false;
    // plain has a point as its separator, so the conversion must not follow the program's locale,
    // which may expect a comma.
    const Extended result = strtold_l(plain.c_str(), nullptr, CLocale());
    // Infinity is accepted only when spelled out as INF above; here it means the number was too
    // large.
    if (std::isinf(result)) return false;
    value = result;
    return true;
}

Int64 CheckedInt64(Extended integral)
{
    constexpr Extended kLimit = 9223372036854775808.0L;  // 2^63
    // Written as a negated range test so that NaN, which fails every comparison, raises as well.
    // The upper bound is excluded because 2^63 itself does not fit.
    if (!(integral >= -kLimit && integral < kLimit)) throw EInvalidOp(rtlconsts::SInvalidOp);
    return static_cast<Int64>(integral);
}

Int64 HeldWithin(Extended integral, Int64 least, Int64 most)
{
    // NaN counts as 0, moved to the nearer bound if 0 lies outside the range.
    if (std::isnan(integral)) return std::clamp<Int64>(0, least, most);
    // The bounds are compared as floating point before the cast, since converting a value out of
    // Int64's range is undefined.
    if (integral <= static_cast<Extended>(least)) return least;
    if (integral >= static_cast<Extended>(most)) return most;
    return static_cast<Int64>(integral);
}

}  // namespace

// ---- integers -------------------------------------------------------------------------------

AnsiString IntToStr(Integer value)
{
    return std::to_string(value);
}
AnsiString IntToStr(Int64 value)
{
    return std::to_string(value);
}

AnsiString IntToHex(Integer value, Integer digits)
{
    // Going through 32 unsigned bits keeps a negative number at eight digits: -1 gives FFFFFFFF,
    // not sixteen Fs.
    return Hex(static_cast<uint32_t>(value), digits);
}
AnsiString IntToHex(Int64 value, Integer digits)
{
    return Hex(static_cast<UInt64>(value), digits);
}

bool TryStrToInt64(const AnsiString& text, Int64& value)
{
    return ParseInteger(text, 64, value);
}

bool TryStrToInt(const AnsiString& text, Integer& value)
{
    Int64 wide = 0;
    if (!ParseInteger(text, 32, wide)) return false;
    value = static_cast<Integer>(wide);
    return true;
}

Int64 StrToInt64(const AnsiString& text)
{
    Int64 value = 0;
    if (!TryStrToInt64(text, value)) throw EConvertError(rtlconsts::SInvalidInteger, {text});
    return value;
}

Integer StrToInt(const AnsiString& text)
{
    Integer value = 0;
    if (!TryStrToInt(text, value)) throw EConvertError(rtlconsts::SInvalidInteger, {text});
    return value;
}

Int64 StrToInt64Def(const AnsiString& text, Int64 defaultValue)
{
    Int64 value = 0;
    return TryStrToInt64(text, value) ? value : defaultValue;
}

Integer StrToIntDef(const AnsiString& text, Integer defaultValue)
{
    Integer value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

// ---- floating point to text -----------------------------------------------------------------

AnsiString FloatToStrF(Extended value, TFloatFormat format, Integer precision, Integer digits,
                       const TFormatSettings& settings)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    precision = std::clamp(precision, 1, kMaxPrecision);
    const TDecimal d = ToDecimal(value);
    // digits has two meanings: the least number of exponent digits in the general and exponent
    // forms, the number of decimals in the others.
    switch (format) {
        case ffGeneral:
            return GeneralText(d, precision, std::clamp(digits, 0, 4), settings);
        case ffExponent:
            return ExponentFormText(d, precision, std::clamp(digits, 0, 4), settings);
        default:
            // too many integer digits for the precision: the general form takes over
            if (d.Exponent > precision) return GeneralText(d, precision, 0, settings);
            return FixedFormText(d, format, std::clamp(digits, 0, kMaxPrecision), settings);
    }
}

AnsiString FloatToStrF(Extended value, TFloatFormat format, Integer precision, Integer digits)
{
    return FloatToStrF(value, format, precision, digits, FormatSettings());
}

AnsiString FloatToStr(Extended value, const TFormatSettings& settings)
{
    // Fifteen digits hide the binary rounding error of a Double: 0.1 + 0.2 gives 0.3.
    return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

AnsiString FloatToStr(Extended value)
{
    return FloatToStr(value, FormatSettings());
}

// ---- text to floating point -----------------------------------------------------------------

bool TryStrToFloat(const AnsiString& text, Extended& value, const TFormatSettings& settings)
{
    return ParseFloat(text, settings, value);
}

bool TryStrToFloat(const AnsiString& text, Extended& value)
{
    return TryStrToFloat(text, value, FormatSettings());
}

bool TryStrToFloat(const AnsiString& text, Double& value, const TFormatSettings& settings)
{
    Extended wide = 0;
    if (!ParseFloat(text, settings, wide)) return false;
    // A number such as 1E400 can fit Extended but not Double and is refused; a spelled-out INF or
    // NAN passes through.
    if (std::isfinite(wide) && std::fabs(wide) > std::numeric_limits<Double>::max()) return false;
    value = static_cast<Double>(wide);
    return true;
}

bool TryStrToFloat(const AnsiString& text, Double& value)
{
    return TryStrToFloat(text, value, FormatSettings());
}

// Replaces every comma and every separator, so text with grouped thousands ends up with several
// points: 1,234.5 becomes 1.234.5.
AnsiString DecimalPoints(AnsiString text, char separator)
{
    for (char& c : text) {
        if (c == ',' || c == separator) c = '.';
    }
    return text;
}

Extended StrToFloat(const AnsiString& text, const TFormatSettings& settings)
{
    Extended value = 0;
    if (!ParseFloat(text, settings, value)) throw EConvertError(rtlconsts::SInvalidFloat, {text});
    return value;
}

Extended StrToFloat(const AnsiString& text)
{
    return StrToFloat(text, FormatSettings());
}

Extended StrToFloatDef(const AnsiString& text, Extended defaultValue, const TFormatSettings& settings)
{
    Extended value = 0;
    return ParseFloat(text, settings, value) ? value : defaultValue;
}

Extended StrToFloatDef(const AnsiString& text, Extended defaultValue)
{
    return StrToFloatDef(text, defaultValue, FormatSettings());
}

// ---- rounding -------------------------------------------------------------------------------

Int64 Round(Extended value)
{
    // nearbyintl follows the current rounding mode, by default halves to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4.
    return CheckedInt64(std::nearbyintl(value));
}
Int64 Trunc(Extended value)
{
    return CheckedInt64(std::truncl(value));
}
Int64 RoundWithin(Extended value, Int64 least, Int64 most)
{
    return HeldWithin(std::nearbyintl(value), least, most);
}
Int64 TruncWithin(Extended value, Int64 least, Int64 most)
{
    return HeldWithin(std::truncl(value), least, most);
}
Double FiniteDouble(Extended value)
{
    constexpr Double greatest = std::numeric_limits<Double>::max();
    if (std::isnan(value)) return 0;
    // Infinities and values beyond Double's range become the greatest finite Double of the same
    // sign.
    return static_cast<Double>(std::clamp<Extended>(value, -greatest, greatest));
}
Extended Int(Extended value)
{
    return std::truncl(value);
}
Extended Frac(Extended value)
{
    // Keeps the sign of value: -2.75 gives -0.75.
    return value - std::truncl(value);
}

Integer MulDiv(Integer a, Integer b, Integer c)
{
    if (c == 0) return -1;
    // Widened first, so the product of two Integers cannot overflow.
    const Int64 product = Int64{a} * b;
    Int64 quotient = product / c;
    const Int64 remainder = product % c;
    // Rounds halves away from zero. For 7 * -1 / 2 the division gives -3 remainder -1; twice 1
    // reaches 2, and the signs differ, so the result is -4.
    if (2 * std::abs(remainder) >= std::abs(Int64{c})) quotient += (product < 0) == (c < 0) ? 1 : -1;
    // -1 reports both a zero divisor and a result out of range, but it is also an ordinary result,
    // so callers cannot tell these apart.
    if (quotient < std::numeric_limits<Integer>::min() || quotient > std::numeric_limits<Integer>::max()) return -1;
    return static_cast<Integer>(quotient);
}

// The same seed gives the same sequence again; every call of Random moves it on, even one with a
// range of zero or less.
Integer RandSeed = 0;

Integer Random(Integer range)
{
    // Computed unsigned, so the product wraps modulo 2^32 instead of overflowing a signed type.
    RandSeed = static_cast<Integer>(static_cast<Cardinal>(RandSeed) * 0x08088405u + 1u);
    if (range <= 0) return 0;
    // Scales the seed, read as a fraction of 2^32, to 0 up to range - 1: a seed of 2^31 with range
    // 6 gives 3.
    return static_cast<Integer>((static_cast<UInt64>(static_cast<Cardinal>(RandSeed)) * static_cast<UInt64>(range)) >> 32);
}
