// The settings dialog's values: the range presets, "Standard Values", the probe feed words and the probe height
// that "OK" keeps.

#include "app/dialogs/SettingsValues.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/DecimalComma.h"

#include <gtest/gtest.h>

namespace {

// Calls the value functions directly, with no dialog built, and compares the texts they return.
// The index just past the last preset or feed word must raise EListError instead of giving a text.
TEST(SettingsValuesTest, RangeButtons)
{
    const TRangeTexts expected[] = {
        {"0", "60", "0", "40"}, {"0", "120", "0", "80"}, {"0", "300", "0", "200"}, {"0", "900", "0", "600"}};
    for (Integer i = 0; i < 4; ++i) EXPECT_EQ(PresetRanges(i), expected[i]) << i;
    EXPECT_EQ(StandardRanges(), (TRangeTexts{"-20", "100", "-20", "60"}));
    EXPECT_THROW(PresetRanges(4), EListError);
}

TEST(SettingsValuesTest, ProbeFeedWords)
{
    EXPECT_EQ(ProbeFeedWord(0), "F2");
    EXPECT_EQ(ProbeFeedWord(1), "F5");
    EXPECT_EQ(ProbeFeedWord(2), "F10");
    EXPECT_THROW(ProbeFeedWord(3), EListError);
}

TEST(SettingsValuesTest, ProbeHeightKeepsTheAbsoluteValue)
{
    // Kept texts have three decimals and no sign, so "-0,0004" rounds to a plain "0,000". Text
    // that is empty, not a number or infinite counts as zero.
    const std::pair<const char*, const char*> cases[] = {
        {"-2,5", "2,500"}, {"1,25", "1,250"}, {"0,000", "0,000"}, {"-0,0004", "0,000"}, {"abc", "0,000"},
        {"", "0,000"},     {"INF", "0,000"},
    };
    for (const auto& [text, kept] : cases) EXPECT_EQ(ProbeHeightText(text, DecimalComma()), kept) << text;
}

}  // namespace
