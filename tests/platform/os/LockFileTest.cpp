/*
 * Checks how a lock name becomes a file name and how shared holders of one lock file learn of each
 * other.
 */
#include "platform/os/LockFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

TEST(LockFileNameTest, EscapesAndHashesLongNames)
{
    EXPECT_EQ(LockFileName("Mutex_a-1"), "Mutex_a-1");
    EXPECT_EQ(LockFileName("a/b\\c d.%"), "a%2Fb%5Cc%20d%2E%25");
    // Both names have 201 characters and differ only in the last, so cutting them to 120 without a
    // hash would make them equal.
    const AnsiString a = LockFileName(AnsiString(200, 'x') + "a"), b = LockFileName(AnsiString(200, 'x') + "b");
    EXPECT_EQ(a.size(), 120u);
    EXPECT_NE(a, b);
}

using LockFileTest = TempFolderTest;

TEST_F(LockFileTest, SharedHoldersSeeEachOther)
{
    TLockFile first(Path("l")), second(Path("l"));
    bool others = true;
    ASSERT_TRUE(first.JoinShared(others, [] {}));
    EXPECT_FALSE(others);
    bool ranAlone = false;
    ASSERT_TRUE(second.JoinShared(others, [&] { ranAlone = true; }));
    EXPECT_TRUE(others);
    EXPECT_FALSE(ranAlone);
    EXPECT_EQ(TLockFile(Path("l")).TryLock(true), lrHeldElsewhere);
    EXPECT_EQ(TLockFile(Path("missing/l")).TryLock(true), lrFailed);
}
