#include "platform/ui/stdctrls/Grid.h"

#include "platform/graphics/Frames.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Forms.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/models/ModelConsts.h"
#include "platform/ui/stdctrls/InplaceEdit.h"
#include "platform/ui/stdctrls/TextScrollBars.h"

#include <algorithm>

namespace {

constexpr Integer LineWidth = 1;
constexpr Integer ScrollBarSize = TextScrollBarSize;
constexpr Integer SizingMargin = 3;

// Scroll codes of WM_VSCROLL and WM_HSCROLL (low word of WParam; the high word holds the thumb position).
enum : WPARAM {
    scLineUp = 0,
    scLineDown = 1,
    scPageUp = 2,
    scPageDown = 3,
    scPosition = 4,
    scTrack = 5,
    scTop = 6,
    scBottom = 7,
    scEndScroll = 8
};

WPARAM ScrollParam(WPARAM Code, Integer Position)
{
    return Code | static_cast<WPARAM>(static_cast<uint16_t>(Position)) << 16;
}

// Calls Visit(index, start) for the fixed tracks, then for the scrolled ones from First, while they start
// before Limit. Each track is its size plus one grid line.
template <class Size, class Visit>
void ForEachVisible(Integer Count, Integer Fixed, Integer First, Integer Limit, Size SizeOf, Visit VisitTrack)
{
    Integer pos = 0;
    for (Integer i = 0; i < Fixed && pos < Limit; ++i) {
        if (!VisitTrack(i, pos)) return;
        pos += SizeOf(i) + LineWidth;
    }
    for (Integer i = First; i < Count && pos < Limit; ++i) {
        if (!VisitTrack(i, pos)) return;
        pos += SizeOf(i) + LineWidth;
    }
}

template <class Size>
Integer FixedExtent(Integer Fixed, Size SizeOf)
{
    Integer extent = 0;
    for (Integer i = 0; i < Fixed; ++i) extent += SizeOf(i) + LineWidth;
    return extent;
}

// How many tracks from First (upwards with Step -1) fit whole into Space.
template <class Size>
Integer FitCount(Integer First, Integer End, Integer Step, Integer Space, Size SizeOf)
{
    Integer n = 0;
    for (Integer i = First; i != End; i += Step) {
        Space -= SizeOf(i) + LineWidth;
        if (Space < 0) break;
        ++n;
    }
    return n;
}

}  // namespace

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner), model_(std::make_unique<TGridModel>())
{
    SetBounds(0, 0, 320, 120);
    SetTabStop(true);
    SetParentColor(false);
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque} - TControlStyle{csSetCaption});
    model_->OnChange = TNotifyEvent(this, &TCustomGrid::ModelChanged);
    model_->OnCellChange = TGridCellEvent(this, &TCustomGrid::ModelCellChanged);
    model_->OnTopLeftChange = TNotifyEvent(this, &TCustomGrid::ModelTopLeftChanged);
}

TCustomGrid::~TCustomGrid()
{
    model_->OnChange = {};
    model_->OnCellChange = {};
    model_->OnTopLeftChange = {};
    delete editor_;
}

