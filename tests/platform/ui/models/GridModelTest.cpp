/*
 * Checks the grid model apart from any control: its counts, cells, sizes and selection, and how it
 * reads and writes text files and byte files. Most tests shape a grid, change it and compare whole
 * columns. Cells are addressed as column, then row, and text outside the counts can stay stored
 * unseen. A text load counts the lines and fields first, reports progress 0 and then fills, which
 * the tests use to step in between. Refused loads must leave the counts and cells they found.
 */
#include "platform/ui/models/GridModel.h"

#include "platform/rtl/Streams.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Forms.h"
#include "platform/ui/models/ModelConsts.h"

#include "tests/support/ExpectRaises.h"
#include "tests/support/GrowingStream.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>

namespace {

using Texts = std::vector<AnsiString>;

// A grid without fixed rows or columns, like the command grid.
void Shape(TGridModel& grid, Integer cols, Integer rows)
{
    // A new grid has a fixed row and a fixed column. Without them, row 0 and column 0 are ordinary
    // ones.
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetColCount(cols);
    grid.SetRowCount(rows);
}

Texts Column(const TGridModel& grid, Integer col)
{
    Texts result;
    // Stops at the row count, so text stored below it doesn't show up here.
    for (Integer r = 0; r < grid.RowCount(); ++r) result.push_back(grid.Cells(col, r));
    return result;
}

void FillColumn(TGridModel& grid, Integer col, const Texts& texts)
{
    // The grid needs at least as many rows as there are texts, because writing outside the counts
    // raises an exception.
    for (size_t r = 0; r < texts.size(); ++r) grid.SetCells(col, static_cast<Integer>(r), texts[r]);
}

using GridFiles = TempFolderTest;

}  // namespace

TEST(GridModel, CountsStayAtLeastOneAndPullTheFixedCountsBelowThem)
{
    // Counts below 1 become 1, and a fixed count is cut to stay below its count: with one row no
    // fixed row is left, with two the default of one fits again.
    const struct {
        Integer count;
        Integer expectedCount;
        Integer expectedFixed;
    } cases[] = {{0, 1, 0}, {-3, 1, 0}, {1, 1, 0}, {2, 2, 1}, {7, 7, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        TGridModel grid;
        grid.SetRowCount(c.count);
        grid.SetColCount(c.count);
        EXPECT_EQ(grid.RowCount(), c.expectedCount);
        EXPECT_EQ(grid.FixedRows(), c.expectedFixed);
        EXPECT_EQ(grid.ColCount(), c.expectedCount);
        EXPECT_EQ(grid.FixedCols(), c.expectedFixed);
    }

    TGridModel grid;
    // The new grid has five rows and columns, so five fixed ones would leave none to scroll. A
    // refused value leaves the old one in place.
    ExpectRaises<EInvalidGridOperation>([&] { grid.SetFixedRows(5); }, rtlconsts::SFixedRowTooBig);
    ExpectRaises<EInvalidGridOperation>([&] { grid.SetFixedCols(5); }, rtlconsts::SFixedColTooBig);
    ExpectRaises<EInvalidGridOperation>([&] { grid.SetFixedRows(-1); }, rtlconsts::SIndexOutOfRange);
    EXPECT_EQ(grid.FixedRows(), 1);
}

TEST(GridModel, CellTextSurvivesShrinkingAndShowsAgainWhenTheCountsGrowBack)
{
    TGridModel grid;
    Shape(grid, 3, 4);
    const AnsiString longText(40, 'x');
    grid.SetCells(2, 3, longText);
    grid.SetCells(1, 1, "G1 X1");
    grid.SetRowCount(2);
    grid.SetColCount(1);
    // Reading is more lenient than writing. A cell outside the counts still gives its stored text,
    // or an empty one if it has none, even at negative positions, while SetCells raises an
    // exception there.
    EXPECT_EQ(grid.Cells(2, 3), longText);
    ExpectRaises<EInvalidGridOperation>([&] { grid.SetCells(2, 3, "new"); }, rtlconsts::SIndexOutOfRange);
    ExpectRaises<EInvalidGridOperation>([&] { grid.SetCells(-1, 0, "new"); }, rtlconsts::SIndexOutOfRange);
    EXPECT_EQ(grid.Cells(-1, 0), "");
    EXPECT_EQ(grid.Cells(50, 50), "");

    // Growing back uncovers the stored texts and clears nothing on the way.
    grid.SetColCount(3);
    grid.SetRowCount(4);
    EXPECT_EQ(grid.Cells(2, 3), longText);
    EXPECT_EQ(grid.Cells(1, 1), "G1 X1");
    EXPECT_EQ(grid.Cells(0, 0), "");
}

TEST(GridModel, CellsHoldAnyBytesOfAnyLength)
{
    TGridModel grid;
    // 15 and 16 bytes lie on either side of the length that fits inside a cell. The text with a
    // NUL is built with an explicit length, or it would end before its first byte.
    const Texts texts = {
        "", "a", AnsiString(15, 'b'), AnsiString(16, 'c'), AnsiString("\0\x01\xff", 3), AnsiString(5000, 'd')};
    Shape(grid, 1, static_cast<Integer>(texts.size()));
    FillColumn(grid, 0, texts);
    EXPECT_EQ(Column(grid, 0), texts);
    // Writing the texts back in reverse gives each cell a text of another length, so short ones
    // replace long ones and the other way round: cell 0 goes from empty to 5000 bytes, and cells 2
    // and 3 trade 15 for 16.
    for (size_t i = 0; i < texts.size(); ++i) grid.SetCells(0, static_cast<Integer>(i), texts[texts.size() - 1 - i]);
    EXPECT_EQ(Column(grid, 0), Texts(texts.rbegin(), texts.rend()));
}

TEST(GridModel, CurrentCellSelectionAndScrollPositionStayInsideTheGrid)
{
    TGridModel grid;  // 5 x 5 with one fixed row and column
    EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{1, 1}));
    grid.SetVisibleCounts(2, 2);

    // Two rows and two columns are visible, so bringing cell (4, 4) into view scrolls to 3 in both
    // directions, where 3 and 4 can be seen.
    grid.FocusCell(4, 4);
    EXPECT_EQ(grid.Selection(), (TGridRect{4, 4, 4, 4}));
    EXPECT_EQ(grid.TopRow(), 3);
    EXPECT_EQ(grid.LeftCol(), 3);

    // The rectangle holds left, top, right and bottom. Top and bottom are put in order for the
    // selection, but the current cell is the right and bottom corner as given, so it lands on
    // column 4, row 1.
    grid.SetSelection({2, 4, 4, 1});
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 1, 4, 4}));
    EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{4, 1}));

    // With 3 rows and 2 columns the current cell is drawn back to column 1, and the selection is
    // cut to column 1, rows 1 to 2. The scroll position follows.
    grid.SetRowCount(3);
    grid.SetColCount(2);
    EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{1, 1}));
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 1, 2}));
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.LeftCol(), 1);

    // Out-of-range scroll positions are limited and raise nothing. Two rows besides the fixed one
    // are both visible, so 1 is the highest top row as well as the lowest.
    grid.SetTopRow(100);
    EXPECT_EQ(grid.TopRow(), 1);
    grid.SetTopRow(0);
    EXPECT_EQ(grid.TopRow(), 1);

    grid.SetRow(0);  // a fixed row: the first scrolled one
    EXPECT_EQ(grid.Row(), 1);
    ExpectRaises<EInvalidGridOperation>([&] { grid.SetRow(3); }, rtlconsts::SIndexOutOfRange);
    ExpectRaises<EInvalidGridOperation>([&] { grid.SetCol(-1); }, rtlconsts::SIndexOutOfRange);
}

