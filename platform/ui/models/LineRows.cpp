/*
 * Maps between a text's lines and the rows they show as, using two caches filled on demand: each
 * line's breaks, fresh while their stamp equals stamp_, and running row totals, which hold for the
 * first counted_ lines. Queries extend both only as far as they need, so even const methods write
 * here. Edits and rewraps compute nothing; they lower counted_ or leave breaks stale for the next
 * query.
 */
#include "platform/ui/models/LineRows.h"

#include <algorithm>

TLineRows::TLineRows(TBreaksFunc FindBreaks, TLengthFunc LineLength)
    : findBreaks_(std::move(FindBreaks)), lineLength_(std::move(LineLength)), lines_(1)
{
}

void TLineRows::LinesReplaced(Integer First, Integer Removed, Integer Inserted)
{
    const auto first = lines_.begin() + First;
    if (First + Removed == static_cast<Integer>(lines_.size())) {
        // Cutting to First before growing drops the replaced entries; a single resize would keep
        // their old breaks.
        lines_.resize(First);
        lines_.resize(static_cast<size_t>(First) + Inserted);
    } else {
        std::vector<TLine> added(static_cast<size_t>(Inserted));
        lines_.insert(lines_.erase(first, first + Removed), std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
    }
    // Lines after the change keep their breaks, but their totals include the changed lines and
    // must be counted again.
    counted_ = std::min(counted_, First);
}

void TLineRows::Rewrap()
{
    ++stamp_;
    counted_ = 0;
}

const std::vector<Integer>& TLineRows::Breaks(Integer Line) const
{
    static const std::vector<Integer> none;
    TLine& line = lines_[Line];
    if (line.Stamp != stamp_) {
        std::vector<Integer> breaks = findBreaks_(Line);
        line.Breaks = breaks.empty() ? nullptr : std::make_unique<std::vector<Integer>>(std::move(breaks));
        line.Stamp = stamp_;
    }
    return line.Breaks ? *line.Breaks : none;
}

void TLineRows::Count(Integer ThroughLine) const
{
    rowsThrough_.resize(lines_.size());
    // Lines of 1, 3 and 1 rows give the totals 1, 4 and 5.
    for (; counted_ <= ThroughLine; ++counted_)
        rowsThrough_[counted_] = RowsBefore(counted_) + 1 + static_cast<Integer>(Breaks(counted_).size());
}

// The rows of the lines before Line; those must be counted.
Integer TLineRows::RowsBefore(Integer Line) const
{
    return Line > 0 ? rowsThrough_[Line - 1] : 0;
}

Integer TLineRows::RowCount() const
{
    Count(static_cast<Integer>(lines_.size()) - 1);
    return rowsThrough_.back();
}

// Counts lines only until the one that holds Row.
TLineRows::TPlace TLineRows::Locate(Integer Row) const
{
    // Row must be below RowCount(), or the search ends past the last line.
    const auto last = static_cast<Integer>(lines_.size()) - 1;
    while (counted_ <= last && RowsBefore(counted_) <= Row) Count(counted_);
    const auto counted = rowsThrough_.begin() + counted_;
    const auto line = static_cast<Integer>(std::upper_bound(rowsThrough_.begin(), counted, Row) - rowsThrough_.begin());
    const std::vector<Integer>& breaks = Breaks(line);
    const auto index = static_cast<size_t>(Row - RowsBefore(line));
    const bool wrapped = index < breaks.size();
    // With breaks 10 and 20 and length 25, index 1 gives 10 to 20, wrapped; index 2 gives 20 to
    // 25, not wrapped.
    return {line, index == 0 ? 0 : breaks[index - 1], wrapped ? breaks[index] : lineLength_(line), wrapped};
}

Integer TLineRows::RowOf(Integer Line, Integer Offset) const
{
    Count(Line - 1);
    const std::vector<Integer>& breaks = Breaks(Line);
    // With breaks 10 and 20, offset 9 is in the line's row 0 and offset 10 in row 1.
    return RowsBefore(Line) +
           static_cast<Integer>(std::upper_bound(breaks.begin(), breaks.end(), Offset) - breaks.begin());
}