void TCustomGrid::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    if (borderStyle_ == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomGrid::SetOptions(TGridOptions Value)
{
    if (options_ == Value) return;
    options_ = Value;
    if (!options_.Contains(goEditing) || options_.Contains(goRowSelect)) HideEditor();
    if (options_.Contains(goAlwaysShowEditor)) ShowEditor();
    Invalidate();
}

void TCustomGrid::SetDefaultDrawing(bool Value)
{
    defaultDrawing_ = Value;
    Invalidate();
}

void TCustomGrid::SetFixedColor(TColor Value)
{
    fixedColor_ = Value;
    Invalidate();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value)
{
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    if (HandleAllocated()) RecreateWnd();
}

// ---- Layout ----

TRect TCustomGrid::DataRect() const
{
    const TRect client = ClientRect();
    return Rect(0, 0, client.Right - (hasVertBar_ ? ScrollBarSize : 0),
                client.Bottom - (hasHorzBar_ ? ScrollBarSize : 0));
}

void TCustomGrid::UpdateLayout()
{
    const TRect client = ClientRect();
    const auto rowSize = [this](Integer i) { return model_->RowHeights(i); };
    const auto colSize = [this](Integer i) { return model_->ColWidths(i); };
    const Integer rows = RowCount();
    const Integer cols = ColCount();
    const Integer fixedHeight = FixedExtent(FixedRows(), rowSize);
    const Integer fixedWidth = FixedExtent(FixedCols(), colSize);
    Integer rowSpace = 0;
    Integer colSpace = 0;
    hasVertBar_ = hasHorzBar_ = false;
    for (int pass = 0; pass < 2; ++pass) {  // a bar in one direction can make the other one needed
        rowSpace = client.Height() - (hasHorzBar_ ? ScrollBarSize : 0) - fixedHeight;
        colSpace = client.Width() - (hasVertBar_ ? ScrollBarSize : 0) - fixedWidth;
        hasVertBar_ = FitCount(FixedRows(), rows, 1, rowSpace, rowSize) < rows - FixedRows();
        hasHorzBar_ = FitCount(FixedCols(), cols, 1, colSpace, colSize) < cols - FixedCols();
    }
    // The scroll limit comes from the last page; what is in view, from the first scrolled track on.
    model_->SetVisibleCounts(FitCount(cols - 1, FixedCols() - 1, -1, colSpace, colSize),
                             FitCount(rows - 1, FixedRows() - 1, -1, rowSpace, rowSize));
    visibleRows_ = std::max(FitCount(TopRow(), rows, 1, rowSpace, rowSize), 1);
    visibleCols_ = std::max(FitCount(LeftCol(), cols, 1, colSpace, colSize), 1);
}

Integer TCustomGrid::VisibleRowCount()
{
    UpdateLayout();
    return visibleRows_;
}

Integer TCustomGrid::VisibleColCount()
{
    UpdateLayout();
    return visibleCols_;
}

template <class Visit>
void TCustomGrid::ForEachVisibleTrack(bool Rows, Visit VisitTrack)
{
    const TRect data = DataRect();
    ForEachVisible(
        Rows ? RowCount() : ColCount(), Rows ? FixedRows() : FixedCols(), Rows ? TopRow() : LeftCol(),
        Rows ? data.Bottom : data.Right, [this, Rows](Integer i) { return TrackSize(Rows, i); }, VisitTrack);
}

Integer TCustomGrid::TrackSize(bool Rows, Integer Index) const
{
    return Rows ? RowHeights(Index) : ColWidths(Index);
}

Integer TCustomGrid::TrackStart(bool Rows, Integer Index)
{
    Integer start = -1;
    ForEachVisibleTrack(Rows, [&](Integer i, Integer pos) { return i == Index ? (start = pos, false) : true; });
    return start;
}

Integer TCustomGrid::TrackAt(bool Rows, Integer Pos)
{
    const TRect data = DataRect();
    if (Pos < 0 || Pos >= (Rows ? data.Bottom : data.Right)) return -1;
    Integer found = -1;
    ForEachVisibleTrack(Rows, [&](Integer i, Integer pos) {
        return Pos < pos + TrackSize(Rows, i) + LineWidth ? (found = i, false) : true;
    });
    return found;
}

TRect TCustomGrid::CellRect(Integer ACol, Integer ARow)
{
    UpdateLayout();
    const TRect data = DataRect();
    const Integer x = TrackStart(false, ACol);
    const Integer y = TrackStart(true, ARow);
    if (x < 0 || y < 0) return {};
    return Rect(x, y, std::min(x + ColWidths(ACol), data.Right), std::min(y + RowHeights(ARow), data.Bottom));
}

void TCustomGrid::MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow)
{
    const TGridCoord cell = MouseCoord(X, Y);
    ACol = cell.X;
    ARow = cell.Y;
}

