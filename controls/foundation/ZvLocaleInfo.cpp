/*
 * Reads and writes the numbered locale items as strings. ZvGetLocaleInfo looks for a written value
 * first and otherwise lets ZvReadLocaleItem derive one from the format settings or the user's C
 * locale. ZvSetLocaleInfo goes the other way: WriteField stores what the settings can hold, and
 * the rest lands in the table behind WrittenItem. That table and FormatSettings() are shared by
 * the whole process. The settings keep pictures in the run-time library's syntax, so the picture
 * functions translate on each way in and out.
 */
#include "controls/foundation/ZvLocaleInfo.h"

#include "platform/os/SystemInfo.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

#include <langinfo.h>
#include <locale.h>

// The position in this array is the item's index, which the switches in ZvReadLocaleItem and
// WriteField repeat as bare numbers: LocaleDateSeparator is entry 14 and case 14. Inserting or
// moving a name means renumbering both.
const char* const ZvLocaleItemNames[ZvLocaleItemCount] = {
    "LocaleCalendarType",        "LocaleCurrencyDigits",       "LocaleICurrency",
    "LocaleDigits",              "LocaleFirstDayOfWeek",       "LocaleFirstWeekOfYear",
    "LocaleZero",                "LocaleMeasureSystem",        "LocaleNegativeCurrencyFormat",
    "LocaleNegativeNumberFormat", "LocaleTime",                "LocaleMorningSymbol",
    "LocaleAfternoonSymbol",     "LocaleCurrencySymbol",       "LocaleDateSeparator",
    "LocaleDecimalSeparator",    "LocaleNumericGrouping",      "LocaleListSeparator",
    "LocaleLongDateFormat",      "LocaleMonthDecimalSeparator", "LocaleCurrencyGrouping",
    "LocaleThousandSeparator",   "LocaleNegativeSign",         "LocalePositiveSign",
    "LocaleShortDateFormat",     "LocaleThousand",             "LocaleTimeSeparator",
    "LocaleShortTimeFormat",
};

namespace {

// The user's locale as an object of its own; the process locale stays untouched. Null when not installed.
locale_t UserLocale()
{
    // Created at the first call and kept until the program ends, so a later change of the user's
    // locale goes unnoticed.
    static const locale_t locale = newlocale(LC_ALL_MASK, UserLocaleName().c_str(), locale_t(0));
    return locale;
}

// Monday 0 .. Sunday 6.
std::optional<AnsiString> FirstDayOfWeek()
{
    locale_t l = UserLocale();
    if (!l) return std::nullopt;
    const int first = *nl_langinfo_l(_NL_TIME_FIRST_WEEKDAY, l);  // 1 is Sunday
    // Shifts the count from Sunday-based to Monday-based: Sunday 1 gives 6 % 7 = 6, Monday 2 gives
    // 7 % 7 = 0, Saturday 7 gives 12 % 7 = 5.
    return std::to_string((first + 5) % 7);
}

std::optional<AnsiString> FirstWeekOfYear()
{
    locale_t l = UserLocale();
    if (!l) return std::nullopt;
    const int days = *nl_langinfo_l(_NL_TIME_WEEK_1STWEEK, l);  // days of the first week in the new year
    // Windows numbering: "2" is the first week with at least four days, "1" the first full week,
    // "0" the week that contains 1 January.
    return AnsiString(days == 4 ? "2" : days == 7 ? "1" : "0");
}

std::optional<AnsiString> MeasureSystem()
{
    locale_t l = UserLocale();
    if (!l) return std::nullopt;
    // The C library has 2 for US measures, Windows has "1" for them and "0" for metric.
    return AnsiString(*nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, l) == 2 ? "1" : "0");
}

bool TwelveHour(const AnsiString& format)
{
    const AnsiString lower = LowerCase(format);
    return lower.find("am/pm") != AnsiString::npos || lower.find("ampm") != AnsiString::npos;
}

}  // namespace

AnsiString ZvDatePicture(const AnsiString& Format)
{
    AnsiString out = Format;
    for (char& c : out)
        if (c == 'm') c = 'M';
    return out;
}

AnsiString ZvDateFormatOf(const AnsiString& Picture)
{
    AnsiString out = Picture;
    for (char& c : out)
        if (c == 'M') c = 'm';
    return out;
}

