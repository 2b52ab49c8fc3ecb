/*
 * Scrolling, caret, selection, mouse and edit messages for a text shown in rows, built on row
 * functions such as RowCount, RowAt, RowStart and RowPrefixWidth. A mouse point becomes a
 * character position in CharAtPos, goes to Select, and CaretMoved then brings it into view.
 * Scrolling to the caret can be put off in pendingCaret_, so code that depends on the top row
 * settles it first through ScrollPendingCaret. Top row changes end in MoveTop, which shifts the
 * pixels on screen where it can instead of repainting.
 */
#include "platform/ui/stdctrls/TextView.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/stdctrls/TextHitTest.h"

#include <algorithm>

TCustomTextView::TCustomTextView(TComponent* AOwner) : TWinControl(AOwner)
{
    SetTabStop(true);
    SetParentColor(false);
    SetColor(clWindow);
    SetCursor(crIBeam);
    TControlStyle style = ControlStyle();
    style >> csSetCaption;
    SetControlStyle(style);
    measure_.SetWidth(1);
    measure_.SetHeight(1);
}

void TCustomTextView::SetHideSelection(bool Value)
{
    hideSelection_ = Value;
    Invalidate();
}

Integer TCustomTextView::RowsHeight(Integer From, Integer To)
{
    Integer height = 0;
    for (Integer row = From; row < To; ++row) height += RowHeight(row);
    return height;
}

Integer TCustomTextView::TopRow()
{
    ScrollPendingCaret();
    return topRow_;
}

void TCustomTextView::SetTopRow(Integer Value)
{
    // A caret scroll still pending would otherwise run later and override the row set here.
    ScrollPendingCaret();
    MoveTop(Value);
}

void TCustomTextView::MoveTop(Integer Value)
{
    const Integer top = std::clamp(Value, 0, std::max(0, MaxTopRow()));
    if (top == topRow_) return;
    // The exchange stores the new top before the call, as ScrollRows compares the old row it is
    // given with topRow_.
    ScrollRows(std::exchange(topRow_, top));
}

// Moves what is on screen by the height of the rows between the old and the new top. With rows 16
// high, going from top row 3 to 5 shifts the text up by 32. Jumps of a whole screen or more
// repaint everything.
void TCustomTextView::ScrollRows(Integer Old)
{
    if (!Showing()) return;
    const TRect area = TextArea();
    const Integer from = std::min(Old, topRow_);
    const Integer to = std::max(Old, topRow_);
    // rows that went with a change of the text: nothing to move
    if (to > RowCount()) return Invalidate();
    Integer distance = 0;
    // Stops at the area's height, so a long jump measures no more than about one screen of rows.
    for (Integer row = from; row < to && distance < area.Height(); ++row) distance += RowHeight(row);
    if (distance >= area.Height()) return Invalidate();
    Desktop().ScrollWindow(this, area, 0, Old < topRow_ ? -distance : distance);
    InvalidateAroundText();
}

void TCustomTextView::InvalidateAroundText()
{
    const TRect client = ClientRect();
    const TRect area = TextArea();
    const bool erase = !ControlStyle().Contains(csOpaque);
    // The top and bottom strips take the full width and the side strips only the text's height, so
    // no corner is covered twice.
    for (const TRect& strip : {Rect(client.Left, client.Top, client.Right, area.Top),
                               Rect(client.Left, area.Bottom, client.Right, client.Bottom),
                               Rect(client.Left, area.Top, area.Left, area.Bottom),
                               Rect(area.Right, area.Top, client.Right, area.Bottom)}) {
        if (!IsRectEmpty(strip)) InvalidateRect(&strip, erase);
    }
}

