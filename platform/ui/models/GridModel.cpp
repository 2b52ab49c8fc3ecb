/*
 * Holds the state of a string grid and keeps its parts consistent. The cell and object stores may
 * be larger than the counts, so writes are checked against the counts while reads go by what is
 * stored. An operation that changes counts or order works on the stores first, lets ClampPosition
 * bring the current cell, selection and scroll position back within their limits, and then
 * notifies. Row and column views hold just a grid pointer and an index, and pass reads and writes
 * on to the grid.
 */
#include "platform/ui/models/GridModel.h"

#include "platform/ui/models/ModelConsts.h"

#include <algorithm>

namespace {

[[noreturn]] void IndexError()
{
    throw EInvalidGridOperation(rtlconsts::SIndexOutOfRange);
}

// The ends of a selected span after a move, in order again.
void MoveSpan(Integer& Low, Integer& High, Integer FromIndex, Integer ToIndex)
{
    const Integer a = MovedTrackIndex(Low, FromIndex, ToIndex);
    const Integer b = MovedTrackIndex(High, FromIndex, ToIndex);
    // Moving track 1 to 4 under the span 1..3 sends its ends to 4 and 2, so the span becomes 2..4.
    // Only the ends are followed: a track between them can drop out and another can come in.
    Low = std::min(a, b);
    High = std::max(a, b);
}

}  // namespace

// ---- TGridStrings ----------------------------------------------------------------------------------------

Integer TGridStrings::Count() const
{
    return isRow_ ? grid_->ColCount() : grid_->RowCount();
}

TGridCoord TGridStrings::Cell(Integer Index) const
{
    // Count is asked anew on each call, so a view follows later changes of the counts. index_
    // itself is not checked here: a write with a bad one raises in CheckCell, a read falls through
    // to the stored text.
    if (Index < 0 || Index >= Count()) IndexError();
    return isRow_ ? TGridCoord{Index, index_} : TGridCoord{index_, Index};
}

AnsiString TGridStrings::Get(Integer Index) const
{
    const TGridCoord c = Cell(Index);
    return grid_->Cells(c.X, c.Y);
}

TObject* TGridStrings::GetObject(Integer Index) const
{
    const TGridCoord c = Cell(Index);
    return grid_->Objects(c.X, c.Y);
}

void TGridStrings::Put(Integer Index, AnsiString S)
{
    const TGridCoord c = Cell(Index);
    grid_->SetCells(c.X, c.Y, S);
}

void TGridStrings::PutObject(Integer Index, TObject* AObject)
{
    const TGridCoord c = Cell(Index);
    grid_->SetObjects(c.X, c.Y, AObject);
}

Integer TGridStrings::Add(AnsiString S)
{
    for (Integer i = 0; i < Count(); ++i) {
        // Only the text decides: a cell with an object but no text is taken, and keeps its object.
        if (Get(i).empty()) {
            Put(i, std::move(S));
            return i;
        }
    }
    return -1;
}

void TGridStrings::Insert(Integer Index, AnsiString S)
{
    throw EInvalidGridOperation(rtlconsts::SInvalidStringGridOp);
}

void TGridStrings::Delete(Integer Index)
{
    throw EInvalidGridOperation(rtlconsts::SInvalidStringGridOp);
}

void TGridStrings::Clear()
{
    for (Integer i = 0; i < Count(); ++i) {
        Put(i, AnsiString());
        PutObject(i, nullptr);
    }
}

void TGridStrings::Assign(TPersistent* Source)
{
    const auto* source = dynamic_cast<TStrings*>(Source);
    if (!source) {
        TStrings::Assign(Source);
        return;
    }
    // The shorter side sets the limit. Three strings assigned to a row of five cells write cells 0
    // to 2 and leave 3 and 4 as they were.
    const Integer n = std::min(source->Count(), Count());
    for (Integer i = 0; i < n; ++i) {
        Put(i, source->Strings(i));
        PutObject(i, source->Objects(i));
    }
}

