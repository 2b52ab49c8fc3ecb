/*
 * Checks named mutexes, shared memory and the reference-held critical section between threads and
 * between real processes. For a second process, TChild starts this same program again with a role
 * in its environment, and SynchChild.Run plays that role. The child reports lines through one pipe
 * and waits on another until the parent closes it, so the order of steps rests on these signals
 * and not on sleeps. SynchTest gives both processes the same private runtime folder, where the
 * locks and memory files lie.
 */
#include "storage/QuSynch.h"

#include "storage/QuMime.h"
#include "storage/QxAppIniFileStorage.h"

#include "tests/support/ExpectRaises.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include "platform/rtl/Strings.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

constexpr int ReportFd = 3;   // the child's lines to the parent
constexpr int CommandFd = 4;  // closed by the parent when the child may finish

AnsiString UniqueName(const AnsiString& what)
{
    // The process id keeps runs side by side apart, and the counter keeps names within one run
    // apart. The spaces and the slash mean that these tests also cover names that cannot serve as
    // file names unchanged.
    static int counter = 0;
    return "zv test " + what + " " + std::to_string(getpid()) + "/" + std::to_string(++counter);
}

// This test program started again, running only SynchChild.Run in the given role.
class TChild {
public:
    TChild(const AnsiString& Role, const AnsiString& Name)
    {
        int report[2], command[2];
        // Close-on-exec keeps the parent's ends out of the child. If the child inherited the write
        // end of the command pipe, closing it in the parent would not end the child's wait.
        if (pipe2(report, O_CLOEXEC) != 0 || pipe2(command, O_CLOEXEC) != 0) std::abort();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // dup2 clears close-on-exec on the copies, so descriptors 3 and 4 survive into the new
        // program. The report end is copied first because it may itself have number 4, which the
        // next copy overwrites.
        posix_spawn_file_actions_adddup2(&actions, report[1], ReportFd);
        posix_spawn_file_actions_adddup2(&actions, command[0], CommandFd);
        // Hides the child's own test output; what matters comes through the report pipe.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back("ZV_SYNCH_CHILD=" + Role + "|" + Name);
        std::vector<char*> envp;
        // The pointers lead into the strings of env, so env must be complete before they are
        // taken: a later push_back could move the strings.
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe", filter = "--gtest_filter=SynchChild.Run";
        char* argv[] = {program.data(), filter.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) std::abort();
        posix_spawn_file_actions_destroy(&actions);
        // Without closing the parent's copy of the write end, ReadLine would not see the end of
        // the pipe when the child exits.
        close(report[1]);
        close(command[0]);
        report_ = report[0];
        command_ = command[1];
    }
    ~TChild()
    {
        // Finish comes first, so the child can still write its reports while it ends.
        Finish();
        close(report_);
    }
    // The next line the child reports; empty when it ends or is silent for 20 s.
    AnsiString ReadLine()
    {
        // One byte is read at a time, so a second line stays in the pipe for the next call. The 20
        // s start anew with each byte, and text without a line end is returned as far as it came.
        AnsiString line;
        char c;
        pollfd p{report_, POLLIN, 0};
        while (poll(&p, 1, 20000) == 1 && read(report_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    // The child gets no chance to release or close anything, which is what the tests of dead
    // holders need. Call it only while the child is running: after Finish pid_ is 0, which kill
    // takes to mean the caller's whole process group.
    void Kill() { kill(pid_, SIGKILL); Finish(); }
    void Finish()
    {
        // Closing must come before waitpid, since the child waits for this very close. Resetting
        // both fields makes a second call, such as the one from the destructor, do nothing.
        if (command_ >= 0) close(command_);
        command_ = -1;
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    int report_ = -1, command_ = -1;
};

void Report(const AnsiString& line)
{
    const AnsiString text = line + "\n";
    (void)!write(ReportFd, text.data(), text.size());
}

void WaitForParent()
{
    // The parent sends no bytes, so read blocks until the parent's end is closed, by Finish or by
    // the parent's death, and then returns 0.
    char c;
    while (read(CommandFd, &c, 1) > 0) {
    }
}

// Lock and memory files in a private folder of the test; the children inherit it.
class SynchTest : public TempFolderTest {
protected:
    SynchTest() { setenv("XDG_RUNTIME_DIR", folder.c_str(), 1); }
    // Member initialisers run before the constructor's body, so this object is made while the
    // variable still has its earlier value.
    TScopedEnvironment environment{"XDG_RUNTIME_DIR"};
};

}  // namespace

TEST(SynchChild, Run)
{
    const char* task = getenv("ZV_SYNCH_CHILD");
    // In an ordinary run the variable is not set and the test is skipped; TChild sets it and
    // selects this test by its filter.
    if (!task) GTEST_SKIP() << "runs only as the child of the two-process tests";
    const AnsiString role = AnsiString(task).substr(0, AnsiString(task).find('|'));
    // Splits at the first bar, so the role must not contain one but the name may.
    const AnsiString name = AnsiString(task).substr(role.size() + 1);
    if (role == "mutex") {
        TQuMutex mutex(false, name);
        mutex.WaitWithoutTimeout();
        Report("held");
        WaitForParent();
        mutex.ReleaseMutexObject();
    } else if (role == "storage") {
        TQxAppIniFileStorage storage(nullptr);
        storage.Synchronize(name, [] {
            Report("held");
            WaitForParent();
        });
    } else if (role == "shared") {
        void* view = nullptr;
        const Cardinal result = SharedOpenOrCreate(name, 64, FILE_MAP_ALL_ACCESS, view);
        // Reports the result and the text found on opening before overwriting it, such as "183
        // from the parent", or "0 " when the child made the memory itself.
        Report(std::to_string(result) + " " + static_cast<const char*>(view));
        std::strcpy(static_cast<char*>(view), "from the child");
        Report("written");
        WaitForParent();
        SharedClose(view);
    }
}

TEST_F(SynchTest, MutexAHolderInAnotherProcessMakesWaitsTimeOutUntilItIsKilled)
{
    const AnsiString name = UniqueName("mutex");
    TChild child("mutex", name);
    ASSERT_EQ(child.ReadLine(), "held");
    TQuMutex mutex(false, name);
    EXPECT_TRUE(mutex.Existed());
    EXPECT_EQ(mutex.Name(), name);
    EXPECT_EQ(mutex.WaitForSignal(20), WaitTimeout);
    // A thread that does not own the mutex cannot release it.
    EXPECT_FALSE(mutex.ReleaseMutexObject());
    child.Kill();
    // The holder's death frees the mutex, and the waiter gets the ordinary signaled result rather
    // than a special one.
    EXPECT_EQ(mutex.WaitForSignal(10000), WaitSignaled);
    EXPECT_TRUE(mutex.ReleaseMutexObject());
}

TEST_F(SynchTest, MutexAHolderThatReleasesLetsTheWaiterIn)
{
    const AnsiString name = UniqueName("mutex");
    TChild child("mutex", name);
    ASSERT_EQ(child.ReadLine(), "held");
    TQuMutex mutex(false, name);
    // Finish runs in another thread because the wait below blocks this one with no time limit. The
    // test holds whichever of the two gets there first.
    std::thread release([&] { child.Finish(); });
    EXPECT_EQ(mutex.WaitWithoutTimeout(), WaitSignaled);
    release.join();
    EXPECT_TRUE(mutex.ReleaseMutexObject());
}

TEST_F(SynchTest, MutexTheOwningThreadTakesItAgainAndOthersWait)
{
    const AnsiString name = UniqueName("mutex");
    // The count of holds belongs to the mutex and the thread, not to the object: 1 here, 2 after
    // the wait through second, 1 after first releases and 0 after second does. Only at 0 can
    // another thread take it.
    TQuMutex first(true, name);
    EXPECT_FALSE(first.Existed());
    TQuMutex second(false, name);  // the same mutex
    EXPECT_TRUE(second.Existed());
    EXPECT_EQ(second.WaitForSignal(0), WaitSignaled);  // recursion, across both objects

    TWaitResult other = WaitError;
    std::thread([&] { other = second.WaitForSignal(0); }).join();
    EXPECT_EQ(other, WaitTimeout);

    EXPECT_TRUE(first.ReleaseMutexObject());
    std::thread([&] { other = second.WaitForSignal(0); }).join();
    EXPECT_EQ(other, WaitTimeout);  // still held once
    EXPECT_TRUE(second.ReleaseMutexObject());
    EXPECT_FALSE(second.ReleaseMutexObject());

    // The mutex belongs to the thread that took it, so the release has to happen in that same
    // thread.
    std::thread([&] {
        other = second.WaitForSignal(0);
        second.ReleaseMutexObject();
    }).join();
    EXPECT_EQ(other, WaitSignaled);
}

TEST_F(SynchTest, MutexUnnamedMutexesAreSeparateAndLongNamesWork)
{
    TQuMutex a(true, ""), b(false, "");
    EXPECT_FALSE(b.Existed());
    TWaitResult other = WaitError;
    // Tried from another thread, because this one owns a and would be let in again even if both
    // were one mutex.
    std::thread([&] { other = b.WaitForSignal(0); }).join();
    EXPECT_EQ(other, WaitSignaled);  // b is free although a is owned

    // Longer than the 255 bytes that common Linux file systems allow for a file name, and with
    // characters special in paths. The second object must still arrive at the same mutex.
    const AnsiString longName = UniqueName(AnsiString(300, 'x') + "\\/:*");
    TQuMutex c(false, longName), d(false, longName);
    EXPECT_FALSE(c.Existed());
    EXPECT_TRUE(d.Existed());
}

// The mutex a storage synchronises its file through.
AnsiString StorageMutexName(const AnsiString& FileName)
{
    // Must match the name the storage builds itself. With any other name the tests would look at a
    // different, free mutex, and the waits expected to time out would succeed.
    return Base64Text("TQxCustomAppStorage.Synchronize:" + FileName);
}

TEST_F(SynchTest, AStorageSynchronizingAFileExcludesAnotherProcessUntilItsActionEnds)
{
    const AnsiString file = Path("shared.ini");
    TChild child("storage", file);
    ASSERT_EQ(child.ReadLine(), "held");
    TQuMutex mutex(false, StorageMutexName(file));
    EXPECT_EQ(mutex.WaitForSignal(0), WaitTimeout);
    child.Finish();
    // Finish has waited for the child's exit, so the mutex is free by now and needs no waiting
    // time.
    EXPECT_EQ(mutex.WaitForSignal(0), WaitSignaled);
    EXPECT_TRUE(mutex.ReleaseMutexObject());
}

// Records whether another thread could take the file's mutex while the document was written or read.
class TSynchronizedStorage : public TQxAppIniFileStorage {
public:
    using TQxAppIniFileStorage::TQxAppIniFileStorage;
    std::vector<TWaitResult> OthersGot;

protected:
    void WriteDocumentFile(const AnsiString& FullFileName) override
    {
        Probe(FullFileName);
        TQxAppIniFileStorage::WriteDocumentFile(FullFileName);
    }
    AnsiString ReadDocumentFile(const AnsiString& FullFileName) override
    {
        Probe(FullFileName);
        return TQxAppIniFileStorage::ReadDocumentFile(FullFileName);
    }

private:
    void Probe(const AnsiString& FullFileName)
    {
        // A separate thread is needed because the owning thread would be let in again. Joining it
        // at once keeps OthersGot in use by one thread at a time and ends the probe before the
        // file is touched.
        std::thread([&] {
            TQuMutex mutex(false, StorageMutexName(FullFileName));
            const TWaitResult result = mutex.WaitForSignal(0);
            // A mutex that was taken has to be given back here, before its thread ends.
            if (result == WaitSignaled) mutex.ReleaseMutexObject();
            OthersGot.push_back(result);
        }).join();
    }
};

TEST_F(SynchTest, FlushAndReloadHoldTheFilesMutexOnlyWhenAsked)
{
    for (const bool synchronize : {false, true}) {
        TSynchronizedStorage storage(nullptr);
        storage.SynchronizeFlushReload = synchronize;
        storage.SetFlushOnDestroy(false);
        storage.SetLocation(flCustom);
        storage.SetFileName(Path(synchronize ? "synchronized.ini" : "plain.ini"));
        storage.WriteInteger("\\a\\b", 7);
        storage.Flush();
        storage.Reload();
        EXPECT_EQ(storage.ReadInteger("\\a\\b"), 7);
        // A timeout means that the storage held the mutex during the access. Two results are
        // expected, one from the write in Flush and one from the read in Reload.
        const TWaitResult expected = synchronize ? WaitTimeout : WaitSignaled;
        EXPECT_EQ(storage.OthersGot, (std::vector<TWaitResult>{expected, expected})) << synchronize;
    }
}

TEST_F(SynchTest, SharedMemoryWritesAreSeenByAnotherProcess)
{
    const AnsiString name = UniqueName("shared");
    void* view = nullptr;
    // The result is 0 when the memory was made by this call and 183 when it already had a holder.
    ASSERT_EQ(SharedOpenOrCreate(name, 64, FILE_MAP_ALL_ACCESS, view), 0u);
    std::strcpy(static_cast<char*>(view), "from the parent");
    {
        // The inner block ends the child before the parent closes its view, which makes the parent
        // the last holder.
        TChild child("shared", name);
        EXPECT_EQ(child.ReadLine(), "183 from the parent");
        ASSERT_EQ(child.ReadLine(), "written");
        EXPECT_STREQ(static_cast<const char*>(view), "from the child");
    }
    EXPECT_TRUE(SharedClose(view));
    EXPECT_EQ(view, nullptr);

    ASSERT_EQ(SharedOpenOrCreate(name, 64, FILE_MAP_ALL_ACCESS, view), 0u);  // nobody held it: made again, cleared
    EXPECT_STREQ(static_cast<const char*>(view), "");
    SharedClose(view);
}

TEST_F(SynchTest, SharedMemoryAKilledHolderLeavesNoLiveHolder)
{
    const AnsiString name = UniqueName("shared");
    TChild child("shared", name);
    EXPECT_EQ(child.ReadLine(), "0 ");
    ASSERT_EQ(child.ReadLine(), "written");
    void* view = nullptr;
    // A size of 0 opens existing memory at whatever size it has.
    EXPECT_EQ(SharedOpenOrCreate(name, 0, FILE_MAP_ALL_ACCESS, view), 183u);  // opens what the child made
    EXPECT_STREQ(static_cast<const char*>(view), "from the child");
    // The child dies without SharedClose. Once the parent has closed too, the next open gives 0,
    // so a dead process does not count as a holder.
    child.Kill();
    SharedClose(view);
    EXPECT_EQ(SharedOpenOrCreate(name, 64, FILE_MAP_ALL_ACCESS, view), 0u);
    SharedClose(view);
}

TEST_F(SynchTest, SharedMemoryTwoOpensInOneProcessShareOneView)
{
    const AnsiString name = UniqueName("shared");
    void *first = nullptr, *second = nullptr, *third = nullptr;
    ASSERT_EQ(SharedOpenOrCreate(name, 16, FILE_MAP_ALL_ACCESS, first), 0u);
    // Names are compared without regard to case, and a smaller size than the existing 16 is
    // accepted. The 32 asked for next is more than 16 and raises.
    EXPECT_EQ(SharedOpenOrCreate(UpperCase(name), 8, FILE_MAP_ALL_ACCESS, second), 183u);
    EXPECT_EQ(second, first);
    ExpectRaises<ESharedMemError>([&] { SharedOpenOrCreate(name, 32, FILE_MAP_ALL_ACCESS, third); },
                                  "The MMF named \"" + name + "\" is smaller than 32 bytes");
    // SharedClose sets its argument to null, so the address is kept to check the mapping
    // afterwards.
    void* kept = first;
    EXPECT_TRUE(SharedClose(first));
    static_cast<char*>(kept)[0] = 'x';  // still mapped for the second open
    EXPECT_TRUE(SharedClose(second));
    EXPECT_TRUE(SharedClose(second));  // null
    // The last open is closed, so this address no longer belongs to a view and is refused.
    EXPECT_FALSE(SharedClose(kept));
    ExpectRaises<ESharedMemError>([&] { SharedOpenOrCreate(name, 0, FILE_MAP_ALL_ACCESS, third); },
                                  "The MMF named \"" + name + "\" cannot be created empty");
}

// The access decides what this process's view does: write access shares what either process writes; a
// copy-on-write view keeps its own writes to itself; a read-only view sees the other's writes and cannot be
// written.
TEST_F(SynchTest, SharedMemoryAccessOfTheView)
{
    const struct {
        Cardinal Access;
        bool Writes;               // the parent writes into its view first
        const char* ChildSees;     // what the child finds on opening
        // With FILE_MAP_COPY the parent's write gives it its own copy of the page: the child finds
        // empty text, and the child's later write does not reach the parent's view.
        const char* ParentSees;    // in the parent's view once the child has written
    } cases[] = {{FILE_MAP_ALL_ACCESS, true, "183 from the parent", "from the child"},
                 {FILE_MAP_WRITE, true, "183 from the parent", "from the child"},
                 {FILE_MAP_COPY, true, "183 ", "from the parent"},
                 {FILE_MAP_READ, false, "183 ", "from the child"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Access);
        const AnsiString name = UniqueName("shared");
        void* view = nullptr;
        ASSERT_EQ(SharedOpenOrCreate(name, 64, c.Access, view), 0u);
        if (c.Writes) std::strcpy(static_cast<char*>(view), "from the parent");
        {
            TChild child("shared", name);
            EXPECT_EQ(child.ReadLine(), c.ChildSees);
            ASSERT_EQ(child.ReadLine(), "written");
            EXPECT_STREQ(static_cast<const char*>(view), c.ParentSees);
        }
        // EXPECT_DEATH runs the write in a process of its own, so the fault does not end the test.
        // The volatile keeps the compiler from dropping a write whose value is not read.
        if (!c.Writes) EXPECT_DEATH(static_cast<volatile char*>(view)[0] = 'x', "");
        EXPECT_TRUE(SharedClose(view));
    }
}

TEST(QuIntfCriticalSection, AReferenceHeldIsTheLockHeld)
{
    TQuIntfCriticalSection section;
    Integer shared = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) {
                // Taking the reference enters the section and the end of each pass leaves it
                // again.
                const TInterfaceRef<IInterface> lock(&section);
                const Integer seen = shared;
                // Yielding between the read and the write invites other threads in. Without the
                // lock they would read the same value and lose increments, leaving less than 4 x
                // 1000.
                std::this_thread::yield();
                shared = seen + 1;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(shared, 4000);
    EXPECT_EQ(section._AddRef(), -1);
    EXPECT_EQ(section._AddRef(), -1);  // the same thread enters again
    // Each entry needs its own release, so two follow the two entries above.
    EXPECT_EQ(section._Release(), -1);
    EXPECT_EQ(section._Release(), -1);
    EXPECT_EQ(section.RefCount(), 0);  // never counted, never freed
}
