/*
 * Computes tab rectangles for a strip on any of the four sides. PlaceTabs feeds visible tabs to a
 * TPlacer, which keeps the position in the current row, wraps or stops at the limit, and widens
 * finished rows unless RaggedRight is set. Lengths run along the strip and rows are stacked across
 * it, so the same arithmetic serves horizontal and vertical strips.
 */
#include "controls/framework/ZvTabLayout.h"

#include <algorithm>

namespace {

bool Horizontal(TTabPosition Position)
{
    return Position == tpTop || Position == tpBottom;
}

// Where row Row starts across the strip.
Integer RowStart(const TZvTabStrip& Strip, Integer Row)
{
    const Integer t = Strip.Thickness;
    switch (Strip.Position) {
        case tpTop:
            // Row 0 touches the strip's bottom edge and later rows lie above it: Bottom 60 and
            // thickness 20 give 40, then 20.
            return Strip.Rect.Bottom - t - Row * t;
        case tpBottom:
            return Strip.Rect.Top + Row * (t + 1);
        case tpLeft:
            return Strip.Rect.Right - t - Row * (t + 1);
        default:
            return Strip.Rect.Left + Row * (t + 1);
    }
}

TRect TabRect(const TZvTabStrip& Strip, Integer Row, Integer From, Integer To)
{
    const Integer across = RowStart(Strip, Row);
    if (Horizontal(Strip.Position)) return {From, across, To, across + Strip.Thickness};
    return {across, From, across + Strip.Thickness, To};
}

class TPlacer {
public:
    TPlacer(const TZvTabStrip& Strip, TZvTabPlacement& Result) : strip_(Strip), result_(Result), pos_(Strip.Start) {}

    // False when a single-line strip is full; a first tab too long for the row is clipped instead.
    bool Place(Integer Index, Integer Length)
    {
        // From Start 2 to Limit 100, tabs of 60 and 50 do not share a row: the second would end at
        // 112. The rowCount_ test lets a row's first tab in at any length, which also prevents
        // endless empty rows.
        if (pos_ + Length > strip_.Limit && rowCount_ > 0) {
            if (!strip_.MultiLine) return false;
            NewRow();
        }
        const Integer end = std::min(pos_ + Length, strip_.Limit);
        result_.Tabs.push_back({Index, row_, TabRect(strip_, row_, pos_, end)});
        ++rowCount_;
        pos_ += Length + strip_.Spacing;
        return true;
    }
    void NewRow()
    {
        if (rowCount_ == 0) return;
        // Must run before the reset below, since it works from pos_ and rowCount_ of the row being
        // closed.
        if (!strip_.RaggedRight) Stretch();
        ++row_;
        rowCount_ = 0;
        pos_ = strip_.Start;
    }
    void Finish()
    {
        result_.Rows = rowCount_ > 0 ? row_ + 1 : row_;
        // The last row was not closed by NewRow and is stretched here; a lone row keeps its
        // natural lengths.
        if (result_.Rows > 1 && !strip_.RaggedRight && rowCount_ > 0) Stretch();
    }

private:
    // The row's tabs share what is left up to the limit.
    void Stretch()
    {
        const Integer reached = pos_ - strip_.Spacing;
        // The trailing spacing is not part of the row. Two tabs of 40 from 2 to 82 with limit 100
        // get 9 each: they become 2 to 51 and 51 to 98, the last end being held 2 below the limit.
        const Integer extra = (strip_.Limit - reached) / rowCount_;
        // A clipped tab has moved pos_ past the limit, which makes this negative.
        if (extra <= 0) return;
        const bool horizontal = Horizontal(strip_.Position);
        const size_t first = result_.Tabs.size() - rowCount_;
        for (size_t n = 0; n < static_cast<size_t>(rowCount_); ++n) {
            TRect& r = result_.Tabs[first + n].Rect;
            Integer& from = horizontal ? r.Left : r.Top;
            Integer& to = horizontal ? r.Right : r.Bottom;
            from += static_cast<Integer>(n) * extra;
            to = std::min(to + static_cast<Integer>(n + 1) * extra, strip_.Limit - 2);
        }
    }

    const TZvTabStrip& strip_;
    TZvTabPlacement& result_;
    Integer pos_;
    Integer row_ = 0;
    Integer rowCount_ = 0;
};

}  // namespace

TZvTabPlacement PlaceTabs(const TZvTabStrip& Strip, const std::vector<TZvTabEntry>& Tabs, Integer FirstShown)
{
    TZvTabPlacement result;
    const Integer count = static_cast<Integer>(Tabs.size());
    if (count == 0) return result;
    TPlacer placer(Strip, result);
    const Integer first = std::clamp(FirstShown, 0, count - 1);
    for (Integer i = first; i < count; ++i) {
        if (Tabs[i].Visible && !placer.Place(i, Tabs[i].Length)) break;
    }
    // Tabs before the first shown follow on rows of their own: with five tabs and FirstShown 3 the
    // order is 3, 4, then 0, 1, 2.
    if (Strip.MultiLine && first > 0) {
        placer.NewRow();
        for (Integer i = 0; i < first; ++i) {
            if (Tabs[i].Visible) placer.Place(i, Tabs[i].Length);
        }
    }
    placer.Finish();
    return result;
}

Integer TotalTabLength(const std::vector<TZvTabEntry>& Tabs, Integer Spacing)
{
    Integer total = 0;
    bool any = false;
    for (const TZvTabEntry& tab : Tabs) {
        if (!tab.Visible) continue;
        total += tab.Length + (any ? Spacing : 0);
        any = true;
    }
    return total;
}

Integer ScrollTabIntoView(const std::vector<TZvTabEntry>& Tabs, Integer Spacing, Integer Available, Integer Index)
{
    if (TotalTabLength(Tabs, Spacing) < Available || Index < 0) return 0;
    Integer groupStart = -1;
    Integer pos = 0;
    for (Integer i = 0; i < static_cast<Integer>(Tabs.size()); ++i) {
        if (!Tabs[i].Visible) continue;
        // Starts a new group where a tab no longer fits. With 100 available, no spacing and
        // lengths 60, 30 and 50, tab 2 would reach 140, so it begins a group and the result for it
        // is 2.
        if (groupStart < 0 || pos + Tabs[i].Length > Available) {
            groupStart = i;
            pos = 0;
        }
        pos += Tabs[i].Length + Spacing;
        if (i == Index) return groupStart;
    }
    // Reached when Index is hidden or beyond the last tab.
    return 0;
}
