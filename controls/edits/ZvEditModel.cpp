/*
 * Holds the text, caret, selection and undo steps of an edit, with 1-based positions where
 * Length() + 1 is the end of the text. Typing, deleting and undoing all go through InsertText,
 * which replaces the selection, calls the hooks around the change and records the step. Backspace
 * and DeleteForward only set up a selection and then insert nothing; Undo selects what a step put
 * in and inserts what it took out. SetText and AmendLastStep write the text directly. The move
 * functions only compute a position and leave the caret to the caller.
 */
#include "controls/edits/ZvEditModel.h"

namespace {

constexpr WideChar CR = u'\r';
constexpr WideChar LF = u'\n';

bool IsHighSurrogate(WideChar C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLowSurrogate(WideChar C) { return C >= 0xDC00 && C <= 0xDFFF; }

void DisposeRecord(TObject*, void* Item) { delete static_cast<TZvUndoRecord*>(Item); }

}  // namespace

// Without hooks the model uses its own noHooks_, so no call needs a null test.
TZvEditModel::TZvEditModel(IZvEditHooks* Hooks) : hooks_(Hooks ? Hooks : &noHooks_)
{
    delimiters_.set(' ');
    undo_.OnItemDispose = TZvBufferItemEvent::Bind(&DisposeRecord);
    redo_.OnItemDispose = TZvBufferItemEvent::Bind(&DisposeRecord);
}

bool TZvEditModel::SetText(const WideString& Value)
{
    if (text_ == Value) return false;
    // A limit of 0 or less means none; with a limit of 5, "abcdefg" is cut to "abcde".
    text_ = maxLength_ > 0 && static_cast<Integer>(Value.size()) > maxLength_ ? Value.substr(0, maxLength_) : Value;
    caret_ = prevCaret_ = selStart_ = 1;
    selLength_ = 0;
    // Steps recorded against the old text would land anywhere in the new one.
    ClearUndo();
    return true;
}

WideChar TZvEditModel::CharAt(Integer Position) const
{
    // Outside the text the result is 0, which is neither CR, LF nor a surrogate, so the pair tests
    // can look at neighbours without checking bounds.
    return Position >= 1 && Position <= Length() ? text_[static_cast<size_t>(Position - 1)] : WideChar(0);
}

// ---- Caret and selection ----

void TZvEditModel::Clamp()
{
    caret_ = std::clamp(caret_, 1, Length() + 1);
    selStart_ = std::clamp(selStart_, 1, Length() + 1);
    // Must follow the clamping of selStart_, because the room left for the length depends on it.
    selLength_ = std::clamp(selLength_, 0, Length() + 1 - selStart_);
}

void TZvEditModel::SetCaretPos(Integer Value, bool Extend)
{
    // ExtendSelection needs the old position to tell which end of the selection the caret was
    // moving.
    prevCaret_ = caret_;
    caret_ = std::clamp(Value, 1, Length() + 1);
    if (!Typing && !SelDragging) ExtendSelection(Extend);
}

// The end where the caret stood moves and the other stays. Take a selection from 5 up to 8: caret
// 8 to 10 gives 5 to 10, and 8 to 6 gives 5 to 6. If the caret passes the fixed end, the selection
// flips over it: 5 to 10 gives 8 to 10, and 8 to 3 gives 3 to 5. Without a selection, the stretch
// between the old and new caret is taken.
void TZvEditModel::ExtendSelection(bool Extend)
{
    const Integer c = caret_;
    const Integer p = prevCaret_;
    if (!Extend) {
        selStart_ = c;
        selLength_ = 0;
        return;
    }
    const Integer s = selStart_;
    const Integer e = s + selLength_;
    if (selLength_ == 0) {
        selStart_ = std::min(c, p);
        selLength_ = std::abs(c - p);
    } else if (s < c && c >= e) {
        if (s < p) {
            selLength_ = c - s;
        } else {
            selStart_ = e;
            selLength_ = c - e;
        }
    } else if (s < c && p >= c) {
        selLength_ = c - s;
    } else {
        selLength_ = (s != p && c <= s) ? s - c : e - c;
        selStart_ = c;
    }
    Clamp();
}

void TZvEditModel::SetSelStart(Integer Value)
{
    selStart_ = Value;
    Clamp();
}

void TZvEditModel::SetSelLength(Integer Value)
{
    // An emptied selection collapses to the caret, not to its old start.
    if (Value <= 0) selStart_ = caret_;
    selLength_ = std::max(Value, 0);
    Clamp();
}

void TZvEditModel::SelectAll()
{
    selStart_ = 1;
    selLength_ = Length();
}

// Start and End are 0-based with End exclusive: 2 and 5 select three characters from position 3
// and put the caret there. A Start of -1 removes the selection; an End that is negative or too
// large means the end of the text.
void TZvEditModel::SetSelRange(Integer Start, Integer End)
{
    if (Start == -1) return SetSelLength(0);
    if (End < 0 || End > Length()) End = Length();
    Start = std::clamp(Start, 0, Length());
    if (Start > End) std::swap(Start, End);
    prevCaret_ = caret_;
    caret_ = selStart_ = Start + 1;
    selLength_ = End - Start;
}

void TZvEditModel::SetModified(bool Value)
{
    if (modified_ == Value) return;
    modified_ = Value;
    hooks_->ModifiedChanged();
}

// ---- Editing ----

// A selection never ends between CR and LF, nor starts there; with none, overwrite takes the character
// (pair) at the caret.
void TZvEditModel::ApplyPairRules()
{
    if (selLength_ > 0) {
        if (CharAt(selStart_ + selLength_ - 1) == CR && CharAt(selStart_ + selLength_) == LF) ++selLength_;
        if (CharAt(selStart_) == LF && CharAt(selStart_ - 1) == CR) {
            --selStart_;
            ++selLength_;
        }
        return;
    }
    if (CharAt(selStart_) == LF && CharAt(selStart_ - 1) == CR) --selStart_;
    // Undo and paste insert exactly their text, so overwrite mode must not take an extra character
    // from them.
    if (undoRunning_ || Pasting || !hooks_->OverwriteMode() || selStart_ > Length()) return;
    const WideChar c = CharAt(selStart_);
    const bool pair = (c == CR && CharAt(selStart_ + 1) == LF) || (IsHighSurrogate(c) && IsLowSurrogate(CharAt(selStart_ + 1)));
    selLength_ = pair ? 2 : 1;
}

bool TZvEditModel::InsertText(WideString Text)
{
    if (!hooks_->CanModify()) return false;
    Clamp();
    // Settled before PrepareDelete sees Text, so that the step still counts as a deletion if text
    // is put in place of the selection.
    const bool deletingSelection = Text.empty() && selLength_ > 0;
    if (deletingSelection) hooks_->PrepareDelete(Text);
    if (Text.empty() && selLength_ == 0) return false;
    hooks_->BeforeChange();
    const bool wasAvailable = undoAvailable_;
    // The step is recorded now; what it did is filled in once it is done.
    auto* record = new TZvUndoRecord{WideString(), WideString(), selStart_, selLength_, 0, caret_};
    PushUndo(record);
    ApplyPairRules();

    const Integer at = selStart_;
    const WideString replaced = SelText();
    if (!replaced.empty()) {
        hooks_->TextDeleting(at, replaced);
        text_.erase(static_cast<size_t>(at - 1), replaced.size());
    }
    selLength_ = 0;
    Integer newCaret = at;
    hooks_->BeforeInsert(at, Text);
    // Measured after the replaced text is gone: with a limit of 10, a full text and 3 characters
    // selected, 3 may come in but 4 are dropped as a whole. Undo is exempt, so it can restore what
    // was there.
    const bool fits = maxLength_ <= 0 || Length() + static_cast<Integer>(Text.size()) <= maxLength_ || undoRunning_;
    if (!fits) Text.clear();
    text_.insert(static_cast<size_t>(at - 1), Text);
    // After a deletion the caret stays where the selection began, even if something was put in its
    // place.
    if (!deletingSelection) newCaret = at + static_cast<Integer>(Text.size());
    *record = TZvUndoRecord{Text, replaced, at, static_cast<Integer>(replaced.size()), static_cast<Integer>(Text.size()),
                            record->CaretPos};
    // Nothing went out or in, so the record is withdrawn and the undo flag returns to its earlier
    // value.
    if (replaced.empty() && Text.empty()) {
        DropUndo(record, wasAvailable);
        hooks_->ChangeDropped();
        return false;
    }
    SetModified(true);
    hooks_->TextChangedAt(at);
    prevCaret_ = caret_;
    caret_ = std::clamp(newCaret, 1, Length() + 1);
    selStart_ = caret_;
    hooks_->AfterChange();
    return true;
}

bool TZvEditModel::Backspace(bool KeepSelection)
{
    if (caret_ <= 1 && selLength_ == 0) return false;
    // With an inline completion selected behind the caret, plain deletion would remove only the
    // completion. For "Paris" with "ris" selected and the caret at 3, the selection grows to start
    // at 2 with length 4, leaving "P".
    if (selLength_ == 0 || (KeepSelection && caret_ > 1 && caret_ == selStart_)) {
        const Integer back = IsLowSurrogate(CharAt(caret_ - 1)) && IsHighSurrogate(CharAt(caret_ - 2)) ? 2 : 1;
        const Integer end = selLength_ > 0 ? selStart_ + selLength_ : caret_;
        selStart_ = std::max(caret_ - back, 1);
        selLength_ = end - selStart_;
    }
    // Only surrogate pairs are widened above; when just the LF of a CR LF is selected,
    // ApplyPairRules adds the CR.
    return InsertText(WideString());
}

bool TZvEditModel::DeleteForward()
{
    if (selLength_ == 0) {
        if (caret_ > Length()) return false;
        selStart_ = caret_;
        selLength_ = IsHighSurrogate(CharAt(caret_)) && IsLowSurrogate(CharAt(caret_ + 1)) ? 2 : 1;
    }
    return InsertText(WideString());
}

// ---- Undo ----

void TZvEditModel::PushUndo(TZvUndoRecord* Record)
{
    // Undo itself runs through InsertText, and its opposite step belongs in redo_. Any other step
    // makes the redo steps stale, so they are cleared.
    if (undoRunning_) {
        redo_.Add(Record);
        return;
    }
    undo_.Add(Record);
    undoAvailable_ = true;
    redo_.Clear();
}

// A step that changed nothing leaves no record.
void TZvEditModel::DropUndo(TZvUndoRecord* Record, bool WasAvailable)
{
    TZvDynLIFOBuffer& stack = undoRunning_ ? redo_ : undo_;
    if (stack.Extract() == Record) delete Record;
    if (!undoRunning_) undoAvailable_ = WasAvailable;
}

bool TZvEditModel::Undo()
{
    if (!CanUndo()) return false;
    std::unique_ptr<TZvUndoRecord> record(static_cast<TZvUndoRecord*>(undo_.Extract()));
    // While set, InsertText records to redo_, ignores the length limit and does not overwrite.
    undoRunning_ = true;
    // ChangeAt is set only by AmendLastStep; otherwise the change began at SelStart. If "X"
    // replaced "abc" at 2, one character from 2 is selected and "abc" goes back in.
    selStart_ = record->ChangeAt > 0 ? record->ChangeAt : record->SelStart;
    selLength_ = record->InsertedLength;
    Clamp();
    InsertText(record->Replaced);
    undoRunning_ = false;
    if (undo_.IsEmpty()) undoAvailable_ = false;
    // InsertText has left the caret behind the restored text, so the recorded caret and selection
    // can only be put back now.
    caret_ = record->CaretPos;
    selStart_ = record->SelStart;
    selLength_ = record->SelLength;
    Clamp();
    return true;
}

void TZvEditModel::ClearUndo()
{
    undo_.Clear();
    redo_.Clear();
}

// Replaces the text and folds the change into the last step, so that one Undo goes back to before
// both. The text must still be as that step left it, because the earlier text is rebuilt by
// swapping Inserted for Replaced. If typing 5 made "ab5" and Value is "ab05", the record becomes
// "05" inserted at 3. SelStart and CaretPos stay, so Undo restores the original selection.
bool TZvEditModel::AmendLastStep(const WideString& Value)
{
    if (undoRunning_ || undo_.IsEmpty()) return false;
    auto* record = static_cast<TZvUndoRecord*>(undo_.Extract());
    const size_t at = static_cast<size_t>((record->ChangeAt > 0 ? record->ChangeAt : record->SelStart) - 1);
    const WideString before = text_.substr(0, at) + record->Replaced + text_.substr(at + record->Inserted.size());
    // Only the stretch where the texts differ is recorded.
    size_t head = 0;
    while (head < before.size() && head < Value.size() && before[head] == Value[head]) ++head;
    size_t tail = 0;
    // Subtracting head keeps the two matches from overlapping: from "aa" to "aaa" head is 2 and
    // tail 0, which leaves one "a" inserted.
    while (tail < before.size() - head && tail < Value.size() - head &&
           before[before.size() - 1 - tail] == Value[Value.size() - 1 - tail])
        ++tail;
    record->ChangeAt = static_cast<Integer>(head) + 1;
    record->Replaced = before.substr(head, before.size() - head - tail);
    record->Inserted = Value.substr(head, Value.size() - head - tail);
    record->InsertedLength = static_cast<Integer>(record->Inserted.size());
    undo_.Add(record);
    text_ = Value;
    Clamp();
    return true;
}

void TZvEditModel::EmptyUndoBuffer()
{
    undo_.Clear();
    undoAvailable_ = false;
}

// ---- Moves ----

Integer TZvEditModel::CharLeft() const
{
    // CR LF and a surrogate pair count as one step: from 5, behind "ab" and a CR LF, the caret
    // goes to 3.
    if (caret_ <= 1) return 1;
    const WideChar before = CharAt(caret_ - 1);
    const bool pair = (before == LF && CharAt(caret_ - 2) == CR) ||
                      (IsLowSurrogate(before) && IsHighSurrogate(CharAt(caret_ - 2)));
    return std::max(caret_ - (pair ? 2 : 1), 1);
}

Integer TZvEditModel::CharRight() const
{
    if (caret_ > Length()) return Length() + 1;
    Integer next = caret_ + 1;
    const WideChar at = CharAt(next);
    if ((at == LF && CharAt(caret_) == CR) || (IsLowSurrogate(at) && IsHighSurrogate(CharAt(caret_)))) ++next;
    return next;
}

// Stops in front of a delimiter, or at 1. In "one two" the end, 8, leads to 4; from there the
// delimiter is stepped over first, which leads to 1.
Integer TZvEditModel::WordLeft() const
{
    Integer i = std::min(caret_, Length());
    if (i < 1) return 1;
    if (IsDelimiter(CharAt(i))) --i;
    while (i > 1 && !IsDelimiter(CharAt(i))) --i;
    return i >= 1 && IsDelimiter(CharAt(i)) ? i : 1;
}

// Also stops in front of a delimiter: in "one two", 1 leads to 4 and 4 to 8, the end.
Integer TZvEditModel::WordRight() const
{
    Integer i = caret_;
    if (i <= Length() && IsDelimiter(CharAt(i))) ++i;
    while (i <= Length() && !IsDelimiter(CharAt(i))) ++i;
    return i;
}

// A line starts after an LF and ends in front of a CR, so neither end falls inside a CR LF.
Integer TZvEditModel::LineStart() const
{
    for (Integer i = caret_ - 1; i >= 1; --i) {
        if (CharAt(i) == LF) return i + 1;
    }
    return 1;
}

Integer TZvEditModel::LineEnd() const
{
    for (Integer i = caret_; i <= Length(); ++i) {
        if (CharAt(i) == CR) return i;
    }
    return Length() + 1;
}

// Grows both ways from the caret to the nearest delimiters and leaves the caret at the end: in
// "one two" with the caret at 6, it selects 3 characters from 5 and moves the caret to 8. Between
// two delimiters the selection is empty.
void TZvEditModel::SelectWord()
{
    Integer start = caret_ - 1;
    while (start >= 1 && !IsDelimiter(CharAt(start))) --start;
    Integer end = caret_;
    while (end <= Length() && !IsDelimiter(CharAt(end))) ++end;
    prevCaret_ = caret_;
    caret_ = end;
    selStart_ = start + 1;
    selLength_ = end - selStart_;
    Clamp();
}
