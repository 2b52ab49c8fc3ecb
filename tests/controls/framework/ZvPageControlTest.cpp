/*
 * Exercises the page control on real forms and the tab layout functions on plain data. One fixture
 * reads its form from a text description and lets page handlers and the form's change handler
 * append to one list, so a test can compare the order of events across all of them; reading the
 * list also empties it. The other fixture builds its control in code and drives the strip with
 * simulated mouse input, timer steps and pixel checks. The layout tests need no window: they pass
 * tab lengths to the placement functions and compare rectangles.
 */
#include "controls/foundation/ZvContainers.h"
#include "controls/framework/ZvPageControl.h"
#include "controls/framework/ZvPanels.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Strings.h"
#include "tests/controls/framework/FrameworkTest.h"
#include "tests/support/ExpectRaises.h"

namespace {

// A form with the job builder's page control: six sheets, no tabs, page 2 active.
class TJobForm : public TForm {
public:
    using TForm::TForm;
    // Writes to the same list as the page handlers bound in Load, which is what makes the position
    // of "change" among them checkable.
    void PageControlJobChange(TObject*) { events.push_back("change"); }
    std::vector<AnsiString> events;
};

// The description names its handler as text, so the method has to be registered under exactly that
// name before a form is read.
const TPublished<TJobForm> jobForm = TPublished<TJobForm>().Method("PageControlJobChange", &TJobForm::PageControlJobChange);

// Builds the form's text. ActivePage names Sheet2 before any sheet has appeared, so the reference
// can only be resolved once the sheets have been read.
AnsiString JobDescription()
{
    AnsiString text = "object JobForm: TJobForm\n"
                      "  ClientWidth = 400\n"
                      "  ClientHeight = 300\n"
                      "  object PageControlJob: TZvPageControl\n"
                      "    Left = 0\n    Top = 0\n    Width = 300\n    Height = 200\n"
                      "    ActivePage = Sheet2\n"
                      "    ShowTabs = False\n"
                      "    OnChange = PageControlJobChange\n";
    for (int i = 0; i < 6; ++i) {
        // Each pass adds one complete nested object; i = 2 gives the Sheet2 that ActivePage refers
        // to. All tabs start hidden, so tests that need visible neighbours must switch them on
        // first.
        text += "    object Sheet" + IntToStr(i) + ": TZvTabSheet\n      Caption = 'Sketch " + IntToStr(i) +
                "'\n      TabVisible = False\n    end\n";
    }
    // The first end closes the page control, the second the form.
    return text + "  end\nend\n";
}

class ZvPageControlTest : public FrameworkTest {
protected:
    // Called by each test instead of from SetUp, because one test loads a new form for every case.
    // A second call needs the previous form deleted first, since the pointer is simply
    // overwritten.
    void Load()
    {
        form = new TJobForm(Application);
        ReadFormDescription(form, JobDescription(), "job");
        EXPECT_FALSE(form->Visible()) << "showing the description's page leaves the window hidden";
        pages = dynamic_cast<TZvPageControl*>(form->FindComponent("PageControlJob"));
        ASSERT_NE(pages, nullptr);
        for (Integer i = 0; i < pages->PageCount(); ++i) {
            TZvTabSheet* page = pages->Pages(i);
            const AnsiString n = IntToStr(i);
            // These handlers are bound after reading, so they cannot report what happens during
            // it; OnChange comes from the description and can. The number is captured by value and
            // keeps naming the original index after pages have been removed.
            page->OnAfterShowPage = TNotifyEvent::Bind([this, n](TObject*) { form->events.push_back("after " + n); });
            page->OnBeforeShowPage = TNotifyEvent::Bind([this, n](TObject*) { form->events.push_back("before " + n); });
        }
        // Shown after the handlers are bound, so a page event caused by the first showing would
        // land in the list and fail the tests that expect it empty.
        form->Show();
        Pump();
    }
    void TearDown() override
    {
        // A test that deletes the form itself must set the pointer to null, or it would be deleted
        // a second time here.
        if (form) delete form;
    }
    // Hands over the list and leaves an empty one, so each check sees just the events since the
    // previous call. Calling it without using the result discards earlier events.
    std::vector<AnsiString> Events() { return std::exchange(form->events, {}); }

