/*
 * Keeps an index of line starts in step with the edit model's text and answers for lines, wrapped
 * rows and the caret from it. Text changes arrive in TextReplaced, which repairs lineStarts_ and
 * then tells rows_ which lines were replaced; rows_ calls back into FindBreaks and LineLength. The
 * row methods get a line and offsets inside it from rows_ and add the line's start. The first
 * entry of lineStarts_ is 0 and stays, so even empty text has one line.
 */
#include "platform/ui/models/MemoModel.h"

#include "platform/rtl/Strings.h"
#include "platform/ui/models/TextCoding.h"
#include "platform/ui/models/WordWrap.h"

namespace {

bool IsVertical(TCaretMove Move)
{
    return Move == cmLineUp || Move == cmLineDown || Move == cmPageUp || Move == cmPageDown;
}

}  // namespace

Integer TMemoModel::LineLength(Integer Line) const
{
    const Integer end = Line + 1 < PhysicalLineCount() ? lineStarts_[Line + 1] - 1 : TextLength();
    return end - lineStarts_[Line];
}

AnsiString TMemoModel::LineText(Integer Line) const
{
    return EncodeText(TextView(LineStart(Line), LineLength(Line)));
}

void TMemoModel::ReplaceLineText(Integer Pos, Integer Count, const WideString& Text)
{
    ReplaceFromCode(Pos, Count, Text);
}

WideString TMemoModel::TypedText(char32_t Ch) const
{
    if (Ch == U'\r') return u"\n";
    if (Ch == U'\t') return u"\t";
    return TTextEditModel::TypedText(Ch);
}

void TMemoModel::TextReplaced(Integer Pos, Integer Removed, Integer Inserted)
{
    // A line starts behind each '\n': starts behind removed breaks go, later ones shift, new breaks add theirs.
    // Text goes on at the end most often: no need to search the starts then.
    const auto first = Pos >= lineStarts_.back() ? lineStarts_.end()
                                                 : std::upper_bound(lineStarts_.begin(), lineStarts_.end(), Pos);
    // A break removed at position p had its start at p + 1, so the starts to drop lie above Pos
    // and up to Pos + Removed inclusive.
    const auto last = std::upper_bound(first, lineStarts_.end(), Pos + Removed);
    const auto line = static_cast<Integer>(first - lineStarts_.begin()) - 1;
    const auto removed = static_cast<Integer>(last - first);
    const auto at = lineStarts_.erase(first, last);
    for (auto it = at; it != lineStarts_.end(); ++it) *it += Inserted - Removed;
    Integer added = 0;
    ForEachChar(Pos, Inserted, [&](Integer, WideChar Ch) { added += Ch == u'\n'; });
    // Makes room for all new starts in one insertion, which the second pass fills; the first pass
    // only counted them.
    auto start = lineStarts_.insert(at, added, 0);
    ForEachChar(Pos, Inserted, [&](Integer At, WideChar Ch) {
        if (Ch == u'\n') *start++ = At + 1;
    });
    // Comes last, when lineStarts_ is right again. The counts include the edited line itself, so
    // an edit without breaks reports 1 for 1.
    rows_.LinesReplaced(line, removed + 1, added + 1);
}

void TMemoModel::SetWordWrap(bool Value)
{
    wordWrap_ = Value;
    rows_.Rewrap();
}

void TMemoModel::SetWrapWidth(Integer Width, TTextWidthFunc Measure)
{
    wrapWidth_ = Width;
    measure_ = std::move(Measure);
    rows_.Rewrap();
}

std::vector<Integer> TMemoModel::FindBreaks(Integer Line) const
{
    // No breaks means the whole line is one row.
    if (!wordWrap_ || !measure_ || wrapWidth_ <= 0) return {};
    const WideString text = TextRange(LineStart(Line), LineLength(Line));
    const std::u16string_view line(text);
    return WrapBreaks(line, wrapWidth_, [&](Integer From, Integer To) { return measure_(line.substr(From, To - From)); });
}

Integer TMemoModel::RowStart(Integer Row) const
{
    const TLineRows::TPlace row = rows_.Locate(Row);
    return LineStart(row.Line) + row.From;
}

Integer TMemoModel::RowLength(Integer Row) const
{
    const TLineRows::TPlace row = rows_.Locate(Row);
    return row.To - row.From;
}

Integer TMemoModel::RowAt(Integer Pos) const
{
    Pos = std::clamp(Pos, 0, TextLength());
    const auto line =
        static_cast<Integer>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), Pos) - lineStarts_.begin()) - 1;
    return rows_.RowOf(line, Pos - LineStart(line));
}

Integer TMemoModel::RowEnd(Integer Row) const
{
    const TLineRows::TPlace row = rows_.Locate(Row);
    return LineStart(row.Line) +
           RowCaretEnd(TextRange(LineStart(row.Line), LineLength(row.Line)), row.From, row.To - row.From, row.Wrapped);
}

TTextPosition TMemoModel::CaretPos() const
{
    const Integer row = RowAt(Caret());
    return {row, Caret() - RowStart(row)};
}

void TMemoModel::SetCaretPos(TTextPosition Value)
{
    const Integer row = std::clamp(Value.Line, 0, RowCount() - 1);
    SetSelStart(std::min(RowStart(row) + std::max(Value.Column, 0), RowEnd(row)));
}

Integer TMemoModel::MoveTarget(TCaretMove Move, Integer From) const
{
    switch (Move) {
        case cmLineStart:
            return RowStart(RowAt(From));
        case cmLineEnd:
            return RowEnd(RowAt(From));
        default:
            return TTextEditModel::MoveTarget(Move, From);
    }
}

Integer TMemoModel::VerticalTarget(TCaretMove Move) const
{
    const Integer step = Move == cmLineUp || Move == cmLineDown ? 1 : pageRows_;
    const Integer direction = Move == cmLineUp || Move == cmPageUp ? -1 : 1;
    const Integer row = std::clamp(RowAt(Caret()) + direction * step, 0, RowCount() - 1);
    const Integer target = std::min(RowStart(row) + goalColumn_, RowEnd(row));
    // If a step left and one right do not lead back to target, the caret takes the position
    // CharLeft gives instead.
    return CharRight(CharLeft(target)) == target ? target : CharLeft(target);
}

void TMemoModel::MoveCaret(TCaretMove Move, bool Extend)
{
    if (!IsVertical(Move)) {
        TTextEditModel::MoveCaret(Move, Extend);
        return;
    }
    // Any other caret movement makes the two differ, and the column is taken anew. From column 12
    // through a row of 5 characters the caret stands at 5, but goalColumn_ stays 12 for the next
    // long row.
    if (Caret() != goalCaret_) goalColumn_ = Caret() - RowStart(RowAt(Caret()));
    const Integer target = VerticalTarget(Move);
    SetSelection(Extend ? Anchor() : target, target);
    goalCaret_ = target;
}
