/*
 * Checks a list with a cursor and a stack that both hold plain pointers. The pointers lead into
 * one static array whose values equal their indexes, so an order can be written as numbers.
 * Helpers fill a list, read its order and read the item under the cursor. The main concerns are
 * where the cursor ends up after each operation, how indexes count, and what a limit on entries
 * does.
 */
#include "controls/framework/ZvList.h"
#include "controls/framework/ZvStack.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An item's value is its index, so reading through a pointer tells which item it is; P takes 0 to
// 7.
Integer items[8] = {0, 1, 2, 3, 4, 5, 6, 7};
void* P(Integer I)
{
    return &items[I];
}

// Items 1..N.
void Fill(TZvList& List, Integer N)
{
    for (Integer i = 1; i <= N; ++i) List.Add(P(i));
}

std::vector<Integer> Order(TZvList& List)
{
    std::vector<Integer> order;
    // The walk uses a position of its own, not the list's cursor.
    TZvBufferPosition position = nullptr;
    for (List.First(position); !List.IsEnd(position); List.Next(position))
        order.push_back(*static_cast<Integer*>(List.GetItem(position)));
    return order;
}

Integer Current(TZvList& List)
{
    void* item = List.GetCurrentItem();
    return item ? *static_cast<Integer*>(item) : -1;
}

}  // namespace

TEST(ZvList, GetItemAndGoToOnZeroOneAndFiveItems)
{
    // GetItem counts from 1: with five items index 5 gives item 5, and 0 gives nothing. A hit
    // moves the cursor to the item, a miss leaves it where it was.
    struct Case {
        Integer Count, Index, Item, CursorAfter;  // -1: no item / no cursor
    } cases[] = {
        {0, 0, -1, -1}, {0, 1, -1, -1},                                // empty
        {1, 0, -1, 1},  {1, 1, 1, 1},   {1, 2, -1, 1},                  // the cursor stays on the root
        {5, 0, -1, 1},  {5, 1, 1, 1},   {5, 5, 5, 5},   {5, 6, -1, 5},  // GoTo(5) then GetItem(6)
        {5, 2, 2, 2},   {5, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Count << " items, index " << c.Index);
        TZvList list;
        Fill(list, c.Count);
        // With the cursor on 5 first, a miss that reset it to the front would show up as 1.
        if (c.Count == 5 && c.Index == 6) list.GoTo(5);
        void* item = list.GetItem(c.Index);
        EXPECT_EQ(item ? *static_cast<Integer*>(item) : -1, c.Item);
        EXPECT_EQ(Current(list), c.CursorAfter);
    }
}

TEST(ZvList, InsertAtZeroOneCountAndBeyond)
{
    // Index says how many items stay in front of the new one: 1 in a list of five gives 1, 7, 2
    // and so on. Anything beyond Count appends.
    struct Case {
        Integer Count, Index;
        std::vector<Integer> Order;
    } cases[] = {
        {0, 0, {7}},          {0, 1, {7}},          {1, 0, {7, 1}},       {1, 1, {1, 7}},
        {1, 2, {1, 7}},       {5, 0, {7, 1, 2, 3, 4, 5}},                 {5, 1, {1, 7, 2, 3, 4, 5}},
        {5, 5, {1, 2, 3, 4, 5, 7}},                  {5, 6, {1, 2, 3, 4, 5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Count << " items, index " << c.Index);
        TZvList list;
        Fill(list, c.Count);
        list.First();  // a cursor at the front must not decide where an index beyond Count goes
        list.Insert(P(7), c.Index);
        EXPECT_EQ(Order(list), c.Order);
        EXPECT_EQ(list.Count(), c.Count + 1);
    }
}

TEST(ZvList, IndexOf)
{
    TZvList empty;
    EXPECT_EQ(empty.IndexOf(P(1)), -1);
    TZvList one;
    Fill(one, 1);
    EXPECT_EQ(one.IndexOf(P(1)), 0);
    TZvList five;
    Fill(five, 5);
    // IndexOf counts from 0, unlike GetItem, and moves the cursor to the item it finds.
    EXPECT_EQ(five.IndexOf(P(5)), 4);
    EXPECT_EQ(Current(five), 5);
    EXPECT_EQ(five.IndexOf(P(7)), -1);
}

TEST(ZvList, CursorMovesAndExtract)
{
    TZvList list;
    list.Next();
    EXPECT_EQ(Current(list), -1);
    Fill(list, 3);
    list.Last();
    EXPECT_TRUE(list.AtLast());
    // Next on the last item stays there; it does not run off the end.
    list.Next();
    EXPECT_EQ(Current(list), 3);
    list.Prior();
    EXPECT_EQ(Current(list), 2);
    // Extract returns the current item and moves the cursor to the one after it. For the last item
    // there is none, so further down the cursor is left without an item.
    EXPECT_EQ(list.Extract(), P(2));
    EXPECT_EQ(Current(list), 3);
    EXPECT_EQ(Order(list), (std::vector<Integer>{1, 3}));
    list.InsertLast(P(4));
    list.InsertFirst(P(0));
    EXPECT_EQ(Order(list), (std::vector<Integer>{0, 1, 3, 4}));
    list.Last();
    list.Extract();
    EXPECT_EQ(list.GetCurrentItem(), nullptr);
    // Position 1 is the first item, so 0 is replaced by 6.
    list.SetItem(1, P(6));
    EXPECT_EQ(Order(list), (std::vector<Integer>{6, 1, 3}));

    std::vector<void*> released;
    // The items are array elements and not heap blocks, so the handler just notes them. GoTo(2)
    // then selects item 1, the second of 6, 1, 3.
    list.OnItemDispose = TZvBufferItemEvent::Bind([&](TObject*, void* item) { released.push_back(item); });
    list.GoTo(2);
    list.DeleteCurrent();
    EXPECT_EQ(released, std::vector<void*>{P(1)});
    list.Clear();
    EXPECT_EQ(released.size(), 1u);  // Clear leaves the items alone
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ZvList, MaxEntriesTwoIgnoresAThirdItem)
{
    // The three ways of adding are refused alike at the limit, even where the new item would go in
    // front.
    for (Integer way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        TZvList list;
        list.SetMaxEntries(2);
        Fill(list, 2);
        if (way == 0) list.Add(P(7));
        if (way == 1) list.Insert(P(7), 1);
        if (way == 2) list.InsertFirst(P(7));
        EXPECT_EQ(Order(list), (std::vector<Integer>{1, 2}));
    }
}

TEST(ZvStack, PushPopPeek)
{
    TZvStack stack;
    EXPECT_EQ(stack.Peek(), nullptr);
    EXPECT_EQ(stack.Pop(), nullptr);
    stack.OnItemDispose = TZvBufferItemEvent::Bind([](TObject*, void*) {});  // the items are not blocks
    stack.SetMaxEntries(2);
    stack.Push(P(1));
    stack.Push(P(2));
    stack.Push(P(3));  // circle mode: the bottom item goes
    EXPECT_EQ(stack.Peek(), P(3));
    EXPECT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.Pop(), P(3));
    EXPECT_EQ(stack.Pop(), P(2));
    // Item 1 was dropped by the third push, so only two pops find something.
    EXPECT_EQ(stack.Pop(), nullptr);
}
