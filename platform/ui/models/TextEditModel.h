#pragma once
// The edit without a window: text, caret and selection, caret moves, typing and deleting, the clipboard, the
// one-level undo of the class library's edit, MaxLength, ReadOnly, CharCase, the password display and the
// modified flag. TMemoModel adds lines.
//
// Text goes in and out as UTF-8; positions and lengths count UTF-16 characters, as the class library counts
// them, and never split a surrogate pair when the user moves or deletes. The selection runs from the anchor
// to the caret; SelStart and SelLength give it in either direction.

#include "platform/classes/TypeInfo.h"
#include "platform/ui/models/TextClipboard.h"

#include "platform/rtl/HugePageAllocator.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

ZV_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase);

enum TCaretMove {
    cmCharLeft,
    cmCharRight,
    cmWordLeft,
    cmWordRight,
    cmLineStart,
    cmLineEnd,
    cmLineUp,
    cmLineDown,
    cmPageUp,
    cmPageDown,
    cmTextStart,
    cmTextEnd
};

class TTextEditModel : public TObject {
public:
    TTextEditModel() = default;
    ~TTextEditModel() override = default;
    TTextEditModel(const TTextEditModel&) = delete;
    TTextEditModel& operator=(const TTextEditModel&) = delete;

    // Setting the text puts the caret at the start, clears the undo step and the modified flag.
    AnsiString Text() const;
    void SetText(const AnsiString& Value);
    // Count characters from Pos, and the character at Pos.
    WideString TextRange(Integer Pos, Integer Count) const;
    // The same without a copy; valid until the text changes.
    std::u16string_view TextView(Integer Pos, Integer Count) const
    {
        return {text_.data() + Pos, static_cast<size_t>(Count)};
    }
    WideChar CharAt(Integer Pos) const { return text_[static_cast<size_t>(Pos)]; }
    // Calls Visit(position, character) for Count characters from Pos.
    template <class Visitor>
    void ForEachChar(Integer Pos, Integer Count, Visitor Visit) const
    {
        auto it = text_.begin() + Pos;
        for (Integer i = Pos; i < Pos + Count; ++i, ++it) Visit(i, *it);
    }
    Integer TextLength() const { return static_cast<Integer>(text_.size()); }

    Integer SelStart() const { return std::min(anchor_, caret_); }
    Integer SelLength() const { return std::abs(caret_ - anchor_); }
    // Collapses the selection at Value (clamped to the text).
    void SetSelStart(Integer Value);
    // Selects Value characters from SelStart (clamped).
    void SetSelLength(Integer Value);
    Integer Anchor() const { return anchor_; }
    Integer Caret() const { return caret_; }
    void SetSelection(Integer AAnchor, Integer ACaret);
    void SelectAll() { SetSelection(0, TextLength()); }
    AnsiString SelText() const;
    // Replaces the selection from code: not limited by MaxLength or ReadOnly, and not undoable.
    void SetSelText(const AnsiString& Value);

    // What the user does. Each returns whether it changed anything; ReadOnly refuses every change.
    // A typed character (WM_CHAR) replaces the selection; consecutive characters typed in a row are undone
    // together. Backspace (8) deletes, and the control characters of Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z
    // select all, copy, paste, cut and undo; other control characters are ignored unless the kind of edit
    // takes them (a memo: Enter and Tab).
    bool KeyPress(char32_t Ch);
    // Key presses (WM_KEYDOWN): arrows, Home, End, and in a memo Up, Down, Page Up and Page Down (Shift
    // extends, Ctrl moves by words or to the text's ends); Delete, Shift+Delete (cut), Ctrl+Insert (copy),
    // Shift+Insert (paste). Returns whether the key was the edit's.
    bool KeyDown(Word Key, bool Shift, bool Ctrl);
    // Without Extend, Left and Right first collapse a selection to its start or end.
    virtual void MoveCaret(TCaretMove Move, bool Extend);
    bool Backspace();
    bool DeleteChar();
    // Deletes the selection (undoable).
    bool ClearSelection();
    // Inserts text as if typed in one piece (line breaks cut a single-line text), as far as MaxLength allows.
    bool InsertText(const AnsiString& Value);

