/*
 * Keeps a running time in CountHour, CountMin and CountSec, moves it by one second per tick
 * message and draws it as text. WndProc hands the tick to Tick, which steps the time up or down.
 * CheckZeroAndLimit may then replace it with a preset or 0:00:00 and call the events, and
 * DrawDigits shows the result. SetTime joins the same path at the check. The first Paint asks for
 * the stored time and sets DigitArea, which DrawDigits needs; the destructor makes the matching
 * save call.
 */
#include "instruments/OpHourCounter.h"

#include "instruments/FlashTimer.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <limits>

namespace {

// Ten digits are enough for the largest 32-bit value, 2147483647.
constexpr Integer MaxHourDigits = 10;
constexpr Integer MaxInteger = std::numeric_limits<Integer>::max();
constexpr const char* DefaultIniFileName = "InsOpHourCounter.ini";

const TPublished<TTimeSetting> timeSetting = TPublished<TTimeSetting>()
                                                 .Property("Hour", &TTimeSetting::Hour, &TTimeSetting::SetHour)
                                                 .Default(0)
                                                 .Property("Min", &TTimeSetting::Min, &TTimeSetting::SetMin)
                                                 .Default(0)
                                                 .Property("Sec", &TTimeSetting::Sec, &TTimeSetting::SetSec)
                                                 .Default(0);

using C = TInsOpHourCounter;
// The defaults repeat the initial values of the fields in the class, so a change to one needs the
// same change to the other.
const TPublished<C> published = TPublished<C>()
                                    .Property("Count", &C::Count, &C::SetCount)
                                    .Default(false)
                                    .Property("CountDown", &C::CountDown, &C::SetCountDown)
                                    .Default(false)
                                    .Property("Indicate", &C::Indicate, &C::SetIndicate)
                                    .Default(oiHourMinSec)
                                    .Property("Options", &C::Options, &C::SetOptions)
                                    .Default(TOpHrOptions{})
                                    .Property("HourDigits", &C::HourDigits, &C::SetHourDigits)
                                    .Default(4)
                                    .Property("SeparatorHour", &C::SeparatorHour, &C::SetSeparatorHour)
                                    .Property("SeparatorMin", &C::SeparatorMin, &C::SetSeparatorMin)
                                    .Property("SeparatorSec", &C::SeparatorSec, &C::SetSeparatorSec)
                                    .Property("SeparatorChar", &C::SeparatorChar, &C::SetSeparatorChar)
                                    .Property("Limit", &C::Limit, &C::SetLimit)
                                    .Property("PresetValue", &C::PresetValue, &C::SetPresetValue)
                                    .Property("BevelOuter", &C::BevelOuter, &C::SetBevelOuter)
                                    .Property("BevelInner", &C::BevelInner, &C::SetBevelInner)
                                    .Property("IniSettings", &C::IniSettings, &C::SetIniSettings)
                                    .Property("OnZero", &C::OnZero)
                                    .Property("OnLimit", &C::OnLimit);

// Value mod 60 into Field, returning the carry; values below 60 (negative ones too) stay as they are.
Int64 Carry(Int64 Value, Integer& Field)
{
    if (Value < 60) {
        Field = static_cast<Integer>(Value);
        return 0;
    }
    Field = static_cast<Integer>(Value % 60);
    return Value / 60;
}

Integer SaturatedHour(Int64 Hour)
{
    // The carry is added in 64 bits and cut back here, so 2147483647 hours plus a carry of 1 stay
    // at 2147483647 and do not wrap to a negative hour.
    return static_cast<Integer>(std::clamp<Int64>(Hour, std::numeric_limits<Integer>::min(), MaxInteger));
}

// All fields 0 or less, or any negative.
bool CountsAsZero(Integer Hour, Integer Min, Integer Sec)
{
    // The tests for a single negative field are needed because a count-down from 0:00:00 gives
    // -1:59:59, where minutes and seconds are above 0.
    return (Hour <= 0 && Min <= 0 && Sec <= 0) || Hour < 0 || Min < 0 || Sec < 0;
}

}  // namespace

void TTimeSetting::SetValue(Integer Hour, Integer Min, Integer Sec)
{
    // Seconds go first because their carry belongs to the minutes. For 1, 59, 125 the seconds
    // become 5 with carry 2, the minutes 61 become 1 with carry 1, and the hour becomes 2.
    const Int64 minutes = Min + Carry(Sec, sec_);
    hour_ = SaturatedHour(Int64{Hour} + Carry(minutes, min_));
}

bool TTimeSetting::IsZero() const
{
    return CountsAsZero(hour_, min_, sec_);
}

