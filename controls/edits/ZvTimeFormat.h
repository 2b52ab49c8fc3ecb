#pragma once
// Times to text and back through a picture of hour (H 24-hour, h 12-hour), minute (M or m), second (S or s)
// and am/pm (T or t) runs, the locale's short or long format or a custom one; and the fields of a time text
// for the caret. Field kinds: the run length for hours, 10 + it for minutes, 20 + it for seconds, 31 for
// the am/pm sign.

#include "controls/edits/ZvFieldFormat.h"

ZV_ENUM(TZvTimeFormats, tfShortSystem, tfLongSystem, tfCustom);

class TZvTimeFormat : public TZvFieldFormat {
public:
    explicit TZvTimeFormat(TPersistent* Owner, const TFormatSettings& Settings = FormatSettings());

    TZvTimeFormats Format() const { return static_cast<TZvTimeFormats>(FormatIndex()); }
    void SetFormat(TZvTimeFormats Value) { SetFormatIndex(Value); }
    WideString AMSign = u"am";
    WideString PMSign = u"pm";
    // The sign at 12 o'clock.
    WideString MSign = u"m";
    // The format in force has a 12-hour run ("h").
    bool TwelveHour() const { return twelveHour_; }
    // Characters at the start of a text that the fields do not cover.
    Integer FieldOffset = 0;

    // Copies Format and FormatStr from another time format, without notifications.
    void Assign(TPersistent* Source) override;
    AnsiString EffectiveFormat() const override;

    WideString FormatTime(TDateTime Time) const;
    // 0 for a text that gives no valid time. "12 am" is midnight, "12 pm" noon.
    TDateTime ParseTime(const WideString& Text) const;
    TZvTextField LocateTimeField(Integer N, const WideString& Text) const;
    TZvTextField Field(Integer N, const WideString& Text) const override { return LocateTimeField(N, Text); }

protected:
    void FormatChanged() override;

private:
    bool twelveHour_ = false;
};
