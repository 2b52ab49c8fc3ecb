// The grid's input: keys, mouse, sizing and moving tracks, and scrolling.

#include "platform/ui/stdctrls/Grid.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/GridTracks.h"
#include "platform/ui/stdctrls/InplaceEdit.h"

#include <algorithm>

using namespace gridtracks;

void TCustomGrid::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_GETDLGCODE:
            // Tab is claimed only with goTabs, otherwise it keeps moving the focus between
            // controls. With goEditing all keys are claimed, so Return and Escape reach KeyDown
            // instead of a form's default buttons.
            Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (options_.Contains(goTabs) ? DLGC_WANTTAB : 0) |
                             (options_.Contains(goEditing) ? DLGC_WANTALLKEYS : 0);
            return;
        case WM_VSCROLL:
        case WM_HSCROLL:
            // The low word carries the scroll code and the high word the position: 0x00030005 is
            // code 5 at position 3.
            Scroll(Message.Msg == WM_VSCROLL, Message.WParam & 0xFFFF, static_cast<Integer>(Message.WParam >> 16));
            return;
        case WM_SETCURSOR:
            // Steps in only over this window's own client area and while no application-wide
            // cursor, such as an hourglass, is set. A result of 1 ends the handling of the
            // message.
            if ((Message.LParam & 0xFFFF) == HTCLIENT && Message.WParam == Handle() && Screen->Cursor() == crDefault) {
                if (const TCursor cursor = SizingCursor(); cursor != crDefault) {
                    Desktop().ShowCursor(cursor);
                    Message.Result = 1;
                    return;
                }
            }
            TCustomControl::WndProc(Message);
            return;
        default:
            TCustomControl::WndProc(Message);
    }
}

void TCustomGrid::Resize()
{
    TCustomControl::Resize();
    UpdateLayout();
    // A new size changes the scroll limits, and the model may move the view to fit them; the event
    // then has to be raised here.
    if (TopRow() != lastTop_ || LeftCol() != lastLeft_) TopLeftChanged();
    // Needed even without scrolling, since the visible part of the edited cell may have grown or
    // shrunk.
    if (editing_) PlaceEditor();
}

void TCustomGrid::DoEnter()
{
    TCustomControl::DoEnter();
    if (options_.Contains(goAlwaysShowEditor)) ShowEditor();
    Invalidate();
}

void TCustomGrid::DoExit()
{
    TCustomControl::DoExit();
    Invalidate();
}

// The inherited handler goes first and may clear Key, which then falls to the default branch. A
// key used here is set to 0 at the end; the early returns leave it for others to handle.
void TCustomGrid::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    const bool extend = Shift.Contains(ssShift) && options_.Contains(goRangeSelect);
    const bool ctrl = Shift.Contains(ssCtrl);
    // Page Up and Page Down step by visibleRows_, which has to match the present size and scroll
    // position.
    UpdateLayout();
    switch (Key) {
        case VK_UP:
            MoveBy(0, -1, extend);
            break;
        case VK_DOWN:
            MoveBy(0, 1, extend);
            break;
        case VK_LEFT:
        case VK_RIGHT: {
            const Integer step = Key == VK_LEFT ? -1 : 1;
            // With whole rows selected there is no current column to see moving, so the arrows
            // scroll the view sideways instead.
            if (options_.Contains(goRowSelect)) {
                SetLeftCol(LeftCol() + step);
            } else {
                MoveBy(step, 0, extend);
            }
            break;
        }
        case VK_PRIOR:
            MoveBy(0, -visibleRows_, extend);
            break;
        case VK_NEXT:
            MoveBy(0, visibleRows_, extend);
            break;
        case VK_HOME:
            // Home and End stay in the row; with Ctrl they keep the column and go to the first or
            // last row. The first position is the one behind the fixed tracks.
            MoveCurrent(ctrl ? Col() : FixedCols(), ctrl ? FixedRows() : Row(), extend);
            break;
        case VK_END:
            MoveCurrent(ctrl ? Col() : ColCount() - 1, ctrl ? RowCount() - 1 : Row(), extend);
            break;
        case VK_TAB: {
            if (!options_.Contains(goTabs) || Shift.Contains(ssAlt)) return;
            const bool back = Shift.Contains(ssShift);
            Integer col = Col() + (back ? -1 : 1);
            Integer row = Row();
            // Tab wraps at the row's end. With 5 columns, one of them fixed, column 4 of row 2
            // leads to column 1 of row 3, and Shift+Tab leads back. In the last row Tab returns to
            // that row's first scrolled column, as the row number is held at the end.
            if (col >= ColCount()) col = FixedCols(), row = std::min(row + 1, RowCount() - 1);
            if (col < FixedCols()) col = ColCount() - 1, row = std::max(row - 1, FixedRows());
            MoveCurrent(col, row, false);
            break;
        }
        case VK_F2:
            SetEditorMode(true);
            break;
        case VK_RETURN:
            // An editor that is always shown has nothing to toggle, so Return selects its text
            // instead.
            if (editing_ && options_.Contains(goAlwaysShowEditor)) {
                editor_->Model()->SelectAll();
            } else if (options_.Contains(goEditing)) {
                SetEditorMode(!editing_);
            } else {
                return;
            }
            break;
        case VK_ESCAPE:
            // Left unhandled without an editor, so Escape can still serve the rest of the form.
            if (!editing_) return;
            CancelEdit();
            break;
        default:
            return;
    }
    Key = 0;
}