TInsOpHourCounter::TInsOpHourCounter(TComponent* AOwner)
    : TInsGraphicControl(AOwner),
      limit_(std::make_unique<TTimeSetting>()),
      presetValue_(std::make_unique<TTimeSetting>()),
      bevelOuter_(std::make_unique<TInsSBevel>()),
      bevelInner_(std::make_unique<TInsSBevel>()),
      iniSettings_(std::make_unique<TIniSettings>())
{
    // Stays open beyond the constructor: the matching EndUpdate is in Loaded.
    BeginUpdate();
    SetBounds(Left(), Top(), 113, 24);
    iniSettings_->SetFileName(DefaultIniFileName);
    bevelOuter_->SetSpacing(2);
    bevelOuter_->SetWidth(1);
    bevelInner_->SetSpacing(0);
    bevelInner_->SetWidth(1);
    bevelInner_->SetStyle(bsLowered);
    bevelInner_->SetColor(clBlack);
    Font()->SetColor(clLime);
    Font()->SetName("System");
    Font()->SetSize(10);
    // In the designer the constructor calls Loaded itself, which connects the handlers and closes
    // the update opened above.
    if (Designing()) Loaded();
}

TInsOpHourCounter::~TInsOpHourCounter()
{
    // The body runs before the members are destroyed, so the settings object and the counted time
    // still exist for the save.
    if (!Designing()) iniSettings_->LoadSaveAuto(false);
}

void TInsOpHourCounter::Loaded()
{
    TInsGraphicControl::Loaded();
    // The handlers are connected only here, so the bevel changes made in the constructor do not
    // reach BevelChanged.
    iniSettings_->OnHandleIniEvent = THandleIniEvent(this, &TInsOpHourCounter::DoIniEvent);
    bevelOuter_->OnChange = TNotifyEvent(this, &TInsOpHourCounter::BevelChanged);
    bevelInner_->OnChange = TNotifyEvent(this, &TInsOpHourCounter::BevelChanged);
    EndUpdate();
}

void TInsOpHourCounter::SetCount(bool Value)
{
    // count_ holds what was asked for, not whether the tick is registered: HandleZero and
    // CheckLimit unregister it and leave count_ true. Setting Count to true again then returns
    // here; it takes false and then true to register anew.
    if (count_ == Value) return;
    count_ = Value;
    // The designer stores the flag but registers no tick, so the time stands still there.
    if (Designing()) return;
    if (Value) {
        RegisterTick(this, TickOneSecond);
    } else {
        UnregisterTick(this);
    }
}

void TInsOpHourCounter::SetCountDown(bool Value)
{
    if (countDown_ == Value) return;
    countDown_ = Value;
    // A count-down that stopped at zero counts up again.
    if (!Value && count_ && !Designing()) RegisterTick(this, TickOneSecond);
}

void TInsOpHourCounter::SetIndicate(TOpHrIndicate Value)
{
    if (indicate_ == Value) return;
    indicate_ = Value;
    Invalidate();
}

void TInsOpHourCounter::SetHourDigits(Integer Value)
{
    // Out-of-range values are pulled to the nearest bound, not refused: 25 becomes 10 and -1
    // becomes 0.
    Value = std::clamp(Value, 0, MaxHourDigits);
    if (hourDigits_ == Value) return;
    hourDigits_ = Value;
    Changed();
}

void TInsOpHourCounter::SetSeparator(int Index, const AnsiString& Value)
{
    if (separators_[Index] == Value) return;
    separators_[Index] = Value;
    Changed();
}

void TInsOpHourCounter::SetLimit(TTimeSetting* Value)
{
    // Copies the fields, so the caller keeps its object and limit_ stays the same one. The new
    // limit is first compared at the next tick or SetTime.
    limit_->SetValue(Value->Hour(), Value->Min(), Value->Sec());
}

void TInsOpHourCounter::SetPresetValue(TTimeSetting* Value)
{
    presetValue_->SetValue(Value->Hour(), Value->Min(), Value->Sec());
}

void TInsOpHourCounter::SetIniSettings(TIniSettings* Value)
{
    // Copied field by field, which leaves the OnHandleIniEvent handler set by Loaded in place.
    iniSettings_->SetFileName(Value->FileName());
    iniSettings_->SetSection(Value->Section());
    iniSettings_->SetUseAppDir(Value->UseAppDir());
    iniSettings_->SetAutoLoadSave(Value->AutoLoadSave());
}

void TInsOpHourCounter::SetTime(Integer Hour, Integer Min, Integer Sec)
{
    StoreTime(Hour, Min, Sec);
    // Drawing comes after the check because the check may put a preset or 0:00:00 in place of the
    // time just stored.
    CheckZeroAndLimit();
    DrawDigits();
}

