/*
 * Lays out, paints and drives a list whose items, selection and top index live in a
 * TItemListModel. Edits made through Items pass TModelItems and end in ItemsChanged, which
 * discards the measured row heights and repaints. UpdateLayout decides which scroll bars show and
 * tells the model how many rows make a page; ListRect and the bar functions only read the flags it
 * leaves, so geometry and scrolling code runs it first. Keys and clicks go to the model, whose
 * OnSelect leads back to UserSelected, which repaints and raises the click event.
 */
#include "platform/ui/stdctrls/ListBox.h"

#include "platform/rtl/Clock.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

namespace {

// Pixels left of the text in the built-in drawing; an OnDrawItem handler gets the full row
// rectangle instead.
constexpr Integer TextIndent = 2;
// Rows scrolled for each wheel notch.
constexpr Integer WheelLines = 3;

}  // namespace

// Callers make the edit inside the argument, so it is finished before the callback runs. Result
// passes through for Add and AddObject, which return an index; the other edits pass 0.
Integer TModelItems::Changed(Integer Result)
{
    if (onChanged_) onChanged_();
    return Result;
}

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomControl(AOwner),
      model_(std::make_unique<TItemListModel>()),
      items_(std::make_unique<TModelItems>(*model_, [this] { ItemsChanged(); }))
{
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetParentColor(false);
    // Routes selections reported by the model to UserSelected, the one place that raises OnClick.
    model_->OnSelect = TNotifyEvent(this, &TCustomListBox::UserSelected);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // Styles are read when the window is created, which is why SetBorderStyle recreates an
    // existing window.
    if (borderStyle_ == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

TStrings* TCustomListBox::Items() const
{
    return items_.get();
}

void TCustomListBox::SetItems(TStrings* Value)
{
    items_->Assign(Value);
}

void TCustomListBox::ItemsChanged()
{
    // Row heights belong to the old items, so RowHeight must ask for them again before the next
    // layout.
    measured_ = false;
    Invalidate();
}

void TCustomListBox::UserSelected(TObject*)
{
    Invalidate();
    SelectionChanged();
    // Calls the base class directly, because this class overrides Click to do nothing; a plain
    // Click() would raise no event.
    TCustomControl::Click();
}

// ---- Properties ----

void TCustomListBox::SetStyle(TListBoxStyle Value)
{
    style_ = Value;
    ItemsChanged();
}

Integer TCustomListBox::ItemHeight()
{
    // itemHeight_ counts only for the owner-drawn styles. The others measure the current font at
    // each call, so a font change needs no cached height to be updated.
    if (OwnerDraw()) return itemHeight_;
    Canvas()->Font()->Assign(Font());
    return Canvas()->TextHeight("Wg");
}

void TCustomListBox::SetItemHeight(Integer Value)
{
    // RowsPerColumn divides by this height, so zero and negative values are ignored.
    if (Value <= 0) return;
    itemHeight_ = Value;
    ItemsChanged();
}

void TCustomListBox::SetCount(Integer Value)
{
    // Works on the model's own strings and not on items_, so a change of a thousand rows calls
    // ItemsChanged once at the end and not for each row.
    TStrings* items = model_->Items();
    while (items->Count() > Value) items->Delete(items->Count() - 1);
    while (items->Count() < Value) items->Add("");
    ItemsChanged();
}

void TCustomListBox::SetSorted(bool Value)
{
    model_->SetSorted(Value);
    ItemsChanged();
}

void TCustomListBox::SetMultiSelect(bool Value)
{
    model_->SetMultiSelect(Value);
    Invalidate();
}

void TCustomListBox::SetItemIndex(Integer Value)
{
    // Gives the model the current page size before the index changes; ColumnsIntoView then lines
    // the top up with a column.
    UpdateLayout();
    model_->SetItemIndex(Value);
    ColumnsIntoView();
    Invalidate();
}

void TCustomListBox::SetSelected(Integer Index, bool Value)
{
    model_->SetSelected(Index, Value);
    Invalidate();
}

void TCustomListBox::ClearSelection()
{
    model_->ClearSelection();
    Invalidate();
}

void TCustomListBox::SelectAll()
{
    model_->SelectAll();
    Invalidate();
}

void TCustomListBox::SetTopIndex(Integer Value)
{
    UpdateLayout();
    model_->SetTopIndex(Value);
    Invalidate();
}

void TCustomListBox::SetColumns(Integer Value)
{
    columns_ = std::max(Value, 0);
    Invalidate();
}

void TCustomListBox::SetScrollWidth(Integer Value)
{
    scrollWidth_ = std::max(Value, 0);
    // The old offset could lie beyond the new width, so scrolling starts again at the left.
    scrollLeft_ = 0;
    Invalidate();
}

void TCustomListBox::SetVerticalScrollBar(bool Value)
{
    verticalScrollBar_ = Value;
    Invalidate();
}

void TCustomListBox::RemeasureItems()
{
    measured_ = false;
    Invalidate();
}

void TCustomListBox::SetRowHeight(Integer Index, Integer Height)
{
    // Styles with one common height ignore Index and change every row.
    if (!Variable()) return SetItemHeight(Height);
    if (Index < 0 || Index >= Count() || Height <= 0) return;
    // This must come before the assignment: the first measuring refills heights_ and would
    // overwrite the new height. For the same reason only Invalidate follows, as ItemsChanged would
    // discard it.
    RowHeight(Index);  // measures the rows not measured yet
    heights_[static_cast<size_t>(Index)] = Height;
    Invalidate();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value)
{
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    if (HandleAllocated()) RecreateWnd();
}

// ---- Layout ----

void TCustomListBox::MeasureItem(Integer Index, Integer& Height)
{
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

// Measures all rows at the first request after a change, then answers from heights_. Each entry
// starts as itemHeight_, so a row the handler leaves alone keeps that height. Stored heights below
// 1 are read as 1, and an index past the end, such as row 0 of an empty list, gives itemHeight_.
Integer TCustomListBox::RowHeight(Integer Index)
{
    if (!Variable()) return ItemHeight();
    if (!measured_) {
        heights_.assign(static_cast<size_t>(Count()), itemHeight_);
        for (Integer i = 0; i < Count(); ++i) MeasureItem(i, heights_[static_cast<size_t>(i)]);
        measured_ = true;
    }
    return Index < Count() ? std::max(heights_[static_cast<size_t>(Index)], 1) : itemHeight_;
}

// The client area without the scroll bars, as the flags stood after the last UpdateLayout.
TRect TCustomListBox::ListRect() const
{
    const TRect client = ClientRect();
    return Rect(0, 0, client.Right - (hasVertBar_ ? TextScrollBarSize : 0),
                client.Bottom - (hasHorzBar_ ? TextScrollBarSize : 0));
}

Integer TCustomListBox::RowsPerColumn()
{
    // At least one row, even in a window lower than a row, because callers divide by the result.
    return std::max(ClientHeight() / ItemHeight(), 1);
}

// Settles the two scroll bars, which depend on each other: each one takes space that may make the
// other necessary. In one column it counts how many rows fit from the last item upwards, so the
// page size is the number of rows visible at the end of the list, also with rows of different
// heights.
void TCustomListBox::UpdateLayout()
{
    const Integer count = Count();
    hasHorzBar_ = columns_ == 0 && scrollWidth_ > ClientWidth();
    hasVertBar_ = false;
    Integer rows = 0;
    if (columns_ > 0) {
        rows = RowsPerColumn() * columns_;
        hasHorzBar_ = count > rows;
    } else {
        Integer space = ListRect().Height();
        // With 40 pixels of space and last rows 10, 20 and 15 high, counted from the end, two fit:
        // 10 pixels remain and the third needs 15.
        for (Integer i = count - 1; i >= 0 && space >= RowHeight(i); --i) space -= RowHeight(i), ++rows;
        hasVertBar_ = verticalScrollBar_ && rows < count;
        // The vertical bar has narrowed the list, so a scroll width that fitted before may now
        // need the horizontal bar.
        if (hasVertBar_) hasHorzBar_ = columns_ == 0 && scrollWidth_ > ListRect().Width();
        if (hasHorzBar_) {
            // The horizontal bar lowers the list, so the rows are counted again in the space that
            // is left.
            rows = 0;
            space = ListRect().Height();
            for (Integer i = count - 1; i >= 0 && space >= RowHeight(i); --i) space -= RowHeight(i), ++rows;
        }
    }
    // Never below 1, so paging moves on even when no whole row fits.
    model_->SetPageRows(std::max(rows, 1));
}

TRect TCustomListBox::ItemRect(Integer Index)
{
    // Index 0 of an empty list is let through and gives the place where a first row would be;
    // other indexes outside the items give an empty rectangle.
    if (Index < 0 || Index > Count() || (Index == Count() && Count() > 0)) return {};
    UpdateLayout();
    const TRect list = ListRect();
    const Integer top = TopIndex();
    if (columns_ > 0) {
        const Integer rows = RowsPerColumn();
        const Integer width = list.Width() / columns_;
        // Division rounds towards zero, so items before the top need one column less. With 5 rows
        // and top 10, item 8 lies at -2: the quotient 0 becomes column -1, and the row is -2 + 5 =
        // 3.
        const Integer column = (Index - top) / rows - ((Index - top) % rows < 0 ? 1 : 0);
        const Integer row = Index - top - column * rows;
        return Bounds(column * width, row * ItemHeight(), width, ItemHeight());
    }
    Integer y = 0;
    // One of these two loops runs at most: the first adds up the rows between the top and a later
    // item, the second subtracts those between an earlier item and the top, giving a negative y.
    for (Integer i = top; i < Index; ++i) y += RowHeight(i);
    for (Integer i = Index; i < top; ++i) y -= RowHeight(i);
    return Rect(-scrollLeft_, y, std::max(list.Width(), scrollWidth_) - scrollLeft_, y + RowHeight(Index));
}

Integer TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing)
{
    UpdateLayout();
    const TRect list = ListRect();
    // Count stands for "no item here" until a hit replaces it; the last line turns it into -1 when
    // Existing is set.
    Integer index = Count();
    if (columns_ > 0) {
        const Integer rows = RowsPerColumn();
        const Integer width = std::max(list.Width() / columns_, 1);
        if (Pos.X >= 0 && Pos.Y >= 0 && Pos.Y < rows * ItemHeight())
            index = std::min(TopIndex() + Pos.X / width * rows + Pos.Y / ItemHeight(), Count());
    } else if (Pos.Y >= 0) {
        Integer y = 0;
        // Heights may differ, so the rows are walked from the top until one ends below the point,
        // stopping at the bottom of the list.
        for (Integer i = TopIndex(); i < Count() && y < list.Bottom; ++i) {
            y += RowHeight(i);
            if (Pos.Y < y) {
                index = i;
                break;
            }
        }
    }
    return Existing && index >= Count() ? -1 : index;
}

// Columns scroll whole: the first visible item starts a column, and the item index stays in view.
void TCustomListBox::ColumnsIntoView()
{
    if (columns_ == 0) return;
    const Integer rows = RowsPerColumn();
    const Integer index = ItemIndex();
    // Rounds down to the start of a column. With 5 rows and 2 columns, item 17 and top 0, the item
    // lies past the 10 visible ones, so top becomes (3 - 2 + 1) * 5 = 10 and columns 10 to 14 and
    // 15 to 19 show.
    Integer top = TopIndex() / rows * rows;
    if (index >= 0 && index < top) top = index / rows * rows;
    if (index >= top + rows * columns_) top = (index / rows - columns_ + 1) * rows;
    model_->SetTopIndex(top);
}

// ---- Painting ----

AnsiString TCustomListBox::ItemText(Integer Index)
{
    AnsiString text = model_->Items()->Strings(Index);
    // The handler gets the stored text in the variable and may replace it; without a handler the
    // stored text is used.
    if (Virtual() && OnData) OnData(this, Index, text);
    return text;
}

TObject* TCustomListBox::ItemObject(Integer Index)
{
    TObject* object = model_->Items()->Objects(Index);
    if (Virtual() && OnDataObject) OnDataObject(this, Index, object);
    return object;
}

void TCustomListBox::DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    // An owner-drawn list without a handler falls through to the built-in drawing.
    if (OwnerDraw() && OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    TCanvas* canvas = Canvas();
    canvas->FillRect(Rect);
    // A clear brush keeps the text from painting its own background over the fill. Solid is put
    // back because later fills use the same brush.
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(Rect.Left + TextIndent, Rect.Top, ItemText(Index));
    canvas->Brush()->SetStyle(bsSolid);
}

void TCustomListBox::PaintItem(Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    // Index -1 has no item to draw and shows the focus rectangle alone.
    if (Index >= 0) DrawItem(Index, Rect, State);
    if (State.Contains(odFocused)) Canvas()->DrawFocusRect(Rect);
}

void TCustomListBox::Paint()
{
    UpdateLayout();
    TCanvas* canvas = Canvas();
    const TRect list = ListRect();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(list);
    const bool focused = Focused();
    const Integer focusIndex = model_->ItemIndex();
    // The clip keeps partly visible rows off the scroll bars. It is lifted before the bars are
    // painted, since they lie outside the list rectangle.
    canvas->SaveDC();
    canvas->IntersectClipRect(list.Left, list.Top, list.Right, list.Bottom);
    for (Integer i = TopIndex(); i < Count(); ++i) {
        const TRect r = ItemRect(i);
        if (r.Top >= list.Bottom || r.Left >= list.Right) break;
        TOwnerDrawState state;
        // With multiple selection the focused item need not be selected, so the two states are
        // worked out separately.
        const bool selected = model_->MultiSelect() ? model_->Selected(i) : i == focusIndex;
        if (selected) state << odSelected;
        if (focused && i == focusIndex) state << odFocused;
        if (!EnabledInTree()) state << odDisabled;
        // Font and brush are set anew for every row, because the previous row's colours or a
        // drawing handler may have changed them.
        canvas->Font()->Assign(Font());
        canvas->Brush()->SetStyle(bsSolid);
        if (selected) {
            canvas->Brush()->SetColor(clHighlight);
            canvas->Font()->SetColor(clHighlightText);
        } else {
            canvas->Brush()->SetColor(Color());
            if (!EnabledInTree()) canvas->Font()->SetColor(clGrayText);
        }
        PaintItem(i, r, state);
    }
    // Without items the focused list shows the focus rectangle on the first row.
    if (Count() == 0 && focused) PaintItem(-1, Rect(0, 0, list.Right, ItemHeight()), TOwnerDrawState{odFocused});
    canvas->RestoreDC(-1);
    if (hasVertBar_) PaintTextScrollBar(*canvas, VerticalBar());
    if (hasHorzBar_) PaintTextScrollBar(*canvas, HorizontalBar());
    // With both bars showing, neither covers the corner between them, so it is filled here.
    if (hasVertBar_ && hasHorzBar_) {
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(Rect(list.Right, list.Bottom, ClientWidth(), ClientHeight()));
    }
}

// ---- Input ----

void TCustomListBox::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        // Asks for arrows and characters, which a dialog would otherwise use for moving between
        // controls.
        case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
        case WM_VSCROLL:
            // The low word of WParam holds the scroll code and the high word the thumb position,
            // so a position arrives as 16 bits.
            VScroll(static_cast<Word>(Message.WParam & 0xFFFF), static_cast<Integer>((Message.WParam >> 16) & 0xFFFF));
            Message.Result = 0;
            return;
        case LB_SETITEMHEIGHT:
            SetRowHeight(static_cast<Integer>(Message.WParam), static_cast<Integer>(Message.LParam));
            Message.Result = 0;
            return;
        case LB_GETITEMHEIGHT:
            Message.Result = RowHeight(static_cast<Integer>(Message.WParam));
            return;
        default: TCustomControl::WndProc(Message);
    }
}

