// The console on the serial component against the simulated controller on a pseudo-terminal, in real time.

#include "app/console/ConsoleTexts.h"
#include "app/console/SerialConsolePort.h"
#include "platform/ui/Timer.h"
#include "tests/support/FakeClock.h"
#include "serial/SerDataPacket.h"
#include "tests/app/console/ConsoleFixture.h"
#include "tests/serial/SerialTestSupport.h"
#include "tools/simulated-controller/SimulatedController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

namespace ct = consoletexts;

// The window with real waits: its boxes serve the loop for a while, as a box does until it is answered, and
// its poll timer runs on the loop.
class TBoardWindow : public TFakeWindow {
public:
    TBoardWindow()
    {
        poll.SetEnabled(false);
        // The poll counts in the first test are reckoned from this interval.
        poll.SetInterval(150);
        WhileShown = [] { PumpFor(150); };
    }
    void ProcessMessages() override { EventLoop().ProcessMessages(); }
    void Sleep(Integer Milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds)); }
    void SetPollTimer(bool Enabled) override
    {
        TFakeWindow::SetPollTimer(Enabled);
        poll.SetEnabled(Enabled);
        // ClosedAfter takes this as the moment the connection was closed. A box shown afterwards
        // pumps the loop, so a time read after the box would be too late.
        if (!Enabled) pollStoppedAt = GetTickCount64();
    }

    TTimer poll{nullptr};
    UInt64 pollStoppedAt = 0;
};

// Wires a whole console to a simulated board. Lines from the board go through the port and the
// packet splitter into console.Receive, and the console writes through line to the same port. A
// test calls StartBoard, then Connect, and then drives the console while pumping the event loop,
// since replies, polls and port errors arrive only there.
class ConsoleOnBoard : public testing::Test {
protected:
    void StartBoard(const TSimulatedControllerOptions& Options = {})
    {
        controller = std::make_unique<TSimulatedController>(Options);
        controller->Start();
        // The path exists only once the controller is made, so StartBoard has to come before
        // Connect.
        window.portName = controller->SlavePath();
    }
    void SetUp() override
    {
        port.SetBaudRate(br115200);
        port.SetTriggersOnRxChar(false);
        packets.SetSerPort(&port);
        packets.OnPacket = TSerStrEvent::Bind([this](TObject*, const AnsiString& line) {
            // The raw lines are kept as well, so that a test can look at what reached the console.
            heard.push_back(line);
            console.Receive(line);
        });
        port.OnError = TSerErrorEvent::Bind([this](TObject*, TSerErrors errors) {
            // Only an I/O error counts as a failed port; other serial errors are not passed on.
            if (errors.Contains(ceIO)) console.PortFailed();
        });
        window.poll.SetOnTimer(TNotifyEvent::Bind([this](TObject*) { console.PollTimer(); }));
        // Without fixed rows and columns, grid row 0 is the first program row. Column 0 holds its
        // text, column 1 the mark that it was sent and column 2 the board's answer.
        grid.SetFixedRows(0);
        grid.SetFixedCols(0);
        grid.SetColCount(3);
    }
    void TearDown() override
    {
        // Stopped before the port closes, so that no late tick polls a closed connection.
        window.poll.SetEnabled(false);
        line.Close();
    }

    void Connect()
    {
        // The same click disconnects when the port is open, so this helper is for a closed
        // connection only.
        console.ConnectClick();
        ASSERT_TRUE(window.polling);
        // The box that reports the connection is dropped, so tests count only the boxes that come
        // later.
        window.boxes.clear();
    }
    void SetRows(const std::vector<AnsiString>& Rows)
    {
        grid.SetRowCount(static_cast<Integer>(Rows.size()));
        for (size_t i = 0; i < Rows.size(); ++i) grid.SetCells(0, static_cast<Integer>(i), Rows[i]);
    }
    // A run of 200 short dwells, past its first rows.
    void RunUnderWay()
    {
        StartBoard();
        Connect();
        // 200 dwells of 0.05 s make about ten seconds of run, which leaves time to cause a fault
        // in the middle.
        SetRows(std::vector<AnsiString>(200, "G4 P0.05"));
        console.StartClick(false);
        // Being past row 3 means that the first rows have been answered, so tests can expect "ok"
        // in row 0.
        ASSERT_TRUE(PumpUntil([this] { return console.CurrentRow() > 3; }));
    }
    bool RunEnds(int TimeoutMs = 10000)
    {
        // False means that the time ran out with the run still active.
        return PumpUntil([this] { return !console.FileRunActive(); }, TimeoutMs);
    }
    bool Received(const AnsiString& Line)
    {
        const auto lines = controller->ReceivedLines();
        // Compares whole lines over everything since the board started, so a line sent by an
        // earlier step counts too.
        return std::find(lines.begin(), lines.end(), Line) != lines.end();
    }
    // The board's answers to the lines received with this text, in order (empty: none sent).
    std::vector<AnsiString> RepliesTo(const AnsiString& Line)
    {
        std::vector<AnsiString> replies;
        // Each receipt adds one entry, answered or not, so the size of the result tells how often
        // the line arrived.
        for (const TTranscriptLine& l : controller->Transcript().Lines)
            if (l.Text == Line) replies.push_back(l.Reply);
        return replies;
    }
    // The lines received that are rows of the grid, in order.
    std::vector<const TTranscriptLine*> RowLines(const TTranscript& Transcript, const AnsiString& Prefix)
    {
        std::vector<const TTranscriptLine*> rows;
        for (const TTranscriptLine& line : Transcript.Lines)
            if (line.Text.starts_with(Prefix)) rows.push_back(&line);
        return rows;
    }
    std::vector<AnsiString> Column(Integer Col)
    {
        std::vector<AnsiString> cells;
        for (Integer r = 0; r < grid.RowCount(); ++r) cells.push_back(grid.Cells(Col, r));
        return cells;
    }

