/*
 * Checks the routines around TDateTime, a number whose whole part counts days from 1899-12-30 and
 * whose fraction is the time of day. Encoding, decoding, month arithmetic, formatting and parsing
 * run over tables of cases, with four sets of format settings built once and shared by the tests.
 * A failing conversion shows in one of three ways: the Try form returns false, the Def form
 * returns the given default, the plain form throws EConvertError. The current date comes from a
 * replaceable source, which the last test installs and removes again.
 */
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// Day-first dates with dots and a decimal comma.
TFormatSettings German()
{
    TFormatSettings s = TFormatSettings::Invariant();
    s.DecimalSeparator = ',';
    s.DateSeparator = '.';
    // The slash stands for DateSeparator, so 5 March 2007 comes out as 05.03.2007.
    s.ShortDateFormat = "dd/mm/yyyy";
    s.LongDateFormat = "dddd, d. mmmm yyyy";
    // Both name arrays count from 0: index 2 is March, and index 1 is Monday because the week
    // starts with Sunday.
    s.LongMonthNames[2] = "M\xC3\xA4rz";
    s.LongDayNames[1] = "Montag";
    return s;
}

// Month-first dates with a 12-hour clock.
TFormatSettings American()
{
    TFormatSettings s = TFormatSettings::Invariant();
    s.ShortDateFormat = "m/d/yyyy";
    s.ShortTimeFormat = "h:nn ampm";
    s.LongTimeFormat = "h:nn:ss ampm";
    return s;
}

// Year-first dates with dashes; a text without a year is read as month, then day.
TFormatSettings Iso()
{
    TFormatSettings s = TFormatSettings::Invariant();
    s.DateSeparator = '-';
    s.ShortDateFormat = "yyyy/mm/dd";
    return s;
}

const TFormatSettings kInvariant = TFormatSettings::Invariant();
const TFormatSettings kGerman = German();
const TFormatSettings kAmerican = American();
const TFormatSettings kIso = Iso();

// The year expected for texts that leave it out.
Word ThisYear()
{
    Word year, month, day;
    DecodeDate(Date(), year, month, day);
    return year;
}

// Builds the expected serial. The fraction is the time after midnight on either side of zero, so
// for a negative date it is subtracted: 1899-12-29 06:00 is -1 - 0.25 = -1.25, whereas -0.75 would
// be 18:00 on the 30th.
TDateTime At(Word year, Word month, Word day, Word hour = 0, Word min = 0, Word sec = 0, Word msec = 0)
{
    const TDateTime date = EncodeDate(year, month, day);
    const TDateTime time = EncodeTime(hour, min, sec, msec);
    return date < 0 ? date - time : date + time;
}

}  // namespace

