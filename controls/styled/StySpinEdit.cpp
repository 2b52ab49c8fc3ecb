/*
 * Joins an edit box with a pair of spin arrows and treats its text as an integer, float,
 * hexadecimal number, date or time, as the spin type says. The text is the main store: getters
 * parse it, setters format a value back into it, and a step reads, adds and writes through the
 * same pair. Dates and times also keep a field for the half the text does not show, the time of
 * day or the day. Typed characters, and pastes into number fields, are checked against the spin
 * type before they reach the base edit. While the component loads, limits are not applied and hex,
 * date and time setters only store their value; Loaded then sets it again.
 */
#include "controls/styled/SpinSteps.h"
#include "controls/styled/StyDraw.h"
#include "controls/styled/StySpin.h"

#include "controls/styled/StyVersion.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/BackendClipboard.h"

#include <cmath>

namespace {

constexpr Integer buttonWidth = 15;
constexpr UINT CM_SPINTABNEXT = WM_USER + 0x5E2;

bool IsHexDigit(WideChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

// The spin edit's label wears LabelFont whatever the edit's ParentFont.
TStySpinEdit::TStySpinEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner), TLabelled(this, true)
{
    button_ = new TStySpinButton(this);
    button_->SetBounds(0, 0, buttonWidth, 17);
    // Lets a press on an arrow put the focus into the edit, provided the edit is a tab stop.
    button_->SetFocusControl(this);
    button_->OnUpClick = TNotifyEvent(this, &TStySpinEdit::UpClick);
    button_->OnDownClick = TNotifyEvent(this, &TStySpinEdit::DownClick);
    button_->SetParent(this);
    PlaceButton();
}

TStySpinEdit::~TStySpinEdit()
{
    label_.Release();
}

Cardinal TStySpinEdit::PackedVersion() const
{
    return PackVersion(1, 4, 4, 0);
}

AnsiString TStySpinEdit::Version() const
{
    return VersionText(PackedVersion());
}

// ---- values -------------------------------------------------------------------------------------

Integer TStySpinEdit::ClampInteger(Integer Value) const
{
    // Two zeros mean no limits. With 5 and 10, a 3 becomes 5 and a 12 becomes 10; the upper limit
    // is applied last and so wins if the two are crossed. During loading the limits may not have
    // been read yet, so the value passes as it is.
    if (Loading() || (minValue_ == 0 && maxValue_ == 0)) return Value;
    return std::min(std::max(Value, minValue_), maxValue_);
}

// Always finite: NaN counts as 0, the infinities as the greatest Double.
Double TStySpinEdit::ClampFloat(Double Value) const
{
    // Done before the limits, because NaN compares false with both and would pass through them
    // unchanged.
    if (std::isnan(Value)) Value = 0;
    // Any two equal limits switch the clamp off here, unlike the integer case, where only two
    // zeros do. ClampDate follows the same rule as this one.
    if (!Loading() && minFloat_ != maxFloat_) Value = std::min(std::max(Value, minFloat_), maxFloat_);
    return FiniteDouble(Value);
}

TDateTime TStySpinEdit::ClampDate(TDateTime Value) const
{
    if (Loading() || minDate_ == maxDate_) return Value;
    return std::min(std::max(Value, minDate_), maxDate_);
}

Integer TStySpinEdit::Value() const
{
    // An empty or unreadable text counts as the minimum: with a minimum of 5 an empty field reads
    // 5. Reading does not clamp, so a typed 200 reads as 200 under a maximum of 100 until the
    // field is left or stepped.
    return StrToIntDef(Trim(Text()), minValue_);
}

void TStySpinEdit::SetValue(Integer Value)
{
    SetText(IntToStr(ClampInteger(Value)));
    if (!editorEnabled_ && AutoSelect()) SelectAll();
}

// A text beyond Double reads as the greatest Double; INF and NAN read as no number.
Double TStySpinEdit::FloatValue() const
{
    Extended value = 0;
    if (!TryStrToFloat(Trim(Text()), value, FormatSettings()) || !std::isfinite(value)) return minValue_;
    return FiniteDouble(value);
}

void TStySpinEdit::SetFloatValue(Double Value)
{
    const Double v = ClampFloat(Value);
    const TFormatSettings& fs = FormatSettings();
    // A precision below 0 gives four significant digits, 0 the general form, and above 0 that many
    // fixed decimals. With a point as decimal sign, 3.14159 shows as 3.142, as 3.14159 and, at
    // precision 2, as 3.14.
    if (precision_ < 0) SetText(FloatToStrF(v, ffGeneral, 4, 0, fs));
    else if (precision_ == 0) SetText(FloatToStr(v, fs));
    else SetText(FloatToStrF(v, ffFixed, 15, precision_, fs));
}

Integer TStySpinEdit::HexValue() const
{
    // The first two characters are dropped unread, as the place of the 0x that SetHexValue writes.
    // In 0x1AF the pair 1A gives 26, and the odd digit F makes it 26 * 16 + 15 = 431.
    const AnsiString digits = UpperCase(Text().size() > 2 ? Text().substr(2) : AnsiString());
    auto digit = [](char c) { return c >= 'A' ? c - 'A' + 10 : c - '0'; };
    // Unsigned, so that surplus digits push the high bits out by wrapping instead of overflowing a
    // signed number; FFFFFFFF ends as -1 in the cast.
    Cardinal result = 0;
    size_t i = 0;
    for (; i + 1 < digits.size(); i += 2) result = result * 256 + Cardinal(digit(digits[i]) * 16 + digit(digits[i + 1]));
    if (i < digits.size()) result = result * 16 + Cardinal(digit(digits[i]));
    return static_cast<Integer>(result);
}

void TStySpinEdit::SetHexValue(Integer Value)
{
    // Kept even during loading, when no text is written, because Loaded formats the field from
    // here. Hex values are not held to any limits.
    hexValue_ = Value;
    if (!Loading()) SetText("0x" + IntToHex(Value, 1));
}

TDateTime TStySpinEdit::DateValue() const
{
    const AnsiString t = Trim(Text());
    // An empty field stands for the present moment, so a first step starts from today.
    if (t.empty() || t == "0") return Now();
    TDateTime date = 0;
    if (!TryStrToDate(t, date, FormatSettings())) return minDate_;
    // The text names only a day, so the time of day comes from the stored value: with 45000.25
    // stored, a text for day 45010 reads as 45010.25.
    return date + (dateValue_ - std::floor(dateValue_));
}

void TStySpinEdit::SetDateValue(TDateTime Value)
{
    // During loading the raw value waits here until Loaded sets it again with the limits known.
    dateValue_ = Value;
    if (Loading()) return;
    dateValue_ = WithinCalendar(ClampDate(Value));
    // Setting the text can move the caret, and StepDateOrTime picks the field by it; putting it
    // back lets repeated steps change the same field.
    const Integer caret = SelStart();
    SetText(DateToStr(dateValue_, FormatSettings()));
    SetSelStart(caret);
}

// Gives h:nn:ss or h:nn with the user's separator, where nn is the format code for minutes.
AnsiString TStySpinEdit::TimeFormat() const
{
    const AnsiString sep(1, FormatSettings().TimeSeparator);
    return "h" + sep + "nn" + (showSeconds_ ? sep + "ss" : AnsiString());
}

TDateTime TStySpinEdit::TimeValue() const
{
    AnsiString t = Trim(Text());
    // Completes a short text for the parser: 9:30 becomes 9:30:00.
    if (!showSeconds_) t += FormatSettings().TimeSeparator + AnsiString("00");
    TDateTime time = 0;
    if (!TryStrToTime(t, time, FormatSettings())) return 0;
    // The counterpart of DateValue: the text gives the time and the stored value the day. An
    // unreadable text has already returned a plain 0 without the day.
    return time + std::floor(timeValue_);
}

void TStySpinEdit::SetTimeValue(TDateTime Value)
{
    Value = WithinCalendar(Value);
    timeValue_ = Value;
    if (Loading()) return;
    const Integer caret = SelStart();
    SetText(FormatDateTime(TimeFormat(), Value, FormatSettings()));
    SetSelStart(caret);
}

void TStySpinEdit::SetShowSeconds(bool Value)
{
    showSeconds_ = Value;
    // Formats from the stored time and not from the text, so seconds that were merely hidden can
    // show again.
    if (spinType_ == sptTime && !Loading()) SetTimeValue(timeValue_);
}

void TStySpinEdit::SetPrecision(Integer Value)
{
    // The text is the only store of a float, so lowering the precision rounds for good: 1.257 at
    // precision 2 becomes 1.26, and going back to 3 gives 1.260.
    const Double value = FloatValue();
    precision_ = Value;
    if (spinType_ == sptFloat && !Loading()) SetFloatValue(value);
}

void TStySpinEdit::SetSpinType(TStySpinType Value)
{
    if (spinType_ == Value) return;
    // Read while spinType_ still names the old type, which decides how the text is parsed: 0x1F is
    // taken as 31 and carried over as that number.
    const Double number = spinType_ == sptHex ? HexValue() : FloatValue();
    spinType_ = Value;
    if (Loading()) return;
    switch (Value) {
        case sptNormal: SetValue(IntegerPart(number)); break;
        case sptFloat: SetFloatValue(number); break;
        case sptHex: SetHexValue(IntegerPart(number)); break;
        // Dates and times do not use the number but parse the old text. A number field showing 0
        // turns into today's date, as far as the limits allow.
        case sptDate: SetDateValue(DateValue()); break;
        case sptTime: SetTimeValue(TimeValue()); break;
    }
}

void TStySpinEdit::Loaded()
{
    // Has to come first: it ends the loading state, and until then the setters below would leave
    // out limits and text.
    TCustomMaskEdit::Loaded();
    const TFormatSettings& fs = FormatSettings();
    switch (spinType_) {
        case sptFloat: {
            Extended v = 0;
            // The fixed format is tried first and the user's only if that fails, so a text written
            // with a point loads the same where the decimal sign is a comma.
            TryStrToFloat(Trim(Text()), v, TFormatSettings::Invariant()) || TryStrToFloat(Trim(Text()), v, fs);
            SetFloatValue(FiniteDouble(v));
            break;
        }
        case sptDate: SetDateValue(dateValue_); break;
        case sptTime: SetTimeValue(timeValue_); break;
        case sptHex: SetHexValue(hexValue_); break;
        default: break;
    }
    SetBounds(Left(), Top(), Width(), Height());
    label_.ControlLoaded();
    PlaceButton();
}

// ---- steps --------------------------------------------------------------------------------------

bool TStySpinEdit::MonthFirst() const
{
    const AnsiString f = UpperCase(FormatSettings().ShortDateFormat);
    // Only the order of the first M and D counts: M/d/yyyy gives true, dd.mm.yyyy false.
    return f.find('M') < f.find('D');
}

Extended TStySpinEdit::SmartStepValue() const
{
    const bool floating = spinType_ == sptFloat;
    // The text is decoded because the caret counts characters, while the stored bytes may take
    // several for one character.
    return SmartStep(UTF8Decode(Text()), SelStart(), FormatSettings().DecimalSeparator, floating,
                     floating ? incrementFloat_ : increment_);
}

void TStySpinEdit::StepUp()
{
    Step(+1);
}

void TStySpinEdit::StepDown()
{
    Step(-1);
}

void TStySpinEdit::Step(Integer Sign)
{
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    const AnsiString before = Text();
    const Integer caret = SelStart(), length = SelLength();
    // Only the integer and float cases look at this flag; hex, dates and times step the same with
    // or without it.
    const bool smart = incrementSmart_;
    switch (spinType_) {
        case sptNormal:
            SetValue(StepInteger(Value(), Sign * (smart ? SmartStepValue() : Extended(increment_))));
            break;
        case sptFloat:
            StepFloat(Sign * (smart ? SmartStepValue() : Extended(incrementFloat_)));
            break;
        case sptHex:
            SetHexValue(StepInteger(HexValue(), Sign * Extended(increment_)));
            break;
        case sptDate:
        case sptTime:
            StepDateOrTime(Sign);
            break;
    }
    const AnsiString after = Text();
    const bool minusBefore = !before.empty() && before[0] == '-', minusAfter = !after.empty() && after[0] == '-';
    // Keeps the caret at the same digit when a minus appears or goes. From 0 to -1 a caret at 1
    // moves to 2, and on the way back to 1 again; the lower bound of 0 covers a caret standing
    // before the minus.
    SetSelStart(std::max(0, caret + (minusAfter ? 1 : 0) - (minusBefore ? 1 : 0)));
    SetSelLength(length);
    // A step up that changes the length, as from 9 to 10, selects from the caret to the end of the
    // text; passing the whole length reaches the end wherever the caret is.
    if (Sign > 0 && after.size() != before.size() && spinType_ != sptDate && spinType_ != sptTime)
        SetSelLength(Integer(UTF8Decode(after).size()));
    // A step that changes nothing, as at a limit, does not mark the field as modified, but the
    // event below fires all the same.
    if (after != before) SetModified(true);
    TNotifyEvent& event = Sign > 0 ? OnUpClick : OnDownClick;
    if (event) event(this);
}

void TStySpinEdit::StepFloat(Extended Delta)
{
    SetFloatValue(FiniteDouble(FloatValue() + Delta));
}

void TStySpinEdit::StepDateOrTime(Integer Sign)
{
    const TFormatSettings& fs = FormatSettings();
    const AnsiString text = Text();
    const Integer caret = SelStart();
    const char sep = spinType_ == sptDate ? fs.DateSeparator : fs.TimeSeparator;
    const size_t first = text.find(sep);
    const size_t second = first == AnsiString::npos ? first : text.find(sep, first + 1);
    // The seconds of a time begin at their separator; a date's year only behind it.
    const Integer lastFrom = second == AnsiString::npos ? Integer(text.size()) + 1
                             : spinType_ == sptTime     ? Integer(second)
                                                        : Integer(second) + 1;
    // In 12/05/2024 the separators are at 2 and 5, so a caret at 0 to 2 picks field 0, at 3 to 5
    // field 1, and from 6 on field 2. In 9:30:15 a caret at 4 already picks the seconds. Without a
    // second separator lastFrom lies behind the text, which puts field 2 out of reach.
    const Integer field = (first == AnsiString::npos || caret <= Integer(first)) ? 0 : caret < lastFrom ? 1 : 2;
    if (spinType_ == sptDate) {
        const TDateField monthFirst[] = {dfMonth, dfDay, dfYear};
        const TDateField dayFirst[] = {dfDay, dfMonth, dfYear};
        SetDateValue(StepDate(DateValue(), (MonthFirst() ? monthFirst : dayFirst)[field], Sign));
        return;
    }
    // Steps are fractions of a day, so 15 minutes are 15 / 1440. Minutes are the fallback: the
    // hour field uses them too when the hour increment is 0.
    TDateTime step = incrementMinutes_ / 1440.0;
    if (field == 0 && incrementHours_ != 0) step = incrementHours_ / 24.0;
    if (field == 2 && showSeconds_) step = 1 / 86400.0;
    const TDateTime now = TimeValue(), next = StepTime(now, step, Sign);
    if (next != now) SetTimeValue(next);
}

void TStySpinEdit::UpClick(TObject*)
{
    StepUp();
}

void TStySpinEdit::DownClick(TObject*)
{
    StepDown();
}

// ---- keys ---------------------------------------------------------------------------------------

void TStySpinEdit::KeyDown(Word& Key, TShiftState Shift)
{
    // Tested before Ctrl+Enter, so with returnIsTab_ set that combination moves the focus as well
    // and does not step.
    if (returnIsTab_ && Key == VK_RETURN) {
        Key = 0;
        // Posted, not done at once, so that the focus moves only after this key has been dealt
        // with; WndProc receives the message and selects the next control.
        PostMessage(Handle(), CM_SPINTABNEXT, 0, 0);
        return;
    }
    if (Key == VK_RETURN && Shift.Contains(ssCtrl)) {
        Key = 0;
        StepUp();
        return;
    }
    switch (Key) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            KeyStep(Key == VK_UP || Key == VK_PRIOR ? 1 : -1, Key == VK_PRIOR || Key == VK_NEXT);
            // A zeroed key counts as handled. Otherwise the native edit would go on to move the
            // caret with it.
            Key = 0;
            return;
        case VK_INSERT:
            // Shift+Insert pastes in a native edit, so it has to pass the same check as the other
            // ways to paste.
            if (Shift.Contains(ssShift) && RefusesPaste()) {
                Key = 0;
                return;
            }
            break;
        case VK_DELETE:
            // In a hex field the first two characters are the 0x that HexValue skips, so nothing
            // may be deleted from there.
            if (!editorEnabled_ || (spinType_ == sptHex && SelStart() < 2)) {
                Key = 0;
                return;
            }
            break;
        default:
            break;
    }
    TCustomMaskEdit::KeyDown(Key, Shift);
}

