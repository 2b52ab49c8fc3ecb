#include "platform/ui/stdctrls/Grid.h"

#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/InplaceEdit.h"
#include "tests/platform/ui/UiTest.h"

#include <vector>

namespace {

struct TCellDraw {
    Integer Col;
    Integer Row;
    TGridDrawState State;
};

// A string grid that adds up the area of every painting's clip.
class TCountingGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    Int64 PaintedArea = 0;

protected:
    void Paint() override
    {
        TRegion clip;
        Canvas()->GetClipRgn(clip);
        for (const TRect& r : clip.Rects()) PaintedArea += Int64{r.Width()} * r.Height();
        TStringGrid::Paint();
    }
};

class GridTest : public UiTest {
protected:
    GridTest() { UseBuiltinFontOnly(true); }
    ~GridTest() override { UseBuiltinFontOnly(false); }

    // A shown, focused string grid of 5 x 5 cells (64 x 24, one line between) with room for 4 x 6 of them.
    template <class G = TStringGrid>
    G* NewGrid(Integer Width = 4 * 65 + 4, Integer Height = 6 * 25 + 4)
    {
        TForm* form = NewForm(400, 300);
        auto* grid = Child<G>(form, 10, 10, Width, Height);
        form->Show();
        grid->SetFocus();
        Pump();
        return grid;
    }
    static TGridCoord Current(TCustomGrid* Grid) { return {Grid->Col(), Grid->Row()}; }

public:
    void RecordSelect(TObject*, Integer ACol, Integer ARow, bool& CanSelect)
    {
        selects.push_back({ACol, ARow});
        CanSelect = ARow != refusedRow;
    }
    void RecordTopLeft(TObject*) { ++topLeftChanges; }
    void RecordSetEdit(TObject*, Integer ACol, Integer ARow, const AnsiString& Value)
    {
        setEdits.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + "=" + Value);
    }
    void RecordDraw(TObject*, Integer ACol, Integer ARow, TRect, TGridDrawState State)
    {
        draws.push_back({ACol, ARow, State});
    }
    void RecordRowMoved(TObject*, Integer FromIndex, Integer ToIndex)
    {
        moves.push_back("row " + std::to_string(FromIndex) + ">" + std::to_string(ToIndex));
    }
    void RecordColumnMoved(TObject*, Integer FromIndex, Integer ToIndex)
    {
        moves.push_back("col " + std::to_string(FromIndex) + ">" + std::to_string(ToIndex));
    }

    std::vector<TGridCoord> selects;
    Integer refusedRow = -1;
    Integer topLeftChanges = 0;
    std::vector<std::string> setEdits;
    std::vector<TCellDraw> draws;
    std::vector<std::string> moves;
};

TEST_F(GridTest, ScrollingPaintsLikeAFullRepaintAndOnlyTheUncoveredTracks)
{
    auto* grid = NewGrid<TCountingGrid>();
    grid->SetRowCount(30);
    grid->SetColCount(8);
    for (Integer r = 0; r < 30; ++r)
        for (Integer c = 0; c < 8; ++c) grid->SetCells(c, r, std::to_string(r) + "," + std::to_string(c));
    grid->SetCol(2);
    Pump();
    grid->PaintedArea = 0;
    grid->Invalidate();
    Pump();
    const Int64 whole = grid->PaintedArea;
    struct {
        Integer Top, Left;
        Integer MostPercent;  // of the whole grid, painted for the step: a moved row or column and the bar
    } const steps[] = {
        {2, 1, 33}, {3, 1, 33}, {5, 1, 100}, {4, 1, 33}, {4, 2, 50}, {4, 1, 50}, {25, 1, 100}, {1, 3, 100},
    };
    for (const auto& s : steps) {
        grid->PaintedArea = 0;
        grid->SetTopRow(s.Top);
        grid->SetLeftCol(s.Left);
        const auto [stepped, repainted] = PictureAndRepaint(grid);
        EXPECT_EQ(stepped, repainted) << s.Top << "," << s.Left;
        EXPECT_LE((grid->PaintedArea - whole) * 100, whole * s.MostPercent) << s.Top << "," << s.Left;
    }
}

