/*
 * Shows delimited strings as columns under a header whose sections set the column widths. An inner
 * list box holds the items, while the outer control owns the scroll bars and the painting.
 * UpdateParts ties the layout together: it measures the content, updates the bars, places header
 * and list, and brings the vertical bar in line with the top row. To paint, the inner list calls
 * DrawListItem on the outer control, which splits the row's text into one field per section.
 * Scrolling runs both ways, with VertScroll sending messages to the list and ListScrolled copying
 * its top row back. Loaded reads the widths from the store before the first full layout, and they
 * are written once on destruction.
 */
#include "controls/edits/ZvCustomListBoxExt.h"

#include "controls/foundation/ZvApplication.h"
#include "controls/foundation/ZvIniCtrl.h"
#include "controls/foundation/ZvStrings.h"
#include "controls/framework/ZvSBar.h"
#include "platform/graphics/TextFlags.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/Forms.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

// ---- the rules, without a display ----

std::vector<TRect> ListBoxExtColumnRects(const TRect& Item, std::span<const Integer> Widths, Integer ClipRight)
{
    std::vector<TRect> rects;
    Integer x = Item.Left;
    for (const Integer width : Widths) {
        // A pixel is left free on both sides of a column. With Item.Left 0, widths 50 and 60 and
        // ClipRight 99, the spans are 1 to 49 and 51 to 99. A column wholly past the clip gets a
        // right edge left of its left edge, which DrawColumns skips.
        rects.push_back(TRect{x + 1, Item.Top, std::min(x + width - 1, ClipRight), Item.Bottom});
        x += width;
    }
    return rects;
}

std::vector<Integer> ListBoxExtGridLines(std::span<const Integer> Widths, Integer OuterWidth)
{
    std::vector<Integer> lines;
    Integer x = 0;
    for (const Integer width : Widths) {
        x += width;
        // A line within one pixel of the outer width is dropped, as it would double the control's
        // edge. Widths 50 and 50 in an outer width of 100 give only the line at 49, since 99 is
        // too close to 100.
        if (std::abs(x - 1 - OuterWidth) > 1) lines.push_back(x - 1);
    }
    return lines;
}

Integer ListBoxExtAutoWidth(Integer WidthSum, Integer ClientWidth)
{
    // Zero stands for "follow the control" and makes ArrangeParts use the available width.
    // Sections of 300 in a client of 200 give 300, sections of 150 give 0.
    return WidthSum > ClientWidth ? WidthSum : 0;
}

TListBoxExtBars ListBoxExtScrollNeed(TPoint Client, TPoint Content, Integer HeaderHeight, Integer BarSize)
{
    // The content height holds the header already.
    const Integer items = Content.Y - HeaderHeight;
    const auto fits = [&](bool horz, bool vert) {
        return TListBoxExtBars{Client.X - (vert ? BarSize : 0) < Content.X,
                               Client.Y - HeaderHeight - (horz ? BarSize : 0) < items};
    };
    TListBoxExtBars bars = fits(false, false);
    // One bar can make room short for the other.
    if (bars.Horz != bars.Vert) bars = fits(bars.Horz, bars.Vert);
    return bars;
}

void ReadSectionWidths(const AnsiString& Text, const std::function<void(Integer Index, Integer Width)>& Apply)
{
    TStringList entries;
    SplitToList(Text, ',', &entries);
    // Each width is applied before the next entry is parsed. "80,x,60" therefore sets section 0
    // and then throws, and ReadIni relies on this to keep the good part.
    for (Integer i = 0; i < entries.Count(); ++i) Apply(i, StrToInt(entries[i]));
}

AnsiString FormatSectionWidths(std::span<const Integer> Widths)
{
    AnsiString text;
    for (const Integer width : Widths) {
        // The comma goes only between entries, so no widths at all give an empty text, which
        // WriteIni takes as the sign to delete the key.
        if (!text.empty()) text += ',';
        text += IntToStr(width);
    }
    return text;
}

// ---- the inner list box ----

namespace {

// A header whose hot section the list box below it can set from its own mouse.
class TZvListBoxExtHeader : public TZvHTMLHeaderControl {
public:
    using TZvHTMLHeaderControl::TZvHTMLHeaderControl;
    // Half the height is always inside the header vertically, so X alone picks the section. The
    // list's X can be used as it is because ArrangeParts gives header and list the same left edge
    // and width.
    void TrackHot(Integer X) { UpdateHotSection(X, Height() / 2, false); }
};

}  // namespace

