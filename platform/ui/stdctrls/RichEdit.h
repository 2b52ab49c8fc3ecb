#pragma once
// The rich edit on the rich-text model: lines made of runs, each drawn in its own colour, size, font name and
// style; a selection and a blinking caret; the selection's attributes through SelAttributes. With WordWrap (the
// default) long lines wrap to the width of the text area, and a line of the display, the scroll range, the caret
// keys and the EM_ messages count is a row of the model. Only the rows in view are measured and drawn, and only
// appended lines are wrapped, so appending to a long text costs no more than to a short one. Without WordWrap
// a horizontal bar (ScrollBars ssHorizontal or ssBoth) scrolls sideways over the widest line, which measures
// every line once after each change.

#include "platform/ui/models/RichTextModel.h"
#include "platform/ui/stdctrls/BackendClipboard.h"
#include "platform/ui/stdctrls/TextScrollBars.h"
#include "platform/ui/stdctrls/TextView.h"

#include <map>

// The attributes of a rich edit's selection (its SelAttributes): reading gives those of the selection, writing
// one of them sets it for the selected text, or for the text typed next when nothing is selected.
class TRichEditAttributes : public TPersistent {
public:
    explicit TRichEditAttributes(TRichTextModel& Model) : model_(Model) {}

    TColor Color() const { return model_.SelAttributes().Color; }
    void SetColor(TColor Value);
    Integer Size() const { return model_.SelAttributes().Size; }
    void SetSize(Integer Value);
    AnsiString Name() const { return model_.SelAttributes().Name; }
    void SetName(const AnsiString& Value);
    TFontStyles Style() const;
    void SetStyle(TFontStyles Value);
    // Takes all four from a font or from other attributes.
    void Assign(TPersistent* Source) override;

private:
    TRichTextModel& model_;
};

class TCustomRichEdit : public TCustomTextView {
public:
    explicit TCustomRichEdit(TComponent* AOwner);
    ~TCustomRichEdit() override;

    TStrings* Lines() { return model_.Lines(); }
    void SetLines(TStrings* Value) { model_.Lines()->Assign(Value); }
    const AnsiString& Text() const override;
    void SetText(const AnsiString& Value) override;
    void Clear() { model_.Clear(); }

    Integer SelStart() const { return model_.SelStart(); }
    void SetSelStart(Integer Value);
    Integer SelLength() const { return model_.SelLength(); }
    void SetSelLength(Integer Value);
    AnsiString SelText() const { return model_.SelText(); }
    // Replaces the selection in SelAttributes and scrolls the caret into view.
    void SetSelText(const AnsiString& Value);
    void SelectAll();
    void CopyToClipboard() const { model_.CopyToClipboard(BackendTextClipboard()); }
    TRichEditAttributes* SelAttributes() { return &selAttributes_; }
    // The attributes runs are drawn in and that text set through Text takes.
    const TRichTextModel& RichText() const { return model_; }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle Value);
    bool WordWrap() const { return model_.WordWrap(); }
    void SetWordWrap(bool Value) { Rewrap(Value); }

    // The first display line shown, and the number of display lines that fit from there.
    Integer TopLine() { return TopRow(); }
    void SetTopLine(Integer Value) { SetTopRow(Value); }
    Integer VisibleLineCount();
    // The display line that holds the character position.
    Integer LineOfChar(Integer Pos) const { return model_.RowAt(Pos); }

    TNotifyEvent OnChange;

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void BoundsChanged(bool Moved, bool Sized) override;
    void PaintWindow(HDC DC) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;

    Integer TextLength() const override { return model_.TextLength(); }
    Integer RowCount() const override { return model_.RowCount(); }
    Integer RowStart(Integer Row) const override { return model_.RowStart(Row); }
    Integer RowLength(Integer Row) const override { return model_.RowLength(Row); }
    Integer RowAt(Integer Pos) const override { return model_.RowAt(Pos); }
    Integer RowEnd(Integer Row) const override { return model_.RowEnd(Row); }
    Integer RowHeight(Integer Row) override;
    Integer RowPrefixWidth(Integer Row, Integer Count) override;
    Integer RowOrigin(Integer Row) override { return TextArea().Left - scrollX_; }
    TRect TextArea() const override;
    Integer MaxTopRow() override { return model_.RowCount() - 1; }
    void ScrollCaretSideways(Integer Row, Integer Pos) override;
    Integer Anchor() const override;
    Integer Caret() const override;
    void Select(Integer AAnchor, Integer ACaret) override;
    void KeyPressed(Word Key) override;
    void CharTyped(WideChar Ch) override;
    LRESULT DialogCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS; }

private:
    void ModelChanged(TObject* Sender);
    void FontChanged();
    bool HasBar(bool Vertical) const;
    TTextScrollBarPlaces BarPlaces() const { return {ClientRect(), HasBar(true), HasBar(false)}; }
    TTextScrollBar Bar(bool Vertical);
    void SetScrollX(Integer Value);
    void Rewrap(bool Wrap);
    bool EditMessage(TMessage& Message);
    bool Replace(const AnsiString& Value);
    void MoveCaret(Integer Pos, bool Extend);
    Integer AttributesHeight(Integer Attributes);
    TCanvas& UseAttributes(TCanvas& Canvas, const TTextAttributes& Attributes);
    Integer PieceWidth(TCanvas& Canvas, std::u16string_view Text, Integer Attributes);
    void PaintRow(TCanvas& Canvas, Integer Row, Integer Y, Integer Height);

    TRichTextModel model_;
    TRichEditAttributes selAttributes_{model_};
    mutable AnsiString text_;
    mutable bool textValid_ = false;
    bool readOnly_ = false;
    TScrollStyle scrollBars_ = ssNone;
    Integer anchor_ = 0;
    Integer scrollX_ = 0;
    Integer widest_ = -1;  // the widest line's width; -1 until measured after a change
    TTextScrollPress scrollPress_{this};
    std::map<Integer, Integer> heights_;  // by attributes index
};

class TRichEdit : public TCustomRichEdit {
public:
    explicit TRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner) {}
};
