// What typed characters, the editing keys and inserted text do to the text of a mask edit.
#include "controls/edits/ZvBaseNumbers.h"
#include "controls/edits/ZvMaskEditModel.h"

#include "controls/foundation/ZvUnicode.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>
#include <vector>

namespace {

// Relies on the order of the enum, with the number types first. NumberKey and CanInsertNumber
// compare with mdFloat and mdWord in the same way, so a new type must be placed with these tests
// in mind.
bool IsNumberType(TZvMaskDataType Type)
{
    return Type <= mdThousands;
}

// True for an empty text, so CanInsertNumber accepts a "-" or a decimal separator on its own.
bool AllDigits(const WideString& S, Integer Base)
{
    for (const WideChar c : S)
        if (!ZvIsBaseDigit(c, Base)) return false;
    return true;
}

}  // namespace

// Puts S in place of the selection and the caret behind it. The old text goes to PreviousText,
// which ReformatText falls back on when the new one is refused.
void TZvMaskEditModel::ReplaceSelection(const WideString& S)
{
    const size_t start = static_cast<size_t>(std::clamp<Integer>(SelStart, 1, static_cast<Integer>(Text.size()) + 1)) - 1;
    const size_t length = std::min(static_cast<size_t>(std::max(SelLength, 0)), Text.size() - start);
    WideString text = Text;
    text.replace(start, length, S);
    // Refuses the whole change instead of cutting it, but only if the text grows: with a limit of
    // 5, a text of 7 may still shrink to 6.
    if (MaxLength > 0 && static_cast<Integer>(text.size()) > MaxLength && text.size() > Text.size()) return;
    PreviousText = Text;
    Text = text;
    SelStart = static_cast<Integer>(start + S.size()) + 1;
    SelLength = 0;
}

void TZvMaskEditModel::TypeKey(WideChar Key)
{
    // In overwrite mode the character at the caret is selected and so replaced. The limit is the
    // end of the value, so the suffix is not overwritten.
    if (!InsertMode() && SelLength == 0 && SelStart <= static_cast<Integer>(ValueText().size())) SelLength = 1;
    ReplaceSelection(WideString(1, Key));
}

bool TZvMaskEditModel::TypeInNumber(WideChar Key)
{
    TypeKey(Key);
    TextChanged();
    return true;
}

// Lists caret positions by significant characters: entry 0 lies before the first, entry k behind
// the k-th. Digits and the decimal separator count; signs, group separators, the currency symbol
// and leading zeros do not. "1,234" gives 1, 2, 4, 5, 6 and "007" gives 3, 4.
std::vector<Integer> TZvMaskEditModel::CaretPlaces(const WideString& S) const
{
    const size_t end = ValueText(S).size();
    const WideString symbol = dataType_ == mdCurrency ? currency_->Symbol() : WideString();
    const size_t symbolAt = symbol.empty() ? WideString::npos : S.find(symbol);
    const Integer base = dataType_ == mdCurrency ? 10 : Base;
    std::vector<Integer> places{0};
    for (size_t i = 0; i < end; ++i) {
        // A symbol may itself contain a digit or the decimal separator, such as the dot in "Fr.",
        // which must not be counted.
        if (symbolAt != WideString::npos && i >= symbolAt && i < symbolAt + symbol.size()) continue;
        if (S[i] != TypeDecimalSeparator() && !ZvIsBaseDigit(S[i], base)) continue;
        const Integer before = static_cast<Integer>(i) + 1;
        // Until something has been counted, a zero only moves the starting place on.
        if (places.size() == 1 && S[i] == u'0') {
            places[0] = before + 1;
            continue;
        }
        if (places[0] == 0) places[0] = before;
        places.push_back(before + 1);
    }
    if (places[0] == 0) places[0] = static_cast<Integer>(end) + 1;
    return places;
}

// Keeps the caret behind the same number of significant characters, whatever the formatting
// inserts. With "1234" and the caret at 5, four places are passed; in "1,234" the fourth is
// position 6, again the end.
void TZvMaskEditModel::SetTextKeepingCaret(const WideString& S)
{
    const std::vector<Integer> before = CaretPlaces(Text);
    const auto keep =
        std::count_if(before.begin() + 1, before.end(), [this](Integer Place) { return Place <= SelStart; });
    Text = S;
    const std::vector<Integer> after = CaretPlaces(Text);
    // The new text may have fewer digits than the caret had passed.
    SelStart = after[std::min(static_cast<size_t>(keep), after.size() - 1)];
    SelLength = 0;
}

