// The settings dialog's macro runner and probe run on the console's fakes: the bytes on the wire, the ending
// rules of its waits and the state of the dialog's buttons afterwards.

#include "app/console/ConsoleTexts.h"
#include "app/dialogs/DialogTexts.h"
#include "app/dialogs/MacroRunner.h"
#include "app/dialogs/MacroView.h"
#include "tests/app/dialogs/MacroFixture.h"

namespace ct = consoletexts;
namespace dt = dialogtexts;

namespace {

// The dialog: its buttons and boxes; each wait moves the clock, lets the poll ask and serves the board.
class TFakeDialog : public TMacroView {
public:
    void SetRunButton(const AnsiString& Caption, bool Enabled, bool Visible) override
    {
        runCaption = Caption;
        runEnabled = Enabled;
        runVisible = Visible;
    }
    void SetStopVisible(bool Visible) override { stopVisible = Visible; }
    void SetCloseEnabled(bool Enabled) override { closeEnabled = Enabled; }
    void CloseDialog() override { ++closes; }
    bool DialogGone() const override { return gone; }
    void AppendMonitorText(const AnsiString& Text, TColor Color) override { monitor.push_back({Text, Color}); }
    TConsoleAnswer MessageBox(const AnsiString& Text, const AnsiString& Caption, TConsoleBox Kind) override
    {
        boxes.push_back({Text, Caption, Kind});
        return TConsoleAnswer::Ok;
    }
    void Wait(Integer Milliseconds) override
    {
        ++waits;
        if (OnWait) OnWait();
        Serve();
        if (Milliseconds > 0) window->Sleep(Milliseconds);
    }

    TFakeWindow* window = nullptr;
    std::function<void()> OnWait;
    std::function<void()> Serve;
    AnsiString runCaption = dt::RunMacro;
    bool runEnabled = true;
    bool runVisible = true;
    bool stopVisible = false;
    bool closeEnabled = true;
    bool gone = false;
    Integer closes = 0;
    Integer waits = 0;
    std::vector<std::pair<AnsiString, TColor>> monitor;
    std::vector<TBoxSeen> boxes;
};

class MacroRunnerTest : public MacroFixture {
protected:
    MacroRunnerTest()
    {
        dialog.window = &window;
        // The board's replies come when messages are served.
        dialog.Serve = [this] {
            PollWhenDue();
            board.Deliver(console);
        };
    }
    // The buttons as a run leaves them, and the dialog closed once.
    void ExpectRestored()
    {
        EXPECT_EQ(dialog.runCaption, dt::RunMacro);
        EXPECT_TRUE(dialog.runEnabled);
        EXPECT_FALSE(dialog.stopVisible);
        EXPECT_TRUE(dialog.closeEnabled);
        EXPECT_EQ(dialog.closes, 1);
        EXPECT_FALSE(runner.Running());
    }

