/*
 * Checks an object list for its growth, its index errors and, above all, who frees the objects.
 * With AutoClearObjects set, dropped items are freed by the list unless a release handler takes
 * them over; Remove hands an object back instead. TCounted raises a counter in its destructor, so
 * the tests can tell exactly when objects die.
 */
#include "controls/framework/ZvObjectList.h"
#include "tests/support/ExpectRaises.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Counts its destructions.
class TCounted : public TObject {
public:
    explicit TCounted(Integer& Freed) : freed_(Freed) {}
    ~TCounted() override { ++freed_; }

private:
    // The counter is held by reference, so it must outlive the objects.
    Integer& freed_;
};

void FillCounted(TZvObjectList& List, Integer N, Integer& Freed)
{
    for (Integer i = 0; i < N; ++i) List.Add(new TCounted(Freed));
}

}  // namespace

TEST(ZvObjectList, CapacityGrowsAndHalves)
{
    TZvObjectList list;
    // The list does not own its items here, so one stack object can fill many slots.
    TObject dummy;
    std::vector<Integer> capacities;
    for (Integer i = 0; i < 5; ++i) {
        list.Add(&dummy);
        capacities.push_back(list.Capacity());
    }
    // A full list grows to three times its capacity plus one: 0, 1, 4, 13.
    EXPECT_EQ(capacities, (std::vector<Integer>{1, 4, 4, 4, 13}));
    list.SetCount(640);
    // Count and capacity are now equal, so the next Add has to grow the list; at this size it adds
    // 1280 and the plus one is gone.
    list.SetCapacity(640);
    list.Add(&dummy);
    EXPECT_EQ(list.Capacity(), 640 + 1280);

    TZvObjectList small;
    for (Integer i = 0; i < 13; ++i) small.Add(&dummy);
    EXPECT_EQ(small.Capacity(), 13);
    while (small.Count() >= 7) small.Delete(0);
    // Six items are left, and 13 / 2 = 6 is not yet undercut, so the capacity stays.
    EXPECT_EQ(small.Capacity(), 13);
    small.Delete(0);  // 5 left, below half of 13
    EXPECT_EQ(small.Capacity(), 6);
}

TEST(ZvObjectList, BadIndexesRaiseWithTheirNumber)
{
    TZvObjectList list;
    TObject dummy;
    list.Add(&dummy);
    list.Add(&dummy);
    ExpectRaises<EZvListError>([&] { list.Get(-1); }, "List index (-1) out of bounds ");
    ExpectRaises<EZvListError>([&] { list.Get(2); }, "List index (2) out of bounds ");
    // The range ends before it starts; the error names the end index.
    ExpectRaises<EZvListError>([&] { list.DeleteRange(1, 0); }, "List index (0) out of bounds ");
    // A capacity below the two items held is refused, not used to cut the list.
    ExpectRaises<EZvListError>([&] { list.SetCapacity(1); }, "List index (1) out of bounds ");
    ExpectRaises<EZvListError>([&] { list.SetCount(-1); }, "List index (-1) out of bounds ");
    ExpectRaises<EZvListError>([&] { list.SetCount(0x8000000); }, "List index (134217728) out of bounds ");
    EXPECT_EQ(list.Count(), 2);
}

TEST(ZvObjectList, DeleteRangeMovesTheRestDown)
{
    TZvObjectList list;
    TObject objects[10];
    for (TObject& o : objects) list.Add(&o);
    // Both ends are included: 2, 3 and 4 go, 10 - 3 = 7 remain, and object 5 moves down to index
    // 2.
    list.DeleteRange(2, 4);
    EXPECT_EQ(list.Count(), 7);
    EXPECT_EQ(list[2], &objects[5]);
    EXPECT_EQ(list.Last(), &objects[9]);
    EXPECT_EQ(list.Remove(&objects[5]), 2);
    EXPECT_EQ(list.Remove(&objects[5]), -1);
    EXPECT_EQ(list.IndexOf(&objects[6]), 2);
}

TEST(ZvObjectList, OwnershipWithAndWithoutReleaseHandler)
{
    // Every way of dropping items frees them with AutoClearObjects.
    for (Integer way = 0; way < 4; ++way) {
        SCOPED_TRACE(way);
        Integer freed = 0;
        TZvObjectList list;
        list.AutoClearObjects = true;
        FillCounted(list, 6, freed);
        if (way == 0) list.Delete(1);
        if (way == 1) list.DeleteRange(1, 1);
        if (way == 2) list.SetCount(5);
        if (way == 3) list.Put(1, nullptr);
        EXPECT_EQ(freed, 1);
        // Putting the same object back in its place must not free it.
        list.Put(0, list[0]);
        EXPECT_EQ(freed, 1);
        list.Clear();
        // Each way has freed one object by now and Clear frees the other five; the null left by
        // Put adds nothing.
        EXPECT_EQ(freed, 6);
        EXPECT_EQ(list.Capacity(), 0);
    }

    // A handler that takes the objects over: the list frees nothing, whatever way they go.
    Integer freed = 0;
    std::vector<std::unique_ptr<TObject>> taken;
    TZvObjectList list;
    list.AutoClearObjects = true;
    // The object comes by reference, and setting it to null tells the list that nothing is left to
    // free.
    list.OnItemRelease = TZvItemReleaseEvent::Bind([&](TObject*, TObject*& obj) {
        taken.emplace_back(obj);
        obj = nullptr;
    });
    FillCounted(list, 6, freed);
    list.Delete(0);
    list.DeleteRange(0, 1);
    list.SetCount(2);
    list.Clear();
    EXPECT_EQ(freed, 0);
    // The four calls release 1, 2, 1 and 2 objects.
    EXPECT_EQ(taken.size(), 6u);
    taken.clear();
    EXPECT_EQ(freed, 6);

    // Remove never frees; a handler that raises is swallowed and the object stays the list's.
    Integer freed2 = 0;
    TZvObjectList raising;
    raising.AutoClearObjects = true;
    FillCounted(raising, 2, freed2);
    TObject* first = raising[0];
    raising.Remove(first);
    EXPECT_EQ(freed2, 0);
    // After Remove the caller owns the object and has to delete it.
    delete first;
    raising.OnItemRelease = TZvItemReleaseEvent::Bind([](TObject*, TObject*&) { throw Exception("no"); });
    raising.Delete(0);
    EXPECT_EQ(freed2, 2);
}

TEST(ZvObjectList, AssignSharesTheItems)
{
    TObject a, b;
    TZvObjectList source, copy;
    source.Add(&a);
    source.Add(&b);
    copy.Assign(&source);
    EXPECT_EQ(copy.Count(), 2);
    // Two adds bring the source to a capacity of 4, and the copy takes that over, not just room
    // for its two items.
    EXPECT_EQ(copy.Capacity(), source.Capacity());
    EXPECT_EQ(copy[1], &b);
}
