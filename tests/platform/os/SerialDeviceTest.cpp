/*
 * Drives a serial device over the slave side of a pseudo-terminal while the test plays the other
 * end on the master. The fixture configures and opens the device, so its tests start with a
 * working line at 115200 baud. Bytes cross both ways, settings are read back from the driver, and
 * most waits are bounded by a timer whose expiry counts as a stop. Failures are compared by the
 * system error code in the exception. Tests without the fixture cover failed opening, closed
 * devices and the comparison of line error counts.
 */
#include "platform/os/SerialDevice.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/LineReader.h"
#include "tools/simulated-controller/PseudoTerminal.h"

#include <asm/termbits.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <functional>
#include <limits>
#include <thread>

namespace {

// Used where a wait must end by a stop or a failure: with all these flags asked for, an unexpected
// event would show as Events.
constexpr Cardinal kEveryEvent = commevent::RxChar | commevent::RxFlag | commevent::TxEmpty | commevent::CTS |
                                 commevent::DSR | commevent::RLSD | commevent::Break | commevent::Error |
                                 commevent::Ring | commevent::Rx80Full;

// Gives 0 when nothing is raised, which no system error code uses. Exceptions other than EOSError
// pass through and fail the test.
int ErrorCodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EOSError& e) {
        return e.ErrorCode;
    }
    return 0;
}

// Each byte stands at the index of its own value, so NUL comes first and substr(1) removes just
// that one. The counter is an int because a char cannot reach 256.
AnsiString EveryByteValue()
{
    AnsiString bytes;
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    return bytes;
}

// All but the rate keeps its default, which the tests below expect to be eight data bits, no
// parity and one stop bit.
TSerialSettings At115200()
{
    TSerialSettings settings;
    settings.BaudRate = 115200;
    return settings;
}

// The timer's descriptor is passed as the stop, so a wait in which nothing happens ends as Stopped
// after timeoutMs instead of hanging.
TWaitOutcome WaitFor(TSerialDevice& device, Cardinal mask, int timeoutMs)
{
    const TTimerFd timer(timeoutMs);
    return device.WaitForEvents(mask, timer.Handle()).Outcome;
}

class SerialDeviceTest : public ::testing::Test {
protected:
    // Configure comes before Open, so it has to accept settings while no device is open.
    void SetUp() override
    {
        device.Configure(At115200());
        device.Open(pty.SlavePath());
    }

    // Terminal settings asked through the master apply to the slave.
    termios2 DriverSettings() const
    {
        // termios2 holds the rate as a plain number, so rates without a constant of their own,
        // such as 14400, can be compared directly.
        termios2 settings{};
        ioctl(pty.Master(), TCGETS2, &settings);
        return settings;
    }

    // A wait for every event on another thread, and what it gave after interrupt ran on this one.
    TWaitResult InterruptedWait(int stopFd, const std::function<void()>& interrupt)
    {
        TWaitResult result;
        std::thread waiter([&] { result = device.WaitForEvents(kEveryEvent, stopFd); });
        // Gives the other thread time to get into the wait before interrupt runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        interrupt();
        // Joining before result is read makes the other thread's write visible here without a
        // lock.
        waiter.join();
        return result;
    }

    // Each direction reads exactly the four bytes sent, so nothing is left over for the next case
    // of a loop.
    void ExpectTransfersWork()
    {
        device.Write("ping");
        EXPECT_EQ(pty.Read(4, 2000), "ping");
        pty.Write("pong");
        EXPECT_EQ(reader.Bytes(4), "pong");
    }

    // The order matters: reader is built from device and so follows it, and destruction runs
    // backwards, taking the device down before its terminal.
    TPseudoTerminal pty;
    TSerialDevice device;
    TLineReader reader{device};
};

