#pragma once
// The rich edit on the rich-text model: lines made of runs, each drawn in its own colour, size, font name and
// style; a selection and a blinking caret; the selection's attributes through SelAttributes. With WordWrap (the
// default) long lines wrap to the width of the text area, and a line of the display, the scroll range, the caret
// keys and the EM_ messages count is a row of the model. Only the rows in view are measured and drawn, and only
// appended lines are wrapped, so appending to a long text costs no more than to a short one.

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Controls.h"
#include "platform/ui/models/RichTextModel.h"
#include "platform/ui/stdctrls/BackendClipboard.h"
#include "platform/ui/stdctrls/BlinkingCaret.h"
#include "platform/ui/stdctrls/EditMessages.h"
#include "platform/ui/stdctrls/TextScrollBars.h"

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

class TCustomRichEdit : public TWinControl {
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
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool Value);
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle Value);
    bool WordWrap() const { return model_.WordWrap(); }
    void SetWordWrap(bool Value) { Rewrap(Value); }

    // The first display line shown, and the number of display lines that fit from there.
    Integer TopLine() const { return topLine_; }
    void SetTopLine(Integer Value);
    Integer VisibleLineCount();
    // The display line that holds the character position.
    Integer LineOfChar(Integer Pos) const;
    // Scrolls so the caret's line is in view (EM_SCROLLCARET).
    void ScrollCaret();
    // The character position nearest to a client point, and the client point where a character starts.
    Integer CharAtPos(const TPoint& Pos);
    TPoint PosOfChar(Integer Pos);
    bool CaretShown() const { return caret_.Shown(); }

    TNotifyEvent OnChange;

    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void BoundsChanged(bool Moved, bool Sized) override;
    void PaintWindow(HDC DC) override;
    void DoEnter() override;
    void DoExit() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    bool DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) override;

private:
    void ModelChanged(TObject* Sender);
    void FontChanged();
    bool HasVerticalBar() const;
    TRect TextArea() const;
    void Rewrap(bool Wrap);
    TTextScrollBar VerticalBar();
    bool EditMessage(TMessage& Message);
    void KeyPressed(Word Key);
    void CharTyped(WideChar Ch);
    bool Replace(const AnsiString& Value);
    Integer Caret() const;
    void MoveCaret(Integer Pos, bool Extend);
    Integer RowHeight(Integer Row);
    Integer AttributesHeight(Integer Attributes);
    TCanvas& UseAttributes(TCanvas& Canvas, const TTextAttributes& Attributes);
    Integer PieceWidth(TCanvas& Canvas, std::u16string_view Text, Integer Attributes);
    Integer PrefixWidth(TCanvas& Canvas, Integer Row, Integer Count);
    Integer OffsetAtX(Integer Row, Integer X);
    void PaintRow(TCanvas& Canvas, Integer Row, Integer Y, Integer Height, bool ShowSelection);

    TRichTextModel model_;
    TRichEditAttributes selAttributes_{model_};
    TBlinkingCaret caret_{*this};
    mutable AnsiString text_;
    mutable bool textValid_ = false;
    bool readOnly_ = false;
    bool hideSelection_ = true;
    TScrollStyle scrollBars_ = ssNone;
    Integer topLine_ = 0;
    Integer anchor_ = 0;
    bool selecting_ = false;
    TTextScrollPress scrollPress_{this};
    std::map<Integer, Integer> heights_;  // by attributes index
    TBitmap measure_;
};

class TRichEdit : public TCustomRichEdit {
public:
    explicit TRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner) {}
};