void TCustomListBox::VScroll(Word Code, Integer Position)
{
    UpdateLayout();
    // A page is what UpdateLayout has just counted, so the step follows the current window size.
    const Integer page = std::max(model_->PageRows(), 1);
    switch (Code) {
        case SB_LINEUP: return SetTopIndex(TopIndex() - 1);
        case SB_LINEDOWN: return SetTopIndex(TopIndex() + 1);
        case SB_PAGEUP: return SetTopIndex(TopIndex() - page);
        case SB_PAGEDOWN: return SetTopIndex(TopIndex() + page);
        case SB_THUMBPOSITION: return SetTopIndex(Position);
        default: return;
    }
}

void TCustomListBox::Resize()
{
    TCustomControl::Resize();
    // A new size changes the bars and the page size, which the model needs before the next key or
    // scroll.
    UpdateLayout();
}

void TCustomListBox::DoEnter()
{
    TCustomControl::DoEnter();
    // The focus rectangle is painted only while the control is focused, so entering and leaving
    // both repaint.
    Invalidate();
}

void TCustomListBox::DoExit()
{
    TCustomControl::DoExit();
    Invalidate();
}

void TCustomListBox::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // The inherited call runs the key handlers first; a key they set to 0 is taken and moves
    // nothing.
    if (Key == 0) return;
    UpdateLayout();
    if (columns_ > 0 && (Key == VK_LEFT || Key == VK_RIGHT)) {
        const Integer rows = RowsPerColumn();
        // A step sideways is one column of items: with 5 rows, Right takes item 7 to 12, or to 9
        // if the list has 10 items.
        const Integer target = std::clamp(ItemIndex() + (Key == VK_LEFT ? -rows : rows), 0, Count() - 1);
        if (Count() > 0 && target != ItemIndex())
            model_->Click(target, Shift.Contains(ssShift), Shift.Contains(ssCtrl));
        Key = 0;
    } else if (model_->KeyDown(Key, Shift.Contains(ssShift), Shift.Contains(ssCtrl))) {
        Key = 0;
    }
    ColumnsIntoView();
    Invalidate();
}

