/*
 * Parses an edit mask into a list of elements and keeps the entered characters in a parallel array
 * with one entry per mask position. Setting text runs through Fill, typing and pasting through
 * KeyPress, and both let Accepted apply the case and decide whether a position takes a character.
 * The text is built from the array on request, with empty positions shown as the blank character
 * or as spaces. Selection offsets count mask positions, not bytes. Without mask elements the model
 * only stores a plain string, and the editing methods change nothing.
 */
#include "platform/ui/models/MaskEditModel.h"

#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/models/ModelConsts.h"

#include <algorithm>

namespace {

// Gives one element per decoded character, so that an index into the result can serve as a mask
// position. Bytes that do not decode become ReplacementChar instead of being dropped.
std::u32string ToChars(const AnsiString& Text)
{
    std::u32string chars;
    for (size_t i = 0; i < Text.size();) {
        const TUnicodeChar c = ReadUnicodeChar(Text, i);
        chars += c.Valid ? c.Code : ReplacementChar;
        i += c.Length;
    }
    return chars;
}

AnsiString FromChars(const std::u32string& Chars)
{
    AnsiString text;
    for (char32_t c : Chars) AppendUnicodeChar(text, c);
    return text;
}

// A letter is a character that has another case, so characters of scripts without case do not
// count as letters.
bool IsLetter(char32_t Ch)
{
    return UnicodeUpperCase(Ch) != Ch || UnicodeLowerCase(Ch) != Ch;
}

bool IsDigit(char32_t Ch)
{
    return Ch >= U'0' && Ch <= U'9';
}

}  // namespace

// Parses the mask up to the first ";" that no backslash precedes, then the two optional fields,
// and starts with all input positions empty and the caret at 0. OnChange fires here too, but
// plainText_ is left as it was.
void TMaskEditModel::SetEditMask(const AnsiString& Value, const TFormatSettings& Settings)
{
    editMask_ = Value;
    elements_.clear();
    saveLiterals_ = true;
    leadBlanks_ = false;
    blank_ = U'_';
    const std::u32string mask = ToChars(Value);
    TMaskCase letterCase = mcNone;
    size_t i = 0;
    for (; i < mask.size() && mask[i] != U';'; ++i) {
        const char32_t c = mask[i];
        // Captures letterCase by reference, so each element gets the case in force where it stands
        // in the mask.
        const auto add = [&](TMaskCharKind kind, bool required, char32_t literal = 0) {
            elements_.push_back({kind, required, letterCase, literal});
        };
        switch (c) {
            case U'!':
                leadBlanks_ = true;
                break;
            case U'>':
                letterCase = mcUpper;
                break;
            case U'<':
                letterCase = i + 1 < mask.size() && mask[i + 1] == U'>' ? mcNone : mcLower;
                // Steps over the ">" of "<>", which would otherwise switch to upper case in the
                // next round.
                if (letterCase == mcNone) ++i;
                break;
            case U'\\':
                // Taking the next character here keeps "\;" from ending the mask. A backslash at
                // the very end adds nothing.
                if (i + 1 < mask.size()) add(mkLiteral, false, mask[++i]);
                break;
            case U'0':
            case U'9':
                add(mkDigit, c == U'0');
                break;
            case U'#':
                add(mkDigitSign, false);
                break;
            case U'L':
            case U'l':
                add(mkLetter, c == U'L');
                break;
            case U'A':
            case U'a':
                add(mkAlphaNum, c == U'A');
                break;
            case U'C':
            case U'c':
                add(mkAny, c == U'C');
                break;
            case U':':
                // The cast keeps a separator above 127 from being sign-extended into a huge
                // character code.
                add(mkLiteral, false, static_cast<unsigned char>(Settings.TimeSeparator));
                break;
            case U'/':
                add(mkLiteral, false, static_cast<unsigned char>(Settings.DateSeparator));
                break;
            case U'_':
                add(mkLiteral, false, U' ');
                break;
            default:
                add(mkLiteral, false, c);
                break;
        }
    }
    // For "00;0;*" the fields are "0;*": the leading 0 turns saveLiterals_ off, and the character
    // after the next ";" makes "*" the blank.
    const std::u32string fields = i < mask.size() ? mask.substr(i + 1) : std::u32string();
    const size_t second = fields.find(U';');
    if (!fields.empty() && fields[0] == U'0') saveLiterals_ = false;
    if (second != std::u32string::npos && second + 1 < fields.size()) blank_ = fields[second + 1];
    chars_.clear();
    // From here on chars_ has exactly one entry per element, and the other methods index both with
    // the same position.
    for (const TMaskElement& e : elements_) chars_ += e.Kind == mkLiteral ? e.Literal : Empty;
    anchor_ = caret_ = 0;
    modified_ = false;
    Changed();
}

