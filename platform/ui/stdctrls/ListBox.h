#pragma once
// The list box: items of an TItemListModel drawn one per row (or flowing into Columns), chosen by mouse,
// keys and typed prefixes, scrolled by its own scroll bar and the wheel. Owner drawing hands each item to
// OnDrawItem (with OnMeasureItem for rows of their own heights); the virtual styles ask OnData for the text,
// OnDataObject for the object and OnDataFind for the item a typed prefix names.

#include "platform/ui/Controls.h"
#include "platform/ui/models/ItemListModel.h"
#include "platform/ui/stdctrls/OwnerDraw.h"
#include "platform/ui/stdctrls/TextScrollBars.h"

#include <functional>
#include <memory>
#include <vector>

ZV_ENUM(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw);

using TDrawItemEvent = TDelegate<void(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = TDelegate<void(TWinControl* Control, Integer Index, Integer& Height)>;
using TLBGetDataEvent = TDelegate<void(TWinControl* Control, Integer Index, AnsiString& Data)>;
using TLBGetDataObjectEvent = TDelegate<void(TWinControl* Control, Integer Index, TObject*& DataObject)>;
using TLBFindDataEvent = TDelegate<Integer(TWinControl* Control, const AnsiString& FindString)>;

// The items of an item list model as a control hands them out: each change is reported, so the control
// repaints.
class TModelItems : public TStrings {
public:
    TModelItems(TItemListModel& Model, std::function<void()> OnChanged)
        : model_(Model), onChanged_(std::move(OnChanged))
    {
    }

    Integer Count() const override { return Items().Count(); }
    Integer Add(AnsiString S) override { return Changed(Items().Add(std::move(S))); }
    Integer AddObject(AnsiString S, TObject* AObject) override
    {
        return Changed(Items().AddObject(std::move(S), AObject));
    }
    void Insert(Integer Index, AnsiString S) override { Changed((Items().Insert(Index, std::move(S)), 0)); }
    void InsertObject(Integer Index, AnsiString S, TObject* AObject) override
    {
        Changed((Items().InsertObject(Index, std::move(S), AObject), 0));
    }
    void Delete(Integer Index) override { Changed((Items().Delete(Index), 0)); }
    void Clear() override { Changed((Items().Clear(), 0)); }
    void Exchange(Integer Index1, Integer Index2) override { Changed((Items().Exchange(Index1, Index2), 0)); }
    Integer CompareStrings(const AnsiString& S1, const AnsiString& S2) const override
    {
        return Items().CompareStrings(S1, S2);
    }

protected:
    AnsiString Get(Integer Index) const override { return Items().Strings(Index); }
    TObject* GetObject(Integer Index) const override { return Items().Objects(Index); }
    void Put(Integer Index, AnsiString S) override { Changed((Items().SetStrings(Index, std::move(S)), 0)); }
    void PutObject(Integer Index, TObject* AObject) override { Items().SetObjects(Index, AObject); }

private:
    TStrings& Items() const { return *model_.Items(); }
    Integer Changed(Integer Result);

    TItemListModel& model_;
    std::function<void()> onChanged_;
};

class TCustomListBox : public TCustomControl {
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    // Every change through Items repaints the list.
    TStrings* Items() const;
    void SetItems(TStrings* Value);
    TItemListModel* Model() const { return model_.get(); }

    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle Value);
    // The height of a row; the standard style takes it from the font.
    Integer ItemHeight();
    void SetItemHeight(Integer Value);
    // The virtual styles: the number of items, whose texts come from OnData.
    Integer Count() const { return model_->Items()->Count(); }
    void SetCount(Integer Value);

    bool Sorted() const { return model_->Sorted(); }
    void SetSorted(bool Value);
    bool MultiSelect() const { return model_->MultiSelect(); }
    void SetMultiSelect(bool Value);
    bool ExtendedSelect() const { return model_->ExtendedSelect(); }
    void SetExtendedSelect(bool Value) { model_->SetExtendedSelect(Value); }
    Integer ItemIndex() const { return model_->ItemIndex(); }
    void SetItemIndex(Integer Value);
    bool Selected(Integer Index) const { return model_->Selected(Index); }
    void SetSelected(Integer Index, bool Value);
    Integer SelCount() const { return model_->SelCount(); }
    void ClearSelection();
    void SelectAll();
    Integer TopIndex() const { return model_->TopIndex(); }
    void SetTopIndex(Integer Value);
    // Columns of this many rows' width each (0: one column and vertical scrolling).
    Integer Columns() const { return columns_; }
    void SetColumns(Integer Value);
    // The width the items take; when it is wider than the list, a horizontal scroll bar shows.
    Integer ScrollWidth() const { return scrollWidth_; }
    void SetScrollWidth(Integer Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    // Off: no vertical scroll bar even when the items do not fit.
    bool VerticalScrollBar() const { return verticalScrollBar_; }
    void SetVerticalScrollBar(bool Value);
    // Typed characters select the first item that begins with them.
    bool AutoComplete() const { return autoComplete_; }
    void SetAutoComplete(bool Value) { autoComplete_ = Value; }
    // lbOwnerDrawVariable: every row is measured again before it is shown next.
    void RemeasureItems();

    // The item's rectangle in client coordinates (also for items out of view); empty for an index outside.
    TRect ItemRect(Integer Index);
    // The item at a client point; with Existing, -1 below the last item, else the count.
    Integer ItemAtPos(const TPoint& Pos, bool Existing);
    // The item's object; the virtual styles ask OnDataObject.
    TObject* ItemObject(Integer Index);

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    TLBGetDataEvent OnData;
    TLBGetDataObjectEvent OnDataObject;
    TLBFindDataEvent OnDataFind;

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void Resize() override;
    void DoEnter() override;
    void DoExit() override;
    // OnClick comes with a change of the selection by the user, not with every mouse click.
    void Click() override {}
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(WideChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;
    virtual void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State);
    // One row as the window paints it (Index -1: the focused empty list): DrawItem, then the focus rectangle.
    virtual void PaintItem(Integer Index, const TRect& Rect, TOwnerDrawState State);
    virtual void MeasureItem(Integer Index, Integer& Height);
    AnsiString ItemText(Integer Index);
    // Every change of the items.
    virtual void ItemsChanged();
    // The user changed the selection (before OnClick).
    virtual void SelectionChanged() {}

private:
    void UserSelected(TObject* Sender);
    bool Virtual() const { return style_ == lbVirtual || style_ == lbVirtualOwnerDraw; }
    // WM_VSCROLL: a line, a page or the thumb's position.
    void VScroll(Word Code, Integer Position);
    // LB_SETITEMHEIGHT: the row's height (the fixed styles: every row's).
    void SetRowHeight(Integer Index, Integer Height);
    bool FindVirtual(WideChar Key);
    bool OwnerDraw() const { return style_ != lbStandard && style_ != lbVirtual; }
    bool Variable() const { return style_ == lbOwnerDrawVariable; }
    Integer RowHeight(Integer Index);
    void UpdateLayout();
    TRect ListRect() const;
    Integer RowsPerColumn();
    void ColumnsIntoView();
    TTextScrollBar VerticalBar();
    TTextScrollBar HorizontalBar();
    bool ScrollBarClick(Integer X, Integer Y);
    void SetScrollLeft(Integer Value);

    std::unique_ptr<TItemListModel> model_;
    std::unique_ptr<TModelItems> items_;
    TListBoxStyle style_ = lbStandard;
    Integer itemHeight_ = 16;
    Integer columns_ = 0;
    Integer scrollWidth_ = 0;
    Integer scrollLeft_ = 0;
    TBorderStyle borderStyle_ = bsSingle;
    std::vector<Integer> heights_;  // lbOwnerDrawVariable: measured when the items change
    bool measured_ = false;
    bool hasVertBar_ = false;
    bool hasHorzBar_ = false;
    bool selecting_ = false;  // the left button is down over the items
    bool verticalScrollBar_ = true;
    bool autoComplete_ = true;
    AnsiString findText_;  // the virtual styles' typed prefix
    UInt64 findTime_ = 0;
    TTextScrollPress scrollPress_{this};
};

class TListBox : public TCustomListBox {
public:
    explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};