TEST_F(GridTest, CellRectAndMouseToCellAgree)
{
    auto* grid = NewGrid();
    struct {
        Integer Col, Row;
        TRect Rect;
    } const cases[] = {
        {0, 0, {0, 0, 64, 24}},
        {1, 1, {65, 25, 129, 49}},
        {3, 4, {195, 100, 259, 124}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid->CellRect(c.Col, c.Row), c.Rect) << c.Col << "," << c.Row;
        EXPECT_EQ(grid->MouseCoord(c.Rect.Left, c.Rect.Top), (TGridCoord{c.Col, c.Row}));
        // The grid line right of and below a cell belongs to it.
        EXPECT_EQ(grid->MouseCoord(c.Rect.Right, c.Rect.Bottom), (TGridCoord{c.Col, c.Row}));
    }
    EXPECT_TRUE(IsRectEmpty(grid->CellRect(4, 1)));  // the fifth column is out of view
    Integer col = 0;
    Integer row = 0;
    grid->MouseToCell(2 * 65 + 10, 6 * 25 + 2, col, row);  // below the last row
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);

    grid->SetColWidths(1, 20);
    EXPECT_EQ(grid->CellRect(2, 1).Left, 65 + 21);
    grid->SetLeftCol(2);
    EXPECT_EQ(grid->CellRect(2, 0).Left, 65);  // scrolled columns follow the fixed one
    EXPECT_TRUE(IsRectEmpty(grid->CellRect(1, 1)));
}

TEST_F(GridTest, KeysMoveTheCurrentCellWithinTheGrid)
{
    auto* grid = NewGrid();
    grid->SetRowCount(20);
    struct {
        Word Key;
        Cardinal Modifiers;
        TGridCoord Expected;
    } const steps[] = {
        {VK_UP, 0, {1, 1}},  // stays out of the fixed row
        {VK_RIGHT, 0, {2, 1}},     {VK_DOWN, 0, {2, 2}},   {VK_END, 0, {4, 2}},
        {VK_RIGHT, 0, {4, 2}},     {VK_HOME, 0, {1, 2}},   {VK_NEXT, 0, {1, 6}},
        {VK_END, bmCtrl, {1, 19}}, {VK_PRIOR, 0, {1, 15}}, {VK_HOME, bmCtrl, {1, 1}},
    };
    for (const auto& s : steps) {
        Key(s.Key, s.Modifiers);
        EXPECT_EQ(Current(grid), s.Expected) << "key " << s.Key;
    }
}

TEST_F(GridTest, ShiftExtendsTheSelectionWithRangeSelectOnly)
{
    auto* grid = NewGrid();
    Key(VK_DOWN, bmShift);
    Key(VK_RIGHT, bmShift);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 2}));
    EXPECT_EQ(Current(grid), (TGridCoord{2, 2}));
    Key(VK_UP, bmShift);
    Key(VK_UP, bmShift);  // the fixed row stops it
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 1}));
    Key(VK_DOWN);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 2, 2, 2}));

    grid->SetOptions(grid->Options() - TGridOptions{goRangeSelect});
    Key(VK_DOWN, bmShift);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 2, 3}));
}

TEST_F(GridTest, OnSelectCellCanRefuseAMove)
{
    auto* grid = NewGrid();
    grid->OnSelectCell = TSelectCellEvent(this, &GridTest::RecordSelect);
    refusedRow = 3;
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(Current(grid), (TGridCoord{1, 2}));
    Click(grid, {2 * 65 + 5, 3 * 25 + 5});
    EXPECT_EQ(Current(grid), (TGridCoord{1, 2}));
    Click(grid, {2 * 65 + 5, 4 * 25 + 5});
    EXPECT_EQ(Current(grid), (TGridCoord{2, 4}));
    EXPECT_EQ(selects, (std::vector<TGridCoord>{{1, 2}, {1, 3}, {2, 3}, {2, 4}}));
    EXPECT_THROW(grid->SetRow(5), EInvalidGridOperation);
}

