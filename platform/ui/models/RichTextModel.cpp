/*
 * Stores formatted text as lines, each a list of runs whose attributes are indexes into a shared
 * table. Locate turns a text position into a line and an offset, and editing is built on Erase and
 * Insert, which update lineData_, lineStarts_, length_ and rows_ together. Neither of them calls
 * OnChange or sets the selection; the public operations above them do that once the text is whole.
 * For display, rows_ cuts lines by FindBreaks, which measures the same pieces that RowRuns hands
 * out.
 */
#include "platform/ui/models/RichTextModel.h"

#include "platform/rtl/Strings.h"
#include "platform/ui/models/WordWrap.h"

#include <algorithm>
#include <tuple>

namespace {

using TRuns = std::vector<TTextRun>;

// Makes a run start at Offset and gives its index (the run count when Offset is the end).
size_t SplitRuns(TRuns& Runs, Integer Offset)
{
    // For runs "abc" and "de", offset 3 gives index 1 without a cut, offset 4 cuts "de" into "d"
    // and "e" and gives 2, and offset 5 gives 2, the run count.
    Integer pos = 0;
    for (size_t i = 0; i < Runs.size(); ++i) {
        const auto length = static_cast<Integer>(Runs[i].Text.size());
        if (pos == Offset) return i;
        if (Offset < pos + length) {
            // The tail is copied before the run is shortened, or its characters would be lost.
            TTextRun tail{Runs[i].Text.substr(Offset - pos), Runs[i].Attributes};
            Runs[i].Text.resize(Offset - pos);
            Runs.insert(Runs.begin() + static_cast<ptrdiff_t>(i) + 1, std::move(tail));
            return i + 1;
        }
        pos += length;
    }
    return Runs.size();
}

void AppendRun(TRuns& Runs, WideString Text, Integer Attributes)
{
    // Lines are built through here, which keeps two rules: no run is empty, and neighbours differ
    // in attributes. SplitRuns may break the second one until the runs are joined again.
    if (Text.empty()) return;
    if (!Runs.empty() && Runs.back().Attributes == Attributes) {
        Runs.back().Text += Text;
    } else {
        Runs.push_back({std::move(Text), Attributes});
    }
}

// Joins neighbouring runs of the same attributes.
void MergeRuns(TRuns& Runs)
{
    TRuns merged;
    for (TTextRun& run : Runs) AppendRun(merged, std::move(run.Text), run.Attributes);
    Runs.swap(merged);
}

std::vector<WideString> SplitAtBreaks(const WideString& Text)
{
    // There is one piece more than there are breaks: "a\n" gives "a" and an empty piece, and empty
    // text gives one empty piece.
    std::vector<WideString> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = Text.find(u'\n', start);
        pieces.push_back(Text.substr(start, end == WideString::npos ? WideString::npos : end - start));
        if (end == WideString::npos) return pieces;
        start = end + 1;
    }
}

}  // namespace

bool TRichTextModel::TAttributesLess::operator()(const TTextAttributes& a, const TTextAttributes& b) const
{
    // Values that agree in these four fields count as equal and share one index in Intern.
    return std::tie(a.Color, a.Size, a.Name, a.Style) < std::tie(b.Color, b.Size, b.Name, b.Style);
}

// Empty text is one line without runs, starting at 0, so Locate finds a line from the beginning.
TRichTextModel::TRichTextModel() : lineData_(1), lineStarts_{0}
{
    defAttributes_ = Intern(TTextAttributes());
}

Integer TRichTextModel::Intern(const TTextAttributes& Value)
{
    // Equal attributes get equal indexes, so runs can be compared by number alone. Entries are
    // only added, and an index held by a run stays valid.
    const auto found = attributeIndex_.find(Value);
    if (found != attributeIndex_.end()) return found->second;
    attributes_.push_back(Value);
    const auto index = static_cast<Integer>(attributes_.size()) - 1;
    attributeIndex_.emplace(Value, index);
    return index;
}

void TRichTextModel::Changed()
{
    if (OnChange) OnChange(this);
}

TRichTextModel::TPlace TRichTextModel::Locate(Integer Pos) const
{
    Pos = std::clamp(Pos, 0, length_);
    const auto line =
        static_cast<Integer>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), Pos) - lineStarts_.begin()) - 1;
    return {line, Pos - lineStarts_[line]};
}

void TRichTextModel::ShiftStarts(Integer FromLine, Integer Delta)
{
    for (auto it = lineStarts_.begin() + FromLine; it != lineStarts_.end(); ++it) *it += Delta;
}

