/*
 * Pins down how typed text is sorted into number classes, converted to values, rewritten with the
 * user's separator and put into mixed case. Settings are passed to each call that depends on them,
 * so these tests need no fixture and leave the program's own settings alone.
 */
#include "controls/styled/TypedNumbers.h"
#include "tests/support/DecimalComma.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedNumbers, ClassifierSortsTextsByLocale)
{
    struct Case {
        const char* Text;
        bool Comma;
        TNumberClass Expected;
    };
    // Under a comma the point groups thousands and must be followed by three digits, so "1.5" is
    // no number there. Grouped text counts as a float even without decimals, as "1.234.567" shows,
    // and a group mark cannot come first.
    const Case cases[] = {
        {"", true, ncOther},        {"123", true, ncInteger},   {"-12", true, ncInteger},
        {"1,5", true, ncFloat},     {"1.234,5", true, ncFloat}, {"1.5", true, ncOther},
        {"1.5", false, ncFloat},    {"1,5", false, ncOther},    {"12.34.567", true, ncOther},
        {"1,2,3", true, ncOther},   {"--1", true, ncOther},     {"FF", true, ncHex},
        {"-1a", true, ncHex},       {"1x", true, ncOther},      {".123", true, ncOther},
        {"1.234.567", true, ncFloat},
    };
    for (const Case& c : cases) {
        const TFormatSettings fs = c.Comma ? DecimalComma() : TFormatSettings::Invariant();
        EXPECT_EQ(ClassifyNumberText(c.Text, fs), c.Expected) << c.Text << (c.Comma ? " comma" : " point");
    }
}

TEST(TypedNumbers, TextToFloatNeverMistakesADecimalMarkForGrouping)
{
    const TFormatSettings comma = DecimalComma();
    EXPECT_DOUBLE_EQ(TextToFloat("1.234,5", comma), 1234.5);
    EXPECT_DOUBLE_EQ(TextToFloat("1,5", comma), 1.5);
    EXPECT_DOUBLE_EQ(TextToFloat("1.5", comma), 0);  // not 15
    EXPECT_DOUBLE_EQ(TextToFloat("abc", comma), 0);
    EXPECT_DOUBLE_EQ(TextToFloat("1,5", TFormatSettings::Invariant()), 0);
    EXPECT_EQ(HexTextToInt("FF"), 255);
    // The g still takes up a digit's place but adds nothing: 1 * 16 + 0 = 16.
    EXPECT_EQ(HexTextToInt("1g"), 16);
}

TEST(TypedNumbers, DescriptionNumbersTakeTheUsersSeparator)
{
    const TFormatSettings comma = DecimalComma();
    EXPECT_EQ(LocalizedNumberText("3.175", comma), "3,175");
    EXPECT_EQ(LocalizedNumberText("3,175", TFormatSettings::Invariant()), "3.175");
    EXPECT_EQ(LocalizedNumberText("20", comma), "20");
    // Text with more than one mark is left as it stands.
    EXPECT_EQ(LocalizedNumberText("1.234.5", comma), "1.234.5");
}

TEST(TypedNumbers, MixedCaseFollowsNameRules)
{
    // A hyphen, point, slash or parenthesis starts a new word, but an apostrophe does not.
    const std::pair<const char*, const char*> cases[] = {
        {"mcdonald", "McDonald"},         {"macintosh", "MacIntosh"},      {"JOHN SMITH", "John Smith"},
        {"henry ii", "Henry II"},         {"henry iii", "Henry III"},      {"o'neil-smith", "O'neil-Smith"},
        {"ann mcbride", "Ann McBride"},   {"a.b/c(d)", "A.B/C(D)"},        {"hi", "Hi"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(MixedCase(in), out) << in;
}

}  // namespace
