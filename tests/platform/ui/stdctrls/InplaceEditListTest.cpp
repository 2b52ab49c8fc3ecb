#include "platform/ui/stdctrls/InplaceEditList.h"

#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/UiTest.h"

#include <vector>

namespace {

// An editor as a grid of the program derives it: it offers the values of the grid's last row as the pick
// list of a cell, and counts its list closing.
class TTestEditor : public TInplaceEditList {
public:
    using TInplaceEditList::TInplaceEditList;
    Integer CloseUps = 0;

    void UpdateContents() override
    {
        TInplaceEditList::UpdateContents();
        PickList()->Items()->Clear();
        if (EditStyle() == esPickList) PickList()->Items()->Add(Grid()->Model()->Cells(Grid()->Col(), 4));
    }
    void CloseUp(bool Accept) override
    {
        if (ListVisible()) ++CloseUps;
        TInplaceEditList::CloseUp(Accept);
    }
};

// Column 1 edits plain text, column 2 picks from a list, column 3 has a "..." button.
class TStyledGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;

protected:
    TInplaceEdit* CreateEditor() override { return new TTestEditor(this); }
    TEditStyle GetEditStyle(Integer ACol, Integer) override
    {
        return ACol == 2 ? esPickList : ACol == 3 ? esEllipsis : esSimple;
    }
};

class InplaceEditListTest : public UiTest {
protected:
    InplaceEditListTest()
    {
        UseBuiltinFontOnly(true);
        TForm* form = NewForm(400, 300);
        grid = Child<TStyledGrid>(form, 10, 10, 4 * 65 + 4, 6 * 25 + 4);
        grid->SetOptions(grid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
        grid->SetCells(2, 1, "G1");
        grid->SetCells(2, 2, "G2");
        grid->SetCells(2, 4, "X9");
        form->Show();
        grid->SetFocus();
        Pump();
        editor = static_cast<TTestEditor*>(grid->InplaceEditor());
        editor->OnGetPickListItems = TOnGetPickListItems(this, &InplaceEditListTest::FillPickList);
        grid->OnSetEditText = TSetEditEvent(this, &InplaceEditListTest::RecordSetEdit);
    }
    ~InplaceEditListTest() override { UseBuiltinFontOnly(false); }

    void EditCell(Integer ACol, Integer ARow = 1)
    {
        grid->SetCol(ACol);
        grid->SetRow(ARow);
        Pump();
    }
    TControl* List()
    {
        for (Integer i = 0; i < editor->ComponentCount(); ++i)
            if (auto* list = dynamic_cast<TDropDownList*>(editor->Components(i))) return list;
        return nullptr;
    }
    TPoint ButtonPoint() { return {editor->ClientWidth() - 4, editor->ClientHeight() / 2}; }
    TPoint ItemPoint(Integer Index)
    {
        return {10, Index * (List()->ClientHeight() / editor->PickList()->PageRows()) + 3};
    }

public:
    void FillPickList(Integer ACol, Integer ARow, TStrings* Items)
    {
        fills.push_back({ACol, ARow});
        for (const char* value : {"G0", "G1", "G2"}) Items->Add(value);
    }
    void RecordSetEdit(TObject*, Integer ACol, Integer ARow, const AnsiString& Value)
    {
        setEdits.push_back(std::to_string(ACol) + "," + std::to_string(ARow) + "=" + Value);
    }
    void RecordButton(TObject*) { ++buttonClicks; }

    TStyledGrid* grid = nullptr;
    TTestEditor* editor = nullptr;
    std::vector<TGridCoord> fills;
    std::vector<std::string> setEdits;
    Integer buttonClicks = 0;
};

TEST_F(InplaceEditListTest, TheGridGivesTheStyleOfEachCellAndTheButtonShows)
{
    const struct {
        Integer Col;
        TEditStyle Style;
    } cases[] = {{1, esSimple}, {2, esPickList}, {3, esEllipsis}, {1, esSimple}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Col);
        EditCell(c.Col);
        EXPECT_EQ(editor->EditStyle(), c.Style);
        const TPoint face{editor->ClientWidth() - editor->ButtonWidth() + 2, 2};
        EXPECT_EQ(Pixel(editor, face) == ColorToRGB(clBtnFace), c.Style != esSimple);
    }
    EditCell(3);
    const TPoint middle{editor->ClientWidth() - editor->ButtonWidth() / 2, editor->ClientHeight() / 2};
    bool dotted = false;
    for (Integer dx = -5; dx <= 5; ++dx) dotted |= Pixel(editor, {middle.X + dx, middle.Y}) == ColorToRGB(clBtnText);
    EXPECT_TRUE(dotted);  // the "..." of the ellipsis button
}

