// The fields of date and time texts: typing digits field by field, moving between fields, stepping a field
// with the arrow keys and the wheel, and checking the value when focus comes and goes.
#include "controls/edits/ZvMaskEditModel.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Valid only for kinds of the date format. The time format uses numbers below 10 for hours, so
// callers make sure they have a date field first.
bool IsDay(Integer Kind)
{
    return Kind == 1 || Kind == 2;
}

bool IsNumericMonth(Integer Kind)
{
    return Kind == 11 || Kind == 12;
}

bool IsMonthName(Integer Kind)
{
    return Kind == 13 || Kind == 14;
}

// For date kinds only: in the time format the twenties are seconds.
bool IsYear(Integer Kind)
{
    return Kind > 20 && Kind < 30;
}

WideString Digit(Integer D)
{
    return WideString(1, static_cast<WideChar>(u'0' + D));
}

// The two-digit rule of a field: the last first digit that waits, and the second digits it takes.
std::pair<Integer, Integer> RuleOf(bool Date, Integer Kind)
{
    // The pair spells the highest value of the field: 3 and 1 for 31 days, 1 and 2 for 12 months,
    // 2 and 3 for 23 hours, 5 and 9 for 59 minutes or seconds. The second number counts only after
    // the highest first digit; after a lower one TwoDigitField takes any digit.
    if (Date) return IsDay(Kind) ? std::pair{3, 1} : std::pair{1, 2};
    return Kind < 10 ? std::pair{2, 3} : std::pair{5, 9};
}

}  // namespace

// Picks the format responsible for a position and, although const, sets FieldOffset on the shared
// time format. With a date part of 10 characters, positions 1 to 11 belong to the date and the
// time starts at 12 with offset 11. A position behind the end of the text goes to the time format.
TZvFieldFormat* TZvMaskEditModel::FieldFormatAt(Integer Pos) const
{
    if (dataType_ == mdDate) return dateFormat_.get();
    // An earlier call may have left the offset of a date and time text behind.
    timeFormat_->FieldOffset = 0;
    if (dataType_ == mdTime) return timeFormat_.get();
    const Integer dateLength = DatePartLength();
    if (Pos <= dateLength + 1 && Pos <= static_cast<Integer>(Text.size())) return dateFormat_.get();
    timeFormat_->FieldOffset = dateLength + 1;
    return timeFormat_.get();
}

// Where no field is found the result is an empty field, which callers recognise by Kind 0.
TZvTextField TZvMaskEditModel::FieldAt(Integer Pos) const
{
    const TZvFieldFormat* format = FieldFormatAt(Pos);
    const Integer n = format->FieldIndexAt(Pos, Text);
    return n < 0 ? TZvTextField{} : format->Field(n, Text);
}

// Selects the whole field around Pos, so that typing and stepping act on it as a unit. Without a
// field there it only places the caret, kept between 1 and one past the text.
void TZvMaskEditModel::SelectField(Integer Pos)
{
    const TZvTextField field = FieldAt(Pos);
    if (field.Kind == 0) {
        SelStart = std::clamp<Integer>(Pos, 1, static_cast<Integer>(Text.size()) + 1);
        SelLength = 0;
        return;
    }
    SelStart = field.Start;
    SelLength = field.End - field.Start + 1;
}

// The field's characters with the blanks behind it, replaced by S.
void TZvMaskEditModel::WriteField(const TZvTextField& Field, const WideString& S)
{
    // Start and End count from 1 and End is inclusive, so End used as an index is the first
    // character behind the field. Padding back over the swallowed blanks keeps what follows in
    // place: "2024" and the blank before a time are 5 characters, and a new "2025" is filled up to
    // 5 again.
    size_t end = static_cast<size_t>(Field.End);
    while (end < Text.size() && Text[end] == u' ') ++end;
    const size_t start = static_cast<size_t>(Field.Start) - 1;
    WideString value = S;
    if (value.size() < end - start) value.append(end - start - value.size(), u' ');
    PreviousText = Text;
    Text.replace(start, end - start, value);
}

