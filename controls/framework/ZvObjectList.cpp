/*
 * Stores object pointers in a vector whose size is the capacity, while count_ marks how many slots
 * are in use; the slots beyond it are kept null. Items leave through ReleaseItem, which asks the
 * handler, and mostly through DropItem, which then also frees them if the list owns them. Removals
 * close the gap and may halve the capacity.
 */
#include "controls/framework/ZvObjectList.h"

#include <algorithm>

namespace {

constexpr Integer kMaxListSize = 0x7FFFFFF;

[[noreturn]] void ListError(Integer Index)
{
    throw EZvListError("List index (%d) out of bounds ", {Index});
}

}  // namespace

TZvObjectList::~TZvObjectList()
{
    Clear();
}

void TZvObjectList::CheckIndex(Integer Index) const
{
    if (Index < 0 || Index >= count_) ListError(Index);
}

void TZvObjectList::Grow()
{
    // The step is capped at 1280: repeated adding takes the capacity from 0 to 1, 4, 13 and 40,
    // and from 640 items on it grows by 1280 each time.
    SetCapacity(Capacity() + std::min(2 * count_ + 1, 1280));
}

Integer TZvObjectList::Add(TObject* Obj)
{
    if (count_ == Capacity()) Grow();
    items_[count_] = Obj;
    return count_++;
}

TObject* TZvObjectList::Get(Integer Index) const
{
    CheckIndex(Index);
    return items_[Index];
}

void TZvObjectList::ReleaseItem(TObject* Obj, Integer Index)
{
    if (!OnItemRelease || !Obj) return;
    TObject* held = Obj;
    try {
        OnItemRelease(this, held);
    } catch (const Exception&) {
    }
    if (!held && Index < count_ && Index < Capacity()) items_[Index] = nullptr;
}

void TZvObjectList::DropItem(Integer Index)
{
    if (!items_[Index]) return;
    ReleaseItem(items_[Index], Index);
    // A slot still set means that no handler took the object. Without AutoClearObjects the old
    // pointer stays in the slot, and the caller overwrites or erases it.
    if (AutoClearObjects && items_[Index]) {
        delete items_[Index];
        items_[Index] = nullptr;
    }
}

void TZvObjectList::Put(Integer Index, TObject* Obj)
{
    CheckIndex(Index);
    if (items_[Index] == Obj) return;  // putting an item in its own place must not free it
    DropItem(Index);
    items_[Index] = Obj;
}

Integer TZvObjectList::IndexOf(TObject* Obj) const
{
    // Only the used slots are searched; otherwise looking for null could find a spare one.
    auto it = std::find(items_.begin(), items_.begin() + count_, Obj);
    return it == items_.begin() + count_ ? -1 : static_cast<Integer>(it - items_.begin());
}

void TZvObjectList::Shrink()
{
    if (count_ < Capacity() / 2) SetCapacity(Capacity() / 2);
}

Integer TZvObjectList::Remove(TObject* Obj)
{
    const Integer index = IndexOf(Obj);
    if (index < 0) return index;
    ReleaseItem(items_[index], index);
    items_.erase(items_.begin() + index);
    items_.push_back(nullptr);
    --count_;
    Shrink();
    return index;
}

void TZvObjectList::Delete(Integer Index)
{
    DeleteRange(Index, Index);
}

void TZvObjectList::DeleteRange(Integer First, Integer Last)
{
    CheckIndex(First);
    CheckIndex(Last);
    if (Last < First) ListError(Last);
    for (Integer i = Last; i >= First; --i) DropItem(i);
    // With 5 items, deleting 1 to 3 erases three slots and appends three null ones, so the
    // capacity holds until Shrink and the count becomes 2.
    items_.erase(items_.begin() + First, items_.begin() + Last + 1);
    items_.resize(items_.size() + static_cast<size_t>(Last - First + 1), nullptr);
    count_ -= Last - First + 1;
    Shrink();
}

void TZvObjectList::Clear()
{
    // The handler hears of all items before the first is freed, so the objects the list owns are
    // not deleted between its calls.
    for (Integer i = count_ - 1; i >= 0; --i)
        if (items_[i]) ReleaseItem(items_[i], i);
    if (AutoClearObjects) {
        for (Integer i = count_ - 1; i >= 0; --i) {
            TObject* obj = items_[i];
            items_[i] = nullptr;
            delete obj;
        }
    }
    count_ = 0;
    items_.clear();
    items_.shrink_to_fit();
}

void TZvObjectList::SetCapacity(Integer Value)
{
    if (Value < count_ || Value > kMaxListSize) ListError(Value);
    items_.resize(static_cast<size_t>(Value), nullptr);
}

void TZvObjectList::SetCount(Integer Value)
{
    if (Value < 0 || Value > kMaxListSize) ListError(Value);
    if (Value > Capacity()) SetCapacity(Value);
    // Shrinking drops items from the end; growing skips this loop and exposes slots that are
    // already null.
    for (Integer i = count_ - 1; i >= Value; --i) {
        DropItem(i);
        items_[i] = nullptr;
    }
    count_ = Value;
}

void TZvObjectList::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TZvObjectList*>(Source);
    if (!source) return TPersistent::Assign(Source);
    Clear();
    SetCapacity(source->Capacity());
    // AutoClearObjects and OnItemRelease are not taken over. Both lists now hold the same objects,
    // so at most one of them may own them.
    std::copy(source->items_.begin(), source->items_.begin() + source->count_, items_.begin());
    count_ = source->count_;
}