TEST_F(InplaceEditListTest, KeysDropDownThePickListAndEnterCommitsTheLitValue)
{
    EditCell(2);
    EXPECT_EQ(editor->EditText(), "G1");
    Key(VK_DOWN, bmAlt);
    ASSERT_TRUE(editor->ListVisible());
    EXPECT_TRUE(editor->Focused());
    EXPECT_EQ(editor->PickList()->Items()->Count(), 4);  // the descendant's value, then the event's
    EXPECT_EQ(editor->PickList()->ItemIndex(), 2);       // the value equal to the text
    EXPECT_EQ(Pixel(List(), ItemPoint(2)), ColorToRGB(clHighlight));
    EXPECT_EQ(Pixel(List(), ItemPoint(1)), ColorToRGB(clWindow));
    Key(VK_DOWN);
    EXPECT_EQ(Pixel(List(), ItemPoint(3)), ColorToRGB(clHighlight));
    Key(VK_RETURN);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(2, 1), "G2");
    EXPECT_EQ(setEdits, (std::vector<std::string>{"2,1=G2"}));

    Key(VK_F4);
    ASSERT_TRUE(editor->ListVisible());
    Key(VK_UP);
    Key(VK_ESCAPE);  // closes the list only: the text stays, the editor too
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(grid->Cells(2, 1), "G2");
    EXPECT_TRUE(grid->EditorMode());
    Key(VK_F4);
    Key(VK_UP);
    Key(VK_UP);
    Key(VK_UP, bmAlt);  // closing with Alt+Up takes the value
    EXPECT_EQ(grid->Cells(2, 1), "G0");
    EXPECT_EQ(fills, (std::vector<TGridCoord>{{2, 1}}));  // loaded once for the cell
    EXPECT_EQ(editor->CloseUps, 3);

    Key(VK_ESCAPE);  // now Escape is the grid's: the cell gets back the text it had
    EXPECT_EQ(grid->Cells(2, 1), "G1");
}

TEST_F(InplaceEditListTest, TheMouseDropsDownAndPicksAValue)
{
    EditCell(2, 2);
    EXPECT_EQ(editor->EditText(), "G2");
    Click(editor, ButtonPoint());
    ASSERT_TRUE(editor->ListVisible());
    EXPECT_EQ(editor->PickList()->Items()->Strings(0), "X9");  // the descendant's value first
    Click(editor, ButtonPoint());                              // the button again closes without a pick
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(grid->Cells(2, 2), "G2");
    Click(editor, ButtonPoint());
    Click(List(), ItemPoint(1));
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(grid->Cells(2, 2), "G0");
    EXPECT_TRUE(editor->Focused());
    Click(editor, ButtonPoint());
    Key(VK_DOWN);
    grid->SetRow(1);  // the editor leaves the cell: the list closes unpicked
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(grid->Cells(2, 2), "G0");
}

