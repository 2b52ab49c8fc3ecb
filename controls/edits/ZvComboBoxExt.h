#pragma once
// The drop-down edit whose popup is a multi-column list box: the items are delimited strings, the popup
// can show a header, and the edit shows the whole chosen item or one of its columns.

#include "controls/edits/ZvCustomExtCombo.h"
#include "controls/edits/ZvListBoxExt.h"

class TZvComboBoxExt;

// The popup: the selection follows the mouse, a click accepts, and it never takes the activation.
class TZvListBoxExtHack : public TZvListBoxExt {
public:
    TZvListBoxExtHack(TZvComboBoxExt* ACombo);
    void WndProc(TMessage& Message) override;

protected:
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseEnter() override;
    void HorzScroll(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos) override;
    void VertScroll(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos) override;

private:
    // The point in the list box's coordinates.
    TPoint InList(Integer X, Integer Y) const;
    bool OverHeader(Integer X, Integer Y) const;
    void Recapture();

    TZvComboBoxExt* combo_;
};

// The popup's height: DropDownCount rows, or one more than the items when there are fewer, the header's
// height (also when it is hidden) and the bevel on both sides.
Integer ComboBoxExtPopupHeight(Integer ItemCount, Integer DropDownCount, Integer ItemHeight, Integer HeaderHeight,
                               Integer BevelExtent);

class TZvComboBoxExt : public TZvCustomExtCombo {
public:
    explicit TZvComboBoxExt(TComponent* AOwner);

    TZvListBoxExtHack* PopupList() const { return popup_; }
    TStrings* Items() const { return popup_->Items(); }
    void SetItems(TStrings* Value) { popup_->SetItems(Value); }
    Integer ItemIndex() const { return itemIndex_; }
    // -1 up to the last item; other values are ignored.
    void SetItemIndex(Integer Value);
    // -1: the whole item.
    Integer DisplayColumn() const { return displayColumn_; }
    void SetDisplayColumn(Integer Value);
    Integer DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(Integer Value) { dropDownCount_ = Value; }
    THeaderSections* HeaderSections() const { return popup_->HeaderSections(); }
    void SetHeaderSections(THeaderSections* Value) { popup_->SetHeaderSections(Value); }
    Integer HeaderHeight() const { return headerHeight_; }
    void SetHeaderHeight(Integer Value) { headerHeight_ = Value; }
    bool HeaderVisible() const { return headerVisible_; }
    void SetHeaderVisible(bool Value) { headerVisible_ = Value; }
    char Delimiter() const { return popup_->Delimiter(); }
    void SetDelimiter(char Value) { popup_->SetDelimiter(Value); }

    bool DeleteAll() override;

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    friend class TZvListBoxExtHack;
    TWinControl* CreatePopup() override { return popup_; }
    void PopupCreated() override { BeforeShowPopup(); }
    void BeforeShowPopup() override;
    void BeforeDropDown() override;
    void AfterDropDown() override;
    void DropDownCancelled() override;
    void DropDownAccepted() override;
    void SelectNextItem() override;
    void SelectPreviousItem() override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
    void Loaded() override;
    // DropDownWidth when it is set and there are items, else the combo's width.
    Integer PopupWidth() override;

private:
    // The text of the item at Index as the edit shows it.
    WideString DisplayText(Integer Index) const;
    // The popup's choice becomes the combo's: ItemIndex and the text.
    void TakeChoice();
    void MovePopupIndex(Integer Delta);

    TZvListBoxExtHack* popup_ = nullptr;
    Integer itemIndex_ = -1;
    WideString savedText_;
    Integer displayColumn_ = -1;
    Integer dropDownCount_ = 8;
    Integer headerHeight_ = 0;
    bool headerVisible_ = false;
};
