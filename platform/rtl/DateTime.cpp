/*
 * Converts date-time values to and from calendar parts and text. A value counts days from
 * 1899-12-30, with the time of day as a fraction whose size counts even when the value is
 * negative. Reading a value goes through ToStamp and Decode, which round to whole milliseconds and
 * leave all parts zero outside years 1 to 9999. TDateFormatter writes those parts by a format
 * string; TScanner parses text in the order ShortDateFormat implies and leaves range checks to
 * TryEncodeDate and TryEncodeTime. Failed text conversions return false, a default or raise
 * EConvertError, by function family.
 */
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

constexpr const char* SDateEncodeError = "Invalid argument to date encode";
constexpr const char* STimeEncodeError = "Invalid argument to time encode";

constexpr Int64 kMSecsPerDay = 86400000;
constexpr Int64 kFirstDay = -693593;  // 0001-01-01
constexpr Int64 kLastDay = 2958465;   // 9999-12-31
constexpr Int64 kUnixDay = 25569;     // 1970-01-01

// Days between 1970-01-01 and a date of the Gregorian calendar, also before its introduction.
Int64 DaysFromCivil(Int64 year, unsigned month, unsigned day)
{
    // January and February count as the end of the year before, so that a leap day is the last day
    // of its year.
    year -= month <= 2;
    // Eras are blocks of 400 years, 146097 days each. Subtracting 399 makes the division round
    // down for negative years too.
    const Int64 era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // Months run from March as 0, and (153 * m + 2) / 5 is the number of days before month m:
    // April, m = 1, gives 31.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the distance from 0000-03-01 to 1970-01-01. That date has era 4, year of era 369
    // and day of year 306, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<Int64>(dayOfEra) - 719468;
}

// The inverse of DaysFromCivil, with the same eras and years from March. Day 0 becomes day 135080
// of era 4, then year of era 369 and day of year 306, which is 1970-01-01.
void CivilFromDays(Int64 days, Word& year, Word& month, Word& day)
{
    days += 719468;
    const Int64 era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    // The corrections take out the leap days passed so far, so that dividing by 365 does not run
    // into the next year near the end of a year.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<Word>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<Word>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February go back to the calendar year that DaysFromCivil took them out of.
    year = static_cast<Word>(static_cast<Int64>(yearOfEra) + era * 400 + (month <= 2));
}

// A date-time value split into its day and the milliseconds after midnight, rounded to the millisecond.
struct TStamp {
    bool Valid = false;
    // Days from 1899-12-30, negative before it.
    Int64 Day = 0;
    Int64 MSec = 0;
};

TStamp ToStamp(TDateTime value)
{
    TStamp stamp;
    // Rounded, not cut off: a time such as 08:00 has no exact binary fraction and could otherwise
    // come out as 07:59:59.999. A value within half a millisecond of midnight moves to the next
    // day.
    const long double msecs = std::nearbyintl(static_cast<long double>(value) * kMSecsPerDay);
    // Written as a negated test so that NaN fails it as well. It must come before the cast, since
    // a value too large for Int64 has no defined result there.
    if (!(msecs > (kFirstDay - 1) * kMSecsPerDay && msecs < (kLastDay + 1) * kMSecsPerDay)) return stamp;
    const Int64 whole = static_cast<Int64>(msecs);
    // Division towards zero together with the absolute remainder fits negative values: -1.25 is
    // -108000000 ms, which gives day -1 and 21600000 ms, so 06:00 on 1899-12-29.
    stamp.Day = whole / kMSecsPerDay;
    stamp.MSec = std::abs(whole) % kMSecsPerDay;
    stamp.Valid = stamp.Day >= kFirstDay && stamp.Day <= kLastDay;
    return stamp;
}

// Puts a time of day on a date, after midnight also for dates before 1899-12-30.
TDateTime Compose(TDateTime date, TDateTime time)
{
    // Before day 0 the time is subtracted: date -1 with time 0.25 gives -1.25, which ToStamp reads
    // back as day -1, 06:00. Adding would give -0.75, a time on day 0.
    return date < 0 ? date - std::fabs(time) : date + std::fabs(time);
}

TDateTime TimeOf(const TStamp& stamp)
{
    // A fraction from 0 up to but not including 1, without a sign; Compose gives it the direction
    // that the date needs.
    return static_cast<TDateTime>(stamp.MSec) / kMSecsPerDay;
}

