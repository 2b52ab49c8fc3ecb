/*
 * Turns the sheets of a sheet control into pages with tabs. The page control answers the tab
 * questions of its base, such as caption, colour and enabled state, by looking up the page at the
 * tab's index, so tab indices and page indices are the same. A sheet reports changes that affect
 * its tab back to its control, which then redraws or updates. Selection passes through DoChanging,
 * where handlers can refuse it, and closing through CloseTab. The tables at the end publish the
 * properties and events of the sheet and control classes.
 */
#include "controls/framework/ZvPageControl.h"

#include "controls/foundation/ZvWindowHelpers.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/ui/stdctrls/Menus.h"

// ---- tab sheet ----

TZvTabSheet::TZvTabSheet(TComponent* AOwner) : TZvCustomSheet(AOwner) {}

void TZvTabSheet::SetTabEnabled(bool Value)
{
    if (tabEnabled_ == Value) return;
    tabEnabled_ = Value;
    // The child controls follow the tab's state. The sheet control is told afterwards, if the
    // sheet belongs to one, when tabEnabled_ already has its new value.
    EnableChildControls(this, Value);
    if (SheetControl()) SheetControl()->SubObjectChanged(nullptr);
}

void TZvTabSheet::Paint()
{
    if (Loading() || Reading() || !Showing()) return;
    // The background comes first so that it cannot cover the bevel. PaintBevel needs inner for its
    // result, which is not used here.
    PaintBackground();
    TRect inner;
    GetFaceBevel()->PaintBevel(Canvas(), ClientRect(), inner, true);
}

void TZvTabSheet::WndProc(TMessage& Message)
{
    // The base handles the message first, so the control is told after the sheet has processed the
    // change. A sheet without a control, or one that is not visible, has nothing to report and
    // stops below.
    TZvCustomSheet::WndProc(Message);
    if (!SheetControl() || !SheetVisible()) return;
    if (Message.Msg == CM_TEXTCHANGED) SheetControl()->Invalidate();
    if (Message.Msg == CM_COLORCHANGED) {
        // The children are told unless the sheet is both themed and transparent; the control is
        // told in either case, since GetTabColor can depend on the sheet's colour.
        if (!IsThemed() || !Transparent()) NotifyControls(CM_ZVTHEMECHANGED);
        SheetControl()->SubObjectChanged(nullptr);
    }
}

// ---- page control ----

TZvPageControl::TZvPageControl(TComponent* AOwner) : TZvCustomTabControl(AOwner) {}

TZvTabSheet* TZvPageControl::ActivePage() const
{
    // The cast is unchecked and relies on the control holding tab sheets only. Without an active
    // sheet the result is null.
    return static_cast<TZvTabSheet*>(ActiveSheet());
}

TZvTabSheet* TZvPageControl::Pages(Integer Index) const
{
    return static_cast<TZvTabSheet*>(Sheets(Index));
}

TClass TZvPageControl::SheetClass() const
{
    // The class given here must descend from TZvTabSheet: for another one the dynamic_cast in
    // NewPage gives null, and the static casts in Pages and ActivePage would be invalid.
    return ClassOf<TZvTabSheet>();
}

TZvTabSheet* TZvPageControl::NewPage()
{
    // The new page gets the page control's Owner as its owner, not the page control itself;
    // InsertSheet then ties it to this control.
    auto* page = dynamic_cast<TZvTabSheet*>(SheetClass()->CreateInstance(Owner()));
    InsertSheet(page, true);
    return page;
}

void TZvPageControl::SetDefaultPage(TZvTabSheet* Value)
{
    if (defaultPage_ == Value) return;
    // The control holds only a pointer to the page. It asks to be notified when the page is freed,
    // so that Notification can clear the pointer, and withdraws the request from the page it lets
    // go.
    if (defaultPage_) defaultPage_->RemoveFreeNotification(this);
    defaultPage_ = Value;
    if (defaultPage_) defaultPage_->FreeNotification(this);
}

void TZvPageControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvCustomTabControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == defaultPage_) defaultPage_ = nullptr;
}

void TZvPageControl::DeletePage(Integer Index)
{
    // An index out of range is ignored. Unlike CloseTab, this frees the page without asking
    // OnPageClose and whatever FreeClosedPages says.
    if (Index < 0 || Index >= PageCount()) return;
    FreeSheet(Pages(Index));
}

