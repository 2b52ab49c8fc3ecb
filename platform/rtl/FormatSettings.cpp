/*
 * Builds number, money and date conventions from the C library's locale data. It starts from the
 * built-in defaults, then three readers each open one category of the user's locale and overwrite
 * what that category supplies; a category that cannot be opened leaves its defaults alone. The
 * locales are opened as separate handles, so the process locale stays as it is. Date and time
 * patterns in strftime style pass through a converter that rewrites them field by field and
 * reports the separator it met. The program-wide settings are built this way once, on first use.
 */
#include "platform/rtl/FormatSettings.h"

#include <langinfo.h>
#include <locale.h>
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

bool IsUtf8(locale_t locale)
{
    const AnsiString codeset = nl_langinfo_l(CODESET, locale);
    return codeset == "UTF-8" || codeset == "utf8";
}

// "de_DE.ISO-8859-1@euro" -> "de_DE.UTF-8@euro"
AnsiString Utf8Variant(const AnsiString& name)
{
    const size_t at = name.find('@');
    const AnsiString modifier = at == AnsiString::npos ? "" : name.substr(at);
    // When a mark is missing its position is npos, so the smaller one wins: "de_DE@euro" is cut at
    // the '@' and becomes "de_DE.UTF-8@euro", and a name with neither is taken whole.
    const AnsiString base = name.substr(0, std::min(name.find('.'), at));
    return base + ".UTF-8" + modifier;
}

// One category of the user's locale, opened for reading and freed when done; empty for the C locale
// or one that is not installed. Text that is not UTF-8 is not used.
class TLocaleCategory {
public:
    TLocaleCategory(int categoryMask, const char* variable)
    {
        const AnsiString name = UserLocaleName(variable);
        // Leaves the handle empty, so Present() is false and the reader keeps its defaults.
        if (name.empty()) return;
        const int mask = categoryMask | LC_CTYPE_MASK;  // the character set of the category's texts
        locale_ = newlocale(mask, name.c_str(), locale_t{});
        if (locale_ != locale_t{} && !IsUtf8(locale_)) {
            // The first locale is given up only once its UTF-8 variant has been opened. Otherwise
            // it stays in use, and Text() accepts only its plain ASCII texts.
            const locale_t utf8 = newlocale(mask, Utf8Variant(name).c_str(), locale_t{});
            if (utf8 != locale_t{}) {
                freelocale(locale_);
                locale_ = utf8;
            }
        }
        // Asked again because the handle may have been replaced above.
        utf8_ = locale_ != locale_t{} && IsUtf8(locale_);
    }
    ~TLocaleCategory()
    {
        if (locale_ != locale_t{}) freelocale(locale_);
    }
    // The destructor frees the handle, so a copy would free it a second time.
    TLocaleCategory(const TLocaleCategory&) = delete;
    TLocaleCategory& operator=(const TLocaleCategory&) = delete;

    // The reading methods below do not check the handle; a reader must test this before it calls
    // them.
    bool Present() const { return locale_ != locale_t{}; }

    // The item as text; `fallback` when it is empty or not UTF-8.
    AnsiString Text(nl_item item, const AnsiString& fallback) const
    {
        const AnsiString text = nl_langinfo_l(item, locale_);
        if (text.empty() || (!utf8_ && !IsAscii(text))) return fallback;
        return text;
    }

    // A numeric item (the first byte of the answer); `fallback` when the locale leaves it open.
    int Number(nl_item item, int fallback) const
    {
        const char value = *nl_langinfo_l(item, locale_);
        // CHAR_MAX is the C library's mark for a value the locale does not specify.
        return value == CHAR_MAX ? fallback : value;
    }