// Up and Down step as the buttons do, unless IncrementSmart steps the digit at the caret; Page Up and Page
// Down take the page increments, or the smart step. Caret and selection stay where they were.
void TStySpinEdit::KeyStep(Integer Sign, bool Page)
{
    const AnsiString before = Text();
    const Integer caret = SelStart(), length = SelLength();
    // A smart step here needs a bare caret, as the caret names the digit to change.
    const bool smart = incrementSmart_ && length == 0 && (spinType_ == sptNormal || spinType_ == sptFloat);
    // Only this path fires OnUpClick or OnDownClick; the smart and page steps write the value
    // directly. Page keys match no branch for hex, dates and times and leave those as they are.
    if (!smart && !Page) Step(Sign);
    else if (spinType_ == sptNormal)
        SetValue(StepInteger(Value(), Sign * (smart ? SmartStepValue() : Extended(incrementPage_))));
    else if (spinType_ == sptFloat)
        StepFloat(Sign * (smart ? SmartStepValue() : Extended(incrementFloatPage_)));
    SetSelStart(caret);
    SetSelLength(length);
    if (Text() != before) SetModified(true);
}

// Decides whether a typed character may enter the text, and may swap it through Key: a point or
// comma turns into the decimal sign in a float field and into the time separator in a time field.
// The caller must therefore pass on the changed Key.
bool TStySpinEdit::AcceptKey(WideChar& Key)
{
    const TFormatSettings& fs = FormatSettings();
    const WideChar decimal = fs.DecimalSeparator, thousand = fs.ThousandSeparator;
    const WideChar timeSep = fs.TimeSeparator, dateSep = fs.DateSeparator;
    // Backspace and the Ctrl letters arrive as characters below 32 and would fail the tests meant
    // for digits.
    const bool control = Key < 32 && Key != VK_RETURN;
    if (!editorEnabled_ && (Key >= 32 || Key == VK_BACK || Key == '.')) return false;
    const bool separator = Key == decimal || Key == thousand || Key == timeSep || Key == dateSep;
    if (!(separator || Key == '+' || Key == '-' || (Key >= '0' && Key <= '9') || control)) {
        return spinType_ == sptHex && IsHexDigit(Key) && SelStart() >= 2;
    }
    if (spinType_ == sptNormal && separator) return false;
    if (Key == timeSep && spinType_ != sptTime && Key != decimal && Key != thousand) return false;
    // One character can have two roles. Where the point separates both dates and thousands, a
    // float field still takes it and turns it into the decimal sign further down.
    if (Key == dateSep && spinType_ != sptDate && Key != decimal && Key != thousand) return false;
    // Keeps the 0x whole: typing starts at position 2, and Backspace is refused there because it
    // would remove the x.
    if (spinType_ == sptHex) return (control || IsHexDigit(Key)) && SelStart() >= 2 && !(Key == VK_BACK && SelStart() == 2);
    if (spinType_ == sptFloat && !control) {
        if (Key == thousand || Key == ',' || Key == '.') Key = decimal;
        const WideString text = UTF8Decode(Text());
        const size_t at = text.find(decimal);
        // With the whole text selected the new character replaces it, so a decimal sign already
        // present does not count.
        const bool all = SelLength() > 0 && SelLength() == Integer(text.size());
        if (Key == decimal && (precision_ == 0 || at != WideString::npos) && !all) return false;
        // Stops surplus decimals: at precision 2, 12.34 has 5 - 2 - 1 = 2 of them and takes no
        // more digits behind the point, yet still takes one before it. A selection is let through,
        // since typing replaces it.
        if (precision_ > 0 && at != WideString::npos && SelLength() == 0 && SelStart() > Integer(at) &&
            Integer(text.size() - at - 1) >= precision_)
            return false;
    }
    if (spinType_ == sptTime && (Key == ',' || Key == '.')) Key = timeSep;
    if (spinType_ == sptTime && Key == timeSep && Text().find(fs.TimeSeparator) != AnsiString::npos) return false;
    return true;
}

