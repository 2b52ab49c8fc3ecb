/*
 * Checks the text side of the talk with the controller on plain strings, without a window or a
 * port. Received lines are sorted by kind and cut into axis texts, while outgoing lines are built,
 * measured and refused if they cannot go whole. The reply ledger joins both directions: each line
 * end written waits there for an answer, and the modes are worked out from the lines answered and
 * still owed. Its tests therefore depend on the order of their calls. Number tests use a decimal
 * comma as well as a point, because the wire takes only the point.
 */
#include "app/console/CommandTexts.h"
#include "app/console/MachineModes.h"
#include "app/console/ReplyLedger.h"
#include "app/console/StatusReport.h"
#include "app/console/WireText.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/DecimalComma.h"

#include <gtest/gtest.h>

namespace {

// A report and the axis texts expected from it; nullopt means that position cannot be read whole.
struct ReportCase {
    const char* Line;
    std::optional<TAxisTexts> Work;
    std::optional<TAxisTexts> Machine;
};

TEST(StatusReport, PositionsAreCutByField)
{
    // Z counts only once a comma or the closing bracket ends it: "3.0" at the end of a cut line
    // could be the start of "3.000", so the work position is dropped while the machine position
    // before it still reads. Without a work position field, the machine position is not given
    // either, although its three numbers are there.
    const ReportCase cases[] = {
        {"<Idle,MPos:1.000,2.000,3.000,WPos:0.500,0.250,0.000>\r", TAxisTexts{"0.500", "0.250", "0.000"},
         TAxisTexts{"1.000", "2.000", "3.000"}},
        {"<Run,MPos:-12.500,20.000,-7.250,WPos:-2.500,0.000,-2.250>", TAxisTexts{"-2.500", "0.000", "-2.250"},
         TAxisTexts{"-12.500", "20.000", "-7.250"}},
        // The buffer fields after the work position end Z at its comma.
        {"<Hold,MPos:0.000,0.000,0.000,WPos:1.000,2.000,3.000,Buf:0,RX:0>", TAxisTexts{"1.000", "2.000", "3.000"},
         TAxisTexts{"0.000", "0.000", "0.000"}},
        {"<Idle,MPos:0.000,0.000,0.000>", std::nullopt, std::nullopt},  // no "W"
        {"<Idle,MPos:0.000,0.000,0.000,WPos:1.000,2.0", std::nullopt, TAxisTexts{"0.000", "0.000", "0.000"}},
        {"<Idle,MPos:0.000,0.000,0.000,WPos:1.000,2.000,3.0", std::nullopt, TAxisTexts{"0.000", "0.000", "0.000"}},
        {"<", std::nullopt, std::nullopt},
        {"ok\r", std::nullopt, std::nullopt},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.Line);
        EXPECT_EQ(WorkPositionTexts(c.Line), c.Work);
        EXPECT_EQ(MachinePositionTexts(c.Line), c.Machine);
    }
}

TEST(StatusReport, KindsOfLines)
{
    // "ok" must be the whole line apart from one CR, so "okay" is not taken for a reply; "error"
    // needs only to begin the line.
    const std::pair<const char*, TLineKind> cases[] = {
        {"ok\r", TLineKind::Reply},
        {"ok", TLineKind::Reply},
        {"error: Unsupported command\r", TLineKind::Reply},
        {"<Idle,MPos:0,0,0,WPos:0,0,0>\r", TLineKind::Report},
        {"Grbl 0.9j ['$' for help]\r", TLineKind::Banner},
        {"ALARM: Hard/soft limit\r", TLineKind::Alarm},
        {"[Caution: Unlocked]\r", TLineKind::Other},
        {"[PRB:0.000,0.000,-1.000:1]\r", TLineKind::Other},
        {"$0=10 (step pulse, usec)\r", TLineKind::Other},
        {"okay\r", TLineKind::Other},
        {"\r", TLineKind::Other},
    };
    for (const auto& [line, kind] : cases) EXPECT_EQ(KindOfLine(line), kind) << line;
}

