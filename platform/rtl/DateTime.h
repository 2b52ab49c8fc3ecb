#pragma once
// Dates and times as TDateTime: whole days since 1899-12-30, the fraction is the time of day. A negative
// value counts days before that date, and its fraction is still the time after midnight (-1.25 is
// 1899-12-29 06:00).

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

// Years 1..9999. EncodeDate raises EConvertError "Invalid argument to date encode".
TDateTime EncodeDate(Word year, Word month, Word day);
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date);
// Outside the years 1..9999 every part is 0.
void DecodeDate(TDateTime date, Word& year, Word& month, Word& day);
// EncodeTime raises EConvertError "Invalid argument to time encode".
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time);
void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec);

// The local date and time, or what the date source in use says.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Moves by whole months; a day past the end of the new month becomes its last day. The time is kept.
TDateTime IncMonth(TDateTime date, Integer numberOfMonths = 1);
// 1 is Sunday, 7 is Saturday.
Word DayOfWeek(TDateTime date);
bool IsLeapYear(Word year);
Word DaysInAMonth(Word year, Word month);
Word DaysInMonth(TDateTime date);

// Where Now, Date and Time read the local date and time; a test puts a fixed "today" in its place.
class TDateSource {
public:
    virtual ~TDateSource();
    virtual TDateTime Now() const = 0;
};
// Installs a source, which the caller keeps alive while it is installed; nullptr restores the system's.
void SetDateSource(TDateSource* source);

// Letters (in either case): c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz t tt
// am/pm a/p ampm, "/" for the date separator, ":" for the time separator, text in quotes as it stands.
AnsiString FormatDateTime(const AnsiString& format, TDateTime dateTime, const TFormatSettings& settings);
AnsiString FormatDateTime(const AnsiString& format, TDateTime dateTime);
AnsiString DateToStr(TDateTime date, const TFormatSettings& settings);
AnsiString DateToStr(TDateTime date);
AnsiString TimeToStr(TDateTime time, const TFormatSettings& settings);
AnsiString TimeToStr(TDateTime time);
// The short date and the long time; the time is left out at midnight.
AnsiString DateTimeToStr(TDateTime dateTime, const TFormatSettings& settings);
AnsiString DateTimeToStr(TDateTime dateTime);

// Dates are read in the order of ShortDateFormat with DateSeparator; a missing year is this year, and
// a two-digit year falls into the TwoDigitYearCenturyWindow years before this year or the rest of the
// century after it. Times are h[:n[:s[.z]]] with TimeSeparator, optionally with AM/PM. The Str forms
// raise EConvertError "'%s' is not a valid date" (time, date and time).
TDateTime StrToDate(const AnsiString& text, const TFormatSettings& settings);
TDateTime StrToDate(const AnsiString& text);
TDateTime StrToDateDef(const AnsiString& text, TDateTime defaultValue, const TFormatSettings& settings);
TDateTime StrToDateDef(const AnsiString& text, TDateTime defaultValue);
bool TryStrToDate(const AnsiString& text, TDateTime& date, const TFormatSettings& settings);
bool TryStrToDate(const AnsiString& text, TDateTime& date);
TDateTime StrToTime(const AnsiString& text, const TFormatSettings& settings);
TDateTime StrToTime(const AnsiString& text);
TDateTime StrToTimeDef(const AnsiString& text, TDateTime defaultValue, const TFormatSettings& settings);
TDateTime StrToTimeDef(const AnsiString& text, TDateTime defaultValue);
bool TryStrToTime(const AnsiString& text, TDateTime& time, const TFormatSettings& settings);
bool TryStrToTime(const AnsiString& text, TDateTime& time);
TDateTime StrToDateTime(const AnsiString& text, const TFormatSettings& settings);
TDateTime StrToDateTime(const AnsiString& text);
TDateTime StrToDateTimeDef(const AnsiString& text, TDateTime defaultValue, const TFormatSettings& settings);
TDateTime StrToDateTimeDef(const AnsiString& text, TDateTime defaultValue);
bool TryStrToDateTime(const AnsiString& text, TDateTime& dateTime, const TFormatSettings& settings);
bool TryStrToDateTime(const AnsiString& text, TDateTime& dateTime);
