#pragma once
// The typed value behind a mask edit, without a window: the text and selection it shows, eleven data
// types with their conversions, the range check, the edit mask, and what keys, pasted text, the wheel
// and focus changes do to the text. Positions are 1-based; SelStart is the caret when nothing is selected.

#include "controls/edits/ZvCurrencySettings.h"
#include "controls/edits/ZvDateFormat.h"
#include "controls/edits/ZvEditMask.h"
#include "controls/edits/ZvTimeFormat.h"
#include "platform/rtl/Exceptions.h"

#include <memory>
#include <vector>

ZV_ENUM(TZvMaskDataType, mdInteger, mdWord, mdFloat, mdFixed, mdThousands, mdCurrency, mdDate, mdTime, mdMask,
        mdString, mdDateTime);

ZV_EXCEPTION_CLASS(EZvWrongDataType, Exception);

using TZvCustomMaskCharEvent = TDelegate<void(TObject* Sender, bool& Accept, Integer Position, WideChar Ch)>;
using TZvRangeErrorEvent = TDelegate<void(TObject* Sender, Double& Value, Double MaxValue, Double MinValue)>;

class TZvMaskEditModel : public TPersistent {
public:
    explicit TZvMaskEditModel(const TFormatSettings& Settings = FormatSettings());
    ~TZvMaskEditModel() override;

    WideString Text;
    Integer SelStart = 1;
    Integer SelLength = 0;
    // 0 for no limit.
    Integer MaxLength = 0;
    bool ReadOnly = false;
    // Bit 0 set is insert mode; the model's own byte unless the edit points it at the application's.
    Byte* KeyState = &ownKeyState_;
    // The Sender of the events.
    TObject* EventSender = this;

    TZvMaskDataType DataType() const { return dataType_; }
    void SetDataType(TZvMaskDataType Value);
    const WideString& EditMask() const { return maskText_; }
    void SetEditMask(const WideString& Value);
    const TZvEditMask& Mask() const { return mask_; }
    WideString Suffix;
    Integer Base = 10;
    Integer Decimals = 1;
    WideChar ThousandSeparator = u',';
    WideChar DecimalSeparator = u'.';
    WideChar BlankChar = u'_';
    bool AllowBlankChar = false;
    // Cleared mask positions show the element's own letter in place of BlankChar.
    bool ShowMaskElements = false;
    bool ValidateOnEnter = false;
    bool RangeCheck = false;
    Double MinValue = -1;
    Double MaxValue = -1;
    // The text before the last change.
    WideString PreviousText;

    TZvDateFormat* DateFormat() const { return dateFormat_.get(); }
    TZvTimeFormat* TimeFormat() const { return timeFormat_.get(); }
    TZvCurrencySettings* CurrencySettings() const { return currency_.get(); }

    TZvCustomMaskCharEvent OnCustomMaskChar;
    TZvRangeErrorEvent OnRangeError;
    TNotifyEvent OnValidationError;

    // The separators of integer and real texts; equal ones make the thousand separator #0.
    void SetSeparators(WideChar Thousand, WideChar Decimal);
    // Equal separators cannot tell a group from the decimals: no grouping then.
    bool SeparatorsClash() const { return ThousandSeparator == DecimalSeparator; }
    // The pair the current data type writes with: the currency settings' in mdCurrency.
    WideChar TypeDecimalSeparator() const;
    WideChar TypeThousandSeparator() const;

    // Values
    WideString ValueText() const { return ValueText(Text); }
    // Of without Suffix.
    WideString ValueText(const WideString& Of) const;
    Integer AsInteger();
    Cardinal AsWord();
    Double AsFloat();
    TDateTime AsDate();
    TDateTime AsTime();
    TDateTime AsDateTime();
    Double AsCurrency();
    // Raises EConvertError for a value the data type cannot hold.
    void SetValue(Double Value);
    // The text of a date-time value: the date, one blank, the time.
    WideString DateTimeText(TDateTime Value) const;
    void CheckRange();
    virtual void ValidationError();

    // The stored "Value": written only for the data types up to mdTime.
    bool ValueStored() const;
    void ReadStoredValue(Double Value) { SetValue(Value); }
    void ReadStoredDateTime(Double Value);
    void Loaded();

    // The mask
    WideString EmptyMaskText() const { return mask_.EmptyText(BlankChar); }
    bool MatchesMask(const WideString& S) const;
    Integer FirstMissingRequired(const WideString& S) const;
    WideString MaskTextWithoutLiterals() const;

    // Date, time and date-time texts are edited field by field.
    bool HasFields() const { return IsDateTimeType(); }
    // The start of the field holding Pos.
    Integer FieldStart(Integer Pos) const { return FieldAt(Pos).Kind == 0 ? Pos : FieldAt(Pos).Start; }
    // While a focused mask edit holds the key-state byte: the byte to give back.
    bool HoldsKeyState() const { return maskFocused_; }
    Byte SavedKeyState() const { return savedKeyState_; }
    // Moving the caret ends the typing of a date or time field.
    void SetSelection(Integer Start, Integer Length);

