// The link watched while the poll runs, on the fakes and the test's clock: a board gone silent and a row's
// reply lost end the connection with a box naming the row and keep the grid; long moves, holds, dwells and
// homing do not.

#include "app/console/ConsoleTexts.h"
#include "tests/app/console/ConsoleFixture.h"

#include <algorithm>
#include <random>

namespace {

namespace ct = consoletexts;

const AnsiString Running = "<Run,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>";
const AnsiString Idle = "<Idle,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>";

// The silent board's text, with the seconds since the last byte came.
AnsiString SilentText(const char* Seconds)
{
    return ct::BoardSilent + AnsiString(Seconds) + ct::BoardSilentRest;
}

// Row: the row as the operator counts it, from 1.
AnsiString ReplyLostBox(const AnsiString& Row)
{
    return ct::Row + Row + ct::ReplyLost + ct::RunStoppedAt + Row + "." + ct::PortClosed;
}

class ConsoleWatch : public ConsoleFixture {
protected:
    void SetUp() override { Reconnect(); }
    // Connected, the board's replies then heard only when the test serves them.
    void Reconnect()
    {
        window.OnServe = [this] { Serve(); };
        Connect();
        window.OnServe = nullptr;
    }
    // One period of the poll: the clock moves on, what the board sends meanwhile comes, the poll asks, the
    // board's replies are heard.
    void Poll(const std::function<void()>& Meanwhile = nullptr)
    {
        window.clock.Advance(150);
        if (Meanwhile) Meanwhile();
        console.PollTimer();
        Serve();
    }
    // Polls until Done holds or LimitMs have passed; the time it took.
    UInt64 PollUntil(const std::function<bool()>& Done, UInt64 LimitMs = 30000,
                     const std::function<void()>& Meanwhile = nullptr)
    {
        const UInt64 start = window.clock.Milliseconds();
        while (!Done() && window.clock.Milliseconds() - start < LimitMs) Poll(Meanwhile);
        return window.clock.Milliseconds() - start;
    }
    UInt64 PollUntilBox(UInt64 LimitMs = 30000, const std::function<void()>& Meanwhile = nullptr)
    {
        return PollUntil([this] { return !window.boxes.empty(); }, LimitMs, Meanwhile);
    }
    void ExpectClosedWithOneBox(const AnsiString& Text)
    {
        ASSERT_EQ(window.boxes.size(), 1U);
        EXPECT_EQ(window.boxes[0].Text, Text);
        EXPECT_EQ(window.boxes[0].Caption, ct::ConnectionErrorCaption);
        EXPECT_FALSE(board.open);
        EXPECT_FALSE(window.polling);
        EXPECT_FALSE(console.FileRunActive());
        EXPECT_EQ(window.connectCaption, "Connect");
        EXPECT_TRUE(window.startChecked);
    }
};

// A board that sends nothing, or only bytes that make no line it could have sent (a wrong speed, noise: 400 KB/s of
// random bytes, cut at their line feeds as the port's cutter does). Those are no sign of life; the box says they came.
TEST_F(ConsoleWatch, SilentBoardClosesTheLinkAfterTwoAndAHalfSeconds)
{
    std::mt19937 random(41);
    AnsiString partial;
    const auto noise = [&] {
        for (int i = 0; i < 60000; ++i) {
            const auto c = static_cast<char>(random() & 0xFF);
            if (c != '\n') {
                partial += c;
                continue;
            }
            board.replies.push_back(partial);
            partial.clear();
        }
    };
    for (const bool noisy : {false, true}) {
        for (const bool inRun : {true, false}) {
            SCOPED_TRACE(std::string(noisy ? "noisy, " : "silent, ") + (inRun ? "in a run" : "connected"));
            if (!board.open) Reconnect();
            SetRows({"G0 X1", "G0 X2"});
            if (inRun) console.StartClick(false);
            board.silent = true;
            board.replies.clear();
            const UInt64 took = PollUntilBox(30000, noisy ? std::function<void()>(noise) : nullptr);
            EXPECT_GE(took, TLinkWatchdog::SilenceMs);
            EXPECT_LE(took, TLinkWatchdog::SilenceMs + 150);
            AnsiString text = SilentText("2,5");
            if (noisy) text += ct::BoardUnreadable;
            if (inRun) text += AnsiString(ct::RunStoppedAt) + "1.";
            ExpectClosedWithOneBox(text + ct::PortClosed);
            EXPECT_FALSE(window.stopwatchRunning);
            // A run's moves taken by the board are held before the port closes.
            if (inRun) {
                EXPECT_TRUE(board.written.ends_with("?!\r")) << board.written;
            } else {
                EXPECT_EQ(board.written.find('!'), AnsiString::npos) << board.written;
            }
            EXPECT_EQ(Column(0), (std::vector<AnsiString>{"G0 X1", "G0 X2"}));
            if (inRun) EXPECT_EQ(Column(1), (std::vector<AnsiString>{"ok", ""}));
            board.silent = false;
            Forget();
        }
    }
}

// Silent in a tool-change hold, after the "T" row's reply moved the run on to a row that waits for Cont: the box
// names the row written last.
TEST_F(ConsoleWatch, SilentBoardInAToolChangeHoldNamesTheRowSentLast)
{
    window.useToolChange = true;
    SetRows({"G0 X1", "T2 M6", "G0 X3"});
    console.StartClick(false);
    Serve();
    ASSERT_EQ(console.CurrentRow(), 2);
    board.silent = true;
    PollUntilBox();
    ExpectClosedWithOneBox(SilentText("2,5") + ct::RunStoppedAt + "2." + ct::PortClosed);
    EXPECT_EQ(std::count(board.lines.begin(), board.lines.end(), "G0 X3"), 0);
    EXPECT_EQ(Column(1), (std::vector<AnsiString>{"ok", "ok", ""}));
}

// The row's reply dropped, or lost in garbage: two seconds of Idle after it.
TEST_F(ConsoleWatch, RowReplyLostWhileTheBoardIsIdleStopsTheRun)
{
    for (const char* garbage : {"", "\xFFo\x13k\r"}) {
        SCOPED_TRACE(*garbage ? "garbled" : "dropped");
        if (!board.open) Reconnect();
        SetRows({"G0 X1", "G0 X2", "G0 X3"});
        console.StartClick(false);
        board.dropReplies = 1;
        Serve();  // row 0 answered, row 1 sent and not answered
        if (*garbage) board.replies.push_back(garbage);
        ASSERT_EQ(console.CurrentRow(), 1);
        const UInt64 took = PollUntilBox();
        EXPECT_GE(took, TLinkWatchdog::IdleOwedMs);
        EXPECT_LE(took, TLinkWatchdog::IdleOwedMs + 300);
        ExpectClosedWithOneBox(ReplyLostBox("2"));
        EXPECT_EQ(Column(0), (std::vector<AnsiString>{"G0 X1", "G0 X2", "G0 X3"}));
        EXPECT_EQ(Column(1), (std::vector<AnsiString>{"ok", "ok", ""}));
        EXPECT_EQ(Column(2), (std::vector<AnsiString>{"ok", "", ""}));
        Forget();
    }
}

TEST_F(ConsoleWatch, LongMoveReportedAsRunKeepsTheRunGoing)
{
    SetRows({"G0 X100", "G0 X0"});
    board.dropReplies = 1;
    board.report = Running;
    console.StartClick(false);
    PollUntil([] { return false; }, 10000);
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_TRUE(console.FileRunActive());
    // The move ends and the reply never comes.
    board.report = Idle;
    EXPECT_LE(PollUntilBox(), TLinkWatchdog::IdleOwedMs + 300);
    ExpectClosedWithOneBox(ReplyLostBox("1"));
}

// A hold of the run's, with the board Idle and the row's reply owed: only the time after the resume counts.
TEST_F(ConsoleWatch, HoldsPauseTheCountOfIdleTime)
{
    struct Case {
        const char* Name;
        std::vector<AnsiString> Rows;
        std::function<void()> Hold;
        std::function<void()> Resume;
    };
    const Case cases[] = {
        {"tool change", {"T2 M6", "G0 X2"}, [] {}, [this] { console.ContClick(); }},
        {"feed hold", {"G0 X1", "G0 X2"}, [this] { console.HaltClick(); }, [this] { console.ContClick(); }},
        {"second feed hold", {"G0 X1", "G0 X2"}, [this] { console.Halt2Click(); }, [this] { console.Cont2Click(); }},
    };
    window.useToolChange = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!board.open) Reconnect();
        SetRows(c.Rows);
        board.dropReplies = 100;
        console.StartClick(false);
        c.Hold();
        PollUntil([] { return false; }, 10000);
        EXPECT_TRUE(window.boxes.empty());
        EXPECT_TRUE(console.FileRunActive());
        c.Resume();
        EXPECT_LE(PollUntilBox(), TLinkWatchdog::IdleOwedMs + 300);
        ExpectClosedWithOneBox(ReplyLostBox("1"));
        board.dropReplies = 0;
        Forget();
    }
}