void TCustomListBox::KeyPress(WideChar& Key)
{
    TCustomControl::KeyPress(Key);
    // Control characters such as Enter and Escape are no part of a search.
    if (Key < 32 || !autoComplete_) return;
    if (Virtual() ? FindVirtual(Key) : model_->KeyPress(Key, GetTickCount64())) Key = 0;
    Invalidate();
}

// The virtual styles have no texts to search: OnDataFind names the item for the prefix typed so far.
bool TCustomListBox::FindVirtual(WideChar Key)
{
    if (!OnDataFind) return false;
    const UInt64 now = GetTickCount64();
    // A pause longer than SearchTimeout starts a new prefix. Each key restarts the clock, so the
    // limit applies between keys and not to the whole word.
    if (now - findTime_ > TItemListModel::SearchTimeout) findText_.clear();
    findTime_ = now;
    findText_ += UTF8Encode(WideString(1, Key));
    const Integer index = OnDataFind(this, findText_);
    // An index outside the items or equal to the current one leaves the selection alone, yet the
    // key still counts as used.
    if (index >= 0 && index < Count() && index != ItemIndex()) model_->Click(index, false, false);
    return true;
}

TTextScrollBar TCustomListBox::VerticalBar()
{
    const TRect list = ListRect();
    // Measured in rows: the total, the page and the first visible item.
    return {Rect(list.Right, 0, ClientWidth(), list.Bottom), true, Count(), model_->PageRows(), TopIndex()};
}

