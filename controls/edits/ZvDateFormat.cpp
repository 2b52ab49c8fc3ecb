/*
 * Turns dates into text and text back into dates by walking the tokens of one format string.
 * EffectiveFormat picks that string, ZvFormatTokens splits it into D, M and Y fields and single
 * literal characters, and Render, ParseDate and LocateDateField each go through the tokens in
 * order. The two readers keep a position in the text that moves along with the tokens, so a change
 * to how one of them consumes characters usually has to be made in the other too. DateValue and
 * DateTextLength build on these walks.
 */
#include "controls/edits/ZvDateFormat.h"

#include "controls/foundation/ZvLocaleInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <array>

namespace {

const TPublished<TZvDateFormat> published =
    TPublished<TZvDateFormat>()
        .Property("Format", &TZvDateFormat::Format, &TZvDateFormat::SetFormat).Default(dfShortSystem)
        .Property("FormatStr", &TZvFieldFormat::FormatStr, &TZvFieldFormat::SetFormatStr)
        .Property("YearDelta", &TZvDateFormat::YearDelta).Default(ShortInt{-1});

}  // namespace

namespace {

bool IsDigitChar(WideChar C)
{
    return C >= u'0' && C <= u'9';
}

// Digits is a minimum, not a limit: Number(7, 2) gives "07" and Number(2024, 1) gives "2024".
WideString Number(Integer Value, Integer Digits)
{
    AnsiString text = std::to_string(Value);
    if (static_cast<Integer>(text.size()) < Digits) text.insert(0, static_cast<size_t>(Digits) - text.size(), '0');
    return UTF8Decode(text);
}

template <size_t N>
Integer LongestName(const std::array<AnsiString, N>& Names)
{
    Integer longest = 0;
    // Names are measured after decoding, because a UTF-8 name can have more bytes than characters
    // and the padding counts characters.
    for (const AnsiString& name : Names) longest = std::max(longest, static_cast<Integer>(UTF8Decode(name).size()));
    return longest;
}

WideString PadRight(WideString Text, Integer Width)
{
    if (static_cast<Integer>(Text.size()) < Width) Text.append(static_cast<size_t>(Width) - Text.size(), u' ');
    return Text;
}


// The number (1-based) of the name the text begins with at Pos (0-based), and its length; long names first.
template <size_t N>
Integer MatchName(const WideString& Text, size_t Pos, const std::array<AnsiString, N>& Long,
                  const std::array<AnsiString, N>& Short, size_t& Length)
{
    // Both sides are upper-cased, so case does not matter. The long table goes first so that
    // "March" is consumed whole; matching "Mar" first would leave "ch" in front of the next token.
    // Pos may equal the text's length but not pass it.
    const WideString upper = WideUpperCase(Text.substr(Pos));
    for (const auto* names : {&Long, &Short}) {
        for (size_t i = 0; i < N; ++i) {
            const WideString name = WideUpperCase(UTF8Decode((*names)[i]));
            // An empty name would match at any position, so it is skipped.
            if (!name.empty() && upper.compare(0, name.size(), name) == 0) {
                Length = name.size();
                return static_cast<Integer>(i) + 1;
            }
        }
    }
    // No name: the run of letters there.
    Length = 0;
    while (Pos + Length < Text.size() && Text[Pos + Length] != u' ' && !IsDigitChar(Text[Pos + Length])) ++Length;
    // The result 0 still comes with a length, so callers can step over an unknown word. ParseDate
    // then has month 0, which DateValue cannot encode and turns into 0.
    return 0;
}

// Up to Digits digits from Pos; Pos moves behind them.
Integer ReadNumber(const WideString& Text, size_t& Pos, Integer Digits)
{
    // Without a digit at Pos the result is 0 and Pos stays. The limit lets fields stand without
    // separators: "12052024" read as 2, 2 and 4 digits gives 12, 5 and 2024.
    Integer value = 0;
    for (Integer read = 0; read < Digits && Pos < Text.size() && IsDigitChar(Text[Pos]); ++read, ++Pos)
        value = value * 10 + (Text[Pos] - u'0');
    return value;
}

void SkipBlanks(const WideString& Text, size_t& Pos)
{
    while (Pos < Text.size() && Text[Pos] == u' ') ++Pos;
}

// Digits a numeric field reads: four for YYYY and for a lone Y, else two.
Integer FieldDigits(const TZvFormatToken& Token)
{
    return Token.Length == 4 || (Token.Letter == 'Y' && Token.Length == 1) ? 4 : 2;
}

bool IsNameField(const TZvFormatToken& Token)
{
    // Three or more D or M stand for a name; a year is a number at any length.
    return Token.Letter != 'Y' && Token.Length >= 3;
}

}  // namespace