AnsiString TZvPageControl::GetTabCaption(Integer Index) const
{
    return Pages(Index)->Caption();
}

bool TZvPageControl::IsTabEnabled(Integer Index) const
{
    return Pages(Index)->TabEnabled();
}

TColor TZvPageControl::GetTabColor(Integer Index) const
{
    TZvTabSheet* page = Pages(Index);
    // A themed page that shows its parent's background gets the page control's colour on its tab;
    // otherwise the page's own colour counts.
    return IsThemed() && page->ParentBackground() ? Color() : page->Color();
}

Integer TZvPageControl::ActiveTabIndex() const
{
    return ActivePage() ? ActivePage()->PageIndex() : -1;
}

bool TZvPageControl::SelectNextTab()
{
    // The second argument is the direction, true here and false in SelectPreviousTab. The result
    // tells that a sheet was found and requested, not that it became active, since DoChanging can
    // refuse the change.
    TZvCustomSheet* next = FindNextSheet(ActiveSheet(), true, true);
    if (!next) return false;
    SetActiveTabIndex(next->PageIndex());
    return true;
}

bool TZvPageControl::SelectPreviousTab()
{
    TZvCustomSheet* previous = FindNextSheet(ActiveSheet(), false, true);
    if (!previous) return false;
    SetActiveTabIndex(previous->PageIndex());
    return true;
}

void TZvPageControl::CloseTab(Integer Index)
{
    TZvTabSheet* page = Pages(Index);
    // Closing goes ahead unless the handler sets cancel. With FreeClosedPages off the page is only
    // hidden, so it keeps its place among the pages and can be made visible again.
    bool cancel = false;
    if (OnPageClose) OnPageClose(this, page, cancel);
    if (cancel) return;
    if (FreeClosedPages) return FreeSheet(page);
    page->SetSheetVisible(false);
}

void TZvPageControl::DoChanging(TZvCustomSheet* NewSheet, bool& Cancel)
{
    // No handler is asked while the control is loading, reading or being destroyed; Cancel then
    // stays as it came in. When both events are assigned, only OnChangingEx is called.
    if (!(Loading() || Reading() || Destroying())) {
        if (OnChangingEx) {
            OnChangingEx(this, static_cast<TZvTabSheet*>(NewSheet), Cancel);
        } else if (OnChanging) {
            // OnChanging uses the opposite sense: Cancel false arrives as allow true, and a
            // handler setting allow to false gives Cancel true.
            bool allow = !Cancel;
            OnChanging(this, allow);
            Cancel = !allow;
        }
    }
    // A refused change must not move the tabs, so scrolling waits for the handlers' answer; with
    // several lines of tabs it is not done at all.
    if (!Cancel && !MultiLine()) ScrollIntoView(NewSheet->PageIndex());
}

void TZvPageControl::MoveSheet(Integer CurIndex, Integer NewIndex)
{
    TZvCustomTabControl::MoveSheet(CurIndex, NewIndex);
    // After the move a tab index can stand for another page, so the tabs have to be drawn again.
    Invalidate();
}