// Signed, or a minimum below zero.
bool TStySpinEdit::TakesSign() const
{
    return signed_ || (spinType_ == sptNormal && minValue_ < 0) || (spinType_ == sptFloat && minFloat_ < 0);
}

// Integer spin edits, and float ones without decimal places.
bool TStySpinEdit::TakesDecimals() const
{
    return !(spinType_ == sptNormal || (spinType_ == sptFloat && precision_ == 0));
}

void TStySpinEdit::ToggleSign()
{
    if (!TakesSign()) return;
    AnsiString t = Text();
    const Integer caret = SelStart(), length = SelLength();
    if (length > 0 && length == Integer(UTF8Decode(t).size())) {  // a new negative value typed over the old one
        SetText("-");
        SetSelStart(1);
        return;
    }
    // The minus key works as a switch wherever the caret stands: 12 becomes -12 and then 12 again.
    // The caret shifts with the digits, from 1 to 2 and back.
    const bool negative = !t.empty() && t[0] == '-';
    SetText(negative ? t.substr(1) : "-" + t);
    SetSelStart(std::max(0, caret + (negative ? -1 : 1)));
    SetSelLength(length);
}

void TStySpinEdit::CharMessage(TMessage& Message)
{
    auto key = static_cast<WideChar>(Message.WParam);
    const bool refused = !TakesDecimals() && editorEnabled_ &&
                         refusedDecimals_.Refuses(key, Text(), SelStart(), FormatSettings().DecimalSeparator);
    // Dropped without a beep, although AcceptKey would let it in.
    if (key == '+') return;
    // In a date field whose separator is the minus, the key is an ordinary separator and goes on
    // to AcceptKey.
    if (key == '-' && !(spinType_ == sptDate && FormatSettings().DateSeparator == '-')) return ToggleSign();
    // Enter raises OnKeyPress but stops here, because a native single-line edit would beep at it.
    // The handler gets a copy, so changing the character has no effect.
    if (key == VK_RETURN) {
        WideChar k = VK_RETURN;
        if (OnKeyPress) OnKeyPress(this, k);
        return;
    }
    if (refused || !AcceptKey(key)) {
        MessageBeep(0);
        return;
    }
    // AcceptKey may have swapped the character, and the base edit reads it from the message.
    Message.WParam = key;
    TCustomMaskEdit::WndProc(Message);
}