// A caret right behind the value is still outside the suffix, so typing at its end works.
bool TZvMaskEditModel::InSuffix() const
{
    if (!HasSuffix()) return false;
    return SelStart + SelLength > static_cast<Integer>(ValueText().size()) + 1;
}

// With a value of 3 characters and the caret at 4, Backspace removes the last digit and is
// allowed, while Delete would take the first character of the suffix and is blocked.
bool TZvMaskEditModel::SuffixBlocksDelete(bool Backward) const
{
    if (!HasSuffix()) return false;
    const Integer end = static_cast<Integer>(ValueText().size()) + 1;
    if (SelLength > 0 || Backward) return SelStart + SelLength > end;
    return SelStart >= end;
}

// Sends a typed character to the handler of the data type. Enter comes before the read-only test,
// so it can validate a read-only text too, and other characters below 32 are left unhandled.
bool TZvMaskEditModel::KeyPress(WideChar Key)
{
    if (Key == 13) {
        if (!ValidateOnEnter) return false;
        // Leaving and entering again checks and reformats the value as a change of focus would.
        FocusExit();
        FocusEnter();
        return true;
    }
    if (Key < 32) return false;
    if (ReadOnly || InSuffix()) return true;
    if (dataType_ == mdMask) {
        // A mask is typed one position at a time, so a longer selection shrinks to its first
        // character.
        if (SelLength > 1) SelLength = 1;
        if (Key == BlankChar && !AllowBlankChar) return true;
        return MaskKey(Key);
    }
    if (IsNumberType(dataType_)) return NumberKey(WideCharUpper(Key));
    if (dataType_ == mdCurrency) return CurrencyKey(Key);
    if (IsDateTimeType()) return FieldKey(Key);
    ReplaceSelection(WideString(1, Key));
    return true;
}

void TZvMaskEditModel::ToggleSign()
{
    if (SelLength > 0) {
        ReplaceSelection(u"-");
    } else if (!Text.empty() && Text[0] == u'-') {
        PreviousText = Text;
        Text.erase(0, 1);
        // The caret stays at the same digit, which moved one place left.
        SelStart = std::max(SelStart - 1, 1);
    } else {
        const Integer caret = SelStart;
        SelStart = 1;
        ReplaceSelection(u"-");
        SelStart = caret + (Text != PreviousText ? 1 : 0);
    }
    TextChanged();
}

// In overwrite mode the next digit would replace the separator under the caret. With "1.25" and
// the caret at 2, this moves it to 3, so the 2 is overwritten instead.
void TZvMaskEditModel::StepOverSeparator()
{
    if (InsertMode() || SelLength > 0 || SelStart > static_cast<Integer>(Text.size())) return;
    const WideChar c = Text[static_cast<size_t>(SelStart) - 1];
    if (c == DecimalSeparator || (GroupSeparator() != 0 && c == GroupSeparator())) ++SelStart;
}

bool TZvMaskEditModel::NumberKey(WideChar Key)
{
    const bool real = dataType_ >= mdFloat;
    // Nothing may go in front of a minus sign; only the "-" key works there.
    const bool beforeMinus = SelLength == 0 && SelStart == 1 && !Text.empty() && Text[0] == u'-';
    if (Key == u'-') {
        if (dataType_ != mdWord) ToggleSign();
        return true;
    }
    // Either mark types the decimal separator: a mark dropped here would run the digits together.
    if (real && (Key == u'.' || Key == u',')) Key = DecimalSeparator;
    if (real && Key == DecimalSeparator) {
        // A second separator is not typed. If the caret stands right before the existing one, the
        // key steps over it.
        const size_t at = Text.find(DecimalSeparator);
        if (SelLength == 0 && at != WideString::npos && static_cast<Integer>(at) + 1 == SelStart) ++SelStart;
        else if (at == WideString::npos && !beforeMinus) TypeInNumber(Key);
        return true;
    }
    if (!ZvIsBaseDigit(Key, Base) || beforeMinus) return true;
    const WideString text = ValueText();
    const size_t lead = !text.empty() && text[0] == u'-' ? 1 : 0;
    // True for a value made of zeros with a single one before the separator, such as "0", "-0" or
    // "0.00".
    const bool zero = text.size() > lead && text[lead] == u'0' &&
                      (text.size() == lead + 1 || text[lead + 1] == DecimalSeparator) &&
                      text.find_first_not_of(WideString(u"0-") + DecimalSeparator) == WideString::npos;
    // The first digit typed behind that zero replaces it: "0.00" with the caret at 2 becomes ".00"
    // with the caret at 1, and a 5 then gives "5.00", not "05.00".
    if (zero && InsertMode() && SelLength == 0 && SelStart == static_cast<Integer>(lead) + 2) {
        PreviousText = Text;
        Text.erase(lead, 1);
        --SelStart;
    }
    if (dataType_ == mdFixed || dataType_ == mdThousands) StepOverSeparator();
    return TypeInNumber(Key);
}

