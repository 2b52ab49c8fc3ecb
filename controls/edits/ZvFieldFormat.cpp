/*
 * Stores which format is in force and the custom format string, and answers caret questions about
 * a formatted text. Each caret operation finds the field's number through FieldIndexAt and then
 * asks the virtual Field for it again, so no field position is kept between calls. The free
 * functions at the start and end rewrite or split a format string and use no object state.
 */
#include "controls/edits/ZvFieldFormat.h"

#include <cstring>

namespace {

constexpr Integer kMaxFields = 24;

}  // namespace

void TZvFieldFormat::SetSettings(const TFormatSettings& Value)
{
    settings_ = Value;
    FormatChanged();
}

void TZvFieldFormat::SetFormatStr(const AnsiString& Value)
{
    if (formatStr_ == Value) return;
    if (OnChanging) OnChanging(this);
    formatStr_ = Value;
    // With format 0 or 1 in force the new string is only stored, after OnChanging; it counts once
    // SetFormatIndex switches to 2.
    if (format_ != 2) return;
    FormatChanged();
    if (OnFormatChange) OnFormatChange(this);
}

void TZvFieldFormat::SetFormatIndex(Integer Value)
{
    if (format_ == Value) return;
    format_ = Value;
    FormatChanged();
    if (OnFormatChange) OnFormatChange(this);
}

void TZvFieldFormat::CopyFormat(const TZvFieldFormat& Source)
{
    // Takes over the choice and the string but not the settings, and fires neither event.
    format_ = Source.format_;
    formatStr_ = Source.formatStr_;
    FormatChanged();
}

AnsiString ZvReplaceSeparator(AnsiString Format, char Letter, char Separator)
{
    for (char& c : Format)
        if (c == Letter) c = Separator;
    return Format;
}

Integer TZvFieldFormat::FieldIndexAt(Integer Pos, const WideString& Text) const
{
    for (Integer n = 1; n <= kMaxFields; ++n) {
        const TZvTextField field = Field(n, Text);
        if (field.Kind == 0) break;
        // Where two fields touch, the lower number wins: with fields 1..2 and 3..4, position 3
        // gives field 1.
        if (Pos >= field.Start && Pos <= field.End + 1) return n;
    }
    return -1;
}

Integer TZvFieldFormat::FieldStartAt(Integer Pos, const WideString& Text) const
{
    const Integer n = FieldIndexAt(Pos, Text);
    return n < 0 ? Pos : Field(n, Text).Start;
}

Integer TZvFieldFormat::NextFieldStart(Integer Pos, const WideString& Text) const
{
    const Integer n = FieldIndexAt(Pos, Text);
    if (n < 0) return Pos;
    const TZvTextField next = Field(n + 1, Text);
    // In the last field the caret target is that field's own start, so there is no wrap to the
    // first.
    return next.Kind != 0 ? next.Start : Field(n, Text).Start;
}

Integer TZvFieldFormat::PriorFieldStart(Integer Pos, const WideString& Text) const
{
    const Integer n = FieldIndexAt(Pos, Text);
    return n > 1 ? Field(n - 1, Text).Start : 1;
}

Integer TZvFieldFormat::FieldLengthAt(Integer Pos, const WideString& Text) const
{
    const Integer n = FieldIndexAt(Pos, Text);
    if (n < 0) return 0;
    const TZvTextField field = Field(n, Text);
    return field.End - field.Start + 1;
}

Integer TZvFieldFormat::FieldKindAt(Integer Pos, const WideString& Text) const
{
    const Integer n = FieldIndexAt(Pos, Text);
    return n < 0 ? 0 : Field(n, Text).Kind;
}

std::vector<TZvFormatToken> ZvFormatTokens(const AnsiString& Format, const char* Letters)
{
    std::vector<TZvFormatToken> tokens;
    for (size_t i = 0; i < Format.size();) {
        const char c = Format[i];
        // strchr also finds the terminating zero, so a zero character has to be ruled out first to
        // stay a literal.
        if (c == 0 || !std::strchr(Letters, c)) {
            tokens.push_back({c, 1, false});
            ++i;
            continue;
        }
        size_t end = i;
        while (end < Format.size() && Format[end] == c) ++end;
        // With the letters "dm", "dd/mm" gives a run of d of length 2, the literal '/', and a run
        // of m of length 2.
        tokens.push_back({c, static_cast<Integer>(end - i), true});
        i = end;
    }
    return tokens;
}