// Turns "HH:mm" into "hh:nn" and "h:mm tt" into "h:nn ampm". Both cases of the hour letter become
// 'h', since in the library's syntax the marker alone decides between 12 and 24 hours.
AnsiString ZvTimeFormatOf(const AnsiString& Picture)
{
    AnsiString out;
    for (size_t i = 0; i < Picture.size(); ++i) {
        const char c = Picture[i];
        // A run of t is one marker, so the further ones are skipped and "ampm" is added once.
        if (c == 't') {
            while (i + 1 < Picture.size() && Picture[i + 1] == 't') ++i;
            out += "ampm";
        } else if (c == 'H') {
            out += 'h';
        } else if (c == 'm') {
            out += 'n';
        } else {
            out += c;
        }
    }
    return out;
}

AnsiString ZvTimePicture(const AnsiString& Format)
{
    // Determined before the markers are replaced, because "tt" would no longer be recognized.
    const bool twelve = TwelveHour(Format);
    AnsiString in = Format;
    for (const AnsiString marker : {"am/pm", "ampm"}) {
        // Searches a lower-case copy but replaces in the original, which relies on LowerCase
        // keeping every position. The loop ends because each pass removes a marker.
        for (size_t at; (at = LowerCase(in).find(marker)) != AnsiString::npos;) in.replace(at, marker.size(), "tt");
    }
    AnsiString out;
    for (char c : in) {
        if (c == 'n' || c == 'N') {
            // In the library's syntax 'n' is the minute; "hh:nn" becomes "HH:mm", while "h:nn
            // ampm" keeps its 'h' and becomes "h:mm tt".
            out += 'm';
        } else if ((c == 'h' || c == 'H') && !twelve) {
            out += 'H';
        } else {
            out += c;
        }
    }
    return out;
}

// Cases that return a literal give the same answer whatever the settings and the user's locale
// hold.
std::optional<AnsiString> ZvReadLocaleItem(Integer Index, const TFormatSettings& s)
{
    const AnsiString decimal(1, s.DecimalSeparator);
    // a format without thousands separator holds none
    const AnsiString thousand = s.ThousandSeparator ? AnsiString(1, s.ThousandSeparator) : AnsiString();
    switch (Index) {
    case 0: return "1";
    case 1: return std::to_string(s.CurrencyDecimals);
    case 2: return std::to_string(s.CurrencyFormat);
    case 3: return "2";
    case 4: return FirstDayOfWeek();
    case 5: return FirstWeekOfYear();
    case 6: return "1";
    case 7: return MeasureSystem();
    case 8: return std::to_string(s.NegCurrFormat);
    case 9: return "1";
    // Derived from the short time format, so writing item 27 also changes this one unless item 10
    // has been written itself.
    case 10: return TwelveHour(s.ShortTimeFormat) ? "0" : "1";
    case 11: return s.TimeAMString;
    case 12: return s.TimePMString;
    case 13: return s.CurrencyString;
    case 14: return AnsiString(1, s.DateSeparator);
    case 15:
    // Item 19 follows the decimal separator of item 15 until it is written itself, since
    // WriteField has no case for it. Item 25 follows item 21 in the same way.
    case 19: return decimal;
    case 16:
    case 20: return "3;0";
    case 17: return AnsiString(1, s.ListSeparator);
    case 18: return ZvDatePicture(s.LongDateFormat);
    case 21:
    case 25: return thousand;
    case 22: return "-";
    case 23: return AnsiString();
    case 24: return ZvDatePicture(s.ShortDateFormat);
    case 26: return AnsiString(1, s.TimeSeparator);
    case 27: return ZvTimePicture(s.ShortTimeFormat);
    default: return std::nullopt;
    }
}

