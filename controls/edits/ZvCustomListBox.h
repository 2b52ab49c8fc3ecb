#pragma once
// The library's list box: the platform list box with every item drawn by the control (its own selection
// colours, a grid line under each row, margins, word wrap or ellipses for long texts) and an in-place
// editor that inserts, edits and deletes items from the keyboard.

#include "platform/graphics/GraphicsObjects.h"
#include "platform/ui/stdctrls/ListBox.h"
#include "platform/ui/stdctrls/Memo.h"

#include <memory>

ZV_ENUM(TZvListBoxEditOption, lboAllowDelete, lboAllowEdit, lboAllowInsert, lboNo3DFrame, lboSelectText);
using TZvListBoxEditOptions = Set<TZvListBoxEditOption, lboAllowDelete, lboSelectText>;
ZV_ENUM(TZvListBoxLargeTextOptions, lbltNone, lbltEndEllipsis, lbltPathEllipsis, lbltHorzScrollBar, lbltShowHint);

using TZvListBoxEditShowEvent = TDelegate<void(TObject* Sender, Integer Index, bool& Cancel)>;
using TZvListBoxEditMeasureEvent = TDelegate<void(TObject* Sender, Integer Index, Integer& Height)>;
using TZvListBoxEditChangeEvent = TDelegate<void(TObject* Sender, Integer Index)>;

// The in-place editor: a memo that takes Tab characters.
class TZvCustomListBoxEdit : public TMemo {
public:
    explicit TZvCustomListBoxEdit(TComponent* AOwner) : TMemo(AOwner) { SetWantTabs(true); }
};

class TZvCustomListBox : public TCustomListBox {
public:
    explicit TZvCustomListBox(TComponent* AOwner);
    ~TZvCustomListBox() override;

    // The selected items (from the last) or the current one; nothing without a current item.
    void DeleteSelected();

    TColor SelectedColor() const { return selectedColor_; }
    void SetSelectedColor(TColor Value) { Change(selectedColor_, Value); }
    TColor SelectedFontColor() const { return selectedFontColor_; }
    void SetSelectedFontColor(TColor Value) { Change(selectedFontColor_, Value); }
    TFontStyles SelectedFontStyle() const { return selectedFontStyle_; }
    void SetSelectedFontStyle(TFontStyles Value) { Change(selectedFontStyle_, Value); }
    TColor DisabledColor() const { return disabledColor_; }
    void SetDisabledColor(TColor Value) { Change(disabledColor_, Value); }
    bool HideSelection() const { return hideSelection_; }
    // Not together with MultiSelect.
    void SetHideSelection(bool Value);
    Byte Margin() const { return margin_; }
    void SetMargin(Byte Value) { Change(margin_, Value); }
    bool HorzGridLine() const { return horzGridLine_; }
    void SetHorzGridLine(bool Value) { Change(horzGridLine_, Value); }
    TColor HorzGridColor() const { return horzGridColor_; }
    void SetHorzGridColor(TColor Value) { Change(horzGridColor_, Value); }
    TPenStyle HorzGridStyle() const { return horzGridStyle_; }
    void SetHorzGridStyle(TPenStyle Value) { Change(horzGridStyle_, Value); }
    bool MultiLine() const { return multiLine_; }
    // Switches LargeTextOptions to lbltNone.
    void SetMultiLine(bool Value);
    TZvListBoxLargeTextOptions LargeTextOptions() const { return largeTextOptions_; }
    void SetLargeTextOptions(TZvListBoxLargeTextOptions Value) { Change(largeTextOptions_, Value); }
    bool ItemAutoHeight() const { return itemAutoHeight_; }
    void SetItemAutoHeight(bool Value);
    TZvListBoxEditOptions EditOptions() const { return editOptions_; }
    void SetEditOptions(TZvListBoxEditOptions Value) { editOptions_ = Value; }

    // The item being edited, -1 when none; the editor while one is open.
    Integer EditIndex() const { return editIndex_; }
    TZvCustomListBoxEdit* Editor() const { return editor_.get(); }
    // Opens the editor on Index, or on a new empty item there (appended when sorted or outside the items).
    virtual void BeginEdit(bool Insert, Integer Index);
    // Closes the editor; the edited item becomes current.
    virtual void EndEdit();
    virtual bool EditingAllowed() const { return true; }

    TZvListBoxEditShowEvent OnEditShow;
    TZvListBoxEditMeasureEvent OnEditMeasure;
    TZvListBoxEditChangeEvent OnEditChange;
    TNotifyEvent OnEditHide;
    TNotifyEvent OnSelect;

protected:
    void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) override;
    void MeasureItem(Integer Index, Integer& Height) override;
    // The item's own drawing inside the rectangle narrowed by Margin: OnDrawItem, else its text.
    virtual void DrawItemContent(Integer Index, const TRect& Rect, TOwnerDrawState State);
    void KeyDown(Word& Key, TShiftState Shift) override;
    void Resize() override;

private:
    template <class T>
    void Change(T& Field, const T& Value)
    {
        if (Field == Value) return;
        Field = Value;
        Invalidate();
    }
    void UpdateStyle();
    // Enter, Escape and Tab in the editor.
    void EditorKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void EditorExit(TObject* Sender);
    // Writes the editor's text into the list; returns the item's index.
    Integer Commit(const AnsiString& Text);

    TColor selectedColor_ = clHighlight;
    TColor selectedFontColor_ = clHighlightText;
    TFontStyles selectedFontStyle_;
    TColor disabledColor_ = clWindow;
    bool hideSelection_ = false;
    Byte margin_ = 1;
    bool horzGridLine_ = false;
    TColor horzGridColor_ = clSilver;
    TPenStyle horzGridStyle_ = psSolid;
    bool multiLine_ = false;
    TZvListBoxLargeTextOptions largeTextOptions_ = lbltNone;
    bool itemAutoHeight_ = false;
    TZvListBoxEditOptions editOptions_;
    Integer editIndex_ = -1;
    bool newItem_ = false;
    std::unique_ptr<TZvCustomListBoxEdit> editor_;
    // A closed editor waits here until the next one opens: it may close from inside its own events.
    std::unique_ptr<TZvCustomListBoxEdit> closed_;
};
