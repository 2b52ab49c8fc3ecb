/*
 * Keeps an ordered vector of pointers and tells the virtual Notify about items that come and go.
 * Insert, Delete, Extract and SetItems change the vector first and call Notify last, and Add,
 * Remove and Clear go through them. TObjectList frees objects from that hook, on lnDeleted while
 * it owns them. Exchange, Move, Sort and Pack stay silent because no non-null item enters or
 * leaves.
 */
#include "platform/rtl/Lists.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/QuickSort.h"

#include <algorithm>

// ---- TList ----

TList::~TList()
{
    Clear();
}

void TList::CheckIndex(Integer Index) const
{
    if (Index < 0 || Index >= Count()) throw EListError(rtlconsts::SListIndexError, {Index});
}

Integer TList::Add(void* Item)
{
    const Integer index = Count();
    Insert(index, Item);
    return index;
}

void TList::Insert(Integer Index, void* Item)
{
    if (Index < 0 || Index > Count()) throw EListError(rtlconsts::SListIndexError, {Index});
    items_.insert(items_.begin() + Index, Item);
    if (Item) Notify(Item, lnAdded);
}

void TList::Delete(Integer Index)
{
    CheckIndex(Index);
    void* item = items_[Index];
    items_.erase(items_.begin() + Index);
    if (item) Notify(item, lnDeleted);
}

Integer TList::Remove(void* Item)
{
    const Integer index = IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
}

void* TList::Extract(void* Item)
{
    const Integer index = IndexOf(Item);
    if (index < 0) return nullptr;
    items_.erase(items_.begin() + index);
    if (Item) Notify(Item, lnExtracted);
    return Item;
}

Integer TList::IndexOf(void* Item) const
{
    const auto found = std::find(items_.begin(), items_.end(), Item);
    return found == items_.end() ? -1 : static_cast<Integer>(found - items_.begin());
}

void TList::Exchange(Integer Index1, Integer Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(items_[Index1], items_[Index2]);
}

void TList::Move(Integer CurIndex, Integer NewIndex)
{
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    void* item = items_[CurIndex];
    items_.erase(items_.begin() + CurIndex);
    // NewIndex is the final place, counted after the removal: moving 0 to 2 in A B C D gives B C A
    // D.
    items_.insert(items_.begin() + NewIndex, item);
}

void TList::Clear()
{
    while (Count() > 0) Delete(Count() - 1);
    // Deleting items keeps the capacity; swapping with an empty vector gives the memory back.
    std::vector<void*>().swap(items_);
}

void TList::Pack()
{
    items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
}

void TList::Sort(TListSortCompare Compare)
{
    QuickSort(
        0, Count() - 1, [&](Integer i, Integer j) { return Compare(items_[i], items_[j]); },
        [&](Integer i, Integer j) { std::swap(items_[i], items_[j]); });
}

void TList::SetCapacity(Integer NewCapacity)
{
    if (NewCapacity < Count()) throw EListError(rtlconsts::SListCapacityError, {NewCapacity});
    items_.reserve(static_cast<std::size_t>(NewCapacity));
}

void* TList::Items(Integer Index) const
{
    CheckIndex(Index);
    return items_[Index];
}

void TList::SetItems(Integer Index, void* Item)
{
    CheckIndex(Index);
    void* old = items_[Index];
    // Storing the pointer already held must not notify, or an owning list would free the object it
    // keeps.
    if (old == Item) return;
    items_[Index] = Item;
    if (old) Notify(old, lnDeleted);
    if (Item) Notify(Item, lnAdded);
}

// ---- TObjectList ----

TObjectList::~TObjectList()
{
    // Clearing has to happen here: once ~TList runs, Notify resolves to TList's empty version and
    // owned objects would not be freed.
    Clear();
}

void TObjectList::Notify(void* Ptr, TListNotification Action)
{
    if (ownsObjects_ && Action == lnDeleted) delete static_cast<TObject*>(Ptr);
}
