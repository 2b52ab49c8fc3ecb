#pragma once
// The spin edit: an edit holding one value of a SpinType (integer, float, date, time, hexadecimal) with a
// pair of repeating spin buttons inside its right edge, stepping by buttons, arrow and page keys, a key
// filter by type, range clamps and a caption label.

#include "controls/styled/AttachedLabel.h"
#include "controls/styled/StyEdit.h"
#include "controls/styled/StyLook.h"
#include "controls/styled/TypedNumbers.h"
#include "platform/ui/Timer.h"
#include "platform/ui/stdctrls/Buttons.h"
#include "platform/ui/stdctrls/MaskEdit.h"

ZV_ENUM(TSpinDirection, spVertical, spHorizontal);
ZV_ENUM(TStySpinType, sptNormal, sptFloat, sptDate, sptTime, sptHex);
enum TSpinArrow { saLeft, saRight, saUp, saDown };

// A speed button that clicks when pressed and then repeats: after 400 ms, then every 100 ms while held.
class TStyTimerSpeedButton : public TSpeedButton {
public:
    explicit TStyTimerSpeedButton(TComponent* AOwner);
    TSpinArrow Arrow() const { return arrow_; }
    void SetArrow(TSpinArrow Value);
    bool RepeatAllowed() const { return repeatAllowed_; }
    void SetRepeatAllowed(bool Value) { repeatAllowed_ = Value; }
    bool FocusRect() const { return focusRect_; }
    void SetFocusRect(bool Value);
    // A resting flat button shows the edit's background instead of its face.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Paint() override;

private:
    void TimerTick(TObject* Sender);
    bool HeldDown() const;

    TSpinArrow arrow_ = saUp;
    bool repeatAllowed_ = false;
    bool focusRect_ = false;
    bool transparent_ = false;
    bool mouseOver_ = false;
    TTimer* timer_ = nullptr;  // owned
};

class TStySpinButton : public TWinControl {
public:
    explicit TStySpinButton(TComponent* AOwner);

    TSpinDirection Direction() const { return direction_; }
    void SetDirection(TSpinDirection Value);
    TBitmap* UpGlyph() const { return upButton_->Glyph(); }
    void SetUpGlyph(TBitmap* Value);
    TBitmap* DownGlyph() const { return downButton_->Glyph(); }
    void SetDownGlyph(TBitmap* Value);
    Integer UpNumGlyphs() const { return upButton_->NumGlyphs(); }
    void SetUpNumGlyphs(Integer Value) { upButton_->SetNumGlyphs(Value); }
    Integer DownNumGlyphs() const { return downButton_->NumGlyphs(); }
    void SetDownNumGlyphs(Integer Value) { downButton_->SetNumGlyphs(Value); }
    TWinControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TWinControl* Value);
    bool SpinFlat() const { return upButton_->Flat(); }
    void SetSpinFlat(bool Value);
    bool SpinTransparent() const { return upButton_->Transparent(); }
    void SetSpinTransparent(bool Value);
    TStyTimerSpeedButton* UpButton() const { return upButton_; }
    TStyTimerSpeedButton* DownButton() const { return downButton_; }
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;

private:
    TStyTimerSpeedButton* MakeButton(TSpinArrow Arrow);
    // Null gives the button its resource glyph again, with one image.
    static void SetGlyphOf(TStyTimerSpeedButton* Button, TBitmap* Value, const char* DefaultName);
    void ButtonClick(TObject* Sender);
    void ButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void SetFocusButton(TStyTimerSpeedButton* Button);
    void Layout();

    TSpinDirection direction_ = spVertical;
    TStyTimerSpeedButton* upButton_;
    TStyTimerSpeedButton* downButton_;
    TStyTimerSpeedButton* focusedButton_;
    TWinControl* focusControl_ = nullptr;
};

class TStySpinEdit : public TCustomMaskEdit, public TLabelled<StySpin::TLabelPosition> {
public:
    explicit TStySpinEdit(TComponent* AOwner);
    ~TStySpinEdit() override;

