/*
 * Keeps the pages in a vector and the active page as an index into it, so inserting, deleting and
 * moving pages also adjust that index to keep it on the same page. Tab numbers are not stored:
 * TabOfPage and PageOfTab work them out by counting visible tabs. SelectTab, SelectNextPage and
 * SelectByAccelerator find a page and pass it to Choose, which asks OnChanging, calls
 * SetActivePageIndex and then fires OnChange.
 */
#include "platform/ui/models/TabModel.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/models/Accelerators.h"
#include "platform/ui/models/ModelConsts.h"

namespace {

[[noreturn]] void IndexError(Integer Index)
{
    throw EListError(rtlconsts::SListIndexError, {Index});
}

}  // namespace

TTabModel::TPage& TTabModel::Page(Integer Index)
{
    if (Index < 0 || Index >= PageCount()) IndexError(Index);
    return pages_[Index];
}

const TTabModel::TPage& TTabModel::Page(Integer Index) const
{
    if (Index < 0 || Index >= PageCount()) IndexError(Index);
    return pages_[Index];
}

Integer TTabModel::AddPage(const AnsiString& Caption, TObject* Data)
{
    InsertPage(PageCount(), Caption, Data);
    return PageCount() - 1;
}

void TTabModel::InsertPage(Integer Index, const AnsiString& Caption, TObject* Data)
{
    // Index may equal PageCount() here, which appends; Page() would refuse that value.
    if (Index < 0 || Index > PageCount()) IndexError(Index);
    pages_.insert(pages_.begin() + Index, TPage{Caption, Data, true, true, false});
    // With page 2 active, inserting at 2 makes it page 3. When none is active, -1 is below every
    // valid Index and stays.
    if (active_ >= Index) ++active_;
}

void TTabModel::DeletePage(Integer Index)
{
    Page(Index);
    if (active_ == Index) {
        Integer next = -1;
        // Of four pages, deleting page 2 tries 3, 0 and 1 in that order.
        for (Integer k = 1; k < PageCount() && next < 0; ++k) {
            const Integer i = (Index + k) % PageCount();
            if (pages_[i].TabVisible) next = i;
        }
        active_ = next;
    }
    pages_.erase(pages_.begin() + Index);
    // The successor was found under the old numbering, so an index behind the erased page drops by
    // one: deleting 1 with 2 as successor leaves 1 active.
    if (active_ > Index) --active_;
}

void TTabModel::MovePage(Integer CurIndex, Integer NewIndex)
{
    Page(CurIndex);
    Page(NewIndex);
    TPage page = pages_[CurIndex];
    pages_.erase(pages_.begin() + CurIndex);
    pages_.insert(pages_.begin() + NewIndex, page);
    // Pages between the two positions shift to fill the gap: moving 0 to 2 turns active 1 into 0,
    // moving 2 to 0 turns active 1 into 2.
    if (active_ == CurIndex) {
        active_ = NewIndex;
    } else if (CurIndex < active_ && active_ <= NewIndex) {
        --active_;
    } else if (NewIndex <= active_ && active_ < CurIndex) {
        ++active_;
    }
}

Integer TTabModel::IndexOfData(TObject* Data) const
{
    for (Integer i = 0; i < PageCount(); ++i) {
        if (pages_[i].Data == Data) return i;
    }
    return -1;
}

void TTabModel::SetTabEnabled(Integer Index, bool Value)
{
    TPage& page = Page(Index);
    if (page.TabEnabled == Value) return;
    if (Index == active_) throw Exception(rtlconsts::SCannotDisableActiveTab);
    page.TabEnabled = Value;
}

void TTabModel::SetActivePageIndex(Integer Value)
{
    if (Value < 0 || Value >= PageCount()) {
        active_ = -1;
    } else if (pages_[Value].TabEnabled) {
        active_ = Value;
    }
}

Integer TTabModel::TabCount() const
{
    Integer count = 0;
    for (const TPage& page : pages_) count += page.TabVisible ? 1 : 0;
    return count;
}

Integer TTabModel::TabOfPage(Integer PageIndex) const
{
    if (PageIndex < 0 || PageIndex >= PageCount() || !pages_[PageIndex].TabVisible) return -1;
    Integer tab = 0;
    for (Integer i = 0; i < PageIndex; ++i) tab += pages_[i].TabVisible ? 1 : 0;
    return tab;
}

Integer TTabModel::PageOfTab(Integer TabIndex) const
{
    for (Integer i = 0, tab = 0; i < PageCount(); ++i) {
        if (!pages_[i].TabVisible) continue;
        // With page 0 hidden, tab 0 is page 1. A negative TabIndex matches nothing and gives -1.
        if (tab++ == TabIndex) return i;
    }
    return -1;
}

bool TTabModel::Choose(Integer PageIndex)
{
    // The -1 that PageOfTab returns for an unknown tab ends here, before OnChanging is asked.
    if (PageIndex < 0 || PageIndex == active_) return false;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return false;
    SetActivePageIndex(PageIndex);
    if (OnChange) OnChange(this);
    return true;
}

bool TTabModel::SelectTab(Integer TabIndex)
{
    return Choose(PageOfTab(TabIndex));
}

bool TTabModel::SelectNextPage(bool GoForward)
{
    const Integer count = PageCount();
    Integer i = active_;
    for (Integer k = 0; k < count; ++k) {
        // With none active, -1 steps forward to page 0 and backward to the last page.
        i = GoForward ? (i + 1) % count : (i <= 0 ? count - 1 : i - 1);
        if (i != active_ && pages_[i].TabVisible && pages_[i].TabEnabled) return Choose(i);
    }
    return false;
}

bool TTabModel::SelectByAccelerator(char32_t Ch, const std::function<bool(Integer TabIndex)>& CanShow)
{
    for (Integer i = 0; i < PageCount(); ++i) {
        if (pages_[i].TabVisible && IsAccel(Ch, pages_[i].Caption) && (!CanShow || CanShow(TabOfPage(i))))
            return Choose(i);
    }
    return false;
}
