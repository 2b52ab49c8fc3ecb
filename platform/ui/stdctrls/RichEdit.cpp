/*
 * Shows and edits formatted text whose content, attributes and wrapped rows are kept in model_.
 * Keys, characters and mouse input become changes of the selection or calls to Replace; the model
 * reports edits to ModelChanged, which drops the cached text and widest row and repaints. The
 * model holds the selection as a start and a length, and anchor_ records which end stays put while
 * the other moves as the caret. Wrapping, painting and caret movement all set the font through
 * UseAttributes, so their widths agree.
 */
#include "platform/ui/stdctrls/RichEdit.h"

#include "platform/rtl/Strings.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>

namespace {

constexpr Integer textMargin = 1;
constexpr Integer wheelLines = 3;

TTextAttributes OnlyColor(TColor Value)
{
    TTextAttributes a;
    a.Color = Value;
    return a;
}

// The bit number is the style's own enum value. FontStyles reverses this, so both must list the
// same styles.
TRunStyle RunStyle(TFontStyles Styles)
{
    TRunStyle bits = 0;
    for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        if (Styles.Contains(s)) bits |= TRunStyle(1u << s);
    return bits;
}

TFontStyles FontStyles(TRunStyle Bits)
{
    TFontStyles styles;
    for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
        if (Bits & (1u << s)) styles << s;
    return styles;
}

TTextAttributes FontAttributes(const TFont& Font)
{
    return {Font.Color(), Font.Size(), Font.Name(), RunStyle(Font.Style())};
}

const TPublished<TCustomRichEdit> published =
    TPublished<TCustomRichEdit>()
        .Property("Lines", &TCustomRichEdit::Lines, &TCustomRichEdit::SetLines)
        .Property("HideSelection", &TCustomRichEdit::HideSelection, &TCustomRichEdit::SetHideSelection)
        .Default(true)
        .Property("ReadOnly", &TCustomRichEdit::ReadOnly, &TCustomRichEdit::SetReadOnly)
        .Default(false)
        .Property("ScrollBars", &TCustomRichEdit::ScrollBars, &TCustomRichEdit::SetScrollBars)
        .Default(ssNone)
        .Property("WordWrap", &TCustomRichEdit::WordWrap, &TCustomRichEdit::SetWordWrap)
        .Default(true)
        .Property("OnChange", &TCustomRichEdit::OnChange);

const TPublished<TRichEdit> publishedRichEdit;

}  // namespace

// ---- TRichEditAttributes ----------------------------------------------------------------------------

void TRichEditAttributes::SetColor(TColor Value)
{
    // The mask names the one field that counts; the other fields of the temporary are just its
    // initial values. The setters below work the same way.
    model_.SetSelAttributes(OnlyColor(Value), tamColor);
}

void TRichEditAttributes::SetSize(Integer Value)
{
    TTextAttributes a;
    a.Size = Value;
    model_.SetSelAttributes(a, tamSize);
}

void TRichEditAttributes::SetName(const AnsiString& Value)
{
    TTextAttributes a;
    a.Name = Value;
    model_.SetSelAttributes(a, tamName);
}

TFontStyles TRichEditAttributes::Style() const
{
    return FontStyles(model_.SelAttributes().Style);
}

void TRichEditAttributes::SetStyle(TFontStyles Value)
{
    TTextAttributes a;
    a.Style = RunStyle(Value);
    model_.SetSelAttributes(a, tamStyle);
}

void TRichEditAttributes::Assign(TPersistent* Source)
{
    // Without a mask, all attributes are taken over at once, from a font or from another control's
    // selection.
    if (auto* font = dynamic_cast<TFont*>(Source)) return model_.SetSelAttributes(FontAttributes(*font));
    if (auto* other = dynamic_cast<TRichEditAttributes*>(Source))
        return model_.SetSelAttributes(other->model_.SelAttributes());
    TPersistent::Assign(Source);
}