    TStySpinType SpinType() const { return spinType_; }
    void SetSpinType(TStySpinType Value);
    Integer Precision() const { return precision_; }
    void SetPrecision(Integer Value);
    bool AllowNullValue() const { return allowNullValue_; }
    void SetAllowNullValue(bool Value) { allowNullValue_ = Value; }
    bool Signed() const { return signed_; }
    void SetSigned(bool Value) { signed_ = Value; }
    bool ReturnIsTab() const { return returnIsTab_; }
    void SetReturnIsTab(bool Value) { returnIsTab_ = Value; }
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool Value) { editorEnabled_ = Value; }
    bool ShowSeconds() const { return showSeconds_; }
    void SetShowSeconds(bool Value);
    TEditAlign EditAlign() const { return editAlign_; }
    void SetEditAlign(TEditAlign Value);
    TSpinDirection Direction() const { return button_->Direction(); }
    void SetDirection(TSpinDirection Value) { button_->SetDirection(Value); }
    TColor FocusColor() const { return look_.FocusColor(); }
    void SetFocusColor(TColor Value) { look_.SetFocusColor(Value); }
    // A one-pixel frame of this colour while focused (clNone: none).
    TColor FocusBorderColor() const { return look_.FocusBorderColor(); }
    void SetFocusBorderColor(TColor Value) { look_.SetFocusBorderColor(Value); }
    bool AutoFocus() const { return autoFocus_; }
    void SetAutoFocus(bool Value) { autoFocus_ = Value; }
    // No border; a line of FlatLineColor under the text.
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    TColor FlatLineColor() const { return flatLineColor_; }
    void SetFlatLineColor(TColor Value);
    bool SpinFlat() const { return button_->SpinFlat(); }
    void SetSpinFlat(bool Value) { button_->SetSpinFlat(Value); }
    bool SpinTransparent() const { return button_->SpinTransparent(); }
    void SetSpinTransparent(bool Value) { button_->SetSpinTransparent(Value); }
    // The parent's background shows behind the text.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);
    // The least height for the font: a smaller height is raised to it.
    Integer MinHeight() const;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

    Integer Value() const;
    void SetValue(Integer Value);
    Double FloatValue() const;
    void SetFloatValue(Double Value);
    Integer HexValue() const;
    void SetHexValue(Integer Value);
    TDateTime DateValue() const;
    void SetDateValue(TDateTime Value);
    TDateTime TimeValue() const;
    void SetTimeValue(TDateTime Value);

    Integer MinValue() const { return minValue_; }
    void SetMinValue(Integer Value) { minValue_ = Value; }
    Integer MaxValue() const { return maxValue_; }
    void SetMaxValue(Integer Value) { maxValue_ = Value; }
    Double MinFloatValue() const { return minFloat_; }
    void SetMinFloatValue(Double Value) { minFloat_ = Value; }
    Double MaxFloatValue() const { return maxFloat_; }
    void SetMaxFloatValue(Double Value) { maxFloat_ = Value; }
    TDateTime MinDateValue() const { return minDate_; }
    void SetMinDateValue(TDateTime Value) { minDate_ = Value; }
    TDateTime MaxDateValue() const { return maxDate_; }
    void SetMaxDateValue(TDateTime Value) { maxDate_ = Value; }
    Integer Increment() const { return increment_; }
    void SetIncrement(Integer Value) { increment_ = Value; }
    Double IncrementFloat() const { return incrementFloat_; }
    void SetIncrementFloat(Double Value) { incrementFloat_ = Value; }
    Integer IncrementPage() const { return incrementPage_; }
    void SetIncrementPage(Integer Value) { incrementPage_ = Value; }
    Double IncrementFloatPage() const { return incrementFloatPage_; }
    void SetIncrementFloatPage(Double Value) { incrementFloatPage_ = Value; }
    bool IncrementSmart() const { return incrementSmart_; }
    void SetIncrementSmart(bool Value) { incrementSmart_ = Value; }
    Integer IncrementMinutes() const { return incrementMinutes_; }
    void SetIncrementMinutes(Integer Value) { incrementMinutes_ = Value; }
    Integer IncrementHours() const { return incrementHours_; }
    void SetIncrementHours(Integer Value) { incrementHours_ = Value; }

    TStySpinButton* Button() const { return button_; }

    AnsiString Version() const;
    void SetVersion(const AnsiString&) {}
    void SetEnabled(bool Value) override;

    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;

    void WndProc(TMessage& Message) override;

protected:
    virtual Cardinal PackedVersion() const;
    // The key filter; a refused key is dropped with a beep.
    virtual bool AcceptKey(WideChar& Key);
    virtual void StepUp();
    virtual void StepDown();

    void Loaded() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;
    void BoundsChanged(bool Moved, bool Sized) override;
    void VisibleChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseEnter() override;
    void PaintWindow(HDC DC) override;
    void PaintTextBackground(TCanvas& Canvas) override;
    TRect DefaultTextRect() const override;

private:
    void Step(Integer Sign);
    void KeyStep(Integer Sign, bool Page);
    void StepDateOrTime(Integer Sign);
    Extended SmartStepValue() const;
    // FloatValue moved by Delta, held within the range and finite.
    void StepFloat(Extended Delta);
    bool MonthFirst() const;
    Integer ClampInteger(Integer Value) const;
    Double ClampFloat(Double Value) const;
    TDateTime ClampDate(TDateTime Value) const;
    AnsiString TimeFormat() const;
    void ToggleSign();
    bool TakesSign() const;
    bool TakesDecimals() const;
    // True when a paste would leave a text the value does not read; it beeps then.
    bool RefusesPaste() const;
    void CharMessage(TMessage& Message);
    void ClampOnExit();
    void PlaceButton();
    void UpClick(TObject* Sender);
    void DownClick(TObject* Sender);
    bool Loading() const { return ComponentState().Contains(csLoading); }

    TStySpinType spinType_ = sptNormal;
    Integer precision_ = 0;
    bool allowNullValue_ = true;
    bool signed_ = false;
    bool returnIsTab_ = false;
    bool editorEnabled_ = true;
    bool showSeconds_ = true;
    TEditAlign editAlign_ = eaLeft;
    TStyFocusLook look_{clWindow};
    bool autoFocus_ = false;
    bool flat_ = false;
    TColor flatLineColor_ = 0;
    bool transparent_ = false;
    Integer minValue_ = 0, maxValue_ = 0;
    Double minFloat_ = 0, maxFloat_ = 0;
    TDateTime minDate_ = 0, maxDate_ = 0;
    Integer increment_ = 1;
    Double incrementFloat_ = 0.1;
    Integer incrementPage_ = 10;
    Double incrementFloatPage_ = 1.0;
    bool incrementSmart_ = false;
    Integer incrementMinutes_ = 1;
    Integer incrementHours_ = 1;
    TDateTime dateValue_ = 0;
    TDateTime timeValue_ = 0;
    Integer hexValue_ = 0;
    TRefusedDecimals refusedDecimals_;
    TStySpinButton* button_;
};
