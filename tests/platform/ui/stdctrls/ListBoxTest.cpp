/*
 * Drives a list box with injected mouse, keyboard and wheel input and with scroll and item
 * messages, then checks selection, scrolling, row geometry, events and pixels. Most tests start
 * from NewList, which also stores the row height in H; coordinates are multiples of H, so NewList
 * has to run before H is used. The fixture's handlers record or supply what the list asks for:
 * clicks, drawing, row heights and texts of virtual rows. Selection is changed both by input and
 * from code, since only input is expected to raise events.
 */
#include "platform/ui/stdctrls/ListBox.h"

#include "platform/ui/VirtualKeys.h"
#include "platform/ui/stdctrls/TextScrollBars.h"
#include "tests/platform/ui/UiTest.h"

#include <vector>

namespace {

class ListBoxTest : public UiTest {
protected:
    ListBoxTest() { UseBuiltinFontOnly(true); }
    ~ListBoxTest() override { UseBuiltinFontOnly(false); }

    // A shown, focused list of 20 items ("item 0" ...) with room for 5 rows of H pixels.
    TListBox* NewList(TListBoxStyle Style = lbStandard, Integer Count = 20)
    {
        TForm* form = NewForm(300, 200);
        auto* list = Child<TListBox>(form, 10, 10, 150, 10);
        // The style comes before the items and before ItemHeight is read, so H is the row height
        // of the style under test.
        list->SetStyle(Style);
        for (Integer i = 0; i < Count; ++i) list->Items()->Add("item " + std::to_string(i));
        H = list->ItemHeight();
        list->SetClientHeight(5 * H);
        list->OnClick = TNotifyEvent(this, &ListBoxTest::Clicked);
        form->Show();
        list->SetFocus();
        Pump();
        return list;
    }
    void ClickWith(TListBox* List, TPoint P, Word Modifier)
    {
        // The modifier stays down for the whole click, so the list sees it with the mouse press.
        Headless().InjectKeyDown(Modifier);
        Click(List, P);
        Headless().InjectKeyUp(Modifier);
        Pump();
    }
    // Whether any pixel inside the row's first 40 pixels (its focus rectangle left out) has the colour.
    bool RowHas(TListBox* List, Integer Index, TColor Color)
    {
        // Works on rows in view, as it reads screen pixels. One pixel is left out at the top,
        // bottom and left, and ColorToRGB turns system colours into the values a pixel can hold.
        const TRect r = List->ItemRect(Index);
        for (Integer x = r.Left + 1; x < r.Left + 40; ++x)
            for (Integer y = r.Top + 1; y < r.Bottom - 1; ++y)
                if (Pixel(List, {x, y}) == ColorToRGB(Color)) return true;
        return false;
    }

public:
    void Clicked(TObject*) { ++clicks; }
    void Draw(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState State)
    {
        drawn.push_back({Index, State});
        rects.push_back(Rect);
    }
    // Every row gets a different height, 10, 11, 12 and so on, so a row's top shows which heights
    // were added up.
    void Measure(TWinControl*, Integer Index, Integer& Height) { Height = 10 + Index; }
    void Data(TWinControl*, Integer Index, AnsiString& Text) { Text = "row " + std::to_string(Index); }

