/*
 * Adds a button to the in-place editor, which either drops down a list of values or calls
 * OnEditButtonClick, depending on the edit style the grid gives for the cell. pickList_ holds the
 * values and the lit index, while list_ is the window that shows them and calls back here for
 * painting, clicks and cancelling. Keys, wheel and clicks move the index in pickList_, and CloseUp
 * then takes the value into the text or drops it. UpdateContents resets all this for each new
 * cell.
 */
#include "platform/ui/stdctrls/InplaceEditList.h"

#include "platform/graphics/Frames.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/TextScrollBars.h"

namespace {

constexpr Integer TextIndent = 2;

}  // namespace

TInplaceEditList::TInplaceEditList(TCustomGrid* Grid)
    : TInplaceEdit(Grid), pickList_(std::make_unique<TItemListModel>()), buttonWidth_(TextScrollBarSize)
{
}

TInplaceEditList::~TInplaceEditList()
{
    // The list window refers back to this object, so it goes while pickList_ still exists. It is
    // null if no list was ever dropped down.
    delete list_;
}

void TInplaceEditList::SetButtonWidth(Integer Value)
{
    buttonWidth_ = std::max(Value, 0);
    Invalidate();
}

bool TInplaceEditList::ListVisible() const
{
    // The window is created at the first drop-down, so this check also guards the uses of list_
    // elsewhere.
    return list_ && list_->Visible();
}

void TInplaceEditList::UpdateContents()
{
    // The list belongs to the previous cell, so it closes before the style and text change. The
    // style is set before the text because it decides the room left for it.
    CloseUp(false);
    pickListLoaded_ = false;
    editStyle_ = Grid()->GetEditStyle(Grid()->Col(), Grid()->Row());
    TInplaceEdit::UpdateContents();
}

// ---- The list ----

void TInplaceEditList::DropDown()
{
    if (ListVisible() || editStyle_ != esPickList) return;
    // The handler is asked once per cell, or again at the next drop-down if it left the list
    // empty. Items from an earlier cell are still there when it is called, so replacing them is up
    // to the handler.
    if (!pickListLoaded_ && OnGetPickListItems) {
        OnGetPickListItems(Grid()->Col(), Grid()->Row(), pickList_->Items());
        pickListLoaded_ = pickList_->Items()->Count() > 0;
    }
    pickList_->SetItemIndex(pickList_->IndexOfText(EditText()));
    // An empty list still opens one row high; with dropDownRows_ at 8, 20 items give 8 rows.
    // dropDownRows_ must be at least 1, as std::clamp needs ordered bounds.
    const Integer rows = std::clamp(pickList_->Items()->Count(), 1, dropDownRows_);
    pickList_->SetPageRows(rows);
    if (!list_) list_ = new TDropDownList(this, *this);
    list_->Open(ClientToScreen({0, Height()}), Width(), rows, pickList_->ItemIndex());
    Invalidate();
}

void TInplaceEditList::CloseUp(bool Accept)
{
    if (!ListVisible()) return;
    list_->Close();
    Invalidate();
    const Integer index = pickList_->ItemIndex();
    if (!Accept || index < 0) return;
    // Set through the model rather than SetEditText, so that the grid hears of the change as if it
    // had been typed. With nothing lit the text stays as it was.
    Model()->SetText(pickList_->Items()->Strings(index));
    Model()->SelectAll();
}

Integer TInplaceEditList::DropDownItemCount()
{
    return pickList_->Items()->Count();
}

Integer TInplaceEditList::DropDownItemHeight(Integer)
{
    Canvas()->Font()->Assign(Font());
    // One pixel above and one below the text, matching the offset in DropDownPaintItem.
    return Canvas()->TextHeight("Wg") + 2;
}

void TInplaceEditList::DropDownPaintItem(TCanvas* Canvas, Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    const bool lit = State.Contains(odSelected);
    Canvas->Font()->Assign(Font());
    if (lit) Canvas->Font()->SetColor(clHighlightText);
    Canvas->Brush()->SetColor(lit ? clHighlight : clWindow);
    Canvas->TextRect(Rect, Rect.Left + TextIndent, Rect.Top + 1, pickList_->Items()->Strings(Index));
}

void TInplaceEditList::DropDownItemClicked(Integer Index)
{
    pickList_->SetItemIndex(Index);
    CloseUp(true);
}

void TInplaceEditList::DropDownCancelled()
{
    CloseUp(false);
}

// Moves the lit value as Key would; false for a key the list does not take.
bool TInplaceEditList::ListKey(Word Key)
{
    if (!pickList_->KeyDown(Key, false, false)) return false;
    // The model has moved its index; the window has to be told to show it.
    list_->Follow(pickList_->ItemIndex());
    return true;
}

// ---- The button ----

TRect TInplaceEditList::ButtonRect()
{
    // An empty rectangle makes InButton false for a plain cell. In an editor narrower than the
    // button, the button takes the full width.
    if (editStyle_ == esSimple) return {};
    return Rect(std::max(ClientWidth() - buttonWidth_, 0), 0, ClientWidth(), ClientHeight());
}

bool TInplaceEditList::InButton(Integer X, Integer Y)
{
    return PtInRect(ButtonRect(), {X, Y});
}

TRect TInplaceEditList::EditRect()
{
    TRect rect = ClientRect();
    // The base class aligns, paints and hit-tests within this rectangle, so the text stays clear
    // of the button: a client 100 wide with a 17 pixel button leaves 0 to 83.
    if (editStyle_ != esSimple) rect.Right = ButtonRect().Left;
    return rect;
}