    TJobForm* form = nullptr;
    // Found inside the loaded form, so it must not be used once that form is deleted, until Load
    // sets it again.
    TZvPageControl* pages = nullptr;
};

TEST_F(ZvPageControlTest, TheJobBuilderSwitchesPagesByIndex)
{
    Load();
    ASSERT_EQ(pages->PageCount(), 6);
    EXPECT_EQ(pages->ActivePage(), pages->Pages(2)) << "the description's page stays";
    EXPECT_EQ(Events(), std::vector<AnsiString>{}) << "no change while loading";
    EXPECT_TRUE(pages->Pages(2)->Visible());
    pages->SetActivePageIndex(3);
    // The order is fixed: the old page is told it has gone, then the new one that it is coming,
    // and the control's change comes last.
    EXPECT_EQ(Events(), (std::vector<AnsiString>{"after 2", "before 3", "change"}));
    EXPECT_TRUE(pages->Pages(3)->Visible());
    EXPECT_FALSE(pages->Pages(2)->Visible());
    EXPECT_EQ(pages->ActivePageIndex(), 3);
    pages->SetActivePageIndex(3);
    EXPECT_EQ(Events(), std::vector<AnsiString>{}) << "the active page again fires nothing";
    // Index -1 selects no page. The leaving page still gets its event, but no page is coming and
    // OnChange stays silent.
    pages->SetActivePageIndex(-1);
    EXPECT_EQ(Events(), std::vector<AnsiString>{"after 3"});
    EXPECT_EQ(pages->ActivePage(), nullptr);
    EXPECT_FALSE(pages->Pages(3)->Visible());
    pages->SetActivePageIndex(1);
    // Drops the events of the switch to page 1, so that the check after the failed call starts
    // from an empty list.
    Events();
    try {
        // With six pages the last valid index is 5, so 6 is the first one past the end. The error
        // has to come before any state changes: page 1 stays active and no event fires.
        pages->SetActivePageIndex(6);
        ADD_FAILURE() << "no EListError";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Listenindex überschreitet das Maximum (6)");
    }
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_EQ(Events(), std::vector<AnsiString>{});
    // The control is 300 x 200, so an inset of 2 on each side gives 2, 2, 298, 198.
    EXPECT_EQ(pages->Pages(1)->BoundsRect(), Rect(2, 2, 298, 198)) << "without tabs the page fills all but 2 pixels";
}

TEST_F(ZvPageControlTest, AVetoKeepsThePageAndOnlyOnChangingExIsAsked)
{
    Load();
    Integer plain = 0;
    bool refuse = true;
    // refuse stays true throughout, so this handler would block every change it is asked about.
    // That makes the later successful switch evidence that it was not asked.
    pages->OnChanging = TTabChangingEvent::Bind([&](TObject*, bool& Allow) {
        ++plain;
        Allow = !refuse;
    });
    pages->SetActivePageIndex(4);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_EQ(plain, 1);
    Integer ex = 0;
    // The flag has the opposite sense to the one above: true blocks the change. Just page 5 is
    // refused here.
    pages->OnChangingEx = TZvPageChangeEvent::Bind([&](TObject*, TZvTabSheet* Page, bool& Cancel) {
        ++ex;
        Cancel = Page == pages->Pages(5);
    });
    pages->SetActivePageIndex(5);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    // Page 4 was refused by OnChanging above and is reached now, because the Ex handler alone
    // decides. It has been asked twice by then, for pages 5 and 4.
    pages->SetActivePageIndex(4);
    EXPECT_EQ(pages->ActivePageIndex(), 4);
    EXPECT_EQ(ex, 2);
    EXPECT_EQ(plain, 1) << "OnChanging is not asked beside OnChangingEx";
}

// The search goes forward first and then back: hiding 4 leads to 5, and hiding 5, which has
// nothing after it and a hidden 4 before it, leads to 3.
TEST_F(ZvPageControlTest, HidingTheActiveTabMovesToItsNeighbour)
{
    Load();
    for (Integer i = 0; i < 6; ++i) pages->Pages(i)->SetSheetVisible(true);
    pages->SetActivePageIndex(4);
    pages->Pages(4)->SetSheetVisible(false);
    EXPECT_EQ(pages->ActivePageIndex(), 5) << "the next visible page";
    pages->Pages(5)->SetSheetVisible(false);
    EXPECT_EQ(pages->ActivePageIndex(), 3) << "else the previous one";
    // The inactive pages go first and leave the active page 3 alone. Hiding that one then finds no
    // visible page in either direction.
    for (Integer i : {0, 1, 2}) pages->Pages(i)->SetSheetVisible(false);
    pages->Pages(3)->SetSheetVisible(false);
    EXPECT_EQ(pages->ActivePage(), nullptr);
}

TEST_F(ZvPageControlTest, RemovingAPageActivatesItsNeighbourEvenWhenItWasNotActive)
{
    Load();
    for (Integer i = 0; i < 6; ++i) pages->Pages(i)->SetSheetVisible(true);
    // Kept as a pointer because deleting page 4 moves this sheet from index 5 to index 4.
    TZvTabSheet* fifth = pages->Pages(5);
    Events();
    // Page 2 is active and is not the one deleted, yet the active page still changes to the
    // neighbour of the removed sheet.
    delete pages->Pages(4);  // page 2 is the active one
    EXPECT_EQ(pages->PageCount(), 5);
    EXPECT_EQ(pages->ActivePage(), fifth) << "the next visible page after the removed one";
    // The 5 is the number bound in Load, not the sheet's present index, which is 4 by now.
    EXPECT_EQ(Events(), (std::vector<AnsiString>{"after 2", "before 5", "change"}));
    pages->FreeSheet(fifth);
    EXPECT_EQ(pages->ActivePage(), pages->Pages(3)) << "the last page hands over to the previous one";
    // With this off, closing hides the sheet instead of deleting it: the count stays at the 4 left
    // after two removals, and page 2 takes over.
    pages->FreeClosedPages = false;
    pages->CloseTab(3);
    EXPECT_EQ(pages->PageCount(), 4);
    EXPECT_FALSE(pages->Pages(3)->SheetVisible());
    EXPECT_EQ(pages->ActivePage(), pages->Pages(2));
    for (Integer i = 0; i < 4; ++i) pages->Pages(i)->SetSheetVisible(false);
    // A sheet can be made active by index although its tab is hidden. Deleting inactive page 0
    // then clears the active page, since the search for a neighbour accepts visible sheets only
    // and does not fall back to page 1.
    pages->SetActivePageIndex(1);
    delete pages->Pages(0);
    EXPECT_EQ(pages->ActivePage(), nullptr) << "no visible neighbour: none is shown";
}

// Runs two ways of leaving, each with and without a visible neighbour. The leaving page is told in
// all four cases; "change" follows only when another page takes over.
TEST_F(ZvPageControlTest, TheActivePageLeavingIsToldAndHiddenWithOrWithoutANeighbour)
{
    const struct {
        const char* Name;
        // Applied to all the sheets, the leaving one included. With false, page 2 is still the
        // active page while its tab is hidden, as in the description.
        bool Neighbours;
        bool Close;  // else taken out of the control and kept
        std::vector<AnsiString> Events;
    } cases[] = {
        {"taken out, a neighbour follows", true, false, {"after 2", "before 3", "change"}},
        {"taken out, none follows", false, false, {"after 2"}},
        {"closed, a neighbour follows", true, true, {"after 2", "before 3", "change"}},
        {"closed, none follows", false, true, {"after 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Load();
        for (Integer i = 0; i < pages->PageCount(); ++i) pages->Pages(i)->SetSheetVisible(c.Neighbours);
        TZvTabSheet* leaving = pages->ActivePage();
        // Taken before the removal, because the indexes behind the leaving page can shift.
        TZvTabSheet* next = pages->Pages(3);
        Events();
        if (c.Close) {
            // Closing may free the sheet, depending on FreeClosedPages, so the leaving pointer is
            // not used on this branch.
            pages->CloseTab(2);
        } else {
            leaving->SetSheetControl(nullptr);
            EXPECT_FALSE(leaving->Visible());
        }
        EXPECT_EQ(Events(), c.Events);
        EXPECT_EQ(pages->ActivePage(), c.Neighbours ? next : nullptr);
        // Every case gets a form of its own, and the null pointer keeps TearDown from deleting the
        // last one again.
        delete form;
        form = nullptr;
    }
}

TEST_F(ZvPageControlTest, DestroyingTheFormFiresNoPageEvents)
{
    Load();
    Integer fired = 0;
    // Replaces the handlers that write to the form's own list. That list is a member of the
    // derived form and is destroyed before the base class destructor runs, while this counter
    // outlives the form.
    const TNotifyEvent count = TNotifyEvent::Bind([&](TObject*) { ++fired; });
    pages->OnChange = count;
    for (Integer i = 0; i < pages->PageCount(); ++i) {
        pages->Pages(i)->OnAfterShowPage = count;
        pages->Pages(i)->OnBeforeShowPage = count;
    }
    delete form;
    form = nullptr;
    EXPECT_EQ(fired, 0);
}

// ---- tab strip ----

TEST(ZvTabLayout, SingleLineStopsAtTheLimitAndClipsAFirstLongTab)
{
    TZvTabStrip strip;
    strip.Thickness = 20;
    // The limit is less than the strip's width of 120, so it is the limit that stops the tabs.
    strip.Limit = 100;
    strip.Rect = {0, 0, 120, 22};
    // Each entry is a visible flag and a length. Starting at 2, tab 0 ends at 42, hidden tab 1
    // takes no room and tab 2 ends at 82; tab 3 would end at 122, past 100, and is left out.
    const TZvTabPlacement placed = PlaceTabs(strip, {{true, 40}, {false, 40}, {true, 40}, {true, 40}}, 0);
    ASSERT_EQ(placed.Tabs.size(), 2u);
    EXPECT_EQ(placed.Tabs[0].Rect, Rect(2, 2, 42, 22));
    // Index counts in the list passed in, hidden tabs included, so it can differ from the position
    // in Tabs.
    EXPECT_EQ(placed.Tabs[1].Index, 2);
    EXPECT_EQ(placed.Tabs[1].Rect, Rect(42, 2, 82, 22));
    // A first tab longer than the limit is clipped to it rather than dropped, because otherwise
    // nothing would be shown. No room is left for the second.
    const TZvTabPlacement longOne = PlaceTabs(strip, {{true, 300}, {true, 40}}, 0);
    ASSERT_EQ(longOne.Tabs.size(), 1u);
    EXPECT_EQ(longOne.Tabs[0].Rect.Right, 100);
    // Two tabs of 40 fit into 100 and three do not, so tab 3 comes into view once tab 2 is the
    // first one shown.
    EXPECT_EQ(ScrollTabIntoView({{true, 40}, {true, 40}, {true, 40}, {true, 40}}, 0, 100, 3), 2);
}

TEST(ZvTabLayout, MultiLineNeverLeavesAnEmptyRow)
{
    TZvTabStrip strip;
    strip.MultiLine = true;
    strip.RaggedRight = false;
    strip.Thickness = 20;
    strip.Limit = 100;
    strip.Rect = {0, 0, 100, 22};
    // Tab 0 is too long for any row but must not push itself into a second one and leave row 0
    // empty. The two short tabs share row 1, and the last long one opens row 2.
    const TZvTabPlacement placed = PlaceTabs(strip, {{true, 300}, {true, 30}, {true, 30}, {true, 300}}, 0);
    ASSERT_EQ(placed.Tabs.size(), 4u);
    EXPECT_EQ(placed.Rows, 3);
    EXPECT_EQ(placed.Tabs[0].Row, 0);
    EXPECT_EQ(placed.Tabs[0].Rect.Right, 100) << "clipped, in a row of its own";
    EXPECT_EQ(placed.Tabs[1].Row, 1);
    EXPECT_EQ(placed.Tabs[2].Row, 1);
    // Unstretched, the two tabs of 30 would end at 62. With RaggedRight off they are widened to
    // 98, which is 2 short of the limit, whereas a clipped tab runs up to 100 itself.
    EXPECT_EQ(placed.Tabs[2].Rect.Right, 98) << "the row is stretched to the limit";
    EXPECT_EQ(placed.Tabs[3].Row, 2);
}

class ZvTabStripTest : public FrameworkTest {
protected:
    // The control is 150 high, and the width decides whether the tabs fit, scroll or wrap. The
    // same pointer is returned and kept in the member.
    TZvPageControl* NewPages(Integer Count, Integer Width = 300)
    {
        form = NewForm(400, 300);
        control = Child<TZvPageControl>(form, 0, 0, Width, 150);
        for (Integer i = 0; i < Count; ++i) {
            TZvTabSheet* page = control->NewPage();
            page->SetCaption("Page " + IntToStr(i));
        }
        form->Show();
        Pump();
        return control;
    }
    TForm* form = nullptr;
    TZvPageControl* control = nullptr;
};

TEST_F(ZvTabStripTest, ADockedControlDraggedOffItsTabFloats)
{
    NewPages(1);
    control->SetDockSite(true);
    auto* client = new TZvSimplePanel(form);
    client->SetName("Tool");
    client->SetParent(form);
    client->SetDragKind(dkDock);
    // Docking wraps the panel in a page of its own, which raises the count from 1 to 2 and gives
    // the test a tab to drag.
    ASSERT_TRUE(client->ManualDock(control));
    Pump();
    ASSERT_EQ(control->PageCount(), 2);
    const TZvTabPlacement placed = control->Placement();
    ASSERT_EQ(placed.Tabs.size(), 2u);
    const TRect tab = placed.Tabs[1].Rect;
    Press(control, {tab.Left + 5, tab.Top + 5});
    // The drag first moves ten pixels from the press while still over the control, then goes to
    // 340, 240, which lies outside its 300 x 150 area, and is released there.
    MoveTo(control, {tab.Left + 15, tab.Top + 5});
    MoveTo(form, {340, 240});
    Release(form, {340, 240});
    // The cast gives null both for a missing parent and for a parent of another class, so one
    // check covers the two.
    auto* floating = dynamic_cast<TCustomDockForm*>(client->Parent());
    ASSERT_NE(floating, nullptr) << "not left without a parent";
    EXPECT_TRUE(floating->Visible());
    EXPECT_EQ(control->PageCount(), 1) << "its page went";
    EXPECT_EQ(client->Align(), alClient);
}

TEST_F(ZvTabStripTest, APageControlDrawsItsOwnBackgroundUnlessADescriptionSaysOtherwise)
{
    NewPages(1);
    EXPECT_FALSE(control->ParentBackground());
    EXPECT_TRUE(control->ControlStyle().Contains(csOpaque));
    // Cuts out the text between the control's header and its first sheet, so that a
    // ParentBackground line of the form or of a sheet cannot be mistaken for the control's.
    const auto written = [this] {
        const AnsiString text = FormatFormDescription(DescribeComponent(form));
        const size_t start = text.find("object TZvPageControl");
        return text.substr(start, text.find("object TZvTabSheet") - start);
    };
    EXPECT_EQ(Pos("ParentBackground", written()), 0) << "the default is not written";
    // Set by name and as text, the way a description supplies it. Pos counts from 1 and returns 0
    // when nothing is found.
    SetPropValue(control, "ParentBackground", "True");
    EXPECT_TRUE(control->ParentBackground());
    EXPECT_NE(Pos("ParentBackground = True", written()), 0);
}

// The pair is checked from both sides: a vertical position refuses button styles, and a button
// style refuses a vertical position. A refused setter leaves the old value in place.
TEST_F(ZvTabStripTest, ButtonStylesRefuseVerticalStrips)
{
    NewPages(2);
    control->SetTabPosition(tpLeft);
    ExpectRaises<EInvalidOperation>([&] { control->SetTabStyle(tsButtons); }, SZvTabPositionStyle);
    ExpectRaises<EInvalidOperation>([&] { control->SetTabStyle(tsFlatButtons); }, SZvTabPositionStyle);
    EXPECT_EQ(control->TabStyle(), tsTabs);
    control->SetTabPosition(tpTop);
    control->SetTabStyle(tsButtons);
    ExpectRaises<EInvalidOperation>([&] { control->SetTabPosition(tpRight); }, SZvTabPositionStyle);
    EXPECT_EQ(control->TabPosition(), tpTop);
}

TEST_F(ZvTabStripTest, ThePageAreaLiesBesideTheStripOnEachSide)
{
    NewPages(2);
    // The strip takes the tab thickness plus 2, and the page keeps 2 more pixels from it and from
    // the other edges. A thickness of 20 would give t = 22 and a page top of 24. It is read once,
    // so the cases also require the same thickness on every side.
    const Integer t = control->TabThickness() + 2;
    struct TCase {
        TTabPosition Position;
        TRect Page;
    };
    const TCase cases[] = {
        {tpTop, Rect(2, t + 2, 298, 148)},
        {tpBottom, Rect(2, 2, 298, 150 - t - 2)},
        {tpLeft, Rect(t + 2, 2, 298, 148)},
        {tpRight, Rect(2, 2, 300 - t - 2, 148)},
    };
    for (const TCase& c : cases) {
        control->SetTabPosition(c.Position);
        Pump();
        EXPECT_EQ(control->ActivePage()->BoundsRect(), c.Page) << GetEnumName(TypeInfo<TTabPosition>(), c.Position);
    }
}

TEST_F(ZvTabStripTest, ASideStripsTabHoldsItsWholeTurnedCaption)
{
    NewPages(2);
    const AnsiString caption = "A rather long caption";
    control->Pages(0)->SetCaption(caption);
    control->Font()->SetName("Courier New");
    for (const TTabPosition position : {tpLeft, tpRight}) {
        control->SetTabPosition(position);
        // The length is asked for before the canvas is looked at, so that the caption is compared
        // in the font the strip measured with. It must exceed the bare text by more than 8 pixels.
        const Integer length = control->TabLength(0);
        EXPECT_EQ(control->Canvas()->Font()->Name(), "Arial") << "the built-in font does not turn";
        EXPECT_GT(length, control->Canvas()->TextWidth(caption) + 8) << GetEnumName(TypeInfo<TTabPosition>(), position);
    }
}

TEST_F(ZvTabStripTest, OwnerDrawAndTabAlignmentRepaintTheStrip)
{
    NewPages(2);
    // The wide tab leaves the caption room to move, and the red font lets InkBounds tell its
    // pixels from the rest of the tab.
    control->SetMinTabWidth(120);
    control->Font()->SetColor(clRed);
    const TRect tab = control->Placement().Tabs[0].Rect;
    const TRect left = InkBounds(control, tab, clRed);
    control->SetTabAlignment(agCenterRight);
    const TRect right = InkBounds(control, tab, clRed);
    // Stricter than a mere shift: the two positions of the caption may not overlap at all.
    EXPECT_GT(right.Left, left.Right) << "the caption went to the tab's far end";

    std::vector<Integer> drawn;
    control->OnDrawTab =
        TZvDrawTabEvent::Bind([&](TZvCustomTabControl*, Integer Index, const TRect&, bool) { drawn.push_back(Index); });
    // The handler is bound first, and nothing is invalidated by the test, so a call can only come
    // from the repaint this setter causes.
    control->SetOwnerDraw(true);
    Pump();
    EXPECT_FALSE(drawn.empty()) << "the strip is drawn by the event at once";
}

TEST_F(ZvTabStripTest, OverflowShowsScrollButtonsThatRepeat)
{
    NewPages(12);
    // With the first tab at the start of the strip there is nothing to scroll back to, while
    // twelve tabs are too many for 300 pixels.
    control->SetActivePageIndex(0);
    ASSERT_FALSE(control->ButtonEnabled(TZvCustomTabControl::btBack));
    ASSERT_TRUE(control->ButtonEnabled(TZvCustomTabControl::btForward));
    const TRect forward = control->ButtonRect(TZvCustomTabControl::btForward);
    const TPoint at{forward.Left + 8, forward.Top + 8};
    EXPECT_EQ(control->ButtonAt(at), TZvCustomTabControl::btForward);
    Press(control, at);
    EXPECT_EQ(control->FirstShownTab(), 1) << "one step at once";
    // Times add up from the press: nothing has repeated at 290 ms, the first repeat is due by 310,
    // and the next, due at 400, has happened by 410. After the release a further 300 ms bring
    // none.
    Elapse(290);
    EXPECT_EQ(control->FirstShownTab(), 1);
    Elapse(20);
    EXPECT_EQ(control->FirstShownTab(), 2) << "the first repeat after 300 ms";
    Elapse(100);
    EXPECT_EQ(control->FirstShownTab(), 3) << "then every 100 ms";
    Release(control, at);
    Elapse(300);
    EXPECT_EQ(control->FirstShownTab(), 3);
    EXPECT_TRUE(control->ButtonEnabled(TZvCustomTabControl::btBack));
    const TZvTabPlacement placed = control->Placement();
    // The placement is read again after scrolling, so Tabs[1] is the second tab shown and not page
    // 1. The page to expect comes from its Index.
    Click(control, {placed.Tabs[1].Rect.Left + 5, placed.Tabs[1].Rect.Top + 5});
    EXPECT_EQ(control->ActivePageIndex(), placed.Tabs[1].Index);
}

TEST_F(ZvTabStripTest, SelectingATabOfAnUpperRowMovesItsRowNextToThePage)
{
    // A width of 200 is too narrow for eight tabs, so they wrap into at least two rows once
    // MultiLine is on.
    NewPages(8, 200);
    control->SetMultiLine(true);
    control->SetActivePageIndex(0);
    const TZvTabPlacement before = control->Placement();
    ASSERT_GE(before.Rows, 2);
    // Row 0 is the one beside the page, so row 1 is the nearest row that has to move when one of
    // its tabs is chosen.
    const auto upper = std::find_if(before.Tabs.begin(), before.Tabs.end(), [](const TZvTabListItem& Tab) { return Tab.Row == 1; });
    ASSERT_NE(upper, before.Tabs.end());
    const Integer index = upper->Index;
    const Integer pageTop = control->ActivePage()->Top();
    Click(control, {upper->Rect.Left + 4, upper->Rect.Top + 4});
    EXPECT_EQ(control->ActivePageIndex(), index);
    // Rows are reassigned by the click, so the tab is looked up by Index in a new placement; the
    // earlier copy still holds the old rows.
    for (const TZvTabListItem& tab : control->Placement().Tabs) {
        if (tab.Index == index) EXPECT_EQ(tab.Row, 0) << "the active row lies next to the page";
    }
    EXPECT_EQ(control->ActivePage()->Top(), pageTop) << "the strip keeps its height";
    control->Pages(2)->SetCaption("&Zero");
    control->Perform(CM_DIALOGCHAR, 'Z');
    EXPECT_EQ(control->ActivePageIndex(), 2) << "a tab's accelerator selects it";
}

}  // namespace

namespace {

// A child that counts the colour notices its parent sends.
class TColorWatch : public TZvSimplePanel {
public:
    using TZvSimplePanel::TZvSimplePanel;
    // Counts the notice and then passes it on, so the panel still reacts to it as usual.
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == CM_COLORCHANGED) ++notices;
        TZvSimplePanel::WndProc(Message);
    }
    Integer notices = 0;
};

// A 4 x 4 bitmap of one colour.
std::unique_ptr<TBitmap> Plain(TColor Color)
{
    auto bitmap = std::make_unique<TBitmap>();
    // 24 bits per pixel keep the exact colour, which is read back and compared later.
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(4, 4);
    bitmap->Canvas()->Brush()->SetColor(Color);
    bitmap->Canvas()->FillRect(Rect(0, 0, 4, 4));
    return bitmap;
}

}  // namespace

