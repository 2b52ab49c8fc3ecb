/*
 * Runs the combo box in its styles on a headless form and checks text, item index, event order and
 * painting together. NewCombo builds a shown and focused box with four items, and its handlers
 * write to the fixture's logs: event names in one list, drawn rows in two others. Tests inject
 * keys, mouse input or window changes, pump the queue so that they are handled, and then read the
 * logs. The dropped list is a separate popup window, reached as the box's first component, and
 * coordinates for it are its own.
 */
#include "platform/ui/stdctrls/ComboBox.h"

#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/UiTest.h"

#include <string>
#include <vector>

namespace {

// Serves both as fixture and as event receiver. The logs keep growing during a test, so a test
// that wants the effect of one action clears them first.
class ComboBoxTest : public UiTest {
protected:
    // The built-in font keeps row heights and text widths independent of the fonts installed; the
    // destructor turns it off again for the tests that follow.
    ComboBoxTest() { UseBuiltinFontOnly(true); }
    ~ComboBoxTest() override { UseBuiltinFontOnly(false); }

    // Builds a new form with one combo box and makes it the current one: a second call in a test
    // redirects the form member, while the earlier form stays open. The box is focused after Show
    // and the queue pumped, so that it is ready for keys and has been painted on return.
    TComboBox* NewCombo(TComboBoxStyle Style)
    {
        form = NewForm(300, 200);
        auto* combo = Child<TComboBox>(form, 10, 10, 150, 24);
        combo->SetStyle(Style);
        for (const char* item : {"COM1", "COM3", "ttyACM0", "ttyUSB0"}) combo->Items()->Add(item);
        combo->OnChange = TNotifyEvent(this, &ComboBoxTest::Changed);
        combo->OnSelect = TNotifyEvent(this, &ComboBoxTest::Selected);
        combo->OnDropDown = TNotifyEvent(this, &ComboBoxTest::Dropped);
        combo->OnCloseUp = TNotifyEvent(this, &ComboBoxTest::Closed);
        combo->OnMeasureItem = TMeasureItemEvent(this, &ComboBoxTest::Measure);
        combo->OnDrawItem = TDrawItemEvent(this, &ComboBoxTest::Draw);
        form->Show();
        combo->SetFocus();
        Pump();
        return combo;
    }

public:
    void Changed(TObject*) { events.push_back("change"); }
    void Clicked(TObject*) { events.push_back("click"); }
    void Selected(TObject*) { events.push_back("select"); }
    void Dropped(TObject*) { events.push_back("dropdown"); }
    void Closed(TObject*) { events.push_back("closeup"); }
    void Pressed(TObject*, TMouseButton, TShiftState, Integer, Integer) { events.push_back("press"); }
    // Rows of 10, 15, 20 and 25 pixels; the edit part 30.
    void Measure(TWinControl*, Integer Index, Integer& Height) { Height = Index < 0 ? 30 : 10 + 5 * Index; }
    // Sorts the calls by what is painted: odComboBoxEdit marks the closed box's own part, the rest
    // are list rows. Nothing is painted here; index and rectangle are just recorded.
    void Draw(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState State)
    {
        (State.Contains(odComboBoxEdit) ? editDrawn : listDrawn).push_back({Index, Rect});
    }

    // Index and rectangle of each draw call, in order of painting, for the edit part here and for
    // the list rows below.
    std::vector<std::pair<Integer, TRect>> editDrawn;
    std::vector<std::pair<Integer, TRect>> listDrawn;