void TInplaceEditList::DoEditButtonClick()
{
    if (OnEditButtonClick) OnEditButtonClick(this);
}

// ---- Input ----

void TInplaceEditList::WndProc(TMessage& Message)
{
    // The list is a window of its own and would stay open when the editor is hidden.
    if (Message.Msg == CM_VISIBLECHANGED && Message.WParam == 0) CloseUp(false);
    TInplaceEdit::WndProc(Message);
}

void TInplaceEditList::DoExit()
{
    CloseUp(false);
    TInplaceEdit::DoExit();
}

// Keys of the list and the button; the others edit the text or go to the grid.
bool TInplaceEditList::DropDownKey(Word Key, TShiftState Shift)
{
    if (editStyle_ == esEllipsis && Key == VK_RETURN && Shift == TShiftState{ssCtrl}) {
        DoEditButtonClick();
        return true;
    }
    if (editStyle_ != esPickList) return false;
    // These keys toggle the list; closing it this way accepts the lit value.
    if (Key == VK_F4 || ((Key == VK_DOWN || Key == VK_UP) && Shift.Contains(ssAlt))) {
        if (ListVisible()) {
            CloseUp(true);
        } else {
            DropDown();
        }
        return true;
    }
    // With the list closed, Enter and Escape go on to the grid; with it open they only accept or
    // cancel the value.
    if (!ListVisible()) return false;
    if (Key == VK_RETURN || Key == VK_ESCAPE) {
        CloseUp(Key == VK_RETURN);
        return true;
    }
    return ListKey(Key);
}

void TInplaceEditList::KeyDown(Word& Key, TShiftState Shift)
{
    if (DropDownKey(Key, Shift)) {
        Key = 0;
        return;
    }
    TInplaceEdit::KeyDown(Key, Shift);
}

void TInplaceEditList::KeyPress(WideChar& Key)
{
    if (!ListVisible() || Key == '\t') return TInplaceEdit::KeyPress(Key);
    // Skips TInplaceEdit::KeyPress, which would put the character into the text; while the list is
    // open it searches the values instead, and is used up even without a match.
    TCustomControl::KeyPress(Key);
    if (Key == 0) return;
    if (pickList_->KeyPress(Key, GetTickCount64())) list_->Follow(pickList_->ItemIndex());
    Key = 0;
}

void TInplaceEditList::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button != mbLeft || !InButton(X, Y)) {
        TInplaceEdit::MouseDown(Button, Shift, X, Y);
        return;
    }
    if (CanFocus() && !Focused()) SetFocus();
    if (ListVisible()) {
        // A second press on the button closes the list without taking the lit value.
        CloseUp(false);
    } else if (editStyle_ == esPickList) {
        DropDown();
    } else {
        // The ellipsis button acts on release, so tracking_ remembers that the press began on it.
        tracking_ = pressed_ = true;
        Invalidate();
    }
}

void TInplaceEditList::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TInplaceEdit::MouseMove(Shift, X, Y);
    // The button pops up and down as the mouse leaves and re-enters it, repainting only on a
    // crossing.
    if (tracking_ && pressed_ != InButton(X, Y)) {
        pressed_ = !pressed_;
        Invalidate();
    }
}

void TInplaceEditList::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    const bool clicked = tracking_ && InButton(X, Y);
    if (tracking_) Invalidate();
    tracking_ = pressed_ = false;
    TInplaceEdit::MouseUp(Button, Shift, X, Y);
    // Called last, with the tracking state already cleared, so the handler finds the button
    // released.
    if (clicked) DoEditButtonClick();
}

// The wheel, over the editor or the list, moves the lit value while the list is open.
bool TInplaceEditList::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    if (!ListVisible()) return TInplaceEdit::DoMouseWheel(Shift, WheelDelta, MousePos);
    // One row per wheel message, whatever the delta. Returning true keeps the wheel from being
    // handled further while the list is open.
    ListKey(WheelDelta > 0 ? VK_UP : VK_DOWN);
    return true;
}

// ---- Painting ----

void TInplaceEditList::Paint()
{
    TInplaceEdit::Paint();
    TRect button = ButtonRect();
    if (editStyle_ == esPickList) {
        DrawFrameControl(Canvas()->Handle(), button, DFC_SCROLL,
                         DFCS_SCROLLCOMBOBOX | (ListVisible() ? DFCS_PUSHED | DFCS_FLAT : 0));
    } else if (editStyle_ == esEllipsis) {
        DrawFrameControl(Canvas()->Handle(), button, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed_ ? DFCS_PUSHED : 0));
        PaintEllipsis(button);
    }
}

// Three dots in the middle of the button, one pixel further down and right while it is pressed.
void TInplaceEditList::PaintEllipsis(TRect Button)
{
    const Integer shift = pressed_ ? 1 : 0;
    // Three 2-pixel dots 4 pixels apart span 10. A button 17 by 20 at left 83 puts them at x = 86,
    // 90 and 94 and y = 9.
    const Integer x = Button.Left + (Button.Width() - 10) / 2 + shift;
    const Integer y = Button.Top + (Button.Height() - 2) / 2 + shift;
    Canvas()->Brush()->SetColor(clBtnText);
    for (Integer dot = 0; dot < 3; ++dot) Canvas()->FillRect(Rect(x + 4 * dot, y, x + 4 * dot + 2, y + 2));
}
