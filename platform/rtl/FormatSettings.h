#pragma once
// Number, date and currency conventions, passed explicitly to every conversion.

#include "platform/rtl/Types.h"

#include <array>

struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char ListSeparator = ',';
    AnsiString ShortDateFormat = "dd/mm/yyyy";
    AnsiString LongDateFormat = "dddd, d mmmm yyyy";
    AnsiString ShortTimeFormat = "hh:nn";
    AnsiString LongTimeFormat = "hh:nn:ss";
    AnsiString TimeAMString = "AM";
    AnsiString TimePMString = "PM";
    std::array<AnsiString, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<AnsiString, 12> LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};
    std::array<AnsiString, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<AnsiString, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    AnsiString CurrencyString = "$";
    Byte CurrencyFormat = 0;      // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    Byte NegCurrFormat = 0;       // 0 "($1)" ... 15, as the class library numbers them
    Byte CurrencyDecimals = 2;
    Word TwoDigitYearCenturyWindow = 50;

    // Conventions of the user's locale (LC_ALL, LC_NUMERIC, LC_TIME, LANG); the process locale is untouched.
    static TFormatSettings FromUserLocale();
    // Fixed conventions with a decimal point, independent of the user.
    static TFormatSettings Invariant();
};

// The locale name the environment gives a category ("LC_NUMERIC", "LC_MESSAGES"...): the first set of LC_ALL,
// the category's variable and LANG; empty when none is set or it names the plain C locale (C, C.*, POSIX).
AnsiString UserLocaleName(const char* CategoryVariable);

// The program's settings, filled from the user's locale at start-up.
TFormatSettings& FormatSettings();