    std::unique_ptr<TSimulatedController> controller;
    // Order matters from here on: line refers to port and packets, and the console to window, line
    // and grid. Each is built after what it uses and destroyed before it, and the controller,
    // declared first, goes last.
    TSerPort port{nullptr};
    TSerDataPacket packets{nullptr};
    TSerialConsolePort line{port, packets};
    TGridModel grid;
    TBoardWindow window;
    TConsole console{window, line, grid, DecimalComma()};
    std::vector<AnsiString> heard;
};

TEST_F(ConsoleOnBoard, ConnectsPollsAndStreamsTenThousandRowsOneAtATime)
{
    StartBoard();
    Connect();
    const TTranscript greeting = controller->Transcript();
    // Connecting opens with a reset byte and empty lines; the unlock follows a reset later in the
    // greeting.
    EXPECT_TRUE(greeting.Bytes.starts_with("\x18\r\r\r")) << greeting.Bytes;
    EXPECT_NE(greeting.Bytes.find("\x18\r$X\r"), AnsiString::npos);
    EXPECT_TRUE(Received("G92 X0 Y0 Z0"));

    // A "?" every 150 ms while connected.
    const auto polls = [this] {
        const AnsiString bytes = controller->Transcript().Bytes;
        return std::count(bytes.begin(), bytes.end(), '?');
    };
    const auto before = polls();
    PumpFor(1500);
    // 1500 ms at 150 ms gives ten polls. The range allows for a slow loop and for one more tick at
    // the edge.
    EXPECT_GE(polls() - before, 6);
    EXPECT_LE(polls() - before, 11);

    constexpr Integer Rows = 10000;
    std::vector<AnsiString> rows;
    // The texts repeat every 50 rows, so rows 0 and 50 are both "G1 X0 F900". A lost or doubled
    // row shows in the count and in the comparison by position.
    for (Integer i = 0; i < Rows; ++i) rows.push_back("G1 X" + std::to_string(i % 50) + " F900");
    SetRows(rows);
    console.StartClick(false);
    // Ten thousand real round trips need far more than the default ten seconds.
    ASSERT_TRUE(RunEnds(300000));
    EXPECT_TRUE(window.boxes.empty());
    const TTranscript transcript = controller->Transcript();
    const auto sent = RowLines(transcript, "G1 X");
    ASSERT_EQ(sent.size(), static_cast<size_t>(Rows));
    for (Integer i = 0; i < Rows; ++i) {
        ASSERT_EQ(sent[i]->Text, rows[i]) << i;
        ASSERT_EQ(grid.Cells(2, i), "ok") << i;
        // Not a byte of a row before its predecessor was answered.
        if (i > 0) {
            // Both numbers are positions in the stream of received bytes: the row must begin no
            // earlier than the point reached when the previous answer went out.
            ASSERT_GE(sent[i]->Begin, sent[i - 1]->AnsweredAfter) << i;
        }
    }

    // On an open connection this click disconnects, and no further "?" may reach the board.
    console.ConnectClick();
    EXPECT_FALSE(window.polling);
    const auto afterDisconnect = polls();
    PumpFor(400);
    EXPECT_EQ(polls(), afterDisconnect);
}

TEST_F(ConsoleOnBoard, ToolChangeHoldsUntilCont)
{
    StartBoard();
    Connect();
    window.useToolChange = true;
    SetRows({"G0 X1", "T2 M6", "G0 X2"});
    console.StartClick(false);
    ASSERT_TRUE(PumpUntil([this] { return Received("G28.1"); }));
    // The wait gives a wrongly released row time to arrive, so that its absence means something.
    PumpFor(300);
    EXPECT_FALSE(Received("G0 X2"));
    EXPECT_TRUE(console.FileRunActive());
    console.ContClick();
    ASSERT_TRUE(RunEnds());
    std::vector<AnsiString> tail;
    for (const AnsiString& l : controller->ReceivedLines())
        if (!l.empty()) tail.push_back(l);
    // The program never started the spindle: Cont leaves it off.
    const std::vector<AnsiString> expected{"G0 X1", "T2 M6", "M5", "G0 Z20", "G28.1", "G28", "G90", "G0 X2"};
    ASSERT_GE(tail.size(), expected.size());
    // Only the end is compared, because the greeting's lines come first. Bare line ends were left
    // out above.
    EXPECT_EQ(std::vector<AnsiString>(tail.end() - static_cast<ptrdiff_t>(expected.size()), tail.end()), expected);
    // The board takes no M6: the row keeps its own error.
    EXPECT_EQ(Column(2), (std::vector<AnsiString>{"ok", "error: Unsupported command", "ok"}));
}