// Year, Month, Day and DayOfWeek are 0 together when the value could not be decoded; a real date
// has none of them at 0.
struct TParts {
    Word Year = 0, Month = 0, Day = 0, Hour = 0, Min = 0, Sec = 0, MSec = 0, DayOfWeek = 0;
    bool HasTime = false;
};

TParts Decode(TDateTime value)
{
    TParts parts;
    const TStamp stamp = ToStamp(value);
    if (!stamp.Valid) return parts;
    CivilFromDays(stamp.Day - kUnixDay, parts.Year, parts.Month, parts.Day);
    // Numbers run from 1 for Sunday to 7 for Saturday. Day 0, 1899-12-30, lies 693593 days after
    // the first day, remainder 5, which gives 7.
    parts.DayOfWeek = static_cast<Word>(((stamp.Day - kFirstDay) % 7 + 1) % 7 + 1);  // 0001-01-01 was a Monday
    parts.Hour = static_cast<Word>(stamp.MSec / 3600000);
    parts.Min = static_cast<Word>(stamp.MSec / 60000 % 60);
    parts.Sec = static_cast<Word>(stamp.MSec / 1000 % 60);
    parts.MSec = static_cast<Word>(stamp.MSec % 1000);
    parts.HasTime = stamp.MSec != 0;
    return parts;
}

// ---- formatting ------------------------------------------------------------------------------

bool StartsWithNoCase(const AnsiString& text, size_t at, const char* word)
{
    return StartsText(std::string_view(text).substr(at), word);
}

// Gives the position after the closing quote, or the end of the format when the quote is left
// open. format[at] must be the opening quote, and the same character closes it.
size_t SkipQuoted(const AnsiString& format, size_t at)
{
    const size_t close = format.find(format[at], at + 1);
    return close == AnsiString::npos ? format.size() : close + 1;
}

// Whether a 12-hour marker follows in the format, which makes "h" count hours 1..12.
bool TwelveHourClock(const AnsiString& format, size_t from)
{
    for (size_t i = from; i < format.size();) {
        // A marker inside quotes is plain text and does not switch the clock.
        if (format[i] == '"' || format[i] == '\'') {
            i = SkipQuoted(format, i);
            continue;
        }
        if (StartsWithNoCase(format, i, "AM/PM") || StartsWithNoCase(format, i, "A/P") ||
            StartsWithNoCase(format, i, "AMPM"))
            return true;
        ++i;
    }
    return false;
}