// ---- TCustomRichEdit --------------------------------------------------------------------------------

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner) : TCustomTextView(AOwner)
{
    // The change handler and the text measure are in place before the model is given a width or a
    // font.
    model_.OnChange = TNotifyEvent(this, &TCustomRichEdit::ModelChanged);
    model_.SetMeasure([this](std::u16string_view Text, Integer Attributes) {
        return PieceWidth(MeasureCanvas(), Text, Attributes);
    });
    SetBounds(Left(), Top(), 185, 89);
    FontChanged();
}

TCustomRichEdit::~TCustomRichEdit()
{
    // From here on the model can no longer call into a control that is being destroyed.
    model_.OnChange = nullptr;
}

const AnsiString& TCustomRichEdit::Text() const
{
    // Built on demand after ModelChanged has cleared the flag. The returned reference is to this
    // cache, so its content is replaced by a later call once the text has changed.
    if (!textValid_) {
        text_ = model_.Text();
        textValid_ = true;
    }
    return text_;
}

void TCustomRichEdit::SetText(const AnsiString& Value)
{
    model_.SetText(Value);
    SetTopRow(0);
    anchor_ = 0;
}

void TCustomRichEdit::SetSelStart(Integer Value)
{
    model_.SetSelStart(Value);
    // Read back from the model rather than taken from Value, because Caret and Anchor compare it
    // with the model's start. The caret is then at the end of the selection.
    anchor_ = model_.SelStart();
    Invalidate();
}

void TCustomRichEdit::SetSelLength(Integer Value)
{
    model_.SetSelLength(Value);
    anchor_ = model_.SelStart();
    Invalidate();
}

void TCustomRichEdit::SetSelText(const AnsiString& Value)
{
    model_.SetSelText(Value);
    anchor_ = model_.SelStart();
    ScrollCaret();
}

void TCustomRichEdit::SelectAll()
{
    model_.SelectAll();
    anchor_ = 0;
    Invalidate();
}

void TCustomRichEdit::SetScrollBars(TScrollStyle Value)
{
    scrollBars_ = Value;
    // A vertical bar narrows the text area, so the rows must be wrapped again.
    Rewrap(WordWrap());
}

void TCustomRichEdit::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomRichEdit::BoundsChanged(bool Moved, bool Sized)
{
    TWinControl::BoundsChanged(Moved, Sized);
    if (Sized) Rewrap(WordWrap());
}

// Wraps to the text area's width, or not, keeping the text at the top in view.
void TCustomRichEdit::Rewrap(bool Wrap)
{
    // The top row is remembered as a text position, since row numbers change with the wrapping. If
    // row 10 started at position 200, the view afterwards starts at whichever row now holds
    // position 200.
    const Integer top = model_.RowStart(TopRow());
    model_.SetWordWrap(Wrap);
    model_.SetWrapWidth(TextArea().Width());
    SetTopRow(model_.RowAt(top));
    widest_ = -1;
    // HasBar depends on the new wrap mode, so this must follow SetWordWrap. Wrapped text has no
    // horizontal bar and goes back to the left edge.
    if (!HasBar(false)) scrollX_ = 0;
    Invalidate();
}

void TCustomRichEdit::ModelChanged(TObject*)
{
    textValid_ = false;
    widest_ = -1;
    // The number of rows may have changed, so the old top row goes through SetTopRow again.
    SetTopRow(TopRow());
    Invalidate();
    if (OnChange) OnChange(this);
}

void TCustomRichEdit::FontChanged()
{
    model_.SetDefAttributes(FontAttributes(*Font()));
    widest_ = -1;
    Invalidate();
}

// The caret is the end of the selection away from the anchor.
Integer TCustomRichEdit::Caret() const
{
    // For a selection from 3 to 7, an anchor of 3 puts the caret at 7 and an anchor of 7 puts it
    // at 3.
    return model_.SelStart() == anchor_ ? model_.SelStart() + model_.SelLength() : model_.SelStart();
}

Integer TCustomRichEdit::Anchor() const
{
    return model_.SelStart() == anchor_ ? anchor_ : model_.SelStart() + model_.SelLength();
}

