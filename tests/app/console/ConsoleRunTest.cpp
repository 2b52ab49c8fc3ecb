#include "app/console/ConsoleTexts.h"
#include "tests/app/console/ConsoleFixture.h"
#include "tests/support/ScriptedMessageBox.h"

namespace {

namespace ct = consoletexts;

const AnsiString Ok = "ok";
const AnsiString Error = "error: Unsupported command";

// The run, with the board's replies handed over one at a time by the test.
class ConsoleRun : public ConsoleFixture {
protected:
    void SetUp() override
    {
        Connect();
        window.OnServe = [this] { EXPECT_LE(console.RowsOwed(), 1U); };
    }
    // Hands over replies one at a time until Done holds or none waits.
    void StepUntil(const std::function<bool()>& Done)
    {
        while (!Done() && !board.replies.empty()) {
            const AnsiString line = board.replies.front();
            board.replies.pop_front();
            console.Receive(line);
            EXPECT_LE(console.RowsOwed(), 1U);
        }
    }
    void StepAll()
    {
        StepUntil([] { return false; });
    }
    bool Sent(const AnsiString& Line) const
    {
        return std::find(board.lines.begin(), board.lines.end(), Line) != board.lines.end();
    }
};

TEST_F(ConsoleRun, EachRowGoesAfterItsPredecessorsReplyAndKeepsItsOwnReply)
{
    SetRows({"G0 X1", "G999 A", "G1 X2 F100"});
    console.StartClick(false);
    EXPECT_EQ(board.lines, std::vector<AnsiString>{"G0 X1"});
    EXPECT_EQ(window.startText, "Stop");
    EXPECT_EQ(window.state, "Busy");
    EXPECT_FALSE(window.IsEnabled(TConsoleControl::GroupGCode));
    StepAll();
    // After the last reply a lone CR, then the end of the run.
    EXPECT_EQ(board.lines, (std::vector<AnsiString>{"G0 X1", "G999 A", "G1 X2 F100", ""}));
    EXPECT_EQ(Column(1), (std::vector<AnsiString>{"ok", "ok", "ok"}));
    EXPECT_EQ(Column(2), (std::vector<AnsiString>{Ok, Error, Ok}));
    EXPECT_FALSE(console.FileRunActive());
    EXPECT_EQ(window.processLog.front(), "0   G0 X1");
    EXPECT_NE(window.monitor.find("Das Ende des G-Code Files wurde erkannt."), AnsiString::npos);
    EXPECT_TRUE(window.startChecked);
    EXPECT_EQ(window.startText, "Start|File");
    EXPECT_TRUE(window.IsEnabled(TConsoleControl::GroupGCode));
    EXPECT_FALSE(window.IsEnabled(TConsoleControl::Halt));
}

// A grid with no command (none loaded, or only blanks and comments) is refused: nothing is sent, the switch
// returns to rest with its text; a typed row starts.
TEST_F(ConsoleRun, StartWithoutCommandsIsRefused)
{
    for (const auto& rows : {std::vector<AnsiString>{""}, std::vector<AnsiString>{" ", ";note"}}) {
        SetRows(rows);
        console.StartClick(false);
        EXPECT_TRUE(board.lines.empty());
        EXPECT_FALSE(console.FileRunActive());
        EXPECT_TRUE(window.startChecked);
        EXPECT_EQ(window.startText, "Start|File");
        ASSERT_EQ(window.boxes.size(), 1U);
        EXPECT_EQ(window.boxes.back().Text, consoletexts::NothingToRun);
        Forget();
    }
    SetRows({"", "G0 X1"});
    console.StartClick(false);
    EXPECT_EQ(board.lines, (std::vector<AnsiString>{""}));
    EXPECT_TRUE(console.FileRunActive());
}

// Halt and Cont follow the feed: a run that ends while held leaves only Cont offered, a run started then
// offers both, and Cont offers Halt even after the run. The second pair and the keyboard's grid lock keep
// to their own clicks until a run ends.
TEST_F(ConsoleRun, HoldButtonsFollowTheFeed)
{
    using C = TConsoleControl;
    const auto offered = [this](C Halt, C Cont) { return std::pair(window.IsEnabled(Halt), window.IsEnabled(Cont)); };
    SetRows({"G0 X1", "G0 X2"});
    console.StartClick(false);
    EXPECT_EQ(offered(C::Halt, C::Cont), std::pair(true, false));
    console.HaltClick();
    console.Halt2Click();
    console.KeyboardEnableClick(true);
    EXPECT_EQ(offered(C::Halt, C::Cont), std::pair(false, true));
    EXPECT_EQ(offered(C::Halt2, C::Cont2), std::pair(false, true));
    StepAll();  // the board takes the rows while held
    ASSERT_FALSE(console.FileRunActive());
    EXPECT_EQ(offered(C::Halt, C::Cont), std::pair(false, true));
    EXPECT_EQ(offered(C::Halt2, C::Cont2), std::pair(false, true));
    EXPECT_TRUE(window.IsEnabled(C::GroupGCode));
    console.StartClick(false);
    EXPECT_EQ(offered(C::Halt, C::Cont), std::pair(true, true));
    StepAll();
    ASSERT_FALSE(console.FileRunActive());
    console.ContClick();
    EXPECT_EQ(offered(C::Halt, C::Cont), std::pair(true, false));
    console.Cont2Click();
    EXPECT_EQ(offered(C::Halt2, C::Cont2), std::pair(true, false));
}

TEST_F(ConsoleRun, ProgramEndRowIsMarkedButNotSentAndEndsTheRun)
{
    SetRows({"G0 X1", "M30", "G0 X2"});
    console.StartClick(false);
    StepAll();
    EXPECT_EQ(board.lines, std::vector<AnsiString>{"G0 X1"});
    EXPECT_EQ(Column(1), (std::vector<AnsiString>{"ok", "ok", ""}));
    EXPECT_FALSE(console.FileRunActive());
}

// Lines of the operator's between the rows owe replies that must not land on a row.
TEST_F(ConsoleRun, RepliesToOtherLinesAreAbsorbed)
{
    struct Case {
        const char* Name;
        std::function<void()> MidRun;  // after the second row went out
    };
    const Case cases[] = {
        {"halt and cont",
         [this] {
             console.HaltClick();
             console.ContClick();
         }},
        {"halt twice", [this] {
             console.Halt2Click();
             console.Cont2Click();
         }},
        {"typed line", [this] { console.ManualInput("G0 X5"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetRows({"G0 X1", "G999 B", "G0 X2", "G999 C"});
        board.lines.clear();
        console.StartClick(false);
        StepUntil([&] { return board.lines.size() == 2; });
        c.MidRun();
        StepAll();
        EXPECT_EQ(Column(2), (std::vector<AnsiString>{Ok, Error, Ok, Error}));
        EXPECT_FALSE(console.FileRunActive());
        EXPECT_EQ(std::count(board.lines.begin(), board.lines.end(), "G0 X2"), 1);
    }
}

TEST_F(ConsoleRun, LineTypedBeforeStartDoesNotAnswerTheFirstRow)
{
    SetRows({"G999 A", "G0 X1"});
    console.ManualInput("G0 X5");
    console.StartClick(false);
    StepAll();
    EXPECT_EQ(Column(2), (std::vector<AnsiString>{Error, Ok}));
}

// Cont starts the spindle again only as it ran before the hold (the rows or the operator's lines say so).
TEST_F(ConsoleRun, ToolChangeHoldsUntilContWhateverTheReplyOrder)
{
    struct Case {
        bool ReplyBeforeCont;
        std::vector<AnsiString> Before;  // rows before the tool change
        const char* Spindle;             // the line Cont starts it with; none: left off
    };
    const Case cases[] = {{true, {"G0 X1"}, nullptr},
                          {false, {"G0 X1"}, nullptr},
                          {true, {"M3 S9000", "G0 X1"}, "M3"},
                          {false, {"m4 (left)", "G0 X1"}, "M4"},
                          {true, {"M3", "G0 X1 M5"}, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Before.front() + (c.ReplyBeforeCont ? ", reply before Cont" : ""));
        std::vector<AnsiString> rows = c.Before;
        rows.insert(rows.end(), {"T2 M6", "G999 A", "G0 X3"});
        SetRows(rows);
        window.useToolChange = true;
        board.lines.clear();
        console.StartClick(false);
        StepUntil([&] { return Sent("T2 M6"); });
        // Decided when the row went out: the hold's lines follow it at once.
        std::vector<AnsiString> expected = c.Before;
        expected.insert(expected.end(), {"T2 M6", "M5", "G0 Z20", "G28.1"});
        EXPECT_EQ(board.lines, expected);
        EXPECT_NE(window.monitor.find("Werkzeugwechsel T2  steht bevor."), AnsiString::npos);
        EXPECT_TRUE(window.IsEnabled(TConsoleControl::Cont));
        EXPECT_TRUE(window.IsEnabled(TConsoleControl::GroupManual));
        if (c.ReplyBeforeCont) StepAll();
        EXPECT_FALSE(Sent("G999 A"));
        console.ContClick();
        StepAll();
        if (c.Spindle) expected.push_back(c.Spindle);
        expected.insert(expected.end(), {"G28", "G90", "", "G999 A", "G0 X3", ""});
        EXPECT_EQ(board.lines, expected);
        EXPECT_EQ(Column(2)[c.Before.size() + 1], Error);
        EXPECT_FALSE(console.FileRunActive());
    }
}

// The height is read as a number in the user's format and sent with a point; a text that is no number stops
// the start with a box that names the field, before anything is sent.
TEST_F(ConsoleRun, ToolChangeHeightIsANumberCheckedBeforeTheStart)
{
    struct Case {
        const char* Shown;
        const char* Lift;  // none: refused
    };
    const Case cases[] = {{"2,5", "G0 Z2.5"}, {"20,0", "G0 Z20"}, {"-1,5", "G0 Z-1.5"},
                          {"2.5", nullptr},   {"!", nullptr},      {"", nullptr}, {"~", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Shown);
        SetRows({"T2 M6", "G0 X1"});
        window.useToolChange = true;
        window.toolChangeWaitPos = c.Shown;
        Forget();
        console.StartClick(false);
        if (c.Lift) {
            EXPECT_EQ(board.lines, (std::vector<AnsiString>{"T2 M6", "M5", c.Lift, "G28.1"}));
            EXPECT_TRUE(window.boxes.empty());
            console.ContClick();
            StepAll();
            EXPECT_FALSE(console.FileRunActive());
            continue;
        }
        EXPECT_TRUE(board.written.empty());
        EXPECT_FALSE(console.FileRunActive());
        EXPECT_TRUE(window.startChecked);
        ASSERT_EQ(window.boxes.size(), 1U);
        EXPECT_EQ(window.boxes[0].Text, consoletexts::ToolChangeHeight + AnsiString(c.Shown) + consoletexts::NotANumber);
    }
    window.useToolChange = false;  // without tool change the field does not matter
    Forget();
    console.StartClick(false);
    EXPECT_EQ(board.lines, (std::vector<AnsiString>{"T2 M6"}));
}

TEST_F(ConsoleRun, ToolChangeOffSendsTheRowLikeAnyOther)
{
    SetRows({"T2 M6", "G0 X1"});
    console.StartClick(false);
    StepAll();
    EXPECT_EQ(board.lines, (std::vector<AnsiString>{"T2 M6", "G0 X1", ""}));
}

// A row the controller would cut, wherever it stands before the program's end, refuses the start and is named;
// nothing is sent. After the end it is never sent and keeps nothing from running.
TEST_F(ConsoleRun, RowTheControllerWouldCutRefusesTheStart)
{
    const AnsiString longRow = "G1 X1 " + AnsiString(76, '0') + " (comment)";
    struct Case {
        std::vector<AnsiString> Rows;
        std::optional<AnsiString> Named;  // as the operator counts the rows, from 1
    };
    const Case cases[] = {
        {{"M3 S1000", "G1 X1 F100", "G1 X2", "G1 X3", longRow}, "5"},
        {{longRow, "G0 X1"}, "1"},
        {{"G0 X1", "M30", longRow}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rows.size());
        Forget();
        SetRows(c.Rows);
        console.StartClick(false);
        StepAll();
        if (!c.Named) {
            EXPECT_EQ(board.lines, std::vector<AnsiString>{"G0 X1"});
            EXPECT_TRUE(window.boxes.empty());
            continue;
        }
        EXPECT_TRUE(board.written.empty()) << board.written;
        EXPECT_FALSE(console.FileRunActive());
        EXPECT_TRUE(window.startChecked);
        EXPECT_EQ(window.startText, "Start|File");
        ASSERT_EQ(window.boxes.size(), 1U);
        EXPECT_EQ(window.boxes[0].Text, ct::Row + *c.Named + ct::TooLong + ct::RunRefused);
        EXPECT_EQ(window.boxes[0].Caption, ct::ErrorCaption);
        EXPECT_EQ(Column(1), std::vector<AnsiString>(c.Rows.size()));
    }
}

// A row changed under the run to one the controller would cut ends the run at its turn: the message names the
// row and shows no more than its first 80 characters, however long the row.
TEST_F(ConsoleRun, RowTheControllerWouldCutIsNeverSent)
{
    const AnsiString longRow = "G1 X1 " + AnsiString(76, '0') + " (comment)";
    const AnsiString hugeRow = "G1 X" + AnsiString(1 << 20, '1');
    for (const AnsiString& row : {longRow, hugeRow}) {
        SCOPED_TRACE(row.size());
        Forget();
        SetRows({"G0 X1", "G0 X1,5", "G0 X2"});
        console.StartClick(false);
        grid.SetCells(CommandColumn, 1, row);
        StepAll();
        EXPECT_EQ(board.lines, std::vector<AnsiString>{"G0 X1"});
        EXPECT_FALSE(console.FileRunActive());
        ASSERT_EQ(window.boxes.size(), 1U);
        const AnsiString& text = window.boxes[0].Text;
        EXPECT_NE(text.find("Zeile 2 "), AnsiString::npos);
        EXPECT_NE(text.find(": " + row.substr(0, 80) + "..."), AnsiString::npos);
        EXPECT_EQ(text.find(row.substr(0, 81)), AnsiString::npos);
        EXPECT_LT(window.monitor.size(), 400U);
        EXPECT_EQ(Column(1), (std::vector<AnsiString>{"ok", "", ""}));
        EXPECT_EQ(Column(2), (std::vector<AnsiString>{Ok, "", ""}));
    }
}

TEST_F(ConsoleRun, AlarmOrResetEndsTheRunAtOnce)
{
    struct Case {
        const char* Name;
        std::function<void()> Happen;
    };
    const Case cases[] = {
        {"alarm", [this] { board.replies.push_front("ALARM: Hard/soft limit\r"); }},
        {"reset", [this] { console.SoftResetClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetRows({"G0 X1", "G0 X2", "G0 X3"});
        board.lines.clear();
        window.boxes.clear();
        console.StartClick(false);
        StepUntil([&] { return board.lines.size() == 2; });
        c.Happen();
        StepAll();
        EXPECT_FALSE(console.FileRunActive());
        EXPECT_FALSE(Sent("G0 X3"));
        EXPECT_EQ(window.boxes.size(), 1U);
        EXPECT_NE(window.monitor.find("Programmlauf abgebrochen"), AnsiString::npos);
        EXPECT_EQ(Column(2)[0], Ok);
        EXPECT_TRUE(window.startChecked);
    }
}

TEST_F(ConsoleRun, NewRunTakesNoReplyOwedToTheRunBefore)
{
    SetRows({"G999 A", "G0 X2"});
    console.StartClick(false);
    console.Receive("ALARM: Hard/soft limit\r");  // before the row's reply
    ASSERT_FALSE(console.FileRunActive());
    console.Receive("<Idle,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>\r");  // unlocked since
    console.StartClick(false);
    StepAll();
    EXPECT_EQ(Column(2), (std::vector<AnsiString>{Error, Ok}));
}

TEST_F(ConsoleRun, ReportsDuringARunShowTheirPositionsAndLogOnlyRunningStates)
{
    SetRows({"G0 X1", "G0 X2"});
    console.StartClick(false);
    console.Receive("<Run,MPos:1.500,0.000,0.000,WPos:1.500,-2.000,0.000>\r");
    EXPECT_EQ(window.readouts[0], "1,500");
    EXPECT_EQ(window.state, "Busy");
    EXPECT_EQ(window.processLog.back(), "0  1,500  -2,000  0,000");
    // A hold's and an idle report move the readouts to where the machine is, but are not logged.
    const size_t logged = window.processLog.size();
    console.Receive("<Hold,MPos:3.400,0.000,0.000,WPos:3.400,-2.000,0.000>\r");
    EXPECT_EQ(window.readouts[0], "3,400");
    EXPECT_EQ(window.state, "Hold");
    console.Receive("<Idle,MPos:9.000,0.000,0.000,WPos:9.000,0.000,0.000>\r");
    EXPECT_EQ(window.readouts[0], "9,000");
    EXPECT_EQ(window.state, "Idle");
    EXPECT_EQ(console.LastStatusLine(), "<Idle,MPos:9.000,0.000,0.000,WPos:9.000,0.000,0.000>");
    EXPECT_EQ(window.processLog.size(), logged);
}

TEST_F(ConsoleRun, ReportsOfABoardStandingStillAreLoggedButAddNothingToThePath)
{
    SetRows({"G0 X1", "G0 X2", "G0 X3", "G0 X4"});
    console.StartClick(false);
    StepUntil([&] { return console.CurrentRow() == 2; });
    window.chart.clear();
    const size_t logged = window.processLog.size();
    for (int i = 0; i < 3; ++i) console.Receive("<Run,MPos:1.000,2.000,0.000,WPos:1.000,2.000,0.000>\r");
    console.Receive("<Run,MPos:1.500,2.000,0.000,WPos:1.500,2.000,0.000>\r");
    EXPECT_EQ(window.chart, (std::vector<AnsiString>{"L", "L"}));
    EXPECT_EQ(window.processLog.size(), logged + 8);
    EXPECT_EQ(window.processLog.back(), "2  1,500  2,000  0,000");
}

TEST_F(ConsoleRun, EmergencyStopMidRunSendsNoFurtherRowAndRestoresTheZero)
{
    board.report = "<Idle,MPos:10.000,20.000,-5.000,WPos:0.000,0.000,0.000>";
    console.PollTimer();
    StepAll();
    console.SetZero();
    StepAll();
    board.report = "<Idle,MPos:12.000,20.000,-7.250,WPos:2.000,0.000,-2.250>";
    console.PollTimer();
    StepAll();
    Forget();
    SetRows({"G0 X1", "G999 A", "G0 X2"});
    console.StartClick(false);
    StepUntil([&] { return board.lines.size() == 2; });
    // The machine came to rest past the last report; the board tells once asked after the reconnect.
    window.WhileShown = [this] { board.report = "<Idle,MPos:12.500,20.000,-7.250,WPos:12.500,20.000,-7.250>"; };
    UInt64 lastPoll = 0;
    window.OnServe = [&] {
        if (window.polling && window.boxes.size() >= 2 && window.clock.Milliseconds() - lastPoll >= 150) {
            lastPoll = window.clock.Milliseconds();
            console.PollTimer();
        }
        board.Deliver(console);
    };
    board.written.clear();
    console.StartClick(true);  // the switch back in its rest position
    // Feed hold and a bare reset (whose banner is answered), then the disconnect's reset.
    EXPECT_TRUE(board.written.starts_with("!\r\x18G92 X0 Y0 Z0\r\x18\r")) << board.written;
    EXPECT_FALSE(Sent("G0 X2"));
    EXPECT_EQ(Column(1), (std::vector<AnsiString>{"ok", "ok", ""}));
    EXPECT_EQ(Column(2), (std::vector<AnsiString>{Ok, "", ""}));
    // The banner's zeroing comes before the restore.
    ASSERT_GE(board.lines.size(), 2U);
    EXPECT_EQ(board.lines.back(), "G92 X2.500 Y0.000 Z-2.250");
    EXPECT_EQ(board.lines[board.lines.size() - 2], "G92 X0 Y0 Z0");
    EXPECT_TRUE(window.polling);
    EXPECT_EQ(console.CurrentRow(), 1);
    EXPECT_FALSE(console.FileRunActive());
    EXPECT_TRUE(window.IsEnabled(TConsoleControl::GroupManual));
}

TEST_F(ConsoleRun, ResetTheProgramDidNotCauseForgetsTheRepliesOwed)
{
    // A line whose reply the controller dropped when it reset itself.
    console.SendManual("$C");
    board.replies.clear();
    console.Receive("Grbl 0.9j ['$' for help]\r");
    StepAll();
    SetRows({"G0 X1", "G0 X2"});
    console.StartClick(false);
    StepAll();
    EXPECT_EQ(Column(2), (std::vector<AnsiString>{Ok, Ok}));
    EXPECT_FALSE(console.FileRunActive());
}

TEST_F(ConsoleRun, StateLabelShowsAlarmAndHold)
{
    const AnsiString positions = ",MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>\r";
    const struct {
        AnsiString Line;
        const char* State;
        TColor Color;
    } outside[] = {
        {"<Alarm" + positions, "Alarm", clRed},  {"<Idle" + positions, "Idle", clLime},
        {"ALARM: Probe fail\r", "Alarm", clRed}, {"ok\r", "Alarm", clRed},
        {"<Hold" + positions, "Hold", clYellow}, {"<Run" + positions, "Busy", clRed},
    };
    for (const auto& c : outside) {
        console.Receive(c.Line);
        EXPECT_EQ(window.state, c.State) << c.Line;
        EXPECT_EQ(window.stateColor, c.Color) << c.Line;
    }
    // In a run a reply shows "Idle" unless a report said the controller holds.
    SetRows({"G0 X1", "G0 X2", "G0 X3"});
    console.StartClick(false);
    const std::pair<AnsiString, const char*> inRun[] = {
        {"<Hold" + positions, "Hold"}, {"ok\r", "Hold"}, {"<Run" + positions, "Busy"},
        {"ok\r", "Idle"},           {"<Queue" + positions, "Idle"},
    };
    for (const auto& [line, state] : inRun) {
        console.Receive(line);
        EXPECT_EQ(window.state, state) << line;
    }
}

TEST_F(ConsoleRun, StartIsRefusedWhileTheControllerIsInAlarm)
{
    console.Receive("ALARM: Probe fail\r");
    SetRows({"G0 X1"});
    board.written.clear();
    console.StartClick(false);
    EXPECT_EQ(board.written, "");
    EXPECT_FALSE(console.FileRunActive());
    EXPECT_TRUE(window.startChecked);
    ASSERT_EQ(window.boxes.size(), 1U);
    EXPECT_EQ(window.boxes[0].Text, consoletexts::AlarmRefused);
    // A report of another state lifts the refusal.
    console.Receive("<Idle,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>\r");
    console.StartClick(false);
    EXPECT_EQ(board.lines, std::vector<AnsiString>{"G0 X1"});
}

TEST_F(ConsoleRun, StartWithoutAPortPutsTheSwitchBack)
{
    board.open = false;
    console.PortFailed();
    window.boxes.clear();
    board.Close();
    SetRows({"G0 X1"});
    console.StartClick(false);
    EXPECT_TRUE(window.startChecked);
    ASSERT_EQ(window.boxes.size(), 1U);
    EXPECT_EQ(window.boxes[0].Text, "SerPort Conection Error");
    EXPECT_TRUE(board.lines.empty());
}

// At rest the switch is checked: a click that left it so did not switch it and does nothing, with or without
// a port; during a run a click on either half stops it.
TEST_F(ConsoleRun, StartSwitchThatDidNotSwitchDoesNothingWithoutARun)
{
    SetRows({"G0 X1", "G0 X2"});
    console.StartClick(true);
    EXPECT_TRUE(board.written.empty());
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_FALSE(console.FileRunActive());
    board.open = false;
    console.StartClick(true);
    EXPECT_TRUE(window.boxes.empty());
    board.open = true;
    window.OnServe = [this] { board.Deliver(console); };  // the stop's reconnect is answered
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked);
        Forget();
        console.StartClick(false);
        ASSERT_TRUE(console.FileRunActive());
        console.StartClick(checked);
        EXPECT_TRUE(board.written.starts_with("G0 X1\r!\r\x18")) << board.written;
        EXPECT_FALSE(console.FileRunActive());
        EXPECT_TRUE(window.polling);
    }
}

TEST_F(ConsoleRun, GridStaysLockedDuringARun)
{
    SetRows({"T1", "G0 X1"});
    window.useToolChange = true;
    console.StartClick(false);
    console.KeyboardEnableClick(false);
    EXPECT_FALSE(window.IsEnabled(TConsoleControl::GroupGCode));
    window.dialogName = "/nonexistent/never.qvx";
    window.clipboard = "G0 X9";
    console.LoadFile();
    console.LoadClipboard();
    console.ClearGrid();
    console.DeleteRow(0);
    EXPECT_EQ(Column(0), (std::vector<AnsiString>{"T1", "G0 X1"}));
    EXPECT_TRUE(window.boxes.empty());
}

// Replies that arrive while the dispatcher serves messages wait for it: a long program does not nest.
TEST_F(ConsoleRun, EagerBoardDoesNotNestTheDispatch)
{
    std::vector<AnsiString> rows;
    for (int i = 0; i < 5000; ++i) rows.push_back(i % 97 == 5 ? "G999" : "G1 X" + std::to_string(i));
    SetRows(rows);
    int depth = 0;
    int deepest = 0;
    window.OnServe = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        board.Deliver(console);
        --depth;
    };
    console.StartClick(false);
    board.Deliver(console);
    EXPECT_FALSE(console.FileRunActive());
    EXPECT_LE(deepest, 2);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(grid.Cells(2, i), i % 97 == 5 ? Error : Ok) << i;
}

// A window that fails once while a received line is shown.
class TFailingWindow : public TFakeWindow {
public:
    void FocusManualInput() override
    {
        if (!fail) return;
        fail = false;
        throw Exception("cannot focus");
    }
    bool fail = true;
};

TEST(ConsoleDispatch, LinesAfterOneWhoseHandlingFailedAreStillHeard)
{
    TScriptedMessageBox boxes;
    TFailingWindow window;
    window.page = MonitorPage;
    TFakeBoard board;
    TGridModel grid;
    TConsole console(window, board, grid, DecimalComma());
    console.Receive("ok\r");
    console.Receive("[Caution: Unlocked]\r");
    EXPECT_EQ(console.LastReplyLine(), "[Caution: Unlocked]");
    EXPECT_NE(window.monitor.find("[Caution: Unlocked]"), AnsiString::npos);
}

}  // namespace
