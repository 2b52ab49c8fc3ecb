// These tests run the tick thread for real; each waits for a condition with a deadline.

#include "tests/instruments/InstrumentsTest.h"
#include "tests/support/ScriptedMessageBox.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs flashes with their real threads, while the test's own thread serves the event loop that
// delivers their ticks. The counters are fields of the fixture, so a flash must be gone before the
// fixture is.
class FlashThread : public InstrumentsTest {
protected:
    // Serves the loop until the condition holds or five seconds have passed.
    static bool PumpUntil(const std::function<bool()>& Done)
    {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        // The condition is tested before the deadline, so one that came true during a long
        // ProcessMessages call still counts as success.
        while (!Done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Application->ProcessMessages();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Serves the loop for a while; for checks that nothing arrives.
    static void PumpFor(std::chrono::milliseconds Duration)
    {
        const auto end = std::chrono::steady_clock::now() + Duration;
        while (std::chrono::steady_clock::now() < end) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(1ms);
        }
    }
    // A running flash that counts its ticks and notes any that came on another thread.
    std::unique_ptr<TInsFlash> NewFlash(Integer Interval = 2)
    {
        auto flash = std::make_unique<TInsFlash>(nullptr);
        flash->SetInterval(Interval);
        // The handler captures the fixture, not the flash. It counts the tick before it calls
        // onTick, so a hook sees the new value.
        flash->SetOnTimer(TNotifyEvent::Bind([this](TObject*) {
            ++ticks;
            if (GetCurrentThreadId() != MainThreadID) ++foreignTicks;
            if (onTick) onTick();
        }));
        return flash;
    }

    int ticks = 0;
    int foreignTicks = 0;
    std::function<void()> onTick;
};

TEST_F(FlashThread, TicksArriveOnTheUserInterfaceThreadAlsoInANestedPump)
{
    auto flash = NewFlash();
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 3; }));

    bool nestedDone = false;
    // The queued function runs inside the outer PumpUntil and pumps the loop itself, so the three
    // further ticks must arrive while an outer ProcessMessages call is still active.
    EventLoop().Queue(
        [&] {
            const int before = ticks;
            nestedDone = PumpUntil([&] { return ticks >= before + 3; });
        },
        nullptr, true);
    ASSERT_TRUE(PumpUntil([&] { return nestedDone; }));
    EXPECT_EQ(foreignTicks, 0);
}

TEST_F(FlashThread, DisablingStopsTheTicksAndEnablingBringsThemBack)
{
    auto flash = NewFlash();
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; }));
    flash->SetEnabled(false);
    // Taken after the flash is disabled, so a tick already on its way and delivered by the pumping
    // below would show as a difference.
    const int stopped = ticks;
    PumpFor(30ms);
    EXPECT_EQ(ticks, stopped);
    flash->SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&] { return ticks >= stopped + 2; }));

    flash->SetOnTimer(nullptr);
    const int unbound = ticks;
    PumpFor(30ms);
    EXPECT_EQ(ticks, unbound) << "no handler closes the gate too";
}

// This process's threads and their nice values.
std::map<id_t, int> ThreadNices()
{
    std::map<id_t, int> nices;
    // Linux keeps one directory per thread here, named by the thread's ID.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const auto tid = static_cast<id_t>(std::stoul(task.path().filename().string()));
        // getpriority can return -1 as a valid nice value, so errno must be cleared first and
        // tested afterwards. A thread that ended since the listing sets errno and is left out.
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, tid);
        if (errno == 0) nices[tid] = nice;
    }
    return nices;
}

TEST_F(FlashThread, ItsThreadRunsAtTheThreadPriority)
{
    errno = 0;
    const int base = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    // Must be taken before the flash exists; otherwise its thread would count as an old one and
    // added() would miss it.
    const std::map<id_t, int> before = ThreadNices();
    auto flash = NewFlash();
    flash->SetThreadPriority(tpLower);
    // The first tick proves that the thread is running before its nice value is read.
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 1; }));
    // The nice values of the threads that came with the flash: its own alone.
    auto added = [&] {
        std::vector<int> nices;
        for (const auto& [tid, nice] : ThreadNices())
            if (!before.contains(tid)) nices.push_back(nice);
        return nices;
    };
    // Lower priority is five steps above the test's own nice value, capped at 19: a base of 0
    // gives 5, a base of 16 gives 19 and not 21.
    EXPECT_EQ(added(), std::vector<int>{std::min(base + 5, 19)});
    flash->SetThreadPriority(tpIdle);
    EXPECT_EQ(added(), std::vector<int>{19}) << "a running thread at once";
}

TEST_F(FlashThread, FreeingARunningFlashWithATickPendingReturns)
{
    auto flash = NewFlash(1);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 1; }));
    std::this_thread::sleep_for(20ms);  // the thread now waits in its hand-over
    flash.reset();
    PumpFor(10ms);
    SUCCEED();
}

TEST_F(FlashThread, AFlashFreedInsideItsOwnTickLetsItsThreadEnd)
{
    // Released from its unique_ptr because the tick handler deletes the flash; two owners would
    // free it twice.
    TInsFlash* flash = NewFlash().release();
    onTick = [&] {
        onTick = nullptr;
        delete flash;
        flash = nullptr;
    };
    ASSERT_TRUE(PumpUntil([&] { return flash == nullptr; }));
    // Leaves time for a tick that was still pending when the flash was freed; the count must stay
    // at one.
    PumpFor(20ms);
    EXPECT_EQ(ticks, 1);
}

TEST_F(FlashThread, ASecondSharedTimerComplainsAndNeverTicks)
{
    TTickProbe probe(nullptr);
    // After this registration the shared timer exists, so the next one constructed is the second.
    RegisterTick(&probe, 0);
    ASSERT_NE(FlashTimer(), nullptr);

    // Must stand before the second timer, whose constructor already shows the message.
    TScriptedMessageBox boxes;
    TInsFlashTimer second(nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, "Only one TInsFlashTimer per Application!\rRemove it...");
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Error Message");
    EXPECT_EQ(boxes.Boxes()[0].Buttons, std::vector<Integer>{IDOK});
    EXPECT_FALSE(second.OnTimer());
    // The fixture has switched to manual ticks and this test dispatches none, so real time passing
    // must leave the probe empty.
    PumpFor(20ms);
    EXPECT_TRUE(probe.Ticks.empty()) << "the shared timer stays with the test, the second one is idle";
}

}  // namespace
