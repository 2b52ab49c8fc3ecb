/*
 * Drives TTabModel with no window behind it: the tests fill a model with pages, then switch, hide,
 * disable, move or delete some and read back which page is active. Page indexes count the hidden
 * pages too, while tab indexes count just the visible ones, and -1 means none in both. Code sets
 * the page through SetActivePageIndex; the Select methods stand for the user's choice and go
 * through OnChanging and then OnChange.
 */
#include "platform/ui/models/TabModel.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/models/ModelConsts.h"

#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

namespace {

// The main window's pages.
void AddPages(TTabModel& tabs)
{
    // The padding and ampersands are part of the stored captions: Caption returns them unchanged,
    // and SelectByAccelerator finds a page by its marked letter.
    for (const char* caption : {"  &Monitor  ", "  &Graphic  ", "  &Process  ", "  &Video  "}) tabs.AddPage(caption);
}

}  // namespace

TEST(TabModel, ActivePageIndexOutsideThePagesSelectsNoneAndDisabledTabsAreNotTaken)
{
    const struct {
        Integer set;
        Integer expected;
    } cases[] = {{2, 2}, {4, -1}, {-1, -1}, {-7, -1}, {1, 0}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        TTabModel tabs;
        AddPages(tabs);
        // Starting on page 0 tells the two outcomes apart: index 4 clears the choice to -1, while
        // the disabled page 1 is refused and leaves 0.
        tabs.SetActivePageIndex(0);
        tabs.SetTabEnabled(1, false);
        tabs.SetActivePageIndex(c.set);
        EXPECT_EQ(tabs.ActivePageIndex(), c.expected);
    }
}

TEST(TabModel, PageIndexesOutsideThePagesRaiseListErrors)
{
    TTabModel tabs;
    AddPages(tabs);
    ExpectRaises<EListError>([&] { tabs.Caption(4); }, "List index out of bounds (4)");
    ExpectRaises<EListError>([&] { tabs.MovePage(0, 4); }, "List index out of bounds (4)");
    ExpectRaises<EListError>([&] { tabs.InsertPage(-1, "x"); }, "List index out of bounds (-1)");
    ExpectRaises<EListError>([&] { tabs.DeletePage(9); }, "List index out of bounds (9)");
}

TEST(TabModel, TheActiveTabCannotBeDisabledOrEnabled)
{
    TTabModel tabs;
    AddPages(tabs);
    tabs.SetActivePageIndex(2);
    ExpectRaises<Exception>([&] { tabs.SetTabEnabled(2, false); }, rtlconsts::SCannotDisableActiveTab);
    tabs.SetTabEnabled(2, true);  // unchanged: nothing to refuse
    EXPECT_TRUE(tabs.TabEnabled(2));
    tabs.SetTabEnabled(1, false);
    tabs.SetActivePageIndex(3);
    tabs.SetTabEnabled(1, true);
    EXPECT_TRUE(tabs.TabEnabled(1));
}

TEST(TabModel, HiddenTabsLeaveTheTabIndexesAndMovesCarryTheActivePage)
{
    TTabModel tabs;
    AddPages(tabs);
    // Hiding page 1 leaves pages 0, 2 and 3 as tabs 0, 1 and 2, so page 2 is tab 1 and tab 2 is
    // page 3.
    tabs.SetTabVisible(1, false);
    tabs.SetActivePageIndex(2);
    EXPECT_EQ(tabs.TabCount(), 3);
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_EQ(tabs.PageOfTab(2), 3);
    EXPECT_EQ(tabs.PageOfTab(3), -1);
    // Code can still make a hidden page active; it then has no tab.
    tabs.SetActivePageIndex(1);
    EXPECT_EQ(tabs.TabIndex(), -1);

    tabs.SetActivePageIndex(2);
    // Page 2 goes to the front and stays active as page 0; moving page 3 before it then pushes it
    // to 1.
    tabs.MovePage(2, 0);
    EXPECT_EQ(tabs.ActivePageIndex(), 0);
    tabs.MovePage(3, 0);
    EXPECT_EQ(tabs.ActivePageIndex(), 1);
    EXPECT_EQ(tabs.Caption(0), "  &Video  ");
}

TEST(TabModel, DeletingTheActivePageActivatesTheNextVisibleOne)
{
    // After the deletion the following page takes the deleted one's index, hence 1 for active page
    // 1. With page 2 hidden, that page slides to 1 and is passed over for 2. Deleting the last
    // page goes round to 0.
    const struct {
        Integer active;
        Integer hidden;
        Integer expected;
    } cases[] = {{1, -1, 1}, {3, -1, 0}, {1, 2, 2}, {0, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << " hidden " << c.hidden);
        TTabModel tabs;
        AddPages(tabs);
        if (c.hidden >= 0) tabs.SetTabVisible(c.hidden, false);
        tabs.SetActivePageIndex(c.active);
        tabs.DeletePage(c.active);
        EXPECT_EQ(tabs.ActivePageIndex(), c.expected);
    }
    TTabModel single;
    single.AddPage("only");
    single.SetActivePageIndex(0);
    single.DeletePage(0);
    EXPECT_EQ(single.ActivePageIndex(), -1);
}

TEST(TabModel, UserChoicesAskOnChangingThenReportOnChange)
{
    TTabModel tabs;
    AddPages(tabs);
    tabs.SetActivePageIndex(0);
    std::vector<AnsiString> events;
    bool allow = true;
    tabs.OnChanging = TTabChangingEvent::Bind([&](TObject*, bool& AllowChange) {
        events.push_back("changing");
        AllowChange = allow;
    });
    tabs.OnChange = TNotifyEvent::Bind([&](TObject*) { events.push_back("change"); });

    EXPECT_TRUE(tabs.SelectTab(2));
    EXPECT_EQ(tabs.ActivePageIndex(), 2);
    // Choosing the page that is already active returns false and logs nothing.
    EXPECT_FALSE(tabs.SelectTab(2));
    allow = false;
    EXPECT_FALSE(tabs.SelectTab(1));
    EXPECT_EQ(tabs.ActivePageIndex(), 2);
    allow = true;
    tabs.SetTabEnabled(3, false);
    EXPECT_TRUE(tabs.SelectTab(3));  // reported, but the page stays
    EXPECT_EQ(tabs.ActivePageIndex(), 2);
    EXPECT_TRUE(tabs.SelectNextPage(true));  // skips the disabled page, goes round
    EXPECT_EQ(tabs.ActivePageIndex(), 0);
    // Backwards from page 0 goes round, past the disabled page 3, to page 2.
    EXPECT_TRUE(tabs.SelectNextPage(false));
    EXPECT_EQ(tabs.ActivePageIndex(), 2);
    EXPECT_TRUE(tabs.SelectByAccelerator(U'g'));
    EXPECT_EQ(tabs.ActivePageIndex(), 1);
    EXPECT_EQ(events, (std::vector<AnsiString>{"changing", "change", "changing", "changing", "change", "changing",
                                               "change", "changing", "change", "changing", "change"}));
    tabs.SetActivePageIndex(3);
    EXPECT_EQ(events.size(), 11u);
}
