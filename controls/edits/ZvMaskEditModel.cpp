/*
 * Converts between the edit's Text and a typed value, following the current data type. The As
 * methods parse Text, without its suffix for the numeric types, and SetValue formats a value back
 * into Text. Asking for a type the model does not hold throws, whereas number or date text that
 * fails to parse mostly ends in ValidationError and a zero. A change of data type or of date or
 * time format reads the old value first and rewrites Text afterwards, with cachedDateTime_
 * carrying date and time values across a format change.
 */
#include "controls/edits/ZvMaskEditModel.h"

#include "controls/edits/ZvBaseNumbers.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

#include <cmath>

namespace {

// Currency amounts travel as Int64 counts of ten-thousandths, so 12.34 is 123400.
constexpr Double kCurrencyScale = 10000;

// Relies on the enum order: mdInteger to mdThousands come first, so mdCurrency and the date types
// get no suffix.
bool UsesSuffix(TZvMaskDataType Type)
{
    return Type <= mdThousands || Type == mdString;
}

bool IsRealType(TZvMaskDataType Type)
{
    return Type == mdFloat || Type == mdFixed || Type == mdThousands;
}

void Require(bool Allowed, const char* Message)
{
    if (!Allowed) throw EZvWrongDataType(Message);
}

[[noreturn]] void OutOfRange(Double Value)
{
    throw EConvertError(rtlconsts::SInvalidFloat, {FloatToStr(Value)});
}

}  // namespace

TZvMaskEditModel::TZvMaskEditModel(const TFormatSettings& Settings)
    : settings_(Settings),
      dateFormat_(std::make_unique<TZvDateFormat>(this, Settings)),
      timeFormat_(std::make_unique<TZvTimeFormat>(this, Settings)),
      currency_(std::make_unique<TZvCurrencySettings>(this, Settings))
{
    // Runs through SetSeparators because the in-class defaults are a fixed comma and point, not
    // those of Settings.
    SetSeparators(static_cast<WideChar>(Settings.ThousandSeparator), static_cast<WideChar>(Settings.DecimalSeparator));
    // Both formats report before and after a change, so the text can be read under the old format
    // and written under the new one.
    for (TZvFieldFormat* format : {static_cast<TZvFieldFormat*>(dateFormat_.get()),
                                   static_cast<TZvFieldFormat*>(timeFormat_.get())}) {
        format->OnChanging = TNotifyEvent(this, &TZvMaskEditModel::FormatChanging);
        format->OnFormatChange = TNotifyEvent(this, &TZvMaskEditModel::FormatChanged);
    }
}

TZvMaskEditModel::~TZvMaskEditModel()
{
    // KeyState may point at a byte outside the model, so a model destroyed while focused puts the
    // saved state back. That byte must still exist here.
    if (maskFocused_) *KeyState = savedKeyState_;
}

void TZvMaskEditModel::SetSeparators(WideChar Thousand, WideChar Decimal)
{
    DecimalSeparator = Decimal;
    ThousandSeparator = Thousand;
}

WideChar TZvMaskEditModel::TypeDecimalSeparator() const
{
    return dataType_ == mdCurrency ? currency_->DecimalSeparator : DecimalSeparator;
}

WideChar TZvMaskEditModel::TypeThousandSeparator() const
{
    const WideChar thousand = dataType_ == mdCurrency ? currency_->ThousandSeparator : ThousandSeparator;
    return thousand == TypeDecimalSeparator() ? WideChar(0) : thousand;
}

// Replaces the mask only; Text is not fitted to it here.
void TZvMaskEditModel::SetEditMask(const WideString& Value)
{
    maskText_ = Value;
    mask_ = TZvEditMask(Value);
}

bool TZvMaskEditModel::HasSuffix() const
{
    return UsesSuffix(dataType_) && !Suffix.empty();
}

WideString TZvMaskEditModel::ValueText(const WideString& Of) const
{
    // With Suffix " kg", "12 kg" gives "12". A text that is shorter than the suffix or does not
    // end in it comes back whole.
    if (!HasSuffix() || Of.size() < Suffix.size()) return Of;
    if (Of.compare(Of.size() - Suffix.size(), Suffix.size(), Suffix) != 0) return Of;
    return Of.substr(0, Of.size() - Suffix.size());
}

