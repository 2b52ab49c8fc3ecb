#pragma once
// The masked edit without a window: the edit mask of the class library's TMaskEdit and editing within it.
//
// An edit mask is "mask;save;blank". The mask's characters: "0" a digit, "9" a digit or nothing, "#" a digit,
// "+", "-" or nothing, "L" a letter, "l" a letter or nothing, "A" a letter or digit, "a" the same or nothing,
// "C" any character, "c" any character or nothing; ">" upper-cases the characters that follow, "<" lower-cases
// them, "<>" ends either; "\" makes the next character a literal; ":" and "/" stand for the time and date
// separators, "_" for a blank; "!" lets Text keep leading rather than trailing blanks; other characters are
// literals. The second field "0" leaves the literals out of Text (any other value, or none, keeps them); the
// third field is the character shown for positions not filled (default "_").
//
// EditText is what the control shows: one character per position. Typing overwrites one position at a time
// and steps over literals; Backspace and Delete empty positions without moving the others. An empty mask
// leaves the model holding its text only (the control edits it as a plain edit).

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/models/TextClipboard.h"

#include <string>
#include <vector>

ZV_EXCEPTION_CLASS(EDBEditError, Exception);

class TMaskEditModel : public TObject {
public:
    TMaskEditModel() = default;

    const AnsiString& EditMask() const { return editMask_; }
    // Empties every position.
    void SetEditMask(const AnsiString& Value, const TFormatSettings& Settings = FormatSettings());
    bool IsMasked() const { return !elements_.empty(); }
    bool SaveLiterals() const { return saveLiterals_; }
    char32_t BlankChar() const { return blank_; }
    Integer MaskLength() const { return static_cast<Integer>(elements_.size()); }

    // The shown text. Setting it places each character at its position, where the position takes it.
    AnsiString EditText() const;
    void SetEditText(const AnsiString& Value);
    // With SaveLiterals: the shown text with blanks for empty positions; without: the entered characters, in
    // order, blanks for empty positions, trailing blanks cut (leading ones with "!"). Setting reads it the same
    // way, a value without literals right-aligned with "!".
    AnsiString Text() const;
    void SetText(const AnsiString& Value);

    Integer SelStart() const { return std::min(anchor_, caret_); }
    Integer SelLength() const { return std::abs(caret_ - anchor_); }
    void SetSelection(Integer AAnchor, Integer ACaret);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }

    // A typed character fills the next position when that takes it (clearing a selection first); otherwise a
    // character that the mask has as a literal ahead moves the caret behind that literal. Backspace (8) empties the
    // position before the caret.
    bool KeyPress(char32_t Ch);
    // Left, Right, Home, End (Shift extends), Delete.
    bool KeyDown(Word Key, bool Shift, bool Ctrl);
    void CopyToClipboard(ITextClipboard& Clipboard) const;
    void CutToClipboard(ITextClipboard& Clipboard);
    // Types the clipboard's characters one by one; those no position takes are left out.
    void PasteFromClipboard(const ITextClipboard& Clipboard);

    // The first required position that is empty, or -1.
    Integer FirstMissing() const;
    // For a modified text with an empty required position: selects it and raises EDBEditError
    // "Invalid input value.  Use escape key to abandon changes".
    void ValidateEdit();
    bool Modified() const { return modified_; }
    void SetModified(bool Value) { modified_ = Value; }

    TNotifyEvent OnChange;

private:
    enum TMaskCharKind { mkLiteral, mkDigit, mkDigitSign, mkLetter, mkAlphaNum, mkAny };
    enum TMaskCase { mcNone, mcUpper, mcLower };
    struct TMaskElement {
        TMaskCharKind Kind;
        bool Required;
        TMaskCase Case;
        char32_t Literal;
    };
    static constexpr char32_t Empty = 0;  // a position not filled

    bool IsLiteral(Integer Pos) const { return elements_[Pos].Kind == mkLiteral; }
    char32_t Accepted(Integer Pos, char32_t Ch) const;
    void Fill(const std::u32string& Chars, bool WithLiterals, char32_t Blank);
    void ClearRange(Integer From, Integer To);
    Integer NextInput(Integer Pos) const;
    void Changed();
    bool ClearSelection();

    AnsiString editMask_;
    std::vector<TMaskElement> elements_;
    bool saveLiterals_ = true;
    bool leadBlanks_ = false;
    char32_t blank_ = U'_';
    std::u32string chars_;  // one per position: the literal, a character, or Empty
    AnsiString plainText_;  // the text while there is no mask
    Integer anchor_ = 0;
    Integer caret_ = 0;
    bool readOnly_ = false;
    bool modified_ = false;
};