TZvHTMLExtListBoxH::TZvHTMLExtListBoxH(TZvCustomListBoxExt* AOwner) : TZvHTMLExtListBox(AOwner), outer_(AOwner)
{
    // The outer control's bar scrolls the rows, so the list must not show a second one.
    SetVerticalScrollBar(false);
}

Integer TZvHTMLExtListBoxH::PageRows()
{
    // A partly visible row is not counted: a height of 100 with rows of 16 gives 6. The inner
    // limit prevents a division by zero, the outer one keeps a very low list at one row per page.
    return std::max(1, ClientHeight() / std::max(1, ItemHeight()));
}

void TZvHTMLExtListBoxH::WndProc(TMessage& Message)
{
    // The base class must handle the message first, since the checks below compare the top row
    // after it.
    TZvHTMLExtListBox::WndProc(Message);
    if (Message.Msg == WM_VSCROLL) {  // the outer box's own bar asked for it
        // The new top is only remembered. VertScroll sent this message and decides itself whether
        // the bar is to be moved, and reporting back here would disturb a thumb being dragged.
        lastTop_ = TopIndex();
        return;
    }
    // Keys, selection changes and other messages can also move the top row, so it is compared
    // after each of them instead of handling every cause.
    if (outer_ && TopIndex() != lastTop_) {
        lastTop_ = TopIndex();
        outer_->ListScrolled();
    }
}

void TZvHTMLExtListBoxH::Invalidate()
{
    TZvHTMLExtListBox::Invalidate();
    // A repaint request serves as the signal that items were added or removed. The layout is
    // redone only if the count differs from the last one seen.
    if (!outer_ || Count() == lastCount_) return;
    // The count is stored before UpdateParts, because the layout may invalidate the list again and
    // would otherwise start over.
    lastCount_ = Count();
    outer_->UpdateParts();
}

void TZvHTMLExtListBoxH::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    if (outer_) outer_->DrawListItem(Index, Rect, State);
}

void TZvHTMLExtListBoxH::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    // The cast holds because the constructor creates the header as this very class. A header of
    // another type would break it.
    if (outer_) static_cast<TZvListBoxExtHeader*>(outer_->Header())->TrackHot(X);
    TZvHTMLExtListBox::MouseMove(Shift, X, Y);
}

bool TZvHTMLExtListBoxH::LinkAtPoint(Integer X, Integer Y, WideString& Link)
{
    if (!IsHTML() || !outer_) return false;
    const Integer index = ItemAtPos(TPoint{X, Y}, true);
    if (index < 0) return false;
    TZvHTMLHeaderControl* header = outer_->Header();
    // The hot section is the one MouseMove last set from the mouse position, so it names the
    // column under the pointer. Without one, the whole row and its full text are searched.
    const Integer hot = header->HotSection();
    TRect rect = ItemRect(index);
    AnsiString text = ItemText(index);
    if (hot >= 0 && hot < header->Sections()->Count()) {
        outer_->GetColumnText(index, hot, text);
        const TRect section = header->GetSectionRect(hot);
        // The same one-pixel inset as in ListBoxExtColumnRects: a section from 50 to 110 is
        // searched from 51 to 109.
        rect.Left = section.Left + 1;
        rect.Right = section.Right - 1;
    }
    if (rect.Right <= rect.Left) return false;
    // The text is parsed for the width of this rectangle before the lookup, and the point is then
    // made relative to the same rectangle, so both speak of one layout.
    ParseCaption(text, rect.Right - rect.Left, false);
    const TRect area{0, 0, rect.Right - rect.Left, rect.Bottom - rect.Top};
    return Render()->LinkAt(TPoint{X - rect.Left, Y - rect.Top}, TPoint{0, 0}, Link, area);
}

// ---- the control ----

