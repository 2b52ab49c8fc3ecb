/*
 * Holds the text of an edit as UTF-16 units together with an anchor and a caret, and applies edits
 * to it. User input from KeyPress, KeyDown and the clipboard ends in UserEdit, which filters the
 * text, enforces read-only and the length limit, and records undo. Changes from code go through
 * SetText or ReplaceFromCode, which skip those limits and drop the undo state. Both paths report
 * the replaced range through NoteReplaced and finish with Changed, so OnChange runs when text,
 * selection and undo state already agree. The undo state is a single snapshot that a run of like
 * edits shares.
 */
#include "platform/ui/models/TextEditModel.h"

#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/models/TextCoding.h"
#include "platform/ui/models/TextLines.h"

#include <algorithm>

namespace {

bool IsHighSurrogate(WideChar c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(WideChar c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsWordDelimiter(WideChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool IsControlChar(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

// Ctrl with a letter arrives as the letter's place in the alphabet: A is 1, C is 3, Z is 26.
enum TControlChar : char32_t { ccSelectAll = 1, ccCopy = 3, ccBackspace = 8, ccPaste = 22, ccCut = 24, ccUndo = 26 };

}  // namespace

AnsiString TTextEditModel::Text() const
{
    return EncodeText(TextView(0, TextLength()));
}

// Pos and Count must lie within the text; nothing is clamped here.
WideString TTextEditModel::TextRange(Integer Pos, Integer Count) const
{
    const auto first = text_.begin() + Pos;
    return WideString(first, first + Count);
}

void TTextEditModel::SetText(const AnsiString& Value)
{
    const Integer old = TextLength();
    WideString text = DecodeLines(Value);
    if (charCase_ != ecNormal) text = Cased(text);
    text_.assign(text.begin(), text.end());
    anchor_ = caret_ = 0;
    hasUndo_ = false;
    modified_ = false;
    lastEdit_ = ekNone;
    // Reported after the assignment, because the new length is taken from the text itself.
    NoteReplaced(0, old, TextLength());
    Changed();
}

void TTextEditModel::SetSelStart(Integer Value)
{
    SetSelection(Value, Value);
}

void TTextEditModel::SetSelLength(Integer Value)
{
    // The selection is rebuilt from its lower end, so the caret ends up behind the anchor even if
    // it was before it.
    const Integer start = SelStart();
    SetSelection(start, start + std::max(Value, 0));
}

// The anchor may be greater than the caret, as after selecting backwards. Resetting lastEdit_
// makes the next edit start a new undo step, so typing before and after a caret move is undone
// separately.
void TTextEditModel::SetSelection(Integer AAnchor, Integer ACaret)
{
    anchor_ = std::clamp(AAnchor, 0, TextLength());
    caret_ = std::clamp(ACaret, 0, TextLength());
    lastEdit_ = ekNone;
}

AnsiString TTextEditModel::SelText() const
{
    return EncodeText(TextView(SelStart(), SelLength()));
}

void TTextEditModel::SetSelText(const AnsiString& Value)
{
    ReplaceFromCode(SelStart(), SelLength(), DecodeLines(Value));
}

void TTextEditModel::ReplaceFromCode(Integer Pos, Integer Count, const WideString& Value)
{
    WideString cased;
    // The reference binds either to Value or to the local cased, so text that needs no case change
    // is not copied.
    const WideString& text = charCase_ == ecNormal ? Value : (cased = Cased(Value));
    Replace(Pos, Count, text);
    anchor_ = caret_ = Pos + static_cast<Integer>(text.size());
    hasUndo_ = false;
    lastEdit_ = ekNone;
    Changed();
}

// The range must lie within the text. Callers move anchor_ and caret_ afterwards, since
// NoteReplaced still needs the old selection.
void TTextEditModel::Replace(Integer Pos, Integer Count, const WideString& Value)
{
    const auto at = text_.erase(text_.begin() + Pos, text_.begin() + Pos + Count);
    text_.insert(at, Value.begin(), Value.end());
    NoteReplaced(Pos, Count, static_cast<Integer>(Value.size()));
}

// Lowers changeStart_ to the first position affected since it was last negative. A non-empty
// selection counts too, because it vanishes with the edit: replacing at 10 while 6 to 12 is
// selected gives 6, and an earlier 4 stays 4.
void TTextEditModel::NoteReplaced(Integer Pos, Integer Removed, Integer Inserted)
{
    Integer from = anchor_ != caret_ ? std::min({Pos, anchor_, caret_}) : Pos;
    if (changeStart_ >= 0) from = std::min(from, changeStart_);
    changeStart_ = from;
    TextReplaced(Pos, Removed, Inserted);
}

WideString TTextEditModel::Cased(const WideString& Value) const
{
    switch (charCase_) {
        case ecUpperCase:
            return WideUpperCase(Value);
        case ecLowerCase:
            return WideLowerCase(Value);
        default:
            return Value;
    }
}

// Converts the text already present; going back to ecNormal leaves it as it is, since the former
// case is not kept.
void TTextEditModel::SetCharCase(TEditCharCase Value)
{
    charCase_ = Value;
    const WideString whole = WholeText();
    const WideString cased = Cased(whole);
    if (cased == whole) return;
    const Integer old = TextLength();
    text_.assign(cased.begin(), cased.end());
    // Case conversion may change the length, so the selection is clamped to the new text again.
    SetSelection(anchor_, caret_);
    NoteReplaced(0, old, TextLength());
    Changed();
}

AnsiString TTextEditModel::DisplayText() const
{
    if (passwordChar_ == 0) return Text();
    // Gives one password character per character, not per unit: a letter and an emoji are three
    // units with one low surrogate, so two are shown.
    const auto pairs = std::count_if(text_.begin(), text_.end(), IsLowSurrogate);
    return UTF8Encode(WideString(text_.size() - static_cast<size_t>(pairs), passwordChar_));
}

void TTextEditModel::Changed()
{
    if (OnChange) OnChange(this);
}

WideString TTextEditModel::TypedText(char32_t Ch) const
{
    WideString text;
    if (!IsControlChar(Ch)) AppendUnicodeChar(text, Ch);
    return text;
}

// Line breaks are normalized first, so that a single-line edit can cut at the first '\n':
// "ab\r\ncd" becomes "ab". Without a break, the erase starts at the end and removes nothing.
WideString TTextEditModel::AcceptedText(const WideString& Value) const
{
    WideString text = NormalizeLineBreaks(Value);
    if (!MultiLine()) text.erase(std::min(text.find(u'\n'), text.size()));
    // A tab the edit does not take still parts words and numbers ("10<TAB>5" is not 105).
    if (!TakesControl(u'\t')) std::replace(text.begin(), text.end(), u'\t', u' ');
    std::erase_if(text, [this](WideChar c) { return IsControlChar(c) && !TakesControl(c); });
    return text;
}

// The one way in for user edits: replaces Count units at Pos and returns whether the text was
// edited. Kind decides whether the edit joins the previous undo step; ekNone never does.
bool TTextEditModel::UserEdit(Integer Pos, Integer Count, WideString Value, TEditKind Kind)
{
    if (readOnly_) return false;
    Value = Cased(AcceptedText(Value));
    if (maxLength_ > 0) {
        // The replaced units free their room: with a limit of 10, 9 units present and 2 of them
        // selected, 3 fit. Text set from code may exceed the limit, hence the floor of 0.
        Integer room = std::max(maxLength_ - (TextLength() - Count), 0);
        if (room < static_cast<Integer>(Value.size())) {
            // Cutting after a high surrogate would leave half a character, so the whole pair is
            // dropped.
            if (room > 0 && IsHighSurrogate(Value[room - 1])) --room;
            Value.resize(room);
        }
    }
    if (Count == 0 && Value.empty()) return false;
    // Typing over a selection starts a new step, since it also removes text; deletions always have
    // a Count and so join on Kind alone.
    const bool continuesGroup = Kind != ekNone && Kind == lastEdit_ && (Kind == ekDeleting || Count == 0);
    if (!continuesGroup) {
        // The snapshot must be taken before Replace, while text and selection are still the old
        // ones.
        undoText_ = text_;
        undoAnchor_ = anchor_;
        undoCaret_ = caret_;
        hasUndo_ = true;
    }
    Replace(Pos, Count, Value);
    anchor_ = caret_ = Pos + static_cast<Integer>(Value.size());
    lastEdit_ = Kind;
    modified_ = true;
    Changed();
    return true;
}

// Returns whether the text was edited, so selecting all and copying give false.
bool TTextEditModel::KeyPress(char32_t Ch)
{
    switch (Ch) {
        case ccSelectAll:
            SelectAll();
            return false;
        case ccCopy:
            CopyToClipboard();
            return false;
        case ccPaste:
            return PasteFromClipboard();
        case ccCut:
            return CutToClipboard();
        case ccUndo:
            // Undo returns nothing, so its conditions are tested here to give the right result.
            if (!CanUndo() || readOnly_) return false;
            Undo();
            return true;
        case ccBackspace:
            return Backspace();
        default:
            break;
    }
    const WideString text = TypedText(Ch);
    return !text.empty() && UserEdit(SelStart(), SelLength(), text, ekTyping);
}

// Returns whether the key was handled, not whether the text changed: Delete at the end of the text
// still gives true. A single-line edit leaves the vertical keys unhandled.
bool TTextEditModel::KeyDown(Word Key, bool Shift, bool Ctrl)
{
    switch (Key) {
        case VK_LEFT:
            MoveCaret(Ctrl ? cmWordLeft : cmCharLeft, Shift);
            return true;
        case VK_RIGHT:
            MoveCaret(Ctrl ? cmWordRight : cmCharRight, Shift);
            return true;
        case VK_HOME:
            MoveCaret(Ctrl ? cmTextStart : cmLineStart, Shift);
            return true;
        case VK_END:
            MoveCaret(Ctrl ? cmTextEnd : cmLineEnd, Shift);
            return true;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: {
            if (!MultiLine()) return false;
            static constexpr TCaretMove moves[] = {cmPageUp, cmPageDown, cmLineUp, cmLineDown};
            const int index = Key == VK_PRIOR ? 0 : Key == VK_NEXT ? 1 : Key == VK_UP ? 2 : 3;
            MoveCaret(moves[index], Shift);
            return true;
        }
        case VK_DELETE:
            if (Shift) {
                CutToClipboard();
            } else {
                DeleteChar();
            }
            return true;
        case VK_INSERT:
            if (Ctrl) {
                CopyToClipboard();
            } else if (Shift) {
                PasteFromClipboard();
            }
            return Ctrl || Shift;
        default:
            return false;
    }
}

// Steps over a surrogate pair as one character, so the caret does not land between its halves; an
// unpaired half counts as one.
Integer TTextEditModel::CharLeft(Integer Pos) const
{
    if (Pos <= 0) return 0;
    --Pos;
    if (Pos > 0 && IsLowSurrogate(text_[Pos]) && IsHighSurrogate(text_[Pos - 1])) --Pos;
    return Pos;
}

Integer TTextEditModel::CharRight(Integer Pos) const
{
    if (Pos >= TextLength()) return TextLength();
    ++Pos;
    if (Pos < TextLength() && IsLowSurrogate(text_[Pos]) && IsHighSurrogate(text_[Pos - 1])) ++Pos;
    return Pos;
}

// Treats the text as a single line, so line and text ends coincide, and moves not listed leave the
// position unchanged. In "one two", a word left from 7 gives 4 and a word right from 0 also gives
// 4.
Integer TTextEditModel::MoveTarget(TCaretMove Move, Integer From) const
{
    const Integer length = TextLength();
    switch (Move) {
        case cmCharLeft:
            return CharLeft(From);
        case cmCharRight:
            return CharRight(From);
        case cmWordLeft:
            while (From > 0 && IsWordDelimiter(text_[From - 1])) --From;
            while (From > 0 && !IsWordDelimiter(text_[From - 1])) --From;
            return From;
        case cmWordRight:
            while (From < length && !IsWordDelimiter(text_[From])) ++From;
            while (From < length && IsWordDelimiter(text_[From])) ++From;
            return From;
        case cmLineStart:
        case cmTextStart:
            return 0;
        case cmLineEnd:
        case cmTextEnd:
            return length;
        default:
            return From;
    }
}

void TTextEditModel::MoveCaret(TCaretMove Move, bool Extend)
{
    Integer target;
    // Without Extend, a left or right step with a selection goes to that side of it instead of
    // moving on by a character.
    if (!Extend && SelLength() > 0 && (Move == cmCharLeft || Move == cmCharRight)) {
        target = Move == cmCharLeft ? SelStart() : SelStart() + SelLength();
    } else {
        target = MoveTarget(Move, caret_);
    }
    SetSelection(Extend ? anchor_ : target, target);
}

// An empty range, as with Backspace at the start of the text, does nothing and leaves the undo
// step alone. Backspace and DeleteChar share ekDeleting, so consecutive ones are undone together.
bool TTextEditModel::DeleteRange(Integer From, Integer To)
{
    return From < To && UserEdit(From, To - From, WideString(), ekDeleting);
}

bool TTextEditModel::Backspace()
{
    if (SelLength() > 0) return ClearSelection();
    return DeleteRange(CharLeft(caret_), caret_);
}

bool TTextEditModel::DeleteChar()
{
    if (SelLength() > 0) return ClearSelection();
    return DeleteRange(caret_, CharRight(caret_));
}

// Uses ekNone, so removing a selection is an undo step of its own.
bool TTextEditModel::ClearSelection()
{
    return SelLength() > 0 && UserEdit(SelStart(), SelLength(), WideString(), ekNone);
}

bool TTextEditModel::InsertText(const AnsiString& Value)
{
    return UserEdit(SelStart(), SelLength(), UTF8Decode(Value), ekNone);
}

void TTextEditModel::CopyToClipboard()
{
    // A password edit gives nothing to the clipboard, and an empty selection leaves its content in
    // place.
    if (clipboard_ && SelLength() > 0 && passwordChar_ == 0) clipboard_->SetText(SelText());
}

bool TTextEditModel::CutToClipboard()
{
    if (readOnly_ || !clipboard_ || SelLength() == 0 || passwordChar_ != 0) return false;
    CopyToClipboard();
    return ClearSelection();
}

bool TTextEditModel::PasteFromClipboard()
{
    return clipboard_ && clipboard_->HasText() && InsertText(clipboard_->Text());
}

void TTextEditModel::Undo()
{
    if (!hasUndo_ || readOnly_) return;
    const Integer old = TextLength();
    // Swapping keeps the undone state as the new snapshot, so a second Undo restores it: after
    // typing "abc" into an empty edit, Undo gives "" and the next one "abc" again.
    std::swap(text_, undoText_);
    std::swap(anchor_, undoAnchor_);
    std::swap(caret_, undoCaret_);
    lastEdit_ = ekNone;
    modified_ = true;
    NoteReplaced(0, old, TextLength());
    Changed();
}
