/*
 * Formats and parses currency amounts by walking a template character by character. The templates,
 * symbol and separators come from the locale or from the user, depending on the mode. The residue
 * and the minus flag are derived from the negative template and the symbol, so
 * UpdateNegativeResidue has to run after either changes. Formatting picks a template by sign and
 * fills in the grouped magnitude. Parsing collects the digits first and then takes the sign from
 * the minus characters or from a match with the residue.
 */
#include "controls/edits/ZvCurrencySettings.h"

#include "controls/foundation/ZvLocaleInfo.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cmath>

namespace {

// The default has to agree with the initial value of mode_ in the class.
const TPublished<TZvCurrencySettings> published =
    TPublished<TZvCurrencySettings>()
        .Property("SystemDefaults", &TZvCurrencySettings::SystemDefaults, &TZvCurrencySettings::SetSystemDefaults)
        .Default(cmSystem)
        .Property("PositiveFormatStr", &TZvCurrencySettings::PositiveFormatStr,
                  &TZvCurrencySettings::SetPositiveFormatStr)
        .Property("NegativeFormatStr", &TZvCurrencySettings::NegativeFormatStr,
                  &TZvCurrencySettings::SetNegativeFormatStr)
        .Property("Symbol", &TZvCurrencySettings::Symbol, &TZvCurrencySettings::SetSymbol);

}  // namespace

namespace {

constexpr WideChar kSymbolMark = u'\u00A4';
const WideString kNumberMark = u"1,1";

// Indexed by the locale's code for negative amounts, so the order must stay: code 1 gives "-¤1,1"
// and code 8 gives "-1,1 ¤".
const char16_t* const kNegativeTemplates[16] = {
    u"(\u00A41,1)", u"-\u00A41,1", u"\u00A4-1,1",  u"\u00A41,1-",  u"(1,1\u00A4)",  u"-1,1\u00A4",
    u"1,1-\u00A4",  u"1,1\u00A4-", u"-1,1 \u00A4", u"-\u00A4 1,1", u"1,1 \u00A4-", u"\u00A4 1,1-",
    u"\u00A4 -1,1", u"1,1- \u00A4", u"(\u00A4 1,1)", u"(1,1 \u00A4)"};
const char16_t* const kPositiveTemplates[4] = {u"\u00A41,1", u"1,1\u00A4", u"\u00A4 1,1", u"1,1 \u00A4"};

// The number before the first ";" of a grouping text, or Default.
Integer LeadingNumber(const AnsiString& Text, Integer Default)
{
    // Without a ";" find returns npos and the whole text is read. "3;2;0" gives 3.
    return StrToIntDef(Text.substr(0, Text.find(';')), Default);
}

WideChar FirstChar(const AnsiString& Text)
{
    // Decoded before the first character is taken, because a separator such as U+00A0 is two bytes
    // in UTF-8. An empty text gives 0, which the callers treat as no separator.
    const WideString wide = UTF8Decode(Text);
    return wide.empty() ? WideChar(0) : wide[0];
}

bool IsDigit(WideChar C)
{
    return C >= u'0' && C <= u'9';
}

}  // namespace

TZvCurrencySettings::TZvCurrencySettings(TPersistent* Owner, const TFormatSettings& Settings)
    : TZvObject(Owner), settings_(Settings)
{
    LoadSystemDefaults();
}

void TZvCurrencySettings::SetSettings(const TFormatSettings& Value)
{
    settings_ = Value;
    // In user mode the new locale is only stored; it takes effect when the mode goes back to
    // cmSystem.
    if (mode_ == cmSystem) LoadSystemDefaults();
}

void TZvCurrencySettings::SetSystemDefaults(TZvCurrencyMode Value)
{
    if (mode_ == Value) return;
    mode_ = Value;
    // A change to cmUser loads nothing, so the values of the system mode stay as the starting
    // point.
    if (mode_ == cmSystem) LoadSystemDefaults();
}

