#pragma once
// The lines of a memo or a rich edit as TStrings (their Lines property).
//
// Positions count UTF-16 characters and a line break as one. The line list leaves out an empty last line, so
// that text ending in a line break has as many entries as breaks. Adding puts the entry and a line break in
// front of an existing line, or a line break and the entry after a last line that is not empty; deleting takes
// the line with the break behind it (the last line: the line's text alone).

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

private:
    void CheckIndex(Integer Index, Integer Limit) const;

    ILineText& owner_;
};

// Text with CR LF and lone CR made '\n'.
WideString NormalizeLineBreaks(const WideString& Text);
