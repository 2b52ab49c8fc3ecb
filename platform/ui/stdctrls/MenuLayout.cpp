/*
 * Places the visible items of a menu in lines, which are columns for a popup flow and rows for a
 * bar. The constructor does the work once: it splits the items at their breaks, measures them, and
 * stores rectangles, line numbers and extent for the queries. Along and Across translate between
 * the two flows, so the same arithmetic serves both. The result is a snapshot and does not follow
 * later changes to the items.
 */
#include "platform/ui/stdctrls/MenuLayout.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Down a column, or to the right along a row.
Integer Along(TMenuFlow Flow, Integer X, Integer Y)
{
    return Flow == TMenuFlow::Columns ? Y : X;
}

Integer Across(TMenuFlow Flow, Integer X, Integer Y)
{
    return Flow == TMenuFlow::Columns ? X : Y;
}

struct TSpan {
    Integer Start;
    Integer End;
};

TRect Place(TMenuFlow Flow, TSpan AlongSpan, TSpan AcrossSpan)
{
    return Flow == TMenuFlow::Columns ? Rect(AcrossSpan.Start, AlongSpan.Start, AcrossSpan.End, AlongSpan.End)
                                      : Rect(AlongSpan.Start, AcrossSpan.Start, AlongSpan.End, AcrossSpan.End);
}

// The visible items' indices, one list per column (row).
std::vector<std::vector<Integer>> SplitLines(const TMenuItem& Parent)
{
    std::vector<std::vector<Integer>> lines;
    for (Integer i = 0; i < Parent.Count(); ++i) {
        const TMenuItem* item = Parent.Items(i);
        if (!item->Visible()) continue;
        // The first visible item opens a line whatever its break, so each list has at least one
        // index. A break on the second of three items gives {0} and {1, 2}; a break on a hidden
        // item has no effect.
        if (lines.empty() || item->Break() != mbNone) lines.emplace_back();
        lines.back().push_back(i);
    }
    return lines;
}

}  // namespace

// Disabled items count as selectable; only hidden ones and separator lines do not.
bool IsSelectableItem(const TMenuItem* Item)
{
    return Item->Visible() && !Item->IsLine();
}

// The vectors cover hidden items too, so that they can be indexed by menu position; a hidden item
// keeps line -1 and an empty rectangle.
TMenuLayout::TMenuLayout(const TMenuItem& Parent, TMenuFlow Flow, const TPoint& Origin, Integer Gap,
                         const TMeasure& Measure)
    : rects_(Parent.Count()), selectable_(Parent.Count()), lines_(Parent.Count(), -1), flow_(Flow)
{
    const std::vector<std::vector<Integer>> lines = SplitLines(Parent);
    lineCount_ = static_cast<Integer>(lines.size());
    const Integer start = Along(Flow, Origin.X, Origin.Y);
    Integer across = Across(Flow, Origin.X, Origin.Y), longest = start;
    std::vector<Integer> lineStarts;
    for (Integer k = 0; k < lineCount_; ++k) {
        if (k > 0) across += Gap;
        lineStarts.push_back(across);
        std::vector<TSize> sizes;
        Integer thickness = 0;
        // Measured before placing, because each item gets the thickness of the widest in its line.
        // In a column at 0, sizes 80x20 and 100x20 both become 100 wide, and with a gap of 5 the
        // next column starts at 105.
        for (Integer i : lines[k]) {
            sizes.push_back(Measure(Parent.Items(i)));
            thickness = std::max(thickness, Across(Flow, sizes.back().cx, sizes.back().cy));
        }
        Integer along = start;
        for (size_t n = 0; n < lines[k].size(); ++n) {
            const Integer i = lines[k][n], length = Along(Flow, sizes[n].cx, sizes[n].cy);
            rects_[i] = Place(Flow, {along, along + length}, {across, across + thickness});
            selectable_[i] = IsSelectableItem(Parent.Items(i));
            lines_[i] = k;
            along += length;
        }
        longest = std::max(longest, along);
        across += thickness;
    }
    for (Integer k = 1; k < lineCount_ && Flow == TMenuFlow::Columns; ++k) {
        if (Parent.Items(lines[k].front())->Break() != mbBarBreak) continue;
        // The separator fills the gap before its column, from 100 to 105 in that example, and runs
        // as long as the longest column.
        barLines_.push_back(Place(Flow, {start, longest}, {lineStarts[k] - Gap, lineStarts[k]}));
    }
    // The far corner, with the origin counted in, not a bare size.
    extent_ = Flow == TMenuFlow::Columns ? TPoint{across, longest} : TPoint{longest, across};
}

TRect TMenuLayout::ItemRect(Integer Index) const
{
    return Index >= 0 && Index < Count() ? rects_[Index] : TRect();
}

Integer TMenuLayout::ItemAt(const TPoint& P) const
{
    for (Integer i = 0; i < Count(); ++i) {
        // PtInRect leaves out the right and bottom edges, so a point on a shared border belongs to
        // the later item only. Separator lines are found as well.
        if (lines_[i] >= 0 && PtInRect(rects_[i], P)) return i;
    }
    return -1;
}

Integer TMenuLayout::Beside(Integer Index, Integer Step) const
{
    if (Index < 0 || Index >= Count() || lines_[Index] < 0) return -1;
    // Twice the middle along the flow, to stay in whole pixels.
    const auto middle = [this](Integer i) {
        const TRect& r = rects_[i];
        return Along(flow_, r.Left + r.Right, r.Top + r.Bottom);
    };
    const Integer target = middle(Index);
    // Lines without a selectable item are passed over, and there is no wrapping at the ends. Step
    // must not be 0, or the search could stay on one line for good.
    for (Integer line = lines_[Index] + Step; line >= 0 && line < lineCount_; line += Step) {
        Integer best = -1;
        for (Integer i = 0; i < Count(); ++i) {
            if (lines_[i] != line || !selectable_[i]) continue;
            // The nearest middle wins, and on a tie the lower index stays. An item from 20 to 40
            // has the doubled middle 60; against 0 to 20 (20) and 20 to 50 (70), the second is
            // chosen.
            if (best < 0 || std::abs(middle(i) - target) < std::abs(middle(best) - target)) best = i;
        }
        if (best >= 0) return best;
    }
    return -1;
}