void TZvMaskEditModel::ValidationError()
{
    if (OnValidationError) OnValidationError(EventSender);
}

Integer TZvMaskEditModel::AsInteger()
{
    Require(dataType_ == mdInteger || dataType_ == mdMask, "No integer entered");
    const WideString text = dataType_ == mdMask ? MaskTextWithoutLiterals() : ValueText();
    if (text.empty()) return 0;
    try {
        const Int64 value = ParseInBase(Base, text);
        // The range is symmetric: -2147483648 is refused here just as SetValue refuses it.
        if (value >= -2147483647 && value <= 2147483647) return static_cast<Integer>(value);
    } catch (const Exception&) {
    }
    ValidationError();
    return 0;
}

Cardinal TZvMaskEditModel::AsWord()
{
    Require(dataType_ == mdWord, "No word entered");
    const WideString text = ValueText();
    if (text.empty()) return 0;
    try {
        const Int64 value = ParseInBase(Base, text);
        if (value >= 0 && value <= 4294967295LL) return static_cast<Cardinal>(value);
    } catch (const Exception&) {
    }
    ValidationError();
    return 0;
}

Double TZvMaskEditModel::AsFloat()
{
    Require(IsRealType(dataType_) || dataType_ == mdCurrency, "No float entered");
    if (dataType_ == mdCurrency) return AsCurrency();
    try {
        return ParseNumberText(ValueText());
    } catch (const Exception&) {
        ValidationError();
        return 0;
    }
}

Double TZvMaskEditModel::AsCurrency()
{
    return static_cast<Double>(currency_->ParseCurrency(ValueText())) / kCurrencyScale;
}

TDateTime TZvMaskEditModel::ParseDateText(const WideString& S) const
{
    // An empty text is no error but the value 0, which makes AsDate turn to PreviousText.
    if (S.empty()) return 0;
    Word year, month, day;
    dateFormat_->ParseDate(S, year, month, day);
    TDateTime date = 0;
    if (!TryEncodeDate(year, month, day, date)) throw EConvertError(rtlconsts::SInvalidDate, {UTF8Encode(S)});
    return date;
}

TDateTime TZvMaskEditModel::DateOf(const WideString& S, bool& Failed) const
{
    const WideString part = dataType_ == mdDateTime ? S.substr(0, static_cast<size_t>(dateFormat_->DateTextLength(S))) : S;
    try {
        return ParseDateText(part);
    } catch (const Exception&) {
        Failed = true;
        return 0;
    }
}

// A text that holds no date reads as the text before the last change.
TDateTime TZvMaskEditModel::AsDate()
{
    Require(dataType_ == mdDate || dataType_ == mdDateTime, "No date entered");
    bool failed = false;
    TDateTime value = DateOf(Text, failed);
    // 0 stands for "no date" here, whether the text was empty or unreadable. The event is raised
    // only if the current text failed to parse and PreviousText gave no date either, so an empty
    // text without a usable predecessor quietly returns 0.
    if (value == 0 && PreviousText != Text) {
        bool previousFailed = false;
        value = DateOf(PreviousText, previousFailed);
        if (previousFailed) value = 0;
    }
    if (failed && value == 0) ValidationError();
    return value;
}

TDateTime TZvMaskEditModel::AsTime()
{
    Require(dataType_ == mdTime || dataType_ == mdDateTime, "No time entered");
    const WideString part = dataType_ == mdDateTime ? TimePart() : Text;
    TDateTime value = 0;
    if (!TimeTextValid(part, value)) ValidationError();
    return value;
}

TDateTime TZvMaskEditModel::AsDateTime()
{
    Require(IsDateTimeType(), "No datetime entered");
    if (dataType_ == mdDate) return AsDate();
    if (dataType_ == mdTime) return AsTime();
    // A TDateTime counts days, with the time of day as its fraction, so the two halves simply add
    // up.
    return AsDate() + AsTime();
}

Integer TZvMaskEditModel::DatePartLength() const
{
    return dateFormat_->DateTextLength(Text);
}

WideString TZvMaskEditModel::DatePart() const
{
    return Text.substr(0, static_cast<size_t>(DatePartLength()));
}

WideString TZvMaskEditModel::TimePart() const
{
    // Skips the one character between date and time. With a date length of 10 the time starts at
    // index 11; a text that ends before that has no time part.
    const size_t length = static_cast<size_t>(DatePartLength()) + 1;
    return length < Text.size() ? Text.substr(length) : WideString();
}

