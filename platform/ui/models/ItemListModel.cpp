/*
 * Keeps the items of a list together with its selection, focus, scroll position and type-ahead
 * search. TListItems changes its vector first and then tells the model, which adjusts the focus,
 * anchor and top index to the new count. In single selection the item index is found from the
 * items' Selected flags; in multiple selection it is the separate focus_. Mouse clicks and keys
 * end in Choose, which changes the selection, scrolls to the item and raises OnSelect if something
 * changed; the direct setters do not raise it.
 */
#include "platform/ui/models/ItemListModel.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Unicode.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

namespace {

// The first character of Text when Text is nothing but that character repeated; empty otherwise.
AnsiString RepeatedChar(const AnsiString& Text)
{
    // Steps by the length of the first character, so one of two bytes is compared two bytes at a
    // time. "aaa" and "a" both give "a", while "ab" and "aA" give an empty string.
    const size_t length = ReadUnicodeChar(Text, 0).Length;
    for (size_t i = length; i < Text.size(); i += length) {
        if (Text.compare(i, length, Text, 0, length) != 0) return AnsiString();
    }
    return Text.substr(0, length);
}

}  // namespace

// ---- TListItems ------------------------------------------------------------------------------------------

void TListItems::CheckIndex(Integer Index) const
{
    if (Index < 0 || Index >= Count()) throw EListError(rtlconsts::SListIndexError, {Index});
}

Integer TListItems::CompareStrings(const AnsiString& S1, const AnsiString& S2) const
{
    return AnsiCompareText(S1, S2);
}

Integer TListItems::Add(AnsiString S)
{
    return AddObject(std::move(S), nullptr);
}

Integer TListItems::AddObject(AnsiString S, TObject* AObject)
{
    Integer index = Count();
    if (owner_.Sorted()) {
        // Finds the place after any equal texts, so equal items stay in the order they were added:
        // a new "b" in a, b, b, c goes to index 3. This relies on the items already being in
        // CompareStrings order.
        const auto at = std::upper_bound(
            items_.begin(), items_.end(), S,
            [this](const AnsiString& s, const TItem& item) { return CompareStrings(s, item.Text) < 0; });
        index = static_cast<Integer>(at - items_.begin());
    }
    InsertObject(index, std::move(S), AObject);
    return index;
}

void TListItems::Insert(Integer Index, AnsiString S)
{
    InsertObject(Index, std::move(S), nullptr);
}

void TListItems::InsertObject(Integer Index, AnsiString S, TObject* AObject)
{
    // Index equal to Count appends; CheckIndex alone would refuse it.
    if (Index != Count()) CheckIndex(Index);
    items_.insert(items_.begin() + Index, TItem{std::move(S), AObject, false});
    owner_.ItemInserted(Index);
}

void TListItems::Delete(Integer Index)
{
    CheckIndex(Index);
    items_.erase(items_.begin() + Index);
    // Told after the erase, because the model clamps against the new count. The Selected flag goes
    // with the item, so deleting the selected item in single selection leaves none selected.
    owner_.ItemDeleted(Index);
}

void TListItems::Clear()
{
    items_.clear();
    owner_.ItemsReordered();
}

void TListItems::Exchange(Integer Index1, Integer Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    // The whole item moves, flag included. In single selection the item index follows the item; in
    // multiple selection the focus stays at its position.
    std::swap(items_[Index1], items_[Index2]);
    owner_.ItemsReordered();
}

void TListItems::Sort()
{
    // Stable, so items that compare equal keep their order, and each takes its Selected flag and
    // object along.
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const TItem& a, const TItem& b) { return CompareStrings(a.Text, b.Text) < 0; });
}

AnsiString TListItems::Get(Integer Index) const
{
    CheckIndex(Index);
    return items_[Index].Text;
}

TObject* TListItems::GetObject(Integer Index) const
{
    CheckIndex(Index);
    return items_[Index].Object;
}

void TListItems::Put(Integer Index, AnsiString S)
{
    CheckIndex(Index);
    items_[Index].Text = std::move(S);
}

void TListItems::PutObject(Integer Index, TObject* AObject)
{
    CheckIndex(Index);
    items_[Index].Object = AObject;
}

// ---- TItemListModel --------------------------------------------------------------------------------------

void TItemListModel::SetSorted(bool Value)
{
    sorted_ = Value;
    if (sorted_) {
        items_.Sort();
        ItemsReordered();
    }
}

Integer TItemListModel::ItemIndex() const
{
    if (multiSelect_) return focus_;
    const auto& items = items_.items_;
    const auto it = std::find_if(items.begin(), items.end(), [](const TListItems::TItem& i) { return i.Selected; });
    return it == items.end() ? -1 : static_cast<Integer>(it - items.begin());
}

