/*
 * Runs a combo box as one control over two models: list_ holds the items and the chosen index,
 * edit_ the typed text and its selection. Keys, mouse and wheel go to one of the models, and the
 * result is copied to the other and to the popup list. ListSelected carries a choice into the edit
 * part, while EditChanged carries typing into the list. syncing_ is set while code here writes to
 * edit_, so that such writes do not come back as typing. The popup is created on first opening and
 * calls back through the DropDown methods for its rows.
 */
#include "platform/ui/stdctrls/ComboBox.h"

#include "platform/graphics/Frames.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/Edit.h"
#include "platform/ui/stdctrls/InplaceEdit.h"
#include "platform/ui/stdctrls/TextScrollBars.h"

#include <algorithm>

namespace {

constexpr Integer TextIndent = 2;
// The client edge around the edit part and the one-pixel margin inside it, on both sides.
constexpr Integer EditFrame = 6;

}  // namespace

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomControl(AOwner), list_(std::make_unique<TItemListModel>()), edit_(std::make_unique<TTextEditModel>())
{
    // Wraps list_, so changes made through Items reach ItemsChanged and drop the cached row
    // heights.
    items_ = std::make_unique<TModelItems>(*list_, [this] { ItemsChanged(); });
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetParentColor(false);
    list_->OnSelect = TNotifyEvent(this, &TCustomComboBox::ListSelected);
    edit_->OnChange = TNotifyEvent(this, &TCustomComboBox::EditChanged);
    edit_->SetClipboard(&BackendTextClipboard());
}

TCustomComboBox::~TCustomComboBox()
{
    // The popup was created with this box as its owner and its host, so it is deleted here, while
    // the models are still alive. If the list was never opened, popup_ is null and delete does
    // nothing.
    edit_->OnChange = {};
    delete popup_;
}

TStrings* TCustomComboBox::Items() const
{
    return items_.get();
}

void TCustomComboBox::SetItems(TStrings* Value)
{
    items_->Assign(Value);
}

void TCustomComboBox::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomComboBox::CreateWnd()
{
    TCustomControl::CreateWnd();
    // The style and item height setters skip measuring while there is no handle, so the box takes
    // its owner-drawn height here.
    MeasureEdit();
}

void TCustomComboBox::ItemsChanged()
{
    // Makes DropDownItemHeight ask OnMeasureItem again the next time it needs a row of the
    // variable style.
    measured_ = false;
    Invalidate();
}

// ---- Properties ----

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    list_->SetStyle(Value);
    if (!Editable()) list_->SetText(list_->Text());
    ItemsChanged();
    if (HandleAllocated()) MeasureEdit();
}

void TCustomComboBox::SetSorted(bool Value)
{
    list_->SetSorted(Value);
    Invalidate();
}

Integer TCustomComboBox::ItemHeight()
{
    if (OwnerDraw()) return itemHeight_;
    // Text rows follow the font: its height plus one pixel above and below, so a text height of 13
    // gives rows of 15.
    Canvas()->Font()->Assign(Font());
    return Canvas()->TextHeight("Wg") + 2;
}

void TCustomComboBox::SetItemHeight(Integer Value)
{
    // Zero and negative heights are ignored and the old height stays.
    if (Value <= 0) return;
    itemHeight_ = Value;
    ItemsChanged();
    if (HandleAllocated()) MeasureEdit();
}

