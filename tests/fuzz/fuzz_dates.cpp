// Reading dates and times from arbitrary text, and FormatDateTime with arbitrary formats.
#include "platform/rtl/DateTime.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// The date order is left as Invariant() has it; only the separators and the century window change.
TFormatSettings DayFirst()
{
    TFormatSettings s = TFormatSettings::Invariant();
    s.DecimalSeparator = ',';
    s.DateSeparator = '.';
    s.TwoDigitYearCenturyWindow = 0;
    return s;
}

TFormatSettings MonthFirst()
{
    TFormatSettings s = TFormatSettings::Invariant();
    s.ShortDateFormat = "m/d/yy";
    s.LongTimeFormat = "h:nn:ss ampm";
    return s;
}

// Aborting ends the run on the failing input, and unlike assert it also works when NDEBUG is
// defined.
void Check(bool condition)
{
    if (!condition) std::abort();
}

// Whatever is read can be written and read again to the same second.
void Read(const AnsiString& text, const TFormatSettings& settings)
{
    static const TFormatSettings canonical = TFormatSettings::Invariant();
    TDateTime value = 0;
    // Most input is no date, and being turned down is a valid outcome.
    if (!TryStrToDateTime(text, value, settings)) return;
    TDateTime back = 0;
    // Goes through one fixed format, whatever settings read the text; the four-digit year keeps
    // the century from being guessed again.
    Check(TryStrToDateTime(FormatDateTime("dd/mm/yyyy hh:nn:ss", value, canonical), back, canonical));
    // The format has no fractions of a second, so a time ending in 30.7 s may come back 0.7 s off;
    // a day has 86400 seconds.
    Check(std::fabs(back - value) < 1.0 / 86400);
}

void Write(const AnsiString& format, const TFormatSettings& settings)
{
    // Covers zero, negative and fractional values, then magnitudes far beyond any calendar date,
    // NaN and infinity.
    const TDateTime values[] = {0,
                                45351.5123,
                                -1.25,
                                -693593,
                                2958465.99999,
                                1e300,
                                -1e300,
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity()};
    // The result is dropped: the call only has to return.
    for (TDateTime value : values) FormatDateTime(format, value, settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TFormatSettings dayFirst = DayFirst();
    static const TFormatSettings monthFirst = MonthFirst();
    const AnsiString text(reinterpret_cast<const char*>(data), size);
    // The same bytes serve as date text and as format string, under both conventions.
    for (const TFormatSettings* settings : {&dayFirst, &monthFirst}) {
        Read(text, *settings);
        Write(text, *settings);
    }
    return 0;
}