TGridCoord TCustomGrid::MouseCoord(Integer X, Integer Y)
{
    UpdateLayout();
    const TGridCoord cell{TrackAt(false, X), TrackAt(true, Y)};
    if (cell.X < 0 || cell.Y < 0) return {-1, -1};
    return cell;
}

// ---- Model and current cell ----

void TCustomGrid::ModelChanged(TObject*)
{
    if (editing_ && !updatingCell_) {
        if (editCell_ != TGridCoord{Col(), Row()}) LoadEditor();
        const AnsiString text = GetEditText(editCell_.X, editCell_.Y);
        if (text != editor_->EditText()) editor_->SetEditText(text);
        PlaceEditor();
    }
    if (TopRow() != lastTop_ || LeftCol() != lastLeft_) TopLeftChanged();
    InvalidateView();
}

void TCustomGrid::InvalidateView()
{
    viewTop_ = TopRow();
    viewLeft_ = LeftCol();
    Invalidate();
    wholeInvalid_ = Showing();
}

void TCustomGrid::ModelTopLeftChanged(TObject* Sender)
{
    if (editing_ || drag_ == dgMove || !Showing() || viewTop_ < 0) return ModelChanged(Sender);
    if (wholeInvalid_) {
        if (TopRow() != lastTop_ || LeftCol() != lastLeft_) TopLeftChanged();
        viewTop_ = TopRow();
        viewLeft_ = LeftCol();
        return;
    }
    UpdateLayout();
    const TGridCoord view{viewLeft_, viewTop_};
    if (TopRow() != lastTop_ || LeftCol() != lastLeft_) TopLeftChanged();
    const bool rows = TopRow() != view.Y;
    const bool cols = LeftCol() != view.X;
    if (!rows && !cols) return;
    if (rows && cols) return InvalidateView();
    viewTop_ = TopRow();
    viewLeft_ = LeftCol();
    ScrollTracks(rows, rows ? view.Y : view.X);
}

void TCustomGrid::ScrollTracks(bool Rows, Integer Old)
{
    const Integer now = Rows ? TopRow() : LeftCol();
    const TRect data = DataRect();
    const auto size = [this, Rows](Integer i) { return TrackSize(Rows, i); };
    const Integer fixed = FixedExtent(Rows ? FixedRows() : FixedCols(), size);
    const TRect area = Rows ? Rect(0, fixed, data.Right, data.Bottom) : Rect(fixed, 0, data.Right, data.Bottom);
    const Integer span = Rows ? area.Height() : area.Width();
    Integer distance = 0;
    for (Integer i = std::min(Old, now); i < std::max(Old, now) && distance < span; ++i)
        distance += size(i) + LineWidth;
    // once the steps since the last painting add up to the view, every row in it is new
    scrolled_ += distance;
    if (scrolled_ >= span) return InvalidateView();
    const Integer step = Old < now ? -distance : distance;
    Desktop().ScrollWindow(this, area, Rows ? 0 : step, Rows ? step : 0);
    for (bool vertical : {true, false}) {
        const TRect bar = Bar(vertical).Bounds;
        if (vertical ? hasVertBar_ : hasHorzBar_) InvalidateRect(&bar, false);
    }
}

void TCustomGrid::ModelCellChanged(TObject* Sender, Integer ACol, Integer ARow)
{
    if (editing_) {
        ModelChanged(Sender);
        return;
    }
    if (!Showing() || wholeInvalid_) return;
    const TRect cell = CellRect(ACol, ARow);
    if (!IsRectEmpty(cell)) InvalidateRect(&cell, !ControlStyle().Contains(csOpaque));
}

void TCustomGrid::TopLeftChanged()
{
    lastTop_ = TopRow();
    lastLeft_ = LeftCol();
    if (editing_) PlaceEditor();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

bool TCustomGrid::SelectCell(Integer ACol, Integer ARow)
{
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, canSelect);
    return canSelect;
}

