/*
 * Exercises a string grid from its files to its editor. Text and cell files are written and read
 * back byte for byte, and failing loads are compared with a snapshot that includes cells hidden
 * beyond the counts. Further tests cover row operations, the exchange of a whole model, the
 * drawing of control characters, and the events raised by mouse, focus, editing and scrolling. The
 * small helpers build grids of known size; the input tests add one fixed row and turn editing on.
 */
#include "controls/extended/QxStringGrid.h"

#include "platform/rtl/Streams.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/controls/extended/ExtendedTest.h"

#include <algorithm>

namespace {

using Texts = std::vector<AnsiString>;

// Shaped as the command grid: no fixed rows or columns.
TQxStringGrid* CommandGrid(TWinControl* Parent, Integer Cols, Integer Rows)
{
    auto* grid = new TQxStringGrid(Parent);
    grid->SetParent(Parent);
    grid->SetBounds(0, 0, 280, 150);
    // With no fixed rows or columns, a count of 1 still leaves an ordinary cell, which the one-row
    // and one-cell tests below rely on.
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->SetColCount(Cols);
    grid->SetRowCount(Rows);
    return grid;
}

// Returns exactly ColCount texts, so comparing a row with a list checks the number of columns as
// well.
Texts Row(TQxStringGrid* grid, Integer row)
{
    Texts cells;
    for (Integer c = 0; c < grid->ColCount(); ++c) cells.push_back(grid->Cells(c, row));
    return cells;
}

// Rows may be shorter than the grid is wide; cells without a text are left as they are, not
// cleared.
void Fill(TQxStringGrid* grid, const std::vector<Texts>& rows)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c)
            grid->SetCells(static_cast<Integer>(c), static_cast<Integer>(r), rows[r][c]);
    }
}

// The counts and every stored cell of a corner wider than the counts, hidden ones included.
struct TSnapshot {
    Integer Cols;
    Integer Rows;
    Texts Cells;
    bool operator==(const TSnapshot&) const = default;
};

// Reads 8 rows by 5 columns from the model whatever the counts say, 40 texts in all. A row cut off
// by a smaller RowCount is thus still compared.
TSnapshot Snapshot(TQxStringGrid* grid)
{
    TSnapshot s{grid->ColCount(), grid->RowCount(), {}};
    for (Integer r = 0; r < 8; ++r) {
        for (Integer c = 0; c < 5; ++c) s.Cells.push_back(grid->Model()->Cells(c, r));
    }
    return s;
}

constexpr char Q = '"';

}  // namespace

using QxStringGridFiles = ExtendedTest;

TEST_F(QxStringGridFiles, CommandFileLinesSplitIntoTheirCells)
{
    // A quote at the start of a field encloses it: separators inside are text, a doubled quote
    // gives one, and what follows the closing quote is dropped. Left unclosed, the field loses its
    // last character, so \"abc gives ab. A quote further inside a field is kept as text but still
    // shields separators, as in the fourth case. A line with a single field fills the second cell
    // with an empty text.
    const struct {
        AnsiString line;
        Texts cells;
    } cases[] = {
        {"G1 X10;ok", {"G1 X10", "ok"}},
        {"\"a;b\";c", {"a;b", "c"}},
        {"\"a\"\"b\"", {"a\"b", ""}},
        {"ab\"c;d\"e;f", {"ab\"c;d\"e", "f"}},
        {"\"ab\"cd", {"ab", ""}},
        {"\"abc", {"ab", ""}},
        {"", {"", ""}},
        {"x;", {"x", ""}},
        {"x;a\"b;c", {"x", "a\"b;c"}},  // a quote opened in the second field runs to the end of the line
    };
    AnsiString file;
    // The line end after the last case adds no row: nine lines give nine rows, the empty one
    // included.
    for (const auto& c : cases) file += c.line + "\r\n";
    MakeFile(Path("cases.qvx"), file);
    TQxStringGrid* grid = CommandGrid(NewForm(), 3, 1);
    grid->LoadFromCSV(Path("cases.qvx"), ';', Q, true);
    // Stops here on a wrong count, since the loop reads the rows by case index.
    ASSERT_EQ(grid->RowCount(), static_cast<Integer>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_EQ(Row(grid, static_cast<Integer>(i)), cases[i].cells);
    }
}

