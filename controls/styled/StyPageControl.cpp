/*
 * Keeps a list of sheets and shows one at a time under a row of tabs. pages_ holds the attached
 * sheets in page order, while the inherited tab model has entries only for sheets whose tab is
 * visible, so page index and tab index can differ; each entry carries its sheet pointer to lead
 * back. A user's tab change is asked about in CanChange and carried out by Change through
 * ActivateSelectedSheet, code enters by SetActivePage, and both reach ChangeActivePage and then
 * set the tab index from activePage_. Sheet and control point at each other until RemovePage or
 * the control's destructor cuts the link.
 */
#include "controls/styled/StyPageControl.h"

#include "controls/styled/StyVersion.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

namespace {

// The two numbers are the rejected value and the highest valid index. When editing the text, mind
// that a hex escape swallows any hex digit that follows it, so a letter from a to f right after
// one needs a split literal.
constexpr const char* SPageIndexError =
    "%d ist ein ung\xC3\xBCltiger Wert f\xC3\xBCr PageIndex. PageIndex mu\xC3\x9F zwischen 0 und %d liegen";
constexpr const char* SDisableActiveTab = "Can not disable active tab.";
constexpr const char* SSplitLineStyle = "TabSplitLine must be false when TabStyle is tsDotNet/tsDelphi";

}  // namespace

// ---- TTabMargin ----

void TTabMargin::Set(Integer Index, Integer Value)
{
    // An unchanged value raises no event. The event comes before the store, so the listener can
    // work with the difference between old and new.
    if (margins_[Index] == Value) return;
    if (OnChange) OnChange(Value, margins_[Index], Index);
    margins_[Index] = Value;
}

// Copies through Set, so each margin that differs raises its own OnChange and the tab spacer
// follows step by step. A source of another type is left to the base class.
void TTabMargin::Assign(TPersistent* Source)
{
    auto* other = dynamic_cast<TTabMargin*>(Source);
    if (!other) return TPersistent::Assign(Source);
    for (Integer i = 0; i < 3; ++i) Set(i, other->margins_[i]);
}

// ---- TStyTabSheet ----

TStyTabSheet::TStyTabSheet(TComponent* AOwner) : TCustomControl(AOwner)
{
    // A new sheet starts hidden; ChangeActivePage makes it visible when it becomes the active
    // page.
    SetVisible(false);
    SetAlign(alClient);
    TControlStyle style = ControlStyle();
    style << csAcceptsControls;
    SetControlStyle(style);
}

// Detaches a sheet that dies before its control. If the control dies first, its destructor has
// already set pageControl_ to null and nothing is called here.
TStyTabSheet::~TStyTabSheet()
{
    if (pageControl_) pageControl_->RemovePage(this);
}

void TStyTabSheet::SetPageControl(TStyPageControl* Value)
{
    SetParent(Value);
}

// The lambda hands the helper the inherited SetParent; calling this override from there would lead
// straight back here.
void TStyTabSheet::SetParent(TWinControl* AParent)
{
    SetSheetParent(this, pageControl_, AParent, [this](TWinControl* Parent) { TCustomControl::SetParent(Parent); });
}