TEST_F(ZvTabStripTest, APagesFillFollowsItsFontSizeAndImages)
{
    TForm* form = NewForm(300, 200);
    auto* pages = Child<TZvPageControl>(form, 0, 0, 200, 150);
    EXPECT_EQ(pages->SheetClass(), ClassOf<TZvTabSheet>());
    TZvTabSheet* page = pages->NewPage();
    // The owner is the form, although the page is shown inside the page control.
    EXPECT_EQ(page->Owner(), form);
    form->Show();
    Pump();

    page->SetParentFont(true);
    // Changing the font directly switches ParentFont off again, without a separate call.
    page->Font()->SetSize(12);
    EXPECT_FALSE(page->ParentFont()) << "a font of its own";
    // The built-in font of the tests cannot turn.
    page->CaptionSettings()->SetAngle(90);
    EXPECT_EQ(page->Font()->Name(), "Arial");
    EXPECT_EQ(page->CaptionSettings()->Angle(), 90);
    // The swap to Arial came from the angle of 90. Going back to a font that cannot turn resets
    // the angle rather than being refused.
    page->Font()->SetName("Courier New");
    EXPECT_EQ(page->CaptionSettings()->Angle(), 0) << "a font that cannot turn turns the caption back";

    auto* child = Child<TColorWatch>(page, 5, 5, 20, 20);
    pages->SetBounds(0, 0, 220, 160);
    Pump();
    EXPECT_EQ(child->notices, 0) << "a plain fill does not depend on the size";
    page->Fill()->SetStyle(sfBitmap);
    page->Fill()->SetTileMode(tmStretch);
    pages->SetBounds(0, 0, 240, 170);
    Pump();
    EXPECT_GE(child->notices, 1) << "a stretched fill tells the children after a resize";

    TZvImageList sets(nullptr);
    // Builds a list of lists: set 0 holds one blue picture and set 1 one red, so the colour shows
    // which set was used.
    for (const TColor color : {clBlue, clRed}) {
        auto* set = static_cast<TZvImageListItem*>(sets.Items(sets.Add(new TZvImageListItem(nullptr, 4, 4))));
        set->Add(Plain(color).get(), nullptr);
    }
    // The index is stored while there is no list yet; assigning the list afterwards has to build
    // the bitmap from it.
    page->SetImageIndexOf(1, 1);
    page->SetImageList(&sets);
    ASSERT_EQ(page->Fill()->ListBitmap()->Width(), 4);
    EXPECT_EQ(ColorToRGB(page->Fill()->ListBitmap()->Canvas()->Pixels(1, 1)), ColorToRGB(clRed)) << "set 1";
    // Also detaches the page from the local list before that goes out of scope. The list bitmap
    // object remains and merely has width 0.
    page->SetImageList(nullptr);
    EXPECT_EQ(page->Fill()->ListBitmap()->Width(), 0) << "no images: the list bitmap is cleared";
}

TEST_F(ZvTabStripTest, AnEmptyControlAtDesignTimeSaysHowToAddPages)
{
    TForm* form = NewForm(300, 200);
    auto* pages = Child<TZvPageControl>(form, 0, 0, 250, 100);
    pages->SetShowTabs(false);
    // Set before the form is shown, so the first painting already counts as design time.
    pages->IncludeState(csDesigning);
    form->Show();
    // The area leaves out the 2 pixel edge. The left bound allows a small range because a glyph
    // need not start exactly at its text position, and the width check rules out a cut-off
    // sentence.
    const TRect ink = InkBounds(pages, {2, 2, 248, 30}, clWindowText);
    EXPECT_FALSE(IsRectEmpty(ink));
    EXPECT_GE(ink.Left, 5);
    EXPECT_LE(ink.Left, 7);
    EXPECT_GT(ink.Width(), 150) << "the whole sentence";
    pages->NewPage();
    EXPECT_TRUE(IsRectEmpty(InkBounds(pages, {2, 2, 248, 30}, clWindowText)));
}