void TCustomRichEdit::Select(Integer AAnchor, Integer ACaret)
{
    // Both ends are limited to the text, so callers may pass -1 or a position past the end. Anchor
    // 7 and caret 3 become start 3 and length 4, while anchor_ keeps the direction.
    anchor_ = std::clamp(AAnchor, 0, model_.TextLength());
    const Integer caret = std::clamp(ACaret, 0, model_.TextLength());
    model_.SetSelStart(std::min(anchor_, caret));
    model_.SetSelLength(std::abs(caret - anchor_));
}

void TCustomRichEdit::MoveCaret(Integer Pos, bool Extend)
{
    Select(Extend ? Anchor() : Pos, Pos);
    CaretMoved();
}

// The horizontal bar only while lines are not wrapped.
bool TCustomRichEdit::HasBar(bool Vertical) const
{
    return (scrollBars_ == ssBoth || scrollBars_ == (Vertical ? ssVertical : ssHorizontal)) &&
           (Vertical || !model_.WordWrap());
}

TRect TCustomRichEdit::TextArea() const
{
    TRect r = ClientRect();
    InflateRect(r, -textMargin, -textMargin);
    // The width stops at zero when the bar is wider than the room left.
    if (HasBar(true)) r.Right = std::max(r.Left, r.Right - TextScrollBarSize);
    if (HasBar(false)) r.Bottom = std::max(r.Top, r.Bottom - TextScrollBarSize);
    return r;
}

TCanvas& TCustomRichEdit::UseAttributes(TCanvas& Canvas, const TTextAttributes& Attributes)
{
    TFont& font = *Canvas.Font();
    font.SetName(Attributes.Name);
    font.SetSize(Attributes.Size);
    font.SetStyle(FontStyles(Attributes.Style));
    font.SetColor(Attributes.Color);
    return Canvas;
}

Integer TCustomRichEdit::AttributesHeight(Integer Attributes)
{
    // Measured once for each attribute index and then reused, which relies on an index keeping its
    // meaning. A fixed sample text makes the height independent of the row's content.
    auto [at, added] = heights_.try_emplace(Attributes, 0);
    if (added) at->second = UseAttributes(MeasureCanvas(), model_.Attributes(Attributes)).TextHeight("Qp");
    return at->second;
}

Integer TCustomRichEdit::RowHeight(Integer Row)
{
    Integer height = 0;
    for (const TRunPiece& piece : model_.RowRuns(Row)) height = std::max(height, AttributesHeight(piece.Attributes));
    // A row without text has no runs and takes the height of the default attributes, at least 1,
    // so that loops adding up row heights move on.
    if (height > 0) return height;
    TCanvas& canvas = UseAttributes(MeasureCanvas(), model_.DefAttributes());
    return std::max(1, canvas.TextHeight("Qp"));
}

Integer TCustomRichEdit::PieceWidth(TCanvas& Canvas, std::u16string_view Text, Integer Attributes)
{
    TSize size{};
    UseAttributes(Canvas, model_.Attributes(Attributes))
        .GetTextExtentPoint32(Text, static_cast<Integer>(Text.size()), size);
    return size.cx;
}

// Adds whole runs and then part of one: for 7 characters in runs of 5 and 4, it measures all of
// the first and 2 characters of the second.
Integer TCustomRichEdit::RowPrefixWidth(Integer Row, Integer Count)
{
    TCanvas& canvas = MeasureCanvas();
    Integer width = 0;
    for (const TRunPiece& piece : model_.RowRuns(Row)) {
        if (Count <= 0) break;
        const auto n = std::min<Integer>(Count, static_cast<Integer>(piece.Text.size()));
        width += PieceWidth(canvas, piece.Text.substr(0, n), piece.Attributes);
        Count -= n;
    }
    return width;
}

Integer TCustomRichEdit::VisibleLineCount()
{
    const Integer height = TextArea().Height();
    Integer count = 0;
    for (Integer row = TopRow(), y = 0; row < model_.RowCount(); ++row, ++count) {
        y += RowHeight(row);
        // A row that fits only in part is not counted: with rows 20 high in an area of 50, the
        // result is 2. It is never less than 1, so paging moves on.
        if (y > height) break;
    }
    return std::max(1, count);
}