    TForm* form = nullptr;
    std::vector<std::string> events;
};

TEST_F(ComboBoxTest, DropDownListSelectsByKeysAndShowsTheItem)
{
    TComboBox* combo = NewCombo(csDropDownList);
    EXPECT_EQ(combo->Text(), "");
    // With no item chosen yet, Down takes the first one.
    Key(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 0);
    Key(VK_END);
    EXPECT_EQ(combo->Text(), "ttyUSB0");
    // The search goes round from the last item to the first one starting with the letter.
    Headless().InjectText("C");  // incremental search
    Pump();
    EXPECT_EQ(combo->Text(), "COM1");
    EXPECT_EQ(events, (std::vector<std::string>{"select", "select", "select"}));
    combo->SetText("nothing");  // a list style takes only an item's text
    EXPECT_EQ(combo->Text(), "COM1");
    combo->SetItemIndex(1);  // from code: no event
    EXPECT_EQ(combo->Text(), "COM3");
    EXPECT_EQ(events.size(), 3u);
    // The focused list style shows its item selected.
    EXPECT_EQ(Pixel(combo, {combo->ClientWidth() - 30, combo->ClientHeight() / 2}), ColorToRGB(clHighlight));
}

TEST_F(ComboBoxTest, DropDownKeepsItsOwnTextAndMatchesItems)
{
    TComboBox* combo = NewCombo(csDropDown);
    // Turned off so that the text stays exactly as typed and the match with an item can be seen on
    // its own.
    combo->SetAutoComplete(false);
    Headless().InjectText("com3");
    Pump();
    EXPECT_EQ(combo->Text(), "com3");
    EXPECT_EQ(combo->ItemIndex(), 1);  // items match without case
    Headless().InjectText("x");
    Pump();
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(events.size(), 5u);  // a change per character
    // No item matches at this point, so Down begins at the first; its four characters replace the
    // typed text and are selected.
    Key(VK_DOWN);
    EXPECT_EQ(combo->Text(), "COM1");
    EXPECT_EQ(combo->SelLength(), 4);
    EXPECT_EQ(events.back(), "select");
}

TEST_F(ComboBoxTest, AutoCompleteFillsInTheFirstMatchingItemWithOneChangePerKey)
{
    TComboBox* combo = NewCombo(csDropDown);
    EXPECT_TRUE(combo->AutoComplete());
    // The first item starting with the letter fills the box: the typed character stays before the
    // caret and the other six of the seven are selected, ready to be typed over.
    Headless().InjectText("t");
    Pump();
    EXPECT_EQ(combo->Text(), "ttyACM0");
    EXPECT_EQ(combo->SelStart(), 1);
    EXPECT_EQ(combo->SelLength(), 6);
    EXPECT_EQ(combo->ItemIndex(), 2);
    // Each character replaces the selected rest and completes again. At the fourth the prefix fits
    // ttyUSB0 alone, and the text takes the item's capital U although a small one was typed.
    Headless().InjectText("tyu");  // typing over the completed rest
    Pump();
    EXPECT_EQ(combo->Text(), "ttyUSB0");
    EXPECT_EQ(combo->SelStart(), 4);
    EXPECT_EQ(events, (std::vector<std::string>{"change", "change", "change", "change"}));
    // Backspace removes the selected rest, SB0, and not the U before it.
    Key(VK_BACK);  // deleting the selection completes nothing
    EXPECT_EQ(combo->Text(), "ttyU");
    Headless().InjectText("x");
    Pump();
    EXPECT_EQ(combo->Text(), "ttyUx");
    EXPECT_EQ(combo->ItemIndex(), -1);

    // The list style: with AutoComplete the typed characters make one prefix; without, each searches anew.
    TComboBox* list = NewCombo(csDropDownList);
    Headless().InjectText("ttyA");
    Pump();
    EXPECT_EQ(list->Text(), "ttyACM0");
    list->SetAutoComplete(false);
    // Starting from COM1, the first "t" reaches ttyACM0 and the second moves on to ttyUSB0, where
    // the unmatched letters leave it.
    list->SetItemIndex(0);
    Headless().InjectText("ttyA");  // "t", "t" step through the items starting with it; "y" and "A" match none
    Pump();
    EXPECT_EQ(list->Text(), "ttyUSB0");
}

TEST_F(ComboBoxTest, DroppedListIsAPopupThatLeavesTheFocusHere)
{
    TComboBox* combo = NewCombo(csDropDownList);
    Click(combo, {20, 5});
    ASSERT_TRUE(combo->DroppedDown());
    EXPECT_TRUE(combo->Focused());
    EXPECT_EQ(Screen->ActiveForm(), form);
    // Keys still go to the box while the list is open, and each step selects at once; Enter then
    // closes the list without a further select.
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 1);
    Key(VK_RETURN);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(events, (std::vector<std::string>{"dropdown", "select", "select", "closeup"}));

