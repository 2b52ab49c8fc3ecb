/*
 * Follows the link to the board through connecting, disconnecting and failing, and checks how
 * single received lines are handled. ConnectClick opens a closed link and closes an open one, so
 * many tests call it a second time to get back to the closed state. While the console waits it
 * calls window.OnServe, where a test delivers replies or holds them back by the time on
 * window.clock. The results are read from the bytes in board.written, the boxes shown and the
 * controls left enabled.
 */
#include "app/console/ConsoleTexts.h"
#include "tests/app/console/ConsoleFixture.h"

namespace {

namespace ct = consoletexts;

using ConsoleLink = ConsoleFixture;

TEST_F(ConsoleLink, ConnectChecksTheBoardThenResetsAndUnlocksIt)
{
    console.ConnectClick();
    // Probe lines, then reset and unlock; the banner that answers the reset zeroes the work position.
    EXPECT_EQ(board.written, "\x18\r\r\r\x18\r$X\rG92 X0 Y0 Z0\r");
    // The whole handshake ends in a single box, shown for its final outcome.
    ASSERT_EQ(window.boxes.size(), 1U);
    EXPECT_EQ(window.boxes[0].Text, ct::Connected);
    EXPECT_TRUE(window.polling);
    EXPECT_EQ(window.connectCaption, "Disconnect");
    EXPECT_TRUE(window.IsEnabled(TConsoleControl::ComConnect));
    EXPECT_TRUE(window.IsEnabled(TConsoleControl::GroupManual));
    // The port cannot be changed while it is open; the connect button stays enabled because it now
    // disconnects.
    EXPECT_FALSE(window.IsEnabled(TConsoleControl::PortBoxes));
    EXPECT_TRUE(window.IsEnabled(TConsoleControl::GoHome));
    EXPECT_NE(console.State().Link, TLinkState::Connecting);
}

// The unlock waits for the banner of the reset; a board that does not greet, or stays locked, is shown in alarm
// and no work zero is offered.
TEST_F(ConsoleLink, BoardLeftLockedAfterTheHandshakeIsShownInAlarm)
{
    // Greetings is how many resets the board still answers with its banner: with 1 the port check
    // is greeted and the reset after it is not, and -1 is the setting for a board that keeps
    // greeting. Answers replaces the reply to a given line, and an empty text means no reply.
    struct Case {
        const char* Name;
        Integer Greetings;
        std::map<AnsiString, AnsiString> Answers;
        AnsiString Reason;
        AnsiString Written;  // after the port check
    };
    const AnsiString check = "\x18\r\r\r";
    // The bytes show where the handshake stops. Without a banner the unlock is still sent but the
    // zeroing is not; a refused or unanswered unlock also stops before G92. A refused G92 is
    // reported with the same text as a refused unlock.
    const Case cases[] = {
        {"no banner", 1, {}, ct::NoBanner, "\x18\r$X\r"},
        {"unlock refused", -1, {{"$X", "error: Alarm lock\r"}},
         ct::UnlockRefused + AnsiString("\"error: Alarm lock\"."), "\x18\r$X\r"},
        {"zero refused", -1, {{"G92 X0 Y0 Z0", "error: Alarm lock\r"}},
         ct::UnlockRefused + AnsiString("\"error: Alarm lock\"."), "\x18\r$X\rG92 X0 Y0 Z0\r"},
        {"no reply", -1, {{"$X", ""}}, ct::UnlockRefused + AnsiString(ct::NoReply) + ".", "\x18\r$X\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        board.written.clear();
        window.boxes.clear();
        board.greetings = c.Greetings;
        board.answers = c.Answers;
        console.ConnectClick();
        EXPECT_EQ(board.written, check + c.Written);
        ASSERT_EQ(window.boxes.size(), 1U);
        EXPECT_EQ(window.boxes[0].Text, ct::ConnectedLocked + c.Reason + ct::StillLocked);
        EXPECT_EQ(window.boxes[0].Kind, TConsoleBox::Warning);
        EXPECT_EQ(window.state, "Alarm");
        EXPECT_TRUE(console.InAlarm());
        EXPECT_FALSE(window.IsEnabled(TConsoleControl::GoHome));
        EXPECT_TRUE(window.polling);
        // The board answers normally again before the second click, so the disconnect finds its
        // banner and replies and the next case starts from a closed link.
        board.greetings = -1;
        board.answers.clear();
        console.ConnectClick();
    }
    // A board that greets late is waited for up to two seconds.
    board.written.clear();
    window.boxes.clear();
    UInt64 resetAt = 0;
    // Stands in for a slow board. The first serve that finds the greetings used up notes the time,
    // and 1900 ms later the banner is queued, just inside the two seconds. Setting greetings to -1
    // and resetAt to 0 keeps this from happening twice.
    window.OnServe = [&] {
        if (board.greetings == 0 && resetAt == 0) resetAt = window.clock.Milliseconds();
        if (resetAt != 0 && window.clock.Milliseconds() - resetAt >= 1900) {
            board.greetings = -1;
            board.replies = {"\r", "Grbl 0.9j ['$' for help]\r"};
            resetAt = 0;
        }
        board.Deliver(console);
    };
    board.greetings = 1;
    console.ConnectClick();
    ASSERT_EQ(window.boxes.size(), 1U);
    EXPECT_EQ(window.boxes[0].Text, ct::Connected);
    // The late banner leads to the full sequence, with the G92 that the "no banner" case above
    // lacks.
    EXPECT_EQ(board.written, check + "\x18\r$X\rG92 X0 Y0 Z0\r");
    EXPECT_TRUE(window.IsEnabled(TConsoleControl::GoHome));
}

TEST_F(ConsoleLink, BoardThatBootsAfterOpeningIsWaitedFor)
{
    struct Case {
        UInt64 BootMs;
        bool Passes;
    };
    // The two times lie on either side of the port check's patience: a board up after 1800 ms is
    // accepted, one that needs 2600 ms is taken for a wrong port.
    for (const Case c : {Case{1800, true}, Case{2600, false}}) {
        SCOPED_TRACE(c.BootMs);
        board.written.clear();
        window.boxes.clear();
        const UInt64 opened = window.clock.Milliseconds();
        // Nothing comes back while it boots; then its banner.
        board.silent = true;
        // The hook refers to this pass's case and start time, so each pass installs its own before
        // it connects.
        window.OnServe = [&] {
            if (board.silent && window.clock.Milliseconds() - opened >= c.BootMs) {
                board.silent = false;
                board.replies = {"\r", "Grbl 0.9j ['$' for help]\r"};
            }
            board.Deliver(console);
        };
        console.ConnectClick();
        ASSERT_EQ(window.boxes.size(), 1U);
        EXPECT_EQ(window.boxes[0].Text, c.Passes ? ct::Connected : ct::WrongPort);
        // A failed check must close the port again.
        EXPECT_EQ(board.open, c.Passes);
        // Only a link that was opened needs closing; after a failed check this click would start
        // another connect.
        if (c.Passes) console.ConnectClick();
        board.silent = false;
    }
}

TEST_F(ConsoleLink, FailedConnectLeavesTheClosedState)
{
    struct Case {
        const char* Name;
        std::function<void(TFakeBoard&)> Break;
        const char* Box;
    };
    // A port that opens but stays silent is called the wrong port, while one that cannot be opened
    // or written to counts as a failed connect.
    const Case cases[] = {
        {"silent", [](TFakeBoard& b) { b.silent = true; }, ct::WrongPort},
        {"unopenable", [](TFakeBoard& b) { b.openable = false; }, ct::ConnectFailed},
        {"write fails", [](TFakeBoard& b) { b.failWrites = true; }, ct::ConnectFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeBoard fresh;
        // Copying a new board over the old one clears its flags and records, while the console
        // keeps its reference to the same object.
        board = fresh;
        window.boxes.clear();
        c.Break(board);
        console.ConnectClick();
        ASSERT_EQ(window.boxes.size(), 1U);
        EXPECT_EQ(window.boxes[0].Text, c.Box);
        EXPECT_FALSE(board.open);
        EXPECT_FALSE(window.polling);
        // A link left in the connecting state would go on treating received lines as replies to
        // the port check.
        EXPECT_NE(console.State().Link, TLinkState::Connecting);
        EXPECT_TRUE(window.IsEnabled(TConsoleControl::ComConnect));
        EXPECT_TRUE(window.IsEnabled(TConsoleControl::PortBoxes));
        EXPECT_FALSE(window.IsEnabled(TConsoleControl::GroupManual));
        EXPECT_EQ(window.connectCaption, "Connect");
    }
}

TEST_F(ConsoleLink, DisconnectResetsUnlocksAndCloses)
{
    // Connect also forgets what was written so far, so the bytes below belong to the disconnect
    // alone.
    Connect();
    console.ConnectClick();
    // The banner after the reset zeroes once the unlock was answered.
    EXPECT_EQ(board.written, "\x18\r$X\rG92 X0 Y0 Z0\r");
    EXPECT_FALSE(board.open);
    EXPECT_FALSE(window.polling);
    EXPECT_EQ(window.state, "-----");
    ASSERT_EQ(window.boxes.size(), 1U);
    EXPECT_EQ(window.boxes[0].Text, ct::Disconnected);
    // A timer tick that comes after closing must write nothing, so the bytes stay the same.
    console.PollTimer();
    EXPECT_EQ(board.written, "\x18\r$X\rG92 X0 Y0 Z0\r");
}

TEST_F(ConsoleLink, FailedWriteGivesOneBoxAndTheClosedStateKeepingTheGrid)
{
    struct Case {
        const char* Name;
        std::function<void(TConsole&)> Act;
    };
    // Different ways to meet a lost port during a run: the status poll, the next row sent after an
    // "ok", a jog, the continue button, and the port's own notice, which needs no write.
    const Case cases[] = {
        {"poll", [](TConsole& c) { c.PollTimer(); }},
        {"row", [](TConsole& c) { c.Receive("ok\r"); }},
        {"jog", [](TConsole& c) { c.Jog('X', false); }},
        {"cont", [](TConsole& c) { c.ContClick(); }},
        {"device gone", [](TConsole& c) { c.PortFailed(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case before left the writes failing, and Connect could not succeed with that.
        board.failWrites = false;
        Connect();
        // Replies held back keep the three rows from completing, so the run is still active when
        // the port fails.
        window.OnServe = nullptr;
        SetRows({"G0 X1", "G0 X2", "G0 X3"});
        console.StartClick(false);
        board.failWrites = true;
        // Without a guard in the console, this poll would fail as well and put up a second box.
        window.WhileShown = [this] { console.PollTimer(); };  // the poll goes on while the box is up
        c.Act(console);
        window.WhileShown = nullptr;
        ASSERT_EQ(window.boxes.size(), 1U);
        EXPECT_EQ(window.boxes[0].Text, ct::ConnectionError);
        EXPECT_FALSE(board.open);
        EXPECT_FALSE(window.polling);
        EXPECT_FALSE(console.FileRunActive());
        EXPECT_TRUE(window.startChecked);
        EXPECT_TRUE(window.IsEnabled(TConsoleControl::ComConnect));
        EXPECT_EQ(Column(0), (std::vector<AnsiString>{"G0 X1", "G0 X2", "G0 X3"}));
        window.OnServe = [this] { board.Deliver(console); };
    }
}

// The reset and unlock of a disconnect cannot be written here. The link closes all the same, and
// the one box tells of the error instead of the usual disconnect.
TEST_F(ConsoleLink, DisconnectCompletesWhenItsWritesFail)
{
    Connect();
    board.failWrites = true;
    console.ConnectClick();
    ASSERT_EQ(window.boxes.size(), 1U);
    EXPECT_EQ(window.boxes[0].Text, ct::ConnectionError);
    EXPECT_FALSE(board.open);
    EXPECT_EQ(window.connectCaption, "Connect");
    EXPECT_TRUE(window.IsEnabled(TConsoleControl::PortBoxes));
}

TEST_F(ConsoleLink, LinesOutsideARun)
{
    Connect();
    console.Receive("ok\r");
    EXPECT_EQ(window.monitor, "ok\r\n");
    window.monitor.clear();
    // A report that does not convert sets what it got so far; the next line is dispatched.
    console.Receive("<Idle,MPos:1.000,2.000,3.000,WPos:0.500,x,0.000>\r");
    // The first coordinate was set before the "x" stopped the conversion, and it is shown with the
    // user interface's decimal comma. The second stays empty.
    EXPECT_EQ(window.readouts[0], "0,500");
    EXPECT_EQ(window.readouts[1], "");
    console.Receive("<Idle,MPos:1.000,2.000,3.000>\r");
    console.Receive("ok\r");
    // One line only: neither the broken report nor the one without WPos reached the monitor.
    EXPECT_EQ(window.monitor, "ok\r\n");
    console.Receive("<Idle,MPos:1.000,2.000,3.000,WPos:0.500,0.250,0.000,Buf:0,RX:0>\r");
    EXPECT_EQ(window.readouts, (std::array<AnsiString, 3>{"0,500", "0,250", "0,000"}));
    EXPECT_EQ(window.state, "Idle");
    EXPECT_EQ(window.stateColor, clLime);
    // Idle reports update the readouts but leave no trace in the log.
    EXPECT_TRUE(window.processLog.empty());
    // A motion outside a run is logged and plotted.
    console.Receive("<Run,MPos:1.000,2.000,3.000,WPos:0.600,0.250,0.000>\r");
    EXPECT_EQ(window.state, "Busy");
    EXPECT_EQ(window.stateColor, clRed);
    // The first point of a motion is entered twice, once as the start of the path and once as its
    // first position. In the chart this is a move followed by a line.
    EXPECT_EQ(window.processLog, (std::vector<AnsiString>{"1  0,600  0,250  0,000", "1  0,600  0,250  0,000"}));
    EXPECT_EQ(window.chart, (std::vector<AnsiString>{"M", "L"}));
}

TEST_F(ConsoleLink, AnyLineDuringThePortCheckOnlyCounts)
{
    // The board stays silent; a banner comes while the check serves messages, and counts as its reply.
    board.silent = true;
    bool heard = false;
    AnsiString monitor;
    AnsiString written;
    // Acts once, on the first serve during the port check. It never delivers from the board, so
    // the banner passed to Receive is the one reply the check can get.
    window.OnServe = [&] {
        if (heard || console.State().Link != TLinkState::Connecting) return;
        heard = true;
        monitor = window.monitor;
        written = board.written;
        console.Receive("Grbl 0.9j ['$' for help]\r");
        // Both strings held the state before the call; from here they hold just what Receive
        // added.
        monitor = window.monitor.substr(monitor.size());
        written = board.written.substr(written.size());
    };
    console.ConnectClick();
    EXPECT_EQ(console.State().Link, TLinkState::Open);
    // The banner's own text is not shown, and the line below checks that it set off no zeroing, as
    // a banner after a later reset does.
    EXPECT_EQ(monitor, "Check Port ... \n");
    EXPECT_TRUE(written.empty());
}

}  // namespace
