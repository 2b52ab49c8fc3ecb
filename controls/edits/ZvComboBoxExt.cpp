/*
 * Links an edit to a list box that serves as its drop-down, and keeps two selections apart: the
 * popup's index, which moves with mouse and keys, and the combo's own itemIndex_. While the list
 * is open only the popup's index moves; accepting copies it to the combo together with the text,
 * and cancelling puts back the text saved before the drop. With the list closed, a step to another
 * item is taken over at once. The popup holds the items themselves, so it exists from the
 * constructor on and is prepared afresh before each drop.
 */
#include "controls/edits/ZvComboBoxExt.h"

#include "controls/foundation/ZvStrings.h"
#include "platform/graphics/ColorTypeInfo.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Messages.h"
#include "platform/ui/VirtualKeys.h"

namespace {

// The Windows answer to WM_MOUSEACTIVATE that leaves the window inactive but still delivers the
// click.
constexpr LRESULT MA_NOACTIVATE = 3;

}  // namespace

Integer ComboBoxExtPopupHeight(Integer ItemCount, Integer DropDownCount, Integer ItemHeight, Integer HeaderHeight,
                               Integer BevelExtent)
{
    // With 3 items, a limit of 8, rows of 16, no header and a bevel of 2, this gives 4 rows and 4
    // * 16 + 0 + 2 * 2 = 68. With 20 items it is 8 rows and 132. An empty list still gets one row.
    const Integer rows = ItemCount < DropDownCount ? ItemCount + 1 : DropDownCount;
    return rows * ItemHeight + HeaderHeight + 2 * BevelExtent;
}

// ---- the popup ----

TZvListBoxExtHack::TZvListBoxExtHack(TZvComboBoxExt* ACombo) : TZvListBoxExt(ACombo), combo_(ACombo) {}

TPoint TZvListBoxExtHack::InList(Integer X, Integer Y) const
{
    return TPoint{X - ListBox()->Left(), Y - ListBox()->Top()};
}

bool TZvListBoxExtHack::OverHeader(Integer X, Integer Y) const
{
    // The header's bounds are in the popup's coordinates, so the point is tested as it comes, not
    // through InList.
    return Header()->Visible() && PtInRect(Header()->BoundsRect(), TPoint{X, Y});
}

void TZvListBoxExtHack::Recapture()
{
    // Called after scrolling, because a scroll bar takes the mouse capture for itself while it is
    // dragged. The capture is released first so that it is really taken anew.
    SetMouseCapture(false);
    SetMouseCapture(true);
}

void TZvListBoxExtHack::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    // With the capture held, Windows sends the mouse messages to the capturing window even over
    // its children. The header therefore gets its share by hand, with the point moved to its own
    // coordinates.
    if (OverHeader(X, Y)) {
        Header()->Perform(WM_MOUSEMOVE, 0, MakeLParam(X - Header()->Left(), Y - Header()->Top()));
        return;
    }
    const TPoint p = InList(X, Y);
    const bool inside = PtInRect(ListBox()->ClientRect(), p);
    // Outside the rows the capture is given up, so that other windows, such as the scroll bars,
    // get the mouse again; MouseEnter or a move back over the rows takes it once more.
    SetMouseCapture(inside);
    if (!inside) return;
    const Integer index = ListBox()->ItemAtPos(p, true);
    // An index of -1, below the last item, keeps the current selection. Setting only a different
    // index avoids needless work at every small move.
    if (index >= 0 && index != ListBox()->ItemIndex()) ListBox()->SetItemIndex(index);
    TZvListBoxExt::MouseMove(Shift, X, Y);
}

void TZvListBoxExtHack::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (OverHeader(X, Y)) {
        Header()->Perform(WM_LBUTTONDOWN, 0, MakeLParam(X - Header()->Left(), Y - Header()->Top()));
        return;
    }
    const TPoint p = InList(X, Y);
    if (Button == mbLeft && PtInRect(ListBox()->ClientRect(), p)) {
        // The index must be set before CloseUp, since accepting reads the popup's ItemIndex. A
        // click below the last item finds none and accepts the selection that is already there.
        const Integer index = ListBox()->ItemAtPos(p, true);
        if (index >= 0) ListBox()->SetItemIndex(index);
        combo_->CloseUp(true);
        return;
    }
    TZvListBoxExt::MouseDown(Button, Shift, X, Y);
}

void TZvListBoxExtHack::MouseEnter()
{
    TZvListBoxExt::MouseEnter();
    SetMouseCapture(true);
}