TZvCustomListBoxExt::TZvCustomListBoxExt(TComponent* AOwner) : TZvCustomScrollBoxExt(AOwner)
{
    TControlStyle style = ControlStyle();
    style >> csAcceptsControls >> csSetCaption;
    SetControlStyle(style);
    header_ = new TZvListBoxExtHeader(this);
    header_->SetTabStop(false);
    header_->SetHeight(17);
    header_->SetThemeMode(ttmPlatform);
    header_->SetThemeGlobalMode(false);
    header_->Sections()->Add();
    // SectionResized uses the list box, which is created a few lines below; nothing before that
    // may resize a section.
    header_->OnSectionResize = TSectionNotifyEvent(this, &TZvCustomListBoxExt::SectionResized);
    header_->SetParent(this);
    listBox_ = new TZvHTMLExtListBoxH(this);
    listBox_->SetBorderStyle(bsNone);
    listBox_->SetColor(clWindow);
    listBox_->SetParent(this);
    // The tab stop belongs to the inner list, and SetFocus hands the focus on to it as well.
    SetTabStop(false);
    SetBounds(Left(), Top(), 100, 100);
}

TZvCustomListBoxExt::~TZvCustomListBoxExt()
{
    // The widths once, also when nothing called BeforeDestruction.
    if (!iniWritten_) WriteIni();
    // The list is owned by this control and still exists after this body has run. Its overrides
    // test outer_ before they call back here.
    listBox_->Detach();
}

void TZvCustomListBoxExt::BeforeDestruction()
{
    // The widths are written while the object is still whole, before the base class starts taking
    // it down.
    if (!iniWritten_) WriteIni();
    TZvCustomScrollBoxExt::BeforeDestruction();
}

bool TZvCustomListBoxExt::Drawing() const
{
    const TComponentState& state = ComponentState();
    return !state.Contains(csLoading) && !state.Contains(csReading) && !state.Contains(csDestroying);
}

// ---- properties ----

void TZvCustomListBoxExt::SetSelectedFontStyle(TFontStyles Value)
{
    if (selectedFontStyle_ == Value) return;
    selectedFontStyle_ = Value;
    if (!ComponentState().Contains(csDesigning)) listBox_->Invalidate();
}

void TZvCustomListBoxExt::SetStyle(TListBoxStyle Value)
{
    if (style_ == Value) return;
    style_ = Value;
    // The list box keeps drawing through this control; the style decides measuring and virtual items.
    switch (Value) {
    case lbOwnerDrawVariable: listBox_->SetStyle(lbOwnerDrawVariable); break;
    case lbVirtual:
    case lbVirtualOwnerDraw: listBox_->SetStyle(lbVirtualOwnerDraw); break;
    default: listBox_->SetStyle(lbOwnerDrawFixed); break;
    }
    UpdateParts();
}

void TZvCustomListBoxExt::SetVirtualWidth(Integer Value)
{
    // Negative widths are ignored, while 0 is valid and means the available width.
    if (Value < 0 || virtualWidth_ == Value) return;
    virtualWidth_ = Value;
    UpdateParts();
}

void TZvCustomListBoxExt::SetVirtualAutoWidth(bool Value)
{
    if (virtualAutoWidth_ == Value) return;
    virtualAutoWidth_ = Value;
    // The automatic width has to be known before UpdateParts places the parts with it. Switching
    // the option off keeps the last computed width.
    UpdateAutoWidth();
    UpdateParts();
}

void TZvCustomListBoxExt::SetItemHeight(Integer Value)
{
    listBox_->SetItemHeight(Value);
    UpdateParts();
}

void TZvCustomListBoxExt::SetHint(const AnsiString& Value)
{
    listBox_->SetHint(Value);
    header_->SetHint(Value);
}

void TZvCustomListBoxExt::SetShowHint(bool Value)
{
    listBox_->SetShowHint(Value);
    header_->SetShowHint(Value);
}

void TZvCustomListBoxExt::SetParentShowHint(bool Value)
{
    listBox_->SetParentShowHint(Value);
    header_->SetParentShowHint(Value);
}

void TZvCustomListBoxExt::SetEnabled(bool Value)
{
    listBox_->SetEnabled(Value);
    header_->SetEnabled(Value);
    TZvCustomScrollBoxExt::SetEnabled(Value);
}

void TZvCustomListBoxExt::SetHeaderHeight(Integer Value)
{
    header_->SetHeight(Value);
    UpdateParts();
}

void TZvCustomListBoxExt::SetHeaderVisible(bool Value)
{
    header_->SetVisible(Value);
    UpdateParts();
}

