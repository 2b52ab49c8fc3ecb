#include "controls/styled/SpinSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>

Extended SmartStep(const WideString& Text, Integer Caret, WideChar DecimalSeparator, bool Float, Extended Plain)
{
    if (Caret <= 0 || (Caret == 1 && !Text.empty() && Text[0] == '-')) return Plain;
    const size_t decimal = Text.find(DecimalSeparator);
    const Integer d = decimal == WideString::npos ? -1 : Integer(Text.size() - decimal - 1);
    const Integer r = Integer(Text.size()) - Caret;
    if (r < d) return Float ? std::pow(10.0L, -(d - r)) : Plain;
    const Integer exponent = r - d - 1;
    return exponent > 0 ? std::pow(10.0L, exponent) : 1;
}

Integer StepInteger(Integer Value, Extended Delta)
{
    constexpr Extended least = std::numeric_limits<Integer>::min(), most = std::numeric_limits<Integer>::max();
    return static_cast<Integer>(std::clamp(Value + Delta, least, most));
}

TDateTime StepDate(TDateTime Date, TDateField Field, Integer Delta)
{
    switch (Field) {
        case dfDay:
            return Date + Delta;
        case dfMonth:
            return IncMonth(Date, Delta);
        case dfYear: {
            Word year = 0, month = 0, day = 0;
            DecodeDate(Date, year, month, day);
            year = Word(year + Delta);
            day = std::min(day, DaysInAMonth(year, month));
            return EncodeDate(year, month, day) + (Date - std::floor(Date));
        }
    }
    return Date;
}
