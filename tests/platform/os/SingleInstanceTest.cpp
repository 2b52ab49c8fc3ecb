#include "platform/os/SingleInstance.h"

#include "tests/platform/os/ChildWithin.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <vector>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using SingleInstanceTest = TempFolderTest;

// The socket of the holder of "PROG" in the folder.
static sockaddr_un HolderAddress(const AnsiString& Folder)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const AnsiString path = Folder + "/PROG.sock";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// Sends Request to the holder of "PROG" from another thread while this one serves Holder, as the holder's
// loop does; whether the request was answered. What the holder read goes to Read.
static bool SendServed(TSingleInstance& Holder, const AnsiString& Folder, const AnsiString& Request,
                       std::vector<AnsiString>& Read)
{
    auto answered =
        std::async(std::launch::async, [&] { return TSingleInstance::SendRequest(Folder, "PROG", Request, 5000); });
    while (answered.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        for (AnsiString& request : Holder.ReadRequests()) Read.push_back(std::move(request));
    }
    return answered.get();
}

TEST_F(SingleInstanceTest, OneHolderTakesRequests)
{
    const AnsiString folder = Path("");
    auto first = std::make_unique<TSingleInstance>(folder, "PROG");
    ASSERT_TRUE(first->Holder());
    TSingleInstance second(folder, "PROG");  // even in the same process
    EXPECT_FALSE(second.Holder());
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_FALSE(first->HeldElsewhere());
    EXPECT_TRUE(second.Descriptors().empty());

    std::vector<AnsiString> read;
    EXPECT_TRUE(SendServed(*first, folder, "activate", read));
    EXPECT_TRUE(SendServed(*first, folder, "other", read));
    EXPECT_EQ(read, (std::vector<AnsiString>{"activate", "other"}));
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
    std::vector<AnsiString> read;
    EXPECT_TRUE(SendServed(after, folder, "activate", read));
    EXPECT_EQ(read, std::vector<AnsiString>{"activate"});
}

// The socket takes connections while its holder is stopped: a request then counts as delivered only when the
// holder answers it. Another process holds the lock and serves its socket; stopped, it leaves the request
// unanswered, and once it goes on it reads it.
TEST_F(SingleInstanceTest, AStoppedHolderLeavesTheRequestUnanswered)
{
    const AnsiString folder = Path("");
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TSingleInstance holder(folder, "PROG");
        (void)!write(pipes[1], holder.Holder() ? "y" : "n", 1);
        for (;;) {
            // The listening socket and every connection still being read, as the program's loop watches them.
            std::vector<pollfd> wait;
            for (const int descriptor : holder.Descriptors()) wait.push_back({descriptor, POLLIN, 0});
            poll(wait.data(), wait.size(), -1);
            for (const AnsiString& request : holder.ReadRequests()) (void)!write(pipes[1], request.data(), request.size());
        }
    }
    char taken = 0;
    ASSERT_EQ(read(pipes[0], &taken, 1), 1);
    EXPECT_EQ(taken, 'y');
    EXPECT_TRUE(TSingleInstance::SendRequest(folder, "PROG", "one", 5000));
    kill(child, SIGSTOP);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);  // stopped for sure
    EXPECT_TRUE(WIFSTOPPED(status));
    EXPECT_FALSE(TSingleInstance::SendRequest(folder, "PROG", "two", 300));
    kill(child, SIGCONT);
    AnsiString requests;
    for (char c = 0; requests.size() < 6 && read(pipes[0], &c, 1) == 1;) requests += c;
    EXPECT_EQ(requests, "onetwo");
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipes[0]);
    close(pipes[1]);
}

// Reading never waits: idle connections, a request sent in parts and one that never ends are served as they
// come; the sockets to watch follow the open connections; more than 16 idle ones drop the oldest.
TEST_F(SingleInstanceTest, RequestsAreReadWithoutWaiting)
{
    const AnsiString folder = Path("");
    TSingleInstance holder(folder, "PROG");
    ASSERT_TRUE(holder.Holder());
    const sockaddr_un address = HolderAddress(folder);
    const auto connect = [&] {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        return fd;
    };
    std::vector<int> idle;
    for (int round = 0; round < 4; ++round) {  // the listening queue holds 8
        for (int i = 0; i < 5; ++i) idle.push_back(connect());
        EXPECT_TRUE(holder.ReadRequests().empty());
    }
    EXPECT_EQ(holder.Descriptors().size(), 1u + 16u);

    const int parts = connect();
    ASSERT_EQ(send(parts, "acti", 4, MSG_NOSIGNAL), 4);
    EXPECT_TRUE(holder.ReadRequests().empty());
    ASSERT_EQ(send(parts, "vate", 4, MSG_NOSIGNAL), 4);
    EXPECT_TRUE(holder.ReadRequests().empty());
    close(parts);
    EXPECT_EQ(holder.ReadRequests(), std::vector<AnsiString>{"activate"});
    EXPECT_EQ(holder.Descriptors().size(), 1u + 15u);

    const int endless = connect();
    const AnsiString big(1000, 'x');
    ASSERT_EQ(send(endless, big.data(), big.size(), MSG_NOSIGNAL), 1000);
    EXPECT_EQ(holder.ReadRequests(), std::vector<AnsiString>{AnsiString(256, 'x')});
    close(endless);
    for (const int fd : idle) close(fd);
    EXPECT_EQ(holder.ReadRequests(), std::vector<AnsiString>(15, ""));
    EXPECT_EQ(holder.Descriptors().size(), 1u);
}

// A holder that takes no connections (stopped, say) fills its queue: a request then ends after its time-out,
// never blocking in connect. It runs in a child that must end in time.
TEST_F(SingleInstanceTest, ARequestToAHolderThatTakesNoneEndsAfterItsTimeOut)
{
    const AnsiString folder = Path("");
    TSingleInstance holder(folder, "PROG");
    ASSERT_TRUE(holder.Holder());
    const sockaddr_un address = HolderAddress(folder);
    std::vector<int> waiting;
    for (int i = 0; i < 32; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        waiting.push_back(fd);
    }
    const int code =
        ExitCodeWithin(5000, [&] { return TSingleInstance::SendRequest(folder, "PROG", "activate", 200) ? 1 : 0; });
    EXPECT_EQ(code, 0) << (code < 0 ? "the request blocked" : "the request went through");
    for (const int fd : waiting) close(fd);
}