    TFakeDialog dialog;
    TMacroRunner runner{console, dialog};
};

TEST_F(MacroRunnerTest, LinesGoOutOneByOneAfterReplyAndIdle)
{
    ConnectedAndIdle();
    // The first line keeps the board busy for a second.
    board.report = "<Run,MPos:0.000,0.000,5.000,WPos:0.000,0.000,5.000>";
    UInt64 secondAt = 0;
    const UInt64 start = window.clock.Milliseconds();
    dialog.OnWait = [&] {
        if (window.clock.Milliseconds() >= start + 1000) board.report = "<Idle,MPos:0.000,0.000,5.000,WPos:0.000,0.000,5.000>";
        if (board.lines.size() == 2 && secondAt == 0) secondAt = window.clock.Milliseconds();
        if (board.lines.size() == 1) {
            EXPECT_TRUE(dialog.stopVisible && !dialog.closeEnabled && runner.Running());
        }
    };
    runner.Run({"Park", "G0 Z5", "G0 X0,5 Y0"});
    EXPECT_EQ(Sent(), "G0 Z5\rG0 X0.5 Y0\r");
    EXPECT_GE(secondAt, start + 1000);
    ASSERT_EQ(dialog.monitor.size(), 2u);
    EXPECT_EQ(dialog.monitor[1].first, "G0 X0.5 Y0\r\n");
    EXPECT_EQ(dialog.monitor[1].second, clGreen);
    EXPECT_TRUE(dialog.boxes.empty());
    ExpectRestored();
}

// The console's wire rule: a comment the board would act on stays off the wire, a bare byte refuses the macro.
TEST_F(MacroRunnerTest, CommentsWithRealTimeBytesStayOffTheWire)
{
    ConnectedAndIdle();
    runner.Run({"Park", "G0 Z5 (Achtung!)", "G0 X1 ; ?", "G0 Y1 (~)"});
    EXPECT_EQ(Sent(), "G0 Z5\rG0 X1\rG0 Y1\r");
    EXPECT_EQ(board.written.find(" ?"), AnsiString::npos);
    EXPECT_TRUE(dialog.boxes.empty());
    ExpectRestored();
}

// Tab, vertical tab and form feed go as blanks, as the console's rows do.
TEST_F(MacroRunnerTest, TabsAndFormFeedsGoAsBlanks)
{
    ConnectedAndIdle();
    runner.Run({"Park", "G0\tZ5", "G0 X1\f", "\vG0 Y1"});
    EXPECT_EQ(Sent(), "G0 Z5\rG0 X1 \r G0 Y1\r");
    EXPECT_TRUE(dialog.boxes.empty());
    ExpectRestored();
}

// Every line gets a typed line's check before the first goes out: one the board would act on at once or cut
// refuses the whole macro, named as the memo counts its lines (the name is line 1).
TEST_F(MacroRunnerTest, LineATypedLineWouldNotSendRefusesTheMacroBeforeAByteGoesOut)
{
    const AnsiString longLine = "G1 X1 Y" + AnsiString(80, '1');
    const AnsiString longComment = "G1 X1 (" + AnsiString(130, 'c') + ")";
    struct Case {
        std::vector<AnsiString> Lines;
        AnsiString Box;
    };
    const Case cases[] = {
        {{"Park", "G0 Z5", "G0 X1 !", "G0 Y1"}, dt::MacroLine + AnsiString("3") + ct::Unsendable + dt::MacroRefused},
        {{"Cut", "M3 S1000", longLine}, dt::MacroLine + AnsiString("3") + ct::TooLong + dt::MacroRefused},
        {{"Cut", longComment, "G0 Z5"}, dt::MacroLine + AnsiString("2") + ct::TooLong + dt::MacroRefused},
    };
    ConnectedAndIdle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Lines.back());
        dialog.boxes.clear();
        dialog.closes = 0;
        runner.Run(c.Lines);
        EXPECT_EQ(Sent(), "");
        ASSERT_EQ(dialog.boxes.size(), 1u);
        EXPECT_EQ(dialog.boxes[0].Text, c.Box);
        EXPECT_EQ(dialog.boxes[0].Caption, ct::ErrorCaption);
        EXPECT_EQ(dialog.boxes[0].Kind, TConsoleBox::Warning);
        EXPECT_TRUE(dialog.monitor.empty());
        ExpectRestored();
    }
}

// A line that blocks the board (a probe, a dwell) holds its reply while reports read Idle: the next line waits.
TEST_F(MacroRunnerTest, ALineWaitsForItsOwnReply)
{
    ConnectedAndIdle();
    const UInt64 start = window.clock.Milliseconds();
    UInt64 secondAt = 0;
    window.OnServe = nullptr;
    dialog.Serve = [&] {
        console.PollTimer();
        std::deque<AnsiString> held;
        for (AnsiString& line : board.replies) {
            if (line.starts_with("<") || window.clock.Milliseconds() >= start + 1000) {
                console.Receive(line);
            } else {
                held.push_back(line);
            }
        }
        board.replies = held;
        if (board.lines.size() == 2 && secondAt == 0) secondAt = window.clock.Milliseconds();
    };
    runner.Run({"M", "G4 P1", "G0 X1"});
    EXPECT_EQ(Sent(), "G4 P1\rG0 X1\r");
    EXPECT_GE(secondAt, start + 1000);
    EXPECT_TRUE(dialog.boxes.empty());
}

TEST_F(MacroRunnerTest, NameOnlyAndEmptyLines)
{
    ConnectedAndIdle();
    runner.Run({"Name"});
    EXPECT_EQ(Sent(), "");
    ExpectRestored();

    dialog.closes = 0;
    runner.Run({"Name", "", "G0 X1"});
    EXPECT_EQ(Sent(), "G0 X1\r");
    ASSERT_EQ(dialog.monitor.size(), 2u);
    EXPECT_EQ(dialog.monitor[0].first, "\r\n");
    ExpectRestored();
}