TEST_F(InplaceEditListTest, TheOpenListHoldsTheMouse)
{
    EditCell(2);
    Press(editor, ButtonPoint());  // one stroke: down on the button, up on a value
    MoveTo(List(), ItemPoint(1));
    Release(List(), ItemPoint(1));
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(grid->Cells(2, 1), "G0");

    const TRect cell = grid->CellRect(1, 3);
    const struct {
        const char* Where;
        TControl* Control;
        TPoint Point;
    } presses[] = {
        {"another cell", grid, {cell.Left + 5, cell.Top + 5}},
        {"the editor's text", editor, {5, 5}},
        {"the form", grid->Parent(), {350, 250}},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.Where);
        Click(editor, ButtonPoint());
        ASSERT_TRUE(editor->ListVisible());
        MoveTo(List(), ItemPoint(3));  // a value lit under the mouse
        Click(p.Control, p.Point);
        EXPECT_FALSE(editor->ListVisible());
        EXPECT_EQ(editor->EditText(), "G0");
        EXPECT_EQ((TGridCoord{grid->Col(), grid->Row()}), (TGridCoord{2, 1}));  // the press went no further
    }

    Click(editor, ButtonPoint());
    const TPoint over = InWindow(List(), ItemPoint(0));
    Headless().InjectWheel(Window(List()), -WHEEL_DELTA, over.X, over.Y);  // down from G0 to G1
    Pump();
    EXPECT_EQ(Pixel(List(), ItemPoint(2)), ColorToRGB(clHighlight));
    Key(VK_RETURN);
    EXPECT_EQ(grid->Cells(2, 1), "G1");

    Click(editor, ButtonPoint());
    TBackendRect bounds = Headless().WindowBounds(Window(grid));
    bounds.Left += 20;
    Headless().InjectBounds(Window(grid), bounds);
    Pump();
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(grid->Cells(2, 1), "G1");
}

TEST_F(InplaceEditListTest, TheEllipsisButtonReportsClicksFromMouseAndCtrlEnter)
{
    editor->OnEditButtonClick = TNotifyEvent(this, &InplaceEditListTest::RecordButton);
    EditCell(1);
    Click(editor, ButtonPoint());
    Key(VK_RETURN, bmCtrl);
    EXPECT_EQ(buttonClicks, 0);  // a plain cell has no button

    EditCell(3);
    Click(editor, ButtonPoint());
    EXPECT_EQ(buttonClicks, 1);
    Press(editor, ButtonPoint());
    MoveTo(editor, {5, 5});
    Release(editor, {5, 5});  // let go off the button: no click
    EXPECT_EQ(buttonClicks, 1);
    Key(VK_RETURN, bmCtrl);
    EXPECT_EQ(buttonClicks, 2);
    EXPECT_TRUE(grid->EditorMode());
    Key(VK_DOWN, bmAlt);
    EXPECT_FALSE(editor->ListVisible());
}

}  // namespace

TEST_F(InplaceEditListTest, TypingSearchesTheOpenListUntilAPauseOrBackspace)
{
    EditCell(2);
    Key(VK_F4);
    ASSERT_EQ(editor->PickList()->ItemIndex(), 2);  // X9, G0, G1, G2
    Headless().InjectText("g0");                    // without case, the first value that begins so
    Pump();
    EXPECT_EQ(editor->PickList()->ItemIndex(), 1);
    EXPECT_EQ(Pixel(List(), ItemPoint(1)), ColorToRGB(clHighlight));
    EXPECT_EQ(editor->EditText(), "G1");  // the text waits for the choice
    Elapse(1100);
    Headless().InjectText("x");
    Pump();
    EXPECT_EQ(editor->PickList()->ItemIndex(), 0);
    Headless().InjectText("g");
    Pump();
    EXPECT_EQ(editor->PickList()->ItemIndex(), 0) << "no value begins with \"xg\"";
    Key(VK_BACK);
    Headless().InjectText("g2");
    Pump();
    EXPECT_EQ(editor->PickList()->ItemIndex(), 3);
    Key(VK_RETURN);
    EXPECT_EQ(grid->Cells(2, 1), "G2");
    Headless().InjectText("7");  // with the list closed, typing edits the text
    Pump();
    EXPECT_EQ(editor->EditText(), "7");  // in place of the chosen value, which is selected
}
