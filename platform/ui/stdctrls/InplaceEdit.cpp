#include "platform/ui/stdctrls/InplaceEdit.h"

#include "platform/rtl/Strings.h"
#include "platform/ui/VirtualKeys.h"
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
    SetVisible(false);
    SetParent(Grid);
    SetCursor(crIBeam);
    model_.OnChange = TNotifyEvent(this, &TInplaceEdit::ModelChanged);
}

void TInplaceEdit::SetEditText(const AnsiString& Value)
{
    settingText_ = true;
    model_.SetText(Value);
    model_.SelectAll();
    settingText_ = false;
    Invalidate();
}

void TInplaceEdit::ModelChanged(TObject*)
{
    if (!settingText_) grid_->EditorTextChanged();
    Invalidate();
}

void TInplaceEdit::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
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
    model_.SetSelection(Shift.Contains(ssShift) ? model_.Anchor() : pos, pos);
    Invalidate();
}

Integer TInplaceEdit::TextX(Integer Pos)
{
    TSize size{};
    Canvas()->Font()->Assign(Font());
    Canvas()->GetTextExtentPoint32(model_.WideText(), Pos, size);
    return TextMargin + size.cx;
}

Integer TInplaceEdit::CaretAt(Integer X)
{
    Integer pos = 0;
    while (pos < model_.TextLength() && (TextX(pos) + TextX(pos + 1)) / 2 <= X) ++pos;
    return pos;
}

void TInplaceEdit::Paint()
{
    TCanvas* canvas = Canvas();
    const TRect client = ClientRect();
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(client);
    canvas->Brush()->SetStyle(bsClear);
    const AnsiString text = model_.DisplayText();
    canvas->TextRect(client, TextMargin, TextMargin, text);
    const bool focused = Focused();
    if (focused && model_.SelLength() > 0) {
        const Integer from = TextX(model_.SelStart());
        const Integer to = TextX(model_.SelStart() + model_.SelLength());
        const TRect sel = Rect(from, client.Top, to, client.Bottom);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clHighlight);
        canvas->FillRect(sel);
        canvas->Brush()->SetStyle(bsClear);
        canvas->Font()->SetColor(clHighlightText);
        const WideString part = model_.WideText().substr(model_.SelStart(), model_.SelLength());
        canvas->TextRect(sel, from, TextMargin, UTF8Encode(part));
    } else if (focused) {
        const Integer x = TextX(model_.Caret());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(clWindowText);
        canvas->FillRect(Rect(x, TextMargin, x + 1, client.Bottom - TextMargin));
    }
    canvas->Brush()->SetStyle(bsSolid);
}