void TCustomComboBox::MeasureItem(Integer Index, Integer& Height)
{
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

Integer TCustomComboBox::RowHeight()
{
    if (Style() != csOwnerDrawFixed) return ItemHeight();
    // OnMeasureItem may change the stored height, asked once for item 0 on behalf of all rows. The
    // lower bound of 1 keeps the division by the row height in MouseDown valid.
    Integer height = itemHeight_;
    MeasureItem(0, height);
    return std::max(height, 1);
}

// The variable style measures its edit part as item -1, the fixed one takes the row height; the box takes
// that height and its frame.
void TCustomComboBox::MeasureEdit()
{
    if (Style() == csOwnerDrawFixed) {
        // A row of 16 pixels makes the box 22 high.
        SetHeight(RowHeight() + EditFrame);
        return;
    }
    if (Style() != csOwnerDrawVariable) return;
    Integer height = itemHeight_;
    MeasureItem(-1, height);
    SetHeight(std::max(height, 1) + EditFrame);
}

void TCustomComboBox::SetItemIndex(Integer Value)
{
    list_->SetItemIndex(Value);
    ShowSelectedItem();
}

// Refreshes text_ from whichever model holds the text and returns a reference to it, so a later
// call can change what an earlier caller still refers to.
const AnsiString& TCustomComboBox::Text() const
{
    text_ = Editable() ? edit_->Text() : list_->Text();
    return text_;
}

void TCustomComboBox::SetText(const AnsiString& Value)
{
    list_->SetText(Value);
    syncing_ = true;
    // Without an edit part the text is read back from the list model, which has already been given
    // Value, so both models agree.
    edit_->SetText(Editable() ? Value : list_->Text());
    syncing_ = false;
    Invalidate();
}

void TCustomComboBox::SetSelStart(Integer Value)
{
    edit_->SetSelStart(Value);
    Invalidate();
}

void TCustomComboBox::SetSelLength(Integer Value)
{
    edit_->SetSelLength(Value);
    Invalidate();
}

bool TCustomComboBox::DroppedDown() const
{
    return popup_ && popup_->Visible();
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
    // Asking for the state the box is already in does nothing, so OnDropDown and OnCloseUp fire
    // once for each real change.
    if (Style() == csSimple || Value == DroppedDown()) return;
    if (Value) {
        // OnDropDown runs before the popup opens, so a handler can still fill or change the items.
        DropDown();
        if (!popup_) popup_ = new TDropDownList(this, *this);
        // The client edge is two pixels wide, so the offset of 2 lines the list up with the outer
        // left and bottom edges of the box. The list is at least as wide as the box.
        popup_->Open(ClientToScreen({-2, ClientHeight() + 2}), std::max(droppedWidth_, Width()), dropDownCount_,
                     ItemIndex());
    } else {
        // popup_ can't be null here: DroppedDown() was true, or the call would have returned
        // above.
        popup_->Close();
        CloseUp();
    }
    Invalidate();
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp()
{
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::SetButtonWidth(Integer Value)
{
    buttonWidth_ = std::max(Value, 0);
    Invalidate();
}

// ---- Events ----

void TCustomComboBox::Change()
{
    if (OnChange) OnChange(this);
}

// OnSelect takes the place of OnChange for a choice from the list; OnChange fires only when no
// OnSelect is set.
void TCustomComboBox::Select()
{
    if (OnSelect) {
        OnSelect(this);
    } else {
        Change();
    }
}

// The edit part and the dropped list follow the item index.
void TCustomComboBox::ShowSelectedItem()
{
    // Setting the text triggers EditChanged, which must not take it for typing: that would pass it
    // back to the list and fire OnChange.
    syncing_ = true;
    edit_->SetText(list_->ItemIndex() >= 0 ? list_->Items()->Strings(list_->ItemIndex()) : AnsiString());
    edit_->SelectAll();
    syncing_ = false;
    if (popup_) popup_->Follow(ItemIndex());
    Invalidate();
}

// A choice of the user's is a click on the box, then its selection.
void TCustomComboBox::ListSelected(TObject*)
{
    // The edit part is updated first, so that handlers of OnClick and OnSelect already read the
    // new text.
    ShowSelectedItem();
    Click();
    Select();
}

void TCustomComboBox::ChooseItem(Integer Index)
{
    // Choosing the current item again fires no events.
    if (Index == ItemIndex()) return;
    list_->SetItemIndex(Index);
    ListSelected(list_.get());
}

Integer TCustomComboBox::DropDownItemCount()
{
    return Items()->Count();
}

Integer TCustomComboBox::DropDownItemHeight(Integer Index)
{
    if (Style() != csOwnerDrawVariable) return RowHeight();
    if (!measured_) {
        // Each row starts at itemHeight_, so a row the handler leaves alone keeps that height. The
        // cache holds until ItemsChanged clears measured_.
        heights_.assign(static_cast<size_t>(Items()->Count()), itemHeight_);
        for (Integer i = 0; i < Items()->Count(); ++i) MeasureItem(i, heights_[static_cast<size_t>(i)]);
        measured_ = true;
    }
    // An index outside the measured rows, such as -1, gets the plain item height.
    const bool known = Index >= 0 && static_cast<size_t>(Index) < heights_.size();
    return known ? heights_[static_cast<size_t>(Index)] : itemHeight_;
}

void TCustomComboBox::DropDownPaintItem(TCanvas* Canvas, Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    PaintItem(Canvas, Index, Rect, State);
}

void TCustomComboBox::DropDownItemClicked(Integer Index)
{
    // The list closes before the choice is made, so OnCloseUp comes before OnClick and OnSelect.
    SetDroppedDown(false);
    ChooseItem(Index);
}

void TCustomComboBox::DropDownCancelled()
{
    SetDroppedDown(false);
}

void TCustomComboBox::EditChanged(TObject*)
{
    Invalidate();
    if (syncing_) return;
    // The list model learns the typed text first; the popup then follows the item index that
    // results, and OnChange handlers see both models in step.
    list_->SetText(edit_->Text());
    if (popup_) popup_->Follow(ItemIndex());
    Change();
}

// ---- Input ----

void TCustomComboBox::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // While the list is open the box claims all keys, so that Enter and Escape reach KeyDown
        // and close the list instead of working the form's default and cancel buttons.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (DroppedDown() ? DLGC_WANTALLKEYS : 0);
        return;
    }
    if (Message.Msg == CB_SETDROPPEDWIDTH) {
        SetDroppedWidth(static_cast<Integer>(Message.WParam));
        return;
    }
    TCustomControl::WndProc(Message);
}

void TCustomComboBox::DoEnter()
{
    TCustomControl::DoEnter();
    edit_->SelectAll();
    Invalidate();
}

void TCustomComboBox::DoExit()
{
    // Closes the list first, so OnCloseUp fires before the base class handles the exit.
    SetDroppedDown(false);
    TCustomControl::DoExit();
    Invalidate();
}

void TCustomComboBox::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // Home and End move the caret when there is an edit part, and the item index otherwise.
    const bool listKey = Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT ||
                         (!Editable() && (Key == VK_HOME || Key == VK_END));
    // Must be tested before listKey, because Up and Down are list keys too and Alt turns them into
    // the open and close command.
    if (Key == VK_F4 || ((Key == VK_DOWN || Key == VK_UP) && Shift.Contains(ssAlt))) {
        SetDroppedDown(!DroppedDown());
    } else if ((Key == VK_RETURN || Key == VK_ESCAPE) && DroppedDown()) {
        SetDroppedDown(false);
    } else if (listKey) {
        // Page Up and Page Down move by as many rows as the dropped list shows.
        list_->SetPageRows(dropDownCount_);
        list_->KeyDown(Key, Shift.Contains(ssShift), Shift.Contains(ssCtrl));
    } else if (!Editable() || !edit_->KeyDown(Key, Shift.Contains(ssShift), Shift.Contains(ssCtrl))) {
        // Key keeps its value here, which tells the caller that the box did not use it.
        return;
    }
    Key = 0;
    Invalidate();
}