// A paste that would leave a text the value does not read (such as 150,5 in an integer field, which would
// count as the minimum) is refused with a beep.
bool TStySpinEdit::RefusesPaste() const
{
    if ((spinType_ != sptNormal && spinType_ != sptFloat) || !BackendTextClipboard().HasText()) return false;
    WideString text = UTF8Decode(Text());
    // Builds the text as it would stand after the paste: 1200 with 20 selected and 5 on the
    // clipboard gives 150. The bounds matter because replace throws if the position lies behind
    // the end.
    const size_t from = std::min(text.size(), static_cast<size_t>(std::max(0, SelStart())));
    text.replace(from, static_cast<size_t>(std::max(0, SelLength())), UTF8Decode(BackendTextClipboard().Text()));
    const AnsiString value = Trim(UTF8Encode(text));
    Double number = 0;
    bool fits = false;
    if (spinType_ == sptNormal) {
        Integer whole = 0;
        fits = TryStrToInt(value, whole);
        number = whole;
    } else {
        // Beyond Double, INF and NAN are no values a field shows.
        fits = TryStrToFloat(value, number, FormatSettings()) && std::isfinite(number);
    }
    // A negative number also needs a field that takes a sign. Limits are not tested here; a number
    // beyond them may be pasted and is corrected when the field is left.
    if (fits && (number >= 0 || TakesSign())) return false;
    MessageBeep(0);
    return true;
}

