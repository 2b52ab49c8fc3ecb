#include "platform/ui/stdctrls/Edit.h"

#include "platform/graphics/Frames.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/TextHitTest.h"

#include <algorithm>

namespace {

constexpr Integer textMargin = 1;

bool IsDown(Word Key)
{
    return GetKeyState(Key) < 0;
}

const TPublished<TCustomEdit> published =
    TPublished<TCustomEdit>()
        .Property("Text", &TCustomEdit::Text, &TCustomEdit::SetText)
        .Property("Alignment", &TCustomEdit::Alignment, &TCustomEdit::SetAlignment)
        .Default(taLeftJustify)
        .Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect)
        .Default(true)
        .Property("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle)
        .Default(bsSingle)
        .Property("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase)
        .Default(ecNormal)
        .Property("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection)
        .Default(true)
        .Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength)
        .Default(0)
        .Property("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar)
        .Default(0)
        .Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly)
        .Default(false)
        .Property("OnChange", &TCustomEdit::OnChange);

const TPublished<TEdit> publishedEdit;

}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomEdit(AOwner, std::make_unique<TTextEditModel>()) {}

TCustomEdit::TCustomEdit(TComponent* AOwner, std::unique_ptr<TTextEditModel> Model)
    : TWinControl(AOwner), model_(std::move(Model))
{
    model_->SetClipboard(&BackendTextClipboard());
    model_->OnChange = TNotifyEvent(this, &TCustomEdit::ModelChanged);
    SetBounds(Left(), Top(), 121, 21);
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    SetCursor(crIBeam);
    TControlStyle style = ControlStyle();
    style << csDoubleClicks;
    style >> csSetCaption;
    SetControlStyle(style);
    measure_.SetWidth(1);
    measure_.SetHeight(1);
}

TCustomEdit::~TCustomEdit()
{
    model_->OnChange = nullptr;
}

const AnsiString& TCustomEdit::Text() const
{
    if (!textValid_) {
        text_ = model_->Text();
        textValid_ = true;
    }
    return text_;
}

void TCustomEdit::SetText(const AnsiString& Value)
{
    if (Value == Text()) return;
    model_->SetText(Value);
}

void TCustomEdit::SetReadOnly(bool Value)
{
    model_->SetReadOnly(Value);
    Invalidate();
}

void TCustomEdit::SetPasswordChar(WideChar Value)
{
    model_->SetPasswordChar(Value);
    Invalidate();
}

void TCustomEdit::SetHideSelection(bool Value)
{
    hideSelection_ = Value;
    Invalidate();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value)
{
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TCustomEdit::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    if (borderStyle_ == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomEdit::ModelChanged(TObject*)
{
    textValid_ = false;
    Perform(CM_TEXTCHANGED);
    ScrollCaret();
    Invalidate();
    Change();
}

void TCustomEdit::Change()
{
    if (OnChange) OnChange(this);
}

TRect TCustomEdit::TextRect() const
{
    return hasTextRect_ ? textRect_ : DefaultTextRect();
}

TRect TCustomEdit::DefaultTextRect() const
{
    TRect r = ClientRect();
    InflateRect(r, -textMargin, -textMargin);
    return r;
}

TCanvas& TCustomEdit::MeasureCanvas()
{
    TCanvas& canvas = *measure_.Canvas();
    canvas.Font()->Assign(Font());
    return canvas;
}

Integer TCustomEdit::LineHeight()
{
    if (lineHeight_ == 0) lineHeight_ = std::max(1, MeasureCanvas().TextHeight("Qp"));
    return lineHeight_;
}

Integer TCustomEdit::VisibleRows()
{
    return std::max(1, TextRect().Height() / LineHeight());
}

void TCustomEdit::SetTopRow(Integer Value)
{
    const Integer top = std::clamp(Value, 0, std::max(0, RowCount() - VisibleRows()));
    if (top == topRow_) return;
    topRow_ = top;
    Invalidate();
}

WideString TCustomEdit::RowDisplay(Integer Row) const
{
    const Integer length = RowLength(Row);
    if (model_->PasswordChar() != 0) return WideString(length, model_->PasswordChar());
    return model_->WideText().substr(RowStart(Row), length);
}

Integer TCustomEdit::RowPrefixWidth(TCanvas& Canvas, Integer Row, Integer Count)
{
    if (Count <= 0) return 0;
    const WideString row = RowDisplay(Row);
    TSize size{};
    Canvas.GetTextExtentPoint32(row, std::min<Integer>(Count, row.size()), size);
    return size.cx;
}

void TCustomEdit::ScrollCaret()
{
    const Integer caret = model_->Caret();
    const Integer row = RowAt(caret);
    if (row < topRow_)
        SetTopRow(row);
    else if (row >= topRow_ + VisibleRows())
        SetTopRow(row - VisibleRows() + 1);
    const Integer x = RowPrefixWidth(MeasureCanvas(), row, caret - RowStart(row));
    const Integer width = TextRect().Width();
    if (x < scrollX_)
        SetScrollX(x - width / 4);
    else if (x >= scrollX_ + width)
        SetScrollX(x - width + width / 4);
}

void TCustomEdit::SetScrollX(Integer Value)
{
    const Integer scroll = std::max(0, Value);
    if (scroll == scrollX_) return;
    scrollX_ = scroll;
    Invalidate();
}

Integer TCustomEdit::CharAtPos(const TPoint& Pos)
{
    const TRect area = TextRect();
    const Integer row = std::clamp(topRow_ + (Pos.Y - area.Top) / LineHeight(), 0, RowCount() - 1);
    TCanvas& canvas = MeasureCanvas();
    const Integer x = Pos.X - RowOrigin(canvas, row);
    const Integer start = RowStart(row);
    return start +
           NearestBoundary(RowEnd(row) - start, x, [&](Integer Count) { return RowPrefixWidth(canvas, row, Count); });
}

Integer TCustomEdit::RowOrigin(TCanvas& Canvas, Integer Row)
{
    const TRect area = TextRect();
    const Integer spare = area.Width() - RowPrefixWidth(Canvas, Row, RowLength(Row));
    if (alignment_ == taLeftJustify || spare <= 0) return area.Left - scrollX_;
    return area.Left + (alignment_ == taRightJustify ? spare - 1 : spare / 2);
}

void TCustomEdit::SetAlignment(TAlignment Value)
{
    alignment_ = Value;
    Invalidate();
}

TPoint TCustomEdit::PosOfChar(Integer Pos)
{
    const TRect area = TextRect();
    const Integer row = RowAt(Pos);
    TCanvas& canvas = MeasureCanvas();
    return {RowOrigin(canvas, row) + RowPrefixWidth(canvas, row, Pos - RowStart(row)),
            area.Top + (row - topRow_) * LineHeight()};
}

void TCustomEdit::PaintWindow(HDC DC)
{
    TCanvas& canvas = *DC;
    canvas.Font()->Assign(Font());
    TBrush back;
    back.SetColor(Color());
    canvas.FillRect(ClientRect(), back);
    const TRect area = TextRect();
    canvas.SaveDC();
    canvas.IntersectClipRect(area.Left, area.Top, area.Right, area.Bottom);
    canvas.SetBkMode(TRANSPARENT);
    const bool showSelection = model_->SelLength() > 0 && (Focused() || !hideSelection_);
    const Integer lineHeight = LineHeight();
    for (Integer row = topRow_, y = area.Top; row < RowCount() && y < area.Bottom; ++row, y += lineHeight)
        PaintRow(canvas, row, y, showSelection);
    if (CaretShown()) caret_.Paint(canvas, PosOfChar(model_->Caret()), lineHeight);
    canvas.RestoreDC(-1);
}

void TCustomEdit::PaintRow(TCanvas& Canvas, Integer Row, Integer Y, bool ShowSelection)
{
    const WideString text = RowDisplay(Row);
    const Integer x = RowOrigin(Canvas, Row);
    Canvas.SetTextColor(EnabledInTree() ? Font()->Color() : clGrayText);
    Canvas.ExtTextOut(x, Y, 0, nullptr, text);
    if (!ShowSelection) return;
    const Integer start = RowStart(Row);
    const Integer from = std::clamp(model_->SelStart() - start, 0, RowLength(Row));
    const Integer to = std::clamp(model_->SelStart() + model_->SelLength() - start, 0, RowLength(Row));
    if (from >= to) return;
    const Integer left = x + RowPrefixWidth(Canvas, Row, from);
    const Integer right = x + RowPrefixWidth(Canvas, Row, to);
    TBrush highlight;
    highlight.SetColor(clHighlight);
    Canvas.FillRect(Rect(left, Y, right, Y + LineHeight()), highlight);
    Canvas.SetTextColor(clHighlightText);
    Canvas.ExtTextOut(left, Y, 0, nullptr, std::u16string_view(text).substr(from, to - from));
}

void TCustomEdit::DoEnter()
{
    if (autoSelect_ && !IsDown(VK_LBUTTON)) model_->SelectAll();
    caret_.Restart();
    TWinControl::DoEnter();
}

void TCustomEdit::DoExit()
{
    caret_.Stop();
    TWinControl::DoExit();
}

void TCustomEdit::BoundsChanged(bool Moved, bool Sized)
{
    TWinControl::BoundsChanged(Moved, Sized);
    if (!Sized) return;
    TextAreaChanged();
    ScrollCaret();
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft) {
        if (!Focused() && CanFocus()) SetFocus();
        const Integer pos = CharAtPos({X, Y});
        if (Shift.Contains(ssDouble)) {
            model_->SetSelection(pos, pos);
            model_->MoveCaret(cmWordLeft, false);
            model_->MoveCaret(cmWordRight, true);
        } else {
            model_->SetSelection(Shift.Contains(ssShift) ? model_->Anchor() : pos, pos);
            selecting_ = true;
        }
        ScrollCaret();
        caret_.Restart();
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomEdit::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (selecting_) {
        model_->SetSelection(model_->Anchor(), CharAtPos({X, Y}));
        ScrollCaret();
        Invalidate();
    }
    TWinControl::MouseMove(Shift, X, Y);
}

void TCustomEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft) selecting_ = false;
    TWinControl::MouseUp(Button, Shift, X, Y);
}

void TCustomEdit::KeyPressed(TMessage& Message)
{
    const Word key = static_cast<Word>(Message.WParam);
    if (model_->KeyDown(key, IsDown(VK_SHIFT), IsDown(VK_CONTROL))) {
        ScrollCaret();
        caret_.Restart();
    }
}

void TCustomEdit::CharTyped(TMessage& Message)
{
    const auto ch = static_cast<WideChar>(Message.WParam);
    if (!WantsChar(ch)) return;
    model_->KeyPress(ch);
    ScrollCaret();
    caret_.Restart();
}

void TCustomEdit::WndProc(TMessage& Message)
{
    if (caret_.HandleTimer(Message)) return;
    if (Message.Msg == CM_FONTCHANGED) lineHeight_ = 0;
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result = DialogCode();
        return;
    }
    if (EditMessage(Message)) return;
    TWinControl::WndProc(Message);
}