    // Input: true when the model took the key (the edit passes others on).
    bool KeyPress(WideChar Key);
    bool KeyDown(Word Key);
    // Whether pasted or inserted text is taken (checked before the insertion).
    bool CanInsert(const WideString& S) const;
    // Replaces the selection with S when CanInsert allows it.
    bool InsertText(const WideString& S);
    void Step(Integer Delta);
    void StepUp() { Step(1); }
    void StepDown() { Step(-1); }
    void MouseWheel(Integer WheelDelta) { Step(WheelDelta > 0 ? 1 : -1); }
    // The caret after a click: date and time types select the field under it.
    void ClickAt(Integer Position);
    void FocusEnter();
    // False when focus must return to the edit (the selection then shows what is wrong).
    bool FocusExit();
    // Re-formats the text after a change.
    void TextChanged();

private:
    bool IsDateTimeType() const { return dataType_ == mdDate || dataType_ == mdTime || dataType_ == mdDateTime; }
    bool InsertMode() const { return (*KeyState & 1) != 0; }
    bool CustomAccepts(Integer Position, WideChar Ch) const;
    TZvEditMask::TCustomCheck CustomCheck() const;
    // The date part of a date-time text, with its blank.
    Integer DatePartLength() const;
    WideString DatePart() const;
    WideString TimePart() const;
    TDateTime ParseDateText(const WideString& S) const;
    void FormatChanging(TObject* Sender);
    void FormatChanged(TObject* Sender);
    void ReplaceSelection(const WideString& S);
    // Where the caret may stand in S so that formatting keeps it: [0] after the number's leading zeros, else
    // before its first digit; [k] after its k-th digit or decimal separator. Leading zeros, which formatting
    // adds and drops, group separators, signs, the currency symbol and the suffix are passed over.
    std::vector<Integer> CaretPlaces(const WideString& S) const;
    // Keeps the caret after as many of the number's digits and decimal separator as before.
    void SetTextKeepingCaret(const WideString& S);
    bool HasSuffix() const;
    // The caret or selection reaches into the suffix.
    bool InSuffix() const;
    bool SuffixBlocksDelete(bool Backward) const;
    // Thousand separators out, fraction digits cut to Decimals (but in mdFloat).
    Double ParseNumberText(WideString S) const;
    void ReformatText();
    void ReformatWhole(const WideString& Value, const WideString& ValueSuffix);

    // Typing, per data type (ZvMaskEditInput.cpp)
    bool NumberKey(WideChar Key);
    void ToggleSign();
    void ToggleCurrencySign();
    bool CurrencyKey(WideChar Key);
    bool MaskKey(WideChar Key);
    void ClearMask(bool Backward);
    // The base edit's typing: insert mode replaces the selection, overwrite mode also the character at the caret.
    void TypeKey(WideChar Key);
    bool TypeInNumber(WideChar Key);
    bool CanInsertNumber(const WideString& S) const;
    void StepOverSeparator();

    // Date and time fields (ZvMaskEditFields.cpp)
    TZvFieldFormat* FieldFormatAt(Integer Pos) const;
    TZvTextField FieldAt(Integer Pos) const;
    void SelectField(Integer Pos);
    bool FieldKey(WideChar Key);
    // A first digit up to LastPending waits for a second one; after LastPending itself only up to LastSecond.
    void TwoDigitField(const TZvTextField& Field, Integer D, Integer LastPending, Integer LastSecond);
    void MonthNameDigit(const TZvTextField& Field, Integer D);
    void YearDigit(const TZvTextField& Field, Integer D);
    void WriteField(const TZvTextField& Field, const WideString& S);
    bool MoveField(bool Forward);
    void StepDate(Integer Delta);
    void StepTime(Integer Delta);
    void ReformatDate();
    void ReformatTime();
    bool TimeTextValid(const WideString& S, TDateTime& Value) const;
    WideChar GroupSeparator() const { return SeparatorsClash() ? WideChar(0) : ThousandSeparator; }
    // The date of S, 0 when it holds none.
    TDateTime DateOf(const WideString& S, bool& Failed) const;

    TFormatSettings settings_;
    TZvMaskDataType dataType_ = mdMask;
    WideString maskText_;
    TZvEditMask mask_;
    std::unique_ptr<TZvDateFormat> dateFormat_;
    std::unique_ptr<TZvTimeFormat> timeFormat_;
    std::unique_ptr<TZvCurrencySettings> currency_;
    Byte ownKeyState_ = 1;
    Byte savedKeyState_ = 1;
    TDateTime cachedDateTime_ = 0;
    // Field typing: keystrokes into the current field and their first digit or collected value.
    Integer fieldKeys_ = 0;
    Integer fieldValue_ = 0;
    Integer fieldStart_ = 0;
    WideString fieldDigits_;
    bool maskFocused_ = false;
};