    Key(VK_DOWN, bmAlt);
    ASSERT_TRUE(combo->DroppedDown());
    auto* popup = static_cast<TControl*>(combo->Components(0));
    // Four rows and two pixels for the frame.
    EXPECT_EQ(popup->Height(), 4 * combo->ItemHeight() + 2);
    EXPECT_EQ(Pixel(popup, {20, combo->ItemHeight() + 3}), ColorToRGB(clHighlight));  // the item index lit
    // Three row heights down lies in the fourth row, ttyUSB0. The click chooses it and closes the
    // list, and the focus does not leave the box.
    Click(popup, {20, 3 * combo->ItemHeight() + 3});
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->Text(), "ttyUSB0");
    EXPECT_TRUE(combo->Focused());
}

TEST_F(ComboBoxTest, SimpleStyleShowsTheListBelow)
{
    TComboBox* combo = NewCombo(csSimple);
    combo->SetHeight(100);
    const Integer row = combo->ItemHeight();
    // The list starts below the edit part, at row + 2; two more rows and 3 pixels reach into the
    // third item.
    Click(combo, {10, row + 2 + 2 * row + 3});
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "ttyACM0");
    // The list is part of the box in this style, so there is nothing to drop and the request has
    // no effect.
    combo->SetDroppedDown(true);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(Pixel(combo, {combo->ClientWidth() - 10, row + 2 + 2 * row + 3}), ColorToRGB(clHighlight));
}

TEST_F(ComboBoxTest, OwnerDrawVariableRowsTakeTheirMeasuredHeights)
{
    TComboBox* combo = NewCombo(csOwnerDrawVariable);
    // The measured 30 pixels and 6 for the frame; the fixed style gives 10 + 6 = 16 in the same
    // way.
    EXPECT_EQ(combo->Height(), 36);  // the edit part, item -1, in its frame
    ASSERT_FALSE(editDrawn.empty());
    EXPECT_EQ(editDrawn.back().second.Height(), 30);

    Key(VK_F4);
    auto* popup = static_cast<TControl*>(combo->Components(0));
    EXPECT_EQ(popup->Height(), 10 + 15 + 20 + 25 + 2);
    // Earlier paintings are dropped from the log, and the invalidated popup is painted anew, so
    // the log holds one pass over the rows.
    listDrawn.clear();
    popup->Invalidate();
    Pump();
    using TRows = std::vector<std::pair<Integer, TRect>>;
    const Integer w = popup->ClientWidth();
    EXPECT_EQ(
        listDrawn,
        (TRows{{0, Rect(0, 0, w, 10)}, {1, Rect(0, 10, w, 25)}, {2, Rect(0, 25, w, 45)}, {3, Rect(0, 45, w, 70)}}));
    Click(popup, {20, 26});  // the first pixel of the third row
    EXPECT_EQ(combo->Text(), "ttyACM0");
    EXPECT_FALSE(combo->DroppedDown());
}

// In this style item 0's height of 10 serves the edit part and the four rows alike, although the
// handler would give 15, 20 and 25 for the other items. That is why the popup is 42 high and not
// 72.
TEST_F(ComboBoxTest, OwnerDrawFixedTakesRowsAndEditPartFromOneMeasurement)
{
    TComboBox* combo = NewCombo(csOwnerDrawFixed);  // item 0 measures 10
    EXPECT_EQ(combo->Height(), 16);
    ASSERT_FALSE(editDrawn.empty());
    EXPECT_EQ(editDrawn.back().second.Height(), 10);
    Key(VK_F4);
    auto* popup = static_cast<TControl*>(combo->Components(0));
    EXPECT_EQ(popup->Height(), 4 * 10 + 2);
}

