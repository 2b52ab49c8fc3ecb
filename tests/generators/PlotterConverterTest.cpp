/*
 * Checks the conversion of plotter commands into G-code lines under both decimal conventions. Each
 * test joins commands into one text, fills the settings and compares the resulting lines, or looks
 * for the line or field named in the refusal. The tests cover pen, laser and relative moves, then
 * unreadable input, then the rounding of coordinates over a wide range of values.
 */
#include "generators/PlotterConverter.h"

#include "tests/generators/GeneratorsTest.h"

#include <gtest/gtest.h>

namespace {

// One conversion: the input commands, the settings that vary between cases and the complete
// program expected.
struct TPlotterCase {
    const char* name;
    TLines input;
    bool laser;
    const char* depth;  // with a decimal comma
    const char* feedDown;
    const char* feed;
    TLines expected;
};

// Depth and scale go through Local because they may hold a decimal mark, and Format must be the
// same convention or the texts would not be read as meant. The scale of 0,025 turns 40 plotter
// units into 1.000 and 400 into 10.000.
TPlotterSettings SettingsOf(const TPlotterCase& c, const TFormatSettings& format)
{
    TPlotterSettings settings;
    settings.Depth.Text = Local(c.depth, format);
    settings.SecureHeight.Text = "4";
    settings.FeedDown.Text = c.feedDown;
    settings.Feed.Text = c.feed;
    settings.Scale.Text = Local("0,025", format);
    settings.LaserCut = c.laser;
    settings.Format = format;
    return settings;
}

// Shared by the cases for depth 3, depth -3 and laser. The first two expect the same PenOutput, so
// the sign of the depth makes no difference.
const TLines PenInput = {"IN;", "PU0,0;", "PD;", "PA400,400;", "PU;"};
const TLines PenOutput = {"M3",        "G90 G0 Z4.00",        "G90 X0.000 Y0.000", "F200 G01 Z-3.00", "F200",
                          "G90 X10.000 Y10.000", "G0 Z4.00", "G00 Z4.00",         "M5",              "M30"};

}  // namespace

// Z lines that may run while the controller is in G91 (at the start, after a relative move) set G90 first.
TEST(PlotterConverter, PenAndPlotCommandsBecomeMovesUnderEitherConvention)
{
    // PA moves come out under G90 and PR moves under G91, and a bare PA or PR switches the mode
    // without a line. A pen command with coordinates changes the height first and travels after,
    // so PD100,100 plunges and then goes to 2.500, 2.500. With the laser, M3 G1 and M5 G0 take the
    // place of the pen's Z lines, while the closing G00 Z4.00 stays. In the last case the
    // mixed-case Pa1,1 adds no line, so the final lift still follows a G91 move and needs its G90.
    const TPlotterCase cases[] = {
        {"relative moves",
         {"PU;", "PA0,0;", "PD;", "PR40,-40;", "PD;", "PU;", "PA-40,120;"},
         false, "3", "100", "300",
         {"M3", "G90 G0 Z4.00", "G90 X0.000 Y0.000", "F100 G01 Z-3.00", "F300", "G91 X1.000 Y-1.000",
          "G90 F100 G01 Z-3.00", "F300", "G0 Z4.00", "G90 X-1.000 Y3.000", "G00 Z4.00", "M5", "M30"}},
        {"plot commands without coordinates",
         {"PA;", "PR;", "pa", "PR40,-40;", "PR;"},
         false, "3", "100", "300",
         {"M3", "G91 X1.000 Y-1.000", "G90 G00 Z4.00", "M5", "M30"}},
        {"pen moves", PenInput, false, "3", "200", "200", PenOutput},
        {"negative depth", PenInput, false, "-3", "200", "200", PenOutput},
        {"laser", PenInput, true, "3", "200", "200",
         {"F200", "M3 G1", "M5 G0", "G90 X0.000 Y0.000", "M3 G1", "G90 X10.000 Y10.000", "M5 G0", "G00 Z4.00", "M5",
          "M30"}},
        // Commands end at ";" as well as at a line's end; pen moves with coordinates go there.
        {"one line", {"IN;SP1;PU0,0;PD100,100;PU;"}, false, "3", "200", "200",
         {"M3", "G90 G0 Z4.00", "G90 X0.000 Y0.000", "F200 G01 Z-3.00", "F200", "G90 X2.500 Y2.500", "G0 Z4.00",
          "G00 Z4.00", "M5", "M30"}},
        {"blanks between commands", {"IN; PU 40,0 ; PD", "PU;  "}, false, "3", "200", "200",
         {"M3", "G90 G0 Z4.00", "G90 X1.000 Y0.000", "F200 G01 Z-3.00", "F200", "G0 Z4.00", "G00 Z4.00", "M5",
          "M30"}},
        {"pen moves relative after PR", {"PR;PD40,-40;PU0,40;", "PA;PD0,0;"}, false, "3", "100", "300",
         {"M3", "G90 F100 G01 Z-3.00", "F300", "G91 X1.000 Y-1.000", "G90 G0 Z4.00", "G91 X0.000 Y1.000",
          "G90 F100 G01 Z-3.00", "F300", "G90 X0.000 Y0.000", "G00 Z4.00", "M5", "M30"}},
        {"lower case, fractions, blanks", {"pu;", "pd;", "pr 40.5 , -0.5;", "Pa1,1;"}, false, "0,5", "100", "300",
         {"M3", "G90 G0 Z4.00", "F100 G01 Z-0.50", "F300", "G91 X1.013 Y-0.013", "G90 G00 Z4.00", "M5", "M30"}},
    };
    for (const TFormatSettings& format : BothConventions()) {
        for (const TPlotterCase& c : cases) {
            // A lone carriage return has to end a line just as the other two endings do.
            for (const char* end : {"\n", "\r\n", "\r"}) {
                SCOPED_TRACE(std::string(c.name) + " with '" + format.DecimalSeparator + "' and " +
                             testing::PrintToString(end));
                const TConversion result = ConvertPlotterFile(Joined(c.input, end), SettingsOf(c, format));
                EXPECT_EQ(result.Refusal, "");
                EXPECT_EQ(result.Lines, c.expected);
            }
        }
    }
}

