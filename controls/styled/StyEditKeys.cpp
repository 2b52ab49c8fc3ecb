// Typing into the typed edit: the character filter by EditType, the keys around prefix and suffix, Esc,
// and the clipboard.

#include "controls/styled/StyEdit.h"
#include "controls/styled/TypedNumbers.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"

namespace {

// Sent to the edit itself to move the focus on after the current key.
constexpr UINT CM_STYTABNEXT = WM_USER + 0x5E1;

bool IsDown(Word Key)
{
    // GetKeyState sets the high bit of its signed result while the key is down, which makes the
    // value negative.
    return GetKeyState(Key) < 0;
}

bool IsDigit(WideChar c)
{
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(WideChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsHexDigit(WideChar c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool IsControlKey(WideChar c)
{
    return c == VK_BACK || c == VK_TAB || c == VK_RETURN;
}

bool AllOf(const WideString& s, bool (*Test)(WideChar))
{
    return std::all_of(s.begin(), s.end(), Test);
}

bool IsAlphaNumeric(WideChar c)
{
    return IsDigit(c) || IsAsciiLetter(c);
}

}  // namespace

// Counts the characters before the decimal separator, leaving out thousand separators and, in the
// number types, the minus. With a point as decimal and a comma as thousand separator, the money
// value -1,234.56 counts 4. In other types every remaining character counts, digit or not.
Integer TStyEdit::IntegerDigits(const WideString& Value) const
{
    const TFormatSettings& fs = FormatSettings();
    Integer digits = 0;
    for (WideChar c : Value) {
        if (c == WideChar(fs.DecimalSeparator)) break;
        if (c == WideChar(fs.ThousandSeparator)) continue;
        if (c == '-' && (editType_ == etNumeric || editType_ == etFloat || editType_ == etMoney)) continue;
        ++digits;
    }
    return digits;
}

// Applies the limit to the part left of the decimal separator only; a limit of 0 or less means
// none.
bool TStyEdit::LengthLimitRefuses(WideChar Ch) const
{
    if (lengthLimit_ <= 0) return false;
    const WideString value = UTF8Decode(Text());
    const WideChar decimal = FormatSettings().DecimalSeparator;
    const Integer caret = Caret() - PrefixLength();
    // Backspace can raise the count by removing the decimal separator. With a limit of 3, deleting
    // the point in 123.45 would leave 12345 with 5 integer digits, so it is refused. The check
    // runs on a copy of the value.
    if (Ch == VK_BACK) {
        if (Model().SelLength() > 0 || caret <= 0) return false;
        WideString after = value;
        after.erase(caret - 1, 1);
        return IntegerDigits(after) > lengthLimit_;
    }
    const size_t decimalAt = value.find(decimal);
    // Right of the separator the limit does not apply, so decimals can still be typed when the
    // integer part is full.
    const bool leftOfDecimal = decimalAt == WideString::npos || caret <= Integer(decimalAt);
    if (IntegerDigits(value) < lengthLimit_ || Model().SelLength() > 0 || !leftOfDecimal) return false;
    // Even at the limit the decimal separator and, in a signed edit, the minus get through, as
    // neither adds an integer digit.
    return !(Ch == decimal || (Ch == '-' && signed_));
}

void TStyEdit::CharMessage(TMessage& Message)
{
    // A press still held may have put the caret into the suffix.
    KeepSelectionInValue();
    auto ch = static_cast<WideChar>(Message.WParam);
    if (excelStyle_ && (ch == '.' || ch == ',') && (Message.LParam & KF_KEYPADDECIMAL))
        ch = FormatSettings().DecimalSeparator;
    // A refused character leaves the text as it is and skips AfterChar. A handled one has already
    // had its effect in the filter, so the base class must not see it, but AfterChar still has to
    // run.
    switch (FilterChar(ch)) {
        case cvRefuse:
            return;
        case cvHandled:
            break;
        case cvPass:
            // The filter may have changed the character, such as its case or the decimal mark, so
            // it is written back before the base class inserts it.
            Message.WParam = ch;
            TCustomEdit::WndProc(Message);
            break;
    }
    AfterChar();
}

// Settles the keys that are the same for all types first, then the limits, and leaves the rest to
// FilterByType. The order matters: the clipboard characters must be caught before the type
// filters, which would refuse or pass them without asking the events.
TStyEdit::TCharVerdict TStyEdit::FilterChar(WideChar& Ch)
{
    const bool ctrl = IsDown(VK_CONTROL);
    if (Ch == VK_RETURN) {
        if (!ctrl) {
            // The handler gets a local copy of the key, so changing it has no effect. Enter is
            // never inserted, and with Ctrl held the event is not called either.
            WideChar key = VK_RETURN;
            if (OnKeyPress) OnKeyPress(this, key);
        }
        return cvRefuse;
    }
    if (ctrl && Ch == 1) return SelectValue(), cvRefuse;  // Ctrl+A: the value, so typing replaces it
    if (ctrl && Ch == 22) return PasteMessage(), cvRefuse;
    // Ctrl with a letter arrives as the letter's place in the alphabet: 3 is C, 22 is V and 24 is
    // X. Allowed copies and cuts go on to the base class, which carries them out.
    if (ctrl && (Ch == 3 || Ch == 24)) return ClipboardAllowed(Ch == 3 ? OnClipboardCopy : OnClipboardCut) ? cvPass : cvRefuse;
    // With the caret at the start of the value, Backspace would eat into the prefix. With a
    // selection it only removes that, so it may pass.
    if (Ch == VK_BACK && !prefix_.empty() && Caret() <= PrefixLength() && Model().SelLength() == 0)
        return cvRefuse;
    if (!TakesDecimals() && refusedDecimals_.Refuses(Ch, Text(), Caret(), FormatSettings().DecimalSeparator)) {
        MessageBeep(0);
        return cvRefuse;
    }
    // Character 10 is the line feed that Ctrl+Enter types.
    if (LengthLimitRefuses(Ch) || Ch == 10) return cvRefuse;
    const bool signedKind = editType_ == etNumeric || editType_ == etFloat || editType_ == etMoney;
    // Stops the minus here in an unsigned edit, since ToggleSign does not look at signed_ itself.
    if (Ch == '-' && signedKind && !signed_) return cvRefuse;
    return FilterByType(Ch);
}

// Integer edits, and float edits without decimal places.
bool TStyEdit::TakesDecimals() const
{
    // False for etNumeric at any precision and for etFloat at a precision of 0 or less; all other
    // types, etMoney included, give true.
    return !(editType_ == etNumeric || (editType_ == etFloat && precision_ <= 0));
}

TStyEdit::TCharVerdict TStyEdit::FilterByType(WideChar& Ch)
{
    const bool ctrl = IsDown(VK_CONTROL);
    switch (editType_) {
        case etNumeric:
            // The minus is never inserted at the caret; it switches the sign of the whole value,
            // wherever the caret stands.
            if (Ch == '-') return ToggleSign(), cvHandled;
            return (IsControlKey(Ch) || IsDigit(Ch) || ctrl) ? cvPass : cvRefuse;
        case etFloat:
        case etMoney:
            return FilterNumber(Ch);
        case etUppercase:
            Ch = static_cast<WideChar>(UnicodeUpperCase(Ch));
            return cvPass;
        case etLowerCase:
            Ch = static_cast<WideChar>(UnicodeLowerCase(Ch));
            return cvPass;
        // A mark needs something before it and no other mark beside it: after 1-5 a comma is
        // taken, after 1- it is refused. Both neighbours of the caret are looked at, because the
        // caret may stand in the middle of the text.
        case etRange: {
            if (IsControlKey(Ch) || IsDigit(Ch)) return cvPass;
            if (Ch != ',' && Ch != '-' && Ch != ';') return cvRefuse;
            const TTextEditModel& model = Model();
            const Integer caret = Caret();
            auto mark = [&model](Integer i) {
                // Positions outside the text count as no mark, so a caret at the very end reads
                // nothing beyond it.
                if (i < 0 || i >= model.TextLength()) return false;
                const WideChar c = model.CharAt(i);
                return c == ',' || c == '-' || c == ';';
            };
            if (caret <= PrefixLength() || mark(caret - 1) || mark(caret)) return cvRefuse;
            return cvPass;
        }
        case etHex:
            return (IsHexDigit(Ch) || IsControlKey(Ch)) ? cvPass : cvRefuse;
        case etAlphaNumeric:
            return (IsControlKey(Ch) || IsAlphaNumeric(Ch)) ? cvPass : cvRefuse;
        case etValidChars:
            // The comparison is exact, so upper and lower case must each be listed in validChars_.
            return (Ch == VK_BACK || UTF8Decode(validChars_).find(Ch) != WideString::npos) ? cvPass : cvRefuse;
        // Plain text, passwords and mixed case take any character here; AfterChar then puts mixed
        // case into shape.
        default:
            return cvPass;
    }
}

TStyEdit::TCharVerdict TStyEdit::FilterNumber(WideChar& Ch)
{
    const TFormatSettings& fs = FormatSettings();
    if (Ch == '-') return ToggleSign(), cvHandled;
    // In a float edit both marks type the decimal separator: a thousand separator typed by mistake would
    // silently multiply the value.
    if (editType_ == etFloat && (Ch == ',' || Ch == '.')) Ch = fs.DecimalSeparator;
    if (Ch == WideChar(fs.DecimalSeparator)) return DecimalSeparatorTyped();
    if (IsDigit(Ch)) return DigitTyped();
    return IsControlKey(Ch) ? cvPass : cvRefuse;
}

TStyEdit::TCharVerdict TStyEdit::DecimalSeparatorTyped()
{
    const TFormatSettings& fs = FormatSettings();
    const WideString value = UTF8Decode(Text());
    const Integer start = PrefixLength();
    const Integer caret = Caret() - start;
    const size_t decimalAt = value.find(WideChar(fs.DecimalSeparator));
    const Integer selStart = Model().SelStart() - start;
    // True when the selection takes in the existing separator, so that typing a new one replaces
    // it. In 12.50 the separator is at 2, and a selection from 1 with length 3 covers it.
    const bool covered = decimalAt != WideString::npos && Model().SelLength() > 0 && selStart <= Integer(decimalAt) &&
                         Integer(decimalAt) < selStart + Model().SelLength();
    if (!covered) {
        if (precision_ <= 0) return cvRefuse;
        if (decimalAt != WideString::npos) {
            // A value holds one separator, so typing another only moves the caret behind the
            // existing one: in 12.50 it goes to 3.
            SetCaret(start + Integer(decimalAt) + 1);
            return cvHandled;
        }
    }
    const size_t thousand = value.rfind(WideChar(fs.ThousandSeparator));
    // Exactly three characters must stand between the last thousand separator and the caret, or
    // the decimal separator would cut a group short. In 1,234 the caret at 5 gives 5 - 1 - 1 = 3
    // and passes; at 4 it gives 2 and is refused.
    if (thousand != WideString::npos && caret - Integer(thousand) - 1 != 3) return cvRefuse;
    if (value.empty() && caret == 0) {
        // A separator typed into an empty value gets a leading zero, so the value does not start
        // with the separator.
        SetSelText(AnsiString("0") + fs.DecimalSeparator);
        return cvHandled;
    }
    return cvPass;
}

// Once all decimals are filled, typing among them overwrites instead of inserting. With precision
// 2 and 1.25, a 7 typed at caret 2 gives 1.75, and at the end of the value it is refused. Digits
// left of the separator are inserted as usual.
TStyEdit::TCharVerdict TStyEdit::DigitTyped()
{
    const WideString value = UTF8Decode(Text());
    const size_t decimalAt = value.find(WideChar(FormatSettings().DecimalSeparator));
    const Integer caret = Caret() - PrefixLength();
    if (precision_ <= 0 || decimalAt == WideString::npos || Model().SelLength() > 0) return cvPass;
    const bool complete = Integer(value.size() - decimalAt - 1) == precision_;
    if (!complete || caret <= Integer(decimalAt)) return cvPass;
    if (caret >= Integer(value.size())) return cvRefuse;
    // Selecting the next digit makes the base class replace it when it inserts the typed one.
    Model().SetSelection(Caret(), Caret() + 1);
    return cvPass;
}

void TStyEdit::ToggleSign()
{
    const bool allSelected = Model().SelLength() > 0 && Model().SelLength() == Model().TextLength();
    if (allSelected) {  // a new negative value typed over the old one
        SetWindowText(prefix_ + "-" + suffix_);
        SetCaret(PrefixLength() + 1);
        return;
    }
    // With only part of the text selected the minus does nothing.
    if (Model().SelLength() > 0) return;
    AnsiString value = Text();
    const bool negative = !value.empty() && value[0] == '-';
    const Integer caret = Caret();
    value = negative ? value.substr(1) : "-" + value;
    const SmallInt precision = precision_;
    // precision_ is 0 only while the text is written and must be restored before anything else
    // uses it, so no return may come in between.
    precision_ = 0;
    SetWindowText(prefix_ + value + suffix_);
    precision_ = precision;
    // The caret moves along with the text: 12 with the caret at 2 becomes -12 with the caret at 3.
    // The lower bound matters when a minus is removed with the caret in front of it.
    SetCaret(std::max(PrefixLength(), caret + (negative ? -1 : 1)));
}

void TStyEdit::AfterChar()
{
    if (editType_ == etMixedCase) {
        // The whole text is written anew, so the caret is saved and put back.
        const Integer caret = Caret();
        SetWindowText(prefix_ + MixedCase(Text()) + suffix_);
        SetCaret(caret);
    }
    // An empty value, a lone minus and a value ending in the decimal separator are still being
    // typed, so they are not regrouped.
    if (editType_ == etMoney && !Text().empty() && Text() != "-" &&
        Text().back() != FormatSettings().DecimalSeparator)
        MoneyRegroup();
    if (tabOnFullLength_ && lengthLimit_ > 0 && Model().SelLength() == 0 &&
        IntegerDigits(UTF8Decode(Text())) >= lengthLimit_ && Caret() - PrefixLength() == lengthLimit_)
        TabToNext();
    if (Modified()) MarkModified(true);
    LookupUpdate();
}

// Posted rather than sent, so the current key is finished before WndProc receives the message and
// moves the focus.
void TStyEdit::TabToNext()
{
    PostMessage(Handle(), CM_STYTABNEXT, 0, 0);
}

// Returns true when the key is used up here, which makes KeyDown drop it. Right and Left stop at
// the edges of the value, and without a suffix or prefix the matching keys keep their normal
// effect.
bool TStyEdit::SuffixKey(Word& Key, TShiftState Shift)
{
    const Integer first = PrefixLength();
    const Integer end = first + ValueLength();
    const bool shift = Shift.Contains(ssShift);
    switch (Key) {
        case VK_RIGHT:
            return SuffixLength() > 0 && Caret() >= end;
        case VK_DELETE:
            return SuffixLength() > 0 && Caret() >= end && Model().SelLength() == 0;
        case VK_LEFT:
            return first > 0 && Caret() <= first;
        case VK_END:
            if (SuffixLength() == 0) return false;
            // With Shift the anchor stays and only the caret end moves, so the selection grows up
            // to the suffix; without it the selection collapses there.
            Model().SetSelection(shift ? Model().Anchor() : end, end);
            return true;
        case VK_HOME:
            if (first == 0) return false;
            Model().SetSelection(shift ? Model().Anchor() : first, first);
            return true;
        case VK_BACK:
            return first > 0 && Caret() <= first + 1 && Model().SelLength() == 0 && Caret() <= first;
        default:
            return false;
    }
}

void TStyEdit::KeyDown(Word& Key, TShiftState Shift)
{
    // The key checks below compare the caret with the edges of the value, so it has to be inside
    // them first.
    KeepSelectionInValue();
    // The lookup is asked before returnIsTab_, so it can take Enter for itself before that moves
    // the focus.
    if (LookupKey(Key)) {
        Key = 0;
        return;
    }
    if (returnIsTab_ && Key == VK_RETURN) {
        Key = 0;
        if (Visible()) TabToNext();
        return;
    }
    if (ClipboardKey(Key, Shift) || SuffixKey(Key, Shift) || (Key == VK_DELETE && LengthLimitRefuses(VK_BACK))) {
        Key = 0;
        return;
    }
    TCustomEdit::KeyDown(Key, Shift);
}

// The clipboard keys that type no character go through the paste filter and the copy and cut events here;
// Ctrl+V, Ctrl+X and Ctrl+C do so once, as the characters they type (FilterChar). True when taken here.
bool TStyEdit::ClipboardKey(Word Key, TShiftState Shift)
{
    const bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
    if (shift && Key == VK_INSERT) return PasteMessage(), true;
    // Only a refused cut counts as taken. An allowed one returns false, so KeyDown passes the key
    // on and the base class does the cutting.
    if (shift && Key == VK_DELETE) return !ClipboardAllowed(OnClipboardCut);
    if (ctrl && Key == VK_INSERT) return !ClipboardAllowed(OnClipboardCopy);
    return false;
}

void TStyEdit::EscapePressed()
{
    // Written back as it stands, with no prefix or suffix added.
    SetWindowText(focusText_);
    if (focusFontColor_ != clNone) Font()->SetColor(focusFontColor_);
    SelectValue();
    MarkModified(false);
}

// Unless the form previews the keys: Esc with CanUndo undoes the editing, then the parent gets the Esc;
// Enter goes to the parent when that has the focus.
bool TStyEdit::SpecialKey(Word Key)
{
    const TCustomForm* form = GetParentForm(this);
    if (!Parent() || (form && form->KeyPreview())) return false;
    if (Key == VK_ESCAPE && canUndo_) {
        EscapePressed();
        PassToParent(VK_ESCAPE);
        return true;
    }
    if (Key == VK_RETURN && Parent()->Focused()) PassToParent(VK_RETURN);
    // Enter gives false even after being forwarded, so only Esc is claimed through Message.Result.
    return false;
}

void TStyEdit::PassToParent(Word Key)
{
    PostMessage(Parent()->Handle(), WM_KEYDOWN, Key, 0);
    PostMessage(Parent()->Handle(), WM_KEYUP, Key, 0);
}

// A money value regroups its thousands after Delete; the caret stays out of the prefix.
void TStyEdit::AfterDelete()
{
    if (editType_ != etMoney || Text().empty() || Text() == "-") return;
    MoneyRegroup();
    if (Caret() < PrefixLength()) SetCaret(PrefixLength());
}

bool TStyEdit::ClipboardAllowed(TClipboardEvent& Event)
{
    bool allow = true;
    // The handler sees the selected text and may clear the flag; without a handler the action is
    // allowed.
    if (Event) Event(this, SelText(), allow);
    return allow;
}

// Judges the whole value as it would read after the paste, not just the pasted piece, so a piece
// that is fine alone can still be refused. The case types never refuse; they convert Result in
// place.
bool TStyEdit::PasteAccepted(AnsiString& Result) const
{
    const TFormatSettings& fs = FormatSettings();
    const TNumberClass kind = ClassifyNumberText(Result, fs);
    const bool minusOk = signed_ || Result.find('-') == AnsiString::npos;
    switch (editType_) {
        case etString:
        case etPassword:
            return true;
        case etNumeric:
            return kind == ncInteger && minusOk;
        case etFloat:
        case etMoney:
            return (kind == ncInteger || kind == ncFloat) && minusOk &&
                   (precision_ > 0 || Result.find(fs.DecimalSeparator) == AnsiString::npos);
        case etUppercase:
            Result = AnsiUpperCase(Result);
            return true;
        case etLowerCase:
            Result = AnsiLowerCase(Result);
            return true;
        case etMixedCase:
            Result = MixedCase(Result);
            return true;
        case etAlphaNumeric:
            return AllOf(UTF8Decode(Result), IsAlphaNumeric);
        case etValidChars: {
            const WideString valid = UTF8Decode(validChars_);
            const WideString r = UTF8Decode(Result);
            return std::all_of(r.begin(), r.end(), [&](WideChar c) { return valid.find(c) != WideString::npos; });
        }
        default:
            return false;
    }
}

void TStyEdit::PasteMessage()
{
    if (ReadOnly() || !BackendTextClipboard().HasText()) return;
    const AnsiString clip = BackendTextClipboard().Text();
    const Integer clipLength = Integer(UTF8Decode(clip).size());
    // The selection is replaced, so it does not count: with MaxLength 10, a text of 8 and 3
    // selected, a clip of 5 just fits. The text counted here includes prefix and suffix.
    if (MaxLength() > 0 && clipLength + Model().TextLength() - Model().SelLength() > MaxLength()) return;
    KeepSelectionInValue();
    const Integer from = Model().SelStart() - PrefixLength();
    WideString value = UTF8Decode(Text());
    // The result is built on a copy, so a refusal by the event or the type leaves the edit
    // untouched.
    value.replace(from, Model().SelLength(), UTF8Decode(clip));
    AnsiString result = UTF8Encode(value);
    bool allow = true;
    if (OnClipboardPaste) OnClipboardPaste(this, clip, allow);
    if (!allow || !PasteAccepted(result)) return;
    SetWindowText(prefix_ + result + suffix_);
    // Reading the number and writing it back gives the pasted value the format of its type.
    if (editType_ == etFloat || editType_ == etMoney) SetFloatValue(FloatValue());
    if (editType_ == etMoney && ValueLength() > 3) SelectValue();
    else SetCaret(std::min(PrefixLength() + from + clipLength, PrefixLength() + ValueLength()));
    MarkModified(true);
    LookupUpdate();
    if (tabOnFullLength_ && lengthLimit_ > 0 && Integer(UTF8Decode(Text()).size()) == lengthLimit_) TabToNext();
}

void TStyEdit::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_CHAR:
            return CharMessage(Message);
        case WM_PASTE:
            return PasteMessage();
        case WM_COPY:
        case WM_CUT:
            if (!ClipboardAllowed(Message.Msg == WM_COPY ? OnClipboardCopy : OnClipboardCut)) return;
            break;
        case WM_KEYDOWN: {
            // Kept to see whether the key really changed the text. AfterDelete runs before the
            // comparison, so a regrouped money value is compared in its final form.
            const AnsiString before = WindowText();
            TCustomEdit::WndProc(Message);
            if (Message.WParam == VK_DELETE) AfterDelete();
            const bool deleting = Message.WParam == VK_DELETE || Message.WParam == VK_BACK;
            if (deleting && WindowText() != before) LookupUpdate();
            return;
        }
        case CM_WANTSPECIALKEY:
            TCustomEdit::WndProc(Message);
            // Runs after the base class, so its answer of 1 is the one that stands.
            if (SpecialKey(static_cast<Word>(Message.WParam))) Message.Result = 1;
            return;
        case CM_STYTABNEXT:
            if (TCustomForm* form = GetParentForm(this)) form->SelectNext(this, true, true);
            return;
        case WM_NCPAINT:
        case WM_PAINT:
            TCustomEdit::WndProc(Message);
            // The frame goes on after the base class has painted, or that would draw over it.
            PaintBorder();
            return;
        case CM_HINTSHOW:
            TCustomEdit::WndProc(Message);
            HintMessage(*reinterpret_cast<THintInfo*>(Message.LParam));
            return;
        default:
            break;
    }
    TCustomEdit::WndProc(Message);
    // Reached only by messages that did not return above; the label gets them after the edit
    // itself has dealt with them.
    label_.FontMessage(Message.Msg);
}
