#pragma once
// The self-drawn single-line edit: its own UTF-16 text, caret and selection (TZvEditModel), keys, mouse,
// clipboard, undo, the built-in context menu and the standard edit-control messages, reporting every change
// through TextChangedAt, OnChange and the attached validator. Painting the text, scrolling and the caret's
// pixel place belong to TZvCustomEdit.

#include "controls/edits/ZvAttachedLabel.h"
#include "controls/edits/ZvEditModel.h"
#include "controls/framework/ZvCaret.h"
#include "controls/framework/ZvFaceIntf.h"
#include "controls/framework/ZvPanels.h"
#include "controls/framework/ZvVldBase.h"
#include "platform/ui/models/TextEditModel.h"

#include <memory>

class TZv3DCaption;
class TZvTimer;
class TPopupMenu;

ZV_ENUM(TZvEditOption, eoNarrowHeight, eoSuppressDefaultMenu, eoUserLocale, eoAllowCopy, eoAllowCut, eoAllowPaste);
using TZvEditOptions = Set<TZvEditOption, eoNarrowHeight, eoAllowPaste>;

using TZvTextChangeEvent = TDelegate<void(TObject* Sender, Integer At)>;

// Bits of the application-wide key-state byte.
inline constexpr Byte ZvKeyInsert = 0x01;
inline constexpr Byte ZvKeyShift = 0x02;
inline constexpr Byte ZvKeyCtrl = 0x04;
inline constexpr Byte ZvKeyAlt = 0x08;

class TZvBaseEdit : public TZvCustomBevelPanel,
                    public IZvEditState,
                    public TZvValidatedControl,
                    public TZvLabelled,
                    protected IZvEditHooks {
public:
    explicit TZvBaseEdit(TComponent* AOwner);
    ~TZvBaseEdit() override;

    // ---- text, caret and selection (1-based) ----
    const WideString& WideText() const { return model_.Text(); }
    void SetWideText(const WideString& Value);
    // The text as UTF-8, for descriptions and the class library's Text.
    void SetText(const AnsiString& Value) override;
    Integer CaretPos() const { return model_.CaretPos(); }
    // Outside an update bracket the selection follows with Shift or while the mouse selects.
    void SetCaretPos(Integer Value);
    Integer SelStart() const { return model_.SelStart(); }
    void SetSelStart(Integer Value);
    Integer SelLength() const { return model_.SelLength(); }
    void SetSelLength(Integer Value);
    WideString SelText() const { return model_.SelText(); }

    // ---- editing ----
    // Replaces the selection; every edit goes through here. False when nothing changed.
    bool InsertText(const WideString& Text);
    void SelectAll();
    bool DeleteSelection() { return InsertText(WideString()); }
    virtual bool DeleteAll();
    // False when nothing reached the clipboard (not allowed, nothing selected, or the clipboard refused).
    bool CopyToClipboard();
    virtual bool CutToClipboard();
    // False when the clipboard holds no text or nothing was inserted.
    virtual bool PasteFromClipboard();
    bool Undo();
    void ClearUndo() { model_.ClearUndo(); }
    bool CanUndo() const { return model_.CanUndo(); }
    TZvEditModel& Model() { return model_; }

    // ---- properties ----
    Integer MaxLength() const { return model_.MaxLength(); }
    void SetMaxLength(Integer Value);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase Value) { charCase_ = Value; }
    TZvEditOptions Options() const { return options_; }
    void SetOptions(TZvEditOptions Value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value);
    bool Modified() const { return model_.Modified(); }
    void SetModified(bool Value) { model_.SetModified(Value); }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool Value) { SetFlag(hideSelection_, Value); }
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool Value) { SetFlag(autoSelect_, Value); }
    // Stored only: there is no OEM code page to convert through.
    bool OEMConvert() const { return oemConvert_; }
    void SetOEMConvert(bool Value) { SetFlag(oemConvert_, Value); }
    bool FocusOnMouseAbove() const { return focusOnMouseAbove_; }
    void SetFocusOnMouseAbove(bool Value) { SetFlag(focusOnMouseAbove_, Value); }
    bool DraggingAllowed() const { return draggingAllowed_; }
    void SetDraggingAllowed(bool Value) { draggingAllowed_ = Value; }
    bool UseGlobalTimer() const { return useGlobalTimer_; }
    void SetUseGlobalTimer(bool Value) { useGlobalTimer_ = Value; }
    TColor HighlightBack() const { return highlightBack_; }
    void SetHighlightBack(TColor Value);
    TColor HighlightText() const { return highlightText_; }
    void SetHighlightText(TColor Value);
    TZv3DCaption* Font3D() const { return font3D_.get(); }
    void SetFont3D(TZv3DCaption* Value);
    TZvCaret* Caret() const { return caret_.get(); }
    void SetCaret(TZvCaret* Value) { caret_->Assign(Value); }
    TZvWordDelimiters& WordDelimiters() { return model_.WordDelimiters(); }
    // Height of Text in the font, plus the shadow of the shadowed effect styles.
    virtual Integer TextHeight(const WideString& Text);
    // A control kept beside the edit.
    void SetParent(TWinControl* AParent) override;
    void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
    // Return moves the focus to the next control (off by default).
    bool ReturnMovesFocus = false;

    // ---- validation: the text ----
    TZvString GetValidatedValue() override;

    // ---- IZvEditState ----
    bool IsModified() override { return Modified(); }
    bool IsReadOnly() override { return readOnly_; }
    bool IsError() override { return HasValidationError(); }

    TNotifyEvent OnChange;
    TNotifyEvent OnModified;
    TZvTextChangeEvent OnTextChangedAt;
    TNotifyEvent OnCursorPosChanged;