// Coordinates that cannot be read, and fields that are not numbers, give no program and a reason that
// names the line or the field.
TEST(PlotterConverter, RefusesCoordinatesAndFieldsThatAreNoNumbers)
{
    // Lines are counted from one. PA10 lacks its second coordinate, and 1e38 times 1000 is 1e41,
    // beyond the single-precision limit of about 3.4e38. A bad scale is reported by its field name
    // instead of a line.
    const struct {
        TLines input;
        const char* scale;
        const char* named;
    } cases[] = {
        {{"PU;", "PA10;"}, "0,025", "Line 2"},
        {{"PA1,2,3,4;"}, "0,025", "Line 1"},
        {{"PAx,1;"}, "0,025", "Line 1"},
        {{"PD1,2,3;"}, "0,025", "Line 1"},
        {{"PA1,2;", "PAINF,0;"}, "0,025", "Line 2"},
        {{"PA1e38,0;"}, "1000", "Line 1"},
        {{"PA1,1;"}, "abc", "\"HPGL Scale Factor /mm\""},
    };
    for (const TFormatSettings& format : BothConventions()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::PrintToString(c.input));
            // The other fields keep their defaults, so the scale or the input is what gets
            // refused.
            TPlotterSettings settings;
            settings.Scale.Text = Local(c.scale, format);
            settings.Format = format;
            const TConversion result = ConvertPlotterFile(Joined(c.input), settings);
            // No partial program comes out, even where the line before the bad one could be
            // converted.
            EXPECT_TRUE(result.Lines.empty());
            EXPECT_NE(result.Refusal.find(c.named), std::string::npos) << result.Refusal;
        }
    }
}

// Coordinates are written as the fixed notation with three decimals of the single-precision product.
TEST(PlotterConverter, CoordinatesAreTheFixedTextOfTheSinglePrecisionProduct)
{
    for (const char* scale : {"0.025", "0.0125", "0.5", "0.001", "1.0e-5", "3.3"}) {
        TPlotterSettings settings;
        settings.Scale.Text = scale;
        // The scales are written with a point, which the invariant convention reads.
        settings.Format = TFormatSettings::Invariant();
        std::string input;
        TLines expected = {"M3"};
        for (int i = -2000; i <= 2000; i += 7) {
            // Spreads the second coordinate over positive and negative values. The remainder takes
            // the sign of i: -2000 gives -62000 % 1999 = -31, which at scale 0.025 becomes
            // X-50.000 Y-0.775.
            const int j = i * 31 % 1999;
            input += "PA" + std::to_string(i) + "," + std::to_string(j) + ";\n";
            // Both factors are single precision on purpose, since a product in double could round
            // to a different third decimal.
            const auto coordinate = [&](int v) { return FixedPoint(static_cast<Single>(v) * std::stof(scale), 3); };
            expected.push_back("G90 X" + coordinate(i) + " Y" + coordinate(j));
        }
        // The input holds nothing but absolute moves, so the closing lift needs no G90; its height
        // of 4.00 is the default setting.
        expected.insert(expected.end(), {"G00 Z4.00", "M5", "M30"});
        SCOPED_TRACE(scale);
        EXPECT_EQ(ConvertPlotterFile(input, settings).Lines, expected);
    }
}