// What the board sends counts as its sign of life; noise and bytes read at a wrong speed do not.
TEST(StatusReport, LinesTheBoardCouldHaveSent)
{
    // A setting needs its number and the equals sign, but the value may be empty, as in "$N1=".
    for (const char* line : {"ok\r", "error:9", "error: Unsupported command\r", "ALARM:1", "Grbl 1.1f ['$' for help]\r",
                             "<Idle|MPos:0.000,0.000,0.000|FS:0,0>", "[MSG:'$H'|'$X' to unlock]", "$130=200.000",
                             "$0=10 (step pulse, usec)", "$N0=G20", "$N1=", ">G20G54:ok"}) {
        EXPECT_TRUE(IsBoardLine(line)) << line;
    }
    // Each is one step from a good line: a missing closing bracket, a missing number, a control
    // byte or one above 0x7E inside, or a second CR where a single one is allowed.
    for (const char* line : {"", "\r", "okay", "ok ok", "<Idle", "[MSG", "$$ (view settings)", "$N=1", "Grbl",
                             "<Idle,MPos:0.000\x80,0.000,0.000>", "[\x13]", "ok\r\r", "x>"}) {
        EXPECT_FALSE(IsBoardLine(line)) << line;
    }
}

TEST(StatusReport, ReceivedNumbersShowWithTheInterfaceSeparator)
{
    EXPECT_EQ(ShownNumber("-0.500", DecimalComma()), "-0,500");
    EXPECT_EQ(ShownNumber("-0.500", TFormatSettings::Invariant()), "-0.500");
    // A zero shows without its sign, whatever the controller printed.
    const std::pair<const char*, const char*> zeros[] = {
        {"-0.000", "0,000"}, {"-0.0", "0,0"}, {"0.000", "0,000"}, {"-0.001", "-0,001"}, {"-10.000", "-10,000"}, {"-", "-"}};
    // The sign goes only when every digit is zero, and the number of decimals stays: "-0.0"
    // becomes "0,0", while "-0.001" keeps its minus.
    for (const auto& [received, shown] : zeros) EXPECT_EQ(ShownNumber(received, DecimalComma()), shown) << received;
    EXPECT_DOUBLE_EQ(ShownNumberValue("-0,500", DecimalComma()), -0.5);
    // Text that is no number must end in EConvertError rather than a value, and that includes NAN
    // and INF, which many number parsers accept.
    for (const char* bad : {"", "1.2.3", "x", "NAN", "INF"}) {
        EXPECT_THROW(ShownNumberValue(ShownNumber(bad, DecimalComma()), DecimalComma()), EConvertError) << bad;
    }
}

TEST(CommandTexts, NumbersGoOutWithAPoint)
{
    const std::tuple<char, bool, double, const char*> jogs[] = {
        {'X', false, 0.01, "G91 G1 X0.01"},
        {'X', true, 2.5, "G91 G1 X-2.5"},
        {'Y', false, 10, "G91 G1 Y10"},
        {'Z', true, 0, "G91 G1 Z-0"},
    };
    // The minus comes from the flag and not from the distance, hence "-0" for zero. Each jog
    // brings its own G91, so it moves relatively whatever mode was set before.
    for (const auto& [axis, negative, distance, line] : jogs) EXPECT_EQ(JogLine(axis, negative, distance), line);
    // Only the separator changes; the trailing zero stays, as the text is not rounded or formatted
    // anew.
    EXPECT_EQ(GCodeDecimal("2,350", DecimalComma()), "2.350");
    EXPECT_EQ(GCodeDecimal("2.350", TFormatSettings::Invariant()), "2.350");
}

