/*
 * Drives the pointer list and the owning object list through their public calls and checks
 * contents, return values, notifications and error texts. The plain list tests store addresses
 * from one shared array, so an item is known by its place there. A recording subclass turns each
 * notification into two characters, which makes the order of events one comparable string. For the
 * owning list, a counter of live objects shows when something was freed.
 */
#include "platform/rtl/Lists.h"

#include "platform/rtl/Exceptions.h"

#include "tests/support/ExpectRaises.h"

#include <memory>
#include <string>

namespace {

// Only the addresses count; the values are never read.
int items[6];

std::vector<void*> ItemsOf(const TList& list)
{
    std::vector<void*> result;
    for (Integer i = 0; i < list.Count(); ++i) result.push_back(list[i]);
    return result;
}

// Records the notifications a list sends.
class TRecordingList : public TList {
public:
    std::string log;

protected:
    // Ptr must point into items, since the digit logged is its distance from the start of the
    // array. Null would break that subtraction, so the test relies on the list sending nothing for
    // null items.
    void Notify(void* Ptr, TListNotification Action) override
    {
        // The enum value picks the letter: 0 for added, 1 for extracted, 2 for deleted.
        log += "+XD"[Action];
        log += static_cast<char>('0' + (static_cast<int*>(Ptr) - items));
    }
};

// Counts the live instances, so tests can see which objects a list freed.
struct TTracked : TObject {
    // The counter is held by reference and must outlive the object, which still decrements it on
    // destruction.
    explicit TTracked(int& alive) : alive_(alive) { ++alive_; }
    ~TTracked() override { --alive_; }
    int& alive_;
};

}  // namespace

TEST(List, AddInsertDeleteAndSearch)
{
    TRecordingList list;
    EXPECT_EQ(list.Add(&items[0]), 0);
    EXPECT_EQ(list.Add(&items[1]), 1);
    list.Insert(0, &items[2]);
    list.Insert(3, nullptr);
    list.Add(&items[1]);
    EXPECT_EQ(ItemsOf(list), (std::vector<void*>{&items[2], &items[0], &items[1], nullptr, &items[1]}));
    EXPECT_EQ(list.IndexOf(&items[1]), 2);
    EXPECT_EQ(list.IndexOf(&items[5]), -1);
    EXPECT_EQ(list.First(), &items[2]);
    EXPECT_EQ(list.Last(), &items[1]);

    // With a duplicate in the list, Remove takes the first match and returns the index it had,
    // here 2; the copy at the end stays.
    EXPECT_EQ(list.Remove(&items[1]), 2);
    EXPECT_EQ(list.Remove(&items[5]), -1);
    EXPECT_EQ(list.Extract(&items[2]), &items[2]);
    EXPECT_EQ(list.Extract(&items[5]), nullptr);
    list.Delete(0);
    // The slot holds null by now, so only "+3" is logged. Storing the same pointer a second time
    // logs nothing.
    list.SetItems(0, &items[3]);
    list.SetItems(0, &items[3]);
    EXPECT_EQ(ItemsOf(list), (std::vector<void*>{&items[3], &items[1]}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Null items are never notified; Clear deletes the last item first.
    EXPECT_EQ(list.log, "+0+1+2+1D1X2D0+3D1D3");
}

TEST(List, ExchangeMovePackAndSort)
{
    TList list;
    for (int i : {3, 0, 4, 1}) list.Add(&items[i]);
    list.Exchange(0, 3);
    // Move takes the item out and puts it back at the target index: 1,0,4,3 becomes 3,1,0,4, the
    // others keeping their order.
    list.Move(3, 0);
    EXPECT_EQ(ItemsOf(list), (std::vector<void*>{&items[3], &items[1], &items[0], &items[4]}));
    list.Move(0, 3);
    EXPECT_EQ(ItemsOf(list), (std::vector<void*>{&items[1], &items[0], &items[4], &items[3]}));

    list.Insert(1, nullptr);
    list.Add(nullptr);
    list.Pack();
    EXPECT_EQ(list.Count(), 4);

    list.Sort([](void* a, void* b) { return static_cast<Integer>(static_cast<int*>(a) - static_cast<int*>(b)); });
    EXPECT_EQ(ItemsOf(list), (std::vector<void*>{&items[0], &items[1], &items[3], &items[4]}));
    // This comparison contradicts itself, yet the sort must still end and keep all four items.
    list.Sort([](void*, void*) { return -1; });
    EXPECT_EQ(list.Count(), 4);
    TList().Sort([](void*, void*) { return 0; });
}

TEST(List, BadIndicesRaiseListErrors)
{
    TList list;
    list.Add(&items[0]);
    TList empty;
    // The list holds one item, so index 1 is the first bad one, except for Insert, which accepts
    // the count itself and fails from 2. Last on an empty list reports -1, its count less one.
    const struct {
        std::function<void()> action;
        const char* message;
    } cases[] = {
        {[&] { list.Items(1); }, "List index out of bounds (1)"},
        {[&] { list.Items(-1); }, "List index out of bounds (-1)"},
        {[&] { list.SetItems(1, nullptr); }, "List index out of bounds (1)"},
        {[&] { list.Insert(2, nullptr); }, "List index out of bounds (2)"},
        {[&] { list.Delete(1); }, "List index out of bounds (1)"},
        {[&] { list.Exchange(0, 1); }, "List index out of bounds (1)"},
        {[&] { list.Move(0, 1); }, "List index out of bounds (1)"},
        {[&] { empty.First(); }, "List index out of bounds (0)"},
        {[&] { empty.Last(); }, "List index out of bounds (-1)"},
        {[&] { list.SetCapacity(0); }, "List capacity out of bounds (0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ExpectRaises<EListError>(c.action, c.message);
        // A refused call must leave the list as it was.
        EXPECT_EQ(ItemsOf(list), std::vector<void*>{&items[0]});
    }
    list.SetCapacity(100);
    EXPECT_GE(list.Capacity(), 100);
}

TEST(ObjectList, OwnsAndFreesRemovedObjectsUnlessExtracted)
{
    int alive = 0;
    std::unique_ptr<TObject> kept;
    {
        TObjectList list;
        EXPECT_TRUE(list.OwnsObjects());
        for (int i = 0; i < 5; ++i) list.Add(new TTracked(alive));
        list.Delete(0);
        EXPECT_EQ(alive, 4);
        list.Remove(list[0]);
        EXPECT_EQ(alive, 3);
        // The new object raises the count to 4 and the replaced one is freed, giving 3 again.
        list.SetItems(0, new TTracked(alive));
        EXPECT_EQ(alive, 3);
        // Extract hands ownership to the caller, so the object lives on in kept after the list is
        // gone.
        kept.reset(list.Extract(list.Last()));
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(list.Count(), 2);
        list.Add(nullptr);
    }
    EXPECT_EQ(alive, 1);  // the extracted one

    // These objects live on the stack, so a list that freed them would corrupt memory; passing
    // false turns ownership off.
    TTracked a(alive), b(alive);
    {
        TObjectList borrowed(false);
        borrowed.Add(&a);
        borrowed.Add(&b);
        borrowed.Delete(0);
        borrowed.Clear();
    }
    EXPECT_EQ(alive, 3);

    TObjectList list;
    list.Add(new TTracked(alive));
    list.Clear();
    EXPECT_EQ(alive, 3);
}
