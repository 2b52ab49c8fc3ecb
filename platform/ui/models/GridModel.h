#pragma once
// The string grid without a window: cells with their objects, row and column counts with the fixed rows and
// columns, the current cell and selection, the first visible row and column, column widths and row heights,
// row and column moves, and the grid's row operations and file formats.
//
// Cells are raw bytes. Text beyond RowCount and ColCount is kept and shows again when the counts grow back.
// Writing a cell outside the counts raises EInvalidGridOperation "Grid index out of range"; reading one gives
// the kept text, or an empty text where there never was one.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/models/CellStore.h"
#include "platform/ui/models/CellText.h"

#include <vector>

class TStream;
class TGridModel;

ZV_EXCEPTION_CLASS(EInvalidGridOperation, Exception);

struct TGridCoord {
    Integer X;
    Integer Y;
    bool operator==(const TGridCoord&) const = default;
};

struct TGridRect {
    Integer Left;
    Integer Top;
    Integer Right;
    Integer Bottom;
    bool operator==(const TGridRect&) const = default;
};

// (Sender, Progression, Total) of loading and saving.
using TGridProgressEvent = TDelegate<void(TObject* Sender, Integer Progression, Integer Total)>;
// (Sender, ACol, ARow) of a change of one cell.
using TGridCellEvent = TDelegate<void(TObject* Sender, Integer ACol, Integer ARow)>;

// One row or column of a grid as strings (Rows, Cols): reading and writing go to the cells. Insert and
// Delete raise EInvalidGridOperation "Cannot insert or delete rows from grid"; Add puts the string into the
// first empty cell (-1 when there is none); Clear empties every cell; Assign copies as many entries as fit.
class TGridStrings : public TStrings {
public:
    TGridStrings(TGridModel* Grid, bool IsRow, Integer Index) : grid_(Grid), isRow_(IsRow), index_(Index) {}

    Integer Count() const override;
    Integer Add(AnsiString S) override;
    void Insert(Integer Index, AnsiString S) override;
    void Delete(Integer Index) override;
    void Clear() override;
    void Assign(TPersistent* Source) override;

protected:
    AnsiString Get(Integer Index) const override;
    TObject* GetObject(Integer Index) const override;
    void Put(Integer Index, AnsiString S) override;
    void PutObject(Integer Index, TObject* AObject) override;

private:
    TGridCoord Cell(Integer Index) const;

    TGridModel* grid_;
    bool isRow_;
    Integer index_;
};

// Widths of the columns or heights of the rows: each one its own value or the default.
class TGridTrackSizes {
public:
    explicit TGridTrackSizes(Integer Default) : default_(Default) {}
    Integer Default() const { return default_; }
    // A new default replaces every value.
    void SetDefault(Integer Value);
    Integer Get(Integer Index) const;
    void Set(Integer Index, Integer Value);
    void Move(Integer From, Integer To);

private:
    Integer default_;
    std::vector<Integer> sizes_;  // -1: the default; empty while all are
};

class TGridModel : public TObject {
public:
    // 5 x 5 cells, one fixed row and one fixed column, as a new string grid.
    TGridModel();
    TGridModel(const TGridModel&) = delete;
    TGridModel& operator=(const TGridModel&) = delete;

    // Counts of at least 1; a count not above the fixed count lowers the fixed count to one less.
    Integer RowCount() const { return rowCount_; }
    void SetRowCount(Integer Value);
    Integer ColCount() const { return colCount_; }
    void SetColCount(Integer Value);
    // Raise EInvalidGridOperation "Fixed row count must be less than row count" (columns alike), and
    // "Grid index out of range" for a negative count.
    Integer FixedRows() const { return fixedRows_; }
    void SetFixedRows(Integer Value);
    Integer FixedCols() const { return fixedCols_; }
    void SetFixedCols(Integer Value);

    AnsiString Cells(Integer ACol, Integer ARow) const;
    void SetCells(Integer ACol, Integer ARow, std::string_view Value);
    TObject* Objects(Integer ACol, Integer ARow) const;
    void SetObjects(Integer ACol, Integer ARow, TObject* Value);
    // Views of one row or column; SetRows and SetCols copy Value into them.
    TGridStrings Rows(Integer Index) { return TGridStrings(this, true, Index); }
    TGridStrings Cols(Integer Index) { return TGridStrings(this, false, Index); }
    void SetRows(Integer Index, TStrings* Value);
    void SetCols(Integer Index, TStrings* Value);