// The vertical bar counts in rows, the horizontal one in pixels. The widest row is worked out only
// when a change has set widest_ to -1.
TTextScrollBar TCustomRichEdit::Bar(bool Vertical)
{
    if (Vertical) return {BarPlaces().Bar(true), true, model_.RowCount(), VisibleLineCount(), TopRow()};
    if (widest_ < 0) widest_ = WidestRow();
    const Integer page = TextArea().Width();
    // Comes before scrollX_ is read below, so the bar shows any scrolling done here.
    ScrollPendingCaret();
    return {BarPlaces().Bar(false), false, std::max(widest_ + 1, page), page, scrollX_};
}

void TCustomRichEdit::SetScrollX(Integer Value)
{
    const Integer scroll = HasBar(false) ? std::max(0, Value) : 0;
    if (scroll == scrollX_) return;
    scrollX_ = scroll;
    Invalidate();
}

void TCustomRichEdit::ScrollCaretSideways(Integer Row, Integer Pos)
{
    SetScrollX(SidewaysScrollTo(RowPrefixWidth(Row, Pos - model_.RowStart(Row)), scrollX_, TextArea().Width()));
}

void TCustomRichEdit::PaintWindow(HDC DC)
{
    TCanvas& canvas = *DC;
    BeginPaintText(canvas);
    const TRect area = TextArea();
    // Goes on until the foot of the area is reached, so the last row may be cut off.
    for (Integer row = TopRow(), y = area.Top; row < model_.RowCount() && y < area.Bottom; ++row) {
        const Integer height = RowHeight(row);
        PaintRow(canvas, row, y, height);
        y += height;
    }
    PlaceCaret();
    canvas.RestoreDC(-1);
    PaintTextScrollBars(canvas, BarPlaces(), [this](bool Vertical) { return Bar(Vertical); });
}

// Each run at the row's foot, so runs of different sizes share a base line; selected parts in the
// highlight colours.
void TCustomRichEdit::PaintRow(TCanvas& Canvas, Integer Row, Integer Y, Integer Height)
{
    const auto [selFrom, selTo] = RowSelection(Row);
    Integer x = RowOrigin(Row);
    Integer offset = 0;
    for (const TRunPiece& run : model_.RowRuns(Row)) {
        UseAttributes(Canvas, model_.Attributes(run.Attributes));
        // In a row 20 high at Y 100, a run 14 high starts at 106.
        const Integer top = Y + Height - AttributesHeight(run.Attributes);
        const Integer length = static_cast<Integer>(run.Text.size());
        // The run in up to three pieces: before, inside and after the selection.
        const Integer cuts[] = {0, std::clamp(selFrom - offset, 0, length), std::clamp(selTo - offset, 0, length),
                                length};
        // A run of 5 characters at offset 10 with 12 to 20 selected has the cuts 0, 2, 5 and 5:
        // two plain characters, three highlighted ones and an empty piece that is skipped.
        for (int piece = 0; piece < 3; ++piece) {
            const std::u16string_view text = run.Text.substr(cuts[piece], cuts[piece + 1] - cuts[piece]);
            if (text.empty()) continue;
            TSize size{};
            Canvas.GetTextExtentPoint32(text, static_cast<Integer>(text.size()), size);
            const bool selected = piece == 1;
            if (selected) {
                TBrush highlight;
                highlight.SetColor(clHighlight);
                Canvas.FillRect(Rect(x, Y, x + size.cx, Y + Height), highlight);
            }
            Canvas.SetTextColor(selected ? clHighlightText : model_.Attributes(run.Attributes).Color);
            Canvas.ExtTextOut(x, top, 0, nullptr, text);
            x += size.cx;
        }
        offset += length;
    }
}

void TCustomRichEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft) {
        if (!Focused() && CanFocus()) SetFocus();
        // A press on a scroll bar ends here, so it does not reach the base class as a click in the
        // text. The height of the top row is passed along for the vertical scale.
        if (scrollPress_.PressBars(
                BarPlaces(), {X, Y}, [this](bool Vertical) { return Bar(Vertical); }, RowHeight(TopRow()),
                [this](bool Vertical, Integer Position) { Vertical ? SetTopLine(Position) : SetScrollX(Position); })) {
            return;
        }
    }
    TCustomTextView::MouseDown(Button, Shift, X, Y);
}