void TRichTextModel::Erase(Integer Pos, Integer Count)
{
    // The range must lie inside the text: Locate clamps positions, but length_ and the starts
    // change by the full Count.
    if (Count <= 0) return;
    const TPlace a = Locate(Pos);
    const TPlace b = Locate(Pos + Count);
    const Integer lastLength = lineData_[b.Line].Length;
    TRuns& first = lineData_[a.Line].Runs;
    const size_t from = SplitRuns(first, a.Offset);
    TRuns& last = lineData_[b.Line].Runs;
    // Both ends may be on one line, and then first and last are the same list. The second cut lies
    // behind the first, so from stays valid.
    const size_t to = SplitRuns(last, b.Offset);
    // The runs to keep are moved out before the erasure below, which would take them along when
    // both ends share a line.
    TRuns tail(std::make_move_iterator(last.begin() + static_cast<ptrdiff_t>(to)), std::make_move_iterator(last.end()));
    first.erase(first.begin() + static_cast<ptrdiff_t>(from), first.end());
    for (TTextRun& run : tail) AppendRun(first, std::move(run.Text), run.Attributes);
    lineData_[a.Line].Length = a.Offset + lastLength - b.Offset;
    lineData_.erase(lineData_.begin() + a.Line + 1, lineData_.begin() + b.Line + 1);
    lineStarts_.erase(lineStarts_.begin() + a.Line + 1, lineStarts_.begin() + b.Line + 1);
    length_ -= Count;
    // The starts of removed lines are gone by now, so the line after a.Line is the first one
    // behind the erased text.
    ShiftStarts(a.Line + 1, -Count);
    // Reported for a change inside one line too, since its rows may be cut elsewhere now.
    rows_.LinesReplaced(a.Line, b.Line - a.Line + 1, 1);
}

void TRichTextModel::Insert(Integer Pos, const WideString& Text, Integer Attributes)
{
    if (Text.empty()) return;
    const TPlace p = Locate(Pos);
    // Only '\n' divides lines here; SetText and SetSelText normalize breaks before they come to
    // this point.
    std::vector<WideString> pieces = SplitAtBreaks(Text);
    TLine& line = lineData_[p.Line];
    const size_t at = SplitRuns(line.Runs, p.Offset);
    TRuns tail(std::make_move_iterator(line.Runs.begin() + static_cast<ptrdiff_t>(at)),
               std::make_move_iterator(line.Runs.end()));
    line.Runs.resize(at);
    // Must be worked out before line.Length is overwritten in the next step.
    const Integer tailLength = line.Length - p.Offset;
    line.Length = p.Offset + static_cast<Integer>(pieces[0].size());
    AppendRun(line.Runs, std::move(pieces[0]), Attributes);

    std::vector<TLine> added;
    std::vector<Integer> starts;
    // The 1 stands for the break. Inserting "X\nYZ" at 1 into "ab" makes the first line "aX" of
    // length 2, so the new line starts at 0 + 2 + 1 = 3.
    Integer start = lineStarts_[p.Line] + line.Length + 1;
    for (size_t i = 1; i < pieces.size(); ++i) {
        TLine next;
        next.Length = static_cast<Integer>(pieces[i].size());
        AppendRun(next.Runs, std::move(pieces[i]), Attributes);
        starts.push_back(start);
        start += next.Length + 1;
        added.push_back(std::move(next));
    }
    // The text that stood behind Pos goes after the last piece, which is on the same line when no
    // break was inserted. In the example the new line becomes "YZb".
    TLine& end = added.empty() ? line : added.back();
    for (TTextRun& run : tail) AppendRun(end.Runs, std::move(run.Text), run.Attributes);
    end.Length += tailLength;

    const auto addedLines = static_cast<Integer>(added.size());
    // From here on line and end must not be used, as the insertion can move the elements of
    // lineData_.
    lineData_.insert(lineData_.begin() + p.Line + 1, std::make_move_iterator(added.begin()),
                     std::make_move_iterator(added.end()));
    lineStarts_.insert(lineStarts_.begin() + p.Line + 1, starts.begin(), starts.end());
    length_ += static_cast<Integer>(Text.size());
    // The added lines already have their final starts; only the lines behind them shift.
    ShiftStarts(p.Line + addedLines + 1, static_cast<Integer>(Text.size()));
    rows_.LinesReplaced(p.Line, 1, 1 + addedLines);
}