    // The current cell lies outside the fixed rows and columns (as far as the counts allow). Setting it
    // outside the counts raises EInvalidGridOperation "Grid index out of range"; into a fixed row or column,
    // it goes to the first row or column that is not fixed. Setting Row or Col collapses the selection to it.
    Integer Row() const { return row_; }
    void SetRow(Integer Value) { FocusCell(col_, Value); }
    Integer Col() const { return col_; }
    void SetCol(Integer Value) { FocusCell(Value, row_); }
    void FocusCell(Integer ACol, Integer ARow);
    // The selected cells, always holding the current cell; cut to the grid, corners in any order.
    TGridRect Selection() const { return selection_; }
    void SetSelection(const TGridRect& Value);

    // The first scrolled row and column, kept between the fixed ones and the last full page.
    Integer TopRow() const { return topRow_; }
    void SetTopRow(Integer Value);
    Integer LeftCol() const { return leftCol_; }
    void SetLeftCol(Integer Value);
    // How many scrolled rows and columns the control shows (at least 1); limits TopRow and LeftCol.
    void SetVisibleCounts(Integer Cols, Integer Rows);

    Integer DefaultColWidth() const { return colWidths_.Default(); }
    void SetDefaultColWidth(Integer Value);
    Integer DefaultRowHeight() const { return rowHeights_.Default(); }
    void SetDefaultRowHeight(Integer Value);
    // Outside the counts, reading gives the default and writing raises "Grid index out of range".
    Integer ColWidths(Integer Index) const { return colWidths_.Get(Index); }
    void SetColWidths(Integer Index, Integer Value);
    Integer RowHeights(Integer Index) const { return rowHeights_.Get(Index); }
    void SetRowHeights(Integer Index, Integer Value);

    // Moves a row (column) with its cells, objects and height (width) so that it ends at ToIndex. The current
    // cell and the selection follow the rows (columns) they were on.
    void MoveRow(Integer FromIndex, Integer ToIndex);
    void MoveColumn(Integer FromIndex, Integer ToIndex);

    // One more row; Index is clamped to the new rows; the rows from it on move down and row Index is emptied.
    TGridStrings InsertRow(Integer Index);
    // Index is clamped to the rows; the rows below move up; the count shrinks, but never below one row: the
    // only row is left as it is.
    void RemoveRow(Integer Index);
    // Empties every cell within the counts; the counts stay.
    void Clear();
    // Takes Source's cells, objects and counts in one step, as a grid filled elsewhere; Source gets this grid's
    // old ones. Fixed counts, sizes and the scroll position stay as far as the new counts allow.
    void TakeCells(TGridModel& Source);

