// Integer, floating-point and Format conversions of arbitrary text under a decimal point and a decimal comma.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Numbers.h"
#include "tests/support/DecimalComma.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Parses each input as integers once, then as a floating-point number and as a format string under
// both decimal separators. Where a text parses, the value is written out and parsed again; refused
// text is no failure.
void Check(bool condition)
{
    if (!condition) std::abort();
}

void Integers(const AnsiString& text)
{
    Int64 wide = 0;
    // Text with a hexadecimal mark is still parsed, but left out of the round trip.
    if (TryStrToInt64(text, wide) && text.find_first_of("$xX") == AnsiString::npos)
        Check(StrToInt64(IntToStr(wide)) == wide);
    Integer narrow = 0;
    if (TryStrToInt(text, narrow)) Check(StrToInt(IntToStr(narrow)) == narrow);
}

void Floats(const AnsiString& text, const TFormatSettings& settings)
{
    Extended value = 0;
    if (!TryStrToFloat(text, value, settings)) return;
    const AnsiString general = FloatToStr(value, settings);
    Extended back = 0;
    Check(TryStrToFloat(general, back, settings));
    // Compares texts, not values, since writing may round: the text of the reread value must equal
    // the first one. A value that is not finite only has to parse again.
    if (std::isfinite(value)) Check(FloatToStr(back, settings) == general);
    for (TFloatFormat format : {ffExponent, ffFixed, ffNumber, ffCurrency})
        for (int precision : {1, 7, 15, 18}) FloatToStrF(value, format, precision, precision % 5, settings);
}

void Formats(const AnsiString& text, const TFormatSettings& settings)
{
    if (text.size() > 256) return;  // each directive may be a megabyte wide
    try {
        // The input serves as both the format and a string argument, among arguments of different
        // types that its directives may or may not match.
        Format(text, {3, Int64{-5}, 2.5, text, 'c', static_cast<const void*>(&text), 1, 0}, settings);
    } catch (const EConvertError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TFormatSettings point = TFormatSettings::Invariant();
    static const TFormatSettings comma = DecimalComma();
    const AnsiString text(reinterpret_cast<const char*>(data), size);
    Integers(text);
    for (const TFormatSettings* settings : {&point, &comma}) {
        Floats(text, *settings);
        Formats(text, *settings);
    }
    return 0;
}
