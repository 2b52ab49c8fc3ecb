/*
 * Works out the size of a spin step and the number, date or time it leads to, from the arguments
 * alone and with no shared state. Integers stop at the limits of their type, while a date or time
 * step that would leave the calendar returns its input.
 */
#include "controls/styled/SpinSteps.h"

#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

Extended SmartStep(const WideString& Text, Integer Caret, WideChar DecimalSeparator, bool Float, Extended Plain)
{
    if (Caret <= 0 || (Caret == 1 && !Text.empty() && Text[0] == '-')) return Plain;
    const size_t decimal = Text.find(DecimalSeparator);
    const Integer d = decimal == WideString::npos ? -1 : Integer(Text.size() - decimal - 1);
    // In "1234.56" d is 2. Caret 3 gives r = 4 and a step of 10; caret 6 gives r = 1 and a step of
    // 0.1.
    const Integer r = Integer(Text.size()) - Caret;
    if (r < d) return Float ? std::pow(10.0L, -(d - r)) : Plain;
    const Integer exponent = r - d - 1;
    return exponent > 0 ? std::pow(10.0L, exponent) : 1;
}

Integer IntegerPart(Extended Value)
{
    return static_cast<Integer>(
        TruncWithin(Value, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

Integer StepInteger(Integer Value, Extended Delta)
{
    // The sum is formed in Extended, so it cannot overflow Integer before it is clamped.
    return IntegerPart(Value + Delta);
}

namespace {

TDateTime FirstDate()
{
    return EncodeDate(1, 1, 1);
}

TDateTime LastDate()
{
    return EncodeDate(9999, 12, 31);
}

}  // namespace

TDateTime StepDate(TDateTime Date, TDateField Field, Integer Delta)
{
    if (Field == dfDay) {
        const TDateTime day = std::floor(Date) + Delta;
        return day < FirstDate() || day > LastDate() ? Date : Date + Delta;
    }
    Word year = 0, month = 0, day = 0;
    DecodeDate(Date, year, month, day);
    const Int64 months = Int64{Field == dfYear ? 12 : 1} * Delta;
    // The zero-based month makes the carry plain: December 2023 is 24287, and one more is 24288 =
    // 2024 * 12, January 2024.
    const Int64 target = Int64{year} * 12 + (month - 1) + months;  // months since the year 0
    if (year == 0 || target < 12 || target >= 10000 * 12) return Date;
    if (Field == dfMonth) return IncMonth(Date, static_cast<Integer>(months));
    year = static_cast<Word>(target / 12);
    day = std::min(day, DaysInAMonth(year, month));
    // Adds the time of day back, which EncodeDate does not carry.
    return EncodeDate(year, month, day) + (Date - std::floor(Date));
}

TDateTime WithinCalendar(TDateTime Value)
{
    if (std::isnan(Value)) return 0;
    Word year = 0, month = 0, day = 0;
    DecodeDate(Value, year, month, day);
    if (year != 0) return Value;
    return Value < 0 ? FirstDate() : LastDate();
}

TDateTime StepTime(TDateTime Time, TDateTime Step, Integer Sign)
{
    const TDateTime next = Time + Sign * Step;
    // The tolerance accepts a step back to midnight that rounding leaves a hair below 0.
    return next + 1e-9 < 0 || next >= LastDate() + 1 ? Time : next;
}