// Fills with zeros on the left but cuts nothing: 5 at width 3 gives "005", 2024 at width 2 stays
// "2024".
AnsiString Padded(unsigned value, size_t width)
{
    AnsiString text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

// Decodes the value once and collects the output in out_, which Run does not clear, so an object
// serves one Run. The settings are held by reference and must outlive it.
class TDateFormatter {
public:
    TDateFormatter(TDateTime value, const TFormatSettings& settings) : parts_(Decode(value)), settings_(settings) {}

    AnsiString Run(const AnsiString& format)
    {
        Append(format.empty() ? AnsiString("c") : format, 0);
        return out_;
    }

private:
    // Formats nested through c, ddddd, dddddd, t and tt are followed two levels deep, no further.
    void Append(const AnsiString& format, int depth)
    {
        // Ends formats that refer to themselves, such as a ShortDateFormat that contains "c".
        if (depth > 2) return;
        // The last field written in this format, which decides what "m" means. Each nested format
        // starts afresh.
        char lastField = '\0';
        for (size_t i = 0; i < format.size();) {
            const char c = format[i];
            const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (c == '"' || c == '\'') {
                const size_t close = format.find(c, i + 1);
                // The text between the quotes is copied without them; an unclosed quote copies the
                // rest of the format.
                out_.append(format, i + 1, close == AnsiString::npos ? AnsiString::npos : close - i - 1);
                i = close == AnsiString::npos ? format.size() : close + 1;
                continue;
            }
            size_t count = 1;
            // A field is a run of one letter in either case, so "Yyyy" counts as four.
            while (i + count < format.size() && std::toupper(static_cast<unsigned char>(format[i + count])) == letter)
                ++count;
            // Handled before the fields, because the markers mix letters and are not runs of one
            // letter.
            if (letter == 'A') {
                i += AmPm(format, i);
                continue;
            }
            if (!Field(letter, count, format, i, lastField, depth)) {
                Literal(c);
                ++i;
                continue;
            }
            // Literals leave lastField alone, so in "hh:mm" the colon does not part the two and
            // "mm" is minutes. In "hh:nn mm" the last field is "n", and "mm" is the month.
            if (std::isalpha(static_cast<unsigned char>(c))) lastField = letter;
            i += count;
        }
    }

    // Writes a field of `count` equal letters; false for a character that is no field.
    bool Field(char letter, size_t count, const AnsiString& format, size_t at, char lastField, int depth)
    {
        switch (letter) {
            case 'C':
                Append(settings_.ShortDateFormat, depth + 1);
                // At midnight exactly the time is left out and the date stands alone.
                if (parts_.HasTime) {
                    out_ += ' ';
                    Append(settings_.LongTimeFormat, depth + 1);
                }
                return true;
            case 'D':
                return Day(count, depth);
            case 'M':
                if (lastField == 'H') return Number(parts_.Min, count);
                return Month(count);
            case 'Y':
                // For 2024, "y" and "yy" give "24", three or more letters give "2024".
                out_ += count <= 2 ? Padded(parts_.Year % 100, 2) : Padded(parts_.Year, 4);
                return true;
            case 'H': {
                unsigned hour = parts_.Hour;
                // Hours 0 and 12 both show as 12, and 13 shows as 1. The search starts after this
                // field, so a marker before the "h" has no effect.
                if (TwelveHourClock(format, at + count)) hour = hour % 12 == 0 ? 12 : hour % 12;
                return Number(hour, count);
            }
            case 'N':
                return Number(parts_.Min, count);
            case 'S':
                return Number(parts_.Sec, count);
            case 'Z':
                // With 5 ms, "z" and "zz" give "5", "zzz" gives "005".
                out_ += Padded(parts_.MSec, count <= 2 ? 0 : 3);
                return true;
            case 'T':
                Append(count == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat, depth + 1);
                return true;
            default:
                return false;
        }
    }

    // Returns true so that Field can pass the result on as "this was a field".
    bool Number(unsigned value, size_t count)
    {
        out_ += Padded(value, count == 1 ? 1 : 2);
        return true;
    }

    bool Day(size_t count, int depth)
    {
        // DayOfWeek is 0 for a value that could not be decoded; the first name then stands in, as
        // index -1 would lie outside the array.
        const int weekday = parts_.DayOfWeek == 0 ? 0 : parts_.DayOfWeek - 1;
        switch (count) {
            case 1:
            case 2:
                return Number(parts_.Day, count);
            case 3:
                out_ += settings_.ShortDayNames[weekday];
                break;
            case 4:
                out_ += settings_.LongDayNames[weekday];
                break;
            case 5:
                Append(settings_.ShortDateFormat, depth + 1);
                break;
            default:
                Append(settings_.LongDateFormat, depth + 1);
                break;
        }
        return true;
    }

    bool Month(size_t count)
    {
        // The same guard as for the weekday: month 0 takes the first name.
        const int month = parts_.Month == 0 ? 0 : parts_.Month - 1;
        if (count <= 2) return Number(parts_.Month, count);
        out_ += count == 3 ? settings_.ShortMonthNames[month] : settings_.LongMonthNames[month];
        return true;
    }

    // "am/pm" and "a/p" in the case they are written, "ampm" as the settings' strings; else a plain "a".
    size_t AmPm(const AnsiString& format, size_t at)
    {
        const bool pm = parts_.Hour >= 12;
        if (StartsWithNoCase(format, at, "AM/PM")) {
            // The second half starts three characters on, after "am/". At 15:00 "am/PM" writes
            // "PM", in the format's own case.
            out_.append(format, pm ? at + 3 : at, 2);
            return 5;
        }
        if (StartsWithNoCase(format, at, "A/P")) {
            out_ += format[pm ? at + 2 : at];
            return 3;
        }
        if (StartsWithNoCase(format, at, "AMPM")) {
            out_ += pm ? settings_.TimePMString : settings_.TimeAMString;
            return 4;
        }
        out_ += format[at];
        return 1;
    }

    void Literal(char c)
    {
        // "/" and ":" stand for the separators of the settings. A separator of '\0' writes
        // nothing.
        if (c == '/')
            c = settings_.DateSeparator;
        else if (c == ':')
            c = settings_.TimeSeparator;
        if (c != '\0') out_ += c;
    }

    const TParts parts_;
    const TFormatSettings& settings_;
    AnsiString out_;
};

// ---- reading ---------------------------------------------------------------------------------

enum class TDateOrder { DMY, MDY, YMD };

// The first d, m or y outside quotes decides: "dd/mm/yyyy" is DMY, "yyyy-mm-dd" is YMD. A format
// with none of them counts as MDY.
TDateOrder DateOrder(const AnsiString& format)
{
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '"' || format[i] == '\'') {
            // One less than the position after the quote, because the loop's ++i adds it again.
            i = SkipQuoted(format, i) - 1;
            continue;
        }
        switch (std::toupper(static_cast<unsigned char>(format[i]))) {
            case 'D':
                return TDateOrder::DMY;
            case 'Y':
                return TDateOrder::YMD;
            case 'M':
                return TDateOrder::MDY;
            default:
                break;
        }
    }
    return TDateOrder::MDY;
}

