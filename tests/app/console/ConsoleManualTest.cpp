#include "app/console/ConsoleTexts.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/app/console/ConsoleFixture.h"

#include <map>

namespace {

namespace ct = consoletexts;

class ConsoleManual : public ConsoleFixture {
protected:
    void SetUp() override { Connect(); }
    // The zero set at machine position 0, 0, 0; the last report at 1, 2, 3.
    void ZeroAtTheOriginThenMoved()
    {
        console.Receive("<Idle,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>\r");
        console.SetZero();
        console.Receive("<Idle,MPos:1.000,2.000,3.000,WPos:1.000,2.000,3.000>\r");
        ASSERT_EQ(console.ZeroMPos(), (TAxisTexts{"0.000", "0.000", "0.000"}));
        Forget();
    }
};

TEST_F(ConsoleManual, ButtonsSendTheirLines)
{
    window.jogDistance = 2.5;
    window.homeOffset = 5;
    struct Case {
        const char* Name;
        std::function<void(TConsole&)> Click;
        const char* Bytes;
    };
    const Case cases[] = {
        {"+X", [](TConsole& c) { c.Jog('X', false); }, "G91 G1 X2.5\rG90\r"},
        {"-X", [](TConsole& c) { c.Jog('X', true); }, "G91 G1 X-2.5\rG90\r"},
        {"-Z", [](TConsole& c) { c.Jog('Z', true); }, "G91 G1 Z-2.5\rG90\r"},
        {"Y0", [](TConsole& c) { c.SetAxisZero('Y'); }, "G92 Y0\r"},
        {"zero", [](TConsole& c) { c.SetZero(); }, "G92 X0 Y0 Z0\rG28.1\rF0.0 G30.1\rF100\r"},
        {"home", [](TConsole& c) { c.GoHome(); }, "G90 G0 Z5\rG90 G0 X0 Y0\rG90 G0 X0 Y0 Z0\r"},
        {"goto home", [](TConsole& c) { c.RecoverZeroPos(); }, "G90 G0 Z10\rG90 G0 X0 Y0\rG90 G0 Z0\r"},
        {"$$", [](TConsole& c) { c.SendManual("$$"); }, "$$\r"},
        {"$C", [](TConsole& c) { c.CodeTest(); }, "$C\r"},
        {"alarm reset", [](TConsole& c) { c.AlarmReset(); }, "\x18\r$X\r"},
        {"spindle left", [](TConsole& c) { c.SendManual("M4"); }, "M4\r"},
        {"feed", [](TConsole& c) { c.SetFeed(); }, "F100\r"},
        {"spindle speed", [](TConsole& c) { c.SetSpindleSpeed(); }, "S5000\r"},
        {"input", [](TConsole& c) { c.ManualInput("G0 X1,5"); }, "G0 X1,5\r"},
        {"halt", [](TConsole& c) { c.HaltClick(); }, "!\r"},
        {"cont2", [](TConsole& c) { c.Cont2Click(); }, "~\r"},
        {"reset", [](TConsole& c) { c.SoftResetClick(); }, "\x18\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        board.written.clear();
        window.OnServe = nullptr;  // the replies stay with the board
        c.Click(console);
        EXPECT_EQ(board.written, c.Bytes);
    }
}

TEST_F(ConsoleManual, SetZeroStoresTheMachinePosition)
{
    board.report = "<Idle,MPos:10.000,20.000,-5.000,WPos:0.000,0.000,0.000>";
    console.PollTimer();
    Serve();
    console.SetZero();
    EXPECT_EQ(console.ZeroMPos(), (TAxisTexts{"10.000", "20.000", "-5.000"}));
    EXPECT_TRUE(window.IsEnabled(TConsoleControl::RecoverZeroPos));
}

// With keyboard jogging on, every key empties the manual input and gives the focus to the keyboard switch;
// the arrow and page keys jog, each once the machine has stopped after the last one (an Idle report after its
// reply). Switching the keyboard off empties the input too.
TEST_F(ConsoleManual, KeysJogOnlyWithKeyboardOn)
{
    window.jogDistance = 0.01;
    window.manualInput = "G0 X1";
    console.KeyDown(VK_NEXT);
    EXPECT_TRUE(board.written.empty());
    EXPECT_EQ(window.manualInput, "G0 X1");
    EXPECT_EQ(window.focus, "");
    window.keyboard = true;
    for (const Word key : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_RETURN}) {
        window.manualInput = "G0 X1";
        window.focus.clear();
        console.KeyDown(key);
        EXPECT_EQ(window.manualInput, "");
        EXPECT_EQ(window.focus, "checkBoxKeybEnable");
        console.Receive("<Idle,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>\r");
    }
    EXPECT_EQ(board.lines, (std::vector<AnsiString>{"G91 G1 Y0.01", "G90", "G91 G1 Y-0.01", "G90", "G91 G1 X-0.01",
                                                    "G90", "G91 G1 X0.01", "G90", "G91 G1 Z0.01", "G90",
                                                    "G91 G1 Z-0.01", "G90"}));
    console.KeyboardEnableClick(true);
    EXPECT_FALSE(window.IsEnabled(TConsoleControl::GroupGCode));
    window.manualInput = "G0 X1";
    console.KeyboardEnableClick(false);
    EXPECT_TRUE(window.IsEnabled(TConsoleControl::GroupGCode));
    EXPECT_EQ(window.manualInput, "");
}

// The controller answers a move once it is planned: a keyboard jog waits until a report after the last one's
// reply says Idle. Repeats meanwhile are dropped; the buttons are not held back; a reset drops the motion.
TEST_F(ConsoleManual, KeyboardJogsWaitForTheMotionToEnd)
{
    window.jogDistance = 1;
    window.keyboard = true;
    window.OnServe = nullptr;  // the replies stay with the board
    const auto report = [this](const char* State) {
        console.Receive(AnsiString("<") + State + ",MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>\r");
    };
    console.KeyDown(VK_UP);
    report("Idle");  // asked for before the reply came
    console.KeyDown(VK_UP);
    EXPECT_EQ(board.lines, (std::vector<AnsiString>{"G91 G1 Y1", "G90"}));
    console.Jog('X', false);
    Serve();
    report("Run");
    console.KeyDown(VK_UP);
    report("Hold");
    console.KeyDown(VK_UP);
    EXPECT_EQ(board.lines.size(), 4U);
    report("Idle");
    console.KeyDown(VK_UP);
    console.KeyDown(VK_UP);
    EXPECT_EQ(board.lines, (std::vector<AnsiString>{"G91 G1 Y1", "G90", "G91 G1 X1", "G90", "G91 G1 Y1", "G90"}));
    console.SoftResetClick();
    report("Idle");
    console.KeyDown(VK_DOWN);
    EXPECT_EQ(board.lines.back(), "G90");
    EXPECT_EQ(board.lines[board.lines.size() - 2], "G91 G1 Y-1");
}

// A jog puts the board back into the distance mode the operator's own lines left: none after an accepted
// "G91", "G90" after a refused one, after a reset, or once "$G" said G90.
TEST_F(ConsoleManual, JogKeepsTheOperatorsDistanceMode)
{
    window.jogDistance = 1;
    const auto jogAfter = [this](const std::function<void()>& Before) {
        Before();
        Serve();
        Forget();
        console.Jog('X', false);
        return board.lines;
    };
    const std::vector<AnsiString> back{"G91 G1 X1", "G90"};
    EXPECT_EQ(jogAfter([this] { console.ManualInput("G91"); }), std::vector<AnsiString>{"G91 G1 X1"});
    EXPECT_EQ(jogAfter([] {}), std::vector<AnsiString>{"G91 G1 X1"});
    EXPECT_EQ(jogAfter([this] { console.Receive("[G0 G54 G17 G21 G90 G94 M0 M5 M9 T0 F0. S0.]\r"); }), back);
    EXPECT_EQ(jogAfter([this] { console.ManualInput("G91 G999"); }), back);
    console.ManualInput("G91");
    Serve();
    EXPECT_EQ(jogAfter([this] { console.SoftResetClick(); }), back);
}

TEST_F(ConsoleManual, ProbeNeedsAFeedAndAConfirmation)
{
    console.Probe();
    ASSERT_EQ(window.boxes.size(), 1U);
    EXPECT_EQ(window.boxes[0].Caption, ct::SetProbeFeedCaption);
    console.SetProbeFeedText("F5");
    window.answers = {TConsoleAnswer::Cancel};
    console.Probe();
    EXPECT_TRUE(board.written.empty());
    console.Probe();
    EXPECT_EQ(board.written, "G38.2 Z-15 F5\rG92 Z0\rG91 G1 Z10 F200\rG90\r");
    EXPECT_TRUE(window.IsEnabled(TConsoleControl::UseProbe));
    EXPECT_NE(window.monitor.find("G38.2 Z-15 F5\n"), AnsiString::npos);
}

// UP is offered once the whole cycle was answered "ok" with no alarm: a probe that fails shows the alarm or
// the refusal in place of the running notice and takes back the UP an earlier probe offered. The Alarm
// Reset's zeroing replaces the probe's zero, so it takes UP back too.
TEST_F(ConsoleManual, UseProbeOnlyAfterAProbeThatTouched)
{
    struct Case {
        const char* Name;
        std::map<AnsiString, AnsiString> Answers;
        AnsiString Box;  // the box after the question
    };
    const AnsiString failed = ct::ProbeFailed;
    const Case cases[] = {
        {"touched", {}, ct::ProbeRunning},
        {"refused", {{"G92 Z0", "error: Alarm lock\r"}}, failed + "error: Alarm lock" + ct::ProbeFailedRest},
        {"alarm", {{"G38.2 Z-15 F5", "ALARM: Probe fail\r"}}, failed + "ALARM: Probe fail" + ct::ProbeFailedRest},
    };
    console.SetProbeFeedText("F5");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        board.answers = c.Answers;
        Forget();
        console.Probe();
        std::vector<AnsiString> boxes;
        for (const TBoxSeen& box : window.boxes) boxes.push_back(box.Text);
        EXPECT_EQ(boxes, (std::vector<AnsiString>{ct::ProbeAsk, c.Box}));
        EXPECT_EQ(window.IsEnabled(TConsoleControl::UseProbe), c.Box == ct::ProbeRunning);
    }
    console.AlarmReset();
    board.answers.clear();
    console.Probe();
    ASSERT_TRUE(window.IsEnabled(TConsoleControl::UseProbe));
    console.AlarmReset();
    EXPECT_FALSE(window.IsEnabled(TConsoleControl::UseProbe));
}