void TInsOpHourCounter::StoreTime(Integer Hour, Integer Min, Integer Sec)
{
    // A temporary TTimeSetting applies the same carry as the properties: 0, 90, 75 is stored as
    // 1:31:15. No check or event follows, so HandleZero and CheckLimit can call this without
    // starting another check.
    TTimeSetting time;
    time.SetValue(Hour, Min, Sec);
    CountHour = time.Hour();
    CountMin = time.Min();
    CountSec = time.Sec();
}

// With the default format, 12, 5, 9 gives "0012h:05m:09s". SeparatorChar stands before the minutes
// and the seconds, so a shorter Indicate leaves none at the end.
AnsiString TInsOpHourCounter::Readout(Integer Hour, Integer Min, Integer Sec) const
{
    // Only the numbers go through Format, so any separator text is shown as it is.
    AnsiString text = Format("%." + IntToStr(hourDigits_) + "d", {Hour}) + SeparatorHour();
    if (indicate_ == oiHour) return text;
    text += SeparatorChar() + Format("%.2d", {Min}) + SeparatorMin();
    if (indicate_ == oiHourMin) return text;
    return text + SeparatorChar() + Format("%.2d", {Sec}) + SeparatorSec();
}

void TInsOpHourCounter::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_ABTICK) {
        Tick();
        return;
    }
    TInsGraphicControl::WndProc(Message);
}

void TInsOpHourCounter::Tick()
{
    // Counting up ignores ZeroReached. A count-down holds its time while the flag is set, yet the
    // check below still runs, so a held 0:00:00 can still load a preset.
    if (!countDown_) {
        IncTime();
    } else if (!ZeroReached) {
        DecTime();
    }
    CheckZeroAndLimit();
    // A hidden counter goes on counting and only skips the drawing.
    if (Visible()) DrawDigits();
}

void TInsOpHourCounter::IncTime()
{
    if (CountSec < 59) {
        ++CountSec;
        return;
    }
    CountSec = 0;
    if (CountMin < 59) {
        ++CountMin;
    } else {
        CountMin = 0;
        // At the largest hour the hour stays while minutes and seconds go on wrapping from 59:59
        // to 00:00.
        if (CountHour < MaxInteger) ++CountHour;
    }
}

void TInsOpHourCounter::DecTime()
{
    if (CountSec > 0) {
        --CountSec;
        return;
    }
    // Borrows from the next field: 1:00:00 becomes 0:59:59. From 0:00:00 the result is -1:59:59,
    // which the check after it treats as zero.
    CountSec = 59;
    if (CountMin > 0) {
        --CountMin;
    } else {
        CountMin = 59;
        if (CountHour > std::numeric_limits<Integer>::min()) --CountHour;
    }
}

void TInsOpHourCounter::CheckZeroAndLimit()
{
    // Cleared first so that the flag describes the time being checked now. The limit comes second
    // and sees the time HandleZero left behind.
    ZeroReached = false;
    if (CountsAsZero(CountHour, CountMin, CountSec)) HandleZero();
    CheckLimit();
}

// A preset is loaded as SetTime loads a time, so its check clears ZeroReached; a preset that counts as zero
// counts as none.
void TInsOpHourCounter::HandleZero()
{
    ZeroReached = true;
    if (options_.Contains(opPresetOnZero) && !presetValue_->IsZero()) {
        // SetTime runs the whole check again, but IsZero uses the same test as that check, so a
        // preset accepted here does not lead back into HandleZero.
        SetTime(presetValue_->Hour(), presetValue_->Min(), presetValue_->Sec());
    } else {
        UnregisterTick(this);
        // Turns a time such as -1:59:59 into a plain 0:00:00.
        StoreTime(0, 0, 0);
    }
    // Called last, so the handler finds the preset or 0:00:00 already in the fields.
    if (OnZero) OnZero(this);
}

void TInsOpHourCounter::CheckLimit()
{
    const bool reached = CountHour >= limit_->Hour() && CountMin >= limit_->Min() && CountSec >= limit_->Sec();
    if (!reached) {
        LimitReached = false;
        return;
    }
    // OnLimit is called once for each time the limit is reached. The flag is cleared only by a
    // check that finds the limit not reached; with a limit of 1:00:00 and a reset, that is the
    // tick to 0:00:01.
    if (LimitReached) return;
    LimitReached = true;
    // Called before the reset, so the handler still sees the time that reached the limit.
    if (OnLimit) OnLimit(this);
    // A reset starts the count again: the tick goes on.
    if (options_.Contains(opResetOnLimit)) {
        StoreTime(0, 0, 0);
        // StoreTime makes no check, so the flag is set by hand; OnZero is not called for a reset.
        ZeroReached = true;
    }
    // Tested apart from the reset: with both options the counter goes to 0:00:00 and stops there.
    if (options_.Contains(opStopOnLimit)) UnregisterTick(this);
}

