/*
 * Checks a list model through its public calls: items are added, then clicks, keys or setters run,
 * and the resulting index, selection, text or scroll position is compared. Each test builds its
 * own model, and the click and typing tables build a new one per case, so no state leaks between
 * them. The key table instead shares one list, so its steps depend on their order.
 */
#include "platform/ui/models/ItemListModel.h"

#include "platform/rtl/Exceptions.h"
#include "platform/ui/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<AnsiString>;
using Indexes = std::vector<Integer>;

// The tests hard-code positions in this unsorted order, such as lime at 2 and fuchsia at 4. The
// first letters all differ, so a one-letter prefix has a single match.
const Texts Colours = {"black", "red", "lime", "aqua", "fuchsia", "white"};

void Fill(TItemListModel& list, const Texts& texts)
{
    for (const auto& t : texts) list.Items()->Add(t);
}

Texts ItemTexts(const TItemListModel& list)
{
    Texts result;
    for (Integer i = 0; i < list.Items()->Count(); ++i) result.push_back(list.Items()->Strings(i));
    return result;
}

// Walks the items in ascending order, so the result does not depend on the order in which they
// were clicked.
Indexes SelectedIndexes(const TItemListModel& list)
{
    Indexes result;
    for (Integer i = 0; i < list.Items()->Count(); ++i) {
        if (list.Selected(i)) result.push_back(i);
    }
    return result;
}

}  // namespace

TEST(ItemListModel, SortedListsInsertInOrderAndSortingCarriesObjectsAndSelection)
{
    TItemListModel list;
    TObject red;
    list.Items()->AddObject("red", &red);
    list.Items()->Add("Black");
    list.Items()->Add("aqua");
    // Selects "red" while it is still first, so the sort has to move the index from 0 to 2 along
    // with the text and object.
    list.SetItemIndex(0);
    list.SetSorted(true);
    EXPECT_EQ(ItemTexts(list), (Texts{"aqua", "Black", "red"}));
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(list.Items()->Objects(2), &red);
    EXPECT_EQ(list.Items()->Add("BLACK"), 2);  // after its equals
    EXPECT_EQ(list.Items()->Add("white"), 4);
    EXPECT_EQ(list.IndexOfText("WHITE"), 4);
    // "BLACK" went in ahead of "red" and pushed it from 2 to 3; "white" landed after it and
    // changed nothing.
    EXPECT_EQ(list.ItemIndex(), 3);
}