// Position among all pages, hidden tabs included, or -1 without a page control. A sheet already
// erased from pages_ would yield the page count, so callers that need the position must ask before
// erasing.
Integer TStyTabSheet::PageIndex() const
{
    if (!pageControl_) return -1;
    const auto& pages = pageControl_->pages_;
    return static_cast<Integer>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// Ignored without a page control. With three pages the valid values are 0 to 2, and 3 throws with
// the numbers 3 and 2.
void TStyTabSheet::SetPageIndex(Integer Value)
{
    if (!pageControl_) return;
    if (Value < 0 || Value > pageControl_->PageCount() - 1)
        throw EListError(SPageIndexError, {Value, pageControl_->PageCount() - 1});
    pageControl_->MovePage(this, Value);
}

// Counts the visible tabs in front of this sheet. With pages A, B and C and B's tab hidden, C has
// page index 2 but tab index 1, and B itself gives -1.
Integer TStyTabSheet::TabIndex() const
{
    if (!pageControl_ || !tabVisible_) return -1;
    Integer index = 0;
    for (TStyTabSheet* sheet : pageControl_->pages_) {
        if (sheet == this) return index;
        if (sheet->tabVisible_) ++index;
    }
    return -1;
}

// Builds the text the tab is measured by, not the one to read: "Seite" becomes "Seite " with a
// close box and "Sei" without. The cut is made on the decoded string, since cutting UTF-8 bytes
// could split a multi-byte character.
void TStyTabSheet::UpdateTabText()
{
    const AnsiString& caption = Caption();
    const WideString characters = UTF8Decode(caption);
    tabText_ = showClose_ ? caption + " " : UTF8Encode(Copy(characters, 1, Integer(characters.size()) - 2));
    if (pageControl_) pageControl_->UpdateTabText(this);
}

void TStyTabSheet::SetText(const AnsiString& Value)
{
    TCustomControl::SetText(Value);
    UpdateTabText();
}

// Invalidates the whole page control rather than this sheet, because most setters here change how
// the tab looks. Without a page control nothing happens.
void TStyTabSheet::Repaint()
{
    if (pageControl_) pageControl_->Invalidate();
}

void TStyTabSheet::SetSheetColor(TColor Value)
{
    // clNone is no paintable colour, so it is remembered in a flag and the sheet takes its
    // parent's colour instead; Paint then still has a real Color() to fill with.
    noColor_ = Value == clNone;
    if (noColor_) {
        SetParentColor(true);
    } else {
        SetColor(Value);
    }
    Repaint();
}

void TStyTabSheet::SetColorTo(TColor Value)
{
    colorTo_ = Value;
    // The second colour shows on the sheet's own surface, so the sheet is invalidated as well as
    // the page control.
    Invalidate();
    Repaint();
}

void TStyTabSheet::SetTabColor(TColor Value)
{
    tabColor_ = Value;
    Repaint();
}

void TStyTabSheet::SetTabColorTo(TColor Value)
{
    tabColorTo_ = Value;
    Repaint();
}

void TStyTabSheet::SetTabGradientDirection(TGradientDirection Value)
{
    tabGradient_ = Value;
    Repaint();
}

void TStyTabSheet::SetHoverGradientDirection(TGradientDirection Value)
{
    hoverGradient_ = Value;
    Repaint();
}

void TStyTabSheet::SetTextColor(TColor Value)
{
    textColor_ = Value;
    Repaint();
}

// Showing or hiding one tab shifts the tab index of those behind it, so the whole list is rebuilt.
// The active page stays as it is.
void TStyTabSheet::SetTabVisible(bool Value)
{
    tabVisible_ = Value;
    if (pageControl_) pageControl_->RebuildTabs();
}

// While the form is being read the message is held back; Loaded sends it for every sheet once the
// tabs are complete.
void TStyTabSheet::SetHighlighted(bool Value)
{
    highlighted_ = Value;
    if (!ComponentState().Contains(csReading)) SendHighlight();
}

// The message takes a tab index, not a page index, so a sheet without a visible tab sends nothing.
// A result of 0 or more also proves that pageControl_ is set.
void TStyTabSheet::SendHighlight()
{
    const Integer tab = TabIndex();
    if (tab >= 0) pageControl_->Perform(TCM_HIGHLIGHTITEM, static_cast<WPARAM>(tab), highlighted_ ? 1 : 0);
}

void TStyTabSheet::SetTabEnable(bool Value)
{
    if (tabEnable_ == Value) return;
    // Only taking the tab away from the sheet on show is refused; enabling it is always safe.
    if (!Value && pageControl_ && pageControl_->activePage_ == this) throw Exception(SDisableActiveTab);
    tabEnable_ = Value;
    if (pageControl_) {
        // The tab list skips the tab on keyboard turns too.
        TTabModel& model = pageControl_->Model();
        const Integer index = model.IndexOfData(this);
        // The entry that is active in the model is left alone here; RebuildTabs later passes
        // tabEnable_ on for every entry.
        if (index >= 0 && index != model.ActivePageIndex()) model.SetTabEnabled(index, Value);
    }
    Repaint();
}

void TStyTabSheet::SetShowClose(bool Value)
{
    showClose_ = Value;
    UpdateTabText();
    Repaint();
}

void TStyTabSheet::SetImageIndex(Integer Value)
{
    imageIndex_ = Value;
    Repaint();
}

void TStyTabSheet::SetEnabled(bool Value)
{
    TCustomControl::SetEnabled(Value);
    Repaint();
}

// Runs OnShow or OnHide after the inherited work. An Exception from the handler is reported here
// and not passed on, because ChangeActivePage toggles visibility halfway through its switch and
// would otherwise stop with both sheets or the wrong one active.
void TStyTabSheet::VisibleChanged()
{
    TCustomControl::VisibleChanged();
    const TNotifyEvent& event = Visible() ? OnShow : OnHide;
    if (!event) return;
    try {
        event(this);
    } catch (const Exception& e) {
        Application->HandleException(this);
    }
}

void TStyTabSheet::Paint()
{
    TCanvas* canvas = Canvas();
    // The gradient needs both colours. If either is clNone the sheet is filled plainly with
    // Color(), which is the parent's colour after SetSheetColor(clNone).
    if (colorTo_ != clNone && SheetColor() != clNone) {
        TStyPageControl::DrawSteppedGradient(canvas, Color(), colorTo_, false, ClientRect(), 64);
        return;
    }
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
}

// ---- TStyPageControl ----

TStyPageControl::TStyPageControl(TComponent* AOwner)
    : TCustomTabControl(AOwner),
      activeFont_(std::make_unique<TFont>()),
      tabMargin_(std::make_unique<TTabMargin>()),
      closeGlyph_(std::make_unique<TBitmap>()),
      tabBackGround_(std::make_unique<TBitmap>()),
      tabBackGroundActive_(std::make_unique<TBitmap>())
{
    // The spacer is owned by this control and starts at 1 by 1 pixel. It goes in through the
    // inherited SetImages, since this class's own SetImages would take it for the user's image
    // list.
    spacer_ = new TCustomImageList(this);
    spacer_->SetWidth(1);
    spacer_->SetHeight(1);
    TCustomTabControl::SetImages(spacer_);
    for (TBitmap* picture : {closeGlyph_.get(), tabBackGround_.get(), tabBackGroundActive_.get()})
        picture->OnChange = TNotifyEvent::Bind([this](TObject*) { Invalidate(); });
    Font()->SetName("Tahoma");
    activeFont_->SetName("Tahoma");
    activeFont_->OnChange = TNotifyEvent::Bind([this](TObject*) { Invalidate(); });
    tabMargin_->OnChange = TDelegate<void(Integer, Integer, Integer)>(this, &TStyPageControl::MarginChanged);
    TControlStyle style = ControlStyle();
    style << csAcceptsControls;
    SetControlStyle(style);
}

// Sheets may outlive this destructor body, so their back pointers are cleared; otherwise their own
// destructors would call RemovePage on a control that is gone.
TStyPageControl::~TStyPageControl()
{
    for (TStyTabSheet* sheet : pages_) sheet->pageControl_ = nullptr;
}

AnsiString TStyPageControl::Version() const
{
    return VersionText(PackVersion(1, 5, 0, 7));
}

// Throws on an index outside the list, unlike SetActivePageIndex, which takes such an index to
// mean no active page.
TStyTabSheet* TStyPageControl::Pages(Integer Index) const
{
    if (Index < 0 || Index >= PageCount()) throw EListError(rtlconsts::SListIndexError, {Index});
    return pages_[Index];
}

Integer TStyPageControl::ActivePageIndex() const
{
    return activePage_ ? activePage_->PageIndex() : -1;
}

void TStyPageControl::SetActivePageIndex(Integer Value)
{
    SetActivePage(Value >= 0 && Value < PageCount() ? pages_[Value] : nullptr);
}

// A sheet of another control is ignored. ChangeActivePage does nothing for null, so clearing the
// page is done here. The tab index is then set from activePage_ and not from Value, so after a
// refused change the tab row still marks the page really shown.
void TStyPageControl::SetActivePage(TStyTabSheet* Value)
{
    if (Value && Value->pageControl_ != this) return;
    ChangeActivePage(Value);
    if (!Value) {
        if (activePage_) activePage_->SetVisible(false);
        activePage_ = nullptr;
    }
    SetTabIndex(activePage_ ? activePage_->TabIndex() : -1);
    Invalidate();
}

// Switches sheets without losing the keyboard focus. Null, the sheet already active and a disabled
// sheet are ignored, and callers must read activePage_ afterwards to learn whether the switch took
// place.
void TStyPageControl::ChangeActivePage(TStyTabSheet* Sheet)
{
    if (!Sheet || Sheet == activePage_ || !Sheet->tabEnable_) return;
    TStyTabSheet* old = activePage_;
    TCustomForm* form = GetParentForm(this);
    // Focus is moved only if it was inside the old sheet; a control elsewhere on the form keeps
    // it.
    const bool hadFocus = old && form && old->ContainsControl(form->ActiveControl());
    if (hadFocus) {
        // The focused control may refuse to let go (its exit handler keeps the focus): the old page stays.
        if (old->CanFocus()) old->SetFocus();
        if (form->ActiveControl() != old) {
            SetTabIndex(old->TabIndex());
            return;
        }
    }
    // The new sheet is placed, raised and shown before the old one is hidden: a hidden control
    // cannot take the focus, and the display area stays covered throughout.
    Sheet->SetBoundsRect(DisplayRect());
    Sheet->BringToFront();
    Sheet->SetVisible(true);
    if (hadFocus) {
        if (Sheet->CanFocus()) Sheet->SetFocus();
        else if (CanFocus()) SetFocus();
    }
    if (old) old->SetVisible(false);
    // Set after both visibility changes, so OnShow and OnHide handlers still find the old sheet as
    // ActivePage.
    activePage_ = Sheet;
    // UpdateTabText compares with activePage_, so it must run after the assignment: the old tab
    // loses its extra width and the new one gains it.
    if (old) UpdateTabText(old);
    UpdateTabText(Sheet);
    // If the sheet itself received the focus, it passes it on to its first child control.
    if (hadFocus && form->ActiveControl() == Sheet) Sheet->SelectFirst();
}

void TStyPageControl::InsertPage(TStyTabSheet* Sheet)
{
    Sheet->pageControl_ = this;
    pages_.push_back(Sheet);
    // Text colour 0 and tab colours of clNone count as not set and take the control's defaults;
    // other values are kept.
    if (Sheet->textColor_ == 0) Sheet->textColor_ = defaultTextColor_;
    if (Sheet->tabColor_ == clNone) Sheet->tabColor_ = defaultTabColor_;
    if (Sheet->tabColorTo_ == clNone) Sheet->tabColorTo_ = defaultTabColorTo_;
    // The sheet has no model entry yet, so this only prepares tabText_, which RebuildTabs then
    // reads when it adds the tab.
    Sheet->UpdateTabText();
    RebuildTabs();
}

// Walks the pages in a circle from Sheet and returns the first other one with a visible tab, or
// null. It does not look at tabEnable_, so the result may be a sheet that ChangeActivePage
// refuses.
TStyTabSheet* TStyPageControl::NextVisibleSheet(TStyTabSheet* Sheet, bool GoForward) const
{
    const Integer count = PageCount();
    // Without a sheet the walk starts just outside the list, so the first step lands on page 0
    // going forward or on the last page going back.
    const Integer start = Sheet ? Sheet->PageIndex() : (GoForward ? -1 : count);
    for (Integer step = 1; step <= count; ++step) {
        // Adding count after the first remainder keeps the index from going negative. With three
        // pages, one step back from page 0 gives -1, then 2. For an empty list the loop never
        // runs, so there is no division by zero.
        TStyTabSheet* next = pages_[((start + (GoForward ? step : -step)) % count + count) % count];
        if (next != Sheet && next->tabVisible_) return next;
    }
    return nullptr;
}

void TStyPageControl::RemovePage(TStyTabSheet* Sheet)
{
    // The successor must be found before the sheet is erased, as the search starts from its page
    // index.
    TStyTabSheet* next = NextVisibleSheet(Sheet);
    pages_.erase(std::remove(pages_.begin(), pages_.end(), Sheet), pages_.end());
    Sheet->pageControl_ = nullptr;
    if (activePage_ == Sheet) {
        // Cleared first, so ChangeActivePage sees no old sheet and neither focuses nor hides the
        // one being removed. If the successor is disabled, no page is active afterwards.
        activePage_ = nullptr;
        if (next && !ComponentState().Contains(csDestroying)) ChangeActivePage(next);
    }
    if (!ComponentState().Contains(csDestroying)) RebuildTabs();
}

// Index is the final position, as it applies after the sheet is taken out: moving A to 2 in A, B,
// C gives B, C and then B, C, A. It must lie between 0 and the page count less one, which
// SetPageIndex checks.
void TStyPageControl::MovePage(TStyTabSheet* Sheet, Integer Index)
{
    pages_.erase(std::remove(pages_.begin(), pages_.end(), Sheet), pages_.end());
    pages_.insert(pages_.begin() + Index, Sheet);
    RebuildTabs();
}

// The tab control's list holds one entry per sheet with a tab, with the sheet's measuring text.
void TStyPageControl::RebuildTabs()
{
    TTabModel& model = Model();
    while (model.PageCount() > 0) model.DeletePage(model.PageCount() - 1);
    for (TStyTabSheet* sheet : pages_) {
        if (!sheet->tabVisible_) continue;
        // The sheet pointer goes in as the entry's data, so SheetOfTab and IndexOfData can
        // translate between entries and sheets although hidden tabs are missing here.
        model.AddPage(sheet->tabText_, sheet);
        model.SetTabEnabled(model.PageCount() - 1, sheet->tabEnable_);
        model.SetHighlighted(model.PageCount() - 1, sheet->highlighted_ && !sheet->ComponentState().Contains(csReading));
    }
    // The list was emptied above, so its active entry is set again from activePage_.
    if (activePage_) model.SetActivePageIndex(model.IndexOfData(activePage_));
    TabsChanged();
    Realign();
    Invalidate();
}

void TStyPageControl::UpdateTabText(TStyTabSheet* Sheet)
{
    const Integer index = Model().IndexOfData(Sheet);
    if (index < 0) return;
    // With 3D tab borders the tab control gets the plain caption; otherwise it gets the measuring
    // text.
    AnsiString text = tabBorder3D_ ? Sheet->Caption() : Sheet->tabText_;
    // The active tab is as much longer as its caption is wider in the active font.
    if (!tabBorder3D_ && Sheet == activePage_) {
        // A 1 by 1 bitmap lends its canvas for measuring, which leaves the font of the control's
        // own canvas alone.
        TBitmap measure;
        measure.SetWidth(1);
        measure.SetHeight(1);
        TCanvas& canvas = *measure.Canvas();
        canvas.Font()->Assign(activeFont_.get());
        const Integer wide = canvas.TextWidth(Sheet->Caption());
        canvas.Font()->Assign(Font());
        // At least 1, because a blank of zero width would keep the loop below from ending.
        const Integer blank = std::max(1, canvas.TextWidth(" "));
        // Rounds up to whole blanks. With a caption 60 wide in the active font, 50 in the normal
        // one and a blank of 3, missing runs 10, 7, 4, 1 and four blanks are added.
        for (Integer missing = wide - canvas.TextWidth(Sheet->Caption()); missing > 0; missing -= blank) text += ' ';
    }
    Model().SetCaption(index, text);
    TabsChanged();
    Invalidate();
}

// Goes from tab to model page to the stored sheet pointer. An index outside the tabs, such as -1
// for a point beside them, gives null.
TStyTabSheet* TStyPageControl::SheetOfTab(Integer TabIndex) const
{
    const Integer page = TabIndex >= 0 && TabIndex < Model().TabCount() ? Model().PageOfTab(TabIndex) : -1;
    return page >= 0 ? static_cast<TStyTabSheet*>(Model().Data(page)) : nullptr;
}

// Brings the sheet in line with the tab the inherited control has selected. A disabled sheet is
// not activated, and the last line moves the selection back to the page still on show.
void TStyPageControl::ActivateSelectedSheet()
{
    if (TabIndex() < 0) return SetActivePage(nullptr);
    TStyTabSheet* selected = SheetOfTab(TabIndex());
    if (selected && !selected->tabEnable_) selected = nullptr;
    if (selected) ChangeActivePage(selected);
    SetTabIndex(activePage_ ? activePage_->TabIndex() : -1);
}

bool TStyPageControl::CanChange()
{
    TPoint p;
    GetCursorPos(p);
    p = ScreenToClient(p);
    // The target is not passed in, so it is worked out: the tab under the cursor or, if there is
    // none, the next visible sheet. GetKeyState is negative while a key is down, so holding Shift
    // makes the search go backwards.
    TStyTabSheet* target = SheetOfTab(IndexOfTabAt(p.X, p.Y));
    if (!target) target = NextVisibleSheet(activePage_, GetKeyState(VK_SHIFT) >= 0);
    bool allow = true;
    // The handler gets page indexes, not tab indexes, with -1 where there is no sheet. Its refusal
    // is final: the inherited check is then not asked.
    if (OnCanChange) OnCanChange(this, ActivePageIndex(), target ? target->PageIndex() : -1, allow);
    return allow && TCustomTabControl::CanChange();
}

// The sheet is switched before the inherited step, so whatever that sets off already finds the new
// ActivePage.
void TStyPageControl::Change()
{
    ActivateSelectedSheet();
    TCustomTabControl::Change();
}

// Catches up on what depends on the whole form being read: the spacer is computed afresh from
// images and margins, and the highlights held back during reading are sent.
void TStyPageControl::Loaded()
{
    TCustomTabControl::Loaded();
    UpdateTabImages();
    for (TStyTabSheet* sheet : pages_) {
        sheet->SendHighlight();
        sheet->UpdateTabText();
    }
}

void TStyPageControl::AlignControls(TControl* AControl, TRect& Rect)
{
    const TRect display = DisplayRect();
    // Hidden sheets are sized too, so they follow the display area without waiting to be shown.
    for (TStyTabSheet* sheet : pages_) sheet->SetBoundsRect(display);
    TCustomTabControl::AlignControls(AControl, Rect);
}

// Sheets whose colour equals the old default follow the new one, and sheets with a different
// colour keep theirs. The loop must run before Store, which overwrites the value it compares with.
void TStyPageControl::SetDefaultTextColor(TColor Value)
{
    for (TStyTabSheet* sheet : pages_)
        if (sheet->textColor_ == defaultTextColor_) sheet->textColor_ = Value;
    Store(defaultTextColor_, Value);
}

void TStyPageControl::SetDefaultTabColor(TColor Value)
{
    for (TStyTabSheet* sheet : pages_)
        if (sheet->tabColor_ == defaultTabColor_) sheet->tabColor_ = Value;
    Store(defaultTabColor_, Value);
}

void TStyPageControl::SetDefaultTabColorTo(TColor Value)
{
    for (TStyTabSheet* sheet : pages_)
        if (sheet->tabColorTo_ == defaultTabColorTo_) sheet->tabColorTo_ = Value;
    Store(defaultTabColorTo_, Value);
}

void TStyPageControl::SetTabSplitLine(bool Value)
{
    // Only switching the line on is refused; it can be switched off under any tab style.
    if (Value && (tabStyle_ == tsDotNet || tabStyle_ == tsDelphi)) throw Exception(SSplitLineStyle);
    Store(tabSplitLine_, Value);
}

// Called before the margin is stored: the spacer grows by the difference.
void TStyPageControl::MarginChanged(Integer NewValue, Integer OldValue, Integer Index)
{
    const bool vertical = TabPosition() == tpLeft || TabPosition() == tpRight;
    // Index 0 plays no part for tabs at the side and index 1 none for tabs at top or bottom,
    // matching the sum in UpdateTabImages. Such a change only repaints.
    if (Index == (vertical ? 0 : 1)) return Invalidate();
    // A margin going from 2 to 5 makes a spacer of 20 into 23. UpdateTabImages computes the same
    // size from scratch, so both must count the same parts.
    if (vertical) spacer_->SetHeight(spacer_->Height() + NewValue - OldValue);
    else spacer_->SetWidth(spacer_->Width() + NewValue - OldValue);
    TabsChanged();
}

// The spacer list reserves room on every tab for the image and the margins.
void TStyPageControl::UpdateTabImages()
{
    const bool vertical = TabPosition() == tpLeft || TabPosition() == tpRight;
    const Integer image = images_ ? (vertical ? images_->Height() : images_->Width()) : 0;
    // The constant 1 keeps the spacer at a valid size when there are no images and no margins. An
    // image 16 wide with margins of 4 and 2 gives 1 + 16 + 4 + 2 = 23.
    const Integer room = 1 + image + (vertical ? tabMargin_->TopMargin() : tabMargin_->LeftMargin()) +
                         tabMargin_->RightMargin();
    if (vertical) {
        spacer_->SetWidth(1);
        spacer_->SetHeight(room);
    } else {
        spacer_->SetWidth(room);
        spacer_->SetHeight(1);
    }
    // With 3D borders the inherited control receives the user's images, which may be null;
    // otherwise it sees only the spacer.
    TCustomTabControl::SetImages(tabBorder3D_ ? images_ : spacer_);
    TabsChanged();
}

void TStyPageControl::SetImages(TCustomImageList* Value)
{
    // The old list is released before the new one is registered, so Notification is told of the
    // deletion of the list in use, which this control does not own.
    if (images_) images_->RemoveFreeNotification(this);
    images_ = Value;
    if (images_) images_->FreeNotification(this);
    UpdateTabImages();
}

void TStyPageControl::SetTabBorder3D(bool Value)
{
    if (tabBorder3D_ == Value) return;
    tabBorder3D_ = Value;
    UpdateTabImages();
    // UpdateTabText chooses the text by tabBorder3D_, so each tab needs its text again after the
    // flag has changed.
    for (TStyTabSheet* sheet : pages_) UpdateTabText(sheet);
    Invalidate();
}

void TStyPageControl::SetTabPosition(TTabPosition Value)
{
    TCustomTabControl::SetTabPosition(Value);
    // Turning between horizontal and vertical tabs swaps the spacer's long side, so it is computed
    // anew.
    UpdateTabImages();
}

void TStyPageControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomTabControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == images_) {
        images_ = nullptr;
        // The pointer is already null, so the spacer shrinks to the margins alone. During
        // destruction this is skipped, as the spacer may be gone too.
        if (!ComponentState().Contains(csDestroying)) UpdateTabImages();
    }
    if (Operation == opRemove && AComponent == spacer_) spacer_ = nullptr;
}