void TZvCurrencySettings::SetNegativeFormatStr(const WideString& Value)
{
    if (negative_ == Value) return;
    negative_ = Value;
    UpdateNegativeResidue();
    Change();
}

void TZvCurrencySettings::SetSymbol(const WideString& Value)
{
    if (symbol_ == Value) return;
    symbol_ = Value;
    UpdateNegativeResidue();
    Change();
}

void TZvCurrencySettings::LoadSystemDefaults()
{
    symbol_ = UTF8Decode(GetLocaleString(13, settings_));
    // The default of -1 fails the range test below, so an unreadable code leaves the template as
    // it was.
    const Integer negative = StrToIntDef(GetLocaleString(8, settings_), -1);
    if (negative >= 0 && negative <= 15) negative_ = kNegativeTemplates[negative];
    const Integer positive = StrToIntDef(GetLocaleString(2, settings_), -1);
    if (positive >= 0 && positive <= 3) positive_ = kPositiveTemplates[positive];
    GroupSize = static_cast<Byte>(LeadingNumber(GetLocaleString(20, settings_), 3));
    CurrencyDigits = static_cast<Byte>(StrToIntDef(GetLocaleString(1, settings_), 2));
    DecimalSeparator = FirstChar(GetLocaleString(15, settings_));
    ThousandSeparator = FirstChar(GetLocaleString(21, settings_));
    // Last, since it reads both the symbol and the negative template set above.
    UpdateNegativeResidue();
}

void TZvCurrencySettings::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TZvCurrencySettings*>(Source);
    if (!source) return TZvObject::Assign(Source);
    SetSystemDefaults(source->mode_);
    // In system mode the values follow this object's own locale, so the source's are not copied.
    if (mode_ != cmUser) return;
    symbol_ = source->symbol_;
    CurrencyDigits = source->CurrencyDigits;
    ThousandSeparator = source->ThousandSeparator;
    DecimalSeparator = source->DecimalSeparator;
    positive_ = source->positive_;
    negative_ = source->negative_;
    UpdateNegativeResidue();
}

void TZvCurrencySettings::UpdateNegativeResidue()
{
    // With the symbol "$", "-¤1,1" leaves "-$" and sets the flag, while "(¤1,1)" leaves "($)" and
    // clears it.
    residue_.clear();
    for (size_t i = 0; i < negative_.size(); ++i) {
        if (negative_.compare(i, kNumberMark.size(), kNumberMark) == 0) {
            // Together with the loop's own step this skips all three characters of the mark.
            i += kNumberMark.size() - 1;
        } else if (negative_[i] == kSymbolMark) {
            residue_ += symbol_;
        } else {
            residue_ += negative_[i];
        }
    }
    hasMinus_ = residue_.find(u'-') != WideString::npos;
}

bool TZvCurrencySettings::IsNumberChar(WideChar C) const
{
    // A separator of 0 means none, so a null character must not match it.
    return IsDigit(C) || (C != 0 && (C == ThousandSeparator || C == DecimalSeparator));
}

bool TZvCurrencySettings::MatchesNegativeResidue(const WideString& Text) const
{
    WideString rest = Text;
    // Only the first run that starts with a digit is cut out: "($1,234.50)" becomes "($)".
    const size_t first = rest.find_first_of(u"0123456789");
    if (first != WideString::npos) {
        size_t end = first;
        while (end < rest.size() && IsNumberChar(rest[end])) ++end;
        rest.erase(first, end - first);
    }
    // A typed "-" is no part of such a template. It is dropped here and counted separately by
    // ReadsNegative.
    if (!hasMinus_) std::erase(rest, u'-');
    return rest == residue_;
}