// Columns scroll by columns; one column by pixels up to the scroll width.
TTextScrollBar TCustomListBox::HorizontalBar()
{
    const TRect list = ListRect();
    const TRect bounds = Rect(0, list.Bottom, list.Right, ClientHeight());
    if (columns_ == 0) return {bounds, false, scrollWidth_, list.Width(), scrollLeft_};
    const Integer rows = RowsPerColumn();
    // Rounds up so that a part-filled last column counts: 23 items in 5 rows give (23 + 4) / 5 = 5
    // columns.
    return {bounds, false, (Count() + rows - 1) / rows, columns_, TopIndex() / rows};
}

void TCustomListBox::SetScrollLeft(Integer Value)
{
    scrollLeft_ = Value;
    Invalidate();
}

// Tells MouseDown whether the point belongs to the scroll bars and not to the items. A hit outside
// the thumb starts a press, which gets a function and not a finished bar, so that it can read the
// position again as the list scrolls. The step is 1 row for the vertical bar and 8 pixels for the
// horizontal one.
bool TCustomListBox::ScrollBarClick(Integer X, Integer Y)
{
    const TRect list = ListRect();
    if (hasVertBar_) {
        if (const TScrollBarPart hit = TextScrollBarHit(VerticalBar(), {X, Y}); hit != sbpNone) {
            if (hit != sbpThumb)
                scrollPress_.Press([this] { return VerticalBar(); }, hit, 1, [this](Integer Top) { SetTopIndex(Top); });
            return true;
        }
    }
    if (hasHorzBar_ && columns_ == 0) {
        if (const TScrollBarPart hit = TextScrollBarHit(HorizontalBar(), {X, Y}); hit != sbpNone) {
            if (hit != sbpThumb)
                scrollPress_.Press([this] { return HorizontalBar(); }, hit, 8,
                                   [this](Integer Left) { SetScrollLeft(Left); });
            return true;
        }
    }
    // The corner and whatever else lies outside the list rectangle also count as taken, so no item
    // is selected from there.
    return X >= list.Right || Y >= list.Bottom;
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (CanFocus() && !Focused()) SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || ScrollBarClick(X, Y)) return;
    const Integer index = ItemAtPos({X, Y}, true);
    if (index >= 0) model_->Click(index, Shift.Contains(ssShift), Shift.Contains(ssCtrl));
    ColumnsIntoView();
    // Set even when no item was hit, so a drag that begins in the blank space can still move onto
    // an item.
    selecting_ = true;
}