bool TStyPageControl::CanShowTab(Integer TabIndex) const
{
    return TabIndex >= 0 && TabIndex < PageCount() && pages_[TabIndex]->Enabled();
}

Integer TStyPageControl::GetImageIndex(Integer TabIndex)
{
    // An assigned handler decides alone; without one the sheet's own ImageIndex counts, or -1 if
    // the tab has no sheet.
    if (OnGetImageIndex) return TCustomTabControl::GetImageIndex(TabIndex);
    TStyTabSheet* sheet = SheetOfTab(TabIndex);
    return sheet ? sheet->imageIndex_ : -1;
}

// ---- close box and hover ----

bool TStyPageControl::InCloseBox(Integer X, Integer Y) const
{
    const Integer active = activePage_ ? activePage_->TabIndex() : -1;
    // Only the active tab has a close box, and none exists with 3D borders. The index test comes
    // first, so the later parts run only with an active sheet that has a visible tab.
    return active >= 0 && activePage_->showClose_ && !tabBorder3D_ && PtInRect(CloseBoxRect(active), {X, Y});
}

// A dock site closes on the press itself; otherwise the press only shows the box pressed.
void TStyPageControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft && InCloseBox(X, Y)) {
        if (DockSite()) return CloseActiveSheet();
        closePressed_ = true;
        Invalidate();
        // Returns before the inherited handler, so pressing the box does not also count as a click
        // on the tab.
        return;
    }
    TCustomTabControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft && DockSite()) DockedTabPressed(Shift, X, Y);
}

void TStyPageControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    TCustomTabControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !closePressed_) return;
    // Cleared before closing, because CloseActiveSheet runs user handlers. Releasing the button
    // outside the box cancels the close.
    closePressed_ = false;
    Invalidate();
    if (InCloseBox(X, Y)) CloseActiveSheet();
}

// Needs an active sheet, which both callers ensure through InCloseBox. OnCanClose may refuse;
// after that OnClose runs, the next visible sheet takes over, and OnChange is raised while the
// closed sheet still exists.
void TStyPageControl::CloseActiveSheet()
{
    TStyTabSheet* sheet = activePage_;
    bool allow = true;
    if (sheet->OnCanClose) sheet->OnCanClose(sheet, allow);
    if (!allow) return;
    if (sheet->OnClose) sheet->OnClose(sheet);
    TStyTabSheet* next = NextVisibleSheet(sheet);
    SetActivePage(next);
    if (!next) SetActivePage(nullptr);
    if (OnChange) OnChange(this);
    if (freeOnClose_) {
        // The sheet's destructor takes it out of pages_ through RemovePage.
        delete sheet;
    } else {
        // Instead of being deleted, the sheet is noted in closed_ under its name and then detached
        // from the control.
        closed_.emplace_back(sheet->Name(), sheet);
        sheet->SetPageControl(nullptr);
    }
    Invalidate();
}