namespace {

// Default and Type belong to the Property before them, so a new property goes after these
// qualifiers, not between them. Where two members are given, the second is the setter, and writing
// the property has that setter's effects.
const TPublished<TZvCustomSheet> customSheet =
    TPublished<TZvCustomSheet>()
        .Property("Bevel", &TZvCustomSheet::Bevel, &TZvCustomSheet::SetBevel)
        .Property("Description", &TZvCustomSheet::Description)
        .Property("PageIndex", &TZvCustomSheet::PageIndex, &TZvCustomSheet::SetPageIndex)
        .Property("OnAfterShowPage", &TZvCustomSheet::OnAfterShowPage)
        .Property("OnBeforeShowPage", &TZvCustomSheet::OnBeforeShowPage);

// The published name TabVisible stands for the sheet's SheetVisible; CloseTab clears the same
// state when it hides a page.
const TPublished<TZvTabSheet> tabSheet =
    TPublished<TZvTabSheet>()
        .Property("TabEnabled", &TZvTabSheet::TabEnabled, &TZvTabSheet::SetTabEnabled)
        .Default(true)
        .Property("TabVisible", &TZvTabSheet::SheetVisible, &TZvTabSheet::SetSheetVisible)
        .Default(true);

const TPublished<TZvCustomSheetControl> customSheetControl =
    TPublished<TZvCustomSheetControl>()
        .Property("SaveResources", &TZvCustomSheetControl::SaveResources)
        .Default(false)
        .Property("StartFirstPage", &TZvCustomSheetControl::StartFirstPage)
        .Default(true)
        .Property("OnChange", &TZvCustomSheetControl::OnChange);

// HotColor and TabBkColor name their type information explicitly. HotColor and Options are
// published without a default.
const TPublished<TZvCustomTabControl> customTabControl =
    TPublished<TZvCustomTabControl>()
        .Property("AutoFocus", &TZvCustomTabControl::AutoFocus)
        .Default(false)
        .Property("HotColor", &TZvCustomTabControl::HotColor)
        .Type(TypeInfoTColor())
        .Property("HotTrack", &TZvCustomTabControl::HotTrack, &TZvCustomTabControl::SetHotTrack)
        .Default(false)
        .Property("MinTabWidth", &TZvCustomTabControl::MinTabWidth, &TZvCustomTabControl::SetMinTabWidth)
        .Default(40)
        .Property("MultiLine", &TZvCustomTabControl::MultiLine, &TZvCustomTabControl::SetMultiLine)
        .Default(false)
        .Property("OwnerDraw", &TZvCustomTabControl::OwnerDraw, &TZvCustomTabControl::SetOwnerDraw)
        .Default(false)
        .Property("ParentBackground", &TZvCustomTabControl::ParentBackground, &TZvCustomTabControl::SetParentBackground)
        .Default(false)
        .Property("ScrollOpposite", &TZvCustomTabControl::ScrollOpposite)
        .Default(false)
        .Property("TabAlignment", &TZvCustomTabControl::TabAlignment, &TZvCustomTabControl::SetTabAlignment)
        .Default(agCenterLeft)
        .Property("TabMenu", &TZvCustomTabControl::TabMenu)
        .Property("OffsetX", &TZvCustomTabControl::OffsetX, &TZvCustomTabControl::SetOffsetX)
        .Default(0)
        .Property("OffsetY", &TZvCustomTabControl::OffsetY, &TZvCustomTabControl::SetOffsetY)
        .Default(0)
        .Property("Options", &TZvCustomTabControl::Options, &TZvCustomTabControl::SetOptions)
        .Property("RaggedRight", &TZvCustomTabControl::RaggedRight, &TZvCustomTabControl::SetRaggedRight)
        .Default(true)
        .Property("ShowTabs", &TZvCustomTabControl::ShowTabs, &TZvCustomTabControl::SetShowTabs)
        .Default(true)
        .Property("TabBkColor", &TZvCustomTabControl::TabBkColor, &TZvCustomTabControl::SetTabBkColor)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("TabHeight", &TZvCustomTabControl::TabHeight, &TZvCustomTabControl::SetTabHeight)
        .Default(0)
        .Property("TabPosition", &TZvCustomTabControl::TabPosition, &TZvCustomTabControl::SetTabPosition)
        .Default(tpTop)
        .Property("TabStyle", &TZvCustomTabControl::TabStyle, &TZvCustomTabControl::SetTabStyle)
        .Default(tsTabs)
        .Property("TabWidth", &TZvCustomTabControl::TabWidth, &TZvCustomTabControl::SetTabWidth)
        .Default(0)
        .Property("OnChanging", &TZvCustomTabControl::OnChanging)
        .Property("OnDrawTab", &TZvCustomTabControl::OnDrawTab)
        .Property("OnGetImageIndex", &TZvCustomTabControl::OnGetImageIndex);

// DefaultPage is published through SetDefaultPage, so a page assigned this way is also watched for
// being freed.
const TPublished<TZvPageControl> pageControl =
    TPublished<TZvPageControl>()
        .Property("ActivePage", &TZvPageControl::ActivePage, &TZvPageControl::SetActivePage)
        .Property("DefaultPage", &TZvPageControl::DefaultPage, &TZvPageControl::SetDefaultPage)
        .Property("FreeClosedPages", &TZvPageControl::FreeClosedPages)
        .Default(true)
        .Property("DockOrientation", &TZvPageControl::DockOrientation)
        .Default(doNoOrient)
        .Property("OnChangingEx", &TZvPageControl::OnChangingEx)
        .Property("OnPageClose", &TZvPageControl::OnPageClose);

}  // namespace
