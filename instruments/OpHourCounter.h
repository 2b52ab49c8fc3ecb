#pragma once
// An operating-hours counter: a digital readout of hours, minutes and seconds inside two bevels that
// counts up or down once per second of the shared tick while Count is on.

#include "instruments/InsBevel.h"
#include "instruments/InsControls.h"
#include "instruments/IniSettings.h"

#include <memory>

// Hours, minutes and seconds; SetValue carries seconds and minutes of 60 and more into the next field.
class TTimeSetting : public TPersistent {
public:
    Integer Hour() const { return hour_; }
    void SetHour(Integer Value) { SetValue(Value, min_, sec_); }
    Integer Min() const { return min_; }
    void SetMin(Integer Value) { SetValue(hour_, Value, sec_); }
    Integer Sec() const { return sec_; }
    void SetSec(Integer Value) { SetValue(hour_, min_, Value); }
    // Negative values are stored as they are; the hours stop at the largest Integer.
    void SetValue(Integer Hour, Integer Min, Integer Sec);
    bool IsZero() const;

private:
    Integer hour_ = 0, min_ = 0, sec_ = 0;
};

ZV_ENUM(TOpHrIndicate, oiHour, oiHourMin, oiHourMinSec);
ZV_ENUM(TOpHrOption, opResetOnLimit, opStopOnLimit, opPresetOnZero);
using TOpHrOptions = Set<TOpHrOption, opResetOnLimit, opPresetOnZero>;

class TInsOpHourCounter : public TInsGraphicControl {
public:
    explicit TInsOpHourCounter(TComponent* AOwner);
    ~TInsOpHourCounter() override;

    bool Count() const { return count_; }
    // True registers for the one-second tick, False unregisters.
    void SetCount(bool Value);
    bool CountDown() const { return countDown_; }
    void SetCountDown(bool Value);
    TOpHrIndicate Indicate() const { return indicate_; }
    void SetIndicate(TOpHrIndicate Value);
    TOpHrOptions Options() const { return options_; }
    void SetOptions(TOpHrOptions Value) { options_ = Value; }
    // Minimum number of hour digits, 0 to 10.
    Integer HourDigits() const { return hourDigits_; }
    void SetHourDigits(Integer Value);
    const AnsiString& SeparatorHour() const { return separators_[0]; }
    void SetSeparatorHour(const AnsiString& Value) { SetSeparator(0, Value); }
    const AnsiString& SeparatorMin() const { return separators_[1]; }
    void SetSeparatorMin(const AnsiString& Value) { SetSeparator(1, Value); }
    const AnsiString& SeparatorSec() const { return separators_[2]; }
    void SetSeparatorSec(const AnsiString& Value) { SetSeparator(2, Value); }
    const AnsiString& SeparatorChar() const { return separators_[3]; }
    void SetSeparatorChar(const AnsiString& Value) { SetSeparator(3, Value); }
    TTimeSetting* Limit() const { return limit_.get(); }
    void SetLimit(TTimeSetting* Value);
    TTimeSetting* PresetValue() const { return presetValue_.get(); }
    void SetPresetValue(TTimeSetting* Value);
    TInsSBevel* BevelOuter() const { return bevelOuter_.get(); }
    void SetBevelOuter(TInsSBevel* Value) { bevelOuter_->Assign(Value); }
    TInsSBevel* BevelInner() const { return bevelInner_.get(); }
    void SetBevelInner(TInsSBevel* Value) { bevelInner_->Assign(Value); }
    TIniSettings* IniSettings() const { return iniSettings_.get(); }
    void SetIniSettings(TIniSettings* Value);

    TNotifyEvent OnZero;
    TNotifyEvent OnLimit;

    // Stores the time with carry, checks zero and limit and redraws the digits.
    void SetTime(Integer Hour, Integer Min, Integer Sec);
    // The readout of a time in the current format.
    AnsiString Readout(Integer Hour, Integer Min, Integer Sec) const;

    Integer CountHour = 0;
    Integer CountMin = 0;
    Integer CountSec = 0;
    bool ZeroReached = false;
    bool LimitReached = false;
    TRect DigitArea;
    // The size of the readout of 0:00:00 in the current font, set by each paint.
    SmallInt DigitWidth = 0;
    SmallInt DigitHeight = 0;
    bool FirstPaintPending = true;

    void WndProc(TMessage& Message) override;
    void Loaded() override;

protected:
    void Paint() override;
    void Redraw() override { Invalidate(); }

private:
    void SetSeparator(int Index, const AnsiString& Value);
    void BevelChanged(TObject* Sender) { Redraw(); }
    void DoIniEvent(TIniFile* Ini, bool Read);
    void Tick();
    void IncTime();
    void DecTime();
    void CheckZeroAndLimit();
    void HandleZero();
    void CheckLimit();
    void StoreTime(Integer Hour, Integer Min, Integer Sec);
    void MeasureDigits(TCanvas* Canvas);
    void GrowToFit();
    void DrawDigits();
    bool Designing() const { return ComponentState().Contains(csDesigning); }

    bool count_ = false;
    bool countDown_ = false;
    TOpHrIndicate indicate_ = oiHourMinSec;
    TOpHrOptions options_;
    Integer hourDigits_ = 4;
    AnsiString separators_[4] = {"h", "m", "s", ":"};
    std::unique_ptr<TTimeSetting> limit_;
    std::unique_ptr<TTimeSetting> presetValue_;
    std::unique_ptr<TInsSBevel> bevelOuter_;
    std::unique_ptr<TInsSBevel> bevelInner_;
    std::unique_ptr<TIniSettings> iniSettings_;
};