// Goes through Date(), so an installed date source also sets the year that short dates are
// completed with.
Word CurrentYear()
{
    Word year, month, day;
    DecodeDate(Date(), year, month, day);
    return year;
}

// A year of one or two digits moves into the settings' window around this year.
Word WithCentury(Word year, size_t digits, const TFormatSettings& settings)
{
    // The digits typed matter, not just the value: "0024" stays the year 24, while "24" gets a
    // century.
    if (year > 99 || digits > 2) return year;
    // With a window of 50 in 2024 the pivot is 1974: 74 becomes 1974, while 73 gives 1973, lies
    // below the pivot and moves to 2073. With a window of 0 both land in the current century.
    const int pivot = CurrentYear() - settings.TwoDigitYearCenturyWindow;
    int full = year + pivot / 100 * 100;
    if (settings.TwoDigitYearCenturyWindow > 0 && full < pivot) full += 100;
    return static_cast<Word>(full);
}

// A cursor over the text: each reader skips spaces and moves pos_ past what it accepts. A failed
// Date or Time does not put pos_ back, so another attempt needs a new scanner. Text and settings
// are held by reference.
class TScanner {
public:
    TScanner(const AnsiString& text, const TFormatSettings& settings) : text_(text), settings_(settings) {}

    bool Date(TDateTime& date)
    {
        Word n[3] = {0, 0, 0};
        size_t digits[3] = {0, 0, 0};
        if (!Number(n[0], digits[0]) || !Char(settings_.DateSeparator) || !Number(n[1], digits[1])) return false;
        // The year may be missing, but a second separator demands it: with "/" as separator "5/12"
        // is read and "5/12/" fails.
        const bool withYear = Char(settings_.DateSeparator);
        if (withYear && !Number(n[2], digits[2])) return false;

        // Without a year in the text this one is used, and the digit count of 4 keeps WithCentury
        // from changing it.
        Word year = CurrentYear(), month, day;
        size_t yearDigits = 4;
        switch (DateOrder(settings_.ShortDateFormat)) {
            case TDateOrder::DMY:
                day = n[0], month = n[1];
                if (withYear) year = n[2], yearDigits = digits[2];
                break;
            case TDateOrder::MDY:
                month = n[0], day = n[1];
                if (withYear) year = n[2], yearDigits = digits[2];
                break;
            default:
                // Without a year the two numbers are month and day, the rest of the year-first
                // order.
                if (withYear)
                    year = n[0], yearDigits = digits[0], month = n[1], day = n[2];
                else
                    month = n[0], day = n[1];
                break;
        }
        return TryEncodeDate(WithCentury(year, yearDigits, settings_), month, day, date);
    }

    bool Time(TDateTime& time)
    {
        // The marker may stand before the time or after it; the second place is tried when the
        // first had none.
        int half = AmPm();
        Word hour = 0, min = 0, sec = 0, msec = 0;
        size_t digits = 0;
        if (!Number(hour, digits)) return false;
        // Minutes, seconds and milliseconds may be left out from the end, so "7" alone is 07:00.
        // Each separator found demands its number.
        if (Char(settings_.TimeSeparator)) {
            if (!Number(min, digits)) return false;
            if (Char(settings_.TimeSeparator)) {
                if (!Number(sec, digits)) return false;
                if (Char(settings_.DecimalSeparator) && !Number(msec, digits)) return false;
            }
        }
        if (half == 0) half = AmPm();
        if (half != 0) {
            // With a marker the hour must be 1 to 12. 3 PM becomes 15, 12 PM stays 12 and 12 AM
            // becomes 0.
            if (hour == 0 || hour > 12) return false;
            if (half > 0 && hour < 12) hour += 12;
            if (half < 0 && hour == 12) hour = 0;
        }
        return TryEncodeTime(hour, min, sec, msec, time);
    }