// blankFrom_ remembers how many rows may still be painted on screen. When the text shrinks from 20
// rows to 15, it stays 20 and the places of rows 15 to 19 are invalidated too, which clears the
// old text. RowHeight is therefore also asked for rows past RowCount.
void TCustomTextView::InvalidateRowsFrom(Integer Row)
{
    blankFrom_ = std::max(blankFrom_, RowCount());
    if (!Showing()) return;
    if (Row < topRow_) return Invalidate();
    const TRect area = TextArea();
    Integer top = area.Top;
    for (Integer row = topRow_; row < Row && top < area.Bottom; ++row) top += RowHeight(row);
    Integer bottom = top;
    for (Integer row = Row; row < blankFrom_ && bottom < area.Bottom; ++row) bottom += RowHeight(row);
    if (top >= area.Bottom || bottom <= top) return;
    const TRect client = ClientRect();
    const TRect rows = Rect(client.Left, top, client.Right, std::min(bottom, area.Bottom));
    InvalidateRect(&rows, !ControlStyle().Contains(csOpaque));
}

void TCustomTextView::RowsPainted(bool Whole)
{
    // Only a whole painting proves that the old rows are gone; after a partial one the larger mark
    // must stay.
    blankFrom_ = Whole ? RowCount() : std::max(blankFrom_, RowCount());
}

void TCustomTextView::ScrollCaret()
{
    pendingCaret_ = -1;
    ScrollTo(Caret());
}

void TCustomTextView::ScrollCaretLater()
{
    // A later call replaces the position, so a run of changes costs one scroll. While the view is
    // not showing, the position waits until something such as TopRow settles it.
    pendingCaret_ = Caret();
    if (Showing()) Desktop().SettleBeforePaint(this);
}

void TCustomTextView::ScrollPendingCaret()
{
    if (pendingCaret_ < 0) return;
    // The text may have become shorter since the position was noted.
    const Integer pos = std::min(pendingCaret_, TextLength());
    // Cleared before scrolling, so that a nested call through TopRow or PosOfChar finds nothing
    // pending and does not come back here.
    pendingCaret_ = -1;
    ScrollTo(pos);
}

void TCustomTextView::ScrollTo(Integer Pos)
{
    const Integer row = RowAt(Pos);
    if (row < topRow_) {
        MoveTop(row);
    } else {
        // Walks up from the caret's row while the rows fit, so the cost is that of one screen.
        const Integer height = TextArea().Height();
        // Finds the smallest scroll that shows the caret's row whole. With an area 100 high, rows
        // of 16, top row 0 and the caret in row 20, the walk ends at row 15. If the row is already
        // in view, the walk reaches topRow_ and nothing moves.
        Integer first = row;
        Integer used = RowHeight(row);
        while (first > topRow_ && used + RowHeight(first - 1) <= height) used += RowHeight(--first);
        if (first > topRow_) MoveTop(first);
    }
    ScrollCaretSideways(row, Pos);
}

void TCustomTextView::CaretMoved()
{
    ScrollCaret();
    caret_.Restart();
    Invalidate();
}

// Walks from the top row, up or down, so a point above or below the area finds rows scrolled out
// of view, stopping at the first or last row. With the area's top at 2, rows of 16 and top row 3,
// Y 40 falls in row 5. Needs at least one row.
Integer TCustomTextView::CharAtPos(const TPoint& Pos)
{
    const TRect area = TextArea();
    const Integer last = RowCount() - 1;
    Integer row = std::min(TopRow(), last);
    Integer top = area.Top;
    while (Pos.Y < top && row > 0) top -= RowHeight(--row);
    while (row < last && Pos.Y >= top + RowHeight(row)) top += RowHeight(row++);
    return RowStart(row) + OffsetAtX(row, Pos.X - RowOrigin(row));
}

Integer TCustomTextView::OffsetAtX(Integer Row, Integer X)
{
    // X counts from the row's origin. With characters 10 wide, X 14 gives offset 1 and X 15 gives
    // 2.
    return NearestBoundary(RowEnd(Row) - RowStart(Row), X, [&](Integer Count) { return RowPrefixWidth(Row, Count); });
}

