/*
 * Sorts typed text into integer, float, hex or other, converts it to values, and fixes the case of
 * names. The decimal and thousand marks come from the format settings passed in, and
 * ThousandsGrouped guards both the classification and the conversion to a float. The functions
 * keep no state; TRefusedDecimals does, carrying a refused decimal mark over to the keys that
 * follow it.
 */
#include "controls/styled/TypedNumbers.h"

#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"

#include <algorithm>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexLetter(char c)
{
    return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The length of the digit run that starts at Pos.
size_t DigitsFrom(const AnsiString& Text, size_t Pos)
{
    size_t n = 0;
    while (Pos + n < Text.size() && IsDigit(Text[Pos + n])) ++n;
    return n;
}

}  // namespace

// Text without a thousand separator passes, whatever else it holds. Otherwise the first group
// needs one to three digits and the later ones exactly three: "-12,345" passes, "1,23" and
// "1234,567" fail.
bool ThousandsGrouped(const AnsiString& Text, const TFormatSettings& Settings)
{
    const char thousand = Settings.ThousandSeparator;
    const size_t decimal = Text.find(Settings.DecimalSeparator);
    size_t groupStart = 0;
    bool seen = false;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != thousand) continue;
        if (decimal != AnsiString::npos && i > decimal) return false;
        const size_t before = i - groupStart;
        // A leading minus counts toward the length of the first group but is not one of its
        // digits.
        const size_t lead = (!seen && groupStart < Text.size() && Text[groupStart] == '-') ? 1 : 0;
        if (seen ? before != 3 : (before - lead < 1 || before - lead > 3)) return false;
        if (DigitsFrom(Text, groupStart + lead) != before - lead) return false;
        if (DigitsFrom(Text, i + 1) != 3) return false;
        seen = true;
        groupStart = i + 1;
    }
    return true;
}

// Text can fit several classes, so the order of the tests decides: "12" is an integer although it
// is also valid hex. An E is a hex letter here, not an exponent, so "1E5" is hex.
TNumberClass ClassifyNumberText(const AnsiString& Text, const TFormatSettings& Settings)
{
    if (Text.empty()) return ncOther;
    bool integer = true, floating = true, hex = true;
    int minus = 0, decimals = 0;
    for (char c : Text) {
        if (c == '-') {
            ++minus;
        } else if (IsDigit(c)) {
        } else if (c == ',' || c == '.') {
            integer = hex = false;
            if (c == Settings.DecimalSeparator) ++decimals;
            else if (c != Settings.ThousandSeparator) floating = false;
        } else if (IsHexLetter(c)) {
            integer = floating = false;
        } else {
            return ncOther;
        }
    }
    if (minus > 1 || decimals > 1) return ncOther;
    if (integer) return ncInteger;
    if (floating && ThousandsGrouped(Text, Settings)) return ncFloat;
    if (hex) return ncHex;
    return ncOther;
}

// Returns 0 for text that is badly grouped or cannot be parsed. The grouping has to be checked
// before the separators are removed, or "1,23" would pass as 123.
Extended TextToFloat(const AnsiString& Text, const TFormatSettings& Settings)
{
    if (!ThousandsGrouped(Text, Settings)) return 0;
    AnsiString plain = Text;
    plain.erase(std::remove(plain.begin(), plain.end(), Settings.ThousandSeparator), plain.end());
    Extended value = 0;
    return TryStrToFloat(plain, value, Settings) ? value : 0;
}

// A single mark of either kind counts as the decimal mark: with a decimal point, "1,234" gives
// 1.234 here but 1234 from TextToFloat.
Extended FloatFieldToFloat(const AnsiString& Text, const TFormatSettings& Settings)
{
    return TextToFloat(LocalizedNumberText(Text, Settings), Settings);
}

Int64 HexTextToInt(const AnsiString& Text)
{
    UInt64 result = 0;
    for (char c : Text) {
        int digit = 0;
        if (IsDigit(c)) digit = c - '0';
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        result = result * 16 + digit;  // wraps like the register it models
    }
    // Sixteen F digits come out as -1.
    return static_cast<Int64>(result);
}

namespace {

bool IsBoundary(char16_t c)
{
    return WideString(u" \"$()*,-./:[]\\").find(c) != WideString::npos;
}

// Characters without case variants do not count as letters, and MixedCase copies them unchanged.
bool IsLetter(char16_t c)
{
    return UnicodeUpperCase(c) != c || UnicodeLowerCase(c) != c;
}

bool EndsWith(const WideString& s, std::u16string_view tail)
{
    return s.size() >= tail.size() && std::u16string_view(s).substr(s.size() - tail.size()) == tail;
}

// "Mc" or "Mac" right before Pos: at the text's start, or (for "Mc") after the first " Mc" inside it.
bool AfterNamePrefix(const WideString& Cased, size_t Pos, size_t FirstInnerMc)
{
    const std::u16string_view head(Cased.data(), Pos);
    if (head == u"Mc" || head == u"Mac") return true;
    // The 3 skips the space and "Mc": in "john mcdonald" the match is at 4, so the letter at 7
    // becomes the capital D.
    return FirstInnerMc != WideString::npos && Pos == FirstInnerMc + 3;
}

}  // namespace

AnsiString MixedCase(const AnsiString& Text)
{
    const WideString source = UTF8Decode(Text);
    const size_t innerMc = WideLowerCase(source).find(u" mc");
    WideString cased;
    for (size_t i = 0; i < source.size(); ++i) {
        const char16_t c = source[i];
        if (!IsLetter(c)) {
            cased += c;
            continue;
        }
        bool upper = i == 0 || IsBoundary(source[i - 1]) || AfterNamePrefix(cased, i, innerMc);
        // Keeps a closing numeral in capitals: in "john iii" the first i follows a space, and the
        // next two follow " I" and " II".
        if (i + 3 >= source.size() && (EndsWith(cased, u" I") || EndsWith(cased, u" II"))) upper = true;
        cased += static_cast<char16_t>(upper ? UnicodeUpperCase(c) : UnicodeLowerCase(c));
    }
    return UTF8Encode(cased);
}

AnsiString LocalizedNumberText(const AnsiString& Text, const TFormatSettings& Settings)
{
    const auto marks = std::count_if(Text.begin(), Text.end(), [](char c) { return c == '.' || c == ','; });
    // With two or more marks their roles are unclear, so the text is returned unchanged.
    if (marks != 1) return Text;
    AnsiString local = Text;
    for (char& c : local) {
        if (c == '.' || c == ',') c = Settings.DecimalSeparator;
        else if (!IsDigit(c) && c != '-') return Text;
    }
    return local;
}

// Keeps "12.50" typed into a whole-number field from becoming 1250: the mark is refused, and so
// are the digits after it while text and caret stay the same. Any other key, or a change of
// either, ends the refusal.
bool TRefusedDecimals::Refuses(WideChar Ch, const AnsiString& Text, Integer Caret, char DecimalSeparator)
{
    if (Ch == ',' || Ch == '.' || Ch == WideChar(static_cast<unsigned char>(DecimalSeparator))) {
        active_ = true;
        text_ = Text;
        caret_ = Caret;
        return true;
    }
    // Digits right after the mark: the caret has not moved and nothing was typed since.
    active_ = active_ && Ch >= '0' && Ch <= '9' && Text == text_ && Caret == caret_;
    return active_;
}
