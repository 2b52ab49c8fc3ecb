#pragma once
// The memo without a window: the edit model with line breaks, its Lines, the caret's line and column, and
// rows: the lines as shown, which with WordWrap are cut where the text would pass the wrap width.
//
// Enter and Tab typed into the model enter the text; whether the memo takes them (WantReturns, WantTabs) is
// the control's decision before it hands the character on.

#include "platform/ui/models/LineRows.h"
#include "platform/ui/models/TextEditModel.h"
#include "platform/ui/models/TextLines.h"

#include <functional>
#include <string_view>
#include <vector>

// The width of a piece of text in pixels, for word wrapping.
using TTextWidthFunc = std::function<Integer(std::u16string_view Text)>;

struct TTextPosition {
    Integer Line;  // the row, from 0
    Integer Column;
    bool operator==(const TTextPosition&) const = default;
};

class TMemoModel : public TTextEditModel, public ILineText {
public:
    TMemoModel() = default;

    TStrings* Lines() { return &lines_; }

    Integer PhysicalLineCount() const override { return static_cast<Integer>(lineStarts_.size()); }
    Integer LineStart(Integer Line) const override { return lineStarts_[Line]; }
    Integer LineLength(Integer Line) const override;
    AnsiString LineText(Integer Line) const override;
    Integer TextLength() const override { return TTextEditModel::TextLength(); }
    void ReplaceLineText(Integer Pos, Integer Count, const WideString& Text) override;

    // Word wrapping needs WordWrap (the default) and a width with its measure; otherwise a row is a line.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool Value);
    void SetWrapWidth(Integer Width, TTextWidthFunc Measure);
    Integer RowCount() const { return rows_.RowCount(); }
    Integer RowStart(Integer Row) const;
    Integer RowLength(Integer Row) const;
    // The row that shows position Pos; where a wrapped row ends, the next one.
    Integer RowAt(Integer Pos) const;
    // Where End puts the caret on the row: on a wrapped row, before the blank it was cut after.
    Integer RowEnd(Integer Row) const;

    // The caret's row and column (the class library's CaretPos); setting it clamps to the text.
    TTextPosition CaretPos() const;
    void SetCaretPos(TTextPosition Value);
    // Rows moved by Page Up and Page Down (the control sets what it shows); at least 1.
    Integer PageRows() const { return pageRows_; }
    void SetPageRows(Integer Value) { pageRows_ = std::max(Value, 1); }

    // Up and down keep the column the caret had before the first of them.
    void MoveCaret(TCaretMove Move, bool Extend) override;

protected:
    bool MultiLine() const override { return true; }
    WideString TypedText(char32_t Ch) const override;
    bool TakesControl(WideChar Ch) const override { return Ch == u'\n' || Ch == u'\t'; }
    Integer MoveTarget(TCaretMove Move, Integer From) const override;
    void TextReplaced(Integer Pos, Integer Removed, Integer Inserted) override;

private:
    std::vector<Integer> FindBreaks(Integer Line) const;
    Integer VerticalTarget(TCaretMove Move) const;

    std::vector<Integer, THugePageAllocator<Integer>> lineStarts_{0};
    TTextLines lines_{*this};
    bool wordWrap_ = true;
    Integer wrapWidth_ = 0;
    TTextWidthFunc measure_;
    TLineRows rows_{[this](Integer Line) { return FindBreaks(Line); },
                    [this](Integer Line) { return LineLength(Line); }};
    Integer pageRows_ = 10;
    Integer goalColumn_ = 0;
    Integer goalCaret_ = -1;  // where the last vertical move left the caret
};
