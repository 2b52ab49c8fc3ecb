#pragma once
// The typed edit: an edit that lets the user type only what its EditType takes, converts between its text
// and a number, shows a fixed Prefix and Suffix around the value, normalises the value when the focus
// leaves, and carries a caption label, focus and state colours and a link look.

#include "controls/styled/AttachedLabel.h"
#include "controls/styled/StyEdDD.h"
#include "controls/styled/StyEditLookup.h"
#include "controls/styled/StyLook.h"
#include "controls/styled/TypedNumbers.h"
#include "platform/ui/stdctrls/Edit.h"

#include <optional>

ZV_ENUM(TStyEditType, etString, etNumeric, etFloat, etUppercase, etMixedCase, etLowerCase, etPassword, etMoney,
        etRange, etHex, etAlphaNumeric, etValidChars);
ZV_ENUM(TEditAlign, eaLeft, eaRight, eaDefault, eaCenter);

using TValueValidateEvent = TDelegate<void(TObject* Sender, AnsiString Value, bool& IsValid)>;
using TClipboardEvent = TDelegate<void(TObject* Sender, AnsiString Value, bool& Allow)>;
using TURLClickEvent = TDelegate<void(TObject* Sender, AnsiString URL, bool& Show)>;
using TLookupSelectEvent = TDelegate<void(TObject* Sender, AnsiString& Value)>;
using TLookupIndexSelectEvent = TDelegate<void(TObject* Sender, Integer Index, AnsiString& Value)>;

class TStyEdit : public TCustomEdit, public TLabelled<StyEdit::TLabelPosition> {
public:
    explicit TStyEdit(TComponent* AOwner);
    ~TStyEdit() override;

    // ---- values ----
    TStyEditType EditType() const { return editType_; }
    void SetEditType(TStyEditType Value);
    SmallInt Precision() const { return precision_; }
    void SetPrecision(SmallInt Value);
    const AnsiString& Prefix() const { return prefix_; }
    void SetPrefix(const AnsiString& Value);
    const AnsiString& Suffix() const { return suffix_; }
    void SetSuffix(const AnsiString& Value);
    bool Signed() const { return signed_; }
    void SetSigned(bool Value) { signed_ = Value; }
    const AnsiString& ValidChars() const { return validChars_; }
    void SetValidChars(const AnsiString& Value) { validChars_ = Value; }
    SmallInt LengthLimit() const { return lengthLimit_; }
    void SetLengthLimit(SmallInt Value) { lengthLimit_ = Value; }
    bool TabOnFullLength() const { return tabOnFullLength_; }
    void SetTabOnFullLength(bool Value) { tabOnFullLength_ = Value; }
    bool AutoThousandSeparator() const { return autoThousandSeparator_; }
    void SetAutoThousandSeparator(bool Value) { autoThousandSeparator_ = Value; }
    bool ExcelStyleDecimalSeparator() const { return excelStyle_; }
    void SetExcelStyleDecimalSeparator(bool Value) { excelStyle_ = Value; }
    bool AllowNumericNullValue() const { return allowNumericNull_; }
    void SetAllowNumericNullValue(bool Value) { allowNumericNull_ = Value; }
    // Esc restores the text the edit had when it got the focus.
    bool CanUndo() const { return canUndo_; }
    void SetCanUndo(bool Value) { canUndo_ = Value && editType_ != etPassword; }
    bool ReturnIsTab() const { return returnIsTab_; }
    void SetReturnIsTab(bool Value) { returnIsTab_ = Value; }

    // The value without prefix and suffix; writing formats it by the type.
    const AnsiString& Text() const override;
    void SetText(const AnsiString& Value) override;
    Double FloatValue() const;
    void SetFloatValue(Double Value);
    AnsiString Version() const;
    void SetVersion(const AnsiString&) {}

