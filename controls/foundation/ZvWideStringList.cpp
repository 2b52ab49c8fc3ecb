// The concrete wide string list: optionally sorted, with change events.
#include "controls/foundation/ZvWideStrings.h"

#include "controls/foundation/ZvUnicode.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/QuickSort.h"

#include <algorithm>

TZvWideStringList::TZvWideStringList()
{
    WriteMark = true;
}

TZvWideStringList::~TZvWideStringList()
{
    OnChange = nullptr;
    OnChanging = nullptr;
}

void TZvWideStringList::CheckIndex(Integer Index, Integer Last) const
{
    if (Index < 0 || Index > Last) throw EStringListError(SZvListIndexError, {Index});
}

WideString TZvWideStringList::Get(Integer Index) const
{
    CheckIndex(Index, GetCount() - 1);
    return items_[static_cast<size_t>(Index)].String;
}

TObject* TZvWideStringList::GetObject(Integer Index) const
{
    CheckIndex(Index, GetCount() - 1);
    return items_[static_cast<size_t>(Index)].Object;
}

void TZvWideStringList::Put(Integer Index, const WideString& S)
{
    if (sorted_) throw EStringListError(SZvSortedListError);
    CheckIndex(Index, GetCount() - 1);
    Changing();
    items_[static_cast<size_t>(Index)].String = S;
    Changed();
}

void TZvWideStringList::PutObject(Integer Index, TObject* AObject)
{
    CheckIndex(Index, GetCount() - 1);
    Changing();
    items_[static_cast<size_t>(Index)].Object = AObject;
    Changed();
}

void TZvWideStringList::SetCapacity(Integer NewCapacity)
{
    if (NewCapacity > GetCount()) items_.reserve(static_cast<size_t>(NewCapacity));
}

void TZvWideStringList::SetUpdateState(bool Updating)
{
    if (Updating) {
        if (OnChanging) OnChanging(this);
    } else if (OnChange) {
        OnChange(this);
    }
}

void TZvWideStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TZvWideStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

int TZvWideStringList::CompareStrings(const WideString& S1, const WideString& S2) const
{
    if (caseSensitive_) return WideCompare(S1, S2);
    // The upper-casing in force maps one character to one, so it can go character by character.
    const WideChar* upper = WideUpperTable();
    const size_t n = std::min(S1.size(), S2.size());
    for (size_t i = 0; i < n; ++i) {
        if (S1[i] == S2[i]) continue;
        const WideChar a = upper[S1[i]], b = upper[S2[i]];
        if (a != b) return a < b ? -1 : 1;
    }
    return S1.size() < S2.size() ? -1 : S1.size() > S2.size() ? 1 : 0;
}

Integer TZvWideStringList::Add(const WideString& S)
{
    if (!sorted_) {
        InsertItem(GetCount(), S);
        return GetCount() - 1;
    }
    Integer index = 0;
    if (Find(S, index)) {
        if (Duplicates == wdIgnore) return -2;
        if (Duplicates == wdError) throw EStringListError(SZvDuplicateString);
    }
    InsertItem(index, S);
    return index;
}

void TZvWideStringList::Clear()
{
    if (items_.empty()) return;
    Changing();
    items_.clear();
    items_.shrink_to_fit();
    Changed();
}

void TZvWideStringList::Delete(Integer Index)
{
    CheckIndex(Index, GetCount() - 1);
    Changing();
    items_.erase(items_.begin() + Index);
    Changed();
}

void TZvWideStringList::Exchange(Integer Index1, Integer Index2)
{
    CheckIndex(Index1, GetCount() - 1);
    CheckIndex(Index2, GetCount() - 1);
    Changing();
    std::swap(items_[static_cast<size_t>(Index1)], items_[static_cast<size_t>(Index2)]);
    Changed();
}

Integer TZvWideStringList::IndexOf(const WideString& S) const
{
    if (!sorted_) return TZvWideStrings::IndexOf(S);
    Integer index = 0;
    return Find(S, index) ? index : -1;
}

void TZvWideStringList::Insert(Integer Index, const WideString& S)
{
    if (sorted_) throw EStringListError(SZvSortedListError);
    CheckIndex(Index, GetCount());
    InsertItem(Index, S);
}

void TZvWideStringList::InsertItem(Integer Index, const WideString& S)
{
    Changing();
    if (items_.size() == items_.capacity()) {
        const size_t capacity = items_.capacity();
        items_.reserve(capacity + (capacity > 64 ? capacity / 4 : capacity > 8 ? 16 : 4));
    }
    items_.insert(items_.begin() + Index, TItem{S, nullptr});
    Changed();
}

void TZvWideStringList::SetSorted(bool Value)
{
    if (Value == sorted_) return;
    if (Value) Sort();
    sorted_ = Value;
}

void TZvWideStringList::SetCaseSensitive(bool Value)
{
    if (Value == caseSensitive_) return;
    caseSensitive_ = Value;
    if (!sorted_) return;
    sorted_ = false;
    Sort();
    sorted_ = true;
}

bool TZvWideStringList::Find(const WideString& S, Integer& Index) const
{
    bool found = false;
    Integer low = 0, high = GetCount() - 1;
    while (low <= high) {
        const Integer middle = low + (high - low) / 2;
        // The two entries the next step may compare are fetched while this one is compared: on a long list
        // the search waits for memory more than it compares.
        __builtin_prefetch(items_.data() + (low + (middle - 1 - low) / 2));
        __builtin_prefetch(items_.data() + (middle + 1 + (high - middle - 1) / 2));
        const int c = CompareStrings(items_[static_cast<size_t>(middle)].String, S);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) found = true;  // go on to the left: the first of equal entries
        }
    }
    Index = low;
    return found;
}

void TZvWideStringList::CustomSort(TCompare Compare)
{
    if (sorted_ || GetCount() < 2) return;
    Changing();
    QuickSort(
        0, GetCount() - 1, [&](Integer i, Integer j) { return Compare(this, i, j); },
        [&](Integer i, Integer j) { std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]); });
    Changed();
}

void TZvWideStringList::Sort()
{
    CustomSort([](const TZvWideStringList* list, Integer i, Integer j) {
        return list->CompareStrings(list->items_[static_cast<size_t>(i)].String,
                                    list->items_[static_cast<size_t>(j)].String);
    });
}