TEST_F(ComboBoxTest, OwnerDrawVariableListScrollsByRowHeights)
{
    TComboBox* combo = NewCombo(csOwnerDrawVariable);
    combo->SetDropDownCount(2);
    Key(VK_F4);
    auto* popup = static_cast<TControl*>(combo->Components(0));
    // Two rows are asked for, and the height comes from the first two items, 10 + 15 = 25.
    EXPECT_EQ(popup->ClientHeight(), 10 + 15);
    // Four steps from no item lead to index 3. Its height of 25 equals the list's, so the three
    // rows before it are scrolled out.
    for (int i = 0; i < 4; ++i) Key(VK_DOWN);  // the last row alone fills the list
    listDrawn.clear();
    popup->Invalidate();
    Pump();
    const Integer w = popup->ClientWidth() - TextScrollBarSize;  // rows are hidden: the bar takes its part
    using TRows = std::vector<std::pair<Integer, TRect>>;
    EXPECT_EQ(listDrawn, (TRows{{3, Rect(0, 0, w, 25)}}));
    // Two steps up choose item 1, which becomes the top row. Row 2 starts at 15 and gets its full
    // rectangle to 35, though the list ends at 25.
    Key(VK_UP);
    Key(VK_UP);
    listDrawn.clear();
    popup->Invalidate();
    Pump();
    EXPECT_EQ(listDrawn, (TRows{{1, Rect(0, 0, w, 15)}, {2, Rect(0, 15, w, 35)}}));
    const TPoint wheelAt = InWindow(popup, {20, 5});
    Headless().InjectWheel(Window(popup), WHEEL_DELTA, wheelAt.X, wheelAt.Y);  // up to the first item
    Pump();
    Click(popup, {20, 16});  // rows of 10 and 15 from the top
    EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(ComboBoxTest, PressOutsideTheListClosesItChoosingNothing)
{
    TComboBox* combo = NewCombo(csDropDownList);
    auto* other = Child<TProbeControl>(form, 10, 100, 60, 30);
    other->OnMouseDown = TMouseEvent(this, &ComboBoxTest::Pressed);
    TForm* second = NewForm(100, 100);
    // Moves the second form clear of the first, which is 300 wide.
    second->SetLeft(form->Left() + 400);
    auto* elsewhere = Child<TProbeControl>(second, 10, 10, 60, 30);
    elsewhere->OnMouseDown = TMouseEvent(this, &ComboBoxTest::Pressed);
    second->Show();
    // Shown again after the second form so that this one is active, as the check after the loop
    // expects.
    form->Show();
    combo->SetFocus();
    // Sends the press by window and raw point instead of by control, which allows points such as
    // (-3, -3) on the frame, outside the client area.
    auto press = [this](TBackendWindow Window, TPoint P, TBackendMouseButton Button) {
        Headless().InjectMouseDown(Window, Button, P.X, P.Y);
        Headless().InjectMouseUp(Window, Button, P.X, P.Y);
        Pump();
    };
    // A place to press, with its window and point; rows that name no button use the left one.
    struct TCase {
        const char* Where;
        TBackendWindow Window;
        TPoint Point;
        TBackendMouseButton Button = TBackendMouseButton::Left;
    };
    const TCase cases[] = {
        {"another control", Window(form), InWindow(other, {5, 5})},
        {"another control, right button", Window(form), InWindow(other, {5, 5}), TBackendMouseButton::Right},
        {"the combo box itself", Window(form), InWindow(combo, {20, 5})},
        {"the form's frame", Window(form), {-3, -3}},
        {"another window", Window(second), InWindow(elsewhere, {5, 5})},
    };
    for (const TCase& c : cases) {
        Key(VK_F4);
        ASSERT_TRUE(combo->DroppedDown()) << c.Where;
        // A row lit by the mouse must not count as chosen when the list is closed from outside.
        MoveTo(static_cast<TControl*>(combo->Components(0)),
               {20, combo->ItemHeight() + 3});  // a row lit under the mouse
        // Drops the opening's event. What remains must be the closing alone: a "press" in the log
        // would mean that the closing press had also reached the control under it.
        events.clear();
        press(c.Window, c.Point, c.Button);
        EXPECT_FALSE(combo->DroppedDown()) << c.Where;
        EXPECT_EQ(events, (std::vector<std::string>{"closeup"})) << c.Where;
        EXPECT_EQ(combo->ItemIndex(), -1) << c.Where;
    }
    EXPECT_EQ(Screen->ActiveForm(), form);
    press(Window(form), InWindow(other, {5, 5}), TBackendMouseButton::Left);  // the next press arrives
    EXPECT_EQ(events.back(), "press");
}

TEST_F(ComboBoxTest, MovingOrDeactivatingTheFormClosesTheList)
{
    TComboBox* combo = NewCombo(csDropDownList);
    combo->SetDroppedDown(true);
    // Moves the window through the backend, as a user dragging it would, and not through the
    // form's own properties.
    TBackendRect bounds = Headless().WindowBounds(Window(form));
    bounds.Left += 20;
    Headless().InjectBounds(Window(form), bounds);
    Pump();
    EXPECT_FALSE(combo->DroppedDown());

    Child<TComboBox>(form, 10, 100, 100, 24)->SetFocus();  // the hook does it, not the focus leaving
    combo->SetDroppedDown(true);
    // Deactivation is injected for the form's window while the list of the unfocused box is open;
    // each of the two closings has to be reported once.
    Headless().InjectDeactivate(Window(form));
    Pump();
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(events, (std::vector<std::string>{"dropdown", "closeup", "dropdown", "closeup"}));
}

}  // namespace