void TStySpinEdit::WndProc(TMessage& Message)
{
    // Ctrl+V comes as character 22 and a paste from a menu as WM_PASTE, so both have to be caught.
    if ((Message.Msg == WM_PASTE || (Message.Msg == WM_CHAR && Message.WParam == 22)) && RefusesPaste()) return;
    if (Message.Msg == WM_CHAR) return CharMessage(Message);
    if (Message.Msg == WM_NCPAINT) {
        // The base paints its border first; in the other order it would cover the frame.
        TCustomMaskEdit::WndProc(Message);
        if (look_.Framed()) look_.PaintFrame(*WindowCanvas(), Rect(0, 0, Width(), Height()), Focused());
        return;
    }
    if (Message.Msg == CM_SPINTABNEXT) {
        if (TCustomForm* form = GetParentForm(this)) form->SelectNext(this, true, true);
        return;
    }
    TCustomMaskEdit::WndProc(Message);
    label_.FontMessage(Message.Msg);
}

// ---- focus, look, label -------------------------------------------------------------------------

void TStySpinEdit::DoEnter()
{
    look_.Enter(Color(), [this](TColor Value) { SetColor(Value); });
    TCustomMaskEdit::DoEnter();
    // The frame lies outside the client area and is painted by focus state, so an ordinary repaint
    // of the client area would not renew it.
    if (look_.Framed()) UpdateNonClient();
}