TEST_F(ConsoleOnBoard, HaltContAndReset)
{
    TSimulatedControllerOptions options;
    // Six moves of 300 ms keep the board busy long enough for a halt, a resume and a reset.
    options.MoveTimeMs = 300;
    options.PlannerBlocks = 1;  // each move's "ok" waits for the one before to end: the run lasts
    StartBoard(options);
    Connect();
    SetRows({"G0 X1", "G0 X2", "G0 X3", "G0 X4", "G0 X5", "G0 X6"});
    console.StartClick(false);
    ASSERT_TRUE(PumpUntil([this] { return controller->State() == "Run"; }));
    console.HaltClick();
    ASSERT_TRUE(PumpUntil([this] { return controller->State() == "Hold"; }));
    console.ContClick();
    ASSERT_TRUE(PumpUntil([this] { return controller->State() == "Run"; }));
    // Connecting resets the board too, so the test looks at the difference and not at the total.
    const Integer resets = controller->SoftResets();
    console.SoftResetClick();
    ASSERT_TRUE(RunEnds());
    EXPECT_EQ(controller->SoftResets(), resets + 1);
    EXPECT_NE(window.monitor.find("Programmlauf abgebrochen"), AnsiString::npos);
    // The last row never arriving shows that the reset cut the run short and that it did not
    // simply finish.
    EXPECT_FALSE(Received("G0 X6"));
}

// A reset that cuts a motion locks the board, and the board takes its time to greet; what it is sent meanwhile is
// lost. The unlock and the work zero wait for the greeting.
TEST_F(ConsoleOnBoard, ConnectAndDisconnectWhileTheBoardMovesLeaveItUnlocked)
{
    // The move lasts far longer than the reset, so the board is still in motion when each of the
    // two resets below reaches it.
    StartBoard({.MoveTimeMs = 5000, .ResetTimeMs = 600});
    Connect();
    const auto move = [this] {
        console.ManualInput("G0 X10");
        ASSERT_TRUE(PumpUntil([this] { return controller->State() == "Run"; }));
    };
    move();
    // The window went without a word; another connects while the board still moves.
    console.ClosePort();
    console.ConnectClick();
    ASSERT_EQ(window.boxes.size(), 1U);
    EXPECT_EQ(window.boxes[0].Text, ct::Connected);
    // The unlock can have been sent more than once, with an early one lost, so only the last
    // answer counts.
    ASSERT_FALSE(RepliesTo("$X").empty());
    EXPECT_TRUE(RepliesTo("$X").back().ends_with("ok\r\n"));
    EXPECT_EQ(RepliesTo("G92 X0 Y0 Z0").back(), "ok\r\n");
    EXPECT_EQ(controller->State(), "Idle");
    EXPECT_TRUE(window.IsEnabled(TConsoleControl::GoHome));
    EXPECT_NE(window.state, "Alarm");

    move();
    // Now a disconnect in mid-move: the board has to be left idle, not locked in an alarm.
    console.ConnectClick();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(controller->State(), "Idle");
}

TEST_F(ConsoleOnBoard, NotStopMidRunReconnectsAndRestoresTheWorkZero)
{
    StartBoard();
    Connect();
    console.SendManual("G0 X10 Y20 Z-5");
    // The zero must be set at a reported standstill. It then lies at machine 10, 20, -5, which the
    // positions below are reckoned from.
    ASSERT_TRUE(PumpUntil([this] { return console.LastStatusLine().starts_with("<Idle,MPos:10.000,20.000,-5.000"); }));
    console.SetZero();
    std::vector<AnsiString> rows{"G0 X2.5 Y0 Z-2.25"};  // machine position 12.5, 20, -7.25
    for (int i = 0; i < 30; ++i) rows.push_back("G4 P0.2");
    SetRows(rows);
    console.StartClick(false);
    // Waits until the move has ended and its final position has been reported, so the position to
    // restore is known exactly before the stop.
    ASSERT_TRUE(PumpUntil([this] {
        return console.CurrentRow() >= 3 && console.LastStatusLine().find("MPos:12.500,20.000,-7.250") != AnsiString::npos;
    }));
    console.StartClick(true);
    EXPECT_FALSE(console.FileRunActive());
    EXPECT_TRUE(window.polling);
    // The banner's zeroing reaches the board before the restore.
    ASSERT_TRUE(PumpUntil([this] { return Received("G92 X2.500 Y0.000 Z-2.250"); }));
    const auto lines = controller->ReceivedLines();
    EXPECT_EQ(lines.back(), "G92 X2.500 Y0.000 Z-2.250");
    // The order is the point: machine X 12.5 less the zero at 10 gives the restored 2.5, and a
    // zeroing that came after it would wipe that out.
    EXPECT_EQ(lines[lines.size() - 2], "G92 X0 Y0 Z0");
    PumpFor(300);
    const TAxes work = controller->WorkPosition();
    EXPECT_NEAR(work[0], 2.5, 1e-3);
    EXPECT_NEAR(work[1], 0, 1e-3);
    EXPECT_NEAR(work[2], -2.25, 1e-3);
    // No row after the stop: the board heard exactly the rows marked sent.
    const auto sentRows = std::count(lines.begin(), lines.end(), "G4 P0.2");
    const std::vector<AnsiString> sentMarks = Column(1);
    // The first mark belongs to the "G0" move, which the count of dwells on the board's side does
    // not include.
    const auto marked = std::count(sentMarks.begin() + 1, sentMarks.end(), "ok");
    EXPECT_EQ(sentRows, marked);
}