void TCustomGrid::KeyPress(WideChar& Key)
{
    TCustomControl::KeyPress(Key);
    // Codes below 32 are control characters such as Backspace or Return, which must not open the
    // editor.
    if (Key < 32 || editing_ || !options_.Contains(goEditing)) return;
    ShowEditor();
    // ShowEditor may refuse, for example in a fixed cell or with goRowSelect; the character is
    // then left alone.
    if (!editing_) return;
    // The typed character replaces the cell's text, as in an edit with everything selected.
    editor_->Model()->SelectAll();
    // The character goes directly to the editor's model, so the cell has to be told from here.
    if (editor_->Model()->KeyPress(Key)) EditorTextChanged();
    Key = 0;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // A press while the editor has the focus does not pull it back to the grid.
    if (CanFocus() && !Focused() && !(editor_ && editor_->Focused())) SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // The order of the tests decides what a press means: scroll bars, then dividers, then headers,
    // then cells. Dividers come before headers because both lie in the fixed cells, and a press
    // near an end line should size the track, not move it.
    if (Button != mbLeft || ScrollBarMouseDown(X, Y)) return;
    for (const bool rows : {false, true}) {
        if (const Integer divider = DividerAt(rows, X, Y); divider >= 0) {
            drag_ = dgSize;
            dragRows_ = rows;
            sizingIndex_ = divider;
            // The mouse position at which the track would have size 0. A row 24 high pressed at Y
            // = 100 gives 76, so dragging to 110 makes it 34 high.
            sizingStart_ = (rows ? Y : X) - TrackSize(rows, divider);
            return;
        }
    }
    const TGridCoord cell = MouseCoord(X, Y);
    // A press beyond the cells gives -1, which is below the fixed counts too and ends here.
    if (StartMove(cell) || cell.X < FixedCols() || cell.Y < FixedRows()) return;
    // A press on the cell that is already current opens the editor and starts no selection drag.
    if (cell == TGridCoord{Col(), Row()} && !Shift.Contains(ssShift) && options_.Contains(goEditing)) {
        ShowEditor();
        return;
    }
    MoveCurrent(cell.X, cell.Y, Shift.Contains(ssShift) && options_.Contains(goRangeSelect));
    // Set after the move, so a selection handler that throws leaves no drag behind.
    drag_ = dgCells;
}