void TZvCustomListBoxExt::SetIniLink(TZvIniCtrl* Value)
{
    if (iniLink_ == Value) return;
    iniLink_ = Value;
    // The store may be freed before this control. Asking for the notice lets Notification clear
    // the pointer, which Store would otherwise still hand out.
    if (Value) Value->FreeNotification(this);
}

void TZvCustomListBoxExt::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvCustomScrollBoxExt::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == iniLink_) iniLink_ = nullptr;
    // An ini control added to the form becomes the store of a list that uses a link and has none.
    if (Operation == opInsert && iniUse_ == ioUseLink && !iniLink_ && AComponent != this)
        if (auto* store = dynamic_cast<TZvIniCtrl*>(AComponent)) SetIniLink(store);
}

// ---- operations ----

bool TZvCustomListBoxExt::Focused() const
{
    return TZvCustomScrollBoxExt::Focused() || listBox_->Focused();
}

void TZvCustomListBoxExt::SetFocus()
{
    listBox_->SetFocus();
}

bool TZvCustomListBoxExt::GetColumnText(Integer Index, Integer Column, AnsiString& Text)
{
    // A bad index leaves Text untouched, so LinkAtPoint can fill in the row's text beforehand as a
    // fallback. Column is not checked here.
    if (Index < 0 || Index >= listBox_->Count()) return false;
    Text = ExtractField(listBox_->Items()->Strings(Index), delimiter_, Column);
    return true;
}

void TZvCustomListBoxExt::AddText(const AnsiString& Text)
{
    if (!Text.empty()) listBox_->Items()->Add(Text);
}

AnsiString TZvCustomListBoxExt::LastText() const
{
    TStrings* items = listBox_->Items();
    return items->Count() > 0 ? items->Strings(items->Count() - 1) : AnsiString();
}

// ---- life cycle ----

void TZvCustomListBoxExt::Loaded()
{
    TZvCustomScrollBoxExt::Loaded();
    // The handlers are copied once, when loading has put them in place. This method does not see
    // one assigned later.
    listBox_->OnClick = OnClick;
    listBox_->OnDblClick = OnDblClick;
    listBox_->OnEnter = OnEnter;
    listBox_->OnExit = OnExit;
    listBox_->OnMouseDown = OnMouseDown;
    listBox_->OnMouseMove = OnMouseMove;
    listBox_->OnMouseUp = OnMouseUp;
    listBox_->OnKeyDown = OnKeyDown;
    listBox_->OnKeyPress = OnKeyPress;
    listBox_->OnKeyUp = OnKeyUp;
    listBox_->OnStartDrag = OnStartDrag;
    listBox_->OnDragOver = OnDragOver;
    listBox_->OnDragDrop = OnDragDrop;
    listBox_->OnEndDrag = OnEndDrag;
    header_->OnStartDrag = OnStartDrag;
    header_->OnDragOver = OnDragOver;
    header_->OnDragDrop = OnDragDrop;
    header_->OnEndDrag = OnEndDrag;
    // The stored widths come first, since the automatic width is their sum and the layout needs
    // both.
    ReadIni();
    UpdateAutoWidth();
    UpdateParts();
}

void TZvCustomListBoxExt::ThemeChanged()
{
    TZvCustomScrollBoxExt::ThemeChanged();
    if (header_) header_->SetThemeMode(ThemeMode());
}

TZvIniCtrl* TZvCustomListBoxExt::Store() const
{
    if (iniUse_ == ioUseLink) return iniLink_;
    if (iniUse_ == ioUseGlobal) return ZvApplication()->IniCtrl();
    // Callers must accept null. ReadIni and WriteIni still raise their events then, so a handler
    // can keep the data elsewhere.
    return nullptr;
}

void TZvCustomListBoxExt::ReadIni()
{
    if (ComponentState().Contains(csDesigning)) return;
    TZvIniCtrl* store = Store();
    if (store) {
        THeaderSections* sections = header_->Sections();
        try {
            ReadSectionWidths(store->ReadString(section_, iniKey_, ""), [&](Integer Index, Integer Width) {
                // Missing sections are created as the entries need them. With one section and
                // "80,60,40" stored, the second and third entries add "S. 2" and "S. 3".
                while (sections->Count() <= Index) {
                    const Integer number = sections->Count() + 1;
                    sections->Add()->SetText(Format("S. %d", {number}));
                }
                sections->Items(Index)->SetWidth(Width);
            });
        } catch (const EConvertError&) {
            // A hand-edited entry: the widths before it stay.
        }
    }
    if (OnIniReadData) OnIniReadData(this, store, section_);
}