    bool AtEnd()
    {
        Blanks();
        return pos_ == text_.size();
    }

private:
    void Blanks()
    {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }

    bool Number(Word& value, size_t& digits)
    {
        Blanks();
        const size_t start = pos_;
        unsigned result = 0;
        // Stops after four digits, which keeps the result within 9999 and so within a Word.
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])) && pos_ - start < 4)
            result = result * 10 + (text_[pos_++] - '0');
        digits = pos_ - start;
        value = static_cast<Word>(result);
        // A fifth digit makes the number fail instead of being left for the next reader.
        return digits > 0 && (pos_ == text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_])));
    }

    bool Char(char c)
    {
        Blanks();
        // A separator set to '\0' matches nothing, so the parts that need it cannot follow.
        if (c == '\0' || pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    bool Keyword(const AnsiString& word)
    {
        // An empty marker in the settings must not match, or each time read would count as a
        // morning one.
        if (word.empty() || pos_ + word.size() > text_.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(text_[pos_ + i])) !=
                std::toupper(static_cast<unsigned char>(word[i])))
                return false;
        pos_ += word.size();
        return true;
    }

    // -1 for a morning marker, 1 for an afternoon one, 0 for none.
    int AmPm()
    {
        Blanks();
        if (Keyword(settings_.TimeAMString) || Keyword("AM")) return -1;
        if (Keyword(settings_.TimePMString) || Keyword("PM")) return 1;
        return 0;
    }

    const AnsiString& text_;
    const TFormatSettings& settings_;
    size_t pos_ = 0;
};

// Reads text that holds a date or a time and nothing else; the result is left alone on failure.
bool ScanWhole(const AnsiString& text, const TFormatSettings& settings, bool (TScanner::*part)(TDateTime&),
               TDateTime& result)
{
    TScanner scanner(text, settings);
    TDateTime value = 0;
    // The value goes to a local first and must be followed by nothing but spaces, so "5/12 x"
    // fails and leaves the caller's variable as it was.
    if (!(scanner.*part)(value) || !scanner.AtEnd()) return false;
    result = value;
    return true;
}

using TTryConvert = bool (*)(const AnsiString&, TDateTime&, const TFormatSettings&);

// The type TTryConvert picks the overload that takes settings when a TryStrTo function is passed
// by name. The text goes along as the argument of the message.
TDateTime ConvertOrRaise(TTryConvert convert, const AnsiString& text, const TFormatSettings& settings,
                         const char* message)
{
    TDateTime value = 0;
    if (!convert(text, value, settings)) throw EConvertError(message, {text});
    return value;
}

TDateTime ConvertOrDefault(TTryConvert convert, const AnsiString& text, TDateTime defaultValue,
                           const TFormatSettings& settings)
{
    TDateTime value = defaultValue;
    return convert(text, value, settings) ? value : defaultValue;
}

}  // namespace

// ---- encoding --------------------------------------------------------------------------------

bool IsLeapYear(Word year)
{
    // 2024 and 2000 are leap years, 1900 is not.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

Word DaysInAMonth(Word year, Word month)
{
    static const Word kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 0 days for a month that does not exist makes TryEncodeDate refuse each day in it.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Gives 0 for a date outside the supported years, since DecodeDate then returns month 0.
Word DaysInMonth(TDateTime date)
{
    Word year, month, day;
    DecodeDate(date, year, month, day);
    return DaysInAMonth(year, month);
}

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date)
{
    // On failure the caller's date is not touched. This is also where a scanned 30 February is
    // turned down.
    if (year < 1 || year > 9999 || day < 1 || day > DaysInAMonth(year, month)) return false;
    // A whole number of days, which is midnight: 1970-01-01 gives 0 + 25569.
    date = static_cast<TDateTime>(DaysFromCivil(year, month, day) + kUnixDay);
    return true;
}

TDateTime EncodeDate(Word year, Word month, Word day)
{
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date)) throw EConvertError(SDateEncodeError);
    return date;
}

