/*
 * Drives a simulated Grbl 0.9j board over a serial line and checks what comes back line by line.
 * The fixture's Start makes the board and opens its end of the line, Send writes bytes, and the
 * reader cuts the incoming bytes into lines. Replies are consumed strictly in order, so a reply
 * that a test leaves unread turns up in its next check. The SimulatedMachine tests skip the line
 * and call the machine directly, passing the time as a number.
 */
#include "tools/simulated-controller/SimulatedController.h"

#include "platform/os/SerialDevice.h"
#include "tests/support/LineReader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

const char* const kBanner = "Grbl 0.9j ['$' for help]";
const char* const kUnlockHint = "['$H'|'$X' to unlock]";
const char* const kIdleAtZero = "<Idle,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>";

// Searching backwards from position 0 tries a match at the start and nowhere else.
bool StartsWith(const AnsiString& text, const AnsiString& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// A line sent and every line that comes back for it.
struct TStep {
    // ExpectSteps adds the CR. The replies include the closing "ok"; an empty list leaves the
    // replies unread for the caller.
    AnsiString line;
    std::vector<AnsiString> replies;
};

// The board on one side, the program's end of the line on the other.
class SimulatedController : public testing::Test {
protected:
    // Reads the banner unless the board restarts on open, when it comes after the boot and is left
    // to the test. The unlock hint of a locked board is also left unread. A test that starts a
    // second board closes the device first.
    void Start(const TSimulatedControllerOptions& options = {})
    {
        board = std::make_unique<TSimulatedController>(options);
        board->Start();
        TSerialSettings settings;
        settings.BaudRate = 115200;
        device.Configure(settings);
        device.Open(board->SlavePath());
        if (!options.RestartOnOpen) ExpectBanner();
    }

    void Send(const AnsiString& bytes) { device.Write(bytes); }

    // A timeout gives a marker text, so a missing reply shows up as a plain mismatch in the
    // comparison.
    AnsiString Line() { return reader.Next().value_or("<no line>"); }

    std::vector<AnsiString> Lines(size_t count)
    {
        // Reads exactly count lines. A surplus reply is not noticed here but shifts the next read.
        std::vector<AnsiString> lines;
        while (lines.size() < count) lines.push_back(Line());
        return lines;
    }

    // The lines before the next "ok".
    std::vector<AnsiString> UntilOk()
    {
        // Takes the "ok" off the line without returning it. The timeout marker also ends the loop,
        // or a silent board would keep it running for good.
        std::vector<AnsiString> lines;
        for (AnsiString line = Line(); line != "ok" && line != "<no line>"; line = Line()) lines.push_back(line);
        return lines;
    }

    void ExpectSteps(const std::vector<TStep>& steps)
    {
        // Each step's replies are read before the next line is sent, so a step that lists its
        // replies in full never overlaps the next one.
        for (const auto& step : steps) {
            SCOPED_TRACE(step.line);
            Send(step.line + "\r");
            EXPECT_EQ(Lines(step.replies.size()), step.replies);
        }
    }

    void ExpectBanner()
    {
        // The greeting begins with a line break, which reads as an empty line before the banner.
        EXPECT_EQ(Line(), "");
        EXPECT_EQ(Line(), kBanner);
    }

    AnsiString Status()
    {
        // The "?" needs no line end. The next line is taken as the report, so earlier replies must
        // have been read.
        Send("?");
        return Line();
    }

    // Asks for the status until the board reports the state.
    AnsiString StatusOnce(const AnsiString& state)
    {
        AnsiString report;
        // Gives up after 250 tries, at least 5 seconds, and then returns the last report as it is,
        // so callers that care compare the result. The comma in the prefix means a bare "<Idle>"
        // does not match.
        for (int attempt = 0; attempt < 250 && !StartsWith(report, "<" + state + ","); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            report = Status();
        }
        return report;
    }

    std::unique_ptr<TSimulatedController> board;
    TSerialDevice device;
    // Declared after the device it refers to. Its buffer outlives a close and reopen of the
    // device, so leftovers of one session would be read in the next.
    TLineReader reader{device};
};

TEST_F(SimulatedController, AnswersEveryLine)
{
    Start();
    // CR and LF each end a line on their own, so CR LF alone is two empty lines and gets two
    // answers. Lower case letters and comments are accepted like plain commands.
    const struct {
        AnsiString sent;
        std::vector<AnsiString> replies;
    } cases[] = {
        {"G0 X1\r", {"ok"}},
        {"\r", {"ok"}},
        {"\r\n", {"ok", "ok"}},
        {"g0 x2 (to the side)\n", {"ok"}},
        {"M3 S1000\r", {"ok"}},
        {"G5\r", {"error: Unsupported command"}},
        {"G1 W1\r", {"error: Unsupported command"}},
        {"G1 X\r", {"error: Bad number format"}},
        {"G1 X1..5\r", {"error: Bad number format"}},
        {"1 G0\r", {"error: Expected command letter"}},
        {"$Q\r", {"error: Bad number format"}},
        {"$Z\r", {"error: Bad number format"}},
        {"$999=1\r", {"error: Invalid statement"}},
        {"$100=-1\r", {"error: Value < 0"}},
        {"$X\r", {"ok"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        Send(c.sent);
        EXPECT_EQ(Lines(c.replies.size()), c.replies);
    }
    // Lines stops at the expected count, so a surplus reply to the last case would show up only
    // here.
    EXPECT_EQ(reader.Drain(50), "");
}

TEST_F(SimulatedController, FeedMotionWithoutAFeedIsRefusedAndChangesNothing)
{
    Start();
    // The steps build on each other: the feed and the motion mode set by one accepted line hold
    // for the next, as "Y1" after "G1 X3 F100" shows.
    const struct {
        AnsiString line;
        AnsiString reply;
    } steps[] = {
        {"G1 X1", "error: Undefined feed rate"},
        {"G2 X1 I1", "error: Undefined feed rate"},
        {"G3 X1 J1", "error: Undefined feed rate"},
        {"G38.2 Z-1", "error: Undefined feed rate"},
        {"G1", "error: Undefined feed rate"},
        {"X2", "ok"},  // still G0: the refused lines left no mode behind
        {"G1 X3 F100", "ok"},
        {"Y1", "ok"},
        {"F0", "ok"},
        {"X4", "error: Undefined feed rate"},
        {"G92 X0", "ok"},  // axes taken by another command move nothing
        {"G0 X1", "ok"},
        {"G1 X2 F50", "ok"},
        {"\x18", ""},
        {"G1 X3", "error: Undefined feed rate"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        // The reset byte takes no CR and is answered by the two banner lines instead of one reply.
        if (step.line == "\x18") {
            Send(step.line);
            ExpectBanner();
            continue;
        }
        Send(step.line + "\r");
        EXPECT_EQ(Line(), step.reply);
    }
    // X2, X3 and Y1 lead to 3,1. G92 X0 then makes machine X 3 the work zero, so X1 and X2 end at
    // machine X 4 and 5. Any refused line that moved would change this sum.
    EXPECT_EQ(board->MachinePosition(), (TAxes{5, 1, 0}));
}

TEST_F(SimulatedController, TranscriptKeepsEveryByteAndWhenEachLineWasAnswered)
{
    Start({.ReplyDelayMs = 50});
    Send("G0 X1\r");
    EXPECT_EQ(Line(), "ok");
    Send("G0 ?X2\n");  // written only after the answer before it
    // The report overtakes the "ok", which the reply delay holds back for 50 ms.
    EXPECT_TRUE(StartsWith(Line(), "<Idle,"));
    EXPECT_EQ(Line(), "ok");
    Send("G0 X3\rG0 X4\r");  // the second without waiting for the first answer
    EXPECT_EQ(Lines(2), std::vector<AnsiString>({"ok", "ok"}));
    Send("G0 X5\r\x18");
    ExpectBanner();

    const TTranscript transcript = board->Transcript();
    EXPECT_EQ(transcript.Bytes, "G0 X1\rG0 ?X2\nG0 X3\rG0 X4\rG0 X5\r\x18");
    ASSERT_EQ(transcript.Lines.size(), 5u);
    // Begin and End are offsets into Bytes, with End just past the line end. "G0 ?X2" and its LF
    // take 7 bytes, 6 to 13, although the text of the line leaves the "?" out.
    const struct {
        AnsiString text;
        size_t begin;
        size_t end;
        AnsiString reply;
    } expected[] = {
        {"G0 X1", 0, 6, "ok\r\n"},   {"G0 X2", 6, 13, "ok\r\n"}, {"G0 X3", 13, 19, "ok\r\n"},
        {"G0 X4", 19, 25, "ok\r\n"}, {"G0 X5", 25, 31, ""},  // the reset came first
    };
    for (size_t i = 0; i < transcript.Lines.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& line = transcript.Lines[i];
        EXPECT_EQ(line.Text, expected[i].text);
        EXPECT_EQ(line.Begin, expected[i].begin);
        EXPECT_EQ(line.End, expected[i].end);
        EXPECT_EQ(line.Reply, expected[i].reply);
        // A line has an answer time exactly when it has a reply; the last line was cut off by the
        // reset and has neither.
        EXPECT_EQ(line.AnsweredMs.has_value(), !expected[i].reply.empty());
        if (line.AnsweredMs) {
            EXPECT_GE(*line.AnsweredMs, line.ReceivedMs + 49);
        }
    }
    const auto& lines = transcript.Lines;
    // AnsweredAfter is compared with offsets into Bytes: the second line began at or after the
    // first one's answer, while the fourth began before the third had been answered.
    EXPECT_GE(lines[1].Begin, lines[0].AnsweredAfter);
    EXPECT_LT(lines[3].Begin, lines[2].AnsweredAfter);
    EXPECT_EQ(board->ReceivedLines(), std::vector<AnsiString>({"G0 X1", "G0 X2", "G0 X3", "G0 X4", "G0 X5"}));
}

TEST_F(SimulatedController, ListsParametersParserStateBuildAndStartupBlocks)
{
    Start();
    const AnsiString zero = "0.000,0.000,0.000";
    ExpectSteps({
        {"$#",
         {"[G54:" + zero + "]", "[G55:" + zero + "]", "[G56:" + zero + "]", "[G57:" + zero + "]", "[G58:" + zero + "]",
          "[G59:" + zero + "]", "[G28:" + zero + "]", "[G30:" + zero + "]", "[G92:" + zero + "]", "[TLO:0.000]",
          "[PRB:" + zero + ":0]", "ok"}},
        {"$G", {"[G0 G54 G17 G21 G90 G94 M0 M5 M9 T0 F0. S0.]", "ok"}},
        {"$I", {"[0.9j.20160726:]", "ok"}},
        {"$N", {"$N0=", "$N1=", "ok"}},
        {"G20 G91 G1 X1 F10 M3 S1200 M8 T2 G18", {"ok"}},
        {"$G", {"[G1 G54 G18 G20 G91 G94 M0 M3 M8 T2 F254. S1200.]", "ok"}},
        {"G21 G90 G0 Y20", {"ok"}},
        {"G30.1", {"ok"}},
        {"G92 X1 Y2 Z3", {"ok"}},
        {"$#", {}},
    });
    // The last step listed no replies, so the whole parameter list is still waiting here.
    const auto parameters = UntilOk();
    ASSERT_EQ(parameters.size(), 11u);
    EXPECT_EQ(parameters[6], "[G28:" + zero + "]");
    // One inch in X is 25.4 mm and G0 Y20 adds the Y, which G30.1 stores. G92 X1 Y2 Z3 at that
    // place gives the offsets 25.4 - 1 = 24.4, 20 - 2 = 18 and 0 - 3 = -3.
    EXPECT_EQ(parameters[7], "[G30:25.400,20.000,0.000]");
    EXPECT_EQ(parameters[8], "[G92:24.400,18.000,-3.000]");
    // Homing is refused because its setting, $22, is 0 by default.
    ExpectSteps({
        {"$H", {"error: Setting disabled"}},
        {"$N0=G21", {"error: Invalid statement"}},
    });
}

TEST_F(SimulatedController, ParserStateIsAnsweredWhileMovingAndWhileLocked)
{
    // The move lasts 2 seconds, so the queries behind it arrive while the board is still moving.
    Start({.MoveTimeMs = 2000});
    const std::vector<AnsiString> parserState = {"[G0 G54 G17 G21 G90 G94 M0 M5 M9 T0 F0. S0.]", "ok"};
    ExpectSteps({
        {"G0 X5", {"ok"}},
        {"$G", parserState},
        {"$#", {"error: Not idle"}},
        {"$I", {"error: Not idle"}},
        {"$N", {"error: Not idle"}},
    });
    board->RaiseAlarm("Hard limit");
    EXPECT_EQ(Lines(2), std::vector<AnsiString>({"ALARM: Hard limit", "[Reset to continue]"}));
    // The alarm has ended the motion, so $I, refused a moment ago as not idle, is now answered in
    // spite of the lock.
    ExpectSteps({{"$G", parserState}, {"$I", {"[0.9j.20160726:]", "ok"}}});
}

TEST_F(SimulatedController, SoftResetAfterAFeedHoldCameToRestRaisesNoAlarm)
{
    Start({.MoveTimeMs = 2000});
    ExpectSteps({{"G1 X10 F100", {"ok"}}});
    Send("!");
    // The reset must wait until the hold is reported; one that cuts a running motion raises "Abort
    // during cycle" and locks the board.
    EXPECT_TRUE(StartsWith(StatusOnce("Hold"), "<Hold,"));
    const TAxes stopped = board->MachinePosition();
    Send("\x18");
    ExpectBanner();
    EXPECT_TRUE(StartsWith(Status(), "<Idle,"));
    EXPECT_EQ(board->MachinePosition(), stopped);
    // An "ok" to a harmless dwell shows that no lock is left, since a locked board would answer
    // "error: Alarm lock".
    ExpectSteps({{"G4 P0", {"ok"}}});
}

TEST(SimulatedMachine, LocksAfterPowerUpOnlyWithHomingEnabledAndKeepsALockOnlyThroughAReset)
{
    const AnsiString banner = "\r\nGrbl 0.9j ['$' for help]\r\n";
    const AnsiString locked = banner + "['$H'|'$X' to unlock]\r\n";
    TSimulatedMachine machine({.LockedAtStart = true});
    EXPECT_EQ(machine.PowerUp(0), locked);
    // The lock is still on, so a reset greets with the hint again.
    EXPECT_EQ(machine.Reset(0), locked);
    machine.Execute("$X", 0);
    // Once $X has lifted the lock, a reset does not bring it back, although homing is still
    // enabled.
    EXPECT_EQ(machine.Reset(0), banner);
    EXPECT_EQ(machine.State(0), "Idle");
    EXPECT_EQ(machine.Execute("$22=0", 0)->Text, "ok\r\n");
    // The machine was made with LockedAtStart, yet it powers up unlocked after $22=0: the lock at
    // power-up follows the stored setting.
    EXPECT_EQ(machine.PowerUp(0), banner);
    EXPECT_EQ(TSimulatedMachine({}).PowerUp(0), banner);
}

// "$G" shows the distance mode and the spindle as the firmware keeps them: a refused line changes nothing, a
// program end gives G1 G17 G90 G94 G54 M5 M9 (feed, speed and tool kept), a soft reset the power-up modes.
TEST(SimulatedMachine, ParserStateFollowsDistanceModeSpindleProgramEndAndReset)
{
    TSimulatedMachine machine({});
    machine.PowerUp(0);
    const std::pair<const char*, const char*> steps[] = {
        {"G91 G0 X1 M4 S500", "[G0 G54 G17 G21 G91 G94 M0 M4 M9 T0 F0. S500.]"},
        {"G90 G999", "[G0 G54 G17 G21 G91 G94 M0 M4 M9 T0 F0. S500.]"},
        {"G18 G0 X1 M8 M30", "[G1 G54 G17 G21 G90 G94 M0 M5 M9 T0 F0. S500.]"},
        {"G91 M3", "[G1 G54 G17 G21 G91 G94 M0 M3 M9 T0 F0. S500.]"},
    };
    // The state carries over from line to line, so the order matters. The second line expects the
    // first one's state because G999 makes the board refuse the G90 beside it too.
    for (const auto& [line, state] : steps) {
        machine.Execute(line, 0);
        EXPECT_EQ(machine.Execute("$G", 0)->Text, AnsiString(state) + "\r\nok\r\n") << line;
    }
    machine.Reset(0);
    EXPECT_EQ(machine.Execute("$G", 0)->Text, "[G0 G54 G17 G21 G90 G94 M0 M5 M9 T0 F0. S0.]\r\nok\r\n");
}

TEST_F(SimulatedController, NoStatusReportDuringHomingWhenAsked)
{
    Start({.MoveTimeMs = 150, .NoReportWhileHoming = true});
    ExpectSteps({{"$22=1", {"ok"}}});
    // The "?" arrives during the homing seek. The five lines that follow all belong to the failed
    // homing and its reset, so no report was sent for it.
    Send("$H\r?");
    EXPECT_EQ(Lines(5), std::vector<AnsiString>({"ALARM: Homing fail", "ok", "", kBanner, kUnlockHint}));
    EXPECT_EQ(Status(), "<Alarm,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>");
}

TEST_F(SimulatedController, LineBufferHoldsSeventyNineCharactersAndReadsTheRestAsANewLine)
{
    Start();
    // "G0X" is 3 characters, the zeros 75 and the last digit 1. The value is still plain 1, so the
    // line is as long as the buffer allows and yet a valid move.
    const AnsiString full = "G0X" + AnsiString(75, '0') + "1";  // 79 characters
    // The second line is longer as sent, but spaces and comments take no room: 3 + 70 + 4 + 1 + 1
    // makes 79 again. In the third the 80th character is refused and dropped, and the CR then ends
    // an empty line, which gets the "ok".
    ExpectSteps({
        {full, {"ok"}},
        {"g0 x" + AnsiString(70, '0') + " (a comment) 0000 0" + "2 ; and a last one", {"ok"}},
        {full + "0", {"error: Line overflow", "ok"}},
    });
    // The refusal comes with the character past the buffer; the rest of the line is a command of its own.
    Send("G0X0" + full.substr(4) + "0 Y5");
    EXPECT_EQ(Line(), "error: Line overflow");
    Send("\r");
    EXPECT_EQ(Line(), "ok");
    // X is still the 2 of the second step, since the later lines with X1 overflowed. The remaining
    // " Y5" ran by itself in the G0 mode that was still set.
    EXPECT_EQ(board->MachinePosition(), (TAxes{2, 5, 0}));
}

TEST_F(SimulatedController, ProbeStopsAtTheSurfaceOrFailsIntoTheAlarmLock)
{
    Start({.ProbeSurfaceZ = -3});
    // The cases continue from one another. The slanted probe starts at 0,0,1 and aims at 4,0,-7:
    // the surface at -3 lies 4 of 8 mm down, half way, so X stops at 2. The last probe ends at -2,
    // short of the surface, and reports the earlier contact point with a 0 for failure.
    const struct {
        TStep step;
        TAxes position;
    } cases[] = {
        {{"G38.2 Z-10 F50", {"[PRB:0.000,0.000,-3.000:1]", "ok"}}, {0, 0, -3}},
        {{"G38.2 Z-10", {"ALARM: Probe fail"}}, {0, 0, -3}},  // touching: the answer waits for a reset
        {{"\x18", {"ok", "", kBanner, kUnlockHint, "ok"}}, {0, 0, -3}},  // the stuck line's, then the CR's
        {{"G0 Z0", {"error: Alarm lock"}}, {0, 0, -3}},
        {{"$X", {"[Caution: Unlocked]", "ok"}}, {0, 0, -3}},
        {{"G0 Z1", {"ok"}}, {0, 0, 1}},
        {{"G38.2 X4 Z-7 F50", {"[PRB:2.000,0.000,-3.000:1]", "ok"}}, {2, 0, -3}},
        {{"G0 Z0", {"ok"}}, {2, 0, 0}},
        {{"G38.2 Z-2", {"ALARM: Probe fail", "[PRB:2.000,0.000,-3.000:0]", "ok"}}, {2, 0, -2}},
    };
    for (const auto& c : cases) {
        ExpectSteps({c.step});
        EXPECT_EQ(board->MachinePosition(), c.position) << c.step.line;
    }
    // The last probe failed, so the board is left locked although that line was answered with
    // "ok".
    EXPECT_EQ(board->State(), "Alarm");
}

TEST_F(SimulatedController, ProbeWithoutASurfaceNeverTouches)
{
    Start();
    ExpectSteps({{"G38.2 Z-5 F10", {"ALARM: Probe fail", "[PRB:0.000,0.000,0.000:0]", "ok"}}});
    // With no surface the probe travels its full distance before it fails. The contact point stays
    // at zero because nothing has been touched yet.
    EXPECT_TRUE(StartsWith(Status(), "<Alarm,MPos:0.000,0.000,-5.000,"));
}

TEST_F(SimulatedController, StatusReportMaskChoosesTheFields)
{
    Start();
    // The mask is a sum of bits: 1 for MPos, 2 for WPos, 4 for Buf and 8 for RX. So 10 = 8 + 2
    // shows WPos and RX, and 0 leaves the bare state.
    const struct {
        AnsiString mask;
        AnsiString report;
    } cases[] = {
        {"15", "<Idle,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000,Buf:0,RX:0>"},
        {"4", "<Idle,Buf:0>"},
        {"10", "<Idle,WPos:0.000,0.000,0.000,RX:0>"},
        {"0", "<Idle>"},
        {"3", kIdleAtZero},
    };
    for (const auto& c : cases) {
        ExpectSteps({{"$10=" + c.mask, {"ok"}}});
        EXPECT_EQ(Status(), c.report);
    }
}

TEST_F(SimulatedController, HelpAndSettings)
{
    Start();
    Send("$\r");
    const auto help = UntilOk();
    ASSERT_EQ(help.size(), 14u);
    EXPECT_EQ(help.front(), "$$ (view Grbl settings)");
    EXPECT_EQ(help.back(), "ctrl-x (reset Grbl)");

    // All three lines go out at once; the two "ok" of the settings are read first, so that UntilOk
    // starts at the list.
    Send("$3=6\r$100=314.961\r$$\r");
    EXPECT_EQ(Lines(2), std::vector<AnsiString>({"ok", "ok"}));
    const auto settings = UntilOk();
    ASSERT_EQ(settings.size(), 31u);
    EXPECT_EQ(settings[0], "$0=10 (step pulse, usec)");
    // The index is the place in the list and not the setting's number: the numbers have gaps, so
    // $100 stands at 19. The mask 6 is written out in binary as 00000110.
    EXPECT_EQ(settings[3], "$3=6 (dir port invert mask:00000110)");
    EXPECT_EQ(settings[19], "$100=314.961 (x, step/mm)");
}

// Bytes sent as they are and the lines that come back; no line at all for a while when none is given.
struct TExchange {
    AnsiString sent;
    std::vector<AnsiString> replies;
};

TEST_F(SimulatedController, AnswersAsTheFirmwareDoesAroundHomingProbingAndResets)
{
    // Ends with "ok" because the exchange compares every line that comes back.
    const std::vector<AnsiString> defaults = {
        "$0=10 (step pulse, usec)", "$1=25 (step idle delay, msec)", "$2=0 (step port invert mask:00000000)",
        "$3=0 (dir port invert mask:00000000)", "$4=0 (step enable invert, bool)", "$5=0 (limit pins invert, bool)",
        "$6=0 (probe pin invert, bool)", "$10=3 (status report mask:00000011)", "$11=0.010 (junction deviation, mm)",
        "$12=0.002 (arc tolerance, mm)", "$13=0 (report inches, bool)", "$20=0 (soft limits, bool)",
        "$21=0 (hard limits, bool)", "$22=0 (homing cycle, bool)", "$23=0 (homing dir invert mask:00000000)",
        "$24=25.000 (homing feed, mm/min)", "$25=500.000 (homing seek, mm/min)", "$26=250 (homing debounce, msec)",
        "$27=1.000 (homing pull-off, mm)", "$100=250.000 (x, step/mm)", "$101=250.000 (y, step/mm)",
        "$102=250.000 (z, step/mm)", "$110=500.000 (x max rate, mm/min)", "$111=500.000 (y max rate, mm/min)",
        "$112=500.000 (z max rate, mm/min)", "$120=10.000 (x accel, mm/sec^2)", "$121=10.000 (y accel, mm/sec^2)",
        "$122=10.000 (z accel, mm/sec^2)", "$130=200.000 (x max travel, mm)", "$131=200.000 (y max travel, mm)",
        "$132=200.000 (z max travel, mm)", "ok"};
    const AnsiString alarmAtZero = "<Alarm,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>";
    // In the touching case the stuck probe holds back the lines behind it, "?" still gets through,
    // and the reset throws the held lines away. In the last case the second $C leaves check mode
    // by a reset, which discards its "[Disabled]" and "ok" before they are sent.
    const struct {
        const char* name;
        TSimulatedControllerOptions options;
        std::vector<TExchange> exchanges;
    } cases[] = {
        {"defaults", {}, {{"$$\r", defaults}, {"$H\r", {"error: Setting disabled"}}, {"$Z\r", {"error: Bad number format"}}}},
        {"homing stored",
         {.LockedAtStart = true},
         {{"", {kUnlockHint}},
          {"$H\r", {"ALARM: Homing fail", "ok", "", kBanner, kUnlockHint}},
          {"G0 X1\r", {"error: Alarm lock"}}}},
        {"probe touching",
         {.ProbeSurfaceZ = 0},
         {{"G38.2 Z-5 F10\r", {"ALARM: Probe fail"}},
          {"$X\rG0 X1\r", {}},
          {"?", {alarmAtZero}},
          {"\x18", {"ok", "", kBanner, kUnlockHint}},
          {"$X\r", {"[Caution: Unlocked]", "ok"}}}},
        {"output dropped at a reset",
         {.DropOutputOnReset = true},
         {{"$C\r", {"[Enabled]", "ok"}}, {"$C\r", {"", kBanner}}, {"G0 X1\r", {"ok"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Start replaces the board of the case before, so the line to it is closed first.
        device.Close();
        Start(c.options);
        for (const auto& exchange : c.exchanges) {
            SCOPED_TRACE(exchange.sent);
            Send(exchange.sent);
            EXPECT_EQ(Lines(exchange.replies.size()), exchange.replies);
            // Comparing no lines with no lines proves nothing, so silence is checked by waiting
            // 200 ms for a line.
            if (exchange.replies.empty()) {
                EXPECT_EQ(reader.Next(200), std::nullopt);
            }
        }
        // Anything left over would stay in the reader and spoil the next case.
        EXPECT_EQ(reader.Drain(50), "");
    }
}

TEST_F(SimulatedController, StatusReportComesAtOnceEvenInTheMiddleOfALine)
{
    Start({.ReplyDelayMs = 300});
    Send("G0 X");
    EXPECT_EQ(Status(), kIdleAtZero);
    // Completes the "G0 X" sent before the first "?", so the board must have kept the half line
    // across the report. The position still reads zero in this report and 5 once the line is
    // answered.
    Send("5\r?");
    // The report does not wait for the answer to the line before it.
    EXPECT_EQ(Line(), kIdleAtZero);
    EXPECT_EQ(Line(), "ok");
    EXPECT_EQ(Status(), "<Idle,MPos:5.000,0.000,0.000,WPos:5.000,0.000,0.000>");
    // "!" and "~" are acted on as they arrive and do not become part of a line, so two empty lines
    // remain, each with its own "ok".
    Send("\r!~\n");
    EXPECT_EQ(Lines(2), std::vector<AnsiString>({"ok", "ok"}));
    EXPECT_EQ(board->ReceivedLines(), std::vector<AnsiString>({"G0 X5", "", ""}));
}

TEST_F(SimulatedController, ReportsCarryBufferFieldsWhenAsked)
{
    Start({.ReportBuffer = true});
    Send("G0 X");
    // RX counts the 4 bytes of the unfinished "G0 X"; the "?" itself is not among them.
    EXPECT_EQ(Status(), "<Idle,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000,Buf:0,RX:4>");
}

TEST_F(SimulatedController, PositionsFollowWorkOffsetsAndMoves)
{
    Start();
    // WPos is MPos less the offset. G92 at 10,20,-5 makes that point the work zero, and G92 Z3
    // changes the Z offset to -5 - 3 = -8, so machine zero reads -10,-20,8. G28.1 stores 25.4,0,0,
    // where G28 later returns, and G92.1 clears the offsets so that both positions agree again.
    const struct {
        AnsiString line;
        AnsiString report;
    } steps[] = {
        {"G0 X10 Y20 Z-5", "<Idle,MPos:10.000,20.000,-5.000,WPos:10.000,20.000,-5.000>"},
        {"G92 X0 Y0 Z0", "<Idle,MPos:10.000,20.000,-5.000,WPos:0.000,0.000,0.000>"},
        {"G91 G0 X1 Y-2.5", "<Idle,MPos:11.000,17.500,-5.000,WPos:1.000,-2.500,0.000>"},
        {"G90 G1 X0 F100", "<Idle,MPos:10.000,17.500,-5.000,WPos:0.000,-2.500,0.000>"},
        {"G92 Z3", "<Idle,MPos:10.000,17.500,-5.000,WPos:0.000,-2.500,3.000>"},
        {"G53 G0 X0 Y0 Z0", "<Idle,MPos:0.000,0.000,0.000,WPos:-10.000,-20.000,8.000>"},
        {"G20 G91 G1 X1", "<Idle,MPos:25.400,0.000,0.000,WPos:15.400,-20.000,8.000>"},
        {"G21 G90 G28.1", "<Idle,MPos:25.400,0.000,0.000,WPos:15.400,-20.000,8.000>"},
        {"G0 X0 Y0 Z0", "<Idle,MPos:10.000,20.000,-8.000,WPos:0.000,0.000,0.000>"},
        {"G28", "<Idle,MPos:25.400,0.000,0.000,WPos:15.400,-20.000,8.000>"},
        {"G92.1", "<Idle,MPos:25.400,0.000,0.000,WPos:25.400,0.000,0.000>"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        Send(step.line + "\r");
        EXPECT_EQ(Line(), "ok");
        EXPECT_EQ(Status(), step.report);
    }
    const TAxes expected = {25.4, 0, 0};
    EXPECT_EQ(board->MachinePosition(), expected);
    EXPECT_EQ(board->WorkPosition(), expected);
}

TEST_F(SimulatedController, FeedHoldStopsTheMotionAndResumeFinishesIt)
{
    Start({.MoveTimeMs = 400});
    Send("G1 X10 F100\r");
    EXPECT_EQ(Line(), "ok");
    Send("!");
    const AnsiString held = Status();
    EXPECT_TRUE(StartsWith(held, "<Hold,MPos:")) << held;
    EXPECT_EQ(board->State(), "Hold");
    // A quarter of the move's 400 ms: if the motion were still running, the position in the next
    // report would differ.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Status(), held);
    Send("~");
    EXPECT_EQ(StatusOnce("Idle"), "<Idle,MPos:10.000,0.000,0.000,WPos:10.000,0.000,0.000>");
}

TEST_F(SimulatedController, FeedHoldWithoutMotionChangesNothing)
{
    Start();
    Send("!");
    // The "!" gets no answer of its own, so the next line is already the report, and it says Idle
    // instead of Hold.
    EXPECT_EQ(Status(), kIdleAtZero);
}

TEST_F(SimulatedController, PlannerThatIsFullHoldsTheOkBack)
{
    Start({.MoveTimeMs = 100, .PlannerBlocks = 2, .ReportBuffer = true});
    // The hold arrives behind the first move, so neither of the two blocks can finish and the
    // planner stays full until "~".
    Send("G1 X1 F100\r!G1 X2\r");
    EXPECT_EQ(Lines(2), std::vector<AnsiString>({"ok", "ok"}));
    Send("G1 X3\r");
    // Longer than the moves would take, so the silence comes from the hold and not from a slow
    // motion.
    EXPECT_EQ(reader.Next(300), std::nullopt);
    const AnsiString held = Status();
    EXPECT_TRUE(StartsWith(held, "<Hold,")) << held;
    // Both blocks are still queued, and the 6 bytes of "G1 X3" with its CR wait in the receive
    // buffer.
    EXPECT_NE(held.find(",Buf:2,RX:6>"), AnsiString::npos) << held;
    Send("~");
    EXPECT_EQ(Line(), "ok");
    EXPECT_EQ(StatusOnce("Idle"), "<Idle,MPos:3.000,0.000,0.000,WPos:3.000,0.000,0.000,Buf:0,RX:0>");
}

TEST_F(SimulatedController, AlarmLocksUntilUnlocked)
{
    Start();
    board->RaiseAlarm("Hard limit");
    EXPECT_EQ(Lines(2), std::vector<AnsiString>({"ALARM: Hard limit", "[Reset to continue]"}));
    EXPECT_TRUE(StartsWith(Status(), "<Alarm,"));
    Send("G0 X1\r");
    EXPECT_EQ(Line(), "error: Alarm lock");
    Send("$X\r");
    EXPECT_EQ(Lines(2), std::vector<AnsiString>({"[Caution: Unlocked]", "ok"}));
    // Still at zero: the G0 X1 refused under the lock was dropped and does not run after the
    // unlock.
    EXPECT_EQ(Status(), kIdleAtZero);
    Send("G0 X1\r");
    EXPECT_EQ(Line(), "ok");
}

TEST_F(SimulatedController, SoftResetGreetsAgainAndForgetsWorkOffsets)
{
    Start({.MoveTimeMs = 2000});
    // G92 X-4 at machine 0 sets an X offset of 4, so G0 X1 heads for machine X 5 and is still on
    // its way when the reset comes.
    Send("G92 X-4\rG0 X1\r");
    EXPECT_EQ(Lines(2), std::vector<AnsiString>({"ok", "ok"}));
    // Reset while moving: the position is lost, so the board raises an alarm first.
    Send("\x18");
    EXPECT_EQ(Line(), "ALARM: Abort during cycle");
    ExpectBanner();
    EXPECT_EQ(Line(), kUnlockHint);
    Send("$X\r");
    EXPECT_EQ(Lines(2), std::vector<AnsiString>({"[Caution: Unlocked]", "ok"}));
    const AnsiString report = Status();
    EXPECT_TRUE(StartsWith(report, "<Idle,MPos:"));
    // Without offsets both positions read the same.
    EXPECT_EQ(report.substr(report.find("MPos:") + 5, 17), report.substr(report.find("WPos:") + 5, 17));

    // Nothing moves now, so this reset greets without an alarm and without the lock.
    Send("\x18");
    ExpectBanner();
    EXPECT_EQ(board->SoftResets(), 2);
}

// A reset that takes its time: an alarm at once when it cut a motion, the banner after it, and what came
// meanwhile lost, in the same block as the reset byte too.
TEST_F(SimulatedController, SlowResetLosesWhatItIsSentUntilItGreets)
{
    struct Case {
        const char* Name;
        bool Moving;
    };
    for (const Case c : {Case{"moving", true}, Case{"idle", false}}) {
        SCOPED_TRACE(c.Name);
        Start({.MoveTimeMs = 5000, .ResetTimeMs = 300});
        if (c.Moving) ExpectSteps({{"G0 X10", {"ok"}}});
        // Taken before the reset byte is sent, so the measured time cannot be shorter than the
        // board's own wait.
        const auto reset = std::chrono::steady_clock::now();
        Send("\x18$X\r");
        if (c.Moving) EXPECT_EQ(Line(), "ALARM: Abort during cycle");
        // Sent while the reset is still going on: the "?" gets no report, and the G0 X1 is missing
        // from the received lines checked below.
        Send("?G0 X1\r");
        ExpectBanner();
        EXPECT_GE(std::chrono::steady_clock::now() - reset, std::chrono::milliseconds(299));
        if (c.Moving) EXPECT_EQ(Line(), kUnlockHint);
        EXPECT_EQ(board->ReceivedLines(), c.Moving ? std::vector<AnsiString>{"G0 X10"} : std::vector<AnsiString>{});
        EXPECT_TRUE(StartsWith(Status(), c.Moving ? "<Alarm," : "<Idle,"));
        if (c.Moving) ExpectSteps({{"$X", {"[Caution: Unlocked]", "ok"}}});
        // The next round starts a new board, so the line is closed before this one goes.
        device.Close();
        board.reset();
    }
}

TEST_F(SimulatedController, LockedBoardStartsInAlarm)
{
    Start({.LockedAtStart = true});
    EXPECT_EQ(Line(), kUnlockHint);
    EXPECT_TRUE(StartsWith(Status(), "<Alarm,"));
    // A reset does not lift the lock; the hint comes back after the banner.
    Send("\x18");
    ExpectBanner();
    EXPECT_EQ(Line(), kUnlockHint);
    Send("$X\r");
    EXPECT_EQ(Lines(2), std::vector<AnsiString>({"[Caution: Unlocked]", "ok"}));
}

TEST_F(SimulatedController, HomingWithoutLimitSwitchesFailsIntoTheLockAfterItsSeek)
{
    Start({.MoveTimeMs = 150});
    // Homing has to be switched on first, or $H would be refused as a disabled setting. Here it is
    // refused because G0 X5 Y5 is still running.
    ExpectSteps({{"$22=1", {"ok"}}, {"G0 X5 Y5", {"ok"}}, {"G92 X1", {"ok"}}, {"$H", {"error: Not idle"}}});
    // Used just to wait for the end of the move, so that the next $H is accepted.
    StatusOnce("Idle");
    Send("$H\r?");
    EXPECT_TRUE(StartsWith(Line(), "<Home,"));
    // The reset that follows the failure keeps the position and forgets the offsets.
    EXPECT_EQ(Lines(5), std::vector<AnsiString>({"ALARM: Homing fail", "ok", "", kBanner, kUnlockHint}));
    // G92 X1 at machine X 5 had set an offset of 4; both positions reading 5 shows that it is
    // gone.
    EXPECT_EQ(Status(), "<Alarm,MPos:5.000,5.000,0.000,WPos:5.000,5.000,0.000>");
    ExpectSteps({{"G0 X0", {"error: Alarm lock"}}, {"$X", {"[Caution: Unlocked]", "ok"}}});
}

TEST_F(SimulatedController, CheckModeRunsNothingAndEndsWithAReset)
{
    Start();
    Send("$C\r");
    EXPECT_EQ(Lines(2), std::vector<AnsiString>({"[Enabled]", "ok"}));
    // Lines are still checked in this mode, so the bad one gets its error, but the G0 X5 leaves
    // the position at zero.
    Send("G0 X5\rG5\r");
    EXPECT_EQ(Lines(2), std::vector<AnsiString>({"ok", "error: Unsupported command"}));
    EXPECT_EQ(Status(), "<Check,MPos:0.000,0.000,0.000,WPos:0.000,0.000,0.000>");
    // The same command switches the mode off, and the banner after its "ok" shows the reset that
    // goes with it.
    Send("$C\r");
    EXPECT_EQ(Lines(2), std::vector<AnsiString>({"[Disabled]", "ok"}));
    ExpectBanner();
    EXPECT_EQ(Status(), kIdleAtZero);
}

TEST_F(SimulatedController, ReplyDelayHoldsEveryAnswerBack)
{
    Start({.ReplyDelayMs = 150});
    const auto sent = std::chrono::steady_clock::now();
    // Both lines go out together, but their delays run one after the other: 2 x 150 = 300 ms in
    // all.
    Send("G0 X1\rG0 X2\r");
    EXPECT_EQ(Lines(2), std::vector<AnsiString>({"ok", "ok"}));
    // The board counts whole milliseconds, so each delay may end up to one millisecond early.
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(298));
}

TEST_F(SimulatedController, ScriptedFaults)
{
    Start();
    board->SendLine("#&%garbage\x01");
    EXPECT_EQ(Line(), "#&%garbage\x01");
    board->SendRaw("ok");
    // Without a line end the "ok" is no line yet, so it stays in the reader's buffer until Drain
    // returns it.
    EXPECT_EQ(reader.Next(200), std::nullopt);
    EXPECT_EQ(reader.Drain(50), "ok");

    board->SetSilent(true);
    Send("?G0 X1\r");
    EXPECT_EQ(reader.Drain(200), "");
    board->SetSilent(false);
    // Position zero shows that the G0 X1 sent during the silence was not carried out later.
    EXPECT_EQ(Status(), kIdleAtZero);

    board->HangUp();
    // Limits the wait to 3 seconds, so a hang-up that goes unnoticed fails the test instead of
    // blocking it.
    const TTimerFd timer(3000);
    EXPECT_EQ(device.WaitForEvents(commevent::RxChar, timer.Handle()).Outcome, TWaitOutcome::Failed);
    device.Close();
    EXPECT_FALSE(device.IsOpen());
}

// The close is seen after the bytes written before it, however soon it follows them.
TEST_F(SimulatedController, BytesWrittenBeforeACloseComeBeforeIt)
{
    Start();
    for (const AnsiString bytes : {"!\r", "G0 X1\r?"}) {
        SCOPED_TRACE(bytes);
        // Counted before the close, because each round adds one to a list that is kept across
        // reopening.
        const size_t closes = board->Transcript().Closes.size();
        Send(bytes);
        device.Close();
        // The board notices the close in its own time, so the test polls for up to about a second.
        for (int wait = 0; wait < 1000 && board->Transcript().Closes.size() == closes; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const TTranscript transcript = board->Transcript();
        ASSERT_EQ(transcript.Closes.size(), closes + 1);
        // A close is recorded as an offset into Bytes. Equal to the full length, it means that
        // every byte was read before the close was seen.
        EXPECT_EQ(transcript.Closes.back(), transcript.Bytes.size());
        EXPECT_TRUE(transcript.Bytes.ends_with(bytes)) << transcript.Bytes;
        EXPECT_TRUE(transcript.OutputDiscards.empty());
        device.Open(board->SlavePath());
    }
}

// A port that throws its unsent output away is seen doing so; one that drops its input is not.
TEST_F(SimulatedController, DiscardedOutputIsSeen)
{
    Start();
    device.Purge(true, false);
    Send("?");
    device.Purge(false, true);
    // The wait ends at the first discard seen. The count of exactly one below then shows that
    // dropping the input was not recorded as well.
    for (int wait = 0; wait < 1000 && board->Transcript().OutputDiscards.empty(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const TTranscript transcript = board->Transcript();
    EXPECT_EQ(transcript.OutputDiscards.size(), 1U);
}

TEST_F(SimulatedController, RestartsWhenOpenedAfterDtrDroppedAndHearsNothingWhileBooting)
{
    Start({.RestartOnOpen = true, .BootDelayMs = 100});
    const auto opened = std::chrono::steady_clock::now();
    Send("?G0 X1\r");  // lost in the boot
    ExpectBanner();
    EXPECT_GE(std::chrono::steady_clock::now() - opened, std::chrono::milliseconds(99));
    // The "?" and the move sent during the boot leave no trace: the next line is this report, and
    // it is at zero.
    EXPECT_EQ(Status(), kIdleAtZero);
    ExpectSteps({{"G0 X2", {"ok"}}});
    EXPECT_EQ(board->Restarts(), 1);

    // The serial device keeps DTR up at its close, so opening again restarts nothing.
    device.Close();
    device.Open(board->SlavePath());
    EXPECT_EQ(Status(), "<Idle,MPos:2.000,0.000,0.000,WPos:2.000,0.000,0.000>");
    EXPECT_EQ(board->Restarts(), 1);

    // A program that closes with HUPCL drops DTR: the next open powers the board up, which forgets its position.
    // The board sees each close before the next open changes the settings.
    auto awaitHangup = [&](Integer count) {
        // Gives up quietly after about a second; the checks on Restarts that follow then show the
        // failure.
        for (int wait = 0; wait < 1000 && board->Hangups() < count; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    device.Close();
    // The second close of the device: the first one came before the reopening that restarted
    // nothing.
    awaitHangup(2);
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal, where a
    // hang-up could send it a signal.
    const int other = open(board->SlavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    termios settings{};
    ASSERT_EQ(tcgetattr(other, &settings), 0);
    // With HUPCL set, the last close of the terminal drops DTR.
    settings.c_cflag |= HUPCL;
    ASSERT_EQ(tcsetattr(other, TCSANOW, &settings), 0);
    close(other);
    awaitHangup(3);
    // The drop alone restarts nothing; the board powers up at the next open.
    EXPECT_EQ(board->Restarts(), 1);
    device.Open(board->SlavePath());
    ExpectBanner();
    EXPECT_EQ(Status(), kIdleAtZero);
    EXPECT_EQ(board->Restarts(), 2);
    // The list is kept through the restart, and the line sent during the first boot is not in it.
    EXPECT_EQ(board->ReceivedLines(), std::vector<AnsiString>({"G0 X2"}));
}

}  // namespace