// Leaves a quarter of the width beyond the caret, so that typing on does not scroll at each
// character. Width 200, Scroll 0 and X 250 give 100. The result is not clamped: X 20 with Scroll
// 100 gives -30.
Integer TCustomTextView::SidewaysScrollTo(Integer X, Integer Scroll, Integer Width)
{
    if (X < Scroll) return X - Width / 4;
    if (X >= Scroll + Width) return X - Width + Width / 4;
    return Scroll;
}

Integer TCustomTextView::WidestRow()
{
    // Measures each row of the text, so the cost grows with its length.
    Integer widest = 0;
    for (Integer row = 0; row < RowCount(); ++row) widest = std::max(widest, RowPrefixWidth(row, RowLength(row)));
    return widest;
}

TPoint TCustomTextView::PosOfChar(Integer Pos)
{
    ScrollPendingCaret();
    const Integer row = RowAt(Pos);
    // Rows above the top get a negative offset, so a position out of view still has a point,
    // outside the text area.
    const Integer y = row >= topRow_ ? RowsHeight(topRow_, row) : -RowsHeight(row, topRow_);
    return {RowOrigin(row) + RowPrefixWidth(row, Pos - RowStart(row)), TextArea().Top + y};
}

TCustomTextView::TRowSelection TCustomTextView::RowSelection(Integer Row) const
{
    const Integer from = std::min(Anchor(), Caret());
    const Integer to = std::max(Anchor(), Caret());
    if (from == to || (hideSelection_ && !Focused())) return {0, 0};
    const Integer start = RowStart(Row);
    const Integer length = RowLength(Row);
    // Offsets are relative to the row. A selection of 5 to 25 over rows of 10 characters gives
    // 5..10, 0..10 and 0..5; rows outside it get two equal ends.
    return {std::clamp(from - start, 0, length), std::clamp(to - start, 0, length)};
}

void TCustomTextView::PaintTextBackground(TCanvas& Canvas)
{
    TBrush back;
    back.SetColor(Color());
    Canvas.FillRect(ClientRect(), back);
}

void TCustomTextView::BeginPaintText(TCanvas& Canvas)
{
    PaintTextBackground(Canvas);
    const TRect area = TextArea();
    // The saved state is not restored here: the caller does that after drawing the rows, and until
    // then the clip holds. The background comes first because it covers more than the clip.
    Canvas.SaveDC();
    Canvas.IntersectClipRect(area.Left, area.Top, area.Right, area.Bottom);
    Canvas.SetBkMode(TRANSPARENT);
}

void TCustomTextView::PlaceCaret()
{
    if (!Focused()) return;
    const Integer caret = Caret();
    caret_.Place(PosOfChar(caret), RowHeight(RowAt(caret)));
}

void TCustomTextView::DoEnter()
{
    caret_.Restart();
    TWinControl::DoEnter();
}

void TCustomTextView::DoExit()
{
    caret_.Stop();
    TWinControl::DoExit();
}

void TCustomTextView::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft) {
        if (!Focused() && CanFocus()) SetFocus();
        const Integer pos = CharAtPos({X, Y});
        // A word chosen by a double click leaves selecting_ off, so a small move of the mouse does
        // not change it. When no word is found, the press counts as a plain click. Shift keeps the
        // anchor and moves only the caret.
        if (!Shift.Contains(ssDouble) || !SelectWordAt(pos)) {
            Select(Shift.Contains(ssShift) ? Anchor() : pos, pos);
            selecting_ = true;
        }
        CaretMoved();
    }
    TWinControl::MouseDown(Button, Shift, X, Y);
}

void TCustomTextView::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    if (selecting_) {
        Select(Anchor(), CharAtPos({X, Y}));
        // Scrolls to the caret, so dragging past the edge of the area brings further rows into
        // view.
        CaretMoved();
    }
    TWinControl::MouseMove(Shift, X, Y);
}

