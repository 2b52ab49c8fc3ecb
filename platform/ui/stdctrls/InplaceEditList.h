#pragma once
// The grid's in-place editor with a button at its right, as the grid's GetEditStyle asks cell by cell: an
// arrow that drops down a list of values to pick from (esPickList), or "..." that reports a click
// (esEllipsis). Alt+Down or F4 open and close the list, the arrow keys and the wheel move its lit value,
// Enter or a click on a value takes it, Escape leaves the text as it was; Ctrl+Enter clicks the "..." button.
// Characters typed while the list is open search its values as a list box does, leaving the text alone.

#include "platform/ui/models/ItemListModel.h"
#include "platform/ui/stdctrls/DropDownList.h"
#include "platform/ui/stdctrls/Grid.h"
#include "platform/ui/stdctrls/InplaceEdit.h"

#include <memory>

using TOnGetPickListItems = TDelegate<void(Integer ACol, Integer ARow, TStrings* Items)>;

class TInplaceEditList : public TInplaceEdit, private IDropDownSource {
public:
    explicit TInplaceEditList(TCustomGrid* Grid);
    ~TInplaceEditList() override;

    // The style of the cell the editor last took its contents from.
    TEditStyle EditStyle() const { return editStyle_; }
    // The values of the drop-down list and the one lit in it.
    TItemListModel* PickList() const { return pickList_.get(); }
    // How many values the list shows at most.
    Integer DropDownRows() const { return dropDownRows_; }
    void SetDropDownRows(Integer Value) { dropDownRows_ = std::max(Value, 1); }
    Integer ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(Integer Value);
    bool ListVisible() const;

    // Opens the list below the editor with the value equal to the text lit. OnGetPickListItems fills it the
    // first time for a cell, until it gives some values.
    void DropDown();
    // Closes the list; with Accept the lit value becomes the text, and so the cell's.
    virtual void CloseUp(bool Accept);
    // Asks the grid for the cell's style, then takes its text.
    void UpdateContents() override;

    TOnGetPickListItems OnGetPickListItems;
    TNotifyEvent OnEditButtonClick;

    void WndProc(TMessage& Message) override;

protected:
    TRect EditRect() override;
    virtual void DoEditButtonClick();
    void Paint() override;
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(WideChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;

private:
    TRect ButtonRect();
    bool InButton(Integer X, Integer Y);
    bool DropDownKey(Word Key, TShiftState Shift);
    bool ListKey(Word Key);
    void PaintEllipsis(TRect Button);
    Integer DropDownItemCount() override;
    Integer DropDownItemHeight(Integer Index) override;
    void DropDownPaintItem(TCanvas* Canvas, Integer Index, const TRect& Rect, TOwnerDrawState State) override;
    void DropDownItemClicked(Integer Index) override;
    void DropDownCancelled() override;

    TEditStyle editStyle_ = esSimple;
    std::unique_ptr<TItemListModel> pickList_;
    TDropDownList* list_ = nullptr;  // owned, made on first use
    bool pickListLoaded_ = false;
    Integer dropDownRows_ = 7;
    Integer buttonWidth_;
    bool tracking_ = false;  // the left button went down on the "..." button
    bool pressed_ = false;   // and is still over it
};