WideString TZvMaskEditModel::DateTimeText(TDateTime Value) const
{
    timeFormat_->FieldOffset = 0;
    return dateFormat_->FormatDateFixed(Value) + u" " + timeFormat_->FormatTime(Value);
}

void TZvMaskEditModel::SetValue(Double Value)
{
    // Must come first: NaN would pass the range comparisons below, and casting it to Int64 is
    // undefined.
    if (!std::isfinite(Value)) OutOfRange(Value);
    const WideString suffix = UsesSuffix(dataType_) ? Suffix : WideString();
    WideString text;
    switch (dataType_) {
    case mdInteger:
        if (std::fabs(Value) >= 2147483648.0) OutOfRange(Value);
        // The cast drops the fraction, so 12.9 is written as 12.
        text = FormatInBase(Base, static_cast<Int64>(Value));
        break;
    case mdWord:
        if (std::fabs(Value) >= 4294967296.0) OutOfRange(Value);
        // The sign is dropped: -5 is written as 5.
        text = FormatInBase(Base, static_cast<Int64>(std::fabs(Value)));
        break;
    case mdFloat: text = FormatReal(rsTrimmed, Base, Decimals, Value, DecimalSeparator, GroupSeparator()); break;
    case mdFixed: text = FormatReal(rsFixed, Base, Decimals, Value, DecimalSeparator, GroupSeparator()); break;
    case mdThousands: text = FormatReal(rsGrouped, Base, Decimals, Value, DecimalSeparator, GroupSeparator()); break;
    case mdCurrency: {
        const Double scaled = std::round(Value * kCurrencyScale);
        // The literal rounds to 2^63 as a Double, so the test with >= stops every amount that the
        // cast to Int64 could not hold.
        if (std::fabs(scaled) >= 9223372036854775807.0) OutOfRange(Value);
        text = currency_->FormatCurrency(static_cast<Int64>(scaled));
        break;
    }
    case mdDate: text = dateFormat_->FormatDateFixed(Value); break;
    case mdTime: text = timeFormat_->FormatTime(Value); break;
    case mdDateTime: text = dateFormat_->FormatDateFixed(Value) + u" " + UTF8Decode(TimeToStr(Value, settings_)); break;
    case mdMask:
    // These types have no numeric form; text, caret and selection stay untouched.
    case mdString: return;
    }
    if (IsDateTimeType()) cachedDateTime_ = Value;
    Text = text + suffix;
    // Puts the caret between value and suffix: for "12 kg" with Suffix " kg" that is position 3.
    SelStart = static_cast<Integer>(text.size()) + 1;
    SelLength = 0;
}

void TZvMaskEditModel::SetDataType(TZvMaskDataType Value)
{
    if (dataType_ == Value) return;
    // The old value has to be read before dataType_ changes, since the As methods check the
    // current type. Coming from a date, time, mask or string type it stays 0.
    Double value = 0;
    try {
        if (dataType_ == mdInteger) value = AsInteger();
        else if (dataType_ == mdWord) value = AsWord();
        else if (IsRealType(dataType_) || dataType_ == mdCurrency) value = AsFloat();
    } catch (const Exception&) {
    }
    dataType_ = Value;
    switch (Value) {
    case mdDate: Text = dateFormat_->FormatDate(Date()); break;
    case mdTime:
        timeFormat_->FieldOffset = 0;
        Text = timeFormat_->FormatTime(Time());
        break;
    case mdMask: Text = EmptyMaskText(); break;
    case mdDateTime: Text = DateTimeText(Now()); break;
    case mdString: break;
    default:
        try {
            SetValue(value);
        } catch (const Exception&) {
            // The new type stays in force although the text was not rewritten, as when 3000000000
            // goes from mdWord to mdInteger.
            ValidationError();
        }
    }
}