void TCustomGrid::MoveCurrent(Integer ACol, Integer ARow, bool Extend)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        throw EInvalidGridOperation(rtlconsts::SIndexOutOfRange);
    UpdateLayout();
    if (!SelectCell(ACol, ARow)) return;
    const bool keepEditor = editing_ && options_.Contains(goAlwaysShowEditor);
    HideEditor();
    if (Extend) {
        model_->SetSelection({anchor_.X, anchor_.Y, ACol, ARow});
        if (Row() < TopRow()) model_->SetTopRow(Row());
        if (Row() >= TopRow() + visibleRows_) model_->SetTopRow(Row() - visibleRows_ + 1);
        if (Col() < LeftCol()) model_->SetLeftCol(Col());
        if (Col() >= LeftCol() + visibleCols_) model_->SetLeftCol(Col() - visibleCols_ + 1);
    } else {
        model_->FocusCell(ACol, ARow);
        anchor_ = {Col(), Row()};
    }
    if (keepEditor || options_.Contains(goAlwaysShowEditor)) ShowEditor();
}

void TCustomGrid::MoveBy(Integer DCol, Integer DRow, bool Extend)
{
    const TGridCoord from = Extend ? TGridCoord{Selection().Left == anchor_.X ? Selection().Right : Selection().Left,
                                                Selection().Top == anchor_.Y ? Selection().Bottom : Selection().Top}
                                   : TGridCoord{Col(), Row()};
    const Integer col = std::clamp(from.X + DCol, FixedCols(), ColCount() - 1);
    const Integer row = std::clamp(from.Y + DRow, FixedRows(), RowCount() - 1);
    MoveCurrent(col, row, Extend);
}

// ---- Editing ----

bool TCustomGrid::EditorMode() const
{
    return editing_;
}

void TCustomGrid::SetEditorMode(bool Value)
{
    if (Value) {
        ShowEditor();
    } else {
        HideEditor();
    }
}

void TCustomGrid::SetColWidths(Integer Index, Integer Value)
{
    model_->SetColWidths(Index, Value);
    ColWidthsChanged();
}

void TCustomGrid::SetDefaultColWidth(Integer Value)
{
    model_->SetDefaultColWidth(Value);
    ColWidthsChanged();
}

bool TCustomGrid::CanEditShow()
{
    return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && Col() >= FixedCols() &&
           Row() >= FixedRows() && !ComponentState().Contains(csLoading);
}

