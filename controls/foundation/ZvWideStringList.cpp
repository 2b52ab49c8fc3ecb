// The concrete wide string list: optionally sorted, with change events.
#include "controls/foundation/ZvWideStrings.h"

#include "controls/foundation/ZvUnicode.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/QuickSort.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

// The table upper-cases ASCII as plain a-z to A-Z, which can go four characters at a time.
bool PlainAsciiUpper(const WideChar* upper)
{
    for (WideChar c = 0; c < 0x80; ++c)
        if (upper[c] != (c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c)) return false;
    return true;
}

// The multiplication puts v into each of the four 16-bit lanes: 0x80 becomes 0x0080008000800080.
constexpr uint64_t Lanes(uint16_t v)
{
    return v * 0x0001000100010001ULL;
}

// Four ASCII characters (each 16-bit lane below 0x80) upper-cased at once.
uint64_t AsciiUpper4(uint64_t x)
{
    // 'a' is 0x61, and 0x61 + 0x1F = 0x80 just sets bit 7. The largest sum is 0x7F + 0x1F = 0x9E,
    // so nothing carries into the next lane.
    const uint64_t fromA = x + Lanes(0x80 - u'a');      // bit 7 of a lane set from a on
    const uint64_t pastZ = x + Lanes(0x80 - u'z' - 1);  // ... and past z
    // Bit 7 is left only in lanes holding a to z; shifted right by 2 it is 0x20, the distance from
    // a small letter to its capital.
    return x - ((fromA & ~pastZ & Lanes(0x80)) >> 2);
}

// Ordinal comparison of both upper-cased by the table in force.
int CompareWithoutCase(std::u16string_view S1, std::u16string_view S2)
{
    static_assert(std::endian::native == std::endian::little, "the first character is the low lane");
    // The upper-casing in force maps one character to one, so it can go character by character.
    static const WideChar* const upper = WideUpperTable();
    static const bool plainAscii = PlainAsciiUpper(upper);
    const size_t n = std::min(S1.size(), S2.size());
    size_t i = 0;
    if (plainAscii) {
        for (; i + 4 <= n; i += 4) {
            uint64_t x, y;
            std::memcpy(&x, S1.data() + i, sizeof x);
            std::memcpy(&y, S2.data() + i, sizeof y);
            if (x == y) continue;
            // i still points at this block, so the loop below compares it again character by
            // character, along with all that follows.
            if ((x | y) & Lanes(0xFF80)) break;  // beyond ASCII: by the table
            x = AsciiUpper4(x);
            y = AsciiUpper4(y);
            if (x != y) {
                // Rounds the lowest differing bit down to the start of its lane, which is the
                // first differing character. "ABCD" and "ABCE" first differ at bit 48, so lane 3
                // is compared and D before E gives -1.
                const int shift = std::countr_zero(x ^ y) & ~15;
                return ((x >> shift) & 0xFFFF) < ((y >> shift) & 0xFFFF) ? -1 : 1;
            }
        }
    }
    for (; i < n; ++i) {
        if (S1[i] == S2[i]) continue;
        // The order is that of the capitals: 'a' counts as 0x41 and so comes before '_' (0x5F),
        // while in a case-sensitive list it comes after.
        const WideChar a = upper[S1[i]], b = upper[S2[i]];
        if (a != b) return a < b ? -1 : 1;
    }
    // With the common part equal, the shorter string comes first.
    return S1.size() < S2.size() ? -1 : S1.size() > S2.size() ? 1 : 0;
}

}  // namespace

TZvWideStringList::TZvWideStringList()
{
    WriteMark = true;
}

TZvWideStringList::~TZvWideStringList()
{
    // The handlers are taken off first, so none is called while the list is being destroyed.
    OnChange = nullptr;
    OnChanging = nullptr;
}

// Last is the highest index allowed. Insert passes GetCount() to permit a place behind the last
// entry; the others pass GetCount() - 1, which on an empty list is -1 and refuses every index.
void TZvWideStringList::CheckIndex(Integer Index, Integer Last) const
{
    if (Index < 0 || Index > Last) throw EStringListError(SZvListIndexError, {Index});
}

WideString TZvWideStringList::Get(Integer Index) const
{
    CheckIndex(Index, GetCount() - 1);
    return WideString(items_[static_cast<size_t>(Index)].View());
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
    TItem& item = items_[static_cast<size_t>(Index)];
    // Stored before the old text is dropped, so the entry is untouched if Store throws. The object
    // stays with the index.
    const TItem fresh = Store(S, item.Object);
    Drop(item);
    item = fresh;
    CompactIfWasteful();
    Changed();
}

// Allowed on a sorted list too, since the order depends on the text alone.
void TZvWideStringList::PutObject(Integer Index, TObject* AObject)
{
    CheckIndex(Index, GetCount() - 1);
    Changing();
    items_[static_cast<size_t>(Index)].Object = AObject;
    Changed();
}

// A value not above the current count is ignored, so this cannot cut off entries.
void TZvWideStringList::SetCapacity(Integer NewCapacity)
{
    if (NewCapacity > GetCount()) items_.reserve(static_cast<size_t>(NewCapacity));
}

// Raises the events whatever UpdateCount says, while Changing and Changed stay silent as long as
// it is not 0.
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

// The characters go into text_, and the item keeps only a pointer and a 32-bit length; hence the
// size check.
TZvWideStringList::TItem TZvWideStringList::Store(std::u16string_view S, TObject* AObject)
{
    if (S.size() > UINT32_MAX) throw std::length_error("string too long for a list entry");
    return TItem{text_.Append(S), static_cast<uint32_t>(S.size()), AObject};
}

