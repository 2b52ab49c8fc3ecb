/*
 * Draws a combo box's frame over its window and adds a block of recent items, a delayed prefix
 * search and the passing of the focus to another control. A choice enters at Select, which runs
 * the handlers and the validator before it rearranges the items and hands over the focus. Keys
 * enter at KeyDown, which notes whether the user is only browsing and restarts the timer behind
 * the search. The recent block has no list of its own: it is the first mruCount_ entries of Items,
 * so count and items must change together.
 */
#include "controls/edits/ZvComboBox.h"
#include "platform/rtl/Numbers.h"

#include "controls/foundation/ZvFrames.h"
#include "controls/framework/ZvBackground.h"
#include "controls/framework/ZvControlLinks.h"
#include "controls/framework/ZvStoredValues.h"
#include "platform/classes/FormReader.h"
#include "platform/graphics/Frames.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"

namespace {

// The rows of the block get room for the two lines that close it.
constexpr Integer MRUSeparatorSpace = 4;
// Added to the interval after a deletion. SetInterval stops at 0xFFFF - 1000 = 64535, so the sum
// is at most 65535 and still fits the Word the timer takes. Raise one and the other must follow.
constexpr Integer SlowSearchExtra = 1000;

// The four arrow keys have adjoining codes, 37 to 40, so one range test covers them.
bool IsNavigationKey(Word Key)
{
    return Key == VK_PRIOR || Key == VK_NEXT || (Key >= VK_LEFT && Key <= VK_DOWN);
}

}  // namespace

TZvCustomComboBox::TZvCustomComboBox(TComponent* AOwner) : TZvThemedComboBox(AOwner), TZvValidatedControl(this)
{
    TControlStyle style = ControlStyle();
    style << csReplicatable;
    SetControlStyle(style);
}

TZvCustomComboBox::~TZvCustomComboBox()
{
    // HandOver may have queued a call that captures this. It was queued under the same pointer, so
    // it can be withdrawn here before it runs on a destroyed control.
    EventLoop().RemoveQueuedEvents(this);
}

// The owner-draw styles and the plain list do not count, even with the focus. Leave relies on this
// to redraw them while they still report it.
bool TZvCustomComboBox::EditFocused() const
{
    return Focused() && (Style() == csDropDown || Style() == csSimple);
}

// ---- Properties ----

void TZvCustomComboBox::SetFlat(bool Value)
{
    if (flat_ == Value) return;
    flat_ = Value;
    DrawFlatFrame();
}

// Switching off removes the block's entries from Items but leaves the style as it is. While
// csOwnerDrawFixed holds, EditFocused is false and OnEditClick does not fire.
void TZvCustomComboBox::SetMRUList(bool Value)
{
    if (mruList_ == Value) return;
    mruList_ = Value;
    if (Value) {
        SetStyle(csOwnerDrawFixed);
    } else {
        RemoveMRU(0);
    }
}

void TZvCustomComboBox::SetMRUMax(Integer Value)
{
    if (mruMax_ == Value) return;
    mruMax_ = Value;
    // A smaller maximum trims the block at once; 0 or a negative one empties it. A larger one only
    // lets later choices add more.
    RemoveMRU(std::max(Value, 0));
}

// Deletes the oldest entries of the block until Keep are left.
void TZvCustomComboBox::RemoveMRU(Integer Keep)
{
    // The newest entry is at index 0, so the oldest is at mruCount_ - 1. Counting down first gives
    // just that index: with 5 entries and Keep 3, items 4 and 3 go.
    while (mruCount_ > Keep) {
        --mruCount_;
        Items()->Delete(mruCount_);
    }
}

void TZvCustomComboBox::SetSearch(bool Value)
{
    if (search_ == Value) return;
    search_ = Value;
    if (Value && !Sorted()) SetSorted(true);
    // The timed search completes the text; the combo box's own completion at each key would forestall it.
    if (Value) SetAutoComplete(false);
}

void TZvCustomComboBox::SetDropDownWidth(Integer Value)
{
    if (dropDownWidth_ == Value) return;
    dropDownWidth_ = Value;
    // A negative width is sent as 0, since the cast to the unsigned WPARAM would turn it into a
    // huge number. The field keeps the value as given.
    Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(std::max(Value, 0)));
}

