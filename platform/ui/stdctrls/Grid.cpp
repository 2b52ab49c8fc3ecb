/*
 * Keeps the grid's view in step with its model, which holds the counts, sizes, current cell and
 * scroll position. The model's notifications arrive here and lead to a repaint of the whole grid,
 * of one cell, or of the strip a scroll uncovers. Geometry depends on UpdateLayout, which decides
 * which scroll bars show and how many tracks fit, so it has to run before cells are located. Moves
 * by key or mouse pass through MoveCurrent, which asks for permission, closes the editor and then
 * changes the model. Text typed into the editor goes straight to the cell, and model changes flow
 * back into the editor unless the editor caused them.
 */
#include "platform/ui/stdctrls/Grid.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/models/ModelConsts.h"
#include "platform/ui/stdctrls/GridTracks.h"
#include "platform/ui/stdctrls/InplaceEdit.h"

#include <algorithm>

using namespace gridtracks;

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner), model_(std::make_unique<TGridModel>())
{
    SetBounds(0, 0, 320, 120);
    SetTabStop(true);
    SetParentColor(false);
    // csOpaque says the grid paints its whole area itself, so ModelCellChanged can invalidate a
    // cell without erasing it first. Without csSetCaption the control's name is not taken over as
    // its caption.
    SetControlStyle(ControlStyle() + TControlStyle{csOpaque} - TControlStyle{csSetCaption});
    model_->OnChange = TNotifyEvent(this, &TCustomGrid::ModelChanged);
    model_->OnCellChange = TGridCellEvent(this, &TCustomGrid::ModelCellChanged);
    model_->OnTopLeftChange = TNotifyEvent(this, &TCustomGrid::ModelTopLeftChanged);
}

TCustomGrid::~TCustomGrid()
{
    // The model is a member and outlives this body, so its handlers are detached first; a change
    // raised during teardown then does not run on a grid that is being destroyed.
    model_->OnChange = {};
    model_->OnCellChange = {};
    model_->OnTopLeftChange = {};
    // Null when the editor was never shown, which delete accepts.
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
    // ShowEditor asks CanEditShow itself, so goAlwaysShowEditor without goEditing opens nothing.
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
    // The border is a window style read by CreateParams, so an existing window has to be made
    // anew; without a handle the new value is picked up at creation.
    if (HandleAllocated()) RecreateWnd();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value)
{
    if (scrollBars_ == Value) return;
    scrollBars_ = Value;
    InvalidateView();
}

// ---- Layout ----

TRect TCustomGrid::DataRect() const
{
    const TRect client = ClientRect();
    return Rect(0, 0, client.Right - (hasVertBar_ ? ScrollBarSize : 0),
                client.Bottom - (hasHorzBar_ ? ScrollBarSize : 0));
}

// Measures the view: which bars show, the model's scroll limits and the whole tracks in view.
// DataRect, Bar and the paging code read the members set here, so call this before relying on them
// after a change of size, counts or scroll position.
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
    const bool mayVert = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    const bool mayHorz = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    // Cleared so that the first pass measures the full client area and bars left from the last
    // layout take no space in it.
    hasVertBar_ = hasHorzBar_ = false;
    for (int pass = 0; pass < 2; ++pass) {  // a bar in one direction can make the other one needed
        rowSpace = client.Height() - (hasHorzBar_ ? ScrollBarSize : 0) - fixedHeight;
        colSpace = client.Width() - (hasVertBar_ ? ScrollBarSize : 0) - fixedWidth;
        hasVertBar_ = mayVert && FitCount(FixedRows(), rows, 1, rowSpace, rowSize) < rows - FixedRows();
        hasHorzBar_ = mayHorz && FitCount(FixedCols(), cols, 1, colSpace, colSize) < cols - FixedCols();
    }
    // The scroll limit comes from the last page; what is in view, from the first scrolled track on.
    model_->SetVisibleCounts(FitCount(cols - 1, FixedCols() - 1, -1, colSpace, colSize),
                             FitCount(rows - 1, FixedRows() - 1, -1, rowSpace, rowSize));
    // Counted from the present scroll position, after the model has received its new limits. The
    // minimum of one keeps paging alive: with a top row taller than the view FitCount gives 0, yet
    // Page Down still moves by one row.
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