TEST_F(ConsoleOnBoard, HangUpMidRunGivesOneBoxAndKeepsTheGrid)
{
    ASSERT_NO_FATAL_FAILURE(RunUnderWay());
    controller->HangUp();
    ASSERT_TRUE(PumpUntil([this] { return !port.Connected(); }));
    // Further polls and port errors have time to come in here; they must not add a second box.
    PumpFor(400);
    ASSERT_EQ(window.boxes.size(), 1U);
    EXPECT_EQ(window.boxes[0].Text, ct::ConnectionError);
    EXPECT_FALSE(console.FileRunActive());
    EXPECT_FALSE(window.polling);
    EXPECT_EQ(window.connectCaption, "Connect");
    EXPECT_EQ(grid.RowCount(), 200);
    EXPECT_EQ(grid.Cells(2, 0), "ok");
}

TEST_F(ConsoleOnBoard, SilentBoardMidRunStopsTheRowsAndNotStopFindsNoBoard)
{
    ASSERT_NO_FATAL_FAILURE(RunUnderWay());
    controller->SetSilent(true);
    // Lets what was already on its way arrive, so that the counts taken next stand still unless a
    // new row is sent.
    PumpFor(200);
    const size_t heard = controller->ReceivedLines().size();
    const Integer row = console.CurrentRow();
    PumpFor(400);
    EXPECT_EQ(console.CurrentRow(), row);
    EXPECT_EQ(controller->ReceivedLines().size(), heard);
    // The stop resets the board and waits for an answer. None comes, so the port is treated as one
    // without a board and is closed.
    console.StartClick(true);
    ASSERT_FALSE(window.boxes.empty());
    EXPECT_EQ(window.boxes.back().Text, ct::WrongPort);
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(grid.RowCount(), 200);
    EXPECT_EQ(grid.Cells(2, 0), "ok");
}

TEST_F(ConsoleOnBoard, CommentsWithRealTimeBytesStayOffTheWire)
{
    StartBoard();
    Connect();
    // The greeting contains a reset byte itself, so the checks look only at what follows this
    // point.
    const size_t before = controller->Transcript().Bytes.size();
    // Three comments contain a byte the board would act on at once and are removed together with
    // the blank before them. The last one is harmless and goes out unchanged.
    const std::vector<AnsiString> rows{"G1 X1 F100 (Achtung!)", "G0 X2 (~)", "G0 X3 ; ?", "G0 X4 (note)"};
    SetRows(rows);
    console.StartClick(false);
    ASSERT_TRUE(RunEnds());
    console.ManualInput("G0 X5 (Achtung!)");
    ASSERT_TRUE(PumpUntil([this] { return Received("G0 X5"); }));
    PumpFor(200);
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_EQ(Column(0), rows);
    const TTranscript transcript = controller->Transcript();
    std::vector<AnsiString> lines;
    for (const TTranscriptLine& line : transcript.Lines) {
        if (line.Begin < before) continue;
        lines.push_back(line.Text);
        const AnsiString bytes = transcript.Bytes.substr(line.Begin, line.End - line.Begin);
        EXPECT_EQ(bytes.find_first_of("!~?\x18"), AnsiString::npos) << bytes;
    }
    // Besides the four rows and the input, one empty line goes out between them.
    EXPECT_EQ(lines, (std::vector<AnsiString>{"G1 X1 F100", "G0 X2", "G0 X3", "G0 X4 (note)", "", "G0 X5"}));
    // Nothing held or resumed the board: only the poll's "?" besides the lines.
    EXPECT_EQ(transcript.Bytes.find_first_of("!~\x18", before), AnsiString::npos);
    EXPECT_EQ(controller->State(), "Idle");
}