namespace {

TEST_F(ComboBoxTest, ButtonWidthSetsTheHitArea)
{
    TComboBox* combo = NewCombo(csDropDown);
    combo->SetButtonWidth(30);
    const Integer right = combo->ClientWidth();
    // 25 pixels from the right edge lies inside a button 30 wide but outside one 10 wide, so the
    // same point tests both widths.
    Click(combo, {right - 25, 5});
    EXPECT_TRUE(combo->DroppedDown()) << "inside the wider button";
    // Closes the list first, so that the second click starts from a closed box.
    combo->SetDroppedDown(false);
    combo->SetButtonWidth(10);
    Click(combo, {right - 25, 5});
    EXPECT_FALSE(combo->DroppedDown()) << "now in the edit part";
}

}  // namespace

namespace {

// A list longer than its window: a scroll bar at its right whose arrows, trough and thumb scroll it, the
// wheel scrolls it without choosing, and the keys keep the lit row in view. A list that shows every row has
// no bar, and the wheel over it steps the choice as over the box.
TEST_F(ComboBoxTest, ALongDroppedListScrollsByBarWheelAndKeys)
{
    TComboBox* combo = NewCombo(csDropDownList);
    combo->OnDrawItem = nullptr;
    for (Integer i = 0; i < 16; ++i) combo->Items()->Add("baud " + std::to_string(i));  // 20 items
    // Puts the choice on the first item, so that the list opens at its top with that row lit.
    combo->SetItemIndex(0);
    Key(VK_F4);
    events.clear();
    auto* list = static_cast<TDropDownList*>(combo->Components(0));
    ASSERT_TRUE(list->Scrolls());
    // The list shows eight of the twenty rows, so the highest top row is 20 - 8 = 12.
    const Integer row = list->ClientHeight() / 8;
    const Integer right = list->ClientWidth() - 1;
    const Integer bottom = list->ClientHeight() - 1;
    // The bar's up arrow is a button face; the lit row ends where the bar begins.
    EXPECT_EQ(Pixel(list, {right - 13, 3}), ColorToRGB(clBtnFace));
    EXPECT_EQ(Pixel(list, {right - TextScrollBarSize - 1, row / 2}), ColorToRGB(clHighlight));

    const TPoint over = InWindow(list, {20, row / 2});
    // One wheel notch down moves three rows, from 0 to 3, and leaves the choice alone.
    Headless().InjectWheel(Window(list), -WHEEL_DELTA, over.X, over.Y);
    Pump();
    EXPECT_EQ(list->TopRow(), 3);
    EXPECT_EQ(combo->ItemIndex(), 0);
    Click(list, {right - 4, bottom - 4});  // the down arrow
    EXPECT_EQ(list->TopRow(), 4);
    // A page is the eight visible rows: 4 + 8 = 12, which is also the lowest position.
    Click(list, {right - 4, bottom - TextScrollBarSize - 2});  // the trough below the thumb: a page
    EXPECT_EQ(list->TopRow(), 12);
    Click(list, {right - 4, 4});  // the up arrow
    EXPECT_EQ(list->TopRow(), 11);
    // The thumb taken to the top.
    const TTextScrollBar bar{Rect(right + 1 - TextScrollBarSize, 0, right + 1, bottom + 1), true, 20, 8, 11};
    // The bar is described again with 20 rows, 8 visible and row 11 on top, so that the shared
    // layout function tells where the thumb begins.
    const Integer thumb = TextScrollBarThumbStart(bar);
    EXPECT_EQ(Pixel(list, {right - 8, thumb + 3}), ColorToRGB(clBtnFace));
    // The thumb is held from the press to the release, and the top row follows it to 0. The list
    // stays open, since nothing was chosen.
    Press(list, {right - 8, thumb + 3});
    MoveTo(list, {right - 8, 0});
    Release(list, {right - 8, 0});
    EXPECT_EQ(list->TopRow(), 0);
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_TRUE(events.empty());

    // End lights row 19 and scrolls just far enough to show it, with rows 12 to 19 in view.
    Key(VK_END);
    EXPECT_EQ(combo->ItemIndex(), 19);
    EXPECT_EQ(list->TopRow(), 12);
    Key(VK_HOME);
    EXPECT_EQ(list->TopRow(), 0);
    Key(VK_NEXT);
    Key(VK_NEXT);
    EXPECT_GT(list->TopRow(), 0);  // the row lit at the foot
    EXPECT_LT(combo->ItemIndex() - list->TopRow(), 8);
    const Integer first = list->TopRow();
    // The top visible row is clicked, so the item chosen must be the scrolled one and not item 0.
    Click(list, {20, row / 2});
    EXPECT_EQ(combo->ItemIndex(), first);
    EXPECT_FALSE(combo->DroppedDown());

    // Four items fit without scrolling. The corner where a bar would stand shows the window
    // colour, and a notch down moves the choice from 0 to 1.
    TComboBox* shortList = NewCombo(csDropDownList);
    shortList->OnDrawItem = nullptr;
    shortList->SetItemIndex(0);
    Key(VK_F4);
    auto* all = static_cast<TDropDownList*>(shortList->Components(0));
    EXPECT_FALSE(all->Scrolls());
    EXPECT_EQ(Pixel(all, {all->ClientWidth() - 2, all->ClientHeight() - 2}), ColorToRGB(clWindow));
    const TPoint at = InWindow(all, {20, 5});
    Headless().InjectWheel(Window(all), -WHEEL_DELTA, at.X, at.Y);
    Pump();
    EXPECT_EQ(shortList->ItemIndex(), 1);
}

}  // namespace

namespace {

// A choice of the user's clicks the box before it selects, as the class library's combo box does; one from
// code does neither.
TEST_F(ComboBoxTest, AUsersChoiceClicksThenSelects)
{
    TComboBox* combo = NewCombo(csDropDownList);
    combo->OnClick = TNotifyEvent(this, &ComboBoxTest::Clicked);
    // Leaves item 1 chosen for the steps below, with the log still empty.
    combo->SetItemIndex(1);
    EXPECT_TRUE(events.empty());
    Key(VK_DOWN);
    Key(VK_F4);
    // Chooses the first row by mouse. The list closes before the choice is reported, so "closeup"
    // comes ahead of "click" and "select".
    Click(static_cast<TControl*>(combo->Components(0)), {20, 2});
    EXPECT_EQ(events, (std::vector<std::string>{"click", "select", "dropdown", "closeup", "click", "select"}));
}

}  // namespace