void TStyPageControl::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomTabControl::MouseMove(Shift, X, Y);
    const Integer tab = IndexOfTabAt(X, Y);
    // Moving to another tab repaints only if a hover colour is set and no background picture
    // replaces it. The test needs the old hoverTab_, so that is updated afterwards.
    if (tabHoverColor_ != clNone && tabBackGround_->Empty() && tab != hoverTab_) Invalidate();
    hoverTab_ = tab;
    const bool hot = InCloseBox(X, Y);
    if (hot != closeHot_) {
        closeHot_ = hot;
        Invalidate();
    }
}

// No further mouse move arrives once the pointer has left, so the hover state is reset here.
void TStyPageControl::MouseLeave()
{
    TCustomTabControl::MouseLeave();
    if (hoverTab_ >= 0) Invalidate();
    hoverTab_ = -1;
    closeHot_ = false;
}

namespace {

// Each Type, Default and Stored applies to the property named before it. PageControl and PageIndex
// are not stored. Color has its own test: SetSheetColor(clNone) turns ParentColor on, so without
// the second condition a chosen clNone would never be written.
const TPublished<TStyTabSheet> publishedSheet =
    TPublished<TStyTabSheet>()
        .Property("PageControl", &TStyTabSheet::PageControl, &TStyTabSheet::SetPageControl)
        .Stored(false)
        .Property("PageIndex", &TStyTabSheet::PageIndex, &TStyTabSheet::SetPageIndex)
        .Stored(false)
        .Property("Caption", &TStyTabSheet::Caption, &TStyTabSheet::SetCaption)
        .Property("Color", &TStyTabSheet::SheetColor, &TStyTabSheet::SetSheetColor)
        .Type(TypeInfoTColor())
        .Default(clWindow)
        .Stored([](TStyTabSheet& s) { return !s.ParentColor() || s.SheetColor() == clNone; })
        .Property("ColorTo", &TStyTabSheet::ColorTo, &TStyTabSheet::SetColorTo)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("TabColor", &TStyTabSheet::TabColor, &TStyTabSheet::SetTabColor)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("TabColorTo", &TStyTabSheet::TabColorTo, &TStyTabSheet::SetTabColorTo)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("TabGradientDirection", &TStyTabSheet::TabGradientDirection, &TStyTabSheet::SetTabGradientDirection)
        .Default(gdVertical)
        .Property("HoverGradientDirection", &TStyTabSheet::HoverGradientDirection,
                  &TStyTabSheet::SetHoverGradientDirection)
        .Default(gdVertical)
        .Property("TextColor", &TStyTabSheet::TextColor, &TStyTabSheet::SetTextColor)
        .Type(TypeInfoTColor())
        .Default(0)
        .Property("TabVisible", &TStyTabSheet::TabVisible, &TStyTabSheet::SetTabVisible)
        .Default(true)
        .Property("TabEnable", &TStyTabSheet::TabEnable, &TStyTabSheet::SetTabEnable)
        .Default(true)
        .Property("ShowClose", &TStyTabSheet::ShowClose, &TStyTabSheet::SetShowClose)
        .Default(false)
        .Property("ImageIndex", &TStyTabSheet::ImageIndex, &TStyTabSheet::SetImageIndex)
        .Default(0)
        .Property("Highlighted", &TStyTabSheet::Highlighted, &TStyTabSheet::SetHighlighted)
        .Default(false)
        .Property("OnCanClose", &TStyTabSheet::OnCanClose)
        .Property("OnClose", &TStyTabSheet::OnClose)
        .Property("OnShow", &TStyTabSheet::OnShow)
        .Property("OnHide", &TStyTabSheet::OnHide);

// A value equal to its Default is left out when the form is saved, so each default must match the
// value a new control starts with. Images and TabPosition use this class's setters, not the
// inherited ones, so that loading them also resizes the spacer.
const TPublished<TStyPageControl> publishedControl =
    TPublished<TStyPageControl>()
        .Property("ActivePage", &TStyPageControl::ActivePage, &TStyPageControl::SetActivePage)
        .Property("ActiveFont", &TStyPageControl::ActiveFont, &TStyPageControl::SetActiveFont)
        .Property("DefaultTextColor", &TStyPageControl::DefaultTextColor, &TStyPageControl::SetDefaultTextColor)
        .Type(TypeInfoTColor())
        .Default(0)
        .Property("DefaultTabColor", &TStyPageControl::DefaultTabColor, &TStyPageControl::SetDefaultTabColor)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("DefaultTabColorTo", &TStyPageControl::DefaultTabColorTo, &TStyPageControl::SetDefaultTabColorTo)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("ActiveColor", &TStyPageControl::ActiveColor, &TStyPageControl::SetActiveColor)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("ActiveColorTo", &TStyPageControl::ActiveColorTo, &TStyPageControl::SetActiveColorTo)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("TabBorderColor", &TStyPageControl::TabBorderColor, &TStyPageControl::SetTabBorderColor)
        .Type(TypeInfoTColor())
        .Default(0x808080)
        .Property("TabSheet3D", &TStyPageControl::TabSheet3D, &TStyPageControl::SetTabSheet3D)
        .Default(false)
        .Property("TabSheetBorderColor", &TStyPageControl::TabSheetBorderColor,
                  &TStyPageControl::SetTabSheetBorderColor)
        .Type(TypeInfoTColor())
        .Default(0x808080)
        .Property("TabHoverColor", &TStyPageControl::TabHoverColor, &TStyPageControl::SetTabHoverColor)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("TabHoverColorTo", &TStyPageControl::TabHoverColorTo, &TStyPageControl::SetTabHoverColorTo)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("TabHoverBorder", &TStyPageControl::TabHoverBorder, &TStyPageControl::SetTabHoverBorder)
        .Type(TypeInfoTColor())
        .Default(clNone)
        .Property("TabBackGroundColor", &TStyPageControl::TabBackGroundColor, &TStyPageControl::SetTabBackGroundColor)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("TabMargin", &TStyPageControl::TabMargin, &TStyPageControl::SetTabMargin)
        .Property("TabOverlap", &TStyPageControl::TabOverlap, &TStyPageControl::SetTabOverlap)
        .Default(0)
        .Property("TabSplitLine", &TStyPageControl::TabSplitLine, &TStyPageControl::SetTabSplitLine)
        .Default(false)
        .Property("RoundEdges", &TStyPageControl::RoundEdges, &TStyPageControl::SetRoundEdges)
        .Default(false)
        .Property("TabStyle", &TStyPageControl::TabStyle, &TStyPageControl::SetTabStyle)
        .Default(tsClassic)
        .Property("LowerActive", &TStyPageControl::LowerActive, &TStyPageControl::SetLowerActive)
        .Default(2)
        .Property("FreeOnClose", &TStyPageControl::FreeOnClose, &TStyPageControl::SetFreeOnClose)
        .Default(false)
        .Property("ShowFocus", &TStyPageControl::ShowFocus, &TStyPageControl::SetShowFocus)
        .Default(false)
        .Property("CloseGlyph", &TStyPageControl::CloseGlyph, &TStyPageControl::SetCloseGlyph)
        .Property("TabBackGround", &TStyPageControl::TabBackGround, &TStyPageControl::SetTabBackGround)
        .Property("TabBackGroundActive", &TStyPageControl::TabBackGroundActive,
                  &TStyPageControl::SetTabBackGroundActive)
        .Property("TabBorder3D", &TStyPageControl::TabBorder3D, &TStyPageControl::SetTabBorder3D)
        .Default(false)
        .Property("Images", &TStyPageControl::Images, &TStyPageControl::SetImages)
        .Property("TabPosition", &TStyPageControl::TabPosition, &TStyPageControl::SetTabPosition)
        .Default(tpTop)
        .Property("Version", &TStyPageControl::Version, &TStyPageControl::SetVersion)
        .Property("OnCanChange", &TStyPageControl::OnCanChange);

// These are the sub-properties of TabMargin; a margin of 0 is the default and is not saved.
const TPublished<TTabMargin> publishedMargin =
    TPublished<TTabMargin>()
        .Property("LeftMargin", &TTabMargin::LeftMargin, &TTabMargin::SetLeftMargin)
        .Default(0)
        .Property("TopMargin", &TTabMargin::TopMargin, &TTabMargin::SetTopMargin)
        .Default(0)
        .Property("RightMargin", &TTabMargin::RightMargin, &TTabMargin::SetRightMargin)
        .Default(0);

}  // namespace