// Tab, vertical tab and form feed, as editors and CAM programs write them: the clipboard's lines, the rows and the
// input go out with a blank in their place; the grid keeps them as they came.
TEST_F(ConsoleOnBoard, TabsAndFormFeedsGoAsBlanks)
{
    StartBoard();
    Connect();
    const size_t before = controller->Transcript().Bytes.size();
    window.clipboard = "G1\tX1 F100\nG0 X2\f\n\vG0\tX3 (a\tb)\n";
    console.LoadClipboard();
    ASSERT_TRUE(window.boxes.empty());
    console.StartClick(false);
    ASSERT_TRUE(RunEnds());
    console.ManualInput("G0\tX4\f");
    // The closing form feed becomes a blank and is not trimmed, so the line must be looked up with
    // it.
    ASSERT_TRUE(PumpUntil([this] { return Received("G0 X4 "); }));
    PumpFor(200);
    EXPECT_TRUE(window.boxes.empty());
    // The text's final line end gives a fourth, empty row, which is sent and answered like the
    // others.
    EXPECT_EQ(Column(0), (std::vector<AnsiString>{"G1\tX1 F100", "G0 X2\f", "\vG0\tX3 (a\tb)", ""}));
    EXPECT_EQ(Column(2), (std::vector<AnsiString>{"ok", "ok", "ok", "ok"}));
    const TTranscript transcript = controller->Transcript();
    std::vector<AnsiString> lines;
    for (const TTranscriptLine& line : transcript.Lines)
        if (line.Begin >= before) lines.push_back(line.Text);
    // Of the two empty lines one is the empty fourth row; the other comes between run and input,
    // as with any program.
    EXPECT_EQ(lines, (std::vector<AnsiString>{"G1 X1 F100", "G0 X2 ", " G0 X3 (a b)", "", "", "G0 X4 "}));
    EXPECT_EQ(transcript.Bytes.find_first_of("\t\v\f", before), AnsiString::npos);
    // A list with exactly one "ok" also shows that the line arrived only once.
    for (const char* line : {"G1 X1 F100", "G0 X4 "}) EXPECT_EQ(RepliesTo(line), std::vector<AnsiString>{"ok\r\n"});
    EXPECT_EQ(controller->State(), "Idle");
}