Integer TCustomGrid::TrackSize(bool Rows, Integer Index) const
{
    return Rows ? RowHeights(Index) : ColWidths(Index);
}

// Walks the tracks in view and stops at the wanted one by returning false from the visitor; a
// track that is not reached leaves -1.
Integer TCustomGrid::TrackStart(bool Rows, Integer Index)
{
    Integer start = -1;
    ForEachVisibleTrack(Rows, [&](Integer i, Integer pos) { return i == Index ? (start = pos, false) : true; });
    return start;
}

// Takes the first track whose end lies behind Pos. The grid line after a track counts as part of
// it, so a click on a line still hits a cell. Positions on a scroll bar lie outside DataRect and
// give -1.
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
    // Out of view in one direction is enough for an empty rectangle; callers test for it with
    // IsRectEmpty. A cell partly in view is cut off at the data area's edge instead.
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
    // One missing coordinate clears both, so callers such as StartMove can test X alone.
    if (cell.X < 0 || cell.Y < 0) return {-1, -1};
    return cell;
}

// ---- Model and current cell ----

void TCustomGrid::ModelChanged(TObject*)
{
    // While updatingCell_ is set the change came from the editor itself, and loading the text back
    // would interfere with the typing.
    if (editing_ && !updatingCell_) {
        // The current cell can move in the model without MoveCurrent, for instance through
        // SetSelection; the editor then takes over the new cell.
        if (editCell_ != TGridCoord{Col(), Row()}) LoadEditor();
        const AnsiString text = GetEditText(editCell_.X, editCell_.Y);
        // Equal text is left alone, so a change elsewhere in the grid does not rewrite the editor.
        if (text != editor_->EditText()) editor_->SetEditText(text);
        PlaceEditor();
    }
    if (TopRow() != lastTop_ || LeftCol() != lastLeft_) TopLeftChanged();
    InvalidateView();
}

// Records the present scroll position as the one on the surface, because the coming full repaint
// will draw it. ModelTopLeftChanged measures its next pixel move from these values.
void TCustomGrid::InvalidateView()
{
    viewTop_ = TopRow();
    viewLeft_ = LeftCol();
    Invalidate();
    wholeInvalid_ = Showing();
}

void TCustomGrid::ModelTopLeftChanged(TObject* Sender)
{
    // Moving pixels is no use while an editor lies over a cell, a track is being dragged, the grid
    // is hidden or nothing has been recorded as shown yet (-1); these cases repaint everything.
    if (editing_ || drag_ == dgMove || !Showing() || viewTop_ < 0) return ModelChanged(Sender);
    // A full repaint is already pending, so there are no valid pixels to move; noting the new
    // position is enough.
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
    // ScrollTracks moves one strip along one axis, so a diagonal change is painted whole.
    if (rows && cols) return InvalidateView();
    viewTop_ = TopRow();
    viewLeft_ = LeftCol();
    ScrollTracks(rows, rows ? view.Y : view.X);
}

// Moves the strip behind the fixed tracks by the summed sizes and lines of the tracks between Old
// and the present first one. Going from top row 1 to 3 with rows 24 high moves it up by 2 * (24 +
// LineWidth). The strip takes in the fixed columns when rows scroll, since the row headers travel
// with their rows.
void TCustomGrid::ScrollTracks(bool Rows, Integer Old)
{
    const Integer now = Rows ? TopRow() : LeftCol();
    const TRect data = DataRect();
    const auto size = [this, Rows](Integer i) { return TrackSize(Rows, i); };
    const Integer fixed = FixedExtent(Rows ? FixedRows() : FixedCols(), size);
    const TRect area = Rows ? Rect(0, fixed, data.Right, data.Bottom) : Rect(fixed, 0, data.Right, data.Bottom);
    const Integer span = Rows ? area.Height() : area.Width();
    Integer distance = 0;
    // Stops once the view is filled, so a jump across thousands of rows does not measure each of
    // them.
    for (Integer i = std::min(Old, now); i < std::max(Old, now) && distance < span; ++i)
        distance += size(i) + LineWidth;
    // once the steps since the last painting add up to the view, every row in it is new
    scrolled_ += distance;
    // Steps in either direction add to the sum, so scrolling down and back up can reach this limit
    // too.
    if (scrolled_ >= span) return InvalidateView();
    const Integer step = Old < now ? -distance : distance;
    Desktop().ScrollWindow(this, area, Rows ? 0 : step, Rows ? step : 0);
    // The bars lie outside the moved strip, so their thumbs have to be painted anew.
    for (bool vertical : {true, false}) {
        const TRect bar = Bar(vertical).Bounds;
        if (vertical ? hasVertBar_ : hasHorzBar_) InvalidateRect(&bar, false);
    }
}

