#pragma once
// The library's list box: the platform list box with every item drawn by the control (its own selection
// colours, a grid line under each row, a beveled focus frame, margins, 3-D text, word wrap or ellipses for
// long texts, a hint or a horizontal extent for texts too wide), a flat border, a transparent background
// taken from the parent, an attached label and an in-place editor that inserts, edits and deletes items
// from the keyboard.

#include "controls/edits/ZvAttachedLabel.h"
#include "controls/foundation/ZvObject.h"
#include "controls/foundation/ZvThemeServices.h"
#include "controls/framework/ZvBackground.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/rtl/FieldUpdate.h"
#include "platform/ui/stdctrls/ListBox.h"
#include "platform/ui/stdctrls/Memo.h"

#include <memory>

class TZv3DCaption;
class THintWindow;

ZV_ENUM(TZvListBoxEditOption, lboAllowDelete, lboAllowEdit, lboAllowInsert, lboNo3DFrame, lboSelectText);
using TZvListBoxEditOptions = Set<TZvListBoxEditOption, lboAllowDelete, lboSelectText>;
ZV_ENUM(TZvListBoxLargeTextOptions, lbltNone, lbltEndEllipsis, lbltPathEllipsis, lbltHorzScrollBar, lbltShowHint);
// The input method's mode wished for the control.
ZV_ENUM(TImeMode, imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese,
        imSHanguel, imHanguel);

using TZvListBoxEditShowEvent = TDelegate<void(TObject* Sender, Integer Index, bool& Cancel)>;
using TZvListBoxEditMeasureEvent = TDelegate<void(TObject* Sender, Integer Index, Integer& Height)>;
using TZvListBoxEditChangeEvent = TDelegate<void(TObject* Sender, Integer Index)>;

// The in-place editor: a memo that takes Tab characters.
class TZvCustomListBoxEdit : public TMemo {
public:
    explicit TZvCustomListBoxEdit(TComponent* AOwner) : TMemo(AOwner) { SetWantTabs(true); }
};

class TZvCustomListBox : public TCustomListBox, public TZvInterfaceHost, public IZvBackground, public TZvLabelled {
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
    bool HideFocus() const { return hideFocus_; }
    void SetHideFocus(bool Value) { Change(hideFocus_, Value); }
    // Stored only: the input method has no modes to switch here.
    TImeMode ImeMode() const { return imeMode_; }
    void SetImeMode(TImeMode Value) { imeMode_ = Value; }
    const AnsiString& ImeName() const { return imeName_; }
    void SetImeName(const AnsiString& Value) { imeName_ = Value; }
    // The focused item framed by a shadow edge (left, top) and a light edge (right, bottom).
    bool BeveledFocus() const { return beveledFocus_; }
    void SetBeveledFocus(bool Value) { Change(beveledFocus_, Value); }
    TColor BevelFocusShadowColor() const { return bevelFocusShadowColor_; }
    void SetBevelFocusShadowColor(TColor Value) { Change(bevelFocusShadowColor_, Value); }
    TColor BevelFocusLightColor() const { return bevelFocusLightColor_; }
    void SetBevelFocusLightColor(TColor Value) { Change(bevelFocusLightColor_, Value); }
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
    void SetLargeTextOptions(TZvListBoxLargeTextOptions Value);
    bool ItemAutoHeight() const { return itemAutoHeight_; }
    void SetItemAutoHeight(bool Value);
    // Rows of their own heights from OnMeasureItem.
    bool MeasureItemEvent() const { return measureItemEvent_; }
    void SetMeasureItemEvent(bool Value);
    // Count items whose texts come from OnData; no in-place editing.
    bool VirtualMode() const { return virtualMode_; }
    void SetVirtualMode(bool Value);
    TZvListBoxEditOptions EditOptions() const { return editOptions_; }
    void SetEditOptions(TZvListBoxEditOptions Value);
    TZv3DCaption* Font3D() const { return font3D_.get(); }
    void SetFont3D(TZv3DCaption* Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value) { Change(transparent_, Value); }
    // With a single border: the frame drawn flat, sunken while focused or under the mouse.
    bool Flat() const { return flat_; }
    void SetFlat(bool Value) { Change(flat_, Value); }
    TZvThemeMode ThemeMode() const { return themeMode_; }
    void SetThemeMode(TZvThemeMode Value);
    bool ThemeGlobalMode() const { return themeGlobalMode_; }
    void SetThemeGlobalMode(bool Value);

    // The width an item's text takes: its 3-D measure plus 4 pixels.
    virtual Integer ItemTextWidth(Integer Index);
    // The widest item text, kept with lbltHorzScrollBar (the horizontal extent); 0 otherwise.
    Integer WidestText();
    // The window showing a long text while the mouse rests on it; null before the first.
    THintWindow* LongTextHint() const { return hint_.get(); }


