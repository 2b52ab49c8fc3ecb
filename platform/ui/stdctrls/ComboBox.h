#pragma once
// The combo box: an edit part (a text of its own, or the selected item in the list styles) with a button
// that drops down the list of items in a popup that never takes the activation, so the focus stays here.
// A press anywhere outside the dropped list closes it without choosing, as does a move or deactivation of
// the form. The simple style shows the list below the edit at all times.

#include "platform/ui/Controls.h"
#include "platform/ui/models/ItemListModel.h"
#include "platform/ui/models/TextEditModel.h"
#include "platform/ui/stdctrls/DropDownList.h"
#include "platform/ui/stdctrls/ListBox.h"
#include "platform/ui/stdctrls/TextScrollBars.h"

class TCustomComboBox : public TCustomControl, private IDropDownSource {
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TStrings* Items() const;
    void SetItems(TStrings* Value);
    TItemListModel* Model() const { return list_.get(); }
    TTextEditModel* EditModel() const { return edit_.get(); }

    TComboBoxStyle Style() const { return list_->Style(); }
    void SetStyle(TComboBoxStyle Value);
    bool Sorted() const { return list_->Sorted(); }
    void SetSorted(bool Value);
    // Setting it from code fires no event.
    Integer ItemIndex() const { return list_->ItemIndex(); }
    void SetItemIndex(Integer Value);
    const AnsiString& Text() const override;
    void SetText(const AnsiString& Value) override;
    Integer SelStart() const { return edit_->SelStart(); }
    void SetSelStart(Integer Value);
    Integer SelLength() const { return edit_->SelLength(); }
    void SetSelLength(Integer Value);
    Integer MaxLength() const { return edit_->MaxLength(); }
    void SetMaxLength(Integer Value) { edit_->SetMaxLength(Value); }
    // Typing in the edit part completes the text with the first item that starts with it (the rest selected);
    // in the list styles the typed characters make one prefix to search by. Off: each character searches anew.
    bool AutoComplete() const { return autoComplete_; }
    void SetAutoComplete(bool Value) { autoComplete_ = Value; }

    bool DroppedDown() const;
    void SetDroppedDown(bool Value);
    Integer DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(Integer Value) { dropDownCount_ = std::max(Value, 1); }
    // The width of the dropped list; 0: as wide as the combo box.
    Integer DroppedWidth() const { return droppedWidth_; }
    void SetDroppedWidth(Integer Value) { droppedWidth_ = std::max(Value, 0); }
    // The height of a list row; the owner-drawn styles use it, the others take it from the font. In
    // csOwnerDrawVariable it is what OnMeasureItem starts from: it gives each item its own height, and the
    // edit part's as item -1.
    Integer ItemHeight();
    void SetItemHeight(Integer Value);
    // The width of the drop-down button: its hit area and arrow; the edit part ends where it begins.
    Integer ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(Integer Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(WideChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
    virtual void Change();
    virtual void Select();
    // The list opens (before it shows) or closes; they fire OnDropDown and OnCloseUp.
    virtual void DropDown();
    virtual void CloseUp();
    TRect ButtonRect();
    TRect EditRect();
    virtual void MeasureItem(Integer Index, Integer& Height);
    // The height of a list row; csOwnerDrawFixed asks MeasureItem once (item 0) for rows and edit part alike.
    Integer RowHeight();
    // Draws row Index (or, with -1, the empty edit part) on Canvas in the colours of its state; owner-drawn
    // styles hand it to OnDrawItem. The edit part is drawn with odComboBoxEdit in State.
    virtual void PaintItem(TCanvas* Canvas, Integer Index, const TRect& Rect, TOwnerDrawState State);
    // A row chosen in the list by the user.
    void ChooseItem(Integer Index);

private:
    bool Editable() const { return Style() == csDropDown || Style() == csSimple; }
    bool OwnerDraw() const { return Style() == csOwnerDrawFixed || Style() == csOwnerDrawVariable; }
    void ItemsChanged();
    void MeasureEdit();
    void ShowSelectedItem();
    void ListSelected(TObject* Sender);
    void EditChanged(TObject* Sender);
    // The typed character, then the completion: one change for both.
    void TypeCompleting(WideChar Key);
    TRect SimpleListRect();
    Integer DropDownItemCount() override;
    Integer DropDownItemHeight(Integer Index) override;
    void DropDownPaintItem(TCanvas* Canvas, Integer Index, const TRect& Rect, TOwnerDrawState State) override;
    void DropDownItemClicked(Integer Index) override;
    void DropDownCancelled() override;

    std::unique_ptr<TItemListModel> list_;
    std::unique_ptr<TTextEditModel> edit_;
    std::unique_ptr<TStrings> items_;
    TDropDownList* popup_ = nullptr;
    Integer dropDownCount_ = 8;
    bool autoComplete_ = true;
    Integer droppedWidth_ = 0;
    Integer itemHeight_ = 16;
    Integer buttonWidth_ = TextScrollBarSize;
    std::vector<Integer> heights_;  // csOwnerDrawVariable: measured when the items change
    bool measured_ = false;
    bool syncing_ = false;  // the edit part is being set from the list
    mutable AnsiString text_;
};

class TComboBox : public TCustomComboBox {
public:
    explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};