void TZvDateFormat::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TZvDateFormat*>(Source);
    if (!source) return TZvFieldFormat::Assign(Source);
    CopyFormat(*source);
    YearDelta = source->YearDelta;
}

AnsiString TZvDateFormat::EffectiveFormat() const
{
    const TFormatSettings& s = Settings();
    const AnsiString format = Format() == dfCustom        ? FormatStr()
                              : Format() == dfShortSystem ? ZvDatePicture(s.ShortDateFormat)
                                                          : ZvDatePicture(s.LongDateFormat);
    // The "/" in the format stands for the separator of the settings, in a custom format as well.
    return ZvReplaceSeparator(format, '/', s.DateSeparator);
}

WideString TZvDateFormat::Render(TDateTime Date, bool Fixed) const
{
    Word year, month, day;
    DecodeDate(Date, year, month, day);
    const TFormatSettings& s = Settings();
    // A date outside the calendar decodes to zeros: it shows no names.
    const Integer weekDay = (DayOfWeek(Date) + 6) % 7;
    const auto name = [&](const auto& Names, Integer Index) {
        return Index >= 0 && Index < static_cast<Integer>(Names.size()) && month != 0 ? UTF8Decode(Names[Index])
                                                                                      : WideString();
    };
    WideString text;
    for (const TZvFormatToken& t : ZvFormatTokens(UpperCase(EffectiveFormat()), "DMY")) {
        if (!t.Field) {
            // The step through unsigned char keeps a character above 127 from being sign-extended
            // into a different wide character.
            text += static_cast<WideChar>(static_cast<unsigned char>(t.Letter));
            continue;
        }
        WideString field;
        Integer width = 0;
        const bool days = t.Letter == 'D', months = t.Letter == 'M';
        if ((days || months) && t.Length <= 2) {
            field = Number(days ? day : month, t.Length);
            // The width matters only for the fixed form: day 5 under a single D becomes "5 "
            // there, so the following fields start at the same place for one and two digits.
            width = 2;
        } else if (days && t.Length <= 4) {
            field = t.Length == 3 ? name(s.ShortDayNames, weekDay) : name(s.LongDayNames, weekDay);
            width = t.Length == 3 ? LongestName(s.ShortDayNames) : LongestName(s.LongDayNames);
        } else if (months && t.Length <= 4) {
            field = t.Length == 3 ? name(s.ShortMonthNames, month - 1) : name(s.LongMonthNames, month - 1);
            width = t.Length == 3 ? LongestName(s.ShortMonthNames) : LongestName(s.LongMonthNames);
        } else if (t.Letter == 'Y' && (t.Length == 1 || t.Length == 4)) {
            field = Number(year, 1);
        } else if (t.Letter == 'Y' && t.Length == 2) {
            field = Number(year % 100, 2);
        }
        text += Fixed ? PadRight(field, width) : field;
    }
    return text;
}

WideString TZvDateFormat::FormatDate(TDateTime Date) const
{
    return Render(Date, false);
}

WideString TZvDateFormat::FormatDateFixed(TDateTime Date) const
{
    return Render(Date, true);
}

Integer TZvDateFormat::Century(Integer Year) const
{
    Word thisYear, month, day;
    DecodeDate(::Date(), thisYear, month, day);
    // A YearDelta of -1 takes the window from the settings. The window is the last two-digit year
    // placed in the current century: with 30, in a year from 2000 to 2099, 30 becomes 2030 and 31
    // becomes 1931.
    const Integer window = YearDelta == -1 ? Settings().TwoDigitYearCenturyWindow : YearDelta;
    const Integer century = thisYear / 100 * 100;
    return Year <= window ? Year + century : Year + century - 100;
}