    // The item being edited, -1 when none; the editor while one is open.
    Integer EditIndex() const { return editIndex_; }
    TZvCustomListBoxEdit* Editor() const { return editor_.get(); }
    // Opens the editor on Index, or on a new empty item there (appended when sorted or outside the items).
    virtual void BeginEdit(bool Insert, Integer Index);
    // Closes the editor; the edited item becomes current.
    virtual void EndEdit();
    virtual bool EditingAllowed() const { return !virtualMode_; }
    virtual void ThemeChanged();

    void SetParent(TWinControl* AParent) override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    void WndProc(TMessage& Message) override;

    // ---- IZvBackground ----
    TBitmap* GetBackBitmap() override;
    bool HasBackBitmap() override;
    bool DrawBackground(TCanvas* Canvas, const TRect& Rect, Integer Flags, const TPoint& Offset) override;
    bool GetTransparent() override { return transparent_; }
    TPoint GetBackOffset(const TPoint& Point) override;
    Cardinal GetBackPalette() override { return GetParentBackPalette(this); }
    void RefreshBackground() override;
    TControl* GetBackControl(Integer) override { return nullptr; }
    Integer GetBackControlCount() override { return 0; }

    TZvAboutVar About;
    TZvListBoxEditShowEvent OnEditShow;
    TZvListBoxEditMeasureEvent OnEditMeasure;
    TZvListBoxEditChangeEvent OnEditChange;
    TNotifyEvent OnEditHide;
    TNotifyEvent OnSelect;

protected:
    void CreateParams(TCreateParams& Params) override;
    void PaintItem(Integer Index, const TRect& Rect, TOwnerDrawState State) override;
    void DrawItem(Integer Index, const TRect& Rect, TOwnerDrawState State) override;
    void MeasureItem(Integer Index, Integer& Height) override;
    // The item's own drawing inside the rectangle narrowed by Margin: OnDrawItem, else its text.
    virtual void DrawItemContent(Integer Index, const TRect& Rect, TOwnerDrawState State);
    void ItemsChanged() override;
    void SelectionChanged() override;
    // Fires OnSelect.
    virtual void DoSelect();
    void Paint() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void Resize() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    template <class T>
    void Change(T& Field, const T& Value)
    {
        AssignIfChanged(Field, Value, [this] { Invalidate(); });
    }
    void UpdateStyle();
    void Font3DChanged(TObject* Sender);
    void DrawFocus(const TRect& Rect);
    void DrawFlatFrame();
    // With lbltHorzScrollBar, the widest text measured again and handed to the window as its extent.
    void UpdateExtent();
    void ShowLongTextHint(const TPoint& Point);
    void CloseHint();
    // Enter, Escape and Tab in the editor.
    void EditorKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void EditorExit(TObject* Sender);
    bool editorLeft_ = false;
    TImeMode imeMode_ = imDontCare;
    AnsiString imeName_;
    // Writes the editor's text into the list; returns the item's index.
    Integer Commit(const AnsiString& Text);

    TColor selectedColor_ = clHighlight;
    TColor selectedFontColor_ = clHighlightText;
    TFontStyles selectedFontStyle_;
    TColor disabledColor_ = clWindow;
    bool hideSelection_ = false;
    bool hideFocus_ = false;
    bool beveledFocus_ = false;
    TColor bevelFocusShadowColor_ = clGray;
    TColor bevelFocusLightColor_ = clWhite;
    Byte margin_ = 1;
    bool horzGridLine_ = false;
    TColor horzGridColor_ = clSilver;
    TPenStyle horzGridStyle_ = psSolid;
    bool multiLine_ = false;
    TZvListBoxLargeTextOptions largeTextOptions_ = lbltNone;
    bool itemAutoHeight_ = false;
    bool measureItemEvent_ = false;
    bool virtualMode_ = false;
    bool transparent_ = false;
    bool flat_ = false;
    bool hot_ = false;
    TZvThemeMode themeMode_ = ttmPlatform;
    bool themeGlobalMode_ = false;
    std::unique_ptr<TZv3DCaption> font3D_;
    Integer widest_ = 0;
    bool extentValid_ = false;
    std::unique_ptr<THintWindow> hint_;
    Integer hintIndex_ = -1;
    TZvListBoxEditOptions editOptions_;
    Integer editIndex_ = -1;
    bool newItem_ = false;
    std::unique_ptr<TZvCustomListBoxEdit> editor_;
    // A closed editor waits here until the next one opens: it may close from inside its own events.
    std::unique_ptr<TZvCustomListBoxEdit> closed_;
};