TEST_F(GridTest, MovingPastTheViewScrollsAndReportsIt)
{
    auto* grid = NewGrid();
    grid->SetRowCount(100);
    grid->OnTopLeftChanged = TNotifyEvent(this, &GridTest::RecordTopLeft);
    EXPECT_EQ(grid->VisibleRowCount(), 4);  // both scroll bars show: 154 - 16 - 25 leaves room for 4 rows
    for (int i = 0; i < 4; ++i) Key(VK_DOWN);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(grid->TopRow(), 2);
    EXPECT_EQ(topLeftChanges, 1);

    grid->SetRow(99);
    EXPECT_EQ(grid->TopRow(), 96);
    EXPECT_EQ(grid->CellRect(1, 99).Top, 4 * 25);
    grid->SetTopRow(1000);  // kept to the last full page
    EXPECT_EQ(grid->TopRow(), 96);
    EXPECT_EQ(topLeftChanges, 2);
}

TEST_F(GridTest, WheelAndScrollBarsScroll)
{
    auto* grid = NewGrid();
    grid->SetRowCount(100);
    const Integer bar = grid->ClientWidth() - 8;  // inside the vertical scroll bar
    const Integer barBottom = grid->ClientHeight() - 16;

    const auto wheel = [&](Integer Delta) {
        Headless().InjectWheel(Window(grid), Delta, InWindow(grid, {20, 40}).X, InWindow(grid, {20, 40}).Y);
        Pump();
    };
    grid->SetRow(3);
    wheel(-2 * WHEEL_DELTA);  // the wheel scrolls three rows a notch
    EXPECT_EQ(grid->TopRow(), 7);
    wheel(WHEEL_DELTA);
    EXPECT_EQ(grid->TopRow(), 4);
    wheel(2 * WHEEL_DELTA);
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_EQ(grid->Row(), 3);  // and leaves the current cell where it is

    Click(grid, {bar, barBottom - 4});  // the down arrow
    EXPECT_EQ(grid->TopRow(), 2);
    EXPECT_EQ(grid->Row(), 3);           // scrolling leaves the current cell where it is
    Click(grid, {bar, barBottom - 24});  // the track below the thumb: a page
    EXPECT_EQ(grid->TopRow(), 6);
    Click(grid, {bar, 4});  // the up arrow
    EXPECT_EQ(grid->TopRow(), 5);

    grid->Perform(WM_VSCROLL, 4 | (50 << 16));  // the thumb released at position 50
    EXPECT_EQ(grid->TopRow(), 51);
    grid->Perform(WM_VSCROLL, 7);  // to the bottom
    EXPECT_EQ(grid->TopRow(), 96);
    grid->Perform(WM_HSCROLL, 1);  // one column right
    EXPECT_EQ(grid->LeftCol(), 2);
}

// Each bar shows only where the scroll bars allow it and the cells do not fit; a bar left out gives its room
// to the cells.
TEST_F(GridTest, ScrollBarsShowOnlyTheAllowedBarsThatAreNeeded)
{
    auto* grid = NewGrid();
    grid->SetRowCount(100);
    const struct {
        const char* Bars;
        Integer Rows;  // scrolled rows in view: 5 without the horizontal bar
        Integer Cols;  // scrolled columns in view: 3 without the vertical bar
    } cases[] = {{"ssBoth", 4, 2}, {"ssVertical", 5, 2}, {"ssHorizontal", 4, 3}, {"ssNone", 5, 3}};
    for (const auto& c : cases) {
        SetPropValue(grid, "ScrollBars", c.Bars);
        Pump();
        EXPECT_EQ(grid->VisibleRowCount(), c.Rows) << c.Bars;
        EXPECT_EQ(grid->VisibleColCount(), c.Cols) << c.Bars;
    }
}