void TCustomGrid::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    switch (drag_) {
        case dgCells: {
            const TGridCoord cell = MouseCoord(X, Y);
            // The comparison with the current cell keeps OnSelectCell from being asked for each
            // pixel of movement; fixed cells and points beyond the cells leave the selection as it
            // is.
            if (options_.Contains(goRangeSelect) && cell.X >= FixedCols() && cell.Y >= FixedRows() &&
                cell != TGridCoord{Col(), Row()})
                MoveCurrent(cell.X, cell.Y, true);
            break;
        }
        case dgVertThumb:
        case dgHorzThumb:
            ThumbTo(drag_ == dgVertThumb, X, Y);
            break;
        case dgSize: {
            // At least one pixel is kept when the mouse goes before the track's start, so the size
            // does not reach zero or below.
            const Integer size = std::max((dragRows_ ? Y : X) - sizingStart_, 1);
            if (dragRows_) {
                SetRowHeights(sizingIndex_, size);
            } else {
                // Through the grid and not the model directly, so ColWidthsChanged runs while
                // sizing.
                SetColWidths(sizingIndex_, size);
            }
            break;
        }
        case dgMove:
            MoveTargetAt(dragRows_ ? Y : X);
            break;
        case dgNone:
            break;
    }
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    // Must come before drag_ is cleared: Scroll takes the full thumbPosition_ only during a thumb
    // drag and would otherwise use the 16 bits in the message. This is also what scrolls the view
    // when goThumbTracking is off.
    if (drag_ == dgVertThumb || drag_ == dgHorzThumb)
        Perform(drag_ == dgVertThumb ? WM_VSCROLL : WM_HSCROLL, ScrollParam(SB_THUMBPOSITION, thumbPosition_));
    const TDrag ended = drag_;
    // Cleared before the track moves, so model notifications and the moved events no longer see a
    // drag under way.
    drag_ = dgNone;
    moveScroll_.Stop();
    // A header pressed and released in place has equal indexes and moves nothing.
    if (ended == dgMove && moveTo_ != moveFrom_) {
        if (dragRows_) {
            MoveRow(moveFrom_, moveTo_);
        } else {
            MoveColumn(moveFrom_, moveTo_);
        }
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TCustomGrid::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    // The view scrolls, as by the scroll bar's arrows; the current cell stays.
    const Integer rows = WheelScrollLines * std::max(std::abs(WheelDelta) / WHEEL_DELTA, 1);
    // Sent as messages, so the wheel takes the same way through WndProc as other scrolling.
    for (Integer i = 0; i < rows; ++i) Perform(WM_VSCROLL, WheelDelta > 0 ? SB_LINEUP : SB_LINEDOWN);
    return true;
}

// Sizing works from the headers: the mouse must be over the fixed columns for rows, or over the
// fixed rows for columns. The search stops at the first track whose end is within SizingMargin, so
// of two close lines the earlier one wins. Fixed tracks are visited too and can be sized.
Integer TCustomGrid::DividerAt(bool Rows, Integer X, Integer Y)
{
    if (!options_.Contains(Rows ? goRowSizing : goColSizing)) return -1;
    const TGridCoord cell = MouseCoord(X, Y);
    const Integer across = Rows ? cell.X : cell.Y;
    if (across < 0 || across >= (Rows ? FixedCols() : FixedRows())) return -1;
    const Integer along = Rows ? Y : X;
    Integer found = -1;
    ForEachVisibleTrack(Rows, [&](Integer i, Integer pos) {
        if (std::abs(along - (pos + TrackSize(Rows, i))) <= SizingMargin) found = i;
        return found < 0;
    });
    return found;
}

TCursor TCustomGrid::SizingCursor()
{
    // While sizing, the split cursor stays even when the mouse runs off the divider.
    if (drag_ == dgSize) return dragRows_ ? crVSplit : crHSplit;
    if (drag_ != dgNone) return crDefault;
    const TPoint p = ScreenToClient(Desktop().CursorPos());
    // Columns are tried before rows, as in MouseDown, so the cursor announces the drag a press
    // would start.
    if (DividerAt(false, p.X, p.Y) >= 0) return crHSplit;
    if (DividerAt(true, p.X, p.Y) >= 0) return crVSplit;
    return crDefault;
}

