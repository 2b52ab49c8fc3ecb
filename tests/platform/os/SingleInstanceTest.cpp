#include "platform/os/SingleInstance.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using SingleInstanceTest = TempFolderTest;

TEST_F(SingleInstanceTest, OneHolderTakesRequests)
{
    const AnsiString folder = Path("");
    auto first = std::make_unique<TSingleInstance>(folder, "PROG");
    ASSERT_TRUE(first->Holder());
    TSingleInstance second(folder, "PROG");  // even in the same process
    EXPECT_FALSE(second.Holder());
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_FALSE(first->HeldElsewhere());
    EXPECT_EQ(second.Descriptor(), -1);

    EXPECT_TRUE(TSingleInstance::SendRequest(folder, "PROG", "activate", 0));
    EXPECT_TRUE(TSingleInstance::SendRequest(folder, "PROG", "other", 0));
    EXPECT_EQ(first->ReadRequests(), (std::vector<AnsiString>{"activate", "other"}));
    EXPECT_TRUE(first->ReadRequests().empty());

    first.reset();
    EXPECT_FALSE(TSingleInstance::SendRequest(folder, "PROG", "activate", 0));
    TSingleInstance third(folder, "PROG");  // the lock is free again, the old socket file is gone
    EXPECT_TRUE(third.Holder());
}

TEST_F(SingleInstanceTest, AKilledHolderFreesTheLock)
{
    const AnsiString folder = Path("");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TSingleInstance holder(folder, "PROG");
        const char answer = holder.Holder() ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        for (;;) pause();
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    EXPECT_FALSE(TSingleInstance(folder, "PROG").Holder());
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    TSingleInstance after(folder, "PROG");
    EXPECT_TRUE(after.Holder());  // a stale socket file is replaced
    EXPECT_TRUE(TSingleInstance::SendRequest(folder, "PROG", "activate", 0));
    EXPECT_EQ(after.ReadRequests(), std::vector<AnsiString>{"activate"});
}