    // ---- look ----
    bool AutoFocus() const { return autoFocus_; }
    void SetAutoFocus(bool Value) { autoFocus_ = Value; }
    TEditAlign EditAlign() const { return editAlign_; }
    void SetEditAlign(TEditAlign Value);
    TEditAlign FocusAlign() const { return focusAlign_; }
    void SetFocusAlign(TEditAlign Value) { focusAlign_ = Value; }
    TColor FocusColor() const { return look_.FocusColor(); }
    void SetFocusColor(TColor Value) { look_.SetFocusColor(Value); }
    TColor FocusFontColor() const { return focusFontColor_; }
    void SetFocusFontColor(TColor Value) { focusFontColor_ = Value; }
    bool FocusBorder() const { return focusBorder_; }
    void SetFocusBorder(bool Value) { focusBorder_ = Value; }
    TColor FocusBorderColor() const { return look_.FocusBorderColor(); }
    void SetFocusBorderColor(TColor Value) { look_.SetFocusBorderColor(Value); }
    bool FocusLabel() const { return focusLabel_; }
    void SetFocusLabel(bool Value) { focusLabel_ = Value; }
    Integer FocusWidthInc() const { return focusWidthInc_; }
    void SetFocusWidthInc(Integer Value) { focusWidthInc_ = Value; }
    TColor ModifiedColor() const { return modifiedColor_; }
    void SetModifiedColor(TColor Value) { modifiedColor_ = Value; }
    bool ShowModified() const { return showModified_; }
    void SetShowModified(bool Value) { showModified_ = Value; }
    TColor ErrorColor() const { return errorColor_; }
    void SetErrorColor(TColor Value) { errorColor_ = Value; }
    TColor ErrorFontColor() const { return errorFontColor_; }
    void SetErrorFontColor(TColor Value) { errorFontColor_ = Value; }
    bool ShowError() const { return showError_; }
    void SetShowError(bool Value) { showError_ = Value; }
    TColor DisabledColor() const { return disabledColor_; }
    void SetDisabledColor(TColor Value);
    bool DisabledBorder() const { return disabledBorder_; }
    void SetDisabledBorder(bool Value) { disabledBorder_ = Value; }
    bool Flat() const { return flat_; }
    void SetFlat(bool Value);
    TColor FlatLineColor() const { return flatLineColor_; }
    void SetFlatLineColor(TColor Value);
    bool FlatParentColor() const { return flatParentColor_; }
    void SetFlatParentColor(bool Value) { flatParentColor_ = Value; }
    bool SoftBorder() const { return softBorder_; }
    void SetSoftBorder(bool Value);
    const AnsiString& EmptyText() const { return emptyText_; }
    void SetEmptyText(const AnsiString& Value);
    bool ShowURL() const { return showURL_; }
    void SetShowURL(bool Value);
    TColor URLColor() const { return urlColor_; }
    void SetURLColor(TColor Value) { urlColor_ = Value; }
    // The look of a value: an address in the text.
    bool IsLinkShown() const { return linkShown_; }
    // Characters (from 0) underlined by a red zig-zag while the edit has no focus.
    Integer ErrorMarkerPos() const { return errorMarkerPos_; }
    void SetErrorMarkerPos(Integer Value);
    Integer ErrorMarkerLen() const { return errorMarkerLen_; }
    void SetErrorMarkerLen(Integer Value);
    // A text wider than the edit is the hint, shown at the edit.
    bool HintShowLargeText() const { return hintShowLargeText_; }
    void SetHintShowLargeText(bool Value) { hintShowLargeText_ = Value; }
    // The parent's background shows behind the text.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);

    void SetColor(TColor Value);
    void SetEnabled(bool Value) override;


    // ---- drag and drop ----
    bool OleDropTarget() const { return oleDropTarget_; }
    void SetOleDropTarget(bool Value);
    bool OleDropSource() const { return oleDropSource_; }
    void SetOleDropSource(bool Value) { oleDropSource_ = Value; }
    // The character position the drop caret stands at, -1 without one.
    Integer DropCaret() const { return dropCaret_; }
    // Moves the drop caret to the character under a client point (none: removes it).
    void MoveDropCaret(std::optional<TPoint> Point);
    // Puts dropped text at the character under a client point; a drag from this edit without Copy moves
    // its selection there.
    void InsertDropped(const TPoint& Point, const AnsiString& Text, bool Copy);

    // ---- lookup and persistence ----
    TLookupSettings* Lookup() const { return lookup_.get(); }
    void SetLookup(TLookupSettings* Value) { lookup_->Assign(Value); }
    TPersistence* Persistence() const { return persistence_.get(); }
    void SetPersistence(TPersistence* Value);
    // The popup of the lookup list (made with the edit).
    TListHintWindow* LookupPopup() const { return popup_; }
    TLookupSelectEvent OnLookupSelect;
    TLookupIndexSelectEvent OnLookupIndexSelect;

    TValueValidateEvent OnValueValidate;
    TClipboardEvent OnClipboardCopy;
    TClipboardEvent OnClipboardCut;
    TClipboardEvent OnClipboardPaste;
    TURLClickEvent OnURLClick;
    TNotifyEvent& OnLabelClick() { return label_.OnClick; }
    TNotifyEvent& OnLabelDblClick() { return label_.OnDblClick; }

    void WndProc(TMessage& Message) override;

protected:
    virtual Cardinal PackedVersion() const;
    // Runs the validation event, guarded against re-entry (true while re-entered).
    virtual bool CheckValue(const AnsiString& Value);
    virtual void FireValueValidate(const AnsiString& Value, bool& IsValid);
    virtual bool TextIsLink(const AnsiString& Value) const;
    virtual void RestoreFromStore();
    virtual void WriteToStore();

    void Loaded() override;
    void DestroyWnd() override;
    void Change() override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void BoundsChanged(bool Moved, bool Sized) override;
    void VisibleChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void PaintWindow(HDC DC) override;
    void PaintTextBackground(TCanvas& Canvas) override;
    TRect DefaultTextRect() const override;

private:
    enum TCharVerdict { cvRefuse, cvHandled, cvPass };