void TCustomGrid::ModelCellChanged(TObject* Sender, Integer ACol, Integer ARow)
{
    // The changed cell may be the one being edited, so the full path runs and compares the
    // editor's text with it.
    if (editing_) {
        ModelChanged(Sender);
        return;
    }
    if (!Showing() || wholeInvalid_) return;
    const TRect cell = CellRect(ACol, ARow);
    if (!IsRectEmpty(cell)) InvalidateRect(&cell, !ControlStyle().Contains(csOpaque));
}

// The position is recorded before the event, so a handler that scrolls again is compared with the
// present position and not with the old one.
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

// The order matters: the range check throws and SelectCell refuses before anything has changed,
// with the layout fresh for the scrolling below. The editor closes before the model moves,
// otherwise ModelChanged would load the new cell into it.
void TCustomGrid::MoveCurrent(Integer ACol, Integer ARow, bool Extend)
{
    if (ACol < 0 || ARow < 0 || ACol >= ColCount() || ARow >= RowCount())
        throw EInvalidGridOperation(rtlconsts::SIndexOutOfRange);
    UpdateLayout();
    if (!SelectCell(ACol, ARow)) return;
    const bool keepEditor = editing_ && options_.Contains(goAlwaysShowEditor);
    HideEditor();
    if (Extend) {
        // The anchor stays put while the opposite corner moves, so the corners may arrive in
        // reverse order: anchor (3, 3) and target (1, 5) pass {3, 3, 1, 5}.
        model_->SetSelection({anchor_.X, anchor_.Y, ACol, ARow});
        if (Row() < TopRow()) model_->SetTopRow(Row());
        // Brings the row in as the last whole one: with 5 visible rows, top row 3 and row 9, the
        // top becomes 9 - 5 + 1 = 5.
        if (Row() >= TopRow() + visibleRows_) model_->SetTopRow(Row() - visibleRows_ + 1);
        if (Col() < LeftCol()) model_->SetLeftCol(Col());
        if (Col() >= LeftCol() + visibleCols_) model_->SetLeftCol(Col() - visibleCols_ + 1);
    } else {
        model_->FocusCell(ACol, ARow);
        // Read back from the model, so the anchor is the cell that really became current.
        anchor_ = {Col(), Row()};
    }
    if (keepEditor || options_.Contains(goAlwaysShowEditor)) ShowEditor();
}

void TCustomGrid::MoveBy(Integer DCol, Integer DRow, bool Extend)
{
    // Extending steps from the corner opposite the anchor. With the anchor in column 2 and columns
    // 2 to 5 selected, a step right goes from 5 to 6; with 1 to 2 selected it starts from 1.
    const TGridCoord from = Extend ? TGridCoord{Selection().Left == anchor_.X ? Selection().Right : Selection().Left,
                                                Selection().Top == anchor_.Y ? Selection().Bottom : Selection().Top}
                                   : TGridCoord{Col(), Row()};
    // Keeps the target among the scrolled cells. std::clamp needs its lower bound not above the
    // upper one, so there must be more columns and rows than fixed ones.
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
    // Runs after the model holds the new width; mouse sizing comes through here as well, so
    // derived grids hear of both.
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
    // Made once and kept: HideEditor just hides it, and the destructor deletes it.
    if (!editor_) editor_ = CreateEditor();
    editing_ = true;
    LoadEditor();
    PlaceEditor();
    // Focus passes to the editor only from the grid itself, so opening it from code does not take
    // focus from another control.
    if (Focused() && editor_->CanFocus()) editor_->SetFocus();
    Invalidate();
}