// As in the number types: "-" over a selection leaves the rest negative, else it turns the sign over.
void TZvMaskEditModel::ToggleCurrencySign()
{
    // Read before the selection is removed, since the sign may be part of it.
    const bool negative = SelLength > 0 || !currency_->ReadsNegative(Text);
    PreviousText = Text;
    if (SelLength > 0) ReplaceSelection(WideString());
    const Int64 value = currency_->ParseCurrency(Text);
    // The sign is passed separately because a value of 0 cannot carry it.
    SetTextKeepingCaret(currency_->FormatCurrency((value < 0) == negative ? value : -value, negative));
    TextChanged();
}

bool TZvMaskEditModel::CurrencyKey(WideChar Key)
{
    if (Key == u'-') {
        ToggleCurrencySign();
        return true;
    }
    const WideChar separator = currency_->DecimalSeparator;
    // Either mark types the decimal separator, as in the real number types.
    if (separator != 0 && (Key == u'.' || Key == u',')) Key = separator;
    if (Key == separator) {
        const size_t at = Text.find(separator);
        if (SelLength > 0) {
            // With a selection, the key is taken only if the existing separator is the first or
            // last selected character.
            const bool atSeparator = at != WideString::npos && (static_cast<Integer>(at) + 1 == SelStart ||
                                                               static_cast<Integer>(at) + 1 == SelStart + SelLength - 1);
            if (!atSeparator) return true;
        } else if (at != WideString::npos) {
            // Without a selection the old separator goes, so the key moves the decimal point: in
            // "12.34" with the caret at 2 the text becomes "1234" and then "1.234", before
            // formatting.
            Text.erase(at, 1);
            // A caret behind the removed mark shifts along with the digits.
            if (static_cast<Integer>(at) + 1 < SelStart) --SelStart;
        }
    }
    TypeKey(Key);
    TextChanged();
    return true;
}

bool TZvMaskEditModel::MaskKey(WideChar Key)
{
    *KeyState &= static_cast<Byte>(~1);
    // A key that does not fit is tried at the next position only while literals are in the way.
    // The first position open to input that refuses it ends the search, and the key is dropped.
    for (Integer pos = SelStart; pos >= 1 && pos <= mask_.Count(); ++pos) {
        if (Key == BlankChar || mask_.MaskCharAccepted(pos, Key, CustomCheck())) {
            WideString text = Text;
            // A text shorter than the mask is filled up with cleared characters, so that index and
            // mask position agree.
            for (Integer i = static_cast<Integer>(text.size()) + 1; i <= pos; ++i)
                text += mask_.ClearedChar(i, BlankChar, ShowMaskElements);
            text[static_cast<size_t>(pos) - 1] = Key;
            // TextChanged goes back to this text if the result does not match the mask.
            PreviousText = Text;
            Text = text;
            SelStart = pos + 1;
            SelLength = 0;
            TextChanged();
            return true;
        }
        if (!mask_.IsLiteral(pos)) return true;
    }
    return true;
}

// Does not shorten the text: positions are reset to their cleared character, so the rest stays
// aligned with the mask. After Backspace the caret stands on the cleared position.
void TZvMaskEditModel::ClearMask(bool Backward)
{
    Integer start = SelStart;
    Integer length = SelLength;
    if (length == 0) {
        if (Backward) --start;
        length = 1;
    }
    start = std::max(start, 1);
    PreviousText = Text;
    for (Integer i = start; i < start + length && i <= static_cast<Integer>(Text.size()); ++i)
        Text[static_cast<size_t>(i) - 1] = mask_.ClearedChar(i, BlankChar, ShowMaskElements);
    SelStart = start;
    SelLength = 0;
}