void TZvMaskEditModel::CheckRange()
{
    if (IsDateTimeType() || dataType_ == mdMask) return;
    // A lone minus sign is an unfinished number and is cleared.
    if (ValueText() == u"-") Text = Suffix;
    if (!RangeCheck || dataType_ > mdCurrency) return;
    Double value = dataType_ == mdInteger ? AsInteger() : dataType_ == mdWord ? AsWord() : AsFloat();
    // The upper bound is tested first, then the lower one against the possibly corrected value.
    // OnRangeError gets the value by reference and may change it; only what still lies outside is
    // clamped. With MaxValue 100 and a value of 150, a handler that sets 90 leaves 90, and one
    // that changes nothing leaves 100.
    for (const bool upper : {true, false}) {
        const Double bound = upper ? MaxValue : MinValue;
        if (upper ? value <= bound : value >= bound) continue;
        if (OnRangeError) OnRangeError(EventSender, value, MaxValue, MinValue);
        if (upper ? value > bound : value < bound) value = bound;
        try {
            SetValue(value);
        } catch (const Exception&) {
            ValidationError();
        }
    }
}

bool TZvMaskEditModel::ValueStored() const
{
    // Depends on the enum order: mdMask, mdString and mdDateTime are declared after mdTime.
    return dataType_ <= mdTime;
}

void TZvMaskEditModel::ReadStoredDateTime(Double Value)
{
    if (IsDateTimeType()) SetValue(Value);
}

void TZvMaskEditModel::Loaded()
{
    const WideString text = ValueText();
    if (IsRealType(dataType_) && !text.empty()) {
        // Walks back over the trailing digits and overwrites the character before them with the
        // current decimal separator, so "12,5" becomes "12.5" when that is a point. The at > 1
        // test spares a leading sign, as in "-5".
        size_t at = text.size();
        while (at > 0 && ZvIsBaseDigit(text[at - 1], Base)) --at;
        if (at > 1) Text[at - 1] = DecimalSeparator;
    }
    if (dataType_ == mdMask && !MatchesMask(Text)) Text = EmptyMaskText();
    if (currency_->SystemDefaults() == cmSystem) {
        // The settings are loaded first, so the text is both parsed and formatted with them. If
        // that throws, Text keeps its old form.
        currency_->LoadSystemDefaults();
        if (dataType_ == mdCurrency) try {
                Text = currency_->FormatCurrency(currency_->ParseCurrency(Text));
            } catch (const Exception&) {
            }
    }
}

void TZvMaskEditModel::FormatChanging(TObject*)
{
    // Reads the value while the old format still applies; FormatChanged writes it out again.
    if (dataType_ == mdDate) cachedDateTime_ = dateFormat_->DateValue(Text);
    else if (dataType_ == mdTime) cachedDateTime_ = timeFormat_->ParseTime(Text);
    else if (dataType_ == mdDateTime) cachedDateTime_ = AsDateTime();
}

void TZvMaskEditModel::FormatChanged(TObject*)
{
    timeFormat_->FieldOffset = 0;
    if (dataType_ == mdDate) Text = dateFormat_->FormatDate(cachedDateTime_);
    else if (dataType_ == mdTime) Text = timeFormat_->FormatTime(cachedDateTime_);
    else if (dataType_ == mdDateTime) Text = DateTimeText(cachedDateTime_);
}

bool TZvMaskEditModel::CustomAccepts(Integer Position, WideChar Ch) const
{
    // Without a handler the character is refused.
    bool accept = false;
    if (OnCustomMaskChar) OnCustomMaskChar(EventSender, accept, Position, Ch);
    return accept;
}

TZvEditMask::TCustomCheck TZvMaskEditModel::CustomCheck() const
{
    // The callback captures this, so it must not outlive the model.
    return [this](Integer Position, WideChar Ch) { return CustomAccepts(Position, Ch); };
}

bool TZvMaskEditModel::MatchesMask(const WideString& S) const
{
    return mask_.Matches(S, BlankChar, CustomCheck(), ShowMaskElements);
}

Integer TZvMaskEditModel::FirstMissingRequired(const WideString& S) const
{
    return mask_.FirstMissingRequired(S, CustomCheck());
}

WideString TZvMaskEditModel::MaskTextWithoutLiterals() const
{
    // Compares by position with the empty mask and keeps what differs. If the empty text is
    // "__-__", "12-34" gives "1234". A typed character equal to the one shown there when empty is
    // left out too.
    const WideString empty = EmptyMaskText();
    WideString result;
    for (size_t i = 0; i < Text.size(); ++i)
        if (i >= empty.size() || Text[i] != empty[i]) result += Text[i];
    return result;
}