void TRichTextModel::Replace(Integer Pos, Integer Count, const WideString& Text, Integer Attributes)
{
    Erase(Pos, Count);
    Insert(Pos, Text, Attributes);
    // The caret goes behind the new text, and attributes chosen for typing are used up by the
    // edit.
    selStart_ = Pos + static_cast<Integer>(Text.size());
    selLength_ = 0;
    insertAttributes_.reset();
    Changed();
}

// The attributes of the character before Pos, looking back over empty lines; the default ones at the start.
Integer TRichTextModel::InsertionAttributes(Integer Pos) const
{
    const TPlace p = Locate(Pos);
    Integer offset = 0;
    for (const TTextRun& run : lineData_[p.Line].Runs) {
        offset += static_cast<Integer>(run.Text.size());
        // The first run that reaches the offset holds the character before it: with "abc" and
        // "de", offset 3 gives the first run and offset 4 the second. At a line's start no run
        // qualifies and the lines above decide.
        if (offset >= p.Offset && p.Offset > 0) return run.Attributes;
    }
    for (Integer line = p.Line - 1; line >= 0; --line) {
        if (!lineData_[line].Runs.empty()) return lineData_[line].Runs.back().Attributes;
    }
    return defAttributes_;
}

Integer TRichTextModel::CurrentAttributes() const
{
    // Attributes set without a selection come first, until the selection is set or the text is
    // edited.
    if (insertAttributes_) return *insertAttributes_;
    // A selection shows the attributes of its first character: the one before the position behind it.
    return InsertionAttributes(selLength_ > 0 ? selStart_ + 1 : selStart_);
}

WideString TRichTextModel::LineWideText(Integer Line) const
{
    WideString text;
    for (const TTextRun& run : lineData_[Line].Runs) text += run.Text;
    return text;
}

AnsiString TRichTextModel::LineText(Integer Line) const
{
    return UTF8Encode(LineWideText(Line));
}

AnsiString TRichTextModel::Text() const
{
    AnsiString text;
    for (Integer line = 0; line < PhysicalLineCount(); ++line) {
        if (line > 0) text += '\n';
        text += LineText(line);
    }
    return text;
}

void TRichTextModel::SetText(const AnsiString& Value)
{
    // Uses Erase and Insert instead of Replace, so that the caret ends at 0 and there is a single
    // OnChange.
    Erase(0, length_);
    Insert(0, NormalizeLineBreaks(UTF8Decode(Value)), defAttributes_);
    selStart_ = selLength_ = 0;
    insertAttributes_.reset();
    Changed();
}

void TRichTextModel::Clear()
{
    SetText(AnsiString());
}

void TRichTextModel::SetSelStart(Integer Value)
{
    selStart_ = std::clamp(Value, 0, length_);
    // Setting the start drops the selection, so the length has to be set after it, as SelectAll
    // does.
    selLength_ = 0;
    insertAttributes_.reset();
}

void TRichTextModel::SetSelLength(Integer Value)
{
    selLength_ = std::clamp(Value, 0, length_ - selStart_);
    insertAttributes_.reset();
}

void TRichTextModel::SelectAll()
{
    SetSelStart(0);
    SetSelLength(length_);
}

AnsiString TRichTextModel::SelText() const
{
    const AnsiString text = Text();
    // The selection counts UTF-16 units, not bytes, so the text is decoded before it is cut: "é"
    // is one unit but two bytes in UTF-8.
    return UTF8Encode(UTF8Decode(text).substr(selStart_, selLength_));
}

void TRichTextModel::SetSelText(const AnsiString& Value)
{
    // CurrentAttributes is evaluated before Replace erases anything, so without chosen attributes
    // the new text looks like the first character it replaces.
    Replace(selStart_, selLength_, NormalizeLineBreaks(UTF8Decode(Value)), CurrentAttributes());
}

void TRichTextModel::ReplaceLineText(Integer Pos, Integer Count, const WideString& Text)
{
    Replace(Pos, Count, Text, InsertionAttributes(Pos));
}

TTextAttributes TRichTextModel::SelAttributes() const
{
    return attributes_[CurrentAttributes()];
}