    // Window text and the value's place in it (UTF-16 positions, as the selection counts).
    AnsiString WindowText() const { return TCustomEdit::Text(); }
    void SetWindowText(const AnsiString& Value);
    Integer PrefixLength() const;
    Integer SuffixLength() const;
    Integer ValueLength() const;
    Integer Caret() const override { return Model().Caret(); }
    void SetCaret(Integer Pos) { Model().SetSelection(Pos, Pos); }
    void SelectValue();
    // Keeps the caret and selection out of the prefix and before the suffix.
    void KeepSelectionInValue();

    // The number the text reads as, by the type; FloatValue holds it finite.
    Extended TypedValue() const;
    AnsiString Formatted(Double Value, char Letter) const;
    void ShowInteger(Int64 Value);
    void MoneyRegroup();
    void Reclassify();
    void NormaliseOnExit();

    // Typing.
    void CharMessage(TMessage& Message);
    TCharVerdict FilterChar(WideChar& Ch);
    TCharVerdict FilterByType(WideChar& Ch);
    bool TakesDecimals() const;
    TCharVerdict FilterNumber(WideChar& Ch);
    TCharVerdict DecimalSeparatorTyped();
    TCharVerdict DigitTyped();
    bool LengthLimitRefuses(WideChar Ch) const;
    Integer IntegerDigits(const WideString& Value) const;
    void ToggleSign();
    void AfterChar();
    void TabToNext();
    bool SuffixKey(Word& Key, TShiftState Shift);
    bool ClipboardKey(Word Key, TShiftState Shift);
    void PasteMessage();
    bool PasteAccepted(AnsiString& Result) const;
    bool ClipboardAllowed(TClipboardEvent& Event);
    void EscapePressed();
    // Esc and Enter the platform offers before they become dialog keys; true when the edit takes the key.
    bool SpecialKey(Word Key);
    void PassToParent(Word Key);
    void AfterDelete();

    // Lookup.
    void LookupUpdate();
    void LookupSelect();
    bool LookupKey(Word Key);
    void AddHistory();
    void StoreQuietly();
    void HideLookup();
    void DrawLookupItem(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State);
    void LookupClicked(TObject* Sender);

    // Dragging the selection.
    bool InSelection(Integer Pos) const;
    void StartTextDrag();
    void TextDragFinished(HRESULT Result, Integer Effect);

    // Look.
    void MarkModified(bool Value);
    void UpdateLinkLook();
    void ApplyFocusLook();
    void RemoveFocusLook();
    void ApplyAlignment(TEditAlign Value);
    void UpdateErrorState();
    void OpenLinkText();
    void PaintExtras(TCanvas& Canvas);
    void PaintErrorMarker(TCanvas& Canvas);
    // The frame over the window border: disabled, flat, highlighted or focus-coloured edits.
    void PaintBorder();
    void HintMessage(THintInfo& Info);

    TStyEditType editType_ = etString;
    SmallInt precision_ = 0;
    AnsiString prefix_;
    AnsiString suffix_;
    bool signed_ = false;
    AnsiString validChars_;
    SmallInt lengthLimit_ = 0;
    bool tabOnFullLength_ = false;
    bool autoThousandSeparator_ = true;
    bool excelStyle_ = false;
    bool allowNumericNull_ = false;
    bool canUndo_ = true;
    bool returnIsTab_ = false;

    bool autoFocus_ = false;
    TEditAlign editAlign_ = eaLeft;
    TEditAlign focusAlign_ = eaDefault;
    TStyFocusLook look_;
    TColor focusFontColor_ = clWindowText;
    bool focusBorder_ = false;
    bool focusLabel_ = false;
    Integer focusWidthInc_ = 0;
    TColor modifiedColor_ = clHighlight;
    bool showModified_ = false;
    TColor errorColor_ = 0x0000FF;
    TColor errorFontColor_ = 0xFFFFFF;
    bool showError_ = false;
    TColor disabledColor_ = 0xC0C0C0;
    bool disabledBorder_ = true;
    bool flat_ = false;
    TColor flatLineColor_ = 0;
    bool flatParentColor_ = true;
    bool softBorder_ = false;
    AnsiString emptyText_;
    bool showURL_ = false;
    TColor urlColor_ = 0xFF0000;
    Integer errorMarkerPos_ = 0;
    Integer errorMarkerLen_ = 0;
    bool hintShowLargeText_ = false;
    bool transparent_ = false;
    bool mouseOver_ = false;

    std::unique_ptr<TLookupSettings> lookup_;
    std::unique_ptr<TPersistence> persistence_;
    TListHintWindow* popup_ = nullptr;  // owned as a component
    bool oleDropTarget_ = false;
    bool oleDropSource_ = false;
    std::unique_ptr<TEditDropTarget> dropTarget_;
    bool dragPending_ = false;
    bool draggingHere_ = false;
    bool droppedHere_ = false;
    Integer dropCaret_ = -1;
    mutable AnsiString value_;
    AnsiString focusText_;  // for Esc
    TColor normalColor_ = clWindow;
    TColor normalFontColor_ = clWindowText;
    bool errorShown_ = false;
    bool linkShown_ = false;
    bool checking_ = false;
    bool swallowChange_ = false;
    TRefusedDecimals refusedDecimals_;
};
