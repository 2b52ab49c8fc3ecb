#pragma once
// The edit control on the edit model: a sunken frame, the text with its selection and a blinking caret drawn
// by the control; keys, mouse and the edit messages handed to the model; cut, copy and paste through the
// backend's clipboard. The text is laid out in rows inside the text rectangle (one row here; the memo has
// many), scrolled so the caret stays in view.

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Controls.h"
#include "platform/ui/models/TextEditModel.h"
#include "platform/ui/stdctrls/BackendClipboard.h"
#include "platform/ui/stdctrls/BlinkingCaret.h"
#include "platform/ui/stdctrls/Captions.h"
#include "platform/ui/stdctrls/EditMessages.h"

#include <memory>

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);
    ~TCustomEdit() override;

    const AnsiString& Text() const override;
    void SetText(const AnsiString& Value) override;
    void Clear() { SetText(AnsiString()); }

    Integer SelStart() const { return model_->SelStart(); }
    void SetSelStart(Integer Value) { model_->SetSelStart(Value); }
    Integer SelLength() const { return model_->SelLength(); }
    void SetSelLength(Integer Value) { model_->SetSelLength(Value); }
    AnsiString SelText() const { return model_->SelText(); }
    void SetSelText(const AnsiString& Value) { model_->SetSelText(Value); }
    void SelectAll() { model_->SelectAll(); }
    void ClearSelection() { model_->ClearSelection(); }
    void CopyToClipboard() { model_->CopyToClipboard(); }
    void CutToClipboard() { model_->CutToClipboard(); }
    void PasteFromClipboard() { model_->PasteFromClipboard(); }
    bool CanUndo() const { return model_->CanUndo(); }
    void Undo() { model_->Undo(); }
    void ClearUndo() { model_->ClearUndo(); }

    Integer MaxLength() const { return model_->MaxLength(); }
    void SetMaxLength(Integer Value) { model_->SetMaxLength(Value); }
    bool ReadOnly() const { return model_->ReadOnly(); }
    void SetReadOnly(bool Value);
    WideChar PasswordChar() const { return model_->PasswordChar(); }
    void SetPasswordChar(WideChar Value);
    TEditCharCase CharCase() const { return model_->CharCase(); }
    void SetCharCase(TEditCharCase Value) { model_->SetCharCase(Value); }
    bool Modified() const { return model_->Modified(); }
    void SetModified(bool Value) { model_->SetModified(Value); }
    // Selects the whole text when the focus comes by the keyboard.
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool Value) { autoSelect_ = Value; }
    // Shows the selection only while focused.
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool Value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);

    // Where the text is drawn, in client coordinates: the client area less a margin unless EM_SETRECT set it.
    TRect TextRect() const;
    // The character position nearest to a client point.
    Integer CharAtPos(const TPoint& Pos);
    // The client point where the character at Pos starts (its row's top).
    TPoint PosOfChar(Integer Pos);
    // Whether the blinking caret is drawn at the moment.
    bool CaretShown() const { return caret_.Shown(); }

    TNotifyEvent OnChange;

    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

protected:
    TCustomEdit(TComponent* AOwner, std::unique_ptr<TTextEditModel> Model);
    TTextEditModel& Model() const { return *model_; }

    // After every change of the text.
    virtual void Change();
    void CreateParams(TCreateParams& Params) override;
    void PaintWindow(HDC DC) override;
    void DoEnter() override;
    void DoExit() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void BoundsChanged(bool Moved, bool Sized) override;

    // The rows of the text (positions into the model's text).
    virtual Integer RowCount() const { return 1; }
    virtual Integer RowStart(Integer Row) const { return 0; }
    virtual Integer RowLength(Integer Row) const { return model_->TextLength(); }
    virtual Integer RowAt(Integer Pos) const { return 0; }
    // Where End puts the caret on the row; a click past the row's text puts it there too.
    virtual Integer RowEnd(Integer Row) const { return RowStart(Row) + RowLength(Row); }
    // The text rectangle unless EM_SETRECT set one: the client area less a margin.
    virtual TRect DefaultTextRect() const;
    // A typed character the edit takes (a memo may refuse Enter and Tab).
    virtual bool WantsChar(WideChar Ch) const { return true; }
    virtual LRESULT DialogCode() const { return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL; }
    // Tells the edit that the text area changed size (the memo re-wraps).
    virtual void TextAreaChanged() {}

    Integer LineHeight();
    Integer TopRow() const { return topRow_; }
    void SetTopRow(Integer Value);
    Integer ScrollX() const { return scrollX_; }
    void SetScrollX(Integer Value);
    Integer VisibleRows();
    // Scrolls so the caret is in view.
    void ScrollCaret();
    // The canvas text is measured on outside painting.
    TCanvas& MeasureCanvas();
    // The width of the first Count characters of the row as shown.
    Integer RowPrefixWidth(TCanvas& Canvas, Integer Row, Integer Count);
    // Where the row's first character is drawn, by the alignment and the horizontal scroll.
    Integer RowOrigin(TCanvas& Canvas, Integer Row);

private:
    void ModelChanged(TObject* Sender);
    void KeyPressed(TMessage& Message);
    void CharTyped(TMessage& Message);
    bool EditMessage(TMessage& Message);
    void PaintRow(TCanvas& Canvas, Integer Row, Integer Y, bool ShowSelection);
    WideString RowDisplay(Integer Row) const;

    std::unique_ptr<TTextEditModel> model_;
    mutable AnsiString text_;
    mutable bool textValid_ = false;
    bool autoSelect_ = true;
    bool hideSelection_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    TAlignment alignment_ = taLeftJustify;
    bool hasTextRect_ = false;
    TRect textRect_;
    Integer topRow_ = 0;
    Integer scrollX_ = 0;
    TBlinkingCaret caret_{*this};
    bool selecting_ = false;
    TBitmap measure_;
    Integer lineHeight_ = 0;  // 0 until measured in the current font
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};