// Gives 0, 0, 0 for a value outside the supported years instead of raising an error.
void DecodeDate(TDateTime date, Word& year, Word& month, Word& day)
{
    const TParts parts = Decode(date);
    year = parts.Year;
    month = parts.Month;
    day = parts.Day;
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time)
{
    if (hour >= 24 || min >= 60 || sec >= 60 || msec >= 1000) return false;
    // The sum is at most 86399999, which fits an int. 12:00 is 43200000 ms and gives 0.5.
    time = static_cast<TDateTime>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / kMSecsPerDay;
    return true;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec)
{
    TDateTime time = 0;
    if (!TryEncodeTime(hour, min, sec, msec, time)) throw EConvertError(STimeEncodeError);
    return time;
}

void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec)
{
    const TParts parts = Decode(time);
    hour = parts.Hour;
    min = parts.Min;
    sec = parts.Sec;
    msec = parts.MSec;
}

// ---- clock -----------------------------------------------------------------------------------

namespace {
// Not owned: a source must stay alive until another one or nullptr replaces it. With nullptr the
// system clock is read.
TDateSource* dateSource = nullptr;
}  // namespace

TDateSource::~TDateSource() = default;

void SetDateSource(TDateSource* source)
{
    dateSource = source;
}

TDateTime Now()
{
    if (dateSource) return dateSource->Now();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    // The calendar parts come from one reading of local time, so date and time cannot fall on
    // different sides of midnight.
    localtime_r(&now.tv_sec, &local);
    const TDateTime date =
        static_cast<TDateTime>(DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                             static_cast<unsigned>(local.tm_mday)) +
                               kUnixDay);
    TDateTime time = 0;
    // A leap second has tm_sec 60, which TryEncodeTime would refuse, leaving the time at midnight;
    // it is held at 59.
    TryEncodeTime(static_cast<Word>(local.tm_hour), static_cast<Word>(local.tm_min),
                  static_cast<Word>(std::min(local.tm_sec, 59)), static_cast<Word>(now.tv_nsec / 1000000), time);
    return date + time;
}

TDateTime Date()
{
    return std::floor(Now());
}

TDateTime Time()
{
    const TDateTime now = Now();
    // Reads the clock once, so that the fraction and the day taken off belong to the same moment.
    return now - std::floor(now);
}

// ---- calendar --------------------------------------------------------------------------------

TDateTime IncMonth(TDateTime date, Integer numberOfMonths)
{
    const TStamp stamp = ToStamp(date);
    Word year, month, day;
    DecodeDate(date, year, month, day);
    // Months counted from year 0: January 2024 less one month is 24287, which is year 2023 with
    // remainder 11, so December.
    const Int64 monthIndex = Int64{year} * 12 + (month - 1) + numberOfMonths;
    // A negative index gives year -1, which the range check below turns down along with values
    // that could not be decoded.
    const Int64 newYear = monthIndex >= 0 ? monthIndex / 12 : -1;
    const Word newMonth = static_cast<Word>(monthIndex - newYear * 12 + 1);
    if (!stamp.Valid || newYear < 1 || newYear > 9999) throw EConvertError(SDateEncodeError);
    // The day is held to the new month's length: 31 January 2024 plus one month is 29 February.
    // Going back a month then gives 29 January.
    const Word newDay = std::min(day, DaysInAMonth(static_cast<Word>(newYear), newMonth));
    return Compose(EncodeDate(static_cast<Word>(newYear), newMonth, newDay), TimeOf(stamp));
}

Word DayOfWeek(TDateTime date)
{
    // 1 for Sunday to 7 for Saturday, 0 for a value outside the supported years.
    return Decode(date).DayOfWeek;
}

// ---- text ------------------------------------------------------------------------------------

AnsiString FormatDateTime(const AnsiString& format, TDateTime dateTime, const TFormatSettings& settings)
{
    return TDateFormatter(dateTime, settings).Run(format);
}

AnsiString FormatDateTime(const AnsiString& format, TDateTime dateTime)
{
    return FormatDateTime(format, dateTime, FormatSettings());
}

AnsiString DateToStr(TDateTime date, const TFormatSettings& settings)
{
    return FormatDateTime(settings.ShortDateFormat, date, settings);
}

AnsiString DateToStr(TDateTime date)
{
    return DateToStr(date, FormatSettings());
}

AnsiString TimeToStr(TDateTime time, const TFormatSettings& settings)
{
    return FormatDateTime(settings.LongTimeFormat, time, settings);
}