TEST_F(QxStringGridFiles, TheWriterQuotesSeparatorsAndQuotesAndBlanksLineBreaks)
{
    // Written and read-back texts differ from the cell where line breaks or NULs occur: each such
    // byte becomes one blank, so CR LF gives two and the original cannot be recovered. Separators
    // and quotes survive, because the writer encloses the cell and doubles its quotes.
    const struct {
        AnsiString cell;
        AnsiString written;
        AnsiString readBack;
    } cases[] = {
        {"a;b\"c", "\"a;b\"\"c\"", "a;b\"c"},
        {"a\"b", "\"a\"\"b\"", "a\"b"},
        {"\"x", "\"\"\"x\"", "\"x"},
        {"G1\r\nX2", "G1  X2", "G1  X2"},
        {AnsiString("a\0b\rc\nd", 7), "a b c d", "a b c d"},
        {"G0 X1", "G0 X1", "G0 X1"},
    };
    TQxStringGrid* grid = CommandGrid(NewForm(), 1, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.cell));
        grid->SetCells(0, 0, c.cell);
        grid->SaveToCSV(Path("cell.qvx"), ';', Q);
        EXPECT_EQ(FileBytes(Path("cell.qvx")), c.written + "\r\n");
        grid->LoadFromCSV(Path("cell.qvx"), ';', Q, true);
        EXPECT_EQ(grid->Cells(0, 0), c.readBack);
    }

    TQxStringGrid* empty = CommandGrid(NewForm(), 3, 1);
    empty->SaveToCSV(Path("empty.qvx"), ';', Q);
    // Empty cells are written too: three columns give two separators and the line end.
    EXPECT_EQ(FileBytes(Path("empty.qvx")), ";;\r\n");
}

TEST_F(QxStringGridFiles, BinaryCellFilesReplaceEveryCell)
{
    TForm* form = NewForm();
    TQxStringGrid* grid = CommandGrid(form, 2, 2);
    Fill(grid, {{"A", "B"}, {"C", ""}});
    grid->SaveToFile(Path("two.job"));
    // A NUL stands between the cells of a row and a byte of 1 ends the row. The literal is split
    // before C because C is a hex digit and would otherwise be read as part of the escape. The
    // length of 7 keeps the embedded NULs.
    EXPECT_EQ(FileBytes(Path("two.job")), AnsiString("A\0B\x01"
                                                     "C\0\x01",
                                                     7));

    // Starts smaller than the file, so the load has to raise both counts.
    TQxStringGrid* back = CommandGrid(form, 1, 1);
    back->LoadFromFile(Path("two.job"));
    EXPECT_EQ(back->RowCount(), 2);
    EXPECT_EQ(back->ColCount(), 2);
    EXPECT_EQ(Row(back, 0), (Texts{"A", "B"}));
    EXPECT_EQ(Row(back, 1), (Texts{"C", ""}));

    // Two records over five rows of old text: two rows, and nothing old comes back with more rows.
    TQxStringGrid* jobs = CommandGrid(form, 3, 5);
    Fill(jobs, {{"o", "o", "o"}, {"o", "o", "o"}, {"o", "o", "o"}, {"o", "o", "o"}, {"o", "o", "o"}});
    // The file has two columns and the grid three. The rows shrink to the file's two, but the
    // column count stays and the third cell is blanked.
    jobs->LoadFromFile(Path("two.job"));
    EXPECT_EQ(jobs->RowCount(), 2);
    EXPECT_EQ(jobs->ColCount(), 3);
    EXPECT_EQ(Row(jobs, 0), (Texts{"A", "B", ""}));
    // Raising the count brings back whatever was stored behind it: row 1 must hold C from the
    // file, rows 2 to 4 nothing.
    jobs->SetRowCount(5);
    for (Integer r = 1; r < 5; ++r) EXPECT_EQ(Row(jobs, r), (Texts{r == 1 ? "C" : "", "", ""}));

    // An empty file: an empty grid with the fixed rows and one more.
    MakeFile(Path("empty.job"), "");
    jobs->SetFixedRows(1);
    jobs->LoadFromFile(Path("empty.job"));
    // One fixed row plus one ordinary row, although the file holds no record.
    EXPECT_EQ(jobs->RowCount(), 2);
    EXPECT_EQ(Row(jobs, 0), (Texts{"", "", ""}));
    EXPECT_EQ(Row(jobs, 1), (Texts{"", "", ""}));
}

