/*
 * Turns times into text and text into times by walking the tokens of one effective format, which
 * comes from the locale's short or long picture or from a custom string. FormatTime writes a value
 * for each field token and puts the am/pm sign in at the end. LocateTimeField walks the same
 * tokens over an existing text to find where the Nth field lies, and ParseTime builds on it to
 * read hour, minute and second. FormatChanged must run when the format changes, as it keeps the
 * 12-hour flag that FormatTime relies on.
 */
#include "controls/edits/ZvTimeFormat.h"

#include "controls/foundation/ZvLocaleInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

namespace {

const TPublished<TZvTimeFormat> published =
    TPublished<TZvTimeFormat>()
        .Property("Format", &TZvTimeFormat::Format, &TZvTimeFormat::SetFormat).Default(tfShortSystem)
        .Property("FormatStr", &TZvFieldFormat::FormatStr, &TZvFieldFormat::SetFormatStr)
        .Property("AMSign", &TZvTimeFormat::AMSign)
        .Property("PMSign", &TZvTimeFormat::PMSign)
        .Property("MSign", &TZvTimeFormat::MSign);

}  // namespace

namespace {

// Stands in a formatted time for the place of the am/pm sign until the sign is put in.
constexpr WideChar kMarker = u'\x07';
constexpr const char* kLetters = "HMSThmst";

// Pads to two digits only for a run of two: 7 gives "07" for length 2 and "7" for length 1, while
// 12 stays "12" for both.
WideString Number(Integer Value, Integer Length)
{
    AnsiString text = std::to_string(Value);
    if (Length == 2 && text.size() < 2) text.insert(0, 1, '0');
    return UTF8Decode(text);
}

bool IsDigit(WideChar C)
{
    return C >= u'0' && C <= u'9';
}

// Takes the first Sign out of Text; false when it is not there.
bool TakeOut(WideString& Text, const WideString& Sign)
{
    // An empty sign would be found at position 0 and count as present. Text must already be in
    // lower case, as only Sign is converted here.
    if (Sign.empty()) return false;
    const size_t at = Text.find(WideLowerCase(Sign));
    if (at == WideString::npos) return false;
    Text.erase(at, Sign.size());
    return true;
}

// The field's digits as a number; an empty field reads 0, anything else that is no number fails.
bool FieldValue(const WideString& Text, const TZvTextField& Field, Integer& Value)
{
    Value = 0;
    // Start and End count from 1 and End is inclusive, so an empty field has End = Start - 1 and
    // the loop does not run.
    for (Integer i = Field.Start; i <= Field.End; ++i) {
        const WideChar c = Text[static_cast<size_t>(i) - 1];
        if (!IsDigit(c)) return false;
        Value = Value * 10 + (c - u'0');
    }
    return true;
}

}  // namespace

TZvTimeFormat::TZvTimeFormat(TPersistent* Owner, const TFormatSettings& Settings) : TZvFieldFormat(Owner, Settings)
{
    // A virtual call made from the base constructor cannot reach this class's override, so the
    // flag is worked out here.
    FormatChanged();
}

void TZvTimeFormat::FormatChanged()
{
    // The search is case-sensitive: "h" means 12-hour, "H" does not count.
    twelveHour_ = EffectiveFormat().find('h') != AnsiString::npos;
}

void TZvTimeFormat::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TZvTimeFormat*>(Source);
    if (!source) return TZvFieldFormat::Assign(Source);
    CopyFormat(*source);
}

AnsiString TZvTimeFormat::EffectiveFormat() const
{
    const TFormatSettings& s = Settings();
    const AnsiString format = Format() == tfCustom        ? FormatStr()
                              : Format() == tfShortSystem ? ZvTimePicture(s.ShortTimeFormat)
                                                          : ZvTimePicture(s.LongTimeFormat);
    // Pictures are written with ':' whatever the locale; with '.' as time separator a custom
    // "HH:mm" becomes "HH.mm".
    return ZvReplaceSeparator(format, ':', s.TimeSeparator);
}