// ---- TGridTrackSizes -------------------------------------------------------------------------------------

void TGridTrackSizes::SetDefault(Integer Value)
{
    default_ = Value;
    sizes_.clear();
}

Integer TGridTrackSizes::Get(Integer Index) const
{
    if (Index >= 0 && Index < static_cast<Integer>(sizes_.size()) && sizes_[Index] >= 0) return sizes_[Index];
    return default_;
}

void TGridTrackSizes::Set(Integer Index, Integer Value)
{
    if (Index >= static_cast<Integer>(sizes_.size())) sizes_.resize(Index + 1, -1);
    // Negative values become 0, because a stored -1 would read back as the default. Index must not
    // be negative; callers run CheckTrack first.
    sizes_[Index] = std::max(Value, 0);
}

void TGridTrackSizes::Move(Integer From, Integer To)
{
    // With no value of its own stored, every track has the default size and a move changes
    // nothing.
    if (sizes_.empty()) return;
    const Integer needed = std::max(From, To) + 1;
    if (needed > static_cast<Integer>(sizes_.size())) sizes_.resize(needed, -1);
    // The rotation covers just the tracks from the lower to the higher index. With sizes 10, 20,
    // 30, 40, moving 1 to 3 gives 10, 30, 40, 20, and moving 3 to 1 gives 10, 40, 20, 30. Equal
    // indexes leave the order alone.
    const auto lo = sizes_.begin() + std::min(From, To);
    const auto hi = sizes_.begin() + needed;
    if (From < To) {
        std::rotate(lo, lo + 1, hi);
    } else {
        std::rotate(lo, hi - 1, hi);
    }
}

// ---- TGridModel ------------------------------------------------------------------------------------------

TGridModel::TGridModel()
{
    cells_.Extend(colCount_, rowCount_);
}

void TGridModel::Changed()
{
    if (OnChange) OnChange(this);
}

void TGridModel::CheckCell(Integer ACol, Integer ARow) const
{
    if (ACol < 0 || ARow < 0 || ACol >= colCount_ || ARow >= rowCount_) IndexError();
}

void TGridModel::CheckTrack(Integer Index, Integer Count) const
{
    if (Index < 0 || Index >= Count) IndexError();
}

void TGridModel::MakeRoom(Integer Cols, Integer Rows)
{
    cells_.Extend(Cols, Rows);
    // A grid that never had an object set has no object store, and gets none here.
    if (objects_.Cols() > 0) objects_.Extend(Cols, Rows);
}

// Room first: when there is none, the grid stays as it was.
void TGridModel::Resize(Integer Cols, Integer Rows)
{
    MakeRoom(Cols, Rows);
    SetCounts(Cols, Rows);
    Changed();
}

void TGridModel::SetCounts(Integer Cols, Integer Rows) noexcept
{
    colCount_ = Cols;
    rowCount_ = Rows;
    // Both counts must be at least 1, so that a fixed count stays below its count and the ranges
    // in ClampPosition are not inverted. Five rows with three fixed, cut to two rows, keep one
    // fixed row.
    fixedCols_ = std::min(fixedCols_, colCount_ - 1);
    fixedRows_ = std::min(fixedRows_, rowCount_ - 1);
    ClampPosition();
}

void TGridModel::SetRowCount(Integer Value)
{
    Resize(colCount_, std::max(Value, 1));
}

bool TGridModel::StoredColsEmpty(Integer From) const
{
    // Once an object store exists its columns count as used, whether or not they hold a pointer.
    if (objects_.Cols() > 0) return false;
    for (Integer r = 0; r < cells_.Rows(); ++r) {
        for (Integer c = From; c < cells_.Cols(); ++c) {
            if (!cells_.At(c, r).Empty()) return false;
        }
    }
    return true;
}