TEST_F(SerialDeviceTest, EveryByteValuePassesUnchangedBothWays)
{
    const AnsiString all = EveryByteValue();
    struct {
        bool discardNull;
        AnsiString received;
    } cases[] = {{false, all}, {true, all.substr(1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.discardNull ? "discarding NUL" : "raw");
        TSerialSettings settings = At115200();
        settings.DiscardNull = c.discardNull;
        device.Configure(settings);
        device.Write(all);
        // Discarding NUL concerns input only: all 256 bytes go out in both cases, while 255 come
        // in when it is on.
        EXPECT_EQ(pty.Read(all.size(), 2000), all);
        pty.Write(all);
        EXPECT_EQ(reader.Bytes(c.received.size()), c.received);
        // Reading just the expected number of bytes would not notice an extra one, so the queue
        // must be empty afterwards.
        EXPECT_EQ(device.PendingInput(), 0u);
    }
}

TEST_F(SerialDeviceTest, WriteThatCannotFinishInTimeRaisesWithTheBytesThatWentOut)
{
    TSerialSettings settings = At115200();
    // Nothing for each byte plus a constant of 100 gives a limit that does not grow with the
    // 4194304 bytes written below.
    settings.WriteTotalMultiplier = 0;
    settings.WriteTotalConstant = 100;
    device.Configure(settings);
    const AnsiString tooMuch(4 << 20, 'x');  // far beyond what the queues of both ends hold
    try {
        device.Write(tooMuch);
        FAIL() << "the write completed";
    } catch (const ESerialWriteError& error) {
        EXPECT_EQ(error.ErrorCode, ETIMEDOUT);
        EXPECT_GT(error.Written, 0u);
        // The count in the exception must be exact, so a caller can tell where the output broke
        // off. The read asks for everything and ends at its time-out with what really came
        // through.
        EXPECT_EQ(pty.Read(tooMuch.size(), 200).size(), error.Written);
    }
    EXPECT_TRUE(device.IsOpen());
}

TEST_F(SerialDeviceTest, LargestWriteTimeOutsLetALongWriteFinish)
{
    // The largest multiplier times 1048576 bytes goes far beyond the range of Integer. A product
    // cut to that width could turn the longest limit into a very short one.
    const struct {
        const char* Name;
        Integer Multiplier;
        Integer Constant;
    } cases[] = {{"both all bits", -1, -1}, {"largest multiplier", std::numeric_limits<Integer>::max(), 0}};
    const AnsiString bytes(1 << 20, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSerialSettings settings = At115200();
        settings.WriteTotalMultiplier = c.Multiplier;
        settings.WriteTotalConstant = c.Constant;
        device.Configure(settings);
        AnsiString received;
        // The other end has to be emptied during the write, since a pseudo-terminal holds far less
        // than a megabyte and Write would otherwise stall on a full queue.
        std::thread reader([&] { received = pty.Read(bytes.size(), 2000); });
        EXPECT_NO_THROW(device.Write(bytes));
        reader.join();
        EXPECT_EQ(received.size(), bytes.size());
    }
}

TEST_F(SerialDeviceTest, OtherEndHangingUpGivesOneErrorAndCloseStillCompletes)
{
    // Bytes are left unread in both directions at the hang-up, and the first wait must still give
    // Failed rather than Events.
    device.Write("G1 X10\r");
    pty.Write("ok\r\n<Idle,MPos");
    pty.HangUp();

    const TTimerFd timer(2000);
    const TWaitResult result = device.WaitForEvents(kEveryEvent, timer.Handle());
    EXPECT_EQ(result.Outcome, TWaitOutcome::Failed);
    EXPECT_NE(result.ErrorCode, 0);
    // Later waits do not fail again (a reader looping on them would spin); they wait for the stop.
    EXPECT_EQ(WaitFor(device, kEveryEvent, 100), TWaitOutcome::Stopped);
    EXPECT_NE(ErrorCodeOf([&] { device.Write("?"); }), 0);

    device.Close();
    EXPECT_FALSE(device.IsOpen());
    // Closing a closed device raises nothing.
    EXPECT_EQ(ErrorCodeOf([&] { device.Close(); }), 0);
}

// Each of the driver's counts tells one error: the hardware's overrun and the input queue's overrun apart.
TEST(SerialLineCounts, EachCountThatMovedIsOneError)
{
    // The five counts differ from each other, so comparing the wrong pair would show. In {1, 2, 3,
    // 5, 5} only the fourth moved, from 4 to 5, and RxOver alone is expected.
    const TLineCounts before{1, 2, 3, 4, 5};
    const struct {
        TLineCounts Now;
        TLineErrors Expected;
    } cases[] = {
        {{1, 2, 3, 4, 5}, {}},
        {{2, 2, 3, 4, 5}, {.Frame = true}},
        {{1, 3, 3, 4, 5}, {.Parity = true}},
        {{1, 2, 4, 4, 5}, {.Overrun = true}},
        {{1, 2, 3, 5, 5}, {.RxOver = true}},
        {{1, 2, 3, 4, 6}, {.Break = true}},
        {{2, 3, 4, 5, 6}, {true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        const TLineErrors found = LineErrorsBetween(before, c.Now);
        EXPECT_EQ(found.Frame, c.Expected.Frame);
        EXPECT_EQ(found.Parity, c.Expected.Parity);
        EXPECT_EQ(found.Overrun, c.Expected.Overrun);
        EXPECT_EQ(found.RxOver, c.Expected.RxOver);
        EXPECT_EQ(found.Break, c.Expected.Break);
        EXPECT_EQ(found.Any(), c.Expected.Any());
    }
}

TEST_F(SerialDeviceTest, PseudoTerminalHasNoModemLinesAndNoErrorCounts)
{
    // No value says that there are no modem lines, which is different from lines that are all low.
    // Asking for DTR and RTS must then pass without an error.
    EXPECT_FALSE(device.ModemSignals().has_value());
    EXPECT_FALSE(device.LineErrors().Any());
    TSerialSettings settings = At115200();
    settings.DTR = settings.RTS = true;
    EXPECT_EQ(ErrorCodeOf([&] { device.Configure(settings); }), 0);
    const Cardinal lineEvents =
        commevent::CTS | commevent::DSR | commevent::RLSD | commevent::Ring | commevent::Error | commevent::Break;
    EXPECT_EQ(WaitFor(device, lineEvents, 100), TWaitOutcome::Stopped);
}

TEST_F(SerialDeviceTest, StopEndsTheWait)
{
    // A stop raised before the wait wins over input that is waiting.
    pty.Write("x");
    TEventFd stop;
    stop.Signal();
    EXPECT_EQ(device.WaitForEvents(kEveryEvent, stop.Handle()).Outcome, TWaitOutcome::Stopped);

    // One raised during the wait ends it.
    char byte;
    // Takes the waiting byte, which could otherwise end the next wait as input. The stop is reset
    // for the same reason: still raised, it would end the wait before the other thread signals.
    ASSERT_EQ(device.Read(&byte, 1), 1u);
    stop.Reset();
    EXPECT_EQ(InterruptedWait(stop.Handle(), [&] { stop.Signal(); }).Outcome, TWaitOutcome::Stopped);
}

TEST_F(SerialDeviceTest, ClosingTheDeviceWakesAWaiter)
{
    // Nothing signals this descriptor, so only Close can end the wait; if it did not, the join
    // would hang.
    TEventFd neverRaised;
    EXPECT_EQ(InterruptedWait(neverRaised.Handle(), [&] { device.Close(); }).Outcome, TWaitOutcome::Stopped);
}

TEST_F(SerialDeviceTest, NewInputIsReportedOnceUntilMoreArrives)
{
    pty.Write("abc");
    EXPECT_EQ(WaitFor(device, commevent::RxChar, 2000), TWaitOutcome::Events);
    // The three bytes are still unread, yet this wait runs into its time-out: the event tells of
    // an arrival, not of a queue that holds something.
    EXPECT_EQ(WaitFor(device, commevent::RxChar, 100), TWaitOutcome::Stopped);
    EXPECT_EQ(device.PendingInput(), 3u);

    pty.Write("d");
    EXPECT_EQ(WaitFor(device, commevent::RxChar, 2000), TWaitOutcome::Events);
    char bytes[8];
    EXPECT_EQ(AnsiString(bytes, device.Read(bytes, sizeof bytes)), "abcd");

    pty.Write("xyz");
    EXPECT_EQ(WaitFor(device, commevent::RxChar, 2000), TWaitOutcome::Events);
    // The queue goes from 3 bytes to 0 and then to 1. Measured against the old 3, the new byte
    // would look like no arrival, so the purge has to clear that memory too.
    device.Purge(true, true);
    EXPECT_EQ(device.PendingInput(), 0u);
    pty.Write("e");
    EXPECT_EQ(WaitFor(device, commevent::RxChar, 2000), TWaitOutcome::Events);
}

TEST_F(SerialDeviceTest, OutputQueueRunningEmptyIsReportedOnceWhenAskedFor)
{
    EXPECT_EQ(WaitFor(device, commevent::TxEmpty, 100), TWaitOutcome::Stopped);
    device.Write("$$\r");
    EXPECT_EQ(WaitFor(device, commevent::TxEmpty, 100), TWaitOutcome::Stopped) << "nobody asked";
    device.Write("$$\r");
    // One request gives one event: the wait after it reports TxEmpty, and the last wait of the
    // test times out again.
    device.ReportOutputEmpty();
    const TTimerFd timer(2000);
    const TWaitResult result = device.WaitForEvents(commevent::TxEmpty | commevent::RxChar, timer.Handle());
    EXPECT_EQ(result.Outcome, TWaitOutcome::Events);
    EXPECT_EQ(result.Events, commevent::TxEmpty);
    EXPECT_EQ(device.OutputQueued(), 0u);
    EXPECT_EQ(WaitFor(device, commevent::TxEmpty, 100), TWaitOutcome::Stopped);
}

TEST_F(SerialDeviceTest, LineSettingsReachTheDriver)
{
    // The flags and speed are what the driver must show after the change. One and a half stop bits
    // give CSTOPB just as two do, because termios knows only one or two.
    struct {
        const char* name;
        std::function<void(TSerialSettings&)> change;
        tcflag_t controlFlags;
        tcflag_t inputFlags;
        speed_t speed;
    } cases[] = {
        {"115200 8N1", [](TSerialSettings&) {}, CS8, 0, 115200},
        {"110", [](TSerialSettings& s) { s.BaudRate = 110; }, CS8, 0, 110},
        {"arbitrary 14400", [](TSerialSettings& s) { s.BaudRate = 14400; }, CS8, 0, 14400},
        {"arbitrary 256000", [](TSerialSettings& s) { s.BaudRate = 256000; }, CS8, 0, 256000},
        {"two stop bits", [](TSerialSettings& s) { s.StopBits = TSerialStopBits::Two; }, CS8 | CSTOPB, 0, 115200},
        {"one and a half", [](TSerialSettings& s) { s.StopBits = TSerialStopBits::OneAndHalf; }, CS8 | CSTOPB, 0,
         115200},
        {"hardware flow", [](TSerialSettings& s) { s.HardwareFlow = true; }, CS8 | CRTSCTS, 0, 115200},
        {"xon/xoff", [](TSerialSettings& s) { s.XonXoffIn = s.XonXoffOut = true; }, CS8, IXON | IXOFF, 115200},
    };
    // The control flags also carry bits for the rate, so only these are compared. CLOCAL and CREAD
    // are expected in each case: without CREAD nothing is received, and CLOCAL makes the driver
    // ignore the modem lines.
    const tcflag_t shownControl = CSIZE | CSTOPB | PARENB | CRTSCTS | CLOCAL | CREAD;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSerialSettings settings = At115200();
        c.change(settings);
        // Plain letters show that the characters come from the settings. Neither occurs in "ping"
        // or "pong", so XON/XOFF handling cannot swallow a byte or stop the transfer.
        settings.XonChar = 'Q';
        settings.XoffChar = 'S';
        device.Configure(settings);
        const termios2 applied = DriverSettings();
        EXPECT_EQ(applied.c_cflag & shownControl, c.controlFlags | CLOCAL | CREAD);
        EXPECT_EQ(applied.c_iflag, c.inputFlags);
        EXPECT_EQ(applied.c_oflag & OPOST, 0u);
        EXPECT_EQ(applied.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(applied.c_ospeed, c.speed);
        EXPECT_EQ(applied.c_cc[VSTART], 'Q');
        EXPECT_EQ(applied.c_cc[VSTOP], 'S');
        ExpectTransfersWork();
    }
}

TEST_F(SerialDeviceTest, SettingsThatCannotBeAppliedAreRefusedAndChangeNothing)
{
    struct {
        const char* name;
        std::function<void(TSerialSettings&)> change;
    } cases[] = {
        {"rate 0", [](TSerialSettings& s) { s.BaudRate = 0; }},
        {"negative rate", [](TSerialSettings& s) { s.BaudRate = -9600; }},
        {"four data bits", [](TSerialSettings& s) { s.DataBits = 4; }},
        {"nine data bits", [](TSerialSettings& s) { s.DataBits = 9; }},
        // A pseudo-terminal always carries eight bits without parity.
        {"seven data bits", [](TSerialSettings& s) { s.DataBits = 7; }},
        {"even parity", [](TSerialSettings& s) { s.Parity = TSerialParity::Even; }},
        {"mark parity, two stop bits",
         [](TSerialSettings& s) {
             // The driver takes two stop bits by themselves, as the line settings test shows.
             // Refusing the parity must therefore also undo the stop bits, and the check that
             // CSTOPB is clear covers that.
             s.Parity = TSerialParity::Mark;
             s.StopBits = TSerialStopBits::Two;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSerialSettings settings = At115200();
        c.change(settings);
        EXPECT_EQ(ErrorCodeOf([&] { device.Configure(settings); }), EINVAL);
        EXPECT_TRUE(device.IsOpen());
        // Both sides must keep the old state: what the device object reports and what the driver
        // holds.
        EXPECT_EQ(device.Settings().BaudRate, 115200);
        EXPECT_EQ(device.Settings().DataBits, 8);
        EXPECT_EQ(device.Settings().Parity, TSerialParity::None);
        EXPECT_EQ(DriverSettings().c_cflag & (CSIZE | CSTOPB | PARENB), static_cast<tcflag_t>(CS8));
        ExpectTransfersWork();
    }
}

TEST_F(SerialDeviceTest, DeviceBelongsToOneHolderAtATime)
{
    // The refused Open must leave this object usable, because the same one opens the device once
    // the first holder has closed it.
    TSerialDevice second;
    EXPECT_EQ(ErrorCodeOf([&] { second.Open(pty.SlavePath()); }), EBUSY);
    EXPECT_FALSE(second.IsOpen());
    device.Close();
    second.Open(pty.SlavePath());
    EXPECT_TRUE(second.IsOpen());
}

TEST(SerialDeviceOpen, FailuresGiveTheSystemsCode)
{
    // The null device exists and can be opened, so its refusal comes from not being a terminal.
    // The device must not stay open after that.
    struct {
        const char* path;
        int error;
    } cases[] = {{"/dev/zentavor-no-such-port", ENOENT}, {"/dev/null", ENOTTY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TSerialDevice device;
        EXPECT_EQ(ErrorCodeOf([&] { device.Open(c.path); }), c.error);
        EXPECT_FALSE(device.IsOpen());
    }
}

TEST(SerialDeviceOpen, TransfersOnAClosedDeviceFail)
{
    TSerialDevice device;
    char byte;
    const std::function<void()> transfers[] = {
        [&] { device.Write("x"); },        [&] { device.Read(&byte, 1); }, [&] { device.PendingInput(); },
        [&] { device.Purge(true, true); }, [&] { device.ModemSignals(); }, [&] { device.LineErrors(); },
    };
    for (const auto& transfer : transfers) EXPECT_EQ(ErrorCodeOf(transfer), EBADF);
    // Unlike the transfers, a wait on a closed device raises nothing and ends as Stopped.
    EXPECT_EQ(WaitFor(device, kEveryEvent, 100), TWaitOutcome::Stopped);
}

}  // namespace
