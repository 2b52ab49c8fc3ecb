/*
 * Edits one line of text over a grid cell, with the text, selection and caret position held in
 * model_. Keys reach the control first, then either the grid or the model; a change in the model
 * comes back through ModelChanged, which tells the grid and repaints. Painting and mouse hits
 * share EditRect, AlignedIndent and EditLineX, so the caret lands where the text is drawn.
 */
#include "platform/ui/stdctrls/InplaceEdit.h"

#include "platform/rtl/Strings.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/Edit.h"
#include "platform/ui/stdctrls/Grid.h"

namespace {

constexpr Integer TextMargin = 2;  // as the grid draws a cell's text

// Keys that belong to the grid rather than to the text.
bool IsGridKey(Word Key, TShiftState Shift, bool Tabs)
{
    switch (Key) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_RETURN:
        case VK_ESCAPE:
            return true;
        case VK_HOME:
        case VK_END:
            // Home and End alone move within the text; with Ctrl they move in the grid.
            return Shift.Contains(ssCtrl);
        case VK_TAB:
            return Tabs;
        default:
            return false;
    }
}

}  // namespace

TInplaceEdit::TInplaceEdit(TCustomGrid* Grid) : TCustomControl(Grid), grid_(Grid)
{
    // Hidden before it gets its parent, so that it does not appear on the grid before it is placed
    // on a cell.
    SetVisible(false);
    SetParent(Grid);
    SetCursor(crIBeam);
    model_.OnChange = TNotifyEvent(this, &TInplaceEdit::ModelChanged);
    model_.SetClipboard(&BackendTextClipboard());
}

void TInplaceEdit::SetEditText(const AnsiString& Value)
{
    // While this is set, ModelChanged does not report to the grid, which is where the text comes
    // from.
    settingText_ = true;
    model_.SetText(Value);
    model_.SelectAll();
    settingText_ = false;
    Invalidate();
}

void TInplaceEdit::UpdateContents()
{
    SetEditText(grid_->GetEditText(grid_->Col(), grid_->Row()));
}

void TInplaceEdit::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value) return;
    alignment_ = Value;
    Invalidate();
}

Integer TInplaceEdit::AlignedIndent()
{
    if (alignment_ == taLeftJustify) return TextMargin;
    // Measures with the canvas font, so callers assign the control's font first. With 100 pixels
    // of room and text 40 wide, room is 60: right alignment starts at 58 and ends 2 pixels before
    // the edge, centring starts at 30. Text wider than the rectangle gives a negative indent.
    const Integer room = EditRect().Width() - Canvas()->TextWidth(model_.DisplayText());
    return alignment_ == taRightJustify ? room - TextMargin : room / 2;
}

TRect TInplaceEdit::EditRect()
{
    return ClientRect();
}

void TInplaceEdit::ModelChanged(TObject*)
{
    if (!settingText_) grid_->EditorTextChanged();
    Invalidate();
}

void TInplaceEdit::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        // Asks for the keys a dialog would otherwise use for navigation; Tab is claimed only when
        // the grid uses it to move between cells.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS |
                         (grid_->Options().Contains(goTabs) ? DLGC_WANTTAB : 0);
        return;
    }
    TCustomControl::WndProc(Message);
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    if (Key == 0) return;
    if (IsGridKey(Key, Shift, grid_->Options().Contains(goTabs))) {
        grid_->KeyDown(Key, Shift);
        return;
    }
    if (model_.KeyDown(Key, Shift.Contains(ssShift), Shift.Contains(ssCtrl))) {
        Key = 0;
        Invalidate();
    }
}

void TInplaceEdit::KeyPress(WideChar& Key)
{
    TCustomControl::KeyPress(Key);
    // The characters of Enter, Escape and Tab follow key presses already dealt with in KeyDown and
    // must not enter the text.
    if (Key == 0 || Key == '\r' || Key == 27 || Key == '\t') return;
    if (model_.KeyPress(Key)) Key = 0;
    Invalidate();
}

void TInplaceEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (CanFocus() && !Focused()) SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const Integer pos = CaretAt(X);
    // Shift keeps the anchor and extends the selection to the click; otherwise both ends meet at
    // pos.
    model_.SetSelection(Shift.Contains(ssShift) ? model_.Anchor() : pos, pos);
    Invalidate();
}

Integer TInplaceEdit::CaretAt(Integer X)
{
    Canvas()->Font()->Assign(Font());
    const Integer indent = AlignedIndent();
    const auto x = [&](Integer pos) { return EditLineX(*Canvas(), model_, EditRect(), indent, pos); };
    // Steps on while the middle of the next character is at or left of X. With positions at 2, 10
    // and 18, X = 5 gives 0 and X = 6 gives 1.
    Integer pos = 0;
    while (pos < model_.TextLength() && (x(pos) + x(pos + 1)) / 2 <= X) ++pos;
    return pos;
}

void TInplaceEdit::Paint()
{
    // PaintEditLine can leave the highlight colours on the canvas, so font and brush are set again
    // for every paint.
    Canvas()->Font()->Assign(Font());
    Canvas()->Brush()->SetColor(Color());
    PaintEditLine(*Canvas(), model_, EditRect(), AlignedIndent(), Focused());
}

Integer EditLineX(TCanvas& Canvas, const TTextEditModel& Model, const TRect& Rect, Integer Indent, Integer Pos)
{
    TSize size{};
    // Pos counts UTF-16 units, so the text is converted before its first Pos units are measured.
    Canvas.GetTextExtentPoint32(UTF8Decode(Model.DisplayText()), Pos, size);
    return Rect.Left + Indent + size.cx;
}

void PaintEditLine(TCanvas& Canvas, const TTextEditModel& Model, const TRect& Rect, Integer Indent, bool Focused)
{
    // The height of a fixed sample keeps the line from shifting with the letters typed.
    const Integer top = Rect.Top + (Rect.Height() - Canvas.TextHeight("Wg")) / 2;
    Canvas.FillRect(Rect);
    Canvas.Brush()->SetStyle(bsClear);
    const AnsiString text = Model.DisplayText();
    Canvas.TextRect(Rect, Rect.Left + Indent, top, text);
    Canvas.Brush()->SetStyle(bsSolid);
    if (!Focused) return;
    const Integer from = EditLineX(Canvas, Model, Rect, Indent, Model.SelStart());
    if (Model.SelLength() == 0) {
        Canvas.Brush()->SetColor(clWindowText);
        Canvas.FillRect(::Rect(from, top, from + 1, std::min(top + Canvas.TextHeight("Wg"), Rect.Bottom)));
        return;
    }
    const Integer to = EditLineX(Canvas, Model, Rect, Indent, Model.SelStart() + Model.SelLength());
    // The selected part is drawn a second time over its highlight, clipped to the right edge of
    // the line.
    const TRect sel = ::Rect(from, Rect.Top, std::min(to, Rect.Right), Rect.Bottom);
    Canvas.Brush()->SetColor(clHighlight);
    Canvas.FillRect(sel);
    Canvas.Font()->SetColor(clHighlightText);
    Canvas.Brush()->SetStyle(bsClear);
    const WideString part = UTF8Decode(text).substr(Model.SelStart(), Model.SelLength());
    Canvas.TextRect(sel, from, top, UTF8Encode(part));
    Canvas.Brush()->SetStyle(bsSolid);
}