TEST_F(GridTest, HoldingAScrollArrowRepeatsUntilRelease)
{
    auto* grid = NewGrid();
    grid->SetRowCount(100);
    const TPoint downArrow{grid->ClientWidth() - 8, grid->ClientHeight() - 16 - 4};
    Press(grid, downArrow);
    Elapse(390);
    EXPECT_EQ(grid->TopRow(), 2);
    Elapse(100);
    EXPECT_EQ(grid->TopRow(), 4);
    Release(grid, downArrow);
    Elapse(200);
    EXPECT_EQ(grid->TopRow(), 4);
}

// The dragged thumb keeps the point where it was grabbed; the view follows on release, or at once with
// goThumbTracking, also past the 16 bits of a scroll message's position.
TEST_F(GridTest, ThumbDragMovesTheViewOnReleaseOrAtOnceWithThumbTracking)
{
    auto* grid = NewGrid();
    grid->SetRowCount(100);
    grid->SetRow(2);
    const Integer bar = grid->ClientWidth() - 8;
    const Integer trackEnd = grid->ClientHeight() - 16 - 16;
    Press(grid, {bar, 18});  // on the thumb at the top
    MoveTo(grid, {bar, trackEnd});
    EXPECT_EQ(grid->TopRow(), 1);
    Release(grid, {bar, trackEnd});
    EXPECT_EQ(grid->TopRow(), 96);
    EXPECT_EQ(grid->Row(), 2);
    Press(grid, {bar, trackEnd - 2});  // the thumb at the end, grabbed near its bottom
    MoveTo(grid, {bar, trackEnd - 2});
    Release(grid, {bar, trackEnd - 2});
    EXPECT_EQ(grid->TopRow(), 96);  // a press without a move leaves the view

    grid->SetOptions(grid->Options() + TGridOptions{goThumbTracking});
    Press(grid, {bar, trackEnd - 2});
    MoveTo(grid, {bar, trackEnd / 2});
    const Integer middle = grid->TopRow();
    EXPECT_GT(middle, 30);
    EXPECT_LT(middle, 70);
    MoveTo(grid, {bar, 0});
    EXPECT_EQ(grid->TopRow(), 1);
    Release(grid, {bar, 0});
    EXPECT_EQ(grid->TopRow(), 1);

    grid->SetRowCount(70000);
    Press(grid, {bar, 18});
    MoveTo(grid, {bar, trackEnd + 10});
    EXPECT_EQ(grid->TopRow(), 69996);
    Release(grid, {bar, trackEnd + 10});
    EXPECT_EQ(grid->TopRow(), 69996);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridTest, EditorCommitsWhileTypingAndCancelRestores)
{
    auto* grid = NewGrid();
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->OnSetEditText = TSetEditEvent(this, &GridTest::RecordSetEdit);
    grid->SetCells(1, 1, "G0");

    Key(VK_F2);
    ASSERT_TRUE(grid->EditorMode());
    TInplaceEdit* editor = grid->InplaceEditor();
    EXPECT_EQ(editor->EditText(), "G0");
    EXPECT_TRUE(editor->Focused());
    EXPECT_EQ(editor->BoundsRect(), grid->CellRect(1, 1));
    Key(VK_END);
    Headless().InjectText("1");
    Pump();
    EXPECT_EQ(grid->Cells(1, 1), "G01");
    EXPECT_EQ(setEdits, (std::vector<std::string>{"1,1=G01"}));

    Key(VK_ESCAPE);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(1, 1), "G0");
    EXPECT_TRUE(grid->Focused());

    Headless().InjectText("X");  // typing on the grid starts the editor with the character
    Pump();
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(1, 1), "X");
    Key(VK_RETURN);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(1, 1), "X");
}