    // A separator that fits one byte. Spaces of other widths become a plain space; an empty one is '\0'.
    char Separator(nl_item item, char fallback) const
    {
        const AnsiString text = nl_langinfo_l(item, locale_);
        if (text.size() == 1) return text[0];
        if (text.empty()) return '\0';
        // These take two or three bytes in UTF-8 and so fail the one-byte test above.
        static const char* const kSpaces[] = {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"};
        for (const char* space : kSpaces)
            if (text == space) return ' ';
        return fallback;
    }

    locale_t Handle() const { return locale_; }

private:
    static bool IsAscii(const AnsiString& text)
    {
        for (unsigned char c : text)
            if (c >= 0x80) return false;
        return true;
    }

    locale_t locale_{};
    bool utf8_ = false;
};

void ReadNumeric(TFormatSettings& s)
{
    const TLocaleCategory numeric(LC_NUMERIC_MASK, "LC_NUMERIC");
    if (!numeric.Present()) return;
    const char decimal = numeric.Separator(RADIXCHAR, s.DecimalSeparator);
    // A number needs a decimal separator, so an empty one becomes a point, whereas an empty
    // thousands separator stays '\0' for none.
    s.DecimalSeparator = decimal == '\0' ? '.' : decimal;
    s.ThousandSeparator = numeric.Separator(THOUSEP, s.ThousandSeparator);
    // With the same character in both roles a number could not be read back clearly, so the
    // grouping gives way.
    if (s.ThousandSeparator == s.DecimalSeparator) s.ThousandSeparator = '\0';
    // Keeps list items apart from decimals: with a decimal comma, "1,5" in a list could be one
    // number or two.
    s.ListSeparator = s.DecimalSeparator == ',' ? ';' : ',';
}

// NegCurrFormat by [symbol precedes][separated by a space][position of the sign 0..4].
constexpr Byte kNegCurrFormats[2][2][5] = {
    {{4, 5, 7, 6, 7}, {15, 8, 10, 13, 10}},
    {{0, 1, 3, 1, 2}, {14, 9, 11, 9, 12}},
};

void ReadMonetary(TFormatSettings& s)
{
    const TLocaleCategory monetary(LC_MONETARY_MASK, "LC_MONETARY");
    if (!monetary.Present()) return;
    s.CurrencyString = monetary.Text(__CURRENCY_SYMBOL, s.CurrencyString);
    const bool precedes = monetary.Number(__P_CS_PRECEDES, 1) != 0;
    const bool spaced = monetary.Number(__P_SEP_BY_SPACE, 0) != 0;
    // For example, a symbol after the number with a space gives 3, "1 $".
    s.CurrencyFormat = precedes ? (spaced ? 2 : 0) : (spaced ? 3 : 1);
    // Where the locale says nothing about negative amounts, the layout of positive ones is used.
    // The results are 0 or 1 because they index the table.
    const int negPrecedes = monetary.Number(__N_CS_PRECEDES, precedes) != 0;
    const int negSpaced = monetary.Number(__N_SEP_BY_SPACE, spaced) != 0;
    const int signPosition = monetary.Number(__N_SIGN_POSN, 1);
    // A symbol after the number, with a space and sign position 1, picks entry [0][1][1], which is
    // 8. A position outside the table keeps the default.
    if (signPosition >= 0 && signPosition <= 4) s.NegCurrFormat = kNegCurrFormats[negPrecedes][negSpaced][signPosition];
    const int decimals = monetary.Number(__FRAC_DIGITS, s.CurrencyDecimals);
    // A count outside 0 to 18 is ignored and the default kept.
    if (decimals >= 0 && decimals <= 18) s.CurrencyDecimals = static_cast<Byte>(decimals);
}

// Rewrites a C date or time format ("%d.%m.%Y", "%I:%M:%S %p") in the class library's letters. The
// short forms write the first separator as "/" or ":"; the long form keeps names long and punctuation
// as it is.
class TFormatConverter {
public:
    // Keeps a reference to the category, which must outlive the converter. Output and separator
    // build up in the object, so each conversion needs a new one.
    TFormatConverter(const TLocaleCategory& time, bool wantDate, bool wantTime, bool longNames)
        : time_(time), wantDate_(wantDate), wantTime_(wantTime), longNames_(longNames)
    {
    }

    AnsiString Convert(const char* format)
    {
        Append(format, 0);
        return Tidy(out_);
    }

    char Separator() const { return separator_; }

private:
    // Nested formats come back through here and add to the same output and pending text, so
    // separators carry over between the levels.
    void Append(const char* format, int depth)
    {
        for (const char* p = format; *p != '\0'; ++p) {
            if (*p != '%') {
                Literal(*p);
                continue;
            }
            // Of the flags only '-' matters, as it asks for no leading zero: "%-d" gives "d" and
            // "%d" gives "dd". Widths and the E and O modifiers are skipped.
            bool unpadded = false;
            while (p[1] != '\0' && std::strchr("-_0^#", p[1]) != nullptr) unpadded |= *++p == '-';
            while ((p[1] >= '0' && p[1] <= '9') || p[1] == 'E' || p[1] == 'O') ++p;
            if (p[1] == '\0') return;
            Conversion(*++p, unpadded, depth);
        }
    }