void TGridModel::SetColCount(Integer Value)
{
    Value = std::max(Value, 1);
    // Columns given up before they held anything need no room (a new grid's five shrink to the three used).
    if (Value < cells_.Cols() && StoredColsEmpty(Value)) cells_.TruncateCols(Value);
    Resize(Value, rowCount_);
}

void TGridModel::SetFixedRows(Integer Value)
{
    if (Value < 0) IndexError();
    if (Value >= rowCount_) throw EInvalidGridOperation(rtlconsts::SFixedRowTooBig);
    fixedRows_ = Value;
    // The current cell may now lie in a fixed row; this moves it to the first row that is not
    // fixed.
    ClampPosition();
    Changed();
}

void TGridModel::SetFixedCols(Integer Value)
{
    if (Value < 0) IndexError();
    if (Value >= colCount_) throw EInvalidGridOperation(rtlconsts::SFixedColTooBig);
    fixedCols_ = Value;
    ClampPosition();
    Changed();
}

void TGridModel::ClampPosition()
{
    // std::clamp needs its lower bound not above its upper one, which holds because the fixed
    // counts are less than the counts.
    const auto clampRow = [this](Integer r) { return std::clamp(r, fixedRows_, rowCount_ - 1); };
    const auto clampCol = [this](Integer c) { return std::clamp(c, fixedCols_, colCount_ - 1); };
    row_ = clampRow(row_);
    col_ = clampCol(col_);
    selection_ = {clampCol(selection_.Left), clampRow(selection_.Top), clampCol(selection_.Right),
                  clampRow(selection_.Bottom)};
    // The current cell is clamped before this test, since the selection must contain it. If it
    // does not, the selection shrinks to that cell.
    if (col_ < selection_.Left || col_ > selection_.Right || row_ < selection_.Top || row_ > selection_.Bottom) {
        selection_ = {col_, row_, col_, row_};
    }
    // With 20 rows, one fixed and five visible, the top row ranges from 1 to 15. When everything
    // fits, the inner max leaves the first row that is not fixed as the only choice.
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, rowCount_ - visibleRows_));
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, colCount_ - visibleCols_));
}

AnsiString TGridModel::Cells(Integer ACol, Integer ARow) const
{
    if (!cells_.Contains(ACol, ARow)) return AnsiString();
    return AnsiString(cells_.At(ACol, ARow).View());
}

void TGridModel::SetCellText(Integer ACol, Integer ARow, std::string_view Text)
{
    cells_.At(ACol, ARow).Assign(Text);
}

void TGridModel::SetCells(Integer ACol, Integer ARow, std::string_view Value)
{
    CheckCell(ACol, ARow);
    SetCellText(ACol, ARow, Value);
    // One handler or the other runs, not both, so a listener that assigns OnCellChange does not
    // hear of cell writes through OnChange.
    if (OnCellChange) {
        OnCellChange(this, ACol, ARow);
    } else {
        Changed();
    }
}

TObject* TGridModel::Objects(Integer ACol, Integer ARow) const
{
    return objects_.Contains(ACol, ARow) ? objects_.At(ACol, ARow) : nullptr;
}

void TGridModel::SetObjects(Integer ACol, Integer ARow, TObject* Value)
{
    CheckCell(ACol, ARow);
    // The object store is made as large as the cell store, so that moves, copies and clears can
    // use the same indexes in both. Setting an object raises no event.
    objects_.Extend(cells_.Cols(), cells_.Rows());
    objects_.At(ACol, ARow) = Value;
}

void TGridModel::SetRows(Integer Index, TStrings* Value)
{
    Rows(Index).Assign(Value);
}

void TGridModel::SetCols(Integer Index, TStrings* Value)
{
    Cols(Index).Assign(Value);
}

