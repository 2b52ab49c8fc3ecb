// The page control and its sheets: each sheet is a page of the tab model, and only the active one shows.

#include "platform/ui/stdctrls/TabControl.h"

// ---- TTabSheet ----

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner)
{
    // A sheet starts hidden; ShowActive makes it visible once it is the active page.
    SetVisible(false);
    TControlStyle style = ControlStyle();
    style << csAcceptsControls;
    SetControlStyle(style);
}

TTabSheet::~TTabSheet()
{
    // Takes the page out of the model while the sheet still exists. The page control's destructor
    // clears pageControl_ first, so this is skipped when the whole control goes.
    if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value)
{
    SetParent(Value);
}

void TTabSheet::SetParent(TWinControl* AParent)
{
    // The lambda names the base version, since a plain SetParent call would come back into this
    // override.
    SetSheetParent(this, pageControl_, AParent, [this](TWinControl* Parent) { TWinControl::SetParent(Parent); });
}

Integer TTabSheet::PageIndex() const
{
    // Looked up in the model at each call, so moving or deleting other pages leaves no stale index
    // here; -1 without a page control.
    return pageControl_ ? pageControl_->Model().IndexOfData(const_cast<TTabSheet*>(this)) : -1;
}

void TTabSheet::SetPageIndex(Integer Value)
{
    if (!pageControl_) return;
    pageControl_->Model().MovePage(PageIndex(), Value);
    pageControl_->TabsChanged();
}

Integer TTabSheet::TabIndex() const
{
    // Pages and tabs are numbered apart, since a page can exist without a visible tab; the model
    // translates between them.
    return pageControl_ ? pageControl_->Model().TabOfPage(PageIndex()) : -1;
}

void TTabSheet::SetTabVisible(bool Value)
{
    // Kept on the sheet even without a page control: InsertPage hands it to the model later.
    tabVisible_ = Value;
    if (!pageControl_) return;
    pageControl_->Model().SetTabVisible(PageIndex(), Value);
    pageControl_->TabsChanged();
}

void TTabSheet::SetImageIndex(Integer Value)
{
    imageIndex_ = Value;
    if (pageControl_) pageControl_->Invalidate();
}

void TTabSheet::SetText(const AnsiString& Value)
{
    TWinControl::SetText(Value);
    if (!pageControl_) return;
    pageControl_->Model().SetCaption(PageIndex(), Value);
    pageControl_->TabsChanged();
}

// ---- TPageControl ----

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

TPageControl::~TPageControl()
{
    // The sheets are deleted with the children; they need not leave a half-destroyed control.
    for (Integer i = 0; i < PageCount(); ++i) Pages(i)->pageControl_ = nullptr;
}

TTabSheet* TPageControl::Pages(Integer Index) const
{
    if (Index < 0 || Index >= PageCount()) throw EListError(rtlconsts::SListIndexError, {Index});
    // InsertPage stores the sheets as the model's data, which is what makes this cast valid.
    return static_cast<TTabSheet*>(Model().Data(Index));
}

TTabSheet* TPageControl::ActivePage() const
{
    const Integer index = ActivePageIndex();
    return index >= 0 ? Pages(index) : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* Page)
{
    // Null, or a sheet of another page control, gives -1, which means no active page.
    SetActivePageIndex(Page && Page->pageControl_ == this ? Page->PageIndex() : -1);
}

void TPageControl::SetActivePageIndex(Integer Value)
{
    Model().SetActivePageIndex(Value);
    ShowActive();
    Invalidate();
}

// Walks the pages in a circle for at most one full round, so CurrentPage itself is tried last and
// can be the result. Returns null if there are no pages or no tab passes the check.
TTabSheet* TPageControl::FindNextPage(TTabSheet* CurrentPage, bool GoForward, bool CheckTabVisible) const
{
    const Integer count = PageCount();
    if (count == 0) return nullptr;
    Integer index = CurrentPage && CurrentPage->pageControl_ == this ? CurrentPage->PageIndex() : -1;
    // Without a current page the walk starts just outside the list: -1 going forward, so page 0
    // comes first, or count going back, so the last page does.
    if (index < 0 && !GoForward) index = count;
    for (Integer step = 0; step < count; ++step) {
        // Adding count keeps the remainder from going negative. With 3 pages, going back from 0
        // gives (-1 % 3 + 3) % 3 = 2, and going forward from 2 gives 0.
        index = ((GoForward ? index + 1 : index - 1) % count + count) % count;
        if (!CheckTabVisible || Model().TabVisible(index)) return Pages(index);
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward)
{
    Model().SelectNextPage(GoForward);
    Invalidate();
}

void TPageControl::Change()
{
    // The sheets switch first, so the base class's Change runs with the new page already showing.
    ShowActive();
    TCustomTabControl::Change();
}

Integer TPageControl::GetImageIndex(Integer TabIndex)
{
    Integer index = Pages(Model().PageOfTab(TabIndex))->ImageIndex();
    if (OnGetImageIndex) OnGetImageIndex(this, TabIndex, index);
    return index;
}

void TPageControl::AlignControls(TControl* AControl, TRect& Rect)
{
    const TRect display = DisplayRect();
    for (Integer i = 0; i < PageCount(); ++i) Pages(i)->SetBoundsRect(display);
    TCustomTabControl::AlignControls(AControl, Rect);
}

void TPageControl::TabsChanged()
{
    TCustomTabControl::TabsChanged();
    ShowActive();
}

void TPageControl::InsertPage(TTabSheet* Page)
{
    Page->pageControl_ = this;
    Model().AddPage(Page->Caption(), Page);
    // The index relies on AddPage having put the new page last.
    Model().SetTabVisible(PageCount() - 1, Page->tabVisible_);
    TabsChanged();
}

void TPageControl::RemovePage(TTabSheet* Page)
{
    // Must be read before pageControl_ is cleared, because PageIndex gives -1 for a sheet without
    // a page control.
    const Integer index = Page->PageIndex();
    Page->pageControl_ = nullptr;
    if (index < 0) return;
    Model().DeletePage(index);
    TabsChanged();
}

// Brings every sheet's visibility in line with the model's active page. OnShow and OnHide fire
// just for sheets whose visibility changes, in page order: going from page 2 to page 0 fires
// OnShow of page 0 before OnHide of page 2.
void TPageControl::ShowActive()
{
    const Integer active = ActivePageIndex();
    for (Integer i = 0; i < PageCount(); ++i) {
        TTabSheet* sheet = Pages(i);
        if (i == active) {
            sheet->SetBoundsRect(DisplayRect());
            sheet->BringToFront();
        }
        if (sheet->Visible() == (i == active)) continue;
        sheet->SetVisible(i == active);
        const TNotifyEvent& event = i == active ? sheet->OnShow : sheet->OnHide;
        if (event) event(sheet);
    }
}

namespace {

const TPublished<TTabSheet> tabSheet = TPublished<TTabSheet>()
                                           .Property("PageControl", &TTabSheet::PageControl, &TTabSheet::SetPageControl)
                                           .Stored(false)
                                           .Property("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex)
                                           .Default(-1)
                                           .Property("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex)
                                           .Stored(false)
                                           .Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible)
                                           .Default(true)
                                           .Property("OnHide", &TTabSheet::OnHide)
                                           .Property("OnShow", &TTabSheet::OnShow);

const TPublished<TPageControl> pageControl =
    TPublished<TPageControl>().Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);

}  // namespace