void TCustomTextView::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (Button == mbLeft) selecting_ = false;
    TWinControl::MouseUp(Button, Shift, X, Y);
}

void TCustomTextView::WndProc(TMessage& Message)
{
    if (ViewMessage(Message)) return;
    TWinControl::WndProc(Message);
}

void TCustomTextView::DefaultHandler(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_KEYDOWN:
            return KeyPressed(static_cast<Word>(Message.WParam));
        case WM_CHAR:
            return CharTyped(static_cast<WideChar>(Message.WParam));
        default:
            TWinControl::DefaultHandler(Message);
    }
}

// EM_SETSEL: a negative start collapses the selection at the caret, a negative end selects to the text's end.
void TCustomTextView::SetSelection(Integer Start, Integer End)
{
    const Integer length = TextLength();
    if (Start < 0) {
        Select(Caret(), Caret());
    } else {
        // Start becomes the anchor and End the caret, without sorting them. In a text of 10
        // characters, 3 and 50 select 3 to 10.
        Select(std::min(Start, length), End < 0 ? length : std::min(End, length));
    }
    ScrollCaret();
    Invalidate();
}

// The messages that read the layout and set the selection; positions are 0-based.
bool TCustomTextView::ViewMessage(TMessage& Message)
{
    LRESULT& result = Message.Result;
    // A parameter of -1 becomes 0 here, whereas rowOfParam takes it as the caret's row.
    const auto clampedPos = [&] { return std::clamp<Integer>(static_cast<Integer>(Message.WParam), 0, TextLength()); };
    const auto rowOfParam = [&] {
        return Message.WParam == WPARAM(-1) ? RowAt(Caret()) : static_cast<Integer>(Message.WParam);
    };
    switch (Message.Msg) {
        case WM_GETDLGCODE:
            result = DialogCode();
            break;
        case WM_GETTEXTLENGTH:
            result = TextLength();
            break;
        case EM_GETSEL: {
            const Integer start = std::min(Anchor(), Caret());
            const Integer end = std::max(Anchor(), Caret());
            if (Message.WParam) *reinterpret_cast<Cardinal*>(Message.WParam) = start;
            if (Message.LParam) *reinterpret_cast<Cardinal*>(Message.LParam) = end;
            // Each half holds only 16 bits; positions above 65535 come through whole only by the
            // pointers, either of which may be null.
            result = (start & 0xFFFF) | ((end & 0xFFFF) << 16);
            break;
        }
        case EM_SETSEL:
            SetSelection(static_cast<Integer>(Message.WParam), static_cast<Integer>(Message.LParam));
            break;
        case EM_SCROLLCARET:
            ScrollCaret();
            break;
        case EM_GETLINECOUNT:
            result = RowCount();
            break;
        case EM_GETFIRSTVISIBLELINE:
            result = TopRow();
            break;
        case EM_LINEFROMCHAR:
            result = RowAt(Message.WParam == WPARAM(-1) ? Caret() : std::min<Integer>(Message.WParam, TextLength()));
            break;
        case EM_LINEINDEX: {
            const Integer row = rowOfParam();
            result = row >= 0 && row < RowCount() ? RowStart(row) : -1;
            break;
        }
        case EM_LINELENGTH:
            // The parameter is a character position, not a row number.
            result = RowLength(RowAt(clampedPos()));
            break;
        case EM_POSFROMCHAR: {
            const TPoint at = PosOfChar(clampedPos());
            // Coordinates can be negative for text out of view, so the reader must take each half
            // as a signed 16-bit value.
            result = (at.X & 0xFFFF) | ((at.Y & 0xFFFF) << 16);
            break;
        }
        case EM_CHARFROMPOS: {
            const Integer pos = CharAtPos(LParamToPoint(Message.LParam));
            result = (pos & 0xFFFF) | ((RowAt(pos) & 0xFFFF) << 16);
            break;
        }
        default:
            // Tells WndProc to pass the message on to the inherited handling.
            return false;
    }
    return true;
}