    ITextClipboard* Clipboard() const { return clipboard_; }
    void SetClipboard(ITextClipboard* Value) { clipboard_ = Value; }
    // Copy and cut do nothing for an empty selection or while a password character hides the text.
    // Cut and paste return whether the text changed.
    void CopyToClipboard();
    bool CutToClipboard();
    bool PasteFromClipboard();

    // Undo swaps the text with the one before the last change, so a second Undo redoes it.
    bool CanUndo() const { return hasUndo_; }
    void Undo();
    void ClearUndo() { hasUndo_ = false; }

    // The most characters the user may enter; 0 for no limit. Text set from code is not cut.
    Integer MaxLength() const { return maxLength_; }
    void SetMaxLength(Integer Value) { maxLength_ = std::max(Value, 0); }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    // Converts the whole text, and from then on everything that enters it.
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase Value);
    // Shown in place of every character when not 0.
    WideChar PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(WideChar Value) { passwordChar_ = Value; }
    // The text as the control shows it.
    AnsiString DisplayText() const;
    bool Modified() const { return modified_; }
    void SetModified(bool Value) { modified_ = Value; }

    // After every change of the text, from code or by the user.
    TNotifyEvent OnChange;
    // The first position from which the text, or a selection that a change replaced, may look different since
    // the last call; -1 when the text did not change. A view paints from there on.
    Integer TakeChangeStart() { return std::exchange(changeStart_, -1); }

protected:
    virtual bool MultiLine() const { return false; }
    // The text a typed character makes; empty when the edit does not take it.
    virtual WideString TypedText(char32_t Ch) const;
    // Whether a control character (below ' ', or DEL) may enter this kind of edit; none enters a single line.
    virtual bool TakesControl(WideChar Ch) const { return false; }
    // Text as it may enter this kind of edit, typed or pasted: a single line keeps what comes before the first
    // line break; a tab that the edit does not take becomes a blank, other control characters it does not take
    // are left out.
    WideString AcceptedText(const WideString& Value) const;
    // Where a move of the caret lands; the single-line edit has one line, no pages, and no rows above or below.
    virtual Integer MoveTarget(TCaretMove Move, Integer From) const;
    // Told after Removed characters at Pos became Inserted ones (also for the whole text).
    virtual void TextReplaced(Integer Pos, Integer Removed, Integer Inserted) {}
    // Changes the text from code: no undo, no limits, only CharCase; the caret goes behind the new text.
    void ReplaceFromCode(Integer Pos, Integer Count, const WideString& Value);
    Integer CharLeft(Integer Pos) const;
    Integer CharRight(Integer Pos) const;

private:
    enum TEditKind { ekNone, ekTyping, ekDeleting };

    bool UserEdit(Integer Pos, Integer Count, WideString Value, TEditKind Kind);
    void Replace(Integer Pos, Integer Count, const WideString& Value);
    // Notes the change for TakeChangeStart and tells TextReplaced.
    void NoteReplaced(Integer Pos, Integer Removed, Integer Inserted);
    WideString Cased(const WideString& Value) const;
    bool DeleteRange(Integer From, Integer To);
    void Changed();

    WideString WholeText() const { return TextRange(0, TextLength()); }

    // A long text grows in huge pages: few page faults, and a cheap copy when it outgrows its block.
    using TTextStore = std::vector<WideChar, THugePageAllocator<WideChar>>;
    TTextStore text_;
    Integer anchor_ = 0;
    Integer caret_ = 0;
    TTextStore undoText_;
    Integer undoAnchor_ = 0;
    Integer undoCaret_ = 0;
    bool hasUndo_ = false;
    TEditKind lastEdit_ = ekNone;
    ITextClipboard* clipboard_ = nullptr;
    Integer maxLength_ = 0;
    bool readOnly_ = false;
    TEditCharCase charCase_ = ecNormal;
    WideChar passwordChar_ = 0;
    bool modified_ = false;
    Integer changeStart_ = -1;
};
