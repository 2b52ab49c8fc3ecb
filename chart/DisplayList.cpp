/*
 * Stores drawing items split in two and joins them again on reading. Add puts the common fields
 * into the newest block and, if needed, the others into a separate record that the entry names by
 * index. The index operator finds the block, then fills an item from both parts.
 */
#include "chart/DisplayList.h"

#include <algorithm>
#include <cstring>

void SetItemText(TDisplayItem& Item, const AnsiString& Text)
{
    Item.Text.fill(0);
    // The zero fill before this ends the text and blanks its tail, so equal texts also compare
    // equal in TExtra.
    std::memcpy(Item.Text.data(), Text.data(), std::min<size_t>(Text.size(), Item.Text.size() - 1));
}

void TDisplayList::SetAllocSize(Integer Value)
{
    if (Value >= 1 && Value <= 1000000) allocSize_ = Value;
}

TDisplayList::TExtra TDisplayList::ExtraOf(const TDisplayItem& Item)
{
    return {Item.X2,         Item.Y2,   Item.FrameColor1, Item.FrameColor2, Item.NoFill,
            Item.FrameStyle, Item.Text, Item.Size,        Item.Depth,       Item.Align};
}

TDisplayItem TDisplayList::operator[](Integer Index) const
{
    // With blocks starting at 0, 1000 and 2000, index 1500 gives block 1, entry 500. Index must
    // lie in 0..Count() - 1.
    const size_t block = std::upper_bound(starts_.begin(), starts_.end(), Index) - starts_.begin() - 1;
    const TEntry& entry = blocks_[block][Index - starts_[block]];
    TDisplayItem item;
    item.X = entry.X;
    item.Y = entry.Y;
    item.Color = entry.Color;
    item.FillColor = entry.FillColor;
    item.LineWidth = entry.LineWidth;
    item.Layer = entry.Layer;
    item.PenStyle = entry.PenStyle;
    item.ItemClass = entry.ItemClass;
    item.Kind = entry.Kind;
    if (entry.Extra < 0) return item;
    const TExtra& extra = extras_[entry.Extra];
    item.X2 = extra.X2;
    item.Y2 = extra.Y2;
    item.FrameColor1 = extra.FrameColor1;
    item.FrameColor2 = extra.FrameColor2;
    item.NoFill = extra.NoFill;
    item.FrameStyle = extra.FrameStyle;
    item.Text = extra.Text;
    item.Size = extra.Size;
    item.Depth = extra.Depth;
    item.Align = extra.Align;
    return item;
}

void TDisplayList::Add(const TDisplayItem& Item)
{
    static const TExtra plain = ExtraOf(TDisplayItem());
    if (count_ == capacity_) {
        // An AllocSize of 1000 gives blocks of 1000, 1000, 2000 and 4000. Reserving the full size
        // keeps push_back from moving entries.
        const Integer size = std::max(allocSize_, capacity_);
        blocks_.emplace_back().reserve(size);
        starts_.push_back(capacity_);
        capacity_ += size;
    }
    Integer extra = -1;
    if (const TExtra own = ExtraOf(Item); !(own == plain)) {
        extra = static_cast<Integer>(extras_.size());
        extras_.push_back(own);
    }
    blocks_.back().push_back({Item.X, Item.Y, Item.Color, Item.FillColor, Item.LineWidth, Item.Layer, extra,
                              Item.PenStyle, Item.ItemClass, Item.Kind});
    ++count_;
}

void TDisplayList::Clear()
{
    blocks_.clear();
    starts_.clear();
    extras_.clear();
    count_ = 0;
    capacity_ = 0;
    ++generation_;
}