void TZvDateFormat::ParseDate(const WideString& Text, Word& Year, Word& Month, Word& Day) const
{
    // These are the parts of date 0, 30 December 1899. An empty text yields them unchanged, and a
    // part the format does not contain keeps its value from here.
    Integer year = 1899, month = 12, day = 30;
    if (!Text.empty()) {
        const TFormatSettings& s = Settings();
        const std::vector<TZvFormatToken> tokens = ZvFormatTokens(UpperCase(EffectiveFormat()), "DMY");
        size_t pos = 0;
        for (size_t i = 0; i < tokens.size(); ++i) {
            const TZvFormatToken& t = tokens[i];
            if (!t.Field) {
                // A literal uses up one character without comparing it, so "5-12" is read by a
                // format with "/" as well.
                if (pos < Text.size()) ++pos;
                continue;
            }
            SkipBlanks(Text, pos);
            size_t length = 0;
            if (IsNameField(t) && t.Letter == 'D') {
                MatchName(Text, pos, s.LongDayNames, s.ShortDayNames, length);
                pos += length;
            } else if (IsNameField(t)) {
                month = MatchName(Text, pos, s.LongMonthNames, s.ShortMonthNames, length);
                pos += length;
            } else {
                const Integer value = ReadNumber(Text, pos, FieldDigits(t));
                (t.Letter == 'D' ? day : t.Letter == 'M' ? month : year) = value;
                // The test is on the value, not on the digits typed, so "0024" also gets a
                // century; a year without digits reads 0 and does too.
                if (t.Letter == 'Y' && value < 100) year = Century(value);
            }
            // Padding from the fixed form is passed over here: in "5 /12" the blank must go before
            // the "/" token takes its one character. A blank token takes its own blank, so nothing
            // is skipped ahead of it.
            if (i + 1 < tokens.size() && tokens[i + 1].Letter != ' ') SkipBlanks(Text, pos);
        }
    }
    Year = static_cast<Word>(year);
    Month = static_cast<Word>(month);
    Day = static_cast<Word>(day);
}

TDateTime TZvDateFormat::DateValue(const WideString& Text) const
{
    Word year, month, day;
    ParseDate(Text, year, month, day);
    // February is cut to its last day, which also helps a format without a day, where day is still
    // 30. Other months are not adjusted: 31 April cannot be encoded and gives 0. The year test
    // keeps DaysInAMonth within the calendar.
    if (month == 2 && year >= 1 && year <= 9999 && day > DaysInAMonth(year, 2)) day = DaysInAMonth(year, 2);
    TDateTime date = 0;
    return TryEncodeDate(year, month, day, date) ? date : 0;
}

TZvTextField TZvDateFormat::LocateDateField(Integer N, const WideString& Text) const
{
    const TFormatSettings& s = Settings();
    size_t pos = 0;
    Integer n = 0;
    for (const TZvFormatToken& t : ZvFormatTokens(UpperCase(EffectiveFormat()), "DMY")) {
        if (!t.Field) {
            if (pos < Text.size()) ++pos;
            continue;
        }
        SkipBlanks(Text, pos);
        TZvTextField field;
        // Kind joins the letter and the token's length: DD is 2, MMM is 13, YYYY is 24.
        field.Kind = t.Length + (t.Letter == 'M' ? 10 : t.Letter == 'Y' ? 20 : 0);
        size_t length = 0;
        if (IsNameField(t) && t.Letter == 'D') {
            MatchName(Text, pos, s.LongDayNames, s.ShortDayNames, length);
        } else if (IsNameField(t)) {
            MatchName(Text, pos, s.LongMonthNames, s.ShortMonthNames, length);
        } else {
            while (pos < Text.size() && !IsDigitChar(Text[pos])) ++pos;
            // ReadNumber moves a copy, so pos still marks the first digit for Start.
            size_t end = pos;
            ReadNumber(Text, end, FieldDigits(t));
            length = end - pos;
        }
        // Start counts from 1 and End is the last character itself. For "05/12/2024" under
        // DD/MM/YYYY, field 2 has Start 4 and End 5. An empty field has End one below Start.
        field.Start = static_cast<Integer>(pos) + 1;
        pos += length;
        field.End = static_cast<Integer>(pos);
        if (++n == N) return field;
    }
    return TZvTextField{};
}

Integer TZvDateFormat::DateTextLength(const WideString& Text) const
{
    Integer length = 0;
    for (Integer n = 1;; ++n) {
        const TZvTextField field = LocateDateField(n, Text);
        // Kind 0 means there is no field n, as a found field's Kind includes its token's length.
        // Literals behind the last field do not count towards the length.
        if (field.Kind == 0) return length;
        length = std::max(length, field.End);
    }
}