TEST_F(QxStringGridFiles, AFailedLoadLeavesTheGridAsItWas)
{
    MakeFile(Path("five.qvx"), "a;1\nb;2\nc;3\nd;4\ne;5\n");
    // 6 + 7 + 6 bytes make 19, the middle line being longer by its NUL.
    MakeFile(Path("nul.qvx"), AnsiString("G0 X1\nG0\0 X2\nG0 X3\n", 19));
    // Split into pieces because b and c are hex digits that would extend the escape before them.
    MakeFile(Path("five.job"), AnsiString("a\x01"
                                          "b\x01"
                                          "c\x01",
                                          6));
    // Stops a load halfway, with lines already read and others still to come.
    const auto raiseAtLine3 = TGridProgressEvent::Bind([](TObject*, Integer progression, Integer total) {
        if (progression == 3 && total == 5) throw Exception("stop");
    });
    // Stops on the call where progression reaches the total. Even that late, the old content must
    // survive the exception.
    const auto raiseAtTheEnd = TGridProgressEvent::Bind([](TObject*, Integer progression, Integer total) {
        if (progression == total) throw Exception("stop");
    });
    // The loads are stored as functions so that each runs inside the throw check, after its
    // progress handler has been set.
    const struct {
        const char* what;
        std::function<void(TQxStringGrid*)> load;
        TGridProgressEvent progress;
    } cases[] = {
        {"progress raising at line 3", [&](TQxStringGrid* g) { g->LoadFromCSV(Path("five.qvx"), ';', Q, true); }, raiseAtLine3},
        {"a text file holding a NUL", [&](TQxStringGrid* g) { g->LoadFromCSV(Path("nul.qvx"), ';', Q, true); }, {}},
        {"a missing text file", [&](TQxStringGrid* g) { g->LoadFromCSV(Path("none.qvx"), ';', Q, true); }, {}},
        {"a missing cell file", [&](TQxStringGrid* g) { g->LoadFromFile(Path("none.job")); }, {}},
        {"progress raising after a cell file", [&](TQxStringGrid* g) { g->LoadFromFile(Path("five.job")); }, raiseAtTheEnd},
    };
    TQxStringGrid* grid = CommandGrid(NewForm(), 3, 4);
    // The texts vary in place and length, with an empty row among them, so that cells shifted or
    // cleared by a failed load would show.
    Fill(grid, {{"G0 X0", "", "ok"}, {"G1 Y1", "s", ""}, {"", "", ""}, {"M30", "", ""}});
    grid->SetRowCount(3);  // row 3 holds hidden text
    // Taken once for all cases: the grid is not rebuilt between them, so a load that changed
    // anything would also spoil the following comparisons.
    const TSnapshot before = Snapshot(grid);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty event removes the handler of the case before, so the later loads fail for their
        // own reason.
        grid->OnLoadProgress = c.progress;
        EXPECT_ANY_THROW(c.load(grid));
        EXPECT_EQ(Snapshot(grid), before);
    }
}

// The busy cursor shows while a file loads, and the cursor before comes back also when the load fails.
TEST_F(QxStringGridFiles, LoadsShowTheBusyCursor)
{
    MakeFile(Path("two.qvx"), "a\nb\n");
    MakeFile(Path("two.job"), "a\x01" "b\x01");
    MakeFile(Path("nul.qvx"), AnsiString("a\n\0", 3));
    TQxStringGrid* grid = CommandGrid(NewForm(), 3, 1);
    std::vector<TCursor> seen;
    // The cursor is sampled from inside the load, the one moment at which the busy shape can be
    // seen.
    grid->OnLoadProgress = TGridProgressEvent::Bind([&](TObject*, Integer, Integer) { seen.push_back(Screen->Cursor()); });
    const struct {
        const char* what;
        std::function<void()> load;
        // A two-line text file reports four times and a two-row cell file three times. The refused
        // file is turned down before its first report, so that case checks just the cursor
        // afterwards.
        size_t progressCalls;
    } cases[] = {
        {"text file", [&] { grid->LoadFromCSV(Path("two.qvx"), ';', Q, true); }, 4},
        {"cell file", [&] { grid->LoadFromFile(Path("two.job")); }, 3},
        {"refused text file", [&] { EXPECT_THROW(grid->LoadFromCSV(Path("nul.qvx"), ';', Q, true), EReadError); }, 0},
    };
    // A shape that is neither the default nor the busy one: a load that simply set the default
    // cursor at its end would be caught.
    Screen->SetCursor(crCross);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seen.clear();
        c.load();
        EXPECT_EQ(Screen->Cursor(), crCross);
        // The parentheses matter: they build progressCalls copies of crHourGlass, where braces
        // would mean a list of two values.
        EXPECT_EQ(seen, std::vector<TCursor>(c.progressCalls, crHourGlass));
    }
    // Screen is shared with other tests, so the cross must not stay behind.
    Screen->SetCursor(crDefault);
}

