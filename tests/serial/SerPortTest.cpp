/*
 * Runs a TSerPort against a pseudo terminal whose far end is played by the test, and checks
 * opening, closing, writing, receiving and failing. The port's signals to links and events are
 * recorded as text entries, and tests compare these with expected lists, so order counts as much
 * as content. Received bytes travel from the far end through the port's reader thread to the
 * handlers, in most tests while the test pumps the event loop. One group of tests repeats under
 * each of three sync methods. Under smNone handlers run on the reader thread itself, so what
 * receive handlers share with the test is atomic there.
 */
#include "platform/classes/FormReader.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Thread.h"
#include "serial/SerDataPacket.h"
#include "serial/SerThread.h"
#include "tests/serial/SerialTestSupport.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>

namespace {

using TEntries = std::vector<AnsiString>;

// On opening, the connection link hears first, then AfterOpen, then the three line states, each to
// the link before the event. The lines are expected to read 0 on a pseudo terminal.
const TEntries kOpenSignals{"BeforeOpen", "Link.Connection(1)", "AfterOpen", "Link.CTS(0)", "CTS(0)", "Link.DSR(0)",
                            "DSR(0)",     "Link.RLSD(0)",       "RLSD(0)"};
// Closing groups the line states differently: the three link signals come first and then the three
// events, still before BeforeClose.
const TEntries kCloseSignals{"Link.CTS(0)", "Link.DSR(0)", "Link.RLSD(0)",       "CTS(0)",    "DSR(0)",
                             "RLSD(0)",     "BeforeClose", "Link.Connection(0)", "AfterClose"};

// Holds the zero byte and the values above 127, so code that stops at a terminator or mangles the
// high bit fails on it.
AnsiString EveryByteValue()
{
    AnsiString bytes;
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
    return bytes;
}

TEST_F(PortOnPty, OpenAndCloseSignalLinksAndEventsInOrder)
{
    // The argument false leaves the receive handler of the link empty. A filled one would make the
    // port read the incoming bytes itself and would turn TriggersOnRxChar off.
    recorder.FillLink(false);
    port.AttachLink(&recorder.Link);
    port.Open();
    port.SetConnected(true);
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(recorder.Entries(), kOpenSignals) << "opening twice opens once";

    recorder.Clear();
    port.Close();
    // Closing a closed port must add no entries, or the comparison with kCloseSignals fails.
    port.SetConnected(false);
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(recorder.Entries(), kCloseSignals);
    port.DetachLink(&recorder.Link);
}

TEST_F(PortOnPty, ChangingThePortNameReopensUnderTheNewName)
{
    TPseudoTerminal other;
    port.Open();
    recorder.Clear();
    port.SetPort(pty.SlavePath());
    EXPECT_TRUE(recorder.Entries().empty()) << "the same name changes nothing";

    // Another name on an open port closes it and opens it again, so exactly one AfterClose and one
    // BeforeOpen are expected. The write that follows shows that the new device is the one in use.
    port.SetPort(other.SlavePath());
    EXPECT_EQ(recorder.Only("BeforeOpen").size(), 1u);
    EXPECT_EQ(recorder.Only("AfterClose").size(), 1u);
    port.WriteStr("moved");
    EXPECT_EQ(other.Read(5, 2000), "moved");
    port.Close();
}

TEST_F(PortOnPty, ConnectedWhileLoadingOnlyRecordsTheWishUntilLoaded)
{
    recorder.FillLink(false);
    port.AttachLink(&recorder.Link);
    // While csLoading is set, SetConnected touches no device, yet Connected already returns the
    // wish. Loaded then does the real opening, with the usual signals.
    port.IncludeState(csLoading);
    port.SetConnected(true);
    EXPECT_TRUE(port.Connected());
    EXPECT_TRUE(recorder.Entries().empty());
    port.Loaded();
    EXPECT_EQ(recorder.Entries(), kOpenSignals);

    TSerPort missing(nullptr);
    missing.SetPort("/nonexistent/zv-serial-port");
    missing.IncludeState(csLoading);
    missing.SetConnected(true);
    // A failed open does not leave Loaded as an exception, so loading the remaining components can
    // go on. The wish is dropped, and the error, 2 for ENOENT, arrives through the loop.
    EXPECT_NO_THROW(missing.Loaded());
    EXPECT_FALSE(missing.Connected());
    ASSERT_EQ(loopErrors.size(), 1u) << "the failed open goes to the loop's exception handler";
    EXPECT_EQ(MessageOf(loopErrors[0]), "Unable to open com port (Error: 2)");
    port.Close();
    port.DetachLink(&recorder.Link);
}

// The far end has not read the bytes yet when the port closes: they still reach it.
TEST_F(PortOnPty, CloseLetsTheWrittenBytesGoOut)
{
    port.Open();
    port.WriteStr("!\r");
    port.Close();
    EXPECT_EQ(pty.Read(2, 2000), "!\r");
}

TEST_F(PortOnPty, MissingDeviceLeavesThePortClosed)
{
    port.SetPort("/nonexistent/zv-serial-port");
    EXPECT_THROW(port.Open(), ESerPort);
    EXPECT_FALSE(port.Connected());
    // The failure comes after BeforeOpen and before the connection signal, so no closing signals
    // are due either.
    EXPECT_EQ(recorder.Entries(), TEntries{"BeforeOpen"});
}

TEST_F(PortOnPty, LineSettingsThatTheDriverRefusesCloseThePortAgain)
{
    port.SetBaudRate(brCustom);
    // The setter accepts -5 because the port is closed. The rate is refused only when Open applies
    // the line settings, with system error 22, EINVAL.
    port.SetCustomBaudRate(-5);
    try {
        port.Open();
        FAIL() << "opened";
    } catch (const ESerPort& error) {
        EXPECT_EQ(error.Code, 7);
        EXPECT_EQ(error.Message(), "SetCommState function failed (Error: 22)");
    }
    EXPECT_FALSE(port.Connected());
    port.SetCustomBaudRate(31250);
    EXPECT_NO_THROW(port.Open()) << "the device was released";
}

TEST_F(PortOnPty, SettingsReachTheOpenDevice)
{
    port.Open();
    termios settings{};
    // Both ends of a pseudo terminal share one set of terminal settings, so the master side shows
    // what the port applied to the slave side.
    ASSERT_EQ(tcgetattr(pty.Master(), &settings), 0);
    EXPECT_EQ(cfgetospeed(&settings), B115200);
    port.SetBaudRate(br9600);
    ASSERT_EQ(tcgetattr(pty.Master(), &settings), 0);
    EXPECT_EQ(cfgetospeed(&settings), B9600);
}

TEST_F(PortOnPty, EveryByteValuePassesUnchangedBothWays)
{
    const AnsiString bytes = EveryByteValue();
    // With this off and no receive link, the port reads the bytes itself and passes them to
    // OnRxBuf. Left on, they would stay in the queue and only be counted.
    port.SetTriggersOnRxChar(false);
    port.Open();
    EXPECT_EQ(port.WriteStr(bytes), 256);
    EXPECT_EQ(pty.Read(256, 2000), bytes);
    pty.Write(bytes);
    ASSERT_TRUE(ReceiveBytes(256));
    EXPECT_EQ(recorder.Received(), bytes);
}

TEST_F(PortOnPty, WritesAreReportedToLinksAndTheEmptyQueueIsSignalled)
{
    recorder.FillLink(false);
    port.AttachLink(&recorder.Link);
    port.Open();
    recorder.Clear();
    EXPECT_EQ(port.WriteStr(""), 0);
    EXPECT_TRUE(recorder.Entries().empty()) << "an empty text writes nothing";

    EXPECT_EQ(port.WriteStr("G0 X1\r"), 6);
    EXPECT_EQ(pty.Read(6, 2000), "G0 X1\r");
    // TxEmpty is the last of the expected entries, so once it is there the whole list can be
    // compared.
    ASSERT_TRUE(PumpUntil([&] { return !recorder.Only("TxEmpty").empty(); }));
    EXPECT_EQ(recorder.Entries(), (TEntries{"Link.TransmitActive(1)", "Link.Sent(G0 X1\r)", "Link.TransmitActive(0)",
                                          "Link.TransmitEmpty", "TxEmpty"}));
    port.Close();
    port.DetachLink(&recorder.Link);
}

// Each case fills just one listener, since any one of the three must be enough to make the port
// report the empty output queue.
TEST(SerPortTxEmpty, EachTransmitListenerAloneHearsOfTheEmptyQueue)
{
    using TListen = std::function<void(TSerPort&, TSerLink&, TEntries&)>;
    const std::pair<const char*, TListen> cases[] = {
        {"port event",
         [](TSerPort& p, TSerLink&, TEntries& heard) {
             p.OnTxEmpty = TNotifyEvent::Bind([&heard](TObject*) { heard.push_back("empty"); });
         }},
        {"link transmit-empty",
         [](TSerPort&, TSerLink& l, TEntries& heard) {
             l.TransmitEmpty = TNotifyEvent::Bind([&heard](TObject*) { heard.push_back("empty"); });
         }},
        {"link transmit-active",
         [](TSerPort&, TSerLink& l, TEntries& heard) {
             // The signal is raised with true when sending starts and with false when it ends. The
             // start is stored as an empty text, so only the end counts as "empty".
             l.TransmitActive =
                 TSerSignalEvent::Bind([&heard](TObject*, bool on) { heard.push_back(on ? "" : "empty"); });
         }},
    };
    for (const auto& [name, listen] : cases) {
        SCOPED_TRACE(name);
        TPseudoTerminal line;
        TSerPort port(nullptr);
        TSerLink link;
        TEntries heard;
        port.AttachLink(&link);
        listen(port, link, heard);
        port.SetPort(line.SlavePath());
        port.Open();
        port.WriteStr("G4\r");
        EXPECT_TRUE(PumpUntil([&] { return std::ranges::count(heard, "empty") == 1; }));
        port.Close();
        port.DetachLink(&link);
    }
}

TEST_F(PortOnPty, ReadBufferTakesWhatWaitsAndSignalsTheEmptyQueue)
{
    recorder.FillLink(false);
    port.AttachLink(&recorder.Link);
    // Without events no thread takes bytes off the queue, so the reads below are the only ones and
    // their counts are exact.
    port.SetEvents({});
    port.Open();
    char buffer[16];
    EXPECT_EQ(port.ReadBuffer(buffer, 16), 0);
    pty.Write("abcdef");
    ASSERT_TRUE(PumpUntil([&] { return port.PendingInputCount() == 6; }));
    recorder.Clear();
    // Taking 4 of the 6 bytes leaves 2, so no signal is due yet. The next call asks for 16, gets
    // the remaining 2 and empties the queue, which raises ReceiveActive(0) once.
    EXPECT_EQ(port.ReadBuffer(buffer, 4), 4);
    EXPECT_TRUE(recorder.Only("Link.ReceiveActive").empty()) << "bytes are still waiting";
    EXPECT_EQ(port.ReadBuffer(buffer, 16), 2);
    EXPECT_EQ(AnsiString(buffer, 2), "ef");
    EXPECT_EQ(recorder.Only("Link.ReceiveActive"), TEntries{"Link.ReceiveActive(0)"});
    port.Close();
    port.DetachLink(&recorder.Link);
}

TEST_F(PortOnPty, WithoutEventsNoThreadDispatchesAnything)
{
    port.SetEvents({});
    port.SetTriggersOnRxChar(false);
    port.Open();
    pty.Write("ok\r\n");
    PumpFor(100);
    EXPECT_TRUE(recorder.Received().empty());
    // The four bytes of "ok\\r\\n" are still queued, so they did arrive and were merely not
    // dispatched.
    EXPECT_EQ(port.PendingInputCount(), 4);
}

TEST_F(PortOnPty, SyncMethodCannotChangeWhileOpen)
{
    port.SetSyncMethod(smWindowSync);
    port.Open();
    // Setting the value the port already has is accepted while open; only a different one throws.
    port.SetSyncMethod(smWindowSync);
    try {
        port.SetSyncMethod(smNone);
        FAIL() << "changed";
    } catch (const ESerPort& error) {
        EXPECT_EQ(error.Message(), "Cannot set property while connected");
    }
    EXPECT_EQ(port.SyncMethod(), smWindowSync);
}

TEST_F(PortOnPty, StepsRunInTheirOrderForOneBatch)
{
    recorder.FillLink(false);
    port.AttachLink(&recorder.Link);
    port.SetEvents({});
    port.Open();
    pty.Write("xy");
    ASSERT_TRUE(PumpUntil([&] { return port.PendingInputCount() == 2; }));
    recorder.Clear();
    // Called directly on the test's thread, with no reader running, so the whole sequence is
    // repeatable. RxChar(2) only counts the two bytes and leaves them in the queue.
    port.RunPendingEvents(AllSerEvents);
    EXPECT_EQ(recorder.Entries(),
              (TEntries{"Link.ReceiveActive(1)", "RxChar(2)", "Link.TransmitActive(0)", "Link.TransmitEmpty", "TxEmpty",
                        "Break", "Link.Ringing", "Ring", "Link.CTS(0)", "CTS(0)", "Link.DSR(0)", "DSR(0)",
                        "Link.ReceivedFlag", "RxFlag", "Link.RLSD(0)", "RLSD(0)", "Rx80Full"}));

    recorder.Clear();
    // The set names evRLSD first, but Break is still reported first: the order belongs to the port
    // and not to the caller.
    port.RunPendingEvents(TSerEvents{evRLSD, evBreak});
    EXPECT_EQ(recorder.Entries(), (TEntries{"Break", "Link.RLSD(0)", "RLSD(0)"}));
    port.Close();
    port.DetachLink(&recorder.Link);
}

TEST_F(PortOnPty, ReceivedBytesGoToLinksOrEventsAsTheReceiveSettingsSay)
{
    struct {
        const char* Name;
        bool ReceiveLink;
        bool Triggers;
        TEntries Events;
    } const cases[] = {
        {"receive link",
         true,
         true,
         {"Link.ReceiveActive(1)", "Link.ReceiveActive(0)", "RxBuf(3)", "Link.Received(3)"}},
        {"no link, read by the port", false, false, {"Link.ReceiveActive(1)", "Link.ReceiveActive(0)", "RxBuf(3)"}},
        {"no link, left waiting", false, true, {"Link.ReceiveActive(1)", "RxChar(3)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPseudoTerminal line;
        TEventRecorder events;
        TTestPort receiver(nullptr);
        events.Watch(receiver);
        events.FillLink(c.ReceiveLink);
        receiver.SetTriggersOnRxChar(c.Triggers);
        receiver.AttachLink(&events.Link);
        // A receive handler in an attached link overrides the setting: with both true, as in the
        // first case, TriggersOnRxChar reads false.
        EXPECT_EQ(receiver.TriggersOnRxChar(), c.Triggers && !c.ReceiveLink);
        receiver.SetPort(line.SlavePath());
        receiver.Open();
        events.Clear();
        line.Write("abc");
        // Waiting stops as soon as enough entries are there. The extra 20 ms give surplus entries
        // time to appear, so that they fail the comparison.
        ASSERT_TRUE(PumpUntil([&] { return events.Entries().size() >= c.Events.size(); }));
        PumpFor(20);
        EXPECT_EQ(events.Entries(), c.Events);

        // An empty queue raises nothing; bytes left waiting are counted again.
        const TEntries again =
            c.Triggers && !c.ReceiveLink ? TEntries{"Link.ReceiveActive(1)", "RxChar(3)"} : TEntries{};
        events.Clear();
        receiver.DispatchRxChar();
        EXPECT_EQ(events.Entries(), again);
        receiver.Close();
        receiver.DetachLink(&events.Link);
    }
}

// For each hand-over: what a handler may do inside a dispatch step.
class EverySyncMethod : public PortOnPty, public testing::WithParamInterface<TSyncMethod> {};

TEST_P(EverySyncMethod, HandlerExceptionReachesTheLoopAndTheNextDataIsDispatched)
{
    port.SetSyncMethod(GetParam());
    port.SetTriggersOnRxChar(false);
    // Atomic because under smNone the handler runs on the reader thread while the test polls the
    // count.
    std::atomic<int> calls{0};
    port.OnRxBuf = TRxBufEvent::Bind([&](TObject*, const void*, Integer) {
        if (++calls == 1) throw ESerPort("handler failed", 0, -1);
    });
    port.Open();
    pty.Write("first");
    // The count rises before the exception has reached the loop, so both are awaited.
    ASSERT_TRUE(PumpUntil([&] { return calls == 1 && !loopErrors.empty(); }));
    EXPECT_EQ(MessageOf(loopErrors[0]), "handler failed");
    pty.Write("second");
    ASSERT_TRUE(PumpUntil([&] { return calls == 2; })) << "the reader thread went on";
    EXPECT_EQ(loopErrors.size(), 1u);
}

TEST_P(EverySyncMethod, CloseFromInsideADispatchStepCompletes)
{
    port.SetSyncMethod(GetParam());
    port.SetTriggersOnRxChar(false);
    std::atomic<bool> closed{false};
    port.OnRxBuf = TRxBufEvent::Bind([&](TObject*, const void*, Integer) {
        // The reader is still inside the dispatch step that called this handler, so a Close that
        // waited for the reader to finish would never return.
        port.Close();
        closed = true;
    });
    port.Open();
    pty.Write("ok\r\n");
    ASSERT_TRUE(PumpUntil([&] { return closed.load(); }));
    EXPECT_FALSE(port.Connected());
    EXPECT_TRUE(loopErrors.empty());

    // Without sync the empty output queue would be reported on the reader thread while this one records.
    port.OnRxBuf = nullptr;
    port.OnTxEmpty = nullptr;
    port.Open();
    EXPECT_EQ(port.WriteStr("again"), 5) << "the device was released";
    EXPECT_EQ(pty.Read(5, 2000), "again");
    port.Close();
    PumpFor(20);  // the abandoned reader thread ends and frees itself
}

TEST_P(EverySyncMethod, BytesWaitingAtOpenAreDispatchedAfterTheOpenNotices)
{
    port.SetSyncMethod(GetParam());
    port.SetTriggersOnRxChar(false);
    recorder.FillLink(false);
    port.AttachLink(&recorder.Link);
    port.OnAfterOpen = TNotifyEvent::Bind([&](TObject*) {
        recorder.Add("AfterOpen");
        PumpFor(50);  // a reader running already would dispatch meanwhile
    });
    // Written before the port opens, so the bytes are already waiting when the reader starts. It
    // may dispatch them only after the opening signals are through.
    pty.Write("ok\r\n");
    port.Open();
    ASSERT_TRUE(ReceiveBytes(4));
    const TEntries entries = recorder.Entries();
    ASSERT_GT(entries.size(), kOpenSignals.size());
    // Only the beginning is compared, since the entries after it depend on how the four bytes were
    // split into batches.
    EXPECT_EQ(TEntries(entries.begin(), entries.begin() + kOpenSignals.size()), kOpenSignals);
    port.Close();
    port.DetachLink(&recorder.Link);
}

TEST_P(EverySyncMethod, AnOpenNoticeMayCloseOrReopenThePort)
{
    port.SetSyncMethod(GetParam());
    port.SetTriggersOnRxChar(false);
    for (const bool reopen : {true, false}) {
        SCOPED_TRACE(reopen ? "reopened" : "closed");
        int notices = 0;
        port.OnAfterOpen = TNotifyEvent::Bind([&](TObject*) {
            // The Open below raises this notice a second time. Returning at once keeps the handler
            // from closing and reopening without end.
            if (++notices > 1) return;
            port.Close();
            if (reopen) port.Open();
        });
        recorder.Clear();
        // When this call returns from its notice, the port has been closed or opened anew inside
        // it. Starting a reader regardless would leave two readers on the reopened port, or one on
        // a closed port.
        port.Open();
        EXPECT_EQ(port.Connected(), reopen);
        pty.Write("ok\r\n");
        if (reopen) {
            EXPECT_TRUE(PumpUntil([&] { return !recorder.Only("RxBuf").empty(); }));
        }
        // Gives an unwanted second reader time to show itself before the entries are compared.
        PumpFor(50);
        EXPECT_EQ(recorder.Only("RxBuf"), reopen ? TEntries{"RxBuf(4)"} : TEntries{}) << "one reader, or none";
        port.Close();
    }
}

INSTANTIATE_TEST_SUITE_P(SerPort, EverySyncMethod, testing::Values(smThreadSync, smWindowSync, smNone));

TEST_F(PortOnPty, WithoutSyncThePortServesBothThreadsAtOnce)
{
    port.SetSyncMethod(smNone);
    port.SetTriggersOnRxChar(false);
    std::atomic<size_t> received{0};
    // Runs on the reader thread, so its write and its modem query overlap with the writes, rate
    // changes and link changes that the loop below makes on the test's thread.
    port.OnRxBuf = TRxBufEvent::Bind([&](TObject*, const void*, Integer count) {
        received += static_cast<size_t>(count);
        port.WriteStr("!");
        port.ModemSignals();
    });
    port.Open();
    constexpr int kRounds = 100;
    TSerLink link;  // outlives the port's use: a dispatch in progress may still call a link just detached
    for (int round = 0; round < kRounds; ++round) {
        pty.Write("ok\r\n");
        port.WriteStr("?");
        port.SetBaudRate(round % 2 ? br57600 : br115200);
        port.LineErrors();
        port.AttachLink(&link);
        port.DetachLink(&link);
        // Drains up to 100 bytes without waiting, so that the "?" and "!" characters do not pile
        // up at the far end and block the writers.
        pty.Read(kRounds, 0);
    }
    // Each round sends 4 bytes, so 400 in all must arrive, with none lost or counted twice.
    EXPECT_TRUE(PumpUntil([&] { return received == 4 * kRounds; }));
    port.Close();
}

TEST_F(PortOnPty, TheReaderRunsAtTheEventThreadPriorityOrSaysWhyNot)
{
    // getpriority may return -1 as a valid result, so errno is cleared first and alone tells
    // whether the call failed.
    errno = 0;
    const int base = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    // Whether this process may raise a thread's priority, asked as the reader asks.
    bool mayRaise = false;
    // On Linux a thread id makes setpriority act on that thread only. Trying it in a short-lived
    // thread leaves the test's own priority as it was.
    std::thread([&] { mayRaise = setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), std::max(base - 20, -20)) == 0; })
        .join();
    std::vector<AnsiString> reports;
    Application->OnException = TExceptionEvent::Bind([&](TObject*, Exception* E) { reports.push_back(E->Message()); });
    port.SetSyncMethod(smNone);
    port.SetTriggersOnRxChar(false);
    std::atomic<int> readerNice{100};
    // Under smNone this runs on the reader thread, and on Linux getpriority with 0 then gives the
    // nice value of that thread.
    port.OnRxBuf = TRxBufEvent::Bind([&](TObject*, const void*, Integer) { readerNice = getpriority(PRIO_PROCESS, 0); });
    // Nice values run from -20 to 19 and a lower one means more processor time, hence the limits.
    // From a base of 0 the three cases expect 10, 0 and -20.
    const struct {
        TThreadPriority priority;
        int nice;
    } cases[] = {{tpLowest, std::min(base + 10, 19)}, {tpNormal, base}, {tpTimeCritical, std::max(base - 20, -20)}};
    for (const auto& c : cases) {
        reports.clear();
        // 100 lies outside the range of nice values, so it marks that the handler has not run yet.
        readerNice = 100;
        port.SetEventThreadPriority(c.priority);
        port.Open();
        pty.Write("x");
        ASSERT_TRUE(PumpUntil([&] { return readerNice != 100; })) << c.priority;
        EventLoop().ProcessMessages();  // the report was handed over before the byte came
        port.Close();
        // Keeping or raising the nice value needs no privilege. Lowering it may be refused, which
        // here concerns only tpTimeCritical, and then one report is expected and the port still
        // works.
        if (c.nice >= base || mayRaise) {
            EXPECT_EQ(readerNice, c.nice) << c.priority;
            EXPECT_TRUE(reports.empty()) << c.priority;
        } else {
            EXPECT_EQ(readerNice, base) << "refused, the reader goes on as it was";
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].substr(0, 50), "The event thread priority tpTimeCritical cannot be");
        }
    }
    // The handler refers to the local list of reports, so the application must not keep it beyond
    // this test.
    Application->OnException = {};
}

