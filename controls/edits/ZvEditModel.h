#pragma once
// The self-drawn edit's text without a window: UTF-16 text, the 1-based caret (1 .. Length + 1), the
// selection, editing through one InsertText, the carriage return + line feed pair rules, overwrite, the
// undo stack and the caret and word moves. The owning control answers the hooks.

#include "controls/framework/ZvDynLIFOBuffer.h"
#include "platform/rtl/Types.h"

#include <algorithm>
#include <bitset>
#include <memory>

// One edit step, as it is undone: the selection [SelStart, SelStart + SelLength) held Replaced before
// Inserted took its place.
struct TZvUndoRecord {
    WideString Inserted;
    WideString Replaced;
    Integer SelStart = 1;
    Integer SelLength = 0;
    Integer InsertedLength = 0;
    Integer CaretPos = 1;
    // Where Inserted stands when a completion widened the step beyond the selection; 0: at SelStart.
    Integer ChangeAt = 0;
};

// What the model asks of its control while it edits; every hook has a harmless default.
class IZvEditHooks {
public:
    virtual bool CanModify() { return true; }
    virtual bool OverwriteMode() { return false; }
    // A selection is about to be deleted: Text (empty) may become what takes its place.
    virtual void PrepareDelete(WideString& Text) { Text.clear(); }
    virtual void BeforeChange() {}
    virtual void TextDeleting(Integer /*Position*/, const WideString& /*Deleted*/) {}
    // Runs after the selection was removed and may change what goes in at Position.
    virtual void BeforeInsert(Integer /*Position*/, WideString& /*Text*/) {}
    // BeforeChange ran, but in the end nothing changed.
    virtual void ChangeDropped() {}
    virtual void ModifiedChanged() {}
    virtual void TextChangedAt(Integer /*Position*/) {}
    virtual void AfterChange() {}

protected:
    ~IZvEditHooks() = default;
};

using TZvWordDelimiters = std::bitset<256>;

class TZvEditModel {
public:
    explicit TZvEditModel(IZvEditHooks* Hooks = nullptr);
    TZvEditModel(const TZvEditModel&) = delete;
    TZvEditModel& operator=(const TZvEditModel&) = delete;

    const WideString& Text() const { return text_; }
    Integer Length() const { return static_cast<Integer>(text_.size()); }
    // Cut to MaxLength; caret 1, no selection, the undo steps of the old text gone. False when equal.
    bool SetText(const WideString& Value);
    // 1-based; 0 when Position is outside the text.
    WideChar CharAt(Integer Position) const;

    Integer CaretPos() const { return caret_; }
    Integer PreviousCaretPos() const { return prevCaret_; }
    // Clamped to the text; Extend grows or shrinks the selection towards the new caret, else drops it.
    // Typing and a selection drag leave the selection alone.
    void SetCaretPos(Integer Value, bool Extend);
    Integer SelStart() const { return selStart_; }
    Integer SelLength() const { return selLength_; }
    // Both clamp, so the selection never leaves the text; a length of 0 puts SelStart on the caret.
    void SetSelStart(Integer Value);
    void SetSelLength(Integer Value);
    WideString SelText() const { return text_.substr(static_cast<size_t>(selStart_ - 1), selLength_); }
    void SelectAll();
    // The standard edit's 0-based range: Start -1 drops the selection, End -1 or past the text is the end,
    // Start > End swaps.
    void SetSelRange(Integer Start, Integer End);

    Integer MaxLength() const { return maxLength_; }
    void SetMaxLength(Integer Value) { maxLength_ = std::max(Value, 0); }
    bool Modified() const { return modified_; }
    void SetModified(bool Value);
    TZvWordDelimiters& WordDelimiters() { return delimiters_; }

    // Replaces the selection with Text (empty Text deletes it). Text that would pass MaxLength is not
    // inserted, the selection's deletion stays. False when nothing changed.
    bool InsertText(WideString Text);
    bool DeleteSelection() { return InsertText(WideString()); }
    // Backspace: the selection, else the character (pair) before the caret. KeepSelection deletes the
    // character before the caret together with a selection that follows it.
    bool Backspace(bool KeepSelection);
    // Delete: the selection, else the character (pair) at the caret; nothing at the end.
    bool DeleteForward();

    bool CanUndo() const { return undoAvailable_ && undo_.Count() > 0; }
    bool UndoAvailable() const { return undoAvailable_; }
    // Restores the text of the last step and selects it again.
    bool Undo();
    // Empties both stacks.
    void ClearUndo();
    // The text becomes Value as part of the last step, so that one undo goes back to the text before it.
    // No hook runs; the caller places caret and selection. False when there is no step to widen.
    bool AmendLastStep(const WideString& Value);
    bool UndoRunning() const { return undoRunning_; }
    // The undo stack goes and undo is no longer available.
    void EmptyUndoBuffer();
    Integer UndoCount() const { return undo_.Count(); }

    // Caret targets of the keys.
    Integer CharLeft() const;
    Integer CharRight() const;
    Integer WordLeft() const;
    Integer WordRight() const;
    Integer LineStart() const;
    Integer LineEnd() const;
    // The word around the caret between delimiters.
    void SelectWord();

    // Set by the control while a typed character goes in, a paste runs or a selection drag runs.
    bool Typing = false;
    bool Pasting = false;
    bool SelDragging = false;

private:
    bool IsDelimiter(WideChar C) const { return C < 256 && delimiters_.test(C); }
    void Clamp();
    void ExtendSelection(bool Extend);
    void ApplyPairRules();
    void PushUndo(TZvUndoRecord* Record);
    void DropUndo(TZvUndoRecord* Record, bool WasAvailable);

    struct TNoHooks : IZvEditHooks {};

    TNoHooks noHooks_;
    IZvEditHooks* hooks_;
    WideString text_;
    Integer caret_ = 1;
    Integer prevCaret_ = 1;
    Integer selStart_ = 1;
    Integer selLength_ = 0;
    Integer maxLength_ = 0;
    bool modified_ = false;
    bool undoAvailable_ = true;
    bool undoRunning_ = false;
    TZvDynLIFOBuffer undo_{nullptr};
    TZvDynLIFOBuffer redo_{nullptr};
    TZvWordDelimiters delimiters_;
};