TEST_F(ConsoleManual, UseProbeGoesDownByTheProbeHeightWithAPoint)
{
    window.probeHeight = "2,350";
    window.answers = {TConsoleAnswer::Cancel};
    console.UseProbe();
    EXPECT_TRUE(board.written.empty());
    console.UseProbe();
    EXPECT_EQ(board.written, "G90 G0 Z0\rG91 G1 Z-2.350 F200\rG90\r");
    EXPECT_FALSE(window.IsEnabled(TConsoleControl::UseProbe));
}

TEST_F(ConsoleManual, EmergencyStopWithoutReportOrZeroSendsNoRestore)
{
    for (const bool withReport : {false, true}) {
        SCOPED_TRACE(withReport);
        if (withReport) console.Receive("<Idle,MPos:1.000,2.000,3.000,WPos:1.000,2.000,3.000>\r");
        ASSERT_EQ(console.ZeroMPos(), TAxisTexts{});
        Forget();
        console.EmergencyStop();
        ASSERT_FALSE(board.lines.empty());
        EXPECT_EQ(board.lines.back(), "G92 X0 Y0 Z0");
        EXPECT_EQ(window.boxes.size(), 2U);  // the disconnect's and the connect's
        EXPECT_TRUE(window.polling);
    }
}

TEST_F(ConsoleManual, EmergencyStopWithoutAReportAfterTheReconnectRestoresNothingAndSaysSo)
{
    ZeroAtTheOriginThenMoved();
    const UInt64 start = window.clock.Milliseconds();
    console.EmergencyStop();  // nothing polls: no report comes
    EXPECT_GE(window.clock.Milliseconds() - start, 2000U);
    EXPECT_EQ(board.lines.back(), "G92 X0 Y0 Z0");
    ASSERT_EQ(window.boxes.size(), 3U);
    EXPECT_EQ(window.boxes[2].Text, ct::NoReportNoRestore);
    EXPECT_TRUE(window.polling);
}

TEST_F(ConsoleManual, EmergencyStopWhoseReconnectFailsSendsNoRestore)
{
    ZeroAtTheOriginThenMoved();
    board.silent = true;
    console.EmergencyStop();
    EXPECT_EQ(board.written.find("G92"), AnsiString::npos);
    ASSERT_EQ(window.boxes.size(), 2U);
    EXPECT_EQ(window.boxes[1].Text, ct::WrongPort);
    EXPECT_FALSE(board.open);
    EXPECT_FALSE(window.IsEnabled(TConsoleControl::GroupManual));
}

}  // namespace
