/*
 * Checks that delegates can be called and compared. One bound to a member equals another with the
 * same object and method, while one bound to a callable equals only its copies.
 */
#include "platform/rtl/Delegate.h"
#include "platform/rtl/TObject.h"

#include <gtest/gtest.h>

namespace {

struct Base : TObject {
    int calls = 0;
    void Click(TObject*) { ++calls; }
    void Other(TObject*) { calls += 10; }
};
struct Derived : Base {};

}  // namespace

TEST(Delegate, MemberDelegatesCompareByObjectAndMethod)
{
    Derived a, b;
    TNotifyEvent empty;
    // The method belongs to Base but the object is a Derived, so the object pointer is kept as a
    // Base pointer, which Data() hands back below.
    TNotifyEvent click(&a, &Base::Click);
    EXPECT_FALSE(empty.Assigned());
    EXPECT_TRUE(empty == nullptr);
    EXPECT_TRUE(click == TNotifyEvent(&a, &Base::Click));
    EXPECT_FALSE(click == TNotifyEvent(&b, &Base::Click));
    EXPECT_FALSE(click == TNotifyEvent(&a, &Base::Other));
    EXPECT_EQ(click.Data(), static_cast<Base*>(&a));
    click(nullptr);
    EXPECT_EQ(a.calls, 1);
    EXPECT_THROW(empty(nullptr), std::bad_function_call);
}

TEST(Delegate, BoundCallablesEqualOnlyTheirCopies)
{
    int hits = 0;
    // The lambda captures hits by reference, so a call through the copy changes it too.
    auto one = TDelegate<int(int)>::Bind([&](int x) { hits += x; return hits; });
    auto copy = one;
    auto two = TDelegate<int(int)>::Bind([&](int x) { return x; });
    EXPECT_TRUE(one == copy);
    EXPECT_FALSE(one == two);
    EXPECT_EQ(copy(5), 5);
    EXPECT_EQ(hits, 5);
}

TEST(TObject, ClassNameIsTheDeclaredName)
{
    Derived d;
    TObject& o = d;
    EXPECT_EQ(o.ClassName(), "Derived");
}