    void Conversion(char c, bool unpadded, int depth)
    {
        const char* nested = Nested(c);
        if (nested != nullptr) {
            // The depth limit ends the recursion if a locale's format refers to itself, such as a
            // date format that contains %x; deeper levels add nothing.
            if (depth < 3) Append(nested, depth + 1);
            return;
        }
        switch (c) {
            case 'd':
                return Date(unpadded ? "d" : "dd");
            case 'e':
                return Date("d");
            case 'm':
                return Date(unpadded ? "m" : "mm");
            case 'y':
                return Date("yy");
            case 'Y':
                return Date("yyyy");
            case 'b':
            case 'h':
                return Date(longNames_ ? "mmmm" : "mmm");
            case 'B':
                return Date("mmmm");
            case 'a':
                return Date(longNames_ ? "dddd" : "ddd");
            case 'A':
                return Date("dddd");
            case 'H':
            case 'I':
                // 12-hour and 24-hour fields share the same letters; it is "ampm" in the format
                // that makes the hours run to 12. "%I:%M:%S %p" becomes "hh:nn:ss ampm".
                return Time(unpadded ? "h" : "hh");
            case 'k':
            case 'l':
                return Time("h");
            case 'M':
                // Minutes are "n" because "m" is taken by the month.
                return Time(unpadded ? "n" : "nn");
            case 'S':
                return Time(unpadded ? "s" : "ss");
            case 'p':
            case 'P':
                return Time("ampm");
            case 'n':
            case 't':
                return Literal(' ');
            case '%':
                return Literal('%');
            default:
                return;  // time zone, week numbers and the like have no letter
        }
    }

    const char* Nested(char c) const
    {
        switch (c) {
            case 'D':
                return "%m/%d/%y";
            case 'F':
                return "%Y-%m-%d";
            case 'R':
                return "%H:%M";
            case 'T':
                return "%H:%M:%S";
            case 'r':
                // The answer depends on the locale, so it is looked up in the category being
                // converted.
                return nl_langinfo_l(T_FMT_AMPM, time_.Handle());
            case 'x':
                return nl_langinfo_l(D_FMT, time_.Handle());
            case 'X':
                return nl_langinfo_l(T_FMT, time_.Handle());
            default:
                return nullptr;
        }
    }

    void Date(const char* letters) { Field(letters, wantDate_, '/'); }
    void Time(const char* letters) { Field(letters, wantTime_, ':'); }

    // A field the format keeps, or one it drops together with the separator written before it.
    void Field(const char* letters, bool wanted, char separatorLetter)
    {
        if (!wanted) {
            pending_.clear();
            return;
        }
        for (char c : pending_) {
            // The first punctuation mark before a kept field becomes the separator: "%d.%m.%Y"
            // gives "dd/mm/yyyy" and remembers '.'. Long forms never set it, so their punctuation
            // goes through Quoted().
            if (separator_ == '\0' && !longNames_ && IsSeparator(c)) separator_ = c;
            out_ += c == separator_ ? AnsiString(1, separatorLetter) : Quoted(c);
        }
        pending_.clear();
        out_ += letters;
    }

    void Literal(char c) { pending_ += c; }

    // The range test must stand before isalnum, which is undefined for negative values, and a byte
    // of a UTF-8 sequence can be negative as a char.
    static bool IsSeparator(char c) { return c != ' ' && static_cast<unsigned char>(c) < 0x80 && !std::isalnum(c); }

    static AnsiString Quoted(char c)
    {
        // Unquoted, a letter would be read as a field, and '/' or ':' would be replaced by the
        // separator in the settings. A double quote cannot enclose itself, so it goes into single
        // ones.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '/' || c == ':' || c == '"' || c == '\'')
            return c == '"' ? "'\"'" : "\"" + AnsiString(1, c) + "\"";
        return AnsiString(1, c);
    }

    // Keeps the text after the last field only when it closes the format ("%Y年%m月%d日"), and drops
    // blanks left by removed fields.
    AnsiString Tidy(AnsiString text) const
    {
        // The closing point of "%d.%m.%Y." is dropped as a separator, while the bytes of 日 are
        // above 0x7F, do not count as separators and are kept.
        for (char c : pending_)
            if (c != ' ' && !IsSeparator(c)) text += Quoted(c);
        while (!text.empty() && (text.back() == ' ' || text.back() == ',')) text.pop_back();
        // A blank can lead when the fields before it were dropped, as in "%H:%M %d" with only the
        // date wanted.
        const size_t first = text.find_first_not_of(' ');
        return first == AnsiString::npos ? "" : text.substr(first);
    }