// The character as position Pos stores it (case applied), or Empty when the position does not take it.
char32_t TMaskEditModel::Accepted(Integer Pos, char32_t Ch) const
{
    const TMaskElement& e = elements_[Pos];
    // The case is applied before the test, so what is tested is also what gets stored.
    if (e.Case == mcUpper) Ch = UnicodeUpperCase(Ch);
    if (e.Case == mcLower) Ch = UnicodeLowerCase(Ch);
    switch (e.Kind) {
        case mkDigit:
            return IsDigit(Ch) ? Ch : Empty;
        case mkDigitSign:
            return IsDigit(Ch) || Ch == U'+' || Ch == U'-' ? Ch : Empty;
        case mkLetter:
            return IsLetter(Ch) ? Ch : Empty;
        case mkAlphaNum:
            return IsLetter(Ch) || IsDigit(Ch) ? Ch : Empty;
        case mkAny:
            return Ch >= 0x20 ? Ch : Empty;
        default:
            return Empty;
    }
}

// Puts Chars into the input positions: one character per position (literal positions take theirs whatever
// stands there) or, without literals, one per input position. Blank marks an empty position.
void TMaskEditModel::Fill(const std::u32string& Chars, bool WithLiterals, char32_t Blank)
{
    // Pads in front for "!" so that a short value ends at the last input position: for "!999" the
    // value "12" becomes a blank, "1" and "2".
    std::u32string value = Chars;
    if (!WithLiterals && leadBlanks_) {
        const auto inputs = std::count_if(elements_.begin(), elements_.end(),
                                          [](const TMaskElement& e) { return e.Kind != mkLiteral; });
        if (static_cast<size_t>(inputs) > value.size()) value.insert(0, inputs - value.size(), Blank);
    }
    size_t next = 0;
    for (Integer pos = 0; pos < MaskLength(); ++pos) {
        if (IsLiteral(pos)) {
            // The value's character at a literal is skipped without a comparison; chars_ keeps the
            // mask's own literal.
            if (WithLiterals) ++next;
            continue;
        }
        const char32_t c = next < value.size() ? value[next++] : Blank;
        // A character that the position refuses still uses up its place, so the ones after it do
        // not shift. Input beyond the last position is ignored. The modified flag is not touched.
        chars_[pos] = c == Blank ? Empty : Accepted(pos, c);
    }
    anchor_ = caret_ = 0;
    Changed();
}

AnsiString TMaskEditModel::EditText() const
{
    if (!IsMasked()) return plainText_;
    std::u32string shown = chars_;
    std::replace(shown.begin(), shown.end(), Empty, blank_);
    return FromChars(shown);
}

void TMaskEditModel::SetEditText(const AnsiString& Value)
{
    if (!IsMasked()) {
        SetText(Value);
        return;
    }
    Fill(ToChars(Value), true, blank_);
}

AnsiString TMaskEditModel::Text() const
{
    if (!IsMasked()) return plainText_;
    std::u32string text;
    for (Integer pos = 0; pos < MaskLength(); ++pos) {
        if (IsLiteral(pos) && !saveLiterals_) continue;
        // An inner gap must stay as a space, or SetText would put the characters after it in the
        // wrong positions.
        text += chars_[pos] == Empty ? U' ' : chars_[pos];
    }
    if (!saveLiterals_) {
        if (leadBlanks_) {
            text.erase(
                0, text.find_first_not_of(U' ') == std::u32string::npos ? text.size() : text.find_first_not_of(U' '));
        } else {
            // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so
            // everything is erased.
            text.erase(text.find_last_not_of(U' ') + 1);
        }
    }
    return FromChars(text);
}

void TMaskEditModel::SetText(const AnsiString& Value)
{
    if (!IsMasked()) {
        plainText_ = Value;
        Changed();
        return;
    }
    Fill(ToChars(Value), saveLiterals_, U' ');
}

// Without a mask MaskLength() is 0, so both ends clamp to 0 and the selection is always empty. The
// anchor may lie behind the caret.
void TMaskEditModel::SetSelection(Integer AAnchor, Integer ACaret)
{
    anchor_ = std::clamp(AAnchor, 0, MaskLength());
    caret_ = std::clamp(ACaret, 0, MaskLength());
}

// Returns Pos itself when it is an input position, and MaskLength() when only literals follow;
// callers must test for that before indexing.
Integer TMaskEditModel::NextInput(Integer Pos) const
{
    while (Pos < MaskLength() && IsLiteral(Pos)) ++Pos;
    return Pos;
}

void TMaskEditModel::ClearRange(Integer From, Integer To)
{
    for (Integer pos = From; pos < To; ++pos) {
        if (!IsLiteral(pos)) chars_[pos] = Empty;
    }
}

void TMaskEditModel::Changed()
{
    if (OnChange) OnChange(this);
}

// Does not look at readOnly_, so callers check it first. Returns true for any non-empty selection,
// even one that covers only literals.
bool TMaskEditModel::ClearSelection()
{
    if (SelLength() == 0) return false;
    ClearRange(SelStart(), SelStart() + SelLength());
    SetSelection(SelStart(), SelStart());
    modified_ = true;
    Changed();
    return true;
}