TEST_F(MacroRunnerTest, AnErrorReplyShowsAndTheMacroGoesOn)
{
    ConnectedAndIdle();
    runner.Run({"M", "G999", "G0 X1"});
    EXPECT_EQ(Sent(), "G999\rG0 X1\r");
    EXPECT_NE(window.monitor.find("error: Unsupported command"), AnsiString::npos);
    ExpectRestored();
}

TEST_F(MacroRunnerTest, NotStopWhileALineWaits)
{
    board.report = "<Idle,MPos:10.000,20.000,-5.000,WPos:0.000,0.000,0.000>";
    ConnectedAndIdle();
    console.SetZero();
    Forget();
    board.report = "<Run,MPos:12.500,20.000,-7.250,WPos:2.500,0.000,-2.250>";
    // The restore waits for a report after the reconnect.
    window.OnServe = [this] {
        PollWhenDue();
        Serve();
    };
    dialog.OnWait = [&] {
        if (window.clock.Milliseconds() < 500 || console.MacroAbort()) return;
        console.EmergencyStop(TConsole::TStopForm::SettingsDialog);
    };
    runner.Run({"Park", "G0 Z5", "G0 X1"});
    const AnsiString sent = Sent();
    EXPECT_TRUE(sent.starts_with("G0 Z5\r!\r\n\x18")) << sent;
    EXPECT_TRUE(sent.ends_with("G92 X2.500 Y0.000 Z-2.250\r\n")) << sent;
    EXPECT_EQ(sent.find("G0 X1"), AnsiString::npos);
    EXPECT_TRUE(console.MacroAbort());
    ExpectRestored();
}

// Any stop while a line waits ends the macro there, also once the board is connected again: the main window's
// Not-Stop, and a dialog that another program destroyed, which stops as its own Not-Stop does.
TEST_F(MacroRunnerTest, AStopFromEitherWindowEndsTheMacroAtTheLineInFlight)
{
    struct TCase {
        const char* Name;
        std::function<void()> Stop;
        const char* Hold;  // the feed hold as that stop writes it
    };
    const TCase cases[] = {
        {"the main window's Not-Stop", [this] { console.EmergencyStop(); }, "!\r\x18"},
        {"the dialog destroyed", [this] { dialog.gone = true; }, "!\r\n\x18"},
    };
    ConnectedAndIdle();
    window.OnServe = [this] {
        PollWhenDue();
        Serve();
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        console.ClearMacroAbort();
        dialog.gone = false;
        dialog.closes = 0;
        Forget();
        // The first line keeps the board busy for a second.
        const UInt64 start = window.clock.Milliseconds();
        board.report = "<Run,MPos:0.000,0.000,5.000,WPos:0.000,0.000,5.000>";
        bool stopped = false;
        dialog.OnWait = [&] {
            const UInt64 now = window.clock.Milliseconds();
            if (now >= start + 1000) board.report = "<Idle,MPos:0.000,0.000,5.000,WPos:0.000,0.000,5.000>";
            if (stopped || now < start + 500) return;
            stopped = true;
            c.Stop();
        };
        runner.Run({"Park", "G0 Z5", "G0 X1"});
        const AnsiString sent = Sent();
        EXPECT_TRUE(sent.starts_with("G0 Z5\r" + AnsiString(c.Hold))) << sent;
        EXPECT_EQ(sent.find("G0 X1"), AnsiString::npos) << sent;
        EXPECT_TRUE(console.PortOpen());
        ExpectRestored();
    }
}

// The console closes the port of a board gone silent, with its own box.
const AnsiString SilentBox =
    ct::BoardSilent + AnsiString("2,5") + ct::BoardSilentRest + ct::PortClosed + "|" + ct::ConnectionErrorCaption;

// Each early end: line 1 only, the buttons back, and the one box that says why.
struct TEarlyEnd {
    const char* name;
    void (*arrange)(TFakeBoard& Board, TConsole& Console, TFakeDialog& Dialog, TFakeWindow& Window);
    const char* box;
    UInt64 minElapsed;
};

void PrintTo(const TEarlyEnd& End, std::ostream* Out)
{
    *Out << End.name;
}