void TZvCustomListBoxExt::WriteIni()
{
    // Set before any work, so that a failed write is not tried again by the destructor.
    iniWritten_ = true;
    if (ComponentState().Contains(csDesigning)) return;
    TZvIniCtrl* store = Store();
    try {
        if (store) {
            const AnsiString widths = FormatSectionWidths(SectionWidths());
            // With no sections the key is removed, so no old widths are read back next time.
            widths.empty() ? store->DeleteKey(section_, iniKey_) : store->WriteString(section_, iniKey_, widths);
        }
        if (OnIniWriteData) OnIniWriteData(this, store, section_);
    } catch (...) {
        // This can run from the destructor, where an escaping exception would end the program, so
        // errors are passed to the application's handler.
        if (Application) Application->HandleException(std::current_exception(), this);
    }
}

// ---- layout ----

std::vector<Integer> TZvCustomListBoxExt::SectionWidths() const
{
    std::vector<Integer> widths;
    THeaderSections* sections = header_->Sections();
    for (Integer i = 0; i < sections->Count(); ++i) widths.push_back(sections->Items(i)->Width());
    return widths;
}

Integer TZvCustomListBoxExt::SectionWidthSum() const
{
    const std::vector<Integer> widths = SectionWidths();
    return std::accumulate(widths.begin(), widths.end(), 0);
}

Integer TZvCustomListBoxExt::ItemsHeight()
{
    const Integer count = listBox_->Count();
    if (count == 0) return 0;
    if (listBox_->Style() != lbOwnerDrawVariable) return count * listBox_->ItemHeight();
    // Rows of different heights can't be multiplied. Both rectangles shift equally when the list
    // scrolls, so their difference is the full height whatever the top row is.
    return listBox_->ItemRect(count - 1).Bottom - listBox_->ItemRect(0).Top;
}

void TZvCustomListBoxExt::CalcContentExtent()
{
    // The base class may ask for the extent before the constructor has created both parts.
    if (!header_ || !listBox_) return TZvCustomScrollBoxExt::CalcContentExtent();
    const Integer headerHeight = header_->Visible() ? header_->Height() : 0;
    SetContentExtent(TPoint{SectionWidthSum(), headerHeight + ItemsHeight()});
}

bool TZvCustomListBoxExt::NeedsHorzBar()
{
    if (!header_) return false;
    // The size passed is that of the other bar, because the vertical bar's width is what narrows
    // the room for the columns. NeedsVertBar passes the horizontal bar's height for the same
    // reason.
    return ListBoxExtScrollNeed(TPoint{ClientWidth(), ClientHeight()}, ContentExtent(),
                                header_->Visible() ? header_->Height() : 0, VertBar()->Width())
        .Horz;
}

bool TZvCustomListBoxExt::NeedsVertBar()
{
    if (!header_) return false;
    return ListBoxExtScrollNeed(TPoint{ClientWidth(), ClientHeight()}, ContentExtent(),
                                header_->Visible() ? header_->Height() : 0, HorzBar()->Height())
        .Vert;
}

void TZvCustomListBoxExt::UpdateAutoWidth()
{
    // This only sets the number. Callers follow it with UpdateParts to make it take effect.
    if (virtualAutoWidth_) virtualWidth_ = ListBoxExtAutoWidth(SectionWidthSum(), ClientWidth());
}

void TZvCustomListBoxExt::AlignControls(TControl* AControl, TRect& Rect)
{
    // Moving the children in ArrangeParts can ask for alignment again, and this ends that circle.
    if (arranging_) return;
    TZvCustomScrollBoxExt::AlignControls(AControl, Rect);
    ArrangeParts();
}

void TZvCustomListBoxExt::UpdateParts()
{
    // The order matters: the bars are decided from the extent, and ListScrolled comes last because
    // the rows per page depend on the list height ArrangeParts sets.
    CalcContentExtent();
    UpdateScrollBars(false);
    ArrangeParts();
    ListScrolled();
}