// Takes one typed character for a date or time text. Each path returns true, also for characters
// that are refused, so a letter does not reach the text.
bool TZvMaskEditModel::FieldKey(WideChar Key)
{
    const TZvFieldFormat* format = FieldFormatAt(SelStart);
    const bool date = format == dateFormat_.get();
    const char separator = date ? format->Settings().DateSeparator : format->Settings().TimeSeparator;
    // The separator is not written; it ends the current field and goes to the next.
    if (Key == static_cast<WideChar>(separator)) {
        fieldKeys_ = 0;
        MoveField(true);
        return true;
    }
    if (Key < u'0' || Key > u'9') return true;
    const TZvTextField field = FieldAt(SelStart);
    if (field.Kind == 0) return true;
    // A digit waiting from another field must not combine with this one.
    if (field.Start != fieldStart_) fieldKeys_ = 0;
    fieldStart_ = field.Start;
    const Integer digit = Key - u'0';
    // The same kind numbers occur in both formats, hence the date test in front of each check.
    // Time kind 31, and a date field that is no day, month or year, takes no digits.
    if (date && IsMonthName(field.Kind)) MonthNameDigit(field, digit);
    else if (date && IsYear(field.Kind)) YearDigit(field, digit);
    else if (date ? IsDay(field.Kind) || IsNumericMonth(field.Kind) : field.Kind != 31) {
        const auto rule = RuleOf(date, field.Kind);
        TwoDigitField(field, digit, rule.first, rule.second);
    } else {
        return true;
    }
    TextChanged();
    // TextChanged may have rewritten the text with other lengths, so the field is looked up again
    // from its start.
    SelectField(field.Start);
    return true;
}

// A first digit is shown at once with a blank behind it and waits only if a second could follow.
// In a day field 3 shows "3 " and waits, then 1 makes "31"; a 4 does not wait, so the next digit
// starts the field over.
void TZvMaskEditModel::TwoDigitField(const TZvTextField& Field, Integer D, Integer LastPending, Integer LastSecond)
{
    if (fieldKeys_ == 0) {
        WriteField(Field, Digit(D) + u" ");
        fieldKeys_ = D <= LastPending ? 1 : 0;
        fieldValue_ = D;
        return;
    }
    fieldKeys_ = 0;
    // In a day field 2 then 9 gives 29, but 3 then 5 stays at "3 " and the 5 is dropped.
    const bool completes = fieldValue_ < LastPending || D <= LastSecond;
    WriteField(Field, completes ? Digit(fieldValue_) + Digit(D) : Digit(fieldValue_) + u" ");
}

// Only a 1 waits, for 10 to 12. Typing 1 shows January and a following 2 turns it into December,
// while a following 5 means May. A 0 with no 1 waiting changes nothing.
void TZvMaskEditModel::MonthNameDigit(const TZvTextField& Field, Integer D)
{
    Integer month = D;
    if (fieldKeys_ == 1 && fieldValue_ == 1 && D <= 2) month = 10 + D;
    if (month < 1 || month > 12) return;
    fieldKeys_ = month == 1 ? 1 : 0;
    fieldValue_ = month;
    const TFormatSettings& s = dateFormat_->Settings();
    const size_t index = static_cast<size_t>(month) - 1;
    WriteField(Field, UTF8Decode(Field.Kind == 13 ? s.ShortMonthNames[index] : s.LongMonthNames[index]));
}

// Collects the digits of a year and shows those typed so far. For 2024 fieldKeys_ runs 1, 2, 3, 0;
// while it is above 0 ReformatDate leaves the text alone, and back at 0 the next digit starts a
// new year.
void TZvMaskEditModel::YearDigit(const TZvTextField& Field, Integer D)
{
    if (fieldKeys_ == 0) fieldDigits_.clear();
    fieldDigits_ += Digit(D);
    // A two-letter year field takes two digits, the others four.
    const Integer width = Field.Kind == 22 ? 2 : 4;
    fieldKeys_ = static_cast<Integer>(fieldDigits_.size()) >= width ? 0 : static_cast<Integer>(fieldDigits_.size());
    WriteField(Field, fieldDigits_);
}