    Integer H = 0;
    Integer clicks = 0;
    std::vector<std::pair<Integer, TOwnerDrawState>> drawn;
    std::vector<TRect> rects;
};

TEST_F(ListBoxTest, ClicksAndKeysSelectAndFireOnClickOnChange)
{
    TListBox* list = NewList();
    Click(list, {5, 2 * H + 1});
    EXPECT_EQ(list->ItemIndex(), 2);
    Click(list, {5, 2 * H + 1});  // the same item again: no change, no event
    EXPECT_EQ(clicks, 1);
    Key(VK_DOWN);
    EXPECT_EQ(list->ItemIndex(), 3);
    Key(VK_END);
    EXPECT_EQ(list->ItemIndex(), 19);
    // With 20 items and 5 rows the last possible top item is 20 - 5 = 15.
    EXPECT_EQ(list->TopIndex(), 15);  // the selected item is scrolled into view
    // One for the first click, one for Down and one for End.
    EXPECT_EQ(clicks, 3);
    list->SetItemIndex(0);  // from code: no event
    EXPECT_EQ(clicks, 3);
    Headless().InjectText("item 1");  // a typed prefix
    Pump();
    EXPECT_EQ(list->ItemIndex(), 1);
}

TEST_F(ListBoxTest, ExtendedSelectionWithShiftAndCtrl)
{
    TListBox* list = NewList();
    list->SetMultiSelect(true);
    Click(list, {5, 1});
    ClickWith(list, {5, 3 * H + 1}, VK_SHIFT);
    // Shift extends from the clicked row 0 to row 3, four rows; the Ctrl click then takes out row
    // 1 and leaves the others selected.
    EXPECT_EQ(list->SelCount(), 4);
    ClickWith(list, {5, H + 1}, VK_CONTROL);
    EXPECT_EQ(list->SelCount(), 3);
    EXPECT_FALSE(list->Selected(1));
    EXPECT_TRUE(list->Selected(3));
    EXPECT_TRUE(RowHas(list, 2, clHighlight));
    EXPECT_FALSE(RowHas(list, 1, clHighlight));
}

TEST_F(ListBoxTest, ItemGeometryAndScrolling)
{
    TListBox* list = NewList();
    // The list's own scroll bar takes 16 pixels off the right of each row.
    EXPECT_EQ(list->ItemRect(3), Rect(0, 3 * H, list->ClientWidth() - 16, 4 * H));
    EXPECT_EQ(list->ItemAtPos({5, 3 * H}, true), 3);
    list->SetTopIndex(100);  // the last page shows full
    EXPECT_EQ(list->TopIndex(), 15);
    // Row 3 lies 12 rows above the top item 15, hence -12 * H.
    EXPECT_EQ(list->ItemRect(3).Top, -12 * H);  // out of view, still measured
    EXPECT_EQ(list->ItemAtPos({5, 5 * H + 1}, true), -1);
    // The point is just below the last visible row. Asked for existing items only, the answer is
    // -1; otherwise it is the item count, 20.
    EXPECT_EQ(list->ItemAtPos({5, 5 * H + 1}, false), 20);

    Headless().InjectWheel(Window(list), WHEEL_DELTA, InWindow(list, {5, 5}).X, InWindow(list, {5, 5}).Y);
    Pump();
    // One wheel notch scrolls three rows, 15 - 3 = 12.
    EXPECT_EQ(list->TopIndex(), 12);
    Click(list, {list->ClientWidth() - 8, 2});  // the up arrow of the scroll bar
    EXPECT_EQ(list->TopIndex(), 11);
    EXPECT_EQ(list->ItemIndex(), -1);  // scrolling selects nothing

    // Without its own bar the rows take the whole width; a container scrolls them.
    list->SetVerticalScrollBar(false);
    EXPECT_EQ(list->ItemRect(11), Rect(0, 0, list->ClientWidth(), H));
}

TEST_F(ListBoxTest, HoldingTheScrollBarRepeats)
{
    TListBox* list = NewList();
    const Integer x = list->ClientWidth() - 8;
    Press(list, {x, 5 * H - 2});  // the down arrow
    // The press itself scrolls one row at once and the repeat has not begun after 390 ms. By 490
    // ms two repeats have followed.
    Elapse(390);
    EXPECT_EQ(list->TopIndex(), 1);
    Elapse(100);
    EXPECT_EQ(list->TopIndex(), 3);
    Release(list, {x, 5 * H - 2});
    Elapse(200);
    EXPECT_EQ(list->TopIndex(), 3);

    // Paging stops under the pointer, short of the end.
    const TPoint pointer{x, 5 * H - 24};
    // The point lies in the shaft above the down arrow, so holding there moves by pages until the
    // thumb arrives under it.
    Press(list, pointer);
    Elapse(1000);
    Release(list, pointer);
    EXPECT_LT(list->TopIndex(), 15);
    const TTextScrollBar bar{Rect(x - 8, 0, x + 8, 5 * H), true, 20, 5, list->TopIndex()};
    EXPECT_EQ(TextScrollBarHit(bar, pointer), sbpThumb);
    // One page of 5 earlier the thumb was not yet under the pointer, so paging stopped at the
    // first page that reached it.
    EXPECT_NE(TextScrollBarHit({bar.Bounds, true, 20, 5, list->TopIndex() - 5}, pointer), sbpThumb);
}

TEST_F(ListBoxTest, ChangesToItemsRepaint)
{
    TListBox* list = NewList(lbStandard, 0);
    EXPECT_FALSE(RowHas(list, 0, clWindowText));
    // Nothing asks for a repaint here; the change to the items has to cause it.
    list->Items()->Add("new");
    EXPECT_TRUE(RowHas(list, 0, clWindowText));
    list->Items()->Clear();
    EXPECT_FALSE(RowHas(list, 0, clWindowText));
}

TEST_F(ListBoxTest, PixelsShowSelectionFocusAndDisabledText)
{
    TListBox* list = NewList();
    list->SetItemIndex(1);
    const TRect r = list->ItemRect(1);
    EXPECT_EQ(Pixel(list, {r.Right - 5, r.Top + 3}), ColorToRGB(clHighlight));
    bool focusRect = false;
    // The focus rectangle may leave some edge pixels in the highlight colour, so one differing
    // pixel among four is enough.
    for (Integer x = r.Left; x < r.Left + 4; ++x) focusRect |= Pixel(list, {x, r.Top}) != ColorToRGB(clHighlight);
    EXPECT_TRUE(focusRect);
    EXPECT_TRUE(RowHas(list, 0, clWindowText));
    list->SetEnabled(false);
    EXPECT_TRUE(RowHas(list, 0, clGrayText));
    EXPECT_FALSE(RowHas(list, 0, clWindowText));
}

TEST_F(ListBoxTest, OwnerDrawGetsStatesAndVariableHeights)
{
    TListBox* list = NewList(lbOwnerDrawVariable, 4);
    list->OnMeasureItem = TMeasureItemEvent(this, &ListBoxTest::Measure);
    list->OnDrawItem = TDrawItemEvent(this, &ListBoxTest::Draw);
    list->SetItemIndex(2);
    // The items were added before OnMeasureItem was set, so changing a text is what makes the list
    // measure its rows with the handler.
    list->Items()->SetStrings(0, "measured again");
    // Drops what earlier paints recorded, so the counts below belong to the one Repaint.
    drawn.clear();
    rects.clear();
    list->Repaint();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[2].second, (TOwnerDrawState{odSelected, odFocused}));
    EXPECT_EQ(drawn[1].second, TOwnerDrawState{});
    EXPECT_EQ(rects[0].Height(), 10);
    EXPECT_EQ(rects[3], Rect(0, 10 + 11 + 12, list->ClientWidth(), 10 + 11 + 12 + 13));
    // Rows 0 and 1 end at 10 + 11 = 21 and row 2 ends at 33, so y = 26 falls in row 2.
    EXPECT_EQ(list->ItemAtPos({1, 10 + 11 + 5}, true), 2);
}