TEST(GridModel, RowAndColumnMovesCarryCellsObjectsAndSizes)
{
    // The target is the index the row has after the move: taking "a" out of row 0 and putting it
    // at 3 shifts the others up by one.
    const struct {
        Integer from;
        Integer to;
        Texts order;
    } cases[] = {
        {0, 3, {"b", "c", "d", "a"}},
        {3, 0, {"d", "a", "b", "c"}},
        {1, 2, {"a", "c", "b", "d"}},
        {2, 2, {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        TGridModel grid;
        Shape(grid, 4, 4);
        TObject marker;
        grid.SetObjects(0, c.from, &marker);
        grid.SetRowHeights(c.from, 40);
        grid.SetColWidths(c.from, 90);
        FillColumn(grid, 0, {"a", "b", "c", "d"});
        grid.MoveRow(c.from, c.to);
        EXPECT_EQ(Column(grid, 0), c.order);
        EXPECT_EQ(grid.Objects(0, c.to), &marker);
        EXPECT_EQ(grid.RowHeights(c.to), 40);

        // Lays the moved order out along row 0, so that the opposite column move must bring back
        // a, b, c, d.
        for (Integer i = 0; i < 4; ++i) grid.SetCells(i, 0, c.order[i]);
        grid.MoveColumn(c.to, c.from);
        const Texts row = {grid.Cells(0, 0), grid.Cells(1, 0), grid.Cells(2, 0), grid.Cells(3, 0)};
        EXPECT_EQ(row, (Texts{"a", "b", "c", "d"}));
        // The width of 90 was set on column c.from before the move. The column arriving there
        // brings its own default width and pushes the wide one aside, unless source and target are
        // the same.
        EXPECT_EQ(grid.ColWidths(c.from), c.from == c.to ? 90 : grid.DefaultColWidth());
    }
    TGridModel grid;
    ExpectRaises<EInvalidGridOperation>([&] { grid.MoveRow(0, 5); }, rtlconsts::SIndexOutOfRange);
}

TEST(GridModel, TheCurrentCellAndSelectionFollowTheirRowsAndColumnsOnAMove)
{
    // Both ends of the selection are followed separately. Moving row 3 to 6 takes the current end
    // along while row 2 stays, so the span stretches to 2 .. 6. Moving row 1 to 5 lowers both ends
    // by one.
    const struct {
        Integer from;
        Integer to;
        Integer current;  // current row (and column) after the move, from 3
        Integer low;      // selected span after the move, from 2 .. 3
        Integer high;
    } cases[] = {
        {3, 6, 6, 2, 6},  // the current one itself moves
        {1, 5, 2, 1, 2},  // one from above moves below: everything shifts up
        {6, 1, 4, 3, 4},  // one from below moves above: everything shifts down
        {5, 6, 3, 2, 3},  // a move beside the selection leaves it alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        TGridModel grid;
        grid.SetRowCount(8);
        grid.SetColCount(8);
        grid.SetSelection({2, 2, 3, 3});
        grid.MoveRow(c.from, c.to);
        EXPECT_EQ(grid.Row(), c.current);
        // Only the rows have moved so far, so the columns are still 2 and 3; the column move below
        // must give them the same span.
        EXPECT_EQ(grid.Selection(), (TGridRect{2, c.low, 3, c.high}));
        grid.MoveColumn(c.from, c.to);
        EXPECT_EQ(grid.Col(), c.current);
        EXPECT_EQ(grid.Selection(), (TGridRect{c.low, c.low, c.high, c.high}));
    }
}

TEST(GridModel, SizesFallBackToTheDefaultsAndANewDefaultReplacesThemAll)
{
    TGridModel grid;
    EXPECT_EQ(grid.ColWidths(2), 64);
    EXPECT_EQ(grid.RowHeights(2), 24);
    grid.SetColWidths(2, 120);
    // A height of 0 is a size of its own and isn't taken to mean the default.
    grid.SetRowHeights(4, 0);
    EXPECT_EQ(grid.ColWidths(2), 120);
    EXPECT_EQ(grid.RowHeights(4), 0);
    // Asking for the width of a column that doesn't exist gives the default, whereas setting one
    // raises an exception.
    EXPECT_EQ(grid.ColWidths(99), 64);
    ExpectRaises<EInvalidGridOperation>([&] { grid.SetColWidths(5, 10); }, rtlconsts::SIndexOutOfRange);
    // A new default also discards the width of 120 set above.
    grid.SetDefaultColWidth(50);
    EXPECT_EQ(grid.ColWidths(2), 50);
}

TEST(GridModel, InsertAndRemoveClampTheirIndexAndKeepAtLeastOneRow)
{
    // Indexes out of range are limited to the nearest place and raise nothing: inserting at 1000
    // appends, removing at 1000 takes the last row, and negative ones act on the front.
    const struct {
        const char* op;
        Integer index;
        Texts rows;
    } cases[] = {
        {"insert", -5, {"", "a", "b", "c", "d"}},
        {"insert", 2, {"a", "b", "", "c", "d"}},
        {"insert", 1000, {"a", "b", "c", "d", ""}},
        {"remove", -1, {"b", "c", "d"}},
        {"remove", 1, {"a", "c", "d"}},
        {"remove", 1000, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << c.index);
        TGridModel grid;
        Shape(grid, 2, 4);
        FillColumn(grid, 0, {"a", "b", "c", "d"});
        FillColumn(grid, 1, {"1", "2", "3", "4"});
        if (AnsiString(c.op) == "insert") {
            // The result is a view of the new row, one entry for each of the two columns, all
            // still empty.
            TGridStrings row = grid.InsertRow(c.index);
            EXPECT_EQ(row.Count(), 2);
            EXPECT_EQ(row[1], "");
        } else {
            grid.RemoveRow(c.index);
        }
        EXPECT_EQ(Column(grid, 0), c.rows);
    }

    TGridModel single;
    Shape(single, 1, 1);
    single.SetCells(0, 0, "only");
    single.RemoveRow(0);
    EXPECT_EQ(single.RowCount(), 1);
    EXPECT_EQ(single.Cells(0, 0), "only") << "the only row stays";

    TGridModel grid;
    Shape(grid, 1, 3);
    FillColumn(grid, 0, {"a", "b", "c"});
    grid.InsertRow(0).SetStrings(0, "new");
    grid.RemoveRow(3);
    // A row removed from the counts isn't emptied. When the count returns to 4, its place shows an
    // old text, here "b", and not a blank cell.
    grid.SetRowCount(4);  // rows copied up leave the last one behind
    EXPECT_EQ(Column(grid, 0), (Texts{"new", "a", "b", "b"}));
}

TEST(GridModel, ClearEmptiesTheCellsInsideTheCountsOnly)
{
    TGridModel grid;
    Shape(grid, 3, 3);
    TObject marker;
    grid.SetCells(2, 2, "hidden");
    grid.SetObjects(0, 0, &marker);
    grid.SetCells(0, 1, "x");
    // Puts row 2 outside the counts, so Clear must leave "hidden" alone. Inside the counts it
    // removes the objects as well as the texts, and the counts themselves stay.
    grid.SetRowCount(2);
    grid.Clear();
    EXPECT_EQ(grid.Cells(0, 1), "");
    EXPECT_EQ(grid.Objects(0, 0), nullptr);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.ColCount(), 3);
    grid.SetRowCount(3);
    EXPECT_EQ(grid.Cells(2, 2), "hidden");
}

TEST(GridModel, RowAndColumnViewsReadAndWriteTheCells)
{
    TGridModel grid;
    Shape(grid, 3, 2);
    TStringList source;
    source.Add("a");
    source.Add("b");
    source.Add("c");
    source.Add("d");
    // The list has one string more than the row has columns. "d" finds no place, and the row ends
    // with "c".
    grid.SetRows(1, &source);
    EXPECT_EQ(grid.Cells(2, 1), "c");
    TGridStrings col = grid.Cols(2);
    EXPECT_EQ(col.Count(), 2);
    EXPECT_EQ(col[1], "c");

    TGridStrings row = grid.Rows(0);
    row.SetStrings(1, "x");
    // Add doesn't lengthen the row but fills its first empty cell and returns that index. With "x"
    // in cell 1 the texts go to 0 and then 2, and after that -1 says that no cell is free.
    EXPECT_EQ(row.Add("first empty"), 0);
    EXPECT_EQ(row.Add("next"), 2);
    EXPECT_EQ(row.Add("full"), -1);
    EXPECT_EQ(grid.Cells(1, 0), "x");
    // A view has as many entries as the grid has columns, so inserting and deleting are refused
    // rather than resizing the grid.
    ExpectRaises<EInvalidGridOperation>([&] { row.Insert(0, "no"); }, rtlconsts::SInvalidStringGridOp);
    ExpectRaises<EInvalidGridOperation>([&] { row.Delete(0); }, rtlconsts::SInvalidStringGridOp);
    ExpectRaises<EInvalidGridOperation>([&] { row.Strings(3); }, rtlconsts::SIndexOutOfRange);
    row.Clear();
    EXPECT_EQ(grid.Cells(1, 0), "");
}

TEST(GridModel, LinesSplitAtTheSeparatorOutsideQuotes)
{
    // A quote at the start of a field is stripped together with its partner, a doubled one stands
    // for one, and text after the closing quote is dropped. Quotes further in are kept but still
    // shield the separator. An unclosed field loses its last character, so "abc gives ab. An empty
    // line is one empty field, and blanks around a field are kept.
    const struct {
        AnsiString line;
        bool strip;
        Texts fields;
    } cases[] = {
        {"G1 X10;ok", true, {"G1 X10", "ok"}},
        {"\"a;b\";c", true, {"a;b", "c"}},
        {"\"a\"\"b\"", true, {"a\"b"}},
        {"ab\"c;d\"e;f", true, {"ab\"c;d\"e", "f"}},
        {"\"ab\"cd", true, {"ab"}},
        {"\"abc", true, {"ab"}},
        {"\"", true, {""}},
        {"\"\"", true, {""}},
        {"", true, {""}},
        {"x;", true, {"x", ""}},
        {";;", true, {"", "", ""}},
        {"\"a;b\";c", false, {"\"a;b\"", "c"}},
        {" a ; b ", true, {" a ", " b "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitDelimitedLine(c.line, ';', '"', c.strip), c.fields);
    }
}

// The model reads files in a program without a user interface (this one links no backend) and leaves the
// cursor to whoever asks for the load.
TEST_F(GridFiles, LoadsNeedNoScreenAndLeaveTheCursorAlone)
{
    // Covers both readers: the text reader for f.nc and the byte reader for f.job, where the byte
    // 1 ends a row.
    MakeFile(Path("f.nc"), "G0 X1\n");
    MakeFile(Path("f.job"), "a\x01");
    TGridModel grid;
    grid.LoadFromCSV(Path("f.nc"), '\0', '"', false);
    EXPECT_EQ(grid.Cells(0, 0), "G0 X1");
    grid.LoadFromFile(Path("f.job"));
    EXPECT_EQ(grid.Cells(0, 0), "a");
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_FALSE(BackendAssigned());
}

TEST_F(GridFiles, TextFileLoadGrowsColumnsToTheWidestLineAndKeepsOtherCells)
{
    // The three lines end in CR LF, CR and LF and hold one, three and two fields, so the grid
    // needs three columns.
    MakeFile(Path("a.qvx"), "one\r\nx;y;z\rp;q\n");
    TGridModel grid;
    Shape(grid, 3, 5);
    grid.SetCells(2, 0, "kept");
    grid.SetCells(2, 2, "also kept");
    Integer progressCalls = 0;
    grid.OnLoadProgress = TGridProgressEvent::Bind([&](TObject*, Integer, Integer total) {
        ++progressCalls;
        EXPECT_EQ(total, 3);
    });
    grid.LoadFromCSV(Path("a.qvx"), ';', '"', true);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(Column(grid, 0), (Texts{"one", "x", "p"}));
    // A line writes just the fields it has. The first and third have no third field, so the old
    // texts in that column remain, while the middle row is overwritten with "z".
    EXPECT_EQ(Column(grid, 2), (Texts{"kept", "z", "also kept"}));
    // There are more calls than rows, and the handler above sees the total of 3 in each of them.
    EXPECT_EQ(progressCalls, 5);
}

TEST_F(GridFiles, TextFileLoadOfOneFieldLinesSetsOneColumnAndAnEmptyFileOneRow)
{
    // Lines of one field shrink the grid from three columns to one. An empty line between others
    // counts as a row, and an empty file still leaves one row, whose old text isn't touched.
    const struct {
        AnsiString bytes;
        Integer rows;
        Integer cols;
        Texts first;
    } cases[] = {
        {"G0 X1\nG0 X2\n", 2, 1, {"G0 X1", "G0 X2"}},
        {"a\n\nb", 3, 1, {"a", "", "b"}},
        {"", 1, 1, {"old"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        MakeFile(Path("f.txt"), c.bytes);
        TGridModel grid;
        Shape(grid, 3, 1);
        grid.SetCells(0, 0, "old");
        grid.LoadFromCSV(Path("f.txt"), ';', '"', true);
        EXPECT_EQ(grid.RowCount(), c.rows);
        EXPECT_EQ(grid.ColCount(), c.cols);
        EXPECT_EQ(Column(grid, 0), c.first);
    }

    // The explicit length keeps the part after the NUL, which a plain literal would lose. The
    // second line holds it, and the message counts lines from 1.
    MakeFile(Path("nul.txt"), AnsiString("a\nb\0c\nd", 7));
    TGridModel grid;
    Shape(grid, 3, 1);
    grid.SetCells(0, 0, "old");
    try {
        grid.LoadFromCSV(Path("nul.txt"), ';', '"', true);
        ADD_FAILURE() << "a NUL byte was loaded";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Line 2 holds a NUL byte");
    }
    // The refused load hasn't set the single column that these lines would otherwise lead to.
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.Cells(0, 0), "old");
}

TEST_F(GridFiles, TextFileLoadGivesTheSameCellsForEveryLineEndQuotesAndLength)
{
    const AnsiString longCell(5000, 'L');
    const AnsiString packed = "G1 X123.25 Y42 F800";
    // Each of CR LF, LF and CR ends one line, so "\r\n\n\r;x" is three empty lines and a last one
    // without an end. The last case puts fields of 15, 16, 19 and 5000 bytes side by side, on both
    // sides of what a cell holds inside itself.
    const struct {
        AnsiString bytes;
        Texts first;
        Texts second;
    } cases[] = {
        {"G1 X1;ok\r\nG1 X2\r\n", {"G1 X1", "G1 X2"}, {"ok", ""}},
        {"G1 X1;ok\nG1 X2\n", {"G1 X1", "G1 X2"}, {"ok", ""}},
        {"G1 X1;ok\rG1 X2\r", {"G1 X1", "G1 X2"}, {"ok", ""}},
        {"\r\n\n\r;x", {"", "", "", ""}, {"", "", "", "x"}},
        {"\"a;b\";\"c\"\"d\"\r\n\"open", {"a;b", "ope"}, {"c\"d", ""}},
        {packed + ";" + packed + "\n" + longCell + "\r\n123456789012345;1234567890123456",
         {packed, longCell, "123456789012345"}, {packed, "", "1234567890123456"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 40)));
        MakeFile(Path("f.txt"), c.bytes);
        TGridModel grid;
        Shape(grid, 1, 1);
        grid.LoadFromCSV(Path("f.txt"), ';', '"', true);
        EXPECT_EQ(grid.ColCount(), 2);
        EXPECT_EQ(Column(grid, 0), c.first);
        EXPECT_EQ(Column(grid, 1), c.second);

        // The cells outlive the load and move with the rows; a second load replaces them.
        grid.MoveRow(0, grid.RowCount() - 1);
        grid.InsertRow(0);
        Texts expected = c.first;
        // Does to the expected texts what the grid did: the first row goes to the end, the others
        // move up, and a blank row then comes in front.
        std::rotate(expected.begin(), expected.begin() + 1, expected.end());
        expected.insert(expected.begin(), "");
        EXPECT_EQ(Column(grid, 0), expected);
        // Loads over cells that came from the first load, so replacing them must not disturb the
        // texts being read.
        grid.LoadFromCSV(Path("f.txt"), ';', '"', true);
        EXPECT_EQ(Column(grid, 0), c.first);
    }
}

// A few kilobytes of marks would ask the dense table for rows x columns far beyond memory: refused early.
TEST_F(GridFiles, ByteFileWhoseTablePassesTheCellLimitIsRefusedAndChangesNothing)
{
    TGridModel grid;
    Shape(grid, 3, 2);
    grid.SetCells(0, 0, "old");
    // The first row holds 4000 separators and thus 4001 fields, and the 4000 end marks make as
    // many rows. These 8000 bytes ask for 4000 x 4001, about 16 million cells.
    TStringStream stream(AnsiString(4000, '\0') + AnsiString(4000, '\x01'));
    try {
        grid.LoadFromStream(&stream);
        ADD_FAILURE() << "the file was loaded";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "The file holds more than 3000000 cells");
    }
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.Cells(0, 0), "old");
}

