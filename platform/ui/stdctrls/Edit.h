#pragma once
// The edit control on the edit model: a sunken frame, the text with its selection and a blinking caret drawn
// by the control; keys, mouse and the edit messages handed to the model; cut, copy and paste through the
// backend's clipboard. The text is laid out in rows inside the text rectangle (one row here; the memo has
// many), scrolled so the caret stays in view.

#include "platform/ui/models/TextEditModel.h"
#include "platform/ui/stdctrls/BackendClipboard.h"
#include "platform/ui/stdctrls/Captions.h"
#include "platform/ui/stdctrls/TextView.h"

#include <memory>

class TCustomEdit : public TCustomTextView {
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
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);

    // Where the text is drawn, in client coordinates: the client area less a margin unless EM_SETRECT set it.
    TRect TextRect() const;

    TNotifyEvent OnChange;

    void WndProc(TMessage& Message) override;

protected:
    TCustomEdit(TComponent* AOwner, std::unique_ptr<TTextEditModel> Model);
    TTextEditModel& Model() const { return *model_; }

    // After every change of the text.
    virtual void Change();
    void CreateParams(TCreateParams& Params) override;
    void PaintWindow(HDC DC) override;
    void DoEnter() override;
    void BoundsChanged(bool Moved, bool Sized) override;

    // The rows of the text (positions into the model's text): one here, many in the memo.
    Integer TextLength() const override { return model_->TextLength(); }
    Integer RowCount() const override { return 1; }
    Integer RowStart(Integer Row) const override { return 0; }
    Integer RowLength(Integer Row) const override { return model_->TextLength(); }
    Integer RowAt(Integer Pos) const override { return 0; }
    Integer RowEnd(Integer Row) const override { return RowStart(Row) + RowLength(Row); }
    Integer RowHeight(Integer Row) override { return LineHeight(); }
    Integer RowsHeight(Integer From, Integer To) override { return (To - From) * LineHeight(); }
    // The width of the first Count characters of the row as shown.
    Integer RowPrefixWidth(Integer Row, Integer Count) override;
    // Where the row's first character is drawn, by the alignment and the horizontal scroll.
    Integer RowOrigin(Integer Row) override;
    TRect TextArea() const override { return TextRect(); }
    Integer MaxTopRow() override { return RowCount() - VisibleRows(); }
    void ScrollCaretSideways(Integer Row, Integer Pos) override;
    Integer Anchor() const override { return model_->Anchor(); }
    Integer Caret() const override { return model_->Caret(); }
    void Select(Integer AAnchor, Integer ACaret) override { model_->SetSelection(AAnchor, ACaret); }
    bool SelectWordAt(Integer Pos) override;
    void KeyPressed(Word Key) override;
    void CharTyped(WideChar Ch) override;
    LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL; }

    // The text rectangle unless EM_SETRECT set one: the client area less a margin.
    virtual TRect DefaultTextRect() const;
    // A typed character the edit takes (a memo may refuse Enter and Tab).
    virtual bool WantsChar(WideChar Ch) const { return true; }
    // Tells the edit that the text area changed size (the memo re-wraps).
    virtual void TextAreaChanged() {}
    // Paints again what a change of the text from position From on shows (see TakeChangeStart); all of it here.
    virtual void InvalidateChange(Integer From) { Invalidate(); }

    Integer LineHeight();
    Integer ScrollX();
    void SetScrollX(Integer Value);
    Integer VisibleRows();
    // The measuring canvas in the control's font.
    TCanvas& TextCanvas();

private:
    void ModelChanged(TObject* Sender);
    bool EditMessage(TMessage& Message);
    void PaintRow(TCanvas& Canvas, Integer Row, Integer Y);
    WideString RowDisplay(Integer Row) const;

    std::unique_ptr<TTextEditModel> model_;
    mutable AnsiString text_;
    mutable bool textValid_ = false;
    bool autoSelect_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    TAlignment alignment_ = taLeftJustify;
    bool hasTextRect_ = false;
    TRect textRect_;
    Integer scrollX_ = 0;
    Integer lineHeight_ = 0;  // 0 until measured in the current font
};

class TEdit : public TCustomEdit {
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};
