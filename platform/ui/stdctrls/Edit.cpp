/*
 * Draws a text edit and feeds it input, while the text, selection and clipboard commands are
 * handled by a TTextEditModel. Keys, characters and edit messages go to the model; its OnChange
 * comes back through ModelChanged, which drops the cached text, asks for a repaint and then fires
 * the control's own OnChange. Painting and measuring work on rows through virtual methods, so a
 * derived class can lay out many rows with the same code. Scrolling to the caret after a change is
 * left pending, and ScrollX and SetScrollX settle it before they use the scroll position.
 */
#include "platform/ui/stdctrls/Edit.h"

#include "platform/graphics/Frames.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

namespace {

constexpr Integer textMargin = 1;

bool IsDown(Word Key)
{
    // GetKeyState sets the high bit of its short result while the key is down, which makes it
    // negative.
    return GetKeyState(Key) < 0;
}

// Registers the properties during static initialisation. The defaults repeat the initial values of
// autoSelect_, borderStyle_ and alignment_ in the class, so change them together.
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

// Lets a derived class bring its own model. The model is in place before SetBounds, since a change
// of size leads to BoundsChanged, which scrolls to the caret and reads it from the model.
TCustomEdit::TCustomEdit(TComponent* AOwner, std::unique_ptr<TTextEditModel> Model)
    : TCustomTextView(AOwner), model_(std::move(Model))
{
    model_->SetClipboard(&BackendTextClipboard());
    model_->OnChange = TNotifyEvent(this, &TCustomEdit::ModelChanged);
    SetBounds(Left(), Top(), 121, 21);
    TControlStyle style = ControlStyle();
    style << csDoubleClicks;
    SetControlStyle(style);
}

TCustomEdit::~TCustomEdit()
{
    // Cuts the link first, so that nothing the model does while it is destroyed calls back into a
    // control that is going away.
    model_->OnChange = nullptr;
}

// Fetches the text from the model only on the first call after a change. The reference is to that
// cached string, which a later call may rewrite; copy it to keep an old text.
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
    // Setting the same text again leaves the model untouched, so no OnChange fires.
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

void TCustomEdit::SetBorderStyle(TBorderStyle Value)
{
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    // The frame is an extended style that CreateParams gives at creation, so an existing window
    // has to be made again; without one the field is enough.
    if (HandleAllocated()) RecreateWnd();
}

void TCustomEdit::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    if (borderStyle_ == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomEdit::ModelChanged(TObject*)
{
    // The cache is dropped first because whoever handles CM_TEXTCHANGED or OnChange may read Text.
    // Change comes last, when the repaint and the caret scroll are already asked for.
    textValid_ = false;
    Perform(CM_TEXTCHANGED);
    InvalidateChange(model_->TakeChangeStart());
    ScrollCaretLater();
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

TCanvas& TCustomEdit::TextCanvas()
{
    TCanvas& canvas = MeasureCanvas();
    canvas.Font()->Assign(Font());
    return canvas;
}

Integer TCustomEdit::LineHeight()
{
    // Measured once per font; WndProc sets it back to 0 on CM_FONTCHANGED. The minimum of 1 keeps
    // the division in VisibleRows valid.
    if (lineHeight_ == 0) lineHeight_ = std::max(1, TextCanvas().TextHeight("Qp"));
    return lineHeight_;
}

Integer TCustomEdit::VisibleRows()
{
    // Counts whole rows, but at least one: an area 15 high with lines of 16 still has a row in
    // view.
    return std::max(1, TextRect().Height() / LineHeight());
}

WideString TCustomEdit::RowDisplay(Integer Row) const
{
    const Integer length = RowLength(Row);
    // One password character per character of text, so positions in the row mean the same in the
    // shown string and the model.
    if (model_->PasswordChar() != 0) return WideString(length, model_->PasswordChar());
    return model_->TextRange(RowStart(Row), length);
}

Integer TCustomEdit::RowPrefixWidth(Integer Row, Integer Count)
{
    if (Count <= 0) return 0;
    const WideString row = RowDisplay(Row);
    TSize size{};
    // Count is cut to the row's length, so a position past the end measures the whole row.
    TextCanvas().GetTextExtentPoint32(row, std::min<Integer>(Count, row.size()), size);
    return size.cx;
}

Integer TCustomEdit::ScrollX()
{
    ScrollPendingCaret();
    return scrollX_;
}

void TCustomEdit::ScrollCaretSideways(Integer Row, Integer Pos)
{
    SetScrollX(SidewaysScrollTo(RowPrefixWidth(Row, Pos - RowStart(Row)), scrollX_, TextRect().Width()));
}

void TCustomEdit::SetScrollX(Integer Value)
{
    // A pending caret scroll is done first; left for later, it could replace the value set here.
    ScrollPendingCaret();
    const Integer scroll = std::max(0, Value);
    if (scroll == scrollX_) return;
    scrollX_ = scroll;
    Invalidate();
}

Integer TCustomEdit::RowOrigin(Integer Row)
{
    const TRect area = TextRect();
    const Integer spare = area.Width() - RowPrefixWidth(Row, RowLength(Row));
    // The horizontal scroll counts only for left-aligned text or a row that fills the area. For an
    // area from 1 with width 100 and a row 60 wide, spare is 40: centred text starts at 21,
    // right-aligned at 40, ending one pixel short of the edge, which leaves room for a caret after
    // the last character.
    if (alignment_ == taLeftJustify || spare <= 0) return area.Left - scrollX_;
    return area.Left + (alignment_ == taRightJustify ? spare - 1 : spare / 2);
}

void TCustomEdit::SetAlignment(TAlignment Value)
{
    alignment_ = Value;
    Invalidate();
}

void TCustomEdit::PaintWindow(HDC DC)
{
    TCanvas& canvas = *DC;
    canvas.Font()->Assign(Font());
    BeginPaintText(canvas);
    const TRect area = TextRect();
    const Integer lineHeight = LineHeight();
    // only the rows that meet the clip: a scroll or an appended line paints a strip
    TRect clip;
    canvas.GetClipBox(clip);
    RowsPainted(clip.Top <= area.Top && clip.Bottom >= area.Bottom);
    const Integer bottom = std::min(area.Bottom, clip.Bottom);
    // With the area at 1, lines of 16 and a clip from 33 to 49, the rows at 1 and 17 end at or
    // above the clip and are passed over, the row at 33 is painted, and the loop stops at 49.
    for (Integer row = TopRow(), y = area.Top; row < RowCount() && y < bottom; ++row, y += lineHeight) {
        if (y + lineHeight > clip.Top) PaintRow(canvas, row, y);
    }
    PlaceCaret();
    // Goes back to the state saved last, so a SaveDC added above needs its own restore before this
    // line.
    canvas.RestoreDC(-1);
}

void TCustomEdit::PaintRow(TCanvas& Canvas, Integer Row, Integer Y)
{
    const WideString text = RowDisplay(Row);
    const Integer x = RowOrigin(Row);
    Canvas.SetTextColor(EnabledInTree() ? Font()->Color() : clGrayText);
    Canvas.ExtTextOut(x, Y, 0, nullptr, text);
    // The whole row is already drawn in the normal colour; the selected part is filled and drawn
    // again over it. For "hello" with columns 1 to 3 selected, the fill starts after "h" and "el"
    // is drawn on it.
    const auto [from, to] = RowSelection(Row);
    if (from >= to) return;
    const Integer left = x + RowPrefixWidth(Row, from);
    const Integer right = x + RowPrefixWidth(Row, to);
    TBrush highlight;
    highlight.SetColor(clHighlight);
    Canvas.FillRect(Rect(left, Y, right, Y + LineHeight()), highlight);
    Canvas.SetTextColor(clHighlightText);
    Canvas.ExtTextOut(left, Y, 0, nullptr, std::u16string_view(text).substr(from, to - from));
}

void TCustomEdit::DoEnter()
{
    // With the left button down the focus came from a click, which places the caret itself, so the
    // text is not selected.
    if (autoSelect_ && !IsDown(VK_LBUTTON)) model_->SelectAll();
    TCustomTextView::DoEnter();
}

void TCustomEdit::BoundsChanged(bool Moved, bool Sized)
{
    TWinControl::BoundsChanged(Moved, Sized);
    if (!Sized) return;
    // Rows may be laid out anew here, so the caret is scrolled into view only afterwards. A move
    // alone changes neither.
    TextAreaChanged();
    ScrollCaret();
}

bool TCustomEdit::SelectWordAt(Integer Pos)
{
    // The first move drops the selection and puts the anchor where cmWordLeft lands; the second
    // extends from there to where cmWordRight stops.
    model_->SetSelection(Pos, Pos);
    model_->MoveCaret(cmWordLeft, false);
    model_->MoveCaret(cmWordRight, true);
    return true;
}

void TCustomEdit::KeyPressed(Word Key)
{
    if (model_->KeyDown(Key, IsDown(VK_SHIFT), IsDown(VK_CONTROL))) CaretMoved();
}

void TCustomEdit::CharTyped(WideChar Ch)
{
    // A refused character never reaches the model.
    if (!WantsChar(Ch)) return;
    model_->KeyPress(Ch);
    CaretMoved();
}

void TCustomEdit::WndProc(TMessage& Message)
{
    // The message still goes on to the base class after the cached height is dropped.
    if (Message.Msg == CM_FONTCHANGED) lineHeight_ = 0;
    if (EditMessage(Message)) return;
    TCustomTextView::WndProc(Message);
}

// The edit messages of the model; positions are 0-based, as the model has them.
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
            // Asked before the undo, since undoing may change the answer.
            result = m.CanUndo();
            m.Undo();
            break;
        case EM_REPLACESEL:
            if (Message.LParam) {
                m.InsertText(reinterpret_cast<const char*>(Message.LParam));
                // WParam says whether the replacement can be undone; if it is 0, the whole undo
                // buffer is emptied, not just this step.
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
            // A model limit of 0 means no limit and is reported as 0x7FFFFFFE, so EM_LIMITTEXT
            // with 0 does not read back as 0.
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
            // A null LParam gives up the set rectangle and returns to DefaultTextRect. Both
            // messages repaint here.
            hasTextRect_ = Message.LParam != 0;
            if (hasTextRect_) textRect_ = *reinterpret_cast<const TRect*>(Message.LParam);
            TextAreaChanged();
            ScrollCaret();
            Invalidate();
            break;
        default:
            return false;
    }
    return true;
}