AnsiString TCustomGrid::GetEditText(Integer ACol, Integer ARow)
{
    AnsiString value;
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TCustomGrid::SetEditText(Integer ACol, Integer ARow, const AnsiString& Value)
{
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

TInplaceEdit* TCustomGrid::CreateEditor()
{
    return new TInplaceEdit(this);
}

TEditStyle TCustomGrid::GetEditStyle(Integer, Integer)
{
    return esSimple;
}

void TCustomGrid::ShowEditor()
{
    if (editing_ || !CanEditShow()) return;
    if (!editor_) editor_ = CreateEditor();
    editing_ = true;
    LoadEditor();
    PlaceEditor();
    if (Focused() && editor_->CanFocus()) editor_->SetFocus();
    Invalidate();
}

void TCustomGrid::HideEditor()
{
    if (!editing_) return;
    editing_ = false;
    const bool hadFocus = editor_->Focused();
    editor_->Hide();
    if (hadFocus && CanFocus()) SetFocus();
    Invalidate();
}

// The editor takes the current cell's contents.
void TCustomGrid::LoadEditor()
{
    editCell_ = {Col(), Row()};
    editor_->UpdateContents();
    editOriginal_ = editor_->EditText();
}

void TCustomGrid::PlaceEditor()
{
    const TRect cell = CellRect(editCell_.X, editCell_.Y);
    if (IsRectEmpty(cell)) {
        editor_->Hide();
        return;
    }
    editor_->SetBoundsRect(cell);
    editor_->Show();
}

void TCustomGrid::EditorTextChanged()
{
    updatingCell_ = true;
    try {
        SetEditText(editCell_.X, editCell_.Y, editor_->EditText());
    } catch (...) {
        updatingCell_ = false;
        throw;
    }
    updatingCell_ = false;
}

void TCustomGrid::CancelEdit()
{
    if (editor_->EditText() != editOriginal_) {
        editor_->SetEditText(editOriginal_);
        EditorTextChanged();
    }
    if (!options_.Contains(goAlwaysShowEditor)) HideEditor();
}

// ---- Input ----

void TCustomGrid::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case WM_GETDLGCODE:
            Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (options_.Contains(goTabs) ? DLGC_WANTTAB : 0) |
                             (options_.Contains(goEditing) ? DLGC_WANTALLKEYS : 0);
            return;
        case WM_VSCROLL:
        case WM_HSCROLL:
            Scroll(Message.Msg == WM_VSCROLL, Message.WParam & 0xFFFF, static_cast<Integer>(Message.WParam >> 16));
            return;
        case WM_SETCURSOR:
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
    if (TopRow() != lastTop_ || LeftCol() != lastLeft_) TopLeftChanged();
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

void TCustomGrid::KeyDown(Word& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    const bool extend = Shift.Contains(ssShift) && options_.Contains(goRangeSelect);
    const bool ctrl = Shift.Contains(ssCtrl);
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
            if (col >= ColCount()) col = FixedCols(), row = std::min(row + 1, RowCount() - 1);
            if (col < FixedCols()) col = ColCount() - 1, row = std::max(row - 1, FixedRows());
            MoveCurrent(col, row, false);
            break;
        }
        case VK_F2:
            SetEditorMode(true);
            break;
        case VK_RETURN:
            if (editing_ && options_.Contains(goAlwaysShowEditor)) {
                editor_->Model()->SelectAll();
            } else if (options_.Contains(goEditing)) {
                SetEditorMode(!editing_);
            } else {
                return;
            }
            break;
        case VK_ESCAPE:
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
    if (Key < 32 || editing_ || !options_.Contains(goEditing)) return;
    ShowEditor();
    if (!editing_) return;
    // The typed character replaces the cell's text, as in an edit with everything selected.
    editor_->Model()->SelectAll();
    if (editor_->Model()->KeyPress(Key)) EditorTextChanged();
    Key = 0;
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y)
{
    if (CanFocus() && !Focused() && !(editor_ && editor_->Focused())) SetFocus();
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || ScrollBarMouseDown(X, Y)) return;
    for (const bool rows : {false, true}) {
        if (const Integer divider = DividerAt(rows, X, Y); divider >= 0) {
            drag_ = dgSize;
            dragRows_ = rows;
            sizingIndex_ = divider;
            sizingStart_ = (rows ? Y : X) - TrackSize(rows, divider);
            return;
        }
    }
    const TGridCoord cell = MouseCoord(X, Y);
    if (StartMove(cell) || cell.X < FixedCols() || cell.Y < FixedRows()) return;
    if (cell == TGridCoord{Col(), Row()} && !Shift.Contains(ssShift) && options_.Contains(goEditing)) {
        ShowEditor();
        return;
    }
    MoveCurrent(cell.X, cell.Y, Shift.Contains(ssShift) && options_.Contains(goRangeSelect));
    drag_ = dgCells;
}