TEST(CommandTexts, RestoreLineIsMachinePositionMinusStoredZero)
{
    const AnsiString report = "<Idle,MPos:12.500,20.000,-7.250,WPos:2.500,0.000,-2.250>\r";
    const TAxisTexts zero{"10.000", "20.000", "-5.000"};
    for (const TFormatSettings& settings : {DecimalComma(), TFormatSettings::Invariant()}) {
        // Per axis: 12.500 - 10.000 = 2.500, 20.000 - 20.000 = 0.000 and -7.250 + 5.000 = -2.250.
        // The line is the same under both settings, since the separator of the interface must not
        // reach the wire.
        EXPECT_EQ(RestoreLine(report, zero, settings), "G92 X2.500 Y0.000 Z-2.250");
    }
    EXPECT_EQ(RestoreLine("", zero, DecimalComma()), std::nullopt);                       // no report yet
    EXPECT_EQ(RestoreLine(report, TAxisTexts{}, DecimalComma()), std::nullopt);           // no zero stored
    EXPECT_EQ(RestoreLine(report, {"1e300", "0", "0"}, DecimalComma()), std::nullopt);  // no single number
}

TEST(CommandTexts, ControllerLineLengthDropsBlanksAndComments)
{
    EXPECT_EQ(ControllerLineLength("G1 X1 Y2"), 6);
    EXPECT_EQ(ControllerLineLength("G1 (move) X1 ; to one"), 4);
    // A comment left open runs to the end of the line, so only "G1X1" counts.
    EXPECT_EQ(ControllerLineLength("G1 X1 (open comment"), 4);
    EXPECT_EQ(ControllerLineLength(AnsiString(79, 'X')), 79);
    EXPECT_EQ(ControllerLineLength(AnsiString(40, 'X') + " " + AnsiString(40, 'Y')), 80);
}

TEST(WireText, LineFaultsOfWhatTheControllerCannotTakeWhole)
{
    const AnsiString comment = "(" + AnsiString(100, 'c') + ")";
    // Two limits apply. Without blanks and comments at most 79 characters may remain, and the line
    // as sent, with both, may have at most 126 bytes. The long comment case has just six
    // characters of code but 6 + 102 + 20 + 2 = 130 bytes, so the second limit refuses it.
    const struct {
        AnsiString Line;
        TLineFault Fault;
    } cases[] = {
        {"G1 X1 Y2", TLineFault::None},
        {AnsiString(79, 'X'), TLineFault::None},
        {AnsiString(80, 'X'), TLineFault::TooLong},
        {"G1 X1 " + comment, TLineFault::None},                              // 108 bytes sent
        {"G1 X1 " + comment + AnsiString(20, ' ') + "Y2", TLineFault::TooLong},  // 130 bytes sent
        {"G1 X1 ?", TLineFault::Unsendable},
        // tab, vertical tab and form feed count as the blanks they go as
        {AnsiString(79, 'X') + AnsiString(47, '\t'), TLineFault::None},                   // 126 bytes sent
        {AnsiString(79, 'X') + AnsiString(48, '\f'), TLineFault::TooLong},                // 127 bytes sent
        {"G1 X1 " + comment + AnsiString(20, '\v') + "Y2", TLineFault::TooLong},  // 130 bytes sent
    };
    for (const auto& c : cases) EXPECT_EQ(LineFault(c.Line), c.Fault) << c.Line;
}

TEST(ReplyLedger, EachLineEndOwesOneAndResetCancelsAll)
{
    TReplyLedger ledger;
    // The second argument is the row the line came from; lines written without one are owed too
    // but belong to no row.
    ledger.Written("G1 X1\r", 0);
    ledger.Written("!\r");
    ledger.Written("M5\r\n");  // CR and LF: two lines for the controller
    // One for the row, one for the "!" line's CR and two for CR and LF after M5.
    EXPECT_EQ(ledger.Owed(), 4U);
    EXPECT_EQ(ledger.RowsOwed(), 1U);
    EXPECT_EQ(ledger.Answer(), 0);
    // The oldest line is answered first; this is the "!" line, which has no row, so two lines stay
    // owed.
    EXPECT_EQ(ledger.Answer(), std::nullopt);
    ledger.Written("G1 X2\r", 1);
    ledger.Written("\x18\r");  // the reset drops all, its CR owes one
    EXPECT_EQ(ledger.Owed(), 1U);
    EXPECT_EQ(ledger.Answer(), std::nullopt);
    EXPECT_EQ(ledger.Answer(), std::nullopt);  // none owed
    // A real-time byte without a line end gets no reply of its own to wait for.
    ledger.Written("?");
    EXPECT_EQ(ledger.Owed(), 0U);
    ledger.Written("G1 X3\r", 2);
    // The line's reply may still come, but it must no longer be credited to row 2.
    ledger.AbsorbRows();
    EXPECT_EQ(ledger.RowsOwed(), 0U);
    EXPECT_EQ(ledger.Answer(), std::nullopt);
}

