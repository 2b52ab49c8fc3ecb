#pragma once
// Where the items of a menu go. A drop-down stacks its items in columns, a bar sets them side by side in rows;
// an item with a break starts the next column (row); a column that starts with a bar break gets a line in the
// gap before it. The items of a column share its width, those of a row its height. Invisible items take no place.

#include "platform/graphics/Geometry.h"
#include "platform/ui/models/MenuModel.h"

#include <functional>
#include <vector>

enum class TMenuFlow { Columns, Rows };

// Visible and not a separator: the arrow keys and the mouse can select it.
bool IsSelectableItem(const TMenuItem* Item);

class TMenuLayout {
public:
    using TMeasure = std::function<TSize(TMenuItem* Item)>;

    TMenuLayout() = default;
    // Lays out Parent's items from Origin with Gap pixels between columns (rows).
    TMenuLayout(const TMenuItem& Parent, TMenuFlow Flow, const TPoint& Origin, Integer Gap, const TMeasure& Measure);

    // How many items were laid out.
    Integer Count() const { return static_cast<Integer>(rects_.size()); }
    // Empty for an invisible item and for an index out of range.
    TRect ItemRect(Integer Index) const;
    // The visible item under the point, or -1.
    Integer ItemAt(const TPoint& P) const;
    // The bottom-right corner of the place the items take (Origin when there are none).
    TPoint Extent() const { return extent_; }
    // The gaps before the columns that start with a bar break, as long as the longest column.
    const std::vector<TRect>& BarLines() const { return barLines_; }
    // The selectable item nearest to Index's height in the closest column to the left (Step -1) or right
    // (Step 1) that has one; -1 when there is none.
    Integer Beside(Integer Index, Integer Step) const;

private:
    std::vector<TRect> rects_;
    std::vector<bool> selectable_;
    std::vector<Integer> lines_;  // the column (row) of each item, -1 for an invisible one
    Integer lineCount_ = 0;
    TMenuFlow flow_ = TMenuFlow::Columns;
    std::vector<TRect> barLines_;
    TPoint extent_;
};