void TCustomGrid::MouseMove(TShiftState Shift, Integer X, Integer Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    switch (drag_) {
        case dgCells: {
            const TGridCoord cell = MouseCoord(X, Y);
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
            const Integer size = std::max((dragRows_ ? Y : X) - sizingStart_, 1);
            if (dragRows_) {
                SetRowHeights(sizingIndex_, size);
            } else {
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
    if (drag_ == dgVertThumb || drag_ == dgHorzThumb) {
        const bool vertical = drag_ == dgVertThumb;
        const Integer first = vertical ? FixedRows() : FixedCols();
        Perform(vertical ? WM_VSCROLL : WM_HSCROLL, ScrollParam(scPosition, (vertical ? TopRow() : LeftCol()) - first));
    }
    const TDrag ended = drag_;
    drag_ = dgNone;
    moveScroll_.Stop();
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
    const Integer notches = std::max(std::abs(WheelDelta) / WHEEL_DELTA, 1);
    MoveBy(0, WheelDelta > 0 ? -notches : notches, false);
    return true;
}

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
    if (drag_ == dgSize) return dragRows_ ? crVSplit : crHSplit;
    if (drag_ != dgNone) return crDefault;
    const TPoint p = ScreenToClient(Desktop().CursorPos());
    if (DividerAt(false, p.X, p.Y) >= 0) return crHSplit;
    if (DividerAt(true, p.X, p.Y) >= 0) return crVSplit;
    return crDefault;
}

// A press on a row header (in the fixed column) or a column header (in the fixed row) starts dragging it.
bool TCustomGrid::StartMove(TGridCoord Cell)
{
    if (Cell.X < 0) return false;
    const bool rowHeader = Cell.X < FixedCols() && Cell.Y >= FixedRows() && options_.Contains(goRowMoving);
    const bool colHeader = Cell.Y < FixedRows() && Cell.X >= FixedCols() && options_.Contains(goColMoving);
    if (!rowHeader && !colHeader) return false;
    drag_ = dgMove;
    dragRows_ = rowHeader;
    moveFrom_ = moveTo_ = rowHeader ? Cell.Y : Cell.X;
    moveScroll_.Start([this](const TPoint& Point) { MoveScrollStep(Point); });
    return true;
}

std::pair<Integer, Integer> TCustomGrid::ScrolledSpan(bool Rows)
{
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
    if (Pos >= end) target = first + (dragRows_ ? visibleRows_ : visibleCols_) - 1;
    if (target < 0 || target == moveTo_) return;
    moveTo_ = target;
    Invalidate();
}

void TCustomGrid::MoveScrollStep(const TPoint& Point)
{
    const Integer pos = dragRows_ ? Point.Y : Point.X;
    const auto [start, end] = ScrolledSpan(dragRows_);
    if (pos >= start && pos < end) return;
    Scroll(dragRows_, pos < start ? scLineUp : scLineDown, 0);
    MoveTargetAt(pos);
}

void TCustomGrid::MoveRow(Integer FromIndex, Integer ToIndex)
{
    model_->MoveRow(FromIndex, ToIndex);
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
        case scLineUp:
            --target;
            break;
        case scLineDown:
            ++target;
            break;
        case scPageUp:
            target -= page;
            break;
        case scPageDown:
            target += page;
            break;
        case scTrack:
            if (!options_.Contains(goThumbTracking)) return;
            target = first + Position;
            break;
        case scPosition:
            target = first + Position;
            break;
        case scTop:
            target = first;
            break;
        case scBottom:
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
    bar.Position = (Vertical ? TopRow() : LeftCol()) - first;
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
            drag_ = vertical ? dgVertThumb : dgHorzThumb;
        } else {
            const auto bar = [this, vertical] {
                UpdateLayout();
                return Bar(vertical);
            };
            scrollPress_.Press(bar, hit, 1, [this, vertical](Integer Position) {
                Perform(vertical ? WM_VSCROLL : WM_HSCROLL, ScrollParam(scPosition, Position));
            });
        }
        return true;
    }
    const TRect data = DataRect();
    return X >= data.Right || Y >= data.Bottom;
}

// The thumb's position from the mouse along the trough between the arrows.
void TCustomGrid::ThumbTo(bool Vertical, Integer X, Integer Y)
{
    const TTextScrollBar bar = Bar(Vertical);
    const Integer trough = (Vertical ? bar.Bounds.Height() : bar.Bounds.Width()) - 2 * ScrollBarSize;
    if (trough <= 0) return;
    const Integer at = std::clamp((Vertical ? Y - bar.Bounds.Top : X - bar.Bounds.Left) - ScrollBarSize, 0, trough);
    const Integer position = static_cast<Integer>(static_cast<Int64>(at) * bar.Range / trough);
    Perform(Vertical ? WM_VSCROLL : WM_HSCROLL, ScrollParam(scTrack, position));
}

// ---- Painting ----