// The board answers a dwell after it and reports Idle meanwhile: its time is allowed on top.
TEST_F(ConsoleWatch, DwellIsAllowedItsTime)
{
    SetRows({"G4 P5", "G0 X1"});
    board.dropReplies = 1;
    console.StartClick(false);
    PollUntil([] { return false; }, 5000 + TLinkWatchdog::IdleOwedMs - 300);
    EXPECT_TRUE(window.boxes.empty());
    board.replies.push_back("ok\r");  // late, still within the allowance
    PollUntil([this] { return !console.FileRunActive(); });
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_EQ(Column(2), (std::vector<AnsiString>{"ok", "ok"}));

    board.dropReplies = 1;
    console.StartClick(false);
    const UInt64 took = PollUntilBox();
    EXPECT_GE(took, 5000 + TLinkWatchdog::IdleOwedMs);
    EXPECT_LE(took, 5000 + TLinkWatchdog::IdleOwedMs + 300);
    ExpectClosedWithOneBox(ReplyLostBox("1"));
}

// A run ended by a received line shows its box while that line is dispatched: the port hands over no further
// line meanwhile, but the board's reports still reach it, so the link stays open behind the box.
TEST_F(ConsoleWatch, BoxInsideADispatchDoesNotMakeTheBoardSilent)
{
    struct Case {
        const char* Name;
        AnsiString Ends;  // the line that ends the run
        AnsiString Row1;  // or the second row, changed under the run
    };
    const Case cases[] = {
        {"alarm", "ALARM: Probe fail\r", "G0 X2"},
        {"reset", "Grbl 0.9j ['$' for help]\r", "G0 X2"},
        {"row too long", "", "G0 X" + AnsiString(80, '1')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetRows({"G0 X1", "G0 X2", "G0 X3"});
        board.dropReplies = c.Ends.empty() ? 0 : 100;
        UInt64 open = 0;
        window.WhileShown = [&] {
            const UInt64 shown = window.clock.Milliseconds();
            while (window.clock.Milliseconds() - shown < 10000) Poll();
            open = window.clock.Milliseconds() - shown;
        };
        console.StartClick(false);
        grid.SetCells(CommandColumn, 1, c.Row1);
        if (!c.Ends.empty()) board.replies.push_back(c.Ends);
        Serve();
        window.WhileShown = nullptr;
        EXPECT_GE(open, 10000U);
        ASSERT_EQ(window.boxes.size(), 1U);
        EXPECT_EQ(window.boxes[0].Caption, ct::AlarmCaption);
        EXPECT_FALSE(console.FileRunActive());
        EXPECT_TRUE(board.open);
        EXPECT_TRUE(window.polling);
        // The reports held back are heard once the box is gone; the board still counts as live.
        EXPECT_TRUE(board.replies.empty());
        Poll();
        EXPECT_TRUE(board.open);
        // Afresh, without the rows the board never answered.
        board.dropReplies = 0;
        console.ClosePort();
        Reconnect();
        Forget();
    }
}

// The firmware sends no report during a homing cycle; it ends with the reply, or with an alarm.
TEST_F(ConsoleWatch, SilenceDuringHomingIsNotCounted)
{
    for (const char* end : {"ok\r", "ALARM: Homing fail\r"}) {
        SCOPED_TRACE(end);
        if (!board.open) Reconnect();
        board.silent = true;
        console.SendManual("$H");
        PollUntil([] { return false; }, 20000);
        EXPECT_TRUE(window.boxes.empty());
        EXPECT_TRUE(board.open);
        // Homed or failed: silence counts again.
        board.silent = false;
        board.replies.push_back(end);
        Poll();
        board.silent = true;
        board.replies.clear();
        const UInt64 took = PollUntilBox();
        EXPECT_GE(took, TLinkWatchdog::SilenceMs - 150);
        EXPECT_LE(took, TLinkWatchdog::SilenceMs + 150);
        ExpectClosedWithOneBox(SilentText("2,5") + ct::PortClosed);
        board.silent = false;
        Forget();
    }
}

// A board that dies during homing: the silence is excused for the longest cycle its listed settings allow,
// or for a fixed time while they are unknown, then reported as any other.
TEST_F(ConsoleWatch, SilenceDuringHomingIsBoundedByTheBoardsSettings)
{
    struct Case {
        const char* Name;
        std::vector<AnsiString> Settings;
        UInt64 LimitMs;
        const char* Said;  // the seconds since the last byte
    };
    const Case cases[] = {
        {"unknown", {}, TLinkWatchdog::UnknownHomingMs, "120,0"},
        {"one missing", {"$24=100.000", "$25=1000.000", "$26=25", "$27=1.000", "$130=100.000", "$131=100.000"},
         TLinkWatchdog::UnknownHomingMs, "120,0"},
        // Seek 1.5 x travel plus pull-off at 1000 mm/min, locate 2 x 5 x pull-off at 100 mm/min, per axis:
        // 0.251 + 0.251 + 0.176 min, nine debounces of 25 ms, a quarter on top.
        {"listed",
         {"$24=100.000 (homing feed, mm/min)", "$25=1000.000 (homing seek, mm/min)", "$26=25 (homing debounce, msec)",
          "$27=1.000 (homing pull-off, mm)", "$130=100.000 (x max travel, mm)", "$131=100.000 (y max travel, mm)",
          "$132=50.000 (z max travel, mm)"},
         51131, "51,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!board.open) Reconnect();
        for (const AnsiString& setting : c.Settings) console.Receive(setting + "\r");
        board.silent = true;
        board.replies.clear();
        console.SendManual("$H");
        const UInt64 took = PollUntilBox(c.LimitMs + 1000);
        EXPECT_GE(took, c.LimitMs);
        EXPECT_LE(took, c.LimitMs + 150);
        ExpectClosedWithOneBox(SilentText(c.Said) + ct::PortClosed);
        board.silent = false;
        Forget();
    }
}

// The program's own loop held (a long load, a stop signal): no poll went out, so the board had nothing to
// answer. Only polls written and left unanswered make it silent; the box tells how long nothing came.
TEST_F(ConsoleWatch, HeldLoopIsNotTheBoardsSilence)
{
    for (const bool boardGone : {false, true}) {
        SCOPED_TRACE(boardGone ? "board gone meanwhile" : "board answering");
        PollUntil([] { return false; }, 600);
        board.silent = boardGone;
        window.clock.Advance(3000);  // held: no poll goes out, nothing is looked at
        Poll();
        if (!boardGone) {
            PollUntil([] { return false; }, 10000);
            EXPECT_TRUE(window.boxes.empty());
            EXPECT_TRUE(board.open);
            continue;
        }
        // Silent from the first poll after the hold.
        const UInt64 took = PollUntilBox();
        EXPECT_GE(took, TLinkWatchdog::SilenceMs);
        EXPECT_LE(took, TLinkWatchdog::SilenceMs + 150);
        ExpectClosedWithOneBox(SilentText("5,7") + ct::PortClosed);
    }
}

}  // namespace