void TCustomListBox::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // Dragging moves a single selection only; with multiple selection the items chosen at the
    // press stay as they are.
    if (!selecting_ || model_->MultiSelect()) return;
    const Integer index = ItemAtPos({X, Y}, true);
    // The comparison keeps small movements within one row from clicking the same item again.
    if (index >= 0 && index != ItemIndex()) model_->Click(index, false, false);
}

void TCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    selecting_ = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TCustomListBox::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // Deltas smaller than a notch count as one. A delta of 240 is two notches and scrolls 6 rows
    // up, towards the first item.
    const Integer notches = std::max(std::abs(WheelDelta) / WHEEL_DELTA, 1);
    SetTopIndex(TopIndex() + (WheelDelta > 0 ? -1 : 1) * notches * WheelLines);
    return true;
}

namespace {

// The defaults for AutoComplete, BorderStyle, Columns, ScrollWidth and Style repeat the initial
// values in the class, so each pair has to change together.
const TPublished<TCustomListBox> customListBox =
    TPublished<TCustomListBox>()
        .Property("AutoComplete", &TCustomListBox::AutoComplete, &TCustomListBox::SetAutoComplete)
        .Default(true)
        .Property("BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle)
        .Default(bsSingle)
        .Property("Columns", &TCustomListBox::Columns, &TCustomListBox::SetColumns)
        .Default(0)
        .Property("ExtendedSelect", &TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect)
        .Default(true)
        .Property("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight)
        .Property("Items", &TCustomListBox::Items, &TCustomListBox::SetItems)
        .Property("MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect)
        .Default(false)
        .Property("ScrollWidth", &TCustomListBox::ScrollWidth, &TCustomListBox::SetScrollWidth)
        .Default(0)
        .Property("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted)
        .Default(false)
        .Property("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle)
        .Default(lbStandard)
        .Property("OnData", &TCustomListBox::OnData)
        .Property("OnDataFind", &TCustomListBox::OnDataFind)
        .Property("OnDataObject", &TCustomListBox::OnDataObject)
        .Property("OnDrawItem", &TCustomListBox::OnDrawItem)
        .Property("OnMeasureItem", &TCustomListBox::OnMeasureItem);
const TPublished<TListBox> listBox;

}  // namespace