void TInsOpHourCounter::DoIniEvent(TIniFile* Ini, bool Read)
{
    const AnsiString& section = iniSettings_->Section();
    if (Read) {
        // A missing key reads as 0. The values go straight into the fields, with no zero or limit
        // check and no event.
        CountHour = Ini->ReadInteger(section, "h", 0);
        CountMin = Ini->ReadInteger(section, "m", 0);
        CountSec = Ini->ReadInteger(section, "s", 0);
    } else {
        Ini->WriteInteger(section, "h", CountHour);
        Ini->WriteInteger(section, "m", CountMin);
        Ini->WriteInteger(section, "s", CountSec);
    }
}

// The readout's size at 0:00:00: the minimum size does not follow the time shown.
void TInsOpHourCounter::MeasureDigits(TCanvas* Canvas)
{
    Canvas->SetFont(Font());
    const TSize size = Canvas->TextExtent(Readout(0, 0, 0));
    DigitWidth = static_cast<SmallInt>(std::min<Integer>(size.cx, std::numeric_limits<SmallInt>::max()));
    DigitHeight = static_cast<SmallInt>(std::min<Integer>(size.cy, std::numeric_limits<SmallInt>::max()));
}

void TInsOpHourCounter::GrowToFit()
{
    // An aligned control gets its size from its parent, so only an unaligned one may grow.
    if (Align() != alNone) return;
    const Integer frame = 2 * bevelOuter_->Total() + 2 * bevelInner_->Total();
    const Integer minHeight = frame + DigitHeight;
    // A third of the text height is added as side room: a height of 16 adds 5 pixels.
    const Integer minWidth = frame + DigitWidth + DigitHeight / 3;
    if (Width() < minWidth || Height() < minHeight) {
        SetBounds(Left(), Top(), std::max(Width(), minWidth), std::max(Height(), minHeight));
    }
}

void TInsOpHourCounter::Paint()
{
    if (FirstPaintPending) {
        // The section must be set before the load because DoIniEvent reads its keys from it; an
        // empty one takes the control's name.
        if (iniSettings_->Section().empty()) iniSettings_->SetSection(Name());
        if (!Designing()) iniSettings_->LoadSaveAuto(true);
        FirstPaintPending = false;
    }
    if (!Designing() && !Visible()) return;
    MeasureDigits(Canvas());
    // Growing comes before ClientRect is read, so the bevels and DigitArea use the new size.
    GrowToFit();
    DigitArea = ClientRect();
    bevelOuter_->Paint(Canvas(), DigitArea);
    bevelInner_->Paint(Canvas(), DigitArea);
    DrawDigits();
}

// A readout wider than that of 0:00:00 gets a bitmap of its own width, centred, so no digit is cut.
void TInsOpHourCounter::DrawDigits()
{
    // Tick and SetTime call this outside Paint, so visibility, text size and area are tested here
    // again.
    if (!Visible() && !Designing()) return;
    TCanvas* canvas = Canvas();
    MeasureDigits(canvas);
    if (DigitWidth <= 0 || DigitHeight <= 0 || DigitArea.Width() <= 0 || DigitArea.Height() <= 0) return;
    const AnsiString text = Readout(CountHour, CountMin, CountSec);
    const Integer width = std::max<Integer>(DigitWidth, canvas->TextWidth(text));
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(bevelInner_->Color());
    // Clears the whole area, since the bitmap may be smaller than it and an earlier readout may
    // have been wider.
    canvas->FillRect(DigitArea);
    TBitmap digits;
    digits.SetSize(width, DigitHeight);
    TCanvas* target = digits.Canvas();
    target->SetFont(Font());
    target->Brush()->SetColor(bevelInner_->Color());
    target->FillRect({0, 0, width, DigitHeight});
    target->TextOut(0, 0, text);
    const int saved = canvas->SaveDC();
    // A readout wider than the area gets a negative offset, (100 - 120) / 2 = -10, and the clip
    // keeps its ends off the bevels. RestoreDC removes the clip again.
    canvas->IntersectClipRect(DigitArea.Left, DigitArea.Top, DigitArea.Right, DigitArea.Bottom);
    canvas->Draw(DigitArea.Left + (DigitArea.Width() - width) / 2, DigitArea.Top + (DigitArea.Height() - DigitHeight) / 2,
                 &digits);
    canvas->RestoreDC(saved);
}