    const TLocaleCategory& time_;
    bool wantDate_, wantTime_, longNames_;
    AnsiString out_;
    AnsiString pending_;  // literal text since the last field
    // '\0' until a separator is found; the caller then keeps its default.
    char separator_ = '\0';
};

// Removes the run of 's' and the colon before it: "hh:nn:ss ampm" becomes "hh:nn ampm". A format
// without seconds comes back unchanged.
AnsiString WithoutSeconds(AnsiString format)
{
    const size_t seconds = format.find('s');
    if (seconds == AnsiString::npos) return format;
    size_t from = seconds;
    if (from > 0 && format[from - 1] == ':') --from;
    size_t to = seconds;
    while (to < format.size() && format[to] == 's') ++to;
    return format.erase(from, to - from);
}

void ReadTime(TFormatSettings& s)
{
    const TLocaleCategory time(LC_TIME_MASK, "LC_TIME");
    if (!time.Present()) return;
    // These pointers lead into the locale's data, so the category must stay open until the
    // conversions are done.
    const char* dateFormat = nl_langinfo_l(D_FMT, time.Handle());
    const char* timeFormat = nl_langinfo_l(T_FMT, time.Handle());

    TFormatConverter shortDate(time, true, false, false);
    const AnsiString shortDateFormat = shortDate.Convert(dateFormat);
    TFormatConverter longDate(time, true, false, true);
    // The long date is taken from the combined date and time format, with the time fields dropped
    // and the names written in full.
    const AnsiString longDateFormat = longDate.Convert(nl_langinfo_l(D_T_FMT, time.Handle()));
    TFormatConverter longTime(time, false, true, false);
    const AnsiString longTimeFormat = longTime.Convert(timeFormat);

    if (!shortDateFormat.empty()) s.ShortDateFormat = shortDateFormat;
    // Must follow the line above, since the short format just read is the fallback here.
    s.LongDateFormat = longDateFormat.empty() ? s.ShortDateFormat : longDateFormat;
    if (shortDate.Separator() != '\0') s.DateSeparator = shortDate.Separator();
    if (!longTimeFormat.empty()) {
        s.LongTimeFormat = longTimeFormat;
        // Derived from the long time, so both have the same order and hour style.
        s.ShortTimeFormat = WithoutSeconds(longTimeFormat);
    }
    if (longTime.Separator() != '\0') s.TimeSeparator = longTime.Separator();
    // A locale may leave these texts empty, and then "AM" and "PM" remain.
    s.TimeAMString = time.Text(AM_STR, s.TimeAMString);
    s.TimePMString = time.Text(PM_STR, s.TimePMString);
    // Relies on the item constants of the twelve months being consecutive, January first as in the
    // arrays.
    for (int i = 0; i < 12; ++i) {
        s.ShortMonthNames[i] = time.Text(ABMON_1 + i, s.ShortMonthNames[i]);
        s.LongMonthNames[i] = time.Text(MON_1 + i, s.LongMonthNames[i]);
    }
    // The C library's first day is Sunday, which matches index 0 of the arrays.
    for (int i = 0; i < 7; ++i) {
        s.ShortDayNames[i] = time.Text(ABDAY_1 + i, s.ShortDayNames[i]);
        s.LongDayNames[i] = time.Text(DAY_1 + i, s.LongDayNames[i]);
    }
}

}  // namespace

AnsiString UserLocaleName(const char* CategoryVariable)
{
    for (const char* variable : {"LC_ALL", CategoryVariable, "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to nothing counts as not set, and the search goes on.
        if (value == nullptr || *value == '\0') continue;
        const AnsiString name = value;
        const bool plainC = name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
        // A plain C name ends the search too: LC_ALL=C gives an empty name even when LANG is
        // de_DE.UTF-8.
        return plainC ? AnsiString() : name;
    }
    return "";
}

TFormatSettings TFormatSettings::FromUserLocale()
{
    // The readers also use these values as fallbacks, so they must be in place first.
    TFormatSettings settings = Invariant();
    ReadNumeric(settings);
    ReadMonetary(settings);
    ReadTime(settings);
    return settings;
}

TFormatSettings TFormatSettings::Invariant()
{
    return TFormatSettings{};
}

TFormatSettings& FormatSettings()
{
    // Built on the first call, so later changes to the environment have no effect. The reference
    // is to the one shared object: a change made through it shows in every later Format call
    // without explicit settings.
    static TFormatSettings settings = TFormatSettings::FromUserLocale();
    return settings;
}