bool TMaskEditModel::KeyPress(char32_t Ch)
{
    if (!IsMasked() || readOnly_) return false;
    if (Ch == 8) {
        if (ClearSelection()) return true;
        // Steps back over literals: in "99:99" with the caret at 3, position 2 is the separator,
        // so position 1 is emptied and the caret goes to 1.
        Integer pos = caret_ - 1;
        while (pos >= 0 && IsLiteral(pos)) --pos;
        if (pos < 0) return false;
        chars_[pos] = Empty;
        SetSelection(pos, pos);
        modified_ = true;
        Changed();
        return true;
    }
    if (Ch < 0x20) return false;
    // The selection is emptied before it is known whether the character fits; the result is kept
    // so that a refused character still reports the change.
    const bool cleared = ClearSelection();
    const Integer pos = NextInput(caret_);
    if (pos < MaskLength()) {
        // A space on an optional position empties it and moves on. mkAny is left out because it
        // stores the space as a character of its own.
        const bool blankTyped = Ch == U' ' && !elements_[pos].Required && elements_[pos].Kind != mkAny;
        const char32_t c = blankTyped ? Empty : Accepted(pos, Ch);
        if (c != Empty || blankTyped) {
            chars_[pos] = c;
            const Integer next = NextInput(pos + 1);
            SetSelection(next, next);
            modified_ = true;
            Changed();
            return true;
        }
    }
    // A literal typed moves behind the next place where the mask has it.
    for (Integer at = caret_; at < MaskLength(); ++at) {
        // In "99/99" with "/" as the separator and the caret at 1, typing "/" moves the caret to 3
        // and leaves position 1 empty. Only the caret moves, so OnChange does not fire.
        if (IsLiteral(at) && elements_[at].Literal == Ch) {
            SetSelection(at + 1, at + 1);
            return true;
        }
    }
    return cleared;
}

bool TMaskEditModel::KeyDown(Word Key, bool Shift, bool Ctrl)
{
    Integer target;
    switch (Key) {
        case VK_LEFT:
            target = caret_ - 1;
            break;
        case VK_RIGHT:
            target = caret_ + 1;
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = MaskLength();
            break;
        case VK_DELETE: {
            // Delete counts as handled even when it can change nothing. When it empties a single
            // position, the caret stays where it is.
            if (!IsMasked() || readOnly_) return true;
            if (ClearSelection()) return true;
            const Integer pos = NextInput(caret_);
            if (pos < MaskLength()) {
                chars_[pos] = Empty;
                modified_ = true;
                Changed();
            }
            return true;
        }
        default:
            return false;
    }
    // An arrow without Shift collapses a selection to its edge instead of moving on from the
    // caret: with 2 to 5 selected, Left gives 2 and Right gives 5.
    if (!Shift && SelLength() > 0 && (Key == VK_LEFT || Key == VK_RIGHT)) {
        target = Key == VK_LEFT ? SelStart() : SelStart() + SelLength();
    }
    target = std::clamp(target, 0, MaskLength());
    SetSelection(Shift ? anchor_ : target, target);
    return true;
}

void TMaskEditModel::CopyToClipboard(ITextClipboard& Clipboard) const
{
    if (SelLength() == 0) return;
    // The shown text is decoded first because the selection counts characters, while an AnsiString
    // is indexed by bytes. Empty positions are copied as the blank character.
    Clipboard.SetText(FromChars(ToChars(EditText()).substr(SelStart(), SelLength())));
}

void TMaskEditModel::CutToClipboard(ITextClipboard& Clipboard)
{
    // Must come before the copy, so that a read-only edit leaves the clipboard alone as well.
    if (readOnly_) return;
    CopyToClipboard(Clipboard);
    ClearSelection();
}

void TMaskEditModel::PasteFromClipboard(const ITextClipboard& Clipboard)
{
    if (!Clipboard.HasText()) return;
    // KeyPress takes 8 as Backspace, so in pasted text it is turned into a space to keep it from
    // erasing. OnChange can fire once or more for each character.
    for (char32_t c : ToChars(Clipboard.Text())) KeyPress(c == 8 ? U' ' : c);
}

Integer TMaskEditModel::FirstMissing() const
{
    for (Integer pos = 0; pos < MaskLength(); ++pos) {
        // Literals are added with Required false, so they are never reported.
        if (elements_[pos].Required && chars_[pos] == Empty) return pos;
    }
    return -1;
}

void TMaskEditModel::ValidateEdit()
{
    // A text the user has not touched passes even with required positions empty.
    if (!modified_) return;
    const Integer missing = FirstMissing();
    if (missing < 0) return;
    // Selecting the empty position puts the caret where the missing character belongs before the
    // exception leaves.
    SetSelection(missing, missing + 1);
    throw EDBEditError(rtlconsts::SMaskEditErr);
}