namespace {

// The written items that the format settings do not hold.
std::optional<AnsiString>& WrittenItem(Integer Index)
{
    // An empty optional means never written, while a written empty string counts as a value. The
    // index is not tested here; the callers check it first.
    static std::optional<AnsiString> items[ZvLocaleItemCount];
    return items[Index];
}

bool StoreNumber(const AnsiString& Value, Integer Highest, Byte& Field)
{
    const Integer n = StrToIntDef(Value, -1);
    // The digit test refuses spellings that the conversion may accept, such as a sign or
    // surrounding blanks. With Highest 3, "3" is stored and "4" refused. Field stays as it was on
    // refusal.
    if (n < 0 || n > Highest || Value.find_first_not_of("0123456789") != AnsiString::npos) return false;
    Field = static_cast<Byte>(n);
    return true;
}

bool StoreChar(const AnsiString& Value, char& Field)
{
    // Counts bytes, so a separator that takes two bytes in UTF-8 is refused, and so is an empty
    // string.
    if (Value.size() != 1) return false;
    Field = Value[0];
    return true;
}

bool StorePicture(const AnsiString& Value, AnsiString& Field)
{
    // Only emptiness is refused; the letters of the picture are not checked.
    if (Value.empty()) return false;
    Field = Value;
    return true;
}

// Writes an item that the settings hold; none for the others.
std::optional<bool> WriteField(Integer Index, const AnsiString& Value, TFormatSettings& s)
{
    // Three outcomes: true when stored, false when the value is refused, none when the settings
    // have no field for the item.
    switch (Index) {
    case 1: return StoreNumber(Value, 99, s.CurrencyDecimals);
    case 2: return StoreNumber(Value, 3, s.CurrencyFormat);
    case 8: return StoreNumber(Value, 15, s.NegCurrFormat);
    case 11: s.TimeAMString = Value; return true;
    case 12: s.TimePMString = Value; return true;
    case 13: s.CurrencyString = Value; return true;
    case 14: return StoreChar(Value, s.DateSeparator);
    case 15: return StoreChar(Value, s.DecimalSeparator);
    case 17: return StoreChar(Value, s.ListSeparator);
    case 18: return StorePicture(ZvDateFormatOf(Value), s.LongDateFormat);
    case 21: return StoreChar(Value, s.ThousandSeparator);
    case 24: return StorePicture(ZvDateFormatOf(Value), s.ShortDateFormat);
    case 26: return StoreChar(Value, s.TimeSeparator);
    case 27: return StorePicture(ZvTimeFormatOf(Value), s.ShortTimeFormat);
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<AnsiString> ZvGetLocaleInfo(Integer Index, const TFormatSettings& Settings)
{
    if (Index < 0 || Index >= ZvLocaleItemCount) return std::nullopt;
    // A written value wins even when the caller passes other settings. Items that WriteField
    // handles never enter the table and so follow Settings.
    if (const std::optional<AnsiString>& written = WrittenItem(Index)) return written;
    return ZvReadLocaleItem(Index, Settings);
}

AnsiString GetLocaleString(Integer Index, const TFormatSettings& Settings)
{
    return ZvGetLocaleInfo(Index, Settings).value_or(AnsiString());
}

bool ZvSetLocaleInfo(Integer Index, const AnsiString& Value)
{
    if (Index < 0 || Index >= ZvLocaleItemCount) return false;
    TFormatSettings settings = FormatSettings();
    if (const std::optional<bool> stored = WriteField(Index, Value, settings)) {
        // A refused value must not go on to the table, where it would hide the settings from
        // ZvGetLocaleInfo.
        if (*stored) FormatSettings() = settings;
        return *stored;
    }
    // Any text is accepted here, also for items that otherwise read as a constant.
    WrittenItem(Index) = Value;
    return true;
}

Integer ZvLocaleLanguageID(const AnsiString& LocaleName)
{
    static const struct {
        const char* Prefix;
        Integer ID;
    } languages[] = {{"de_AT", 0x0C07}, {"de_CH", 0x0807}, {"de", 0x0407}, {"en_GB", 0x0809}, {"en", 0x0409},
                     {"fr", 0x040C},    {"it", 0x0410},    {"es", 0x0C0A}, {"nl", 0x0413},    {"pl", 0x0415}};
    // The first matching prefix wins, so regions must stand before their bare language:
    // "de_CH.UTF-8" gives 0x0807, whereas "de_DE.UTF-8" passes both regions and gives 0x0407.
    for (const auto& l : languages)
        if (LocaleName.compare(0, std::char_traits<char>::length(l.Prefix), l.Prefix) == 0) return l.ID;
    return 0x0409;
}
