/*
 * Runs small drill programs through ConvertDrillFile and compares either the whole list of output
 * lines or the refusal. Each table is run under both number conventions, with the settings built
 * afresh for every conversion. Accepted inputs must give the same point-decimal program whichever
 * separator the fields were typed with; refused ones must give no lines and a reason naming the
 * field or line.
 */
#include "generators/DrillConverter.h"

#include "tests/generators/GeneratorsTest.h"

#include <gtest/gtest.h>

namespace {

// Filled by position in the table below, so the order of the fields matters.
struct TDrillCase {
    const char* name;
    std::string input;
    bool toolChange;
    const char* depth;  // with a decimal comma
    const char* secure;
    const char* feed;
    TLines expected;
};

// The texts and Format must share one convention: "-1,5" stays as it is for a decimal comma and
// becomes "-1.5" for a point, and both must come out as Z-1.50.
TDrillSettings SettingsOf(const TDrillCase& c, const TFormatSettings& format)
{
    TDrillSettings settings;
    settings.Depth.Text = Local(c.depth, format);
    settings.SecureHeight.Text = Local(c.secure, format);
    settings.Feed.Text = Local(c.feed, format);
    settings.UseToolChange = c.toolChange;
    settings.Format = format;
    return settings;
}

// Shared by the four cases that differ only in line ends, so each end must split alike. G05 is
// dropped, x1.5y2.5 keeps its lower case, and the retract after one hole serves as the safe height
// for the next.
const TLines T2Output = {"G90",         "F150",          "M3",          "T2",   "G00 Z2.00",
                         "x1.5y2.5",    "G01 Z-0.80",    "G00 Z2.00",   "X3.0Y4.0", "G01 Z-0.80",
                         "G00 Z2.00",   "M5",            "M30"};

}  // namespace

TEST(DrillConverter, HolesBecomeSafeHeightCoordinateAndPlungeUnderEitherConvention)
{
    const TLines header = {"M48", "T1C0.8", "%", "T1", "X10.0Y5.0", "M30"};
    // Header lines up to % or M95 never reach the output; in a header left open even the
    // coordinate is swallowed, leaving only the frame of the program.
    const TDrillCase cases[] = {
        {"tool change", Joined(header), true, "-1,5", "4", "200",
         {"G90", "F200", "M3", "T1", "G00 Z4.00", "X10.0Y5.0", "G01 Z-1.50", "G00 Z4.00", "M5", "M30"}},
        {"no tool change", Joined(header), false, "-1,5", "4", "200",
         {"G90", "F200", "M3", "G00 Z4.00", "X10.0Y5.0", "G01 Z-1.50", "G00 Z4.00", "M5", "M30"}},
        {"no header, lower case", Joined({"T2", "x1.5y2.5", "G05", "X3.0Y4.0"}), true, "-0,8", "2", "150", T2Output},
        {"header closed by M95", Joined({"M48", "T1C1.0", "M95", "T1", "X1.0Y1.0"}), true, "3", "4", "200",
         {"G90", "F200", "M3", "T1", "G00 Z4.00", "X1.0Y1.0", "G01 Z3.00", "G00 Z4.00", "M5", "M30"}},
        {"header never closed", Joined({"M48", "X1.0Y1.0"}), false, "3", "4", "200",
         {"G90", "F200", "M3", "G00 Z4.00", "M5", "M30"}},
        {"CR LF", Joined({"T2", "x1.5y2.5", "G05", "X3.0Y4.0"}, "\r\n"), true, "-0,8", "2", "150", T2Output},
        {"CR", Joined({"T2", "x1.5y2.5", "G05", "X3.0Y4.0"}, "\r"), true, "-0,8", "2", "150", T2Output},
        {"mixed ends, none at the end", "T2\r\nx1.5y2.5\rG05\nX3.0Y4.0", true, "-0,8", "2", "150", T2Output},
    };
    for (const TFormatSettings& format : BothConventions()) {
        for (const TDrillCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with '" + format.DecimalSeparator + "'");
            const TConversion result = ConvertDrillFile(c.input, SettingsOf(c, format));
            // Checked before the lines, so a failure shows the converter's reason first.
            EXPECT_EQ(result.Refusal, "");
            EXPECT_EQ(result.Lines, c.expected);
        }
    }
}

// A field that is not a number, or a copied line with a byte the controller acts on at once or cannot
// read, gives no program and a reason that names the field or the line.
TEST(DrillConverter, RefusesFieldsThatAreNoNumbersAndLinesTheControllerCannotTake)
{
    const struct {
        std::string input;
        const char* depth;
        const char* named;
    } cases[] = {
        {"X1.0Y1.0\n", "abc", "\"Drill Depth mm\""},
        {"X1.0Y1.0\n", "", "\"Drill Depth mm\""},
        {"X0.0Y0.0\nX1.0Y1.0!\n", "3", "Line 2"},
        {"X1.0Y1.0?\n", "3", "Line 1"},
        {"T1~\nX1.0Y1.0\n", "3", "Line 1"},
        {"X1.0Y1.0\x18\n", "3", "Line 1"},
        {"X1.0Y1.0\xE9\n", "3", "Line 1"},
        {"M48\r\nT1\r\n%\r\nX1.0Y1.0\tG0\r\n", "3", "Line 4"},
        {std::string("X1\0Y1\n", 6), "3", "Line 1"},
        // Inches, or digits whose scale only the file's number format gives, would mean other distances.
        {"M48\nINCH,LZ\nT1C0.8\n%\nX10.0Y5.0\n", "3", "Line 2"},
        {"M48\ninch\n%\nX10.0Y5.0\n", "3", "Line 2"},
        {"M72\nX10.0Y5.0\n", "3", "Line 1"},
        {"M48\nMETRIC,TZ\n%\nX10.0Y5.0\nX013500Y010500\n", "3", "Line 5"},
        {"X10.0Y5\n", "3", "Line 1"},
        {"X1.5\nx3y2.0\n", "3", "Line 2"},
        {"X-.5Y\n", "3", "Line 1"},
    };
    for (const TFormatSettings& format : BothConventions()) {
        for (const auto& c : cases) {
            // Prints control and zero bytes as escapes, keeping the trace readable.
            SCOPED_TRACE(testing::PrintToString(c.input));
            TDrillSettings settings;
            settings.Depth.Text = c.depth;
            // Tool lines are copied only with this set, which is what gets T1~ refused.
            settings.UseToolChange = true;
            settings.Format = format;
            const TConversion result = ConvertDrillFile(c.input, settings);
            EXPECT_TRUE(result.Lines.empty());
            EXPECT_NE(result.Refusal.find(c.named), std::string::npos) << result.Refusal;
        }
    }
    // A line that is dropped is not sent, so its bytes do not matter.
    TDrillSettings settings;
    // UseToolChange keeps its default here, so T1? is left out along with the G05 line, and only
    // the coordinate has to pass.
    settings.Format = TFormatSettings::Invariant();
    EXPECT_FALSE(ConvertDrillFile("G05!\xE9\nT1?\nX1.0Y1.0\n", settings).Refused());
}
