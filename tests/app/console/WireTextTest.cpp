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
        // tab, vertical tab and form feed go as blanks, in comments too
        {"G1\tX1 F100", "G1 X1 F100"},
        {"\vG0 X2\f", " G0 X2 "},
        {"G1 X1 (a\tb)\t; c\fd", "G1 X1 (a b) ; c d"},
        {"G1 X1\t(\t!)\f", "G1 X1"},
        // outside a comment: refused
        {"!", std::nullopt},
        {"G1 X1 ~", std::nullopt},
        {"G1 X1 ?", std::nullopt},
        {"G1 X1 (ok) !", std::nullopt},
        {"G0 X2\x18", std::nullopt},
        {"G1 X1\r", std::nullopt},
        {"G1 X1\nG0 X0", std::nullopt},
        {"G1 X1\x7F", std::nullopt},
        {"G1 X\xC3\xA4", std::nullopt},
        {"G1 X1 ) !", std::nullopt},
    };
    for (const auto& [line, wire] : cases) EXPECT_EQ(WireText(line), wire) << line;
}

// Every byte between two words: tab, vertical tab and form feed go as a blank; every other control byte, every byte
// above 0x7E and the real-time bytes refuse the line, and leave out a comment holding them; the rest goes as it is.
TEST(WireText, EveryByteBetweenTwoWords)
{
    for (int b = 0; b < 0x100; ++b) {
        const char c = static_cast<char>(b);
        const AnsiString line = AnsiString("G0") + c + "X1";
        const AnsiString inComment = AnsiString("G0 X1 (") + c + ")";
        if (c == '\t' || c == '\v' || c == '\f') {
            EXPECT_EQ(WireText(line), "G0 X1") << b;
            EXPECT_EQ(WireText(inComment), "G0 X1 ( )") << b;
        } else if (b < 0x20 || b > 0x7E || c == '?' || c == '!' || c == '~') {
            EXPECT_EQ(WireText(line), std::nullopt) << b;
            EXPECT_EQ(LineFault(line), TLineFault::Unsendable) << b;
            EXPECT_EQ(WireText(inComment), "G0 X1") << b;
        } else {
            EXPECT_EQ(WireText(line), line) << b;
            EXPECT_EQ(WireText(inComment), inComment) << b;
        }
    }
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