TEST_F(GridTest, EditorCopiesAndPastesThroughTheClipboard)
{
    auto* grid = NewGrid();
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->SetCells(1, 1, "G0 X1");
    Key(VK_F2);  // the editor starts with everything selected
    Key('C', bmCtrl);
    Key(VK_ESCAPE);
    EXPECT_EQ(Headless().ClipboardText(), "G0 X1");
    Key(VK_DOWN);
    Key(VK_F2);
    Key('V', bmCtrl);
    EXPECT_EQ(grid->Cells(1, 2), "G0 X1");
}

TEST_F(GridTest, AProgramWriteUnderTheEditorUpdatesIt)
{
    auto* grid = NewGrid();
    grid->SetOptions(grid->Options() + TGridOptions{goEditing});
    grid->SetEditorMode(true);
    grid->SetCells(1, 1, "M3");
    EXPECT_EQ(grid->InplaceEditor()->EditText(), "M3");
    grid->SetCells(2, 1, "other");
    EXPECT_EQ(grid->InplaceEditor()->EditText(), "M3");
    grid->Rows(1).SetStrings(1, "M5");
    EXPECT_EQ(grid->InplaceEditor()->EditText(), "M5");
}

TEST_F(GridTest, AlwaysShowEditorFollowsTheCurrentCell)
{
    auto* grid = NewGrid();
    grid->SetCells(1, 2, "next");
    grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
    EXPECT_TRUE(grid->EditorMode());
    Key(VK_DOWN);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->InplaceEditor()->EditText(), "next");
    EXPECT_EQ(grid->InplaceEditor()->BoundsRect(), grid->CellRect(1, 2));
    Key(VK_RETURN);
    EXPECT_TRUE(grid->EditorMode());

    grid->SetOptions(grid->Options() + TGridOptions{goRowSelect});  // row selection never edits
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(GridTest, DrawCellGetsFixedSelectedAndFocusedStates)
{
    auto* grid = NewGrid<TDrawGrid>();
    grid->OnDrawCell = TDrawCellEvent(this, &GridTest::RecordDraw);
    grid->SetSelection({1, 1, 2, 1});
    draws.clear();
    grid->Repaint();
    Pump();
    const auto stateOf = [&](Integer c, Integer r) {
        for (const auto& d : draws)
            if (d.Col == c && d.Row == r) return d.State;
        ADD_FAILURE() << "not drawn: " << c << "," << r;
        return TGridDrawState{};
    };
    EXPECT_EQ(stateOf(0, 0), TGridDrawState{gdFixed});
    EXPECT_EQ(stateOf(2, 0), TGridDrawState{gdFixed});
    EXPECT_EQ(stateOf(1, 1), TGridDrawState{gdSelected});
    EXPECT_EQ(stateOf(2, 1), (TGridDrawState{gdSelected, gdFocused}));
    EXPECT_EQ(stateOf(3, 3), TGridDrawState{});
    for (const auto& d : draws) EXPECT_LT(d.Col, 4) << "columns out of view are not drawn";
}

TEST_F(GridTest, WritingACellPaintsOnlyWhenTheCellIsInView)
{
    auto* grid = NewGrid();
    grid->OnDrawCell = TDrawCellEvent(this, &GridTest::RecordDraw);
    const struct {
        Integer Col, Row;
        bool Painted;
    } cases[] = {
        {2, 3, true},
        {4, 1, false},  // the column out of view
    };
    for (const auto& c : cases) {
        draws.clear();
        grid->SetCells(c.Col, c.Row, "x");
        Pump();
        EXPECT_EQ(!draws.empty(), c.Painted) << c.Col << "," << c.Row;
    }
    EXPECT_EQ(grid->Cells(4, 1), "x");
}