bool TZvMaskEditModel::MoveField(bool Forward)
{
    const TZvFieldFormat* format = FieldFormatAt(SelStart);
    Integer pos = Forward ? format->NextFieldStart(SelStart, Text) : format->PriorFieldStart(SelStart, Text);
    if (dataType_ == mdDateTime) {
        const Integer dateLength = DatePartLength();
        const bool inDate = format == dateFormat_.get();
        // An unchanged start means the date has no further field, so the move goes on into the
        // time: with 10 date characters, to position 12.
        if (Forward && inDate && pos == format->FieldStartAt(SelStart, Text)) pos = dateLength + 2;
        // The way back: a start that falls before the time part leads to the last date field.
        if (!Forward && !inDate && pos <= dateLength + 1) pos = dateFormat_->FieldStartAt(dateLength, Text);
    }
    fieldKeys_ = 0;
    SelectField(pos);
    return true;
}

// A selection set from outside ends a half-typed field, so the next digit starts it anew.
void TZvMaskEditModel::SetSelection(Integer Start, Integer Length)
{
    SelStart = Start;
    SelLength = Length;
    fieldKeys_ = 0;
}

void TZvMaskEditModel::ClickAt(Integer Position)
{
    fieldKeys_ = 0;
    if (IsDateTimeType()) {
        SelectField(Position);
        return;
    }
    SelStart = std::clamp<Integer>(Position, 1, static_cast<Integer>(Text.size()) + 1);
    SelLength = 0;
}

// Changes the field under the caret by Delta. The step functions assign the text only after
// parsing and formatting, so an exception there leaves it as it was.
void TZvMaskEditModel::Step(Integer Delta)
{
    if (ReadOnly || !IsDateTimeType()) return;
    const Integer caret = SelStart;
    const bool date = FieldFormatAt(caret) == dateFormat_.get();
    try {
        if (date) StepDate(Delta);
        else StepTime(Delta);
    } catch (const Exception&) {
        ValidationError();
    }
    fieldKeys_ = 0;
    // Names of months differ in length, so the old caret may lie behind the new text.
    SelectField(std::min(caret, static_cast<Integer>(Text.size())));
}

// A day that the new month or year does not have makes the value 0.
void TZvMaskEditModel::StepDate(Integer Delta)
{
    const Integer kind = FieldAt(SelStart).Kind;
    const WideString part = dataType_ == mdDateTime ? DatePart() : Text;
    TDateTime value = ParseDateText(part);
    Word year, month, day;
    DecodeDate(value, year, month, day);
    if (IsDay(kind)) {
        // Days run on through the calendar: 31 January plus one is 1 February.
        value += Delta;
    } else if (IsNumericMonth(kind) || IsMonthName(kind) || IsYear(kind)) {
        // Months wrap without touching the year: December plus one is (11 + 1 + 12) % 12 + 1 = 1,
        // January minus one is (0 - 1 + 12) % 12 + 1 = 12.
        Integer y = year, m = month;
        if (IsYear(kind)) y += Delta;
        else m = (m - 1 + Delta + 12) % 12 + 1;
        // The year range is tested before the cast to Word, where a negative year would turn into
        // a large one.
        if (y < 1 || y > 9999 || !TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), day, value)) {
            ValidationError();
            value = 0;
        }
    } else {
        return;
    }
    const WideString shown = dateFormat_->FormatDateFixed(value);
    Text = dataType_ == mdDateTime ? shown + Text.substr(part.size()) : shown;
    cachedDateTime_ = value;
}

void TZvMaskEditModel::StepTime(Integer Delta)
{
    const Integer kind = FieldAt(SelStart).Kind;
    const Integer dateLength = dataType_ == mdDateTime ? DatePartLength() + 1 : 0;
    // FieldAt has just set the offset for the full text, but ParseTime gets the time part alone.
    timeFormat_->FieldOffset = 0;
    TDateTime value = timeFormat_->ParseTime(Text.substr(static_cast<size_t>(std::min<Integer>(dateLength, static_cast<Integer>(Text.size())))));
    // The tens of the kind choose the unit: hours, minutes, seconds. Other fields, with unit 0,
    // cannot be stepped.
    const Integer unit = kind < 10 ? 3600 : kind < 20 ? 60 : kind < 30 ? 1 : 0;
    if (unit == 0) return;
    constexpr Integer day = 86400;
    // Works in whole seconds, rounded because a time is a fraction of a day. The double remainder
    // wraps both ways: 23:30 plus an hour is 88200, giving 1800 or 0:30, and 0:00 minus a minute
    // is -60, giving 86340 or 23:59. The date is not carried along.
    const Integer seconds = ((static_cast<Integer>(std::lround(value * day)) + Delta * unit) % day + day) % day;
    value = static_cast<TDateTime>(seconds) / day;
    Text = Text.substr(0, static_cast<size_t>(dateLength)) + timeFormat_->FormatTime(value);
}