TEST(DateTime, EncodeAndDecodeDates)
{
    // dayOfWeek runs from 1 for Sunday to 7 for Saturday. 1900 has no 29 February, so its 1 March
    // is 2 + 31 + 28 = 61.
    const struct {
        Word year, month, day;
        TDateTime serial;
        Word dayOfWeek;
    } cases[] = {
        {1899, 12, 30, 0, 7},  {1899, 12, 29, -1, 6},      {1900, 1, 1, 2, 2},
        {1900, 3, 1, 61, 5},   {2000, 1, 1, 36526, 7},     {2024, 2, 29, 45351, 5},
        {1, 1, 1, -693593, 2}, {9999, 12, 31, 2958465, 6}, {1600, 2, 29, -109512, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.serial) << c.year << "-" << c.month << "-" << c.day;
        Word y, m, d;
        // A time of 18:00 must not move the day, also below zero, where -1 - 0.75 = -1.75 is still
        // 29 December.
        DecodeDate(c.serial < 0 ? c.serial - 0.75 : c.serial + 0.75, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day) << c.serial;
        EXPECT_EQ(DayOfWeek(c.serial), c.dayOfWeek) << c.serial;
    }
    const Word invalid[][3] = {{2023, 2, 29}, {1900, 2, 29}, {0, 1, 1},    {10000, 1, 1},
                               {2024, 13, 1}, {2024, 0, 1},  {2024, 1, 0}, {2024, 4, 31}};
    for (const auto& date : invalid) {
        // A marker value: a failed call must leave its output alone.
        TDateTime value = 42;
        EXPECT_FALSE(TryEncodeDate(date[0], date[1], date[2], value));
        EXPECT_EQ(value, 42);
        try {
            EncodeDate(date[0], date[1], date[2]);
            ADD_FAILURE() << date[0] << "-" << date[1] << "-" << date[2];
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
}

TEST(DateTime, EncodeAndDecodeTimes)
{
    Word h, m, s, ms;
    DecodeTime(EncodeTime(23, 59, 59, 999), h, m, s, ms);
    EXPECT_EQ((std::array<Word, 4>{h, m, s, ms}), (std::array<Word, 4>{23, 59, 59, 999}));
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    // the fraction of a date before 1899-12-30 is still the time after midnight
    DecodeTime(-1.25, h, m, s, ms);
    EXPECT_EQ(h, 6);
    DecodeTime(-0.5, h, m, s, ms);
    EXPECT_EQ(h, 12);
    Word y, mo, d;
    DecodeDate(-1.25, y, mo, d);
    EXPECT_EQ(d, 29);
    // Truncation toward zero makes this day 0, 30 December, while -1.25 above is day -1.
    DecodeDate(-0.5, y, mo, d);
    EXPECT_EQ(d, 30);
    // 0.9999999999 rounds to the next midnight
    DecodeDate(0.9999999999, y, mo, d);
    DecodeTime(0.9999999999, h, m, s, ms);
    // Only about 9 microseconds are missing to midnight. Date and time must round together, or the
    // result would be 00:00 on the 30th, a day early.
    EXPECT_EQ(d, 31);
    EXPECT_EQ(h + m + s + ms, 0);
    // values outside the calendar decode to zeros instead of garbage
    for (TDateTime bad : {1e300, -1e9, std::nan("")}) {
        DecodeDate(bad, y, mo, d);
        EXPECT_EQ(y + mo + d, 0) << bad;
    }

    const Word invalid[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}};
    for (const auto& time : invalid) {
        TDateTime value = 42;
        EXPECT_FALSE(TryEncodeTime(time[0], time[1], time[2], time[3], value));
        EXPECT_EQ(value, 42);
        EXPECT_THROW(EncodeTime(time[0], time[1], time[2], time[3]), EConvertError);
    }
    try {
        EncodeTime(25, 0, 0, 0);
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Invalid argument to time encode");
    }
}

TEST(DateTime, LeapYearsAndMonthLengths)
{
    // A century year is a leap year only when 400 divides it: 2000 is one, 1900 and 2100 are not.
    const struct {
        Word year;
        bool leap;
    } years[] = {{1900, false}, {2000, true}, {2024, true}, {2023, false}, {2100, false}, {4, true}, {1, false}};
    for (const auto& c : years) {
        EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(DaysInAMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    }
    EXPECT_EQ(DaysInAMonth(2023, 4), 30);
    EXPECT_EQ(DaysInAMonth(2023, 12), 31);
    EXPECT_EQ(DaysInMonth(At(2024, 2, 10, 15)), 29);
}

TEST(DateTime, IncMonthClampsTheDayAndKeepsTheTime)
{
    // A day the target month lacks becomes its last day, so 29 February plus 12 months is the
    // 28th. The last two rows have negative serials: 1899-11-30 06:00 is -30.25, and a month later
    // the day is 0 and the time is added again, giving 0.25.
    const struct {
        TDateTime from;
        Integer months;
        TDateTime to;
    } cases[] = {
        {At(2024, 1, 31), 1, At(2024, 2, 29)},
        {At(2023, 1, 31), 1, At(2023, 2, 28)},
        {At(2024, 3, 31), -1, At(2024, 2, 29)},
        {At(2024, 5, 31), 1, At(2024, 6, 30)},
        {At(2024, 12, 15), 1, At(2025, 1, 15)},
        {At(2024, 1, 15), -13, At(2022, 12, 15)},
        {At(2024, 2, 29), 12, At(2025, 2, 28)},
        {At(2024, 2, 29), 48, At(2028, 2, 29)},
        {At(2024, 1, 15, 13, 45, 10), 2, At(2024, 3, 15, 13, 45, 10)},
        {EncodeDate(1899, 11, 30) - 0.25, 1, EncodeDate(1899, 12, 30) + 0.25},
        {EncodeDate(1899, 12, 10) - 0.25, -1, EncodeDate(1899, 11, 10) - 0.25},
    };
    for (const auto& c : cases) EXPECT_NEAR(IncMonth(c.from, c.months), c.to, 1e-9) << c.from << " " << c.months;
    EXPECT_EQ(IncMonth(At(2024, 1, 31)), At(2024, 2, 29));
    // Results outside the years 1 to 9999 are refused, not clamped.
    EXPECT_THROW(IncMonth(At(9999, 12, 1), 1), EConvertError);
    EXPECT_THROW(IncMonth(At(1, 1, 1), -1), EConvertError);
}

TEST(DateTime, FormatDateTimeLetters)
{
    const TDateTime monday = At(2007, 3, 5, 14, 7, 9, 45);
    // Letters count in either case. An m means the month, but minutes when it follows an hour:
    // "hh:mm" gives 14:07, while "yyyy-mm-dd" gives 2007-03-05. Only the slash is replaced by the
    // date separator; a dash stays as written. Quoted text is copied, even when the closing quote
    // is absent. With an am/pm marker, hour 0 is shown as 12.
    const struct {
        const char* format;
        TDateTime value;
        const char* invariant;
        const char* german;
    } cases[] = {
        {"d/m/yy", monday, "5/3/07", "5.3.07"},
        {"dd/MM/yy", monday, "05/03/07", "05.03.07"},
        {"DD/mm/YYYY", monday, "05/03/2007", "05.03.2007"},
        {"ddd dddd", monday, "Mon Monday", "Mon Montag"},
        {"mmm MMMM", monday, "Mar March", "Mar M\xC3\xA4rz"},
        {"h:n:s z", monday, "14:7:9 45", "14:7:9 45"},
        {"hh:nn:ss.zzz", monday, "14:07:09.045", "14:07:09.045"},
        {"hh:mm", monday, "14:07", "14:07"},
        {"h:mm am/pm", monday, "2:07 pm", "2:07 pm"},
        {"H:MM AM/PM", At(2007, 3, 5, 0, 30), "12:30 AM", "12:30 AM"},
        {"h a/p|h A/P", At(2007, 3, 5, 12), "12 p|12 P", "12 p|12 P"},
        {"hh ampm", monday, "02 PM", "02 PM"},
        {"c", monday, "05/03/2007 14:07:09", "05.03.2007 14:07:09"},
        {"", At(2007, 3, 5), "05/03/2007", "05.03.2007"},
        {"ddddd|dddddd", monday, "05/03/2007|Monday, 5 March 2007", "05.03.2007|Montag, 5. M\xC3\xA4rz 2007"},
        {"t|tt", monday, "14:07|14:07:09", "14:07|14:07:09"},
        {"'d' \"m\" yyyy-mm-dd", monday, "d m 2007-03-05", "d m 2007-03-05"},
        {"'open", monday, "open", "open"},
        {"yyyy", At(5, 1, 1), "0005", "0005"},
        {"d/m/yyyy h:nn", EncodeDate(1899, 12, 29) - 0.25, "29/12/1899 6:00", "29.12.1899 6:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDateTime(c.format, c.value, kInvariant), c.invariant) << c.format;
        EXPECT_EQ(FormatDateTime(c.format, c.value, kGerman), c.german) << c.format;
    }
}

TEST(DateTime, NestedFormatsStopInsteadOfRecursingForever)
{
    // Both formats refer to themselves: "c" expands to the short date format, which is "c" again,
    // and "tt" to the long time format. The test asks only that the call returns without an
    // exception, not for a certain text.
    TFormatSettings s = kInvariant;
    s.ShortDateFormat = "c";
    s.LongTimeFormat = "tt";
    EXPECT_NO_THROW(FormatDateTime("c", At(2020, 1, 1, 1), s));
}

TEST(DateTime, TextToDateInEachOrder)
{
    const Word year = ThisYear();
    // The order of the parts follows ShortDateFormat, and the separator must be the one of the
    // settings. Blanks around the parts are accepted, and a left-out year becomes the current one,
    // but a trailing separator, as in "5.3.", is refused.
    const struct {
        const char* text;
        const TFormatSettings& settings;
        TDateTime expected;  // 0 when invalid
    } cases[] = {
        {"05.03.2007", kGerman, At(2007, 3, 5)},
        {" 5 . 3 . 2007 ", kGerman, At(2007, 3, 5)},
        {"5.3.", kGerman, 0},
        {"5.3", kGerman, At(year, 3, 5)},
        {"3/5/2007", kAmerican, At(2007, 3, 5)},
        {"2007-03-05", kIso, At(2007, 3, 5)},
        {"3-5", kIso, At(year, 3, 5)},
        {"29.02.2023", kGerman, 0},
        {"32.01.2007", kGerman, 0},
        {"05/03/2007", kGerman, 0},
        {"1.2.3.4", kGerman, 0},
        {"12345.1.1", kGerman, 0},
        {"1..2007", kGerman, 0},
        {"", kGerman, 0},
        {"5", kGerman, 0},
        {"a.b.c", kGerman, 0},
        {"05.03.2007 x", kGerman, 0},
    };
    for (const auto& c : cases) {
        TDateTime value = -7;
        EXPECT_EQ(TryStrToDate(c.text, value, c.settings), c.expected != 0) << c.text;
        EXPECT_EQ(value, c.expected != 0 ? c.expected : -7) << c.text;
        EXPECT_EQ(StrToDateDef(c.text, -7, c.settings), c.expected != 0 ? c.expected : -7) << c.text;
    }
    try {
        StrToDate("31.02.2020", kGerman);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'31.02.2020' is not a valid date");
    }
}

TEST(DateTime, TwoDigitYearsFallIntoTheWindow)
{
    const int year = ThisYear();
    // A window of n years starts n years before the current one and spans 100. Seen from 2026, 50
    // gives 1976 to 2075 and 10 gives 2016 to 2115. Zero turns this off and takes the current
    // century.
    for (Word window : {50, 0, 10}) {
        TFormatSettings s = kGerman;
        s.TwoDigitYearCenturyWindow = window;
        for (int yy = 0; yy < 100; ++yy) {
            const TDateTime date = StrToDate("1.1." + std::to_string(yy), s);
            Word y, m, d;
            DecodeDate(date, y, m, d);
            EXPECT_EQ(y % 100, yy);
            if (window > 0) {
                EXPECT_GE(y, year - window) << yy << " window " << window;
                EXPECT_LT(y, year - window + 100) << yy << " window " << window;
            } else {
                EXPECT_EQ(y / 100, year / 100) << yy;
            }
        }
    }
    // four digits are taken as written, also for early years
    EXPECT_EQ(StrToDate("1.1.0007", kGerman), At(7, 1, 1));
}

TEST(DateTime, TextToTime)
{
    // The decimal separator of the settings comes before the milliseconds. The am/pm marker may
    // stand before or after the time and limits the hour to 1 to 12, so "12 AM" is 0 and "0 AM" is
    // invalid. For invalid rows the expected column is not used.
    const struct {
        const char* text;
        const TFormatSettings& settings;
        bool valid;
        TDateTime expected;
    } cases[] = {
        {"14:30:15", kInvariant, true, EncodeTime(14, 30, 15, 0)},
        {"14:30:15.250", kInvariant, true, EncodeTime(14, 30, 15, 250)},
        {"14:30:15,250", kGerman, true, EncodeTime(14, 30, 15, 250)},
        {"7", kInvariant, true, EncodeTime(7, 0, 0, 0)},
        {"2:05 pm", kAmerican, true, EncodeTime(14, 5, 0, 0)},
        {"PM 2:05", kAmerican, true, EncodeTime(14, 5, 0, 0)},
        {"12 AM", kAmerican, true, 0},
        {"12:30 PM", kAmerican, true, EncodeTime(12, 30, 0, 0)},
        {"13 PM", kAmerican, false, 0},
        {"0 AM", kAmerican, false, 0},
        {"24:00", kInvariant, false, 0},
        {"14:60", kInvariant, false, 0},
        {"14:", kInvariant, false, 0},
        {":30", kInvariant, false, 0},
        {"14:30:15.250", kGerman, false, 0},
        {"14.30", kInvariant, false, 0},
    };
    for (const auto& c : cases) {
        TDateTime value = -7;
        EXPECT_EQ(TryStrToTime(c.text, value, c.settings), c.valid) << c.text;
        EXPECT_EQ(value, c.valid ? c.expected : -7) << c.text;
    }
    EXPECT_EQ(StrToTimeDef("x", 0.5, kInvariant), 0.5);
    try {
        StrToTime("25:00", kInvariant);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'25:00' is not a valid time");
    }
}

TEST(DateTime, TextToDateTime)
{
    EXPECT_EQ(StrToDateTime("05.03.2007 14:30", kGerman), At(2007, 3, 5, 14, 30));
    EXPECT_EQ(StrToDateTime("3/5/2007 2:30:01 PM", kAmerican), At(2007, 3, 5, 14, 30, 1));
    // A time alone is day 0 plus its fraction.
    EXPECT_EQ(StrToDateTime("14:30", kGerman), EncodeTime(14, 30, 0, 0));
    EXPECT_EQ(StrToDateTime("29.12.1899 06:00", kGerman), -1.25);
    EXPECT_EQ(StrToDateTimeDef("05.03.2007 25:00", 3, kGerman), 3);
    try {
        StrToDateTime("soon", kGerman);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'soon' is not a valid date and time");
    }
}

TEST(DateTime, TextRoundTripsUnderEachSettings)
{
    // Whole seconds only, because the time formats print no milliseconds. The last value lies
    // before day 0, so its time is subtracted.
    const TDateTime values[] = {At(2007, 3, 5, 14, 7, 9), At(2024, 2, 29), At(1, 1, 1, 23, 59, 59),
                                At(9999, 12, 31, 12, 0, 0), EncodeDate(1850, 6, 15) - EncodeTime(18, 30, 0, 0)};
    for (const TFormatSettings* s : {&kInvariant, &kGerman, &kAmerican, &kIso}) {
        for (TDateTime v : values) {
            const AnsiString text = DateTimeToStr(v, *s);
            EXPECT_EQ(StrToDateTime(text, *s), v) << text;
            // Cutting toward zero gives the day on both sides of zero; floor would turn -1.25 into
            // -2. The remainder of a large serial has lost low bits, hence the tolerance for the
            // time.
            EXPECT_EQ(StrToDate(DateToStr(v, *s), *s), std::trunc(v)) << text;
            EXPECT_NEAR(StrToTime(TimeToStr(v, *s), *s), std::fabs(v - std::trunc(v)), 1e-9) << text;
        }
    }
}

TEST(DateTime, ClockAgrees)
{
    // The date is read first, so a midnight that passes between the calls only makes now larger;
    // the limit of 1.01 days leaves room for it.
    const TDateTime date = Date();
    const TDateTime now = Now();
    const TDateTime time = Time();
    EXPECT_EQ(date, std::floor(date));
    EXPECT_GE(now, date);
    EXPECT_LT(now, date + 1.01);
    EXPECT_GE(time, 0);
    EXPECT_LT(time, 1);
    EXPECT_GT(date, EncodeDate(2020, 1, 1));
}

TEST(DateTime, AnInstalledSourceDecidesTodayAndTheCenturyWindow)
{
    struct TFixed : TDateSource {
        TDateTime Now() const override { return EncodeDate(2026, 3, 5) + EncodeTime(14, 30, 0, 0); }
    } fixed;
    SetDateSource(&fixed);
    EXPECT_EQ(Date(), EncodeDate(2026, 3, 5));
    EXPECT_NEAR(Time(), EncodeTime(14, 30, 0, 0), 1e-9);
    TFormatSettings s = kGerman;
    s.TwoDigitYearCenturyWindow = 50;
    // With 2026 as the current year the window is 1976 to 2075, so these two are its first and
    // last years.
    EXPECT_EQ(StrToDate("1.1.76", s), EncodeDate(1976, 1, 1));
    EXPECT_EQ(StrToDate("1.1.75", s), EncodeDate(2075, 1, 1));
    // The source lives on this test's stack and must be taken out before it goes, also for tests
    // that need the real date.
    SetDateSource(nullptr);
    EXPECT_GT(Date(), EncodeDate(2020, 1, 1));
}