// The modes a line leaves, read as the controller reads it.
TEST(MachineModes, LinesChangeDistanceModeAndSpindle)
{
    using S = TSpindle;
    // nullopt means the line leaves that mode as it was. Leading zeros and lower case are read,
    // comments are skipped, G91.1 is not G91, and the last of two distance words wins. M2 and M30
    // change both modes, M0 neither.
    const struct {
        const char* Line;
        std::optional<bool> Relative;
        std::optional<TSpindle> Spindle;
    } cases[] = {
        {"G91 G1 X1", true, std::nullopt},
        {"g90g0x0", false, std::nullopt},
        {"G1 X1 (G91) ; G91", std::nullopt, std::nullopt},
        {"G91.1", std::nullopt, std::nullopt},
        {"G090 M03 S1000", false, S::Clockwise},
        {"M4", std::nullopt, S::CounterClockwise},
        {"G0 X1 M5", std::nullopt, S::Off},
        {"M30", false, S::Off},
        {"M2", false, S::Off},
        {"M0", std::nullopt, std::nullopt},
        {"$G", std::nullopt, std::nullopt},
        {"G91 G90", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        const TModeChange change = ModeChangeOf(c.Line);
        EXPECT_EQ(change.Relative, c.Relative);
        EXPECT_EQ(change.Spindle, c.Spindle);
    }
    // M0 and M9 stand beside M3 in the same report and must not be taken for the spindle state.
    const auto told = ParserStateModes("[G0 G54 G17 G21 G91 G94 M0 M3 M9 T0 F0. S0.]\r");
    ASSERT_TRUE(told);
    EXPECT_EQ(told->Relative, true);
    EXPECT_EQ(told->Spindle, S::Clockwise);
    EXPECT_FALSE(ParserStateModes("[G54:0.000,0.000,0.000]"));
    EXPECT_FALSE(ParserStateModes("[Caution: Unlocked]"));
}

// A line's modes count once it is accepted; the modes ahead include the lines owed; a reset gives the
// power-up modes; the parser state tells them outright.
TEST(ReplyLedger, ModesFollowTheLinesTheControllerAccepts)
{
    TReplyLedger ledger;
    EXPECT_EQ(ledger.Modes(), TMachineModes{});
    ledger.Written("G91\r");
    ledger.Written("M3 S100\r");
    // Neither line is answered yet, but both already count, so a line written next is judged by
    // the modes it will meet.
    EXPECT_EQ(ledger.Modes(), (TMachineModes{true, TSpindle::Clockwise}));
    // The refusal takes back only the oldest line's change; M3 is still owed and keeps the spindle
    // on.
    ledger.Answer(false);  // G91 refused
    EXPECT_EQ(ledger.Modes(), (TMachineModes{false, TSpindle::Clockwise}));
    ledger.Answer(true);
    ledger.Written("G91 G0 X1\r");
    ledger.Answer();
    EXPECT_EQ(ledger.Modes(), (TMachineModes{true, TSpindle::Clockwise}));
    ledger.Written("$G\r");
    ledger.Written("G90\r");
    // The told state replaces relative mode and the running spindle; G90, still owed, is applied
    // on top and agrees with it. The spindle can be off here only through the report.
    ledger.ModesTold(*ParserStateModes("[G0 G54 G17 G21 G90 G94 M0 M5 M9 T0 F0. S0.]"));
    EXPECT_EQ(ledger.Modes(), TMachineModes{});
    // Settles $G and G90, so that nothing older is owed when the reset is tried.
    ledger.Answer();
    ledger.Answer();
    ledger.Written("G91 M4\r");
    ledger.Written("\x18");
    EXPECT_EQ(ledger.Modes(), TMachineModes{});
}

}  // namespace
