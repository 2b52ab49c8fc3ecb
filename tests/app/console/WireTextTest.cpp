// The rule for what of an operator's line may reach the controller, and the readings of lines that the link's
// watch needs: the dwell a line asks for and the homing command.

#include "app/console/LinkWatchdog.h"
#include "app/console/WireText.h"

#include <gtest/gtest.h>

namespace {

TEST(WireText, CommentsWithBytesTheBoardActsOnAreLeftOutAndOthersRefused)
{
    const std::pair<AnsiString, std::optional<AnsiString>> cases[] = {
        {"G1 X1 F100 (Achtung!)", "G1 X1 F100"},
        {"G1 X1 (~) Y2", "G1 X1  Y2"},
        {"G0 X1 ; ?", "G0 X1"},
        {"G0 X1 (ctrl-x \x18)", "G0 X1"},
        {"G0 X1 (open comment !", "G0 X1"},
        {"(a;b!) G1", " G1"},
        {"; (x) ~ )", ""},
        {"(Fr\xC3\xA4ser)", ""},
        // comments the board may read go as they are
        {"G0 X1 ; note", "G0 X1 ; note"},
        {"G1 (move) X1", "G1 (move) X1"},
        {"a;b", "a;b"},
        {"", ""},
        // outside a comment: refused
        {"!", std::nullopt},
        {"G1 X1 ~", std::nullopt},
        {"G1 X1 ?", std::nullopt},
        {"G1 X1 (ok) !", std::nullopt},
        {"G0 X2\x18", std::nullopt},
        {"G1\tX1", std::nullopt},
        {"G1 X1\r", std::nullopt},
        {"G1 X1\nG0 X0", std::nullopt},
        {"G1 X1\x7F", std::nullopt},
        {"G1 X\xC3\xA4", std::nullopt},
        {"G1 X1 ) !", std::nullopt},
    };
    for (const auto& [line, wire] : cases) EXPECT_EQ(WireText(line), wire) << line;
}

TEST(LinkWatchdog, DwellAndHomingAsTheBoardReadsThem)
{
    const std::pair<const char*, UInt64> dwells[] = {
        {"G4 P5", 5000},       {"g04p0.5", 500},    {"G4 P 1.5 (wait)", 1500}, {"G1 X1 G4 P+2", 2000},
        {"G4", 0},             {"G4 P-1", 0},       {"G1 X4 P5", 0},           {"(G4 P5)", 0},
        {"G40 P5", 0},         {"G4 P1e30", 10000000000ULL},
    };
    for (const auto& [line, ms] : dwells) EXPECT_EQ(DwellMs(line), ms) << line;
    for (const char* line : {"$H", "$h", " $ H ", "$H (home)"}) EXPECT_TRUE(IsHomingLine(line)) << line;
    for (const char* line : {"$HX", "$$", "G28", "", "($H)"}) EXPECT_FALSE(IsHomingLine(line)) << line;
}

}  // namespace