TEST_F(GridTest, PixelsShowFixedCellsSelectionFocusAndText)
{
    auto* grid = NewGrid();
    grid->SetCells(3, 2, "WWWW");
    grid->SetSelection({1, 1, 2, 2});  // current cell (2, 2)
    const TRect fixed = grid->CellRect(0, 1);
    const TRect selected = grid->CellRect(1, 2);
    const TRect focused = grid->CellRect(2, 2);
    const TRect plain = grid->CellRect(1, 3);
    const TRect text = grid->CellRect(3, 2);
    EXPECT_EQ(Pixel(grid, {fixed.Left + 10, fixed.Top + 10}), ColorToRGB(clBtnFace));
    EXPECT_EQ(Pixel(grid, {fixed.Right, fixed.Top + 10}), ColorToRGB(clWindowFrame));  // fixed grid line
    EXPECT_EQ(Pixel(grid, {selected.Left + 10, selected.Top + 10}), ColorToRGB(clHighlight));
    EXPECT_EQ(Pixel(grid, {focused.Left + 10, focused.Top + 10}), ColorToRGB(clWindow));  // focus, not highlight
    EXPECT_NE(Pixel(grid, {focused.Left, focused.Top}), ColorToRGB(clWindow));            // its focus rectangle
    EXPECT_EQ(Pixel(grid, {plain.Left, plain.Top}), ColorToRGB(clWindow));
    bool inked = false;
    for (Integer x = text.Left + 2; x < text.Left + 30; ++x)
        for (Integer y = text.Top + 2; y < text.Bottom - 2; ++y)
            inked |= Pixel(grid, {x, y}) == ColorToRGB(clWindowText);
    EXPECT_TRUE(inked);
}

// Tab, vertical tab and form feed are drawn as blanks, not as the font's box for a missing glyph.
TEST_F(GridTest, BlankBytesAreDrawnAsBlanks)
{
    auto* grid = NewGrid();
    const std::vector<AnsiString> texts{"W W", "W\tW", "W\vW", "W\fW"};
    for (size_t i = 0; i < texts.size(); ++i) grid->SetCells(3, static_cast<Integer>(i) + 1, texts[i]);
    const auto cellPicture = [&](Integer row) { return Picture(grid, grid->CellRect(3, row)); };
    for (Integer row = 2; row <= 4; ++row) EXPECT_EQ(cellPicture(row), cellPicture(1)) << row;
}

TEST_F(GridTest, DraggingADividerInTheFixedCellsSizesItsColumnOrRow)
{
    auto* grid = NewGrid();
    Press(grid, {129, 10});  // without the sizing options the press only lands in a fixed cell
    MoveTo(grid, {149, 10});
    Release(grid, {149, 10});
    EXPECT_EQ(grid->ColWidths(1), 64);

    grid->SetOptions(grid->Options() + TGridOptions{goColSizing, goRowSizing});
    Press(grid, {129, 10});  // the line right of column 1 in the fixed row
    MoveTo(grid, {149, 10});
    Release(grid, {149, 10});
    EXPECT_EQ(grid->ColWidths(1), 84);
    EXPECT_EQ(grid->RowHeights(1), 24);

    Press(grid, {10, 49});  // the line below row 1 in the fixed column
    MoveTo(grid, {10, 39});
    Release(grid, {10, 39});
    EXPECT_EQ(grid->RowHeights(1), 14);
    EXPECT_EQ(grid->ColWidths(0), 64);
    EXPECT_EQ(grid->CellRect(1, 2).Top, 25 + 15);
    EXPECT_EQ(Current(grid), (TGridCoord{1, 1}));

    Press(grid, {149, 60});  // the same line among the scrolled cells sizes nothing
    MoveTo(grid, {170, 60});
    Release(grid, {170, 60});
    EXPECT_EQ(grid->ColWidths(1), 84);
}