void TCustomGrid::HideEditor()
{
    if (!editing_) return;
    editing_ = false;
    // Asked before hiding, since a hidden control can no longer report the focus it had.
    const bool hadFocus = editor_->Focused();
    editor_->Hide();
    if (hadFocus && CanFocus()) SetFocus();
    Invalidate();
}

// The editor takes the current cell's contents.
void TCustomGrid::LoadEditor()
{
    // From here on typed text is written to editCell_, not to whatever cell is current at the
    // time.
    editCell_ = {Col(), Row()};
    editor_->UpdateContents();
    // Read back from the editor, so CancelEdit compares with the text as the editor holds it.
    editOriginal_ = editor_->EditText();
}

void TCustomGrid::PlaceEditor()
{
    const TRect cell = CellRect(editCell_.X, editCell_.Y);
    if (IsRectEmpty(cell)) {
        // Editing stays on while the cell is out of view, so the editor comes back with its cell
        // when that scrolls in again.
        editor_->Hide();
        return;
    }
    editor_->SetBoundsRect(cell);
    editor_->Show();
}

void TCustomGrid::EditorTextChanged()
{
    // Tells ModelChanged to leave the editor alone during the write. The flag is also reset when a
    // handler throws; otherwise later model changes would no longer reach the editor.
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
    // The cell already holds what was typed, so undoing means writing the original text back the
    // same way. Unchanged text raises no event.
    if (editor_->EditText() != editOriginal_) {
        editor_->SetEditText(editOriginal_);
        EditorTextChanged();
    }
    if (!options_.Contains(goAlwaysShowEditor)) HideEditor();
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
        // A clear brush lets the text go over the background already painted. The solid style is
        // back before OnDrawCell runs, so its handler draws on top of the text with a filling
        // brush.
        canvas->Brush()->SetStyle(bsClear);
        canvas->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, ShownText(Model()->Cells(ACol, ARow)));
        canvas->Brush()->SetStyle(bsSolid);
    }
    TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

AnsiString TStringGrid::GetEditText(Integer ACol, Integer ARow)
{
    // The handler starts from the model's text and may replace it for the editor.
    AnsiString value = Model()->Cells(ACol, ARow);
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TStringGrid::SetEditText(Integer ACol, Integer ARow, const AnsiString& Value)
{
    // The counts may have shrunk while the editor was open, so a cell that is gone is not written;
    // the event is raised either way, after the model has the text.
    if (ACol < ColCount() && ARow < RowCount()) Model()->SetCells(ACol, ARow, Value);
    TDrawGrid::SetEditText(ACol, ARow, Value);
}

namespace {

// The defaults for border, drawing, fixed colour, options and scroll bars repeat the initial
// values of the members in Grid.h, so change them together.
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
        .Property("ScrollBars", &TCustomGrid::ScrollBars, &TCustomGrid::SetScrollBars)
        .Default(ssBoth)
        .Property("OnDrawCell", &TCustomGrid::OnDrawCell)
        .Property("OnGetEditText", &TCustomGrid::OnGetEditText)
        .Property("OnColumnMoved", &TCustomGrid::OnColumnMoved)
        .Property("OnRowMoved", &TCustomGrid::OnRowMoved)
        .Property("OnSelectCell", &TCustomGrid::OnSelectCell)
        .Property("OnSetEditText", &TCustomGrid::OnSetEditText)
        .Property("OnTopLeftChanged", &TCustomGrid::OnTopLeftChanged);
// Objects in one source file are constructed in order of definition, so the base grid's entry
// exists before these two, which add no properties of their own.
const TPublished<TDrawGrid> drawGrid;
const TPublished<TStringGrid> stringGrid;

}  // namespace
