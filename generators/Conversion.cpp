/*
 * Holds the checks and number texts that converters run inside Converted: a bad field, NUL byte or
 * copied line raises TRefusal, which becomes the conversion's refusal.
 */
#include "generators/Conversion.h"

#include "platform/rtl/Numbers.h"

#include <cmath>

Double ReadField(const TNumberField& Field, const TFormatSettings& Settings)
{
    Double value = 0;
    // The isfinite test also refuses an infinity or NaN that the parser might let through.
    if (!TryStrToFloat(Field.Text, value, Settings) || !std::isfinite(value))
        throw TRefusal{"\"" + Field.Label + "\": \"" + Field.Text + "\" is not a number."};
    return value;
}

const TFormatSettings& PointSettings()
{
    static const TFormatSettings settings = TFormatSettings::Invariant();
    return settings;
}

AnsiString FixedPoint(Double Value, Integer Decimals)
{
    return FloatToStrF(Value, ffFixed, 15, Decimals, PointSettings());
}

void CheckNoNul(std::string_view Text)
{
    const size_t nul = Text.find('\0');
    if (nul == std::string_view::npos) return;
    const auto line = ZvCountLines(std::string_view(std::string(Text.substr(0, nul)) + "x"));
    throw TRefusal{"Line " + IntToStr(static_cast<Integer>(line)) + " holds a NUL byte."};
}

void CheckCopiedLine(std::string_view Line, Integer Number)
{
    for (const char c : Line) {
        // Unsigned, so bytes from 0x80 up compare as large, not negative.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E || c == '?' || c == '!' || c == '~')
            throw TRefusal{"Line " + IntToStr(Number) +
                           " holds a character that the controller would act on at once or cannot read."};
    }
}