TEST_F(GridTest, TheMouseShowsTheSplitCursorOverADividerItMaySize)
{
    auto* grid = NewGrid();
    grid->SetCursor(crHandPoint);
    const auto shapeAt = [&](TPoint P) {
        MoveTo(grid, P);
        return Headless().CursorShape(Headless().CurrentCursor());
    };
    const struct {
        TPoint At;
        TCursor Plain;
        TCursor Sizing;
    } cases[] = {
        {{129, 10}, crHandPoint, crHSplit},  // the line right of column 1 in the fixed row
        {{10, 49}, crHandPoint, crVSplit},   // the line below row 1 in the fixed column
        {{100, 10}, crHandPoint, crHandPoint},
        {{149, 60}, crHandPoint, crHandPoint},  // the same lines among the scrolled cells
    };
    for (const bool sizing : {false, true}) {
        if (sizing) grid->SetOptions(grid->Options() + TGridOptions{goColSizing, goRowSizing});
        for (const auto& c : cases)
            EXPECT_EQ(shapeAt(c.At), sizing ? c.Sizing : c.Plain) << c.At.X << "," << c.At.Y << " sizing " << sizing;
    }
    EXPECT_EQ(grid->Cursor(), crHandPoint);

    Press(grid, {129, 10});
    EXPECT_EQ(shapeAt({20, 10}), crHSplit);  // the column is as narrow as it gets; the drag goes on
    Release(grid, {20, 10});
    EXPECT_EQ(shapeAt({20, 10}), crHandPoint);
}

TEST_F(GridTest, DraggingARowHeaderMovesTheRowAndTheCurrentCellFollows)
{
    auto* grid = NewGrid();
    grid->OnRowMoved = TMovedEvent(this, &GridTest::RecordRowMoved);
    for (Integer r = 0; r < 5; ++r) grid->SetCells(1, r, "r" + std::to_string(r));
    grid->SetRowHeights(1, 30);
    grid->SetRow(3);
    const auto rowTexts = [&] {
        std::vector<std::string> texts;
        for (Integer r = 0; r < 5; ++r) texts.push_back(grid->Cells(1, r));
        return texts;
    };
    Press(grid, {10, 35});  // row 1's header: nothing happens without goRowMoving
    MoveTo(grid, {10, 95});
    Release(grid, {10, 95});
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4"}));

    grid->SetOptions(grid->Options() + TGridOptions{goRowMoving});
    Press(grid, {10, 35});
    MoveTo(grid, {10, 95});  // over row 3
    const TRect target = grid->CellRect(2, 3);
    EXPECT_EQ(Pixel(grid, {target.Left + 20, target.Bottom + 1}), ColorToRGB(clWindowText));  // lands below it
    EXPECT_EQ(Pixel(grid, {target.Left + 20, target.Top + 5}), ColorToRGB(clWindow));
    Release(grid, {10, 95});
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"r0", "r2", "r3", "r1", "r4"}));
    EXPECT_EQ(grid->RowHeights(3), 30);
    EXPECT_EQ(grid->Row(), 2);  // the current row moved up with its cells
    EXPECT_NE(Pixel(grid, {target.Left + 20, target.Bottom + 1}), ColorToRGB(clWindowText));  // the line is gone

    Press(grid, {10, 115});  // the last row, dropped over the fixed row: stays at the first scrolled
    MoveTo(grid, {10, 5});
    MoveTo(grid, {10, 30});
    Release(grid, {10, 30});
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"r0", "r4", "r2", "r3", "r1"}));
    EXPECT_EQ(grid->Row(), 3);

    Press(grid, {10, 60});  // let go where it started: no move
    Release(grid, {10, 60});
    EXPECT_EQ(moves, (std::vector<std::string>{"row 1>3", "row 4>1"}));
}