// Runs after each change of a date text, so most texts it sees may be unfinished. It rewrites only
// a complete, existing date and otherwise leaves the text and the cached value untouched.
void TZvMaskEditModel::ReformatDate()
{
    const TZvTextField field = FieldAt(SelStart);
    if (IsYear(field.Kind) && fieldKeys_ > 0) return;
    Word year, month, day;
    dateFormat_->ParseDate(Text, year, month, day);
    TDateTime value = 0;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year <= 1898 || !TryEncodeDate(year, month, day, value))
        return;
    const Integer caret = SelStart;
    Text = dateFormat_->FormatDateFixed(value);
    cachedDateTime_ = value;
    SelectField(std::min(caret, static_cast<Integer>(Text.size())));
}

// A result of 0 counts as midnight only if the text has no digit from 1 to 9: "00:00" passes, and
// so does an empty text.
bool TZvMaskEditModel::TimeTextValid(const WideString& S, TDateTime& Value) const
{
    timeFormat_->FieldOffset = 0;
    Value = timeFormat_->ParseTime(S);
    return Value != 0 || S.find_first_of(u"123456789") == WideString::npos;
}

void TZvMaskEditModel::ReformatTime()
{
    const TZvTextField field = FieldAt(SelStart);
    // Only the last, half-typed field of kinds 21 to 29 holds the rewriting back.
    if (field.Kind > 20 && field.Kind < 30 && fieldKeys_ > 0) return;
    TDateTime value = 0;
    if (!TimeTextValid(Text, value)) return;
    const Integer caret = SelStart;
    Text = timeFormat_->FormatTime(value);
    cachedDateTime_ = value;
    SelectField(std::min(caret, static_cast<Integer>(Text.size())));
}

void TZvMaskEditModel::FocusEnter()
{
    if (dataType_ == mdMask) {
        // MaskKey clears a bit of the key state while typing, so the state is kept here for
        // FocusExit to restore.
        savedKeyState_ = *KeyState;
        maskFocused_ = true;
        return;
    }
    TDateTime value = 0;
    try {
        // A date that cannot be read stays as it is on entry; the complaint comes from FocusExit.
        if (dataType_ == mdDate && !Text.empty()) Text = dateFormat_->FormatDateFixed(ParseDateText(Text));
    } catch (const Exception&) {
    }
    if (dataType_ == mdTime && TimeTextValid(Text, value)) Text = timeFormat_->FormatTime(value);
}

// Returns false when the value is refused. A mask with an unfilled required position gets that
// position selected, a bad date or time goes through ValidationError, and an empty date is
// accepted.
bool TZvMaskEditModel::FocusExit()
{
    fieldKeys_ = 0;
    if (dataType_ == mdMask) {
        *KeyState = savedKeyState_;
        maskFocused_ = false;
        const Integer missing = FirstMissingRequired(Text);
        if (missing == 0) return true;
        SelStart = missing;
        SelLength = 1;
        return false;
    }
    // All types other than mask, date and time, mdDateTime included, get only the range check and
    // let the focus go.
    if (dataType_ != mdDate && dataType_ != mdTime) {
        CheckRange();
        return true;
    }
    TDateTime value = 0;
    if (dataType_ == mdTime) {
        if (TimeTextValid(Text, value)) {
            Text = timeFormat_->FormatTime(value);
            return true;
        }
    } else if (Text.empty()) {
        return true;
    } else {
        try {
            Text = dateFormat_->FormatDate(ParseDateText(Text));
            return true;
        } catch (const Exception&) {
        }
    }
    ValidationError();
    return false;
}