void TGridModel::FocusCell(Integer ACol, Integer ARow)
{
    CheckCell(ACol, ARow);
    col_ = std::max(ACol, fixedCols_);
    row_ = std::max(ARow, fixedRows_);
    selection_ = {col_, row_, col_, row_};
    if (row_ < topRow_) topRow_ = row_;
    // Scrolls no further than needed. With top row 1 and five visible rows, focusing row 8 makes
    // the top row 4, showing 4 to 8.
    if (row_ >= topRow_ + visibleRows_) topRow_ = row_ - visibleRows_ + 1;
    if (col_ < leftCol_) leftCol_ = col_;
    if (col_ >= leftCol_ + visibleCols_) leftCol_ = col_ - visibleCols_ + 1;
    ClampPosition();
    Changed();
}

void TGridModel::SetSelection(const TGridRect& Value)
{
    // The current cell is the Right and Bottom corner as given, before the corners are put in
    // order. Left 4 and Right 2 give columns 2 to 4 with column 2 current. Corners outside the
    // grid are cut by ClampPosition and raise nothing.
    col_ = Value.Right;
    row_ = Value.Bottom;
    selection_ = {std::min(Value.Left, Value.Right), std::min(Value.Top, Value.Bottom),
                  std::max(Value.Left, Value.Right), std::max(Value.Top, Value.Bottom)};
    ClampPosition();
    Changed();
}

void TGridModel::SetTopRow(Integer Value)
{
    MoveTopLeft(leftCol_, Value);
}

void TGridModel::SetLeftCol(Integer Value)
{
    MoveTopLeft(Value, topRow_);
}

void TGridModel::MoveTopLeft(Integer Left, Integer Top)
{
    const Integer row = row_;
    const Integer col = col_;
    const TGridRect selection = selection_;
    leftCol_ = Left;
    topRow_ = Top;
    ClampPosition();
    // Compared after clamping, so a listener gets the narrower event only if the cell and
    // selection really stayed.
    if (OnTopLeftChange && row == row_ && col == col_ && selection == selection_) return OnTopLeftChange(this);
    Changed();
}

void TGridModel::SetVisibleCounts(Integer Cols, Integer Rows)
{
    visibleCols_ = std::max(Cols, 1);
    visibleRows_ = std::max(Rows, 1);
    // Unlike the other setters this raises no event, even if the clamp moves the scroll position.
    ClampPosition();
}

void TGridModel::SetDefaultColWidth(Integer Value)
{
    colWidths_.SetDefault(Value);
    Changed();
}

void TGridModel::SetDefaultRowHeight(Integer Value)
{
    rowHeights_.SetDefault(Value);
    Changed();
}

void TGridModel::SetColWidths(Integer Index, Integer Value)
{
    CheckTrack(Index, colCount_);
    colWidths_.Set(Index, Value);
    Changed();
}

void TGridModel::SetRowHeights(Integer Index, Integer Value)
{
    CheckTrack(Index, rowCount_);
    rowHeights_.Set(Index, Value);
    Changed();
}

void TGridModel::MoveRow(Integer FromIndex, Integer ToIndex)
{
    // Both indexes are checked before anything moves, so a bad one leaves the grid untouched.
    CheckTrack(FromIndex, rowCount_);
    CheckTrack(ToIndex, rowCount_);
    cells_.MoveRow(FromIndex, ToIndex);
    if (objects_.Cols() > 0) objects_.MoveRow(FromIndex, ToIndex);
    rowHeights_.Move(FromIndex, ToIndex);
    row_ = MovedTrackIndex(row_, FromIndex, ToIndex);
    MoveSpan(selection_.Top, selection_.Bottom, FromIndex, ToIndex);
    // The current row may have been carried into the fixed rows. Moving current row 3 to 0 with
    // one fixed row puts the current cell on row 1.
    ClampPosition();
    Changed();
}

void TGridModel::MoveColumn(Integer FromIndex, Integer ToIndex)
{
    CheckTrack(FromIndex, colCount_);
    CheckTrack(ToIndex, colCount_);
    cells_.MoveCol(FromIndex, ToIndex);
    if (objects_.Cols() > 0) objects_.MoveCol(FromIndex, ToIndex);
    colWidths_.Move(FromIndex, ToIndex);
    col_ = MovedTrackIndex(col_, FromIndex, ToIndex);
    MoveSpan(selection_.Left, selection_.Right, FromIndex, ToIndex);
    ClampPosition();
    Changed();
}