void TCustomComboBox::KeyPress(WideChar& Key)
{
    TCustomControl::KeyPress(Key);
    // Enter and Escape (27) are left in Key, as KeyDown has dealt with them where they concern the
    // box.
    if (Key == 0 || Key == '\r' || Key == 27) return;
    // Control characters such as Backspace (8) go to the plain edit below; completing after them
    // would put back the text just deleted.
    if (Editable() && autoComplete_ && Key >= 0x20) {
        TypeCompleting(Key);
    } else if (Editable()) {
        edit_->KeyPress(Key);
    } else {
        // Without AutoComplete each character starts a search of its own.
        if (!autoComplete_) list_->ResetSearch();
        list_->KeyPress(Key, GetTickCount64());
    }
    Key = 0;
}

// Types Key, then completes the text from the first match the list gives. With "A" in the box and
// an item "Apple", typing "p" gives length 2, sets the text to "Apple" and selects from 2 to 5, so
// the next character replaces the completed tail.
void TCustomComboBox::TypeCompleting(WideChar Key)
{
    syncing_ = true;
    const bool typed = edit_->KeyPress(Key);
    const Integer length = edit_->TextLength();
    // Completes only with the caret at the end of the text, so typing in the middle leaves the
    // rest alone.
    const Integer found = typed && edit_->SelStart() == length ? list_->IndexOfPrefix(edit_->Text()) : -1;
    if (found >= 0) {
        edit_->SetText(Items()->Strings(found));
        edit_->SetSelection(length, edit_->TextLength());
    }
    syncing_ = false;
    // Reports one change with the completed text, after syncing_ is cleared; earlier, EditChanged
    // would have returned without telling the list.
    if (typed) EditChanged(nullptr);
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (CanFocus() && !Focused()) SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (Style() == csSimple) {
        const TRect list = SimpleListRect();
        if (PtInRect(list, {X, Y})) {
            // With the list starting at 17 and rows of 15, a press at Y = 40 gives (40 - 17) / 15
            // = 1, the second item. A press below the last item chooses nothing.
            const Integer index = (Y - list.Top) / RowHeight();
            if (index < Items()->Count()) ChooseItem(index);
        }
        return;
    }
    // A box without an edit part opens and closes on a press anywhere; one with it only on the
    // button.
    if (!Editable() || PtInRect(ButtonRect(), {X, Y})) SetDroppedDown(!DroppedDown());
}

bool TCustomComboBox::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // One message moves one item, whatever the size of WheelDelta.
    list_->KeyDown(WheelDelta > 0 ? VK_UP : VK_DOWN, false, false);
    return true;
}

// ---- Painting ----

TRect TCustomComboBox::ButtonRect()
{
    return Style() == csSimple ? TRect{} : Rect(ClientWidth() - buttonWidth_, 0, ClientWidth(), ClientHeight());
}

