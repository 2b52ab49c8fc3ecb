#pragma once
// Dates to text and back through a picture of day, month and year runs (D, DD, DDD, DDDD, M ... MMMM,
// Y, YY, YYYY; letters in either case), the locale's short or long format or a custom one; and the fields of
// a date text for the caret. Field kinds: the run length for days, 10 + it for months, 20 + it for years.

#include "controls/edits/ZvFieldFormat.h"

ZV_ENUM(TZvDateFormats, dfShortSystem, dfLongSystem, dfCustom);

class TZvDateFormat : public TZvFieldFormat {
public:
    explicit TZvDateFormat(TPersistent* Owner, const TFormatSettings& Settings = FormatSettings())
        : TZvFieldFormat(Owner, Settings)
    {
    }

    TZvDateFormats Format() const { return static_cast<TZvDateFormats>(FormatIndex()); }
    void SetFormat(TZvDateFormats Value) { SetFormatIndex(Value); }
    // The two-digit year window; -1 takes the locale's.
    ShortInt YearDelta = -1;

    // Copies Format, FormatStr and YearDelta from another date format, without notifications.
    void Assign(TPersistent* Source) override;
    AnsiString EffectiveFormat() const override;

    WideString FormatDate(TDateTime Date) const;
    // Every field padded with blanks to a fixed width, for editing.
    WideString FormatDateFixed(TDateTime Date) const;
    // Year 1899, month 12, day 30 for what the text does not give.
    void ParseDate(const WideString& Text, Word& Year, Word& Month, Word& Day) const;
    // The date of a text: a February day past the month's end becomes its last day; other impossible dates 0.
    TDateTime DateValue(const WideString& Text) const;
    TZvTextField LocateDateField(Integer N, const WideString& Text) const;
    TZvTextField Field(Integer N, const WideString& Text) const override { return LocateDateField(N, Text); }
    // The largest field end of the text.
    Integer DateTextLength(const WideString& Text) const;

private:
    WideString Render(TDateTime Date, bool Fixed) const;
    Integer Century(Integer Year) const;
};