TGridDrawState TCustomGrid::CellState(Integer ACol, Integer ARow) const
{
    TGridDrawState state;
    if (ACol < FixedCols() || ARow < FixedRows()) {
        state << gdFixed;
        return state;
    }
    const TGridRect sel = Selection();
    const bool inRow = ARow >= sel.Top && ARow <= sel.Bottom;
    if (inRow && (options_.Contains(goRowSelect) || (ACol >= sel.Left && ACol <= sel.Right))) state << gdSelected;
    if (ACol == Col() && ARow == Row() && (Focused() || (editor_ && editor_->Focused()))) state << gdFocused;
    return state;
}

void TCustomGrid::Paint()
{
    UpdateLayout();
    wholeInvalid_ = false;
    scrolled_ = 0;
    // pixels outside this painting that show another scroll position are painted again next time
    if (TopRow() != viewTop_ || LeftCol() != viewLeft_) {
        if (viewTop_ >= 0) InvalidateView();
        viewTop_ = TopRow();
        viewLeft_ = LeftCol();
    }
    PaintCells();
    if (drag_ == dgMove && moveTo_ != moveFrom_) PaintMoveLine();
    PaintScrollBars();
}

// A bar across the cells where the dragged row (column) will land: before the target, or after it when the
// drag goes forward.
void TCustomGrid::PaintMoveLine()
{
    const Integer start = TrackStart(dragRows_, moveTo_);
    if (start < 0) return;
    const Integer edge = moveTo_ > moveFrom_ ? start + TrackSize(dragRows_, moveTo_) + LineWidth : start;
    const TRect data = DataRect();
    Canvas()->Brush()->SetColor(clWindowText);
    Canvas()->FillRect(dragRows_ ? Rect(0, edge - 1, data.Right, edge + 1) : Rect(edge - 1, 0, edge + 1, data.Bottom));
}

void TCustomGrid::PaintCells()
{
    TCanvas* canvas = Canvas();
    const TRect data = DataRect();
    const Integer right = data.Right;
    const Integer bottom = data.Bottom;
    Integer usedRight = 0;
    Integer usedBottom = 0;
    const auto colSize = [this](Integer i) { return ColWidths(i); };
    const auto rowSize = [this](Integer i) { return RowHeights(i); };
    canvas->SaveDC();
    canvas->IntersectClipRect(0, 0, right, bottom);
    // only the cells that meet the clip are painted: a scroll or a written cell paints a strip
    TRect clip;
    canvas->GetClipBox(clip);
    ForEachVisible(RowCount(), FixedRows(), TopRow(), bottom, rowSize, [&](Integer row, Integer y) {
        const Integer h = RowHeights(row);
        usedBottom = y + h + LineWidth;
        const bool rowMeets = y < clip.Bottom && usedBottom > clip.Top;
        ForEachVisible(ColCount(), FixedCols(), LeftCol(), right, colSize, [&](Integer col, Integer x) {
            const Integer w = ColWidths(col);
            usedRight = x + w + LineWidth;
            if (!rowMeets || x >= clip.Right || usedRight <= clip.Left) return true;
            PaintCell(col, row, Rect(x, y, x + w, y + h));
            const bool fixed = col < FixedCols() || row < FixedRows();
            const bool vert = options_.Contains(fixed ? goFixedVertLine : goVertLine);
            const bool horz = options_.Contains(fixed ? goFixedHorzLine : goHorzLine);
            canvas->Brush()->SetColor(vert || horz ? (fixed ? clWindowFrame : clBtnFace) : Color());
            canvas->FillRect(Rect(x + w, y, x + w + LineWidth, y + h + LineWidth));
            canvas->Brush()->SetColor(horz ? (fixed ? clWindowFrame : clBtnFace) : Color());
            canvas->FillRect(Rect(x, y + h, x + w, y + h + LineWidth));
            return true;
        });
        return true;
    });
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(Rect(usedRight, 0, right, bottom));
    canvas->FillRect(Rect(0, usedBottom, std::min(usedRight, right), bottom));
    canvas->RestoreDC(-1);
}