class MacroEndTest : public MacroRunnerTest, public testing::WithParamInterface<TEarlyEnd> {};

TEST_P(MacroEndTest, WaitEndsEarly)
{
    ConnectedAndIdle();
    GetParam().arrange(board, console, dialog, window);
    const UInt64 start = window.clock.Milliseconds();
    runner.Run({"M", "G0 Z5", "G0 X1"});
    EXPECT_EQ(Sent(), "G0 Z5\r");
    std::vector<AnsiString> seen;
    for (const TBoxSeen& b : dialog.boxes) seen.push_back(b.Text + "|" + b.Caption);
    for (const TBoxSeen& b : window.boxes) seen.push_back(b.Text + "|" + b.Caption);
    EXPECT_EQ(seen, std::vector<AnsiString>{GetParam().box});
    EXPECT_GE(window.clock.Milliseconds() - start, GetParam().minElapsed);
    ExpectRestored();
}

INSTANTIATE_TEST_SUITE_P(
    Board, MacroEndTest,
    testing::Values(
        TEarlyEnd{"Alarm",
                  [](TFakeBoard& Board, TConsole&, TFakeDialog&, TFakeWindow&) {
                      Board.report = "<Alarm,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>";
                  },
                  "Macro stopped: the controller is in alarm.| Macro", 0},
        TEarlyEnd{"Silent", [](TFakeBoard& Board, TConsole&, TFakeDialog&, TFakeWindow&) { Board.silent = true; },
                  SilentBox.c_str(), TLinkWatchdog::SilenceMs},
        TEarlyEnd{"HungUp",
                  [](TFakeBoard& Board, TConsole& Console, TFakeDialog& Dialog, TFakeWindow& Window) {
                      Board.report = "<Run,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>";
                      Dialog.OnWait = [&Console, &Window] {
                          if (Window.clock.Milliseconds() > 300 && Console.PortOpen()) Console.PortFailed();
                      };
                  },
                  " Verbindungs Fehler | Serial Connection Error", 0}),
    [](const testing::TestParamInfo<TEarlyEnd>& Info) { return std::string(Info.param.name); });

TEST_F(MacroRunnerTest, FailedWriteEndsTheMacro)
{
    ConnectedAndIdle();
    board.failWrites = true;
    runner.Run({"M", "G0 Z5", "G0 X1"});
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(window.boxes[0].Text, " Verbindungs Fehler ");
    EXPECT_FALSE(console.PortOpen());
    ExpectRestored();
}

TEST_F(MacroRunnerTest, WithoutAPortNothingIsSent)
{
    runner.Run({"M", "G0 Z5"});
    EXPECT_EQ(board.written, "");
    ASSERT_EQ(dialog.boxes.size(), 1u);
    EXPECT_EQ(dialog.boxes[0].Text, " Verbindungs Fehler ");
    EXPECT_EQ(dialog.closes, 0);
}

TEST_F(MacroRunnerTest, InAlarmNothingIsSent)
{
    ConnectedAndIdle();
    console.Receive("ALARM: Probe fail\r");
    runner.Run({"M", "G0 Z5"});
    EXPECT_EQ(Sent(), "");
    ASSERT_EQ(dialog.boxes.size(), 1u);
    EXPECT_EQ(dialog.boxes[0].Text, consoletexts::AlarmRefused);
    EXPECT_EQ(dialog.closes, 0);
    EXPECT_FALSE(runner.Running());
}

TEST_F(MacroRunnerTest, ProbeRun)
{
    ConnectedAndIdle();
    runner.StartProbing("F5");
    // The lift leaves the controller in G91; it was in G90 before.
    EXPECT_EQ(Sent(), "G38.2 Z-15 F5\rG92 Z0\rG91 G1 Z10 F100\rG90\r");
    EXPECT_TRUE(window.monitor.starts_with("G38.2 Z-15 F5\nG92 Z0\nG91 G1 Z10 F100\nG90\n")) << window.monitor;
    EXPECT_EQ(console.ProbeFeedText(), "F5");
    EXPECT_EQ(dialog.closes, 1);

    // A run whose row waits for its reply.
    SetRows({"G0 X1"});
    window.OnServe = nullptr;
    console.StartClick(false);
    ASSERT_TRUE(console.FileRunActive());
    Forget();
    runner.StartProbing("F2");
    EXPECT_EQ(Sent(), "");
}

}  // namespace