void TZvCustomComboBox::SetFocusControl(TWinControl* Value)
{
    // The free notification is what brings opRemove to Notification when the target is destroyed.
    // It is moved from the old control to the new one so that the pointer does not outlive what it
    // points to.
    if (focusControl_ == Value) return;
    if (focusControl_) focusControl_->RemoveFreeNotification(this);
    focusControl_ = Value;
    if (Value) Value->FreeNotification(this);
}

void TZvCustomComboBox::Loaded()
{
    TZvThemedComboBox::Loaded();
    // Sent again because the setter may have run while the description was still being read.
    Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(std::max(dropDownWidth_, 0)));
}

void TZvCustomComboBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TZvThemedComboBox::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == focusControl_) focusControl_ = nullptr;
    ValidatorRemoved(AComponent);
}

TZvString TZvCustomComboBox::GetValidatedValue()
{
    // With vlvIndex and nothing chosen, the validator sees the text "-1".
    return UTF8Decode(validatedValue_ == vlvIndex ? IntToStr(ItemIndex()) : Text());
}

// ---- Choice, block and hand-over ----

void TZvCustomComboBox::Select()
{
    // The handlers run before the block changes, so the ItemIndex they read is the position the
    // user chose; UpdateMRU may then move the choice to another index. The focus stays while the
    // list is open or when a navigation key made the choice, so that browsing with the arrows does
    // not leave the control.
    Change();
    DoSelect();
    UpdateMRU();
    if (!DroppedDown() && !navKeyPressed_) HandOver();
}

void TZvCustomComboBox::Change()
{
    Validate();
    TZvThemedComboBox::Change();
}

void TZvCustomComboBox::DoSelect()
{
    if (OnSelect) OnSelect(this);
    Validate();
}

// The chosen item goes to the top of the block unless it is in the block already.
void TZvCustomComboBox::UpdateMRU()
{
    const Integer index = ItemIndex();
    if (!mruList_ || mruMax_ <= 0 || index < 0) return;
    // Text and object are copied first, because the deletion and the insertion below shift the
    // indexes.
    const AnsiString text = Items()->Strings(index);
    TObject* object = Items()->Objects(index);
    // Only the block is searched. A choice found there is selected in place, so the order of the
    // block does not change.
    for (Integer i = 0; i < mruCount_; ++i) {
        if (Items()->Strings(i) == text) return SetItemIndex(i);
    }
    // Makes room for one entry. With a maximum of 5 and 5 entries, item 4 is deleted and the
    // insertion brings the count back to 5; with 3 entries nothing is deleted. The chosen item
    // also keeps its ordinary place below the block.
    RemoveMRU(mruMax_ - 1);
    Items()->InsertObject(0, text, object);
    ++mruCount_;
    SetItemIndex(0);
}

// Within the form the control takes the focus now; another form's control once the choice is over.
void TZvCustomComboBox::HandOver()
{
    if (!focusControl_) return;
    if (GetParentForm(this) == GetParentForm(focusControl_)) {
        if (focusControl_->CanFocus()) focusControl_->SetFocus();
    } else {
        EventLoop().Queue(
            [this] {
                // Tested again because the target may have been destroyed, and Notification have
                // cleared the pointer, between queuing and running.
                if (focusControl_ && focusControl_->CanFocus()) focusControl_->SetFocus();
            },
            this);
    }
    Leave();
}

void TZvCustomComboBox::Leave()
{
    // On the way out Focused may still be true, which would give the 3-D frame. The flag overrides
    // that for this one draw and is cleared at once, so later draws follow the real state.
    if (!Hot() && !EditFocused()) {
        leaving_ = true;
        DrawFlatFrame();
        leaving_ = false;
    }
    // Dropping the timer cancels a pending search, so the text is not completed after the control
    // has been left. KeyDown makes a new one when needed.
    if (search_) searchTimer_.reset();
}

// ---- Input ----