TEST_F(PortOnPty, DispatchRunsOnTheUserInterfaceThreadWithThreadSync)
{
    port.SetTriggersOnRxChar(false);
    TThreadID dispatchedOn = 0;
    port.OnRxBuf = TRxBufEvent::Bind([&](TObject*, const void*, Integer) { dispatchedOn = GetCurrentThreadId(); });
    port.Open();
    pty.Write("x");
    ASSERT_TRUE(PumpUntil([&] { return dispatchedOn != 0; }));
    EXPECT_EQ(dispatchedOn, MainThreadID);
}

TEST_F(PortOnPty, WriteThatTimesOutTellsHowManyBytesWentOutAndLeavesThePortOpen)
{
    recorder.FillLink(false);
    port.AttachLink(&recorder.Link);
    // With a multiplier of 0 the length of the text does not extend the limit: 0 * 1048576 + 50
    // gives 50 ms for the whole write.
    port.Timeouts()->SetWriteTotalMultiplier(0);
    port.Timeouts()->SetWriteTotalConstant(50);
    port.Open();
    const AnsiString tooMuch(1 << 20, 'x');  // nobody reads the other end
    try {
        port.WriteStr(tooMuch);
        FAIL() << "the write completed";
    } catch (const ESerPort& error) {
        EXPECT_EQ(error.Code, 2);
        // 110 is ETIMEDOUT on Linux.
        EXPECT_EQ(error.Message(), "WriteFile function failed (Error: 110)");
        EXPECT_GT(error.Written, 0);
        // The far end must hold exactly the number of bytes the error reports. Reading them also
        // makes room again, without which the second write below could send nothing.
        EXPECT_EQ(pty.Read(tooMuch.size(), 200).size(), static_cast<size_t>(error.Written));
    }
    EXPECT_TRUE(port.Connected());

    // Handled: the write returns what went out, and the links hear of just those bytes.
    port.OnException = TSerExceptionEvent::Bind([](TObject*, TSerExceptions, const AnsiString&, Int64, const AnsiString&) {});
    recorder.Clear();
    const Integer written = port.WriteStr(tooMuch);
    EXPECT_GT(written, 0);
    EXPECT_LT(written, static_cast<Integer>(tooMuch.size()));
    const TEntries sent = recorder.Only("Link.Sent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "Link.Sent(" + tooMuch.substr(0, static_cast<size_t>(written)) + ")");
    port.Close();
    port.DetachLink(&recorder.Link);
}

TEST_F(PortOnPty, VanishedDeviceGivesOneErrorAndCloseStillReleasesEverything)
{
    recorder.FillLink(false);
    port.AttachLink(&recorder.Link);
    port.OnError = TSerErrorEvent::Bind([&](TObject*, TSerErrors errors) {
        recorder.Add(errors == TSerErrors{ceIO} ? "Error(IO)" : "Error");
        // Closes the port from inside its own error report, while the reader is still busy with
        // that report.
        port.Close();
    });
    port.SetTriggersOnRxChar(false);
    port.Open();
    pty.Write("<Idle|MPos:0.000,0.000,0.000>\r\n");
    // The status line is 29 characters plus \\r\\n, 31 bytes in all.
    ASSERT_TRUE(ReceiveBytes(31));
    recorder.Clear();
    pty.HangUp();
    ASSERT_TRUE(PumpUntil([&] { return !port.Connected(); }));
    // Goes on pumping after the close, so that a second error or a second round of closing signals
    // would be recorded.
    PumpFor(100);
    EXPECT_EQ(recorder.Only("Error"), TEntries{"Error(IO)"});
    EXPECT_EQ(recorder.Only("Link.Connection"), TEntries{"Link.Connection(0)"});
    EXPECT_EQ(recorder.Only("AfterClose").size(), 1u);
    // Close first finishes its work and then throws for the failed purge. The exception leaves the
    // error handler and so ends up with the loop.
    ASSERT_EQ(loopErrors.size(), 1u) << "the purge of the vanished device failed, after the close";
    EXPECT_EQ(MessageOf(loopErrors[0]), "PurgeComm function failed (Error: 5)");

    TPseudoTerminal replacement;
    // The same port object is used again on another device, which works only if the close released
    // the handle and the reader despite the error.
    port.SetPort(replacement.SlavePath());
    port.OnError = nullptr;
    port.Open();
    EXPECT_EQ(port.WriteStr("back"), 4);
    EXPECT_EQ(replacement.Read(4, 2000), "back");
    port.Close();
    port.DetachLink(&recorder.Link);
}

// Processor time of the whole process.
double CpuSeconds()
{
    // The clock adds up the time of all threads in the process, so a reader that spins is noticed
    // even while the test's thread sleeps.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

TEST_F(PortOnPty, VanishedDeviceIsReportedOnceThenTheReaderWaitsQuietly)
{
    port.Open();
    pty.HangUp();
    ASSERT_TRUE(PumpUntil([&] { return !recorder.Only("Error").empty(); }));
    const double before = CpuSeconds();
    PumpFor(300);
    // A thread spinning through the 300 ms of pumping would use about 0.3 s of processor time.
    // Half of that separates it clearly from a reader that waits.
    EXPECT_LT(CpuSeconds() - before, 0.15) << "something spins";
    EXPECT_EQ(recorder.Only("Error"), TEntries{"Error(IO)"});
    EXPECT_TRUE(port.Connected()) << "closing is the handler's decision";
    // The purge of the vanished device fails here too, so an explicit Close throws.
    EXPECT_THROW(port.Close(), ESerPort);
}

TEST_F(PortOnPty, CloseOfAVanishedDeviceCompletesBeforeItReportsThePurge)
{
    port.Open();
    pty.HangUp();
    ASSERT_TRUE(PumpUntil([&] { return !recorder.Only("Error").empty(); }));
    try {
        port.Close();
        FAIL() << "the purge did not fail";
    } catch (const ESerPort& error) {
        // This is the port's own code for the failed call, not the system error number that
        // appears in message texts.
        EXPECT_EQ(error.Code, 5);
    }
    // The exception comes last: by then the port counts as closed and AfterClose has been raised
    // once, so a caller that catches it need not close again.
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(recorder.Only("AfterClose").size(), 1u);
    EXPECT_EQ(recorder.Only("Error"), TEntries{"Error(IO)"});
}

}  // namespace

namespace {

TEST_F(PortOnPty, FormDescriptionSetsThePortUpAndOpensItAfterLoading)
{
    TComponent root(nullptr);
    // Connected stands before BaudRate and Port in the description. That works because the opening
    // waits until loading has ended, when the other properties have their values.
    ReadFormDescription(&root,
                        "object Main: TComponent\n"
                        "  object SerPort1: TSerPort\n"
                        "    Connected = True\n"
                        "    BaudRate = br57600\n"
                        "    Port = '" +
                            pty.SlavePath() +
                            "'\n"
                            "    FlowControl.ControlDTR = dtrEnable\n"
                            "    Parity.Bits = prNone\n"
                            "    Timeouts.WriteTotalConstant = 500\n"
                            "  end\n"
                            "  object SerDataPacket1: TSerDataPacket\n"
                            "    SerPort = SerPort1\n"
                            "    StopString = #10\n"
                            "  end\n"
                            "end\n",
                        "main.txt");
    // These locals hide the fixture's port; the rest of the test works on the components created
    // from the description.
    auto* port = dynamic_cast<TSerPort*>(root.FindComponent("SerPort1"));
    auto* packets = dynamic_cast<TSerDataPacket*>(root.FindComponent("SerDataPacket1"));
    ASSERT_TRUE(port && packets);
    EXPECT_TRUE(port->Connected());
    EXPECT_EQ(port->BaudRate(), br57600);
    EXPECT_EQ(port->FlowControl()->ControlDTR(), dtrEnable);
    EXPECT_EQ(port->Timeouts()->WriteTotalConstant(), 500);
    EXPECT_EQ(packets->SerPort(), port);
    EXPECT_EQ(packets->StopString(), "\n");
    EXPECT_FALSE(port->TriggersOnRxChar()) << "the packet's receive link is attached";

    AnsiString line;
    packets->OnPacket = TSerStrEvent::Bind([&](TObject*, const AnsiString& packet) { line = packet; });
    pty.Write("ok\r\n");
    ASSERT_TRUE(PumpUntil([&] { return !line.empty(); }));
    // The stop string \\n ends the packet and is not part of it, while the \\r before it is kept.
    EXPECT_EQ(line, "ok\r");
}

}  // namespace