// A file larger than a grid takes is refused before it is read (a sparse file: nothing is written); a line
// longer than MaxLineLength is refused wherever it stands, named from 1.
TEST_F(GridFiles, FilesBeyondTheLimitsAreRefusedAndChangeNothing)
{
    const auto maxLine = static_cast<size_t>(TGridModel::MaxLineLength);
    const AnsiString longest(maxLine, 'L');
    MakeFile(Path("huge"), "G0 X1\n");
    // Sets the size to one byte over the limit. Being the smallest size refused, it pins down
    // where the limit lies.
    std::filesystem::resize_file(Path("huge"), TGridModel::MaxFileSize + 1);
    const AnsiString huge = "The file holds 1073741825 bytes, more than a grid takes (1073741824 bytes)";
    const struct {
        const char* what;
        AnsiString bytes;  // written to the file unless it is the sparse one
        bool text;         // read as a text file, else as a byte file
        AnsiString refusal;
    } cases[] = {
        {"text too large", "", true, huge},
        {"bytes too large", "", false, huge},
        {"a line one byte too long", "a\r\nb\r\n" + longest + "L\r\nc\r\n", true, "Line 3 is longer than 65536 bytes"},
        {"the last line too long, without its end", "a\n" + longest + "L", true, "Line 2 is longer than 65536 bytes"},
        {"a line of megabytes", "a\n" + AnsiString(3 << 20, 'M') + "\nb\n", true, "Line 2 is longer than 65536 bytes"},
        {"the longest line, then CR LF", "a\r\n" + longest + "\r\nb\r\n", true, ""},
        {"the longest line, then CR", longest + "\r", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empty bytes select the large file prepared above, which both readers are given in turn.
        const AnsiString name = c.bytes.empty() ? Path("huge") : Path("f.txt");
        if (!c.bytes.empty()) MakeFile(name, c.bytes);
        TGridModel grid;
        Shape(grid, 3, 2);
        grid.SetCells(0, 1, "old");
        try {
            c.text ? grid.LoadFromCSV(name, ';', '"', true) : grid.LoadFromFile(name);
            // Reached when the load went through, which is right just for the cases that name no
            // refusal.
            EXPECT_EQ(c.refusal, "");
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.refusal);
        }
        if (c.refusal.empty()) {
            // The two accepted files give either three rows with the long line in the middle or
            // that line alone.
            EXPECT_TRUE(Column(grid, 0) == (Texts{"a", longest, "b"}) || Column(grid, 0) == Texts{longest});
        } else {
            EXPECT_EQ(grid.RowCount(), 2);
            EXPECT_EQ(Column(grid, 0), (Texts{"", "old"}));
        }
    }
}