void TZvCustomComboBox::KeyDown(Word& Key, TShiftState Shift)
{
    // The base receives Key by reference and may change it, so the tests below use the key as it
    // was pressed.
    const Word code = Key;
    // Known before the list moves, so that browsing hands nothing over.
    navKeyPressed_ = IsNavigationKey(code);
    TZvThemedComboBox::KeyDown(Key, Shift);
    // Each key stops the running countdown, so the search comes only after a pause in typing.
    if (searchTimer_) {
        searchTimer_->SetEnabled(false);
    } else {
        // UseGlobalTimer is read only here; a change to it has no effect on a timer that already
        // exists.
        searchTimer_ = std::make_unique<TZvTimer>(static_cast<Word>(interval_), useGlobalTimer_, false,
                                                  TNotifyEvent(this, &TZvCustomComboBox::IncrementalSearch));
    }
    // Codes up to 31 include Backspace, Tab, Enter and Escape, which do not start the normal
    // countdown.
    if (search_ && code > 31) {
        searchTimer_->SetInterval(static_cast<Word>(interval_));
        searchTimer_->SetEnabled(true);
    }
    // Deleting gets a longer pause, or the completion would soon put back what was removed: 1500
    // becomes 2500. Delete has code 46 and passes the test above too, so this one must come second
    // for the longer interval to win.
    if (search_ && (code == VK_BACK || code == VK_DELETE)) {
        searchTimer_->SetInterval(static_cast<Word>(interval_ + SlowSearchExtra));
        searchTimer_->SetEnabled(true);
    }
    if (code == VK_RETURN && focusControl_) HandOver();
}

// The first item that begins with the text is selected, the typed part kept and the rest highlighted.
void TZvCustomComboBox::IncrementalSearch(TObject*)
{
    // One countdown gives one search; the next key enables the timer again.
    searchTimer_->SetEnabled(false);
    if (!Sorted()) return;
    const AnsiString text = Text();
    for (Integer i = 0; i < Items()->Count(); ++i) {
        if (Items()->Strings(i).compare(0, text.size(), text) != 0) continue;
        // The caret is read before SetItemIndex replaces the text. If "Be" is typed and "Berlin"
        // is the first match, start is 2 and the 4 characters "rlin" are highlighted, so further
        // typing overwrites them. The comparison is case-sensitive.
        const Integer start = SelStart();
        SetItemIndex(i);
        SetSelStart(start);
        SetSelLength(static_cast<Integer>(Text().size()) - start);
        return;
    }
}

void TZvCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // A choice made with the mouse after browsing with the arrows must hand over again.
    navKeyPressed_ = false;
    TZvThemedComboBox::MouseDown(Button, Shift, X, Y);
    const bool editable = Style() == csDropDown || Style() == csSimple;
    if (Button == mbLeft && editable && PtInRect(EditRect(), {X, Y}) && OnEditClick) OnEditClick(this);
}

void TZvCustomComboBox::DoEnter()
{
    TZvThemedComboBox::DoEnter();
    DrawFlatFrame();
}

void TZvCustomComboBox::DoExit()
{
    TZvThemedComboBox::DoExit();
    Leave();
}

void TZvCustomComboBox::MouseEnter()
{
    TZvThemedComboBox::MouseEnter();
    if (flat_ && !Focused()) DrawFlatFrame();
}

void TZvCustomComboBox::MouseLeave()
{
    TZvThemedComboBox::MouseLeave();
    // While the list is open the frame keeps its raised state, although the mouse has left the
    // control.
    if (flat_ && !Focused() && !DroppedDown()) DrawFlatFrame();
}

// ---- Painting ----

void TZvCustomComboBox::MeasureItem(Integer Index, Integer& Height)
{
    TZvThemedComboBox::MeasureItem(Index, Height);
    if (mruList_) Height += MRUSeparatorSpace;
}

// The last entry of the block is closed by two lines in the dropped list.
void TZvCustomComboBox::PaintItem(TCanvas* Canvas, Integer Index, const TRect& Rect, TOwnerDrawState State)
{
    TZvThemedComboBox::PaintItem(Canvas, Index, Rect, State);
    // The edit part also shows the item but gets no lines. In a row whose Bottom is 20 they lie at
    // 17 and 19, inside the 4 pixels that MeasureItem adds.
    if (!mruList_ || State.Contains(odComboBoxEdit) || mruCount_ == 0 || Index != mruCount_ - 1) return;
    Canvas->Pen()->SetColor(clBlack);
    for (Integer y : {Rect.Bottom - 3, Rect.Bottom - 1}) {
        Canvas->MoveTo(Rect.Left, y);
        Canvas->LineTo(Rect.Right, y);
    }
}

