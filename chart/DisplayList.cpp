#include "chart/DisplayList.h"

#include <algorithm>
#include <cstring>

void SetItemText(TDisplayItem& Item, const AnsiString& Text)
{
    Item.Text.fill(0);
    std::memcpy(Item.Text.data(), Text.data(), std::min<size_t>(Text.size(), Item.Text.size() - 1));
}

void TDisplayList::SetAllocSize(Integer Value)
{
    if (Value >= 1 && Value <= 1000000) allocSize_ = Value;
}

void TDisplayList::Add(const TDisplayItem& Item)
{
    if (items_.size() == items_.capacity())
        items_.reserve(items_.capacity() + std::max<size_t>(allocSize_, items_.capacity() / 2));
    items_.push_back(Item);
}

void TDisplayList::Clear()
{
    items_.clear();
    items_.shrink_to_fit();
    ++generation_;
}
