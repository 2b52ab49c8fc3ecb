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

const TDisplayItem& TDisplayList::operator[](Integer Index) const
{
    const size_t block = std::upper_bound(starts_.begin(), starts_.end(), Index) - starts_.begin() - 1;
    return blocks_[block][Index - starts_[block]];
}

void TDisplayList::Add(const TDisplayItem& Item)
{
    if (count_ == capacity_) {
        const Integer size = std::max(allocSize_, capacity_);
        blocks_.emplace_back().reserve(size);
        starts_.push_back(capacity_);
        capacity_ += size;
    }
    blocks_.back().push_back(Item);
    ++count_;
}

void TDisplayList::Clear()
{
    blocks_.clear();
    starts_.clear();
    count_ = 0;
    capacity_ = 0;
    ++generation_;
}