TEST_F(QxStringGridFiles, ProgressNamesTheGridAndCountsLines)
{
    MakeFile(Path("two.qvx"), "a\nb\n");
    TQxStringGrid* grid = CommandGrid(NewForm(), 3, 1);
    std::vector<std::pair<Integer, Integer>> calls;
    grid->OnLoadProgress = TGridProgressEvent::Bind([&](TObject* sender, Integer progression, Integer total) {
        EXPECT_EQ(sender, grid);
        calls.emplace_back(progression, total);
    });
    grid->LoadFromCSV(Path("two.qvx"), ';', Q, true);
    // Zero is reported twice before the first line counts, then each line once. The final line end
    // makes no third line, so the total is 2.
    EXPECT_EQ(calls, (std::vector<std::pair<Integer, Integer>>{{0, 2}, {0, 2}, {1, 2}, {2, 2}}));
    // The text load narrows the grid from three columns to the single field of its lines.
    EXPECT_EQ(grid->ColCount(), 1);
}

TEST_F(QxStringGridFiles, RowOperationsClampTheirIndex)
{
    // Out-of-range indexes move to the nearest end. With four rows, inserting at -5 acts at 0 and
    // at 1000 after the last row; removing at 1000 takes row 3 and at -1 row 0.
    const struct {
        const char* op;
        Integer index;
        Texts column;
    } cases[] = {
        {"insert", -5, {"", "a", "b", "c", "d"}},
        {"insert", 1000, {"a", "b", "c", "d", ""}},
        {"remove", 1000, {"a", "b", "c"}},
        {"remove", -1, {"b", "c", "d"}},
    };
    TForm* form = NewForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << c.index);
        TQxStringGrid* grid = CommandGrid(form, 1, 4);
        Fill(grid, {{"a"}, {"b"}, {"c"}, {"d"}});
        if (AnsiString(c.op) == "insert") {
            // The strings returned for the new row number one, as the grid has one column.
            EXPECT_EQ(grid->InsertRow(c.index).Count(), 1);
        } else {
            grid->RemoveRow(c.index);
        }
        Texts column;
        // Walks to the current RowCount, so the comparison also proves that exactly one row came
        // or went.
        for (Integer r = 0; r < grid->RowCount(); ++r) column.push_back(grid->Cells(0, r));
        EXPECT_EQ(column, c.column);
        delete grid;
    }
    TQxStringGrid* single = CommandGrid(form, 3, 1);
    Fill(single, {{"G0", "s", "ok"}});
    // A grid cannot lose its last row; here even the text in it remains.
    single->RemoveRow(0);
    EXPECT_EQ(single->RowCount(), 1);
    EXPECT_EQ(Row(single, 0), (Texts{"G0", "s", "ok"})) << "the only row stays";
}

