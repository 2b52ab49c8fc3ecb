#pragma once
// The typed edit: the custom edit holding one value of a data type (numbers in a base, currency, dates,
// times, masked or free text). TZvMaskEditModel keeps the rules; this class runs them on the edit's keys,
// mouse, clipboard and focus, and hands the result to the edit's text, caret and selection.

#include "controls/edits/ZvCustomEdit.h"
#include "controls/edits/ZvMaskEditModel.h"

class TZvCustomMaskEdit : public TZvCustomEdit {
    // A value read from the edit's current text.
    template <class F>
    auto Read(F&& Value)
    {
        Sync();
        return Value();
    }

public:
    explicit TZvCustomMaskEdit(TComponent* AOwner);
    ~TZvCustomMaskEdit() override;

    TZvMaskDataType DataType() const { return typed_->DataType(); }
    void SetDataType(TZvMaskDataType Value);
    const WideString& EditMask() const { return typed_->EditMask(); }
    void SetEditMask(const WideString& Value) { typed_->SetEditMask(Value); }
    const WideString& Suffix() const { return typed_->Suffix; }
    void SetSuffix(const WideString& Value) { typed_->Suffix = Value; }
    Integer Base() const { return typed_->Base; }
    void SetBase(Integer Value) { typed_->Base = Value; }
    Integer Decimals() const { return typed_->Decimals; }
    void SetDecimals(Integer Value) { typed_->Decimals = Value; }
    WideChar ThousandSeparator() const { return typed_->ThousandSeparator; }
    void SetThousandSeparator(WideChar Value) { typed_->SetSeparators(Value, typed_->DecimalSeparator); }
    WideChar DecimalSeparator() const { return typed_->DecimalSeparator; }
    void SetDecimalSeparator(WideChar Value) { typed_->SetSeparators(typed_->ThousandSeparator, Value); }
    WideChar BlankChar() const { return typed_->BlankChar; }
    void SetBlankChar(WideChar Value) { typed_->BlankChar = Value; }
    bool AllowBlankChar() const { return typed_->AllowBlankChar; }
    void SetAllowBlankChar(bool Value) { typed_->AllowBlankChar = Value; }
    bool ValidateOnEnter() const { return typed_->ValidateOnEnter; }
    void SetValidateOnEnter(bool Value) { typed_->ValidateOnEnter = Value; }
    bool RangeCheck() const { return typed_->RangeCheck; }
    void SetRangeCheck(bool Value) { typed_->RangeCheck = Value; }
    Double MinValue() const { return typed_->MinValue; }
    void SetMinValue(Double Value) { typed_->MinValue = Value; }
    Double MaxValue() const { return typed_->MaxValue; }
    void SetMaxValue(Double Value) { typed_->MaxValue = Value; }
    TZvDateFormat* DateFormat() const { return typed_->DateFormat(); }
    TZvTimeFormat* TimeFormat() const { return typed_->TimeFormat(); }
    TZvCurrencySettings* CurrencySettings() const { return typed_->CurrencySettings(); }

    // The values; a text that cannot be converted reads 0 and fires the validation error.
    Integer AsInteger() { return Read([this] { return typed_->AsInteger(); }); }
    Cardinal AsWord() { return Read([this] { return typed_->AsWord(); }); }
    Double AsFloat() { return Read([this] { return typed_->AsFloat(); }); }
    TDateTime AsDate() { return Read([this] { return typed_->AsDate(); }); }
    TDateTime AsTime() { return Read([this] { return typed_->AsTime(); }); }
    TDateTime AsDateTime() { return Read([this] { return typed_->AsDateTime(); }); }
    Double AsCurrency() { return Read([this] { return typed_->AsCurrency(); }); }
    // Raises EConvertError for a value the data type cannot hold.
    void SetValue(Double Value);
    void CheckRange();
    WideString EmptyMaskText() const { return typed_->EmptyMaskText(); }
    // The stored "Value" is written only for the data types up to mdTime.
    bool ValueStored() const { return typed_->ValueStored(); }
    // The value as a description stores it; False when it stores none.
    bool StoredValue(TFormValue& Value);

    virtual void ValidationError();
    virtual void StepUp() { Step(1); }
    virtual void StepDown() { Step(-1); }

    TZvCustomMaskCharEvent OnCustomMaskChar;
    TZvRangeErrorEvent OnRangeError;

protected:
    // The rules run on the edit's state: Sync copies it in, Apply hands the result back as a user edit.
    void Sync();
    void Apply();
    void Step(Integer Delta);

    void Loaded() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(WideChar& Key) override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
    void DoEnter() override;
    void DoExit() override;
    Integer CharIndexAt(Integer X) override;
    void CaretMoved() override;
    // Date and time texts keep the field selected instead of a word.
    void DblClick() override;
    bool CanModify() override;
    void PrepareDelete(WideString& Text) override;
    // The text without Suffix.
    void GetValidatedText(WideString& Text) override;
    void BeforeChange() override;
    void AfterChange() override;
    bool CutToClipboard() override;
    bool PasteFromClipboard() override;

private:
    bool Adjusting() const { return applying_ || ComponentState().Contains(csLoading); }

    std::unique_ptr<TZvMaskEditModel> typed_;
    Byte keyState_ = 1;
    bool applying_ = false;
};