void TCustomGrid::PaintCell(Integer ACol, Integer ARow, const TRect& ARect)
{
    TCanvas* canvas = Canvas();
    const TGridDrawState state = CellState(ACol, ARow);
    const bool highlighted =
        state.Contains(gdSelected) &&
        (!state.Contains(gdFocused) || options_.Contains(goDrawFocusSelected) || options_.Contains(goRowSelect));
    canvas->Font()->Assign(Font());
    if (state.Contains(gdFixed)) {
        canvas->Brush()->SetColor(fixedColor_);
    } else if (highlighted) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
    } else {
        canvas->Brush()->SetColor(Color());
    }
    if (defaultDrawing_) {
        canvas->FillRect(ARect);
        if (state.Contains(gdFixed) && Ctl3D()) {
            TRect edge = ARect;
            DrawEdge(canvas->Handle(), edge, BDR_RAISEDINNER, BF_RECT);
        }
    }
    DrawCell(ACol, ARow, ARect, state);
    if (defaultDrawing_ && state.Contains(gdFocused) && !editing_ && !options_.Contains(goRowSelect))
        canvas->DrawFocusRect(ARect);
}

void TCustomGrid::DrawCell(Integer, Integer, const TRect&, TGridDrawState) {}

void TCustomGrid::PaintScrollBars()
{
    TCanvas* canvas = Canvas();
    if (hasVertBar_) PaintTextScrollBar(*canvas, Bar(true));
    if (hasHorzBar_) PaintTextScrollBar(*canvas, Bar(false));
    if (hasVertBar_ && hasHorzBar_) {
        const TRect data = DataRect();
        canvas->Brush()->SetColor(clBtnFace);
        canvas->FillRect(Rect(data.Right, data.Bottom, ClientWidth(), ClientHeight()));
    }
}

// ---- Draw grid and string grid ----

void TDrawGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState)
{
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

void TStringGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState)
{
    if (DefaultDrawing()) {
        TCanvas* canvas = Canvas();
        canvas->Brush()->SetStyle(bsClear);
        canvas->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Model()->Cells(ACol, ARow));
        canvas->Brush()->SetStyle(bsSolid);
    }
    TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

AnsiString TStringGrid::GetEditText(Integer ACol, Integer ARow)
{
    AnsiString value = Model()->Cells(ACol, ARow);
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TStringGrid::SetEditText(Integer ACol, Integer ARow, const AnsiString& Value)
{
    if (ACol < ColCount() && ARow < RowCount()) Model()->SetCells(ACol, ARow, Value);
    TDrawGrid::SetEditText(ACol, ARow, Value);
}

namespace {

const TPublished<TCustomGrid> customGrid =
    TPublished<TCustomGrid>()
        .Property("BorderStyle", &TCustomGrid::BorderStyle, &TCustomGrid::SetBorderStyle)
        .Default(bsSingle)
        .Property("ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount)
        .Default(5)
        .Property("RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount)
        .Default(5)
        .Property("FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols)
        .Default(1)
        .Property("FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows)
        .Default(1)
        .Property("DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth)
        .Default(64)
        .Property("DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight)
        .Default(24)
        .Property("DefaultDrawing", &TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing)
        .Default(true)
        .Property("FixedColor", &TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor)
        .Type(TypeInfoTColor())
        .Default(clBtnFace)
        .Property("Options", &TCustomGrid::Options, &TCustomGrid::SetOptions)
        .Default(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect})
        .Property("OnDrawCell", &TCustomGrid::OnDrawCell)
        .Property("OnGetEditText", &TCustomGrid::OnGetEditText)
        .Property("OnColumnMoved", &TCustomGrid::OnColumnMoved)
        .Property("OnRowMoved", &TCustomGrid::OnRowMoved)
        .Property("OnSelectCell", &TCustomGrid::OnSelectCell)
        .Property("OnSetEditText", &TCustomGrid::OnSetEditText)
        .Property("OnTopLeftChanged", &TCustomGrid::OnTopLeftChanged);
const TPublished<TDrawGrid> drawGrid;
const TPublished<TStringGrid> stringGrid;

}  // namespace