bool TCustomRichEdit::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    if (TWinControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // A turn of 120 moves three rows, upwards when positive. Multiplying before dividing lets a
    // turn of 40 still move one row.
    SetTopRow(TopRow() - wheelLines * WheelDelta / 120);
    return true;
}

bool TCustomRichEdit::Replace(const AnsiString& Value)
{
    // Typing, pasting, cutting and deleting all come through here, so this one test keeps
    // read-only text unchanged.
    if (readOnly_) return false;
    SetSelText(Value);
    CaretMoved();
    return true;
}

void TCustomRichEdit::KeyPressed(Word Key)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const Integer caret = Caret();
    const Integer row = model_.RowAt(caret);
    const Integer start = model_.RowStart(row);
    // Keeps the caret's horizontal place: the width before it in its own row is looked up in the
    // target row. The clamp needs at least one row in the model.
    const auto vertical = [&](Integer Rows) {
        const Integer target = std::clamp(row + Rows, 0, model_.RowCount() - 1);
        const Integer x = RowPrefixWidth(row, caret - start);
        MoveCaret(model_.RowStart(target) + OffsetAtX(target, x), shift);
    };
    switch (Key) {
        case VK_LEFT:
            // Without Shift, a selection collapses to its near end: with 3 to 7 selected, Left
            // goes to 3 and Right to 7. Otherwise the caret moves by one and Select limits it to
            // the text.
            return MoveCaret(model_.SelLength() > 0 && !shift ? model_.SelStart() : caret - 1, shift);
        case VK_RIGHT:
            return MoveCaret(model_.SelLength() > 0 && !shift ? model_.SelStart() + model_.SelLength() : caret + 1,
                             shift);
        case VK_UP:
            return vertical(-1);
        case VK_DOWN:
            return vertical(1);
        case VK_PRIOR:
            return vertical(-VisibleLineCount());
        case VK_NEXT:
            return vertical(VisibleLineCount());
        case VK_HOME:
            return MoveCaret(ctrl ? 0 : start, shift);
        case VK_END:
            return MoveCaret(ctrl ? model_.TextLength() : model_.RowEnd(row), shift);
        case VK_DELETE:
            // With nothing selected, the next character is selected first so that Replace removes
            // it. Read-only text is left out, as the character would otherwise stay selected.
            if (model_.SelLength() == 0 && caret < model_.TextLength() && !readOnly_) model_.SetSelLength(1);
            Replace("");
            return;
        default:
            return;
    }
}

void TCustomRichEdit::CharTyped(WideChar Ch)
{
    switch (Ch) {
        case 1:  // Ctrl+A
            return SelectAll();
        case 3:  // Ctrl+C
            return CopyToClipboard();
        case 24:  // Ctrl+X
            if (!readOnly_) CopyToClipboard();
            Replace("");
            return;
        case 22:  // Ctrl+V
            if (BackendTextClipboard().HasText()) Replace(BackendTextClipboard().Text());
            return;
        case 8:  // Backspace
            // The same approach as Delete, but with the character before the caret.
            if (model_.SelLength() == 0 && model_.SelStart() > 0 && !readOnly_) {
                model_.SetSelStart(model_.SelStart() - 1);
                model_.SetSelLength(1);
            }
            Replace("");
            return;
        case u'\r':
            Replace("\r");
            return;
        default:
            // Other control characters, such as Tab, are dropped here. The rest is passed on as
            // UTF-8.
            if (Ch >= 32) Replace(UTF8Encode(WideString(1, Ch)));
    }
}

void TCustomRichEdit::WndProc(TMessage& Message)
{
    // Not a final step: the message still goes on to the base class, while those that EditMessage
    // handles stop there.
    if (Message.Msg == CM_FONTCHANGED) FontChanged();
    if (EditMessage(Message)) return;
    TCustomTextView::WndProc(Message);
}

bool TCustomRichEdit::EditMessage(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_COPY:
            CopyToClipboard();
            break;
        case EM_SETREADONLY:
            readOnly_ = Message.WParam != 0;
            Message.Result = 1;
            break;
        default:
            return false;
    }
    return true;
}