protected:
    // ---- the chain of a change (IZvEditHooks) ----
    bool CanModify() override { return !readOnly_; }
    bool OverwriteMode() override;
    // What takes a deleted selection's place: nothing.
    void PrepareDelete(WideString& Text) override { Text.clear(); }
    void BeforeInsert(Integer, WideString&) override {}
    void BeforeChange() override {}
    void TextDeleting(Integer, const WideString&) override {}
    void ChangeDropped() override {}
    void ModifiedChanged() override;
    // Repaints, then OnTextChangedAt and Change (not while loading).
    void TextChangedAt(Integer Position) override;
    void AfterChange() override {}
    // OnChange, then the validator.
    virtual void Change();

    // ---- what the painting edit fills in ----
    virtual void TextSet() = 0;
    virtual void RepaintText(Integer CaretPos) = 0;
    virtual Integer CharIndexAt(Integer X) = 0;
    virtual void UpdateCaret() = 0;
    virtual void CaretMoved();
    virtual bool KeepsSelectionOnBackspace() { return false; }
    virtual bool ClipboardAllowed();
    virtual bool SuppressFocusSelect() { return false; }
    virtual Integer SelLengthForCopy(Integer MaxCount) { return std::min(model_.SelLength(), MaxCount); }
    virtual void SelectWord();
    // What the validator checks: the text.
    virtual void GetValidatedText(WideString& Text) { Text = model_.Text(); }
    // The text rectangle, from the client area through PrepareTextRect.
    virtual void UpdateTextRect();
    // The client area less the bevel (BevelAdjustTextRect) and one pixel of margin, then ThemeAdjustTextRect
    // and LayoutTextRect.
    virtual void PrepareTextRect(TRect& Rect);
    // Themed: the left and top edges one pixel inwards.
    virtual void ThemeAdjustTextRect(TRect& Rect);
    // Room taken from the text rectangle by what stands in it; nothing here.
    virtual void LayoutTextRect(TRect& Rect) {}
    // Less the bevel's width.
    virtual void BevelAdjustTextRect(TRect& Rect);
    // The background behind the text: the control's colour, unless the edit is transparent.
    virtual void PaintTextBackground(TCanvas* Canvas, const TRect& Rect);
    // Gaining or losing the focus changes the look: themed and flat.
    virtual bool NeedsRepaintOnFocus() { return IsThemed() && Flat(); }
    virtual bool HasCueBanner() { return false; }
    const TRect& TextRect() const { return textRect_; }
    void SetTextRect(const TRect& Value) { textRect_ = Value; }
    Integer ScrollOffset() const { return scrollOffset_; }
    void SetScrollOffset(Integer Value) { scrollOffset_ = Value; }
    bool SelectionHidden() const { return selectionHidden_; }
    bool InsideUpdate() const;

    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void KeyPress(WideChar& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void DblClick() override;
    void MouseEnter() override;
    void Resize() override;
    void Loaded() override;

private:
    void SetFlag(bool& Field, bool Value);
    bool InputAllowed();
    bool ShiftExtends();
    void StoreKeyState(TShiftState Shift);
    bool HandleEditMessage(TMessage& Message);
    bool HandleClipboardKey(Word Key, TShiftState Shift);
    void HandleMoveKey(Word Key, TShiftState Shift);
    void TypeCharacter(WideChar Key);
    // The input method's composition shows in the text rectangle from the caret on; its result goes in as
    // one step, in the edit's case.
    void PlaceComposition();
    void InsertCompositionResult();
    bool CountClick(Integer X, Integer Y);
    void SelectionTimerTick(TObject* Sender);
    void EndSelectionDrag();
    void ShowContextMenu(Integer X, Integer Y);
    // Without a PopupMenu the edit's own menu answers the right click (ShowContextMenu on the button
    // coming up), so nothing above it pops up.
    bool DoContextPopup(const TPoint& MousePos) override;
    void SyncControlText();
    // After the model changed the text: the class library's text, the painting and the caret follow.
    void TextEdited();

    TZvEditModel model_{this};
    std::unique_ptr<TZvCaret> caret_;
    std::unique_ptr<TZv3DCaption> font3D_;
    std::unique_ptr<TZvTimer> selectionTimer_;
    std::unique_ptr<TPopupMenu> contextMenu_;
    TEditCharCase charCase_ = ecNormal;
    TZvEditOptions options_{eoAllowCopy, eoAllowCut, eoAllowPaste};
    TColor highlightBack_ = clHighlight;
    TColor highlightText_ = clHighlightText;
    TRect textRect_{};
    Integer scrollOffset_ = 0;
    Integer lastMouseX_ = 0;
    bool readOnly_ = false;
    bool hideSelection_ = true;
    bool autoSelect_ = false;
    bool oemConvert_ = false;
    bool focusOnMouseAbove_ = false;
    bool draggingAllowed_ = true;
    bool useGlobalTimer_ = false;
    bool selectionHidden_ = false;
    bool mouseSelecting_ = false;
    bool leftDownForFocus_ = false;
    WideChar pendingHighSurrogate_ = 0;
    // Clicks counted for the triple click.
    Integer clickCount_ = 0;
    UInt64 lastClickTime_ = 0;
    TPoint firstClick_{0, 0};
};