TEST_F(GridTest, DraggingAColumnHeaderMovesTheColumn)
{
    auto* grid = NewGrid();
    grid->SetOptions(grid->Options() + TGridOptions{goColMoving});
    grid->OnRowMoved = TMovedEvent(this, &GridTest::RecordRowMoved);
    grid->OnColumnMoved = TMovedEvent(this, &GridTest::RecordColumnMoved);
    grid->SetCells(3, 1, "c3");
    grid->SetColWidths(3, 40);
    Press(grid, {3 * 65 + 10, 10});
    MoveTo(grid, {65 + 10, 10});
    const TRect target = grid->CellRect(1, 2);
    EXPECT_EQ(Pixel(grid, {target.Left, target.Top + 10}), ColorToRGB(clWindowText));  // lands before column 1
    Release(grid, {65 + 10, 10});
    EXPECT_EQ(grid->Cells(1, 1), "c3");
    EXPECT_EQ(grid->ColWidths(1), 40);
    EXPECT_EQ(grid->Col(), 2);  // column 1 moved right under the current cell
    Press(grid, {10, 60});      // row headers do not move without goRowMoving
    MoveTo(grid, {10, 110});
    Release(grid, {10, 110});
    EXPECT_EQ(moves, (std::vector<std::string>{"col 3>1"}));
}

TEST_F(GridTest, DraggingAHeaderPastTheViewScrollsTowardIt)
{
    for (const bool rows : {true, false}) {
        auto* grid = NewGrid();
        grid->SetRowCount(100);
        grid->SetColCount(100);
        grid->SetOptions(grid->Options() + TGridOptions{goRowMoving, goColMoving});
        for (Integer i = 1; i < 100; ++i) grid->SetCells(rows ? 1 : i, rows ? i : 1, std::to_string(i));
        const auto at = [rows](Integer Along) { return rows ? TPoint{10, Along} : TPoint{Along, 10}; };
        const auto first = [&] { return rows ? grid->TopRow() : grid->LeftCol(); };
        const auto textAt = [&](Integer i) { return rows ? grid->Cells(1, i) : grid->Cells(i, 1); };
        const Integer step = rows ? 25 : 65;
        const Integer beyond = (rows ? grid->ClientHeight() : grid->ClientWidth()) + 10;  // outside the grid

        Press(grid, at(step + 10));  // the header of track 1
        MoveTo(grid, at(beyond));
        Elapse(390);
        EXPECT_EQ(first(), 1) << rows;
        Elapse(100);
        EXPECT_EQ(first(), 3) << rows;
        const Integer lastInView = first() + (rows ? grid->VisibleRowCount() : grid->VisibleColCount()) - 1;
        Release(grid, at(beyond));
        EXPECT_EQ(textAt(lastInView), "1") << rows;  // landed beyond the part that showed at the press
        Elapse(200);
        EXPECT_EQ(first(), 3) << rows;  // the release stopped the scrolling

        Press(grid, at(step + 10));  // back over the fixed track: scrolls toward the start
        MoveTo(grid, at(5));
        Elapse(490);
        EXPECT_EQ(first(), 1) << rows;
        Release(grid, at(5));
        EXPECT_EQ(textAt(1), "4") << rows;
    }
}

TEST_F(GridTest, PublishedPropertiesServeFormDescriptions)
{
    for (const char* name : {"TStringGrid", "TDrawGrid"}) EXPECT_NE(GetClass(name), nullptr) << name;
    auto* grid = NewGrid();
    SetPropValue(grid, "RowCount", "3");
    SetPropValue(grid, "DefaultRowHeight", "20");
    SetPropValue(grid, "Options", "[goFixedVertLine,goEditing,goAlwaysShowEditor]");
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->CellRect(1, 1).Height(), 20);
    EXPECT_EQ(grid->Options(), (TGridOptions{goFixedVertLine, goEditing, goAlwaysShowEditor}));
    EXPECT_EQ(GetPropValue(grid, "FixedCols"), "1");
}

}  // namespace
