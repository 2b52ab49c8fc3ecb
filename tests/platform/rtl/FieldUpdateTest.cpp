/*
 * Checks the two ways to set a field: AssignIfChanged returns whether the value differed and
 * notifies only then, while AssignAndNotify notifies also for an equal value.
 */
#include "platform/rtl/FieldUpdate.h"

#include "platform/rtl/Types.h"

TEST(FieldUpdate, EachPolicyNotifiesAsNamed)
{
    AnsiString field = "a";
    int notified = 0;
    const auto notify = [&] { ++notified; };

    EXPECT_FALSE(AssignIfChanged(field, AnsiString("a"), notify));
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(AssignIfChanged(field, AnsiString("b"), notify));
    EXPECT_EQ(field, "b");
    EXPECT_EQ(notified, 1);

    AssignAndNotify(field, AnsiString("b"), notify);
    EXPECT_EQ(notified, 2);
    AssignAndNotify(field, AnsiString("c"), notify);
    EXPECT_EQ(field, "c");
    EXPECT_EQ(notified, 3);

    // Without a callback the result still reports the change.
    EXPECT_FALSE(AssignIfChanged(field, AnsiString("c")));
    EXPECT_TRUE(AssignIfChanged(field, AnsiString("d")));
    EXPECT_EQ(field, "d");
}