TEST_F(ListBoxTest, VirtualListTakesTextsFromOnData)
{
    TListBox* list = NewList(lbVirtual, 0);
    list->OnData = TLBGetDataEvent(this, &ListBoxTest::Data);
    list->SetCount(1000);
    EXPECT_TRUE(RowHas(list, 0, clWindowText));
    Key(VK_DOWN);  // with nothing selected, a move selects the first item
    EXPECT_EQ(list->ItemIndex(), 0);
    Key(VK_END);
    EXPECT_EQ(list->ItemIndex(), 999);
    EXPECT_EQ(list->TopIndex(), 995);
}

TEST_F(ListBoxTest, ColumnsFlowItemsSideways)
{
    TListBox* list = NewList();
    list->SetColumns(2);
    const Integer width = list->ClientWidth() / 2;
    // Five rows fit in a column, so item 6 is the second row of the second column.
    EXPECT_EQ(list->ItemRect(6), Bounds(width, H, width, H));
    EXPECT_EQ(list->ItemAtPos({width + 3, H + 3}, true), 6);
    list->SetItemIndex(1);
    Key(VK_RIGHT);
    EXPECT_EQ(list->ItemIndex(), 6);
    // Right moves by one column of 5 items: 1, 6, 11, 16.
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    EXPECT_EQ(list->ItemIndex(), 16);
    EXPECT_EQ(list->TopIndex(), 10);  // whole columns scroll
}

TEST_F(ListBoxTest, VerticalScrollMessagesMoveTheTopItem)
{
    // Each case starts from top item 5 and a page is 5 rows. Position 99 is cut to the last top
    // item, 15, and a code the list doesn't know leaves 5 in place.
    struct Case {
        Word Code;
        Integer Position;
        Integer Top;
    } cases[] = {{SB_LINEUP, 0, 4},          {SB_LINEDOWN, 0, 6},        {SB_PAGEUP, 0, 0},
                 {SB_PAGEDOWN, 0, 10},       {SB_THUMBPOSITION, 12, 12}, {SB_THUMBPOSITION, 99, 15},
                 {SB_THUMBPOSITION + 9, 0, 5}};
    TListBox* list = NewList();
    for (const Case& c : cases) {
        list->SetTopIndex(5);
        // The scroll code goes in the low word and the thumb position in the high word.
        list->Perform(WM_VSCROLL, static_cast<WPARAM>(c.Code | (c.Position << 16)), 0);
        EXPECT_EQ(list->TopIndex(), c.Top) << c.Code << " " << c.Position;
    }
    EXPECT_EQ(list->ItemIndex(), -1);

    list->SetVerticalScrollBar(false);  // the rows take the bar's room
    EXPECT_EQ(list->ItemRect(3).Right, list->ClientWidth());
    list->SetTopIndex(3);
    EXPECT_EQ(list->TopIndex(), 3);
}