// A press on a row header (in the fixed column) or a column header (in the fixed row) starts dragging it.
bool TCustomGrid::StartMove(TGridCoord Cell)
{
    if (Cell.X < 0) return false;
    // The corner where fixed rows and columns meet is neither kind of header, so it cannot be
    // dragged.
    const bool rowHeader = Cell.X < FixedCols() && Cell.Y >= FixedRows() && options_.Contains(goRowMoving);
    const bool colHeader = Cell.Y < FixedRows() && Cell.X >= FixedCols() && options_.Contains(goColMoving);
    if (!rowHeader && !colHeader) return false;
    drag_ = dgMove;
    dragRows_ = rowHeader;
    // Equal at the start, so a release without movement is recognised as no move.
    moveFrom_ = moveTo_ = rowHeader ? Cell.Y : Cell.X;
    // Mouse moves alone would not scroll while the mouse rests outside the view; the repeat does
    // that until MouseUp stops it.
    moveScroll_.Start([this](const TPoint& Point) { MoveScrollStep(Point); });
    return true;
}

std::pair<Integer, Integer> TCustomGrid::ScrolledSpan(bool Rows)
{
    // Brings the layout up to date for the callers as well: MoveTargetAt reads visibleRows_ and
    // TrackAt right after this.
    UpdateLayout();
    const TRect data = DataRect();
    const Integer start =
        FixedExtent(Rows ? FixedRows() : FixedCols(), [this, Rows](Integer i) { return TrackSize(Rows, i); });
    return {start, Rows ? data.Bottom : data.Right};
}

void TCustomGrid::MoveTargetAt(Integer Pos)
{
    const auto [start, end] = ScrolledSpan(dragRows_);
    const Integer first = dragRows_ ? TopRow() : LeftCol();
    Integer target = TrackAt(dragRows_, Pos);
    if (Pos < start) target = first;
    // With first row 10 and 5 whole rows in view, a mouse past the end targets row 14.
    if (Pos >= end) target = first + (dragRows_ ? visibleRows_ : visibleCols_) - 1;
    // TrackAt gives -1 in the empty space after the last track when the cells do not fill the
    // view; the previous target then stays.
    if (target < 0 || target == moveTo_) return;
    moveTo_ = target;
    Invalidate();
}

void TCustomGrid::MoveScrollStep(const TPoint& Point)
{
    const Integer pos = dragRows_ ? Point.Y : Point.X;
    const auto [start, end] = ScrolledSpan(dragRows_);
    if (pos >= start && pos < end) return;
    Scroll(dragRows_, pos < start ? SB_LINEUP : SB_LINEDOWN, 0);
    // After the scroll the same mouse position stands for a different track, so the target is
    // taken again.
    MoveTargetAt(pos);
}

void TCustomGrid::MoveRow(Integer FromIndex, Integer ToIndex)
{
    model_->MoveRow(FromIndex, ToIndex);
    // The anchor goes through the same move, so a later Shift selection still starts from the row
    // it was set on. The event comes last, when both model and anchor are in the new order.
    anchor_.Y = MovedTrackIndex(anchor_.Y, FromIndex, ToIndex);
    RowMoved(FromIndex, ToIndex);
}

void TCustomGrid::MoveColumn(Integer FromIndex, Integer ToIndex)
{
    model_->MoveColumn(FromIndex, ToIndex);
    anchor_.X = MovedTrackIndex(anchor_.X, FromIndex, ToIndex);
    ColumnMoved(FromIndex, ToIndex);
}

