/*
 * Tests the plain tab control and the page control that ties a sheet to each tab. Both fixtures
 * put the control on a shown form; tests then find tabs through TabRect, click or press keys, and
 * compare the index, the events and the painted pixels. In the tab control tests NewTabs builds a
 * fresh form on each call, so a loop over positions gets a new control every time. The page
 * control tests share the three sheets that SetUp creates, and the display rectangle links the two
 * halves, since it bounds the tabs on one side and is filled by the active sheet.
 */
#include "platform/ui/stdctrls/TabControl.h"

#include "platform/classes/FormReader.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/stdctrls/MenusTabsTest.h"

#include <vector>

namespace {

class TabControlTest : public StdTest {
protected:
    TTabControl* NewTabs(std::initializer_list<const char*> Captions, TTabPosition Position = tpTop)
    {
        TForm* form = NewForm(320, 240);
        auto* tabs = Child<TTabControl>(form, 10, 10, 300, 200);
        tabs->SetTabPosition(Position);
        for (const char* caption : Captions) tabs->Tabs()->Add(caption);
        form->Show();
        Pump();
        return tabs;
    }
    static TPoint Center(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }
};

TEST_F(TabControlTest, TabsLieAlongTheChosenSideOutsideTheDisplayRect)
{
    for (TTabPosition position : {tpTop, tpBottom, tpLeft, tpRight}) {
        SCOPED_TRACE(GetEnumName(TypeInfo<TTabPosition>(), position));
        TTabControl* tabs = NewTabs({"&One", "Two", "Three"}, position);
        const TRect display = tabs->DisplayRect();
        for (Integer i = 0; i < 3; ++i) {
            const TRect r = tabs->TabRect(i);
            ASSERT_FALSE(IsRectEmpty(r));
            // Hit testing has to agree with TabRect, so the centre of each rectangle must lead
            // back to its own index.
            EXPECT_EQ(tabs->IndexOfTabAt(Center(r).X, Center(r).Y), i);
            TRect overlap;
            EXPECT_FALSE(IntersectRect(overlap, r, display));
            switch (position) {
                case tpTop:
                    EXPECT_LE(r.Bottom, display.Top);
                    break;
                case tpBottom:
                    EXPECT_GE(r.Top, display.Bottom);
                    break;
                case tpLeft:
                    EXPECT_LE(r.Right, display.Left);
                    break;
                case tpRight:
                    EXPECT_GE(r.Left, display.Right);
                    break;
            }
        }
        // An index behind the last tab gives an empty rectangle, and a point on the page belongs
        // to no tab, which reads as -1.
        EXPECT_TRUE(IsRectEmpty(tabs->TabRect(3)));
        EXPECT_EQ(tabs->IndexOfTabAt(Center(display).X, Center(display).Y), -1);
    }
}

TEST_F(TabControlTest, SideTabsTurnTheirCaptions)
{
    for (TTabPosition position : {tpTop, tpLeft, tpRight}) {
        SCOPED_TRACE(GetEnumName(TypeInfo<TTabPosition>(), position));
        TTabControl* tabs = NewTabs({"Caption", "Two"}, position);
        // Activating the second tab leaves the first one inactive, and that is the one measured.
        tabs->SetTabIndex(1);
        Pump();
        // The caption's ink on the inactive first tab.
        TRect r = tabs->TabRect(0);
        // Leaves out the 3 pixels at the tab's edges, so that its border lines are not taken for
        // ink of the caption.
        InflateRect(r, -3, -3);
        const TRect ink = InkBounds(tabs, r, tabs->Font()->Color());
        ASSERT_FALSE(IsRectEmpty(ink));
        // A caption that runs across is much wider than high; on the side tabs it is turned and
        // the ratio reverses. The factor 2 keeps a nearly square patch of ink from passing either
        // way.
        if (position == tpTop) EXPECT_GT(ink.Width(), 2 * ink.Height());
        else EXPECT_GT(ink.Height(), 2 * ink.Width());
        EXPECT_TRUE(r.Top <= ink.Top && ink.Bottom <= r.Bottom) << "the tab holds its caption";
    }
}

TEST_F(TabControlTest, FixedSizesAndMultiLineRows)
{
    TTabControl* tabs = NewTabs({"A", "B", "C", "D", "E", "F"});
    tabs->SetTabWidth(80);
    tabs->SetTabHeight(30);
    EXPECT_EQ(tabs->TabRect(0).Width(), 80);
    EXPECT_EQ(tabs->TabRect(0).Height(), 30);
    // Six tabs of 80 do not fit in 300: one row runs out of the control, several rows wrap.
    EXPECT_EQ(tabs->TabRect(5).Top, tabs->TabRect(0).Top);
    const Integer singleTop = tabs->DisplayRect().Top;
    tabs->SetMultiLine(true);
    EXPECT_NE(tabs->TabRect(5).Top, tabs->TabRect(0).Top);
    EXPECT_LE(tabs->TabRect(5).Right, tabs->Width());
    // Three tabs fit in a row, so six make two rows, and the page starts one tab height lower.
    EXPECT_EQ(tabs->DisplayRect().Top, singleTop + 30);
}

TEST_F(TabControlTest, RowsStretchUnlessRaggedRightAndScrollOppositeMovesRowsOver)
{
    TTabControl* tabs = NewTabs({"A", "B", "C", "D", "E", "F", "G"});
    tabs->SetTabWidth(80);
    tabs->SetTabHeight(30);
    tabs->SetMultiLine(true);
    // Three tabs of 80 to a row between the margins at 2 and 298: every row is stretched to 298.
    for (Integer last : {2, 5, 6}) EXPECT_EQ(tabs->TabRect(last).Right, 298) << last;
    EXPECT_EQ(tabs->TabRect(1).Left, tabs->TabRect(0).Right);
    tabs->SetRaggedRight(true);
    // Without stretching, the row ends at 2 + 3 * 80 = 242.
    EXPECT_EQ(tabs->TabRect(2).Right, 242);
    EXPECT_EQ(tabs->TabRect(6).Width(), 80);

    tabs->SetScrollOpposite(true);
    // Tab 4 is in the middle row, tabs 3 to 5, so there is one row before it and one after it to
    // tell apart.
    tabs->SetTabIndex(4);
    TRect display = tabs->DisplayRect();
    // The active tab's row lies next to the page, the rows before it below the page, the later ones above.
    EXPECT_EQ(tabs->TabRect(3).Bottom, display.Top - 4);
    EXPECT_EQ(tabs->TabRect(6).Bottom, tabs->TabRect(3).Top);
    EXPECT_GT(tabs->TabRect(0).Top, display.Bottom);
    // Hit testing follows the row to its new place near the bottom edge.
    EXPECT_EQ(tabs->IndexOfTabAt(10, tabs->Height() - 10), 0);
    tabs->SetTabIndex(0);
    display = tabs->DisplayRect();
    // With the first row active there are no rows before it, so nothing is left below the page.
    for (Integer i = 0; i < 7; ++i) EXPECT_LE(tabs->TabRect(i).Bottom, display.Top) << i;
    tabs->SetMultiLine(false);
    // Rows on the opposite side need several rows, so turning MultiLine off takes this option with
    // it.
    EXPECT_FALSE(tabs->ScrollOpposite());
}

TEST_F(TabControlTest, ADescriptionSetsTheRowOptions)
{
    TForm* form = NewForm();
    ReadFormDescription(form, R"(object Form1: TForm
  object Tabs1: TTabControl
    RaggedRight = True
    ScrollOpposite = True
  end
end
)", "test");
    auto* tabs = dynamic_cast<TTabControl*>(form->FindComponent("Tabs1"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(tabs->RaggedRight());
    EXPECT_TRUE(tabs->ScrollOpposite());
    // The description does not name MultiLine; it is switched on by reading the row options.
    EXPECT_TRUE(tabs->MultiLine());
}

TEST_F(TabControlTest, ClickAsksOnChangingThenFiresOnChange)
{
    TTabControl* tabs = NewTabs({"One", "Two", "Three"});
    tabs->SetTabIndex(0);
    std::vector<AnsiString> log;
    // Captured by reference, so the test can change the handler's answer between clicks.
    bool allow = true;
    tabs->OnChanging = TTabChangingEvent::Bind([&](TObject* Sender, bool& Allow) {
        EXPECT_EQ(Sender, tabs);
        // The index is logged inside both handlers to show when it moves: OnChanging still sees
        // the old tab, OnChange already the new one.
        log.push_back("changing " + std::to_string(tabs->TabIndex()));
        Allow = allow;
    });
    tabs->OnChange = TNotifyEvent::Bind([&](TObject*) { log.push_back("change " + std::to_string(tabs->TabIndex())); });

    Click(tabs, Center(tabs->TabRect(2)));
    EXPECT_EQ(log, (std::vector<AnsiString>{"changing 0", "change 2"}));
    EXPECT_TRUE(tabs->Focused());

    log.clear();
    allow = false;
    Click(tabs, Center(tabs->TabRect(1)));
    EXPECT_EQ(log, (std::vector<AnsiString>{"changing 2"}));
    // The refused change leaves the index where it was, and no OnChange followed.
    EXPECT_EQ(tabs->TabIndex(), 2);

    log.clear();
    tabs->SetTabIndex(1);  // from code: no events
    EXPECT_TRUE(log.empty());
    // An index without a tab is not an error; it leaves no tab selected.
    tabs->SetTabIndex(7);
    EXPECT_EQ(tabs->TabIndex(), -1);
}

TEST_F(TabControlTest, ArrowsAndCtrlTabMoveBetweenTabs)
{
    TTabControl* tabs = NewTabs({"One", "Two", "Three"});
    tabs->SetTabIndex(0);
    Integer changes = 0;
    tabs->OnChange = TNotifyEvent::Bind([&](TObject*) { ++changes; });
    tabs->SetFocus();
    Key(VK_RIGHT);
    EXPECT_EQ(tabs->TabIndex(), 1);
    Key(VK_TAB, bmCtrl);
    EXPECT_EQ(tabs->TabIndex(), 2);
    Key(VK_TAB, bmCtrl);  // round to the first
    EXPECT_EQ(tabs->TabIndex(), 0);
    Key(VK_TAB, bmCtrl | bmShift);
    EXPECT_EQ(tabs->TabIndex(), 2);
    Key(VK_RIGHT);  // already at the last
    EXPECT_EQ(tabs->TabIndex(), 2);
    // One change for each of the first four keys. Ctrl+Tab goes round at either end, whereas the
    // arrow key stops at the last tab and fires nothing.
    EXPECT_EQ(changes, 4);
}

TEST_F(TabControlTest, ActiveTabCoversTheFrameLineUnderIt)
{
    TTabControl* tabs = NewTabs({"One", "Two"});
    tabs->SetTabIndex(1);
    const Integer frameInner = tabs->DisplayRect().Top - 3;  // the frame's inner, light line
    const TPoint underActive{Center(tabs->TabRect(1)).X, frameInner};
    const TPoint underOther{Center(tabs->TabRect(0)).X, frameInner};
    // The active tab paints face colour over the light frame line, which makes it look joined to
    // the page; under the other tab the line stays visible.
    EXPECT_EQ(Pixel(tabs, underActive), ColorToRGB(clBtnFace));
    EXPECT_EQ(Pixel(tabs, underOther), ColorToRGB(clBtnHighlight));
    // The active tab stands higher than the others.
    EXPECT_EQ(Pixel(tabs, {Center(tabs->TabRect(1)).X, tabs->TabRect(1).Top - 1}), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Pixel(tabs, {Center(tabs->TabRect(0)).X, tabs->TabRect(0).Top - 1}), ColorToRGB(clBtnFace));
}

TEST_F(TabControlTest, HotTrackColoursTheCaptionUnderTheMouse)
{
    TTabControl* tabs = NewTabs({"One", "Two"});
    tabs->SetHotTrack(true);
    EXPECT_EQ(CountColor(tabs, tabs->TabRect(1), clHotLight), 0);
    MoveTo(tabs, Center(tabs->TabRect(1)));
    EXPECT_EQ(tabs->HotTab(), 1);
    EXPECT_GT(CountColor(tabs, tabs->TabRect(1), clHotLight), 0);
    EXPECT_EQ(CountColor(tabs, tabs->TabRect(0), clHotLight), 0);
}

TEST_F(TabControlTest, OwnerDrawPaintsEachTabWithItsState)
{
    TTabControl* tabs = NewTabs({"One", "Two"});
    tabs->SetTabIndex(0);
    tabs->SetOwnerDraw(true);
    std::vector<std::pair<Integer, bool>> drawn;
    tabs->OnDrawTab =
        TDrawTabEvent::Bind([&](TCustomTabControl* Control, Integer Index, const TRect& Rect, bool Active) {
            drawn.emplace_back(Index, Active);
            Control->Canvas()->Brush()->SetColor(Active ? clRed : clBlue);
            Control->Canvas()->FillRect(Rect);
        });
    tabs->Repaint();
    // The active tab is drawn last, whatever its index.
    EXPECT_EQ(drawn, (std::vector<std::pair<Integer, bool>>{{1, false}, {0, true}}));
    EXPECT_EQ(Pixel(tabs, Center(tabs->TabRect(0))), clRed);
    EXPECT_EQ(Pixel(tabs, Center(tabs->TabRect(1))), clBlue);
}

class PageControlTest : public StdTest {
protected:
    void SetUp() override
    {
        form = NewForm(320, 240);
        pages = Child<TPageControl>(form, 0, 0, 300, 200);
        for (const char* caption : {"&First", "&Second", "&Third"}) {
            // The form owns the sheet, while SetPageControl is what adds it to the pages; the
            // order of these calls gives the sheets their page indexes 0 to 2.
            auto* sheet = new TTabSheet(form);
            sheet->SetPageControl(pages);
            sheet->SetCaption(caption);
            sheets.push_back(sheet);
        }
        pages->SetActivePageIndex(0);
        form->Show();
        Pump();
    }
    TForm* form = nullptr;
    TPageControl* pages = nullptr;
    std::vector<TTabSheet*> sheets;
};

TEST_F(PageControlTest, OnlyTheActiveSheetShowsAndFillsTheDisplayRect)
{
    EXPECT_EQ(pages->PageCount(), 3);
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    EXPECT_TRUE(sheets[0]->Visible());
    EXPECT_FALSE(sheets[1]->Visible());
    EXPECT_EQ(sheets[0]->BoundsRect(), pages->DisplayRect());

    std::vector<AnsiString> log;
    sheets[0]->OnHide = TNotifyEvent::Bind([&](TObject*) { log.push_back("hide first"); });
    sheets[2]->OnShow = TNotifyEvent::Bind([&](TObject*) { log.push_back("show third"); });
    pages->OnChange = TNotifyEvent::Bind([&](TObject*) { log.push_back("change"); });
    Click(pages, {(pages->TabRect(2).Left + pages->TabRect(2).Right) / 2, pages->TabRect(2).Top + 4});
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    // The old sheet is hidden before the new one is shown, and OnChange comes when both are done.
    EXPECT_EQ(log, (std::vector<AnsiString>{"hide first", "show third", "change"}));
    EXPECT_TRUE(sheets[2]->Visible());
    EXPECT_EQ(sheets[2]->BoundsRect(), pages->DisplayRect());
}

TEST_F(PageControlTest, IndexRules)
{
    EXPECT_EQ(pages->Pages(2), sheets[2]);
    // The nearest invalid indexes on either side of 0..2. Reaching the line after the call means
    // that nothing was thrown, which is reported as a failure.
    for (Integer bad : {-1, 3}) {
        try {
            pages->Pages(bad);
            ADD_FAILURE() << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
        }
    }
    // Unlike Pages, setting an invalid index does not throw: no page is active and the former
    // sheet is hidden.
    pages->SetActivePageIndex(5);
    EXPECT_EQ(pages->ActivePage(), nullptr);
    EXPECT_FALSE(sheets[0]->Visible());

    // A hidden tab keeps its page index but has no tab index.
    sheets[1]->SetTabVisible(false);
    EXPECT_EQ(sheets[1]->PageIndex(), 1);
    EXPECT_EQ(sheets[1]->TabIndex(), -1);
    EXPECT_EQ(sheets[2]->TabIndex(), 1);
    EXPECT_EQ(pages->Tabs()->Count(), 2);
    // The second argument asks for the forward direction, the third for skipping sheets whose tab
    // is hidden. Going back from the first sheet continues at the last.
    EXPECT_EQ(pages->FindNextPage(sheets[0], true, true), sheets[2]);
    EXPECT_EQ(pages->FindNextPage(sheets[0], true, false), sheets[1]);
    EXPECT_EQ(pages->FindNextPage(sheets[0], false, true), sheets[2]);

    // Moving a sheet reorders the pages and the tabs together.
    sheets[2]->SetPageIndex(0);
    EXPECT_EQ(pages->Pages(0), sheets[2]);
    EXPECT_EQ(pages->Tabs()->Strings(0), "&Third");

    // The sheet shares the form as owner but belongs to no page control, so it cannot become the
    // active page here.
    TTabSheet* foreign = new TTabSheet(form);
    pages->SetActivePage(foreign);
    EXPECT_EQ(pages->ActivePage(), nullptr);
}

TEST_F(PageControlTest, SheetsLeaveWhenFreedOrMoved)
{
    pages->SetActivePage(sheets[1]);
    // The sheet takes itself out of the page control when it is destroyed. Its entry in sheets is
    // invalid from here on, so the checks use the others; the sheet after it becomes active.
    delete sheets[1];
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    EXPECT_TRUE(sheets[2]->Visible());

    auto* other = Child<TPageControl>(form, 0, 0, 100, 100);
    // Joining another page control also removes the sheet from its former one.
    sheets[0]->SetPageControl(other);
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(other->Pages(0), sheets[0]);
    EXPECT_EQ(sheets[0]->PageControl(), other);
}

TEST_F(PageControlTest, CtrlTabAndAcceleratorsTurnPagesFromInside)
{
    auto* inner = Child<TProbeControl>(sheets[0], 5, 5, 40, 20);
    inner->SetTabStop(true);
    inner->SetFocus();
    // The key goes to the focused control inside the sheet, and the page control around it still
    // has to act on it.
    Key(VK_TAB, bmCtrl);
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    // The underlined T of "&Third" turns to that page although the focus was last set inside the
    // first sheet.
    Key('T', bmAlt);
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
}

TEST_F(PageControlTest, BuiltFromAFormDescription)
{
    auto* sheet = dynamic_cast<TTabSheet*>(GetClass("TTabSheet")->CreateInstance(form));
    ASSERT_NE(sheet, nullptr);
    // The page control is assigned before the sheet is made active, because a sheet outside the
    // control is not accepted as its active page.
    SetObjectProp(sheet, "PageControl", pages);
    SetStrProp(sheet, "Caption", "Fourth");
    SetObjectProp(pages, "ActivePage", sheet);
    // Three sheets came from SetUp, so the new one has index 3.
    EXPECT_EQ(pages->ActivePageIndex(), 3);
    EXPECT_EQ(GetEnumProp(pages, "TabPosition"), "tpTop");
}

}  // namespace