// Each item is pointed at its copy while the old blocks still exist, as View reads from them.
// Views of entries taken before this call are invalid afterwards.
void TZvWideStringList::CompactText()
{
    TZvTextArena fresh;
    fresh.Reserve(text_.Size() - text_.Dead());  // all appends below fit: nothing throws half way
    for (TItem& item : items_) item.Text = fresh.Append(item.View());
    text_.Swap(fresh);  // the old blocks go with fresh
}

void TZvWideStringList::CompactIfWasteful()
{
    if (items_.empty()) {
        text_.Clear();
    } else if (text_.Wasteful()) {
        CompactText();
    }
}

// Find, IndexOf and Sort all go through this one comparison. A sorted list is searched correctly
// only while it is ordered by the same rule, which is why SetCaseSensitive sorts again.
int TZvWideStringList::CompareStrings(std::u16string_view S1, std::u16string_view S2) const
{
    return caseSensitive_ ? WideCompare(S1, S2) : CompareWithoutCase(S1, S2);
}

// On a sorted list the entry goes where Find says, so an accepted duplicate lands before its
// equals. A duplicate left out under wdIgnore gives -2 and raises no events.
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
    text_.Clear();
    Changed();
}

void TZvWideStringList::Delete(Integer Index)
{
    CheckIndex(Index, GetCount() - 1);
    Changing();
    // Dropped while the item is still there, and compacted only after the erase, so that the
    // deleted text is not copied along.
    Drop(items_[static_cast<size_t>(Index)]);
    items_.erase(items_.begin() + Index);
    CompactIfWasteful();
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

// Both ways give the first of several equal entries: the scan because it runs from the front, Find
// because it goes on to the left.
Integer TZvWideStringList::IndexOf(const WideString& S) const
{
    if (!sorted_) {
        for (size_t i = 0; i < items_.size(); ++i)
            if (CompareStrings(items_[i].View(), S) == 0) return static_cast<Integer>(i);
        return -1;
    }
    Integer index = 0;
    return Find(S, index) ? index : -1;
}

void TZvWideStringList::Insert(Integer Index, const WideString& S)
{
    if (sorted_) throw EStringListError(SZvSortedListError);
    CheckIndex(Index, GetCount());
    InsertItem(Index, S);
}

// Does not check index or order: Insert has tested both, and Add passes the end or the place found
// by Find.
void TZvWideStringList::InsertItem(Integer Index, const WideString& S)
{
    Changing();
    if (items_.size() == items_.capacity()) {
        const size_t capacity = items_.capacity();
        // Room grows by 4 up to a capacity of 8, then by 16 up to 64, then by a quarter: from 0
        // the requests are 4, 8, 12, 28, 44, 60, 76, 95.
        items_.reserve(capacity + (capacity > 64 ? capacity / 4 : capacity > 8 ? 16 : 4));
    }
    items_.insert(items_.begin() + Index, Store(S, nullptr));
    Changed();
}

void TZvWideStringList::SetSorted(bool Value)
{
    if (Value == sorted_) return;
    // Must run before the flag is set, because CustomSort does nothing on a sorted list.
    if (Value) Sort();
    sorted_ = Value;
}

void TZvWideStringList::SetCaseSensitive(bool Value)
{
    if (Value == caseSensitive_) return;
    caseSensitive_ = Value;
    if (!sorted_) return;
    // Cleared for the time of the sort, or CustomSort would return at once and leave the entries
    // in the old order.
    sorted_ = false;
    Sort();
    sorted_ = true;
}

// The list must be sorted. Index becomes the first entry not less than S, which is also the place
// to insert it: in a, b, b, c a search for b gives 1 and true, and one for bb gives 3 and false.
// An empty list gives 0 and false.
bool TZvWideStringList::Find(const WideString& S, Integer& Index) const
{
    const TItem* items = items_.data();
    const Integer count = GetCount();
    const auto middleOf = [](Integer low, Integer high) { return low + (high - low) / 2; };
    const auto fetchItem = [&](Integer i) {
        // The middle of an empty half can be an index just outside the list, so the range is
        // checked before the address is formed.
        if (i >= 0 && i < count) __builtin_prefetch(items + i);
    };
    bool found = false;
    Integer low = 0, high = count - 1;
    while (low <= high) {
        const Integer middle = middleOf(low, high);
        // On a long list much of the search is waiting for memory, so while this entry is compared the text of
        // the two entries the next step may compare is fetched, and the four items of the step after it (their
        // text pointers are then at hand one step ahead).
        const Integer left = middleOf(low, middle - 1), right = middleOf(middle + 1, high);
        // These read the item itself to get its text pointer, so a half must not be empty: with
        // middle at the last entry, right would be count.
        if (middle > low) __builtin_prefetch(items[left].Text);
        if (middle < high) __builtin_prefetch(items[right].Text);
        fetchItem(middleOf(low, left - 1));
        fetchItem(middleOf(left + 1, middle - 1));
        fetchItem(middleOf(middle + 1, right - 1));
        fetchItem(middleOf(right + 1, high));
        const int c = CompareStrings(items[middle].View(), S);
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

// Compare gets positions, not entries, and must look up what stands there at the moment, since the
// swaps go on between calls. Swapping moves only the small items; the texts stay where they are.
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
        return list->CompareStrings(list->items_[static_cast<size_t>(i)].View(),
                                    list->items_[static_cast<size_t>(j)].View());
    });
}