WideString TZvCurrencySettings::FormatGroupedNumber(Int64 Value) const
{
    // Negated as unsigned, because the lowest Int64 has no positive counterpart.
    const UInt64 magnitude = Value < 0 ? 0 - static_cast<UInt64>(Value) : static_cast<UInt64>(Value);
    WideString text = UTF8Decode(std::to_string(magnitude / 10000));
    // Adding 10000 keeps the leading zeros: a remainder of 500 gives "10500", then "0500". Trimmed
    // to "05", it is padded or cut to CurrencyDigits below.
    AnsiString fraction = std::to_string(10000 + magnitude % 10000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    fraction.resize(CurrencyDigits, '0');
    // Positions run from right to left so that an insertion does not move the next one: "1234567"
    // is split at 4, then at 1. A GroupSize of 0 would never end the loop.
    if (GroupSize > 0 && ThousandSeparator != 0)
        for (Integer at = static_cast<Integer>(text.size()) - GroupSize; at > 0; at -= GroupSize)
            text.insert(static_cast<size_t>(at), 1, ThousandSeparator);
    if (CurrencyDigits > 0) {
        text += DecimalSeparator;
        text += UTF8Decode(fraction);
    }
    return text;
}

WideString TZvCurrencySettings::FormatCurrency(Int64 Value, bool NegativeZero) const
{
    // The sign shows only through the choice of template, as FormatGroupedNumber writes the
    // magnitude.
    const bool negative = Value < 0 || (Value == 0 && NegativeZero);
    const WideString& format = negative ? negative_ : positive_;
    WideString text;
    for (size_t i = 0; i < format.size(); ++i) {
        // A lone "1" stands for the number as well as "1,1". With "-¤1,1" and "$", -12345000
        // becomes "-$1,234.50".
        if (format[i] == u'1') {
            text += FormatGroupedNumber(Value);
            if (format.compare(i, kNumberMark.size(), kNumberMark) == 0) i += kNumberMark.size() - 1;
        } else if (format[i] == kSymbolMark) {
            text += symbol_;
        } else {
            text += format[i];
        }
    }
    return text;
}

WideString TZvCurrencySettings::WithoutSymbol(WideString Text) const
{
    // The symbol goes first because it may itself hold a "-" or the decimal separator, as "Rs."
    // does.
    if (!symbol_.empty())
        if (const size_t at = Text.find(symbol_); at != WideString::npos) Text.erase(at, symbol_.size());
    return Text;
}

bool TZvCurrencySettings::ReadsNegative(const WideString& Text) const
{
    const bool residue = !hasMinus_ && MatchesNegativeResidue(Text);
    const WideString rest = WithoutSymbol(Text);
    // An odd count of "-" turns the residue's answer over: "($5.00)" is negative, "-($5.00)"
    // positive again.
    return residue != (std::count(rest.begin(), rest.end(), u'-') % 2 == 1);
}

Int64 TZvCurrencySettings::ParseCurrency(const WideString& Text) const
{
    if (Text.empty()) return 0;
    AnsiString number;
    // Thousand separators and other characters fall away: "$1,234.50" leaves "1234.50".
    for (WideChar c : WithoutSymbol(Text)) {
        if (IsDigit(c))
            number += static_cast<char>(c);
        else if (c != 0 && c == DecimalSeparator)
            number += '.';
    }
    Extended value = 0;
    if (!TryStrToFloat(number, value, TFormatSettings::Invariant())) return 0;
    const Extended scaled = value * 10000;
    // Written as a negated comparison so that a NaN is refused too. The limit lies just under
    // 2^63, so the rounded value fits in Int64.
    if (!(std::fabs(scaled) < 9.2e18L)) return 0;
    // The sign is read from the full text, since the residue contains the symbol.
    return ReadsNegative(Text) ? -Round(scaled) : Round(scaled);
}

Integer TZvCurrencySettings::NumberPosition(Int64 Value) const
{
    const WideString& format = Value >= 0 ? positive_ : negative_;
    const size_t at = format.find(u'1');
    return at == WideString::npos ? 0 : static_cast<Integer>(at) + 1;
}