WideString TZvTimeFormat::FormatTime(TDateTime Time) const
{
    Word hour, minute, second, msec;
    DecodeTime(Time, hour, minute, second, msec);
    WideString text;
    for (const TZvFormatToken& t : ZvFormatTokens(EffectiveFormat(), kLetters)) {
        const char letter = static_cast<char>(t.Letter | 0x20);  // lower case
        if (!t.Field) {
            text += static_cast<WideChar>(static_cast<unsigned char>(t.Letter));
        } else if (letter == 't') {
            // A marker holds the place, since the sign is chosen only after the loop.
            if (twelveHour_) text += kMarker;
        } else if (t.Length <= 2) {
            Integer value = letter == 'm' ? minute : letter == 's' ? second : hour;
            // Only a lower-case run is reduced: 15 gives 3 for "h" and stays 15 for "H", and 12
            // stays 12.
            if (t.Letter == 'h' && value > 12) value -= 12;
            text += Number(value, t.Length);
        }
    }
    if (twelveHour_) {
        // The whole hour from 12:00 to 12:59 takes MSign. With "hh:mm tt" and the default signs,
        // 15:07 becomes "03:07 pm".
        const WideString& sign = hour == 12 ? MSign : hour < 12 ? AMSign : PMSign;
        const size_t marker = text.find(kMarker);
        if (marker == WideString::npos)
            text += u" " + sign;
        else
            text.replace(marker, 1, sign);
        // The first marker has become the sign; further am/pm runs in the format leave nothing
        // behind.
        std::erase(text, kMarker);
    }
    return text;
}

TZvTextField TZvTimeFormat::LocateTimeField(Integer N, const WideString& Text) const
{
    size_t pos = static_cast<size_t>(std::max(FieldOffset, 0));
    Integer n = 0;
    for (const TZvFormatToken& t : ZvFormatTokens(EffectiveFormat(), kLetters)) {
        const char letter = static_cast<char>(t.Letter | 0x20);
        if (!t.Field) {
            // A literal passes over one character without comparing it, so a text typed with
            // another separator still lines up.
            if (pos < Text.size()) ++pos;
            continue;
        }
        while (pos < Text.size() && Text[pos] == u' ') ++pos;
        TZvTextField field;
        if (letter == 't') {
            field.Kind = 31;
            field.Start = static_cast<Integer>(pos) + 1;
            while (pos < Text.size() && Text[pos] != u' ' && !IsDigit(Text[pos])) ++pos;
        } else {
            // The kind joins unit and run length: "HH" gives 2, "mm" 12 and "s" 21.
            field.Kind = t.Length + (letter == 'm' ? 10 : letter == 's' ? 20 : 0);
            while (pos < Text.size() && !IsDigit(Text[pos])) ++pos;
            field.Start = static_cast<Integer>(pos) + 1;
            // Stopping after two digits splits "1230" under "HHmm" into 12 and 30.
            for (Integer digits = 0; digits < 2 && pos < Text.size() && IsDigit(Text[pos]); ++digits) ++pos;
        }
        // pos counts from 0 and stands just past the field, which equals the 1-based last
        // character: in "9:05" under "H:mm" the minutes have Start 3 and End 4.
        field.End = static_cast<Integer>(pos);
        if (++n == N) return field;
    }
    return TZvTextField{};
}

TDateTime TZvTimeFormat::ParseTime(const WideString& Text) const
{
    WideString text = WideLowerCase(Text);
    // The signs are taken out before the fields are located, and PMSign is tried only when AMSign
    // was not found. MSign is not looked for: "12:00 m" reads as noon because the hour stays 12.
    const bool am = TakeOut(text, AMSign);
    const bool pm = !am && TakeOut(text, PMSign);
    Integer hour = 0, minute = 0, second = 0;
    const struct {
        Integer Field, MinKind, MaxKind;
        Integer* Value;
    } parts[] = {{1, 1, 9, &hour}, {2, 11, 19, &minute}, {3, 21, 29, &second}};
    // The first three runs are expected to be hour, minute and second; a part whose field is of
    // another kind keeps its 0.
    for (const auto& part : parts) {
        const TZvTextField field = LocateTimeField(part.Field, text);
        if (field.Kind < part.MinKind || field.Kind > part.MaxKind) continue;
        if (!FieldValue(text, field, *part.Value)) return 0;
    }
    // "3 pm" gives 15, while an hour already above 12 is left as it is.
    if (pm && hour < 12) hour += 12;
    if (am && hour == 12) hour = 0;
    TDateTime time = 0;
    // The result 0 is also midnight, so a caller cannot tell a bad text from "00:00" by it.
    if (hour > 23 || minute > 59 || second > 59) return 0;
    return TryEncodeTime(static_cast<Word>(hour), static_cast<Word>(minute), static_cast<Word>(second), 0, time)
               ? time
               : 0;
}