TRect TCustomComboBox::EditRect()
{
    if (Style() == csSimple) return Rect(0, 0, ClientWidth(), ItemHeight());
    return Rect(0, 0, ClientWidth() - buttonWidth_, ClientHeight());
}

TRect TCustomComboBox::SimpleListRect()
{
    // Starts two pixels below the edit line; Paint and MouseDown both use this rectangle, so rows
    // are hit where they are drawn.
    return Rect(0, ItemHeight() + 2, ClientWidth(), ClientHeight());
}

void TCustomComboBox::PaintItem(TCanvas* Canvas, Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    Canvas->Font()->Assign(Font());
    Canvas->Brush()->SetStyle(bsSolid);
    if (State.Contains(odSelected)) {
        Canvas->Brush()->SetColor(clHighlight);
        Canvas->Font()->SetColor(clHighlightText);
    } else {
        Canvas->Brush()->SetColor(Color());
        if (!EnabledInTree()) Canvas->Font()->SetColor(clGrayText);
    }
    Canvas->FillRect(Rect);
    // The handler also gets Index -1 when the edit part has no item; the default drawing then
    // leaves just the background.
    if (OwnerDraw() && OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
    } else if (Index >= 0) {
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->TextOut(Rect.Left + TextIndent, Rect.Top + 1, Items()->Strings(Index));
        Canvas->Brush()->SetStyle(bsSolid);
    }
    if (State.Contains(odFocused) && State.Contains(odComboBoxEdit)) Canvas->DrawFocusRect(Rect);
}

void TCustomComboBox::Paint()
{
    TCanvas* canvas = Canvas();
    // In the simple style the face colour stays visible in the gap between edit line and list,
    // which are filled with Color() afterwards.
    canvas->Brush()->SetColor(Style() == csSimple ? clBtnFace : Color());
    canvas->FillRect(ClientRect());
    const TRect edit = EditRect();
    if (Editable()) {
        canvas->Font()->Assign(Font());
        if (!EnabledInTree()) canvas->Font()->SetColor(clGrayText);
        canvas->Brush()->SetColor(Color());
        PaintEditLine(*canvas, *edit_, edit, TextIndent, Focused());
    } else {
        TOwnerDrawState state{odComboBoxEdit};
        // While the list is open the edit part loses its highlight and focus frame.
        if (Focused() && !DroppedDown()) state << odSelected << odFocused;
        if (!EnabledInTree()) state << odDisabled;
        PaintItem(canvas, ItemIndex(), Rect(edit.Left + 1, edit.Top + 1, edit.Right - 1, edit.Bottom - 1), state);
    }
    if (Style() == csSimple) {
        const TRect list = SimpleListRect();
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(list);
        const Integer height = RowHeight();
        // Rows start at the first item and stop at the bottom edge, where the last one may be cut
        // off.
        for (Integer i = 0, y = list.Top; i < Items()->Count() && y < list.Bottom; ++i, y += height) {
            TOwnerDrawState state;
            if (i == ItemIndex()) state << odSelected;
            PaintItem(canvas, i, Rect(list.Left, y, list.Right, y + height), state);
        }
        return;
    }
    TRect button = ButtonRect();
    DrawFrameControl(
        canvas->Handle(), button, DFC_SCROLL,
        DFCS_SCROLLCOMBOBOX | (DroppedDown() ? DFCS_PUSHED | DFCS_FLAT : 0) | (EnabledInTree() ? 0 : DFCS_INACTIVE));
}

namespace {

// Built during static initialisation; its construction is what publishes the properties, as
// nothing here refers to it later.
const TPublished<TCustomComboBox> customComboBox =
    TPublished<TCustomComboBox>()
        .Property("AutoComplete", &TCustomComboBox::AutoComplete, &TCustomComboBox::SetAutoComplete)
        .Default(true)
        .Property("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount)
        .Default(8)
        .Property("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight)
        .Property("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems)
        .Property("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex)
        .Default(-1)
        .Property("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength)
        .Default(0)
        .Property("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted)
        .Default(false)
        .Property("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle)
        .Default(csDropDown)
        .Property("Text", &TCustomComboBox::Text, &TCustomComboBox::SetText)
        .Property("OnChange", &TCustomComboBox::OnChange)
        .Property("OnCloseUp", &TCustomComboBox::OnCloseUp)
        .Property("OnDrawItem", &TCustomComboBox::OnDrawItem)
        .Property("OnDropDown", &TCustomComboBox::OnDropDown)
        .Property("OnMeasureItem", &TCustomComboBox::OnMeasureItem)
        .Property("OnSelect", &TCustomComboBox::OnSelect);
const TPublished<TComboBox> comboBox;

}  // namespace