// Returns true when the key is dealt with here, including keys that are deliberately swallowed,
// and false when its normal effect should follow.
bool TZvMaskEditModel::KeyDown(Word Key)
{
    const bool dateOnly = dataType_ == mdDate || dataType_ == mdDateTime;
    switch (Key) {
    case VK_BACK:
    case VK_DELETE:
        if (dataType_ == mdMask) {
            ClearMask(Key == VK_BACK);
            return true;
        }
        // In mdDate and mdDateTime deleting would break up the fields, so both keys do nothing.
        // mdTime is not part of this rule.
        if (dateOnly || SuffixBlocksDelete(Key == VK_BACK)) return true;
        // Removing only a thousand separator would be undone by the formatting. Delete therefore
        // steps over it: in "1,234" with the caret at 2 it moves to 3 and the 2 is deleted.
        if (Key == VK_DELETE && SelLength == 0 && (dataType_ == mdThousands || dataType_ == mdCurrency) &&
            SelStart <= static_cast<Integer>(Text.size()) && TypeThousandSeparator() != 0 &&
            Text[static_cast<size_t>(SelStart) - 1] == TypeThousandSeparator())
            ++SelStart;
        return false;
    case VK_HOME:
    case VK_END: return IsDateTimeType();
    case VK_LEFT:
    // MoveField returns true in each case, so the data type alone decides the result.
    case VK_RIGHT: return IsDateTimeType() && MoveField(Key == VK_RIGHT);
    case VK_UP:
    // Reported as handled even where Step does nothing, as in a read-only or number text.
    case VK_DOWN: Step(Key == VK_UP ? 1 : -1); return true;
    default: return false;
    }
}

bool TZvMaskEditModel::CanInsertNumber(const WideString& S) const
{
    const bool startsMinus = !Text.empty() && Text[0] == u'-';
    const bool atStart = SelStart == 1;
    WideString digits = S;
    if (!digits.empty() && digits[0] == u'-' && dataType_ != mdWord) {
        // A minus may only come in at the very start, and not in front of another one unless a
        // selection is there to be replaced.
        if (!atStart || (startsMinus && SelLength == 0)) return false;
        digits.erase(0, 1);
    }
    if (dataType_ <= mdWord) return AllDigits(digits, Base);
    const size_t at = digits.find(DecimalSeparator);
    if (at != WideString::npos) {
        // Only the text outside the selection counts: "1.5" may replace a selected "2.7", but
        // cannot be inserted beside it.
        WideString outside = Text;
        outside.erase(static_cast<size_t>(std::max(SelStart - 1, 0)), static_cast<size_t>(std::max(SelLength, 0)));
        if (outside.find(DecimalSeparator) != WideString::npos) return false;
        // Takes out one separator; a second one then fails the digit test.
        digits.erase(at, 1);
    }
    return AllDigits(digits, Base);
}

bool TZvMaskEditModel::CanInsert(const WideString& S) const
{
    if (InSuffix()) return false;
    if (IsNumberType(dataType_)) return CanInsertNumber(S);
    if (dataType_ != mdMask) return true;
    // Builds the text as it would be after inserting, cut to the mask's length as InsertText does,
    // and tests that as a whole.
    WideString text = Text;
    const size_t start = std::min(static_cast<size_t>(std::max(SelStart, 1)) - 1, text.size());
    text.replace(start, std::min(static_cast<size_t>(std::max(SelLength, 0)), text.size() - start), S);
    if (static_cast<Integer>(text.size()) > mask_.Count()) text.resize(static_cast<size_t>(mask_.Count()));
    return MatchesMask(text);
}

// A refused insertion returns false before anything has changed.
bool TZvMaskEditModel::InsertText(const WideString& S)
{
    if (ReadOnly || !CanInsert(S)) return false;
    ReplaceSelection(S);
    if (dataType_ == mdMask && static_cast<Integer>(Text.size()) > mask_.Count()) {
        Text.resize(static_cast<size_t>(mask_.Count()));
        SelStart = std::min(SelStart, mask_.Count() + 1);
    }
    TextChanged();
    return true;
}