void TStySpinEdit::DoExit()
{
    look_.Exit([this](TColor Value) { SetColor(Value); });
    // Runs before the base DoExit, so that an OnExit handler finds the corrected value.
    ClampOnExit();
    TCustomMaskEdit::DoExit();
    if (look_.Framed()) UpdateNonClient();
}

void TStySpinEdit::ClampOnExit()
{
    const bool empty = Trim(Text()).empty();
    // An empty field stays empty if that is allowed or if there are no limits to take a minimum
    // from.
    if (empty && !allowNullValue_) {
        if (spinType_ == sptFloat && minFloat_ != maxFloat_) return SetFloatValue(minFloat_);
        if ((spinType_ == sptDate || spinType_ == sptTime) && minDate_ != maxDate_) return SetDateValue(minDate_);
        if (minValue_ != maxValue_) return SetValue(minValue_);
    }
    if (empty) return;
    switch (spinType_) {
        case sptNormal:
            // SetValue does the clamping, so the raw value can be handed over. The test spares
            // rewriting a text that is already within the limits.
            if (Value() != ClampInteger(Value())) SetValue(Value());
            break;
        case sptFloat:
            // Floats are rewritten even when within the limits, which also brings typed text into
            // the set format: 1.5 becomes 1.50 at precision 2.
            SetFloatValue(FloatValue());
            break;
        case sptDate:
            if (DateValue() != ClampDate(DateValue())) SetDateValue(DateValue());
            break;
        case sptHex:
            SetHexValue(HexValue());
            break;
        case sptTime: {
            const TDateTime time = TimeValue();
            if (time < minDate_ || time > maxDate_) SetTimeValue(time);
            break;
        }
    }
}

void TStySpinEdit::SetEditAlign(TEditAlign Value)
{
    editAlign_ = Value;
    SetAlignment(Value == eaRight ? taRightJustify : Value == eaCenter ? taCenter : taLeftJustify);
}

void TStySpinEdit::SetEnabled(bool Value)
{
    TCustomMaskEdit::SetEnabled(Value);
    // The arrows paint and react by their own enabled state, so they have to be switched together
    // with the edit.
    button_->UpButton()->SetEnabled(Value);
    button_->DownButton()->SetEnabled(Value);
    label_.SyncEnabled();
}

void TStySpinEdit::VisibleChanged()
{
    TCustomMaskEdit::VisibleChanged();
    label_.SyncVisible();
}

void TStySpinEdit::BoundsChanged(bool Moved, bool Sized)
{
    TCustomMaskEdit::BoundsChanged(Moved, Sized);
    PlaceButton();
    label_.Reposition();
}

void TStySpinEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomMaskEdit::Notification(AComponent, Operation);
    if (Operation == opRemove) label_.Forget(AComponent);
    // PlaceButton and DefaultTextRect test for this null, as both can still be called after the
    // button is gone.
    if (Operation == opRemove && AComponent == button_) button_ = nullptr;
}

void TStySpinEdit::PlaceButton()
{
    if (!button_) return;
    const Integer w = button_->Width();
    // A border costs 5 pixels, of which 4 come back without one. In a 3D edit of 100 by 21, a
    // button 15 wide stands at 80 with height 16, or at 84 with height 20 if there is no border.
    const Integer borderless = BorderStyle() == bsNone ? 4 : 0;
    if (Ctl3D()) button_->SetBounds(Width() - w - 5 + borderless, 0, w, Height() - 5 + borderless);
    else button_->SetBounds(Width() - w, 1, w, Height() - 3);
}

TRect TStySpinEdit::DefaultTextRect() const
{
    // Keeps the text from running under the button: a bordered edit with a client width of 96 and
    // a button of 15 ends its text at 79. The constant stands in while there is no button.
    const Integer buttonW = button_ ? button_->Width() : buttonWidth;
    if (flat_) return Rect(2, 4, ClientWidth() - buttonW - 4, ClientHeight() - 4);
    const bool borderless = BorderStyle() == bsNone;
    TRect r = Rect(borderless ? 2 : 0, borderless ? 2 : 0, ClientWidth() - buttonW - (borderless ? 4 : 2),
                   ClientHeight() + 1);
    if (!Ctl3D()) r.Left += 2;
    return r;
}

void TStySpinEdit::SetFlat(bool Value)
{
    if (flat_ == Value) return;
    flat_ = Value;
    // Changed before PlaceButton, which reads the border style to work out the button's place.
    SetBorderStyle(Value ? bsNone : bsSingle);
    PlaceButton();
    Invalidate();
}

void TStySpinEdit::SetFlatLineColor(TColor Value)
{
    flatLineColor_ = Value;
    Invalidate();
}

void TStySpinEdit::SetTransparent(bool Value)
{
    transparent_ = Value;
    Invalidate();
}

void TStySpinEdit::PaintTextBackground(TCanvas& Canvas)
{
    // The base fills the background only if the helper reports that it did not paint one.
    if (!PaintTransparentBackground(*this, Canvas, transparent_)) TCustomMaskEdit::PaintTextBackground(Canvas);
}

void TStySpinEdit::PaintWindow(HDC DC)
{
    TCustomMaskEdit::PaintWindow(DC);
    if (!flat_) return;
    // The line goes on the last client row, only as wide as the text area, and after the base
    // painting so that it is not covered.
    const TRect text = TextRect();
    PaintFlatLine(*DC, flatLineColor_, text.Left, text.Right, ClientHeight() - 1);
}

void TStySpinEdit::MouseEnter()
{
    // The design-time test keeps a control in the form designer from taking the focus when the
    // mouse merely passes over it.
    if (autoFocus_ && !ComponentState().Contains(csDesigning) && CanFocus() && !Focused()) SetFocus();
    TCustomMaskEdit::MouseEnter();
}

Integer TStySpinEdit::MinHeight() const
{
    TFont system;
    // The padding follows the smaller of the two fonts, so a large font does not inflate it. With
    // cell heights of 16 for the edit's font and 13 for the default one, this gives 16 + 3 + 2 =
    // 21, or 25 with a border.
    const Integer font = FontCellHeight(Font()), least = std::min(FontCellHeight(&system), font);
    return font + least / 4 + 2 + (BorderStyle() == bsSingle ? 4 : 0);
}

void TStySpinEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight)
{
    // While loading the font may still change; Loaded raises the height then.
    TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, Loading() ? AHeight : std::max(AHeight, MinHeight()));
}