void TItemListModel::SetItemIndex(Integer Value)
{
    // Any index out of range means no item; SetMultiSelect relies on this.
    if (Value < 0 || Value >= items_.Count()) Value = -1;
    if (multiSelect_) {
        // In multiple selection only the focus moves; the Selected flags stay as they are.
        focus_ = Value;
        return;
    }
    // All flags are cleared first, so that single selection has at most one set.
    for (auto& item : items_.items_) item.Selected = false;
    if (Value >= 0) items_.items_[Value].Selected = true;
    if (!IsListStyle()) text_ = Value >= 0 ? items_[Value] : AnsiString();
}

void TItemListModel::SetMultiSelect(bool Value)
{
    if (Value == multiSelect_) return;
    // Read before the mode changes, because ItemIndex takes its answer from a different place in
    // each mode.
    const Integer current = ItemIndex();
    const auto& items = items_.items_;
    const Integer firstSelected = static_cast<Integer>(
        std::find_if(items.begin(), items.end(), [](const TListItems::TItem& i) { return i.Selected; }) -
        items.begin());
    multiSelect_ = Value;
    if (multiSelect_) {
        focus_ = anchor_ = current;
    } else {
        // Only the first selected item survives: with 2 and 4 selected, 2 stays. With none
        // selected the search ended at Count, which SetItemIndex turns into -1.
        SetItemIndex(firstSelected);
    }
}

bool TItemListModel::Selected(Integer Index) const
{
    items_.CheckIndex(Index);
    return items_.items_[Index].Selected;
}

void TItemListModel::SetSelected(Integer Index, bool Value)
{
    items_.CheckIndex(Index);
    if (multiSelect_) {
        items_.items_[Index].Selected = Value;
    } else if (Value) {
        SetItemIndex(Index);
    } else if (ItemIndex() == Index) {
        SetItemIndex(-1);
    }
}

Integer TItemListModel::SelCount() const
{
    if (!multiSelect_) return -1;
    const auto& items = items_.items_;
    return static_cast<Integer>(
        std::count_if(items.begin(), items.end(), [](const TListItems::TItem& i) { return i.Selected; }));
}

void TItemListModel::ClearSelection()
{
    for (auto& item : items_.items_) item.Selected = false;
}

void TItemListModel::SelectAll()
{
    if (!multiSelect_) return;
    for (auto& item : items_.items_) item.Selected = true;
}

void TItemListModel::SetTopIndex(Integer Value)
{
    topIndex_ = Value;
    ClampTop();
}

void TItemListModel::SetPageRows(Integer Value)
{
    pageRows_ = std::max(Value, 1);
    ClampTop();
}

void TItemListModel::ClampTop()
{
    // With ten items and four rows the top index ranges from 0 to 6; with fewer items than rows it
    // can only be 0.
    topIndex_ = std::clamp(topIndex_, 0, std::max(items_.Count() - pageRows_, 0));
}

void TItemListModel::ScrollIntoView(Integer Index)
{
    if (Index < topIndex_) topIndex_ = Index;
    // With top 0 and four rows, index 5 gives top 2, so the item becomes the last visible one.
    if (Index >= topIndex_ + pageRows_) topIndex_ = Index - pageRows_ + 1;
    ClampTop();
}

std::vector<bool> TItemListModel::Snapshot() const
{
    std::vector<bool> flags;
    for (const auto& item : items_.items_) flags.push_back(item.Selected);
    flags.push_back(false);
    return flags;
}

void TItemListModel::NotifySelect(bool Changed)
{
    if (Changed && OnSelect) OnSelect(this);
}

void TItemListModel::SelectOnly(Integer Index)
{
    anchor_ = Index;
    if (!multiSelect_) {
        SetItemIndex(Index);
        return;
    }
    // SetItemIndex would only move the focus in multiple selection, so the flags are set here
    // directly.
    ClearSelection();
    items_.items_[Index].Selected = true;
    focus_ = Index;
}

void TItemListModel::SelectRange(Integer From, Integer To, bool KeepOthers)
{
    if (!KeepOthers) ClearSelection();
    // Both ends are included, in either order, and must be valid indexes.
    for (Integer i = std::min(From, To); i <= std::max(From, To); ++i) items_.items_[i].Selected = true;
}

void TItemListModel::Click(Integer Index, bool Shift, bool Ctrl)
{
    if (Index >= 0 && Index < items_.Count()) Choose(Index, Shift, Ctrl, true);
}

// A click (Toggle) or a key move to Index: MultiSelect without ExtendedSelect, and Ctrl alone, toggle the item
// clicked or only move the focus; Shift selects the range from the anchor; otherwise the item alone.
void TItemListModel::Choose(Integer Index, bool Shift, bool Ctrl, bool Toggle)
{
    // The flags and item index are taken before the change, so that OnSelect can be left out when
    // a click chooses what was already chosen.
    const std::vector<bool> before = Snapshot();
    const Integer focus = ItemIndex();
    if (!multiSelect_) {
        SelectOnly(Index);
    } else if (!extendedSelect_ || (Ctrl && !Shift)) {
        if (Toggle) {
            items_.items_[Index].Selected = !items_.items_[Index].Selected;
            anchor_ = Index;
        }
        focus_ = Index;
    } else if (Shift) {
        // The anchor stays put, so further Shift choices span from the same item: from anchor 2,
        // choosing 5 selects 2..5 and then 3 selects 2..3. With Ctrl, earlier selections stay too.
        // Without an anchor the range is Index alone.
        SelectRange(anchor_ < 0 ? Index : anchor_, Index, Ctrl);
        focus_ = Index;
    } else {
        SelectOnly(Index);
    }
    ScrollIntoView(Index);
    NotifySelect(Snapshot() != before || ItemIndex() != focus);
}