// Files whose size reads 0 but which hold data (as those under /proc) are read to their end.
TEST_F(GridFiles, BothReadersReadPastASizeOfZero)
{
    TGridModel grid;
    Shape(grid, 1, 1);
    grid.LoadFromCSV("/proc/self/status", '\0', '"', false);
    // The size of such a file says nothing about its content, so a reader trusting the 0 would
    // leave a single row here.
    ASSERT_GT(grid.RowCount(), 5);
    EXPECT_EQ(grid.Cells(0, 0).substr(0, 5), "Name:");

    struct TNoSizeStream : TStringStream {
        using TStringStream::TStringStream;
        Int64 Size() override { return 0; }
    };
    // The literal is split because "\x01c" would otherwise be read as one longer hexadecimal
    // escape. The length of 6 takes in the NUL, which parts "a" from "b" in the first row.
    TNoSizeStream cells(AnsiString("a\0b\x01"
                                   "c\x01",
                                   6));
    grid.LoadFromStream(&cells);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(Column(grid, 0), (Texts{"a", "c"}));
    EXPECT_EQ(grid.Cells(1, 0), "b");
}

// A file whose table would pass the grid's memory budget is refused before the table is made (no progress is
// told), naming its rows and the budget. The table takes 16 bytes a cell, as wide as the grid or its widest
// line, and the bytes of each field too long to stay inside its cell.
TEST_F(GridFiles, ATableBeyondTheMemoryBudgetIsRefusedBeforeItIsMade)
{
    // In the third case the short line x still takes four cells, as the table is as wide as its
    // widest line: 2 x 4 x 16 = 128 bytes. In the last one the quoted field counts with its
    // quotes, 18 bytes for 16 characters, which gives 32 + 16 + 18 = 66.
    const struct {
        const char* what;
        AnsiString bytes;
        Integer cols;  // of the grid before the load
        Int64 rows;
        Int64 needs;
    } cases[] = {
        {"short lines, three columns", "G0\nG0\nG0\n", 3, 3, 3 * 3 * 16},
        {"a line longer than a cell holds", "G1 X10.0000 Y20.0000\r\nG0\r\n", 1, 2, 2 * 16 + 20},
        {"the widest line's columns", "a;b;c;d\nx\n", 1, 2, 2 * 4 * 16},
        {"fields longer than a cell holds", "1234567890123456;\"1234567890123456\"\n", 1, 1, 2 * 16 + 16 + 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFile(Path("f.txt"), c.bytes);
        // One byte below the need must be refused and the exact need accepted, which fixes the
        // comparison at the limit itself.
        for (const Int64 budget : {c.needs - 1, c.needs}) {
            TGridModel grid;
            Shape(grid, c.cols, 1);
            grid.SetCells(0, 0, "old");
            grid.SetMemoryBudget(budget);
            Integer progress = 0;
            grid.OnLoadProgress = TGridProgressEvent::Bind([&](TObject*, Integer, Integer) { ++progress; });
            if (budget < c.needs) {
                ExpectRaises<EReadError>([&] { grid.LoadFromCSV(Path("f.txt"), ';', '"', true); },
                                     "The file's " + std::to_string(c.rows) + " rows would take " + std::to_string(c.needs) +
                                  " bytes of memory, more than a grid takes (" + std::to_string(budget) + " bytes)");
                EXPECT_EQ(progress, 0);
                EXPECT_EQ(grid.RowCount(), 1);
                EXPECT_EQ(grid.Cells(0, 0), "old");
            } else {
                grid.LoadFromCSV(Path("f.txt"), ';', '"', true);
                EXPECT_EQ(grid.RowCount(), c.rows);
            }
        }
    }
    // Without a call to SetMemoryBudget the budget is 4 x 2^30 = 4294967296 bytes.
    EXPECT_EQ(TGridModel().MemoryBudget(), Int64(4) << 30);
}

// A file that grows while it loads adds nothing: the reader stops at the size it took at the start, whether the
// file grows before the count or before the fill.
TEST_F(GridFiles, AFileThatGrowsWhileItLoadsAddsNothing)
{
    MakeFile(Path("grows.nc"), "G0 X1\nG0 X2\n");
    TGridModel grid;
    Shape(grid, 1, 1);
    grid.OnLoadProgress = TGridProgressEvent::Bind([&](TObject*, Integer progression, Integer) {
        // Progress 0 is told after the lines are counted and before they are filled in. The 4096
        // line ends appended at that moment would each add a row if the reader went on to the new
        // end.
        if (progression == 0) std::ofstream(Path("grows.nc"), std::ios::app) << AnsiString(4096, '\n');
    });
    grid.LoadFromCSV(Path("grows.nc"), '\0', '"', false);
    EXPECT_EQ(Column(grid, 0), (Texts{"G0 X1", "G0 X2"}));
    // Unbound so that the loads from streams below don't append to the file again.
    grid.OnLoadProgress = nullptr;

    // 12 is the length of the first two lines, so the third one lies in the part that grows.
    TGrowingStream text("G0 X1\nG0 X2\nG0 X3\n", 12);
    grid.LoadFromCSV(&text, '\0', '"', false);
    EXPECT_EQ(Column(grid, 0), (Texts{"G0 X1", "G0 X2"}));
    // The same for the byte reader: 2 covers "a" and its end mark, and "b" comes too late.
    TGrowingStream cells("a\x01" "b\x01", 2);
    grid.LoadFromStream(&cells);
    EXPECT_EQ(Column(grid, 0), (Texts{"a"}));
}

// A file rewritten between the count and the fill, to more lines or fields in the same size, is refused.
TEST_F(GridFiles, AFileChangedBetweenCountAndFillIsRefusedAndChangesNothing)
{
    // Counted and filled content have the same length, 10 bytes in the first case and 9 in the
    // second, so the size can't reveal the change. It has to be noticed when a third line or a
    // second field turns up that the count didn't foresee.
    const struct {
        const char* what;
        AnsiString counted;
        AnsiString filled;
    } cases[] = {
        {"more lines", "aaaa\nbbbb\n", "a\nb\nc\nd\ne\n"},
        {"more fields", "abcde\nfg\n", "a;b;c\nfg\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeFile(Path("f.txt"), c.counted);
        TGridModel grid;
        Shape(grid, 1, 1);
        grid.SetCells(0, 0, "old");
        grid.OnLoadProgress = TGridProgressEvent::Bind([&](TObject*, Integer progression, Integer) {
            // Opening without the append mode empties the file first, so the new content replaces
            // the counted one.
            if (progression == 0) std::ofstream(Path("f.txt"), std::ios::binary) << c.filled;
        });
        ExpectRaises<EReadError>([&] { grid.LoadFromCSV(Path("f.txt"), ';', '"', true); },
                                 "The file changed while it was read");
        EXPECT_EQ(Column(grid, 0), (Texts{"old"}));
        EXPECT_EQ(grid.ColCount(), 1);
    }
}

// A UTF-8 byte-order mark before the first line is dropped; elsewhere its bytes are text.
TEST_F(GridFiles, AByteOrderMarkBeforeTheFirstLineIsDropped)
{
    const AnsiString bom = "\xEF\xBB\xBF";
    // Just one mark is taken off: of two in a row the second stays as text. A file holding nothing
    // but the mark is one empty row, and its first two bytes alone are no mark.
    const struct {
        AnsiString bytes;
        Texts rows;
    } cases[] = {
        {bom + "G1 X1\r\nG1 X2\r\n", {"G1 X1", "G1 X2"}},
        {bom, {""}},
        {bom + "\r\n", {""}},
        {bom + bom + "a", {bom + "a"}},
        {"G1\n" + bom + "X1\n", {"G1", bom + "X1"}},
        {"\xEF\xBB", {"\xEF\xBB"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        MakeFile(Path("f.nc"), c.bytes);
        TGridModel grid;
        Shape(grid, 1, 1);
        grid.LoadFromCSV(Path("f.nc"), '\0', '"', false);
        EXPECT_EQ(Column(grid, 0), c.rows);
    }
    TStringStream stream("xx" + bom + "a\n");
    // The mark is looked for where the load begins, not at the start of the stream, so the "xx"
    // before it doesn't hide it.
    stream.SetPosition(2);
    TGridModel grid;
    grid.LoadFromCSV(&stream, ';', '"', true);
    EXPECT_EQ(grid.Cells(0, 0), "a");

    // A first cell that starts with the mark is saved so that it reads back.
    grid.SetCells(0, 0, bom + "G0");
    TStringStream saved;
    grid.SaveToCSV(&saved, ';', '"');
    // Saving leaves the position behind the written bytes, so the stream is wound back before it
    // is read.
    saved.SetPosition(0);
    TGridModel back;
    back.LoadFromCSV(&saved, ';', '"', true);
    EXPECT_EQ(back.Cells(0, 0), bom + "G0");
}

// Running out of memory while a file loads is a read error that says so; the grid stays as it was.
TEST_F(GridFiles, ALackOfMemoryWhileLoadingIsAReadErrorAndChangesNothing)
{
    MakeFile(Path("f.txt"), "a\nb\n");
    MakeFile(Path("f.job"), "a\x01" "b\x01");
    TGridModel grid;
    Shape(grid, 1, 1);
    grid.SetCells(0, 0, "old");
    // The handler runs inside the load, so its exception stands in for a failed allocation at that
    // point. Both readers must turn it into their own read error, which callers can handle like
    // any other unreadable file.
    grid.OnLoadProgress = TGridProgressEvent::Bind([](TObject*, Integer, Integer) { throw std::bad_alloc(); });
    ExpectRaises<EReadError>([&] { grid.LoadFromCSV(Path("f.txt"), ';', '"', true); }, "Not enough memory to read the file");
    ExpectRaises<EReadError>([&] { grid.LoadFromFile(Path("f.job")); }, "Not enough memory to read the file");
    EXPECT_EQ(Column(grid, 0), (Texts{"old"}));
}

TEST_F(GridFiles, AFileThatCannotBeOpenedLeavesTheGridAsItWas)
{
    TGridModel grid;
    Shape(grid, 3, 2);
    grid.SetCells(0, 1, "keep");
    // A missing file is reported as an open error, apart from the EReadError for content that is
    // refused. Saving into a folder that doesn't exist raises EFCreateError.
    EXPECT_THROW(grid.LoadFromCSV(Path("missing.qvx"), ';', '"', true), EFOpenError);
    EXPECT_THROW(grid.LoadFromFile(Path("missing.job")), EFOpenError);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(0, 1), "keep");
    EXPECT_THROW(grid.SaveToCSV(Path("no/such/folder.qvx"), ';', '"'), EFCreateError);
}

TEST_F(GridFiles, TextFileSaveQuotesCellsHoldingTheSeparatorOrAQuoteAndReadsBack)
{
    TGridModel grid;
    Shape(grid, 3, 3);
    FillColumn(grid, 0, {"a;b\"c", "a\"b", ""});
    FillColumn(grid, 1, {"ok", "", ""});
    grid.SaveToCSV(Path("out.qvx"), ';', '"');
    // A separator or a quote in a cell, even a quote alone, puts the cell in quotes and doubles
    // the quotes inside. Empty cells are written as nothing between separators, so the last row is
    // ";;", and each row ends in CR LF, the last one too.
    EXPECT_EQ(FileBytes(Path("out.qvx")), "\"a;b\"\"c\";ok;\r\n\"a\"\"b\";;\r\n;;\r\n");

    grid.SetCells(0, 1, "G1 X1");
    grid.SaveToCSV(Path("out.qvx"), ';', '"');
    TGridModel back;
    Shape(back, 3, 1);
    back.LoadFromCSV(Path("out.qvx"), ';', '"', true);
    EXPECT_EQ(Column(back, 0), (Texts{"a;b\"c", "G1 X1", ""}));
    grid.SetCells(0, 1, "a\"b");
    grid.SaveToCSV(Path("out.qvx"), ';', '"');
    // Loads into the grid that already holds the previous file, so the quoted text must replace
    // "G1 X1".
    back.LoadFromCSV(Path("out.qvx"), ';', '"', true);
    EXPECT_EQ(back.Cells(0, 1), "a\"b");
    EXPECT_EQ(Column(back, 1), (Texts{"ok", "", ""}));
}

TEST_F(GridFiles, ByteFileWritesSeparatorsAndReadsBackGrowingTheCounts)
{
    TGridModel grid;
    Shape(grid, 2, 2);
    FillColumn(grid, 0, {"A", "C"});
    FillColumn(grid, 1, {"B", ""});
    grid.SaveToFile(Path("a.job"));
    // A NUL stands between the fields of a row and the byte 1 after its last field. The empty cell
    // leaves nothing between the two marks, which makes seven bytes in all.
    EXPECT_EQ(FileBytes(Path("a.job")), AnsiString("A\0B\x01"
                                                   "C\0\x01",
                                                   7));

    TGridModel back;
    // Starts smaller than the file in both directions, so the load itself must make room for the
    // second row and column.
    Shape(back, 1, 1);
    back.LoadFromFile(Path("a.job"));
    EXPECT_EQ(back.RowCount(), 2);
    EXPECT_EQ(back.ColCount(), 2);
    EXPECT_EQ(Column(back, 0), (Texts{"A", "C"}));
    EXPECT_EQ(Column(back, 1), (Texts{"B", ""}));

    // The two mark bytes can't be told from real marks inside a text. Each is written as a blank,
    // so this cell comes back changed but doesn't split into further fields or rows.
    grid.SetCells(1, 1, AnsiString("x\0y\x01z", 5));
    grid.SaveToFile(Path("b.job"));
    back.LoadFromFile(Path("b.job"));
    EXPECT_EQ(back.Cells(1, 1), "x y z");
}

TEST_F(GridFiles, ByteFileReadingCountsRowsByTheirEndMarks)
{
    const struct {
        AnsiString bytes;
        Integer rows;
        Integer cols;
    } cases[] = {
        {"", 1, 3},  // the complete rows, at least one; the columns never shrink
        {AnsiString("a\x01"
                    "b\x01",
                    4),
         2, 3},
        {AnsiString("a\x01"
                    "b\x01"
                    "c\x01"
                    "d\x01",
                    8),
         4, 3},
        {AnsiString("a\0b\0c\0d\x01"
                    "tail",
                    13),
         1, 4},  // bytes after the last mark are dropped
        {AnsiString(5000, 'x') + "\x01", 1, 3},
    };
    // In the fourth case the length of 13 includes the literal's closing NUL, so a separator also
    // stands behind "tail". It must not add a fifth column, because no end mark follows it.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 20)));
        TGridModel grid;
        Shape(grid, 3, 3);
        TStringStream stream(c.bytes);
        grid.LoadFromStream(&stream);
        EXPECT_EQ(grid.RowCount(), c.rows);
        EXPECT_EQ(grid.ColCount(), c.cols);
    }
    TGridModel grid;
    Shape(grid, 1, 1);
    // A single field of 5000 bytes must arrive whole, neither cut nor split over several cells.
    TStringStream stream(AnsiString(5000, 'x') + "\x01");
    grid.LoadFromStream(&stream);
    EXPECT_EQ(grid.Cells(0, 0), AnsiString(5000, 'x'));
}