void TCustomEdit::DefaultHandler(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_KEYDOWN:
            return KeyPressed(Message);
        case WM_CHAR:
            return CharTyped(Message);
        default:
            TWinControl::DefaultHandler(Message);
    }
}

// The edit messages; positions are 0-based, as the model has them.
bool TCustomEdit::EditMessage(TMessage& Message)
{
    TTextEditModel& m = *model_;
    LRESULT& result = Message.Result;
    switch (Message.Msg) {
        case WM_CUT:
            m.CutToClipboard();
            break;
        case WM_COPY:
            m.CopyToClipboard();
            break;
        case WM_PASTE:
            m.PasteFromClipboard();
            break;
        case WM_CLEAR:
            m.ClearSelection();
            break;
        case WM_UNDO:
        case EM_UNDO:
            result = m.CanUndo();
            m.Undo();
            break;
        case WM_GETTEXTLENGTH:
            result = m.TextLength();
            break;
        case EM_GETSEL: {
            const Integer end = m.SelStart() + m.SelLength();
            if (Message.WParam) *reinterpret_cast<Cardinal*>(Message.WParam) = m.SelStart();
            if (Message.LParam) *reinterpret_cast<Cardinal*>(Message.LParam) = end;
            result = (m.SelStart() & 0xFFFF) | ((end & 0xFFFF) << 16);
            break;
        }
        case EM_SETSEL: {
            const auto start = static_cast<Integer>(Message.WParam);
            const auto end = static_cast<Integer>(Message.LParam);
            if (start < 0)
                m.SetSelStart(m.Caret());
            else if (end < 0)
                m.SetSelection(start, m.TextLength());
            else
                m.SetSelection(std::min(start, m.TextLength()), std::min(end, m.TextLength()));
            ScrollCaret();
            Invalidate();
            break;
        }
        case EM_REPLACESEL:
            if (Message.LParam) {
                m.InsertText(reinterpret_cast<const char*>(Message.LParam));
                if (!Message.WParam) m.ClearUndo();
            }
            break;
        case EM_CANUNDO:
            result = m.CanUndo();
            break;
        case EM_EMPTYUNDOBUFFER:
            m.ClearUndo();
            break;
        case EM_GETMODIFY:
            result = m.Modified();
            break;
        case EM_SETMODIFY:
            m.SetModified(Message.WParam != 0);
            break;
        case EM_SETREADONLY:
            SetReadOnly(Message.WParam != 0);
            result = 1;
            break;
        case EM_LIMITTEXT:
            m.SetMaxLength(static_cast<Integer>(Message.WParam));
            break;
        case EM_GETLIMITTEXT:
            result = m.MaxLength() > 0 ? m.MaxLength() : 0x7FFFFFFE;
            break;
        case EM_SETPASSWORDCHAR:
            SetPasswordChar(static_cast<WideChar>(Message.WParam));
            break;
        case EM_GETPASSWORDCHAR:
            result = m.PasswordChar();
            break;
        case EM_GETRECT:
            if (Message.LParam) *reinterpret_cast<TRect*>(Message.LParam) = TextRect();
            break;
        case EM_SETRECT:
        case EM_SETRECTNP:
            hasTextRect_ = Message.LParam != 0;
            if (hasTextRect_) textRect_ = *reinterpret_cast<const TRect*>(Message.LParam);
            TextAreaChanged();
            ScrollCaret();
            Invalidate();
            break;
        case EM_SCROLLCARET:
            ScrollCaret();
            break;
        case EM_GETLINECOUNT:
            result = RowCount();
            break;
        case EM_GETFIRSTVISIBLELINE:
            result = topRow_;
            break;
        case EM_LINEFROMCHAR:
            result =
                RowAt(Message.WParam == WPARAM(-1) ? m.Caret() : std::min<Integer>(Message.WParam, m.TextLength()));
            break;
        case EM_LINEINDEX: {
            const Integer row = Message.WParam == WPARAM(-1) ? RowAt(m.Caret()) : static_cast<Integer>(Message.WParam);
            result = row >= 0 && row < RowCount() ? RowStart(row) : -1;
            break;
        }
        case EM_LINELENGTH:
            result = RowLength(RowAt(std::clamp<Integer>(static_cast<Integer>(Message.WParam), 0, m.TextLength())));
            break;
        case EM_POSFROMCHAR: {
            const TPoint at = PosOfChar(std::clamp<Integer>(static_cast<Integer>(Message.WParam), 0, m.TextLength()));
            result = (at.X & 0xFFFF) | ((at.Y & 0xFFFF) << 16);
            break;
        }
        case EM_CHARFROMPOS: {
            const Integer pos = CharAtPos(LParamToPoint(Message.LParam));
            result = (pos & 0xFFFF) | ((RowAt(pos) & 0xFFFF) << 16);
            break;
        }
        default:
            return false;
    }
    return true;
}