void TZvCustomListBoxExt::ArrangeParts()
{
    if (!header_ || !listBox_ || arranging_) return;
    arranging_ = true;
    const TRect area = ChildrenRect();
    // Only the horizontal offset is applied, and to header and list alike, which keeps the columns
    // under their sections. Vertically the list scrolls its own rows and the header stays put.
    const Integer left = ScrollOffset().X;
    const Integer headerHeight = header_->Visible() ? header_->Height() : 0;
    const Integer width = virtualWidth_ > 0 ? virtualWidth_ : area.Width();
    header_->SetBounds(left + area.Left, area.Top, width, header_->Height());
    listBox_->SetBounds(left + area.Left, area.Top + headerHeight, width,
                        std::max(0, area.Height() - headerHeight));
    arranging_ = false;
}

void TZvCustomListBoxExt::SectionResized(THeaderControl*, THeaderSection* Section)
{
    UpdateAutoWidth();
    UpdateParts();
    listBox_->Invalidate();
    // The events come after the layout, so handlers see the new widths already in place.
    if (OnHeaderSized) OnHeaderSized(this, Section->Index(), Section->Width());
    if (OnHeaderSectionResize) OnHeaderSectionResize(header_, Section);
}

// ---- scrolling ----

void TZvCustomListBoxExt::VertScroll(TObject*, TScrollCode ScrollCode, Integer&)
{
    WPARAM command = 0;
    switch (ScrollCode) {
    case scLineUp: command = SB_LINEUP; break;
    case scLineDown: command = SB_LINEDOWN; break;
    case scPageUp: command = SB_PAGEUP; break;
    case scPageDown: command = SB_PAGEDOWN; break;
    case scTrack:
    case scPosition: {
        const Integer last = std::max(0, listBox_->Count() - listBox_->PageRows());
        // The bar's range is scaled to the possible top rows. With 40 items, 10 per page and Max
        // 100, position 50 gives row 15 of at most 30. The lower limit on Max prevents a division
        // by zero.
        const Integer top = MulDiv(VertBar()->Position(), last, std::max(1, VertBar()->Max()));
        // For a thumb move the message carries the wanted row in its high word.
        command = SB_THUMBPOSITION | (static_cast<WPARAM>(std::max(0, top)) << 16);
        break;
    }
    // Other scroll codes move nothing and do not raise OnScroll.
    default: return;
    }
    listBox_->Perform(WM_VSCROLL, command, 0);
    // Line and page steps must move the bar here, since the list stays silent on WM_VSCROLL. While
    // dragging, the bar is left alone, or rounding to whole rows would make the thumb jump.
    if (ScrollCode != scTrack && ScrollCode != scPosition) ListScrolled();
    if (OnScroll) OnScroll(this);
}

void TZvCustomListBoxExt::ListScrolled()
{
    TZvScrollBar* bar = VertBar();
    if (!bar || !listBox_) return;
    const Integer last = std::max(0, listBox_->Count() - listBox_->PageRows());
    // The reverse of the scaling in VertScroll: row 15 of 30 with Max 100 gives 50. When all rows
    // fit, last is 0 and the bar rests at 0.
    bar->SetPosition(last > 0 ? MulDiv(listBox_->TopIndex(), bar->Max(), last) : 0);
}

bool TZvCustomListBoxExt::DoMouseWheel(TShiftState, Integer, TPoint)
{
    // The wheel is reported as handled without calling the base class, so the outer box does not
    // scroll itself.
    return true;
}

// ---- drawing ----