// A bare real-time byte, or a line longer than the board's line buffer (it would cut it and run the rest as a
// line of its own): refused before a byte of the run or the input goes out, naming the row.
TEST_F(ConsoleOnBoard, LinesTheBoardCannotTakeAreRefusedBeforeAByteGoesOut)
{
    StartBoard();
    Connect();
    const AnsiString inputRefused = AnsiString(ct::InputRefused) + ct::Unsendable + ct::InputRefusedRest;
    // Eight characters and 74 zeros make a row of 82.
    const AnsiString longRow = "G1 X4 Y4" + AnsiString(74, '0');
    AnsiString pasted;
    // The loop runs to at least 306 characters, and the case cuts the text to exactly that.
    for (Integer i = 0; pasted.size() < 306; ++i) pasted += "G1 X" + std::to_string(i) + " ";
    struct Case {
        const char* Name;
        std::function<void()> Act;
        AnsiString Box;
    };
    const Case cases[] = {
        {"row with a feed hold",
         [this] {
             // Boxes count rows from one, so the bad row at index 1 is named as row 2.
             SetRows({"G0 X1", "G0 X2 !", "G0 X3"});
             console.StartClick(false);
         },
         ct::Row + AnsiString("2") + ct::Unsendable + ct::RunRefused},
        {"row with a reset",
         [this] {
             SetRows({"G0 X1 \x18", "G0 X2"});
             console.StartClick(false);
         },
         ct::Row + AnsiString("1") + ct::Unsendable + ct::RunRefused},
        {"input with a feed hold", [this] { console.ManualInput("G0 X1 !"); }, inputRefused},
        {"input with a reset", [this] { console.ManualInput("\x18"); }, inputRefused},
        {"row with a bell",
         [this] {
             SetRows({"G0 X1", "G0 X2\a"});
             console.StartClick(false);
         },
         ct::Row + AnsiString("2") + ct::Unsendable + ct::RunRefused},
        {"row past the receive buffer as sent, tabs for blanks",
         [this] {
             // 5 + 130 + 2 characters make 137. Tabs go out as blanks, so each one counts towards
             // the length.
             SetRows({"G1\tX1" + AnsiString(130, '\t') + "Y1"});
             console.StartClick(false);
         },
         ct::Row + AnsiString("1") + ct::TooLong + ct::RunRefused},
        {"long row after the spindle's",
         [&] {
             // The bad row is the fifth, behind the one that starts the spindle. Nothing may go
             // out before the whole program has been checked, or the spindle would be left
             // running.
             SetRows({"M3 S1000", "G1 X1 F100", "G1 X2", "G1 X3", longRow, "G1 X5"});
             console.StartClick(false);
         },
         ct::Row + AnsiString("5") + ct::TooLong + ct::RunRefused},
        {"long input", [&] { console.ManualInput(pasted.substr(0, 306)); },
         AnsiString(ct::InputRefused) + ct::TooLong + ct::InputRefusedRest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        window.boxes.clear();
        const size_t before = controller->Transcript().Bytes.size();
        const Integer resets = controller->SoftResets();
        c.Act();
        PumpFor(300);
        ASSERT_EQ(window.boxes.size(), 1U);
        EXPECT_EQ(window.boxes[0].Text, c.Box);
        const AnsiString after = controller->Transcript().Bytes.substr(before);
        // Polling goes on during each case, so "?" is the one byte allowed.
        EXPECT_EQ(after.find_first_not_of('?'), AnsiString::npos) << after;
        EXPECT_EQ(controller->SoftResets(), resets);
        EXPECT_FALSE(console.FileRunActive());
        EXPECT_TRUE(window.startChecked);
        EXPECT_TRUE(window.polling);
    }
}

// The console's clock runs twice as fast as the board's: the link's rules in its own time, in half the wait.
class TFastClock : public TClock {
public:
    UInt64 Milliseconds() const override
    {
        const auto elapsed = std::chrono::steady_clock::now() - started_;
        // Time since the start counts double: after 1500 ms of real time this clock has moved on
        // by 3000.
        return start_ + 2 * static_cast<UInt64>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }

private:
    // Read from the clock in force before the override, so the time does not jump when this one
    // takes over.
    UInt64 start_ = Clock().Milliseconds();
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

// Runs the same setup under the fast clock, for tests of how long the console puts up with a
// faulty link. Times taken with GetTickCount64 here are in the console's time, like the watchdog's
// limits they are compared with.
class ConsoleOnBoardWatched : public ConsoleOnBoard {
protected:
    // How long after the fault the connection was closed (before its box), by the console's clock.
    UInt64 ClosedAfter(UInt64 FaultAt)
    {
        // EXPECT and not ASSERT, because a function that returns a value cannot use the latter.
        EXPECT_TRUE(PumpUntil([this] { return !port.Connected(); }, 10000));
        return window.pollStoppedAt - FaultAt;
    }
    void ExpectClosedWithOneBox(const AnsiString& Text, Integer Rows)
    {
        ASSERT_EQ(window.boxes.size(), 1U);
        EXPECT_EQ(window.boxes[0].Text, Text);
        EXPECT_FALSE(console.FileRunActive());
        EXPECT_FALSE(window.polling);
        EXPECT_EQ(window.connectCaption, "Connect");
        EXPECT_EQ(grid.RowCount(), Rows);
    }

    // Declared before the override that points to it, so it also outlives it.
    TFastClock fast;
    TClockOverride clockOverride{fast};
};

TEST_F(ConsoleOnBoardWatched, SilentBoardStopsTheRunWithinThreeSeconds)
{
    ASSERT_NO_FATAL_FAILURE(RunUnderWay());
    controller->SetSilent(true);
    const UInt64 silentFrom = GetTickCount64();
    const UInt64 took = ClosedAfter(silentFrom);
    // Silence counts from the last byte received, which can be somewhat older than the fault;
    // hence the 300 ms of tolerance below the limit.
    EXPECT_GE(took, TLinkWatchdog::SilenceMs - 300);
    EXPECT_LE(took, 3000U);
    const Integer row = console.CurrentRow();
    // The seconds since the last byte, by the console's clock.
    ASSERT_FALSE(window.boxes.empty());
    const size_t at = AnsiString(ct::BoardSilent).size();
    // The number sits between the fixed opening text and the next blank, with a decimal comma, as
    // in "2,5". It varies from run to run, so it is read here and put into the expected text.
    const AnsiString seconds = window.boxes[0].Text.substr(at, window.boxes[0].Text.find(' ', at) - at);
    EXPECT_TRUE(seconds.size() == 3 && (seconds[0] == '2' || seconds[0] == '3') && seconds[1] == ',') << seconds;
    // The last row sent, counted as the operator counts the rows: the number of rows sent.
    const std::vector<AnsiString> sentColumn = Column(1);
    const auto sent = std::count(sentColumn.begin(), sentColumn.end(), "ok");
    ExpectClosedWithOneBox(ct::BoardSilent + seconds + ct::BoardSilentRest + ct::RunStoppedAt + std::to_string(sent) +
                               "." + ct::PortClosed,
                           200);
    EXPECT_EQ(grid.Cells(2, 0), "ok");
    // After the stop the current row is still the last one sent, so it carries the mark.
    EXPECT_EQ(grid.Cells(1, row), "ok");
    // The feed hold reached the board before its port closed.
    ASSERT_TRUE(PumpUntil([this] { return !controller->Transcript().Closes.empty(); }));
    const TTranscript transcript = controller->Transcript();
    // The hold has to be the last thing written before the close; without it the machine would
    // work on through the moves it already holds.
    EXPECT_TRUE(transcript.Bytes.substr(0, transcript.Closes[0]).ends_with("!\r")) << transcript.Bytes;
    EXPECT_TRUE(transcript.OutputDiscards.empty());
}

TEST_F(ConsoleOnBoardWatched, DroppedReplyStopsTheRunAndNamesTheRow)
{
    StartBoard();
    Connect();
    SetRows({"G0 X1", "G0 X2", "G0 X3"});
    // Set before the start, so that the reply lost is the one to row 1.
    controller->DropNextReply();
    console.StartClick(false);
    // The board is Idle at once: the rule's two seconds count from its first Idle report.
    const UInt64 took = ClosedAfter(GetTickCount64());
    EXPECT_GE(took, TLinkWatchdog::IdleOwedMs);
    EXPECT_LE(took, TLinkWatchdog::IdleOwedMs + 1000);
    ExpectClosedWithOneBox(
        AnsiString(ct::Row) + "1" + ct::ReplyLost + ct::RunStoppedAt + "1." + ct::PortClosed, 3);
    // Row 1 stays marked as sent but has no answer, and the later rows were never touched.
    EXPECT_EQ(Column(1), (std::vector<AnsiString>{"ok", "", ""}));
    EXPECT_EQ(Column(2), (std::vector<AnsiString>{"", "", ""}));
    EXPECT_FALSE(Received("G0 X2"));
}

TEST_F(ConsoleOnBoardWatched, LongMoveReportedAsRunDoesNotStopTheRun)
{
    TSimulatedControllerOptions options;
    options.MoveTimeMs = 5000;  // ten seconds by the console's clock
    options.PlannerBlocks = 1;  // the second row's reply waits for the first move to end
    StartBoard(options);
    Connect();
    SetRows({"G0 X1", "G0 X2"});
    console.StartClick(false);
    const UInt64 started = GetTickCount64();
    ASSERT_TRUE(PumpUntil([this] { return console.CurrentRow() == 2; }, 15000));
    // The move takes ten seconds in this clock, less one for tolerance. That is well past both
    // limits tested above, so it is the reports of "Run" that keep the link open.
    EXPECT_GE(GetTickCount64() - started, 9000U);
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(Column(2), (std::vector<AnsiString>{"ok", "ok"}));
}

TEST_F(ConsoleOnBoard, WrongOrMissingPortLeavesTheClosedState)
{
    // A terminal that opens but has nobody answering, against a path that cannot be opened at all:
    // each has its own box, and both end in the same closed state.
    TPseudoTerminal nobody;
    for (const auto& [name, box] : {std::pair<AnsiString, const char*>{nobody.SlavePath(), ct::WrongPort},
                                    std::pair<AnsiString, const char*>{"/nonexistent/ttyUSB9", ct::ConnectFailed}}) {
        SCOPED_TRACE(name);
        window.boxes.clear();
        window.portName = name;
        console.ConnectClick();
        ASSERT_EQ(window.boxes.size(), 1U);
        EXPECT_EQ(window.boxes[0].Text, box);
        EXPECT_FALSE(port.Connected());
        EXPECT_TRUE(window.IsEnabled(TConsoleControl::ComConnect));
        EXPECT_EQ(window.connectCaption, "Connect");
    }
}

TEST_F(ConsoleOnBoard, PartOfALineFromTheLastConnectionIsDropped)
{
    StartBoard();
    Connect();
    // With polling off, no status report can come in and complete the fragment sent next.
    window.poll.SetEnabled(false);
    controller->SendRaw("<Idle,MPos:0.0");
    PumpFor(200);
    // The line ends there: the port fails under the console.
    port.Close();
    // The tick is called by hand, so that the console finds the port closed and reports it once.
    console.PollTimer();
    ASSERT_EQ(window.boxes.size(), 1U);
    // From here on only lines of the second connection are collected.
    heard.clear();
    Connect();
    ASSERT_FALSE(heard.empty());
    // A leftover fragment would show as "MPos:0.0" joined to the line end of the next greeting. A
    // normal report has more digits there and does not match.
    for (const AnsiString& l : heard) EXPECT_EQ(l.find("MPos:0.0\r"), AnsiString::npos) << l;
}

TEST_F(ConsoleOnBoard, BoardThatRestartsWhenOpenedIsWaitedFor)
{
    TSimulatedControllerOptions options;
    options.RestartOnOpen = true;
    options.BootDelayMs = 1500;
    StartBoard(options);
    // Not through Connect, which would clear the box checked here. The click itself has to wait
    // out the 1.5 s of start-up instead of reporting a wrong port.
    console.ConnectClick();
    ASSERT_EQ(window.boxes.size(), 1U);
    EXPECT_EQ(window.boxes[0].Text, ct::Connected);
    EXPECT_TRUE(window.polling);
}

TEST_F(ConsoleOnBoard, ResetTheBoardCausedItselfLeavesNoReplyOwed)
{
    TSimulatedControllerOptions options;
    options.DropOutputOnReset = true;
    StartBoard(options);
    Connect();
    // Leaving check mode resets the board, and the reply to that "$C" is lost with the output dropped.
    console.CodeTest();
    // Check mode must be confirmed before the second call, which is the one that leaves it.
    ASSERT_TRUE(PumpUntil([this] { return RepliesTo("$C").size() == 1 && !RepliesTo("$C")[0].empty(); }));
    console.CodeTest();
    // The first zeroing came with the connection; the second answers the banner after the reset
    // and shows that the console has dealt with it.
    ASSERT_TRUE(PumpUntil([this] { return RepliesTo("G92 X0 Y0 Z0").size() == 2; }));
    ASSERT_TRUE(PumpUntil([this] { return !RepliesTo("G92 X0 Y0 Z0")[1].empty(); }));
    EXPECT_EQ(RepliesTo("$C"), (std::vector<AnsiString>{"[Enabled]\r\nok\r\n", ""}));

    // A reply still counted as owed would hold back the first row or shift every answer by one, so
    // a clean run shows that the count was cleared.
    SetRows({"G0 X1", "G0 X2", "G0 X3"});
    console.StartClick(false);
    ASSERT_TRUE(RunEnds());
    EXPECT_EQ(Column(2), (std::vector<AnsiString>{"ok", "ok", "ok"}));
    const TTranscript transcript = controller->Transcript();
    const auto sent = RowLines(transcript, "G0 X");
    ASSERT_EQ(sent.size(), 3U);
    for (size_t i = 1; i < sent.size(); ++i) EXPECT_GE(sent[i]->Begin, sent[i - 1]->AnsweredAfter) << i;
}

TEST_F(ConsoleOnBoard, ProbeAlarmRefusesStartUntilAlarmResetUnlocks)
{
    TSimulatedControllerOptions options;
    options.LockedAtStart = true;
    // The probe makes contact before it moves, which the board answers with an alarm.
    options.ProbeSurfaceZ = 0;  // the probe touches already
    StartBoard(options);
    Connect();
    console.SendManual("G38.2 Z-5 F10");
    ASSERT_TRUE(PumpUntil([this] { return window.state == "Alarm"; }));
    PumpFor(300);  // reports of the alarm keep coming
    EXPECT_EQ(window.state, "Alarm");

    SetRows({"G0 X1", "G0 X2"});
    const size_t heard = controller->ReceivedLines().size();
    console.StartClick(false);
    PumpFor(200);
    // Compared by count, since a refused start must not send anything, not even an empty line.
    EXPECT_EQ(controller->ReceivedLines().size(), heard);
    EXPECT_FALSE(console.FileRunActive());
    ASSERT_EQ(window.boxes.size(), 1U);
    EXPECT_EQ(window.boxes[0].Text, ct::AlarmRefused);

    // The reset frees the board, then the unlock reaches it before the banner's zeroing.
    console.AlarmReset();
    ASSERT_TRUE(PumpUntil([this] { return window.state == "Idle"; }));
    EXPECT_EQ(controller->State(), "Idle");
    const auto zeroings = RepliesTo("G92 X0 Y0 Z0");
    ASSERT_FALSE(zeroings.empty());
    EXPECT_EQ(zeroings.back(), "ok\r\n");
    const auto lines = controller->ReceivedLines();
    const auto unlock = std::find(lines.rbegin(), lines.rend(), "$X");
    const auto zeroing = std::find(lines.rbegin(), lines.rend(), "G92 X0 Y0 Z0");
    // The search runs from the end, so a smaller reverse iterator is a later line: the last
    // zeroing came after the last unlock.
    EXPECT_TRUE(unlock != lines.rend() && zeroing < unlock);

    window.boxes.clear();
    console.StartClick(false);
    ASSERT_TRUE(RunEnds());
    EXPECT_EQ(Column(2), (std::vector<AnsiString>{"ok", "ok"}));
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(ConsoleOnBoard, NotStopRestoresTheZeroFromThePositionAfterTheReset)
{
    TSimulatedControllerOptions options;
    options.MoveTimeMs = 1000;
    StartBoard(options);
    Connect();
    console.SendManual("G0 X10 Y20 Z-5");
    ASSERT_TRUE(PumpUntil([this] { return console.LastStatusLine().starts_with("<Idle,MPos:10.000,20.000,-5.000"); }));
    console.SetZero();
    console.SendManual("G1 Y60 F1000");
    ASSERT_TRUE(PumpUntil([this] {
        // More than 4 mm past the start at Y 20, so the stop surely falls within the motion.
        const auto machine = MachinePositionTexts(console.LastStatusLine());
        return console.LastStatusLine().starts_with("<Run") && machine && std::stod((*machine)[1]) > 24;
    }));
    // No report while the machine goes on for a tenth of a second, about 4 mm.
    window.poll.SetEnabled(false);
    PumpFor(100);
    const double reportedY = std::stod((*MachinePositionTexts(console.LastStatusLine()))[1]);
    console.EmergencyStop();
    const TAxes machine = controller->MachinePosition();
    // Without a clear gap between the last report and the real position, a restore from the
    // outdated report would pass as well.
    ASSERT_GT(machine[1] - reportedY, 1.0);
    char reported[32];
    std::snprintf(reported, sizeof reported, "%.3f", machine[1]);  // as the board reports it
    char y[32];
    // Worked out from the rounded text: a board at 31.2346 reports 31.235, and less the zero at Y
    // 20 that gives 11.235.
    std::snprintf(y, sizeof y, "%.3f", std::stod(reported) - 20);
    const AnsiString restore = AnsiString("G92 X0.000 Y") + y + " Z0.000";
    ASSERT_TRUE(PumpUntil([&] { return Received(restore); })) << controller->ReceivedLines().back();
    EXPECT_EQ(controller->ReceivedLines().back(), restore);
    PumpFor(300);
    const TAxes work = controller->WorkPosition();
    // Half of the last reported digit, the most that rounding to three decimals can add.
    EXPECT_NEAR(work[0], 0, 5e-4);
    EXPECT_NEAR(work[1], machine[1] - 20, 5e-4);
    EXPECT_NEAR(work[2], 0, 5e-4);
}

}  // namespace
