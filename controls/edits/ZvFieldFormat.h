#pragma once
// What the date and time formats share: a system or custom format, the notifications to the owning edit,
// and the caret operations over the fields of a formatted text (positions 1-based).

#include "controls/foundation/ZvObject.h"
#include "platform/rtl/FormatSettings.h"

#include <vector>

// Where a field of a text lies: its kind (0 for none), its first and its last position.
struct TZvTextField {
    Integer Kind = 0;
    Integer Start = 0;
    Integer End = 0;
};

class TZvFieldFormat : public TZvObject {
public:
    explicit TZvFieldFormat(TPersistent* Owner, const TFormatSettings& Settings)
        : TZvObject(Owner), settings_(Settings)
    {
    }

    // The run-time library's conventions the formats read.
    const TFormatSettings& Settings() const { return settings_; }
    void SetSettings(const TFormatSettings& Value);

    const AnsiString& FormatStr() const { return formatStr_; }
    // OnChanging first; OnFormatChange when the custom format is in force.
    void SetFormatStr(const AnsiString& Value);
    // 0 and 1 are the system's short and long formats, 2 the custom one.
    Integer FormatIndex() const { return format_; }
    void SetFormatIndex(Integer Value);
    // The format in force, in the letters read here.
    virtual AnsiString EffectiveFormat() const = 0;

    // The N-th field (from 1) of Text, or kind 0: LocateDateField or LocateTimeField.
    virtual TZvTextField Field(Integer N, const WideString& Text) const = 0;
    // The caret operations: the field holding a position (from its start to just behind its end).
    Integer FieldIndexAt(Integer Pos, const WideString& Text) const;
    Integer FieldStartAt(Integer Pos, const WideString& Text) const;
    Integer NextFieldStart(Integer Pos, const WideString& Text) const;
    Integer PriorFieldStart(Integer Pos, const WideString& Text) const;
    Integer FieldLengthAt(Integer Pos, const WideString& Text) const;
    Integer FieldKindAt(Integer Pos, const WideString& Text) const;

    TNotifyEvent OnFormatChange;
    TNotifyEvent OnChanging;

protected:
    // Before OnFormatChange fires.
    virtual void FormatChanged() {}
    void CopyFormat(const TZvFieldFormat& Source);

private:
    TFormatSettings settings_;
    AnsiString formatStr_;
    Integer format_ = 0;
};

// A format string walked by tokens: runs of one letter among Letters, and the characters between them.
struct TZvFormatToken {
    char Letter = 0;     // the run's letter, or the literal character
    Integer Length = 1;  // the run's length
    bool Field = false;  // a run of one of the letters
};
// Format with every Letter replaced by the locale's Separator.
AnsiString ZvReplaceSeparator(AnsiString Format, char Letter, char Separator);
std::vector<TZvFormatToken> ZvFormatTokens(const AnsiString& Format, const char* Letters);