TEST(ItemListModel, ItemIndexFollowsItsItemThroughInsertsAndDeletes)
{
    TItemListModel list;
    Fill(list, Colours);
    list.SetItemIndex(9);
    EXPECT_EQ(list.ItemIndex(), -1);
    list.SetItemIndex(2);
    list.Items()->Insert(0, "grey");
    EXPECT_EQ(list.ItemIndex(), 3);
    list.Items()->Delete(1);
    EXPECT_EQ(list.ItemIndex(), 2);
    // Index 2 is now "lime", the selected item itself, so the selection is dropped instead of
    // passing to a neighbour.
    list.Items()->Delete(2);
    EXPECT_EQ(list.ItemIndex(), -1);
    // Without multi-select the count is -1, not 0.
    EXPECT_EQ(list.SelCount(), -1);
    EXPECT_THROW(list.Selected(10), EListError);
    list.SetSelected(1, true);
    // Deselecting an item that is not the current one must leave the index at 1.
    list.SetSelected(0, false);
    EXPECT_EQ(list.ItemIndex(), 1);
    list.SetSelected(1, false);
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST(ItemListModel, ClicksSelectWithShiftRangesAndCtrlToggles)
{
    // A Shift click keeps the anchor: after 4, Shift+1 gives 1 to 4, then Shift+2 shrinks it to 2
    // to 4. With Ctrl as well, the range from anchor 3 to 5 is added to item 1. With extended off,
    // each click toggles and Shift has no effect. A click on 9, past the end, changes nothing.
    const struct {
        bool extended;
        std::vector<std::tuple<Integer, bool, bool>> clicks;  // index, Shift, Ctrl
        Indexes selected;
        Integer focus;
    } cases[] = {
        {true, {{1, false, false}, {4, true, false}}, {1, 2, 3, 4}, 4},
        {true, {{4, false, false}, {1, true, false}, {2, true, false}}, {2, 3, 4}, 2},
        {true, {{1, false, false}, {3, false, true}, {5, true, true}}, {1, 3, 4, 5}, 5},
        {true, {{1, false, false}, {1, false, true}}, {}, 1},
        {true, {{2, true, false}}, {2}, 2},
        {true, {{1, false, false}, {3, false, false}}, {3}, 3},
        {false, {{1, false, false}, {3, false, false}, {1, true, false}}, {3}, 1},
        {true, {{1, false, false}, {9, false, false}}, {1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.selected));
        TItemListModel list;
        Fill(list, Colours);
        list.SetMultiSelect(true);
        list.SetExtendedSelect(c.extended);
        for (const auto& [index, shift, ctrl] : c.clicks) list.Click(index, shift, ctrl);
        EXPECT_EQ(SelectedIndexes(list), c.selected);
        EXPECT_EQ(list.SelCount(), static_cast<Integer>(c.selected.size()));
        EXPECT_EQ(list.ItemIndex(), c.focus);
    }
}

TEST(ItemListModel, KeysMoveTheSelectionAndKeepItVisible)
{
    TItemListModel list;
    for (int i = 0; i < 20; ++i) list.Items()->Add("item " + std::to_string(i));
    list.SetPageRows(5);
    // Five rows show, so moving to 5 scrolls the top to 5 - 4 = 1, and page up from 19 lands on
    // 15. Keys at either end still count as handled.
    const struct {
        Word key;
        bool shift;
        Integer index;
        Integer top;
    } steps[] = {
        {VK_DOWN, false, 0, 0},  {VK_DOWN, false, 1, 0},   {VK_NEXT, false, 5, 1},
        {VK_END, false, 19, 15}, {VK_DOWN, false, 19, 15}, {VK_PRIOR, false, 15, 15},
        {VK_UP, false, 14, 14},  {VK_HOME, false, 0, 0},   {VK_UP, false, 0, 0},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(list.KeyDown(s.key, s.shift, false));
        EXPECT_EQ(list.ItemIndex(), s.index) << "key " << s.key;
        EXPECT_EQ(list.TopIndex(), s.top) << "key " << s.key;
    }
    EXPECT_FALSE(list.KeyDown(VK_LEFT, false, false));
    list.SetTopIndex(100);
    // Clamped to 20 - 5, which keeps the last page full.
    EXPECT_EQ(list.TopIndex(), 15);

    list.SetMultiSelect(true);
    list.Click(3, false, false);
    list.KeyDown(VK_DOWN, true, false);
    list.KeyDown(VK_DOWN, true, false);
    EXPECT_EQ(SelectedIndexes(list), (Indexes{3, 4, 5}));
    list.KeyDown(VK_DOWN, false, true);   // Ctrl moves the focus only
    list.KeyDown(VK_SPACE, false, true);  // Ctrl+Space toggles it
    EXPECT_EQ(SelectedIndexes(list), (Indexes{3, 4, 5, 6}));
}

TEST(ItemListModel, TypedCharactersSearchByPrefixAndRepeatsStepThrough)
{
    const Texts items = {"Drill Hole", "Line of Holes", "Line", "Rectangle", "Circle", "line up"};
    // Quick keys build a prefix, while a repeated letter steps through its matches: four times "l"
    // visits 1, 2, 5 and wraps to 1. The pause before 2000 starts a new prefix, and backspace
    // empties a one-letter one, so "c" finds "Circle" in both cases.
    const struct {
        std::vector<std::pair<char32_t, UInt64>> keys;
        Integer expected;
    } cases[] = {
        {{{U'r', 0}}, 3},
        {{{U'l', 0}, {U'i', 100}, {U'n', 200}, {U'e', 300}, {U' ', 400}, {U'u', 500}}, 5},
        {{{U'l', 0}, {U'l', 100}}, 2},
        {{{U'l', 0}, {U'l', 100}, {U'l', 200}, {U'l', 300}}, 1},
        {{{U'l', 0}, {U'c', 2000}}, 4},
        {{{U'l', 0}, {U'\b', 100}, {U'c', 200}}, 4},
        {{{U'x', 0}}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        TItemListModel list;
        Fill(list, items);
        for (const auto& [ch, time] : c.keys) list.KeyPress(ch, time);
        EXPECT_EQ(list.ItemIndex(), c.expected);
    }
}

TEST(ItemListModel, ComboTextMatchesItemsByStyle)
{
    TItemListModel combo;
    Fill(combo, Colours);
    combo.SetText("LIME");
    EXPECT_EQ(combo.ItemIndex(), 2);
    // The match ignores case, but the text stays as it was given.
    EXPECT_EQ(combo.Text(), "LIME");
    combo.SetText("purple");
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Text(), "purple");
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.Text(), "red");
    combo.SetItemIndex(-1);
    EXPECT_EQ(combo.Text(), "");

    combo.SetStyle(csDropDownList);
    combo.SetText("aqua");
    EXPECT_EQ(combo.Text(), "aqua");
    // In this style text that matches no item is ignored, so index 3 survives.
    combo.SetText("purple");
    EXPECT_EQ(combo.ItemIndex(), 3);
    EXPECT_EQ(combo.IndexOfPrefix("F"), 4);
    EXPECT_EQ(combo.IndexOfPrefix("b", 0), 0);
}

TEST(ItemListModel, OnSelectFiresForTheUserOnly)
{
    TItemListModel list;
    Fill(list, Colours);
    int selects = 0;
    list.OnSelect = TNotifyEvent::Bind([&](TObject*) { ++selects; });
    list.SetItemIndex(1);
    // Item 1 is already current, so this click changes nothing and stays silent.
    list.Click(1, false, false);
    EXPECT_EQ(selects, 0);
    list.KeyDown(VK_DOWN, false, false);
    // Jumps from "lime" to "white", the second user change after the down key.
    list.KeyPress(U'w', 0);
    EXPECT_EQ(selects, 2);
}