namespace {

// Default and Stored apply to the property named just before them. A default is the value that
// streaming leaves out, so it must match what a new control starts with. DateValue and TimeValue
// are stored only for their own spin type, since in other fields they would be parsed from a text
// that is no date or time.
const TPublished<TStySpinEdit> published =
    PublishLabelProperties<TStySpinEdit>(TPublished<TStySpinEdit>(), StyCombo::lpLeftTop)
        .Property("AllowNullValue", &TStySpinEdit::AllowNullValue, &TStySpinEdit::SetAllowNullValue)
        .Default(true)
        .Property("Direction", &TStySpinEdit::Direction, &TStySpinEdit::SetDirection)
        .Default(spVertical)
        .Property("ReturnIsTab", &TStySpinEdit::ReturnIsTab, &TStySpinEdit::SetReturnIsTab)
        .Default(false)
        .Property("Precision", &TStySpinEdit::Precision, &TStySpinEdit::SetPrecision)
        .Default(0)
        .Property("SpinType", &TStySpinEdit::SpinType, &TStySpinEdit::SetSpinType)
        .Default(sptNormal)
        .Property("Value", &TStySpinEdit::Value, &TStySpinEdit::SetValue)
        .Property("FloatValue", &TStySpinEdit::FloatValue, &TStySpinEdit::SetFloatValue)
        .Property("HexValue", &TStySpinEdit::HexValue, &TStySpinEdit::SetHexValue)
        .Property("DateValue", &TStySpinEdit::DateValue, &TStySpinEdit::SetDateValue)
        .Stored([](const TStySpinEdit& Edit) { return Edit.SpinType() == sptDate; })
        .Property("TimeValue", &TStySpinEdit::TimeValue, &TStySpinEdit::SetTimeValue)
        .Stored([](const TStySpinEdit& Edit) { return Edit.SpinType() == sptTime; })
        .Property("MinDateValue", &TStySpinEdit::MinDateValue, &TStySpinEdit::SetMinDateValue)
        .Property("MaxDateValue", &TStySpinEdit::MaxDateValue, &TStySpinEdit::SetMaxDateValue)
        .Property("EditAlign", &TStySpinEdit::EditAlign, &TStySpinEdit::SetEditAlign)
        .Default(eaLeft)
        .Property("EditorEnabled", &TStySpinEdit::EditorEnabled, &TStySpinEdit::SetEditorEnabled)
        .Default(true)
        .Property("FocusBorderColor", &TStySpinEdit::FocusBorderColor, &TStySpinEdit::SetFocusBorderColor)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("FocusColor", &TStySpinEdit::FocusColor, &TStySpinEdit::SetFocusColor)
        .Type(TypeInfoTColor())
        .Default(clWindow)
        .Property("Increment", &TStySpinEdit::Increment, &TStySpinEdit::SetIncrement)
        .Default(1)
        .Property("IncrementFloat", &TStySpinEdit::IncrementFloat, &TStySpinEdit::SetIncrementFloat)
        .Property("IncrementPage", &TStySpinEdit::IncrementPage, &TStySpinEdit::SetIncrementPage)
        .Default(10)
        .Property("IncrementFloatPage", &TStySpinEdit::IncrementFloatPage, &TStySpinEdit::SetIncrementFloatPage)
        .Property("IncrementSmart", &TStySpinEdit::IncrementSmart, &TStySpinEdit::SetIncrementSmart)
        .Default(false)
        .Property("IncrementMinutes", &TStySpinEdit::IncrementMinutes, &TStySpinEdit::SetIncrementMinutes)
        .Default(1)
        .Property("IncrementHours", &TStySpinEdit::IncrementHours, &TStySpinEdit::SetIncrementHours)
        .Default(1)
        .Property("MinValue", &TStySpinEdit::MinValue, &TStySpinEdit::SetMinValue)
        .Default(0)
        .Property("MaxValue", &TStySpinEdit::MaxValue, &TStySpinEdit::SetMaxValue)
        .Default(0)
        .Property("MinFloatValue", &TStySpinEdit::MinFloatValue, &TStySpinEdit::SetMinFloatValue)
        .Property("MaxFloatValue", &TStySpinEdit::MaxFloatValue, &TStySpinEdit::SetMaxFloatValue)
        .Property("Signed", &TStySpinEdit::Signed, &TStySpinEdit::SetSigned)
        .Default(false)
        .Property("ShowSeconds", &TStySpinEdit::ShowSeconds, &TStySpinEdit::SetShowSeconds)
        .Default(true)
        .Property("AutoFocus", &TStySpinEdit::AutoFocus, &TStySpinEdit::SetAutoFocus)
        .Default(false)
        .Property("Flat", &TStySpinEdit::Flat, &TStySpinEdit::SetFlat)
        .Default(false)
        .Property("FlatLineColor", &TStySpinEdit::FlatLineColor, &TStySpinEdit::SetFlatLineColor)
        .Type(TypeInfoTColor())
        .Default(0)
        .Property("SpinFlat", &TStySpinEdit::SpinFlat, &TStySpinEdit::SetSpinFlat)
        .Default(false)
        .Property("SpinTransparent", &TStySpinEdit::SpinTransparent, &TStySpinEdit::SetSpinTransparent)
        .Default(false)
        .Property("Transparent", &TStySpinEdit::Transparent, &TStySpinEdit::SetTransparent)
        .Default(false)
        .Property("Enabled", &TStySpinEdit::Enabled, &TStySpinEdit::SetEnabled)
        .Default(true)
        .Property("Version", &TStySpinEdit::Version, &TStySpinEdit::SetVersion)
        .Property("OnUpClick", &TStySpinEdit::OnUpClick)
        .Property("OnDownClick", &TStySpinEdit::OnDownClick);

}  // namespace