void TZvCustomListBoxExt::DrawListItem(Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    if (!Drawing()) return;
    TCanvas* canvas = listBox_->ItemCanvas();
    // A handler takes over the whole row, colours and grid lines included, but is passed over in
    // the standard style.
    if (style_ != lbStandard && OnDrawItem) {
        OnDrawItem(listBox_, Index, Rect, State);
        return;
    }
    // The background is painted before the index and the text are checked, so blank rows still get
    // their colour. They get no grid lines from here.
    PrepareItemColors(Index, State, canvas, Rect);
    if (Index < 0 || Index >= listBox_->Count()) return;
    if (IsBlank(listBox_->Items()->Strings(Index))) return;
    if (header_->Sections()->Count() > 0) {
        DrawColumns(Index, Rect, canvas, ColumnFlags());
    } else {
        TRect rect{Rect.Left + 2, Rect.Top, Rect.Right, Rect.Bottom};
        canvas->DrawText(listBox_->Items()->Strings(Index), rect, ColumnFlags() | DT_LEFT);
    }
    if (gridLines_ == glHorizontal || gridLines_ == glBoth) {
        canvas->Pen()->SetColor(gridHorzColor_);
        canvas->Pen()->SetStyle(gridHorzStyle_);
        canvas->Pen()->SetWidth(1);
        // The bottom edge lies just outside the row, so its last pixel line is one above.
        canvas->MoveTo(Rect.Left, Rect.Bottom - 1);
        canvas->LineTo(Rect.Right, Rect.Bottom - 1);
    }
}

void TZvCustomListBoxExt::PrepareItemColors(Integer Index, TOwnerDrawState State, TCanvas* Canvas, const TRect& Rect)
{
    TFont* font = Canvas->Font();
    // All rows share one canvas, so the font is reset first, or the previous row's selected style
    // and colour would carry over.
    font->Assign(listBox_->Font());
    TColor back = listBox_->Color();
    if (State.Contains(odSelected)) {
        back = selectedColor_;
        font->SetColor(selectedFontColor_);
        // Selection wins over the alternate colour, which applies to odd indexes, that is the
        // second, fourth and further rows. The disabled colour then replaces either font colour,
        // and OnGetLineSettings has the last word.
        font->SetStyle(selectedFontStyle_);
    } else if (alternateColors_ && Index % 2 == 1) {
        back = altLineColor_;
        font->SetColor(altFontColor_);
    }
    if (State.Contains(odDisabled)) font->SetColor(clInactiveCaption);
    if (OnGetLineSettings) OnGetLineSettings(this, Index, State, back, font);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(back);
    if (!Transparent()) Canvas->FillRect(Rect);
    // With a clear brush the text drawn next does not paint a box over the background.
    Canvas->Brush()->SetStyle(bsClear);
    if (OnPrepareDrawItem) OnPrepareDrawItem(this);
}

Cardinal TZvCustomListBoxExt::ColumnFlags() const
{
    Cardinal flags = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
    if (columnOptions_.Contains(loPathEllipsis)) flags |= DT_PATH_ELLIPSIS;
    if (columnOptions_.Contains(loEndEllipsis)) flags |= DT_END_ELLIPSIS;
    if (columnOptions_.Contains(loEditControl)) flags |= DT_EDITCONTROL;
    return flags;
}

void TZvCustomListBoxExt::DrawColumns(Integer Index, const TRect& Rect, TCanvas* Canvas, Cardinal Flags)
{
    const std::vector<Integer> widths = SectionWidths();
    const std::vector<TRect> rects = ListBoxExtColumnRects(Rect, widths, listBox_->ClientWidth() - 1);
    const AnsiString text = listBox_->Items()->Strings(Index);
    THeaderSections* sections = header_->Sections();
    for (size_t i = 0; i < rects.size(); ++i) {
        TRect rect = rects[i];
        // Columns without room are skipped, such as one of width 2 or one past the clip. The index
        // still counts them, so later fields stay under their own sections.
        if (rect.Right <= rect.Left) continue;
        const TAlignment alignment = sections->Items(static_cast<Integer>(i))->Alignment();
        const Cardinal align = alignment == taRightJustify ? DT_RIGHT : alignment == taCenter ? DT_CENTER : DT_LEFT;
        Canvas->DrawText(ExtractField(text, delimiter_, static_cast<Integer>(i)), rect, Flags | align);
    }
    if (gridLines_ != glVertical && gridLines_ != glBoth) return;
    Canvas->Pen()->SetColor(gridVertColor_);
    Canvas->Pen()->SetStyle(gridVertStyle_);
    Canvas->Pen()->SetWidth(1);
    // The outer width is passed so that a line at the control's right edge is left out.
    for (const Integer x : ListBoxExtGridLines(widths, ClientWidth())) {
        // The lines run the full client height, not just this row's, and start from Rect.Left like
        // the columns.
        Canvas->MoveTo(Rect.Left + x, 0);
        Canvas->LineTo(Rect.Left + x, ClientHeight());
    }
}