void TRichTextModel::SetSelAttributes(const TTextAttributes& Value, unsigned Mask)
{
    // Works on a copy, because Intern can grow attributes_ and move the entry the value came from.
    const auto merged = [&](TTextAttributes a) {
        if (Mask & tamColor) a.Color = Value.Color;
        if (Mask & tamSize) a.Size = Value.Size;
        if (Mask & tamName) a.Name = Value.Name;
        if (Mask & tamStyle) a.Style = Value.Style;
        return a;
    };
    if (selLength_ == 0) {
        // Without a selection no text changes, so the merged attributes just wait for the next
        // SetSelText and OnChange stays quiet.
        insertAttributes_ = Intern(merged(attributes_[CurrentAttributes()]));
        return;
    }
    const TPlace a = Locate(selStart_);
    const TPlace b = Locate(selStart_ + selLength_);
    for (Integer line = a.Line; line <= b.Line; ++line) {
        TRuns& runs = lineData_[line].Runs;
        const Integer from = line == a.Line ? a.Offset : 0;
        const Integer to = line == b.Line ? b.Offset : lineData_[line].Length;
        // Nothing is selected on an empty line, or on the last line when the selection ends at its
        // start.
        if (from >= to) continue;
        // Another font can change the width of the text, so the line has to be wrapped again
        // although its characters stay.
        rows_.LinesReplaced(line, 1, 1);
        const size_t first = SplitRuns(runs, from);
        // The cut at to lies behind the one at from, so first still points to the right run.
        const size_t last = SplitRuns(runs, to);
        for (size_t i = first; i < last; ++i) runs[i].Attributes = Intern(merged(attributes_[runs[i].Attributes]));
        // Runs that were cut or have become alike are joined again.
        MergeRuns(runs);
    }
    Changed();
}

void TRichTextModel::CopyToClipboard(ITextClipboard& Clipboard) const
{
    if (selLength_ > 0) Clipboard.SetText(SelText());
}

// ---- Rows ---------------------------------------------------------------------------------------------

void TRichTextModel::SetWordWrap(bool Value)
{
    if (Value == wordWrap_) return;
    wordWrap_ = Value;
    rows_.Rewrap();
}

void TRichTextModel::SetWrapWidth(Integer Value)
{
    if (Value == wrapWidth_) return;
    wrapWidth_ = Value;
    rows_.Rewrap();
}

void TRichTextModel::SetMeasure(TRunWidthFunc Value)
{
    // Two functions cannot be compared, so unlike the setters above this one rewraps each time.
    measure_ = std::move(Value);
    rows_.Rewrap();
}

std::vector<TRunPiece> TRichTextModel::LinePieces(Integer Line, Integer From, Integer To) const
{
    std::vector<TRunPiece> pieces;
    Integer offset = 0;
    for (const TTextRun& run : lineData_[Line].Runs) {
        if (offset >= To) break;
        const auto length = static_cast<Integer>(run.Text.size());
        // For runs "abc" and "de" with From 2 and To 4, the first gives "c" (2 to 3) and the
        // second "d" (0 to 1). The pieces are views into the runs and hold only until the line is
        // edited.
        const Integer from = std::max(From - offset, 0);
        const Integer to = std::min(To - offset, length);
        if (from < to) pieces.push_back({std::u16string_view(run.Text).substr(from, to - from), run.Attributes});
        offset += length;
    }
    return pieces;
}

std::vector<Integer> TRichTextModel::FindBreaks(Integer Line) const
{
    if (!wordWrap_ || !measure_ || wrapWidth_ <= 0) return {};
    return WrapBreaks(LineWideText(Line), wrapWidth_, [&](Integer From, Integer To) {
        Integer width = 0;
        // A stretch can cross several runs, so each piece is measured with its own attributes and
        // the widths are added.
        for (const TRunPiece& piece : LinePieces(Line, From, To)) width += measure_(piece.Text, piece.Attributes);
        return width;
    });
}

Integer TRichTextModel::RowCount() const
{
    return rows_.RowCount();
}

Integer TRichTextModel::RowStart(Integer Row) const
{
    const TLineRows::TPlace row = rows_.Locate(Row);
    // Rows are cut inside a line, so From counts from the line's start and not from the text's.
    return lineStarts_[row.Line] + row.From;
}

Integer TRichTextModel::RowLength(Integer Row) const
{
    const TLineRows::TPlace row = rows_.Locate(Row);
    return row.To - row.From;
}

Integer TRichTextModel::RowEnd(Integer Row) const
{
    const TLineRows::TPlace row = rows_.Locate(Row);
    return lineStarts_[row.Line] + RowCaretEnd(LineWideText(row.Line), row.From, row.To - row.From, row.Wrapped);
}

std::vector<TRunPiece> TRichTextModel::RowRuns(Integer Row) const
{
    const TLineRows::TPlace row = rows_.Locate(Row);
    return LinePieces(row.Line, row.From, row.To);
}

Integer TRichTextModel::RowAt(Integer Pos) const
{
    // Locate clamps Pos, so a position outside the text gives the row of its nearest end.
    const TPlace place = Locate(Pos);
    return rows_.RowOf(place.Line, place.Offset);
}