void TZvListBoxExtHack::HorzScroll(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos)
{
    TZvListBoxExt::HorzScroll(Sender, ScrollCode, ScrollPos);
    Recapture();
}

void TZvListBoxExtHack::VertScroll(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos)
{
    TZvListBoxExt::VertScroll(Sender, ScrollCode, ScrollPos);
    Recapture();
}

void TZvListBoxExtHack::WndProc(TMessage& Message)
{
    // Answered here without the base, so that a click in the list does not take the activation
    // away from the form with the edit.
    if (Message.Msg == WM_MOUSEACTIVATE) {
        Message.Result = MA_NOACTIVATE;
        return;
    }
    TZvListBoxExt::WndProc(Message);
}

// ---- the combo ----

TZvComboBoxExt::TZvComboBoxExt(TComponent* AOwner) : TZvCustomExtCombo(AOwner)
{
    // Items, Delimiter and HeaderSections all go through popup_, so it is needed long before the
    // first drop. CreatePopup only returns this object.
    popup_ = new TZvListBoxExtHack(this);
    popup_->SetHeaderHeight(0);
    popup_->SetHeaderVisible(false);
    if (ComponentState().Contains(csDesigning)) popup_->SetWidth(0);
}

WideString TZvComboBoxExt::DisplayText(Integer Index) const
{
    // Callers may pass -1 or an index read before its items were; both give an empty text instead
    // of an access outside the list.
    if (Index < 0 || Index >= Items()->Count()) return WideString();
    const AnsiString item = Items()->Strings(Index);
    if (displayColumn_ < 0) return UTF8Decode(item);
    return UTF8Decode(ExtractField(item, popup_->Delimiter(), displayColumn_));
}

void TZvComboBoxExt::TakeChoice()
{
    // The index is set before the text, so code that reacts to the text change already reads the
    // new ItemIndex.
    itemIndex_ = popup_->ItemIndex();
    SetWideText(DisplayText(itemIndex_));
}

void TZvComboBoxExt::SetItemIndex(Integer Value)
{
    // A description may give the index before the items: Loaded checks it.
    if (ComponentState().Contains(csLoading)) {
        itemIndex_ = Value;
        return;
    }
    // With 3 items, -1 to 2 are accepted. -1 clears the choice, and the edit becomes empty through
    // DisplayText.
    if (Value < -1 || Value >= Items()->Count()) return;
    itemIndex_ = Value;
    popup_->SetItemIndex(Value);
    SetWideText(DisplayText(Value));
}

void TZvComboBoxExt::SetDisplayColumn(Integer Value)
{
    displayColumn_ = Value;
    // While a description is loading the items may not be there yet and the text comes out empty;
    // Loaded writes it again.
    SetWideText(DisplayText(itemIndex_));
}

bool TZvComboBoxExt::DeleteAll()
{
    // The selection is dropped before the items, and itemIndex_ with them, so that neither index
    // points into the emptied list.
    popup_->SetItemIndex(-1);
    popup_->Items()->Clear();
    itemIndex_ = -1;
    return TZvCustomExtCombo::DeleteAll();
}

void TZvComboBoxExt::BeforeDropDown()
{
    // Kept for DropDownCancelled. Header settings and handlers are copied at each drop, so a
    // change made while the list is open shows the next time.
    savedText_ = WideText();
    popup_->SetHeaderHeight(headerHeight_);
    popup_->SetHeaderVisible(headerVisible_);
    popup_->OnDrawItem = OnDrawItem;
    popup_->ListBox()->OnMeasureItem = OnMeasureItem;
    TZvCustomExtCombo::BeforeDropDown();
}

void TZvComboBoxExt::BeforeShowPopup()
{
    TZvCustomExtCombo::BeforeShowPopup();
    // The host takes its height from the popup's; the popup fills the host once it is shown.
    popup_->SetAlign(alNone);
    // Reads the header's current height, so BeforeDropDown must have set it first.
    popup_->SetHeight(ComboBoxExtPopupHeight(Items()->Count(), dropDownCount_, popup_->ItemHeight(),
                                             popup_->Header()->Height(), popup_->GetFaceBevel()->Extent()));
    // Looks for an item equal to the edit's text; if there is none, the index is -1 and the list
    // opens without a selection.
    popup_->SetItemIndex(Items()->IndexOf(UTF8Encode(WideText())));
    popup_->SetMouseCapture(true);
}

Integer TZvComboBoxExt::PopupWidth()
{
    return DropDownWidth() > 0 && Items()->Count() > 0 ? DropDownWidth() : Width();
}

