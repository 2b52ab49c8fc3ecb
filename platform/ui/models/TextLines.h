#pragma once
// The lines of a memo or a rich edit as TStrings (their Lines property).
//
// Positions count UTF-16 characters and a line break as one. The line list leaves out an empty last line, so
// that text ending in a line break has as many entries as breaks. Adding puts the entry and a line break in
// front of an existing line, or a line break and the entry after a last line that is not empty; deleting takes
// the line with the break behind it (the last line: the line's text alone).
//
// Inside an update bracket (BeginUpdate, and so Assign, SetText, LoadFromFile/Stream and AddStrings), a clear
// and the lines added at the end are gathered and reach the text in one replacement when the bracket closes,
// or earlier when the list is read or changed in another way. Count follows the gathered lines. The text
// itself, read or changed past the list meanwhile, does not have them yet.

#include "platform/rtl/StringList.h"

// The text behind the line list.
class ILineText {
public:
    virtual ~ILineText() = default;
    // Lines as the breaks make them: one more than there are breaks.
    virtual Integer PhysicalLineCount() const = 0;
    virtual Integer LineStart(Integer Line) const = 0;
    virtual Integer LineLength(Integer Line) const = 0;
    virtual AnsiString LineText(Integer Line) const = 0;
    virtual Integer TextLength() const = 0;
    // Replaces Count characters at Pos with Text, whose line breaks are '\n'; not undoable.
    virtual void ReplaceLineText(Integer Pos, Integer Count, const WideString& Text) = 0;
};

class TTextLines : public TStrings {
public:
    explicit TTextLines(ILineText& Owner) : owner_(Owner) {}

    Integer Count() const override;
    void Insert(Integer Index, AnsiString S) override;
    void Delete(Integer Index) override;
    void Clear() override;

protected:
    AnsiString Get(Integer Index) const override;
    void Put(Integer Index, AnsiString S) override;
    void SetUpdateState(bool Updating) override;

private:
    // What the gathered changes make of the text: a clear first, then text to append.
    struct TPending {
        bool Cleared = false;
        WideString Tail;
        Integer PhysicalLines = 1;  // of the text as it will be
        bool LastLineEmpty = true;
    };

    void CheckIndex(Integer Index, Integer Limit) const;
    bool HasPending() const { return pending_.Cleared || !pending_.Tail.empty(); }
    void Gather(const WideString& Text);
    void Flush() const;

    ILineText& owner_;
    mutable TPending pending_;
};

// Text with CR LF and lone CR made '\n'.
WideString NormalizeLineBreaks(const WideString& Text);