Integer MovedTrackIndex(Integer Index, Integer FromIndex, Integer ToIndex)
{
    // Moving 1 to 3 maps 1 to 3, 2 to 1 and 3 to 2; moving 3 to 1 maps 3 to 1, 1 to 2 and 2 to 3.
    // This must agree with the order the stores and TGridTrackSizes::Move produce.
    if (Index == FromIndex) return ToIndex;
    if (FromIndex < Index && Index <= ToIndex) return Index - 1;
    if (ToIndex <= Index && Index < FromIndex) return Index + 1;
    return Index;
}

void TGridModel::CopyRow(Integer From, Integer To)
{
    cells_.CopyRow(From, To);
    if (objects_.Cols() > 0) objects_.CopyRow(From, To);
}

void TGridModel::ClearRow(Integer ARow)
{
    // Runs over the stored columns, not just ColCount, so no kept text shows up in this row when
    // columns grow back.
    for (Integer c = 0; c < cells_.Cols(); ++c) {
        cells_.At(c, ARow).Clear();
        if (objects_.Cols() > 0) objects_.At(c, ARow) = nullptr;
    }
}

TGridStrings TGridModel::InsertRow(Integer Index)
{
    // The count grows first, which already raises OnChange once before the row is in place.
    // Inserting at 2 in five rows brings row 5 to index 2 and shifts 2..4 to 3..5.
    SetRowCount(rowCount_ + 1);
    Index = std::clamp(Index, 0, rowCount_ - 1);
    // The new last row comes round to Index: the rows from Index on move down one, as if copied.
    cells_.MoveRow(rowCount_ - 1, Index);
    if (objects_.Cols() > 0) objects_.MoveRow(rowCount_ - 1, Index);
    // The row brought round may hold text kept from an earlier, larger count. Row heights and the
    // current cell keep their indexes; just cells and objects move.
    ClearRow(Index);
    Changed();
    return Rows(Index);
}

void TGridModel::RemoveRow(Integer Index)
{
    if (rowCount_ <= 1) return;  // the only row stays, text and all
    Index = std::clamp(Index, 0, rowCount_ - 1);
    // Removing row 1 from A, B, C, D first gives A, C, D, B; the copy below then makes it A, C, D,
    // D before the count drops to three.
    cells_.MoveRow(Index, rowCount_ - 1);
    if (objects_.Cols() > 0) objects_.MoveRow(Index, rowCount_ - 1);
    // Rows copied up leave the last one as it was: what shows again when the count grows back.
    CopyRow(rowCount_ - 2, rowCount_ - 1);
    SetRowCount(rowCount_ - 1);
}

void TGridModel::Clear()
{
    // Limited to the counts, so text kept beyond them survives. Objects are dropped, not deleted.
    for (Integer c = 0; c < colCount_; ++c) {
        for (Integer r = 0; r < rowCount_; ++r) {
            cells_.At(c, r).Clear();
            if (objects_.Cols() > 0) objects_.At(c, r) = nullptr;
        }
    }
    Changed();
}

void TGridModel::TakeCells(TGridModel& Source)
{
    if (&Source == this) return;
    std::swap(cells_, Source.cells_);
    std::swap(objects_, Source.objects_);
    const Integer cols = Source.colCount_;
    const Integer rows = Source.rowCount_;
    // Source's counts were saved above because this call overwrites them. Both grids are complete
    // before either one notifies.
    Source.SetCounts(colCount_, rowCount_);
    SetCounts(cols, rows);
    Changed();
    Source.Changed();
}

void TGridModel::Progress(const TGridProgressEvent& Event, Integer Progression, Integer Total)
{
    if (Event) Event(this, Progression, Total);
}
