#pragma once
// The rows of a text's lines as shown, for the memo and the rich edit: with word wrapping a line is cut into
// several rows. A line's breaks are found when first asked for and kept until the line changes or every line is
// wrapped anew; the rows before each line are counted only as far as asked. So a change near the end of a long
// text, such as an appended line, costs the changed lines alone.

#include "platform/rtl/HugePageAllocator.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <memory>
#include <vector>

class TLineRows {
public:
    // The offsets in the line at which its second and later rows start; none when it is one row.
    using TBreaksFunc = std::function<std::vector<Integer>(Integer Line)>;
    using TLengthFunc = std::function<Integer(Integer Line)>;

    // A row: characters From .. To - 1 of its line; Wrapped when a break, not the line's end, follows.
    struct TPlace {
        Integer Line;
        Integer From;
        Integer To;
        bool Wrapped;
    };

    // Starts with one line.
    TLineRows(TBreaksFunc FindBreaks, TLengthFunc LineLength);

    // Lines First .. First + Removed - 1 became Inserted lines.
    void LinesReplaced(Integer First, Integer Removed, Integer Inserted);
    // Every line's rows go stale, as when the width or the wrapping changed.
    void Rewrap();

    Integer RowCount() const;
    TPlace Locate(Integer Row) const;
    // The row that shows offset Offset of Line; where a wrapped row ends, the next one.
    Integer RowOf(Integer Line, Integer Offset) const;

private:
    // Most lines are one row: only those with breaks hold a list of them.
    struct TLine {
        std::unique_ptr<std::vector<Integer>> Breaks;
        Integer Stamp = -1;  // the stamp_ Breaks were found under
    };
    const std::vector<Integer>& Breaks(Integer Line) const;
    void Count(Integer ThroughLine) const;
    Integer RowsBefore(Integer Line) const;

    TBreaksFunc findBreaks_;
    TLengthFunc lineLength_;
    mutable std::vector<TLine, THugePageAllocator<TLine>> lines_;
    Integer stamp_ = 0;
    mutable std::vector<Integer, THugePageAllocator<Integer>> rowsThrough_;  // rows of the lines up to and including each
    mutable Integer counted_ = 0;               // lines whose rowsThrough_ entry holds
};