    // Both readers refuse a file larger than MaxFileSize with EReadError before reading it, and read no more
    // than the size they checked (a stream whose size reads 0 up to MaxFileSize), so a file that grows while it
    // loads adds nothing. A lack of memory while they read raises EReadError "Not enough memory to read the
    // file". They show no cursor: the control or window that asks for the load does.
    static constexpr Int64 MaxFileSize = Int64(1) << 30;
    // Text files: one row per line, fields split at Separator outside quoted parts (SplitDelimitedLine); a
    // UTF-8 byte-order mark before the first line is dropped. The reader sets RowCount to the line count,
    // ColCount to the widest line (at least FixedCols + 1) and leaves cells beyond a line's fields as they were;
    // a file holding a NUL or a line longer than MaxLineLength raises EReadError naming its line (counted from
    // 1), and so does a file whose table would take more than MemoryBudget bytes (16 bytes a cell, and the
    // bytes of each field longer than 15), naming its rows and the budget, before the table is made; a file that
    // changed between counting and reading raises EReadError. The writer quotes a cell that holds Separator or
    // QuoteChar (doubling the quotes), and the first cell when it starts with a byte-order mark, so that it reads
    // back; it writes CR, LF and NUL as blanks. Loading changes nothing when it
    // fails (also when a progress handler raises); saving replaces the file whole or leaves the old one. The
    // stream forms read from the stream's position to its end and write at its position.
    static constexpr Int64 MaxLineLength = 64 * 1024;
    // A share of what a user's machine holds: some 89 million rows of three cells.
    static constexpr Int64 DefaultMemoryBudget = Int64(4) << 30;
    Int64 MemoryBudget() const { return memoryBudget_; }
    void SetMemoryBudget(Int64 Value) { memoryBudget_ = Value; }
    void LoadFromCSV(const AnsiString& FileName, char Separator, char QuoteChar, bool StripQuotes);
    void LoadFromCSV(TStream* Stream, char Separator, char QuoteChar, bool StripQuotes);
    void SaveToCSV(const AnsiString& FileName, char Separator, char QuoteChar);
    void SaveToCSV(TStream* Stream, char Separator, char QuoteChar);
    // The byte format: each cell's bytes (0x00 and 0x01 written as blanks), 0x00 after every cell of a row but
    // the last, 0x01 after each row. Reading replaces every cell: RowCount becomes the number of complete rows
    // (at least FixedRows + 1), ColCount grows to the widest; bytes after the last 0x01 are dropped. A file
    // whose rows x columns would pass MaxFileCells raises EReadError before the table grows that far.
    static constexpr Int64 MaxFileCells = 3000000;
    void LoadFromFile(const AnsiString& FileName);
    void LoadFromStream(TStream* Stream);
    void SaveToFile(const AnsiString& FileName);
    void SaveToStream(TStream* Stream);

    TGridProgressEvent OnLoadProgress;
    TGridProgressEvent OnSaveProgress;
    // After the cells, counts or current cell changed.
    TNotifyEvent OnChange;
    // When assigned, told in place of OnChange after one cell's text alone changed (Cells).
    TGridCellEvent OnCellChange;
    // When assigned, told in place of OnChange after SetTopRow or SetLeftCol changed nothing but the scroll
    // position (or nothing at all).
    TNotifyEvent OnTopLeftChange;

private:
    void Changed();
    void MoveTopLeft(Integer Left, Integer Top);
    void Progress(const TGridProgressEvent& Event, Integer Progression, Integer Total);
    AnsiString CsvText(char Separator, char QuoteChar);
    void ReadCSV(TStream* Stream, char Separator, char QuoteChar, bool StripQuotes);
    void ReadCells(TStream* Stream);
    void Resize(Integer Cols, Integer Rows);
    // Room for the cells first (this may fail), then the counts (this cannot).
    void MakeRoom(Integer Cols, Integer Rows);
    void SetCounts(Integer Cols, Integer Rows) noexcept;
    bool StoredColsEmpty(Integer From) const;
    void CheckCell(Integer ACol, Integer ARow) const;
    void CheckTrack(Integer Index, Integer Count) const;
    void ClampPosition();
    void SetCellText(Integer ACol, Integer ARow, std::string_view Text);
    void CopyRow(Integer From, Integer To);
    void ClearRow(Integer ARow);

    TCellStore<TCellText> cells_;
    TCellStore<TObject*> objects_;  // empty until an object is set
    Integer rowCount_ = 5;
    Integer colCount_ = 5;
    Integer fixedRows_ = 1;
    Integer fixedCols_ = 1;
    Integer row_ = 1;
    Integer col_ = 1;
    TGridRect selection_{1, 1, 1, 1};
    Integer topRow_ = 1;
    Integer leftCol_ = 1;
    Integer visibleRows_ = 1;
    Integer visibleCols_ = 1;
    TGridTrackSizes colWidths_{64};
    TGridTrackSizes rowHeights_{24};
    Int64 memoryBudget_ = DefaultMemoryBudget;
};

// Where the row (column) at Index ends when the one at FromIndex moves to ToIndex.
Integer MovedTrackIndex(Integer Index, Integer FromIndex, Integer ToIndex);

// Splits one line of a text file at Separator outside quoted parts; with StripQuotes a field that starts with
// QuoteChar is unquoted (doubled quotes inside become one, text after the closing quote is dropped).
std::vector<AnsiString> SplitDelimitedLine(std::string_view Line, char Separator, char QuoteChar, bool StripQuotes);