void TZvComboBoxExt::AfterDropDown()
{
    // Only now, when the host has its size. BeforeShowPopup undoes the alignment for the next
    // drop.
    popup_->SetAlign(alClient);
    TZvCustomExtCombo::AfterDropDown();
}

void TZvComboBoxExt::DropDownCancelled()
{
    // Only the text needs restoring: moves in the open list have not touched itemIndex_.
    SetWideText(savedText_);
    popup_->SetMouseCapture(false);
    TZvCustomExtCombo::DropDownCancelled();
}

void TZvComboBoxExt::DropDownAccepted()
{
    // The capture goes first on both paths, so the closed popup no longer draws the mouse to
    // itself.
    popup_->SetMouseCapture(false);
    // Without a selection the edit is emptied and the follow-up is called directly, as this path
    // does not reach the base's accept.
    if (popup_->ItemIndex() < 0) {
        SetWideText(WideString());
        AcceptFollowUp();
        return;
    }
    // The text first, so the accept follow-up sees the change.
    TakeChoice();
    TZvCustomExtCombo::DropDownAccepted();
}

void TZvComboBoxExt::MovePopupIndex(Integer Delta)
{
    // From -1 a step down gives 0, the first item, while a step up gives -2 and is ignored. At
    // either end the selection stays where it is, without wrapping round.
    const Integer index = popup_->ItemIndex() + Delta;
    if (index < 0 || index >= Items()->Count()) return;
    popup_->SetItemIndex(index);
    // A closed list has no later accept, so the step counts as a choice at once.
    if (!DroppedDown()) TakeChoice();
}

void TZvComboBoxExt::SelectNextItem()
{
    MovePopupIndex(1);
}

void TZvComboBoxExt::SelectPreviousItem()
{
    MovePopupIndex(-1);
}

void TZvComboBoxExt::KeyUp(Word& Key, TShiftState Shift)
{
    // The arrows move the list when the key is released, and only while it is open.
    if (DroppedDown() && Key == VK_UP) SelectPreviousItem();
    if (DroppedDown() && Key == VK_DOWN) SelectNextItem();
    TZvCustomExtCombo::KeyUp(Key, Shift);
}

void TZvComboBoxExt::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // Noted before the base runs, because it may open or close the list itself. A press that
    // closes an open list leaves this false, so the list does not open again; the second test
    // avoids a double drop.
    const bool open = Style() == csDropDownList && !DroppedDown();
    TZvCustomExtCombo::MouseDown(Button, Shift, X, Y);
    if (open && !DroppedDown()) DropDown();
}

bool TZvComboBoxExt::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    // The edit's own handling, without the typed edit's steps.
    if (TZvCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // A negative delta, the wheel turned towards the user, goes to the next item. Each call moves
    // one item, whatever the size of the delta: -120 and -240 do the same.
    WheelDelta < 0 ? SelectNextItem() : SelectPreviousItem();
    return true;
}

void TZvComboBoxExt::Loaded()
{
    TZvCustomExtCombo::Loaded();
    // SetItemIndex only stored the index while loading. Now that the items are present it is
    // checked and passed to the popup and the text.
    if (itemIndex_ >= 0 && itemIndex_ < Items()->Count()) {
        popup_->SetItemIndex(itemIndex_);
        SetWideText(DisplayText(itemIndex_));
    }
    // Set after the base's Loaded, so that it has the last word over what loading left.
    SetDataType(mdString);
}

namespace {

using C = TZvComboBoxExt;

// The defaults given here, such as 8 for DropDownCount and -1 for DisplayColumn and ItemIndex,
// repeat the initial values of the fields and must stay equal to them.
const TPublished<C> published =
    TPublished<C>()
        .Property("Delimiter", &C::Delimiter, &C::SetDelimiter).Default(';')
        .Property("DisplayColumn", &C::DisplayColumn, &C::SetDisplayColumn).Default(-1)
        .Property("DropDownCount", &C::DropDownCount, &C::SetDropDownCount).Default(8)
        .Property("DropDownWidth", &C::DropDownWidth, &C::SetDropDownWidth).Default(0)
        .Property("HeaderHeight", &C::HeaderHeight, &C::SetHeaderHeight).Default(0)
        .Property("HeaderSections", &C::HeaderSections, &C::SetHeaderSections)
        .Property("HeaderVisible", &C::HeaderVisible, &C::SetHeaderVisible).Default(false)
        .Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1)
        .Property("Items", &C::Items, &C::SetItems)
        .Property("Style", &C::Style, &C::SetStyle).Default(csDropDown)
        .Property("OnDrawItem", &C::OnDrawItem)
        .Property("OnMeasureItem", &C::OnMeasureItem);

}  // namespace