TEST_F(ListBoxTest, VariableRowsTakeHeightsSetLaterUntilMeasuredAgain)
{
    TListBox* list = NewList(lbOwnerDrawVariable, 4);
    list->OnMeasureItem = TMeasureItemEvent(this, &ListBoxTest::Measure);
    // The rows were added before the handler was set, so they have to be measured again to get its
    // heights.
    list->RemeasureItems();
    EXPECT_EQ(list->ItemRect(2).Top, 10 + 11);
    // The message takes the row in its first parameter and the height in its second. Row 1 goes
    // from 11 to 30, which moves the top of row 2 from 21 to 40.
    list->Perform(LB_SETITEMHEIGHT, 1, 30);
    EXPECT_EQ(list->ItemRect(2).Top, 10 + 30);
    EXPECT_EQ(list->Perform(LB_GETITEMHEIGHT, 1, 0), 30);
    list->Perform(LB_SETITEMHEIGHT, 9, 30);  // no such row
    list->Items()->SetStrings(0, "changed");  // measured again
    EXPECT_EQ(list->ItemRect(2).Top, 10 + 11);

    TListBox* fixed = NewList(lbOwnerDrawFixed, 4);
    fixed->Perform(LB_SETITEMHEIGHT, 0, 21);  // one height for every row
    EXPECT_EQ(fixed->ItemRect(2).Top, 42);
}

// A list box that counts the user's selection changes.
class SelectingListBox : public TListBox {
public:
    using TListBox::TListBox;
    Integer changes = 0;

protected:
    void SelectionChanged() override { ++changes; }
};

TEST_F(ListBoxTest, TypedPrefixesAndSelectionNotice)
{
    TForm* form = NewForm(300, 200);
    auto* list = Child<SelectingListBox>(form, 10, 10, 150, 100);
    for (const char* text : {"alpha", "beta", "gamma"}) list->Items()->Add(text);
    form->Show();
    list->SetFocus();
    Pump();
    Headless().InjectText("g");
    Pump();
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(list->changes, 1);
    list->SetItemIndex(0);  // from code: no notice
    EXPECT_EQ(list->changes, 1);
    list->SetAutoComplete(false);
    // The pause ends the earlier prefix "g". Without it, "b" could fail to select merely because
    // no item begins with "gb".
    Elapse(2000);
    Headless().InjectText("b");
    Pump();
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_EQ(list->changes, 1);
}

TEST_F(ListBoxTest, VirtualListAsksForObjectsAndTypedItems)
{
    TListBox* list = NewList(lbVirtual, 0);
    list->OnData = TLBGetDataEvent(this, &ListBoxTest::Data);
    list->SetCount(100);
    std::vector<AnsiString> asked;
    // The handler returns an index, or -1 for no match. "4" finds nothing, but the prefix is kept,
    // so the next key asks for "42".
    list->OnDataFind = TLBFindDataEvent::Bind([&asked](TWinControl*, const AnsiString& Text) -> Integer {
        asked.push_back(Text);
        return Text == "42" ? 42 : -1;
    });
    Headless().InjectText("42");
    Pump();
    EXPECT_EQ(asked, (std::vector<AnsiString>{"4", "42"}));
    EXPECT_EQ(list->ItemIndex(), 42);
    Elapse(2000);  // a pause starts a new prefix
    Headless().InjectText("7");
    Pump();
    EXPECT_EQ(asked.back(), "7");
    // The search for "7" found nothing, and the selection stays where it was.
    EXPECT_EQ(list->ItemIndex(), 42);

    TObject marker;
    list->OnDataObject = TLBGetDataObjectEvent::Bind(
        [&marker](TWinControl*, Integer Index, TObject*& Object) { Object = Index == 3 ? &marker : nullptr; });
    EXPECT_EQ(list->ItemObject(3), &marker);
    EXPECT_EQ(list->ItemObject(4), nullptr);
}

}  // namespace
