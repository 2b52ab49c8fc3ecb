#include "platform/ui/models/MemoModel.h"

#include "platform/rtl/Strings.h"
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
    return UTF8Encode(WideText().substr(LineStart(Line), LineLength(Line)));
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

WideString TMemoModel::AcceptedText(const WideString& Value) const
{
    return NormalizeLineBreaks(Value);
}

void TMemoModel::TextReplaced(Integer Pos, Integer Removed, Integer Inserted)
{
    // A line starts behind each '\n': starts behind removed breaks go, later ones shift, new breaks add theirs.
    const auto first = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), Pos);
    const auto last = std::upper_bound(first, lineStarts_.end(), Pos + Removed);
    const auto at = lineStarts_.erase(first, last);
    for (auto it = at; it != lineStarts_.end(); ++it) *it += Inserted - Removed;
    std::vector<Integer> added;
    for (Integer i = Pos; i < Pos + Inserted; ++i) {
        if (WideText()[i] == u'\n') added.push_back(i + 1);
    }
    lineStarts_.insert(at, added.begin(), added.end());
    rowsValid_ = false;
}

void TMemoModel::SetWordWrap(bool Value)
{
    wordWrap_ = Value;
    rowsValid_ = false;
}

void TMemoModel::SetWrapWidth(Integer Width, TTextWidthFunc Measure)
{
    wrapWidth_ = Width;
    measure_ = std::move(Measure);
    rowsValid_ = false;
}

const std::vector<TMemoModel::TRow>& TMemoModel::Rows() const
{
    if (rowsValid_) return rows_;
    rows_.clear();
    const bool wrapping = wordWrap_ && measure_ && wrapWidth_ > 0;
    for (Integer line = 0; line < PhysicalLineCount(); ++line) {
        const Integer start = lineStarts_[line];
        if (wrapping) {
            WrapLine(start, start + LineLength(line));
        } else {
            rows_.push_back({start, LineLength(line), false});
        }
    }
    rowsValid_ = true;
    return rows_;
}

void TMemoModel::WrapLine(Integer Start, Integer End) const
{
    const std::u16string_view text(WideText());
    const std::vector<Integer> breaks =
        WrapBreaks(text.substr(Start, End - Start), wrapWidth_,
                   [&](Integer From, Integer To) { return measure_(text.substr(Start + From, To - From)); });
    Integer rowStart = Start;
    for (Integer cut : breaks) {
        rows_.push_back({rowStart, Start + cut - rowStart, true});
        rowStart = Start + cut;
    }
    rows_.push_back({rowStart, End - rowStart, false});
}

Integer TMemoModel::RowAt(Integer Pos) const
{
    const std::vector<TRow>& rows = Rows();
    const auto it =
        std::upper_bound(rows.begin(), rows.end(), Pos, [](Integer p, const TRow& row) { return p < row.Start; });
    return static_cast<Integer>(it - rows.begin()) - 1;
}

Integer TMemoModel::RowEnd(Integer Row) const
{
    const TRow& row = Rows()[Row];
    return RowCaretEnd(WideText(), row.Start, row.Length, row.Wrapped);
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
    return CharRight(CharLeft(target)) == target ? target : CharLeft(target);
}

void TMemoModel::MoveCaret(TCaretMove Move, bool Extend)
{
    if (!IsVertical(Move)) {
        TTextEditModel::MoveCaret(Move, Extend);
        return;
    }
    if (Caret() != goalCaret_) goalColumn_ = Caret() - RowStart(RowAt(Caret()));
    const Integer target = VerticalTarget(Move);
    SetSelection(Extend ? Anchor() : target, target);
    goalCaret_ = target;
}