// The last step of an edit. Parsing may throw on half-typed text, which becomes a validation error
// here instead of leaving the key handler.
void TZvMaskEditModel::TextChanged()
{
    try {
        ReformatText();
    } catch (const Exception&) {
        ValidationError();
    }
}

// Brings the text into the form of its type after an edit. The suffix is split off before parsing
// and put back afterwards. Types without a case, such as mdFloat and mdDateTime, stay as typed.
void TZvMaskEditModel::ReformatText()
{
    const WideString text = ValueText();
    const WideString suffix = Text.substr(text.size());
    switch (dataType_) {
    case mdInteger:
    case mdWord: ReformatWhole(text, suffix); break;
    case mdFixed:
    case mdThousands: {
        const bool minus = !text.empty() && text[0] == u'-';
        const Double value = ParseNumberText(text);
        WideString shown = FormatReal(dataType_ == mdFixed ? rsFixed : rsGrouped, Base, Decimals, value,
                                      DecimalSeparator, GroupSeparator());
        // Formatting a zero may lose the minus, but "-0.00" is a step on the way to "-0.05".
        if (minus && (shown.empty() || shown[0] != u'-')) shown.insert(0, 1, u'-');
        if (MaxLength > 0 && static_cast<Integer>(shown.size()) > MaxLength) shown.resize(static_cast<size_t>(MaxLength));
        // An unchanged text is not assigned, which leaves the caret alone.
        if (shown != text) SetTextKeepingCaret(shown + suffix);
        break;
    }
    case mdCurrency: {
        WideString shown = currency_->FormatCurrency(currency_->ParseCurrency(Text), currency_->ReadsNegative(Text));
        if (MaxLength > 0 && static_cast<Integer>(shown.size()) > MaxLength) shown.resize(static_cast<size_t>(MaxLength));
        if (shown != Text) SetTextKeepingCaret(shown);
        break;
    }
    case mdDate: ReformatDate(); break;
    case mdTime: ReformatTime(); break;
    case mdMask:
        if (!MatchesMask(Text)) Text = PreviousText;
        break;
    default: break;
    }
}

// A typed value that no longer fits its type is refused: the text goes back to what it was.
void TZvMaskEditModel::ReformatWhole(const WideString& Text0, const WideString& Suffix0)
{
    if (Text0.empty()) {
        // The caret lands behind this zero, where NumberKey lets the next digit replace it: typing
        // 5 gives "5". An empty mdWord text stays empty.
        if (dataType_ == mdInteger) SetTextKeepingCaret(u"0" + Suffix0);
        return;
    }
    Int64 value = 0;
    // A text that cannot be parsed counts as not fitting, just like a number out of range.
    const bool fits = [&] {
        try {
            value = ParseInBase(Base, Text0);
        } catch (const Exception&) {
            return false;
        }
        return dataType_ == mdInteger ? value >= -2147483647 && value <= 2147483647 : value >= 0 && value <= 4294967295LL;
    }();
    if (!fits) {
        Text = PreviousText;
        // The restored text may be shorter than the refused one.
        SelStart = std::min(SelStart, static_cast<Integer>(Text.size()) + 1);
        ValidationError();
        return;
    }
    // mdWord is checked but not rewritten, so its leading zeros stay. A "-0" is kept so that
    // further digits can follow the sign.
    if (dataType_ == mdWord || (value == 0 && Text0[0] == u'-')) return;
    const WideString shown = FormatInBase(Base, value);
    if (shown != Text0) SetTextKeepingCaret(shown + Suffix0);
}

Double TZvMaskEditModel::ParseNumberText(WideString S) const
{
    if (GroupSeparator() != 0) std::erase(S, GroupSeparator());
    const size_t at = S.find(DecimalSeparator);
    const size_t decimals = static_cast<size_t>(std::max(Decimals, 0));
    // Surplus decimals are cut off, not rounded: with two decimals "1.239" is read as "1.23", so a
    // digit typed among the decimals pushes the last one out. mdFloat keeps them all.
    if (dataType_ != mdFloat && at != WideString::npos && S.size() - at - 1 > decimals) S.resize(at + 1 + decimals);
    return ParseRealInBase(Base, S, DecimalSeparator);
}