void TZvCustomComboBox::Paint()
{
    TZvThemedComboBox::Paint();
    DrawFlatFrame();
}

void TZvCustomComboBox::DrawFlatFrame()
{
    // A themed control gets its look from the base, and without a window there is nothing to draw
    // on.
    if (Themed() || !HandleAllocated()) return;
    TCanvas* canvas = WindowCanvas();
    TRect r{0, 0, Width(), Height()};
    const bool flatLook = flat_ && ((!Hot() && !Focused()) || leaving_);
    // Three nested frames cover the border from outside in. For a control of 100 by 22 they start
    // from 0,0,100,22, then 1,1,99,21, then 2,2,98,20, the last in the window colour so that it
    // merges with the inside.
    if (flatLook) {
        FrameRectColor(canvas, r, clBtnFace);
        InflateRect(r, -1, -1);
        FrameRectColor(canvas, r, clBtnFace);
        InflateRect(r, -1, -1);
        FrameRectColor(canvas, r, clWindow);
        return;
    }
    // The order matters: the second frame paints over the first where they cross, and the sunken
    // edge goes on top of both.
    FrameRectColor(canvas, {1, 1, r.Right, r.Bottom}, clWindowFrame);
    FrameRectColor(canvas, {0, 0, r.Right - 1, r.Bottom - 1}, clBtnFace);
    DrawEdge(canvas, r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
}

namespace {

const TPublished<TZvCustomComboBox> customComboBox;

// Each Default belongs to the property just before it. Those for Interval (1500), MRUMax (5) and
// the switches repeat the initial values of the fields, so change both together.
const TPublished<TZvComboBox> comboBox =
    TPublished<TZvComboBox>()
        .Property("About", &TZvComboBox::About)
        .Property("DropDownWidth", &TZvComboBox::DropDownWidth, &TZvComboBox::SetDropDownWidth)
        .Default(0)
        .Property("Flat", &TZvComboBox::Flat, &TZvComboBox::SetFlat)
        .Default(false)
        .Property("FocusControl", &TZvComboBox::FocusControl, &TZvComboBox::SetFocusControl)
        .Property("Interval", &TZvComboBox::Interval, &TZvComboBox::SetInterval)
        .Default(1500)
        .Property("MRUList", &TZvComboBox::MRUList, &TZvComboBox::SetMRUList)
        .Default(false)
        .Property("MRUMax", &TZvComboBox::MRUMax, &TZvComboBox::SetMRUMax)
        .Default(5)
        .Property("Search", &TZvComboBox::Search, &TZvComboBox::SetSearch)
        .Default(false)
        .Property("ThemeGlobalMode", &TZvComboBox::ThemeGlobalMode, &TZvComboBox::SetThemeGlobalMode)
        .Default(false)
        .Property("ThemeMode", &TZvComboBox::ThemeMode, &TZvComboBox::SetThemeMode)
        .Default(ttmPlatform)
        .Property("UseGlobalTimer", &TZvComboBox::UseGlobalTimer, &TZvComboBox::SetUseGlobalTimer)
        .Default(false)
        .Property("Validator", &TZvComboBox::GetValidator, &TZvComboBox::SetValidator)
        .Property("ValidationMsgString", &TZvComboBox::GetValidationMsgString, &TZvComboBox::SetValidationMsgString)
        .Property("ValidatedValue", &TZvComboBox::ValidatedValue, &TZvComboBox::SetValidatedValue)
        .Default(vlvText)
        .Property("OnEditClick", &TZvComboBox::OnEditClick)
        .Property("OnValidationError", &TZvComboBox::OnValidationError);

// Older descriptions store the theme choice as a Boolean.
const int definedCtlXP = DefineLegacyCtlXP<TZvCustomComboBox>();

}  // namespace