bool TItemListModel::KeyDown(Word Key, bool Shift, bool Ctrl)
{
    const Integer count = items_.Count();
    const Integer current = ItemIndex();
    // One row less than a page, so a row of the old page stays in view; at least 1, so the key
    // still moves.
    const Integer page = std::max(pageRows_ - 1, 1);
    Integer target;
    switch (Key) {
        case VK_UP:
            target = current - 1;
            break;
        case VK_DOWN:
            target = current + 1;
            break;
        case VK_PRIOR:
            target = current - page;
            break;
        case VK_NEXT:
            target = current + page;
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = count - 1;
            break;
        case VK_SPACE:
            if (!multiSelect_ || current < 0) return false;
            // Space selects the focused item, or the range to it with Shift. Otherwise it toggles
            // the item like a Ctrl click.
            if (extendedSelect_ && !Ctrl) {
                Choose(current, Shift, false, false);
            } else {
                Click(current, false, true);
            }
            return true;
        default:
            return false;
    }
    // The key is taken even with no items; going on would clamp to an upper bound of -1.
    if (count == 0) return true;
    // With no current item, every movement key goes to the first item, End included.
    Choose(std::clamp(current < 0 ? 0 : target, 0, count - 1), Shift, Ctrl, false);
    return true;
}

bool TItemListModel::KeyPress(char32_t Ch, UInt64 TimeMs)
{
    if (Ch == '\b') prefix_.clear();
    // Backspace also returns here as not handled, after emptying the prefix.
    if (Ch < 0x20 || Ch == 0x7F) return false;
    // An earlier time starts a new prefix as well; it is tested first because the unsigned
    // difference would wrap round.
    if (TimeMs < lastKeyTime_ || TimeMs - lastKeyTime_ > SearchTimeout) prefix_.clear();
    lastKeyTime_ = TimeMs;
    AppendUnicodeChar(prefix_, Ch);
    const Integer current = ItemIndex();
    const AnsiString repeated = RepeatedChar(prefix_);
    // A repeated character steps to the next match after the current item, while a longer prefix
    // may stay on it. In Bar, Baz, Box with Bar current, "b" goes to Baz, and "bo" then searches
    // from Baz and finds Box.
    const Integer found = repeated.empty() ? IndexOfPrefix(prefix_, current - 1) : IndexOfPrefix(repeated, current);
    if (found < 0) return false;
    Choose(found, false, false, false);
    return true;
}

Integer TItemListModel::IndexOfPrefix(const AnsiString& Prefix, Integer StartAfter) const
{
    const Integer count = items_.Count();
    if (count == 0) return -1;
    // The search wraps and tries StartAfter last: with four items and StartAfter 1 the order is 2,
    // 3, 0, 1.
    const Integer start = std::clamp(StartAfter + 1, 0, count);
    for (Integer k = 0; k < count; ++k) {
        const Integer i = (start + k) % count;
        if (AnsiStartsText(items_.items_[i].Text, Prefix)) return i;
    }
    return -1;
}

AnsiString TItemListModel::Text() const
{
    if (!IsListStyle()) return text_;
    const Integer index = ItemIndex();
    return index >= 0 ? items_[index] : AnsiString();
}

void TItemListModel::SetText(const AnsiString& Value)
{
    const Integer index = IndexOfText(Value);
    if (IsListStyle()) {
        // A list style has no text of its own, so a value that matches no item is ignored.
        if (index >= 0) SetItemIndex(index);
        return;
    }
    SetItemIndex(index);
    // Stored last, because SetItemIndex may replace text_ with the item's text or empty it.
    text_ = Value;
}

void TItemListModel::ItemInserted(Integer Index)
{
    // An item inserted at the focus pushes the focused one down, so focus 3 becomes 4 on an insert
    // at 3. A focus of -1 stays.
    if (focus_ >= Index) ++focus_;
    if (anchor_ >= Index) ++anchor_;
    ClampTop();
}

void TItemListModel::ItemDeleted(Integer Index)
{
    // If the focused item itself went, the index stays and now means the item that followed it;
    // ItemsReordered pulls it back when it was the last.
    if (focus_ > Index) --focus_;
    if (anchor_ > Index) --anchor_;
    ItemsReordered();
}

void TItemListModel::ItemsReordered()
{
    const Integer last = items_.Count() - 1;
    // For an empty list last is -1, which clears both focus and anchor.
    focus_ = std::min(focus_, last);
    anchor_ = std::min(anchor_, last);
    ClampTop();
}