void TCustomGrid::RowMoved(Integer FromIndex, Integer ToIndex)
{
    if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

void TCustomGrid::ColumnMoved(Integer FromIndex, Integer ToIndex)
{
    if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

// ---- Scrolling ----

void TCustomGrid::Scroll(bool Vertical, WPARAM Code, Integer Position)
{
    UpdateLayout();
    const Integer first = Vertical ? FixedRows() : FixedCols();
    const Integer page = Vertical ? visibleRows_ : visibleCols_;
    const Integer count = Vertical ? RowCount() : ColCount();
    Integer target = Vertical ? TopRow() : LeftCol();
    switch (Code) {
        case SB_LINEUP:
            --target;
            break;
        case SB_LINEDOWN:
            ++target;
            break;
        case SB_PAGEUP:
            target -= page;
            break;
        case SB_PAGEDOWN:
            target += page;
            break;
        case SB_THUMBTRACK:
            // Without the option the view waits for the SB_THUMBPOSITION that MouseUp sends.
            if (!options_.Contains(goThumbTracking)) return;
            [[fallthrough]];
        // Bar positions count from the first scrolled track: with one fixed row, position 4 is row
        // 5.
        case SB_THUMBPOSITION:
            // The message holds 16 bits of the position; the grid's own thumb drag has all of it.
            target = first + (drag_ == (Vertical ? dgVertThumb : dgHorzThumb) ? thumbPosition_ : Position);
            break;
        case SB_TOP:
            target = first;
            break;
        case SB_BOTTOM:
            target = count;
            break;
        default:
            return;
    }
    if (Vertical) {
        SetTopRow(target);
    } else {
        SetLeftCol(target);
    }
}

// Builds the bar's geometry afresh from the last layout, so UpdateLayout must have run. Fixed
// tracks are left out of the range: 100 rows with one fixed and top row 11 give range 99 and
// position 10.
TTextScrollBar TCustomGrid::Bar(bool Vertical) const
{
    const TRect data = DataRect();
    const Integer first = Vertical ? FixedRows() : FixedCols();
    TTextScrollBar bar;
    bar.Bounds = Vertical ? Rect(data.Right, 0, data.Right + ScrollBarSize, data.Bottom)
                          : Rect(0, data.Bottom, data.Right, data.Bottom + ScrollBarSize);
    bar.Vertical = Vertical;
    bar.Range = (Vertical ? RowCount() : ColCount()) - first;
    bar.Page = Vertical ? visibleRows_ : visibleCols_;
    // A dragged thumb shows its own position, so it follows the mouse even when the view does not.
    bar.Position = drag_ == (Vertical ? dgVertThumb : dgHorzThumb) ? thumbPosition_
                                                                   : (Vertical ? TopRow() : LeftCol()) - first;
    return bar;
}

bool TCustomGrid::ScrollBarMouseDown(Integer X, Integer Y)
{
    UpdateLayout();
    for (const bool vertical : {true, false}) {
        if (!(vertical ? hasVertBar_ : hasHorzBar_)) continue;
        const TScrollBarPart hit = TextScrollBarHit(Bar(vertical), {X, Y});
        if (hit == sbpNone) continue;
        if (hit == sbpThumb) {
            const TTextScrollBar bar = Bar(vertical);
            drag_ = vertical ? dgVertThumb : dgHorzThumb;
            // Keeps the grabbed point under the mouse. With the thumb starting at 40 and pressed
            // at 46 the offset is 6, and ThumbTo at 60 puts the thumb's start at 54.
            thumbGrab_ = (vertical ? Y - bar.Bounds.Top : X - bar.Bounds.Left) - TextScrollBarThumbStart(bar);
            thumbPosition_ = bar.Position;
        } else {
            // Passed as a function, since each repeated step can change the layout and the bar has
            // to be measured again.
            const auto bar = [this, vertical] {
                UpdateLayout();
                return Bar(vertical);
            };
            scrollPress_.Press(bar, hit, 1, [this, vertical](Integer Position) {
                Perform(vertical ? WM_VSCROLL : WM_HSCROLL, ScrollParam(SB_THUMBPOSITION, Position));
            });
        }
        return true;
    }
    const TRect data = DataRect();
    // The corner between two bars belongs to neither, but a press there is still taken, so it does
    // not go on to the cells.
    return X >= data.Right || Y >= data.Bottom;
}

void TCustomGrid::ThumbTo(bool Vertical, Integer X, Integer Y)
{
    const TTextScrollBar bar = Bar(Vertical);
    const Integer start = (Vertical ? Y - bar.Bounds.Top : X - bar.Bounds.Left) - thumbGrab_;
    const Integer position = TextScrollBarThumbPosition(bar, start);
    // Small mouse moves that leave the position unchanged cause no repaint and no message.
    if (position == thumbPosition_) return;
    // Stored before the message is sent, because Scroll and Bar read it during the drag.
    thumbPosition_ = position;
    // Without goThumbTracking Scroll returns early and repaints nothing, so the moving thumb has
    // to be invalidated here.
    InvalidateRect(&bar.Bounds, false);
    Perform(Vertical ? WM_VSCROLL : WM_HSCROLL, ScrollParam(SB_THUMBTRACK, position));
}