TEST_F(QxStringGridFiles, AFilledGridIsTakenInOneStep)
{
    TForm* form = NewForm();
    TQxStringGrid* grid = CommandGrid(form, 3, 6);
    // The last row has text in its first and third cells, to show up in row 5 later if old cells
    // were mixed with the new ones.
    Fill(grid, {{"a", "ok", "ok"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f", "", "stale"}});
    // Selection and scroll position point deep into the old rows before the count shrinks, so the
    // exchange starts from a grid that has just had to adjust both.
    grid->SetRow(5);
    grid->SetTopRow(4);
    grid->SetRowCount(2);  // rows 2 to 5 kept out of sight

    TGridModel filled;
    filled.SetFixedRows(0);
    filled.SetFixedCols(0);
    filled.SetColCount(3);
    // One row more than the loop fills, so row 100000 stays empty.
    filled.SetRowCount(100001);
    for (Integer r = 0; r < 100000; ++r) filled.SetCells(0, r, "G1 X" + std::to_string(r));
    grid->TakeCells(filled);

    EXPECT_EQ(grid->RowCount(), 100001);
    EXPECT_EQ(grid->ColCount(), 3);
    EXPECT_EQ(Row(grid, 0), (Texts{"G1 X0", "", ""}));
    // Row 5 used to hold f and stale out of sight; the blanks here show that none of it was merged
    // in.
    EXPECT_EQ(Row(grid, 5), (Texts{"G1 X5", "", ""}));
    EXPECT_EQ(grid->Cells(0, 99999), "G1 X99999");
    // The old cells went with the source, none stays behind the counts.
    EXPECT_EQ(filled.RowCount(), 2);
    // The exchange goes both ways: the model now has the grid's former two rows.
    EXPECT_EQ(filled.Cells(0, 1), "b");
}

using QxStringGridPainting = ExtendedTest;

// Tab, vertical tab and form feed in a cell are drawn as blanks, not as the font's box for a missing glyph; the cell
// keeps its bytes.
TEST_F(QxStringGridPainting, BlankBytesAreDrawnAsBlanks)
{
    TQxStringGrid* grid = CommandGrid(ShownForm(), 2, 5);
    const Texts rows{"G1 X1", "G1\tX1", "G1\vX1", "G1\fX1", "G1 X1\t\f"};
    for (size_t r = 0; r < rows.size(); ++r) grid->SetCells(1, static_cast<Integer>(r), rows[r]);
    // The selection sits in column 0, so its colours cannot affect the cells compared in column 1.
    grid->SetSelection({0, 0, 0, 0});
    const auto cellPicture = [&](Integer row) { return Picture(grid, grid->CellRect(1, row)); };
    const std::vector<TColor> blank = cellPicture(0);
    // If every pixel equalled the first, the cell would be plain background and the comparisons
    // below would pass without proving anything.
    ASSERT_NE(std::count(blank.begin(), blank.end(), blank.front()), std::ssize(blank));  // the text is inked
    for (Integer row = 1; row < 5; ++row) EXPECT_EQ(cellPicture(row), blank) << row;
    EXPECT_EQ(grid->Cells(1, 1), "G1\tX1");
}

using QxStringGridInput = ExtendedTest;

namespace {

// Gives a point in the grid's own coordinates, as Press and Release take it.
TPoint CellCentre(TQxStringGrid* grid, Integer col, Integer row)
{
    const TRect r = grid->CellRect(col, row);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

TQxStringGrid* EditingGrid(TWinControl* Parent)
{
    TQxStringGrid* grid = CommandGrid(Parent, 3, 4);
    // Row 0 serves as the caption row, which leaves rows 1 to 3 for editing.
    grid->SetFixedRows(1);
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    return grid;
}

}  // namespace

TEST_F(QxStringGridInput, ACaptionClickNeedsPressAndReleaseOnTheSameFixedCell)
{
    TQxStringGrid* grid = EditingGrid(ShownForm());
    std::vector<TGridCoord> clicks;
    grid->OnCaptionClick = TCaptionClickEvent::Bind([&](TQxStringGrid*, Integer col, Integer row) {
        clicks.push_back({col, row});
    });
    // Four attempts follow: a proper click, a release over the neighbouring caption, a click with
    // the right button, and one on the ordinary cell (1, 2). Only the first may be reported.
    Press(grid, CellCentre(grid, 1, 0));
    Release(grid, CellCentre(grid, 1, 0));
    Press(grid, CellCentre(grid, 1, 0));
    Release(grid, CellCentre(grid, 2, 0));
    Press(grid, CellCentre(grid, 1, 0), TBackendMouseButton::Right);
    Release(grid, CellCentre(grid, 1, 0), TBackendMouseButton::Right);
    Press(grid, CellCentre(grid, 1, 2));
    Release(grid, CellCentre(grid, 1, 2));
    EXPECT_EQ(clicks, (std::vector<TGridCoord>{{1, 0}}));
}

TEST_F(QxStringGridInput, TheEditorShowsOnlyWhereOnShowEditorAllowsWithThePickListOfTheCell)
{
    TQxStringGrid* grid = EditingGrid(ShownForm());
    // Column 1 alone is refused; for the others the flag keeps the value the grid passed in.
    grid->OnShowEditor = TEditShowEvent::Bind([](TQxStringGrid*, Integer col, Integer, bool& allow) {
        if (col == 1) allow = false;
    });
    grid->OnGetEditStyle = TQxOnGetEditStyleEvent::Bind(
        [](TQxStringGrid*, Integer col, Integer, TStrings* items, TEditStyle& style) {
            // Returning early leaves style and list untouched, so columns 0 and 1 keep the simple
            // editor with no items.
            if (col != 2) return;
            items->Add("ok");
            items->Add("error");
            style = esPickList;
        });
    grid->SetFocus();
    const struct {
        Integer col;
        bool editing;
        TEditStyle style;
        Integer items;
    } cases[] = {{1, false, esSimple, 0}, {0, true, esSimple, 0}, {2, true, esPickList, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        // Closed before the move, so that opening it again asks both handlers about the new
        // column.
        grid->SetEditorMode(false);
        grid->SetCol(c.col);
        grid->SetEditorMode(true);
        EXPECT_EQ(grid->EditorMode(), c.editing);
        // A refused cell has no editor to look at.
        if (!c.editing) continue;
        auto* editor = dynamic_cast<TExInplaceEditList*>(grid->InplaceEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->EditStyle(), c.style);
        EXPECT_EQ(editor->PickList()->Items()->Count(), c.items);
    }
}

TEST_F(QxStringGridInput, LeavingTheEditorReportsTheCellItGotTheFocusOnWithItsText)
{
    TForm* form = ShownForm();
    TQxStringGrid* grid = EditingGrid(form);
    // Lies below the grid and takes the focus from it later, which ends the editing.
    auto* other = Child<TProbeControl>(form, 0, 160, 40, 20);
    other->SetTabStop(true);
    std::vector<std::tuple<Integer, Integer, AnsiString>> exits;
    grid->OnExitCell = TExitCellEvent::Bind([&](TQxStringGrid* sender, Integer col, Integer row, const AnsiString& text) {
        EXPECT_EQ(sender, grid);
        exits.emplace_back(col, row, text);
    });
    grid->SetFocus();
    // The message carries the column first and then the row; it moves to that cell and opens the
    // editor there.
    grid->Perform(WM_QXACTIVATECELL, 2, 3);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 3);
    ASSERT_TRUE(grid->EditorMode());
    Headless().InjectText("G1");
    // Injected input takes effect when the queue is pumped, so the text must arrive before the
    // focus leaves.
    Pump();
    other->SetFocus();
    Pump();
    EXPECT_EQ(exits, (std::vector<std::tuple<Integer, Integer, AnsiString>>{{2, 3, "G1"}}));
    // Leaving not only reports the text but has also stored it in the cell.
    EXPECT_EQ(grid->Cells(2, 3), "G1");

    grid->SetCells(0, 1, "G0 X5");
    grid->SetFocus();
    grid->Perform(WM_QXACTIVATECELL, 0, 1);
    TTextEditModel* text = grid->InplaceEditor()->Model();
    EXPECT_EQ(text->SelStart(), 0);
    // G0 X5 has five characters, so activating a filled cell selects all of its text and typing
    // would replace it.
    EXPECT_EQ(text->SelLength(), 5);
}

TEST_F(QxStringGridInput, ScrollingSizingAndAlignmentReachTheirEventsAndTheEditor)
{
    TQxStringGrid* grid = EditingGrid(ShownForm());
    // Far more rows than fit into the grid's height, so that there is something to scroll.
    grid->SetRowCount(40);
    std::vector<AnsiString> events;
    const auto record = [&](const char* name) {
        // The inner function outlives the call to record, so it copies the name; events is held by
        // reference and must outlive the use of the grid's handlers.
        return TNotifyEvent::Bind([&events, name](TObject* sender) {
            EXPECT_NE(dynamic_cast<TQxStringGrid*>(sender), nullptr);
            events.push_back(name);
        });
    };
    grid->OnVerticalScroll = record("vertical");
    grid->OnHorizontalScroll = record("horizontal");
    grid->OnColWidthsChanged = record("widths");
    grid->Perform(WM_VSCROLL, 1);  // a line down
    grid->Perform(WM_HSCROLL, 1);
    grid->SetColWidths(1, 90);
    EXPECT_EQ(events, (std::vector<AnsiString>{"vertical", "horizontal", "widths"}));
    // Row 0 is fixed, so scrolling starts at row 1 and one line down makes row 2 the top.
    EXPECT_EQ(grid->TopRow(), 2);

    grid->SetFocus();
    grid->SetEditorMode(true);
    // Changed while the editor is open, which must follow at once and not just when it next opens.
    grid->SetAlignment(taRightJustify);
    EXPECT_EQ(grid->InplaceEditor()->Alignment(), taRightJustify);
}