AnsiString TimeToStr(TDateTime time)
{
    return TimeToStr(time, FormatSettings());
}

AnsiString DateTimeToStr(TDateTime dateTime, const TFormatSettings& settings)
{
    // "c" drops the time at midnight, so the text may hold a date alone, which TryStrToDateTime
    // accepts.
    return FormatDateTime("c", dateTime, settings);
}

AnsiString DateTimeToStr(TDateTime dateTime)
{
    return DateTimeToStr(dateTime, FormatSettings());
}

bool TryStrToDate(const AnsiString& text, TDateTime& date, const TFormatSettings& settings)
{
    return ScanWhole(text, settings, &TScanner::Date, date);
}

bool TryStrToTime(const AnsiString& text, TDateTime& time, const TFormatSettings& settings)
{
    return ScanWhole(text, settings, &TScanner::Time, time);
}

bool TryStrToDateTime(const AnsiString& text, TDateTime& dateTime, const TFormatSettings& settings)
{
    TScanner scanner(text, settings);
    TDateTime date = 0, time = 0;
    // A date may stand alone or be followed by a time; AtEnd after either part refuses text left
    // over.
    if (scanner.Date(date) && (scanner.AtEnd() || (scanner.Time(time) && scanner.AtEnd()))) {
        // Compose and not a sum, so that a time on a date before 1899-12-30 is stored with the
        // right sign.
        dateTime = Compose(date, time);
        return true;
    }
    // Not a date, so the whole text is tried as a time with a new scanner from the start. A time
    // alone gives a value on day 0.
    return TryStrToTime(text, dateTime, settings);
}

bool TryStrToDate(const AnsiString& text, TDateTime& date)
{
    return TryStrToDate(text, date, FormatSettings());
}
bool TryStrToTime(const AnsiString& text, TDateTime& time)
{
    return TryStrToTime(text, time, FormatSettings());
}
bool TryStrToDateTime(const AnsiString& text, TDateTime& dateTime)
{
    return TryStrToDateTime(text, dateTime, FormatSettings());
}

TDateTime StrToDate(const AnsiString& text, const TFormatSettings& settings)
{
    // Raises EConvertError when the text is not a date as a whole; use StrToDateDef or
    // TryStrToDate where bad input is expected.
    return ConvertOrRaise(TryStrToDate, text, settings, rtlconsts::SInvalidDate);
}

TDateTime StrToTime(const AnsiString& text, const TFormatSettings& settings)
{
    return ConvertOrRaise(TryStrToTime, text, settings, rtlconsts::SInvalidTime);
}

TDateTime StrToDateTime(const AnsiString& text, const TFormatSettings& settings)
{
    return ConvertOrRaise(TryStrToDateTime, text, settings, rtlconsts::SInvalidDateTime);
}

TDateTime StrToDate(const AnsiString& text)
{
    return StrToDate(text, FormatSettings());
}
TDateTime StrToTime(const AnsiString& text)
{
    return StrToTime(text, FormatSettings());
}
TDateTime StrToDateTime(const AnsiString& text)
{
    return StrToDateTime(text, FormatSettings());
}

TDateTime StrToDateDef(const AnsiString& text, TDateTime defaultValue, const TFormatSettings& settings)
{
    // The default comes back as given, without a range check, so a caller can pass a value that
    // marks bad input.
    return ConvertOrDefault(TryStrToDate, text, defaultValue, settings);
}

TDateTime StrToTimeDef(const AnsiString& text, TDateTime defaultValue, const TFormatSettings& settings)
{
    return ConvertOrDefault(TryStrToTime, text, defaultValue, settings);
}

TDateTime StrToDateTimeDef(const AnsiString& text, TDateTime defaultValue, const TFormatSettings& settings)
{
    return ConvertOrDefault(TryStrToDateTime, text, defaultValue, settings);
}

TDateTime StrToDateDef(const AnsiString& text, TDateTime defaultValue)
{
    return StrToDateDef(text, defaultValue, FormatSettings());
}

TDateTime StrToTimeDef(const AnsiString& text, TDateTime defaultValue)
{
    return StrToTimeDef(text, defaultValue, FormatSettings());
}

TDateTime StrToDateTimeDef(const AnsiString& text, TDateTime defaultValue)
{
    return StrToDateTimeDef(text, defaultValue, FormatSettings());
}
